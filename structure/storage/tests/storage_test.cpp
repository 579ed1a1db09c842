// Structural drawing files: block arithmetic, headers, extents, the opening,
// the saving and the index update.
#include "base/bytes.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "shared/project/project_index.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/kozo_index.h"
#include "structure/storage/records.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>

using namespace structure;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

class StructFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        InitTables();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = QStringLiteral("AB");
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override { base::SetReporter({}); }
    QString file(const char* ext) const { return tp.dataPath() + "AB" + ext; }
    static int16_t word(const QByteArray& b, int record, int w) { return base::GetI16(b, (record - 1) * 256 + 2 * w); }
    // Adds a column at (x, y) on floor f.
    static void addColumn(int f, int x, int y, int kind = 1) {
        const int i = ColumnCount(f);
        ColumnTable(f, 1, i) = static_cast<int16_t>(x);
        ColumnTable(f, 2, i) = static_cast<int16_t>(y);
        ColumnTable(f, 3, i) = static_cast<int16_t>(kind);
        ColumnTable(f, 4, i) = 2;
        ColumnTable(f, 5, i) = 3;
        ColumnCount(f) = static_cast<int16_t>(i + 1);
    }
    static void addFoundation(int x1, int y1, int x2, int y2, int kind) {
        const int i = static_cast<int>(FoundationCount);
        const int v[5] = {x1, y1, x2, y2, kind};
        for (int k = 0; k < 5; ++k) FoundationTable(k + 1, i) = static_cast<int16_t>(v[k]);
        FoundationCount = static_cast<float>(i + 1);
    }
    static void addEquipment(int f, int x1, int y1, int x2, int y2, int kind) {
        const int i = EquipmentCount(f);
        const int v[5] = {x1, y1, x2, y2, kind};
        for (int k = 0; k < 5; ++k) EquipmentTable(f, k + 1, i) = static_cast<int16_t>(v[k]);
        EquipmentCount(f) = static_cast<int16_t>(i + 1);
    }
    // Opens kind `code` answering the new-drawing question with `answer` when asked.
    void open(int code, platform::MsgResult answer = platform::MsgResult::No) {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(answer);
        StructFileRequest = static_cast<int16_t>(code);
        KozoLoad();
        asked = boxes.shown().size();
    }
    void save(int code) {
        StructFileRequest = static_cast<int16_t>(code);
        KozoSave();
    }
    QList<QString> dataFiles() const { return QDir(tp.dataPath()).entryList(QDir::Files); }

    testing_support::TempProgramFolder tp;
    QList<int> errors;
    qsizetype asked = 0;
};

TEST(StructRecords, BlockSizesFollowTheFileRule) {
    struct Case {
        int present, perRecord, records;
    } cases[] = {{0, 25, 1}, {23, 25, 1}, {24, 25, 2}, {25, 25, 2}, {30, 25, 2}, {49, 25, 3},
                 {19, 20, 2}, {18, 20, 1}, {17, 18, 2}, {16, 18, 1}};
    for (const Case& c : cases) EXPECT_EQ(BlockRecords(c.present, c.perRecord), c.records) << c.present << "/" << c.perRecord;
}

TEST(StructRecords, ShapesPackElementAfterElement) {
    SillFramingRecord r;
    r.element[0] = {1, 2, 3, 4, 5, 6};
    r.element[19] = {-1, 0, 0, 0, 0, 7};
    const QByteArray b = r.pack();
    ASSERT_EQ(b.size(), 256);
    EXPECT_EQ(base::GetI16(b, 10), 6);
    EXPECT_EQ(base::GetI16(b, 2 * 19 * 6), -1);
    EXPECT_EQ(base::GetI16(b, 238), 7);
    EXPECT_EQ(b.mid(240), QByteArray(16, '\0'));
    EXPECT_EQ(SillFramingRecord::unpack(b).element, r.element);
    RoofFramingRecord roof;
    roof.element[17][6] = 9;
    EXPECT_EQ(base::GetI16(roof.pack(), 250), 9);
}

