// The face drawings and perspectives on paper: the run's reader of the face
// drawing files, the element kinds, tiles, arcs, characters, dimension
// numbers, and the perspective line lists.
#include "design/output/face_plot.h"

#include "base/numbers.h"
#include "base/testing/test_support.h"
#include "design/output/output_state.h"
#include "design/output/tests/plot_lines.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/state.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace design {
namespace {

using shared::plot::EtxText;
using shared::plot::PlotFile;
using shared::plot::PlotSettings;
using testing_support::TempProgramFolder;

const PlotSettings Hp{3, 2, 2, 1}, Gp4{3, 1, 2, 4};

// A drawing file: a header with the given words (1-based), then records.
QByteArray DrawingFile(std::initializer_list<std::pair<int, int16_t>> header, const QList<LineBlockRecord>& records) {
    QByteArray b(256, '\0');
    for (auto [n, v] : header) {
        b[2 * n - 2] = char(v & 0xFF);
        b[2 * n - 1] = char((v >> 8) & 0xFF);
    }
    for (const LineBlockRecord& r : records) b += r.pack();
    return b;
}

// A record whose first `used` entries are in use, value 1 carrying `tag`.
LineBlockRecord Block(int used, int16_t tag, int16_t kind = 1) {
    LineBlockRecord r;
    for (int e = 0; e < used; ++e) r.entry[e] = {tag, int16_t(e + 1), 0, 0, kind};
    return r;
}

using design::testing::PlotLines;

// A transform of scale 1 at the plot origin: plot point = (x, -y) in canvas units.
SlotTransform Unit(int o = 1, int W = 0) {
    SlotTransform t;
    t.o = int16_t(o);
    t.s = 2;
    t.k = 1;
    t.W = int16_t(W);
    return t;
}

const QString E = EtxText;

// ---- Reader -----------------------------------------------------------------------

class FacePlotReader : public ::testing::Test {
protected:
    void SetUp() override { FacePlotWork.clear(); }
    TempProgramFolder tmp;
    QString path() const { return tmp.file(QStringLiteral("ABC.M3")); }
    std::vector<int> tags(int face) const {
        std::vector<int> t;
        for (const PlotElement& e : FacePlotWork.faces[face]) t.push_back(e[0]);
        return t;
    }
};

TEST_F(FacePlotReader, HeaderOnlyReadsNothingAndStays) {
    testing_support::WriteAll(path(), DrawingFile({{2, 2}}, {}));
    FaceFileRead(path());
    for (int f = 1; f <= 4; ++f) EXPECT_TRUE(FacePlotWork.faces[f].empty());
    EXPECT_TRUE(QFile::exists(path()));  // left alone
    FaceFileRead(tmp.file(QStringLiteral("NONE.M3")));
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("NONE.M3"))));  // never created
}

