/*
 * Checks the plot writer's line texts and whole files, in HP-GL and GP-GL, against literal
 * expected lines. Many cases go through Written, which opens a file in a temporary folder, lets
 * the case call the writer's procedures, closes it and has LinesOf read the lines back. Other
 * cases hold the writer themselves, to see failed lines, failed opens, buffering and links. One
 * case hands the finished file to hp2xx and measures the picture, so that a plot is also judged by
 * a program other than the writer.
 */
#include "shared/plot/plot_file.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace shared::plot;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;

namespace {

// Each byte becomes one character, so comparing the texts compares the file's bytes. The last CR
// LF is cut before the split, or the list would end in an empty line: "DF;\r\nPA;\r\n" gives two
// items. An empty file fails the check here.
QStringList LinesOf(const QString& path) {
    QString text = QString::fromLatin1(ReadAll(path));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// The writer gathers lines in a buffer, so Close has to come before the file is read. The body
// must leave the writer open, and an error it raises is not caught here.
QStringList Written(const PlotSettings& s, const std::function<void(PlotFile&)>& body) {
    TempProgramFolder tmp;
    PlotFile f(s);
    f.Open(tmp.file(QStringLiteral("PLOTOUT.GL")));
    body(f);
    f.Close();
    return LinesOf(tmp.file(QStringLiteral("PLOTOUT.GL")));
}

// The ETX that ends the GP-GL coordinate lines and the HP-GL labels in the expected texts below.
const QString E = EtxText;

}  // namespace

TEST(PlotFile, NumberItemsInPrintForm) {
    // A number takes a sign column in front, blank when it is not negative, and one blank behind:
    // -15 gives "-15 " and 40 gives " 40 ". A fraction loses its leading zero, so 0.5 gives " .5
    // ".
    EXPECT_EQ(LineText({"PU", -15, ",", 40, ";"}), QStringLiteral("PU-15 , 40 ;"));
    EXPECT_EQ(LineText({"PU", 0, ",", 0, ";"}), QStringLiteral("PU 0 , 0 ;"));
    EXPECT_EQ(LineText({"SI", 0.5f, ",", -0.25}), QStringLiteral("SI .5 ,-.25 "));
    // A zone item pads to the next 14-column zone, counted in Shift_JIS bytes.
    EXPECT_EQ(LineText({"AB", Zone{}, "C"}), QStringLiteral("AB            C"));
    // 平面 is two characters but four bytes, so ten blanks follow; counting characters would give
    // twelve.
    EXPECT_EQ(LineText({QStringLiteral("平面"), Zone{}, "C"}), QStringLiteral("平面          C"));
    // At the start of a line the zone item still moves on by a whole zone, 14 blanks and not none.
    EXPECT_EQ(LineText({Zone{}, "C"}), QString(14, QLatin1Char(' ')) + QStringLiteral("C"));
}

TEST(PlotFile, HeadersByPaperOriginAndCommandSet) {
    // The settings stand in the order paper (3 is A3), command set (2 is HP-GL), origin and step
    // factor. Origin 1 puts the IP corners on both sides of zero, origin 2 starts them at 0,0.
    struct Case {
        PlotSettings s;
        QStringList first;
    } cases[] = {
        {{3, 2, 1, 1}, {"DF;", "IP-7920,-5360,7920,5360;", "SC0,3960,0,2680;", "PA;", "SP1;"}},
        {{4, 2, 2, 1}, {"DF;", "IP0,0,10720,7500", "SC0,2680,0,1870", "PA;", "SP1;"}},
        {{1, 2, 2, 1}, {"DF;", "IP0,0,32480,22640;", "SC0,8120,0,5660;", "PA;", "SP1;"}},
        {{2, 2, 1, 1}, {"DF;", "IP-11320,-7920,11320,7920;", "SC0,5660,0,3960;", "PA;", "SP1;"}},
    };
    for (const Case& c : cases) {
        const QStringList lines = Written(c.s, [](PlotFile& f) {
            f.Header();
            f.GlPlotEnd();
        });
        // Only the five opening lines and the closing line are held here; other lines of the
        // header may change without failing this case.
        EXPECT_EQ(lines.mid(0, 5), c.first);
        EXPECT_EQ(lines.last(), QStringLiteral("PU0,0;SP0;PG;"));
    }
    const QStringList gp = Written({3, 1, 1, 1}, [](PlotFile& f) {
        f.Header();
        f.GlPlotEnd();
    });
    // In GP-GL the whole file is these two lines, so any further header line would show here.
    EXPECT_EQ(gp, (QStringList{QStringLiteral("J1") + E, QStringLiteral("H")}));
}

TEST(PlotFile, LineTypesAndOneCommandProcedures) {
    const QStringList hp = Written({3, 2, 2, 1}, [](PlotFile& f) {
        f.GlLtCode(9);
        f.GlLtCode(-1);
        f.GlLtCode(2);
        f.GlLtCode(0);
        f.GlLtCode(8);
        f.GlLtScale(200);
        f.GlLtDot();
        f.GlDir180();
        f.GlDirReset();
    });
    // Nine calls give six lines: the line type codes 9 and -1 and the pitch scale write nothing in
    // HP-GL. Code 0 goes back to the plain "LT;".
    EXPECT_EQ(hp, (QStringList{"LT1,0.1;", "LT;", "LT6,1.2;", "LT2,0.2;", "DI-1,0;", "DI;"}));
    const QStringList gp = Written({3, 1, 2, 1}, [](PlotFile& f) {
        f.GlLtCode(9);
        f.GlLtCode(2);
        f.GlLtScale(200);
        f.GlLtDot();
        f.GlLtSolid();
        f.GlDir90();
        f.GlPenSel();
    });
    // Code 9 writes nothing here either. GlLtDot and GlLtSolid account for the four lines from B20
    // to L0, since each has to set the pitch as well as the line type.
    EXPECT_EQ(gp, (QStringList{"L 2 ", "B 200 ", "B20", "L3", "B100", "L0", "R900", "J1,"}));
}

TEST(PlotFile, PenPrimitivesInBothDialects) {
    const QStringList hp = Written({3, 2, 2, 1}, [](PlotFile& f) {
        // GlSegMove and GlSegLine take no arguments but read these four fields, so they must be
        // set before the calls. The move uses the first point only, the line uses both.
        f.X1 = 100, f.Y1 = 200, f.X2 = 300, f.Y2 = 200;
        f.GlSegMove();
        f.GlSegLine();
        f.GlPenLine(-15, 40, 60, 40);
        f.GlPenMove(0, 0);
    });
    EXPECT_EQ(hp, (QStringList{"PU 100 , 200 ;", "PD 100 , 200 , 300 , 200 ;", "PD-15 , 40 , 60 , 40 ;",
                               "PU 0 , 0 ;"}));
    // GP-GL: products with the step factor; any command set but 2 is GP-GL.
    for (int16_t cs : {int16_t(1), int16_t(0), int16_t(7)}) {
        // With a step factor of 4 the point 300, 400 is written as 1200, 1600. The HP-GL lines
        // above carry their coordinates unmultiplied.
        const QStringList gp = Written({3, cs, 2, 4}, [](PlotFile& f) {
            f.GlPenLine(100, 200, 300, 400);
            f.GlPenMove(-1, 2);
        });
        EXPECT_EQ(gp, (QStringList{QStringLiteral("D 400 , 800 , 1200 , 1600 ") + E,
                                   QStringLiteral("M-4 , 8 ") + E}));
    }
}

TEST(PlotFile, GpglProductOverflowWritesNothing) {
    TempProgramFolder tmp;
    const QString path = tmp.file(QStringLiteral("PLOTOUT.GL"));
    PlotFile f({3, 1, 2, 4});
    f.Open(path);
    // The products must fit 16 bits: 8191 * 4 = 32764 is the last that does upwards. 8192 * 4 =
    // 32768 and -8193 * 4 = -32772 are outside, and both raise error 6, overflow.
    f.GlPenMove(8191, 0);
    EXPECT_EQ(testing_support::ErrorOf([&] { f.GlPenLine(0, 0, 8192, 0); }), 6);
    EXPECT_EQ(testing_support::ErrorOf([&] { f.GlPenMove(0, -8193); }), 6);
    f.Close();
    // Only the first move is in the file. The line that failed on its third number left neither
    // its letter nor its first numbers behind.
    EXPECT_EQ(LinesOf(path), QStringList{QStringLiteral("M 32764 , 0 ") + E});
}

TEST(PlotFile, OpenReplacesAndFailsWithFileErrors) {
    TempProgramFolder tmp;
    const QString path = tmp.file(QStringLiteral("PLOTOUT.GL"));
    // The old content is longer than the new, so a file opened without being cut to nothing would
    // keep a tail of x.
    testing_support::WriteAll(path, QByteArray(5000, 'x'));
    PlotFile f;
    f.Open(path);
    f.Text(QStringLiteral("DF;"));
    f.Close();
    EXPECT_EQ(ReadAll(path), QByteArray("DF;\r\n"));
    // Error 76 is Basic's "Path not found": Open does not make the missing folder, and the writer
    // counts as closed afterwards.
    EXPECT_EQ(testing_support::ErrorOf([&] { f.Open(tmp.file(QStringLiteral("nofolder/PLOTOUT.GL"))); }), 76);
    EXPECT_FALSE(f.IsOpen());
}

// Lines are gathered in a buffer: a file of many buffers' worth holds every
// line in order, the lines reach the file when the writer goes away without
// Close, and a device that takes nothing fails the run with a file error.
TEST(PlotFile, BufferedLinesReachTheFileInOrderAndAFullDeviceFails) {
    TempProgramFolder tmp;
    const QString path = tmp.file(QStringLiteral("PLOTOUT.GL"));
    QByteArray expected;
    {
        PlotFile f;
        f.Open(path);
        for (int i = 0; i < 20000; ++i) {
            // The last argument is (-i) % 3000, which runs from 0 down to -2999.
            f.GlPenLine(i % 8000, i % 5000, 7, -i % 3000);
            // The expected bytes are put together without the writer's own number form. Where i %
            // 3000 is 0 the sign column holds a blank, so i = 3000 ends in ", 0 ;" and i = 5 in
            // ",-5 ;".
            expected += "PD " + QByteArray::number(i % 8000) + " , " + QByteArray::number(i % 5000) + " , 7 ," +
                        (i % 3000 ? "-" : " ") + QByteArray::number(i % 3000) + " ;\r\n";
        }
        f.Close();
    }
    // Makes sure that the case really spans several buffers; with shorter lines or fewer of them
    // it would pass without testing a flush in mid-file.
    ASSERT_GT(expected.size(), 4 * 64 * 1024);
    EXPECT_EQ(ReadAll(path), expected);
    {
        // No Close here: the inner block ends the writer's life, and its destructor has to write
        // what is still in the buffer.
        PlotFile f;
        f.Open(path);
        f.Text(QStringLiteral("DF;"));
    }
    EXPECT_EQ(ReadAll(path), QByteArray("DF;\r\n"));
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    PlotFile full;
    // /dev/full opens normally and refuses each write, so the error can only come when the buffer
    // is written out. That is why both the lines and Close stand inside the check: either may be
    // the one to raise it.
    full.Open(QStringLiteral("/dev/full"));
    const int error = testing_support::ErrorOf([&] {
        for (int i = 0; i < 20000; ++i) full.GlPenLine(i, i, i, i);
        full.Close();
    });
    EXPECT_NE(error, 0);
}

// ---- Checked by an independent reader ---------------------------------------------

namespace {

// Starts inside out, so that the first dark pixel sets all four sides. A window with no dark pixel
// leaves right at -1, below left.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Dark pixels of a rendered plot inside a window of the image.
Box DarkBox(const QImage& img, int x0, int y0, int x1, int y1) {
    Box b;
    // Both ends of the window count, and the window is cut to the image, so a caller may pass the
    // full width and height or a corner below zero.
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

}  // namespace

// hp2xx renders an A3 file (centre origin) with a border around the plot area
// and one rectangle; the rectangle stands where the user units put it.
TEST(PlotFile, Hp2xxRendersTheRectangleInPlace) {
    // A missing hp2xx fails the case and does not skip it, so a machine without the tool cannot
    // pass unnoticed.
    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";
    TempProgramFolder tmp;
    const QString gl = tmp.file(QStringLiteral("PLOTOUT.GL"));
    PlotFile f({3, 2, 1, 1});
    f.Open(gl);
    f.Header();
    const int W = 3960, H = 2680;
    // The fifth corner repeats the first, so that four segments close the border.
    const int corners[5][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}, {0, 0}};
    f.GlPenMove(0, 0);
    for (int i = 0; i < 4; ++i) f.GlPenLine(corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]);
    const int r[4] = {1000, 500, 2000, 1500};
    f.GlPenMove(r[0], r[1]);
    f.GlPenLine(r[0], r[1], r[2], r[1]);
    f.GlPenLine(r[2], r[1], r[2], r[3]);
    f.GlPenLine(r[2], r[3], r[0], r[3]);
    f.GlPenLine(r[0], r[3], r[0], r[1]);
    f.GlPlotEnd();
    f.Close();
    // Compares the bytes first: if this fails the writer has changed, and if only the checks on
    // the picture fail the file's meaning is in question.
    EXPECT_EQ(ReadAll(gl), ReadAll(testing_support::SourceFile(QStringLiteral("shared/plot/tests/fixtures/a3_centre_rect.gl"))));