TEST_F(StructFiles, EmptyDrawingsHaveTheirMinimalFiles) {
    AllocateTable(StructTable::Foundation);
    save(200);
    QByteArray k1 = ReadAll(file(".K1"));
    ASSERT_EQ(k1.size(), 512);
    EXPECT_EQ(word(k1, 1, 0), 1);
    EXPECT_EQ(word(k1, 1, 1), 10);
    EXPECT_EQ(word(k1, 1, 3), 1820);
    EXPECT_EQ(k1.mid(256), QByteArray(256, '\0'));

    AllocateTable(StructTable::Column);
    ProjectSettings(9) = 3;
    save(400);
    const QByteArray k3 = ReadAll(file(".K3"));
    ASSERT_EQ(k3.size(), 4 * 256);
    const int expect[5] = {2, 3, 4, 0, 0};
    for (int f = 0; f < 5; ++f) EXPECT_EQ(word(k3, 1, f), expect[f]);
    for (int w = 10; w <= 33; ++w) EXPECT_EQ(word(k3, 1, w), 0);
}

TEST_F(StructFiles, ColumnBlocksAndHeaderOfTwoFloors) {
    AllocateTable(StructTable::Column);
    ProjectSettings(9) = 2;
    for (int i = 0; i < 24; ++i) addColumn(1, 100 + 10 * i, 200);
    ColumnTable(1, 3, 5) = 0;  // deleted: leaves no trace
    save(400);
    const QByteArray k3 = ReadAll(file(".K3"));
    ASSERT_EQ(k3.size(), 3 * 256);
    const int expect[5] = {2, 3, 0, 0, 0};  // 23 present columns: one record, then floor 2
    for (int f = 0; f < 5; ++f) EXPECT_EQ(word(k3, 1, f), expect[f]);
    EXPECT_EQ(word(k3, 2, 20), 150);  // the fifth slot holds the sixth column
    EXPECT_EQ(word(k3, 1, 10), 100);
    EXPECT_EQ(word(k3, 1, 11), 330);
    EXPECT_EQ(word(k3, 1, 12), 200);
    EXPECT_EQ(word(k3, 1, 13), 200);

    addColumn(1, 999, 999);
    addColumn(1, 998, 999);  // 25 present: 3, 4
    save(400);
    const QByteArray again = ReadAll(file(".K3"));
    EXPECT_EQ(word(again, 1, 0), 3);
    EXPECT_EQ(word(again, 1, 1), 4);
    EXPECT_EQ(again.mid(2 * 256, 256), QByteArray(256, '\0'));
}

TEST_F(StructFiles, ExtentsFollowEachKindsRule) {
    AllocateTable(StructTable::Foundation);
    addFoundation(500, 50, 900, 60, 1);
    addFoundation(100, 70, 300, 40, 1);
    addFoundation(-5000, -5000, 9000, 9000, 19);  // above 18: saved, not counted
    addFoundation(700, 10, -3000, -3000, 4);      // a point: the second point is the first
    FloorExtents e = DrawingExtentsOf(2);
    EXPECT_EQ(e[1].minX, 100);
    EXPECT_EQ(e[1].maxX, 900);
    EXPECT_EQ(e[1].minY, 10);
    EXPECT_EQ(e[1].maxY, 70);

    AllocateTable(StructTable::Equipment);
    ProjectSettings(9) = 3;
    addEquipment(1, 10, 20, 30, 40, 12);  // a line kind for the electrical plan
    addEquipment(3, 10, 20, 30, 40, 1);   // a point
    e = DrawingExtentsOf(6);
    EXPECT_EQ(e[1].maxX, 30);
    EXPECT_EQ(e[3].maxX, 10);
    EXPECT_EQ(e[2].minX, 0);
    EXPECT_EQ(e[2].maxX, 0);
    e = DrawingExtentsOf(7);  // the plumbing rule: kind 12 is a line there too, kind 1 a point
    EXPECT_EQ(e[1].maxX, 30);
    EXPECT_EQ(e[3].maxY, 20);
}

