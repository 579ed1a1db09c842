// The layout plan generated from the site plan: the element list and the
// generation into face 1 from the site file.
#include "design/layout/layout_plan.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "shared/project/records.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace design {
namespace {

using Entry = std::array<int16_t, 5>;

SitePlanData Site(const std::vector<Entry>& entries, int module = 1820) {
    SitePlanData d;
    d.exists = true;
    d.params[15] = int16_t(module);
    LineBlockRecord rec;
    int e = 0;
    for (const auto& v : entries) {
        rec.entry[e] = v;
        if (++e == LineBlockRecord::Entries) {
            d.records.append(rec);
            rec.clear();
            e = 0;
        }
    }
    if (e > 0) d.records.append(rec);
    return d;
}

QByteArray SiteBytes(const SitePlanData& d) {
    QByteArray bytes(256, '\0');
    for (int w = 0; w < 16; ++w) {
        bytes[2 * w] = char(d.params[w] & 0xff);
        bytes[2 * w + 1] = char((d.params[w] >> 8) & 0xff);
    }
    for (const auto& r : d.records) bytes += r.pack();
    return bytes;
}

TEST(LayoutGeneration, BoundaryClosesBuildingAndRoofLinesAreOrderedAndCirclesKept) {
    const SitePlanData site = Site({
        {0, 0, 0, 0, 1},
        {4000, 0, 0, 0, 1},
        {4000, 3000, 0, 0, 1},
        {0, 3000, 0, 0, 1},
        {1, 2, 3, 4, 3},      // a side length: nothing
        {1, 2, 3, 4, 4},      // a division-line length: nothing
        {2000, 500, 1000, 500, 5},
        {1500, 900, 1500, 600, 7},
        {1200, 1300, 40, 0, 6},
    });
    const std::vector<LayoutElement> got = LayoutFromSite(site);
    const std::vector<LayoutElement> want = {
        {0, 0, 4000, 0, 1},       {4000, 0, 4000, 3000, 1}, {4000, 3000, 0, 3000, 1}, {0, 3000, 0, 0, 1},
        {2000, 500, 1000, 500, 1}, {1500, 900, 1500, 600, 2}, {1200, 1300, 40, 0, 7284},
    };
    EXPECT_EQ(got, want);

    ResetDesignModel();
    ShapeFaceTable(4, 1500);
    ShapeFaceNext(4);
    for (const auto& e : got) ASSERT_TRUE(LayoutStore(e));
    EXPECT_EQ(FaceNext(1), 8);
    const auto row = [](int i) {
        return LayoutElement{FaceDrawingTable(1, 1, i), FaceDrawingTable(1, 2, i), FaceDrawingTable(1, 3, i),
                             FaceDrawingTable(1, 4, i), FaceDrawingTable(1, 5, i)};
    };
    EXPECT_EQ(row(3), (LayoutElement{0, 3000, 4000, 3000, 1}));
    EXPECT_EQ(row(4), (LayoutElement{0, 0, 0, 3000, 1}));
    EXPECT_EQ(row(5), (LayoutElement{1000, 500, 2000, 500, 1}));
    EXPECT_EQ(row(6), (LayoutElement{1500, 600, 1500, 900, 2}));
    EXPECT_EQ(row(7), (LayoutElement{1200, 1300, 40, 0, 7284}));
}

// Roof lines as the site plan holds them, one for each face a line bounds: a
// ridge or hip two faces share comes twice, in either direction. The layout
// keeps each once (two dashed copies laid each way show solid); lines that
// only touch or overlap in part stay.
TEST(LayoutGeneration, ARoofLineTwoFacesShareIsKeptOnce) {
    const SitePlanData site = Site({
        {1000, 500, 3000, 500, 7},   // the ridge, from the first face
        {0, 0, 1000, 500, 7},        // a hip
        {3000, 500, 1000, 500, 7},   // the ridge again, the other way
        {1000, 500, 0, 0, 7},        // the hip again
        {1000, 500, 3000, 500, 7},   // and once more the same way
        {1000, 500, 2000, 500, 7},   // part of the ridge only
        {3000, 500, 4000, 0, 7},
    });
    const std::vector<LayoutElement> want = {
        {1000, 500, 3000, 500, 2}, {0, 0, 1000, 500, 2}, {1000, 500, 2000, 500, 2}, {3000, 500, 4000, 0, 2},
    };
    EXPECT_EQ(LayoutFromSite(site), want);
}

TEST(LayoutGeneration, VerticalNorthMarksPointByTheSignOfDy) {
    for (int dir : {1, -1}) {
        const auto arrow = LayoutNorthArrow(1000, 1000 + dir * 900, 1000, 1000);
        EXPECT_EQ(arrow[0], (LayoutElement{1000, int16_t(1000 + dir * 900), 1000, 1000, 1}));
        // The cross bar and the head are symmetric about the mark's axis, on
        // the tail's side of the head.
        EXPECT_LE(std::abs(arrow[1][1] - arrow[1][3]), 1);
        EXPECT_LE(std::abs(arrow[1][0] + arrow[1][2] - 2000), 1);
        EXPECT_LE(std::abs(arrow[3][1] - arrow[3][3]), 1);
        EXPECT_LE(std::abs(arrow[3][0] + arrow[3][2] - 2000), 1);
        EXPECT_GT(std::abs(arrow[1][0] - arrow[1][2]), 100);
        EXPECT_GT((arrow[1][1] - 1000) * dir, 0);
        EXPECT_GT((arrow[1][1] - 1000) * dir, (arrow[3][1] - 1000) * dir);
        EXPECT_EQ(arrow[2][0], 1000);
        EXPECT_EQ(arrow[2][1], 1000);
    }
}

class LayoutFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ResetDesignModel();
        ShapeFaceTable(4, 1500);
        ShapeFaceNext(4);
        FolderList(1) = tp.dataPath();
        ProjectCode = QStringLiteral("LAY1");
        ModuleSize = 1820;
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override { base::SetReporter({}); }
    QString M8() const { return tp.dataPath() + "LAY1.M8"; }
    testing_support::TempProgramFolder tp;
    platform::ScriptedMsgBoxes boxes;
    QList<int> errors;
};

