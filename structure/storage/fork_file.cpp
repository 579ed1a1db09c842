/*
 * Shows a folder's project index twelve rows a page, and makes the picked project current or
 * deletes its structural files. The text of Text1 drives the listing: a changed text, typed or set
 * from a folder picker, runs Text1_Change, IdxRead, listWithFolderText and the member KozoIdxList,
 * which fills the cells. The folder is handed down through the shared StructStringTable(1),
 * borrowed for a listing or deletion and put back afterwards; Command1_Click alone leaves the new
 * folder there, together with the project code and module. The cells are also the data: the
 * commands read the code, module and count back from the labels. Both ways of closing end in
 * closeWindow, which gives the main window its menus back.
 */
#include "structure/storage/fork_file.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/run_error.h"
#include "platform/busy.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/folder_chooser.h"
#include "shared/ui/chooser_grid.h"
#include "shared/ui/dir_list.h"
#include "shared/ui/ui_helpers.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace structure {

namespace {

using shared::PlacedLabel;
using shared::SetBackColor;

const QString Caption = QStringLiteral("ファイル選択");
const auto& kColumns = shared::chooser::ProjectColumns;  // the first sixteen

}  // namespace

ForkFile::ForkFile(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Caption);
    shared::MakeFixedToolWindow(this);
    setWindowFlag(Qt::Tool, true);
    platform::SizeTwips(this, 6675, 4440);
    SetBackColor(this, shared::chooser::FormColor);
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    Drive1 = new QPushButton(QStringLiteral("参照..."), this);
    platform::PlaceTwips(Drive1, 0, 0, 1575, 300);
    connect(Drive1, &QPushButton::clicked, this, [this] {
        const QString chosen = platform::ChooseFolder(this, QStringLiteral("図面データ保存場所"), Dir1->path());
        // An empty answer leaves the folder and the listing as they are.
        if (!chosen.isEmpty()) Drive1_Change(chosen);
    });
    Text1 = new QLineEdit(this);
    platform::PlaceTwips(Text1, 1560, 0, 2415, 270);
    Text1->installEventFilter(this);
    // textChanged also fires for setText, so the folder pickers need only set the text to get a
    // new listing.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    Label18 = PlacedLabel(this, QString(), 4200, 0, 615, 255, Qt::AlignRight | Qt::AlignVCenter);
    Label19 = PlacedLabel(this, QStringLiteral("件"), 4920, 0, 255, 255);

    static const char* const headers[16] = {"No.",    "ﾌｧｲﾙ名", "階数",   "構造",   "ﾓｼﾞｭｰﾙ", "登録日付",
                                            "平面図", "屋根伏", "基礎図", "土台伏", "柱　伏", "小屋伏",
                                            "電気設", "給排水", "数　量", "その他"};
    for (int c = 0; c < 16; ++c)
        Header[c] = shared::chooser::Header(this, QString::fromUtf8(headers[c]), kColumns[c], c >= 6, 600, 240);
    const QFont cellFont = platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 7.5);
    for (int r = 0; r < Rows; ++r) {
        // Rows are 240 twips apart while the code cells are 255 high, so the frames of neighbours
        // overlap by 15. The last row starts at 840 + 240 * 11 = 3480 and ends at 3735, above the
        // buttons at 3840.
        const int top = 840 + 240 * r;
        Label2[r] = new platform::ClickLabel(this);
        platform::PlaceTwips(Label2[r], kColumns[1].left, top, kColumns[1].width, 255);
        Label2[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(Label2[r], &platform::ClickLabel::Click, this, [this, r] { Label2_Click(r); });
        connect(Label2[r], &platform::ClickLabel::DblClick, this, [this, r] {
            // The row is selected first because Command1_Click works on selectedRow_ and takes no
            // row of its own.
            Label2_Click(r);
            Command1_Click();
        });
        auto cell = [&](int c) { return shared::chooser::Cell(this, kColumns[c], top); };
        Label20[r] = cell(0);
        Label3[r] = cell(2);
        Label4[r] = cell(3);
        Label5[r] = cell(4);
        Label6[r] = cell(5);
        for (int f = 0; f < ChooserFlagColumns; ++f) Flags[f][r] = cell(6 + f);
        // rowCells reads the label arrays, so this loop must come after all sixteen cells of the
        // row have been created.
        for (QLabel* c : rowCells(r)) {
            c->setFrameShape(QFrame::Box);
            c->setMargin(0);
            c->setFont(cellFont);
        }
        SetBackColor(Label20[r], shared::chooser::HeaderColor);
    }

    Dir1 = new shared::DirList(this);
    platform::PlaceTwips(Dir1, 1560, 360, 2415, 3030);
    Dir1->hide();
    Dir1->installEventFilter(this);
    // Setting the text is enough: Text1_Change then hides this list and reads the index of the new
    // folder.
    connect(Dir1, &shared::DirList::mouseReleased, this,
            [this] { Text1->setText(shared::WithSeparator(Dir1->path())); });

    const shared::chooser::Button buttons[] = {{&Command1, "選　択", 195, 1095},   {&Command3, "前ページ", 1515, 975},
                                               {&Command2, "次ページ", 2715, 975}, {&Command5, "中　止", 4035, 1095},
                                               {&Command6, "一括削除", 5355, 1095}};
    shared::chooser::PlaceButtons(this, buttons, 3840);
    Command1->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });

    // Comes last because it writes to the labels, the folder text and the directory list made
    // above.
    Form_Load();
}