TEST_F(StructFiles, EquipmentFloorsAreWidenedByThePlan) {
    QByteArray plan(2 * 256, '\0');
    base::PutI16(plan, 2 * 9, 2);   // plan block of floor 1 ends at record 2
    base::PutI16(plan, 2 * 62, 3);  // floors
    base::PutI16(plan, 2 * (72 + 9), 1000);  // floor 2 extents
    base::PutI16(plan, 2 * (73 + 9), 9000);
    base::PutI16(plan, 2 * (74 + 9), 500);
    base::PutI16(plan, 2 * (75 + 9), 600);
    WriteAll(file(".M1"), plan);
    AllocateTable(StructTable::Equipment);
    ProjectSettings(9) = 3;
    save(600);
    const QByteArray k5 = ReadAll(file(".K5"));
    EXPECT_EQ(word(k5, 1, 15), 0);
    EXPECT_EQ(word(k5, 1, 16), 9000);
    EXPECT_EQ(word(k5, 1, 18), 600);
    EXPECT_EQ(ReadAll(file(".M1")), plan);
}

TEST_F(StructFiles, SaveLoadSaveGivesTheSameBytesForEveryKind) {
    ProjectSettings(9) = 2;
    struct Kind {
        int save, open;
        const char* ext;
    } kinds[] = {{200, 2, ".K1"}, {300, 3, ".K2"}, {400, 4, ".K3"}, {500, 5, ".K4"}, {600, 7, ".K5"}, {700, 8, ".K6"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.ext);
        InitTables();
        for (StructTable t : {StructTable::Foundation, StructTable::SillFraming, StructTable::Column,
                              StructTable::RoofFraming, StructTable::Equipment})
            AllocateTable(t);
        for (int i = 1; i <= 27; ++i) {
            const int16_t kind = static_cast<int16_t>(1 + i % 16);
            for (int v = 1; v <= 5; ++v) FoundationTable(v, i) = static_cast<int16_t>(v == 5 ? kind : 10 * i + v);
            for (int v = 1; v <= 6; ++v) SillFramingTable(v, i) = static_cast<int16_t>(v == 5 ? kind : 20 * i + v);
            for (int f = 1; f <= 2; ++f) {
                for (int v = 1; v <= 5; ++v) ColumnTable(f, v, i) = static_cast<int16_t>(v == 3 ? 1 : 30 * i + v + f);
                for (int v = 1; v <= 7; ++v) RoofFramingTable(f, v, i) = static_cast<int16_t>(v == 5 ? kind : 40 * i + v);
                for (int v = 1; v <= 5; ++v) EquipmentTable(f, v, i) = static_cast<int16_t>(v == 5 ? kind : 50 * i + v);
            }
        }
        FoundationCount = 28;
        SillFramingCount = 28;
        for (int f = 1; f <= 2; ++f) ColumnCount(f) = RoofFramingCount(f) = EquipmentCount(f) = 28;
        EquipmentCount(2) = 1;
        DrawingTotals[1] = 7;
        DrawingTotals[8] = 8;
        save(k.save);
        const QByteArray first = ReadAll(file(k.ext));
        ASSERT_FALSE(first.isEmpty());
        open(k.open);
        EXPECT_EQ(StructFileRequest, k.open);
        const QByteArray header = first.left(256);
        for (int i = 1; i <= 30; ++i) DrawingTotals[i] = 0;
        if (k.save == 200)
            for (int i = 1; i <= 8; ++i) DrawingTotals[i] = base::GetI16(header, 2 * (9 + i));
        if (k.save == 300)
            for (int i = 1; i <= 30; ++i) DrawingTotals[i] = base::GetI16(header, 2 * (17 + i));
        if (k.save >= 600)
            for (int i = 1; i <= 30; ++i) DrawingTotals[i] = base::GetI16(header, 2 * (34 + i));
        save(k.save);
        EXPECT_EQ(ReadAll(file(k.ext)), first);
        EXPECT_TRUE(errors.isEmpty());
    }
}

