// The generator's shared geometry, the preview primitives and the work files.
#include "design/detail/generator/form_hsnew.h"
#include "design/detail/generator/hs_geometry.h"
#include "design/detail/generator/hs_work.h"
#include "design/detail/generator/tests/hs_plan_builder.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace design::plan_detail::testing {
namespace {

TEST(PlanDetailGeometry, DirAngleInSinglePrecision) {
    const float pi = 3.14159f;
    struct Case {
        int bx, by;
        float want;
    } cases[] = {{100, 0, 0.0f}, {0, -100, pi / 2.0f}, {-100, 0, pi}, {0, 100, pi * 3.0f / 2.0f}};
    for (const Case& c : cases) {
        float a = -1;
        ASSERT_TRUE(DirAngle(0, 0, static_cast<float>(c.bx), static_cast<float>(c.by), a));
        EXPECT_EQ(a, c.want) << c.bx << "," << c.by;
    }
    float a = 0;
    ASSERT_TRUE(DirAngle(0, 0, 100, 100, a));
    EXPECT_NEAR(a, 7.0f * pi / 4.0f, 1e-5);
    EXPECT_FALSE(DirAngle(5, 5, 5, 5, a));  // equal points: no angle, no division by zero
}

TEST(PlanDetailGeometry, ConstantsAndDirection) {
    const HsConstants k = MakeConstants(1820, 105);
    EXPECT_EQ(k.t, 5040.0f / 1820.0f);
    EXPECT_NEAR(k.t, 2.769, 0.001);
    EXPECT_EQ(k.m1, 96.0f / 1820.0f);
    Direction d;
    ASSERT_TRUE(ElemDirection(0, 0, 0, -960, d));  // straight up on the screen
    EXPECT_EQ(d.c, 0.0f);
    EXPECT_EQ(d.s, 1.0f);
    EXPECT_EQ(d.len, 96.0f);
    EXPECT_FALSE(ElemDirection(7, 7, 7, 7, d));
    // v grows to the right of the direction, as seen on the screen.
    ASSERT_TRUE(ElemDirection(0, 0, 960, 0, d));
    EXPECT_EQ(LocalPoint(0, 0, d, 10, 2.5f), (PlanPoint{100, 25}));
    EXPECT_EQ(LocalPoint(0, 0, d, 0.25f, 0.05f), (PlanPoint{2, 0}));  // 2.5 and 0.5: halves to even
}

TEST(PlanDetailGeometry, RoomClassAtPoints) {
    PlanBuilder b;
    b.room(1, 0, 0, 960, 960, 3);                    // 洋室
    b.room(1, 2000, 0, 2960, 960, 12);               // 階段 over a 和室
    b.room(1, 2000, 0, 2960, 960, 2);
    b.room(1, 4000, 0, 4960, 960, 12);               // 階段 alone
    b.room(1, 6000, 960, 5000, 0, 6);                // ポーチ, corners reversed
    b.room(1, 8000, 0, 8960, 960, 1);                // 押入
    b.room(1, 10000, 0, 10960, 0, 2, 10000, 960, 10001);  // a triangular 和室
    struct Case {
        int x, y, cls;
    } cases[] = {{960, 500, 1},   {0, 0, 1},       {961, 500, 0},   {2500, 500, 2}, {4500, 500, 1},
                 {5500, 500, 0},  {8500, 960, 3},  {10100, 100, 2}, {10900, 900, 0},
                 {10000, 0, 2},   {10960, 0, 2},   {10000, 960, 2}};  // triangle corners lie in the room
    for (const Case& c : cases) EXPECT_EQ(RoomClassAt(b.p, 1, c.x, c.y), c.cls) << c.x << "," << c.y;
}

// A wall drawn through its openings is drawn as the stretches beside them.
TEST(PlanDetailGeometry, WallPiecesBesideTheOpeningsOnIt) {
    struct Other {
        int x1, y1, x2, y2, f5;
    };
    struct Case {
        const char* what;
        std::vector<Other> others;
        std::vector<WallPiece> want;
    } cases[] = {
        {"nothing on it", {}, {{0, 0, 1920, 0}}},
        {"a window in the middle, drawn right to left", {{1440, 0, 480, 0, 2}}, {{0, 0, 480, 0}, {1440, 0, 1920, 0}}},
        {"a window sharing the wall's end", {{1920, 0, 1440, 0, 2}}, {{0, 0, 1440, 0}}},
        {"two windows side by side", {{480, 0, 960, 0, 2}, {960, 0, 1440, 0, 6}}, {{0, 0, 480, 0}, {1440, 0, 1920, 0}}},
        {"overlapping door and shutter", {{480, 0, 1200, 0, 4}, {960, 0, 1440, 0, 7}}, {{0, 0, 480, 0}, {1440, 0, 1920, 0}}},
        {"a waist wall on it", {{480, 0, 960, 0, 18}}, {{0, 0, 480, 0}, {960, 0, 1920, 0}}},
        {"a window a tenth off the line", {{480, 1, 960, 1, 2}}, {{0, 0, 480, 0}, {960, 0, 1920, 0}}},
        {"a window beside the wall", {{480, 96, 960, 96, 2}}, {{0, 0, 1920, 0}}},
        {"a window on the line beyond the wall", {{1920, 0, 2400, 0, 2}}, {{0, 0, 1920, 0}}},
        {"a window across the wall", {{480, -480, 480, 480, 2}}, {{0, 0, 1920, 0}}},
        {"a window covering the wall", {{0, 0, 1920, 0, 2}}, {}},
        {"a hanging wall, a column, a wall", {{480, 0, 960, 0, 8}, {960, 0, 0, 0, 3}, {480, 0, 960, 0, 1}},
         {{0, 0, 1920, 0}}},
        {"a bay-window fitting", {{480, 0, 960, 0, 302}}, {{0, 0, 1920, 0}}},
    };
    for (const Case& c : cases) {
        PlanBuilder b;
        const int w = b.elem(1, 0, 0, 1920, 0, 1);
        for (const Other& o : c.others) b.elem(1, o.x1, o.y1, o.x2, o.y2, o.f5);
        EXPECT_EQ(WallPieces(b.p, 1, w), c.want) << c.what;
    }
    // A slanted wall: the stretches end on its line, at the opening's ends.
    PlanBuilder b;
    const int w = b.elem(1, 0, 0, 960, 960, 1);
    b.elem(1, 480, 480, 240, 240, 2);
    EXPECT_EQ(WallPieces(b.p, 1, w), (std::vector<WallPiece>{{0, 0, 240, 240}, {480, 480, 960, 960}}));
}

TEST(PlanDetailPreview, LayoutOfTheFiveBoxes) {
    const auto boxes = PreviewLayout(7200, 5400, 0, 0);
    for (const PreviewBox& b : boxes) {
        EXPECT_EQ(b.width, 2000.0f);
        EXPECT_EQ(b.height, 2100.0f);
    }
    EXPECT_EQ(boxes[0].left, 510.0f);
    EXPECT_EQ(boxes[2].left, 4510.0f);
    EXPECT_EQ(boxes[0].top, 60.0f);
    EXPECT_EQ(boxes[3].top, 2160.0f);
    EXPECT_EQ(boxes[4].left, 2510.0f);
}

TEST(PlanDetailPreview, PrimitivesDrawTenthsInBlack) {
    platform::Canvas cv(200, 130);
    cv.Scale(PreviewLeft, PreviewTop, PreviewRight, PreviewBottom);
    platform::Canvas::Recorder rec(cv);
    HsDrawOn(cv, 1, -5680, -3690, 16400, 10700);
    HsDrawOn(cv, 6, 300, 200, 100, 50);
    HsDrawOn(cv, 6, 100, 50, 300, 200);
    HsDrawOn(cv, 7285, 100, 200, 15, 0);
    HsDrawOn(cv, 1005, 100, 200, 15, 1500);
    HsDrawOn(cv, 2, 15, 0, 25, 0);
    HsDrawOn(cv, 11, 1, 2, 3, 4);  // a text character: nothing
    const auto& c = rec.calls();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].op, QStringLiteral("Line"));
    EXPECT_EQ(c[0].args, (std::vector<double>{-568, -369, 1640, 1070}));
    EXPECT_EQ(c[0].color, platform::QBColor(0));
    EXPECT_EQ(c[0].drawMode, platform::draw_mode::CopyPen);
    // The box with its corners in either order covers the same pixels.
    EXPECT_EQ(c[1].op, QStringLiteral("Box"));
    EXPECT_EQ(c[1].args, (std::vector<double>{30, 20, 10, 5}));
    EXPECT_EQ(c[2].args, (std::vector<double>{10, 5, 30, 20}));
    EXPECT_EQ(c[3].op, QStringLiteral("Arc"));
    EXPECT_NEAR(c[3].args[4], 6.28, 1e-6);
    EXPECT_EQ(c[3].args[3], 0.0);
    EXPECT_EQ(c[3].args[2], 1.5);
    EXPECT_EQ(c[4].args[4], 0.0);
    EXPECT_EQ(c[4].args[3], 1.5);
    EXPECT_EQ(c[5].args[0], 1.5);
    EXPECT_EQ(cv.DrawStyle(), platform::draw_style::Dot);  // stays set after the call
}