TEST_F(FacePlotReader, EndMarksCutTheFaces) {
    QList<LineBlockRecord> recs;
    for (int r = 2; r <= 8; ++r) recs << Block(1, int16_t(r));
    testing_support::WriteAll(path(), DrawingFile({{2, 3}, {3, 5}, {4, 6}, {5, 8}}, recs));
    FaceFileRead(path());
    EXPECT_EQ(tags(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(tags(2), (std::vector<int>{4, 5}));
    EXPECT_EQ(tags(3), (std::vector<int>{6}));
    EXPECT_EQ(tags(4), (std::vector<int>{7, 8}));
    // A face with end mark 0 is empty and the next face starts right after the last mark.
    testing_support::WriteAll(path(), DrawingFile({{2, 3}, {3, 0}, {4, 5}, {5, 8}}, recs));
    FaceFileRead(path());
    EXPECT_EQ(tags(1), (std::vector<int>{2, 3}));
    EXPECT_TRUE(tags(2).empty());
    EXPECT_EQ(tags(3), (std::vector<int>{4, 5}));
    EXPECT_EQ(tags(4), (std::vector<int>{6, 7, 8}));
}

TEST_F(FacePlotReader, PartRecordsHolesAndCapacity) {
    // A trailing part record is not read; a face running past the end is read
    // as far as the file goes.
    QByteArray bytes = DrawingFile({{2, 4}}, {Block(2, 2), Block(1, 3)});
    bytes += Block(5, 4).pack().left(100);
    testing_support::WriteAll(path(), bytes);
    FaceFileRead(path());
    EXPECT_EQ(tags(1), (std::vector<int>{2, 2, 3}));
    // A hole before used entries does not hide the face's last elements.
    LineBlockRecord holed = Block(3, 2);
    holed.entry[0][4] = 0;
    testing_support::WriteAll(path(), DrawingFile({{2, 2}}, {holed}));
    FaceFileRead(path());
    ASSERT_EQ(FacePlotWork.faces[1].size(), 2u);
    EXPECT_EQ(FacePlotWork.faces[1][1][1], 3);
    // Past 1500 elements a face's entries are dropped.
    QList<LineBlockRecord> many;
    for (int r = 0; r < 61; ++r) many << Block(25, 7);
    testing_support::WriteAll(path(), DrawingFile({{2, 62}, {3, 63}}, many + QList<LineBlockRecord>{Block(2, 9)}));
    FaceFileRead(path());
    EXPECT_EQ(FacePlotWork.faces[1].size(), size_t(FaceElementCapacity));
    EXPECT_EQ(tags(2), (std::vector<int>{9, 9}));
}

TEST_F(FacePlotReader, ReadsWhatTheProjectSaverWrote) {
    const int counts[5] = {0, 30, 0, 10, 60};
    ShapeFaceTable(4, 1500);
    ShapeFaceNext(4);
    for (int f = 1; f <= 4; ++f) {
        for (int i = 1; i <= counts[f]; ++i) {
            FaceDrawingTable(f, 1, i) = int16_t(100 * f + i);
            FaceDrawingTable(f, 5, i) = 1;
        }
        FaceNext(f) = int16_t(counts[f] + 1);
    }
    DrawingExtents ext{};
    std::array<int16_t, 11> ends{};
    MenWrite(path(), 4, ext, ends);
    FaceFileRead(path());
    int total = 0;
    for (int f = 1; f <= 4; ++f) {
        ASSERT_EQ(int(FacePlotWork.faces[f].size()), counts[f]) << f;
        for (int i = 0; i < counts[f]; ++i) EXPECT_EQ(FacePlotWork.faces[f][i][0], 100 * f + i + 1);
        total += counts[f];
    }
    EXPECT_EQ(total, 100);
}

// ---- Face elements ------------------------------------------------------------------

TEST(FacePlot, ElementKinds) {
    const SlotTransform t = Unit();
    for (int16_t kind : {8, 9, 13, 999, -1, 0})
        EXPECT_TRUE(PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 100, 0, kind}); }).isEmpty()) << kind;
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 100, 0, 2}); }),
              (QStringList{"LT2,0.2;", "PU 0 , 0 ;", "PD 0 , 0 , 10 , 0 ;", "LT;"}));
    EXPECT_EQ(PlotLines(Gp4, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 100, 0, 2}); }),
              (QStringList{"B20", "L3", "M 0 , 0 " + E, "D 0 , 0 , 40 , 0 " + E, "B100", "L0"}));
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 100, 0, 3}); }).first(),
              QStringLiteral("LT4,0.8;"));
    // A rectangle: one move and four strokes.
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 100, 50, 6}); }),
              (QStringList{"PU 0 , 0 ;", "PD 0 , 0 , 10 , 0 ;", "PD 10 , 0 , 10 ,-5 ;", "PD 10 ,-5 , 0 ,-5 ;",
                           "PD 0 ,-5 , 0 , 0 ;"}));
    // Turned with W = 300: (10, 0) is plotted as (0, 290).
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { SegPlotUnits(f, Unit(2, 300), 10, 0, 10, 0); }),
              (QStringList{"PU 0 ,-290 ;", "PD 0 ,-290 , 0 ,-290 ;"}));
}

