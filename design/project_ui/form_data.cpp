#include "design/project_ui/form_data.h"

#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "design/project_ui/dir_list.h"
#include "design/project_ui/ui_helpers.h"
#include "design/state.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/folder_chooser.h"
#include "platform/ui/path_label.h"
#include "platform/ui/option_group.h"
#include "shared/file_names.h"
#include "shared/project/project_index.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <memory>
#include <optional>

namespace design {

using namespace project_ui;

namespace {

const QColor FormColor(192, 192, 255);
const QString Caption = QStringLiteral("図面ﾃﾞｰﾀ管理（保存・復元）");

// Copies one file byte for byte, replacing a file of that name. A target that
// exists and may not be written is refused with error 70.
void CopyOneFile(const QString& from, const QString& to) {
    QFileInfo target(to);
    if (target.exists() && !(QFile::permissions(to) & QFileDevice::WriteOwner))
        base::Raise(base::err::PermissionDenied, to);
    // The project index is copied under its lock, as every update of it is
    // made, so that a save of another program does not write between.
    std::unique_ptr<base::FileLock> lock;
    if (target.fileName() == QLatin1String(names::ProjectIndexFile)) {
        lock = std::make_unique<base::FileLock>(to);
        if (!lock->locked()) base::Raise(base::err::PermissionDenied, QStringLiteral("project index is locked"));
    }
    bool exists = false;
    const QByteArray bytes = base::ReadFileBytes(from, &exists);
    if (!exists) base::Raise(base::err::FileNotFound, from);
    base::WriteFileAtomic(to, bytes);
}

bool SameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

}  // namespace

QStringList BackupFiles(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) base::Raise(base::err::PathNotFound, folder);
    // The lock a save of the project index holds beside it belongs to that
    // save: copied, it would stand in the other folder as a lock nobody holds.
    const QString indexLock = QLatin1String(names::ProjectIndexFile) + QStringLiteral(".lck");
    QStringList out;
    // Regular files only: without QDir::System no pipe, device or socket is
    // listed, without QDir::Hidden no hidden file (nor a save's temporaries).
    const QFileInfoList all = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& fi : all)
        if (fi.isFile() && !fi.isHidden() && !fi.isSymLink() && !fi.fileName().isEmpty() &&
            fi.fileName() != indexLock)
            out << fi.fileName();
    return out;
}

FormData::FormData(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Caption);
    MakeFixedToolWindow(this);
    platform::SizeTwips(this, 6000, 5520);
    SetBackColor(this, FormColor);
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    Option1[0] = new QRadioButton(QStringLiteral("ﾃﾞｰﾀのﾊﾞｯｸｱｯﾌﾟへの保存"), this);
    Option1[1] = new QRadioButton(QStringLiteral("ﾃﾞｰﾀのﾊﾞｯｸｱｯﾌﾟから復元"), this);
    platform::PlaceTwips(Option1[0], 240, 120, 3600, 300);
    platform::PlaceTwips(Option1[1], 240, 480, 3600, 300);
    Option1Group = new platform::OptionGroup(this);
    for (int i = 0; i < 2; ++i) {
        SetBackColor(Option1[i], FormColor);
        Option1Group->add(i, Option1[i]);
    }
    connect(Option1Group, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });

    Label1[0] = PlacedLabel(this, QStringLiteral("図面データ保存場所"), 240, 960, 3000, 255);
    // The folders may be longer than their boxes: their ends stay readable.
    Label3 = new platform::PathLabel(this);
    platform::PlaceTwips(Label3, 240, 1230, 5520, 300);
    Label2 = PlacedLabel(this, QStringLiteral("↓"), 2640, 1590, 720, 420, Qt::AlignCenter);
    QFont big = Label2->font();
    big.setPointSizeF(14);
    Label2->setFont(big);
    Label1[1] = PlacedLabel(this, QStringLiteral("バックアップ保存場所"), 240, 2040, 3000, 255);
    Label4 = new platform::PathLabel(this);
    platform::PlaceTwips(Label4, 240, 2310, 5520, 300);
    for (QLabel* l : {Label3, Label4}) {
        l->setFrameShape(QFrame::Box);
        SetBackColor(l, Qt::white);
    }

    Drive1 = new QPushButton(QStringLiteral("参照..."), this);
    platform::PlaceTwips(Drive1, 240, 2760, 1575, 330);
    connect(Drive1, &QPushButton::clicked, this, [this] {
        const QString chosen = platform::ChooseFolder(this, QStringLiteral("バックアップ保存場所"),
                                               Dir1->path());
        if (!chosen.isEmpty()) Drive1_Change(chosen);
    });
    Dir1 = new DirList(this);
    platform::PlaceTwips(Dir1, 240, 3150, 5520, 1500);
    connect(Dir1, &DirList::pathChanged, this, [this] { Dir1_Change(); });

    File1 = new QListWidget(this);
    File1->hide();

    Command2 = new QPushButton(QStringLiteral("開　　始"), this);
    Command3 = new QPushButton(QStringLiteral("中　　止"), this);
    platform::PlaceTwips(Command2, 960, 4830, 1695, 495);
    platform::PlaceTwips(Command3, 3360, 4830, 1695, 495);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Command2->setAutoDefault(false);
    Command3->setAutoDefault(false);

    Form_Load();
}