    const QString png = tmp.file(QStringLiteral("plot.png"));
    QProcess p;
    // -t asks for true size and -d for 100 dots an inch, which the last check of this case relies
    // on.
    p.start(QStringLiteral("/usr/bin/hp2xx"), {"-q", "-m", "png", "-t", "-d", "100", "-f", png, gl});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    const Box border = DarkBox(img, 0, 0, img.width(), img.height());
    // The scale is measured from the border itself, in pixels to a user unit, so the page margin
    // of the picture does not matter. At 100 dots an inch it is near 0.394, which puts the
    // rectangle's left side about 394 pixels from the border.
    const double sx = double(border.right - border.left) / W, sy = double(border.bottom - border.top) / H;
    // Five pixels inside the border, so that its own line is not taken for the rectangle.
    const Box inner = DarkBox(img, border.left + 5, border.top + 5, border.right - 5, border.bottom - 5);
    EXPECT_NEAR(inner.left, border.left + r[0] * sx, 1.0);
    EXPECT_NEAR(inner.right, border.left + r[2] * sx, 1.0);
    // Rows of the image count downwards and plot coordinates upwards, so the lower y, r[1],
    // belongs to the bottom side.
    EXPECT_NEAR(inner.bottom, border.bottom - r[1] * sy, 1.0);
    EXPECT_NEAR(inner.top, border.bottom - r[3] * sy, 1.0);
    // True size: 396 mm at 100 dots an inch.
    EXPECT_NEAR(border.right - border.left, 396 / 25.4 * 100, 3.0);
}

