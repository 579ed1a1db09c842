/*
 * Turns room records into flat pieces in w.Main: a floor, a ceiling when wanted, a ground slab on
 * floor 1, or a single stair tread. FloorsAndCeilings decodes a record, works out its heights from
 * the storey levels and shapes each piece as a box or prism in s.WorkMeshBuilder. A piece is put
 * in its plan position before it is dressed, because the texture mapping reads the placed
 * vertices, and it is appended before the next one takes over the pointer. Plan y is negated to
 * give scene z.
 */
#include "cg3d/builders/floor_pass.h"

#include "cg3d/builders/bay_window.h"
#include "cg3d/builders/foundation_pass.h"
#include "cg3d/builders/wall_pass.h"

#include "base/numbers.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace cg3d {

// Type 1 reads row 0, so 204, 204, 255 becomes 0.8, 0.8, 1. The range test also covers stair
// records, whose type field is far outside the table when FloorsAndCeilings asks for a colour.
RoomRgb RoomTypeColor(int type) {
    static constexpr int table[22][3] = {
        {204, 204, 255}, {204, 255, 153}, {255, 204, 51},  {255, 255, 102}, {255, 153, 102}, {203, 203, 203},
        {204, 153, 51},  {204, 255, 255}, {51, 255, 255},  {102, 204, 255}, {204, 204, 51},  {206, 255, 206},
        {204, 153, 51},  {153, 153, 204}, {0, 255, 102},   {204, 102, 0},   {255, 153, 255}, {153, 204, 204},
        {51, 102, 204},  {102, 153, 204}, {0, 213, 200},   {255, 204, 255}};
    if (type < 1 || type > 22) return {};
    const int* c = table[type - 1];
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

// The entries run on without a gap while the types skip 6, 12 and 19, so the offset drops by one
// after each skipped type: type 5 gives 156, type 7 gives 157.
int FloorTextureEntry(int type) {
    if (type >= 1 && type <= 5) return 151 + type;
    if (type >= 7 && type <= 11) return 150 + type;
    if (type >= 13 && type <= 18) return 149 + type;
    if (type == 20 || type == 21) return 148 + type;
    return 0;
}

// ps[2] and up are measured from the first floor level, not from the ground: with ps[1] = 500 and
// ps[2] = 2860, floor 2 lies at 3360 mm.
double StoreyLevelMm(const CgModel& m, int floor) {
    const auto& ps = m.ProjectSettings;
    return floor <= 1 ? double(ps[1]) : double(ps[size_t(floor)]) + double(ps[1]);
}

// A storey is climbed in 13 risers: ps[2] = 2860 gives 220 mm on floor 1. Higher floors read
// ps[floor + 1], so that entry must exist for the top floor too.
double StairRiserMm(const CgModel& m, int floor) {
    const auto& ps = m.ProjectSettings;
    if (floor <= 1) return double(ps[2]) / 13.0;
    return (double(ps[size_t(floor + 1)]) - double(ps[size_t(floor)])) / 13.0;
}

namespace {

// Textures the piece in s.WorkMeshBuilder with `entry` (one-metre mapping in
// plan position) when the flag allows it and the file exists; else colours it.
void DressFloor(SceneModel& s, int entry, bool allowed, const RoomRgb& c) {
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    int slot = -1;
    if (allowed && entry > 0 && CgOptions[23] != 1) {
        const QString& path = TextureTable.path[size_t(entry)];
        if (!path.isEmpty() && FilExist(path) == 1) slot = txchk(s, path);
    }
    if (slot < 0 || !s.LoadedTextures[size_t(slot)]) {
        mb.SetColorRGB(c.r, c.g, c.b);
        return;
    }
    mb.SetTexture(s.LoadedTextures[size_t(slot)]);
    // Mapping by scene position lets the pattern run on from room to room; a vertex 2.5 metres
    // along x gets u = 2.5.
    for (int i = 0; i < mb.GetVertexCount(); ++i) {
        const rm::Vec3 v = mb.GetVertex(i);
        mb.SetTextureCoordinates(i, float(v.x / s.UnitsPerMetre), float(1.0 - v.z / s.UnitsPerMetre));
    }
}

void DressRoom(SceneModel& s, int type, const RoomRgb& c) {
    // Type 6 has its own entry and flag, both 12; the other types share flag 17.
    if (type == 6) DressFloor(s, 12, TextureTable.use[12] != 0, c);
    else DressFloor(s, FloorTextureEntry(type), TextureTable.use[17] != 0, c);
}

struct RoomShape {
    bool triangle = false;
    float x1, y1, x2, y2, x3, y3;  // canvas units
};

// A box over the room's rectangle, centred at height yc with half height hy.
void RoomBox(SceneModel& s, const RoomShape& r, float hy, float yc) {
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    float b = hy, c = (r.y2 - r.y1) / 20;
    // Cube gets half lengths, hence 20: 10 for canvas to scene units and 2 for the half.
    dx.Cube(*s.WorkMeshBuilder, (r.x2 - r.x1) / 20, b, c);
    s.WorkMeshBuilder->Translate((r.x1 + r.x2) / 20 - s.PlanCentre.X, yc, -(r.y1 + r.y2) / 20 - s.PlanCentre.Z);
}

void RoomPrism(SceneModel& s, const RoomShape& r, float top, float bottom) {
    const auto X = [&](float x) { return x / 10 - s.PlanCentre.X; };
    const auto Z = [&](float y) { return -y / 10 - s.PlanCentre.Z; };
    Sankaku(s, X(r.x1), X(r.x2), X(r.x3), Z(r.y1), Z(r.y2), Z(r.y3), top, bottom);
}

void Append(SceneModel& s, WorkBuilders& w) { w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0); }

}  // namespace