// The strokes of a tile pattern as (x1, y1, x2, y2) in canvas units.
QList<QList<int>> TileStrokes(double x1, double y1, double x2, double y2) {
    QList<QList<int>> out;
    for (const QString& l : PlotLines(Hp, [&](PlotFile& f) { TilePlot(f, Unit(), x1, y1, x2, y2); })) {
        if (!l.startsWith(QStringLiteral("PD"))) continue;
        const QStringList n = l.mid(2).chopped(1).split(QLatin1Char(','));
        out << QList<int>{n[0].trimmed().toInt(), -n[1].trimmed().toInt(), n[2].trimmed().toInt(),
                          -n[3].trimmed().toInt()};
    }
    return out;
}

TEST(FacePlot, TilePatterns) {
    // h 40: ten courses, nine course lines first.
    auto s = TileStrokes(0, 0, 8, 40);
    int courses = 0;
    for (const auto& l : s) courses += l[1] == l[3];
    EXPECT_EQ(courses, 9);
    // h 10: n 2, d 5; joints at 4 and 12 in the second course, 8 and 16 in the first.
    EXPECT_EQ(TileStrokes(0, 0, 20, 10),
              (QList<QList<int>>{{0, 5, 20, 5}, {4, 5, 4, 10}, {8, 0, 8, 5}, {12, 5, 12, 10}, {16, 0, 16, 5}}));
    // h 14: n 4, d 3.5 (course lines at 3.5, 7, 10.5 round to 4, 7, 10 plot units).
    s = TileStrokes(0, 0, 4, 14);
    EXPECT_EQ(s.mid(0, 3), (QList<QList<int>>{{0, 4, 4, 4}, {0, 7, 4, 7}, {0, 10, 4, 10}}));
    // Given from the other corner, the pattern stays inside its box.
    EXPECT_EQ(TileStrokes(20, 10, 0, 0), TileStrokes(0, 0, 20, 10));
    // No course (h <= 2): nothing, and no division by zero.
    EXPECT_TRUE(TileStrokes(0, 0, 20, 1.5).isEmpty());
}

TEST(FacePlot, ArcsAndCircles) {
    struct Case {
        int w4, w5;
        int16_t a1, a2;
    } cases[] = {{0, 1004, 0, 3600}, {777, 1014, 0, 3600}, {0, 1005 + 1571, 0, 900}, {4712, 1005 + 1571, 2700, 4500}};
    for (const Case& c : cases) EXPECT_EQ(ArcAngles(c.w4, c.w5), std::make_pair(c.a1, c.a2)) << c.w4 << " " << c.w5;
    // HP-GL: the move to the centre, to the start point, and the sweep.
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, Unit(), {100, -200, 500, 0, 1005 + 1571}); }),
              (QStringList{"PU 10 , 20 ;", "PU 60 , 20 ;", "PD;AA 10 , 20 , 90 ;"}));
    // Turned full circle of radius 100: starts at (P1, P2 + 99).
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { FaceElementPlot(f, Unit(2, 0), {0, 0, 1000, 0, 1004}); }),
              (QStringList{"PU 0 , 0 ;", "PU 0 , 99 ;", "PD;AA 0 , 0 , 360 ;"}));
    // GP-GL, step 4, centre (1000, 500), radius 50.
    SlotTransform t = Unit();
    t.X0 = 1000;
    t.Y0 = 500;
    EXPECT_EQ(PlotLines(Gp4, [&](PlotFile& f) { FaceElementPlot(f, t, {0, 0, 500, 0, 1004}); }),
              (QStringList{"M 4000 , 2000 " + E, "W 4000 , 2000 , 200 , 200 , 0 , 3600 " + E}));
}

