/*
 * Shows the rows of the work file in a modal three-column grid and prints them on request. The
 * constructor builds the controls and ends with Form_Load, which fills the grid through
 * ReadQuantityRows. Command2_Click does not print from the grid: it calls ReadQuantityRows again,
 * so the paper shows the file as it stands at printing time. Both outputs share the quantity text
 * made by QuantityText.
 */
#include "structure/takeoff/fork_suryo.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text_file.h"
#include "platform/busy.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/text_printer.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/errdsp.h"
#include "shared/file_names.h"
#include "shared/print_columns.h"
#include "shared/ui/grid_widths.h"
#include "shared/ui/ui_helpers.h"
#include "structure/shell/state.h"

#include <QtCore/QDir>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace structure {

QString QuantityText(double quantity) {
    const QString two = base::Format(quantity, QStringLiteral("####0.00"));
    if (two.endsWith(QLatin1String(".00"))) return base::Format(quantity, QStringLiteral("####0")) + QStringLiteral("   ");
    return two;
}

QString DrawingName(int state) {
    switch (state) {
    case 1: return QStringLiteral("基礎");
    case 2: return QStringLiteral("土台伏");
    case 3: return QStringLiteral("柱伏");
    case 4: return QStringLiteral("小屋伏");
    case 5: return QStringLiteral("電気設備");
    case 6: return QStringLiteral("給排水設備");
    default: return QStringLiteral("拾出明細");
    }
}

namespace {

constexpr int PrinterError = 482;

// An exact match of the name wins; only then are the folder's files compared without regard to
// case. With no match the plain name is still returned, so the caller has a path to try.
QString WorkFilePath() {
    const QString name = QString::fromUtf8(names::QuantityWorkFile);
    const QDir dir(base::ProgramFolder());
    const QStringList found = dir.entryList({name}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty()) return dir.filePath(found.first());
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return dir.filePath(name);
}

}  // namespace

std::vector<QuantityRow> ReadQuantityRows() {
    std::vector<QuantityRow> rows;
    base::TextReader reader(WorkFilePath());
    QString item, quantity, unit;
    // A row is three fields in sequence, and a missing item ends the list. A file that stops in
    // mid-row still gives that row, with the missing fields cleared so that nothing is carried
    // over from the row before.
    while (reader.tryInputText(item)) {
        if (!reader.tryInputText(quantity)) quantity.clear();
        if (!reader.tryInputText(unit)) unit.clear();
        rows.push_back({item, QuantityText(base::Val(quantity)), unit});
    }
    return rows;
}

ForkSuryo::ForkSuryo(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("数量確認"));
    shared::MakeFixedToolWindow(this);
    platform::SizeTwips(this, 4935, 3285);
    MSFlexGrid1 = platform::MakeAt<QTableWidget>(this, 0, 120, 4935, 2535);
    MSFlexGrid1->setColumnCount(3);
    MSFlexGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("種類・名 称・材 種"), QStringLiteral("数  量"), QStringLiteral("単位")});
    shared::SetListGridLook(MSFlexGrid1);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setColumnWidth(0, platform::Px(3400));
    MSFlexGrid1->setColumnWidth(1, platform::Px(700));
    MSFlexGrid1->setColumnWidth(2, platform::Px(600));
    Command1 = platform::MakeButton(this, QStringLiteral("閉じる"), 960, 2730, 1200, 420);
    Command2 = platform::MakeButton(this, QStringLiteral("印　刷"), 2760, 2730, 1200, 420);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Comes last because it fills the grid created above.
    Form_Load();
}

void ForkSuryo::Form_Load() {
    shared::CentreOnScreen(this);
    const std::vector<QuantityRow> rows = ReadQuantityRows();
    // The rows must exist before the cells are set, as QTableWidget ignores an item placed outside
    // its row count.
    MSFlexGrid1->setRowCount(int(rows.size()));
    const Qt::Alignment align[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                    Qt::AlignCenter};
    for (int r = 0; r < int(rows.size()); ++r) {
        const QString cells[3] = {rows[r].item, rows[r].quantity, rows[r].unit};
        for (int c = 0; c < 3; ++c) {
            // The table takes ownership of the item in setItem, so it is not deleted here.
            auto* it = new QTableWidgetItem(cells[c]);
            it->setTextAlignment(align[c]);
            MSFlexGrid1->setItem(r, c, it);
        }
    }
    shared::WidenColumnsToCells(MSFlexGrid1);
}

void ForkSuryo::Command2_Click() {
    platform::Beep();
    if (platform::MsgBox(QStringLiteral("数量の明細を印刷しますか。"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, 1, QStringLiteral("数量明細の印刷")) != platform::MsgResult::Yes)
        return;
    const QString name = DrawingName(StructDrawState);
    platform::BusyPointer busy;
    // Each pass starts a new print job and reads the rows afresh, so a retry begins again at the
    // heading. The loop ends on success, on PrinterError, or when ErrDspK returns anything but 1.
    for (;;) {
        try {
            platform::TextPrinter printer;
            shared::PrintColumns out(printer);
            // State 1, for example, gives "<<< 基礎図 数量明細 >>>".
            out.printDoubled(QStringLiteral("<<< ") + name + QStringLiteral("図 数量明細 >>>"));
            out.print(shared::PrintDate());
            out.newLine();
            out.newLine();
            for (const QuantityRow& row : ReadQuantityRows()) {
                out.print(QStringLiteral("   ") + row.item);
                out.printEndingAt(49, row.quantity);
                out.printAt(54, row.unit);
                out.newLine();
            }
            // Kept inside the try so that a RunError raised while finishing the job is handled
            // like one raised while printing.
            printer.endDoc();
            return;
        } catch (const base::RunError& e) {
            if (e.number() == PrinterError) {
                // No printer to print on: say so plainly instead of a bare error number.
                platform::MsgBox(QStringLiteral("印刷できません。プリンタの設定を確認して下さい。"), platform::MsgButtons::OK,
                                 platform::MsgIcon::Exclamation, 1, QStringLiteral("数量明細の印刷"));
                return;
            }
            if (shared::ErrDspK(static_cast<int16_t>(e.number())) != 1) return;
        }
    }
}

void ShowForkSuryo(QWidget* parent) {
    // The dialog lives on the stack and owns its controls as child widgets, so all of them go when
    // the modal call returns.
    ForkSuryo d(parent);
    platform::ShowModal(d);
}

}  // namespace structure
