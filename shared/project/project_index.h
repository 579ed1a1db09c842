#pragma once
// The project index "MPLNDAT.IDX" of a data folder: reading its entries for
// the project chooser, the listing page, freeing a project's entry, deleting
// a project's files, and the update after a save.
//
// Every change holds a lock file beside the index (the structural program
// updates it too) and is committed by rename.
#include "shared/project/records.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <array>
#include <functional>

namespace base {
class FileBatch;
class FileLock;
}  // namespace base

namespace shared {

inline constexpr int IndexPageRows = 12;
inline constexpr int IndexMarkColumns = 12;

// The entries in use of the index of `dataFolder`, in file order, then the
// projects of the folder that it does not list (UnlistedProjectEntries).
// Entries whose code fails the project-code check are skipped. A missing or
// empty index lists only the projects found; nothing is created or deleted. A save of the
// folder left among its renames (its index among its files) is finished
// first, under the index lock, so that its project is listed.
struct IndexListing {
    QList<ProjectIndexEntry> entries;
    int recordCount = 0;  // whole records in the file
};
IndexListing ReadProjectIndex(const QString& dataFolder);

// The cells of one row of the chooser's list.
struct IndexRowCells {
    QString number;     // list number from 1
    QString code;       // stored code with its padding blanks
    QString floors;     // floor count, "0" above 5
    QString structure;  // structure name
    QString module;     // e.g. "1820mm"
    QString date;       // e.g. "2024/05/17"
    // "★" or empty: 平面図, 屋根伏, 立面図, 展開図, 外観, 鳥瞰図, 内観, 敷地図,
    // 配置図, 平詳細, 矩計図, その他.
    std::array<QString, IndexMarkColumns> marks;
    // The 3D program's three columns: 平面図, 屋根伏, その他 (any other drawing).
    std::array<QString, 3> cg3dMarks;
};
IndexRowCells IndexRowText(const ProjectIndexEntry& entry, int number);
QString StructureName(int structureCode);        // "木造" outside 1..6
// "2024/05/17": century 20 for a year below `pivot`, else 19 (the design
// program's chooser uses 50, the structural program's 51).
QString IndexDateText(const QByteArray& yymmdd, int pivot = 50);

// One page of the chooser: rows s+1 .. s+12 (empty rows past the count) and
// the count field (empty when the index has no record and the folder no
// project that it does not list).
struct IndexPage {
    QString countText;
    std::array<IndexRowCells, IndexPageRows> rows;  // an empty row has empty cells
    int count = 0;
};
// Reads the index of `dataFolder` (error 76 when the folder does not exist)
// and builds the page starting after `pageStart` entries. Raises RunError.
IndexPage IdxList(const QString& dataFolder, int pageStart);

// Frees the first entry in use of `code` (Raises RunError on a file error).
// Returns true when an entry was freed. A missing index is left missing.
bool IdxDel(const QString& dataFolder, const QString& code);

// Clears drawing flags from..to (1..23) of the first entry in use of `code`,
// under the index lock. Returns true when an entry was changed; a missing
// index stays missing. Raises RunError on a file error.
bool ClearIndexFlags(const QString& dataFolder, const QString& code, int from, int to);

// The batch delete of a project: frees its index entry and deletes its
// files (extensions .M0-.M9, .CGK, .CGD, .CGT, .HS, .RS, .K0-.K9, .S0-.S9)
// in `dataFolder`, as one batch under the index lock, so that a delete cut
// at any moment leaves the project listed and whole, or gone. Refused
// (false, nothing touched) for an invalid code; raises RunError on a file
// error.
bool DeleteProjectFiles(const QString& dataFolder, const QString& code);
// The delete of some of a project's drawings: clears flags from..to (1..23)
// of its entry and removes its files with `extensions`, as one batch under
// the index lock (as the batch delete of a project is): a delete cut at any
// moment leaves the drawings marked and whole, or (finished by the next look
// into the folder) unmarked and gone. A missing index stays missing.
// Refused (false, nothing touched) for an invalid code; raises RunError on a
// file error.
bool DeleteDrawingFiles(const QString& dataFolder, const QString& code, int from, int to,
                        const QList<QString>& extensions);
// The extensions the batch delete removes, in order.
QList<QString> ProjectFileExtensions();

// The update after a save: compacts the index, takes in the projects of the
// folder that it does not list (after its own entries, as listed), finds or
// adds the project's entry, sets flag `flagPosition`, today's date, floor count, structure,
// module and scale code 1, and rewrites the index. Raises RunError.
struct IndexUpdateData {
    int flagPosition = 1;
    int floorCount = 2;
    int structureCode = 1;
    int module = 1820;
    // An entry that exists keeps its floor count, structure and module: the
    // structural program's saves record a drawing, not the project's
    // settings, which belong to the design program. Only an entry the save
    // adds takes the values above.
    bool keepProjectValues = false;
    // An entry that exists keeps its floor count alone (the design program's
    // drawing saves); an entry the save adds takes floorCount.
    bool keepFloorCount = false;
    int alsoFlagPosition = 0;  // a second flag set by the same update (0: none)
};
void UpdateProjectIndex(const QString& dataFolder, const QString& code, const IndexUpdateData& data);
// The same update as one file of a save's batch, so that the project's files
// and its entry are replaced together: the updated index is staged in
// `batch`. The caller holds `lock` (taken on ProjectIndexPath) until the
// batch has committed or is abandoned. Raises RunError (70 when the lock is
// not held).
void StageProjectIndexUpdate(const QString& dataFolder, const QString& code, const IndexUpdateData& data,
                             const base::FileLock& lock, base::FileBatch& batch);
// A save's files and (with `data`) the project's entry as one batch, under
// the index lock of `dataFolder`: the lock is taken first (raising 70 naming
// the lock file when it cannot be had), the saves left half-way in the folder
// are finished, `stage` stages the save's files in the batch (a file it reads
// to rewrite is read under the lock), then the updated index is staged and
// the batch committed. So a restore or a delete of the project, which hold
// the lock, never interleaves with the save: it lands whole before or after
// them. Raises RunError; nothing is replaced unless everything was staged.
// `then`, when given, runs after the commit with the lock still held: for
// files that follow from the ones just saved and are read from them.
void SaveProjectFiles(const QString& dataFolder, const QString& code, const IndexUpdateData* data,
                      const std::function<void(base::FileBatch&)>& stage,
                      const std::function<void()>& then = {});
// One file of a project written so (the data folder is the file's own):
// for a project's files that no index flag records.
void SaveProjectFile(const QString& path, const QByteArray& bytes);
// Finishes the saves of the data folder that were left among their renames,
// under the index lock the caller holds (taken on ProjectIndexPath), waiting
// a bounded time for one that another program is finishing: while the lock
// is held after this, every project of the folder is whole, as a copy of the
// folder needs it. Raises RunError (70 when the lock is not held).
void FinishProjectSaves(const QString& dataFolder, const base::FileLock& lock);
// The index file of a data folder.
QString ProjectIndexPath(const QString& dataFolder);

// An index file's bytes as whole records: a file cut inside a record (a copy
// or a disk that stopped short) keeps the whole entries of its last record,
// and the entry cut short and those past the end read as free ones. Every
// reader and writer of the index takes its bytes so, so that a cut record's
// projects stay listed and a save never writes them away.
QByteArray WholeIndexImage(const QByteArray& fileBytes);

// The entries of the projects lying in `dataFolder` that the index image
// `indexImage` (whole records) does not list, in code order: each project
// whose code passes the project-code check and whose plan file (".M1", a
// regular file of the folder itself) holds a plan (two records or more).
// Stray files, a code that is no code and a plan file too short to be one
// give none. Each is built from what the folder holds: floor count,
// structure and module from the plan's header, the date from the plan
// file's time, scale code 1, and the drawing flag of each drawing file of
// the project found. So an index cut short (or gone) still lists every
// project of its folder, and the next save writes them back into it.
// Only reads.
QList<ProjectIndexEntry> UnlistedProjectEntries(const QString& dataFolder, const QByteArray& indexImage);

// The compacted working copy of an index file's bytes (slots in use first,
// six more when the last record's sixth entry is in use).
QList<ProjectIndexEntry> CompactIndexSlots(const QByteArray& fileBytes);

}  // namespace shared