TEST_F(StructFiles, NewDrawingAfterYesSavesOnlyTheNewElements) {
    AllocateTable(StructTable::Foundation);
    for (int i = 0; i < 10; ++i) addFoundation(10 * i, 0, 10 * i + 5, 0, 1);
    save(200);
    open(2, platform::MsgResult::Yes);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(StructFileRequest, 0);
    EXPECT_EQ(FoundationCount, 1.0f);
    EXPECT_EQ(FoundationTable(1, 5), 0);  // the old drawing is gone from the table
    for (int i = 0; i < 3; ++i) addFoundation(7, 7, 8, 8, 2);
    save(200);
    const QByteArray k1 = ReadAll(file(".K1"));
    EXPECT_EQ(k1.size(), 512);
    EXPECT_EQ(word(k1, 2, 2 * 5 + 4), 2);
    EXPECT_EQ(word(k1, 2, 3 * 5 + 4), 0);
}

TEST_F(StructFiles, OpeningWithoutFilesAsksNothingAndCreatesNothing) {
    open(2);
    EXPECT_EQ(StructFileRequest, 0);
    EXPECT_EQ(asked, 0);
    open(7);
    EXPECT_EQ(StructFileRequest, 7);
    EXPECT_TRUE(dataFiles().isEmpty());
}

TEST_F(StructFiles, ShortFilesCountAsAbsentAndStay) {
    const QByteArray oneRecord(256, '\x01');
    for (const char* ext : {".K1", ".K3", ".M1"}) WriteAll(file(ext), oneRecord);
    open(5);  // reads the plan, .K4 and .K3 as background
    open(2);
    EXPECT_EQ(StructFileRequest, 0);
    for (const char* ext : {".K1", ".K3", ".M1"}) EXPECT_EQ(ReadAll(file(ext)), oneRecord) << ext;
    EXPECT_FALSE(QFile::exists(file(".K4")));
}

