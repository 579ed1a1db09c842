// The interior elevation as a user makes it: a room with a window, a door, a
// column and a hanging wall saved as a plan; "展開図作成" starts the room
// pick, the floor menus change the floor, a click in the room develops its
// four walls, "はい" opens the editor on face A, and "保存して作図終了"
// writes the ".M4" file that an independent reader decodes.
#include "design/interior_elevation/tenk_new.h"

#include "base/testing/test_support.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/ritu_click.h"
#include "design/face_editor/tests/decode_faces.h"
#include "design/interior_elevation/tests/sample_room.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/zumen_save.h"
#include "design/shell/commands.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/testing/sakuz_click.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QAction>

namespace design::testing {
namespace {

namespace ie = design::interior_elevation;

class InteriorElevationRun : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("TK1")));
        WritePlan();
    }

    // The sample room and its elements on floor 1, saved by the project writer.
    void WritePlan() {
        EmptyPlanTables();
        ShapePlanTables();
        ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
        RoofPlanNext(1, 1, 3) = 1;
        ProjectSettings(8) = 105;
        ProjectSettings(9) = 2;
        ProjectSettings(10) = 1820;
        ModuleSize = 1820;
        for (const auto& w : ie::testing::SampleElements()) {
            const int e = PlanElementNext(1, 1);
            for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, 1, e) = w[k];
            PlanElementNext(1, 1) = static_cast<int16_t>(e + 1);
        }
        const auto room = ie::testing::SampleRoomRow();
        for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, 1) = room[k];
        RoomNext(1) = 2;
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        EmptyPlanTables();
    }

    void click(double x, double y) {
        design::testing::ClickSakuz(x, y);
    }

    QStringList Decoded(const QString& path) {
        return design::testing::DecodedFaces(path);
    }

    QStringList Golden() {
        QFile f(testing_support::SourceFile(QStringLiteral("design/interior_elevation/tests/fixtures/sample_room_faces.txt")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).trimmed().split(u'\n');
    }
};

TEST_F(InteriorElevationRun, RoomPickedDevelopedEditedAndSaved) {
    main->Fmenu4_Click();
    EXPECT_EQ(EditMode, 6);
    EXPECT_NE(DrawingKind, 9);
    ASSERT_TRUE(FindWindow(QStringLiteral("FormTenk")));
    EXPECT_TRUE(main->Vmenu2->isEnabled());
    // A click outside every room leaves the pick waiting.
    click(100, 100);
    EXPECT_TRUE(FindWindow(QStringLiteral("FormTenk")));
    EXPECT_EQ(EditMode, 6);
    // Floor 2 has no room: a click there finds nothing either.
    main->Vmenu2_Click();
    EXPECT_EQ(CurrentFloor, 2);
    click(250, 300);
    EXPECT_TRUE(FindWindow(QStringLiteral("FormTenk")));
    main->Vmenu3_Click();
    EXPECT_EQ(CurrentFloor, 1);
    // The room on floor 1: developed, then "はい" opens face A in the editor.
    const int shownBefore = static_cast<int>(boxes.shown().size());
    boxes.answer(platform::MsgResult::Yes);
    // While the faces are developed the preview, and the main window's
    // title with it, says 展開図新規作成 (not the elevation's caption).
    QString previewTitle, mainTitle;
    boxes.onShow([&](const platform::ShownBox&) {
        if (QWidget* w = FindWindow(QStringLiteral("FormRnew"))) previewTitle = w->windowTitle();
        mainTitle = main->windowTitle();
    });
    click(250, 300);
    boxes.onShow({});
    EXPECT_EQ(previewTitle, QStringLiteral("展開図新規作成"));
    EXPECT_FALSE(mainTitle.contains(QStringLiteral("立面図"))) << mainTitle.toStdString();
    ASSERT_EQ(static_cast<int>(boxes.shown().size()), shownBefore + 1);
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("修正作業へ移りますか？"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("展開図新規作成"));
    EXPECT_EQ(DrawingKind, 9);
    EXPECT_EQ(EditMode, 6);
    EXPECT_FALSE(FindWindow(QStringLiteral("FormTenk")));
    EXPECT_FALSE(FindWindow(QStringLiteral("FormRnew")));
    EXPECT_TRUE(RituPalette());
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_EQ(main->Readout(5), InteriorFaceLabel(1));
    EXPECT_EQ(DrawingParams(1, 2), 1820);
    // The plan model is left empty.
    for (int f = 1; f <= MaxFloors; ++f) {
        EXPECT_EQ(PlanElementNext(1, f), 1);
        EXPECT_EQ(RoomNext(f), 1);
    }
    // Saved and decoded: the faces as developed.
    boxes.answer(platform::MsgResult::Yes);  // "保存確認"
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    QStringList got = Decoded(folder.dataPath() + QStringLiteral("TK1.M4"));
    ASSERT_FALSE(got.isEmpty());
    EXPECT_TRUE(got.takeFirst().endsWith(QStringLiteral(" 1820")));
    EXPECT_EQ(got, Golden());
    // Opened again as stored ("いいえ" to "新規作成しますか？"): the faces as saved.
    boxes.answer(platform::MsgResult::No);
    main->Fmenu4_Click();
    EXPECT_EQ(DrawingKind, 9);
    ASSERT_TRUE(RituPalette());
    QStringList loaded;
    for (int f = 1; f <= 4; ++f) {
        loaded << QStringLiteral("face %1 %2").arg(f).arg(FaceNext(f) - 1);
        for (int i = 1; i < FaceNext(f); ++i)
            loaded << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(FaceDrawingTable(f, 1, i))
                          .arg(FaceDrawingTable(f, 2, i))
                          .arg(FaceDrawingTable(f, 3, i))
                          .arg(FaceDrawingTable(f, 4, i))
                          .arg(FaceDrawingTable(f, 5, i));
    }
    EXPECT_EQ(loaded, Golden());
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();  // "作図を中止する"
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    // With the drawing stored, "新規作成しますか？" answered Yes starts the pick again.
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu4_Click();
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("新規作成しますか？"));
    EXPECT_EQ(EditMode, 6);
    EXPECT_NE(DrawingKind, 9);
    EXPECT_TRUE(FindWindow(QStringLiteral("FormTenk")));
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();  // "作図を中止する"
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
}

TEST_F(InteriorElevationRun, DeclinedEditingLeavesTheDrawingUnsaved) {
    main->Fmenu4_Click();
    boxes.answer(platform::MsgResult::No);
    click(250, 300);
    EXPECT_EQ(DrawingKind, 0);
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_FALSE(RituPalette());
    EXPECT_GT(FaceNext(1), 8);
    EXPECT_FALSE(QFile::exists(folder.dataPath() + QStringLiteral("TK1.M4")));
}

}  // namespace
}  // namespace design::testing
