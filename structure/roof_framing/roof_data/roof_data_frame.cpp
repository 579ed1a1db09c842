// The frame of the roof data generation: the run's tables, the inputs
// (pitch master data, roof plan, floor levels), the roof-face polygons and
// planes, the file rows and header, and YaneDataGen itself.
#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"
#include "shared/project/records.h"
#include "shared/roof_kinds/roof_kinds.h"
#include "structure/master_data/master_files.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <algorithm>
#include <cmath>

namespace structure::roof_data {

// Builds the roof data of the project: it reads the roof plan into a RoofDataRun, turns the lines
// into face polygons and planes, lets further passes work on the run, and writes the rows and
// totals. YaneDataGen fixes the order, and the passes share the one run object, so a step relies
// on tables filled before it. Roof lines carry the face number in the hundreds of field 7 and the
// kind in its last digit; FacePolygons chains them by equal ends and FacePlanes fits the planes
// that heightOn uses. Rows enter through appendRow, which grows the table up to MaxRows.
RoofDataRun::RoofDataRun() {
    roofLines.ReDim(9, MaxRoofLines);
    facePolygon.ReDim({{{1, 6}, {1, MaxFaces}, {1, MaxFaceVertices}}});
    faceVertexCount.ReDim({{{1, MaxFaces}}});
    interiorFlag.ReDim({{{1, MaxFloors}, {1, PlanElementCapacity}}});
    floorWallLines.ReDim({{{1, MaxFloors}, {1, 5}, {1, MaxWallLines}}});
    wallContinues.ReDim({{{1, MaxFloors}, {1, MaxWallLines}, {1, 2}}});
    rows.ReDim({{{1, 9}, {1, RowsAtStart}}});
    rowFace.assign(RowsAtStart + 1, 0);
    floorWallNext.fill(1);
}

// Solves A·x + B·y + C·z = D for z, so FacePlanes must have run for face k and its C must not be
// 0, as it is for an upright face. Example: the plane through (0, 0, 5), (1, 0, 5) and (0, 1, 5)
// has A = B = 0, C = 1 and D = 5, which gives 5 at every point.
double RoofDataRun::heightOn(int k, double x, double y) const {
    return (planeD[size_t(k)] - planeA[size_t(k)] * x - planeB[size_t(k)] * y) / planeC[size_t(k)];
}

std::vector<geom::PointD> RoofDataRun::outline(int k) const {
    std::vector<geom::PointD> out;
    for (int v = 1; v <= faceVertexCount(k); ++v) out.push_back({double(vertexX(k, v)), double(vertexY(k, v))});
    return out;
}

int RoofDataRun::appendRow(const std::array<int, 10>& v) {
    const int r = rowLast + 1;
    // A full table is no error: the loss is counted under the row's kind, with kinds outside 1-7
    // and 11-14 under 0, and the caller gets 0 instead of an index.
    if (r > MaxRows) {
        const int k = v[7];
        ++rowsLeftOut[size_t((k >= 1 && k <= 7) || (k >= 11 && k <= 14) ? k : 0)];
        return 0;
    }
    if (r > rows.UBound(2)) {
        const int grown = int(std::min<long long>(MaxRows, 2LL * rows.UBound(2)));
        rows.ReDimPreserve(grown);
        rowFace.resize(size_t(grown) + 1, 0);
    }
    // All nine fields are converted before the first is stored, so a conversion that raises an
    // error leaves no half-written row.
    std::array<int16_t, 10> w{};
    for (int f = 1; f <= 9; ++f) w[size_t(f)] = base::I16(static_cast<long long>(v[size_t(f)]));
    for (int f = 1; f <= 9; ++f) rows(f, r) = w[size_t(f)];
    rowFace[size_t(r)] = currentFace;
    rowLast = r;
    return r;
}

// faces must be at least as long as kept, since both are read at the same i. rowsLeftOut is not
// cleared, so earlier losses still count.
void RoofDataRun::replaceRows(const std::vector<std::array<int, 10>>& kept, const std::vector<int>& faces) {
    for (int r = 1; r <= std::min(rowLast, rows.UBound(2)); ++r)
        for (int f = 1; f <= 9; ++f) rows(f, r) = 0;
    rowLast = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        currentFace = faces[i];
        appendRow(kept[i]);
    }
    currentFace = 0;
}

// ---- inputs -------------------------------------------------------------------------------

