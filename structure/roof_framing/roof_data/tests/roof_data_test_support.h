#pragma once
// Helpers of the roof data generation's tests: roof lines into a run or into
// a roof plan file, plan elements and rooms into the loaded plan tables.
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/storage/records.h"
#include "structure/storage/tables.h"

#include <QtCore/QByteArray>
#include <vector>

namespace roof_test {

struct Line {
    int x1, y1, z1, x2, y2, z2, face, kind, f8 = 1, f9 = 0;
};

// Lines into slots 1.. of the run, roofLineNext and faceNext set.
inline void SetLines(structure::roof_data::RoofDataRun& run, const std::vector<Line>& lines, int faceNext) {
    int slot = 0;
    for (const Line& l : lines) {
        ++slot;
        const int v[9] = {l.x1, l.y1, l.z1, l.x2, l.y2, l.z2, l.face * 100 + l.kind, l.f8, l.f9};
        for (int f = 1; f <= 9; ++f) run.roofLines(f, slot) = int16_t(v[f - 1]);
    }
    run.roofLineNext = slot + 1;
    run.faceNext = faceNext;
}

// A roof plan file: header (value 2 last record of the line table, value 3
// of the face table, value 5 the next face number) and the lines 14 a record.
inline QByteArray RoofPlanFile(const std::vector<Line>& lines, int faceNext, int lastLineRecord = -1) {
    const int records = int(lines.size() + 13) / 14;
    structure::StructRecord<14, 9> header;
    header.element[0][1] = int16_t(lastLineRecord < 0 ? records + 1 : lastLineRecord);
    header.element[0][2] = int16_t(records + 1);
    header.element[0][4] = int16_t(faceNext);
    QByteArray out = header.pack();
    for (int r = 0; r < records; ++r) {
        structure::StructRecord<14, 9> rec;
        for (int e = 0; e < 14 && r * 14 + e < int(lines.size()); ++e) {
            const Line& l = lines[size_t(r * 14 + e)];
            const int v[9] = {l.x1, l.y1, l.z1, l.x2, l.y2, l.z2, l.face * 100 + l.kind, l.f8, l.f9};
            for (int f = 0; f < 9; ++f) rec.element[size_t(e)][size_t(f)] = int16_t(v[f]);
        }
        out += rec.pack();
    }
    return out;
}

// A plan element on floor f (fields 1..9) at the floor's next free index.
inline void AddElement(int f, std::vector<int> v) {
    v.resize(9, 0);
    const int i = structure::PlanElementCount(f);
    for (int k = 1; k <= 9; ++k) structure::PlanElementTable(k, f, i) = int16_t(v[size_t(k - 1)]);
    structure::PlanElementCount(f) = int16_t(i + 1);
}

// A room on floor f: corners, type, third corner, code.
inline void AddRoom(int f, int x1, int y1, int x2, int y2, int type, int x3 = 0, int y3 = 0, int code = 0) {
    const int i = structure::RoomCount(f);
    const int v[8] = {x1, y1, x2, y2, type, x3, y3, code};
    for (int k = 1; k <= 8; ++k) structure::RoomTable(k, f, i) = int16_t(v[k - 1]);
    structure::RoomCount(f) = int16_t(i + 1);
}

// A closed rectangular face g at one height of its corners (x1, y1)-(x2, y2)
// with heights z11 (x1, y1), z21 (x2, y1), z22 (x2, y2), z12 (x1, y2) and the
// kinds of its four edges bottom, right, top, left.
inline std::vector<Line> Quad(int g, int x1, int y1, int x2, int y2, int z11, int z21, int z22, int z12,
                              std::array<int, 4> kinds, int f8 = 1) {
    return {{x1, y1, z11, x2, y1, z21, g, kinds[0], f8},
            {x2, y1, z21, x2, y2, z22, g, kinds[1], f8},
            {x2, y2, z22, x1, y2, z12, g, kinds[2], f8},
            {x1, y2, z12, x1, y1, z11, g, kinds[3], f8}};
}

// A hip roof over the eaves rectangle (x0, y0)-(x1, y1), its ridge along x
// (y1 - y0 <= x1 - x0), eaves at height coordinate ze, rising `pitch` to 1:
// faces g (south), g + 1 (north), g + 2 (west) and g + 3 (east). Each face's
// first line is an eaves piece ending under a ridge end, so that its first
// vertex has the ridge end straight up the slope; the eaves of each face are
// split there. f8 is the floor + 10 × the overhang, f9e and f9r the eaves and
// ridge heights in mm.
inline std::vector<Line> HipRoof(int x0, int y0, int x1, int y1, int ze, double pitch, int g = 1, int f8 = 1,
                                 int f9e = 0, int f9r = 0) {
    const int half = (y1 - y0) / 2, ym = y0 + half, ra = x0 + half, rb = x1 - half;
    const int zr = ze - int(pitch * half + 0.5);
    return {
        // south
        {x0, y0, ze, ra, y0, ze, g, 1, f8, f9e},
        {ra, y0, ze, x1, y0, ze, g, 1, f8, f9e},
        {x1, y0, ze, rb, ym, zr, g, 4, f8, f9r},
        {rb, ym, zr, ra, ym, zr, g, 3, f8, f9r},
        {ra, ym, zr, x0, y0, ze, g, 4, f8, f9r},
        // north
        {x1, y1, ze, rb, y1, ze, g + 1, 1, f8, f9e},
        {rb, y1, ze, x0, y1, ze, g + 1, 1, f8, f9e},
        {x0, y1, ze, ra, ym, zr, g + 1, 4, f8, f9r},
        {ra, ym, zr, rb, ym, zr, g + 1, 3, f8, f9r},
        {rb, ym, zr, x1, y1, ze, g + 1, 4, f8, f9r},
        // west
        {x0, y0, ze, x0, ym, ze, g + 2, 1, f8, f9e},
        {x0, ym, ze, x0, y1, ze, g + 2, 1, f8, f9e},
        {x0, y1, ze, ra, ym, zr, g + 2, 4, f8, f9r},
        {ra, ym, zr, x0, y0, ze, g + 2, 4, f8, f9r},
        // east
        {x1, y1, ze, x1, ym, ze, g + 3, 1, f8, f9e},
        {x1, ym, ze, x1, y0, ze, g + 3, 1, f8, f9e},
        {x1, y0, ze, rb, ym, zr, g + 3, 4, f8, f9r},
        {rb, ym, zr, x1, y1, ze, g + 3, 4, f8, f9r},
    };
}

}  // namespace roof_test