TEST_F(StructFiles, TruncatedFilesAndLyingHeadersLoadWithoutHarm) {
    struct Case {
        const char* ext;
        int open;
        QList<std::pair<int, int>> words;  // header word, value
        int records;
    } cases[] = {
        {".K1", 2, {{0, 32767}}, 3},                 // more records than the file holds
        {".K1", 2, {{0, -5}}, 2},                    // negative count
        {".K3", 4, {{0, 30000}, {1, 2}}, 3},         // floor 1 past the end, floor 2 backwards
        {".K3", 4, {{0, -1}, {1, -1}, {2, -1}}, 2},  // backwards ends
        {".K4", 5, {{0, 200}}, 4},
        {".K5", 7, {{0, 3}, {1, 3}, {2, 3}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        QByteArray bytes(c.records * 256 + 100, '\x07');  // a partial tail record too
        for (int i = 256; i < bytes.size(); i += 2) base::PutI16(bytes, i, 1);
        bytes.truncate(c.records * 256 + 100);
        for (auto [w, v] : c.words) base::PutI16(bytes, 2 * w, static_cast<int16_t>(v));
        WriteAll(file(c.ext), bytes);
        errors.clear();
        open(c.open);
        EXPECT_EQ(ReadAll(file(c.ext)), bytes);
    }
}

TEST_F(StructFiles, ElementsBeyondTheTableAreReportedNotWritten) {
    // 2000 foundation elements fit; a header naming 100 records of 25 does not.
    QByteArray bytes(101 * 256, '\0');
    base::PutI16(bytes, 0, 100);
    for (int r = 2; r <= 101; ++r)
        for (int e = 0; e < 25; ++e) base::PutI16(bytes, (r - 1) * 256 + 10 * e + 8, 1);
    WriteAll(file(".K1"), bytes);
    open(2);
    EXPECT_EQ(errors, QList<int>{base::err::Subscript});
    EXPECT_EQ(StructFileRequest, 2);  // left: the caller shows what was read
    EXPECT_EQ(FoundationCount, 2001.0f);
}

TEST_F(StructFiles, PlanReadSetsTheProjectValues) {
    QByteArray plan(3 * 256, '\0');
    auto w = [&](int i, int v) { base::PutI16(plan, 2 * i, static_cast<int16_t>(v)); };
    w(0, 2);       // plan elements of floor 1: record 2
    w(9, 3);       // annotations of floor 1: record 3
    w(27, 52);     // floor 1: 52.5 m2
    w(36, 500);
    w(45, 1910);   // module
    w(54, 450);    // setting 1
    w(60, 2);      // setting 7 (structure)
    w(63, 1);      // floors
    // record 2: a wall, a wall of one point (dropped), a deleted element
    const int wall[9] = {0, 0, 100, 0, 1, 0, 0, 0, 0};
    const int dot[9] = {5, 5, 5, 5, 2, 0, 0, 0, 0};
    const int neg[9] = {1, 1, 2, 2, -101, 0, 0, 0, 0};
    for (int k = 0; k < 9; ++k) {
        base::PutI16(plan, 256 + 2 * k, static_cast<int16_t>(wall[k]));
        base::PutI16(plan, 256 + 18 + 2 * k, static_cast<int16_t>(dot[k]));
        base::PutI16(plan, 256 + 36 + 2 * k, static_cast<int16_t>(neg[k]));
    }
    base::PutI16(plan, 512 + 8, -9);  // an annotation with a negative kind is kept
    WriteAll(file(".M1"), plan);
    int16_t shown = 0;
    ShowModuleHook = [&](int16_t m) { shown = m; };
    open(0);
    ShowModuleHook = {};
    EXPECT_EQ(ModuleSize, 1910);
    EXPECT_EQ(shown, 1910);
    EXPECT_EQ(ProjectSettings(1), 450);
    EXPECT_EQ(ProjectSettings(7), 2);
    EXPECT_EQ(ProjectSettings(9), 1);
    EXPECT_FLOAT_EQ(FloorAreaTable(1), 52.5f);
    EXPECT_EQ(PlanElementCount(1), 2);
    EXPECT_EQ(SymbolElementCount(1), 2);
    EXPECT_EQ(SymbolElementTable(5, 1, 1), -9);
}

TEST_F(StructFiles, SaveRecordsTheDrawingInTheIndex) {
    ProjectSettings(9) = 2;
    ProjectSettings(7) = 3;
    ModuleSize = 1910;
    AllocateTable(StructTable::RoofFraming);
    save(500);
    const auto listing = shared::ReadProjectIndex(tp.dataPath());
    ASSERT_EQ(listing.entries.size(), 1);
    const auto& e = listing.entries[0];
    EXPECT_EQ(e.code, QByteArray("AB    "));
    EXPECT_TRUE(e.flag(15));
    EXPECT_FALSE(e.flag(14));
    EXPECT_EQ(e.floorCount, 2);
    EXPECT_EQ(e.structureCode, 3);
    EXPECT_EQ(e.module, 1910);
    EXPECT_EQ(e.scaleCode, 1);
    EXPECT_EQ(StructFileRequest, 0);
    EXPECT_EQ(CurrentFloor, 1);
}

TEST_F(StructFiles, AFailedWriteNeverSetsTheIndexFlag) {
    base::SetReporter([this](int n) {
        errors.append(n);
        return base::TrapAnswer::Ignore;
    });
    AllocateTable(StructTable::Foundation);
    base::testing_hooks::SetWriteFailure(ENOSPC);
    save(200);
    base::testing_hooks::SetWriteFailure(0);
    EXPECT_EQ(errors, QList<int>{base::err::DiskFull});
    EXPECT_FALSE(QFile::exists(file(".K1")));
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "MPLNDAT.IDX"));
}