QList<QLabel*> ForkFile::rowCells(int r) const {
    QList<QLabel*> cells = {Label20[r], Label2[r], Label3[r], Label4[r], Label5[r], Label6[r]};
    for (int f = 0; f < ChooserFlagColumns; ++f) cells << Flags[f][r];
    return cells;
}

void ForkFile::colourRow(int row, bool selected) { shared::chooser::ColourRow(rowCells(row), selected); }

void ForkFile::emptyRow(int row) {
    for (QLabel* cell : rowCells(row)) cell->clear();
}

void ForkFile::Form_Load() {
    shared::CentreOnScreen(this, 800);
    pageOffset_ = 0;
    selectedRow_ = 0;
    base::Trap trap;
    trap.step([&] {
        QString folder = DataFolder();
        if (folder.isEmpty()) folder = base::ProgramFolder();
        try {
            Dir1->setPath(folder);
        } catch (const base::RunError& e) {
            // Only a missing folder is replaced by the program folder; other errors go on to the
            // trap.
            if (e.number() != base::err::PathNotFound) throw;
            Dir1->setPath(base::ProgramFolder());  // a folder that is gone: the program folder
        }
    });
    {
        // With its signal live, the new text would run IdxRead through Text1_Change, and the call
        // at the end of this method would then list the folder a second time.
        const QSignalBlocker block(Text1);
        Text1->setText(shared::WithSeparator(Dir1->path()));
    }
    for (int r = 0; r < Rows; ++r) colourRow(r, r == selectedRow_);
    // The top menus stay disabled while the dialog is open; Form_Unload sets them again through
    // SetProjectMenus.
    if (MDIKForm* main = MainForm()) main->SetTopMenusEnabled(false);
    Dir1->hide();
    IdxRead();
}

void ForkFile::Form_Unload() {
    if (MDIKForm* main = MainForm()) {
        main->SetProjectMenus();
        main->activateWindow();
    }
}

// Calls QDialog::done directly and then Form_Unload, so a new way of closing must come through
// here or the main window's menus stay disabled.
void ForkFile::closeWindow(int result) {
    QDialog::done(result);
    Form_Unload();
}

// Blanks the count and the rows before listing, because KozoIdxList leaves the cells alone when it
// finds no index. Without this the projects of the former folder would stay on show under the new
// folder text. The page buttons skip this step and call listWithFolderText directly.
void ForkFile::IdxRead() {
    Label18->clear();
    for (int r = 0; r < Rows; ++r) {
        emptyRow(r);
        Label6[r]->setText(QStringLiteral("/  /"));
    }
    listWithFolderText();
}

void ForkFile::listWithFolderText() {
    platform::BusyPointer busy;
    // Looking through a folder must not change the program's data folder, so the table holds the
    // typed text only during the call.
    const QString former = StructStringTable(1);
    StructStringTable(1) = Text1->text();
    KozoIdxList();
    StructStringTable(1) = former;
}

void ForkFile::KozoIdxList() {
    const QString folder = base::NormalizeSeparators(DataFolder());
    // This runs at each change of the text, so a path without its closing separator is taken as
    // unfinished and nothing is listed.
    if (!folder.endsWith(u'/')) return;
    KozoPage page;
    base::Trap trap;
    // The qualified name is needed: inside the class the plain name means this member, which hides
    // the function of the namespace that reads the index.
    if (!trap.step([&] { page = structure::KozoIdxList(folder, pageOffset_); })) return;
    if (!page.hasIndex) return;  // no index: the rows stay as they are
    Label18->setText(QString::number(page.count));
    for (int r = 0; r < Rows; ++r) {
        emptyRow(r);
        const KozoRowCells& c = page.rows[r];
        // Rows past the last project come back without a number and stay blank.
        if (c.number.isEmpty()) continue;
        Label20[r]->setText(c.number);
        Label2[r]->setText(c.code);
        Label3[r]->setText(c.floors);
        Label4[r]->setText(c.structure);
        Label5[r]->setText(c.module);
        Label6[r]->setText(c.date);
        for (int f = 0; f < ChooserFlagColumns; ++f) Flags[f][r]->setText(c.flags[f]);
    }
}

