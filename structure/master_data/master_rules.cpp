/*
 * Decides what the master-data dialogs show and accept, without touching a window or a file.
 * Stored numbers pass through a fallback rule and a formatter to become box text, while typed text
 * is parsed, range-checked and rounded into a word to store, or refused with an empty optional.
 * Names are checked separately for characters that cannot be stored or quoted.
 */
#include "structure/master_data/master_rules.h"

#include "base/numbers.h"
#include "base/sjis.h"

#include <cmath>

namespace structure::master {

namespace {
QString Padded(const QString& t, int n) {
    QString s = t.left(n);
    while (s.size() < n) s += QLatin1Char(' ');
    return s;
}
}  // namespace

// Slot 7 is never returned, so no box shows or changes it.
int KpitSlot(int box) { return box < 6 ? box + 8 : box - 5; }

int16_t KpitShownValue(int box, int16_t stored) {
    if (box >= 10) return stored > 0 ? stored : (box == 10 ? 500 : 1500);
    if (stored >= 30 && stored <= 999) return stored;
    return box < 6 ? 300 : box == 6 ? 400 : 120;
}

QString KpitText(int box, int16_t value) {
    if (box >= 10) return base::Format(value / 100.0, QStringLiteral("##0.00"));
    return QString::number(value);
}

std::optional<int16_t> KpitInput(int box, const QString& text) {
    const double v = base::Val(text);
    // Bounds the number before CLng turns it into an integer.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
    if (box < 10) {
        const long long n = base::CLng(v);
        if (n < 30 || n > 999) return std::nullopt;
        return static_cast<int16_t>(n);
    }
    if (!(v > 0) || v > 1e6) return std::nullopt;
    // 0.015 becomes 1.5 and rounds to 2, while 0.004 becomes 0.4, rounds to 0 and is refused. The
    // upper limit of 30000 still fits in int16_t.
    const long long hundredths = base::CLng(v * 100);
    if (hundredths < 1 || hundredths > 30000) return std::nullopt;
    return static_cast<int16_t>(hundredths);
}

QString KpitMessage(int box) {
    switch (box) {
    case 6: return QStringLiteral("基礎ベース高は 30～999mm の範囲で入れて下さい。");
    case 7: return QStringLiteral("基礎ベース巾は 30～999mm の範囲で入れて下さい。");
    case 10: return QStringLiteral("布基礎鉄筋量は 0.01～300.00㎏/㎡ の範囲で入れて下さい。");
    case 11: return QStringLiteral("基礎ベース鉄筋量は 0.01～300.00㎏/㎡ の範囲で入れて下さい。");
    default: return QStringLiteral("ピッチの値は 30～999mm の範囲で入れて下さい。");
    }
}

std::optional<int16_t> SectionInput(const QString& text) {
    const double v = base::Val(text);
    // The bounds are half a unit wide of the range: -0.5 rounds to 0 and is accepted, but 9999.5
    // rounds to 10000 and is caught by the second check.
    if (!std::isfinite(v) || v < -0.5 || v > 9999.5) return std::nullopt;
    const long long n = base::CLng(v);
    if (n < 0 || n > 9999) return std::nullopt;
    return static_cast<int16_t>(n);
}

QString SectionText(int16_t value) { return value == 0 ? QString() : QString::number(value); }

QString MaterialText(const QString& species, const QString& grade) { return Padded(species, 6) + Padded(grade, 5); }

bool MaterialNameRefused(const QString& text) {
    for (const QChar c : text)
        if (c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return !base::FitsSjis(text);
}

QString MaterialNameMessage(const QString& text) {
    QString shown = text;
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    return QStringLiteral("「") + shown +
           QStringLiteral("」には使用できない文字が含まれています。\r\n"
                          "ダブルクォーテーション（\"）、タブなどの制御文字、\r\n"
                          "シフトJISで表せない文字は使用できません。");
}

}  // namespace structure::master
