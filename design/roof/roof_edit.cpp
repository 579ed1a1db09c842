/*
 * Edits the stored roof plan in place: finds the line under a pick, reads or changes its settings,
 * deletes faces and judges line kinds again. Deletion works in two stages: YaneDel only marks
 * records dead, and YaneTsume later renumbers the faces and packs the tables, so record numbers
 * hold until then. The judging functions copy the roof lines out, let the shared rules work on the
 * copy and write back field 7 alone. OneStepFaces stands apart and computes outlines without
 * touching the tables.
 */
#include "design/roof/roof_edit.h"

#include "base/numbers.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/roof/roof_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/roof_kinds/roof_kinds.h"
#include "shared/sk_primitives.h"

#include <QtGui/QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace design {

namespace {

int R(double v) { return base::CInt(v); }
// A sum or difference of stored values, in 16 bits.
int16_t S(long long v) { return base::I16(v); }

// Both tables are indexed (1, field, record). Fields 1 to 3 are x, y and height code of one end, 4
// to 6 those of the other. Field 7 is kind + 100 * face for a roof line but the bare face number
// for a tile line, and 0 marks a dead record. Field 8 is floor + 10 * eaves width for a roof line
// and the floor alone for a tile line.
auto& Lines() { return RoofPlanData.lines; }
auto& Tiles() { return RoofPlanData.faces; }

// The counter names the next free record, so a counter table without this entry reads as 1, an
// empty table.
int Next(int k) { return RoofPlanNext.InBounds(1, 1, k) ? RoofPlanNext(1, 1, k) : 1; }
// The last record in use of table k (1 roof lines, 2 tile lines), within the table.
int LastRecord(int k) {
    const auto& t = k == 1 ? Lines() : Tiles();
    if (t.size() == 0) return 0;
    // The counter may stand past the end of the table, so the smaller of the two bounds the loops.
    return std::min(Next(k) - 1, t.UBound(3));
}

int PS(int i) { return ProjectSettings.InBounds(i) ? ProjectSettings(i) : 0; }

}  // namespace

// ---- picking a line --------------------------------------------------------------------------

bool RoofLinePicked(int x1, int y1, int x2, int y2, int x, int y, int t) {
    if (!(x1 <= x + t && x2 >= x - t)) return false;
    // For a line along an axis the window is the whole test. With t = 10, a pick at (505, 208)
    // meets (100, 200)-(500, 200), being 5 past its end and 8 beside it.
    if (x1 == x2 || y1 == y2) return y1 <= y + t && y2 >= y - t;
    const int dx = S(static_cast<long long>(x2) - x1), dy = S(static_cast<long long>(y2) - y1);
    if (std::abs(dx) >= std::abs(dy)) {
        // The line's y is worked out at the picked x and compared. For (0, 0)-(400, 200) and a
        // pick at (200, 110), s is 0.5 and yy is 100, so the pick is 10 off and meets the line.
        const float s = static_cast<float>(dy) / static_cast<float>(std::abs(dx));
        const float yy = static_cast<float>(std::abs(S(static_cast<long long>(x) - x1))) * s + static_cast<float>(y1);
        return std::fabs(static_cast<float>(y) - yy) < 20.0f;
    }
    // A steep line is measured across x instead. It may run towards smaller y, so the distance
    // from y1 is taken without sign: (0, 400)-(100, 0) has s = 0.25, and a pick at y = 200 gives
    // xx = 50.
    const float s = static_cast<float>(dx) / static_cast<float>(std::abs(dy));
    const float xx = static_cast<float>(std::abs(S(static_cast<long long>(y) - y1))) * s + static_cast<float>(x1);
    return std::fabs(static_cast<float>(x) - xx) < 20.0f;
}

RoofLineHit FindRoofLine(RoofPoint p, int floor) {
    auto& l = Lines();
    // Where several lines lie under the pick, the lowest record number wins, not the nearest line,
    // and a roof line goes before a tile line whatever their distances.
    for (int r = 1; r <= LastRecord(1); ++r) {
        // The last digit of field 8 is the floor: 4552 is floor 2 with an eaves width of 455.
        if (l(1, 7, r) == 0 || l(1, 8, r) % 10 != floor) continue;
        if (RoofLinePicked(l(1, 1, r), l(1, 2, r), l(1, 4, r), l(1, 5, r), p.x, p.y, 10)) return {1, r};
    }
    auto& t = Tiles();
    for (int r = 1; r <= LastRecord(2); ++r) {
        if (t(1, 7, r) == 0 || t(1, 8, r) != floor) continue;
        if (RoofLinePicked(t(1, 1, r), t(1, 2, r), t(1, 4, r), t(1, 5, r), p.x, p.y, 0)) return {2, r};
    }
    return {};
}

