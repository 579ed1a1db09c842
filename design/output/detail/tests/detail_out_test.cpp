// The detail drawings on the layout sheet: the preparation from the file
// header, the reader of the saved files, the paper writing of the elements,
// the entity passes and the detail flavours of the DXF and SXF writers.
#include "design/output/detail/detail_out.h"
#include "design/output/detail/tests/detail_saver.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/output/tests/plot_lines.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/state.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/glyph_trace/glyph_trace.h"
#include "shared/sxf/sxf_writer.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace design {
namespace {

using shared::plot::PlotFile;
using shared::plot::PlotSettings;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;

const QString E = shared::plot::EtxText;
const PlotSettings Hp{3, 2, 2, 1}, Gp4{3, 1, 2, 4};

using Elem = testing::DetailElem;
using testing::SaveDetail;

using design::testing::PlotLines;

class DetailOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignModel();
        FolderList(1) = tmp.dataPath();
        ProjectCode = QStringLiteral("AB12");
        ModuleSize = 1820;
        SheetLayoutTable.clear();
    }
    void TearDown() override {
        SheetLayoutTable.clear();
        SheetFamily = {};
        PlotCommandSet = {};
        FacePlotWork.clear();
        ResetDesignModel();
    }
    QString hs() const { return tmp.dataPath() + QStringLiteral("AB12.HS"); }
    QString rs() const { return tmp.dataPath() + QStringLiteral("AB12.RS"); }
    // Row `row` placed at the preview point (x, y) with the scale choice c.
    void place(int row, int x, int y, int c, int o = 1) {
        SheetLayoutTable(row, 1) = int16_t(x);
        SheetLayoutTable(row, 2) = int16_t(y);
        SheetLayoutTable(row, 3) = int16_t(o);
        SheetLayoutTable(row, 6) = 1;
        SheetLayoutTable(row, 7) = int16_t(c);
        SheetLayoutTable(row, 8) = 1;
    }
    TempProgramFolder tmp;
};

// ---- Saving the fifth sheet, reading the files ----

class DetailFilesReader : public DetailOutput {};

TEST_F(DetailFilesReader, SaverEndsTheFifthSheetAndTheReaderFindsIt) {
    std::vector<std::vector<Elem>> sheets(5);
    sheets[0] = {{0, 0, 4800, 0, 1}, {0, 0, 0, 960, 1}};
    sheets[4] = {{100, 200, 300, 400, 1}, {0, 0, 0, 0, 0}, {500, 600, 700, 800, 2}};
    SaveDetail(hs(), 5, sheets);
    const base::RecordFile f(hs());
    const int16_t end5 = f.word(1, 6);
    EXPECT_EQ(end5, 6);  // one record per sheet after the header
    EXPECT_EQ(f.word(1, 30), 100);  // entry 7: the fifth sheet's extents
    EXPECT_EQ(f.word(1, 31), 700);
    EXPECT_EQ(f.word(1, 32), 200);
    EXPECT_EQ(f.word(1, 33), 800);
    EXPECT_EQ(DetailFileRead(PlanDetailFamily(), hs()), 0);
    ASSERT_EQ(FacePlotWork.faces[5].size(), 2u);
    EXPECT_EQ(FacePlotWork.faces[5][1][4], 2);
    EXPECT_EQ(FacePlotWork.faces[1].size(), 2u);
    // The editor's loader finds it by word 7 too.
    ShapeFaceTable(5, 5000);
    ShapeFaceNext(5);
    EXPECT_TRUE(MenRead(hs(), true));
    EXPECT_EQ(FaceNext(5), 3);
    // An older save (word 7 = 0): the fifth sheet runs on after the fourth.
    QByteArray bytes = ReadAll(hs());
    bytes[12] = 0;
    bytes[13] = 0;
    testing_support::WriteAll(hs(), bytes);
    DetailFileRead(PlanDetailFamily(), hs());
    EXPECT_EQ(FacePlotWork.faces[5].size(), 2u);
}

