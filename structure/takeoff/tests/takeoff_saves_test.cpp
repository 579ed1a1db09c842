// The take-off's own files (the specification, the work list and the final
// list) are saved as every project file is: under the data folder's index
// lock, a restore landing whole before or after them, and the final list
// with the work list's removal as one batch.
#include "base/record_file.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "shared/project/project_index.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/storage/spec_file.h"
#include "structure/takeoff/siyo_seiri.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/tests/takeoff_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>

using namespace structure;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

std::promise<void> g_synced;
std::atomic<bool> g_syncedSet{false};

// Each writer run while a restore holds the data folder's index lock (and
// puts the backup's file in place under it): the writer waits for the
// restore and lands after it, so the file holds what the writer wrote. The
// restore is held until the writer has synced a folder, or for as long as a
// writer able to go on would take.
TEST(TakeoffSaves, EachWriterDuringARestoreLandsAfterIt) {
    struct Case {
        const char* what;
        const char* ext;
        std::function<void()> write;
        std::function<bool(const QByteArray&)> written;
    } cases[] = {
        {"the specification", ".S1",
         [] {
             ProjectSettings(9) = 1;
             SiyoSeiri();
         },
         [](const QByteArray& b) { return b.size() == 22 * 256 && SpecFile::FromBytes(b).records() == 22; }},
        {"a new work list", ".SS", [] { WorkListCreate(WorkListPath()); }, [](const QByteArray& b) { return b.isEmpty(); }},
        {"rows added to the work list", ".SS",
         [] { WorkListAppend(WorkListPath(), base::ToSjis(QStringLiteral("7,\"柱\",\"\",\"\",2,\"本\"\r\n"))); },
         [](const QByteArray& b) { return b.endsWith(base::ToSjis(QStringLiteral("7,\"柱\",\"\",\"\",2,\"本\"\r\n"))); }},
        {"the final list", ".S2", [] { FinalListBuild(); },
         [](const QByteArray& b) { return b == base::ToSjis(QStringLiteral("0,\"梁\",\"\",\"\",1,\"本\"\r\n")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        takeoff_test::Project p;
        const QString file = p.data(QString::fromLatin1(c.ext));
        WriteAll(p.data(".SS"), base::ToSjis(QStringLiteral("0,\"梁\",\"\",\"\",1,\"本\"\r\n")));
        g_synced = {};
        g_syncedSet = false;
        std::future<void> synced = g_synced.get_future();
        std::promise<void> held;
        std::thread restore([&] {
            base::FileLock lock(shared::ProjectIndexPath(p.folder.dataPath()));
            held.set_value();
            synced.wait_for(std::chrono::milliseconds(500));
            base::FileBatch batch;
            batch.stage(file, "the backup's file");
            batch.commit();
        });
        held.get_future().wait();
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
            if (!g_syncedSet.exchange(true)) g_synced.set_value();
        });
        EXPECT_NO_THROW(c.write());
        base::testing_hooks::SetFolderSyncObserver(nullptr);
        restore.join();
        const QByteArray now = ReadAll(file);
        EXPECT_NE(now, QByteArray("the backup's file")) << "the restore undid the writer";
        EXPECT_TRUE(c.written(now));
    }
}

// The final list's build ended at each point where its changes reach the
// disk leaves, once the folder is looked into again, the old final list
// with the work list, or the new final list alone.
TEST(TakeoffSaves, AFinalListBuildCutAtAnyMomentLeavesTheOldListWithItsWorkListOrTheNewAlone) {
    takeoff_test::Project p;
    const QString d = p.folder.dataPath(), work = p.data(".SS"), list = p.data(".S2");
    const QByteArray rows = base::ToSjis(QStringLiteral("7,\"柱\",\"\",\"\",2,\"本\"\r\n0,\"梁\",\"\",\"\",1,\"本\"\r\n"));
    const QByteArray built = base::ToSjis(QStringLiteral("0,\"梁\",\"\",\"\",1,\"本\"\r\n7,\"柱\",\"\",\"\",2,\"本\"\r\n"));
    int sync = 1;
    bool ended = false;
    for (; sync < 30 && !ended; ++sync) {
        SCOPED_TRACE(sync);
        for (const QString& name : QDir(d).entryList(QDir::Files | QDir::Hidden)) QFile::remove(d + name);
        WriteAll(list, "the old list");
        WriteAll(work, rows);
        ended = !testing_support::EndedAtFolderSync(sync, [] { FinalListBuild(); });
        shared::ReadProjectIndex(d);  // a look into the folder
        const bool old = ReadAll(list) == "the old list";
        if (old) EXPECT_EQ(ReadAll(work), rows) << "the work list lost beside the old list";
        else {
            EXPECT_EQ(ReadAll(list), built);
            EXPECT_FALSE(QFile::exists(work)) << "the work list left beside the new list";
        }
        if (ended) EXPECT_FALSE(old);
    }
    EXPECT_TRUE(ended);
    EXPECT_GE(sync, 3);
}

}  // namespace