// ---- Run writers and arcs --------------------------------------------------------

TEST(PlotFile, RunWritersInBothCommandSets) {
    const PlotSettings hp{3, 2, 2, 1}, gp4{3, 1, 2, 4};
    EXPECT_EQ(Written(hp, [](PlotFile& f) {
                  f.GlLtCode(2);
                  f.GlLtCode(8);
                  f.GlLtCode(9);
                  f.GlLtCode(-1);
                  f.GlLtPitch(200);  // HP-GL: nothing
                  f.GlCharSizeS(1);
                  // The size divides the base of .16: .16 / 1.5 is the .106666666666667 expected
                  // below.
                  f.GlCharSizeS(1.5);
                  f.GlDirTenth(0);
                  // -32768 writes no line: the list below goes straight from the DI of 0 to the DI
                  // of the radians.
                  f.GlDirTenth(-32768);
                  // With 3.14159 the sine falls just short of 1 and is cut down to two decimals,
                  // hence .99 and not 1.
                  f.GlDirRad(3.14159 / 2);
                  f.GlLabel(12345);
                  f.GlLabel(QStringLiteral(" 1/50"));
                  f.GlDrawTo(100, 200);
              }),
              (QStringList{"LT1,0.1;", "LT6,1.2;", "SI .16 , .16 ;", "ES0;", "SI .106666666666667 , .106666666666667 ;",
                           "ES0;", "DI 1 , 0 ;", "DI 0 , .99 ;", "LB 12345 " + E, "LB 1/50" + E, "PD 100 , 200 ;"}));
    EXPECT_EQ(Written(gp4, [](PlotFile& f) {
                  f.GlLtCode(2);
                  f.GlLtCode(8);
                  f.GlLtCode(-1);
                  f.GlLtPitch(200);
                  // This pitch writes nothing, while 200 gives "B 200 ".
                  f.GlLtPitch(16384);
                  f.GlCharSizeL(1);
                  f.GlDirTenth(0);
                  f.GlLabel(12345);
                  f.GlDrawTo(100, 200);
                  f.GlMoveTo(100, 200);
              }),
              (QStringList{"L 2 ", "L 8 ", "B 200 ", "S 140 ", "Q 140 ", "R 0 " + E, "P 12345 " + E,
                           "D 400 , 800 " + E, "M 400 , 800 " + E}));
    // A GP-GL direction from radians is one text piece: "R", the tenths, ETX.
    EXPECT_EQ(Written(gp4, [](PlotFile& f) { f.GlDirRad(0); }), QStringList{"R 0" + E});
    // A label above 16 bits (a long site diagonal) keeps its value.
    EXPECT_EQ(Written(hp, [](PlotFile& f) { f.GlLabel(40250); }), QStringList{"LB 40250 " + E});
}