TEST_F(DetailFilesReader, PacksBoundsAndNeverCreatesOrDeletes) {
    // A header naming record 3 for the section detail, used entries with gaps.
    QByteArray file(3 * 256, '\0');
    file[2] = 3;
    auto put = [&](int record, int entry, int value, int16_t v) {
        const int at = (record - 1) * 256 + 10 * entry + 2 * value;
        file[at] = char(v & 0xFF);
        file[at + 1] = char((v >> 8) & 0xFF);
    };
    put(2, 3, 4, 1);   // entry 4 of record 2
    put(3, 0, 4, 2);   // entry 1 of record 3
    put(3, 24, 4, 3);  // entry 25 of record 3
    testing_support::WriteAll(rs(), file);
    EXPECT_EQ(DetailFileRead(SectionDetailFamily(), rs()), 0);
    ASSERT_EQ(FacePlotWork.faces[1].size(), 3u);
    EXPECT_EQ(FacePlotWork.faces[1][2][4], 3);
    // A header of L 0 reads nothing; L 1 still reads record 2.
    file[2] = 0;
    testing_support::WriteAll(rs(), file);
    DetailFileRead(SectionDetailFamily(), rs());
    EXPECT_TRUE(FacePlotWork.faces[1].empty());
    file[2] = 1;
    testing_support::WriteAll(rs(), file);
    DetailFileRead(SectionDetailFamily(), rs());
    EXPECT_EQ(FacePlotWork.faces[1].size(), 1u);
    // Past the table: 15000 taken, the rest counted.
    QByteArray big(602 * 256, '\0');
    big[2] = char(602 & 0xFF);
    big[3] = char(602 >> 8);
    for (int r = 2; r <= 602; ++r)
        for (int e = 0; e < 25; ++e) big[(r - 1) * 256 + 10 * e + 8] = 1;
    testing_support::WriteAll(rs(), big);
    EXPECT_EQ(DetailFileRead(SectionDetailFamily(), rs()), 25);
    EXPECT_EQ(FacePlotWork.faces[1].size(), 15000u);
    // A one-record file is kept; a missing one is not created.
    testing_support::WriteAll(hs(), QByteArray(256, '\x01'));
    DetailFileRead(PlanDetailFamily(), hs());
    EXPECT_EQ(ReadAll(hs()), QByteArray(256, '\x01'));
    QFile::remove(rs());
    DetailFileRead(SectionDetailFamily(), rs());
    EXPECT_FALSE(QFile::exists(rs()));
}

// ---- The preparation ----

TEST_F(DetailOutput, SheetFromTheHeader) {
    std::vector<std::vector<Elem>> sheets(5);
    sheets[0] = {{0, 0, 4800, 0, 1}, {0, 0, 0, 960, 1}};  // 4800 x 960
    sheets[1] = {{0, 0, 4800, 0, 1}};                     // no height: not offered
    SaveDetail(hs(), 5, sheets);
    FillDetailSheet(PlanDetailFamily(), hs(), 1820);
    EXPECT_EQ(SheetLayoutTable(1, 4), 91);  // 4800 / 48 x 0.91
    EXPECT_EQ(SheetLayoutTable(1, 8), 1);
    EXPECT_EQ(SheetLayoutTable(2, 8), 0);
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(SheetLayoutTable(r, 1), 150);
        EXPECT_EQ(SheetLayoutTable(r, 2), 80);
        EXPECT_EQ(SheetLayoutTable(r, 3), 1);
        EXPECT_EQ(SheetLayoutTable(r, 7), 2);
    }
    QStringList offered = ChooserTexts().mid(0, 5);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("平詳1F"), "", "", "", ""}));
    // Frames: A3 1/50 182, A1 1/50 91 (90.89); turned, width and height swap.
    SheetLayoutTable(1, 7) = 2;
    EXPECT_EQ(PreviewFrame(1, 3).w, 182);
    EXPECT_EQ(PreviewFrame(1, 1).w, 91);
    SheetLayoutTable(1, 3) = 2;
    EXPECT_EQ(PreviewFrame(1, 3).h, 182);
    // A placed drawing is no longer offered.
    SheetLayoutTable(1, 6) = 1;
    EXPECT_EQ(ChooserTexts()[0], QString());
    // Ties go to the even neighbour: 90.5 -> 90, 91.5 -> 92 (module 2000).
    sheets[0] = {{0, 0, 4344, 0, 1}, {0, 0, 0, 4392, 1}};
    SaveDetail(hs(), 5, sheets);
    FillDetailSheet(PlanDetailFamily(), hs(), 2000);
    EXPECT_EQ(SheetLayoutTable(1, 4), 90);
    EXPECT_EQ(SheetLayoutTable(1, 5), 92);
    // A one-record file: nothing offered, the file kept.
    testing_support::WriteAll(hs(), QByteArray(256, '\0'));
    FillDetailSheet(PlanDetailFamily(), hs(), 1820);
    EXPECT_EQ(ChooserTexts().mid(0, 5), QStringList(5, QString()));
    EXPECT_EQ(ReadAll(hs()).size(), 256);
    EXPECT_EQ(SheetLayoutTable(3, 1), 150);
    // The section detail keeps its row all 0 without a drawing.
    FillDetailSheet(SectionDetailFamily(), rs(), 1820);
    EXPECT_EQ(SheetLayoutTable(1, 1), 0);
    EXPECT_EQ(SheetLayoutTable(1, 7), 0);
    EXPECT_FALSE(QFile::exists(rs()));
    EXPECT_EQ(RowName(1), QStringLiteral("矩計詳細"));
    EXPECT_EQ(RowName(2), QString());
}

