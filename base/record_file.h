#pragma once
// Random-access files of 256-byte records, record 1 first.
//
// The whole file is read into memory once. A missing file reads as empty; a
// record past the end reads as zeros. Writes edit the in-memory image; commit()
// writes a temporary file beside the real one and renames it over it, so a
// failure leaves the old file whole. The file is never shortened unless asked
// (truncateAfter: a writer whose file ends at its last record says so).
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/file_lock.h"  // FileLock, for the callers that lock what they write

class QFile;

namespace base {

class FileBatch;

class RecordFile {
public:
    static constexpr int RecordSize = 256;

    RecordFile() = default;
    // Reads the file (error 52 for an unusable name, 70 when it cannot be read,
    // 76 for a missing folder is reported only at commit). Never creates it.
    explicit RecordFile(const QString& path, int recordSize = RecordSize);
    // Reads only the first `records` records (errors as above), for a writer
    // that writes everything after them anew and ends the file at its own
    // last record.
    static RecordFile Head(const QString& path, int records, int recordSize = RecordSize);

    const QString& path() const { return path_; }
    bool existed() const { return existed_; }
    qint64 byteSize() const { return image_.size(); }
    int recordCount() const;  // whole and partial records in the image

    QByteArray record(int n) const;              // n >= 1; zeros past the end
    void setRecord(int n, const QByteArray& r);  // padded or cut to the record size
    int16_t word(int n, int index) const;        // 16-bit word `index` (0-based) of record n
    void setWord(int n, int index, int16_t v);

    // Drops everything past record n at the next commit (only where a format says so).
    void truncateAfter(int n);

    // Writes the image to disk atomically; raises RunError on failure
    // (61 disk full, 70 permission, 76 missing folder, 57 otherwise).
    void commit();
    // Stages the image in a batch instead (written when the batch commits).
    void commit(FileBatch& batch);

    // Whole image access, for readers that walk records themselves.
    const QByteArray& bytes() const { return image_; }

private:
    QString path_;
    int recordSize_ = RecordSize;
    QByteArray image_;
    bool existed_ = false;
};

// Writes bytes to path atomically (temporary file beside it, synced, then
// renamed over it, and the folder synced so that the rename is on the disk).
// Raises RunError with the classic number on failure; the old file stays whole.
void WriteFileAtomic(const QString& path, const QByteArray& bytes);
// The file a save of `path` writes: the path itself, or for a link the file
// it leads to when that lies in the link's own folder. A link that leads out
// of its folder raises 70, as a save through it would; a dangling link gives
// the path itself (a save replaces the link). For writers that cannot write
// atomically (a plot stream); all others use WriteFileAtomic.
QString SaveTargetOf(const QString& path);
// Removes the temporary files a killed save of `path` left beside it (those
// of a process that is gone). Saves do it themselves, for every file of the
// folder they write into; openers may too.
void RemoveLeftSaveTemps(const QString& path);
// Several files written as one unit: stage() writes each to a temporary file
// beside it (raising on failure, the old file untouched); commit() syncs them
// (their writing to the disk begun when staged, side by side), renames them
// all into place in the order staged, then syncs their folders. A batch that
// fails before its first rename, or is abandoned, leaves every old file whole:
// the destructor removes its temporaries. One whose rename fails after the
// first keeps its list of renames and the temporaries still to rename: commit()
// again goes on with them, and an abandoned one is finished by the next look
// into the folder (FinishInterruptedSaves, the next save there), so the files
// end all new, never some new and some old. Every commit also removes the
// temporaries killed writers left in the folders it wrote into, for any file
// there; the writer of a temporary holds a lock on it until it is renamed
// (and, where the file system allows, gives it its name only once it is
// locked and written), so a live writer's temporaries stay whatever process
// it runs as.
// A target that is a link is followed only to a file in the link's own folder
// (otherwise error 70); an existing file that may not be written gives 75.
class FileBatch {
public:
    FileBatch() = default;
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;
    void stage(const QString& path, const QByteArray& bytes);
    // Removes the file as part of the batch, after the renames staged before
    // it (in the order staged): a batch killed after its first change is
    // finished with the removal too. Only a regular file of the path's own
    // folder is removed (not a link); a missing one is nothing to do.
    void remove(const QString& path);
    void commit();
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        QString path;
        QByteArray target, temp;  // temp empty: a removal of the target
        int fd = -1;  // the temporary, open and locked while the batch holds it
    };
    std::vector<Entry> entries_;
    // Once the renames have begun: the folders written, and the lists of
    // renames, open and locked while the batch runs.
    std::vector<QByteArray> folders_;
    std::vector<QByteArray> journals_;
    std::vector<int> journalFds_;
    bool renamed_ = false;  // a rename of this batch has been made
    void dropJournals();
};

// Finishes the batches of several files that a killed process left among its
// renames in that folder (each batch is staged whole before its renames
// begin), so that the folder holds each such batch whole. FileBatch::stage
// does it for its folder; loaders call it before they read a project.
// Only a list this program could have written for that folder is followed:
// each rename from a temporary of that process to its own file, both in the
// folder itself and neither a link. Any other is left as it is.
void FinishInterruptedSaves(const QString& folder);
// Whether the folder holds a list of renames, of a running batch or of one
// left unfinished.
bool HasInterruptedSaves(const QString& folder);
// Whether a batch that replaces the file is under way in its folder: one
// that runs, or one left among its renames that is being finished at this
// moment. A change of a shared file made under its lock file waits for it,
// so as not to write over what it puts in place.
bool SaveUnderWayFor(const QString& path);

// Reads a whole file; a missing file gives an empty array and `exists` false.
// Only regular files are read: a folder gives 70, a pipe or device 75.
QByteArray ReadFileBytes(const QString& path, bool* exists = nullptr);
// Opens a file for reading when it is a regular file (a link is followed to
// one), without waiting on a pipe or device of that name: false for a
// missing file, a folder, a pipe, a device or a socket. A name that a
// project or the settings give is opened so (or read by ReadFileBytes),
// never by a plain open that a pipe would hold up for ever.
bool OpenRegularFile(QFile& file, const QString& path);

// Test-only fault injection for the atomic writer.
namespace testing_hooks {
// While errnoValue is not 0, every atomic write fails with that errno after
// writing part of its temporary file (0 turns the fault off).
void SetWriteFailure(int errnoValue);
// Called with the folder's name each time a save syncs a folder (null: none).
void SetFolderSyncObserver(void (*observer)(const QByteArray& folder));
// Decides whether a process of the given id runs, in place of asking the
// system (null: the system is asked). For a process id in use again.
void SetProcessRuns(bool (*runs)(qint64 pid));
// The `nth` rename of a batch's files from now (1 the next) fails with
// errnoValue, once (0 turns it off). Renames of the lists of renames and of
// the finishing of a left batch do not count.
void SetRenameFailure(int errnoValue, int nth = 1);
// Whether saves make their temporaries and lists of renames without a name
// first (as where the file system allows it) or under their name (as where
// it does not).
void SetUnnamedFiles(bool on);
// While errnoValue is not 0, every naming of a file made without a name (or
// of a lock file made under a name of its own) fails with that errno (as
// where the file system refuses the link).
void SetLinkFailure(int errnoValue);
}  // namespace testing_hooks

}  // namespace base