TEST(PlotFile, ArcsAndCircles) {
    const PlotSettings hp{3, 2, 2, 1}, gp4{3, 1, 2, 4};
    struct Case {
        // Angles are in tenths of a degree, and AA is given the difference: 2700 to 4500 is a
        // sweep of 180.
        int cx, cy, r, a1, a2;
        QStringList hpgl;
    } cases[] = {
        // A start angle of 0 takes no trigonometry: the start is (P1 + P3, P2).
        {1000, 500, 50, 0, 3600, {"PU 1050 , 500 ;", "PD;AA 1000 , 500 , 360 ;"}},
        {1000, 500, 50, 0, 900, {"PU 1050 , 500 ;", "PD;AA 1000 , 500 , 90 ;"}},
        // Turned full circle: sin 90 degrees with 3.14159 is just below 1.
        {1000, 500, 100, 900, 4500, {"PU 1000 , 599 ;", "PD;AA 1000 , 500 , 360 ;"}},
        // 270 degrees with 3.14159: the cosine is just below 0, and Int takes it to -1.
        {0, 0, 100, 2700, 4500, {"PU-1 ,-100 ;", "PD;AA 0 , 0 , 180 ;"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(hp, [&](PlotFile& f) { f.GlArcFeed(c.cx, c.cy, c.r, c.r, c.a1, c.a2); }), c.hpgl)
            << c.a1;
    // The centre and both radii are multiplied by the step factor, 50 * 4 = 200, but the angles
    // are not. One W line holds the whole arc, with no pen move of its own.
    EXPECT_EQ(Written(gp4,
                      [](PlotFile& f) {
                          f.GlPenMove(1000, 500);
                          f.GlArcFeed(1000, 500, 50, 50, 0, 3600);
                      }),
              (QStringList{"M 4000 , 2000 " + E, "W 4000 , 2000 , 200 , 200 , 0 , 3600 " + E}));
}

TEST(PlotFile, NoPlotWritesThroughALinkOutOfItsFolder) {
    // The plot file's name a link to a file in another folder: refused with
    // 70 before anything is written; a link inside its folder is followed.
    TempProgramFolder here, elsewhere;
    const QString victim = elsewhere.file(QStringLiteral("victim.GL"));
    testing_support::WriteAll(victim, "keep me");
    const QString link = here.file(QStringLiteral("PLOTOUT.GL"));
    ASSERT_TRUE(QFile::link(victim, link));
    PlotFile f(PlotSettings{3, 2, 1, 1});
    EXPECT_EQ(testing_support::ErrorOf([&] { f.Open(link); }), 70);
    EXPECT_FALSE(f.IsOpen());
    // The refusal has to come before the file is opened for writing, since opening would already
    // have emptied the target.
    EXPECT_EQ(ReadAll(victim), QByteArray("keep me"));

    const QString mine = here.file(QStringLiteral("mine.GL"));
    testing_support::WriteAll(mine, "old");
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(mine, link));
    f.Open(link);
    f.Header();
    f.Close();
    EXPECT_TRUE(ReadAll(mine).startsWith("DF;"));
    // The bytes went to the target and the link is still a link; a writer that replaced the name
    // with a new file would fail here.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}
