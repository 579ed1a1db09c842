#include "shared/project/project_index.h"

#include "base/bytes.h"
#include "base/named_failure.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "shared/file_names.h"
#include "shared/project/plan_walk.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace shared {

namespace {

QString IndexPath(const QString& dataFolder) { return base::JoinPath(dataFolder, QString::fromLatin1(names::ProjectIndexFile)); }

// Records of an index image taken whole (WholeIndexImage).
int WholeRecords(const QByteArray& bytes) { return static_cast<int>((bytes.size() + RecordBytes - 1) / RecordBytes); }

// The index file's image made whole in place, before it is read or changed.
void MakeWhole(base::RecordFile& file) {
    const qsizetype size = file.bytes().size();
    if (size % RecordBytes == 0) return;
    const int last = static_cast<int>(size / RecordBytes) + 1;
    file.setRecord(last, WholeIndexImage(file.bytes()).mid((last - 1) * RecordBytes, RecordBytes));
}

void RequireFolder(const QString& dataFolder) {
    const QString folder = base::NormalizeSeparators(dataFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) base::Raise(base::err::PathNotFound, dataFolder);
}

void Lock(const base::FileLock& lock) {
    // The lock file is named in the message, held or refused (a name held
    // by something that could not be replaced: a folder with files in it),
    // so that the user can see what keeps the change from being made.
    // A disk too full for the lock file is told as the full disk it is.
    if (lock.locked()) return;
    if (base::ErrorFromErrno(lock.makeError()) == base::err::DiskFull && lock.makeError() != 0)
        base::RaiseNamingFile(base::err::DiskFull, lock.lockPath());
    // A data folder that is not there is told as the missing path it is
    // (no retry brings it back).
    if ((lock.makeError() != 0 && base::ErrorFromErrno(lock.makeError()) == base::err::PathNotFound) ||
        !QFileInfo(lock.lockPath()).absoluteDir().exists())
        base::RaiseNamingFile(base::err::PathNotFound, lock.lockPath());
    base::RaiseNamingFile(base::err::PermissionDenied, lock.lockPath(), lock.holder());
}

// Finishes the saves of the folder that were left among their renames, before
// the index is read for a change (its lock held): a save's index may be
// one of them, and its entry must not be written over by this change. One
// that another program is finishing at this moment is waited for (for a
// bounded time).
void FinishLeftSaves(const QString& dataFolder) {
    const QString folder = base::NormalizeSeparators(dataFolder);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Asked before finishing: a save that stops being under way between
        // the two is finished by this round, never left for after the read.
        const bool underWay = base::SaveUnderWayFor(IndexPath(dataFolder));
        base::FinishInterruptedSaves(folder);
        if (!underWay || waited.elapsed() >= 2000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

QString ProjectIndexPath(const QString& dataFolder) { return IndexPath(dataFolder); }

void FinishProjectSaves(const QString& dataFolder, const base::FileLock& lock) {
    Lock(lock);
    FinishLeftSaves(dataFolder);
}

IndexListing ReadProjectIndex(const QString& dataFolder) {
    IndexListing out;
    if (base::HasInterruptedSaves(base::NormalizeSeparators(dataFolder))) {
        // Under the index lock, so that no update of the index reads it while
        // a left save's index is put in place; a held lock leaves it to its holder.
        base::FileLock lock(IndexPath(dataFolder), 0);
        if (lock.locked()) FinishLeftSaves(dataFolder);
    }
    const QByteArray bytes = WholeIndexImage(base::ReadFileBytes(IndexPath(dataFolder)));
    out.recordCount = WholeRecords(bytes);
    for (int r = 0; r < out.recordCount; ++r) {
        for (int e = 0; e < 6; ++e) {
            ProjectIndexEntry entry = ProjectIndexEntry::unpack(bytes, r * RecordBytes + e * ProjectIndexEntry::Bytes);
            if (!entry.isInUse()) continue;
            if (!base::IsValidProjectCode(entry.codeText())) continue;
            out.entries.append(entry);
        }
    }
    out.entries += UnlistedProjectEntries(dataFolder, bytes);
    return out;
}

namespace {

// The drawing flag each of a project's drawing files stands for, as the
// saves set them (the design program's drawings, then the structural ones).
struct DrawingFlag {
    const char* ext;
    int flag;
};
constexpr DrawingFlag kDrawingFlags[] = {
    {".M1", 1},  {".M2", 2},  {".M3", 3},  {".M4", 4},  {".M5", 5},  {".M6", 6},  {".M7", 7},
    {".M8", 8},  {".M9", 9},  {".HS", 10}, {".RS", 11}, {".M0", 20}, {".K1", 12}, {".K2", 13},
    {".K3", 14}, {".K4", 15}, {".K5", 16}, {".K6", 17},
};

// A regular file (not a link) of the folder itself.
bool IsOwnFile(const QDir& folder, const QString& name) {
    const QFileInfo info(folder.filePath(name));
    return info.isFile() && !info.isSymLink() && info.absolutePath() == folder.absolutePath();
}

}  // namespace

QList<ProjectIndexEntry> UnlistedProjectEntries(const QString& dataFolder, const QByteArray& indexImage) {
    QList<ProjectIndexEntry> out;
    const QString normalized = base::NormalizeSeparators(dataFolder);
    if (normalized.isEmpty()) return out;
    const QDir folder(normalized);
    if (!folder.exists()) return out;
    const QString planExt = QString::fromLatin1(names::ExtPlan);
    QStringList plans = folder.entryList({QLatin1Char('*') + planExt}, QDir::Files | QDir::NoSymLinks | QDir::CaseSensitive, QDir::NoSort);
    if (plans.isEmpty()) return out;
    QSet<QByteArray> listed;
    const QByteArray whole = WholeIndexImage(indexImage);
    for (int r = 0; r < WholeRecords(whole); ++r)
        for (int e = 0; e < 6; ++e) {
            const ProjectIndexEntry entry = ProjectIndexEntry::unpack(whole, r * RecordBytes + e * ProjectIndexEntry::Bytes);
            if (entry.isInUse()) listed.insert(entry.code);
        }
    std::sort(plans.begin(), plans.end());
    for (const QString& plan : plans) {
        if (!plan.endsWith(planExt)) continue;  // the match ignores case; the saves write the extension so
        const QString code = plan.left(plan.size() - planExt.size());
        if (!base::IsValidProjectCode(code)) continue;
        const QByteArray key = ProjectKey(code);
        if (listed.contains(key) || !IsOwnFile(folder, plan)) continue;
        // Only the header is needed: the plan is the header and one record or more.
        QFile file(folder.filePath(plan));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray head = file.read(2 * RecordBytes);
        if (head.size() < 2 * RecordBytes) continue;
        PlanFileHeader header;
        for (int i = 0; i < 126; ++i) header.w[i] = base::GetI16(head, 2 * i);
        ProjectIndexEntry entry;
        entry.inUse = '1';
        entry.code = key;
        entry.floorCount = static_cast<uint8_t>(header.setting(9));
        entry.structureCode = static_cast<uint8_t>(header.setting(7) & 0xFF);
        entry.module = header.module();
        entry.scaleCode = 1;
        entry.savedDate = base::DateYYMMDD(QFileInfo(file).lastModified()).toLatin1().left(6);
        for (const DrawingFlag& d : kDrawingFlags)
            if (IsOwnFile(folder, code + QString::fromLatin1(d.ext))) entry.setFlag(d.flag, true);
        listed.insert(key);
        out.append(entry);
    }
    return out;
}

QString StructureName(int structureCode) {
    static const char* const names[] = {"木造", "2×4", "鉄骨", "ＲＣ", "SRC", "組積"};
    if (structureCode < 1 || structureCode > 6) structureCode = 1;
    return QString::fromUtf8(names[structureCode - 1]);
}

QString IndexDateText(const QByteArray& yymmdd, int pivot) {
    const QString d = QString::fromLatin1(yymmdd.left(6)).leftJustified(6, QLatin1Char(' '));
    bool ok = false;
    const int yy = d.left(2).trimmed().toInt(&ok);
    const QString century = (ok ? yy : 0) < pivot ? QStringLiteral("20") : QStringLiteral("19");
    return century + d.mid(0, 2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 2);
}

IndexRowCells IndexRowText(const ProjectIndexEntry& entry, int number) {
    IndexRowCells c;
    c.number = QString::number(number);
    c.code = entry.paddedCodeText();
    c.floors = QString::number(entry.floorCount > 5 ? 0 : entry.floorCount);
    c.structure = StructureName(entry.structureCode);
    c.module = QString::number(entry.module) + QStringLiteral("mm");
    c.date = IndexDateText(entry.savedDate);
    const QString star = QStringLiteral("★");
    for (int p = 1; p <= 11; ++p) c.marks[p - 1] = entry.flag(p) ? star : QString();
    bool other = entry.flag(20);
    for (int p = 12; p <= 19; ++p) other = other || entry.flag(p);
    c.marks[11] = other ? star : QString();
    bool anyOther = false;
    for (int p = 3; p <= ProjectIndexEntry::FlagCount; ++p) anyOther = anyOther || entry.flag(p);
    c.cg3dMarks = {c.marks[0], c.marks[1], anyOther ? star : QString()};
    return c;
}

IndexPage IdxList(const QString& dataFolder, int pageStart) {
    RequireFolder(dataFolder);
    IndexPage page;
    const IndexListing listing = ReadProjectIndex(dataFolder);
    if (listing.recordCount == 0 && listing.entries.isEmpty()) return page;
    page.count = static_cast<int>(listing.entries.size());
    page.countText = QString::number(page.count);
    for (int r = 0; r < IndexPageRows; ++r) {
        const int k = pageStart + r + 1;
        if (k >= 1 && k <= page.count) page.rows[r] = IndexRowText(listing.entries[k - 1], k);
    }
    return page;
}

namespace {

// Frees the first entry in use of `code` in the index image; false when
// there is none.
bool FreeEntry(base::RecordFile& file, const QString& code) {
    const QByteArray key = ProjectKey(code);
    const int n = WholeRecords(file.bytes());
    for (int r = 1; r <= n; ++r) {
        ProjectIndexRecord rec = ProjectIndexRecord::unpack(file.record(r));
        for (auto& e : rec.entries) {
            if (!e.isInUse() || e.code != key) continue;
            e = ProjectIndexEntry::Free();
            e.savedDate = QByteArray(6, ' ');
            file.setRecord(r, rec.pack());
            return true;
        }
    }
    return false;
}

}  // namespace

bool IdxDel(const QString& dataFolder, const QString& code) {
    const QString path = IndexPath(dataFolder);
    if (!base::FileExists(path)) return false;
    base::FileLock lock(path);
    Lock(lock);
    FinishLeftSaves(dataFolder);
    base::RecordFile file(path);
    MakeWhole(file);
    if (!FreeEntry(file, code)) return false;
    file.commit();
    return true;
}

bool ClearIndexFlags(const QString& dataFolder, const QString& code, int from, int to) {
    const QString path = IndexPath(dataFolder);
    if (!base::FileExists(path)) return false;
    base::FileLock lock(path);
    Lock(lock);
    FinishLeftSaves(dataFolder);
    base::RecordFile file(path);
    MakeWhole(file);
    const QByteArray key = ProjectKey(code);
    const int n = WholeRecords(file.bytes());
    for (int r = 1; r <= n; ++r) {
        ProjectIndexRecord rec = ProjectIndexRecord::unpack(file.record(r));
        for (auto& e : rec.entries) {
            if (!e.isInUse() || e.code != key) continue;
            for (int p = from; p <= to; ++p) e.setFlag(p, false);
            file.setRecord(r, rec.pack());
            file.commit();
            return true;
        }
    }
    return false;
}

namespace {

// Stages the removal of the project's files with `extensions` of the folder
// itself (regular files, not links).
void StageRemovals(base::FileBatch& batch, const QString& dataFolder, const QString& code,
                   const QList<QString>& extensions) {
    const QDir folder(base::NormalizeSeparators(dataFolder));
    for (const QString& ext : extensions) {
        const QString file = folder.filePath(code + ext);
        QFileInfo info(file);
        if (info.exists() && info.isFile() && !info.isSymLink() && info.absolutePath() == folder.absolutePath())
            batch.remove(file);
    }
}

}  // namespace

namespace {

// The index entry changed by `edit` and the files removed, as one batch made
// under the index lock: a delete cut at any moment leaves the project as it
// was or (its list of changes finished by the next look into the folder)
// as the delete leaves it, never files that the index says are gone.
void RemoveUnderLock(const QString& dataFolder, const QString& code, const QList<QString>& extensions,
                     const std::function<bool(base::RecordFile&)>& edit) {
    const QString path = IndexPath(dataFolder);
    std::optional<base::FileLock> lock;
    base::FileBatch batch;
    if (base::FileExists(path)) {
        lock.emplace(path);
        Lock(*lock);
        FinishLeftSaves(dataFolder);
        base::RecordFile file(path);
        MakeWhole(file);
        if (edit(file)) file.commit(batch);
    }
    StageRemovals(batch, dataFolder, code, extensions);
    batch.commit();
}

}  // namespace

bool DeleteDrawingFiles(const QString& dataFolder, const QString& code, int from, int to,
                        const QList<QString>& extensions) {
    if (!base::IsValidProjectCode(code) || dataFolder.isEmpty()) return false;
    RemoveUnderLock(dataFolder, code, extensions, [&](base::RecordFile& file) {
        const QByteArray key = ProjectKey(code);
        const int n = WholeRecords(file.bytes());
        for (int r = 1; r <= n; ++r) {
            ProjectIndexRecord rec = ProjectIndexRecord::unpack(file.record(r));
            for (auto& e : rec.entries) {
                if (!e.isInUse() || e.code != key) continue;
                for (int p = from; p <= to; ++p) e.setFlag(p, false);
                file.setRecord(r, rec.pack());
                return true;
            }
        }
        return false;
    });
    return true;
}

QList<QString> ProjectFileExtensions() {
    QList<QString> ext;
    for (int d = 0; d <= 9; ++d) ext << QStringLiteral(".M%1").arg(d);
    ext << QStringLiteral(".CGK") << QStringLiteral(".CGD") << QStringLiteral(".CGT") << QStringLiteral(".HS")
        << QStringLiteral(".RS");
    for (int d = 0; d <= 9; ++d) ext << QStringLiteral(".K%1").arg(d);
    for (int d = 0; d <= 9; ++d) ext << QStringLiteral(".S%1").arg(d);
    return ext;
}

bool DeleteProjectFiles(const QString& dataFolder, const QString& code) {
    if (!base::IsValidProjectCode(code) || dataFolder.isEmpty()) return false;
    // The freed entry and the removals are one batch: the project stays
    // listed and whole, or is gone with its files.
    RemoveUnderLock(dataFolder, code, ProjectFileExtensions(),
                    [&](base::RecordFile& file) { return FreeEntry(file, code); });
    return true;
}

QByteArray WholeIndexImage(const QByteArray& fileBytes) {
    const qsizetype whole = fileBytes.size() / RecordBytes * RecordBytes;
    if (whole == fileBytes.size()) return fileBytes;
    QByteArray out = fileBytes.left(whole);
    const QByteArray cut = fileBytes.mid(whole);
    ProjectIndexRecord rec;
    for (int e = 0; e < 6; ++e)
        rec.entries[e] = (e + 1) * ProjectIndexEntry::Bytes <= cut.size()
                             ? ProjectIndexEntry::unpack(cut, e * ProjectIndexEntry::Bytes)
                             : ProjectIndexEntry::Free();
    for (int k = 0; k < 4; ++k) rec.reserved[k] = 252 + k < cut.size() ? cut[252 + k] : '\0';
    return out + rec.pack();
}

QList<ProjectIndexEntry> CompactIndexSlots(const QByteArray& indexBytes) {
    const QByteArray fileBytes = WholeIndexImage(indexBytes);
    const int n = WholeRecords(fileBytes);
    int slotCount = 6;
    if (n >= 1) {
        slotCount = 6 * n;
        if (ProjectIndexEntry::unpack(fileBytes, (n - 1) * RecordBytes + 5 * ProjectIndexEntry::Bytes).isInUse())
            slotCount += 6;
    }
    QList<ProjectIndexEntry> out;
    out.reserve(slotCount);
    for (int r = 0; r < n; ++r)
        for (int e = 0; e < 6; ++e) {
            const ProjectIndexEntry entry = ProjectIndexEntry::unpack(fileBytes, r * RecordBytes + e * ProjectIndexEntry::Bytes);
            if (entry.isInUse()) out.append(entry);
        }
    while (out.size() < slotCount) out.append(ProjectIndexEntry::Free());
    return out;
}

namespace {

// The update of a save on the index image; false when no slot was chosen.
bool ApplyIndexUpdate(base::RecordFile& file, const QString& dataFolder, const QString& code,
                      const IndexUpdateData& data) {
    MakeWhole(file);
    QList<ProjectIndexEntry> slotList = CompactIndexSlots(file.bytes());
    // The projects of the folder that the index does not list are written
    // into it after its own entries, in the order the listing shows them, with
    // a free slot left after them as after the index's own.
    if (const QList<ProjectIndexEntry> found = UnlistedProjectEntries(dataFolder, file.bytes()); !found.isEmpty()) {
        const qsizetype before = slotList.size();
        QList<ProjectIndexEntry> used;
        for (const ProjectIndexEntry& e : slotList)
            if (e.isInUse()) used.append(e);
        used += found;
        qsizetype needed = std::max(before, (used.size() + 5) / 6 * 6);
        if (used.size() == needed) needed += 6;
        slotList = used;
        while (slotList.size() < needed) slotList.append(ProjectIndexEntry::Free());
    }
    const QByteArray key = ProjectKey(code);
    const QByteArray blanks(6, ' ');
    int chosen = -1;
    bool added = false;
    for (int i = 0; i < slotList.size(); ++i) {
        if (slotList[i].code == key) {
            chosen = i;
            break;
        }
        if (slotList[i].code == blanks) {
            slotList[i].inUse = '1';
            slotList[i].code = key;
            chosen = i;
            added = true;
            break;
        }
    }
    if (chosen < 0) return false;
    ProjectIndexEntry& e = slotList[chosen];
    e.setFlag(data.flagPosition, true);
    if (data.alsoFlagPosition != 0) e.setFlag(data.alsoFlagPosition, true);
    if (added || !data.keepProjectValues) {
        if (added || !data.keepFloorCount) e.floorCount = static_cast<uint8_t>(data.floorCount);
        e.structureCode = static_cast<uint8_t>(data.structureCode);
        e.module = static_cast<int16_t>(data.module);
    }
    e.scaleCode = 1;
    e.savedDate = base::DateYYMMDD().toLatin1().left(6);
    const int records = static_cast<int>(slotList.size()) / 6;
    for (int r = 1; r <= records; ++r) {
        ProjectIndexRecord rec;
        const QByteArray old = file.record(r);
        for (int k = 0; k < 4; ++k) rec.reserved[k] = old[252 + k];
        for (int k = 0; k < 6; ++k) rec.entries[k] = slotList[(r - 1) * 6 + k];
        file.setRecord(r, rec.pack());
    }
    return true;
}

}  // namespace

void UpdateProjectIndex(const QString& dataFolder, const QString& code, const IndexUpdateData& data) {
    const QString path = IndexPath(dataFolder);
    base::FileLock lock(path);
    Lock(lock);
    FinishLeftSaves(dataFolder);
    base::RecordFile file(path);
    if (ApplyIndexUpdate(file, dataFolder, code, data)) file.commit();
}

void StageProjectIndexUpdate(const QString& dataFolder, const QString& code, const IndexUpdateData& data,
                             const base::FileLock& lock, base::FileBatch& batch) {
    Lock(lock);
    FinishLeftSaves(dataFolder);
    base::RecordFile file(IndexPath(dataFolder));
    if (ApplyIndexUpdate(file, dataFolder, code, data)) file.commit(batch);
}

void SaveProjectFiles(const QString& dataFolder, const QString& code, const IndexUpdateData* data,
                      const std::function<void(base::FileBatch&)>& stage, const std::function<void()>& then) {
    // The lock is declared before the batch: it is let go only once the
    // batch has committed or been abandoned.
    base::FileLock lock(IndexPath(dataFolder));
    Lock(lock);
    FinishLeftSaves(dataFolder);
    base::FileBatch batch;
    stage(batch);
    if (data) {
        base::RecordFile file(IndexPath(dataFolder));
        if (ApplyIndexUpdate(file, dataFolder, code, *data)) file.commit(batch);
    }
    batch.commit();
    if (then) then();
}

void SaveProjectFile(const QString& path, const QByteArray& bytes) {
    SaveProjectFiles(QFileInfo(path).absolutePath(), QString(), nullptr,
                     [&](base::FileBatch& batch) { batch.stage(path, bytes); });
}

}  // namespace shared