TEST(FacePlot, DimensionNumbers) {
    // 1/100 with the module 1820: k = 1.8958.
    SlotTransform t;
    t.o = 1;
    t.s = 2;
    t.k = 1820.0 / 2000 * 4.16667 * (2.0 / 2) / 2;
    t.X0 = 1000;
    t.Y0 = 2000;
    // Vertical, last digit 0: v = 1820 centred below its point, turned upward.
    const int X = base::CInt(10 * t.k), Y = base::CInt(20 * t.k);
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { FaceDimPlot(f, t, {100, 200, 10, 182, 12}); }),
              (QStringList{"SI .16 , .16 ;", "ES0;",
                           QStringLiteral("PU %1 , %2 ;").arg(X + 1000 - 5).arg(2000 - Y - 60), "DI0,1;",
                           "LB 1820 " + E, "DI;"}));
    // Horizontal (w3 3): no direction before the label.
    const QStringList h = PlotLines(Hp, [&](PlotFile& f) { FaceDimPlot(f, t, {100, 200, 3, 182, 12}); });
    EXPECT_EQ(h, (QStringList{"SI .16 , .16 ;", "ES0;",
                              QStringLiteral("PU %1 , %2 ;").arg(X + 1000 - 60).arg(2000 - Y + 5), "LB 1823 " + E,
                              "DI;"}));
    // 1/200: the smaller size (the transform of the slot divides by 1.5).
    t.s = 4;
    t.textDiv = 1.5;
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { FaceDimPlot(f, t, {100, 200, 3, 182, 12}); }).first(),
              QStringLiteral("SI .106666666666667 , .106666666666667 ;"));
}

TEST(FacePlot, TextCharactersAsStrokes) {
    SlotTransform t = Unit();
    t.X0 = 1000;
    t.Y0 = 1000;
    // "口" (0x8CFB) at (0, 0), the first of its text: its glyph cell starts 1 unit right, 1 up.
    const QStringList l = PlotLines(Hp, [&](PlotFile& f) { FaceCharPlot(f, t, {0, 0, 0, int16_t(0x8CFB - 0x10000), 11}); });
    ASSERT_GE(l.size(), 9);
    EXPECT_EQ(l.last(), QStringLiteral("DI;"));
    for (const QString& line : l.mid(0, l.size() - 1)) {
        ASSERT_TRUE(line.startsWith(QStringLiteral("PU")) || line.startsWith(QStringLiteral("PD")));
        const QStringList n = line.mid(2).chopped(1).split(QLatin1Char(','));
        for (int i = 0; i + 1 < n.size(); i += 2) {
            const int x = n[i].trimmed().toInt(), y = n[i + 1].trimmed().toInt();
            // A 3 mm cell from (1001, 1001).
            EXPECT_TRUE(x >= 1001 && x <= 1031 && y >= 1001 && y <= 1031) << line.toStdString();
        }
    }
}

TEST(FacePlot, SlotTransformsOnThePaper) {
    SheetLayoutTable.clear();
    SheetLayoutTable(14, 1) = 150;
    SheetLayoutTable(14, 2) = 80;
    SheetLayoutTable(14, 3) = 1;
    SheetLayoutTable(14, 7) = 1;
    SheetLayoutTable(14, 9) = 100;
    SheetLayoutTable(14, 10) = 1103;
    const SlotTransform p = PerspSlotTransform(14, 3);
    EXPECT_EQ(p.X0, 100);
    EXPECT_EQ(p.Y0, 2700);
    EXPECT_EQ(p.k, 4.16667);
    EXPECT_EQ(p.W, 100);
    const SlotTransform f = FaceSlotTransform(14, 3, 1820);
    EXPECT_NEAR(f.k, 1820.0 / 2000 * 4.16667, 1e-12);
    SheetLayoutTable.clear();
}

