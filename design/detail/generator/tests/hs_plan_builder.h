#pragma once
// A small plan for the generator tests, built in its own tables, and the
// records the generator wrote, read back from the work files' text.
#include "design/detail/generator/hs_gen.h"

#include <QtCore/QStringList>

#include <array>
#include <vector>

namespace design::plan_detail::testing {

inline constexpr int M = 960;  // one module in PlanCoord (96 canvas units)

struct PlanBuilder {
    HsPlan p;
    explicit PlanBuilder(int floors = 1, int module = 1820, int wall = 105) {
        using B = base::Bounds;
        p.elems.ReDim(std::array<B, 3>{B{1, 9}, B{1, 5}, B{0, 3010}});
        p.symbols.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{0, 4510}});
        p.rooms.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{0, 1010}});
        p.elemNext.ReDim(std::array<B, 2>{B{1, 1}, B{1, 5}});
        p.symbolNext.ReDim(std::array<B, 2>{B{1, 1}, B{1, 5}});
        p.roomNext.ReDim(std::array<B, 1>{B{1, 5}});
        for (int f = 1; f <= 5; ++f) p.elemNext(1, f) = p.symbolNext(1, f) = p.roomNext(f) = 1;
        p.floors = floors, p.moduleSize = module, p.wallThickness = wall;
    }
    int elem(int f, int x1, int y1, int x2, int y2, int f5, int f6 = 0, int f7 = 0, int f8 = 0, int f9 = 0) {
        const int i = p.elemNext(1, f)++;
        const int v[9] = {x1, y1, x2, y2, f5, f6, f7, f8, f9};
        for (int k = 0; k < 9; ++k) p.elems(k + 1, f, i) = static_cast<int16_t>(v[k]);
        return i;
    }
    int room(int f, int x1, int y1, int x2, int y2, int type, int f6 = 0, int f7 = 0, int code = 0) {
        const int r = p.roomNext(f)++;
        const int v[8] = {x1, y1, x2, y2, type, f6, f7, code};
        for (int k = 0; k < 8; ++k) p.rooms(k + 1, f, r) = static_cast<int16_t>(v[k]);
        return r;
    }
    int symbol(int f, int x1, int y1, int x2, int y2, int kind) {
        const int i = p.symbolNext(1, f)++;
        const int v[5] = {x1, y1, x2, y2, kind};
        for (int k = 0; k < 5; ++k) p.symbols(k + 1, f, i) = static_cast<int16_t>(v[k]);
        return i;
    }
};

using Rec = std::array<int, 6>;

// The records of a work file's text (floor, x1, y1, x2, y2, kind).
inline std::vector<Rec> Records(const QString& text) {
    std::vector<Rec> out;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList v = line.split(QLatin1Char(','));
        Rec r{};
        for (int i = 0; i < 6 && i < v.size(); ++i) r[static_cast<size_t>(i)] = v[i].trimmed().toInt();
        out.push_back(r);
    }
    return out;
}

// Lines in the order written, as the four coordinates.
inline std::vector<std::array<int, 4>> Lines(const std::vector<Rec>& recs) {
    std::vector<std::array<int, 4>> out;
    for (const Rec& r : recs) out.push_back({r[1], r[2], r[3], r[4]});
    return out;
}

}  // namespace design::plan_detail::testing