TEST_F(DetailOutput, RemovingTakesEveryFrameUnderTheClickEdgesIncluded) {
    SheetFamily = {5, PlanDetailFamily().names, PlanDetailFamily().denominators};
    for (int r : {1, 2}) {
        SheetLayoutTable(r, 4) = 50;
        SheetLayoutTable(r, 5) = 25;
    }
    place(1, 200, 100, 4);  // 1/100 on A3: 50 x 25
    place(2, 220, 110, 4);
    EXPECT_EQ(RemoveAt(250, 125, 3), 2);  // the corner of the first, inside the second
    place(1, 200, 100, 4);
    EXPECT_EQ(RemoveAt(250.5f, 100, 3), 0);
}

// ---- Tracer: the rasters that the detail runs meet ----

TEST(DetailTracer, DiagonalsStaircasesAndTheLowerRightCorner) {
    using namespace shared::glyph_trace;
    GlyphRaster diag;
    for (int i = 2; i <= 6; ++i) diag.set(i, i);
    EXPECT_EQ(TraceGlyph(diag), (std::vector<GlyphRun>{{2, 2, 6, 6}}));
    GlyphRaster stairs = diag;
    for (int i = 2; i <= 6; ++i) stairs.set(i + 1, i);
    for (const GlyphRun& r : TraceGlyph(stairs)) EXPECT_TRUE(r.xs == r.xe || r.ys == r.ye);
    GlyphRaster corner;  // (N1, N) and (N, N1) with N = 15
    corner.set(16, 15);
    corner.set(15, 16);
    EXPECT_EQ(TraceGlyph(corner), (std::vector<GlyphRun>{{16, 15, 15, 16}}));
}

// ---- Paper ----

