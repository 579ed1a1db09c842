#pragma once
// 図面ﾃﾞｰﾀ管理（保存・復元）: copies every file of the data folder into a
// backup folder, or every file of the backup folder back into the data folder.
#include <QtWidgets/QDialog>
#include <QtCore/QStringList>
#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace platform {
class OptionGroup;
}

namespace shared {
class DirList;
}  // namespace shared
namespace base {
class Trap;
}  // namespace base

namespace design {

using shared::DirList;

class FormData : public QDialog {
    Q_OBJECT
public:
    explicit FormData(QWidget* parent = nullptr);

    // Controls, named as in the window's design.
    std::array<QRadioButton*, 2> Option1{};  // (0) save into the backup, (1) restore
    platform::OptionGroup* Option1Group = nullptr;
    std::array<QLabel*, 2> Label1{};          // captions of the two folders
    QLabel* Label2 = nullptr;                 // direction arrow
    QLabel* Label3 = nullptr;                 // data folder
    QLabel* Label4 = nullptr;                 // backup folder
    QPushButton* Drive1 = nullptr;            // chooses the backup folder
    DirList* Dir1 = nullptr;                  // folder list of the backup folder
    QListWidget* File1 = nullptr;             // (hidden) files of the source folder
    QPushButton* Command2 = nullptr;          // 開始
    QPushButton* Command3 = nullptr;          // 中止

    void Form_Load();
    void Option1_Click(int index);
    void Drive1_Change(const QString& folder);
    void Dir1_Change();
    void Command2_Click();
    void Command3_Click();

    // The backup folder as shown in Label4 (ending in '/'; empty when none).
    QString backupFolder() const;

private:
    bool restoring() const;
};

// The files a backup or a restore copies from `folder`, in name order: every
// regular file of the folder itself (no subfolders, no hidden files, no
// links, no pipes or devices), except the project index's lock file.
// Raises 76 when the folder does not exist.
QStringList BackupFiles(const QString& folder);

// The index a copy leaves in `target`: the source's (its records taken
// whole), with the target's own entries of the projects the source does not
// list and whose files lie in the target (made after the backup, say), then
// the target's projects that neither index lists (UnlistedProjectEntries),
// so that every project of the target stays listed.
QByteArray MergedIndex(const QByteArray& sourceIndex, const QByteArray& targetIndex, const QString& target);

// What stopped a copy in one of its folders: a lock name held by something
// that is no lock file (a folder with files in it), which the copy could not
// take (the folder and the name); or, in a source whose writers the copy
// could not keep out, a project that changed while it was read again and
// again (`project`), or saves left half-way that only a writer of that
// folder can finish (`leftSaves`).
struct CopyLockProblem {
    QString folder;
    QString lockPath;
    QString project;
    bool leftSaves = false;
};

// Copies the files BackupFiles lists of `source` into `target` (both ending
// in '/'), replacing files of the same names, each step under `trap`. Both
// folders' index locks are held throughout, and the saves either left
// half-way are finished first. Each project's files (the extensions of a
// project's files after a project code) and its entry in the target's index
// are replaced as one batch, the project as a whole (the target's files of
// it that the source does not have go in the same batch), so a copy cut at any moment, or stopped by an
// error, leaves every project of the target as it was or as the source has
// it, listed as that version lists it; the index itself is copied last
// (keeping the target's own entries of the projects the source does not
// list and whose files the target holds), a file of no project alone. Error 70 for a target that may not be written
// (and, with `problem` filled in, for a lock name so held), 75 naming the
// lock file of a lock another holds past the wait. True when every file was
// copied; `listed` receives the source's files.
// Each project is checked against what it was read from: its files' and the
// index's sizes, times and identities and the source's lock name, taken
// before and after the read. A source this user may only read cannot keep
// its owner's saves out: a project a save changed while it was read is read
// again, and one that goes on changing stops the copy before it is written
// (75 naming its file, `problem->project` its code); such a source with
// saves left among their renames, which no reader may finish, stops the copy
// before anything is written (75, `problem->leftSaves`).
bool CopyDataFolder(const QString& source, const QString& target, base::Trap& trap, QStringList* listed = nullptr,
                    CopyLockProblem* problem = nullptr);

namespace testing_hooks {
// Called with each file's name just before it is read for the copy (null: none).
void SetBeforeCopy(std::function<void(const QString& name)> observer);
}  // namespace testing_hooks

}  // namespace design