void FormData::Form_Load() {
    CentreOnScreen(this, 800);
    Option1Group->clearAll();
    Option1[0]->setChecked(true);  // chosen at opening, without a Click
    Label3->setText(FolderList(1));
    const QString backup = base::JoinPath(ProgramFolder(), QLatin1String(names::BackupFolder));
    base::Trap trap;
    trap.step([&] {
        if (!QFileInfo(backup).isDir() && !QDir().mkpath(backup))
            base::Raise(QFileInfo(ProgramFolder()).isDir() ? base::err::PermissionDenied
                                                          : base::err::PathNotFound,
                        backup);
        Dir1->setPath(backup);
    });
    Dir1_Change();
}

bool FormData::restoring() const { return Option1[1]->isChecked(); }

void FormData::Option1_Click(int index) {
    if (index == 0) {
        Label2->setText(QStringLiteral("↓"));
        Command2->setText(QStringLiteral("保存の開始"));
    } else {
        Label2->setText(QStringLiteral("↑"));
        Command2->setText(QStringLiteral("復元を開始"));
    }
}

void FormData::Drive1_Change(const QString& folder) {
    base::Trap trap;
    trap.step([&] { Dir1->setPath(folder); });
}

void FormData::Dir1_Change() {
    Label4->setText(Dir1->path().isEmpty() ? QString() : WithSeparator(Dir1->path()));
}

QString FormData::backupFolder() const { return Label4->text(); }

void FormData::Command2_Click() {
    const QString data = WithSeparator(base::NormalizeSeparators(FolderList(1)));
    const QString backup = backupFolder();
    const bool restore = restoring();
    const QString source = restore ? backup : data;
    const QString target = restore ? data : backup;
    if (source.isEmpty() || target.isEmpty()) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("※保存場所が決まっていません。"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, Caption);
        return;
    }
    if (SameFolder(source, target)) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("※図面データ保存場所とバックアップ保存場所が同じフォルダです。"
                                        "別のフォルダを選んで下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
        return;
    }

    platform::Beep();
    const QString question = restore ? QStringLiteral("バックアップ保存場所から図面データを復元しますか？")
                                     : QStringLiteral("図面データをバックアップ保存場所に保存しますか？");
    if (platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::None, 1,
                         QStringLiteral("保存・復元　開始確認")) != platform::MsgResult::Yes)
        return;

    // Error 70 stops the copying with its own message; every other error goes
    // to the program's reporter (retry the file, go on with the next, leave).
    base::Trap trap([](int number) {
        if (number == base::err::PermissionDenied) {
            platform::MsgBox(QStringLiteral("保存先を確認してください。"), platform::MsgButtons::OK,
                             platform::MsgIcon::None, 1, QStringLiteral("書き込み不可"));
            return base::TrapAnswer::Leave;
        }
        const base::Reporter& r = base::CurrentReporter();
        return r ? r(number) : base::TrapAnswer::Leave;
    });
    // The source's saves left half-way are finished first, and no save
    // changes a project there while it is copied: its index lock is held
    // through the copying (a folder nobody can write into has no save to
    // finish, and is copied as it is).
    std::optional<base::FileLock> sourceLock;
    if (!trap.step([&] {
            sourceLock.reset();
            if (!QFileInfo(source).isWritable()) return;
            sourceLock.emplace(shared::ProjectIndexPath(source));
            if (!sourceLock->locked() && !sourceLock->notAFile())
                base::Raise(base::err::PathFileAccess, sourceLock->lockPath());
            shared::FinishProjectSaves(source, *sourceLock);
        }))
        return;
    QStringList files;
    if (!trap.step([&] { files = BackupFiles(source); })) return;
    File1->clear();
    File1->addItems(files);
    for (const QString& name : files) {
        if (name.isEmpty()) continue;
        trap.step([&] { CopyOneFile(source + name, target + name); });
        if (trap.left()) return;
    }
    done(QDialog::Accepted);
}

void FormData::Command3_Click() { done(QDialog::Rejected); }

}  // namespace design
