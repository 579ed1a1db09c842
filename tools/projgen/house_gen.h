#pragma once
// A house described in readable lines, written as the project files the
// design program saves: the plan (".M1"), the roof plan (".M2"), the CG parts
// (".CGK") and the project's entry in the index "MPLNDAT.IDX".
//
// One statement a line; '#' starts a comment; numbers in plan units (480 to
// half a module) and millimetres:
//   code AB12                 project code (checked)
//   module 1820               module in mm (default 1820)
//   floors 2                  floor count 1-5 (default 1)
//   foundation 500            foundation height in mm
//   eaves 3000 6000           eaves heights of floors 1, 2, ...
//   area 1 62.5               floor area of a floor in square metres
//   floor 1                   the floor of the following elements
//   wall x1 y1 x2 y2          a wall (plan element kind 1)
//   plan w1 ... w9            a plan element, its nine words
//   symbol w1 ... w8          an annotation symbol
//   room x1 y1 x2 y2 type [w6 w7 code]
//   outline w1 ... w9         a roof outline record (w7 above 0)
//   roof x1 y1 h1 x2 y2 h2 kind [depth]
//                             a roof line of the current floor: heights in mm
//                             (stored as height codes of the module given
//                             before), kind 1 eaves, 2 verge, 3 ridge, 4 hip,
//                             5 valley, 6/7 wall abutment; eaves depth in mm
//   face 3 [eaves]            the roof face of the following roof lines
//                             (word 7 = kind + 100 × face, word 9 the face's
//                             eaves height in mm; the header's next face
//                             number follows the greatest face)
//   roofline w1 ... w9        a roof-line record
//   part code v1 ... v8 "name"  a CG part of the current floor
//   place dx dy               where the house is written: every point moved
//                             by (dx, dy) plan units (default HandLatticeX,
//                             HandLatticeY below; "place 0 0" keeps the
//                             description's own coordinates)
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace projgen {

// The drawing windows of the design and structural programs open at the view
// (-976, -489)-(1616, 1335) canvas units and snap by steps counted from its
// left and top edges, so a plan entered by hand has its module points at
// x = 320 + 480 k, y = 390 + 480 k plan units (ten to a canvas unit), not on
// multiples of 480 from the plan's origin. A description is counted from the
// origin; written, it is moved by this much onto the lattice of hand entry.
inline constexpr int HandLatticeX = 320;
inline constexpr int HandLatticeY = 390;

struct House {
    QString code;
    int module = 1820;
    int floors = 1;
    int foundation = 500;
    std::array<int, 6> eaves{0, 3000, 6000, 9000, 12000, 15000};
    std::array<double, 6> area{};
    // Per floor 1-5 (index 0 unused): plan elements, symbols, rooms.
    std::array<std::vector<std::array<int16_t, 9>>, 6> plan, symbols, rooms;
    std::vector<std::array<int16_t, 9>> outlines, roofLines;
    int faceNext = 0;  // the next free face number when faces are numbered
    struct Part {
        int floor;
        double code;
        std::array<double, 8> v;
        QString name;
    };
    std::vector<Part> parts;
    int placeX = HandLatticeX, placeY = HandLatticeY;  // the move applied when written
};

// Parses a description; raises base::RunError 13 with the line for a bad one.
House ParseHouse(const QString& text);
// Writes the house, moved by its place, into the data folder (which must
// exist). Raises RunError.
void WriteHouse(const House& house, const QString& dataFolder);
// The house with every point moved by (dx, dy) plan units: plan elements
// (both ends of walls and openings), symbols, rooms and stair treads (their
// coded corners too), roof outlines and lines, CG parts. Raises RunError 6
// when a point leaves the 16-bit range.
House MoveHouse(const House& house, int dx, int dy);
// Both, from a description file.
void GenerateProject(const QString& descriptionPath, const QString& dataFolder);

// The house with its unnumbered roof lines numbered as faces, as the roof
// input stores a face: each run of consecutive unnumbered "roof" records of
// one floor, each starting where the one before ended, that comes back to its
// first point becomes the next face (word 7 = kind + 100 x face, word 9 the
// eaves height of its floor in mm). Records that close no ring stay
// unnumbered. Raises RunError 13 past 260 faces.
House NumberRoofRings(const House& house);

// A bigger house for growth measurements: across x down copies of the house
// side by side, a module apart, under one project code. Plan elements, rooms,
// symbols, roof records and CG parts are moved with their copy; roof faces
// are renumbered per copy; floor areas add up. Stair treads (their words are
// coded, not coordinates) stay with the first copy only.
House TileHouse(const House& house, int across, int down);

}  // namespace projgen
