/*
 * Turns a line-by-line text description into a house in memory and writes a house as the plan,
 * roof plan and parts files of a project, with its index entries. In between, a house can be
 * moved, copied in a grid or have its closed roof rings numbered as faces; each of these returns a
 * new house and leaves the given one alone. The small move helpers know which words of a record
 * are coordinates, and moving and tiling share them. The house's own place is added at writing, so
 * the range check of tiling has to count it in beforehand.
 */
#include "tools/projgen/house_gen.h"

#include "base/bytes.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/text_file.h"
#include "shared/file_names.h"
#include "shared/project/plan_walk.h"
#include "shared/project/project_index.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace projgen {

namespace {

[[noreturn]] void Bad(int line, const QString& text) {
    base::Raise(13, QStringLiteral("line %1: %2").arg(line).arg(text));
}

}  // namespace

// Floor and face are running state: a "floor" or "face" line holds for the lines after it until
// the next of its kind. Elements before any such line belong to floor 1 and to no face.
House ParseHouse(const QString& text) {
    House h;
    int floor = 1;
    int face = 0, faceEavesMm = 0;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        QString name;
        // The quoted name is taken out before '#' and blanks are looked for, so it may contain
        // both. What follows the closing quote is dropped, so the name has to stand last.
        const qsizetype q = line.indexOf(QLatin1Char('"'));
        if (q >= 0) {
            const qsizetype end = line.indexOf(QLatin1Char('"'), q + 1);
            if (end < 0) Bad(n + 1, line);
            name = line.mid(q + 1, end - q - 1);
            line = line.left(q);
        }
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0) line = line.left(hash);
        const QStringList w = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (w.isEmpty()) continue;
        const QString key = w[0];
        std::vector<double> v;
        // The values are converted before the keyword is known to be valid, so a word that is no
        // number is refused under any keyword but "code", whose text is checked further down.
        for (int i = 1; i < w.size() && key != QLatin1String("code"); ++i) {
            bool ok = false;
            v.push_back(w[i].toDouble(&ok));
            if (!ok) Bad(n + 1, lines[n]);
        }
        // Takes at least need and at most count values, count being 9 or less to fit the record;
        // words not given stay 0.
        const auto words = [&](size_t count, size_t need) {
            if (v.size() < need || v.size() > count) Bad(n + 1, lines[n]);
            std::array<int16_t, 9> a{};
            for (size_t i = 0; i < v.size(); ++i) a[i] = base::I16(v[i]);
            return a;
        };
        if (key == QLatin1String("code")) {
            if (w.size() != 2 || !base::IsValidProjectCode(w[1])) Bad(n + 1, lines[n]);
            h.code = w[1];
        } else if (key == QLatin1String("module") && v.size() == 1) {
            h.module = int(v[0]);
        } else if (key == QLatin1String("floors") && v.size() == 1 && v[0] >= 1 && v[0] <= 5) {
            h.floors = int(v[0]);
        } else if (key == QLatin1String("foundation") && v.size() == 1) {
            h.foundation = int(v[0]);
        } else if (key == QLatin1String("eaves") && !v.empty() && v.size() <= 5) {
            // Values go to floors 1 onwards; floors without a value keep what they had.
            for (size_t i = 0; i < v.size(); ++i) h.eaves[i + 1] = int(v[i]);
        } else if (key == QLatin1String("area") && v.size() == 2 && v[0] >= 1 && v[0] <= 5) {
            h.area[size_t(v[0])] = v[1];
        } else if (key == QLatin1String("floor") && v.size() == 1 && v[0] >= 1 && v[0] <= 5) {
            floor = int(v[0]);
        } else if (key == QLatin1String("wall")) {
            // Shorthand for a "plan" line whose fifth word, the element kind, is 1.
            auto a = words(4, 4);
            a[4] = 1;
            h.plan[size_t(floor)].push_back(a);
        } else if (key == QLatin1String("plan")) {
            h.plan[size_t(floor)].push_back(words(9, 5));
        } else if (key == QLatin1String("symbol")) {
            h.symbols[size_t(floor)].push_back(words(8, 5));
        } else if (key == QLatin1String("room")) {
            h.rooms[size_t(floor)].push_back(words(8, 5));
        } else if (key == QLatin1String("outline")) {
            h.outlines.push_back(words(9, 7));
        } else if (key == QLatin1String("roof") && (v.size() == 7 || v.size() == 8)) {
            // Heights in mm as stored height codes; the floor and the eaves depth in word 8.
            std::array<int16_t, 9> a{};
            // Codes fall as heights rise: height 0 gives 6150, and with a module of 910 a height
            // of 910 mm gives 6150 - 960 = 5190.
            const auto code = [&](double mm) { return base::I16(std::lround(6150.0 - mm * 960.0 / h.module)); };
            a[0] = base::I16(v[0]);
            a[1] = base::I16(v[1]);
            a[2] = code(v[2]);
            a[3] = base::I16(v[3]);
            a[4] = base::I16(v[4]);
            a[5] = code(v[5]);
            // The face number goes into the hundreds: a value of 3 on face 12 is stored as 1203,
            // and without a face it stays 3.
            a[6] = base::I16(v[6] + 100 * face);
            // The floor is the last digit: floor 2 with an eighth value of 60 gives 602.
            a[7] = base::I16(floor + 10 * (v.size() == 8 ? int(v[7]) : 0));
            a[8] = base::I16(face ? faceEavesMm : 0);
            h.outlines.push_back(a);
        } else if (key == QLatin1String("face") && (v.size() == 1 || v.size() == 2) && v[0] >= 1 && v[0] <= 260) {
            face = int(v[0]);
            // A face line without a second value sets the eaves back to 0 instead of keeping those
            // of the face before.
            faceEavesMm = v.size() == 2 ? int(v[1]) : 0;
            // Holds one more than the highest face seen, whatever order the faces come in.
            h.faceNext = std::max(h.faceNext, face + 1);
        } else if (key == QLatin1String("roofline")) {
            h.roofLines.push_back(words(9, 7));
        } else if (key == QLatin1String("place") && v.size() == 2) {
            h.placeX = int(v[0]);
            h.placeY = int(v[1]);
        } else if (key == QLatin1String("part") && v.size() == 9) {
            House::Part p{floor, v[0], {}, name};
            for (int i = 0; i < 8; ++i) p.v[size_t(i)] = v[size_t(i + 1)];
            h.parts.push_back(p);
        } else {
            Bad(n + 1, lines[n]);
        }
    }
    if (h.code.isEmpty()) Bad(0, QStringLiteral("no code"));
    return h;
}