// The record packs a tread's four corners and its step number. Signs carry the number, magnitudes
// the coordinates plus 10000, except f[1], which is a plain coordinate.
void StairStep(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, const std::array<int, 9>& f) {
    const int direction = f[2] > 0 ? 1 : -1;
    const int c6 = f[6], c7 = f[7];
    // Four signs form a binary step number from 0 to 15: f[8] and c6 positive, the others not,
    // give 1 + 4 = 5. The sign of f[2] decides whether the steps count up or down from the floor
    // level.
    const int n = (f[8] > 0 ? 1 : 0) + (c7 > 0 ? 2 : 0) + (c6 > 0 ? 4 : 0) + (f[5] > 0 ? 8 : 0);
    const float level = SceneHeight(StoreyLevelMm(m, floor), m.ModuleSize);
    const float riser = SceneHeight(StairRiserMm(m, floor), m.ModuleSize);
    const float top = level + float(direction * n) * riser, bottom = top - riser;
    // A stored -12500 stands for 2500, or 25 scene units after the division by 100. c6 and c7 were
    // divided by 10 beforehand, so they are multiplied back first.
    const float px[4] = {float(f[1]), float(std::abs(f[3]) - 10000), float(std::abs(f[5]) - 10000),
                         float(10 * std::abs(c7) - 10000)};
    const float py[4] = {float(std::abs(f[2]) - 10000), float(std::abs(f[4]) - 10000),
                         float(10 * std::abs(c6) - 10000), float(std::abs(f[8]) - 10000)};
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    // The four top corners must come before the four bottom ones, and all eight before BoxFaces
    // joins them.
    for (float h : {top, bottom})
        for (int i = 0; i < 4; ++i) mb.AddVertex(px[i] / 100 - s.PlanCentre.X, h, -py[i] / 100 - s.PlanCentre.Z);
    BoxFaces(dx, mb);
    mb.SetColorRGB(0.8f, 0.6f, 0.0f);
    Append(s, w);
}

namespace {

// The first room of type 0 of the floor at or before `upTo` (upTo + 1 when
// none); inside a lookup scope from the first such room of the whole table,
// found once.
int FirstEmptyRoom(const CgModel& m, int floor, int upTo) {
    struct First {
        uint64_t epoch = 0;
        const CgModel* model = nullptr;
        int index = 0;
    };
    static std::array<First, MaxFloors + 1> firsts;
    const auto scan = [&](int last) {
        for (int i = 1; i <= last; ++i)
            if (m.RoomTable(5, floor, i) == 0) return i;
        return last + 1;
    };
    // The stored index covers only rooms below roomNext, so a request beyond that, or one outside
    // a lookup scope, scans afresh. Within one epoch the room types must not change, or the stored
    // index goes stale.
    if (LookupEpoch() == 0 || floor < 1 || floor > MaxFloors || upTo >= m.roomNext[size_t(floor)]) return scan(upTo);
    First& f = firsts[size_t(floor)];
    if (f.epoch != LookupEpoch() || f.model != &m) {
        f = {LookupEpoch(), &m, scan(m.roomNext[size_t(floor)] - 1)};
    }
    return f.index <= upTo ? f.index : upTo + 1;
}

}  // namespace

