/*
 * Runs KigoRecover on real files in a temporary program folder and looks at what is left there.
 * The first test gives all four libraries the same starting state and goes through combinations of
 * library and backup. The others cover differently spelled names and a name whose repair fails.
 * Contents are compared as well as names, since a repaired library must hold the backup's bytes.
 */
#include "launcher/kigo_recover.h"

#include "base/testing/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

enum class State { Missing, Empty, Data };

// The two contents differ, so the bytes found afterwards tell whether a file is the old library or
// its former backup.
const QByteArray LibBytes("LIBRARY-RECORDS");
const QByteArray BackupBytes("BACKUP-RECORDS-0123456789");

void Make(const QString& path, State s, const QByteArray& data) {
    if (s == State::Missing) return;
    WriteAll(path, s == State::Data ? data : QByteArray());
}

// The libraries as the other programs read them, with the backups.
const char* const Libraries[] = {"ZUDUROV", "ZEDARER", "MuLDAT", "MUHDAT"};

}  // namespace

TEST(KigoRecover, LibraryAndBackupCases) {
    struct Case {
        State lib, backup;
        bool libAfter;             // the library exists afterwards
        QByteArray libContent;     // its bytes then
        bool backupAfter;
    };
    // A library with data wins and leaves its backup alone. A missing or empty one takes the
    // backup's bytes and the backup disappears, being renamed rather than copied. With no data on
    // either side both files end up gone.
    const Case cases[] = {
        {State::Missing, State::Missing, false, {}, false},
        {State::Empty, State::Data, true, BackupBytes, false},
        {State::Missing, State::Data, true, BackupBytes, false},
        {State::Data, State::Data, true, LibBytes, true},
        {State::Data, State::Missing, true, LibBytes, false},
        {State::Empty, State::Empty, false, {}, false},
        {State::Empty, State::Missing, false, {}, false},
        {State::Missing, State::Empty, false, {}, false},
    };
    for (const Case& c : cases) {
        // Every case needs its own folder, or files left by the previous one would change its
        // starting state.
        TempProgramFolder pf;
        for (const char* n : Libraries) {
            Make(pf.file(QString(n) + ".tlk"), c.lib, LibBytes);
            Make(pf.file(QString(n) + ".X"), c.backup, BackupBytes);
        }
        launcher::KigoRecover();
        for (const char* n : Libraries) {
            SCOPED_TRACE(std::string(n) + " lib " + std::to_string(int(c.lib)) + " backup " +
                         std::to_string(int(c.backup)));
            const QString lib = pf.file(QString(n) + ".tlk");
            EXPECT_EQ(QFile::exists(lib), c.libAfter);
            if (c.libAfter) {
                EXPECT_EQ(ReadAll(lib), c.libContent);
            }
            EXPECT_EQ(QFile::exists(pf.file(QString(n) + ".X")), c.backupAfter);
            if (c.backupAfter) {
                EXPECT_EQ(ReadAll(pf.file(QString(n) + ".X")), BackupBytes);
            }
        }
        // Nothing else appeared in the program folder.
        QStringList expected;
        for (const char* n : Libraries) {
            if (c.libAfter) expected << QString(n) + ".tlk";
            if (c.backupAfter) expected << QString(n) + ".X";
        }
        // The temporary program folder comes with this subfolder, so it belongs in the list.
        expected << "DATA3";
        QStringList entries = QDir(pf.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Both lists are sorted because the comparison depends on order.
        entries.sort();
        expected.sort();
        EXPECT_EQ(entries, expected);
    }
}

TEST(KigoRecover, NamesCompareWithoutRegardToCase) {
    TempProgramFolder pf;
    // Libraries written under the spelling of the repair list.
    WriteAll(pf.file("ZuDUROV.tlk"), {});
    WriteAll(pf.file("ZuDUROV.X"), BackupBytes);
    // This library has data, so it keeps its lower-case name and its backup stays.
    WriteAll(pf.file("zedarer.tlk"), LibBytes);
    WriteAll(pf.file("ZeDARER.x"), BackupBytes);
    // There is no library at all for this backup; the rename creates "MUHDAT.tlk" in the spelling
    // of the repair list, not that of the backup.
    WriteAll(pf.file("muhdat.x"), BackupBytes);
    launcher::KigoRecover();
    QStringList entries = QDir(pf.path()).entryList(QDir::Files);
    entries.sort();
    // The repaired libraries take the names the design program reads.
    EXPECT_EQ(entries, (QStringList{"MUHDAT.tlk", "ZUDUROV.tlk", "ZeDARER.x", "zedarer.tlk"}));
    EXPECT_EQ(ReadAll(pf.file("ZUDUROV.tlk")), BackupBytes);
    EXPECT_EQ(ReadAll(pf.file("MUHDAT.tlk")), BackupBytes);
    EXPECT_EQ(ReadAll(pf.file("zedarer.tlk")), LibBytes);
}

TEST(KigoRecover, AFailureForOneNameGoesOnWithTheNext) {
    TempProgramFolder pf;
    // A folder in place of a backup cannot be renamed onto the library.
    QDir(pf.path()).mkpath("ZUDUROV.X/inner");
    WriteAll(pf.file("ZUDUROV.X/inner/f"), "x");
    // This name comes after ZUDUROV in the repair list, so its repair proves that the loop went
    // on.
    WriteAll(pf.file("MUHDAT.X"), BackupBytes);
    launcher::KigoRecover();
    EXPECT_EQ(ReadAll(pf.file("MUHDAT.tlk")), BackupBytes);
}