namespace {

// Appends a block of element records; returns the number of its last record.
int AppendBlock(QByteArray& file, const std::vector<std::array<int16_t, 9>>& elements) {
    // A 256-byte record takes 14 elements of 18 bytes. 14 elements need one record and 15 need
    // two; an empty list still gets one zeroed record.
    const int records = std::max<int>(1, int((elements.size() + 13) / 14));
    // Records count from 1, so behind a header of one record the first block starts at record 2.
    // The file has to end on a record boundary here.
    const int first = int(file.size() / 256) + 1;
    file.append(QByteArray(records * 256, '\0'));
    for (size_t i = 0; i < elements.size(); ++i) {
        const int rec = first + int(i / 14);
        const int slot = int(i % 14);
        for (int k = 0; k < 9; ++k) base::PutI16(file, (rec - 1) * 256 + 18 * slot + 2 * k, elements[i][size_t(k)]);
    }
    return first + records - 1;
}

}  // namespace

void WriteHouse(const House& house, const QString& dataFolder) {
    // The place is applied to a copy, so the caller's house can be written again without moving
    // twice.
    const House h = MoveHouse(house, house.placeX, house.placeY);
    const QString stem = base::WithTrailingSlash(dataFolder) + h.code;
    // Plan file.
    QByteArray m1(256, '\0');
    // Writes into the header record by word number, word 60 being bytes 120 and 121. The header
    // exists before the blocks are appended, so their record numbers can be filled in afterwards.
    const auto head = [&](QByteArray& f, int word, int value) { base::PutI16(f, 2 * word, base::I16(value)); };
    const std::array<std::vector<std::array<int16_t, 9>>, 6>* tables[3] = {&h.plan, &h.symbols, &h.rooms};
    // Each floor's last record number goes to words 0 on for the plan, 9 on for the symbols and 18
    // on for the rooms. The blocks follow each other without gaps, so each starts one record after
    // the end of the one before; changing the loop order would move those starts.
    for (int t = 0; t < 3; ++t)
        for (int f = 1; f <= h.floors; ++f) head(m1, 9 * t + f - 1, AppendBlock(m1, (*tables[t])[size_t(f)]));
    for (int f = 1; f <= 5; ++f) {
        // The area is split into its whole part and thousandths: 52.25 is stored as 52 and 250.
        const double whole = std::floor(h.area[size_t(f)]);
        head(m1, 26 + f, int(whole));
        head(m1, 35 + f, int(std::lround((h.area[size_t(f)] - whole) * 1000)));
    }
    head(m1, 45, h.module);
    head(m1, 54, h.foundation);
    for (int f = 1; f <= 5; ++f) head(m1, 54 + f, h.eaves[size_t(f)]);
    head(m1, 60, 1);    // structure
    head(m1, 61, 105);  // wall thickness
    head(m1, 63, h.floors);
    head(m1, 64, h.module);
    base::WriteFileAtomic(stem + QString::fromLatin1(names::ExtPlan), m1);

    // Roof plan.
    if (!h.outlines.empty() || !h.roofLines.empty()) {
        QByteArray m2(256, '\0');
        head(m2, 1, AppendBlock(m2, h.outlines));
        head(m2, 2, AppendBlock(m2, h.roofLines));
        // Without numbered faces the next number is taken from the count of outline records: 4
        // records give 5.
        head(m2, 4, h.faceNext ? h.faceNext : int(h.outlines.size()) + 1);
        base::WriteFileAtomic(stem + QString::fromLatin1(names::ExtRoofPlan), m2);
    }

    // CG parts.
    if (!h.parts.empty()) {
        base::TextWriter w;
        for (const House::Part& p : h.parts) {
            std::vector<base::TextValue> line{p.floor, float(p.code)};
            for (double x : p.v) line.push_back(float(x));
            line.push_back(p.name);
            w.writeLine(line);
        }
        w.commit(stem + QString::fromLatin1(names::ExtCgParts));
    }

    // The project index: the plan, and the roof plan when there is one.
    const shared::IndexUpdateData plan{1, h.floors, 1, h.module};
    shared::UpdateProjectIndex(dataFolder, h.code, plan);
    if (!h.outlines.empty()) shared::UpdateProjectIndex(dataFolder, h.code, {2, h.floors, 1, h.module});
}

