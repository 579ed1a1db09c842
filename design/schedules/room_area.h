#pragma once
// The room-area schedule of the project (code + ".S4"): per floor and room
// group the floor, ceiling and wall areas in square metres, and one porch line.
// It is built in memory and committed in one write; no work file is made.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <vector>

namespace design::schedules {

// One line of the schedule: kind 1 floor, 2 ceiling, 3 wall; name; floor; area in m².
struct RoomAreaLine {
    int kind = 1;
    QString name;
    int floor = 1;
    double area = 0;
    bool single = true;  // the area is held in single precision (room lines)
};

// The name a room of type `type` and code `code` (RoomCode modulo 10000)
// gets on its line with the part word `part` ("床", "天井", "壁").
QString RoomLineName(int type, int code, const QString& part);
// Metres of a plan coordinate difference at the module.
double PlanMetres(double d, int moduleSize);
// v rounded down to `decimals` places, as the decimal number it stands for
// in single (7 digits) or double precision (15 digits): 32.76 stays 32.76.
double CutDown(double v, int decimals, bool single);
// The porch total of every floor (each porch rounded down to 0.1 m²).
double PorchTotal(int floors, int moduleSize);
// Appends the line when its area cut to 0.01 is above 0.
void AreaLineWrite(std::vector<RoomAreaLine>& lines, RoomAreaLine line);
// The schedule text of the lines (Write lines, CP932, CR LF).
QByteArray ScheduleFile(const std::vector<RoomAreaLine>& lines);

// Whether point P lies on the segment from the third corner C of triangle
// ABC to its side AB (1) or not (0); C itself is outside.
int TrianglePointTest(int xA, int yA, int xB, int yB, int xC, int yC, int xP, int yP);
// The two probe points beside the midpoint of a plan element.
struct ProbePoints {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
ProbePoints WallProbes(int x1, int y1, int x2, int y2);
// The net wall area in m² of room `room` of `floor` at ceiling height h metres:
// the length of the walls and openings that bound it times h, less the
// openings; an opening (or a waist or bay-window wall) on a wall that runs
// through it adds no length of its own.
double MemberWallArea(int floor, int room, double h, int moduleSize);

// The schedule lines of the plan in memory (the rooms are left in HeyaSort order).
std::vector<RoomAreaLine> RoomAreaLines();
// Builds the schedule of the plan in memory and writes code + ".S4".
void RoomAreaSet();

}  // namespace design::schedules