void ReadPitchSizes(RoofDataRun& run, const base::RecordFile& ksize) {
    // Without a whole record the sizes stay 0. Size i is read at offset 2 × (i − 1), from 0 for
    // the first to 24 for the thirteenth.
    run.pitch.fill(0);
    if (master::WholeRecords(ksize) < 1) return;
    for (int i = 1; i <= 13; ++i) run.pitch[size_t(i)] = ksize.word(1, 2 * (i - 1));
}

void ReadRoofPlan(RoofDataRun& run, const base::RecordFile& roofPlan) {
    run.roofLineNext = 1;
    run.faceNext = 0;
    run.roofHandSet.clear();
    const int whole = master::WholeRecords(roofPlan);
    if (whole < 2) return;  // no roof; the file is left as it is
    const int last = roofPlan.word(1, 1);
    run.faceNext = std::max<int>(1, roofPlan.word(1, 4));
    int count = 0;
    // Record 1 is the header, so data record r is file record r + 1.
    const int b = 1;
    for (int r = 1;; ++r) {
        if (whole < r + b) break;
        const RoofDataRecord rec = RoofDataRecord::unpack(roofPlan.record(r + b));
        const shared::ElementBlockRecord marks = shared::ElementBlockRecord::unpack(roofPlan.record(r + b));
        for (int e = 1; e <= 14; ++e) {
            const auto& el = rec.element[size_t(e - 1)];
            if (el[6] <= 0) continue;
            ++count;
            // Slots follow the position in the file, 14 to a record: r = 2, e = 3 gives slot 17.
            // Unused elements leave gaps.
            const int slot = (r - 1) * 14 + e;
            if (slot > MaxRoofLines) base::Raise(9);
            for (int f = 1; f <= 9; ++f) run.roofLines(f, slot) = el[size_t(f - 1)];
            // The marks are indexed from 0 and grown on demand, so the list may be shorter than
            // the number of lines; a missing entry means the line has no mark.
            if (marks.handSetAt(e)) {
                if (run.roofHandSet.size() < size_t(slot)) run.roofHandSet.resize(size_t(slot));
                run.roofHandSet[size_t(slot - 1)] = true;
            }
        }
        if (r >= last - b) break;
    }
    run.roofLineNext = count + 1;
}

void JudgeRoofKinds(RoofDataRun& run) {
    int last = 0;
    for (int r = 1; r <= MaxRoofLines; ++r)
        if (run.roofLines(7, r) != 0) last = r;
    std::vector<shared::RoofLineFields> lines =
        shared::RoofLinesOf(last, [&run](int f, int r) { return run.roofLines(f, r); });
    if (lines.empty()) return;
    const auto count = [](const base::Table<int16_t, 1>& c) {
        // A floor outside the counter table reads as 1, the next free index of an empty floor.
        return [&c](int f) { return c.InBounds(f) ? int(c(f)) : 1; };
    };
    const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
        run.module, [&run](int k) { return run.settings[size_t(k)]; }, PlanElementTable, count(PlanElementCount),
        RoomTable, count(RoomCount));
    // The stored kinds stay as they are unless the judge returns true. lines is indexed from 0, so
    // slot r is entry r − 1 and field 7 is [6].
    if (!shared::JudgeStoredRoofLineKinds(lines, plan, run.roofHandSet)) return;
    for (int r = 1; r <= last; ++r) run.roofLines(7, r) = lines[size_t(r - 1)][6];
}

std::vector<std::pair<double, double>> RidgeWallStretches(const RoofDataRun& run, double x1, double y1, double x2,
                                                           double y2) {
    return RidgeWallStretchFiling(run)(x1, y1, x2, y2);
}

// Holds the roof lines as they were when the first ridge was matched; later changes to the run's
// lines do not reach it. stretches is built from lines and plan, so it must stay declared after
// them: members are initialised in the order of declaration.
struct RidgeWallStretchFiling::Filed {
    Filed(const RoofDataRun& run, int last)
        : lines(shared::RoofLinesOf(last, [&run](int f, int r) { return run.roofLines(f, r); })),
          plan(PlanOf(run)),
          stretches(lines, plan) {
        for (int f = 1; f <= shared::RoofKindPlan::Floors; ++f)
            PlanRowsFiled += (long long)(plan.elements[size_t(f)].size() + plan.rooms[size_t(f)].size());
    }
    static shared::RoofKindPlan PlanOf(const RoofDataRun& run) {
        const auto count = [](const base::Table<int16_t, 1>& c) {
            return [&c](int f) { return c.InBounds(f) ? int(c(f)) : 1; };
        };
        return shared::RoofKindPlanOf(
            run.module, [&run](int k) { return run.settings[size_t(k)]; }, PlanElementTable, count(PlanElementCount),
            RoomTable, count(RoomCount));
    }
    const std::vector<shared::RoofLineFields> lines;
    const shared::RoofKindPlan plan;
    const shared::RoofStretchFiling stretches;
};

