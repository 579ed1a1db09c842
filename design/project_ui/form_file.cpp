/*
 * Shows one page of a folder's project index as a grid, from which the user opens, deletes or
 * starts a project. The folder text box drives the listing: the browse button and the folder list
 * write into it, and its change signal re-reads the index and refills the rows. IdxList takes its
 * folder from the shared FolderList(1), so listing and deleting borrow that slot and put the
 * former value back, whereas opening or starting a project leaves the new folder there. Opening,
 * starting and cancelling close through closeWindow, which also gives the main window its commands
 * back.
 */
#include "design/project_ui/form_file.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/run_error.h"
#include "design/project/project_index.h"
#include "design/project_ui/dir_list.h"
#include "design/project_ui/form_kihon.h"
#include "design/project_ui/ui_helpers.h"
#include "design/shell/mdihform.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/modal.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/folder_chooser.h"
#include "shared/env_settings.h"
#include "shared/file_names.h"
#include "shared/routines.h"
#include "shared/ui/chooser_grid.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <optional>

namespace design {

using namespace project_ui;

namespace {

const QString Caption = QStringLiteral("ファイル選択");

}  // namespace

// Builds the controls first and calls Form_Load last, because loading writes Text1, whose change
// signal at once hides Dir1 and fills the row labels. All of these must exist by then.
FormFile::FormFile(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Caption);
    MakeFixedToolWindow(this);
    setWindowFlag(Qt::Tool, true);
    platform::SizeTwips(this, 7230, 4440);
    SetBackColor(this, shared::chooser::FormColor);
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    Drive1 = new QPushButton(QStringLiteral("参照..."), this);
    platform::PlaceTwips(Drive1, 0, 0, 1575, 300);
    connect(Drive1, &QPushButton::clicked, this, [this] {
        const QString chosen = platform::ChooseFolder(this, QStringLiteral("図面データ保存場所"),
                                               Dir1->path());
        if (!chosen.isEmpty()) Drive1_Change(chosen);
    });
    Text1 = new QLineEdit(this);
    platform::PlaceTwips(Text1, 1560, 0, 2415, 270);
    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });

    Label18 = PlacedLabel(this, QString(), 4200, 0, 615, 255, Qt::AlignRight | Qt::AlignVCenter);
    Label19 = PlacedLabel(this, QStringLiteral("件"), 4920, 0, 255, 255);

    // Column headers: (16) number, (0)..(4) code to date on one line; the
    // drawing columns stand upright above the rows.
    const auto& rowColumns = shared::chooser::ProjectColumns;
    static const char* const lineHeaders[] = {"ﾌｧｲﾙ名", "階数", "構造", "ﾓｼﾞｭｰﾙ", "登録日付"};
    static const char* const drawingHeaders[] = {"平面図", "屋根伏", "立面図", "展開図",
                                                 "外　観", "鳥瞰図", "内　観", "敷地図",
                                                 "配置図", "平詳細", "矩計図", "その他"};
    using shared::chooser::Header;
    Label1[16] = Header(this, QStringLiteral("No."), rowColumns[0], false, 600, 240);
    for (int i = 0; i < 5; ++i)
        Label1[i] = Header(this, QString::fromUtf8(lineHeaders[i]), rowColumns[i + 1], false, 600, 240);
    // The twelve drawing headers take Label1 indices 5 to 15 and then 17. Index 16 already holds
    // the number header, so the last one (j = 11) skips over it.
    for (int j = 0; j < 12; ++j)
        Label1[j < 11 ? j + 5 : 17] =
            Header(this, QString::fromUtf8(drawingHeaders[j]), rowColumns[j + 6], true, 600, 240);

    const QFont cellFont = platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 7.5);
    for (int r = 0; r < Rows; ++r) {
        // Rows are 240 twips apart but a code cell is 255 high, so neighbouring cells overlap by
        // 15 twips and their box frames share a line. Row 0 starts at 840, just below the headers
        // (600 + 240), and row 1 at 1080.
        const int top = 840 + 240 * r;
        Label2[r] = new platform::ClickLabel(this);
        platform::PlaceTwips(Label2[r], rowColumns[1].left, top, rowColumns[1].width, 255);
        Label2[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(Label2[r], &platform::ClickLabel::Click, this, [this, r] { Label2_Click(r); });
        connect(Label2[r], &platform::ClickLabel::DblClick, this, [this, r] { Label2_DblClick(r); });
        // One entry for each of the 18 grid columns, from left to right, matching ProjectColumns.
        // The code column is null because its clickable label was made above. The order must agree
        // with rowCells and with the marks in IdxList, or texts land under the wrong header.
        std::array<QLabel*, Rows>* arrays[] = {&Label20, nullptr,   &Label3,  &Label4,  &Label5,
                                               &Label6,  &Label7,   &Label8,  &Label9,  &Label10,
                                               &Label11, &Label12,  &Label13, &Label14, &Label15,
                                               &Label21, &Label22,  &Label17};
        for (int c = 0; c < 18; ++c) {
            if (!arrays[c]) continue;
            (*arrays[c])[r] = shared::chooser::Cell(this, rowColumns[c], top);
        }
        // rowCells reads all 18 labels of the row, so this can only run once the column loop has
        // made them.
        for (QLabel* cell : rowCells(r)) {
            cell->setFrameShape(QFrame::Box);
            cell->setMargin(0);
            cell->setFont(cellFont);
        }
        SetBackColor(Label20[r], shared::chooser::HeaderColor);
    }

    Dir1 = new DirList(this);
    // Same left edge and width as Text1, so the list opens below it like a drop-down, covering
    // part of the grid. It stays hidden until Text1 is clicked.
    platform::PlaceTwips(Dir1, 1560, 360, 2415, 3030);
    Dir1->hide();
    Dir1->installEventFilter(this);
    connect(Dir1, &DirList::mouseReleased, this, [this] { Dir1_MouseUp(); });

    // The table holds the addresses of the button members. They are set by PlaceButtons, so the
    // fonts and click connections must come after that call.
    const shared::chooser::Button buttons[] = {
        {&Command1, "選　択", 195, 1215},   {&Command3, "前ページ", 1515, 975},
        {&Command2, "次ページ", 2595, 975}, {&Command4, "新規作成", 3675, 1215},
        {&Command5, "中　止", 4995, 975},   {&Command6, "一括削除", 6075, 975}};
    shared::chooser::PlaceButtons(this, buttons, 3840);
    const QFont bold = platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true);
    Command1->setFont(bold);
    Command4->setFont(bold);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });

    Form_Load();
}