TEST(FacePlot, AnOverflowSkipsItsElementOrLeavesTheRun) {
    SheetLayoutTable.clear();
    SheetLayoutTable(6, 1) = 150;
    SheetLayoutTable(6, 2) = 80;
    SheetLayoutTable(6, 3) = 1;
    SheetLayoutTable(6, 7) = 1;
    PlotCommandSet = Gp4;
    FacePlotWork.clear();
    // 3000 canvas units at 1/50 times the step 4 is past 16 bits.
    FacePlotWork.faces[1] = {{0, 0, 30000, 0, 1}, {0, 0, 100, 0, 1}};
    QList<int> reported;
    base::SetReporter([&](int n) {
        reported << n;
        return base::TrapAnswer::Ignore;
    });
    const QStringList l = PlotLines(Gp4, [](PlotFile& f) { FaceSlotPlot(f, 1, 6); });
    EXPECT_EQ(reported, QList<int>{6});
    // The first element gets its move, its stroke fails; the second is whole.
    EXPECT_EQ(l, (QStringList{"M 400 , 10800 " + E, "M 400 , 10800 " + E, "D 400 , 10800 , 552 , 10800 " + E}));
    base::SetReporter([](int) { return base::TrapAnswer::Leave; });
    EXPECT_THROW(PlotLines(Gp4, [](PlotFile& f) { FaceSlotPlot(f, 1, 6); }), PlotRunLeft);
    base::SetReporter({});
    FacePlotWork.clear();
    SheetLayoutTable.clear();
    PlotCommandSet = {};
}

// ---- Perspectives ------------------------------------------------------------------

class PerspPlotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SheetLayoutTable.clear();
        PlotCommandSet = Hp;
        SheetLayoutTable(16, 1) = 150;
        SheetLayoutTable(16, 2) = 80;
        SheetLayoutTable(16, 3) = 1;
        SheetLayoutTable(16, 6) = 1;
        SheetLayoutTable(16, 7) = 1;
    }
    void TearDown() override { SheetLayoutTable.clear(); }
    TempProgramFolder tmp;
    QString path() const { return tmp.file(QStringLiteral("ABC.M7")); }
};

TEST_F(PerspPlotFiles, ReadsCountsAndDrawsMarkOne) {
    LineBlockRecord third = Block(7, 3, 2);  // mark 2: read and counted, not drawn
    third.entry[0] = {0, 0, 480, 0, 1};
    testing_support::WriteAll(path(), DrawingFile({{1, 3}}, {Block(25, 1, 2), Block(25, 2, 2), third}));
    EXPECT_EQ(LineListRead(path()), 58);
    // 1/50: 480 units (48 tenths) become 200 plot units from the corner (100, 2700).
    const QStringList l = PlotLines(Hp, [&](PlotFile& f) { PerspPlot(f, 16, path()); });
    EXPECT_EQ(l, (QStringList{"PU 100 , 2700 ;", "PD 100 , 2700 , 300 , 2700 ;", "PU0,0;"}));
    EXPECT_TRUE(LinePlotWork.empty());
}

TEST_F(PerspPlotFiles, TurnsAndBoundsTheHeaderCount) {
    // Turned with W = 10 canvas units: the point (1, 0) becomes (0, 9).
    SheetLayoutTable(16, 3) = 2;
    SheetLayoutTable(16, 10) = 100;
    LineBlockRecord r;
    r.entry[0] = {10, 0, 10, 0, 1};
    // The header claims 900 records; the file holds one.
    testing_support::WriteAll(path(), DrawingFile({{1, 900}}, {r}));
    EXPECT_EQ(LineListRead(path()), 2);
    const int y = 2700 - base::CInt(9 * 4.16667);
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { PerspPlot(f, 16, path()); }),
              (QStringList{QStringLiteral("PU 100 , %1 ;").arg(y), QStringLiteral("PD 100 , %1 , 100 , %1 ;").arg(y),
                           "PU0,0;"}));
    // Header only: nothing but the pen-up, and the file stays.
    testing_support::WriteAll(path(), DrawingFile({{1, 1}}, {}));
    EXPECT_EQ(PlotLines(Hp, [&](PlotFile& f) { PerspPlot(f, 16, path()); }), QStringList{"PU0,0;"});
    EXPECT_TRUE(QFile::exists(path()));
}

