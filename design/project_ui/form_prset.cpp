/*
 * Edits the environment settings: three data folders, the default module, the plotter and COM port
 * choices and the window placement option. Form_Load reads and repairs the stored settings and
 * fills the controls; changes then stay in the dialog until Command1_Click has checked them and
 * written the settings. After a successful write the data folder also becomes FolderList(1), the
 * folder in use. ShowModeless keeps to one dialog through a shared pointer, and closing runs
 * Form_Unload through the finished signal, whichever button was used.
 */
#include "design/project_ui/form_prset.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "design/project_ui/dir_list.h"
#include "design/project_ui/ui_helpers.h"
#include "design/shell/mdihform.h"
#include "design/state.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/twips.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/focus_validator.h"
#include "platform/ui/folder_chooser.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"
#include "shared/env_settings.h"
#include "shared/file_names.h"
#include "shared/ui/plotter_choices.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design {

using namespace project_ui;
namespace env = shared::env;

namespace {

const QColor FormColor(222, 222, 222);
const QColor FrameColor(206, 206, 255);
const QColor ComFrameColor(206, 255, 206);

// The QPointer turns null by itself when the dialog is deleted, so Current() then gives null and
// ShowModeless knows to build a new one.
QPointer<FormPRset>& TheDialog() {
    static QPointer<FormPRset> dialog;
    return dialog;
}

std::function<void(int)>& LayoutHook() {
    static std::function<void(int)> hook;
    return hook;
}

}  // namespace

FormPRset* FormPRset::Current() { return TheDialog().data(); }

FormPRset* FormPRset::ShowModeless(QWidget* parent) {
    QPointer<FormPRset>& d = TheDialog();
    // A dialog that is still there is brought to the front with its unsaved entries; parent counts
    // only when a new one is made. WA_DeleteOnClose ends the dialog's life on closing, so callers
    // should not keep the returned pointer.
    if (!d) {
        d = new FormPRset(parent);
        d->setAttribute(Qt::WA_DeleteOnClose);
    }
    d->show();
    d->raise();
    d->activateWindow();
    return d.data();
}

// One hook is held at a time: a new one replaces the last, and an empty function switches the call
// in Form_Unload off.
void FormPRset::SetLayoutSettingsHook(std::function<void(int)> hook) { LayoutHook() = std::move(hook); }

