#pragma once
// The scene of the 3D view: the set-up of a build (scene, viewport, lights,
// background, units, plan centre, ground, working builders), the texture
// cache, the box and slab builders, and the completion that assembles the
// working builders into the combined builder and the building frame.
//
// Scene units: a plan coordinate / 100; heights mm x 96 / module / 10;
// scene x = plan x, scene z = -plan y, scene y the height.
#include "cg3d/viewer/dx7d3drm_support.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace cg3d {

struct CgModel;

inline constexpr int MaxUsedTextures = 1000;
inline constexpr int MaxLoadedTextures = 171;

// The texture files of the current build in order of first use.
struct UsedTextureListT {
    std::array<QString, MaxUsedTextures> names;
    int16_t count = 0;
    void clear() {
        for (QString& n : names) n.clear();
        count = 0;
    }
};
inline UsedTextureListT UsedTextureList;

// The build's storey (1 .. floor count) and the room, element or part index
// of the current pass; the builders read them.
inline int16_t BuildFloor = 1;
inline int16_t BuildIndex = 0;

struct PlanCentreT {
    float X = 0, Z = 0;
};

// Extent of floor 1's rooms in scene units, and its centre.
struct PlanExtent {
    float minX = 900, maxX = -900, minZ = 900, maxZ = -900;
    PlanCentreT centre;
};
PlanExtent PlanCentreOf(const CgModel& model);

// Scene units per metre: 9600 / module.
double UnitsPerMetreOf(int module);
// A height in mm as scene units: mm x 96 / module / 10.
float SceneHeight(double mm, int module);
// How far entrance floors lie below their storey: foundation - 50 below 500, else 450.
int16_t EntranceDropOf(int16_t foundation);

// While a LookupScope lives, the build changes neither the plan, room and
// symbol tables nor the roof tables: the builders may then answer their
// repeated questions (which room holds a point, which wall ends at a point,
// which roof line passes a point) from indexes made on first use. An index
// remembers the scope it was made in and is made again in the next one.
// Outside a scope every question is answered by going through the tables.
class LookupScope {
public:
    LookupScope();
    ~LookupScope();
    LookupScope(const LookupScope&) = delete;
    LookupScope& operator=(const LookupScope&) = delete;

private:
    uint64_t outer_;
};
// The number of the innermost live scope; 0 outside every scope.
uint64_t LookupEpoch();
// With false a scope makes no indexes (every question goes through the
// tables): the tests compare both ways.
inline bool LookupIndexesOn = true;

// The progress window's three outputs; any may be empty.
struct BuildProgress {
    std::function<void(const QString&)> caption;
    std::function<void(const QString&)> count;
    std::function<void(float min, float max, float value)> bar;
    // The bar's position alone, within the bounds it has.
    std::function<void(float value)> position;
};

// Everything a build leaves in the view window.
struct SceneModel {
    std::unique_ptr<Dx7D3drmSupport> dx;
    rm::FramePtr BuildingFrame;
    rm::MeshBuilderPtr CombinedBuilder;
    rm::MeshBuilderPtr WorkMeshBuilder;
    rm::MeshBuilderPtr GroupMeshBuilder;
    std::array<rm::TexturePtr, MaxLoadedTextures> LoadedTextures;
    PlanCentreT PlanCentre;
    double UnitsPerMetre = 9600.0 / 1820.0;
    int16_t ShownFoundationHeight = 0;
    int16_t EntranceDrop = 0;
    // Textures asked for after the 171 slots were full (shown in their colour).
    int texturesOverLimit = 0;
    // Texture names of the build that lead outside the program and data
    // folders: not loaded, not listed, the piece shown in its colour.
    QStringList texturesLeftOut;

    // Creates the wrapper on first use.
    Dx7D3drmSupport& wrapper();
};

// The working builders of one build.
struct WorkBuilders {
    rm::MeshBuilderPtr Ground, Main, Roof, Fitting, SeeThroughPanel;
};

