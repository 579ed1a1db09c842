// A new plan detail through the menu: "平面詳細図作成" on a project without a
// plan detail asks "記号取り込みしますか？", previews every floor in
// "平面詳細図" and opens the editor on floor 1 with the detail of the plan.
// The result is compared with a fixture, and the saved ".HS" is checked
// against the project's ".M1" by an independent decoder.
#include "design/detail/detail_editor.h"
#include "design/detail/detail_palette.h"
#include "design/detail/generator/form_hsnew.h"
#include "design/detail/generator/hs_work.h"
#include "design/detail/generator/plan_detail_new.h"
#include "design/detail/generator/tests/plan_detail_run.h"

#include "base/testing/test_support.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/plan_file.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "shared/errdsp.h"
#include "shared/file_names.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

namespace design::testing {
namespace {

using namespace plan_detail;

// The fixture house. Floor 1: a 和室 of 4 x 4 mats, a 押入 and a 廊下 beside
// it, a 洋室 with a pair of windows in its outer wall and a free column;
// floor 2: one 洋室 and a bay-window wall (handed over, not detailed).
struct House {
    struct E {
        int f, x1, y1, x2, y2, kind;
    };
    static std::vector<E> Elements() {
        return {
            {1, 0, 0, 1920, 0, 1},        {1, 1920, 0, 2880, 0, 1},       {1, 2880, 0, 3360, 0, 1},
            {1, 3360, 0, 3840, 0, 2},     {1, 3840, 0, 4320, 0, 2},       {1, 4320, 0, 4800, 0, 1},
            {1, 0, 1920, 1920, 1920, 1},  {1, 1920, 1920, 2880, 1920, 1}, {1, 2880, 1920, 4800, 1920, 1},
            {1, 0, 0, 0, 1920, 1},        {1, 4800, 0, 4800, 1920, 1},    {1, 1920, 0, 1920, 960, 1},
            {1, 1920, 960, 1920, 1920, 1}, {1, 2880, 0, 2880, 960, 1},    {1, 2880, 960, 2880, 1920, 1},
            {1, 1920, 960, 2880, 960, 1}, {1, 3840, 960, 0, 0, 3},
            {2, 0, 0, 1920, 0, 1},        {2, 1920, 0, 1920, 1920, 1},    {2, 1920, 1920, 0, 1920, 1},
            {2, 0, 1920, 0, 0, 1},        {2, 480, 1920, 1440, 1920, 301},
        };
    }
    struct R {
        int f, x1, y1, x2, y2, type;
    };
    static std::vector<R> Rooms() {
        return {{1, 0, 0, 1920, 1920, 2},      {1, 1920, 0, 2880, 960, 1}, {1, 1920, 960, 2880, 1920, 13},
                {1, 2880, 0, 4800, 1920, 3},   {2, 0, 0, 1920, 1920, 3}};
    }
    // Fills the design tables and writes them as the project's plan file.
    static void Write(const QString& path) {
        ShapePlanTables();
        EmptyPlanCounters();
        for (const E& e : Elements()) PutPlanElement(e.f, {e.x1, e.y1, e.x2, e.y2, e.kind});
        for (const R& r : Rooms()) PutRoom(r.f, {r.x1, r.y1, r.x2, r.y2, r.type});
        const int s = SymbolElementNext(1, 1)++;  // one annotation line on floor 1
        const int v[5] = {100, -500, 900, -500, 1};
        for (int k = 0; k < 5; ++k) SymbolElementTable(k + 1, 1, s) = static_cast<int16_t>(v[k]);
        WritePlan(path, 2);
    }
};

class PlanDetailNew : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HS1")));
        House::Write(folder.dataPath() + QStringLiteral("HS1.M1"));
    }
    void TearDown() override {
        CloseConfirmed = 1;
        ShellTest::TearDown();
    }
    bool workFilesLeft() const {
        for (const char* n : {names::DetailWorkDmd, names::DetailWorkHxs, names::DetailWorkKig})
            if (QFile::exists(folder.file(QString::fromUtf8(n)))) return true;
        return false;
    }
};

TEST_F(PlanDetailNew, TheFixtureHouseDetailedAndOpenedOnFloorOne) {
    std::array<int, 5> previewed{};
    boxes.answer(platform::MsgResult::No);  // "記号取り込みしますか？"
    HsBayDetail = [&](HsBayTable& bays, int floors, const HsStoreFn&) {
        // The bay-window hook sees the handed-over wall; the preview is still open.
        EXPECT_EQ(floors, 2);
        EXPECT_EQ(bays[1].size(), 1u);
        FormHSnew* w = CreationWindow();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("平面詳細図"));
        for (int b = 0; b < 5; ++b) {
            const QImage img = w->box(b).image();
            int dark = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
            previewed[static_cast<size_t>(b)] = dark;
        }
    };
    main->Fmenu111_Click();
    HsBayDetail = nullptr;
    ASSERT_GE(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("記号取り込みしますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("平面詳細図新規作成"));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_GT(previewed[0], 0);
    EXPECT_GT(previewed[1], 0);
    EXPECT_EQ(previewed[2], 0);
    // The editor on floor 1, the creation window and the work files gone.
    EXPECT_EQ(EditMode, 20);
    EXPECT_EQ(DrawingKind, 3);
    EXPECT_EQ(CurrentFloor, 1);
    EXPECT_TRUE(DetailPalette());
    EXPECT_FALSE(CreationWindow());
    EXPECT_FALSE(workFilesLeft());
    // The design tables stay as loaded.
    EXPECT_EQ(PlanElementTable(6, 1, 1), 0);
    EXPECT_EQ(PlanElementTable(9, 1, 4), 0);
    EXPECT_EQ(SymbolElementTable.UBound(3), SymbolElementCapacity);
    EXPECT_EQ(SymbolElementTable(1, 1, 1), 100);

    ExpectListingMatches(QStringLiteral("plan_detail_house.txt"));

    // Saved, then checked against the plan by an independent decoder.
    boxes.answer(platform::MsgResult::Yes);  // "保存確認"
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_EQ(RunDecoder(QStringLiteral("check_plan_detail.py"), folder.dataPath() + QStringLiteral("HS1.M1"),
                         folder.dataPath() + QStringLiteral("HS1.HS"))
                  .toStdString(),
              std::string("floor 1: 14 walls with both faces, 10 和室 finish lines\n"
                          "floor 2: 4 walls with both faces, 0 和室 finish lines\n"));

    // Made anew over the stored one: the same detail again.
    boxes.answer(platform::MsgResult::Yes);  // "新規作成しますか？"
    boxes.answer(platform::MsgResult::No);   // "記号取り込みしますか？"
    main->Fmenu111_Click();
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("記号取り込みしますか？"));
    EXPECT_EQ(EditMode, 20);
    ExpectListingMatches(QStringLiteral("plan_detail_house.txt"));
}