FormPRset::FormPRset(QWidget* parent) : QDialog(parent) {
    // Registers a dialog that was constructed directly as well, but does not displace one that is
    // already registered.
    if (!TheDialog()) TheDialog() = this;
    setWindowTitle(QStringLiteral("環境設定"));
    // CustomizeWindowHint switches off the default title bar buttons, so the title and the close
    // box have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    platform::SizeTwips(this, 8100, 6540);
    SetBackColor(this, FormColor);
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    // データ設定
    Frame1 = new QGroupBox(QStringLiteral("データ設定"), this);
    platform::PlaceTwips(Frame1, 120, 60, 7860, 2640);
    Option1 = new QRadioButton(QStringLiteral("作図データ保存場所"), Frame1);
    Option2 = new QRadioButton(QStringLiteral("DXF･SXFファイル保存場所"), Frame1);
    Option3 = new QRadioButton(QStringLiteral("ＢＭＰファィル保存場所"), Frame1);
    Text1 = new QLineEdit(Frame1);
    Text2 = new QLineEdit(Frame1);
    Text3 = new QLineEdit(Frame1);
    Options = new platform::OptionGroup(this);
    const std::array<QRadioButton*, 3> options = {Option1, Option2, Option3};
    const std::array<QLineEdit*, 3> boxes = {Text1, Text2, Text3};
    for (int i = 0; i < 3; ++i) {
        platform::PlaceTwips(options[i], 120, 300 + 360 * i, 2400, 300);
        platform::PlaceTwips(boxes[i], 2580, 300 + 360 * i, 5100, 300);
        // The folder boxes cannot be typed in; a new folder comes from the folder list through
        // Dir1_MouseUp, which checks it first.
        boxes[i]->setReadOnly(true);
        // The options are numbered 1 to 3, the numbers folderBox expects, while the arrays here
        // count from 0.
        Options->add(i + 1, options[i]);
    }
    connect(Options, &platform::OptionGroup::Click, this, [this](int i) { Option_Click(i); });
    Drive1 = new QPushButton(QStringLiteral("参照..."), Frame1);
    platform::PlaceTwips(Drive1, 120, 1440, 1575, 300);
    Drive1->setAutoDefault(false);
    connect(Drive1, &QPushButton::clicked, this, [this] {
        const QString chosen =
            platform::ChooseFolder(this, QStringLiteral("データ設定"), Dir1->path());
        if (!chosen.isEmpty()) Drive1_Change(chosen);
    });
    Dir1 = new DirList(Frame1);
    platform::PlaceTwips(Dir1, 1800, 1440, 3000, 1080);
    connect(Dir1, &DirList::mouseReleased, this, [this] { Dir1_MouseUp(); });
    Label1[0] = PlacedLabel(Frame1, QStringLiteral("モジュール初期値"), 4920, 1500, 2400, 300);
    Text4 = new QLineEdit(Frame1);
    platform::PlaceTwips(Text4, 4920, 1860, 615, 300);
    Text4->setMaxLength(4);
    Label1[1] = PlacedLabel(Frame1, QStringLiteral("mm (1800～2010mm)"), 5580, 1860, 2160, 300);

    // プロッタ設定
    Frame2 = new QGroupBox(QStringLiteral("プロッタ設定"), this);
    platform::PlaceTwips(Frame2, 120, 2760, 7860, 2280);
    static const char* const plotterCaptions[] = {"出力ポート", "コマンド種類", "原点位置",
                                                  "ステップサイズ", "用紙サイズ"};
    // List i belongs to setting env::Port + i, so the captions, the lists and those five
    // consecutive settings must stay in the same order. The COM lists below depend on
    // env::BaudRate + i in the same way, and so do loading and storing.
    for (int i = 0; i < 5; ++i) {
        Label2[i] = PlacedLabel(Frame2, QString::fromUtf8(plotterCaptions[i]), 120,
                                300 + 390 * i, 1320, 300);
        Combo1[i] = new platform::CodeCombo(Frame2);
        platform::PlaceTwips(Combo1[i], 1440, 270 + 390 * i, 1500, 300);
        Combo1[i]->addItems(shared::EnvChoices(env::Port + i));
        connect(Combo1[i], &platform::CodeCombo::Click, this, [this, i] { Combo1_Click(i); });
    }
    Frame3 = new QGroupBox(QStringLiteral("ＣＯＭポート設定"), Frame2);
    platform::PlaceTwips(Frame3, 3120, 180, 4320, 2010);
    SetBackColor(Frame3, ComFrameColor);
    static const char* const comCaptions[] = {"転送速度", "データ長", "パリティ", "ｽﾄｯﾌﾟﾋﾞｯﾄ",
                                              "ﾌﾛｰ制御"};
    for (int i = 0; i < 5; ++i) {
        Label3[i] = PlacedLabel(Frame3, QString::fromUtf8(comCaptions[i]), 120, 300 + 330 * i,
                                1320, 300);
        Combo2[i] = new platform::CodeCombo(Frame3);
        platform::PlaceTwips(Combo2[i], 1560, 270 + 330 * i, 1500, 300);
        Combo2[i]->addItems(shared::EnvChoices(env::BaudRate + i));
    }

    // 画面表示設定
    Frame4 = new QGroupBox(QStringLiteral("画面表示設定(変更は次回起動時より有効)"), this);
    platform::PlaceTwips(Frame4, 120, 5100, 7860, 660);
    Check1[1] = new QCheckBox(QStringLiteral("最後の画面位置とサイズを保存する。"), Frame4);
    platform::PlaceTwips(Check1[1], 240, 300, 5000, 300);

    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame4, Option1, Option2,
                                                      Option3, Check1[1]})
        SetBackColor(w, FrameColor);

    Command1 = new QPushButton(QStringLiteral("設　　　定"), this);
    Command2 = new QPushButton(QStringLiteral("取　　　消"), this);
    Command3 = new QPushButton(QStringLiteral("関連付け"), this);
    const std::array<QPushButton*, 3> buttons = {Command1, Command2, Command3};
    for (int i = 0; i < 3; ++i) {
        platform::PlaceTwips(buttons[i], 1320 + 2040 * i, 5880, 1695, 495);
        buttons[i]->setAutoDefault(false);
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    platform::KeyFilter::AllowOnly(Text4, QStringLiteral("0123456789"));
    // QDialog emits finished for 設定, 取消, Escape and the close box alike, so the main window is
    // enabled again on each of these ways out.
    connect(this, &QDialog::finished, this, [this] { Form_Unload(); });

    Form_Load();
    // After loading, so a refused entry gets the loaded value back.
    valid4_ = new platform::FocusValidator(Text4, shared::ValidModule);
}