TEST_F(DetailOutput, PlanSheetTransformAndTexts) {
    SheetFamily = {5, PlanDetailFamily().names, PlanDetailFamily().denominators};
    place(1, 150, 100, 2);
    SheetLayoutTable(1, 9) = 0;
    SheetLayoutTable(1, 10) = 3000;
    SlotTransform t = DetailSlotTransform(PlanDetailFamily(), 1, 3, 1820);
    EXPECT_DOUBLE_EQ(t.k, 1820.0 / 2000 * 4.16667 * (100.0 / 50) / 2);
    EXPECT_EQ(t.X0, 100);
    EXPECT_EQ(t.Y0, 2500);
    EXPECT_EQ(t.W, 300);
    EXPECT_EQ(t.grid, 15);
    EXPECT_EQ(t.cell, 3.f);
    // A full circle (7284, start 0): a move to the centre, the start point R
    // to its right, a sweep of 360.
    const int16_t R = base::CInt(static_cast<float>(50.f * t.k));
    QStringList c = PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 500, 0, 7284}); });
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0], QStringLiteral("PU 100 , 2500 ;"));
    EXPECT_EQ(c[1], QStringLiteral("PU %1 , 2500 ;").arg(100 + R));
    EXPECT_EQ(c[2], QStringLiteral("PD;AA 100 , 2500 , 360 ;"));
    // Turned, the same circle starts R above its centre.
    t.o = 2;
    c = PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 500, 0, 7284}); });
    const int16_t cy = base::CInt(static_cast<float>(2500 - 300 * t.k));
    const QStringList start = c[1].mid(2).chopped(1).split(u',');  // the start point, in double precision
    ASSERT_EQ(start.size(), 2);
    EXPECT_NEAR(start[0].toDouble(), 100, 1e-3);
    EXPECT_NEAR(start[1].toDouble(), cy + R, 1e-3);
    t.o = 1;
    // GP-GL step 4: the W line in print zones, every coordinate times 4.
    c = PlotLines(Gp4, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 500, 0, 7284}); });
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0], "M 400 , 10000 " + E);
    const QString zone(13, u' ');
    EXPECT_TRUE(c[1].startsWith("W" + zone + " 400 " + QString(9, u' ') + " 10000 ")) << c[1].toStdString();
    EXPECT_TRUE(c[1].contains(QStringLiteral(" 758.3339 "))) << c[1].toStdString();  // r x 4, unrounded
    EXPECT_TRUE(c[1].endsWith(QStringLiteral(" 0             3600 ") + E)) << c[1].toStdString();
    // A figure of 1820: L = 70, the move (X + ox - 70, oy - Y + 5), size .2 cm.
    c = PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {100, 200, 0, 182, 12}); });
    const int X = base::CInt(10 * t.k), Y = base::CInt(20 * t.k);
    EXPECT_EQ(c, (QStringList{"SI .2 , .2 ;", "ES0;", QStringLiteral("PU %1 , %2 ;").arg(X + 100 - 70).arg(2500 - Y + 5),
                              "LB 1820 " + E, "DI;"}));
    // At 1/150: .2 / 1.5 cm and the 2 mm cell.
    SheetLayoutTable(1, 7) = 5;
    t = DetailSlotTransform(PlanDetailFamily(), 1, 3, 1820);
    EXPECT_EQ(t.cell, 2.f);
    c = PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {100, 200, 0, 182, 12}); });
    EXPECT_EQ(c[0], QStringLiteral("SI .133333333333333 , .133333333333333 ;"));
    // A figure past 16 bits is written as it is.
    c = PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {100, 200, 9, 3277, 12}); });
    EXPECT_EQ(c[3], "LB 32779 " + E);
}

TEST_F(DetailOutput, TilesOfTwentyUnitsAndNoCourse) {
    SheetFamily = {5, PlanDetailFamily().names, PlanDetailFamily().denominators};
    place(1, 150, 100, 4);
    const SlotTransform t = DetailSlotTransform(PlanDetailFamily(), 1, 3, 1820);
    // 20 units high, 12 wide: n 5, d 4; 4 courses, 2 even-course and 3
    // odd-course joints, one column; a move and a stroke each.
    const QStringList l = PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 120, 200, 7}); });
    EXPECT_EQ(l.size(), 2 * (4 + 2 + 3));
    // Under 2 units: no course, nothing.
    EXPECT_TRUE(PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 120, 10, 7}); }).isEmpty());
}

TEST_F(DetailOutput, SectionTextsByTheScale) {
    SheetFamily = {1, SectionDetailFamily().names, SectionDetailFamily().denominators};
    place(1, 150, 100, 1);  // 1/20: td 1
    SlotTransform t = DetailSlotTransform(SectionDetailFamily(), 1, 3, 1820);
    EXPECT_DOUBLE_EQ(t.k, 1820.0 / 2000 * 4.16667 * 5 / 2);
    EXPECT_EQ(t.cell, 3.f);
    const int X = base::CInt(10 * t.k), Y = base::CInt(20 * t.k);
    // td 1: hw 70, .18; dir 1 upward.
    QStringList c = PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {100, 200, 10, 182, 12}); });
    EXPECT_EQ(c, (QStringList{"SI .18 , .18 ;", "ES0;",
                              QStringLiteral("PU %1 , %2 ;").arg(X + 100 - 5).arg(2500 - Y - 70), "DI0,1;",
                              "LB 1820 " + E, "DI;"}));
    // td 1.5: hw 47, .12; GP-GL 23 / 1.5 x 4.
    SheetLayoutTable(1, 7) = 2;
    t = DetailSlotTransform(SectionDetailFamily(), 1, 3, 1820);
    EXPECT_EQ(t.cell, 2.f);
    const int X2 = base::CInt(10 * t.k), Y2 = base::CInt(20 * t.k);
    c = PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {100, 200, 0, 182, 12}); });
    EXPECT_EQ(c[0], QStringLiteral("SI .12 , .12 ;"));
    EXPECT_EQ(c[2], QStringLiteral("PU %1 , %2 ;").arg(X2 + 100 - 47).arg(2500 - Y2 + 5));
    c = PlotLines(Gp4, [&](PlotFile& f) { FaceElementPlot(f, t, {100, 200, 0, 182, 12}); });
    EXPECT_EQ(c[0], QStringLiteral("S 61.3333333333333 "));
    // 1/100: a 0.6 mm cell.
    SheetLayoutTable(1, 7) = 5;
    EXPECT_FLOAT_EQ(DetailSlotTransform(SectionDetailFamily(), 1, 3, 1820).cell, 0.6f);
}