TEST_F(PlanDetailNew, YesTakesTheAnnotationOverAfterTheBayWindowLines) {
    boxes.answer(platform::MsgResult::Yes);
    // A bay-window line stored by the assembly's hook, drawn right to left.
    HsBayDetail = [](HsBayTable&, int, const HsStoreFn& store) { store(1, 500, 0, 100, 0, 1); };
    main->Fmenu111_Click();
    HsBayDetail = nullptr;
    ASSERT_GE(FaceNext(1), 3);
    const int last = FaceNext(1) - 1;  // the annotation follows the detail lines
    EXPECT_EQ((std::array<int, 5>{FaceDrawingTable(1, 1, last - 1), FaceDrawingTable(1, 2, last - 1),
                                  FaceDrawingTable(1, 3, last - 1), FaceDrawingTable(1, 4, last - 1),
                                  FaceDrawingTable(1, 5, last - 1)}),
              (std::array<int, 5>{100, 0, 500, 0, 1}));
    EXPECT_EQ(EditMode, 20);
    EXPECT_EQ((std::array<int, 5>{FaceDrawingTable(1, 1, last), FaceDrawingTable(1, 2, last), FaceDrawingTable(1, 3, last),
                                  FaceDrawingTable(1, 4, last), FaceDrawingTable(1, 5, last)}),
              (std::array<int, 5>{100, -500, 900, -500, 1}));
}

TEST_F(PlanDetailNew, AFullFloorIsToldOnceAndKeepsFiveThousandLines) {
    // Floor 1 a grid of 16 x 16 modules: about 8000 lines.
    ShapePlanTables();
    EmptyPlanCounters();
    for (int k = 0; k <= 16; ++k)
        for (int s = 0; s < 16; ++s)
            for (const auto& w : {std::array<int, 4>{k * 960, s * 960, k * 960, (s + 1) * 960},
                                  std::array<int, 4>{s * 960, k * 960, (s + 1) * 960, k * 960}}) {
                const int i = PlanElementNext(1, 1)++;
                for (int v = 0; v < 4; ++v) PlanElementTable(v + 1, 1, i) = static_cast<int16_t>(w[static_cast<size_t>(v)]);
                PlanElementTable(5, 1, i) = 1;
            }
    ProjectSettings(9) = 1;
    DrawingExtents ext{};
    WritePlanFile(folder.dataPath() + QStringLiteral("HS1.M1"), 1, ext);
    boxes.answer(platform::MsgResult::No);
    main->Fmenu111_Click();
    QStringList texts;
    for (const auto& b : boxes.shown()) texts << b.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("記号取り込みしますか？"),
                                  QStringLiteral("1階の平面詳細図の要素数が上限（5000）を超えました。\n"
                                                 "超えた分の線は作図されません。")}));
    EXPECT_EQ(FaceNext(1), 5001);
    EXPECT_EQ(EditMode, 20);
}

TEST_F(PlanDetailNew, ALeftStepRemovesTheWorkFilesAndTheWindow) {
    // "DMH.KIG" cannot be written: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(folder.file(QString::fromUtf8(names::DetailWorkKig))));
    base::SetReporter(shared::ErrDspReporter());
    boxes.answer(platform::MsgResult::No);
    for (int i = 0; i < 4; ++i) boxes.answer(platform::MsgResult::Cancel);
    main->Fmenu111_Click();
    base::SetReporter(nullptr);
    EXPECT_EQ(EditMode, 99);
    EXPECT_FALSE(CreationWindow());
    EXPECT_FALSE(DetailPalette());
    EXPECT_FALSE(QFile::exists(folder.file(QString::fromUtf8(names::DetailWorkHxs))));
    EXPECT_FALSE(QFile::exists(folder.file(QString::fromUtf8(names::DetailWorkDmd))));
    EXPECT_GE(boxes.shown().size(), 2);
}

TEST_F(PlanDetailNew, ClosingTheCreationWindowByHandAsks) {
    auto* w = new FormHSnew;
    EXPECT_EQ(CloseConfirmed, 0);
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("終了してよろしいですか？"));
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("ＴＡＬＶＥＮ の終了"));
    boxes.answer(platform::MsgResult::Yes);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(CloseConfirmed, 1);
    const int shown = boxes.shown().size();
    auto* w2 = new FormHSnew;
    CloseConfirmed = 1;  // the assembly closes it without a question
    EXPECT_TRUE(w2->close());
    EXPECT_EQ(boxes.shown().size(), shown);
    delete w;
    delete w2;
}

}  // namespace
}  // namespace design::testing
