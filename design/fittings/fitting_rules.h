#pragma once
// The rules of fitting setting that need no window: which opening a click
// hits, on which side of it the rooms lie, the names of the registered
// fitting types, and what each command writes into fields 6-8.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace design::fittings {

// Fields 1..9 of one plan element (entry 0 unused).
using PlanFields = std::array<int16_t, 10>;
PlanFields ReadFields(int floor, int element);

// True for the kinds fitting setting works on (2, 4, 5, 6, 7, 11).
bool IsFittingOpening(int field5);

// The first opening of the floor (index order) under the click (X, Y) in
// PlanCoord: on the line of a horizontal or vertical opening, ends included;
// within one canvas unit (strictly) above or below an oblique one. Element 1
// is examined even when the floor is empty. 0 when nothing is hit.
int FindOpening(int floor, int X, int Y);

// The test point beside an opening: at distance 100 (340 with hand digit 3)
// on the opening's normal whose y component is positive; to the left of a
// vertical opening.
struct TestPoint {
    int x = 0, y = 0;
};
TestPoint RoomSideTestPoint(const PlanFields& f);
// 1 when the point lies in a room of the floor (porches, balconies, treads
// and deleted rows skipped; triangles by the room input's test with the
// crossing unrounded), else 0.
int RoomSideAt(int floor, TestPoint t);

// The names of the registered fitting types 1..99 (entry 0 unused), each the
// first 18 characters of its stored name; all empty unless the library holds
// more than 10 whole records. The library is read, never created.
using FittingNames = std::array<QString, 100>;
FittingNames ReadFittingNames();

// What the palette holds for the command, as TateguSet reads it.
struct FittingInput {
    int subCommand = 0;        // 0 external, 1 internal, 2 entrance door, 3 side panel
    double height = 0;         // H: fitting height, mm
    double innerHeight = 0;    // IH: inner height, mm
    QString paletteCode;       // P, five digits
    QString internalLabel;     // Label5(0)
    QString entranceLabel;     // Label5(1)
};

// The fitting number of a chooser label: its first two characters' value
// (0 for an empty label), plus 80 for an entrance door.
int LabelNumber(const QString& label, bool entrance);

// The name shown as the current setting in the question of a registered fitting.
QString CurrentSettingName(const PlanFields& f, const FittingNames& names);
// The question of a registered fitting, its four lines joined by CR LF.
QString RegisteredQuestion(const QString& currentName, double height, double innerHeight);

// Fields 6-8 as a command writes them; nullopt when it writes nothing.
struct FittingWrite {
    int16_t f6 = 0, f7 = 0, f8 = 0;
};
// External fitting: the code from P and the room side, nullopt when the
// combination has no code.
std::optional<FittingWrite> ExternalWrite(const PlanFields& f, const QString& paletteCode, int roomSide,
                                          double height, double innerHeight);
// Entrance side panel: number 44, hundreds digit kept.
FittingWrite SidePanelWrite(const PlanFields& f, double height, double innerHeight);
// Registered internal fitting (negated heights) or entrance door (inner height
// lowered by `lowering`).
FittingWrite RegisteredWrite(const PlanFields& f, int number, bool entrance, double height, double innerHeight,
                             int lowering);

// Captions and texts of the mode.
inline constexpr const char* FittingTitle = "建具設定";
inline constexpr const char* AccessoryNotice = "※　附属品の内容を確認して下さい｡";
inline constexpr const char* LowerQuestion = "内法高を下げますか？";
QString SetQuestion(int subCommand);  // "◎設定内容に設定します。" / "◎玄関袖に設定します。"
QString TateguPrompt(int subCommand);

}  // namespace design::fittings