// A save made while a restore holds the index lock (replacing the project's
// files) waits for it and lands after it: the drawing just saved is the one
// on the disk, listed, and the save says so. The restore is held until the
// save has put a file in place, or for as long as a save able to go on
// would take.
std::promise<void> g_saveSynced;
std::atomic<bool> g_saveSyncedSet{false};
TEST_F(StructFiles, ASaveDuringARestoreLandsAfterIt) {
    AllocateTable(StructTable::Foundation);
    addFoundation(0, 0, 910, 0, 1);
    addFoundation(910, 0, 910, 910, 1);
    const QByteArray drawn = BuildDrawingFile(2, DrawingExtentsOf(2));
    WriteAll(file(".K1"), "the user's older K1");
    g_saveSynced = {};
    g_saveSyncedSet = false;
    std::future<void> synced = g_saveSynced.get_future();
    std::promise<void> held;
    std::thread restore([&] {
        base::FileLock lock(shared::ProjectIndexPath(tp.dataPath()));
        held.set_value();
        synced.wait_for(std::chrono::milliseconds(1500));
        // The backup's drawing of the project, put in place under the lock.
        base::FileBatch batch;
        batch.stage(file(".K1"), "the backup's K1");
        batch.commit();
    });
    held.get_future().wait();
    base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
        if (!g_saveSyncedSet.exchange(true)) g_saveSynced.set_value();
    });
    StructFileRequest = 200;
    const bool saved = KozoSave();
    base::testing_hooks::SetFolderSyncObserver(nullptr);
    restore.join();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(ReadAll(file(".K1")), drawn) << "the restore undid the save";
    const auto listing = shared::ReadProjectIndex(tp.dataPath());
    ASSERT_EQ(listing.entries.size(), 1);
    EXPECT_TRUE(listing.entries[0].flag(12));
}

// A save may wait seconds for the index lock: the busy pointer shows while
// it writes (seen at each folder sync, and when a failed write is reported)
// and the pointer before it is back after it, written or failed.
QList<platform::Pointer> g_pointersAtSync;
TEST_F(StructFiles, TheBusyPointerShowsWhileSavingAndIsRestoredAfter) {
    g_pointersAtSync.clear();
    base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) { g_pointersAtSync << platform::CurrentPointer(); });
    AllocateTable(StructTable::Foundation);
    platform::SetPointer(platform::Pointer::ArrowHourglass);  // what the window showed before
    save(200);
    base::testing_hooks::SetFolderSyncObserver(nullptr);
    EXPECT_TRUE(QFile::exists(file(".K1")));
    ASSERT_FALSE(g_pointersAtSync.isEmpty());
    for (platform::Pointer p : g_pointersAtSync) EXPECT_EQ(p, platform::Pointer::Hourglass);
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::ArrowHourglass);

    platform::SetPointer(platform::Pointer::Default);
    QList<platform::Pointer> atReport;
    base::SetReporter([&](int n) {
        errors.append(n);
        atReport << platform::CurrentPointer();
        return base::TrapAnswer::Ignore;
    });
    base::testing_hooks::SetWriteFailure(ENOSPC);
    save(200);
    base::testing_hooks::SetWriteFailure(0);
    EXPECT_EQ(errors, QList<int>{base::err::DiskFull});
    EXPECT_EQ(atReport, QList<platform::Pointer>{platform::Pointer::Hourglass});
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
}

TEST_F(StructFiles, AnInvalidCodeReachesNoPath) {
    ProjectCode = QStringLiteral("../X");
    AllocateTable(StructTable::Foundation);
    save(200);
    EXPECT_EQ(errors, QList<int>{base::err::BadFileName});
    EXPECT_TRUE(dataFiles().isEmpty());
    EXPECT_TRUE(StructFilePath(QStringLiteral(".K1")).isEmpty());
}

TEST_F(StructFiles, IndexResetTouchesOnlyTheFirstMatchingEntry) {
    const QString idx = tp.dataPath() + "MPLNDAT.IDX";
    EXPECT_FALSE(KozoIdxPut(tp.dataPath(), QStringLiteral("AB")));
    EXPECT_FALSE(QFile::exists(idx));  // a missing index stays missing
    shared::ProjectIndexRecord rec;
    for (int k = 0; k < 3; ++k) {
        auto& e = rec.entries[k];
        e.inUse = '1';
        e.code = k == 2 ? QByteArray("CD    ") : QByteArray("AB    ");
        e.floorCount = 2;
        e.structureCode = 4;
        e.module = 1910;
        e.savedDate = "240517";
        e.drawingFlags = QByteArray(23, '1');
    }
    WriteAll(idx, rec.pack());
    EXPECT_TRUE(KozoIdxPut(tp.dataPath(), QStringLiteral("AB")));
    const auto after = shared::ProjectIndexRecord::unpack(ReadAll(idx));
    EXPECT_EQ(after.entries[0].drawingFlags, QByteArray("11111111111000000001111"));
    EXPECT_EQ(after.entries[0].savedDate, QByteArray("240517"));
    EXPECT_EQ(after.entries[0].module, 1910);
    EXPECT_EQ(after.entries[0].structureCode, 4);
    EXPECT_EQ(after.entries[1].drawingFlags, QByteArray(23, '1'));
    EXPECT_EQ(after.entries[2].drawingFlags, QByteArray(23, '1'));
    // A save finds the same entry by the blank-padded key.
    AllocateTable(StructTable::Column);
    save(400);
    const auto saved = shared::ProjectIndexRecord::unpack(ReadAll(idx));
    EXPECT_TRUE(saved.entries[0].flag(14));
    EXPECT_FALSE(saved.entries[0].flag(12));
}

