#pragma once
// The textured wall panels: a straight wall piece as two side panels (one on
// each side of the centre line, each finished by the room it faces or as an
// outer wall), end pieces where an axis-parallel wall beside a room ends in
// the open, and a dark grey cap. One body serves the sloped-top panel, its
// one-sided variant under the roof and the flat prism around openings.
//
// Scene units; X1/Y1 and X2/Y2 are the ends of the centre line in scene x and
// scene z (plan y negated). Every piece is built about (X1, 0, Y2), moved by
// (POX, POH, POY), finished and merged into a new scene.WorkMeshBuilder.
#include <cstdint>

namespace cg3d {

struct CgModel;
struct SceneModel;

// The three decisions in which the panel variants differ.
struct WallPanelSwitches {
    bool leftSideOnly = false;      // only the panel left of the direction may take a room finish
    bool stairsAsCorridor = true;   // a stairs room (12) is finished as a corridor (13)
    bool cap = true;                // the dark grey cap on the top
};
inline constexpr WallPanelSwitches kSloped{false, true, true};     // Sikaku3
inline constexpr WallPanelSwitches kOneSided{true, false, false};  // Sikaku7
inline constexpr WallPanelSwitches kFlat{false, false, false};     // Sikaku4

// The inner-wall texture entry of a room type (136-151), 0 for none.
int InnerWallTextureEntry(int roomType);

// The sloped-top piece: h1 over the A/B end and h2 over the C/D end (both are
// stretched on a steep slope and, along z, exchanged, and kept so).
void Sikaku3(SceneModel& s, const CgModel& m, float X1, float X2, float Y1, float Y2, float& h1, float& h2, float AT,
             float POX, float POH, float POY);
// As Sikaku3 with a one-sided room finish, stairs kept as stairs and no cap.
void Sikaku7(SceneModel& s, const CgModel& m, float X1, float X2, float Y1, float Y2, float& h1, float& h2, float AT,
             float POX, float POH, float POY);
// A flat piece of one height h, its middle at POH (prisms, no cap).
void Sikaku4(SceneModel& s, const CgModel& m, float X1, float X2, float Y1, float Y2, float h, float AT, float POX,
             float POH, float POY);

// What one call decided (for tests and the trials): the room kinds of the
// two sides as finished, the nudge and the end pieces built.
struct WallPanelReport {
    int16_t k1 = 0, k2 = 0;
    float SX = 0, SZ = 0;
    bool end1 = false, end2 = false;
};
inline WallPanelReport LastWallPanel;

}  // namespace cg3d