// ---- Entity passes ----

TEST_F(DetailOutput, PlanPassPlacesScalesAndShapesTexts) {
    SheetFamily = {5, PlanDetailFamily().names, PlanDetailFamily().denominators};
    place(1, 140, 100, 2);
    SheetLayoutTable(1, 9) = 1000;
    SheetLayoutTable(1, 11) = 2000;
    const SheetPlacement sp = DetailPlacement(PlanDetailFamily(), 1, 3, 1820);
    EXPECT_NEAR(sp.f, 3.7916697, 1e-9);
    EXPECT_EQ(sp.x0, 0);
    EXPECT_EQ(sp.y0, 2500);
    const auto convert = [&](const Elem& e) {
        shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
        FaceElementConvert(w, sp, {e[0], e[1], e[2], e[3], e[4]});
        return shared::dxf::ReadWork(w.bytes(), false);
    };
    auto r = convert({1480, 2960, 1480, 3000, 1});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].v[0], -17679.998544, 1e-6);
    EXPECT_NEAR(r[0].v[1], 7759.997088, 1e-6);
    EXPECT_EQ(convert({1000, 2000, 500, 0, 7284})[0].kind, 4);
    r = convert({1000, 2000, 500, 0, 2575});
    EXPECT_EQ(r[0].kind, 5);
    EXPECT_EQ(r[0].v[3], 0);
    EXPECT_EQ(r[0].v[4], 90);
    r = convert({1000, 2000, 500, 3000, 1105});
    EXPECT_DOUBLE_EQ(r[0].v[3], 171.9);
    EXPECT_DOUBLE_EQ(r[0].v[4], 365.7);
    // 1820 horizontal: flag 1, 28 right and 5 up; vertical: flag 0, 28 down, 5 left.
    r = convert({1000, 2000, 0, 182, 12});
    EXPECT_EQ(r[0].kind, 6);
    EXPECT_EQ(r[0].v[2], 1);
    EXPECT_DOUBLE_EQ(r[0].v[0], 10 * (0 + 28) - 19500.0);
    EXPECT_DOUBLE_EQ(r[0].v[1], 10 * (2500 + 5) - 13600.0);
    EXPECT_EQ(r[0].v[3], 275);
    EXPECT_EQ(r[0].text, QStringLiteral("1820"));  // its sign blank does not come back
    r = convert({1000, 2000, 10, 182, 12});
    EXPECT_EQ(r[0].v[2], 0);
    EXPECT_DOUBLE_EQ(r[0].v[0], 10 * (0 - 5) - 19500.0);
    EXPECT_DOUBLE_EQ(r[0].v[1], 10 * (2500 - 28) - 13600.0);
    // Kinds 8 and 9 give nothing.
    EXPECT_TRUE(convert({1000, 2000, 1100, 2000, 8}).empty());
    // At 1/150 the texts are 275 / 1.5.
    SheetLayoutTable(1, 7) = 5;
    const SheetPlacement s5 = DetailPlacement(PlanDetailFamily(), 1, 3, 1820);
    shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
    FaceElementConvert(w, s5, {1000, 2000, 0, int16_t(0x82A0 - 0x10000), 11});
    EXPECT_NEAR(shared::dxf::ReadWork(w.bytes())[0].v[2], 275 / 1.5, 1e-9);
}

