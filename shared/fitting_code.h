#pragma once
// The fitting setting of an opening as the plan stores it, in one place for
// every reader and writer: fitting setting, elevations, plan detail,
// schedules and the structural take-off.
//
// Field 6 of an opening = T * 1000 + RoomSide * 100 + N, where T (thousands
// upward) belongs to plan input, RoomSide is 1 when the rooms lie on the test
// side of the opening, and N is either the number 1-44 of a FittingAccCode
// (external fittings, entrance side panels) or the number of a registered
// fitting type (1-80 internal fittings, 81-99 entrance and back doors).
// Fields 7 and 8 hold the fitting height and inner height in mm, negated for
// registered internal fittings, 0 while the opening has never been set.
//
// A FittingAccCode is five digits: 1 insect screen (網戸), 2 grille (面格子),
// 3 handrail (手摺り), 4 rain shutter (0 none, 1-4 shutter with its box on one
// side, 5 linked, 6 roller), 5 fitting class 0-9.
#include <QtCore/QString>

#include <array>
#include <cstdint>

namespace shared::fitting {

struct AccCodeEntry {
    int number;        // 1..44 as stored in field 6
    const char* code;  // five digits
};

// The 40 codes in the order in which they are searched.
inline constexpr int AccCodeCount = 40;
const std::array<AccCodeEntry, AccCodeCount>& AccCodeTable();

// The number of a code, 0 when the code has none.
int AccCodeNumber(const QString& code);
// The code of a number, empty when the number has none (14, 40-42, out of range).
QString AccCodeOf(int number);

// The shutter digit of a rain shutter with its box on one side: the palette's
// choice `paletteDigit` ("3" left, "4" right) with the room side 0 or 1 gives
// 1 or 3 (left) and 4 or 2 (right); any other digit stays as it is.
int ShutterDigit(int paletteDigit, int roomSide);

// What the accessory boxes of the fitting palette ask for.
struct Accessories {
    bool screen = false;   // 網戸
    bool grille = false;   // 面格子
    bool handrail = false; // 手摺り
    bool leftShutter = false, rightShutter = false, linkedShutter = false, rollerShutter = false;
};
// The palette code P: positions 1-3 from the boxes, position 4 "3" left, "4"
// right, "5" linked, "6" roller (first ticked in that order), position 5 "0".
QString PaletteCode(const Accessories& a);
// P with the shutter digit settled by the room side.
QString ExternalCode(const QString& paletteCode, int roomSide);

// The heights in mm that the drawings of the rooms take for an opening whose
// heights have never been set (field 7 is 0), the plan's fields staying 0:
// the bird's-eye view draws it kUnsetHeightMm high under a head of the same;
// the interior perspective and interior elevations under a head of
// kUnsetInteriorHeadMm above the finished floor.
inline constexpr int kUnsetHeightMm = 1787;
inline constexpr int kUnsetInteriorHeadMm = 1818;
inline constexpr int kUnsetBirdsEyeHeadMm = kUnsetHeightMm;

// The one rule for an opening whose heights were never set, for every
// program that draws or builds openings from the plan (elevations, the
// exterior perspective, the 3-D model, the room views, the foundation): it
// is a window kUnsetHeightMm high under a head of kUnsetInteriorHeadMm
// (fields 7 and 8 as the fitting setting would store them), not a doorway,
// so the wall's footing and sill run on under it. Returns whether the
// default was taken; a set opening keeps its own heights. The bird's-eye
// view takes the same window under its own head, kUnsetBirdsEyeHeadMm.
inline bool IsUnsetOpening(int field7) { return field7 == 0; }
template <class T>
inline bool TakeUnsetHeights(T& field7, T& field8, int headMm = kUnsetInteriorHeadMm) {
    if (!IsUnsetOpening(int(field7))) return false;
    field7 = T(kUnsetHeightMm);
    field8 = T(headMm);
    return true;
}

// ---- field 6 ------------------------------------------------------------------------

// Integer division and remainder of field 6 truncate toward zero.
inline int PlanDigits(int field6) { return field6 / 1000; }            // T
inline int RoomSideDigit(int field6) { return (field6 % 1000) / 100; }  // hundreds digit
inline int FittingNumber(int field6) { return field6 % 100; }           // N

// Field 6 rebuilt with T kept, the given hundreds digit and N.
int Field6(int field6, int roomSide, int number);

// What a stored setting is.
enum class FittingKind {
    Unset,         // field 7 is 0 (never set)
    External,      // positive heights, N an accessory number 1-44 of a class below 9
    SidePanel,     // positive heights, N = 44 ("00009", entrance side panel)
    EntranceDoor,  // positive heights, N 81-99: registered entrance or back door
    Internal,      // negative heights: registered internal fitting N (0 = none chosen)
    Unknown,       // anything else
};
FittingKind KindOf(int field6, int field7);

// State colour (QBColor index) of an opening on the fitting plan: 12 when
// field 7 is above 1, 9 when below 0, else 0.
int StateColour(int field7);

// Heights as stored: nearest integer with halves to the even one, checked
// against 16 bits (error 6 on overflow).
int16_t StoredHeight(double mm);

}  // namespace shared::fitting
