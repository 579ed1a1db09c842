// The fitting list's saves at its opening (the list file and the room-area
// schedule): a save that fails is told with the error box and answered
// there; the window opens with its list whatever the answer.
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/schedules/form_hirosu.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "shared/errdsp.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace design::schedules {
namespace {

using platform::MsgResult;

class FittingListSaves : public ::testing::Test {
protected:
    void SetUp() override {
        ShapePlanTables();
        for (int f = 1; f <= MaxFloors; ++f) {
            PlanElementNext(1, f) = 1;
            RoomNext(f) = 1;
        }
        ProjectSettings(9) = 2;
        ModuleSize = 1820;
        FolderList(1) = folder.dataPath();
        ProjectCode = QStringLiteral("ABC");
        // Two fittings on floor 1, one on floor 2.
        Add(1, 0, 960, 960, 960, 5, 102, 1100, 1800);
        Add(1, 0, 0, 960, 0, 5, 2, 1100, 1800);
        Add(2, 0, 0, 0, 1920, 2, 2000, -2000, -1850);
        base::SetReporter(shared::ErrDspReporter());
    }
    void TearDown() override {
        base::testing_hooks::SetWriteFailure(0);
        base::SetReporter({});
    }
    void Add(int f, int x1, int y1, int x2, int y2, int f5, int f6, int f7, int f8) {
        const int e = PlanElementNext(1, f);
        const int v[8] = {x1, y1, x2, y2, f5, f6, f7, f8};
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, f, e) = int16_t(v[k]);
        PlanElementNext(1, f) = int16_t(e + 1);
    }
    QString Data(const char* name) const { return folder.dataPath() + QLatin1String(name); }

    testing_support::TempProgramFolder folder;
};

// Each way a save fails at the opening, with the answers given to its boxes:
// the window is made with its three rows on the screen, every failure is
// told in the error box, and the files are written once a retry gets
// through.
TEST_F(FittingListSaves, AFailedSaveAtTheOpeningIsToldAndTheListStays) {
    const QString lockName = Data("MPLNDAT.IDX.lck");
    struct Case {
        const char* what;
        std::function<void()> fail, mend;
        QList<MsgResult> answers;
        int boxes;       // error boxes shown
        bool savedAfter;  // both files written in the end
    } cases[] = {
        {"a folder this user may not write into, left",
         [] { base::testing_hooks::SetWriteFailure(EACCES); }, [] { base::testing_hooks::SetWriteFailure(0); },
         {MsgResult::Cancel}, 1, false},
        {"a folder this user may not write into, retried once it may",
         [] { base::testing_hooks::SetWriteFailure(EACCES); }, [] { base::testing_hooks::SetWriteFailure(0); },
         {MsgResult::Retry}, 1, true},
        {"the index lock's name held by a folder, left",
         [&] {
             QDir().mkpath(lockName);
             testing_support::WriteAll(lockName + "/kept", "x");
         },
         [&] { QDir(lockName).removeRecursively(); }, {MsgResult::Cancel}, 1, false},
        {"the index lock's name held by a folder, retried twice",
         [&] {
             QDir().mkpath(lockName);
             testing_support::WriteAll(lockName + "/kept", "x");
         },
         [&] { QDir(lockName).removeRecursively(); }, {MsgResult::Retry, MsgResult::Retry}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Data("ABC.S3"));
        QFile::remove(Data("ABC.S4"));
        c.fail();
        platform::ScriptedMsgBoxes boxes;
        for (MsgResult a : c.answers) boxes.answer(a);
        int shown = 0;
        boxes.onShow([&](const platform::ShownBox&) {
            // The last retry finds the fault gone.
            if (++shown == c.boxes && c.savedAfter) c.mend();
        });
        std::unique_ptr<FormHirosu> form;
        ASSERT_NO_THROW(form = std::make_unique<FormHirosu>());
        c.mend();
        EXPECT_EQ(form->MSFlexGrid1->rowCount(), 3);
        EXPECT_EQ(form->cell(1, 5), QStringLiteral("1,820mm"));
        ASSERT_EQ(boxes.shown().size(), c.boxes);
        for (const platform::ShownBox& b : boxes.shown()) {
            EXPECT_EQ(b.title, QStringLiteral("エラー確認"));
            EXPECT_TRUE(b.text.startsWith(QStringLiteral("書き込みできません｡"))) << b.text.toStdString();
            EXPECT_EQ(b.buttons, platform::MsgButtons::RetryCancel);
        }
        EXPECT_EQ(QFile::exists(Data("ABC.S3")), c.savedAfter);
        EXPECT_EQ(QFile::exists(Data("ABC.S4")), c.savedAfter);
    }
}

}  // namespace
}  // namespace design::schedules