RidgeWallStretchFiling::RidgeWallStretchFiling(const RoofDataRun& run) : run_(run) {
    for (int r = 1; r <= MaxRoofLines; ++r)
        if (run.roofLines(7, r) != 0) last_ = r;
}

// Defined here because destroying filed_ needs the full definition of Filed, which stands above.
RidgeWallStretchFiling::~RidgeWallStretchFiling() = default;

// Gives the stretches as parts of the line, 0 at (x1, y1) and 1 at (x2, y2). A line shorter than
// 1, or one that lies on no ridge, gives none.
std::vector<std::pair<double, double>> RidgeWallStretchFiling::operator()(double x1, double y1, double x2, double y2) {
    const RoofDataRun& run = run_;
    std::vector<std::pair<double, double>> out;
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (len < 1) return out;
    const int last = last_;
    // The ridge record the line was made from: one whose line holds both its ends.
    int record = 0;
    double from = 0, to = 1;
    for (int r = 1; r <= last && record == 0; ++r) {
        if (run.roofLines(7, r) <= 0 || base::Mod(run.roofLines(7, r), 10) != roof_kind::Ridge) continue;
        const double ax = run.roofLines(1, r), ay = run.roofLines(2, r);
        const double ex = run.roofLines(4, r) - ax, ey = run.roofLines(5, r) - ay, el = std::hypot(ex, ey);
        if (el < 1) continue;
        // t is the place of the point's foot along the record, 0 at its start and 1 at its end.
        // The cross product over the length is the distance from the line; up to 2 units aside or
        // past either end still counts.
        const auto along = [&](double x, double y, double& t) {
            t = ((x - ax) * ex + (y - ay) * ey) / (el * el);
            return std::abs(ex * (y - ay) - ey * (x - ax)) / el <= 2 && t >= -2 / el && t <= 1 + 2 / el;
        };
        // The least length of 1 also keeps to − from from being 0 in the divisions below. The
        // search stops at the first match, so from and to hold that record's values.
        if (along(x1, y1, from) && along(x2, y2, to) && std::abs(to - from) * el >= 1) record = r;
    }
    if (record == 0) return out;
    if (!filed_) filed_ = std::make_unique<Filed>(run, last);
    // The record's stretches as parts of the line from (x1, y1).
    for (const auto& [t0, t1] : filed_->stretches(record)) {
        // Changes from the record's scale to the line's: with from = 0.25 and to = 0.75 a stretch
        // 0.5-1 becomes 0.5-1.5 and is clipped to 0.5-1. A line running against the record gives
        // the two ends in reverse, hence the swap.
        double s0 = (t0 - from) / (to - from), s1 = (t1 - from) / (to - from);
        if (s0 > s1) std::swap(s0, s1);
        s0 = std::max(s0, 0.0), s1 = std::min(s1, 1.0);
        if ((s1 - s0) * len < 1) continue;
        if (!out.empty() && s0 <= out.back().second) out.back().second = std::max(out.back().second, s1);
        else out.push_back({s0, s1});
    }
    std::sort(out.begin(), out.end());
    return out;
}

void FloorLevels(RoofDataRun& run) {
    run.planFloorCount = 0;
    // Counts floors without a gap from 1: with floors 1 and 3 drawn and 2 empty the count is 1.
    for (int f = 1; f <= MaxFloors; ++f) {
        if (PlanElementCount(f) > 1)
            ++run.planFloorCount;
        else
            break;
    }
    const double m = run.module;
    // Lengths are scaled to 960 units per module. With module 900 the offset is 1440, and
    // settings[1] = 450 gives level 1 as 6150 − 1440 − 480 = 4230.
    run.levelOffset = base::CInt(1350.0 / m * 960.0);
    run.floorLevel.fill(0);
    run.floorLevel[1] = base::CInt((6150.0 - run.levelOffset) - run.settings[1] / m * 960.0);
    // Each settings[k] is added to settings[1] alone, not to the floors between, and one level
    // above the top floor is set too. With module 900 and settings[1] = 450, settings[2] = 2700
    // gives 6150 − 3360 − 1440 = 1350.
    for (int k = 2; k <= run.planFloorCount + 1; ++k)
        run.floorLevel[size_t(k)] =
            base::CInt(6150.0 - (run.settings[1] + run.settings[size_t(k)]) / m * 960.0 - run.levelOffset);
}

