/*
 * Shows the fittings of the plan in a grid and prints, saves and exports them. The constructor
 * lays out the controls, keeps their design positions for resizeEvent and then runs Form_Load,
 * which scans the plan, fills the grid and writes the two project files. FittingSizeTable keeps
 * the sizes in mm behind the shown texts; the unit button and the CSV export work from it, while
 * printing takes the cells as they stand. Grid rows are counted from 1 throughout, as the header
 * is row 0, so table items and FittingSizeTable sit at r - 1.
 */
#include "design/schedules/form_hirosu.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "design/project/zumen_load.h"
#include "design/schedules/fitting_list.h"
#include "design/schedules/room_area.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/file_dialog.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/text_printer.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/file_names.h"
#include "shared/print_columns.h"
#include "shared/project/project_index.h"
#include "shared/ui/grid_widths.h"
#include "shared/ui/ui_helpers.h"

#include <QtCore/QFile>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtGui/QResizeEvent>

#include <algorithm>

#include <cmath>

namespace design {

namespace {

constexpr int Columns = 9;
constexpr int DesignRows = 16;  // the header and 15 empty rows

// Indexed by grid column, like ColumnWidth and the cells array in Form_Load; the three must keep
// the same column order.
const Qt::Alignment ColumnAlign[Columns] = {
    Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
    Qt::AlignCenter,                   Qt::AlignLeft | Qt::AlignTop,      Qt::AlignRight | Qt::AlignVCenter,
    Qt::AlignRight | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop};
// In twips; Form_Load turns them into pixels.
const int ColumnWidth[Columns] = {300, 300, 1100, 600, 1400, 800, 800, 800, 2100};

}  // namespace

FormHirosu::FormHirosu(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("建具設定リスト"));
    shared::MakeFixedToolWindow(this);
    platform::SizeTwips(this, 8550, 3540);
    MSFlexGrid1 = platform::MakeAt<QTableWidget>(this, 0, 120, 8535, 2775);
    // Row 0 of the grid is its fixed header row; the table's header shows it.
    MSFlexGrid1->setColumnCount(Columns);
    MSFlexGrid1->setRowCount(DesignRows - 1);
    shared::SetListGridLook(MSFlexGrid1);
    // The grid's own small font; a column too narrow for its sizes ("1,820mm")
    // widens to them.
    MSFlexGrid1->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 8));
    MSFlexGrid1->setTextElideMode(Qt::ElideNone);
    MSFlexGrid1->setWordWrap(false);
    Command1 = platform::MakeButton(this, QStringLiteral("閉じる"), 120, 3000, 1335, 495);
    Command5 = platform::MakeButton(this, QStringLiteral("尺表示"), 1800, 3000, 1215, 495);
    Command2 = platform::MakeButton(this, QStringLiteral("印　刷"), 3360, 3000, 1095, 495);
    Command3 = platform::MakeButton(this, QStringLiteral("ﾌﾟﾘﾝﾀ選択"), 4800, 3000, 1215, 495);
    Command4 = platform::MakeButton(this, QStringLiteral("ﾌｧｲﾙ出力"), 6360, 3000, 1095, 495);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    // Taken only when every control stands in its design place. Until then designSize_ is invalid,
    // and resizeEvent leaves the layout alone for any resize that comes during construction.
    designSize_ = size();
    designGrid_ = MSFlexGrid1->geometry();
    const std::array<QPushButton*, 5> buttons{Command1, Command2, Command3, Command4, Command5};
    for (size_t k = 0; k < buttons.size(); ++k) designButtons_[k] = buttons[k]->pos();
    // Runs last, as it needs the grid; making the window therefore also writes the files.
    Form_Load();
}

// Offsets are measured from the design layout and not from the previous size, so repeated resizing
// cannot add up errors. A window 200 pixels taller than designed has a grid 200 taller and buttons
// 200 lower; one smaller than designed keeps the design layout.
void FormHirosu::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!designSize_.isValid()) return;
    const int dx = std::max(0, width() - designSize_.width()), dy = std::max(0, height() - designSize_.height());
    MSFlexGrid1->setGeometry(designGrid_.adjusted(0, 0, dx, dy));
    // The order must match the list in the constructor, since designButtons_ is matched by index.
    const std::array<QPushButton*, 5> buttons{Command1, Command2, Command3, Command4, Command5};
    for (size_t k = 0; k < buttons.size(); ++k) buttons[k]->move(designButtons_[k] + QPoint(0, dy));
}