QList<QLabel*> FormFile::rowCells(int r) const {
    return {Label20[r], Label2[r], Label3[r],  Label4[r],  Label5[r],  Label6[r],
            Label7[r],  Label8[r], Label9[r],  Label10[r], Label11[r], Label12[r],
            Label13[r], Label14[r], Label15[r], Label21[r], Label22[r], Label17[r]};
}

// Colours the whole row, so the selection shows across all its cells and not just on the code that
// was clicked.
void FormFile::colourRow(int row, bool selected) { shared::chooser::ColourRow(rowCells(row), selected); }

void FormFile::emptyRow(int row) {
    for (QLabel* cell : rowCells(row)) cell->clear();
}

// Starts at the first page in the folder held by FolderList(1), or in the program folder when that
// is empty. Only a missing path is handled here; other errors go on to the trap.
void FormFile::Form_Load() {
    pageStart_ = 0;
    CentreOnScreen(this, 800);
    base::Trap trap;
    trap.step([&] {
        QString folder = FolderList(1);
        if (folder.isEmpty()) folder = ProgramFolder();
        try {
            Dir1->setPath(folder);
        } catch (const base::RunError& e) {
            if (e.number() != base::err::PathNotFound) throw;
            // A data folder that no longer exists: fall back to the program folder.
            FolderList(1) = ProgramFolder();
            Dir1->setPath(ProgramFolder());
        }
    });
    if (trap.left()) return;
    Text1->setText(WithSeparator(Dir1->path()));
    for (int r = 0; r < Rows; ++r) colourRow(r, r == selectedRow_);
    // Setting the text above lists the folder through textChanged, but Qt sends that signal only
    // when the text differs. This call covers a text that stayed the same.
    IdxRead();
}

// Has an effect only in edit mode 99, where it enables the main window's project commands and
// shows its start panel. Without a main window it does nothing.
void FormFile::Form_Unload() {
    if (EditMode != 99) return;
    MDIHForm* main = MainForm();
    if (!main) return;
    main->SetProjectEntriesEnabled(true);
    if (main->Fmenu15) main->Fmenu15->setEnabled(true);
    if (main->Fmenu16) main->Fmenu16->setEnabled(true);
    main->ShowStartPanel(true);
}

// Ends the dialog before the main window is restored. The form object is still in use afterwards:
// callers go on to refresh the main window or open the next dialog.
void FormFile::closeWindow(int result) {
    QDialog::done(result);
    Form_Unload();
}

// Blanks the grid before listing, so a folder without an index shows empty rows with a bare date
// pattern instead of the former folder's projects.
void FormFile::IdxRead() {
    platform::BusyPointer busy;
    Label18->clear();
    for (int r = 0; r < Rows; ++r) {
        emptyRow(r);
        Label6[r]->setText(QStringLiteral("/  /"));
    }
    const QString former = FolderList(1);
    FolderList(1) = Text1->text();
    IdxList();
    // IdxList runs its read under its own trap, so an error there still leads back here and the
    // open project's folder is restored.
    FolderList(1) = former;
}

