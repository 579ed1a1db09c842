#pragma once
// The studs of the house's walls by wall class and the numbers the interior
// trims of the finishes count are written from: four-metre sticks, the
// ceiling-cornice pieces and the sticks they go on.
#include <array>
#include <functional>
#include <utility>

namespace structure {

// The room types on the two sides of a segment of a floor (0 where none).
using SideTypesOf = std::function<std::pair<int, int>(int floor, float x1, float y1, float x2, float y2)>;

// Studs between the ends of a piece of `length` plan units at a quarter
// module: length (rounded) \ 240 - 1, none when that is 0 or less.
int StudsOf(double length);
// Wall class by the side types: 2 both 和室, 3 one, 1 none.
int WallClass(int side1, int side2);
// The studs a piece of height H mm leaves of a 3000 mm wall: none at 3000 or more.
int StudsUnderHeight(int studs, int height);
// StudCount 1-3 of floors 1..floors: walls whole, openings and part walls
// scaled by their height, those without a height a third of them.
std::array<int, 4> StudCounts(int floors, const SideTypesOf& sides);

// Sticks of 4 m for `metres`: the quarter, up to the next whole stick when
// its tenths (rounded half to even) are not 0.
double FourMetreSticks(double metres);
// Ceiling-cornice piece of class i (1-4): 4, 3, 2, 1 half modules, in cm.
int CeilingCornicePiece(int i, int moduleSize);
// Closet shelf piece of i half modules (1-4), in cm.
int ClosetShelfPiece(int i, int moduleSize);
// The stick a piece of L cm goes on, of the stock lengths 1-4 (longest
// first); L itself when it is longer than stock length 1.
int CorniceStick(int L, const std::array<int, 5>& stock);

}  // namespace structure
