/*
 * Builds the 3-D work model of the exterior perspective, one table of edges and one of faces, from
 * the roof plan, plan elements and settings in memory, and words the messages about what a picture
 * had to leave out. GaiModel drives the passes: it turns roof corners on working copies, chains
 * the roof records into faces, then adds roof lines, tile lines, porches, walls and foundation.
 * The passes share one WorkModel, whose next-free counters start at 1. Order matters: the roof
 * faces must be walked before the roof lines, because the soffits stand on those faces and both
 * passes use the marks in field 9 of the records.
 */
#include "design/perspective/pers_model.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "shared/roof_kinds/roof_corner_lines.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <utility>
#include <vector>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace design::pers {

namespace {
using B = base::Bounds;

template <typename T>
void Shape2(base::Table<T, 2>& t, B a, B b) {
    t.ReDim(std::array<B, 2>{a, b});
}
template <typename T>
void Shape3(base::Table<T, 3>& t, B a, B b, B c) {
    t.ReDim(std::array<B, 3>{a, b, c});
}

int16_t Rnd(double v) { return base::I16(v); }

// Reads as 0 outside the table, so a record beyond the bounds counts as face 0 and unmarked
// instead of raising an error.
int Cell(const base::Table<int16_t, 3>& t, int field, int rec) {
    return t.InBounds(1, field, rec) ? t(1, field, rec) : 0;
}

// A setting missing from the table counts as 0, which GaiFloorCount then turns into its default of
// 3 floors.
int Setting(const base::Table<int16_t, 1>& s, int k) { return s.InBounds(k) ? s(k) : 0; }

void ShapeModelSide(WorkModel& m) {
    Shape2(m.edges, B{1, 8}, B{1, EdgeSlots});
    Shape3(m.faces, B{1, 3}, B{1, FaceSlots}, B{1, FaceVertexSlots});
    m.faceVertices.ReDim(std::array<B, 1>{B{1, FaceSlots}});
    Shape3(m.wallLines, B{1, 8}, B{1, 5}, B{1, WallLineSlots});
    m.wallLineCount.ReDim(std::array<B, 1>{B{1, 5}});
    // These counters hold the next free line, so 1 means a floor without lines.
    for (int f = 1; f <= 5; ++f) m.wallLineCount(f) = 1;
    Shape2(m.foundation, B{1, 5}, B{1, FoundationCapacity});
    m.edgeNext = m.faceNext = m.foundationNext = m.roofFaceNext = 1;
    m.centreX = m.centreY = m.extent = 0;
}

// Both ends equal exactly in x, y and z.
bool SamePoint(const base::Table<int16_t, 3>& t, int rec, int end, int x, int y, int z) {
    // Fields 1 to 3 hold the first end and 4 to 6 the second, so the offset picks the end.
    const int o = end == 1 ? 0 : 3;
    return t(1, o + 1, rec) == x && t(1, o + 2, rec) == y && t(1, o + 3, rec) == z;
}

}  // namespace

// Assigning a fresh model also resets the counters and the built flag, so nothing of an earlier
// house survives.
void WorkModel::Clear() { *this = WorkModel{}; }

// ---- Appenders ----------------------------------------------------------------------------

void GaiLine(WorkModel& m, double x1, double y1, double z1, double x2, double y2, double z2, int edgeClass,
             int sideCode) {
    // The ends are ordered by x, then y, and z travels with its end. A vertical edge, equal in x
    // and y, keeps the order it was given.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(z1, z2);
    } else if (x1 == x2 && y1 > y2) {
        std::swap(y1, y2);
        std::swap(z1, z2);
    }
    // The limit is below EdgeSlots, which leaves the slots above it free in the table. A refused
    // edge is only counted, for ReportModelFull.
    if (m.edgeNext > ModelEdgeCapacity) {
        ++m.droppedEdges;
        return;
    }
    const int e = m.edgeNext;
    // The code packs side and class into one number: side 2 with class 15 gives 2015. All seven
    // values are converted before the first is stored.
    const int16_t v[7] = {Rnd(x1), Rnd(y1), Rnd(z1), Rnd(x2), Rnd(y2), Rnd(z2),
                          base::I16(static_cast<long long>(sideCode) * 1000 + edgeClass)};
    for (int k = 0; k < 7; ++k) m.edges(k + 1, e) = v[k];
    m.edgeNext = e + 1;
}