// ---- roof-face polygons -------------------------------------------------------------------

void FacePolygons(RoofDataRun& run) {
    std::vector<char> used(MaxRoofLines + 1, 0);
    const int last = run.roofLineNext - 1;
    auto line = [&](int f, int i) { return int(run.roofLines(f, i)); };
    // Field 7 = 203 belongs to face 2; a value of 0 belongs to none, as faces start at 1.
    auto faceOf = [&](int i) { return line(7, i) / 100; };
    struct P3 {
        int x, y, z;
        bool operator==(const P3&) const = default;
    };
    for (int g = 1;; ++g) {
        int start = 0;
        for (int i = 1;; ++i) {
            if (faceOf(i) == g && !used[size_t(i)]) {
                start = i;
                break;
            }
            if (i >= last) break;
        }
        if (start) {
            auto setVertex = [&](int n, P3 p) {
                run.facePolygon(1, g, n) = base::I16(static_cast<long long>(p.x));
                run.facePolygon(2, g, n) = base::I16(static_cast<long long>(p.y));
                run.facePolygon(3, g, n) = base::I16(static_cast<long long>(p.z));
            };
            auto setEdge = [&](int n, int i) {
                run.facePolygon(4, g, n) = base::I16(static_cast<long long>(base::Mod(line(7, i), 10)));
                run.facePolygon(5, g, n) = run.roofLines(8, i);
                run.facePolygon(6, g, n) = run.roofLines(9, i);
            };
            const P3 a{line(1, start), line(2, start), line(3, start)};
            const P3 b{line(4, start), line(5, start), line(6, start)};
            // The start line is laid backwards, b as vertex 1 and a as vertex 2, so the chain goes
            // on from a and closes when it meets b. Edge n runs from vertex n to vertex n + 1.
            setVertex(1, b);
            setVertex(2, a);
            setEdge(1, start);
            used[size_t(start)] = 1;
            P3 current = a;
            // n is the next vertex to fill. A four-sided face sets vertices 3 and 4 and closes
            // with n = 5, which gives edge 4 and count 4.
            int n = 3;
            for (;;) {
                int found = 0;
                P3 next{};
                for (int j = 1;; ++j) {
                    if (faceOf(j) == g && !used[size_t(j)]) {
                        const P3 ja{line(1, j), line(2, j), line(3, j)}, jb{line(4, j), line(5, j), line(6, j)};
                        // The ends must agree exactly in x, y and z; a line may be stored in
                        // either direction.
                        if (jb == current) found = j, next = ja;
                        else if (ja == current) found = j, next = jb;
                        if (found) break;
                    }
                    if (j >= last) break;
                }
                if (!found) {
                    run.faceVertexCount(g) = int16_t(n - 1);
                    break;
                }
                used[size_t(found)] = 1;
                // The closing line adds an edge but no vertex, since b is already vertex 1.
                if (next == b) {
                    setEdge(n - 1, found);
                    run.faceVertexCount(g) = int16_t(n - 1);
                    break;
                }
                setVertex(n, next);  // a 21st vertex raises the subscript error
                setEdge(n - 1, found);
                current = next;
                ++n;
            }
        }
        if (g >= run.faceNext - 1) break;
    }
}

// ---- face planes --------------------------------------------------------------------------

