// The structural program's help page describes what the program does now:
// no "not yet" sections, and the commands a new user reaches are explained.
#include "base/testing/test_support.h"

#include <QtCore/QString>
#include <gtest/gtest.h>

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
