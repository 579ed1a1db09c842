/*
 * Lets the user edit the environment settings file and writes it back. Form_Load reads the file
 * into loaded_, StructEnvValue turns the stored lines into values fit to show, and Command1_Click
 * lays the widgets' texts over a copy of loaded_ and writes that. The folder list, the option
 * buttons and the folder boxes work as a group: the selected option decides which box a picked
 * folder goes to. The main window is disabled on loading and enabled again by Form_Unload, which
 * hangs on the finished signal.
 */
#include "structure/shell/fork_prset.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/focus_validator.h"
#include "platform/ui/folder_chooser.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"
#include "shared/file_names.h"
#include "shared/ui/dir_list.h"
#include "shared/ui/plotter_choices.h"
#include "shared/ui/ui_helpers.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace structure {

namespace env = shared::env;
using shared::PlacedLabel;
using shared::SetBackColor;

namespace {

const QColor FormColor(222, 222, 222);
const QColor FrameColor(206, 255, 206);
const QColor ComFrameColor(206, 206, 255);

// Empty before the first dialog and again once Qt has deleted one, as a QPointer clears itself;
// ShowForkPRset relies on this test.
QPointer<ForkPRset>& TheDialog() {
    static QPointer<ForkPRset> dialog;
    return dialog;
}

// Two lines are tested by name and any other gets the BMP folder, so callers may pass only the
// three folder lines.
QString FolderDefault(int line) {
    const char* name = line == env::DataFolder ? names::StructureDefaultDataFolder
                       : line == env::DxfFolder ? names::DefaultDxfFolder
                                                : names::DefaultBmpFolder;
    return base::ProgramFolder() + QString::fromUtf8(name) + QLatin1Char('/');
}

}  // namespace

// Repairs only what is shown; the file changes when Command1_Click writes the boxes back. A stored
// data folder of "data", a relative path, gives the program folder plus the default data folder
// and a slash.
QString StructEnvValue(int line, const QString& stored) {
    // A line the file lacks or holds unknown shows this program's own preset.
    const auto preset = [line] { return shared::EnvPreset(line, shared::EnvPresets::Structural); };
    switch (line) {
    case env::DataFolder:
    case env::DxfFolder:
    case env::BmpFolder: {
        // Separators are made uniform before the tests, so that the single check for "//" also
        // catches a share written with backslashes.
        const QString normal = base::NormalizeSeparators(stored);
        // Not a folder of this system: empty, relative, or a shared folder
        // ("\\server\share\").
        if (normal.isEmpty() || !base::IsAbsolutePath(normal) || normal.startsWith(QLatin1String("//")))
            return FolderDefault(line);
        return base::WithTrailingSlash(normal);
    }
    case env::Port: {
        const QString port = shared::RepairPort(stored);
        // A wrong prefix gives this dialog's own port.
        const QString head = (stored + QStringLiteral("    ")).left(3);
        if (head != QLatin1String("COM") && head != QLatin1String("LPT")) return preset();
        return port;
    }
    case env::Module: return shared::ValidModule(stored) ? stored : preset();
    default:
        // These lines hold one entry of a fixed list, and the stored text must equal an entry
        // exactly to be kept.
        if (line > env::Port && line < env::Module)
            return shared::EnvChoices(line).contains(stored) ? stored : preset();
        return stored;
    }
}