void GaiLineH(WorkModel& m, double x1, double y1, double x2, double y2, double z, int edgeClass, int sideCode) {
    GaiLine(m, x1, y1, z, x2, y2, z, edgeClass, sideCode);
}

void GaiMen4(WorkModel& m, const double (&corners)[4][3]) {
    // The last slot is never filled, so at most FaceSlots - 1 faces fit, the number
    // ReportModelFull quotes.
    if (m.faceNext >= FaceSlots) {
        ++m.droppedFaces;
        return;
    }
    const int f = m.faceNext;
    int16_t v[4][3];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) v[i][k] = Rnd(corners[i][k]);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) m.faces(k + 1, f, i + 1) = v[i][k];
    m.faceVertices(f) = 4;
    m.faceNext = f + 1;
}

// ---- Roof passes --------------------------------------------------------------------------

// The walk of each face takes, as a scan in record order would, the first
// unmarked record of the face with an end on the current point: the records
// are looked up by face and point, each point's list in record order with a
// cursor past the records marked already (marks are only ever set).
void GaiYaneMen(WorkModel& m, base::Table<int16_t, 3>& t, int outlineNext, int faceCount) {
    // Field 7 holds the face number times 100 plus the line kind: 302 is a line of kind 2 on face
    // 3.
    auto faceOf = [&](int r) { return Cell(t, 7, r) / 100; };
    auto marked = [&](int r) { return Cell(t, 9, r) == 10; };
    // Faces beyond the last slot are never walked.
    const int lastFace = std::min(faceCount - 1, FaceSlots - 1);
    // Packs face and point into 64 bits, 16 for each part. Negative coordinates wrap to their own
    // bit patterns, so the keys do not sort by position, but equal points give equal keys and that
    // is all the lookup needs.
    auto key = [](int f, int x, int y, int z) {
        return uint64_t(uint32_t(f)) << 48 | uint64_t(uint16_t(x)) << 32 | uint64_t(uint16_t(y)) << 16 |
               uint64_t(uint16_t(z));
    };
    std::vector<std::pair<int, int>> byFace;        // face, record
    std::vector<std::pair<uint64_t, int>> byPoint;  // face and point, record
    for (int r = 1; r < outlineNext; ++r) {
        const int f = faceOf(r);
        if (f < 1 || f > lastFace) continue;
        byFace.emplace_back(f, r);
        // Each record is filed under both of its ends, because the walk may enter it from either
        // one.
        byPoint.emplace_back(key(f, t(1, 1, r), t(1, 2, r), t(1, 3, r)), r);
        byPoint.emplace_back(key(f, t(1, 4, r), t(1, 5, r), t(1, 6, r)), r);
    }
    std::sort(byFace.begin(), byFace.end());
    std::sort(byPoint.begin(), byPoint.end());
    // Only the cursor at the head of a point's group is used. It moves forward only, which is
    // sound as long as no mark is taken back during the walk.
    std::vector<std::size_t> cursor(byPoint.size());
    for (std::size_t i = 0; i < cursor.size(); ++i) cursor[i] = i;
    // The first unmarked record of face f with an end on (x, y, z), or 0.
    auto onPoint = [&](int f, int x, int y, int z) {
        const uint64_t k = key(f, x, y, z);
        // Record numbers start at 1, so pairing the key with 0 lands on the first entry of the
        // group.
        const auto g = std::lower_bound(byPoint.begin(), byPoint.end(), std::pair<uint64_t, int>(k, 0));
        if (g == byPoint.end() || g->first != k) return 0;
        const std::size_t head = std::size_t(g - byPoint.begin());
        std::size_t i = cursor[head];
        while (i < byPoint.size() && byPoint[i].first == k && marked(byPoint[i].second)) ++i;
        cursor[head] = i;
        return i < byPoint.size() && byPoint[i].first == k ? byPoint[i].second : 0;
    };
    std::size_t next = 0;  // into byFace
    for (int f = 1; f <= lastFace; ++f) {
        while (next < byFace.size() && byFace[next].first < f) ++next;
        int first = 0;
        for (std::size_t i = next; i < byFace.size() && byFace[i].first == f; ++i)
            if (!marked(byFace[i].second)) {
                first = byFace[i].second;
                break;
            }
        // A face without an unmarked record keeps its number and gets no vertices, so the numbers
        // of the faces after it do not shift.
        if (first == 0) {
            m.faceVertices(f) = 0;
            continue;
        }
        int count = 0;
        // Counting goes on past the last vertex slot while storing stops, so a long outline is
        // still walked and its records marked. The count is cut to the table's size at the end.
        auto store = [&](int x, int y, int z) {
            ++count;
            if (count > FaceVertexSlots) return;
            m.faces(1, f, count) = static_cast<int16_t>(x);
            m.faces(2, f, count) = static_cast<int16_t>(y);
            m.faces(3, f, count) = static_cast<int16_t>(z);
        };
        // The walk starts at the second end of the first record and leaves through its first end.
        // A record from (0, 0) to (10, 0) stores (10, 0), then (0, 0), and looks for the next
        // record on (0, 0).
        const int sx = t(1, 4, first), sy = t(1, 5, first), sz = t(1, 6, first);
        int cx = t(1, 1, first), cy = t(1, 2, first), cz = t(1, 3, first);
        store(sx, sy, sz);
        store(cx, cy, cz);
        t(1, 9, first) = 10;
        for (;;) {
            const int found = onPoint(f, cx, cy, cz);
            // An outline that does not close ends here, and the face keeps the vertices found so
            // far.
            if (!found) break;
            int nx, ny, nz;
            // The record was found by one end, so the walk goes on to the other, whichever way the
            // record was stored.
            if (SamePoint(t, found, 2, cx, cy, cz)) {
                nx = t(1, 1, found), ny = t(1, 2, found), nz = t(1, 3, found);
            } else {
                nx = t(1, 4, found), ny = t(1, 5, found), nz = t(1, 6, found);
            }
            t(1, 9, found) = 10;
            // Back at the start the outline is closed. The start is already the first vertex and
            // is not stored again.
            if (nx == sx && ny == sy && nz == sz) break;
            cx = nx, cy = ny, cz = nz;
            store(cx, cy, cz);
        }
        m.faceVertices(f) = static_cast<int16_t>(std::min(count, FaceVertexSlots));
    }
    // Later faces are appended behind all the roof face numbers, including those left without
    // vertices.
    m.faceNext = std::max(1, std::min(faceCount, FaceSlots));
}