TEST_F(DetailOutput, SectionPassHeightsAndLeftFigures) {
    SheetFamily = {1, SectionDetailFamily().names, SectionDetailFamily().denominators};
    place(1, 140, 100, 1);
    const SheetPlacement sp = DetailPlacement(SectionDetailFamily(), 1, 3, 1820);
    EXPECT_NEAR(sp.f, 9.47917425, 1e-9);
    const auto convert = [&](const SheetPlacement& p, const Elem& e) {
        shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
        FaceElementConvert(w, p, {e[0], e[1], e[2], e[3], e[4]});
        return shared::dxf::ReadWork(w.bytes(), false);
    };
    auto r = convert(sp, {480, 960, 2, int16_t(0x82A0 - 0x10000), 11});
    EXPECT_EQ(r[0].v[2], 300);
    EXPECT_NEAR(r[0].v[0], 10 * (sp.f * (48 + 32 + 1)) - 19500, 1e-6);
    // -25: horizontal, g 14, to the left.
    r = convert(sp, {0, 0, -5, -2, 12});
    EXPECT_EQ(r[0].text, QStringLiteral("-25"));
    EXPECT_EQ(r[0].v[2], 1);
    EXPECT_DOUBLE_EQ(r[0].v[0], 10 * (0 - 14) - 19500.0);
    SheetLayoutTable(1, 7) = 5;
    r = convert(DetailPlacement(SectionDetailFamily(), 1, 3, 1820), {480, 960, 2, int16_t(0x82A0 - 0x10000), 11});
    EXPECT_EQ(r[0].v[2], 60);
    // 1/30: g = 2 x 9.33 -> 19.
    SheetLayoutTable(1, 7) = 2;
    r = convert(DetailPlacement(SectionDetailFamily(), 1, 3, 1820), {0, 0, 0, 182, 12});
    EXPECT_DOUBLE_EQ(r[0].v[0], 10 * (0 - 19) - 19500.0);
}

TEST_F(DetailOutput, PassConvertsOnlyPlacedSheets) {
    std::vector<std::vector<Elem>> sheets(5);
    sheets[0] = {{0, 0, 4800, 0, 1}, {0, 0, 100, 960, 6}};
    sheets[2] = {{0, 0, 4800, 0, 1}};
    SaveDetail(hs(), 5, sheets);
    FillDetailSheet(PlanDetailFamily(), hs(), 1820);
    SheetLayoutTable(1, 6) = 1;
    shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
    EXPECT_TRUE(DetailConvertAll(PlanDetailFamily(), w, hs(), 3, 1820));
    EXPECT_EQ(shared::dxf::ReadWork(w.bytes(), false).size(), 1u + 4u);
    EXPECT_TRUE(FacePlotWork.faces[1].empty());  // the work table is let go
}

// ---- The writers' detail flavours ----

TEST(DetailWriters, TablesDifferOnlyInTheColourOfLayer120) {
    QStringList plan, section, standard;
    shared::dxf::DetailDrawingTables(plan, true);
    shared::dxf::DetailDrawingTables(section, false);
    shared::dxf::StandardDrawingTables(standard);
    ASSERT_EQ(plan.size(), 380);
    EXPECT_EQ(plan.first(), QStringLiteral("  9"));
    EXPECT_EQ(plan.last(), QStringLiteral("ENTITIES"));
    EXPECT_EQ(plan[225], QStringLiteral("     3"));
    EXPECT_EQ(section[225], QStringLiteral("     7"));
    plan[225] = section[225];
    EXPECT_EQ(plan, section);
    EXPECT_EQ(section.count(QStringLiteral("LAYER")), 17);  // the table's name and 16 layers
    EXPECT_TRUE(section.contains(QStringLiteral("     16")));
    EXPECT_EQ(standard.size(), 380 + 10);  // the standard set has "121" besides
}

