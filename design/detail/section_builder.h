#pragma once
// The section-detail builder: the part codes of the seven choices of
// "矩計詳細新規作成" and the assembly of the template parts "RSTBL/<code>.R"
// of the program folder into face 1 of FaceDrawingTable.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace design {

// The list positions of the dialog, 0-based.
struct SectionChoices {
    int type = 0;     // 総２階, 下屋付き２階, 平屋
    int roof = 0;     // 瓦葺き, カラーベスト, 瓦棒
    int pitch = 0;    // ２寸勾配 .. １０寸勾配
    int room2 = 0;    // 和室, 洋室
    int size2 = 0;    // 600mm .. 出窓1200mm
    int room1 = 0;
    int size1 = 0;
};

// Roof, second floor (none for a single storey) and first floor, in order.
QStringList SectionPartCodes(const SectionChoices& c);

// Millimetres of a template to drawing units: v / (module / 96) x 10
// (+ 840 for x), rounded half to even; error 6 outside 16 bits.
int SectionToDrawingX(int mm, int moduleMm);
int SectionToDrawingY(int mm, int moduleMm);

// Empties the table to one sheet of 15000 and appends the parts of the
// choices from `folder` (ending in '/'); ModuleSize gives the scale. A
// missing or empty part adds nothing. Entries past 15000 are dropped with the
// capacity message shown once. Returns the number of elements stored.
int RsBuildFrom(const SectionChoices& c, const QString& folder);

}  // namespace design