// The delete of a project's structural drawings cut at each point where its
// changes reach the disk leaves, once the folder is listed again, the
// drawings marked and every file there, or unmarked and none of them; the
// project's other files stay.
int g_killAtSync = 0;
TEST_F(StructFiles, AStructuralDeleteCutAtAnyMomentLeavesTheDrawingsMarkedAndWholeOrGone) {
    const QString d = tp.dataPath();
    int sync = 1;
    bool ended = false;
    for (; sync < 30 && !ended; ++sync) {
        SCOPED_TRACE(sync);
        for (const QString& name : QDir(d).entryList(QDir::Files | QDir::Hidden)) QFile::remove(d + name);
        shared::IndexUpdateData data;
        for (int flag = 12; flag <= 17; ++flag) {
            data.flagPosition = flag;
            shared::UpdateProjectIndex(d, "AB", data);
        }
        for (const QString& ext : StructFileExtensions()) WriteAll(d + "AB" + ext, ("AB" + ext).toLatin1());
        WriteAll(d + "AB.M1", "the plan");
        const pid_t child = ::fork();
        if (child == 0) {
            g_killAtSync = sync;
            base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
                if (--g_killAtSync == 0) ::_exit(0);
            });
            try {
                DeleteStructFiles(d, QStringLiteral("AB"));
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ended = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const KozoPage page = KozoIdxList(d, 0);
        ASSERT_EQ(page.count, 1);
        const bool marked = !page.rows[0].flags[2].isEmpty();  // 基礎図 (flag 12)
        for (const QString& ext : StructFileExtensions())
            EXPECT_EQ(QFile::exists(d + "AB" + ext), marked) << ext.toStdString() << (marked ? " lost" : " left unmarked");
        EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("the plan"));
        if (ended) EXPECT_FALSE(marked);
    }
    EXPECT_TRUE(ended);
    EXPECT_GE(sync, 3);
}

// An independent decoder (Python's struct module) reads every saved file.
TEST_F(StructFiles, PythonDecoderAgreesWithTheLoader) {
    ProjectSettings(9) = 2;
    AllocateTable(StructTable::Column);
    for (int i = 0; i < 30; ++i) addColumn(1 + i % 2, 10 * i, -7 * i);
    save(400);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/storage/tests/decode_struct.py")), file(".K3"),
              QStringLiteral("3"), tp.dataPath() + "MPLNDAT.IDX"});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    open(4);
    QStringList mine;
    for (int f = 1; f <= 2; ++f)
        for (int i = 1; i < ColumnCount(f); ++i)
            mine << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(f).arg(ColumnTable(f, 1, i)).arg(ColumnTable(f, 2, i))
                        .arg(ColumnTable(f, 3, i)).arg(ColumnTable(f, 4, i)).arg(ColumnTable(f, 5, i));
    mine << QStringLiteral("index AB 2 00000000000001000000000");
    EXPECT_EQ(lines, mine);
}

}  // namespace