TEST(DetailWriters, DxfKeepsRepeatsSxfDropsThem) {
    const QByteArray work = "1, 0 , 0 , 1000 , 0 \r\n1, 0 , 0 , 1000 , 0 \r\n"
                            "7, 0 , 0 , 300 ,あ\r\n7, 0 , 0 , 300 ,い\r\n"
                            "5, 0 , 0 , 500 , 171.9 , 365.7 \r\n6, 0 , 0 , 1 , 275 , 1820\r\n";
    const auto kept = shared::dxf::ReadWork(work, false);
    ASSERT_EQ(kept.size(), 6u);
    const QStringList dxf = shared::dxf::DxfLines(kept, shared::dxf::PaperSheet(3), shared::dxf::PlanDetailFlavour());
    EXPECT_EQ(dxf.count(QStringLiteral("LINE")), 2);
    const int arc = dxf.indexOf(QStringLiteral("ARC"));
    EXPECT_EQ(dxf[arc + 12], QStringLiteral(" 365.7 "));
    // The fitted figure: from (0, 0) to (400, 0).
    const int text = dxf.lastIndexOf(QStringLiteral("MONOTXT"));
    EXPECT_EQ(dxf[text + 4], QStringLiteral(" 400 "));
    EXPECT_EQ(dxf[text + 6], QStringLiteral(" 0 "));
    EXPECT_EQ(dxf.count(QStringLiteral(" 50")), 3);  // two styles and the arc; the figure to the right has none
    shared::sxf::SxfParams p;
    p.sheet = shared::dxf::PaperSheet(3);
    p.paper = 3;
    p.blackBackground = true;
    p.widthCode = 3;
    const QStringList sfc = shared::sxf::SxfLines(kept, p, shared::sxf::PlanDetailFlavour());
    const QString all = sfc.join(u'\n');
    EXPECT_EQ(all.count(QStringLiteral("line_feature('1','8','1','3',' 195',' 136',' 205',' 136')")), 1);
    EXPECT_EQ(all.count(QStringLiteral("text_string_feature('4'")), 1);  // the first of the two characters
    EXPECT_TRUE(all.contains(QStringLiteral("'0',' 171.9',' 5.7')")));
    EXPECT_TRUE(all.contains(QStringLiteral("' 190',' 136','2.5000000',' 5','0.000000','0.000000',")));
    EXPECT_TRUE(sfc.contains(QStringLiteral("#360 = line_feature('1','8','1','3',' 195',' 136',' 205',' 136')")));
    EXPECT_TRUE(all.contains(QStringLiteral("縮尺１／５０\\','0.000000','0.000000','0.00000000000000','0.020000'")));
}

TEST(DetailWriters, FeatureNumbersRunPast16Bits) {
    std::vector<shared::dxf::WorkRecord> records;
    for (int i = 0; i < 3300; ++i) records.push_back({1, {double(i), 0, double(i), 100, 0}, {}});
    shared::sxf::SxfParams p;
    p.sheet = shared::dxf::PaperSheet(3);
    p.paper = 3;
    const QStringList sfc = shared::sxf::SxfLines(records, p, shared::sxf::PlanDetailFlavour());
    EXPECT_EQ(sfc.count(QStringLiteral("/*SXF")), 35 + 3300 + 6);
    EXPECT_TRUE(sfc.filter(QStringLiteral("#32760 = line_feature")).size() == 1);
    EXPECT_TRUE(sfc.filter(QStringLiteral("#33410 = sfig_locate_feature")).size() == 1);
}

TEST(DetailWriters, EmptyWorkAndTheSectionFlavour) {
    const QStringList dxf = shared::dxf::DxfLines({}, shared::dxf::PaperSheet(3), shared::dxf::SectionDetailFlavour());
    EXPECT_EQ(dxf.size(), 4 + 2 + 4 + 6 + 4 * 6 + 4 + 380 + 4);  // the drawing version and the code page: 4 lines each
    EXPECT_EQ(dxf.last(), QStringLiteral("EOF"));
    shared::sxf::SxfParams p;
    p.sheet = shared::dxf::PaperSheet(3);
    p.paper = 3;
    const QStringList empty = shared::sxf::SxfLines({}, p, shared::sxf::SectionDetailFlavour());
    EXPECT_EQ(empty.count(QStringLiteral("/*SXF")), 35 + 6);
    EXPECT_TRUE(empty.join(u'\n').contains(QStringLiteral("縮尺１／２０\\','0.000000','0.000000','0.00000000000000','0.050000','0.050000')")));
    // Section characters: 2.5 mm, an empty one gives nothing and takes no number.
    const auto recs = shared::dxf::ReadWork("7, 0 , 0 , 300 , \r\n7, 0 , 0 , 300 ,A\r\n4, 0 , 0 , 500 \r\n", false);
    const QStringList sfc = shared::sxf::SxfLines(recs, p, shared::sxf::SectionDetailFlavour());
    EXPECT_TRUE(sfc.contains(QStringLiteral(
        "#360 = text_string_feature('4','6','1',\\'A\\',' 195',' 136','2.500000','2.500000','0.000000','0.000000','0.000000','1','1')")));
    EXPECT_TRUE(sfc.contains(QStringLiteral("#370 = circle_feature('1','7','1','1',' 195',' 136',' 5')")));
}

}  // namespace
}  // namespace design