// ---- line settings -----------------------------------------------------------------------------

QString RoofKindName(int kind) {
    switch (kind) {
        case 1: return QStringLiteral("鼻隠し");
        case 2: return QStringLiteral("破風");
        case 3: return QStringLiteral("棟");
        case 4: return QStringLiteral("隅棟");
        case 5: return QStringLiteral("入隅");
        case 6: return QStringLiteral("壁付");
        default: return QStringLiteral("昇壁付");
    }
}

RoofLineSettings RoofLineSettingsOf(const RoofLineHit& hit) {
    RoofLineSettings s;
    if (hit.table != 1 && hit.table != 2) return s;
    auto& t = hit.table == 1 ? Lines() : Tiles();
    const int r = hit.record;
    if (hit.table == 2) {
        s.name = QStringLiteral("瓦線");
        s.eavesWidth = 0;
        s.eavesHeight = t(1, 9, r);
    } else {
        const int k = t(1, 7, r) % 100;
        // A kind outside 1 to 7 leaves s.kind at 0, though RoofKindName still gives the line a
        // name.
        if (k >= 1 && k <= 7) s.kind = k;
        s.name = RoofKindName(k);
        s.eavesWidth = t(1, 8, r) / 10;
        s.eavesHeight = S(static_cast<long long>(t(1, 9, r)) - PS(1));
    }
    const int h1 = RoofHeightFromCode(t(1, 3, r), ModuleSize);
    const int h2 = RoofHeightFromCode(t(1, 6, r), ModuleSize);
    s.h1 = S(static_cast<long long>(h1) - PS(1));
    s.h2 = S(static_cast<long long>(h2) - PS(1));
    const double dx = S(static_cast<long long>(t(1, 4, r)) - t(1, 1, r));
    const double dy = S(static_cast<long long>(t(1, 5, r)) - t(1, 2, r));
    const double run = std::sqrt((dx / 480) * (dx / 480) + (dy / 480) * (dy / 480)) * 1000 * (ModuleSize / 2000.0);
    // A line of no length has no slope.
    s.slope = run == 0 ? 0.0 : std::abs(h1 - h2) / run;
    return s;
}

// The kinds form two families, 1, 3, 6 and 2, 4, 5, 7, and a line is offered the other members of
// its own. The numbers here are dialog options, not kinds: kind 1 gets options 1 and 2, which
// KindOfOption turns into kinds 3 and 6.
KindChoice KindChoiceFor(int current) {
    switch (current) {
        case 1: return {{1, 2}, 1};
        case 2: return {{4, 5, 6}, 4};
        case 3: return {{0, 2}, 0};
        case 4: return {{3, 5, 6}, 3};
        case 5: return {{3, 4, 6}, 3};
        case 6: return {{0, 1}, 0};
        default: return {{3, 4, 5}, 3};
    }
}

// An option outside 0 to 6 gives 0, which is no kind.
int KindOfOption(int option) {
    static const int kinds[7] = {1, 3, 6, 2, 4, 5, 7};
    return option >= 0 && option <= 6 ? kinds[option] : 0;
}

void SetRoofLineKind(int record, int kind) {
    auto& l = Lines();
    // The integer division keeps the face: 304 with the new kind 5 becomes 5 + 100 * 3 = 305.
    l(1, 7, record) = base::I16(kind + 100LL * (l(1, 7, record) / 100));
    // The user's own kind: kept by every tidy-up and every reading after.
    if (l.InBounds(1, RoofLineHandSetField, record)) l(1, RoofLineHandSetField, record) = 1;
}

// ---- roof face deletion ---------------------------------------------------------------------------

namespace {

// Stored coordinates are ten times the canvas units, hence the division. Without a canvas nothing
// is drawn and the deletion works on the data alone.
void Erase(platform::Canvas* cv, const base::Table<int16_t, 3>& t, int r) {
    if (!cv) return;
    cv->SetDrawMode(platform::draw_mode::CopyPen);
    cv->Line(t(1, 1, r) / 10.0, t(1, 2, r) / 10.0, t(1, 4, r) / 10.0, t(1, 5, r) / 10.0, platform::QBColor(15));
}

// The floor's roof and tile lines drawn again, so that lines under an erased
// one show whole.
void RedrawFloorRoof(platform::Canvas* cv, int floor) {
    if (!cv) return;
    cv->SetDrawMode(platform::draw_mode::CopyPen);
    auto& t = Tiles();
    for (int i = 1; i <= LastRecord(2); ++i) {
        if (t(1, 7, i) == 0 || t(1, 8, i) != floor) continue;
        shared::SkLine(*cv, t(1, 1, i), t(1, 2, i), t(1, 4, i), t(1, 5, i), 0);
    }
    for (int i = 1; i <= LastRecord(1); ++i) YaneLineDsp(*cv, i);
}

}  // namespace

