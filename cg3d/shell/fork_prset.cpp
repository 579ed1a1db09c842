/*
 * Lets the user choose the plan-data folder and the scene folder and stores both in the settings
 * file. The two radio buttons decide which text box the single folder list serves: choosing a
 * button moves the list to that box's folder, and releasing the mouse on the list writes the
 * list's path into the box. Nothing reaches the file, or the chosen folders the shared FolderList,
 * until Command1_Click saves them.
 */
#include "cg3d/shell/fork_prset.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/shell/state.h"
#include "platform/twips.h"
#include "platform/ui/folder_chooser.h"
#include "shared/file_names.h"
#include "shared/ui/dir_list.h"
#include "shared/ui/ui_helpers.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace cg3d {

namespace {
QString SettingsPath() { return base::ProgramFolder() + QString::fromUtf8(names::CgSettingsFile); }
}  // namespace

// The normalised copy serves only the absolute-path test; the stored text itself is what gets the
// separator and is returned.
QString ShownFolder(const QString& stored) {
    // Where a drive letter was required, an absolute path is.
    if (stored.isEmpty() || !base::IsAbsolutePath(base::NormalizeSeparators(stored))) return base::ProgramFolder();
    return shared::WithSeparator(stored);
}

ForkPRset::ForkPRset(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("環境設定"));
    platform::SizeTwips(this, 5640, 2700);
    shared::SetBackColor(this, QColor(222, 222, 222));
    Frame2 = new QGroupBox(this);
    platform::PlaceTwips(Frame2, 60, 0, 5520, 1800);
    shared::SetBackColor(Frame2, QColor(206, 255, 206));
    Option1 = new QRadioButton(QStringLiteral("平面図データ保存場所"), Frame2);
    platform::PlaceTwips(Option1, 120, 240, 2415, 255);
    Text1 = new QLineEdit(Frame2);
    platform::PlaceTwips(Text1, 360, 490, 2895, 270);
    Option2 = new QRadioButton(QStringLiteral("シーン保存場所"), Frame2);
    platform::PlaceTwips(Option2, 120, 760, 2055, 255);
    Text2 = new QLineEdit(Frame2);
    platform::PlaceTwips(Text2, 360, 1020, 2895, 270);
    for (QLineEdit* t : {Text1, Text2}) t->setReadOnly(true);  // typing is ignored
    Drive1 = new QPushButton(QStringLiteral("参照..."), Frame2);
    platform::PlaceTwips(Drive1, 3360, 360, 2055, 300);
    Dir1 = new shared::DirList(Frame2);
    platform::PlaceTwips(Dir1, 3360, 720, 2055, 930);
    Command1 = new QPushButton(QStringLiteral("設　　　定"), this);
    platform::PlaceTwips(Command1, 840, 2040, 1575, 495);
    Command2 = new QPushButton(QStringLiteral("取　　　消"), this);
    platform::PlaceTwips(Command2, 3240, 2040, 1575, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The clicked signal comes from the user and not from setChecked, so checking Option1 in
    // Form_Load does not run Option_Click.
    connect(Option1, &QRadioButton::clicked, this, [this] { Option_Click(0); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option_Click(1); });
    connect(Dir1, &shared::DirList::mouseReleased, this, [this] { Dir1_MouseUp(); });
    connect(Drive1, &QPushButton::clicked, this, [this] {
        // The chooser moves only the list. The text box changes when the user then releases the
        // mouse on the list, in Dir1_MouseUp.
        const QString chosen = platform::ChooseFolder(this, windowTitle(), Dir1->path());
        if (chosen.isEmpty()) return;
        base::Trap trap;
        trap.step([&] { Dir1->setPath(chosen); });
    });
    // Runs last because it uses the controls created above.
    Form_Load();
}

void ForkPRset::Form_Load() {
    shared::CentreOnScreen(this);
    Option1->setChecked(true);
    base::Trap trap;
    // A data folder that cannot be opened is handled by the trap, so the dialog still comes up
    // with both boxes filled.
    trap.step([&] {
        if (!FolderList[1].isEmpty()) Dir1->setPath(base::NormalizeSeparators(FolderList[1]));
    });
    if (!FolderList[1].isEmpty()) FolderList[1] = shared::WithSeparator(FolderList[1]);
    // A first-time user must save: without a stored file there is no cancel.
    if (base::FileLength(SettingsPath()) == 0) Command2->setVisible(false);
    const QStringList v = ReadFolderValues(SettingsPath(), 13);
    // With a project chosen the box shows the folder it is read from, so
    // that 設定, pressed for the scene folder, keeps the project unless
    // another folder is picked; without one, the stored folder.
    Text1->setText(!ProjectCode.isEmpty() && !FolderList[1].isEmpty() ? FolderList[1] : ShownFolder(v.value(0)));
    // value() gives an empty string when the file holds fewer entries, and ShownFolder turns that
    // into the program folder.
    Text2->setText(ShownFolder(v.value(1)));
}

void ForkPRset::Command1_Click() {
    base::Trap trap;
    const CgFolders f{Text1->text(), Text2->text()};
    // The file is written before the shared folders change. If the write fails, the dialog stays
    // open and FolderList keeps its old values, so program and file do not drift apart.
    if (!trap.step([&] { WriteFolderSettings(SettingsPath(), f); }) || trap.lastStepFailed()) return;
    FolderList[1] = f.data;
    FolderList[2] = f.scene;
    accept();
}

// Cancelling drops the text of both boxes; FolderList keeps its folders, at most with the
// separator that Form_Load added.
void ForkPRset::Command2_Click() { reject(); }

// Both boxes are read-only, so this is how a folder picked in the list gets into one of them.
void ForkPRset::Dir1_MouseUp() {
    const QString path = shared::WithSeparator(Dir1->path());
    (Option1->isChecked() ? Text1 : Text2)->setText(path);
}

// Index 0 is the plan-data box and 1 the scene box. An empty box leaves the list where it is.
void ForkPRset::Option_Click(int index) {
    const QString text = (index == 0 ? Text1 : Text2)->text();
    if (text.isEmpty()) return;
    try {
        Dir1->setPath(base::NormalizeSeparators(text));
    } catch (const base::RunError& e) {
        if (e.number() != base::err::PathNotFound) throw;  // a folder that is gone is skipped
    }
}

}  // namespace cg3d
