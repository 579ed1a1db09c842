/*
 * Prints text at character columns and, on top of that, whole ruled lists over several pages.
 * PrintColumns keeps no position of its own: it works out the column from the printer's current
 * position and font at each call. PrintRuledList asks first, then lets the list's callbacks write
 * head and rows through a PrintColumns, and draws the frame of a page once its row count is known.
 */
#include "shared/print_columns.h"

#include "base/run_error.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "platform/text_printer.h"

#include <cmath>

namespace shared {

double PrintColumns::columnWidth() { return p_.textWidth(QStringLiteral("0")); }

// The small addition absorbs division error: a position of 2.9999999 widths counts as column 4,
// not 3.
int PrintColumns::column() { return int(std::floor(p_.currentX() / columnWidth() + 1e-6)) + 1; }

void PrintColumns::tab(int c) {
    // printEndingAt can ask for less than 1 when the text is too long: 5 characters ending at
    // column 3 give -1, which starts at the left edge.
    if (c < 1) c = 1;
    if (column() > c) p_.newLine();
    p_.setCurrentX((c - 1) * columnWidth());
}

void PrintColumns::print(const QString& text) { p_.print(text); }

void PrintColumns::printDoubled(const QString& text) {
    const double size = p_.fontSize();
    p_.setFontSize(size * 2);
    p_.print(text);
    p_.setFontSize(size);
}

void PrintColumns::newLine() { p_.newLine(); }

QString PrintDate(const QDate& date) { return date.toString(QStringLiteral("MM-dd-yyyy")); }

void PrintRuledList(const RuledList& list) {
    constexpr int PrinterError = 482;
    platform::Beep();
    if (platform::MsgBox(list.question, platform::MsgButtons::YesNo,
                         list.questionIcon ? platform::MsgIcon::Question : platform::MsgIcon::None, 1,
                         list.caption) != platform::MsgResult::Yes)
        return;
    platform::BusyPointer busy;
    try {
        platform::TextPrinter printer;
        PrintColumns out(printer);
        const double th = printer.textHeight(QStringLiteral("あ"));
        const double tw = printer.textWidth(QStringLiteral("あ"));
        const int perPage = int(std::floor(printer.pageHeight() / th)) - 9;
        const double top = printer.currentY();
        // The frame of a page holding n rows: the heading and every row ruled.
        auto frame = [&](int n) {
            for (int l = 0; l <= n + 1; ++l)
                printer.line(0, top + (5 + l) * th, list.frameWidth * tw, top + (5 + l) * th);
            for (double x : list.columns) printer.line(x * tw, top + 5 * th, x * tw, top + (n + 6) * th);
        };
        int page = 1, n = 0;
        for (int r = 1; r <= list.rows; ++r) {
            if (n == 0) list.head(out, page++);
            list.row(out, r);
            out.newLine();
            ++n;
            if (n == perPage) {
                frame(n);
                n = 0;
                // Only when rows remain, so 102 rows at 51 a page end on page 2 without an empty
                // third.
                if (r < list.rows) printer.newPage();
            }
        }
        // Rules the last, partly filled page; a full one already has its frame.
        if (n > 0) frame(n);
        printer.endDoc();
    } catch (const base::RunError& e) {
        if (e.number() != PrinterError) throw;
        platform::MsgBox(QStringLiteral("印刷できません。プリンタの設定を確認して下さい。"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, list.caption);
    }
}

}  // namespace shared
