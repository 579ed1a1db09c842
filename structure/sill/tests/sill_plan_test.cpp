// The sill plan's command processor: members drawn by hand, joists in a
// window, deletion and the save through the storage.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace structure;

namespace {

void Pick(int tool, int type, float x1, float y1, float x2, float y2) {
    StructToolCode.code = static_cast<int16_t>(tool);
    StructToolCode.inputType = static_cast<int16_t>(type);
    PickPointList.x[1] = x1, PickPointList.y[1] = y1;
    PickCursor.x = x2, PickCursor.y = y2;
    DodaiCmd();
}

}  // namespace

TEST(SillPlanFiles, InputDeletionAndSave) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("SL");
    ModuleSize = 1820;
    StructDrawState = 2;
    StructFileRequest = 3;
    KozoLoad();
    ASSERT_EQ(StructFileRequest, 0);
    StructToolCode.code = 99;
    DodaiCmd();
    EXPECT_EQ(SillStockLengths[1].longMm, 4000);
    Pick(0, 1, 384, 0, 0, 0);  // a sill drawn right to left: stored in order and cut
    ASSERT_EQ(SillFramingCount, 3);
    EXPECT_EQ(SillFramingTable(1, 1), 2093);
    EXPECT_EQ(SillFramingTable(6, 1), 1101);
    EXPECT_EQ(SillFramingTable(6, 2), 10011);
    Pick(4, 2, 0, 0, 192, 96);  // western joists at 300 mm
    EXPECT_EQ(SillFramingCount, 3 + 14);
    EXPECT_EQ(SillFramingTable(5, 3), 4);
    Pick(14, 2, -1, -1, 385, 97);  // the window holds the joists and the sill pieces
    for (int i = 1; i < SillFramingCount; ++i) EXPECT_EQ(SillFramingTable(5, i), 0) << i;
    Pick(1, 1, 0, 48, 96, 48);  // a sleeper
    StructToolCode.code = 19;
    DodaiCmd();
    EXPECT_EQ(SillFramingCount, 2);
    EXPECT_TRUE(QFile::exists(tp.dataPath() + "SL.K2"));
    // Read back.
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        StructFileRequest = 3;
        KozoLoad();
    }
    ASSERT_EQ(SillFramingCount, 2);
    EXPECT_EQ(SillFramingTable(1, 1), 0);
    EXPECT_EQ(SillFramingTable(2, 1), 480);
    EXPECT_EQ(SillFramingTable(3, 1), 960);
    EXPECT_EQ(SillFramingTable(5, 1), 2);
    EXPECT_EQ(DodaiPromptText(10, 2), "◎寸法線の引出線の位置を指示して下さい。");
    EXPECT_TRUE(DodaiPromptText(9, 0).isEmpty());
}