TEST(PlanDetailWorkFiles, RecordsInTheirTextForm) {
    EXPECT_EQ(HsRecordText({1, 1200, 350, 1200, 780, 1}), QStringLiteral(" 1 , 1200 , 350 , 1200 , 780 , 1 "));
    HsWorkFiles w;
    w.write(HsFile::Hxs, 1, 500, 10, 100, 20, 1);     // right to left: exchanged
    w.write(HsFile::Hxs, 1, 100, 90, 100, -5, 2);     // vertical downwards: y exchanged
    w.write(HsFile::Hxs, 1, 500, 10, 100, 20, 6);     // rectangle: as drawn
    w.write(HsFile::Hxs, 1, 500, 10, 100, 20, 7285);  // arc: as drawn
    w.write(HsFile::Kig, 2, 9, 8, 7, 6, 11);          // text character: as it is
    EXPECT_EQ(w.hxs().text(), QStringLiteral(" 1 , 100 , 20 , 500 , 10 , 1 \r\n"
                                             " 1 , 100 ,-5 , 100 , 90 , 2 \r\n"
                                             " 1 , 500 , 10 , 100 , 20 , 6 \r\n"
                                             " 1 , 500 , 10 , 100 , 20 , 7285 \r\n"));
    EXPECT_EQ(w.kig().text(), QStringLiteral(" 2 , 9 , 8 , 7 , 6 , 11 \r\n"));
    EXPECT_EQ(w.count(1), 5);
    EXPECT_EQ(w.count(2), 2);
}

