// The roof framing plan's command processor: members entered by picks,
// sizing, joists, dimensions, deletion, the list and the save with reload.
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/entry_dialogs.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/koya_roof_data.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace structure;

namespace {

void Pick(int tool, int type, float x1, float y1, float x2, float y2) {
    StructToolCode.code = static_cast<int16_t>(tool);
    StructToolCode.inputType = static_cast<int16_t>(type);
    PickPointList.x[1] = x1, PickPointList.y[1] = y1;
    PickCursor.x = x2, PickCursor.y = y2;
    KoyaCmd();
}

QStringList Rows(int floor) {
    QStringList out;
    for (int i = 1; i < RoofFramingCount(floor); ++i) {
        QStringList v;
        for (int k = 1; k <= 7; ++k) v << QString::number(RoofFramingTable(floor, k, i));
        out << v.join(' ');
    }
    return out;
}

}  // namespace

TEST(RoofFramingPlanFiles, EntrySizingSaveAndReload) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("RF");
    ModuleSize = 1820;
    ProjectSettings(9) = 2;
    StructDrawState = 4;
    StructFileRequest = 5;
    KozoLoad();
    ASSERT_EQ(StructFileRequest, 0);
    StructToolCode.code = 99;
    KoyaCmd();
    EXPECT_EQ(RoofStockLengths[1].longMm, 4000);
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "RF.K7"));

    Pick(0, 1, 288, 0, 0, 0);             // a beam right to left: stored in order
    Pick(1, 1, 192, 96, 0, 96);           // a log beam picked backwards
    Pick(9, 1, 0, 0, 192, 0);             // sizing with the palette's default entry (code 8)
    EXPECT_EQ(Rows(1), (QStringList{"1920 0 2880 0 1 0 0", "0 960 1920 960 2 0 10000", "0 0 1920 0 1 8 0"}));
    Pick(15, 0, 0, 0, 50, 30);            // a strut: one point, no ordering
    Pick(4, 2, 96, 48, 0, 0);             // joists in a window
    EXPECT_EQ(RoofFramingCount(1), 5 + 7);  // two edge joists and five inner ones
    PickPointList.x[2] = 96, PickPointList.y[2] = 0;
    Pick(10, 3, 0, 0, 0, -20);            // a dimension: A, B from the list, the third point the cursor
    EXPECT_EQ(Rows(1).last(), "480 0 20 182 12 0 0");
    Pick(13, 0, 0, 0, 50, 30);            // deletes the strut
    EXPECT_EQ(RoofFramingTable(1, 5, 4), 0);

    CurrentFloor = 2;
    Pick(3, 1, 0, 0, 48, 48);             // a brace on floor 2
    StructToolCode.code = 18;
    KoyaCmd();
    EXPECT_EQ(CurrentFloor, 2);
    QFile list(QuantityListPath());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().contains("\"\x89\xce \x91\xc5        3.0\x82\x8d\""));  // "火 打        3.0ｍ"

    StructToolCode.code = 19;
    KoyaCmd();
    EXPECT_EQ(CurrentFloor, 1);
    ASSERT_TRUE(QFile::exists(tp.dataPath() + "RF.K4"));
    const QStringList floor1 = Rows(1), floor2 = Rows(2);
    // An independent reader decodes the file.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/roof_framing/tests/check_k4.py")), tp.dataPath() + "RF.K4"});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList expected;
    for (const QString& r : floor1) expected << QStringLiteral("1 ") + r;
    for (const QString& r : floor2) expected << QStringLiteral("2 ") + r;
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).join('/').toStdString(),
              expected.join('/').toStdString());
    AllocateTable(StructTable::RoofFraming);
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        StructFileRequest = 5;
        KozoLoad();
    }
    EXPECT_EQ(StructFileRequest, 5);
    EXPECT_EQ(Rows(1), floor1);
    EXPECT_EQ(Rows(2), floor2);
    EXPECT_EQ(Rows(2), QStringList{"0 0 480 480 3 0 0"});
}

TEST(RoofFramingPlan, Prompts) {
    EXPECT_EQ(KoyaPromptText(0, 0), QStringLiteral("◎入力する位置の始点を指示して下さい｡"));
    EXPECT_EQ(KoyaPromptText(10, 2), QStringLiteral("◎寸法線の引出し線の位置を指示して下さい｡"));
    EXPECT_EQ(KoyaPromptText(11, 1), QStringLiteral("◎表示する方向を指示して下さい｡"));
    EXPECT_TRUE(KoyaPromptText(15, 0).isEmpty());
}

TEST(RoofFramingPlan, TypedBeamHeightAskedUntilInRange) {
    EXPECT_EQ(BeamHeightEntry(2), 3);
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    for (const char* typed : {"29", "", "999"})
        dialogs.onShow([typed](QDialog& d) {
            auto& entry = dynamic_cast<shared::FormSojin&>(d);
            EXPECT_EQ(entry.windowTitle(), QStringLiteral("桁高さ寸法｡(30～999)"));
            EXPECT_TRUE(entry.Command2->isHidden());
            entry.Text1->setText(QString::fromLatin1(typed));
            entry.Command1->click();
        });
    EXPECT_EQ(BeamHeightEntry(10), 999);
    EXPECT_EQ(dialogs.pending(), 0);
    // One beep as each entry opens, one more for each refused value.
    EXPECT_EQ(boxes.beeps(), 5);
}