RoofLineHit YaneDel(RoofPoint p, int floor, platform::Canvas* cv) {
    const RoofLineHit hit = FindRoofLine(p, floor);
    auto& l = Lines();
    auto& t = Tiles();
    // The canvas as it stood, so that what the erased lines crossed can be
    // drawn again under them.
    const QImage before = cv && hit.table != 0 ? cv->image().copy() : QImage();
    const QImage drawnBefore = cv && hit.table != 0 ? PlanDrawnAfresh(*cv) : QImage();
    if (hit.table == 1) {
        const int face = l(1, 7, hit.record) / 100;
        // Set only when a whole face goes. A single tile line leaves its face number in use, so no
        // number falls free.
        FaceDeletedFlag = 1;
        for (int i = 1; i <= LastRecord(1); ++i) {
            if (l(1, 7, i) == 0 || l(1, 7, i) / 100 != face) continue;
            Erase(cv, l, i);
            // Zeroing field 7 is the whole deletion; the record stays in its place, so this loop
            // and other record numbers are not disturbed.
            l(1, 7, i) = 0;
        }
        for (int i = 1; i <= LastRecord(2); ++i) {
            if (t(1, 7, i) == 0 || t(1, 7, i) != face) continue;
            Erase(cv, t, i);
            t(1, 7, i) = 0;
        }
    } else if (hit.table == 2) {
        Erase(cv, t, hit.record);
        t(1, 7, hit.record) = 0;
    } else {
        // A miss leaves tables and canvas as they were.
        return hit;
    }
    RedrawFloorRoof(cv, floor);
    if (cv) PlanReDspUnder(*cv, before, drawnBefore);
    return hit;
}

namespace {

// Packs table k: live records closed up in order, the rest zeroed.
void Pack(base::Table<int16_t, 3>& t, int k) {
    // Taken before the counter is rewritten, because the zeroing loop needs the old extent. With
    // records 1 and 3 of 3 alive, record 3 moves to 2, record 3 is zeroed and the counter becomes
    // 3.
    const int last = LastRecord(k);
    int j = 1;
    for (int i = 1; i <= last; ++i) {
        if (t(1, 7, i) == 0) continue;
        // Every field the table has (a roof line's hand-set mark too).
        if (j != i)
            for (int f = 1; f <= t.UBound(2); ++f) t(1, f, j) = t(1, f, i);
        ++j;
    }
    for (int i = j; i <= last; ++i)
        for (int f = 1; f <= t.UBound(2); ++f) t(1, f, i) = 0;
    RoofPlanNext(1, 1, k) = static_cast<int16_t>(j);
}

// Only roof lines count as use; a face number that just tile lines still carry is taken as free.
bool FaceInUse(int f) {
    auto& l = Lines();
    for (int i = 1; i <= LastRecord(1); ++i)
        if (l(1, 7, i) != 0 && l(1, 7, i) / 100 == f) return true;
    return false;
}

}  // namespace

void YaneTsume() {
    auto& l = Lines();
    auto& t = Tiles();
    const int counter = Next(3);
    // 1. The first face number not in use.
    int gap = 0;
    // The loop ends at the first free number, or at the last number given out when all up to it
    // are in use. Faces 1, 3 and 4 with counter 5 give gap 2.
    for (int f = 1;; ++f) {
        const bool used = FaceInUse(f);
        if (used && f >= counter - 1) break;
        if (!used) {
            gap = f;
            break;
        }
    }
    // 2. The faces above the gaps moved down.
    if (gap > 0) {
        // Face oldNo + 1 takes the number newNo. For faces 1, 3 and 4, face 3 becomes 2, then face
        // 4 becomes 3. Dead records have face 0 and cannot match, since oldNo + 1 is at least 2.
        int oldNo = gap, newNo = gap;
        bool changed = false;
        for (;;) {
            for (int i = 1; i <= LastRecord(1); ++i) {
                if (l(1, 7, i) / 100 != oldNo + 1) continue;
                l(1, 7, i) = base::I16(l(1, 7, i) % 100 + 100LL * newNo);
                changed = true;
            }
            if (changed)
                for (int i = 1; i <= LastRecord(2); ++i)
                    if (t(1, 7, i) == oldNo + 1) t(1, 7, i) = static_cast<int16_t>(newNo);
            // newNo moves on only after a face has taken it, so a wider gap closes fully: with
            // faces 1 and 4, number 3 is found empty and face 4 becomes 2.
            if (oldNo + 1 < counter - 1) {
                ++oldNo;
                if (changed) {
                    ++newNo;
                    changed = false;
                }
            } else {
                break;
            }
        }
        // The counter is taken from the numbers now in the table; with no face left it returns to
        // 1.
        int top = 0;
        for (int i = 1; i <= LastRecord(1); ++i) top = std::max(top, l(1, 7, i) / 100);
        RoofPlanNext(1, 1, 3) = static_cast<int16_t>(top + 1);
    }
    // 3-4. Both tables packed.
    Pack(l, 1);
    // Packing does not depend on a gap, since tile lines deleted one by one leave holes without
    // freeing a face number.
    Pack(t, 2);
}

