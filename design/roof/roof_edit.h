#pragma once
// The editing rules of roof plan input: the line pick, the settings of a
// picked line, the kind families of the kind change, roof face deletion with
// its clean-up pass (YaneTsume), the tidy-up pass after additions (YaneSeiri)
// with its wall, triangle, end and kind tests, and the faces of the one-step
// roofs. Plain functions on the roof tables; the tools in roof_tools.cpp call
// them.
#include "design/roof/roof_geometry.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

namespace platform {
class Canvas;
}

namespace design {

// ---- picking a line ------------------------------------------------------------------

// Whether (x, y) meets the stored line (x1, y1)-(x2, y2) (x1 <= x2, and
// y1 <= y2 when x1 = x2) with the window tolerance t (10 roof lines, 0 tile
// lines); a slanted line is met less than 20 off it along the short axis.
bool RoofLinePicked(int x1, int y1, int x2, int y2, int x, int y, int t);

struct RoofLineHit {
    int table = 0;   // 0 none, 1 roof line, 2 tile line
    int record = 0;
};
// The first roof line of the floor under p, else the first tile line.
RoofLineHit FindRoofLine(RoofPoint p, int floor);

// ---- line settings ---------------------------------------------------------------------

// The name of a roof-line kind ("鼻隠し" .. "壁付", any other "昇壁付").
QString RoofKindName(int kind);

// What the palette shows for a hit line.
struct RoofLineSettings {
    QString name;
    int kind = 0;        // 1..7 for a roof line that can change its kind, else 0
    int h1 = 0, h2 = 0;  // end heights above the foundation top, mm
    double slope = 0;    // rise per run along the line
    int eavesHeight = 0;
    int eavesWidth = 0;
};
RoofLineSettings RoofLineSettingsOf(const RoofLineHit& hit);

// The kind change of a line of kind `current`: the options (0..6 of the
// dialog) offered and the one selected first.
struct KindChoice {
    std::vector<int> options;
    int selected = 0;
};
KindChoice KindChoiceFor(int current);
// The kind of a dialog option (0 鼻隠し 1, 1 棟 3, 2 壁付き 6, 3 破風 2, 4 隅棟 4, 5 入隅 5, 6 昇壁付 7).
int KindOfOption(int option);
// Gives the roof line its new kind, keeping its face number, as the user
// chose it (種類変更): marked as set by hand (RoofLineHandSetField 1), so
// that no tidy-up or reading judges it again.
void SetRoofLineKind(int record, int kind);

// ---- roof face deletion ---------------------------------------------------------------------

// Tool 8 at p on the floor: removes the face of the first roof line hit (and
// sets FaceDeletedFlag), or else the first tile line hit. Erased lines are
// drawn white on `cv`, the floor's remaining roof and tile lines drawn again
// over them, and the plan under the erased lines (rooms, walls, grid) drawn
// again. Returns what was hit.
RoofLineHit YaneDel(RoofPoint p, int floor, platform::Canvas* cv);
// The clean-up after a face deletion: face numbers closed up, both tables
// packed, the counters set.
void YaneTsume();

// ---- tidy-up after additions -------------------------------------------------------------------

// Whether T lies in the triangle with base A-B and apex C (unrounded).
bool NanameKabeChk(RoofPoint a, RoofPoint b, RoofPoint c, RoofPoint t);
// The storey whose band holds the height h (mm above ground), 0 when none.
int RoofStoreyOf(int h);
// Whether the roof line `record` runs along a wall of the storey at its
// height: whether that storey rises beyond it, away from its face, along its
// whole length (a room or a wall there, not roofed at the line's level).
bool YaneKabeChk(int record, int kind);

struct RoofLineEnds {
    int x1, y1, z1, x2, y2, z2;
};
struct EndNeighbours {
    int record1 = 0, touch1 = 0, far1 = 0, kind1 = 0;
    int far2 = 0, kind2 = 0;
};
// The last other line of the face meeting each end of `ends`.
EndNeighbours YaneEndFind(const RoofLineEnds& ends, int face, int record);
// The ridge rule (kind 3) or the hip and valley rule (4, 5) for `record`.
void YaneKindJudge(int record, int kind);
// The pass over every roof line after additions; clears LinesAddedFlag.
void YaneSeiri();
// The same judging for a roof plan just read from its file, so that a
// project saved by an older tidy-up shows the kinds a pick would give them
// (the pass flags are left alone; a plan the pass cannot judge keeps its
// stored kinds).
void JudgeStoredRoofKinds();

// ---- one-step roofs ------------------------------------------------------------------------------

struct OneStepFace {
    std::vector<float> xs, ys;  // the outline, canvas units, last = first
    float eavesX = 0, eavesY = 0;
};
// The faces of a one-step roof over the ordered box p1-p2 (PlanCoord) of
// form 0 寄せ棟, 1 切妻横分割, 2 切妻縦分割 (any other: none).
std::vector<OneStepFace> OneStepFaces(RoofPoint p1, RoofPoint p2, int form);

}  // namespace design
