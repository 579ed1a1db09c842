/*
 * Finds the chain of elements that makes up one bay window and appends its geometry to the
 * builders in WorkBuilders. BayWindow shows the path: CollectBayWindow walks from a waist wall end
 * to end and yields a BayWindowGroup, BayWindowMembers builds each member by its kind, and
 * BayWindowBoards lays strips and two boards along the outline. LoneBayFitting runs the same
 * collection to find fittings that no chain reaches, and caches the result per floor. Panels,
 * panes and strips are made in the scene's shared WorkMeshBuilder, so each must be coloured, moved
 * and appended before the next is made.
 */
#include "cg3d/builders/bay_window.h"

#include "base/numbers.h"
#include "cg3d/builders/fittings.h"
#include "cg3d/builders/segments.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <unordered_set>
#include <vector>

namespace cg3d {

namespace {

using Pt = std::array<float, 2>;

// An element of another kind is passed over even if its end points fit, so the chain cannot run
// through it.
bool IsBayMemberKind(int kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11 || kind == 18;
}

// The floor base in mm and in canvas units.
double FloorBaseMm(const CgModel& m, int floor) {
    const auto& ps = m.ProjectSettings;
    // Entries above the first are added to the first floor's base: with ps[1] = 500 and ps[2] =
    // 2900, floor 2 starts at 3400 mm and floor 1 at 500.
    return floor <= 1 ? double(ps[1]) : double(ps[size_t(floor)]) + double(ps[1]);
}

// A glass pane of the window's height F (mm), thickness T / 10, in the glass
// colour with the glass alpha, dressed by the leaf routine of its element `e`
// (an exterior fitting), its middle at `middle` (scene units).
void BayPane(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int e, const WallFrame& f, int16_t F,
             float middle) {
    Dx7D3drmSupport& dx = s.wrapper();
    const double k = 96.0 / double(m.ModuleSize);
    // F is in mm and takes the factor k, while the frame's coordinates are canvas units already;
    // both are then divided by 10 for the scene. With ModuleSize 960, k is 0.1 and F = 900 becomes
    // 9.
    Sikaku(s, f.x1 / 10, f.x2 / 10, f.y1 / 10, f.y2 / 10, float(F * k / 10), f.T / 20);
    const CgColor g = CgColorTable[10];
    s.WorkMeshBuilder->SetColor(dx.RGBA(g.r, g.g, g.b, float(CgOptions[16]) / 10));
    s.WorkMeshBuilder->SetMaterial(dx.CreateMaterial(50.0f));
    LeafClass lc;
    if (FittingLeafClass(m, floor, e, 0, f.F6, lc)) TAtext(s, 0, lc.cls, F, lc.reverse);
    s.WorkMeshBuilder->Translate(f.x1 / 10 - s.PlanCentre.X, middle, f.y2 / 10 - s.PlanCentre.Z);
    w.Fitting->AddMeshBuilder(*s.WorkMeshBuilder, 0);
}

}  // namespace

// Here cur is the open end of the chain, and an element joins when either of its ends equals cur.
// Exact comparison works because equal table values go through the same division. The scan goes on
// with the new cur, so members that follow each other as 5, 6, 7 join in one sweep, while the
// order 7, 6, 5 takes three.
BayWindowGroup CollectBayWindow(const CgModel& m, int floor, int start) {
    BayWindowGroup g;
    const auto P = [&](int f, int e) { return m.PlanElementTable(f, floor, e); };
    const float x1 = P(1, start) / 10.0f, y1 = -(P(2, start) / 10.0f);
    const float x2 = P(3, start) / 10.0f, y2 = -(P(4, start) / 10.0f);
    g.members[0] = start;
    g.sx1 = x1, g.sy1 = y1, g.sx2 = x2, g.sy2 = y2;
    g.outline[0] = {x1, y1};
    g.outline[1] = {x2, y2};
    Pt cur{x2, y2};
    const Pt startPt{x1, y1};
    const int n = m.planNext[size_t(floor)];
    bool more = true;
    // The last sweep is one that adds nothing or whose only addition closes the chain at startPt.
    // A further sweep needs a new member and the list is capped, so the loop ends even if the
    // chain circles without meeting the start.
    while (more && !g.cut) {
        more = false;
        ++g.sweeps;
        for (int c = 1; c <= n - 1; ++c) {
            if (c == start || c == g.members[size_t(g.m)]) continue;
            const int code = P(5, c);
            if ((code / 100) % 10 != 3) continue;
            const float cx1 = P(1, c) / 10.0f, cy1 = -(P(2, c) / 10.0f);
            const float cx2 = P(3, c) / 10.0f, cy2 = -(P(4, c) / 10.0f);
            // A wall drawn over the start, in either direction, would fit cur at once and lead
            // straight back to the first end.
            if ((cx1 == x1 && cy1 == y1 && cx2 == x2 && cy2 == y2) || (cx1 == x2 && cy1 == y2 && cx2 == x1 && cy2 == y1))
                continue;
            const int kind = code % 100;
            if (!IsBayMemberKind(kind)) continue;
            Pt next;
            if (cur == Pt{cx1, cy1}) next = {cx2, cy2};
            else if (cur == Pt{cx2, cy2}) next = {cx1, cy1};
            else continue;
            // The member list holds ten members: the rest of a longer chain
            // is not collected.
            if (g.m == MaxBayMembers) {
                // Set only by an element that fits and would be the eleventh member; ten members
                // alone do not set it.
                g.cut = true;
                break;
            }
            if (kind == 18) {
                g.farWaist = true;
                g.tx1 = cx1, g.ty1 = cy1, g.tx2 = cx2, g.ty2 = cy2;
            }
            ++g.m;
            g.members[size_t(g.m)] = c;
            cur = next;
            // g.m stops at ten, so the slot is at most 11, the last of the twelve.
            g.outline[size_t(g.m + 1)] = next;
            // The largest heights among the members hold for the whole group: openings of 900 and
            // 1200 give F = 1200. The start's own fields 7 and 8 are not read.
            if (P(7, c) > g.F) g.F = P(7, c);
            if (P(8, c) > g.H) g.H = P(8, c);
            if (cur != startPt) more = true;
        }
    }
    if (g.F == 0) g.F = 900;
    if (g.H == 0) g.H = 1800;
    return g;
}

void BayWindowMembers(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, const BayWindowGroup& g) {
    const double k = 96.0 / double(m.ModuleSize);
    const double G = FloorBaseMm(m, floor);
    const int16_t F = g.F, H = g.H;
    // Slot 0 is the starting waist wall, so its lintel and sill walls are built here too, by the
    // kind 18 branch.
    for (int p = 0; p <= g.m; ++p) {
        const int e = g.members[size_t(p)];
        WallFrame f = WallFrameOf(m, floor, e);
        f.y1 = -f.y1;
        f.y2 = -f.y2;
        const float T = f.T;
        const int kind = m.PlanElementTable(5, floor, e) % 100;
        if (kind == 1) {
            if (CgOptions[13] != 1 || CgOptions[11] != 1) continue;
            Sikaku(s, f.x1 / 10, f.x2 / 10, f.y1 / 10, f.y2 / 10, float(F * k / 10 - T / 15), T / 15);
            const CgColor c = CgColorTable[3];
            s.WorkMeshBuilder->SetColorRGB(c.r, c.g, c.b);
            // The height is the middle of the opening: H = 1800 and F = 900 put it 900 + 450 =
            // 1350 mm above the base. f.base stays outside the factor k because it is in canvas
            // units; the panes below add G in mm inside it.
            s.WorkMeshBuilder->Translate(f.x1 / 10 - s.PlanCentre.X,
                                         float(f.base / 10 + ((H - F) + F / 2.0) * k / 10),
                                         f.y2 / 10 - s.PlanCentre.Z);
            w.Fitting->AddMeshBuilder(*s.WorkMeshBuilder, 0);
        } else if (kind == 4 || kind == 6) {
            if (CgOptions[11] != 1) continue;
            LineShrink(m, floor, f.x1, f.y1, f.x2, f.y2, T / 4);
            BayPane(s, w, m, floor, e, f, F, float(((H - F) + G + F / 2.0) * k / 10));
        } else if (kind == 2) {
            if (CgOptions[11] != 1) continue;
            // The thousands digit is the number of panels, so 3012 gives three; a digit of 0
            // counts as two.
            int16_t panels = int16_t((f.F6 / 1000) % 10);
            if (panels == 0) panels = 2;
            LineShrink(m, floor, f.x1, f.y1, f.x2, f.y2, T / 4);
            const int16_t head = base::I16(int(H) + int(G));
            Hiki(s, m, 0, f.x1, f.x2, f.y1, f.y2, F, head, panels, T, f.F6);
            w.Fitting->AddMeshBuilder(*s.GroupMeshBuilder, 0);
        } else if (kind == 18) {
            LintelAndSillWalls(s, w, m, floor, f, H, F, true);
        }
        // Single sliding doors, shutters and folding doors leave a gap.
    }
}

// Keeps the points on the starting wall's line and on its side away from the far waist wall,
// judged by x if the start has constant x and by y otherwise. With the start on y = 0 and a far
// wall end at y = 60, the points with y <= 0 stay.
int BayOutlineCut(BayWindowGroup& g, int N) {
    std::vector<Pt> kept;
    const bool alongY = g.sx1 == g.sx2;
    bool keepLow = false;
    if (alongY) keepLow = g.tx1 > g.sx1 || g.tx2 > g.sx1;
    else keepLow = g.ty1 > g.sy1 || g.ty2 > g.sy1;
    for (int i = 0; i <= N + 1; ++i) {
        const Pt& p = g.outline[size_t(i)];
        const float v = alongY ? p[0] : p[1], ref = alongY ? g.sx1 : g.sy1;
        if (keepLow ? v <= ref : v >= ref) kept.push_back(p);
    }
    const int M = int(kept.size());
    for (int i = 0; i < M; ++i) g.outline[size_t(i)] = kept[size_t(i)];
    if (M < int(g.outline.size()) && M > 0) g.outline[size_t(M)] = g.outline[0];
    // The caller loops to N + 1, so four kept points return 3 and slots 0 to 4 end on the repeated
    // first point.
    return M - 1;
}

// The group comes by value because the cut rewrites its outline.
void BayWindowBoards(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, BayWindowGroup g) {
    if (CgOptions[11] != 1 || g.m <= 1) return;
    const double k = 96.0 / double(m.ModuleSize);
    const double G = FloorBaseMm(m, floor);
    const WallFrame f = WallFrameOf(m, floor, g.members[0]);
    const double B = f.base;
    const float T = f.T;
    int N = g.m;
    // A closed chain repeats slot 0 as its last point, which is dropped. Three members that close
    // the ring leave points 0 to 3 and N = 2; the last strip runs from point 3 back to slot 0.
    if (g.outline[size_t(N + 1)] == g.outline[0]) N = N - 1;
    const auto strips = [&](double level) {
        for (int i = 0; i <= N + 1; ++i) {
            const int a = i, b = i == N + 1 ? 0 : i + 1;
            const Pt pa = g.outline[size_t(a)], pb = g.outline[size_t(b)];
            Sikaku(s, pa[0] / 10, pb[0] / 10, pa[1] / 10, pb[1] / 10, 0.2f, T / 20);
            s.WorkMeshBuilder->SetColorRGB(0.369f, 0.369f, 0.369f);
            s.WorkMeshBuilder->Translate(pa[0] / 10 - s.PlanCentre.X, float(level / 10), pb[1] / 10 - s.PlanCentre.Z);
            w.Fitting->AddMeshBuilder(*s.WorkMeshBuilder, 0);
        }
    };
    strips(B + g.H * k);
    strips(B + (g.H - g.F) * k);
    // Has to come after the strips, which follow the whole outline; only the boards end at the
    // waist wall's line.
    if (g.farWaist) N = BayOutlineCut(g, N);
    if (N + 1 < 2) return;  // nothing left to fill
    const double Lh = (g.H + G) * k / 10, Ls = (g.H - g.F + G) * k / 10;
    Dx7D3drmSupport& dx = s.wrapper();
    const auto board = [&](double first, double second, float r, float gr, float b) {
        s.WorkMeshBuilder = dx.CreateMeshBuilder();
        rm::MeshBuilder& mb = *s.WorkMeshBuilder;
        IndexArray one, two;
        for (int i = 0; i <= N + 1; ++i) {
            const Pt p = g.outline[size_t(i)];
            mb.AddVertex(p[0] / 10 - s.PlanCentre.X, float(first), p[1] / 10 - s.PlanCentre.Z);
            one.items.push_back(i);
        }
        for (int i = 0; i <= N + 1; ++i) {
            const Pt p = g.outline[size_t(i)];
            mb.AddVertex(p[0] / 10 - s.PlanCentre.X, float(second), p[1] / 10 - s.PlanCentre.Z);
            two.items.push_back(N + 2 + i);
        }
        // The faces share no vertices: for N = 2 the first takes 0 to 3 and the second 4 to 7.
        dx.AddFace2(mb, one);
        dx.AddFace2(mb, two);
        mb.SetColorRGB(r, gr, b);
        w.Main->AddMeshBuilder(mb, 0);
    };
    board(Lh + 0.1, Lh - 0.1, 0.369f, 0.369f, 0.369f);
    board(Ls, Ls + 0.2, 0.8f, 0.6f, 0.0f);
}

namespace {

bool IsBayFitting(int code) {
    // The thousands digit is ignored, so 304 and 1304 both pass, while 301 and 318 do not.
    const int kind = code % 100;
    return (code / 100) % 10 == 3 && (kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11);
}

// The elements of a floor that the groups of its bay-window waist walls
// collect, gathered once in a lookup scope.
struct BayMembers {
    uint64_t epoch = 0;
    const CgModel* model = nullptr;
    int count = 0;
    std::unordered_set<int> members;
};
// Shared by all calls. A slot holds for one epoch, model and element count; an edit that changes
// none of them goes unnoticed, so the elements must stay unchanged within an epoch.
std::array<BayMembers, MaxFloors + 1> BayMemberIndexes;

void CollectBayMembers(const CgModel& m, int floor, std::unordered_set<int>& out) {
    out.clear();
    const int n = m.planNext[size_t(floor)];
    for (int e = 1; e <= n - 1; ++e) {
        if (m.PlanElementTable(5, floor, e) != 318) continue;
        const BayWindowGroup g = CollectBayWindow(m, floor, e);
        for (int p = 1; p <= g.m; ++p) out.insert(g.members[size_t(p)]);
    }
}

}  // namespace

bool LoneBayFitting(const CgModel& m, int floor, int index) {
    // The floor is tested first because it indexes the tables.
    if (floor < 1 || floor > MaxFloors || !IsBayFitting(m.PlanElementTable(5, floor, index))) return false;
    const int n = m.planNext[size_t(floor)];
    // Epoch 0 means that no lookup scope is open, and the chains are then walked again for every
    // call.
    if (LookupEpoch() != 0) {
        BayMembers& x = BayMemberIndexes[size_t(floor)];
        if (x.epoch != LookupEpoch() || x.model != &m || x.count != n) {
            x.epoch = LookupEpoch();
            x.model = &m;
            x.count = n;
            CollectBayMembers(m, floor, x.members);
        }
        return x.members.count(index) == 0;
    }
    std::unordered_set<int> members;
    CollectBayMembers(m, floor, members);
    return members.count(index) == 0;
}

void BayWindow(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index) {
    const BayWindowGroup g = CollectBayWindow(m, floor, index);
    BayWindowMembers(s, w, m, floor, g);
    BayWindowBoards(s, w, m, floor, g);
}

}  // namespace cg3d
