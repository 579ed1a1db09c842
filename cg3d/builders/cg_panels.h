#pragma once
// The CG parts of a floor in 3-D: the picture boards, see-through boards,
// posts and triangles placed with the design program's CG palette. The box
// builders (upright box with sloping edges, lying slab), the kind filter,
// the geometry of each kind, its colour or picture and the texture fits.
#include "base/run_error.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/settings/cg_settings.h"

#include <QtCore/QString>
#include <array>
#include <optional>

namespace cg3d {

// An upright box between two end points (flush ends) of half thickness AT,
// its top edge h1 (end 1) to h2 (end 2), its bottom edge h3 to h4; a top
// edge that slopes by more than 2 over a short box is opened by 6·AT/L.
// Local origin (X1, 0, Y2); vertices V0-V3 top, V4-V7 below them.
void Sikaku5(SceneModel& s, float X1, float X2, float Y1, float Y2, float h1, float h2, float h3, float h4, float AT);
// A lying slab along the line, AT wide across it, its underside h3 (end 1)
// to h4 (end 2), CB thick. h2 is not used.
void Sikaku6(SceneModel& s, float X1, float X2, float Y1, float Y2, float AT, float h2, float h3, float h4, float CB);

// Whether a part of kind k is built under the current options.
bool CgPanelBuilt(float kind);

// The colour of a post from its file-name text (decimal red + 256 green +
// 65536 blue); empty gives (0.8, 0.6, 0). A text that is not a number
// raises error 13.
CgColor ColumnColor(const QString& text);

// Texture routine chosen for a dressed part.
enum class PanelFit {
    None,
    Upright,
    LevelDepthUp,
    LevelDepthDown,
    LevelXUp,
    LevelXDown,
    LevelSlanted,
    Triangle,
    PictureA,
    PictureB,
    PictureC,
    PictureD,
    PictureE
};
PanelFit PanelFitOf(int kind, float x1, float z1, float x2, float z2);
// Sets the texture and the texture coordinates of the piece in scene position.
void ApplyPanelFit(rm::MeshBuilder& mb, const rm::TexturePtr& tex, PanelFit fit, float x1, float z1, float x2,
                   float z2, double unitsPerMetre);

// One CG part of `floor` (not of kind 7): shaped, coloured, placed, dressed
// and appended (see-through kinds 3 and 4 to work.SeeThroughPanel, the
// others to work.Fitting); thick see-through boards as nested slabs every
// 50 mm. A picture that cannot be loaded leaves the part in colour 3; its
// error is returned (the part is appended all the same).
std::optional<base::RunError> CgPanelPart(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index);
// The pass over parts 0 .. count of a floor, each part a step of its own.
void CgPanelPass(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, const BuildProgress& progress);

// Plugs the hip-gable and furniture step, the CG-panel pass and the 3-D DXF
// step into Passes().
void InstallPanelPasses(const BuildProgress& progress);

}  // namespace cg3d