// ---- tidy-up after additions --------------------------------------------------------------------

bool NanameKabeChk(RoofPoint a, RoofPoint b, RoofPoint c, RoofPoint t) {
    return shared::InPlanTriangle(a.x, a.y, b.x, b.y, c.x, c.y, t.x, t.y, false);
}

namespace {
// Gathers what the shared rules need to know of the building. A floor without a counter entry
// passes 1, the same reading of a missing counter as in Next.
shared::RoofKindPlan DesignRoofKindPlan() {
    return shared::RoofKindPlanOf(
        ModuleSize, [](int k) { return PS(k); }, PlanElementTable,
        [](int f) { return PlanElementNext.InBounds(1, f) ? int(PlanElementNext(1, f)) : 1; }, RoomTable,
        [](int f) { return RoomNext.InBounds(f) ? int(RoomNext(f)) : 1; });
}
}  // namespace

int RoofStoreyOf(int h) {
    shared::RoofKindPlan plan;
    // Only the settings are filled in here; the element and room data that DesignRoofKindPlan adds
    // keep their defaults.
    for (int k = 1; k <= 15; ++k) plan.settings[size_t(k)] = PS(k);
    return shared::RoofStoreyAt(plan, h);
}

namespace {

std::vector<shared::RoofLineFields> DesignRoofLines() {
    auto& l = Lines();
    return shared::RoofLinesOf(LastRecord(1), [&l](int f, int r) { return l(1, f, r); });
}

// The lines whose kind the user set by hand.
shared::RoofHandSetKinds DesignHandSetKinds() {
    auto& l = Lines();
    // Kept parallel to DesignRoofLines: index i stands for record i + 1, and both lengths come
    // from LastRecord(1).
    shared::RoofHandSetKinds out(size_t(std::max(0, LastRecord(1))));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = l.InBounds(1, RoofLineHandSetField, int(i) + 1) && l(1, RoofLineHandSetField, int(i) + 1) == 1;
    return out;
}

// The kinds of `lines` written back into the roof plan, faces kept.
void PutKinds(const std::vector<shared::RoofLineFields>& lines) {
    auto& l = Lines();
    // Index 6 is field 7, kind and face together. Changes to other fields of the copy are dropped.
    for (size_t i = 0; i < lines.size(); ++i) l(1, 7, int(i) + 1) = lines[i][6];
}

}  // namespace

bool YaneKabeChk(int record, int kind) {
    return shared::RoofLineAlongWall(DesignRoofLines(), record, kind, DesignRoofKindPlan());
}

EndNeighbours YaneEndFind(const RoofLineEnds& e, int face, int record) {
    const shared::RoofEndNeighbours n =
        shared::RoofLineEndNeighbours(DesignRoofLines(), {e.x1, e.y1, e.z1, e.x2, e.y2, e.z2}, face, record);
    return {n.record1, n.touch1, n.far1, n.kind1, n.far2, n.kind2};
}

void YaneKindJudge(int record, int kind) {
    std::vector<shared::RoofLineFields> lines = DesignRoofLines();
    shared::JudgeRoofLineShape(lines, record, kind);
    PutKinds(lines);
}

void YaneSeiri() {
    std::vector<shared::RoofLineFields> lines = DesignRoofLines();
    // The hand-set marks go in with the lines, so that the judging can leave the user's own kinds
    // alone.
    shared::JudgeRoofLineKinds(lines, DesignRoofKindPlan(), DesignHandSetKinds());
    PutKinds(lines);
    LinesAddedFlag = 0;
}