FloorElementLines GaiFloorElementLines(const PlanWork& w) {
    FloorElementLines lines;
    for (int f = 1; f <= 5; ++f) {
        // The counter is one past the last element and is cut to the table's size. A floor missing
        // from the table gives no lines, and entry 0 of the array stays empty.
        const int n = w.plan.InBounds(1, f, 1) ? std::min(w.Next(f) - 1, w.plan.UBound(3)) : 0;
        for (int e = 1; e <= n; ++e)
            lines[size_t(f)].push_back({double(w.F(1, f, e)), double(w.F(2, f, e)), double(w.F(3, f, e)),
                                        double(w.F(4, f, e)), w.F(5, f, e)});
    }
    return lines;
}

void GaiRoofLines(WorkModel& m, base::Table<int16_t, 3>& t, int outlineNext, int module, bool everyPair,
                  const FloorElementLines* walls, const PlanWork* plan) {
    // The soffits of the roof as it stands, on the faces walked before.
    std::unique_ptr<RoofSoffits> soffits;
    if (plan) soffits = std::make_unique<RoofSoffits>(m, t, outlineNext, *plan);
    // Two ends match when they differ by less than 40 in x and in y and by less than 10 in z.
    // First ends are compared with first ends, so the same line stored in the opposite direction
    // is no duplicate.
    auto near = [&](int i, int j, int o) {
        return std::abs(t(1, o + 1, i) - t(1, o + 1, j)) < 40 && std::abs(t(1, o + 2, i) - t(1, o + 2, j)) < 40 &&
               std::abs(t(1, o + 3, i) - t(1, o + 3, j)) < 10;
    };
    // A mark of 0 takes a record out of this pass. As the records are visited in order, the
    // earlier of two duplicates is drawn and the later one is skipped when its turn comes.
    const auto drop = [&](int i, int j) {
        ++ModelRowsTried;
        if (j == i || t(1, 7, j) == 0 || t(1, 9, j) == 0) return;
        if (near(i, j, 0) && near(i, j, 3)) t(1, 9, j) = 0;
    };
    // The records by their first end on a grid of 40 in x, then by y: a
    // duplicate's first end lies within 40 of it in both, so in the record's
    // column or one of the two beside it. The passes change only the marks,
    // so the order holds throughout; which of the candidates is dropped first
    // does not matter, each is judged on its own mark and ends.
    struct Key {
        int column, y, rec;
        bool operator<(const Key& o) const {
            return column != o.column ? column < o.column : y != o.y ? y < o.y : rec < o.rec;
        }
    };
    // Rounds down for negative x too, so every column is 40 wide: -1 and -40 fall in column -1,
    // and -41 in column -2.
    const auto column = [](int x) { return x >= 0 ? x / 40 : -((39 - x) / 40); };
    std::vector<Key> grid;
    std::unique_ptr<OutlineEnds> ends;
    if (!everyPair) {
        grid.reserve(std::size_t(std::max(0, outlineNext - 1)));
        for (int j = 1; j < outlineNext; ++j) grid.push_back({column(t(1, 1, j)), t(1, 2, j), j});
        std::sort(grid.begin(), grid.end());
        ends = std::make_unique<OutlineEnds>(t, outlineNext);
    }
    for (int i = 1; i < outlineNext; ++i) {
        if (!t.InBounds(1, 9, i) || t(1, 7, i) == 0 || t(1, 9, i) == 0) continue;
        if (everyPair) {
            for (int j = 1; j < outlineNext; ++j) drop(i, j);
        } else {
            // The window of 39 each way matches the test for less than 40. For a first end at (79,
            // 100) columns 0 to 2 are read with y from 61 to 139, and drop then makes the exact
            // comparison.
            const int c = column(t(1, 1, i)), y = t(1, 2, i);
            for (int cc = c - 1; cc <= c + 1; ++cc)
                for (auto k = std::lower_bound(grid.begin(), grid.end(), Key{cc, y - 39, 0});
                     k != grid.end() && k->column == cc && k->y <= y + 39; ++k)
                    drop(i, k->rec);
        }
        // The stored direction is kept: the appender only orders by x, then y.
        GaiLine(m, t(1, 1, i), t(1, 2, i), t(1, 3, i), t(1, 4, i), t(1, 5, i), t(1, 6, i), t(1, 7, i) % 100);
        const int kind = t(1, 7, i) % 100;
        if (kind == 1 || kind == 2) {
            GaiRoofTrim(m, t, outlineNext, i, module, ends.get(), walls, soffits.get());
            // A face's soffit comes after the trims of its first eave or verge.
            if (soffits) soffits->Build(m, t(1, 7, i) / 100);
        }
    }
    // Faces whose soffit was not triggered by an eave or verge above still get theirs.
    if (soffits) soffits->BuildRest(m);
}