void FacePlanes(RoofDataRun& run) {
    for (int k = 1; k <= run.faceNext - 1; ++k) {
        const int n = run.faceVertexCount(k);
        if (n == 0) continue;
        // Repeats vertex 1 after the last, so that edge n also finds its end at index n + 1.
        for (int f = 1; f <= 3; ++f) run.facePolygon(f, k, n + 1) = run.facePolygon(f, k, 1);
        auto P = [&](int v) {
            return std::array<double, 3>{double(run.vertexX(k, v)), double(run.vertexY(k, v)), double(run.vertexZ(k, v))};
        };
        // The plane through the first three vertices that are not on one line.
        double A = 0, B = 0, C = 0, D = 0;
        bool found = false;
        for (int i = 1; i <= n - 2 && !found; ++i)
            for (int j = i + 1; j <= n - 1 && !found; ++j)
                for (int l = j + 1; l <= n && !found; ++l) {
                    const auto [x1, y1, z1] = P(i);
                    const auto [x2, y2, z2] = P(j);
                    const auto [x3, y3, z3] = P(l);
                    D = x1 * y2 * z3 + x3 * y1 * z2 + x2 * y3 * z1 - x3 * y2 * z1 - x1 * y3 * z2 - x2 * y1 * z3;
                    A = y2 * z3 - y3 * z2 - y1 * z3 + y3 * z1 + y1 * z2 - y2 * z1;
                    B = x3 * z2 - x2 * z3 + x1 * z3 - x3 * z1 - x1 * z2 + x2 * z1;
                    C = x2 * y3 - x3 * y2 - x1 * y3 + x3 * y1 + x1 * y2 - x2 * y1;
                    // Three vertices on one line give 0 for A, B and C. The coordinates are 16-bit
                    // whole numbers, so the products are exact in double and the test needs no
                    // tolerance.
                    found = A != 0 || B != 0 || C != 0;
                }
        run.planeA[size_t(k)] = A;
        run.planeB[size_t(k)] = B;
        run.planeC[size_t(k)] = C;
        run.planeD[size_t(k)] = D;
        // D is 0 when no plane was found or when the plane goes through the origin; the count of 0
        // then takes the face out of later loops over its vertices.
        if (std::abs(D) < 1) run.faceVertexCount(k) = 0;
        int16_t minX = run.facePolygon(1, k, 1), maxX = minX, minY = run.facePolygon(2, k, 1), maxY = minY;
        for (int v = 2; v <= n; ++v) {
            minX = std::min(minX, run.facePolygon(1, k, v));
            maxX = std::max(maxX, run.facePolygon(1, k, v));
            minY = std::min(minY, run.facePolygon(2, k, v));
            maxY = std::max(maxY, run.facePolygon(2, k, v));
        }
        run.faceMinX[size_t(k)] = minX, run.faceMaxX[size_t(k)] = maxX;
        run.faceMinY[size_t(k)] = minY, run.faceMaxY[size_t(k)] = maxY;
    }
    for (int k = std::max(0, run.faceNext); k <= 200; ++k) run.planeD[size_t(k)] = -30000;
    run.faceFirst = 1;
    run.faceLast = run.faceNext;
}

// ---- the file -----------------------------------------------------------------------------

RoofDataTotals Totals(const RoofDataRun& run, QStringList* lost) {
    RoofDataTotals t;
    const auto field = [lost](double v, const char* name) -> int16_t {
        // The limits are those of 16 bits with halves going to the even neighbour: −32768.5 goes
        // to −32768 and fits, 32767.5 goes to 32768 and does not. Without a list the value goes to
        // CInt unchecked.
        if (!lost || std::isnan(v) || (v >= -32768.5 && v < 32767.5)) return base::CInt(v);
        *lost << QString::fromUtf8(name);
        return 0;
    };
    t.roofAreaTenths = field(run.roofArea * 10, "屋根面積");
    t.netWallAreaTenths = field(run.netWallArea * 10, "壁面積");
    t.moduleSize = base::I16(static_cast<long long>(run.module));
    t.groundWallLengthCm = field(run.groundWallLength, "外周壁の長さ");
    for (int k = 1; k <= 9; ++k) t.openingWidthCounts[size_t(k)] = run.openingWidthCounts[size_t(k)];
    return t;
}

std::vector<RoofDataElement> Rows(const RoofDataRun& run) {
    std::vector<RoofDataElement> out;
    for (int r = 1; r <= std::min(run.rowLast, run.rows.UBound(2)); ++r) {
        RoofDataElement e;
        for (int f = 1; f <= 9; ++f) e(f) = run.rows(f, r);
        out.push_back(e);
    }
    return out;
}