// Row 1 is table item 0. Rows that were never filled have no item, hence the null test.
QString FormHirosu::cell(int row, int column) const {
    const QTableWidgetItem* it = MSFlexGrid1->item(row - 1, column);
    return it ? it->text() : QString();
}

// The order matters: the size texts are put into the cells first, and FittingSizeTable is then
// read back from them, so it must run before any change of unit.
void FormHirosu::Form_Load() {
    shared::CentreOnScreen(this);
    MSFlexGrid1->setHorizontalHeaderLabels(
        QStringLiteral("階|No|種類|分類|  名    称|建具巾|建具高|内  法|  付  属  品").split(u'|'));
    for (int c = 0; c < Columns; ++c) MSFlexGrid1->setColumnWidth(c, platform::Px(ColumnWidth[c]));

    const auto names = schedules::ReadFittingNames(
        base::JoinPath(base::ProgramFolder(), QString::fromUtf8(names::FittingLib)));
    const std::vector<schedules::FittingRow> rows = schedules::ScanFittings(names);
    // A plan without fittings keeps the 15 empty rows of the design.
    if (!rows.empty()) MSFlexGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const schedules::FittingRow& f = rows[r];
        const QString cells[Columns] = {QString::number(f.floor),
                                        QString::number(f.no),
                                        f.kind,
                                        f.cls,
                                        f.name,
                                        schedules::SizeText(f.width, 0, true),
                                        schedules::SizeText(f.height, 0, true),
                                        schedules::SizeText(f.inner, 0, true),
                                        f.accessories};
        for (int c = 0; c < Columns; ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            it->setTextAlignment(ColumnAlign[c]);
            MSFlexGrid1->setItem(r, c, it);
        }
    }
    shared::WidenColumnsToCells(MSFlexGrid1);
    // Must agree with the mode 0 given to SizeText above, as the toggle steps on from it.
    UnitMode = 0;
    // The sizes in mm, read back from the size texts of the grid.
    FittingSizeTable.assign(MSFlexGrid1->rowCount(), {0, 0, 0});
    for (int r = 1; r <= MSFlexGrid1->rowCount(); ++r)
        for (int k = 0; k < 3; ++k) {
            // Keeps digits and points only: "1,820mm" becomes "1820", then 1820. A cell with no
            // digit counts as 0.
            QString digits;
            for (QChar ch : cell(r, 5 + k))
                if ((ch >= u'0' && ch <= u'9') || ch == u'.') digits += ch;
            FittingSizeTable[r - 1][k] = digits.isEmpty() ? 0 : base::Val(digits);
        }
    // The list file and the room-area schedule. A save that fails (a data
    // folder this user may only read, an index lock held past the wait) is
    // told with the error box, retried or let go: the list stays on the
    // screen, and no failure leaves the window's making.
    base::Trap trap;
    trap.step([&] { shared::SaveProjectFile(ProjectFilePath(QStringLiteral(".S3")), schedules::FittingListFile(rows)); });
    trap.step([] { schedules::RoomAreaSet(); });
}

// Every text is made anew from the mm value, never from the text shown. Read back from 6.0尺, a
// size of 1820 mm would have turned into 6.0 * 303 = 1818.
void FormHirosu::Command5_Click() {
    UnitMode = (UnitMode + 1) % 3;
    for (int r = 1; r <= MSFlexGrid1->rowCount(); ++r)
        for (int k = 0; k < 3; ++k) {
            QTableWidgetItem* it = MSFlexGrid1->item(r - 1, 5 + k);
            // The empty rows have no items yet; they get them here, with the alignment Form_Load
            // gives to filled cells.
            if (!it) {
                it = new QTableWidgetItem;
                it->setTextAlignment(ColumnAlign[5 + k]);
                MSFlexGrid1->setItem(r - 1, 5 + k, it);
            }
            it->setText(schedules::SizeText(FittingSizeTable[r - 1][k], UnitMode));
        }
    // The new texts may be wider than those the columns were fitted to.
    shared::WidenColumnsToCells(MSFlexGrid1);
    Command5->setText(schedules::UnitButtonCaption(UnitMode));
}