// Tile lines go in as class 15 without a search for duplicates. Records whose field 7 is 0 are
// skipped.
void GaiKawara(WorkModel& m, const base::Table<int16_t, 3>& t, int tileNext) {
    for (int k = 1; k < tileNext; ++k) {
        if (!t.InBounds(1, 7, k) || t(1, 7, k) == 0) continue;
        GaiLine(m, t(1, 1, k), t(1, 2, k), t(1, 3, k), t(1, 4, k), t(1, 5, k), t(1, 6, k), 15);
    }
}

// ---- Wall pass ----------------------------------------------------------------------------

int GaiFloorCount(const base::Table<int16_t, 1>& s) {
    const int n = Setting(s, 9);
    return n < 1 || n > 5 ? 3 : n;
}

// Settings are scaled by 96 / module and counted up from the ground at 615, then taken times 10.
// With module 960, setting 1 at 500 and setting 2 at 2900, floor 1 has its top at (615 - 340) * 10
// = 2750 and its level at (615 - 50) * 10 = 5650. The module is a divisor and must not be 0.
FloorLevels GaiFloorLevels(int floor, const base::Table<int16_t, 1>& s, int module) {
    const double k = 96.0 / module;
    FloorLevels l;
    l.top = (615.0 - (Setting(s, floor + 1) + Setting(s, 1)) * k) * 10.0;
    // An upper floor starts at the setting that gave the top of the floor below, so the storeys
    // meet without a gap.
    const double level = floor == 1 ? (615.0 - Setting(s, 1) * k) * 10.0
                                    : (615.0 - (Setting(s, floor) + Setting(s, 1)) * k) * 10.0;
    l.floorLevel = base::I16(level);
    // Only floor 1 has its walls run down to the ground, below its own level. Above it the wall
    // bottom is the level before it is narrowed to 16 bits.
    l.wallBottom = floor == 1 ? GroundZ : level;
    return l;
}

