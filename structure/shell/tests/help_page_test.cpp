// The structural program's help page describes what the program does now:
// no "not yet" sections, and the commands a new user reaches are explained.
#include "base/paths.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"
#include "structure/columns/hasira_table.h"
#include "structure/shell/fork_prset.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtCore/QString>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace structure;

namespace {

QString Page() {
    return QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("data/program/help/TALVEN-KZ.html"))));
}

}  // namespace

TEST(StructuralHelpPage, DescribesWhatIsThere) {
    const QString page = QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("data/program/help/TALVEN-KZ.html"))));
    ASSERT_FALSE(page.isEmpty());
    for (const char* gone : {"順次使用できるようになります", "まだ使用できない", "まだ使用できません"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(gone))) << gone;
    for (const char* there : {"数量自動集計", "構造図面出力", "DXF･SXF変換", "保存して作図終了", "ﾋﾟｯﾁ"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(there))) << there;
    // The pick lattice starts where the grid lines do, at the view's top
    // left corner (the canvas's scale origin), not at the plan's origin.
    EXPECT_FALSE(page.contains(QString::fromUtf8("平面図の原点からの格子")));
    EXPECT_TRUE(page.contains(QString::fromUtf8("灰色の格子線と同じく表示範囲の左上端から数える")));
}

// The page says which drawings ask "新規作成しますか？" when a stored one is
// opened, and the opening does what it says: the column plan (as the
// foundation, sill and roof framing plans) asks; the electrical and plumbing
// plans open the stored drawing without a question.
TEST(StructuralHelpPage, SaysWhichDrawingsAskForANewOne) {
    const QString page = Page();
    EXPECT_TRUE(page.contains(QString::fromUtf8(
        "基礎図・土台伏図・柱伏図・小屋伏図は、保存されている図面を開くと「新規作成しますか？」と確認します。")));
    EXPECT_TRUE(page.contains(QString::fromUtf8("電気設備図・給排水設備図は確認しません。保存されている図面をそのまま開き")));
    EXPECT_FALSE(page.contains(QString::fromUtf8("<p>保存されている図面を開くと「新規作成しますか？」")));

    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("AB");
    ProjectSettings(9) = 2;
    QList<int> errors;
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    // One stored element in each drawing.
    AllocateTable(StructTable::Column);
    ColumnTable(1, 1, 1) = 960;
    ColumnTable(1, 2, 1) = 960;
    ColumnTable(1, 3, 1) = 2;
    ColumnCount(1) = 2;
    StructFileRequest = 400;
    ASSERT_TRUE(KozoSave());
    for (int save : {600, 700}) {
        AllocateTable(StructTable::Equipment);
        for (int v = 1; v <= 5; ++v) EquipmentTable(1, v, 1) = static_cast<int16_t>(v == 5 ? 12 : 100 * v);
        EquipmentCount(1) = 2;
        StructFileRequest = static_cast<int16_t>(save);
        ASSERT_TRUE(KozoSave()) << save;
    }
    struct Case {
        int open;
        const char* title;  // of the question; none asked when empty
    } cases[] = {{4, "柱伏図作成"}, {7, ""}, {8, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        StructFileRequest = static_cast<int16_t>(c.open);
        KozoLoad();
        EXPECT_EQ(StructFileRequest, c.open);  // the stored drawing is shown
        if (*c.title) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("新規作成しますか？"));
            EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(ColumnCount(1), 2);
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_EQ(EquipmentCount(1), 2);
            EXPECT_EQ(EquipmentTable(1, 1, 1), 100);
        }
    }
    EXPECT_TRUE(errors.isEmpty());
    base::SetReporter({});
}

// The page names the plan's columns that a new column plan leaves out, and
// the generation leaves out exactly those: only 柱, 半柱縦 and 半柱横 come
// over from the plan.
TEST(StructuralHelpPage, NamesThePlanColumnsTheColumnPlanLeavesOut) {
    const QString page = Page();
    EXPECT_TRUE(page.contains(QString::fromUtf8("柱伏図に取り込むのは、平面図の「柱」「半柱縦」「半柱横」だけです。")));
    struct Case {
        int word;  // the plan element's kind word
        const char* caption;
        bool taken;
    } cases[] = {{3, "柱", true},         {9, "半柱縦", true},    {10, "半柱横", true},  {12, "H柱縦", false},
                 {13, "H柱横", false},    {14, "□型柱", false},  {15, "○型柱", false}, {16, "ＲＣ柱", false},
                 {17, "RC○柱", false},   {303, "出窓柱", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_TRUE(page.contains(QStringLiteral("「") + QString::fromUtf8(c.caption) + QStringLiteral("」")));
        AllocatePlanTables();
        AllocateTable(StructTable::Column);
        ProjectSettings(9) = 1;
        const int n = PlanElementCount(1);
        PlanElementTable(1, 1, n) = 960;
        PlanElementTable(2, 1, n) = 960;
        PlanElementTable(5, 1, n) = static_cast<int16_t>(c.word);
        PlanElementTable(6, 1, n) = c.word > 11 && c.word < 100 ? 300 : 0;  // the size boxes
        PlanElementCount(1) = static_cast<int16_t>(n + 1);
        HasiraGen({1, 1});
        EXPECT_EQ(ColumnCount(1), c.taken ? 2 : 1);
    }
}

// The data folder the settings dialog proposes without a project is this
// program's own default, and the page names it; it also says what the box
// shows while a project is open.
TEST(StructuralHelpPage, SaysWhichDataFolderTheSettingsPropose) {
    const QString page = Page();
    const QString folder = QString::fromUtf8(names::StructureDefaultDataFolder);
    EXPECT_TRUE(page.contains(QStringLiteral("プログラムフォルダの「") + folder + QStringLiteral("」フォルダ")));
    EXPECT_TRUE(page.contains(
        QString::fromUtf8("「作図データ保存場所」の欄は、物件を開いているときはその物件のデータフォルダ")));
    EXPECT_TRUE(page.contains(QString::fromUtf8("「設定変更」では「環境設定」が開きます。")));

    testing_support::TempProgramFolder tp;
    ResetStartState();
    testing_support::WriteAll(tp.file(QStringLiteral("Muprset.isu")), QByteArray());
    ForkPRset dialog;
    EXPECT_EQ(dialog.Text1->text(), tp.path() + folder + QLatin1Char('/'));
}
