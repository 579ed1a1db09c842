#include "design/project_ui/dir_list.h"
#include "design/project_ui/form_data.h"
#include "design/project_ui/tests/project_ui_test_support.h"

#include "base/record_file.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <chrono>
#include <future>
#include <thread>

using namespace design;
using platform::MsgResult;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

class FormDataTest : public project_ui_test::ProjectUiTest {
protected:
    void SetUp() override {
        ProjectUiTest::SetUp();
        FolderList(1) = program.dataPath();
        data = program.dataPath();
        // Two projects and the index, plus what is not project data.
        files = {{"MPLNDAT.IDX", QByteArray(256, '1')}, {"AB.M1", "plan AB"},
                 {"AB.CGK", "1,2,3\r\n"},             {"ABTG.csv", "tg"},
                 {"XY12.M2", QByteArray("\x00\x01\xff", 3)}, {"XY12.K1", "k1"}};
        for (auto it = files.cbegin(); it != files.cend(); ++it) WriteAll(data + it.key(), it.value());
        WriteAll(data + "notes.txt", "not a project file");
        WriteAll(data + ".hidden.M1", "hidden");
        QDir(data).mkpath("sub");
        WriteAll(data + "sub/CD.M1", "in a subfolder");
    }
    QString backup() const { return program.path() + "Backup/"; }

    QString data;
    QMap<QString, QByteArray> files;
};

TEST(FormDataNames, ProjectFilesAreTheIndexAndFilesOfValidCodes) {
    const struct {
        const char* name;
        bool project;
    } cases[] = {{"MPLNDAT.IDX", true}, {"AB.M1", true},     {"ABCDEF.K7", true},
                 {"ABTG.csv", true},    {"ABCDEFRM.csv", true}, {"AB.SS", true},
                 {"ab.M1", false},      {"ABCDEFG.M1", false}, {"notes.txt", false},
                 {"AB", false},         {"AB.", false},        {".M1", false},
                 {"A-B.M1", false},     {"AB.M1.bak", false},  {"ｱｲ.M1", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsProjectDataFile(QString::fromUtf8(c.name)), c.project) << c.name;
}

TEST_F(FormDataTest, FirstOpeningCreatesTheBackupFolderAndShowsBothFolders) {
    FormData form;
    EXPECT_TRUE(QDir(backup()).exists());
    EXPECT_EQ(form.backupFolder(), backup());
    EXPECT_EQ(form.Label3->text(), data);
    EXPECT_EQ(form.Command2->text(), QStringLiteral("開　　始"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("↓"));
    form.Option1[1]->click();
    EXPECT_EQ(form.Command2->text(), QStringLiteral("復元を開始"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("↑"));
    form.Option1[0]->click();
    EXPECT_EQ(form.Command2->text(), QStringLiteral("保存の開始"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("↓"));
}

TEST_F(FormDataTest, BackupThenRestoreGivesIdenticalFiles) {
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("図面データをバックアップ保存場所に保存しますか？"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("保存・復元　開始確認"));
        EXPECT_EQ(boxes.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(boxes.beeps(), 1);
    }
    QStringList copied = QDir(backup()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected = files.keys();
    expected.sort();
    EXPECT_EQ(copied, expected);  // no other file, no hidden file, no subfolder

    // Spoil the data folder, then restore; a file the backup lacks stays.
    WriteAll(data + "AB.M1", "changed");
    QFile::remove(data + "XY12.K1");
    WriteAll(data + "ZZ.M1", "only in the data folder");
    {
        FormData form;
        form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.shown().last().text, QStringLiteral("バックアップ保存場所から図面データを復元しますか？"));
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(ReadAll(data + it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(ReadAll(data + "ZZ.M1"), QByteArray("only in the data folder"));
    EXPECT_TRUE(errors.isEmpty());
}

// The restore copies the project index under its lock: it waits for a save
// that holds it and then copies.
TEST_F(FormDataTest, RestoreTakesTheIndexLock) {
    {
        FormData form;
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
    }
    WriteAll(data + "MPLNDAT.IDX", "written by a save");
    std::promise<void> held;
    std::thread saver([&] {
        base::FileLock lock(data + "MPLNDAT.IDX");
        held.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    held.get_future().wait();
    QElapsedTimer t;
    t.start();
    {
        FormData form;
        form.Option1[1]->click();
        boxes.answer(MsgResult::Yes);
        form.Command2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const qint64 waited = t.elapsed();
    saver.join();
    EXPECT_GE(waited, 300);
    EXPECT_EQ(ReadAll(data + "MPLNDAT.IDX"), files["MPLNDAT.IDX"]);
    EXPECT_FALSE(QFile::exists(data + "MPLNDAT.IDX.lck"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormDataTest, AnsweringNoCopiesNothingAndStays) {
    FormData form;
    boxes.answer(MsgResult::No);
    form.Command2->click();
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(QDir(backup()).entryList(QDir::Files).isEmpty());
}

TEST_F(FormDataTest, RestoreOntoTheDataFolderItselfIsRefused) {
    FormData form;
    form.Drive1_Change(data);
    EXPECT_EQ(form.backupFolder(), data);
    form.Option1[1]->click();
    form.Command2->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("※")));
    EXPECT_EQ(form.result(), 0);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(ReadAll(data + it.key()), it.value());
}

TEST_F(FormDataTest, ReadOnlyTargetStopsTheCopyingWithItsMessage) {
    QDir().mkpath(backup());
    WriteAll(backup() + "AB.M1", "old backup");
    QFile::setPermissions(backup() + "AB.M1", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    FormData form;
    boxes.answer(MsgResult::Yes);
    form.Command2->click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("保存先を確認してください。"));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("書き込み不可"));
    EXPECT_EQ(form.result(), 0);  // the dialog stays open
    EXPECT_EQ(ReadAll(backup() + "AB.M1"), QByteArray("old backup"));
    // Files before it in name order were copied, those after it were not.
    EXPECT_TRUE(QFile::exists(backup() + "AB.CGK"));
    EXPECT_FALSE(QFile::exists(backup() + "XY12.K1"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormDataTest, EmptySourceClosesWithoutCopying) {
    QDir().mkpath(backup());
    FormData form;
    form.Option1[1]->click();
    boxes.answer(MsgResult::Yes);
    form.Command2->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ReadAll(data + "AB.M1"), files.value("AB.M1"));
}

TEST_F(FormDataTest, CancelClosesWithoutCopying) {
    FormData form;
    form.Command3->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(QDir(backup()).entryList(QDir::Files).isEmpty());
}

}  // namespace
