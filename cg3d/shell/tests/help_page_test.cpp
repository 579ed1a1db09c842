// The 3D program's help page describes the exports it writes, with their
// units, and what 閉じる does in each way the program is started.
#include "base/testing/test_support.h"

#include <QtCore/QString>
#include <gtest/gtest.h>

TEST(Cg3dHelpPage, DescribesTheExportsAndTheirUnits) {
    const QString page = QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("data/program/help/VISKA-TL.html"))));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_FALSE(page.contains(QStringLiteral("まだ使用できません")));
    for (const char* there : {"Ｘファイル保存", "STLファイル保存", "1 単位 = 50mm", "3D-DXF書き出し", "センチメートル",
                              "シーンの保存", "シーンの印刷", "ﾃｸｽﾁｬ設定", "「閉じる」でプログラムも終了"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(there))) << there;
}
