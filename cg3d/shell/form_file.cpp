/*
 * Lists the projects saved in a folder, a page of twelve at a time, and makes the chosen one the
 * program's current project. A new path in the folder list goes into the text box, and each change
 * of that box reads the index again through IdxRead. ChooserRow and ChooserPageStart are shared
 * program state: the first is a row on the screen, the second the number of records before the
 * page. The data folder and project code are set from the selection only in Command1_Click, and
 * closing passes through closeWindow, which also restores the menu entry.
 */
#include "cg3d/shell/form_file.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/run_error.h"
#include "cg3d/shell/mdihform.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "platform/busy.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/folder_chooser.h"
#include "shared/project/project_index.h"
#include "shared/routines.h"
#include "shared/ui/chooser_grid.h"
#include "shared/ui/dir_list.h"
#include "shared/ui/ui_helpers.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace cg3d {

namespace {

using shared::PlacedLabel;
using shared::SetBackColor;

using shared::chooser::Column;
// The code, module and date columns hold six capitals, "2010mm" and
// "2026/12/17" whole; the columns after them move right by what they gained.
// Each keeps a clear pixel between its text and the grid lines; the code
// column holds six of the widest capitals (the window is wider by what
// the columns gained).
const Column kColumns[8] = {{0, 495, Qt::AlignRight},      {480, 1095, Qt::AlignLeft},
                            {1560, 495, Qt::AlignCenter},  {2040, 870, Qt::AlignRight},
                            {2895, 1200, Qt::AlignCenter}, {4080, 255, Qt::AlignCenter},
                            {4320, 255, Qt::AlignCenter},  {4560, 255, Qt::AlignCenter}};

}  // namespace

FormFile::FormFile(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ファイル選択"));
    shared::MakeFixedToolWindow(this);
    platform::SizeTwips(this, 6945, 4125);
    SetBackColor(this, shared::chooser::FormColor);
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    const char* headers[8] = {"No.", "ﾌｧｲﾙ名", "階数", "ﾓｼﾞｭｰﾙ", "登録日付", "平面図", "屋根伏", "その他"};
    for (int c = 0; c < 8; ++c)
        Label1[size_t(c)] = shared::chooser::Header(this, QString::fromUtf8(headers[c]), kColumns[c], c >= 5, 360, 0);
    PlacedLabel(this, QStringLiteral("保存件数"), 1200, 60, 735, 255);
    Label18 = PlacedLabel(this, QString(), 1920, 60, 615, 255, Qt::AlignRight | Qt::AlignVCenter);
    PlacedLabel(this, QStringLiteral("件"), 2580, 60, 255, 255);
    for (int r = 0; r < Rows; ++r) {
        // Rows stand 240 apart but the labels are 255 high, so neighbouring borders overlap by 15
        // instead of showing a double line. Row 3 starts at 1320.
        const int top = 600 + 240 * r;
        // Only the code column is made of labels that take clicks; the other cells of the row are
        // for display.
        Label2[size_t(r)] = new platform::ClickLabel(this);
        platform::PlaceTwips(Label2[size_t(r)], kColumns[1].left, top, kColumns[1].width, 255);
        connect(Label2[size_t(r)], &platform::ClickLabel::Click, this, [this, r] { Label2_Click(r); });
        connect(Label2[size_t(r)], &platform::ClickLabel::DblClick, this, [this, r] {
            // The row must be selected first, because Command1_Click takes the project from
            // ChooserRow.
            Label2_Click(r);
            Command1_Click();
        });
        auto cell = [&](int c) { return shared::chooser::Cell(this, kColumns[c], top); };
        Label20[size_t(r)] = cell(0);
        Label3[size_t(r)] = cell(2);
        Label5[size_t(r)] = cell(3);
        Label6[size_t(r)] = cell(4);
        Label7[size_t(r)] = cell(5);
        Label8[size_t(r)] = cell(6);
        Label9[size_t(r)] = cell(7);
        // rowCells returns the stored pointers, so the eight labels of the row must exist by now.
        for (QLabel* c : rowCells(r)) c->setFrameShape(QFrame::Box);
        SetBackColor(Label20[size_t(r)], shared::chooser::HeaderColor);
    }
    Drive1 = new QPushButton(QStringLiteral("参照..."), this);
    platform::PlaceTwips(Drive1, 5325, 0, 1575, 300);
    connect(Drive1, &QPushButton::clicked, this, [this] {
        const QString chosen = platform::ChooseFolder(this, QStringLiteral("平面図データ保存場所"), Dir1->path());
        if (!chosen.isEmpty()) Drive1_Change(chosen);
    });
    Text1 = new QLineEdit(this);
    platform::PlaceTwips(Text1, 4845, 360, 2055, 270);
    // Typing and setText both arrive here, so a path from the folder list and one entered by hand
    // are listed in the same way.
    connect(Text1, &QLineEdit::textChanged, this, [this] { IdxRead(); });
    Dir1 = new shared::DirList(this);
    platform::PlaceTwips(Dir1, 4845, 720, 2055, 2820);
    // The separator matters: IdxRead lists nothing for a folder text that does not end with one.
    connect(Dir1, &shared::DirList::pathChanged, this,
            [this](const QString& p) { Text1->setText(shared::WithSeparator(p)); });

    // PlaceButtons fills the button members through these addresses, so the connections have to
    // follow it.
    const shared::chooser::Button buttons[] = {{&Command1, "選択", 120, 855},
                                               {&Command3, "<<前", 1080, 735},
                                               {&Command2, "次>>", 1920, 735},
                                               {&Command5, "中止", 3720, 855}};
    shared::chooser::PlaceButtons(this, buttons, 3600);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    Form_Load();
}

