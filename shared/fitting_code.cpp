/*
 * Converts between the fitting numbers packed into field 6 and five-digit accessory codes, and
 * classifies a stored setting from fields 6 and 7. Both lookup directions search one fixed table,
 * and the classification uses it too. A palette code takes its final shutter digit from the room
 * side before it is looked up.
 */
#include "shared/fitting_code.h"

#include "base/numbers.h"

namespace shared::fitting {

const std::array<AccCodeEntry, AccCodeCount>& AccCodeTable() {
    // Built on the first call and then shared. The gaps in the numbering mean position is not
    // number minus one: 15 sits at index 13, so lookups compare numbers.
    static const std::array<AccCodeEntry, AccCodeCount> table{{
        {1, "00000"},  {2, "10000"},  {3, "00100"},  {4, "01000"},  {5, "00010"},  {6, "00020"},  {7, "00030"},
        {8, "00040"},  {9, "00050"},  {10, "00060"}, {11, "00001"}, {12, "00002"}, {13, "00003"}, {15, "10100"},
        {16, "11000"}, {17, "10010"}, {18, "10020"}, {19, "10030"}, {20, "10040"}, {21, "10050"}, {22, "10060"},
        {23, "10110"}, {24, "10120"}, {25, "10130"}, {26, "10140"}, {27, "10150"}, {28, "10160"}, {29, "00110"},
        {30, "00120"}, {31, "00130"}, {32, "00140"}, {33, "00150"}, {34, "00160"}, {35, "10001"}, {36, "01001"},
        {37, "10002"}, {38, "10003"}, {39, "00004"}, {43, "00008"}, {44, "00009"},
    }};
    return table;
}

int AccCodeNumber(const QString& code) {
    for (const AccCodeEntry& e : AccCodeTable())
        if (code == QLatin1String(e.code)) return e.number;
    // No entry has number 0, so 0 is unambiguous. Screen, grille and handrail together give
    // "11100", which ends here.
    return 0;
}

QString AccCodeOf(int number) {
    for (const AccCodeEntry& e : AccCodeTable())
        if (e.number == number) return QString::fromLatin1(e.code);
    return {};
}

int ShutterDigit(int paletteDigit, int roomSide) {
    if (paletteDigit == 3) return roomSide == 1 ? 3 : 1;
    if (paletteDigit == 4) return roomSide == 1 ? 2 : 4;
    return paletteDigit;
}

QString PaletteCode(const Accessories& a) {
    QString p = QStringLiteral("00000");
    if (a.screen) p[0] = u'1';
    if (a.grille) p[1] = u'1';
    if (a.handrail) p[2] = u'1';
    if (a.leftShutter) p[3] = u'3';
    else if (a.rightShutter) p[3] = u'4';
    else if (a.linkedShutter) p[3] = u'5';
    else if (a.rollerShutter) p[3] = u'6';
    return p;
}

QString ExternalCode(const QString& paletteCode, int roomSide) {
    QString p = paletteCode;
    if (p.size() < 5) return p;
    // A left shutter "00030" stays so for room side 1 (number 7) and becomes "00010" for side 0
    // (number 5).
    const int d = p[3].digitValue();
    p[3] = QChar(u'0' + ShutterDigit(d, roomSide));
    return p;
}

int Field6(int field6, int roomSide, int number) {
    // Field 12107 with side 0 and number 5 gives 12005. A number above 99 would spill into the
    // room side digit.
    return base::I16(static_cast<long long>(field6 / 1000) * 1000 + roomSide * 100 + number);
}

FittingKind KindOf(int field6, int field7) {
    const int n = FittingNumber(field6);
    if (field7 == 0) return FittingKind::Unset;
    if (field7 < 0) return FittingKind::Internal;
    // Must precede the table lookup, which also holds 44 and would report it as External.
    if (n == 44) return FittingKind::SidePanel;
    if (n >= 81 && n <= 99) return FittingKind::EntranceDoor;
    if (!AccCodeOf(n).isEmpty()) return FittingKind::External;
    return FittingKind::Unknown;
}

int StateColour(int field7) {
    if (field7 > 1) return 12;
    if (field7 < 0) return 9;
    return 0;
}

int16_t StoredHeight(double mm) { return base::I16(mm); }

}  // namespace shared::fitting
