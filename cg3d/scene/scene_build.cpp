/*
 * Builds the 3-D scene of a house from the plan model. CGbild sets up the device, lights, ground
 * and work builders, runs the installed passes floor by floor, and then joins the builders into
 * the frame that is rendered. The passes share the SceneModel, the WorkBuilders and the globals
 * BuildFloor and BuildIndex, and the solid helpers leave their result in WorkMeshBuilder, where
 * the next solid replaces it. Plan units become scene units by dividing by 100 and y becomes
 * negative z, so one module is 9.6 units; heights use the same scale. Set-up has to come first,
 * since it reloads the model and creates the builders.
 */
#include "cg3d/scene/scene_build.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "platform/busy.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QWidget>

#include <cmath>

namespace cg3d {

// Created on first use, so a caller needs no set-up call before asking for it.
Dx7D3drmSupport& SceneModel::wrapper() {
    if (!dx) dx = std::make_unique<Dx7D3drmSupport>();
    return *dx;
}

namespace {
// The current epoch is 0 while no scope is open. The last one only counts up, so a new scope gets
// a number no earlier scope had.
uint64_t CurrentLookupEpoch = 0;
uint64_t LastLookupEpoch = 0;
}  // namespace

// With indexes switched off the epoch stays as it was, and the destructor still restores the outer
// value, so scopes can nest.
LookupScope::LookupScope() : outer_(CurrentLookupEpoch) {
    if (LookupIndexesOn) CurrentLookupEpoch = ++LastLookupEpoch;
}
LookupScope::~LookupScope() { CurrentLookupEpoch = outer_; }
uint64_t LookupEpoch() { return CurrentLookupEpoch; }

// A module of 1820 mm gives about 5.27 units to the metre. The module must not be zero.
double UnitsPerMetreOf(int module) { return 9600.0 / double(module); }

// The same scale for millimetres: 1820 mm at a module of 1820 gives 9.6.
float SceneHeight(double mm, int module) { return static_cast<float>(mm * 96.0 / double(module) / 10.0); }

// Lies 50 below the foundation height up to a ceiling of 450: 400 gives 350, while 500 and above
// give 450.
int16_t EntranceDropOf(int16_t foundation) { return foundation < 500 ? int16_t(foundation - 50) : int16_t(450); }

// Measures floor 1 alone, skipping rows whose type is 0 or at least 101 in size. With no row left,
// the extent keeps the starting values of PlanExtent.
PlanExtent PlanCentreOf(const CgModel& m) {
    PlanExtent e;
    for (int i = 1; i <= m.roomNext[1] - 1; ++i) {
        const int type = m.RoomTable(5, 1, i);
        if (type == 0 || std::abs(type) >= 101) continue;
        const float x1 = m.RoomTable(1, 1, i) / 100.0f, z1 = -m.RoomTable(2, 1, i) / 100.0f;
        const float x2 = m.RoomTable(3, 1, i) / 100.0f, z2 = -m.RoomTable(4, 1, i) / 100.0f;
        const auto widen = [&](float x, float z) {
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minZ = std::min(e.minZ, z);
            e.maxZ = std::max(e.maxZ, z);
        };
        widen(x1, z1);
        widen(x2, z2);
        // Here columns 6 and 7 hold a further point. It goes through CInt, while the two corners
        // above keep their fractions.
        if (m.RoomTable(8, 1, i) >= 10000) {
            const float x3 = float(base::CInt(m.RoomTable(6, 1, i) / 100.0));
            const float z3 = float(base::CInt(-m.RoomTable(7, 1, i) / 100.0));
            widen(x3, z3);
        }
    }
    // Half the width back from the far edge: -18.4 to 29.6 gives 29.6 - 24 = 5.6.
    e.centre.X = e.maxX - (e.maxX - e.minX) / 2;
    e.centre.Z = e.maxZ - (e.maxZ - e.minZ) / 2;
    return e;
}

// A name that is a file as it stands wins; otherwise it is looked up under the program folder. An
// empty result means neither was found.
QString TextureFileOf(const QString& name) {
    const QString n = base::NormalizeSeparators(name);
    if (n.isEmpty()) return {};
    if (QFileInfo(n).isFile()) return n;
    // QDir::filePath returns an absolute path unchanged, so leading slashes must go before the
    // name can be placed under the program folder.
    QString rel = n;
    while (rel.startsWith(u'/')) rel.remove(0, 1);
    const QString under = QDir(base::ProgramFolder()).filePath(rel);
    return QFileInfo(under).isFile() ? under : QString();
}

bool TextureFileAllowed(const QString& file) {
    return base::IsInsideFolder(file, base::ProgramFolder()) || base::IsInsideFolder(file, DataFolder()) ||
           ChosenTextureFile(file, base::ProgramFolder());
}

// Returns the slot of a texture, loading it on first request, or -1 when it is left out. Names are
// compared as given, so two spellings of one file take two slots.
int txchk(SceneModel& s, const QString& incoming) {
    UsedTextureListT& list = UsedTextureList;
    for (int i = 0; i < list.count; ++i)
        if (list.names[size_t(i)] == incoming) return i;
    // A picture is read from the program and data folders only, whatever
    // the project data names, or where the user chose it on this machine in
    // the texture dialog: any other is left out and reported.
    const QString file = TextureFileOf(incoming);
    if (!file.isEmpty() && !TextureFileAllowed(file)) {
        // Listed once however often the plan asks for it, unlike the over-limit count below, which
        // rises at each request.
        if (!s.texturesLeftOut.contains(incoming)) s.texturesLeftOut.push_back(incoming);
        return -1;
    }
    // The slots are checked first: a texture past them is given its colour.
    if (list.count >= MaxLoadedTextures) {
        ++s.texturesOverLimit;
        return -1;
    }
    const int index = list.count;
    // The name is listed before the load. If the load raises, the slot stays listed but empty, so
    // a caller has to test the texture as well as the index.
    list.names[size_t(index)] = incoming;
    list.count = base::I16(list.count + 1);
    Dx7D3drmSupport& dx = s.wrapper();
    dx.AddSearchPath(base::ProgramFolder());
    s.LoadedTextures[size_t(index)].reset();
    // The checked file itself is loaded; a missing one raises with its name.
    s.LoadedTextures[size_t(index)] = dx.LoadTexture(file.isEmpty() ? incoming : file);
    return index;
}

// Four x, z corners around a wall of half thickness AT, relative to the point (X1, Y2): the start
// lies at z = Y1 - Y2 and the end at x = X2 - X1. Walls along an axis reach AT past both ends. For
// X1 = X2, Y1 = 10, Y2 = 4 and AT = 0.5, z runs from -0.5 to 6.5. A wall of no length becomes a
// square of side 2 AT.
std::array<float, 8> WallFootprint(float X1, float X2, float Y1, float Y2, float AT) {
    if (X1 == X2 && Y1 == Y2) return {-AT, -AT, -AT, AT, AT, AT, AT, -AT};
    if (X1 == X2) {
        const float zmin = std::min(Y1 - Y2, 0.0f) - AT, zmax = std::max(Y1 - Y2, 0.0f) + AT;
        return {-AT, zmin, -AT, zmax, AT, zmax, AT, zmin};
    }
    if (Y1 == Y2) {
        const float xmin = std::min(0.0f, X2 - X1) - AT, xmax = std::max(0.0f, X2 - X1) + AT;
        return {xmin, AT, xmax, AT, xmax, -AT, xmin, -AT};
    }
    // Oblique walls are cut square at their ends, without the extra AT. L cannot be zero, as equal
    // points returned above. Differences of 3 in x and 4 in z give L = 5 and the normal (0.8,
    // 0.6).
    const float sx = 0, sz = Y1 - Y2, ex = X2 - X1, ez = 0;
    const float dx = std::fabs(X2 - X1), dy = std::fabs(Y2 - Y1);
    const float L = std::sqrt(dx * dx + dy * dy);
    const float ux = (ex - sx) / L, uz = (ez - sz) / L;
    const float nx = -uz, nz = ux;
    return {sx + AT * nx, sz + AT * nz, ex + AT * nx, ez + AT * nz,
            ex - AT * nx, ez - AT * nz, sx - AT * nx, sz - AT * nz};
}

// Expects eight vertices already added: 0 to 3 around one face, and 4 to 7 opposite them in the
// same order.
void BoxFaces(Dx7D3drmSupport& dx, rm::MeshBuilder& mb) {
    dx.AddFace2(mb, {0, 1, 2, 3});
    dx.AddFace2(mb, {4, 5, 6, 7});
    dx.AddFace2(mb, {0, 4, 5, 1});
    dx.AddFace2(mb, {1, 5, 6, 2});
    dx.AddFace2(mb, {2, 6, 7, 3});
    dx.AddFace2(mb, {3, 7, 4, 0});
    mb.GenerateNormals(0, 0);
}

// An upright wall of even height. Its coordinates are relative to (X1, Y2), so the caller has to
// place it.
void Sikaku(SceneModel& s, float X1, float X2, float Y1, float Y2, float h, float AT) {
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    const auto p = WallFootprint(X1, X2, Y1, Y2, AT);
    const std::vector<float> outline(p.begin(), p.end());
    dx.FreeColumn(*s.WorkMeshBuilder, &outline, &outline, h, 0);
}

// A wall with a sloping top, from h1 at the start to h2 at the end. Both heights are references,
// so the caller sees them changed by the adjustment and the swap below.
void Sikaku2(SceneModel& s, float X1, float X2, float Y1, float Y2, float& h1, float& h2, float AT) {
    float r = 0;
    if (h1 != h2) {
        if (X1 == X2 && Y1 != Y2) r = AT / std::fabs(Y2 - Y1);
        else if (Y1 == Y2 && X1 != X2) r = AT / std::fabs(X2 - X1);
    }
    // The footprint runs AT past the ends, so the slope is carried on: the higher end goes up and
    // the lower one down. With AT 0.5 and length 10, r is 0.05 and k 0.3, turning 12 and 8 into
    // 12.3 and 7.7. Walls no longer than ten times AT, and height differences up to 2, are left
    // alone.
    if (r != 0 && r < 0.1f) {
        const float k = 6 * r;
        if (h1 >= h2 && h1 - h2 > 2) {
            h1 += k;
            h2 -= k;
        } else if (h1 < h2 && h2 - h1 > 2) {
            h1 -= k;
            h2 += k;
        }
    }
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    // For X1 = X2 the outline runs from low z to high z. With Y1 above Y2 the start is at the high
    // end, where the second and third corners take h2, so the heights trade places.
    if (X1 == X2 && Y1 != Y2) std::swap(h1, h2);
    const auto p = WallFootprint(X1, X2, Y1, Y2, AT);
    mb.AddVertex(p[0], h1, p[1]);
    mb.AddVertex(p[2], h2, p[3]);
    mb.AddVertex(p[4], h2, p[5]);
    mb.AddVertex(p[6], h1, p[7]);
    for (int i = 0; i < 4; ++i) mb.AddVertex(p[size_t(2 * i)], 0, p[size_t(2 * i + 1)]);
    dx.AddFace2(mb, {0, 1, 2, 3});
    dx.AddFace2(mb, {4, 5, 6, 7});
    dx.AddFace2(mb, {0, 4, 5, 1});
    dx.AddFace2(mb, {1, 5, 6, 2});
    dx.AddFace2(mb, {3, 7, 6, 2});
    dx.AddFace2(mb, {3, 7, 4, 0});
    mb.GenerateNormals(0, 0);
}

namespace {

// Vertices 0 to 2 form one triangle and 3 to 5 the other, vertex i + 3 facing vertex i; the side
// faces rely on that pairing.
void Slab(SceneModel& s, const std::array<rm::Vec3, 6>& v) {
    Dx7D3drmSupport& dx = s.wrapper();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    rm::MeshBuilder& mb = *s.WorkMeshBuilder;
    for (const rm::Vec3& p : v) mb.AddVertex(p.x, p.y, p.z);
    dx.AddFace2(mb, {0, 1, 2});
    dx.AddFace2(mb, {3, 4, 5});
    dx.AddFace2(mb, {0, 3, 4, 1});
    dx.AddFace2(mb, {1, 4, 5, 2});
    dx.AddFace2(mb, {2, 5, 3, 0});
    mb.GenerateNormals(0, 0);
}

}  // namespace

// AT is the height of the second triangle here, not a thickness.
void Sankaku(SceneModel& s, float X1, float X2, float X3, float Y1, float Y2, float Y3, float h, float AT) {
    Slab(s, {rm::Vec3{X1, h, Y1}, {X2, h, Y2}, {X3, h, Y3}, {X1, AT, Y1}, {X2, AT, Y2}, {X3, AT, Y3}});
}

// The first two corners lie at h1 and the third at h2, so the slab can slope; its top is 0.1 units
// above its underside.
void Sankaku2(SceneModel& s, float X1, float X2, float X3, float Y1, float Y2, float Y3, float h1, float h2) {
    const float t1 = static_cast<float>(double(h1) + 0.1), t2 = static_cast<float>(double(h2) + 0.1);
    Slab(s, {rm::Vec3{X1, t1, Y1}, {X2, t1, Y2}, {X3, t2, Y3}, {X1, h1, Y1}, {X2, h1, Y2}, {X3, h2, Y3}});
}

bool SceneSetUp(SceneModel& s, WorkBuilders& w, QWidget* view, CgModel& m, const BuildProgress& progress,
                const std::function<void()>& reload) {
    if (progress.caption) progress.caption(QStringLiteral("初期設定中"));
    QCoreApplication::processEvents();
    Dx7D3drmSupport& dx = s.wrapper();
    if (!dx.Init(view, QString::fromLatin1(kRgbDevice))) return false;
    dx.Viewport()->SetField(2.0f);
    dx.Viewport()->SetFront(2.0f);
    dx.Viewport()->SetBack(500.0f);
    // The stored project, under the caption of the set-up: everything below reads it.
    PlanLoadMode = 2;
    // The reload must precede everything that reads the model, including the module size and the
    // plan extent.
    if (reload) reload();
    PlanLoadMode = 0;
    // Keeps the stored height before the next line raises the model's own value to at least 1.
    s.ShownFoundationHeight = m.ProjectSettings[1];
    if (m.ProjectSettings[1] < 1) m.ProjectSettings[1] = 1;
    s.UnitsPerMetre = UnitsPerMetreOf(m.ModuleSize);
    dx.Scene()->AddLight(dx.CreateLightRGB(int(rm::LightType::Ambient), 0.4f, 0.4f, 0.4f));
    const rm::FramePtr lightFrame = dx.CreateFrame();
    lightFrame->AddLight(dx.CreateLightRGB(int(rm::LightType::Directional), 1.0f, 1.0f, 1.0f));
    lightFrame->SetOrientation(dx.Scene().get(), -1, -1, 1, 0, 0, 1);
    const CgColor bg = CgColorTable[7];
    dx.Scene()->SetSceneBackgroundRGB(bg.r, bg.g, bg.b);

    const PlanExtent e = PlanCentreOf(m);
    s.PlanCentre = e.centre;
    // Created even when the ground is switched off, because SceneComplete joins it regardless.
    w.Ground = dx.CreateMeshBuilder();
    // The ground reaches 5 units past the rooms, measured from the plan centre: rooms 38.4 wide
    // give -24.2 to 24.2.
    const float gx1 = e.minX - s.PlanCentre.X - 5, gx2 = e.maxX - s.PlanCentre.X + 5;
    const float gz1 = e.minZ - s.PlanCentre.Z - 5, gz2 = e.maxZ - s.PlanCentre.Z + 5;
    if (CgOptions[21] == 1) {
        rm::MeshBuilder& g = *w.Ground;
        g.AddVertex(gx1, 0, gz1);
        g.AddVertex(gx1, 0, gz2);
        g.AddVertex(gx2, 0, gz2);
        g.AddVertex(gx2, 0, gz1);
        dx.AddFace(g, {0, 1, 2, 3});
        g.GenerateNormals(0, 0);
        const CgColor c6 = CgColorTable[6];
        int slot = -1;
        if (TextureTable.use[5] == 1 && CgOptions[23] == 0 && FilExist(TextureTable.path[5]) == 1)
            slot = txchk(s, TextureTable.path[5]);
        // Falls back to the colour when textures are off, the file is missing, or txchk gave no
        // usable slot.
        if (slot < 0 || !s.LoadedTextures[size_t(slot)]) {
            g.SetColorRGB(c6.r, c6.g, c6.b);
        } else {
            g.SetTexture(s.LoadedTextures[size_t(slot)]);
            for (int i = 0; i < 4; ++i) {
                const rm::Vec3 v = g.GetVertex(i);
                // Dividing by the units per metre makes one picture span one metre.
                g.SetTextureCoordinates(i, float(v.x / s.UnitsPerMetre), float(1.0 - v.z / s.UnitsPerMetre));
            }
        }
    }
    s.EntranceDrop = EntranceDropOf(m.ProjectSettings[1]);
    w.Main = dx.CreateMeshBuilder();
    s.WorkMeshBuilder = dx.CreateMeshBuilder();
    w.Fitting = dx.CreateMeshBuilder();
    w.SeeThroughPanel = dx.CreateMeshBuilder();
    w.Roof = dx.CreateMeshBuilder();
    return true;
}

void SceneComplete(SceneModel& s, WorkBuilders& w) {
    Dx7D3drmSupport& dx = s.wrapper();
    // Joined into a clone, so Main stays separate for the frame. The see-through panels are not
    // part of the combined builder.
    s.CombinedBuilder = w.Main->Clone();
    s.CombinedBuilder->AddMeshBuilder(*w.Ground, 0);
    s.CombinedBuilder->AddMeshBuilder(*w.Roof, 0);
    s.CombinedBuilder->AddMeshBuilder(*w.Fitting, 0);
    s.BuildingFrame = dx.CreateFrame();
    s.BuildingFrame->AddVisual(w.Ground);
    s.BuildingFrame->AddVisual(w.Main);
    s.BuildingFrame->AddVisual(w.Roof);
    s.BuildingFrame->AddVisual(w.SeeThroughPanel);
    s.BuildingFrame->AddVisual(w.Fitting->Clone());
    s.BuildingFrame->SetPosition(nullptr, 0, -20, static_cast<float>(50.0 * std::sqrt(2.0)));
    // A kept view replaces the default placement: rows 0 to 2 hold the building's position,
    // direction and up vector, rows 3 to 5 the camera's.
    if (ViewStateKept == 1) {
        const auto& v = ViewState3D;
        s.BuildingFrame->SetPosition(nullptr, v[0][0], v[0][1], v[0][2]);
        s.BuildingFrame->SetOrientation(nullptr, v[1][0], v[1][1], v[1][2], v[2][0], v[2][1], v[2][2]);
        const rm::FramePtr cam = dx.Camera();
        cam->SetPosition(nullptr, v[3][0], v[3][1], v[3][2]);
        cam->SetOrientation(nullptr, v[4][0], v[4][1], v[4][2], v[5][0], v[5][1], v[5][2]);
    }
    dx.Render(0);
    MotionState = 0;
}

// One table for the whole program, handed out by reference, so installed passes stay until they
// are replaced.
ScenePasses& Passes() {
    static ScenePasses passes;
    return passes;
}

// n is the next free row, so entries run from 1 to n - 1, and n of 1 or less builds nothing.
void ProgressOver(const BuildProgress& progress, const QString& caption, int n,
                  const std::function<void(int index)>& build) {
    if (progress.caption) progress.caption(caption);
    if (n > 2 && progress.bar) progress.bar(1, float(n - 1), 1);
    QCoreApplication::processEvents();
    // The read-out is shown, and window messages let through, for the first
    // and the last entry and otherwise as often as a person can follow it:
    // repainting the window for every entry took most of a large house's build.
    platform::ProgressPace pace;
    for (int i = 1; i <= n - 1; ++i) {
        if (pace.Due(i, n - 1)) {
            if (progress.count) progress.count(QString::number(i) + QLatin1Char('/') + QString::number(n - 1));
            // A pass of one entry leaves the bounds of the pass before it.
            if (n > 2 && progress.bar) progress.bar(1, float(n - 1), float(i));
            else if (progress.position) progress.position(float(i));
            QCoreApplication::processEvents();
        }
        // Outside the pacing test: skipped read-outs must not skip entries.
        build(i);
    }
}

// Returns false when set-up fails, the user leaves, or completion fails; SceneComplete is then not
// reached or not finished.
bool CGbild(SceneModel& s, QWidget* view, CgModel& m, const std::function<void()>& reload,
            const BuildProgress& progress) {
    WorkBuilders w;
    s.texturesOverLimit = 0;
    s.texturesLeftOut.clear();
    base::Trap trap;
    bool ready = false;
    if (!trap.step([&] { ready = SceneSetUp(s, w, view, m, progress, reload); }) || !ready) return false;
    const ScenePasses& passes = Passes();
    const int floors = m.floors();
    // Every entry is a step of its own: a failure is reported and, when the
    // answer is ignore, only that entry is missing; leave ends the build.
    const auto entry = [&](const ScenePasses::Entry& pass, int floor) {
        // The floor is copied because the parameter is gone once this returns; the pass is a
        // reference into the table, which outlives the build.
        return [&, floor](int i) {
            BuildIndex = static_cast<int16_t>(i);
            if (pass && !trap.left()) trap.step([&] { pass(s, w, m, floor, i); });
        };
    };
    for (BuildFloor = 1; BuildFloor <= floors && !trap.left(); ++BuildFloor) {
        const int f = BuildFloor;
        const QString caption = QString::number(f) + QStringLiteral("階の床・天井整理中");
        // Floor 1 is switched by option 5, floor 2 by option 6 and so on. A hidden floor still
        // shows its caption here.
        if (CgOptions[size_t(f + 4)] == 0) {
            if (progress.caption) progress.caption(caption);
            continue;
        }
        const LookupScope lookups;
        ProgressOver(progress, caption, m.roomNext[size_t(f)], entry(passes.floorsAndCeilings, f));
    }
    if (!trap.left()) {
        // The foundation asks the floor-1 walls and openings the same
        // questions for every element: answered from one index.
        const LookupScope lookups;
        // BuildFloor has run past the last floor by now, so the foundation is given floor 1
        // explicitly.
        ProgressOver(progress, QStringLiteral("基礎部の整理中"), m.planNext[1], entry(passes.foundation, 1));
    }
    // Runs once for the whole house, with 0 as its floor, before the walls.
    if (passes.roof && !trap.left()) trap.step([&] { passes.roof(s, w, m, 0); });
    for (BuildFloor = 1; BuildFloor <= floors && !trap.left(); ++BuildFloor) {
        const int f = BuildFloor;
        if (CgOptions[size_t(f + 4)] == 0) continue;
        const int n = m.planNext[size_t(f)];
        // A floor of fewer than two elements keeps the previous caption.
        const QString caption = QString::number(f) + QStringLiteral("階の壁・建具整理中");
        BuildProgress walls = progress;
        if (n <= 2) walls.caption = nullptr;
        {
            const LookupScope lookups;
            ProgressOver(walls, caption, n, entry(passes.wallsAndFittings, f));
        }
        // These take the floor as a whole, after its walls and outside their lookup scope.
        for (const ScenePasses::Whole* pass : {&passes.hipGableAndFurniture, &passes.cgPanels, &passes.dxfPanels})
            if (*pass && !trap.left()) trap.step([&] { (*pass)(s, w, m, f); });
    }
    if (trap.left()) return false;
    if (!trap.step([&] { SceneComplete(s, w); })) return false;
    return true;
}

}  // namespace cg3d
