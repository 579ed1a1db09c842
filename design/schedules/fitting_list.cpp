/*
 * Turns the opening elements of the plan table into list rows, and rows into the texts and bytes
 * that are shown, saved and exported. ScanFittings drives the first half: it reads each element's
 * fields and hands them to FittingWidth, FittingKindText and AccessoryText. Sizes stay in mm in
 * every row and are converted only at the edge, by SizeText for the grid and CsvSize for the CSV.
 * WriteCsvLine and CsvBytes also serve the room-area schedule, which RoomAreaCsv reads back field
 * by field.
 */
#include "design/schedules/fitting_list.h"

#include "base/numbers.h"
#include "base/text_file.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/fitting_code.h"
#include "shared/routines.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <cmath>
#include <cstdlib>

namespace design::schedules {

FittingNames ReadFittingNames(const QString& path) {
    FittingNames names;
    const auto lib = shared::symlib::SymbolLibrary::FromFile(shared::symlib::Lib::Fittings, path);
    if (lib.recordCount() <= 10) return names;
    for (int n = 1; n <= 99; ++n) names[n] = shared::NulTrim(lib.fullName(n).left(18));
    return names;
}

// field5 packs two values: the last two digits are the kind, and 3 in the hundreds puts 出窓 in
// front. For 302 and 14005 the panel digit is 4005 / 1000 = 4, which gives 出窓4枚引違.
QString FittingKindText(int field5, int field6) {
    const int kind = field5 % 100;
    QString t = field5 / 100 == 3 ? QStringLiteral("出窓") : QString();
    switch (kind) {
    case 2: {
        // The panel digit; 0 stands for two panels, as everywhere else.
        const int digit = std::abs((field6 % 10000) / 1000) % 10;
        t += QString::number(digit == 0 ? 2 : digit) + QStringLiteral("枚引違");
        break;
    }
    // The ten-thousands of field6 hold the leaf choice: 0 and 1 are a single door, 2 and up a
    // double one.
    case 4: t += field6 / 10000 < 2 ? QStringLiteral("ドア") : QStringLiteral("両開ドア"); break;
    case 5: t += QStringLiteral("片引戸"); break;
    case 6: t += QStringLiteral("ﾌｨｯｸｽ"); break;
    case 7: t += QStringLiteral("ｼｬｯﾀｰ"); break;
    case 11: t += QStringLiteral("折戸"); break;
    // An unknown kind drops the 出窓 prefix too, so the caller gets a wholly empty text.
    default: return {};
    }
    return t;
}

// Field values are tenths of a canvas unit, and 96 canvas units make one module. From x 0 to x 480
// on one line is 48 units, so at module 1820 the width is 1820 / 96 * 48 = 910 mm.
int FittingWidth(int x1, int y1, int x2, int y2, int moduleSize) {
    const double ax = x1 / 10.0, ay = y1 / 10.0, bx = x2 / 10.0, by = y2 / 10.0;
    double len;
    if (bx == ax) len = std::fabs(by - ay);
    else if (by == ay) len = std::fabs(ax - bx);
    else len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    // The width of the opening as it stands: the length is scaled before it
    // is rounded (an oblique opening rounded to whole canvas units first
    // would be listed up to half a unit, 9.5 mm at 1820, wider or narrower).
    return base::CInt(moduleSize / 96.0 * len);
}

// Each of the first four characters is a switch of its own: "11020" gives 網戸, 面格子 and 雨戸. A fourth
// digit of 0 or above 6 adds no shutter. The fifth character must be there but is read by
// ScanFittings, not here.
QString AccessoryText(const QString& code) {
    if (code.size() < 5 || code == QLatin1String("00000")) return {};
    QString t;
    if (code[0] == u'1') t += QStringLiteral("網戸 ");
    if (code[1] == u'1') t += QStringLiteral("面格子 ");
    if (code[2] == u'1') t += QStringLiteral("手摺り ");
    const int s = code[3].digitValue();
    if (s >= 1 && s <= 4) t += QStringLiteral("雨戸");
    else if (s == 5) t += QStringLiteral("連結雨戸");
    else if (s == 6) t += QStringLiteral("ｼｬｯﾀｰ雨戸");
    return t;
}

// The sign of field 7 sets the class: 2 or more is an outside fitting with its height in mm, a
// negative value an inside one with the height negated, and 0 or 1 is left undecided with both
// heights 0. The last two digits of field 6 are the slot, whose meaning depends on that class.
std::vector<FittingRow> ScanFittings(const FittingNames& names) {
    std::vector<FittingRow> rows;
    const int floors = ProjectSettings(9);
    for (int floor = 1; floor <= floors && floor <= MaxFloors; ++floor) {
        // Numbers restart at 1 on each floor and count listed fittings only, so no is not the
        // element index e.
        int no = 1;
        const int counter = PlanElementNext(1, floor);
        for (int e = 1; e <= counter - 1; ++e) {
            auto f = [&](int k) { return int(PlanElementTable(k, floor, e)); };
            const int kind = f(5) % 100;
            // These are the same kinds that FittingKindText has a text for; a kind added here
            // needs a case there, or its row has no kind text.
            if (kind != 2 && kind != 4 && kind != 5 && kind != 6 && kind != 7 && kind != 11) continue;
            FittingRow r;
            r.floor = floor;
            r.no = no;
            r.width = FittingWidth(f(1), f(2), f(3), f(4), ModuleSize);
            const int f7 = f(7), f8 = f(8), slot = f(6) % 100;
            if (f7 >= 2) {
                r.cls = QStringLiteral("外部");
                r.height = f7;
                r.inner = f8;
                // Outside fittings take a library name only from slots 81 to 99. Slots 1 to 44
                // lead to an accessory code instead, and the slots between give neither.
                if (slot > 80) r.name = names[slot];
                if (slot >= 1 && slot <= 44) {
                    const QString code = shared::fitting::AccCodeOf(slot);
                    if (!code.isEmpty() && code != QLatin1String("00000")) {
                        r.accessories = AccessoryText(code);
                        if (code[4] == u'9') r.name = QStringLiteral("玄関袖");
                    }
                }
            } else if (f7 < 0) {
                r.cls = QStringLiteral("内部");
                r.height = -f7;
                r.inner = -f8;
                if (slot >= 1 && slot <= 80) r.name = names[slot];
            } else {
                r.cls = QStringLiteral("未定");
            }
            r.kind = FittingKindText(f(5), f(6));
            // A fitting without a registered name shows its kind as the name, but one whose field
            // 7 is 0 keeps the name empty.
            if (r.name.isEmpty() && f7 != 0) r.name = r.kind;
            rows.push_back(r);
            ++no;
        }
    }
    return rows;
}

// One 尺 is taken as 303 mm, so 1820 shows as 6.0尺 or 1.820ｍ. In these two units a size of 0 shows
// the unit alone.
QString SizeText(double v, int unitMode, bool atLoad) {
    switch (unitMode) {
    case 1: return (v == 0 ? QString() : base::Format(v / 303, QStringLiteral("#0.0"))) + QStringLiteral("尺");
    case 2: return (v == 0 ? QString() : base::Format(v / 1000, QStringLiteral("##0.000"))) + QStringLiteral("ｍ");
    default:
        return base::Format(v, atLoad ? QStringLiteral("#,###") : QStringLiteral("##,####")) + QStringLiteral("mm");
    }
}

// The 尺 value goes through the same one-decimal mask as the grid, so the file agrees with the
// screen: 1820 / 303 = 6.0066 becomes 6. Metres are only divided, giving 1.82.
float CsvSize(double v, int unitMode) {
    if (unitMode == 1) return v == 0 ? 0.0f : float(base::Val(base::Format(v / 303, QStringLiteral("#0.0"))));
    if (unitMode == 2) return v == 0 ? 0.0f : float(v / 1000);
    return float(v);
}

QString UnitWord(int unitMode) {
    static const char* const words[] = {"mm", "尺", "ｍ"};
    return QString::fromUtf8(words[unitMode % 3]);
}

QString UnitButtonCaption(int unitMode) {
    static const char* const captions[] = {"尺表示", "ｍ表示", "mm表示"};
    return QString::fromUtf8(captions[unitMode % 3]);
}

QByteArray FittingListFile(const std::vector<FittingRow>& rows) {
    base::TextWriter w;
    for (const FittingRow& r : rows)
        w.writeLine({r.floor, r.no, r.kind, r.cls, r.name, r.width, r.height, r.inner, r.accessories});
    return w.bytes();
}

// Appends one line to out. A float must reach CStr as a float: widened to double first, 1.82 would
// bring the digits of its binary tail into the file.
void WriteCsvLine(QString& out, const std::vector<CsvValue>& values) {
    bool first = true;
    for (const CsvValue& v : values) {
        if (!first) out += u',';
        first = false;
        if (const auto* s = std::get_if<QString>(&v)) out += u'"' + *s + u'"';
        else if (const auto* i = std::get_if<int>(&v)) out += QString::number(*i);
        else if (const auto* f = std::get_if<float>(&v)) out += base::CStr(*f);
        else if (const auto* d = std::get_if<double>(&v)) out += base::CStr(*d);
    }
    out += QStringLiteral("\r\n");
}

QByteArray CsvBytes(const QString& text) {
    base::TextWriter w;
    w.print(text);
    return w.bytes();
}

// Floor and number arrive as grid texts and are turned into ints so that they go out unquoted. The
// sizes arrive in mm and follow unitMode, as do the three size headings.
QByteArray FittingCsv(const std::vector<GridRow>& rows, int unitMode) {
    QString w;
    const QString u = UnitWord(unitMode);
    WriteCsvLine(w, {QStringLiteral("階"), QStringLiteral("No"), QStringLiteral("種    類"), QStringLiteral("分類"),
                 QStringLiteral("名    称"), QStringLiteral("建具巾") + u, QStringLiteral("建具高") + u,
                 QStringLiteral("内法高") + u, QStringLiteral("付  属  品")});
    for (const GridRow& r : rows)
        WriteCsvLine(w, {int(base::CInt(base::Val(r.floor))), int(base::CInt(base::Val(r.no))), r.kind, r.cls, r.name,
                     CsvSize(r.sizes[0], unitMode), CsvSize(r.sizes[1], unitMode), CsvSize(r.sizes[2], unitMode),
                     r.accessories});
    return CsvBytes(w);
}

// Every record is six fields in the order ScheduleFile writes them: part, name, floor, an empty
// text, area, unit. A change to one function needs the same change in the other.
QByteArray RoomAreaCsv(const QByteArray& scheduleBytes, bool exists) {
    if (!exists) return {};
    QString w;
    WriteCsvLine(w, {QStringLiteral("種"), QStringLiteral("室名・室番"), QStringLiteral("階"), QString(),
                 QStringLiteral("面積"), QStringLiteral("単位")});
    auto in = base::TextReader::FromBytes(scheduleBytes);
    QString kind;
    // Only the first field of a record tests for the end of the data; the other five are read on
    // the assumption that they follow.
    while (in.tryInputText(kind)) {
        const QString name = in.inputText();
        const QString floor = in.inputText();
        const QString blank = in.inputText();
        const QString area = in.inputText();
        const QString unit = in.inputText();
        WriteCsvLine(w, {int(base::CInt(base::Val(kind))), name, int(base::CInt(base::Val(floor))), blank,
                         base::Val(area), unit});
    }
    return CsvBytes(w);
}

}  // namespace design::schedules