// ---- The builder --------------------------------------------------------------------------

void GaiModel() { GaiModel(PersWork); }

namespace {
// One sentence for each kind of loss, or an empty string when there is none, which the callers
// take as no message. Faces are named only for a hidden-line picture, since only there does a
// missing face matter.
QString UnprojectedText(const WorkModel& m, bool hiddenLines) {
    QStringList parts;
    if (m.unprojectedEdges > 0)
        parts << QStringLiteral("視点に近すぎるなどで座標が扱える範囲を超えた線 %1 本は描けませんでした。")
                     .arg(m.unprojectedEdges);
    if (hiddenLines && m.unprojectedFaces > 0)
        parts << QStringLiteral("視点に近すぎるなどで座標が扱える範囲を超えた面 %1 枚は、"
                                "隠線消去で線を隠していません。")
                     .arg(m.unprojectedFaces);
    return parts.join(QLatin1Char('\n'));
}
}  // namespace

void ReportModelFull(const WorkModel& m) {
    QStringList parts;
    if (m.droppedEdges > 0 || m.droppedFaces > 0)
        parts << QStringLiteral("家が大きく透視図のデータが最大容量（線 %1 本、面 %2 枚）を超えたため、"
                                "線 %3 本、面 %4 枚を描けませんでした。")
                     .arg(ModelEdgeCapacity)
                     .arg(FaceSlots - 1)
                     .arg(m.droppedEdges)
                     .arg(m.droppedFaces);
    // Passed as false because this message follows the first picture, so only lost edges are
    // added.
    const QString unprojected = UnprojectedText(m, false);
    if (!unprojected.isEmpty()) parts << unprojected;
    if (parts.isEmpty()) return;
    platform::MsgBox(parts.join(QLatin1Char('\n')), platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                     QStringLiteral("外観パース新規作成"));
}

void ReportUnprojected(const WorkModel& m, bool hiddenLines) {
    const QString text = UnprojectedText(m, hiddenLines);
    if (text.isEmpty()) return;
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                     hiddenLines ? QStringLiteral("隠線消去") : QStringLiteral("外観パース新規作成"));
}

