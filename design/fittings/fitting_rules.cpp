/*
 * Works out, from the plan and room tables and the symbol library, which opening a command hits
 * and what it writes; nothing here changes a table. A caller finds the opening under the click,
 * reads its fields and combines them with the palette's values into a FittingWrite, which it
 * stores itself. For an external fitting the room side has to be tested first, because the code
 * depends on it. Field 5 carries kind and hand, field 6 the fitting number in its last two digits,
 * and fields 7 and 8 the heights, negated for internal fittings.
 */
#include "design/fittings/fitting_rules.h"

#include "base/numbers.h"
#include "design/project/design_model.h"
#include "design/rooms/room_rules.h"
#include "shared/fitting_code.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace design::fittings {

namespace fc = shared::fitting;

PlanFields ReadFields(int floor, int element) {
    PlanFields f{};
    for (int k = 1; k <= 9; ++k) f[k] = PlanElementTable(k, floor, element);
    return f;
}

bool IsFittingOpening(int field5) {
    if (field5 == 0) return false;
    // The hundreds and above hold other data such as the hand: 304 is kind 4 with hand 3.
    const int kind = field5 % 100;
    return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11;
}

int FindOpening(int floor, int X, int Y) {
    const int last = std::max(1, PlanElementNext(1, floor) - 1);
    for (int i = 1; i <= last; ++i) {
        const PlanFields f = ReadFields(floor, i);
        if (!IsFittingOpening(f[5])) continue;
        const int x1 = f[1], y1 = f[2], x2 = f[3], y2 = f[4];
        if (X < std::min(x1, x2) || X > std::max(x1, x2)) continue;
        if (x1 == x2 || y1 == y2) {
            if (Y < std::min(y1, y2) || Y > std::max(y1, y2)) continue;
            return i;
        }
        // X already lies between the ends, so the absolute values give the fraction of the way
        // from end 1 whichever way the opening was drawn; vertical ones have left above, so the
        // divisor is not 0. From (0, 0) to (1000, 500), X = 400 gives 200, and Y from 191 to 209
        // hits.
        const double yl = y1 + std::abs(double(X) - x1) * (double(y2) - y1) / std::abs(double(x2) - x1);
        if (yl - 10 < Y && Y < yl + 10) return i;
    }
    return 0;
}

TestPoint RoomSideTestPoint(const PlanFields& f) {
    const int hand = (f[5] % 1000) / 100;
    const double d = hand == 3 ? 340 : 100;
    const int x1 = f[1], y1 = f[2], x2 = f[3], y2 = f[4];
    const int mx = base::CInt((double(x1) + x2) / 2), my = base::CInt((double(y1) + y2) / 2);
    if (x1 == x2) return {base::CInt(x1 - d), my};
    if (y1 == y2) return {mx, base::CInt(y1 + d)};
    // The offset has length d and slope -1/m. For (0, 0) to (400, 300) and d = 100, m is 0.75 and
    // the middle (200, 150): y moves by the root of 10000 / 1.5625 = 80, x by -0.75 * 80 = -60,
    // giving (140, 230).
    const double m = (double(y2) - y1) / (double(x2) - x1);
    const int ty = base::CInt(my + std::sqrt(d * d / (m * m + 1)));
    const int tx = base::CInt(-m * (ty - my) + mx);
    return {tx, ty};
}

int RoomSideAt(int floor, TestPoint t) {
    for (int i = 1; i <= RoomNext(floor) - 1; ++i) {
        RoomRow r{};
        for (int k = 0; k < 8; ++k) r[k] = RoomTable(k + 1, floor, i);
        const int type = r[4];
        if (type == 0 || type == 6 || type == 18 || std::abs(type) > 100) continue;
        // A row with field 8 from 10000 up is a triangle; any other is a rectangle whose edges
        // count as inside, with its smaller corner in fields 1 and 2.
        const bool in = r[7] >= 10000 ? SankakuChk(r, t.x, t.y, false) == 1
                                      : (r[0] <= t.x && t.x <= r[2] && r[1] <= t.y && t.y <= r[3]);
        if (in) return 1;
    }
    return 0;
}

FittingNames ReadFittingNames() {
    FittingNames names;
    const shared::symlib::SymbolLibrary lib(shared::symlib::Lib::Fittings);
    if (lib.recordCount() <= 10) return names;
    for (int n = 1; n <= 99; ++n) names[n] = lib.fullName(n).left(18);
    return names;
}

int LabelNumber(const QString& label, bool entrance) {
    const int n = label.isEmpty() ? 0 : base::CInt(base::Val(label.left(2)));
    return entrance ? n + 80 : n;
}

QString CurrentSettingName(const PlanFields& f, const FittingNames& names) {
    // RegisteredWrite negates both heights for an internal fitting, so two positive heights settle
    // the name before the number is looked at.
    if (f[7] > 0 && f[8] > 0) return QStringLiteral("外部建具");
    const int n = fc::FittingNumber(f[6]);
    if (n >= 1 && n <= 99) return names[n];
    return QStringLiteral("未設定");
}

QString RegisteredQuestion(const QString& currentName, double height, double innerHeight) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("選択した建具を設定しますか。") + crlf + QStringLiteral("現在の設定 ") + currentName + crlf +
           QStringLiteral("    建具高 ") + base::Format(height, QStringLiteral("###0")) + QStringLiteral("㎜") + crlf +
           QStringLiteral("      内法 ") + base::Format(innerHeight, QStringLiteral("###0")) + QStringLiteral("㎜");
}

std::optional<FittingWrite> ExternalWrite(const PlanFields& f, const QString& paletteCode, int roomSide,
                                          double height, double innerHeight) {
    const int number = fc::AccCodeNumber(fc::ExternalCode(paletteCode, roomSide));
    if (number == 0) return std::nullopt;
    return FittingWrite{static_cast<int16_t>(fc::Field6(f[6], roomSide, number)), fc::StoredHeight(height),
                        fc::StoredHeight(innerHeight)};
}

FittingWrite SidePanelWrite(const PlanFields& f, double height, double innerHeight) {
    // The digit already in field 6 is read out and put back, so a side panel needs no room test.
    return {static_cast<int16_t>(fc::Field6(f[6], fc::RoomSideDigit(f[6]), 44)), fc::StoredHeight(height),
            fc::StoredHeight(innerHeight)};
}

FittingWrite RegisteredWrite(const PlanFields& f, int number, bool entrance, double height, double innerHeight,
                             int lowering) {
    FittingWrite w;
    // The division drops the last two digits and keeps those above: 312 with number 85 becomes
    // 385.
    w.f6 = base::I16(static_cast<long long>(f[6] / 100) * 100 + number);
    if (entrance) {
        w.f7 = fc::StoredHeight(height);
        w.f8 = fc::StoredHeight(innerHeight - lowering);
    } else {
        w.f7 = fc::StoredHeight(-height);
        w.f8 = fc::StoredHeight(-innerHeight);
    }
    return w;
}

QString SetQuestion(int subCommand) {
    return (subCommand == 3 ? QStringLiteral("◎玄関袖") : QStringLiteral("◎設定内容")) + QStringLiteral("に設定します。");
}

QString TateguPrompt(int subCommand) {
    QString name;
    switch (subCommand) {
        case 0: name = QStringLiteral("外部建具"); break;
        case 1: name = QStringLiteral("選択した内部建具"); break;
        case 2: name = QStringLiteral("選択した玄関戸・勝手口"); break;
        default: name = QStringLiteral("玄関袖"); break;
    }
    return QStringLiteral("◎") + name + QStringLiteral("に設定する建具を指示して下さい｡");
}

}  // namespace design::fittings
