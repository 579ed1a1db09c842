#include "design/project_ui/form_data.h"

#include "base/named_failure.h"
#include "base/paths.h"
#include "base/project_code.h"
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
#include "shared/project/records.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <QtCore/QHash>

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <sys/stat.h>

namespace design {

using namespace project_ui;

namespace {

const QColor FormColor(192, 192, 255);
const QString Caption = QStringLiteral("図面ﾃﾞｰﾀ管理（保存・復元）");

std::function<void(const QString&)> g_beforeCopy;

// A file of the target that exists and may not be written is refused with
// error 70, before anything of its unit is written.
void RequireWritable(const QString& to) {
    if (QFileInfo(to).exists() && !(QFile::permissions(to) & QFileDevice::WriteOwner))
        base::Raise(base::err::PermissionDenied, to);
}

QByteArray SourceBytes(const QString& from) {
    bool exists = false;
    const QByteArray bytes = base::ReadFileBytes(from, &exists);
    if (!exists) base::Raise(base::err::FileNotFound, from);
    return bytes;
}

// The project a file of the data folder belongs to: its name without the
// extension, when the extension is one of a project's files and the rest a
// project code; empty for any other file.
QString ProjectOfFile(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return {};
    const QString code = name.left(dot);
    if (!shared::ProjectFileExtensions().contains(name.mid(dot)) || !base::IsValidProjectCode(code)) return {};
    return code;
}

// The files copied together: a project's files, or a file of no project.
struct CopyUnit {
    QString code;  // empty for a file of no project
    QStringList names;
};

// The units of the copy in the order of their first file; the project index
// is not among them (it is copied last).
QList<CopyUnit> CopyUnits(const QStringList& files) {
    QList<CopyUnit> units;
    QHash<QString, qsizetype> unitOf;
    for (const QString& name : files) {
        if (name.isEmpty() || name == QLatin1String(names::ProjectIndexFile)) continue;
        const QString code = ProjectOfFile(name);
        if (code.isEmpty()) {
            units.append({QString(), {name}});
            continue;
        }
        const auto at = unitOf.constFind(code);
        if (at != unitOf.cend()) {
            units[*at].names << name;
            continue;
        }
        unitOf.insert(code, units.size());
        units.append({code, {name}});
    }
    return units;
}

// The first entry in use of `key` in an index file's bytes.
std::optional<shared::ProjectIndexEntry> EntryOf(const QByteArray& index, const QByteArray& key) {
    const qsizetype records = index.size() / shared::RecordBytes;
    for (qsizetype r = 0; r < records; ++r)
        for (int e = 0; e < 6; ++e) {
            const auto entry = shared::ProjectIndexEntry::unpack(index, int(r * shared::RecordBytes + e * shared::ProjectIndexEntry::Bytes));
            if (entry.isInUse() && entry.code == key) return entry;
        }
    return std::nullopt;
}

// Gives an index's bytes (whole records) the source's entry of a project,
// in place of its own (in a free slot, or a record added, when it has none);
// a project the source does not list keeps the entry it has, so that its
// files never stand unlisted. False when nothing changes.
bool PutEntry(QByteArray& index, const QByteArray& key, const std::optional<shared::ProjectIndexEntry>& entry) {
    const qsizetype records = index.size() / shared::RecordBytes;
    const auto at = [&](qsizetype r) { return shared::ProjectIndexRecord::unpack(index.mid(r * shared::RecordBytes, shared::RecordBytes)); };
    const auto set = [&](qsizetype r, const shared::ProjectIndexRecord& rec) {
        index.replace(r * shared::RecordBytes, shared::RecordBytes, rec.pack());
    };
    for (qsizetype r = 0; r < records; ++r) {
        shared::ProjectIndexRecord rec = at(r);
        for (auto& e : rec.entries) {
            if (!e.isInUse() || e.code != key) continue;
            if (!entry) return false;
            e = *entry;
            set(r, rec);
            return true;
        }
    }
    if (!entry) return false;
    for (qsizetype r = 0; r < records; ++r) {
        shared::ProjectIndexRecord rec = at(r);
        for (auto& e : rec.entries) {
            if (e.isInUse()) continue;
            e = *entry;
            set(r, rec);
            return true;
        }
    }
    shared::ProjectIndexRecord rec;
    rec.entries[0] = *entry;
    index += rec.pack();
    return true;
}

// The same on the target's index file (an index cut inside a record keeps
// that record's whole entries).
bool PutIndexEntry(base::RecordFile& index, const QByteArray& key, const std::optional<shared::ProjectIndexEntry>& entry) {
    QByteArray bytes = shared::WholeIndexImage(index.bytes());
    if (!PutEntry(bytes, key, entry)) return false;
    for (int r = 1; r <= int(bytes.size() / shared::RecordBytes); ++r)
        index.setRecord(r, bytes.mid((r - 1) * shared::RecordBytes, shared::RecordBytes));
    return true;
}

// Whether a regular file of the project lies in the folder.
bool HasProjectFiles(const QString& folder, const QString& code) {
    for (const QString& ext : shared::ProjectFileExtensions()) {
        const QFileInfo info(folder + code + ext);
        if (info.isFile() && !info.isSymLink()) return true;
    }
    return false;
}

// A project's files and its entry in the target's index, replaced as one
// batch: a copy cut at any moment leaves the project as it was or as the
// source has it (a batch cut among its renames is finished by the next look
// into the folder). A file of no project is written alone.
// `settled`, when given, is asked once the project's files are read and
// staged: false (the source changed meanwhile) abandons the batch, nothing
// written, and CopyOne answers false.
bool CopyOne(const QString& source, const QString& target, const CopyUnit& unit, const QByteArray* sourceIndex,
             const std::function<bool()>& settled = {}) {
    if (unit.code.isEmpty()) {
        const QString& name = unit.names.first();
        RequireWritable(target + name);
        if (g_beforeCopy) g_beforeCopy(name);
        base::WriteFileAtomic(target + name, SourceBytes(source + name));
        return true;
    }
    const QString indexPath = shared::ProjectIndexPath(target);
    QStringList stale;  // the target's files of the project that the source does not have
    for (const QString& ext : shared::ProjectFileExtensions()) {
        const QString name = unit.code + ext;
        const QFileInfo info(target + name);
        if (!unit.names.contains(name) && info.isFile() && !info.isSymLink()) stale << name;
    }
    for (const QString& name : unit.names + stale) RequireWritable(target + name);
    if (sourceIndex) RequireWritable(indexPath);
    base::FileBatch batch;
    for (const QString& name : unit.names) {
        if (g_beforeCopy) g_beforeCopy(name);
        batch.stage(target + name, SourceBytes(source + name));
    }
    // The project is replaced as a whole: the target's files of it that the
    // source no longer has (drawings deleted since, or not yet made then)
    // go in the same batch, so that no older drawing stands beside the
    // copied plan.
    for (const QString& name : stale) batch.remove(target + name);
    if (sourceIndex) {
        const QByteArray key = shared::ProjectKey(unit.code);
        base::RecordFile index(indexPath);
        if (PutIndexEntry(index, key, EntryOf(*sourceIndex, key))) index.commit(batch);
    }
    if (settled && !settled()) return false;
    batch.commit();
    return true;
}

// What a file is at a moment: its identity, size and times (nothing for a
// name that is not there).
struct FileState {
    bool present = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 modified = 0, changed = 0;  // ns
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const QString& path) {
    struct stat st {};
    FileState s;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.present = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

// What a copy of a project reads: each file the project may have, the index
// and the index's lock name. A save of the project changes one of them.
QList<FileState> ProjectState(const QString& source, const QString& code) {
    QList<FileState> out;
    for (const QString& ext : shared::ProjectFileExtensions()) out << StateOf(source + code + ext);
    const QString index = shared::ProjectIndexPath(source);
    out << StateOf(index) << StateOf(index + QStringLiteral(".lck"));
    return out;
}

// The project's files in the source now, in name order.
QStringList ProjectFilesNow(const QString& source, const QString& code) {
    QStringList names;
    for (const QString& ext : shared::ProjectFileExtensions()) {
        const QFileInfo info(source + code + ext);
        if (info.isFile() && !info.isSymLink()) names << code + ext;
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether a save of the folder is among its renames, waiting a bounded time
// for one under way to end.
bool LeftSavesStay(const QString& folder, int waitMs) {
    QElapsedTimer waited;
    waited.start();
    while (base::HasInterruptedSaves(folder)) {
        if (waited.elapsed() >= waitMs) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Reads of a project again while a save keeps changing it.
constexpr int kProjectReads = 5;
// A save among its renames in a source the copy cannot write is waited for this long.
constexpr int kLeftSaveWaitMs = 1000;

// The real form of a folder, for the order the two locks are taken in.
QString RealFolder(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : real;
}

bool SameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

}  // namespace

QByteArray MergedIndex(const QByteArray& sourceIndex, const QByteArray& targetFile, const QString& target) {
    QByteArray out = shared::WholeIndexImage(sourceIndex);
    const QByteArray targetIndex = shared::WholeIndexImage(targetFile);
    const auto put = [&](const shared::ProjectIndexEntry& entry) {
        const qsizetype records = out.size() / shared::RecordBytes;
        for (qsizetype r = 0; r < records; ++r) {
            shared::ProjectIndexRecord rec =
                shared::ProjectIndexRecord::unpack(out.mid(r * shared::RecordBytes, shared::RecordBytes));
            for (auto& e : rec.entries) {
                if (e.isInUse()) continue;
                e = entry;
                out.replace(r * shared::RecordBytes, shared::RecordBytes, rec.pack());
                return;
            }
        }
        out.resize(records * shared::RecordBytes);  // a part record past the last is no entry
        shared::ProjectIndexRecord rec;
        rec.entries[0] = entry;
        out += rec.pack();
    };
    const qsizetype records = targetIndex.size() / shared::RecordBytes;
    for (qsizetype r = 0; r < records; ++r)
        for (int k = 0; k < 6; ++k) {
            const auto e = shared::ProjectIndexEntry::unpack(
                targetIndex, int(r * shared::RecordBytes + k * shared::ProjectIndexEntry::Bytes));
            if (!e.isInUse() || EntryOf(out, e.code)) continue;
            const QString code = e.codeText();
            if (base::IsValidProjectCode(code) && HasProjectFiles(target, code)) put(e);
        }
    // The target's projects that neither index lists (its index cut short or
    // gone) are listed as the choosers find them in the folder.
    for (const shared::ProjectIndexEntry& e : shared::UnlistedProjectEntries(target, out)) put(e);
    return out;
}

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

    // Error 70 stops the copying with its own message (naming the lock file
    // when a folder's lock name is held by something that is no lock);
    // every other error goes to the program's reporter (retry the project or
    // file, go on with the next, leave).
    CopyLockProblem problem;
    base::Trap trap([&](int number) {
        if (number == base::err::PermissionDenied) {
            const QString text =
                problem.lockPath.isEmpty()
                    ? QStringLiteral("保存先を確認してください。")
                    : (SameFolder(problem.folder, data) ? QStringLiteral("図面データ保存場所") : QStringLiteral("バックアップ保存場所")) +
                          QStringLiteral("（") + problem.folder + QStringLiteral("）を確認してください。\n") +
                          problem.lockPath + QStringLiteral(" がロックファイルではありません。");
            problem = {};
            platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::None, 1, QStringLiteral("書き込み不可"));
            return base::TrapAnswer::Leave;
        }
        if (number == base::err::PathFileAccess && (problem.leftSaves || !problem.project.isEmpty())) {
            // A source this user may only read, whose owner's saves the copy
            // could not keep out.
            const QString place =
                (SameFolder(problem.folder, data) ? QStringLiteral("図面データ保存場所") : QStringLiteral("バックアップ保存場所")) +
                QStringLiteral("（") + problem.folder + QStringLiteral("）");
            const QString text =
                problem.leftSaves
                    ? place + QStringLiteral("に途中で止まった保存があります。このフォルダに書き込めるユーザーが"
                                             "図面データを開くと仕上がります。その後もう一度やり直して下さい。")
                    : place + QStringLiteral("の物件「") + problem.project +
                          QStringLiteral("」が写している間にも保存され続けたため、写せませんでした。"
                                         "保存が終わってからもう一度やり直して下さい。");
            problem = {};
            platform::Beep();
            platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
            return base::TrapAnswer::Leave;
        }
        const base::Reporter& r = base::CurrentReporter();
        return r ? r(number) : base::TrapAnswer::Leave;
    });
    QStringList files;
    const bool copied = CopyDataFolder(source, target, trap, &files, &problem);
    File1->clear();
    File1->addItems(files);
    if (copied) done(QDialog::Accepted);
}

bool CopyDataFolder(const QString& source, const QString& target, base::Trap& trap, QStringList* listed,
                    CopyLockProblem* problem) {
    // Both folders' index locks are held through the copying, taken in the
    // order of the folders' real paths (so that two copies between the same
    // folders never wait on each other): no save changes a project in
    // either folder meanwhile. The saves left half-way in them are finished
    // first. A source folder this user may not write into has no save of
    // its to finish: its lock is judged without writing (a live holder is
    // waited for, one that holds it past the wait stops the copy before
    // anything is copied), and held so while the folder is copied.
    std::optional<base::FileLock> sourceLock, targetLock;
    std::optional<base::FileLockWatch> sourceWatch;
    trap.step([&] {
        sourceLock.reset();
        targetLock.reset();
        sourceWatch.reset();
        if (problem) *problem = {};
        if (!QFileInfo(target).isDir()) base::Raise(base::err::PathNotFound, target);
        if (!QFileInfo(target).isWritable()) base::Raise(base::err::PermissionDenied, target);
        const bool sourceHeld = QFileInfo(source).isWritable();
        const bool sourceFirst = RealFolder(source) < RealFolder(target);
        const auto take = [&](const QString& folder, std::optional<base::FileLock>& lock) {
            lock.emplace(shared::ProjectIndexPath(folder));
            if (lock->locked()) return;
            if (lock->notAFile()) {
                if (problem) *problem = {folder, lock->lockPath()};
                base::RaiseNamingFile(base::err::PermissionDenied, lock->lockPath());
            }
            // A disk too full for the lock file is told as the full disk it is.
            if (lock->makeError() != 0 && base::ErrorFromErrno(lock->makeError()) == base::err::DiskFull)
                base::RaiseNamingFile(base::err::DiskFull, lock->lockPath());
            base::RaiseNamingFile(base::err::PathFileAccess, lock->lockPath(), lock->holder());
        };
        if (sourceHeld && sourceFirst) take(source, sourceLock);
        take(target, targetLock);
        if (sourceHeld && !sourceFirst) take(source, sourceLock);
        if (!sourceHeld) {
            sourceWatch.emplace(shared::ProjectIndexPath(source));
            if (!sourceWatch->free())
                base::RaiseNamingFile(base::err::PathFileAccess, sourceWatch->lockPath(), sourceWatch->holder());
        }
        if (sourceLock) shared::FinishProjectSaves(source, *sourceLock);
        shared::FinishProjectSaves(target, *targetLock);
    });
    // Never copied without the locks (an error answered with ignore too).
    if (trap.left() || !targetLock || !targetLock->locked() || (sourceLock && !sourceLock->locked()) ||
        (sourceWatch && !sourceWatch->free()))
        return false;

    QStringList files;
    if (!trap.step([&] { files = BackupFiles(source); }) || trap.lastStepFailed()) return false;
    if (listed) *listed = files;
    // The index is read once: each project's batch takes the project's entry
    // from it, and it is copied whole after the projects.
    const QString indexName = QLatin1String(names::ProjectIndexFile);
    std::optional<QByteArray> sourceIndex;
    if (files.contains(indexName)) {
        trap.step([&] { sourceIndex = shared::WholeIndexImage(SourceBytes(source + indexName)); });
        if (trap.left()) return false;
    }
    // A source whose writers are not kept out (one this user may only read)
    // is checked project by project: what a project was read from must be
    // what it still is once read, else it is read again. Saves left among
    // their renames there are none that this user may finish: the copy
    // stops before anything is written.
    const bool guarded = sourceLock.has_value();
    const auto stopFor = [&](const QString& code, const QString& file) {
        if (problem) *problem = {source, QString(), code, code.isEmpty()};
        base::RaiseNamingFile(base::err::PathFileAccess, file);
    };
    if (!guarded && !trap.step([&] {
            if (LeftSavesStay(source, kLeftSaveWaitMs)) stopFor(QString(), source);
        }))
        return false;
    if (trap.lastStepFailed()) return false;
    // The entry each project was copied with, for the index copied last.
    QHash<QByteArray, std::optional<shared::ProjectIndexEntry>> copiedEntries;
    for (const CopyUnit& unit : CopyUnits(files)) {
        trap.step([&] {
            if (unit.code.isEmpty()) {
                CopyOne(source, target, unit, nullptr);
                return;
            }
            for (int read = 1;; ++read) {
                const QList<FileState> before = ProjectState(source, unit.code);
                const CopyUnit now{unit.code, ProjectFilesNow(source, unit.code)};
                if (now.names.isEmpty()) return;  // gone since the listing: nothing of it to copy
                std::optional<QByteArray> index;
                if (sourceIndex) index = shared::WholeIndexImage(base::ReadFileBytes(source + indexName));
                const auto settled = [&] {
                    return (guarded || !base::HasInterruptedSaves(source)) && ProjectState(source, unit.code) == before;
                };
                if (CopyOne(source, target, now, index ? &*index : nullptr, settled)) {
                    if (index) copiedEntries.insert(shared::ProjectKey(unit.code), EntryOf(*index, shared::ProjectKey(unit.code)));
                    return;
                }
                if (read >= kProjectReads) stopFor(unit.code, source + now.names.first());
                if (!guarded) LeftSavesStay(source, kLeftSaveWaitMs);
                std::this_thread::sleep_for(std::chrono::milliseconds(10 * read));
            }
        });
        if (trap.left()) return false;
    }
    if (sourceIndex) {
        trap.step([&] {
            RequireWritable(target + indexName);
            if (g_beforeCopy) g_beforeCopy(indexName);
            QByteArray index = *sourceIndex;
            for (auto it = copiedEntries.cbegin(); it != copiedEntries.cend(); ++it) PutEntry(index, it.key(), it.value());
            base::WriteFileAtomic(target + indexName, MergedIndex(index, base::ReadFileBytes(target + indexName), target));
        });
        if (trap.left()) return false;
    }
    return true;
}

namespace testing_hooks {
void SetBeforeCopy(std::function<void(const QString& name)> observer) { g_beforeCopy = std::move(observer); }
}  // namespace testing_hooks

void FormData::Command3_Click() { done(QDialog::Rejected); }

}  // namespace design