TEST_F(LayoutFiles, MissingOrShortSiteFileGivesAnEmptyLayoutAndTouchesNoFile) {
    HaiLoad();
    EXPECT_EQ(FaceNext(1), 1);
    EXPECT_FALSE(QFile::exists(M8()));
    EXPECT_EQ(DrawingParams(1, 2), 1820);
    EXPECT_EQ(DrawingKind, 0);
    const QByteArray shortFile(256, '\x01');
    testing_support::WriteAll(M8(), shortFile);
    HaiLoad();
    EXPECT_EQ(FaceNext(1), 1);
    QFile f(M8());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), shortFile);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LayoutFiles, ModuleComesFromTheHeaderOnlyWhenItIsAModule) {
    testing_support::WriteAll(M8(), SiteBytes(Site({{0, 0, 0, 0, 1}, {100, 0, 0, 0, 1}}, 1910)));
    HaiLoad();
    EXPECT_EQ(ModuleSize, 1910);
    EXPECT_EQ(DrawingParams(1, 2), 1910);
    EXPECT_EQ(FaceNext(1), 3);
    ShapeFaceNext(4);
    ModuleSize = 1820;
    testing_support::WriteAll(M8(), SiteBytes(Site({{0, 0, 0, 0, 1}, {100, 0, 0, 0, 1}}, 0)));
    HaiLoad();
    EXPECT_EQ(ModuleSize, 1820);
    EXPECT_EQ(DrawingParams(1, 2), 1820);
}

TEST_F(LayoutFiles, EveryRecordIsReadAndAFullLayoutSaysSoOnce) {
    // 1600 building lines: 64 records, past the 20th, past the layout's size.
    std::vector<Entry> entries;
    for (int i = 0; i < 1600; ++i) entries.push_back({int16_t(i), 0, int16_t(i), 100, 5});
    testing_support::WriteAll(M8(), SiteBytes(Site(entries)));
    HaiLoad();
    EXPECT_EQ(FaceNext(1), 1500);
    EXPECT_EQ(FaceDrawingTable(1, 1, 1499), 1498);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(LayoutFullText));
}

}  // namespace
}  // namespace design

namespace design {
namespace {

TEST_F(LayoutFiles, StartAsksBeforeReplacingAStoredLayout) {
    testing_support::WriteAll(M8(), SiteBytes(Site({{0, 0, 0, 0, 1}, {100, 0, 0, 0, 1}}, 1910)));
    // No stored layout: generated without a question.
    HaiStart();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(FaceNext(1), 3);
    EXPECT_EQ(DrawingParams(1, 2), 1910);
    EXPECT_EQ(DrawingKind, 0);
    // A stored layout of one line with module 1820.
    ShapeFaceNext(4);
    LayoutStore({5, 6, 7, 8, 1});
    DrawingParams(1, 2) = 1820;
    DrawingExtents ext{};
    std::array<int16_t, 11> ends{};
    MenExtent(4, ext);
    MenWrite(tp.dataPath() + "LAY1.M9", 4, ext, ends);

    boxes.answer(platform::MsgResult::No);
    HaiStart();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "新規作成しますか？");
    EXPECT_EQ(FaceNext(1), 2);
    EXPECT_EQ(FaceDrawingTable(1, 1, 1), 5);
    EXPECT_EQ(DrawingParams(1, 2), 1820);

    boxes.answer(platform::MsgResult::Yes);
    HaiStart();
    EXPECT_EQ(FaceNext(1), 3);
    EXPECT_EQ(FaceDrawingTable(1, 3, 1), 100);
    EXPECT_EQ(DrawingParams(1, 2), 1910);
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace design