ForkPRset::ForkPRset(QWidget* parent) : QDialog(parent) {
    if (!TheDialog()) TheDialog() = this;
    setWindowTitle(QStringLiteral("環境設定"));
    // With CustomizeWindowHint Qt gives just the hints listed, so the title bar has no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::SizeTwips(this, 6840, 5445);
    SetBackColor(this, FormColor);
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    Frame2 = new QGroupBox(QStringLiteral("データ設定"), this);
    platform::PlaceTwips(Frame2, 120, 60, 6600, 2400);
    Option1 = new QRadioButton(QStringLiteral("作図データ保存場所"), Frame2);
    Option2 = new QRadioButton(QStringLiteral("DXF･SXFファイル保存場所"), Frame2);
    Option3 = new QRadioButton(QStringLiteral("ＢＭＰファィル保存場所"), Frame2);
    Text1 = new QLineEdit(Frame2);
    Text2 = new QLineEdit(Frame2);
    Text3 = new QLineEdit(Frame2);
    Options = new platform::OptionGroup(this);
    const std::array<QRadioButton*, 3> options = {Option1, Option2, Option3};
    const std::array<QLineEdit*, 3> boxes = {Text1, Text2, Text3};
    for (int i = 0; i < 3; ++i) {
        platform::PlaceTwips(options[i], 120, 240 + 330 * i, 2535, 300);
        platform::PlaceTwips(boxes[i], 2670, 240 + 330 * i, 3810, 300);
        boxes[i]->setReadOnly(true);  // the folders come only from the folder list
        // Numbers start at 1 and must agree with folderBox, which maps 1, 2, 3 to Text1, Text2,
        // Text3.
        Options->add(i + 1, options[i]);
        SetBackColor(options[i], FrameColor);
    }
    connect(Options, &platform::OptionGroup::Click, this, [this](int i) { Option_Click(i); });
    Drive1 = new QPushButton(QStringLiteral("参照..."), Frame2);
    platform::PlaceTwips(Drive1, 120, 1260, 1500, 300);
    // A push button in a QDialog is auto-default from the start, and Enter in a field could press
    // it; 設定 and 取消 are treated alike below.
    Drive1->setAutoDefault(false);
    connect(Drive1, &QPushButton::clicked, this, [this] {
        const QString chosen = platform::ChooseFolder(this, QStringLiteral("データ設定"), Dir1->path());
        if (chosen.isEmpty()) return;
        base::Trap trap;
        // The outcome of the step is not asked for, so the box takes the chosen folder even when
        // the list fails to move there.
        trap.step([&] { Dir1->setPath(chosen); });
        // The chosen folder is the selected option's folder at once.
        if (QLineEdit* box = folderBox(Options->selected())) box->setText(shared::WithSeparator(chosen));
    });
    Dir1 = new shared::DirList(Frame2);
    platform::PlaceTwips(Dir1, 1680, 1260, 1980, 1020);
    connect(Dir1, &shared::DirList::mouseReleased, this, [this] { Dir1_MouseUp(); });
    PlacedLabel(Frame2, QStringLiteral("モジュール初期値"), 3720, 1260, 1500, 300);
    Text4 = new QLineEdit(Frame2);
    platform::PlaceTwips(Text4, 3720, 1620, 615, 300);
    Text4->setMaxLength(4);
    Text4->setAlignment(Qt::AlignRight);
    // The unit and the range beside the value, as the box reads: "1820 mm".
    PlacedLabel(Frame2, QStringLiteral("mm (1800～2010mm)"), 4380, 1620, 2040, 300);

    Frame1 = new QGroupBox(QStringLiteral("プロッタ設定"), this);
    platform::PlaceTwips(Frame1, 120, 2520, 6600, 2100);
    static const char* const plotter[5] = {"出力ポート", "コマンド種類", "原点位置", "ステップサイズ", "用紙サイズ"};
    // Row i stands for settings line env::Port + i, in loading and saving alike. Form_Load
    // searches the same shared::EnvChoices list, so an index found there fits the combo.
    for (int i = 0; i < 5; ++i) {
        Label2[i] = PlacedLabel(Frame1, QString::fromUtf8(plotter[i]), 120, 270 + 360 * i, 1200, 300);
        Combo1[i] = new platform::CodeCombo(Frame1);
        platform::PlaceTwips(Combo1[i], 1320, 240 + 360 * i, 1140, 300);
        Combo1[i]->addItems(shared::EnvChoices(env::Port + i));
        connect(Combo1[i], &platform::CodeCombo::Click, this, [this, i] { Combo1_Click(i); });
    }
    Frame3 = new QGroupBox(QStringLiteral("ＣＯＭポート設定"), Frame1);
    platform::PlaceTwips(Frame3, 2580, 180, 2640, 1860);
    SetBackColor(Frame3, ComFrameColor);
    static const char* const com[5] = {"転送速度", "データ長", "パリティ", "ｽﾄｯﾌﾟﾋﾞｯﾄ", "ﾌﾛｰ制御"};
    for (int i = 0; i < 5; ++i) {
        Label7[i] = PlacedLabel(Frame3, QString::fromUtf8(com[i]), 120, 270 + 320 * i, 1080, 300);
        Combo2[i] = new platform::CodeCombo(Frame3);
        platform::PlaceTwips(Combo2[i], 1200, 240 + 320 * i, 1320, 300);
        Combo2[i]->addItems(shared::EnvChoices(env::BaudRate + i));
    }
    SetBackColor(Frame1, FrameColor);
    SetBackColor(Frame2, FrameColor);

    Command1 = new QPushButton(QStringLiteral("設　　　定"), this);
    Command1->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
    Command2 = new QPushButton(QStringLiteral("取　　　消"), this);
    platform::PlaceTwips(Command1, 1500, 4740, 1695, 495);
    platform::PlaceTwips(Command2, 3660, 4740, 1695, 495);
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    platform::KeyFilter::AllowOnly(Text4, QStringLiteral("0123456789"));
    // finished comes for acceptance and rejection alike, so the main window is released in both
    // cases.
    connect(this, &QDialog::finished, this, [this] { Form_Unload(); });
    Form_Load();
    // Made after Form_Load has filled Text4, so valid4_ is still null while Form_Load runs.
    valid4_ = new platform::FocusValidator(Text4, shared::ValidModule);
}