void FormFile::IdxList() {
    // The index read is the folder text followed by the index file name, so
    // a folder text without its final separator names no index.
    const QString folder = base::NormalizeSeparators(FolderList(1));
    // While a path is being typed, "C:/data" therefore lists nothing and "C:/data/" is read.
    if (!folder.endsWith(u'/')) return;
    IndexPage page;
    base::Trap trap;
    // The design:: prefix is needed: inside the class, the plain name would find this method
    // instead of the function that reads the index.
    if (!trap.step([&] { page = design::IdxList(folder, pageStart_); })) return;
    if (page.countText.isEmpty()) return;  // no index: the rows stay as they are
    Label18->setText(page.countText);
    for (int r = 0; r < Rows; ++r) {
        emptyRow(r);
        const IndexRowCells& c = page.rows[r];
        // A row past the last entry stays wholly blank, since emptyRow has also removed the date
        // pattern.
        if (c.number.isEmpty()) continue;
        Label20[r]->setText(c.number);
        Label2[r]->setText(c.code);
        Label3[r]->setText(c.floors);
        Label4[r]->setText(c.structure);
        Label5[r]->setText(c.module);
        Label6[r]->setText(c.date);
        const std::array<QLabel*, IndexMarkColumns> marks = {
            Label7[r],  Label8[r],  Label9[r],  Label10[r], Label11[r], Label12[r],
            Label13[r], Label14[r], Label15[r], Label21[r], Label22[r], Label17[r]};
        for (int m = 0; m < IndexMarkColumns; ++m) marks[m]->setText(c.marks[m]);
    }
}

// Lists the current page without blanking the grid first, for paging. The optional keeps the busy
// pointer alive until the method returns, which a pointer declared inside the if would not do.
void FormFile::listWithFolderText(bool hourglass) {
    std::optional<platform::BusyPointer> busy;
    if (hourglass) busy.emplace();
    const QString former = FolderList(1);
    FolderList(1) = Text1->text();
    IdxList();
    FolderList(1) = former;
}

// The old row must lose its colour before selectedRow_ changes. The selection is a screen row, not
// a project: after paging, the same row stays selected but stands for another entry.
void FormFile::Label2_Click(int row) {
    colourRow(selectedRow_, false);
    selectedRow_ = row;
    colourRow(selectedRow_, true);
}

void FormFile::Label2_DblClick(int row) {
    Label2_Click(row);
    Command1_Click();
}

void FormFile::Command2_Click() {
    // Label18 holds the total count. On the first page, 12 projects give 0 + 12 < 12, which is
    // false, so it beeps; with 13 the page moves on to start at 12.
    if (pageStart_ + 12 < base::Val(Label18->text())) {
        pageStart_ += 12;
        listWithFolderText(true);
    } else {
        platform::Beep();
    }
}

void FormFile::Command3_Click() {
    if (pageStart_ > 0) {
        pageStart_ = std::max(0, pageStart_ - 12);
        listWithFolderText(false);
    } else {
        platform::Beep();
    }
}

// Opens the selected project: the shared folder, code, module and floor count are set from the
// row, and the drawing state is reset so that nothing carries over from the project open before.
void FormFile::Command1_Click() {
    const QString cell = Label2[selectedRow_]->text();
    const QString code = shared::NulTrim(cell);
    if (code.isEmpty() || !base::IsValidProjectCode(code)) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("保存されている位置を選んで下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
        return;
    }
    FolderList(1) = Text1->text();
    ProjectCode = code;
    const QString module = Label5[selectedRow_]->text();
    // Drops the last two characters as the unit, so "910mm" gives 910. For an empty cell the count
    // is negative, and left() then returns the whole, empty string.
    ModuleSize = base::CInt(base::Val(module.left(module.size() - 2)));
    // The project's own floor count, as its entry lists it (the plan keeps
    // a count raised to 3).
    const int floors = base::CInt(base::Val(Label3[selectedRow_]->text()));
    // A count from 1 to 5 is kept; anything else, such as 6 or a blank cell, becomes 0.
    ProjectFloorCount = static_cast<int16_t>(floors >= 1 && floors <= 5 ? floors : 0);
    DrawingKind = 0;
    PickState.pickStep = 0;
    CurrentFloor = 1;
    MDIHForm* main = MainForm();
    if (main) {
        main->RefreshProjectReadouts();
        main->SetReadout(5, QString());
    }
    closeWindow(QDialog::Accepted);
    if (main) main->RefreshProjectLabel();
}

