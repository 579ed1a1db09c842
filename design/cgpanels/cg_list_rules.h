#pragma once
// The table work of the CG part list and its change and move dialogs: the
// rows of a page, the values a change writes, a move and a deletion.
#include <QtCore/QString>

#include <array>

namespace design {

// Kind name of a kind code 1-8 ("" for any other).
QString CgKindName(int kind);
// The kind code of a part: field 9 rounded half to even (0 outside 16 bits).
int CgPartKind(int floor, int part);

struct CgListRow {
    int part = 0;    // 0: blank row
    int kind = 0;
    // X1 Y1 X2 Y2 X3 Y3 H1 L1 H2 L2 幅, "" where the kind shows nothing.
    std::array<QString, 11> values;
    bool colourBox = false;   // kinds 5 and 6
    QString picture;          // thumbnail file (kinds 1-4, 7, 8)
    int turn = 0;             // hundredths of a degree for a 3DDXF thumbnail
    int colour = 0;           // colour box value (RGB, red lowest)
};
struct CgListPage {
    std::array<CgListRow, 5> rows;
    bool next = false, first = false, previous = false;
};
// The page that starts after part `offset` of the floor.
CgListPage CgPageOf(int floor, int offset);

// The rotation code of a 3DDXF part: field 5 rounded, divided by 10000.
int CgDxfTurnCode(float field5);

// "摘要": the five boxes (H1, L1, H2, L2, 幅 as typed) written by kind into
// the part; `file` is the texture path or, for columns, the colour text.
// Fields 5 and 6 of 水平 / 水平透明 (plan length and thickness) are kept.
void CgApplyChange(int floor, int part, int kind, const std::array<QString, 5>& boxes, const QString& file,
                   int moduleSize);
// The colour of a column as stored: the decimal text with a leading blank.
QString CgColourText(int colour);

// "削除": field 9 only becomes 0.
void CgDeletePart(int floor, int part);
// A move by `mm` (button 0 up, 1 left, 2 right, 3 down); nothing for a
// distance that is not above 0. The third point of a triangle moves too.
void CgMovePart(int floor, int part, int button, double mm, int moduleSize);

}  // namespace design