void FormPRset::Form_Load() {
    CentreOnScreen(this);
    shared::EnvSettings loaded;
    base::Trap trap;
    trap.step([&] {
        if (shared::TouchEnvSettings() == 0) Command2->hide();
    });
    trap.step([&] { loaded = shared::ReadEnvSettings(); });
    // If a step has left the trap there are no settings to show, so the fields stay as they were
    // built.
    if (trap.left()) return;
    const shared::EnvSettings s = shared::RepairEnvSettings(loaded);
    // With a project open the box shows the folder in use, so that 設定,
    // pressed for the plotter or the paper, keeps the project's drawings
    // unless another folder is picked; without one, the stored folder.
    const QString inUse = FolderList(1);
    Text1->setText(!ProjectCode.isEmpty() && !inUse.isEmpty() ? WithSeparator(inUse) : s[env::DataFolder]);
    Text2->setText(s[env::DxfFolder]);
    Text3->setText(s[env::BmpFolder]);
    // The settings hold the texts of the choices, not positions, and indexOf looks up the
    // position. A text missing from its list gives -1, so the repaired settings are used here and
    // not the ones just read.
    for (int i = 0; i < 5; ++i)
        Combo1[i]->setListIndex(shared::EnvChoices(env::Port + i).indexOf(s[env::Port + i]));
    for (int i = 0; i < 5; ++i)
        Combo2[i]->setListIndex(shared::EnvChoices(env::BaudRate + i).indexOf(s[env::BaudRate + i]));
    Text4->setText(s[env::Module]);
    // The stored flag runs opposite to the box: "0" means ticked and "1" not ticked.
    // Command1_Click writes it the same way round, and the two must be changed together.
    Check1[1]->setChecked(s[env::WindowPlace] == QLatin1String("0"));
    // The lists serve the data folder at first.
    Options->setValue(1, true);
}

// Gives null for a number outside 1 to 3, such as when no option is selected; both callers test
// for it.
QLineEdit* FormPRset::folderBox(int option) const {
    switch (option) {
    case 1: return Text1;
    case 2: return Text2;
    case 3: return Text3;
    default: return nullptr;
    }
}

void FormPRset::Option_Click(int index) {
    QLineEdit* box = folderBox(index);
    if (!box || box->text().isEmpty()) return;
    shared::ShowFolderQuietly(*Dir1, box->text());
}

// Moves the folder list alone. The selected box takes the folder when the mouse is released in the
// list.
void FormPRset::Drive1_Change(const QString& folder) {
    base::Trap trap;
    trap.step([&] { Dir1->setPath(folder); });
}

// The folder goes to the box of the option selected at that moment, so the option has to be chosen
// before the folder.
void FormPRset::Dir1_MouseUp() {
    QLineEdit* box = folderBox(Options->selected());
    if (!box || Dir1->path().isEmpty()) return;
    // A folder the settings file cannot hold is refused; the box keeps its value.
    const QString folder = WithSeparator(Dir1->path());
    if (shared::AcceptEnvFolder(folder)) box->setText(folder);
}

void FormPRset::Combo1_Click(int index) {
    shared::PlotterChoiceClick(index, Combo1, Label2, Frame3, 2);
}

bool FormPRset::Text4_LostFocus() { return valid4_->validate(); }

void FormPRset::Command1_Click() {
    // The module field is checked once more, so only a valid value is stored.
    if (!valid4_->validate()) return;
    // Only folders the file can hold are stored (a default under a program
    // folder whose name it cannot hold, say).
    for (QLineEdit* box : {Text1, Text2, Text3})
        if (!shared::AcceptEnvFolder(box->text())) return;
    // Starts from an empty set and not from what Form_Load read, so a setting that is not filled
    // in here would lose its loaded value.
    shared::EnvSettings s;
    s[env::DataFolder] = Text1->text();
    s[env::DxfFolder] = Text2->text();
    s[env::BmpFolder] = Text3->text();
    for (int i = 0; i < 5; ++i) s[env::Port + i] = Combo1[i]->currentText();
    for (int i = 0; i < 5; ++i) s[env::BaudRate + i] = Combo2[i]->currentText();
    s[env::Module] = Text4->text();
    s[env::Reserved] = QStringLiteral("1");
    s[env::WindowPlace] = Check1[1]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    base::Trap trap;
    if (!trap.step([&] { shared::WriteEnvSettings(s); })) return;  // left: the dialog stays
    // The folder in use changes only after the settings have been written, so a failed write
    // leaves both as they were. An empty text is passed on as it is, without a separator.
    const QString folder = Text1->text();
    FolderList(1) = folder.isEmpty() ? folder : WithSeparator(folder);
    // Emits finished, so Form_Unload and the layout hook run after the new folder is in place.
    done(QDialog::Accepted);
}

// Nothing has been stored up to this point, so there is nothing to put back.
void FormPRset::Command2_Click() { done(QDialog::Rejected); }

void FormPRset::Command3_Click() {
    // The outside converter is started only when it is installed; nothing is reported.
    const QString program = platform::SuiteProgram(QLatin1String(names::DrawingConverterProgram));
    if (!program.isEmpty()) platform::StartProgram(program);
}

void FormPRset::Form_Unload() {
    MDIHForm* main = MainForm();
    if (main) main->setEnabled(true);
    // In edit modes 90 to 95 the hook is told the mode, also after 取消. A missing hook is skipped,
    // since calling an empty std::function would throw.
    if (EditMode >= 90 && EditMode <= 95 && LayoutHook()) LayoutHook()(EditMode);
    // The main window is enabled first and activated last, after the hook, so that it ends up in
    // front and ready for input.
    if (main) main->activateWindow();
}

}  // namespace design
