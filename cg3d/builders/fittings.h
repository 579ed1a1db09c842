#pragma once
// The fittings in the openings: the sliding-fitting builder with its storm
// shutter pockets and roller-shutter case, the leaf texture by fitting class
// and height, and the leaves of hinged doors, fixed windows, shutters,
// folding doors and single sliding doors.
#include <array>
#include <cstdint>

namespace cg3d {

struct CgModel;
struct SceneModel;
struct WorkBuilders;
struct WallFrame;
struct OpeningValues;


// The texture slot of a leaf, or -1 when the leaf has none; `useFlag` is the
// texture page flag that governs it (-1 for none).
struct LeafSlot {
    int slot = -1;
    int useFlag = -1;
};
LeafSlot LeafTextureSlot(int16_t TGA1, int16_t A2, int16_t A3);

// Finishes the leaf box in scene.WorkMeshBuilder (built by Sikaku): the
// leaf's texture stretched once over the panel, or the untextured leaf
// colour. Changes nothing when textures are off for the fitting's page.
void TAtext(SceneModel& s, int16_t TGA1, int16_t A2, int16_t A3, int16_t A4);

// The storm-shutter kind of an exterior sliding fitting's code (0 none, 1-4
// a pocket, 5 the roller-shutter case).
int StormShutterKind(int16_t NA);

// The box of a storm-shutter pocket or roller-shutter case along the opening
// (canvas units): X1', X2', Y1', Y2'.
std::array<float, 4> ShutterBox(float X1, float X2, float Y1, float Y2, float AT, int Mi, int S);

// The sliding fitting: the leaf panel and at most one pocket or case, into a
// new scene.GroupMeshBuilder. Ends in canvas units (y negated), TH the
// fitting height and hi the head above the ground in mm, Mi the leaves, AT
// the half wall thickness, NA the fitting code.
void Hiki(SceneModel& s, const CgModel& m, int16_t Tgfk, float X1, float X2, float Y1, float Y2, int16_t TH,
          int16_t hi, int16_t Mi, float AT, int16_t NA);

// The texture class of an opening's leaf and its reverse flag; false when
// the leaf takes no texture from the class routine.
struct LeafClass {
    int16_t cls = 0;
    int16_t reverse = 0;
};
bool FittingLeafClass(const CgModel& m, int floor, int index, int16_t interior, int16_t code, LeafClass& out);

// The fitting branches that follow the walls above and below an opening.
void SlidingDoorFitting(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, const WallFrame& f,
                        OpeningValues o);
void LeafFitting(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index, const WallFrame& f,
                 OpeningValues o);
void SingleSlidingDoor(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index, const WallFrame& f,
                       OpeningValues o);

}  // namespace cg3d