// The cells come in column order, matching kColumns from 0 to 7.
QList<QLabel*> FormFile::rowCells(int r) const {
    const size_t i = size_t(r);
    return {Label20[i], Label2[i], Label3[i], Label5[i], Label6[i], Label7[i], Label8[i], Label9[i]};
}

// Rows outside the table are ignored, so a ChooserRow left over in shared state cannot index past
// the labels here.
void FormFile::colourRow(int row, bool selected) {
    if (row < 0 || row >= Rows) return;
    shared::chooser::ColourRow(rowCells(row), selected);
}

// Starts from the current data folder, or from the program folder when none is set. The folder
// list and the text box are filled with their signals blocked, and the index is then read once at
// the end.
void FormFile::Form_Load() {
    shared::CentreOnScreen(this);
    base::Trap trap;
    trap.step([&] {
        QString folder = DataFolder();
        if (folder.isEmpty()) folder = base::ProgramFolder();
        // Without the block, setPath would fill Text1 through pathChanged and read the index while
        // ChooserPageStart still holds its old value.
        const QSignalBlocker block(Dir1);
        try {
            Dir1->setPath(base::NormalizeSeparators(folder));
        } catch (const base::RunError& e) {
            // Other errors go on to the enclosing trap; the program folder replaces only a folder
            // that was not found.
            if (e.number() != base::err::PathNotFound) throw;
            // A folder that is gone: the program folder.
            FolderList[1] = base::ProgramFolder();
            Dir1->setPath(base::ProgramFolder());
        }
    });
    {
        const QSignalBlocker block(Text1);
        Text1->setText(shared::WithSeparator(Dir1->path()));
    }
    // Going over the whole table clears old colouring and marks the remembered row in one pass.
    for (int r = 0; r < Rows; ++r) colourRow(r, r == ChooserRow);
    ChooserPageStart = 0;
    IdxRead();
}