// Each pass runs as a step of the trap. The early returns leave the model with built still false,
// because Clear has reset it and only the last lines set it.
void GaiModel(WorkModel& m) {
    base::Trap trap;
    // Working copies of the roof plan: the passes mark records as they go.
    base::Table<int16_t, 3> outline = RoofPlanData.lines, tiles = RoofPlanData.faces;
    int outlineNext = 1, tileNext = 1, roofFaces = 1;
    PlanExtents ext;
    m.Clear();
    trap.step([&] {
        ShapeModelSide(m);
        // The three counters give the next free outline record, tile record and roof face. A
        // missing counter counts as 1, which means none.
        outlineNext = RoofPlanNext.InBounds(1, 1, 1) ? RoofPlanNext(1, 1, 1) : 1;
        tileNext = RoofPlanNext.InBounds(1, 1, 2) ? RoofPlanNext(1, 1, 2) : 1;
        roofFaces = RoofPlanNext.InBounds(1, 1, 3) ? RoofPlanNext(1, 1, 3) : 1;
        // The counter may be at most one past the last row, so the loops that run below it stay
        // inside the table.
        outlineNext = std::clamp(outlineNext, 1, outline.InBounds(1, 1, 1) ? outline.UBound(3) + 1 : 1);
        tileNext = std::clamp(tileNext, 1, RoofPlanData.faces.InBounds(1, 1, 1) ? RoofPlanData.faces.UBound(3) + 1 : 1);
        roofFaces = std::max(1, roofFaces);
        // The corners two lean-tos turn on a hip at the storey above, as the
        // 3D model and the roof data build them.
        if (outlineNext > 1) {
            // The shared corner code takes plain records counted from 0, so record n and field f
            // move to n - 1 and f - 1. The free rows of the table are passed along as the room for
            // added records.
            std::vector<shared::RoofLineFields> records(static_cast<size_t>(outlineNext - 1));
            for (int n = 1; n < outlineNext; ++n)
                for (int f = 1; f <= 9; ++f) records[size_t(n - 1)][size_t(f - 1)] = outline(1, f, n);
            std::vector<shared::TurnedRoofCorner> turned;
            if (shared::TurnRoofLineCorners(records, size_t(outline.UBound(3) - (outlineNext - 1)), &turned)) {
                for (size_t n = 1; n <= records.size(); ++n) {
                    for (int f = 1; f <= 9; ++f) outline(1, f, int(n)) = records[n - 1][size_t(f - 1)];
                    // Rows beyond the old count are new. The copied records carry only fields 1 to
                    // 9, so field 10 is cleared here.
                    if (int(n) >= outlineNext) outline(1, 10, int(n)) = 0;
                }
                outlineNext = int(records.size()) + 1;
            }
            // The tile lines turned with them: none over the lower slope.
            if (!turned.empty() && tileNext > 1) {
                std::vector<shared::RoofLineFields> t(static_cast<size_t>(tileNext - 1));
                for (int n = 1; n < tileNext; ++n)
                    for (int f = 1; f <= 9; ++f) t[size_t(n - 1)][size_t(f - 1)] = tiles(1, f, n);
                if (shared::TurnRoofTileCorners(t, turned, size_t(tiles.UBound(3) - (tileNext - 1)))) {
                    for (size_t n = 1; n <= t.size(); ++n)
                        for (int f = 1; f <= 9; ++f) tiles(1, f, int(n)) = t[n - 1][size_t(f - 1)];
                    tileNext = int(t.size()) + 1;
                }
            }
        }
    });
    if (trap.left()) return;
    trap.step([&] { GaiYaneMen(m, outline, outlineNext, roofFaces); });
    // Marks where the roof faces end in the face table. The roof height lookup searches only below
    // this number, so faces appended later are not taken for roof.
    m.roofFaceNext = std::min(roofFaces, FaceSlots);
    // The plan is copied first: the faces under the verges stand on its walls.
    PlanWork plan;
    FloorElementLines walls;
    trap.step([&] {
        plan = CopyPlan();
        walls = GaiFloorElementLines(plan);
    });
    if (trap.left()) return;
    // A module size that is not positive is replaced by 1820 for the trims.
    trap.step([&] { GaiRoofLines(m, outline, outlineNext, ModuleSize > 0 ? ModuleSize : 1820, false, &walls, &plan); });
    trap.step([&] { GaiKawara(m, tiles, tileNext); });
    // From here on the plan copy is changed: this pass drops and snaps elements and the porch pass
    // adds some. The wall lines for the verges were taken before that, and the wall pass needs the
    // result of both. The foundation comes last because it joins the floor-1 spans the wall pass
    // collects.
    trap.step([&] { GaiSideChk(plan); });
    trap.step([&] { GaiPorch(m, plan); });
    trap.step([&] { ext = GaiKabe(m, plan); });
    trap.step([&] { GaiKiso(m); });
    if (trap.left()) return;
    if (!trap.step([&] {
            // The centre is the middle of the plan extents and the extent is the longer side: x
            // from 1000 to 9000 and y from 2000 to 8000 give centre (5000, 5000) and extent 8000.
            m.centreX = base::CInt((ext.minX + ext.maxX) / 2.0);
            m.centreY = base::CInt((ext.minY + ext.maxY) / 2.0);
            m.extent = base::I16(static_cast<long long>(std::max(ext.maxX - ext.minX, ext.maxY - ext.minY)));
        }))
        return;
    trap.step([&] {
        // The table is shaped only when cell 6 does not exist yet, so values already held in its
        // other cells are kept.
        if (!DrawingParams.InBounds(1, 6)) DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
        DrawingParams(1, 1) = base::I16(static_cast<long long>(m.edgeNext));
        DrawingParams(1, 2) = base::I16(static_cast<long long>(m.faceNext));
        DrawingParams(1, 3) = m.centreX;
        DrawingParams(1, 4) = m.centreY;
        DrawingParams(1, 5) = base::I16(static_cast<long long>(m.roofFaceNext));
        DrawingParams(1, 6) = m.extent;
    });
    // The drawing kind changes only after a complete build, so a failed one leaves it as it was.
    m.built = !trap.left();
    if (m.built) DrawingKind = 1;
}

}  // namespace design::pers