void JudgeStoredRoofKinds() {
    std::vector<shared::RoofLineFields> lines = DesignRoofLines();
    if (lines.empty()) return;  // no roof: nothing to judge, the plan is not copied
    // The plan is written only when the judging reports success.
    if (shared::JudgeStoredRoofLineKinds(lines, DesignRoofKindPlan(), DesignHandSetKinds())) PutKinds(lines);
}

// ---- one-step roofs -------------------------------------------------------------------------------

std::vector<OneStepFace> OneStepFaces(RoofPoint p1, RoofPoint p2, int form) {
    std::vector<OneStepFace> faces;
    if (form < 0 || form > 2) return faces;
    // The box comes in plan units and the faces leave in canvas units, a tenth of them.
    const int X1 = R(p1.x / 10.0), Y1 = R(p1.y / 10.0), X2 = R(p2.x / 10.0), Y2 = R(p2.y / 10.0);
    const int W = S(static_cast<long long>(X2) - X1), H = S(static_cast<long long>(Y2) - Y1);
    const float xm = static_cast<float>(S(static_cast<long long>(X1) + X2) / 2.0);
    const float ym = static_cast<float>(S(static_cast<long long>(Y1) + Y2) / 2.0);
    const float x1 = static_cast<float>(X1), y1 = static_cast<float>(Y1);
    const float x2 = static_cast<float>(X2), y2 = static_cast<float>(Y2);
    // X1 + H/2, X2 - H/2, Y1 + W/2, Y2 - W/2, the halves in double precision.
    const float xa = static_cast<float>(H / 2.0 + X1), xb = static_cast<float>(X2 - H / 2.0);
    // The inset of a hip is half the other side, which makes the hips run at 45 degrees in plan. A
    // box 800 wide and 600 high from the origin has xa = 300, xb = 500 and ym = 300, so its ridge
    // runs from (300, 300) to (500, 300).
    const float ya = static_cast<float>(W / 2.0 + Y1), yb = static_cast<float>(Y2 - W / 2.0);
    // Closes the outline by repeating its first point. The eaves point given is the middle of the
    // box side that belongs to the face.
    auto face = [&](std::initializer_list<std::pair<float, float>> pts, float ex, float ey) {
        OneStepFace f;
        for (const auto& p : pts) {
            f.xs.push_back(p.first);
            f.ys.push_back(p.second);
        }
        f.xs.push_back(f.xs.front());
        f.ys.push_back(f.ys.front());
        f.eavesX = ex;
        f.eavesY = ey;
        faces.push_back(std::move(f));
    };
    if (form == 1) {
        face({{x1, y1}, {x2, y1}, {x2, ym}, {x1, ym}}, xm, y1);
        face({{x1, ym}, {x2, ym}, {x2, y2}, {x1, y2}}, xm, y2);
    } else if (form == 2) {
        face({{x1, y1}, {xm, y1}, {xm, y2}, {x1, y2}}, x1, ym);
        face({{xm, y1}, {x2, y1}, {x2, y2}, {xm, y2}}, x2, ym);
    } else if (W > H) {
        // On a wide box the upper and lower faces are trapezoids sharing the ridge, and the two
        // ends are triangles. The tall box below is the same with the axes exchanged.
        face({{x1, y1}, {x2, y1}, {xb, ym}, {xa, ym}}, xm, y1);
        face({{xa, ym}, {xb, ym}, {x2, y2}, {x1, y2}}, xm, y2);
        face({{x1, y1}, {xa, ym}, {x1, y2}}, x1, ym);
        face({{xb, ym}, {x2, y1}, {x2, y2}}, x2, ym);
    } else if (W < H) {
        face({{x1, y1}, {x2, y1}, {xm, ya}}, xm, y1);
        face({{xm, yb}, {x2, y2}, {x1, y2}}, xm, y2);
        face({{x1, y1}, {xm, ya}, {xm, yb}, {x1, y2}}, x1, ym);
        face({{xm, ya}, {x2, y1}, {x2, y2}, {xm, yb}}, x2, ym);
    } else {
        // On a square xa, xb and xm coincide, so the ridge shrinks to a point and four triangles
        // meet there.
        face({{x1, y1}, {x2, y1}, {xm, ym}}, xm, y1);
        face({{xm, ym}, {x2, y2}, {x1, y2}}, xm, y2);
        face({{x1, y1}, {xa, ym}, {x1, y2}}, x1, ym);
        face({{xb, ym}, {x2, y1}, {x2, y2}}, x2, ym);
    }
    return faces;
}

}  // namespace design