// Empties the table before anything can fail, so an unfinished path or an unreadable index leaves
// blank rows and not those of the previous folder. The rows are then filled from the page that
// begins at ChooserPageStart.
void FormFile::IdxRead() {
    platform::BusyPointer busy;
    // Command2_Click reads the record count back from this label; while it is empty the count is 0
    // and paging forward only beeps.
    Label18->clear();
    for (int r = 0; r < Rows; ++r) {
        for (QLabel* c : rowCells(r)) c->clear();
        Label6[size_t(r)]->setText(QStringLiteral("/  /"));
    }
    // The folder box decides which index is listed; the data folder changes only on 選択.
    const QString folder = base::NormalizeSeparators(Text1->text());
    // Stops a path that is still being typed from being read: "C:/data" is passed over, "C:/data/"
    // is listed.
    if (!folder.endsWith(QLatin1Char('/'))) return;
    shared::IndexPage page;
    base::Trap trap;
    if (!trap.step([&] { page = shared::IdxList(folder, ChooserPageStart); })) return;
    Label18->setText(page.countText);
    for (int r = 0; r < Rows; ++r) {
        const shared::IndexRowCells& c = page.rows[size_t(r)];
        // A row without a number has no record. It stays blank except for the empty date pattern
        // set above.
        if (c.number.isEmpty()) continue;
        const size_t i = size_t(r);
        Label20[i]->setText(c.number);
        Label2[i]->setText(c.code);
        Label3[i]->setText(c.floors);
        Label5[i]->setText(c.module);
        Label6[i]->setText(c.date);
        Label7[i]->setText(c.cg3dMarks[0]);
        Label8[i]->setText(c.cg3dMarks[1]);
        Label9[i]->setText(c.cg3dMarks[2]);
    }
}

void FormFile::Label2_Click(int row) {
    // The old row loses its colour before ChooserRow changes, since its number is not kept
    // anywhere else. Clicking the selected row again simply colours it anew.
    colourRow(ChooserRow, false);
    ChooserRow = static_cast<int16_t>(row);
    colourRow(ChooserRow, true);
}

void FormFile::Command2_Click() {
    // The test is strict, so a full last page is not followed by an empty one. With 30 records the
    // start goes 0, 12, 24 and then beeps; with 24 records it stops at 12.
    if (base::Val(Label18->text()) > ChooserPageStart + 12) {
        ChooserPageStart += 12;
        IdxRead();
    } else {
        platform::Beep();
    }
}

void FormFile::Command3_Click() {
    if (ChooserPageStart == 0) {
        platform::Beep();
        return;
    }
    // The limit of 0 covers a start that is not a multiple of twelve: from 5 the page goes back to
    // 0.
    ChooserPageStart = std::max(0, ChooserPageStart - 12);
    IdxRead();
}

// Takes the project from the text shown in the selected row. ChooserRow is a screen position, so
// after paging the same row stands for another record. An empty row or a code that fails the check
// gives a message and leaves the window open with the project unchanged.
void FormFile::Command1_Click() {
    const QString code = shared::NulTrim(Label2[size_t(ChooserRow)]->text());
    if (code.isEmpty() || !base::IsValidProjectCode(code)) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("保存されている位置を選んで下さい。"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("ファイル選択"));
        return;
    }
    FolderList[1] = shared::WithSeparator(base::NormalizeSeparators(Text1->text()));
    ProjectCode = code;
    const QString module = Label5[size_t(ChooserRow)]->text();
    // The last two characters are the unit: "2010mm" becomes 2010.
    Model().ModuleSize = base::CInt(base::Val(module.left(module.size() - 2)));
    if (MDIHForm* main = MainForm()) main->Label2[0]->setText(ProjectCode);
    CurrentFloor = 1;
    // Reset only now, because the code and the module were read from the selected row above.
    ChooserRow = 0;
    closeWindow(QDialog::Accepted);
}

void FormFile::Command5_Click() { closeWindow(QDialog::Rejected); }

// QDialog calls this for Escape and for the window's close box, so both end like the cancel
// button.
void FormFile::reject() { Command5_Click(); }

// Calls QDialog::done directly, which does not come back through reject(), so the override above
// cannot loop. Form_Unload runs after the result is set, for a selection and a cancel alike.
void FormFile::closeWindow(int result) {
    QDialog::done(result);
    Form_Unload();
}

void FormFile::Form_Unload() {
    // CgMain sets 99 at start-up and CGopen leaves 7. In a state other than 99 the menu entry is
    // not touched.
    if (CgState == 99)
        if (MDIHForm* main = MainForm()) main->Fmenu3->setEnabled(true);
}

void FormFile::Drive1_Change(const QString& folder) {
    base::Trap trap;
    // Success brings the new path to Text1 through pathChanged, and that reads the index; no
    // separate call is needed.
    trap.step([&] { Dir1->setPath(folder); });
}

}  // namespace cg3d