void ForkPRset::Form_Load() {
    if (MDIKForm* main = MainForm()) {
        main->setEnabled(false);
        // A window keeps its own enabling: disabling the main window must not
        // take this dialog, its child, with it.
        setEnabled(true);
    }
    shared::CentreOnScreen(this);
    base::Trap trap;
    trap.step([&] {
        // A result of 0 takes 取消 away, leaving 設定 as the one button that closes the dialog.
        if (shared::TouchEnvSettings() == 0) Command2->hide();
    });
    trap.step([&] { loaded_ = shared::ReadEnvSettings(); });
    if (trap.left()) return;
    // With a project open the box shows the folder in use, so that 設定,
    // pressed for the plotter or the paper, keeps the project's drawings
    // unless another folder is picked; without one, the stored folder.
    const QString inUse = StructStringTable(1);
    Text1->setText(!ProjectCode.isEmpty() && !inUse.isEmpty() ? shared::WithSeparator(inUse)
                                                              : StructEnvValue(env::DataFolder, loaded_[env::DataFolder]));
    Text2->setText(StructEnvValue(env::DxfFolder, loaded_[env::DxfFolder]));
    Text3->setText(StructEnvValue(env::BmpFolder, loaded_[env::BmpFolder]));
    // StructEnvValue has already swapped an unknown choice for its preset, so the combo shows the
    // preset's row.
    for (int i = 0; i < 5; ++i)
        Combo1[i]->setListIndex(
            shared::EnvChoices(env::Port + i).indexOf(StructEnvValue(env::Port + i, loaded_[env::Port + i])));
    for (int i = 0; i < 5; ++i)
        Combo2[i]->setListIndex(shared::EnvChoices(env::BaudRate + i)
                                    .indexOf(StructEnvValue(env::BaudRate + i, loaded_[env::BaudRate + i])));
    Text4->setText(StructEnvValue(env::Module, loaded_[env::Module]));
    Options->setValue(1, true);
    // The folder list starts at the current data folder (the project's), the
    // box keeps the stored value: a click in the list takes the folder.
    if (!StructStringTable(1).isEmpty()) shared::ShowFolderQuietly(*Dir1, StructStringTable(1));
}

QLineEdit* ForkPRset::folderBox(int option) const {
    switch (option) {
    case 1: return Text1;
    case 2: return Text2;
    case 3: return Text3;
    default: return nullptr;
    }
}

// Moves the list to the selected option's folder and leaves the box alone. An empty box leaves the
// list where it stands.
void ForkPRset::Option_Click(int index) {
    QLineEdit* box = folderBox(index);
    if (!box || box->text().isEmpty()) return;
    shared::ShowFolderQuietly(*Dir1, box->text());
}

void ForkPRset::Dir1_MouseUp() {
    QLineEdit* box = folderBox(Options->selected());
    if (box && !Dir1->path().isEmpty()) box->setText(shared::WithSeparator(Dir1->path()));
}

void ForkPRset::Combo1_Click(int index) {
    shared::PlotterChoiceClick(index, Combo1, Label2, Frame3, 3);
}

// The order matters: check, write, then change the running program. StructStringTable(1) takes the
// new folder only after the file has been written, so a failed write leaves the program on its old
// folder.
void ForkPRset::Command1_Click() {
    if (!valid4_->validate()) return;
    shared::EnvSettings s = loaded_;  // lines 15 and 16 stay as read
    s[env::DataFolder] = Text1->text();
    s[env::DxfFolder] = Text2->text();
    s[env::BmpFolder] = Text3->text();
    for (int i = 0; i < 5; ++i) s[env::Port + i] = Combo1[i]->currentText();
    for (int i = 0; i < 5; ++i) s[env::BaudRate + i] = Combo2[i]->currentText();
    s[env::Module] = Text4->text();
    base::Trap trap;
    if (!trap.step([&] { shared::WriteEnvSettings(s); })) return;  // left: the dialog stays open
    StructStringTable(1) = shared::WithSeparator(Text1->text());
    // Emits finished, which brings Form_Unload; with WA_DeleteOnClose set, done() also deletes the
    // dialog.
    done(QDialog::Accepted);
}

// The main window is enabled before it is activated, as a disabled window takes no input. In the
// output states 90 (paper) and 91 (DXF/SXF) the layout window is set up again in between, after 取消
// too.
void ForkPRset::Form_Unload() {
    MDIKForm* main = MainForm();
    if (main) main->setEnabled(true);
    if (StructDrawState == 90 || StructDrawState == 91) {
        if (Hooks().LayoutPrset) Hooks().LayoutPrset();
        if (Hooks().KzOutInit) Hooks().KzOutInit();
    }
    if (main) main->activateWindow();
}

ForkPRset* ShowForkPRset(QWidget* parent) {
    QPointer<ForkPRset>& d = TheDialog();
    if (!d) {
        d = new ForkPRset(parent);
        // Deleting on close empties the QPointer, so the next call builds a new dialog, which
        // reads the file afresh.
        d->setAttribute(Qt::WA_DeleteOnClose);
    }
    d->show();
    d->raise();
    d->activateWindow();
    return d.data();
}

}  // namespace structure