// Clears ProjectCode before the basic settings open, so a code found there afterwards means a
// project was made. If none was open before, there is nothing to put back and the chosen folder
// and module stay set.
void FormFile::Command4_Click() {
    // The project open until now, put back when the new one is not made.
    const QString keptCode = ProjectCode;
    const QString keptFolder = FolderList(1);
    const int16_t keptModule = ModuleSize;
    const auto keptSettings = ProjectSettings;
    shared::EnvSettings env;
    base::Trap trap;
    trap.step([&] { env = shared::ReadEnvSettings(); });
    ModuleSize = static_cast<int16_t>(shared::NewProjectModule(env));
    FolderList(1) = Text1->text();
    ProjectCode.clear();
    closeWindow(QDialog::Accepted);
    // This dialog is already closed, so the next one is given its parent as owner.
    FormKihon kihon(parentWidget());
    platform::ShowModal(kihon);
    if (!ProjectCode.isEmpty() || keptCode.isEmpty()) return;
    // 中止 in the basic settings: the main window still shows the project
    // that was open, so that project stays open, settings and all, and its
    // commands are on again.
    ProjectCode = keptCode;
    FolderList(1) = keptFolder;
    ModuleSize = keptModule;
    ProjectSettings = keptSettings;
    if (EditMode != 99) return;
    if (MDIHForm* main = MainForm()) {
        main->RefreshProjectReadouts();
        main->RefreshProjectLabel();
        main->SetProjectEntriesEnabled(true);
    }
}

// Closes only while some project is open; otherwise the user has to pick or create one first.
void FormFile::Command5_Click() {
    if (!ProjectCode.isEmpty()) {
        closeWindow(QDialog::Rejected);
        return;
    }
    platform::Beep();
    platform::MsgBox(QStringLiteral("ﾌｧｲﾙを指定するか新規作成を選んで下さい。"),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
}

// Qt sends Esc and the title bar's close button here, so they follow the same rule as the cancel
// button.
void FormFile::reject() { Command5_Click(); }

// Deletes every file of the selected project after a confirmation. Unlike opening, it checks only
// for an empty cell at first; an invalid code is refused inside the trapped step.
void FormFile::Command6_Click() {
    const QString cell = Label2[selectedRow_]->text();
    const QString code = shared::NulTrim(cell);
    if (code.isEmpty()) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("保存されている位置を選んで下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
        return;
    }
    platform::Beep();
    if (platform::MsgBox(cell + QStringLiteral("の全てを削除します。"),
                         platform::MsgButtons::OKCancel, platform::MsgIcon::None, 1,
                         QStringLiteral("ファイル一括削除")) != platform::MsgResult::OK)
        return;
    // The chosen folder and code stand in the shared state only during the deletion and the new
    // listing. Both steps are trapped, so the open project's values are put back after an error
    // too.
    const QString keptFolder = FolderList(1);
    const QString keptCode = ProjectCode;
    FolderList(1) = Text1->text();
    ProjectCode = code;
    base::Trap trap;
    trap.step([&] {
        // Only a valid code names files; anything else is refused before a path is built.
        if (!DeleteProjectFiles(base::NormalizeSeparators(FolderList(1)), code))
            base::Raise(base::err::BadFileName, code);
    });
    trap.step([&] { IdxList(); });
    FolderList(1) = keptFolder;
    ProjectCode = keptCode;
}

void FormFile::Text1_Change() {
    Dir1->hide();
    IdxRead();
}

void FormFile::Text1_Click() {
    if (!Dir1->isHidden()) {
        Dir1->hide();
    } else {
        Dir1->show();
        Dir1->raise();
    }
}

// 参照 chooses the folder whole (where a drive list chose only the drive), so
// the folder list is not dropped down over the grid after it: it would show
// the chosen folder's subfolders, or only "..", with nothing left to choose.
void FormFile::Drive1_Change(const QString& folder) {
    base::Trap trap;
    // If the folder cannot be set, Text1 and the grid keep showing the former one.
    if (!trap.step([&] { Dir1->setPath(folder); })) return;
    Text1->setText(WithSeparator(Dir1->path()));
}

void FormFile::Dir1_LostFocus() { Dir1->hide(); }

// A new folder changes the text, which hides the list and reads the index. Releasing the mouse on
// the same folder changes nothing, so the list stays open.
void FormFile::Dir1_MouseUp() { Text1->setText(WithSeparator(Dir1->path())); }

bool FormFile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress) Text1_Click();
    if (watched == Dir1 && event->type() == QEvent::FocusOut) Dir1_LostFocus();
    // Both events are only observed and then passed on, so the text box still places its cursor
    // and the list still handles its loss of focus.
    return QDialog::eventFilter(watched, event);
}

}  // namespace design