// The new-user house's exterior perspective as the perspective editor saved
// it, placed on an A3 sheet: every line of mark 1, in file order, lands where
// the stored values put it, read here straight from the file's bytes. The
// header gives 8 line records and the extents x -1858..8240, y from 2511
// (fields 9 to 11 of the slot, as the preparation sets them): W = 1010.
TEST_F(PerspPlotFiles, NewUserHouseExteriorLineByLine) {
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tmp.dataPath()));
    const QString m5 = tmp.dataPath() + QStringLiteral("/HOUSE1.M5");
    const QByteArray bytes = testing_support::ReadAll(m5);
    ASSERT_EQ(bytes.size() % 256, 0);
    const auto word = [&](int record, int w) {  // both from 1
        const int at = (record - 1) * 256 + 2 * (w - 1);
        return int16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
    };
    const int records = word(1, 1);
    ASSERT_EQ(records, 8);
    const int16_t x0 = word(1, 6), y0 = word(1, 8);
    SheetLayoutTable(14, 1) = 150, SheetLayoutTable(14, 2) = 80, SheetLayoutTable(14, 6) = 1;
    SheetLayoutTable(14, 9) = x0, SheetLayoutTable(14, 10) = word(1, 7), SheetLayoutTable(14, 11) = y0;
    const int W = 1010;
    struct Case {
        int16_t o, s;
    };
    for (const Case c : {Case{1, 2}, Case{2, 1}, Case{1, 4}}) {
        SheetLayoutTable(14, 3) = c.o, SheetLayoutTable(14, 7) = c.s;
        const double k = 2.0 / c.s * 4.16667 / 2;
        QStringList want;
        int drawn = 0, taken = 0;
        for (int r = 2; r <= records + 1; ++r)
            for (int e = 0; e < 25; ++e) {
                const auto v = [&](int j) { return word(r, 5 * e + j); };
                if (v(5) <= 0) continue;
                ++taken;
                if (v(5) != 1) continue;
                ++drawn;
                float x1 = float(v(1) - x0) / 10, y1 = float(v(2) - y0) / 10;
                float x2 = float(v(3) - x0) / 10, y2 = float(v(4) - y0) / 10;
                if (c.o == 2) {
                    std::swap(x1, y1), std::swap(x2, y2);
                    y1 = W - y1, y2 = W - y2;
                }
                // The corner (field 1 - 140, 355 - 5 - field 2) x 10 on A3.
                const int X1 = int(std::nearbyint(x1 * k)) + 100, Y1 = 2700 - int(std::nearbyint(y1 * k));
                const int X2 = int(std::nearbyint(x2 * k)) + 100, Y2 = 2700 - int(std::nearbyint(y2 * k));
                // Numbers as the writer prints them: a blank before one not negative.
                const auto n = [](int v) { return (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v); };
                want << QStringLiteral("PU%1 ,%2 ;").arg(n(X1), n(Y1))
                     << QStringLiteral("PD%1 ,%2 ,%3 ,%4 ;").arg(n(X1), n(Y1), n(X2), n(Y2));
            }
        ASSERT_GT(drawn, 100);
        EXPECT_EQ(LineListRead(m5), taken + 1);
        want << QStringLiteral("PU0,0;");
        const QStringList got = PlotLines(Hp, [&](PlotFile& f) { PerspPlot(f, 14, m5); });
        EXPECT_EQ(got.size(), want.size()) << c.o << " " << c.s;
        for (int i = 0; i < std::min(got.size(), want.size()); ++i)
            if (got[i] != want[i]) {
                ADD_FAILURE() << c.o << " " << c.s << " line " << i << ": " << qPrintable(got[i]) << " want "
                              << qPrintable(want[i]);
                break;
            }
    }
    EXPECT_EQ(testing_support::ReadAll(m5), bytes);  // read, never written
}

}  // namespace
}  // namespace design
