// A bay sash (出窓２枚戸, kind 302) placed alone on a wall drawn through it,
// with no bay waist wall gathering it into a bay window, in the elevations:
// drawn as the sliding window it is, with no bay-window frame.
#include "base/testing/test_support.h"
#include "design/elevation/ritu.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/tests/decode_faces.h"
#include "design/shell/mdihform.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace design::testing {
namespace {

class ElevationBaySash : public ShellTest {
protected:
    void TearDown() override {
        design::elevation::Stage() = design::elevation::StageData{};
        ShellTest::TearDown();
    }
    // The four faces of project `code`, made and saved through the menu, as
    // the independent decoder reads them.
    QStringList Faces(const QString& code) {
        ProjectCode = code;
        boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
        boxes.answer(platform::MsgResult::Yes);  // のし瓦
        boxes.answer(platform::MsgResult::Yes);  // 修正作業へ移りますか？
        main->Fmenu3_Click();
        EXPECT_TRUE(RituPalette());
        boxes.answer(platform::MsgResult::Yes);
        main->Fmenu12_Click();
        design::elevation::Stage() = design::elevation::StageData{};
        return DecodedFaces(folder.dataPath() + code + QStringLiteral(".M3"));
    }
};

// tools/projgen/houses/hand_gable_bay_alone.txt (HGBAYA): the sash from x
// 960 to 1920 on the wall at y 2880, 1800 mm high with its head at 1800 mm.
// Its four faces are those of the same house with the sash stored as an
// ordinary sliding window (kind 2), line for line: no bay-window frame.
TEST_F(ElevationBaySash, ABaySashAloneIsDrawnAsASlidingWindow) {
    const QByteArray alone =
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/hand_gable_bay_alone.txt")));
    QByteArray plain = alone;
    plain.replace("plan 960 2880 1920 2880 302 2101 1800 1800 0", "plan 960 2880 1920 2880 2 2101 1800 1800 0");
    plain.replace("code HGBAYA", "code HGBAYP");
    ASSERT_NE(plain, alone);
    for (const auto& [text, name] : {std::pair{alone, "alone.txt"}, std::pair{plain, "plain.txt"}}) {
        testing_support::WriteAll(folder.file(QString::fromLatin1(name)), text);
        projgen::GenerateProject(folder.file(QString::fromLatin1(name)), folder.dataPath());
    }
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", folder.file("ZUDUROV.tlk")));
    ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HGBAYA")));
    const QStringList a = Faces(QStringLiteral("HGBAYA")), b = Faces(QStringLiteral("HGBAYP"));
    EXPECT_GT(a.size(), 100);
    EXPECT_EQ(a.join(u'\n').toStdString(), b.join(u'\n').toStdString());
}

}  // namespace
}  // namespace design::testing