namespace {

// The x extent and y extent (plan units) of everything the house draws.
std::array<int, 4> Extent(const House& h) {
    // The limits start inside out, so the first point sets all four. If the minimum is still above
    // the maximum at the end, no point was added and the extent is 0.
    std::array<int, 4> e{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    const auto add = [&](int x, int y) {
        e[0] = std::min(e[0], x);
        e[1] = std::min(e[1], y);
        e[2] = std::max(e[2], x);
        e[3] = std::max(e[3], y);
    };
    for (int f = 1; f <= 5; ++f) {
        // The first point of a plan element is what counts; its second point, the symbols, roof
        // lines and parts do not widen the extent.
        for (const auto& r : h.plan[size_t(f)]) add(r[0], r[1]);
        // Stair treads are passed over because their later words are coded corners and would be
        // taken for points far outside the house.
        for (const auto& r : h.rooms[size_t(f)])
            if (std::abs(int(r[4])) <= 100) {
                add(r[0], r[1]);
                add(r[2], r[3]);
            }
    }
    for (const auto& r : h.outlines) {
        add(r[0], r[1]);
        add(r[3], r[4]);
    }
    if (e[0] > e[2]) e = {0, 0, 0, 0};
    return e;
}

}  // namespace

namespace {

void Move(int16_t& w, int d) { w = base::I16(w + d); }

// A stair tread's corners after the first are stored as +-(coordinate + 10000),
// the sign carrying a bit of the step number: the size moves, the sign stays.
void MoveCoded(int16_t& w, int d) { w = base::I16(w < 0 ? w - d : w + d); }

void MovePlanElement(std::array<int16_t, 9>& r, int dx, int dy) {
    Move(r[0], dx);
    Move(r[1], dy);
    switch (shared::PlanElementKind(r[4])) {  // walls and openings have a second point
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 11: case 18:
        Move(r[2], dx);
        Move(r[3], dy);
        break;
    default:
        break;
    }
}

void MoveSymbol(std::array<int16_t, 9>& r, int dx, int dy) {
    Move(r[0], dx);
    Move(r[1], dy);
    Move(r[2], dx);
    Move(r[3], dy);
}

// A tread has a coded corner where a room has its type, so a size above 100 in the fifth word
// tells the two apart.
bool IsTread(const std::array<int16_t, 9>& r) { return std::abs(int(r[4])) > 100; }

void MoveRoom(std::array<int16_t, 9>& r, int dx, int dy) {
    if (IsTread(r)) {
        Move(r[0], dx);
        // Words alternate between x and y, the first x being plain and the rest coded. A stored
        // -10480 moved by 960 becomes -11440: the coordinate goes from 480 to 1440 and the sign is
        // kept.
        for (int k = 1; k <= 7; ++k) MoveCoded(r[size_t(k)], k % 2 ? dy : dx);
        return;
    }
    Move(r[0], dx);
    Move(r[1], dy);
    Move(r[2], dx);
    Move(r[3], dy);
    if (r[7] >= 10000) {  // a triangle (its room code marked): its third corner
        Move(r[5], dx);
        Move(r[6], dy);
    }
}

// Serves outlines and roof lines alike: two points of x, y and height, of which the heights in
// words 3 and 6 stay.
void MoveRoofRecord(std::array<int16_t, 9>& r, int dx, int dy) {
    Move(r[0], dx);
    Move(r[1], dy);
    Move(r[3], dx);
    Move(r[4], dy);
}

void MovePart(House::Part& p, int dx, int dy) {
    p.v[0] += dx;
    p.v[1] += dy;
    p.v[2] += dx;
    p.v[3] += dy;
}

}  // namespace

// The result keeps its placeX and placeY, so writing it adds the place on top of this move.
House MoveHouse(const House& house, int dx, int dy) {
    House h = house;
    if (dx == 0 && dy == 0) return h;
    for (int f = 1; f <= 5; ++f) {
        for (auto& r : h.plan[size_t(f)]) MovePlanElement(r, dx, dy);
        for (auto& r : h.symbols[size_t(f)]) MoveSymbol(r, dx, dy);
        for (auto& r : h.rooms[size_t(f)]) MoveRoom(r, dx, dy);
    }
    for (auto& r : h.outlines) MoveRoofRecord(r, dx, dy);
    for (auto& r : h.roofLines) MoveRoofRecord(r, dx, dy);
    for (House::Part& p : h.parts) MovePart(p, dx, dy);
    return h;
}

House TileHouse(const House& h, int across, int down) {
    House t = h;
    if (across <= 1 && down <= 1) return t;
    const auto e = Extent(h);
    // The pitch leaves a gap of 960 between the extents of neighbouring copies. From 0 with no
    // place, a house 4800 wide has a pitch of 5760, and four across end at 3 * 5760 + 4800 =
    // 22080; one 9600 wide would end at 41280 and is refused.
    const int pitchX = e[2] - e[0] + 960, pitchY = e[3] - e[1] + 960;
    // The copies, moved by the house's place when written, stay within the plan's range.
    if (e[0] + h.placeX + (across - 1) * pitchX + (e[2] - e[0]) > 32000 ||
        e[1] + h.placeY + (down - 1) * pitchY + (e[3] - e[1]) > 32000)
        base::Raise(13, QStringLiteral("tiled house beyond the plan's range"));
    int faces = 0;
    for (const auto& r : h.outlines) faces = std::max(faces, r[6] / 100);
    const int copies = across * down;
    // With at most 260 faces, the face number times 100 plus a type below 100 stays within a
    // 16-bit word (26099).
    if (faces * copies > 260) base::Raise(13, QStringLiteral("too many roof faces"));
    for (int c = 1; c < copies; ++c) {
        // Copies are numbered along the rows, 0 being the original already in t: with 3 across,
        // copy 4 stands one to the right and one down.
        const int dx = (c % across) * pitchX, dy = (c / across) * pitchY;
        for (int f = 1; f <= 5; ++f) {
            // Records are taken by value from h while t grows, so h stays unmoved and each offset
            // counts from the original.
            for (auto r : h.plan[size_t(f)]) {
                MovePlanElement(r, dx, dy);
                t.plan[size_t(f)].push_back(r);
            }
            for (auto r : h.symbols[size_t(f)]) {
                MoveSymbol(r, dx, dy);
                t.symbols[size_t(f)].push_back(r);
            }
            for (auto r : h.rooms[size_t(f)]) {
                if (IsTread(r)) continue;  // the stair treads stay with the first copy
                MoveRoom(r, dx, dy);
                t.rooms[size_t(f)].push_back(r);
            }
        }
        for (auto r : h.outlines) {
            MoveRoofRecord(r, dx, dy);
            // Each copy gets its own range of faces. With 6 faces, a word of 203 (face 2) becomes
            // 203 + 1800 = 2003 in copy 3, which is face 20. Words below 100 carry no face and
            // stay.
            if (r[6] >= 100) Move(r[6], 100 * faces * c);
            t.outlines.push_back(r);
        }
        for (auto r : h.roofLines) {
            MoveRoofRecord(r, dx, dy);
            t.roofLines.push_back(r);
        }
        for (House::Part p : h.parts) {
            MovePart(p, dx, dy);
            t.parts.push_back(p);
        }
    }
    // A house without numbered faces keeps its 0, so that writing it still falls back on the
    // outline count.
    if (h.faceNext) t.faceNext = faces * copies + 1;
    for (int f = 1; f <= 5; ++f) t.area[size_t(f)] = h.area[size_t(f)] * copies;
    return t;
}

House NumberRoofRings(const House& house) {
    House h = house;
    int face = 0;
    // New numbers go on after the highest one in use, so faces numbered in the description keep
    // theirs.
    for (const auto& r : h.outlines) face = std::max(face, r[6] / 100);
    auto& rows = h.outlines;
    size_t first = 0;
    while (first < rows.size()) {
        // The run of unnumbered records from `first` on, of one floor, each
        // beginning at the end of the one before, until it closes.
        const auto unnumbered = [&](size_t k) { return rows[k][6] >= 0 && rows[k][6] < 100; };
        const auto floorOf = [&](size_t k) { return rows[k][7] % 10; };
        size_t end = first;
        bool closed = false;
        // Ends are compared with starts in x, y and height, so a step in height breaks the run as
        // a gap in the plan does.
        while (end < rows.size() && unnumbered(end) && floorOf(end) == floorOf(first) &&
               (end == first || (rows[end][0] == rows[end - 1][3] && rows[end][1] == rows[end - 1][4] &&
                                 rows[end][2] == rows[end - 1][5]))) {
            ++end;
            // Tested after every record, so the run stops at its first return to the start and a
            // second ring right behind it is found by itself.
            if (rows[end - 1][3] == rows[first][0] && rows[end - 1][4] == rows[first][1] &&
                rows[end - 1][5] == rows[first][2]) {
                closed = true;
                break;
            }
        }
        // On failure the search moves on by one record, not by the whole run, so a stray record in
        // front of a ring does not hide it. Fewer than three records enclose no area.
        if (!closed || end - first < 3) {
            ++first;
            continue;
        }
        if (++face > 260) base::Raise(13, QStringLiteral("too many roof faces"));
        // The clamp keeps the index within the eaves of floors 1 to 5 even when the record's last
        // digit is 0 or above 5.
        const int floor = std::clamp(int(floorOf(first)), 1, 5);
        for (size_t k = first; k < end; ++k) {
            // A type of 3 becomes 103 on face 1. From 100 up a record counts as numbered, so
            // another pass over the result leaves it alone.
            rows[k][6] = base::I16(rows[k][6] + 100 * face);
            rows[k][8] = base::I16(h.eaves[size_t(floor)]);
        }
        h.faceNext = face + 1;
        first = end;
    }
    return h;
}

void GenerateProject(const QString& descriptionPath, const QString& dataFolder) {
    bool exists = false;
    const QByteArray bytes = base::ReadFileBytes(descriptionPath, &exists);
    if (!exists) base::Raise(base::err::FileNotFound, descriptionPath);
    // The whole description is parsed before writing starts, so a refused line leaves the data
    // folder untouched.
    WriteHouse(ParseHouse(QString::fromUtf8(bytes)), dataFolder);
}

}  // namespace projgen