void FloorsAndCeilings(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
    // A room of type 0 ends the floor's list.
    if (index >= FirstEmptyRoom(m, floor, index)) return;
    std::array<int, 9> f{};
    for (int k = 1; k <= 8; ++k) f[size_t(k)] = m.RoomTable(k, floor, index);
    // Both fields become whole canvas units before the stair branch, since StairStep relies on
    // that scale.
    f[6] = base::CInt(f[6] / 10.0);
    f[7] = base::CInt(f[7] / 10.0);
    const int type = f[5];
    const RoomRgb colour = RoomTypeColor(type);
    // In a stair record this field is a corner coordinate offset by 10000, which lifts it clear of
    // the room types.
    if (std::abs(type) >= 101) {
        StairStep(s, w, m, floor, f);
        return;
    }
    RoomShape r;
    r.triangle = f[8] >= 10000;
    r.x1 = f[1] / 10.0f;
    r.y1 = f[2] / 10.0f;
    r.x2 = f[3] / 10.0f;
    r.y2 = f[4] / 10.0f;
    r.x3 = float(f[6]);
    r.y3 = float(f[7]);
    // Type 19 builds nothing at all; type 15 builds nothing above floor 1.
    if (type == 19 || (type == 15 && floor >= 2)) return;
    double levelMm = StoreyLevelMm(m, floor);
    const bool lowered = type == 5 || type == 6 || type == 17;
    if (lowered) levelMm -= s.EntranceDrop;
    const float level = SceneHeight(levelMm, m.ModuleSize);
    if (type != 12) {
        if (!r.triangle) {
            // On floor 1 the slab fills the height from the ground: level 5 gives a box from 0.1
            // to 5.1. Higher floors get a thin plate from level to level + 0.2.
            if (floor == 1) RoomBox(s, r, level / 2, level / 2 + 0.1f);
            else RoomBox(s, r, 0.1f, level + 0.1f);
        } else {
            if (floor == 1) RoomPrism(s, r, level, 0.1f);
            else RoomPrism(s, r, level + 0.1f, level);
        }
        DressRoom(s, type, colour);
        Append(s, w);
    }
    if (CgOptions[10] == 1 && type != 6 && type != 12 && type != 15 && type != 18 && type != 21) {
        // Types 5 and 17 start from the lowered floor, so their ceiling is set 250 mm further
        // above it.
        const double ceilingMm = levelMm + ((type == 5 || type == 17) ? 2650 : 2400);
        const float ceiling = SceneHeight(ceilingMm, m.ModuleSize);
        if (!r.triangle) RoomBox(s, r, 0.1f, ceiling);
        else RoomPrism(s, r, ceiling + 0.1f, ceiling - 0.1f);
        s.WorkMeshBuilder->SetColorRGB(0.94f, 0.83f, 0.67f);
        Append(s, w);
    }
    // The ground slab spans 0 to 0.2 in both shapes. Type 12 gets it too, although it has no floor
    // or ceiling.
    if (floor == 1) {
        if (!r.triangle) RoomBox(s, r, 0.1f, 0.1f);
        else RoomPrism(s, r, 0.2f, 0.0f);
        s.WorkMeshBuilder->SetColorRGB(0.7f, 0.7f, 0.7f);
        Append(s, w);
    }
}

void InstallHousePasses() {
    Passes().floorsAndCeilings = FloorsAndCeilings;
    Passes().foundation = Foundation;
    Passes().wallsAndFittings = WallsAndFittings;
    // The hook passes a wall frame that BayWindow does not take, so this wrapper drops it.
    BayWindowBranch = [](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index, const WallFrame&) {
        BayWindow(s, w, m, floor, index);
    };
}

}  // namespace cg3d
