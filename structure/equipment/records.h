#pragma once
// The element records of the electrical and plumbing plans in
// EquipmentTable(floor, field 1..5, element): fields 1..4 points in tenths
// of a canvas unit, field 5 the EquipmentKind (0 or less: empty or removed;
// above 999: an arc or circle). And the plain rules of the equipment tools:
// the wall side, the segment order, dimensions, texts and the hit tests of
// the delete tools, each for the records as they are stored.
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <vector>

namespace structure {

// A record: f[1..5], f[0] unused.
using EquipmentRecord = std::array<int, 6>;

inline constexpr int EquipmentFullCount = 699;  // a floor holds elements 1..699
inline constexpr int CircleKind = 7284;        // start 0, end 6279 milliradians

// The side of its wall a wall symbol faces, from the wall point and the
// display point: 1 up, 2 right, 3 down, 4 left; ties go to 3 / 1.
int WallSide(int wx, int wy, double x2, double y2);

// Puts the ends of a segment in the stored order (x1 <= x2; a vertical one
// y1 <= y2).
void OrderSegment(int& xa, int& ya, int& xb, int& yb);

// A dimension line from (x1, y1) to (x2, y2) with the extension lines to the
// third pick: the dimension line, two extension lines (kind 18) and the
// figure (kind 17). Empty when the line is neither level nor vertical or
// shorter than 1.
std::vector<EquipmentRecord> DimensionLineRecords(double x1, double y1, double x2, double y2, int xe, int ye,
                                                  int moduleSize);
// The figure record of a value (mm) at a reference point; direction 1 along
// y, 2 along x. Only the last five digits are kept.
EquipmentRecord DimensionFigure(int x, int y, int direction, long long value);
// One kind-16 record per character of a text, blanks dropped; each
// character steps 150 tenths.
std::vector<EquipmentRecord> TextRecords(const QString& text, int x, int y);

// Which plan's hit classes the delete tools use.
enum class EquipmentPlan { Electrical, Plumbing };
// Delete at a point (px, py): whether the record is hit. A circle is hit
// within 20 tenths of its outline.
bool PointHit(EquipmentPlan plan, const EquipmentRecord& r, int px, int py);
// Delete by window (corners in order): whether the record lies inside.
bool WindowHit(EquipmentPlan plan, const EquipmentRecord& r, int x1, int y1, int x2, int y2);

// The plan length of a pipe segment in tenths of a metre, rounded.
int PipeLengthTenths(const EquipmentRecord& r, int moduleSize);

}  // namespace structure