namespace {

// The in-use entries of an index file as its bytes hold them: code (blanks
// cut) -> its 23 drawing flags. Read here byte by byte, not through the
// index's own reader.
std::map<QString, QByteArray> RawIndexEntries(const QByteArray& index) {
    std::map<QString, QByteArray> out;
    for (qsizetype r = 0; r + 256 <= index.size(); r += 256)
        for (int e = 0; e < 6; ++e) {
            const QByteArray entry = index.mid(r + 42 * e, 42);
            if (entry[0] == '1') out[QString::fromLatin1(entry.mid(1, 6)).trimmed()] = entry.mid(19, 23);
        }
    return out;
}

// Seven houses, each with its plan and its entry, in a data folder whose
// index is then cut: the chooser lists every house of the folder, those
// past the cut too, and a structural save of one writes the index back
// whole with every house in it, the houses still listed keeping their place.
TEST_F(StructFiles, AnIndexCutShortStillListsEveryProjectAndASaveWritesThemBack) {
    const QStringList codes = {"P1", "P2", "P3", "P4", "P5", "P6", "P7"};
    struct Cut {
        int bytes;
        int listedWhole;  // entries the cut index still holds whole
        const char* saved;
    } cuts[] = {
        {200, 4, "P6"},  // four whole entries: P5 cut short, P6 and P7 past the cut
        {200, 4, "P2"},  // the save of a project the cut kept
        {41, 0, "P1"},   // not one whole entry
        {0, 0, "P7"},    // an empty index
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(::testing::Message() << cut.bytes << " bytes, saving " << cut.saved);
        const QString d = tp.dataPath();
        for (const QString& name : QDir(d).entryList(QDir::Files | QDir::Hidden)) QFile::remove(d + name);
        for (const QString& code : codes)
            projgen::WriteHouse(projgen::ParseHouse("code " + code + "\nmodule 1910\nfloors 2\nfloor 1\nwall 0 0 4800 0\n"), d);
        const QString index = shared::ProjectIndexPath(d);
        ASSERT_EQ(RawIndexEntries(ReadAll(index)).size(), 7u);
        WriteAll(index, ReadAll(index).left(cut.bytes));
        ASSERT_EQ(RawIndexEntries(ReadAll(index)).size(), std::size_t(cut.bytes / 256 * 6));

        const QByteArray cutBytes = ReadAll(index);
        const KozoPage page = KozoIdxList(d, 0);
        ASSERT_EQ(page.count, 7);
        QStringList listed;
        for (int r = 0; r < 7; ++r) listed << page.rows[r].code;
        EXPECT_EQ(listed, codes);  // those of the index first, in its order, then the others by code
        for (int r = cut.listedWhole; r < 7; ++r) {
            EXPECT_EQ(page.rows[r].floors, "2");
            EXPECT_EQ(page.rows[r].module, "1910mm");
            EXPECT_EQ(page.rows[r].flags[0], QStringLiteral("★"));  // 平面図
            EXPECT_TRUE(page.rows[r].flags[2].isEmpty());          // no 基礎図 yet
        }
        EXPECT_EQ(ReadAll(index), cutBytes) << "a look into the folder wrote the index";

        ProjectCode = QString::fromLatin1(cut.saved);
        open(0);
        ASSERT_EQ(ModuleSize, 1910);
        AllocateTable(StructTable::Foundation);
        addFoundation(0, 0, 910, 0, 1);
        save(200);
        EXPECT_TRUE(errors.isEmpty());
        ASSERT_TRUE(QFile::exists(d + cut.saved + ".K1"));
        const QByteArray written = ReadAll(index);
        EXPECT_EQ(written.size() % 256, 0);
        const auto raw = RawIndexEntries(written);
        QStringList rawCodes;
        for (const auto& [code, flags] : raw) {
            rawCodes << code;
            EXPECT_EQ(flags[0], '1') << code.toStdString();                           // 平面図
            EXPECT_EQ(flags[11], code == cut.saved ? '1' : '0') << code.toStdString();  // 基礎図
        }
        EXPECT_EQ(rawCodes, codes);
        const KozoPage after = KozoIdxList(d, 0);
        ASSERT_EQ(after.count, 7);
        for (int r = 0; r < 7; ++r) EXPECT_EQ(after.rows[r].code, codes[r]);
    }
}

}  // namespace