QString RowsLeftOutText(const RoofDataRun& run) {
    static const char* const names[15] = {"その他の線", "鼻隠し", "破風", "棟", "隅棟", "入隅", "壁付", "昇壁付",
                                          "",           "",       "",     "母屋", "棟木", "垂木", "小屋束"};
    QStringList parts;
    int total = 0;
    for (size_t k = 1; k <= 15; ++k) {
        const size_t kind = k % 15;  // kind 0 (any other) last
        const int n = run.rowsLeftOut[kind];
        if (n <= 0) continue;
        total += n;
        parts << QStringLiteral("%1 %2 本").arg(QString::fromUtf8(names[kind])).arg(n);
    }
    if (total == 0) return {};
    return QStringLiteral("屋根データに記録できる線の数（%1 本）を超えたため、次の %2 本を記録しませんでした。\n")
               .arg(MaxRows)
               .arg(total) +
           parts.join(QStringLiteral("、"));
}

// ---- YaneDataGen --------------------------------------------------------------------------

RoofDataRun RunFromProject() {
    RoofDataRun run;
    run.module = ModuleSize;
    for (int i = 1; i <= 15; ++i) run.settings[size_t(i)] = ProjectSettings(i);
    return run;
}

// Has to run before FacePlanes, which can set a count to 0. An outline needs 3 vertices, so a lone
// line, which FacePolygons stores with 2, is not counted.
int FacesWithOutline(const RoofDataRun& run) {
    int n = 0;
    const int last = std::min(run.faceNext - 1, MaxFaces);
    for (int k = 1; k <= last; ++k)
        if (run.faceVertexCount(k) >= 3) ++n;
    return n;
}

void YaneDataGen() {
    base::Trap trap;
    CurrentFloor = 1;
    RoofDataRun run = RunFromProject();
    const QString path = StructFilePath(QString());
    if (path.isEmpty()) return;  // no project
    auto projectFile = [&](const char* ext) { return StructFilePath(QString::fromLatin1(ext)); };
    trap.step([&] { ReadPitchSizes(run, base::RecordFile(master::PitchFootingPath())); });
    trap.step([&] { ReadRoofPlan(run, base::RecordFile(projectFile(names::ExtRoofPlan))); });
    // Comes before FacePolygons, which copies the kind digit of field 7 into the edges.
    trap.step([&] { JudgeRoofKinds(run); });
    trap.step([&] { FloorLevels(run); });
    // Reset first, so that a run that fails before the count does not leave the number of an
    // earlier one.
    RoofFacesFound = 0;
    trap.step([&] { FacePolygons(run); });
    trap.step([&] { RoofFacesFound = FacesWithOutline(run); });
    trap.step([&] { MarkInterior(run); });
    trap.step([&] { ExteriorWalls(run); });
    trap.step([&] { WallSupport(run); });
    trap.step([&] { FacePlanes(run); });
    trap.step([&] { WallArea(run); });
    trap.step([&] { UpperStoreys(run); });
    trap.step([&] { HigherFaces(run); });
    trap.step([&] { RoofAreas(run); });
    trap.step([&] { PurlinPass(run); });
    trap.step([&] { ChooseRafterPitch(run, base::RecordFile(projectFile(names::ExtTakeoffSpec))); });
    trap.step([&] { RafterPass(run); });
    trap.step([&] { FaceLines(run); });
    trap.step([&] { OverlapValleys(run); });
    trap.step([&] { LeaveOutUnderUpperStorey(run); });
    trap.step([&] { WallJunctions(run); });
    trap.step([&] { TurnedCorners(run); });
    trap.step([&] { RidgeBeamsOverTheWalls(run); });
    trap.step([&] { StrutPass(run); });
    QStringList lost;
    trap.step([&] {
        // Emptied within the step, so that names are not listed twice if the step runs again.
        lost.clear();
        RoofDataWrite(projectFile(names::ExtRoofData), Rows(run), run.rowLast, Totals(run, &lost));
    });
    // What the file could not hold, in one message: totals stored as 0, rows left out.
    QStringList notes;
    if (!lost.isEmpty())
        notes << QStringLiteral("次の数量は屋根データに記録できる大きさを超えるため、0 として保存しました。\n") +
                     lost.join(QStringLiteral("、"));
    if (const QString rows = RowsLeftOutText(run); !rows.isEmpty()) notes << rows;
    if (!notes.isEmpty())
        platform::MsgBox(notes.join(QLatin1Char('\n')), platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                         QStringLiteral("確認"));
    trap.step([&] { FramingFromRooms(run); });
    CurrentFloor = 1;
}

}  // namespace structure::roof_data