// Looks up or loads a texture: the index of `incoming` in UsedTextureList
// (appended and loaded when new). Returns -1, loading nothing, when the 171
// texture slots are taken: the caller then gives the piece its colour. A
// file that cannot be loaded raises (its name stays in the list, its slot
// empty). A name whose file lies outside the program and data folders (after
// "..", links and absolute forms are resolved) is neither loaded nor listed,
// unless the user chose that file in the texture dialog (TextureFileAllowed):
// it is added to scene.texturesLeftOut and -1 returned.
int txchk(SceneModel& scene, const QString& incoming);
// The file a texture name loads from: the name itself when it is a file,
// else the name under the program folder; empty when neither exists.
QString TextureFileOf(const QString& name);
// True when the file lies inside the program folder or the data folder, or
// is a texture the user chose on this machine (ChosenTextureFile).
bool TextureFileAllowed(const QString& file);

// Box and slab builders into scene.WorkMeshBuilder (single-precision
// parameters; Sikaku2 writes its adjusted heights back).
void Sikaku(SceneModel& s, float X1, float X2, float Y1, float Y2, float h, float AT);
void Sikaku2(SceneModel& s, float X1, float X2, float Y1, float Y2, float& h1, float& h2, float AT);
void Sankaku(SceneModel& s, float X1, float X2, float X3, float Y1, float Y2, float Y3, float h, float AT);
void Sankaku2(SceneModel& s, float X1, float X2, float X3, float Y1, float Y2, float Y3, float h1, float h2);
// The four footprint corners of a wall piece (x, z pairs, P0..P3) in local
// coordinates about (X1, Y2).
std::array<float, 8> WallFootprint(float X1, float X2, float Y1, float Y2, float AT);
// The six two-sided faces of a box whose vertices 0-3 run round its top and
// 4-7 round its bottom in the same turn, then its normals.
void BoxFaces(Dx7D3drmSupport& dx, rm::MeshBuilder& mb);

// The set-up of a build: caption, wrapper and viewport, then the plan
// reloaded through `reload` (when given), lights, units, centre, ground and
// the working builders. Returns false when the wrapper could not be made on
// the view window (nothing is reloaded or built then).
bool SceneSetUp(SceneModel& scene, WorkBuilders& work, QWidget* view, CgModel& model, const BuildProgress& progress,
                const std::function<void()>& reload = {});
// The completion: combined builder, building frame placed at (0, -20, 50 x
// root 2) or at the kept view, one render, MotionState 0.
void SceneComplete(SceneModel& scene, WorkBuilders& work);

// The element passes of a build, in their order. Each builds one entry (a
// room, a plan element, a CG part) into the working builders; a pass left
// empty builds nothing. The build runs every entry as a step under the
// program's reporter, so a failing element is reported and skipped alone.
struct ScenePasses {
    using Entry = std::function<void(SceneModel&, WorkBuilders&, CgModel&, int floor, int index)>;
    using Whole = std::function<void(SceneModel&, WorkBuilders&, CgModel&, int floor)>;
    Entry floorsAndCeilings;  // rooms of a floor
    Entry foundation;         // plan elements of floor 1
    Whole roof;               // the roof modeller, once
    Entry wallsAndFittings;   // plan elements of a floor
    Whole hipGableAndFurniture;
    Whole cgPanels;
    Whole dxfPanels;
};
ScenePasses& Passes();

// The progress protocol of a pass over entries 1 .. n - 1: the caption, the
// bounds when there are at least two entries, then the count ("3/12") and
// the bar before an entry is built: for the first and the last entry and
// otherwise paced (platform::ProgressPace), with window messages let through
// at the same pace.
void ProgressOver(const BuildProgress& progress, const QString& caption, int n,
                  const std::function<void(int index)>& build);

// The whole build on the view window (reloads the plan through `reload`).
// Each pass runs as steps under the program's reporter. Returns false when
// nothing was built.
bool CGbild(SceneModel& scene, QWidget* view, CgModel& model, const std::function<void()>& reload,
            const BuildProgress& progress);

}  // namespace cg3d