// Describes the list to PrintRuledList through two callbacks, one for the page head and one for a
// row. The text positions in both must be kept in step with each other, or headings and values
// drift apart.
void FormHirosu::Command2_Click() {
    shared::RuledList list;
    list.question = QStringLiteral("建具設定リストを印刷しますか。");
    list.caption = QStringLiteral("建具設定リストの印刷");
    list.rows = MSFlexGrid1->rowCount();
    list.frameWidth = 51;
    // Ten edges for the nine columns; the last one equals frameWidth.
    list.columns = {0.0, 1.5, 3.5, 10.5, 13.5, 22.5, 28.0, 33.0, 38.0, 51.0};
    list.head = [](shared::PrintColumns& out, int page) {
        // The doubled title fills text rows 0 and 1.
        out.printDoubled(QStringLiteral("     <<< 建具設定リスト >>>"));
        out.newLine();
        out.print(QStringLiteral("ﾌｧｲﾙ名[") + ProjectCode + QStringLiteral("] "));
        out.printAt(90, shared::PrintDate());
        out.newLine();
        out.printAt(95, QStringLiteral("Page ") + base::Str(page));
        out.newLine();
        out.newLine();
        out.print(QStringLiteral(" 階  No    種    類"));
        out.printAt(26, QStringLiteral("分類"));
        out.printAt(32, QStringLiteral(" 名    称"));
        out.printAt(54, QStringLiteral("建具巾"));
        out.printAt(66, QStringLiteral("建具高"));
        out.printAt(78, QStringLiteral("内法高"));
        out.printAt(94, QStringLiteral("付  属  品"));
        out.newLine();
    };
    // Reads the grid cells, so the printout has the unit on show. r goes straight to cell() and
    // must therefore count from 1.
    list.row = [this](shared::PrintColumns& out, int r) {
        const QString floor = cell(r, 0), no = cell(r, 1);
        out.print(QStringLiteral("  ") + floor.right(1));
        // Right-aligns the number by its length: "7" starts at 7 and "12" at 6, so both end in the
        // same place.
        out.printAt(8 - int(no.size()), no);
        out.print(QStringLiteral("  ") + cell(r, 2));
        out.printAt(26, cell(r, 3));
        out.printAt(32, cell(r, 4));
        // Sizes are placed by their right end, since their length changes with value and unit.
        out.printEndingAt(59, cell(r, 5));
        out.printEndingAt(71, cell(r, 6));
        out.printEndingAt(83, cell(r, 7));
        out.printAt(90, cell(r, 8));
    };
    shared::PrintRuledList(list);
}

void FormHirosu::Command3_Click() { platform::TextPrinter::Setup(this); }

void FormHirosu::Command4_Click() {
    const QString folder = FolderList(1);
    const auto chosen = platform::SaveFileDialog(this, QStringLiteral("ＣＳＶファイル  (*.csv)"),
                                                 base::JoinPath(folder, ProjectCode + QStringLiteral("TG.csv")),
                                                 QStringLiteral("ＣＳＶファイル出力"));
    if (!chosen) return;  // cancel: silent
    std::vector<schedules::GridRow> rows;
    // The values follow the member order of GridRow, where accessories come before sizes; that is
    // why column 8 stands ahead of the size entry. The sizes go in as mm and FittingCsv converts
    // them.
    for (int r = 1; r <= MSFlexGrid1->rowCount(); ++r)
        rows.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), cell(r, 8),
                        FittingSizeTable[r - 1]});
    QString failed;
    try {
        // Set before each write, so that the error box at the end names the file that was being
        // written.
        failed = *chosen;
        base::WriteFileAtomic(*chosen, schedules::FittingCsv(rows, UnitMode));
        // The project's room-area schedule: a regular file only (never a pipe
        // or device that would hold the export up), read whole.
        const QString schedule = ProjectFilePath(QStringLiteral(".S4"));
        QByteArray rooms;
        // A read error has its own message and ends the export here; otherwise the outer handler
        // would report it as a failed output. A missing schedule is no error: exists stays false
        // and rooms is empty.
        try {
            bool exists = false;
            const QByteArray bytes = base::ReadFileBytes(schedule, &exists);
            rooms = schedules::RoomAreaCsv(bytes, exists);
        } catch (const base::RunError&) {
            platform::MsgBox(QStringLiteral("室面積表ファイルを読み込めません。\n") + schedule, platform::MsgButtons::OK,
                             platform::MsgIcon::Exclamation, 1, QStringLiteral("ＣＳＶファイル出力"));
            return;
        }
        failed = base::JoinPath(folder, ProjectCode + QStringLiteral("RM.csv"));
        base::WriteFileAtomic(failed, rooms);
    } catch (const base::RunError&) {
        // The file that failed keeps its old contents (the write commits whole files only).
        platform::MsgBox(QStringLiteral("ファイルに出力できません。\n") + failed, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("ＣＳＶファイル出力"));
    }
}

}  // namespace design