TEST(PlanDetailWorkFiles, TheFloorFullAtFiveThousandWithOneMessage) {
    HsWorkFiles w;
    std::vector<int> full;
    w.full = [&](int floor) { full.push_back(floor); };
    for (int i = 0; i < 4999; ++i) ASSERT_TRUE(w.write(HsFile::Hxs, 2, 0, 0, 1, 1, 1));
    ASSERT_TRUE(w.write(HsFile::Kig, 2, 0, 0, 1, 1, 1));  // both files count together
    EXPECT_FALSE(w.write(HsFile::Hxs, 2, 0, 0, 1, 1, 1));
    EXPECT_FALSE(w.write(HsFile::Kig, 2, 0, 0, 1, 1, 1));
    EXPECT_EQ(w.count(2), 5001);
    EXPECT_EQ(full, std::vector<int>{2});
    EXPECT_TRUE(w.write(HsFile::Hxs, 3, 0, 0, 1, 1, 1));  // the next floor starts again
    EXPECT_EQ(Records(w.hxs().text()).size(), 5000u);
}

}  // namespace
}  // namespace design::plan_detail::testing

namespace design::plan_detail::testing {
namespace {

TEST(PlanDetailWorkFiles, ReadBackWithBlanksAndBadLines) {
    testing_support::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("DMH.HXS"));
    // Blanks around the values, an empty line, values past 16 bits raise
    // overflow, a short last line (a truncated file) ends the reading.
    testing_support::WriteAll(path, " 1 , 1200 , 350 , 1200 , 780 , 1 \r\n\r\n2,-5,0,7,8,7285\n 3 , 1 , 2");
    const auto recs = ReadHsLines(path);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0], (HsRecord{1, 1200, 350, 1200, 780, 1}));
    EXPECT_EQ(recs[1], (HsRecord{2, -5, 0, 7, 8, 7285}));
    testing_support::WriteAll(path, " 1 , 99999 , 0 , 0 , 0 , 1 \r\n");
    EXPECT_THROW(ReadHsLines(path), base::RunError);
    // A missing work file is an error (file not found), never created.
    QFile::remove(path);
    try {
        ReadHsLines(path);
        ADD_FAILURE();
    } catch (const base::RunError& e) {
        EXPECT_EQ(e.number(), base::err::FileNotFound);
    }
    EXPECT_FALSE(QFile::exists(path));
    testing_support::WriteAll(path, " 1 , 0 , 0 , 960 , 0 , 301 , 0 , 0 , 0 \r\n 2 , 1 , 2 , 3 \r\n");
    EXPECT_EQ(ReadHsElements(path).size(), 1u);
}

}  // namespace
}  // namespace design::plan_detail::testing