void ForkFile::Label2_Click(int row) {
    colourRow(selectedRow_, false);
    selectedRow_ = row;
    colourRow(selectedRow_, true);
}

void ForkFile::Command2_Click() {
    // The next page opens only if it has at least one project. With 30 projects the offset goes 0,
    // 12, 24 and then stops, as 24 + 12 is not below 30; with 24 projects it stops at 12, so no
    // empty page appears.
    if (pageOffset_ + 12 < base::Val(Label18->text())) {
        pageOffset_ += 12;
        listWithFolderText();
    } else {
        platform::Beep();
    }
}

void ForkFile::Command3_Click() {
    if (pageOffset_ > 0) {
        pageOffset_ = std::max(0, pageOffset_ - 12);
        listWithFolderText();
    } else {
        platform::Beep();
    }
}

void ForkFile::warnNoRow() {
    platform::Beep();
    platform::MsgBox(QStringLiteral("保存されている位置を選んで下さい。"), platform::MsgButtons::OK,
                     platform::MsgIcon::Exclamation, 1, Caption);
}

// Takes over the selected project. An empty or invalid code gives a warning and returns before any
// shared state is touched, so the program keeps its former project and the dialog stays open.
void ForkFile::Command1_Click() {
    const QString code = Label2[selectedRow_]->text();
    if (code.isEmpty() || !base::IsValidProjectCode(code)) return warnNoRow();
    StructStringTable(1) = Text1->text();
    ProjectCode = code;
    const QString module = Label5[selectedRow_]->text();
    // The cell holds the module with its unit, so the last two characters are cut off: "910mm"
    // becomes 910.
    ModuleSize = base::CInt(base::Val(module.left(module.size() - 2)));
    if (MDIKForm* main = MainForm()) {
        main->Label2[0]->setText(ProjectCode);
        main->Label2[1]->setText(QString::number(ModuleSize));
        main->Label2[5]->clear();
    }
    // Request 0 is the one for which KozoLoad opens the plan only, so no drawing of the former
    // project stays requested.
    StructFileRequest = 0;
    StructToolCode.step = 0;
    CurrentFloor = 1;
    closeWindow(QDialog::Accepted);
}

void ForkFile::Command5_Click() { closeWindow(QDialog::Rejected); }

// Qt calls this for the Escape key and the window's close button; passing it on makes them run
// Form_Unload like the cancel button.
void ForkFile::reject() { Command5_Click(); }

void ForkFile::Command6_Click() {
    const QString code = Label2[selectedRow_]->text();
    if (code.isEmpty()) return warnNoRow();
    platform::Beep();
    if (platform::MsgBox(code + QStringLiteral("の構造図全てを削除します。"), platform::MsgButtons::OKCancel,
                         platform::MsgIcon::None, 1, QStringLiteral("ファイル一括削除")) != platform::MsgResult::OK)
        return;
    // The deletion works on the folder and project shown here, so the program's own are kept and
    // put back at the end, whichever project was deleted.
    const QString keptFolder = StructStringTable(1);
    const QString keptCode = ProjectCode;
    StructStringTable(1) = Text1->text();
    ProjectCode = code;
    base::Trap trap;
    trap.step([&] {
        // Only a valid code names files; anything else is refused before a path is built.
        if (!DeleteStructFiles(base::NormalizeSeparators(DataFolder()), code))
            base::Raise(base::err::BadFileName, code);
    });
    // Lists again so that the flag cells show the index after the deletion. It must run before the
    // folder is put back, since the listing reads it from StructStringTable(1).
    trap.step([&] { KozoIdxList(); });
    StructStringTable(1) = keptFolder;
    ProjectCode = keptCode;
}

void ForkFile::Text1_Change() {
    Dir1->hide();
    IdxRead();
}

void ForkFile::Drive1_Change(const QString& folder) {
    base::Trap trap;
    // A folder that cannot be set leaves the text, and with it the listing, unchanged.
    if (!trap.step([&] { Dir1->setPath(folder); })) return;
    Text1->setText(shared::WithSeparator(Dir1->path()));
}

bool ForkFile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress) {
        if (Dir1->isHidden()) {
            Dir1->show();
            // The list lies over the rows, so it is raised above the other child widgets.
            Dir1->raise();
        } else {
            Dir1->hide();
        }
    }
    if (watched == Dir1 && event->type() == QEvent::FocusOut) Dir1->hide();
    // The event is passed on to the base class rather than swallowed, so a click that opens the
    // list still reaches the text field.
    return QDialog::eventFilter(watched, event);
}

// Returns no result: a caller sees the choice in ProjectCode, ModuleSize and StructStringTable(1),
// which a cancelled dialog leaves alone.
void ShowForkFile(QWidget* parent) {
    ForkFile dialog(parent);
    platform::ShowModal(dialog);
}

}  // namespace structure
