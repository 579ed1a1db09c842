// The structural family of the DXF and SXF writers: the 380 table lines, the
// entities and features per record kind, repeats, the sheet's numbers, the
// default names and the output step from the work file.
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "structure/output/dxf/kz_dxf_file.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace structure;
using shared::dxf::WorkRecord;

namespace {

// The text ends with a line break, which leaves one empty piece after the split; it is removed so
// that the list's size is the number of lines. Empty input gives an empty list.
QStringList SplitLines(const QByteArray& bytes) {
    QStringList l = base::FromSjis(bytes).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// The lines of one record's entity.
QStringList Entity(const WorkRecord& r) {
    // The entity is written straight to a sink, without the header and tables of a whole file, so
    // positions in the list count from the entity's first line.
    shared::dxf::DxfSink out;
    KzDxfEntity(out, r);
    return out.lines();
}

// The sheet is taken from the paper number, as the features' coordinates are shifted by its half
// width and half height.
shared::sxf::SxfParams Sxf(int paper, bool black, int width = 1) {
    shared::sxf::SxfParams p;
    p.sheet = KzHalfSheet(paper);
    p.paper = paper;
    p.blackBackground = black;
    p.widthCode = width;
    p.fileName = QStringLiteral("AB____K.SFC");
    p.stamp = QDateTime(QDate(2026, 12, 17), QTime(4, 5, 6));
    return p;
}

// The features of an SXF text: "#n = feature" lines.
QStringList Features(const QStringList& lines) {
    // Feature numbers go up in tens from #10, so the entry at index i carries the number 10 * (i +
    // 1).
    QStringList f;
    for (const QString& l : lines)
        if (l.startsWith(u'#')) f << l;
    return f;
}

// Gives each test its own folder and writes the work file there in Shift JIS. The output step
// deletes that file, so work() has to be called again before each KzDxfWrite.
class KzDxfWriterFiles : public ::testing::Test {
protected:
    QString work(const QString& text) {
        const QString path = tp.file(QStringLiteral("DXF.DUM"));
        testing_support::WriteAll(path, base::ToSjis(text));
        return path;
    }
    testing_support::TempProgramFolder tp;
};

}  // namespace

TEST(KzDxfWriter, TheTableBlockIsThe380LinesOfTheFixture) {
    shared::dxf::DxfSink sink;
    KzDxfTables(sink);
    const QStringList out = sink.lines();
    const QStringList fixture = SplitLines(testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("structure/output/dxf/tests/fixtures/kz_dxf_tables.txt"))));
    // The size is checked first so that a cut fixture stops the test instead of showing up as a
    // difference in the tables.
    ASSERT_EQ(fixture.size(), 380);
    EXPECT_EQ(out, fixture);
    EXPECT_FALSE(out.contains(QStringLiteral("121")));
}

TEST(KzDxfWriter, EntitiesPerKind) {
    // Dotted and dash-dot lines stay on layer "1" with their line type.
    EXPECT_EQ(Entity({2, {1, 2, 3, 4}}).mid(0, 6),
              (QStringList{"  0", "LINE", "  8", "1", "  6", "DOT"}));
    EXPECT_EQ(Entity({3, {1, 2, 3, 4}}).mid(4, 2), (QStringList{"  6", "DASHDOT"}));
    EXPECT_EQ(Entity({8, {1, 2, 3, 4}}).mid(2, 2), (QStringList{"  8", "120"}));
    // Numbers keep a sign place in front and a blank behind and have no zero before the point:
    // -0.5 is "-.5 " and 2 is " 2 ".
    EXPECT_EQ(Entity({4, {-0.5, 2, 3}}),
              (QStringList{"  0", "CIRCLE", "  8", "1", " 10", "-.5 ", " 20", " 2 ", " 40", " 3 "}));
    EXPECT_TRUE(Entity({9, {1, 2, 3}}).isEmpty());
    // Kind 6 at angle 0: no " 50", fitted along x; at 90: " 50" after the text, along y.
    EXPECT_EQ(Entity({6, {100, 200, 0, 250}, QStringLiteral("AB")}),
              (QStringList{"  0", "TEXT", "  8", "90", " 10", " 100 ", " 20", " 200 ", " 40", " 250 ", "  1", "AB",
                           " 41", ".727272", "  7", "MONOTXT", " 72", "     5", " 11", " 300 ", " 21", " 200 "}));
    const QStringList up = Entity({6, {100, 200, 90, 250}, QStringLiteral("AB")});
    // The angle group sits at index 12, straight after the text. The fit point lies 200 units on
    // for these two characters: x goes from 100 to 300 at angle 0, and y from 200 to 400 at 90.
    EXPECT_EQ(up.mid(12, 2), (QStringList{" 50", " 90 "}));
    EXPECT_EQ(up.mid(up.size() - 4), (QStringList{" 11", " 100 ", " 21", " 400 "}));
    // The list ends with the font name, so a kind 7 text has no fit point.
    EXPECT_EQ(Entity({7, {1, 2, 275}, QStringLiteral("柱")}).mid(10),
              (QStringList{"  1", "柱", "  7", "BIGFONT"}));
}

TEST(KzDxfWriter, SxfFeaturesPerKindColourAndWidth) {
    // The two sets differ in width code, 1 against 9, as well as in background, so an expected
    // text shows both the colour and the width that were passed through.
    const auto black = Sxf(1, true), white = Sxf(1, false, 9);
    // (-W, -H) is 0, 0; (0, 0) is W / 100, H / 100.
    EXPECT_EQ(KzSxfFeature({1, {-40100, -28450, 0, 0}}, black),
              QStringLiteral("line_feature('1','8','1','1',' 0',' 0',' 401',' 284.5')"));
    // The far corner comes to (40100 + 40100) / 100 = 802 and (28450 + 28450) / 100 = 569, the
    // full sheet.
    EXPECT_EQ(KzSxfFeature({1, {-40100, -28450, 40100, 28450}}, white),
              QStringLiteral("line_feature('1','1','1','9',' 0',' 0',' 802',' 569')"));
    EXPECT_TRUE(KzSxfFeature({2, {0, 0, 0, 0}}, black).startsWith(QStringLiteral("line_feature('1','6','18','1',")));
    EXPECT_TRUE(KzSxfFeature({3, {0, 0, 0, 0}}, black).startsWith(QStringLiteral("line_feature('1','7','19','1',")));
    EXPECT_TRUE(KzSxfFeature({8, {0, 0, 0, 0}}, white).startsWith(QStringLiteral("line_feature('2','7','1','9',")));
    // The radius is divided by 100 but not shifted: 250 becomes 2.5, while the centre at 0, 0
    // moves to 401, 284.5.
    EXPECT_EQ(KzSxfFeature({4, {0, 0, 250}}, white),
              QStringLiteral("circle_feature('1','7','1','9',' 401',' 284.5',' 2.5')"));
    // Arc ends: 400 -> 40, 720 -> 360 (once), start as read.
    EXPECT_TRUE(KzSxfFeature({5, {0, 0, 100, 300, 400}}, black).endsWith(QStringLiteral("'0',' 300',' 40')")));
    EXPECT_TRUE(KzSxfFeature({5, {0, 0, 100, 0, 720}}, white).endsWith(QStringLiteral("'0',' 0',' 360')")));
    EXPECT_TRUE(KzSxfFeature({5, {0, 0, 100, 0, 90}}, white).startsWith(QStringLiteral("arc_feature('1','1','1','9',")));
    // The height 250 becomes 2.5, and the text width of 5 fits four characters at 1.25 each, the
    // leading blank included.
    EXPECT_EQ(KzSxfFeature({6, {0, 0, 90, 250}, QStringLiteral(" 150")}, black),
              QStringLiteral("text_string_feature('3','8','1',\\' 150\\',' 401',' 284.5','2.5000000',' 5','0.000000',"
                             "'90.000000','0.000000','1','1')"));
    // Text is written flat or upright and nothing between: 45 comes out as 90, and 0 stays 0.
    EXPECT_TRUE(KzSxfFeature({6, {0, 0, 45, 250}, QStringLiteral("A")}, black).contains(QStringLiteral("'90.000000'")));
    EXPECT_TRUE(KzSxfFeature({6, {0, 0, 0, 250}, QStringLiteral("A")}, black)
                    .contains(QStringLiteral("'0.000000','0.000000','0.000000','1','1')")));
    EXPECT_TRUE(KzSxfFeature({7, {0, 0, 185}, QStringLiteral("T")}, white)
                    .startsWith(QStringLiteral("text_string_feature('4','6','1',\\'T\\',")));
    EXPECT_TRUE(KzSxfFeature({9, {0, 0, 0}}, white).isEmpty());
}

TEST(KzDxfWriter, DefaultNamesAndHalfSheets) {
    // The code is filled up with underscores to six characters before the K, so an empty code
    // gives six of them. Format 1 takes the DXF ending, 2 and 3 the SFC one.
    EXPECT_EQ(KzDxfDefaultName(QStringLiteral("AB"), 1), QStringLiteral("AB____K.DXF"));
    EXPECT_EQ(KzDxfDefaultName(QStringLiteral("ABCDEF"), 2), QStringLiteral("ABCDEFK.SFC"));
    EXPECT_EQ(KzDxfDefaultName(QString(), 3), QStringLiteral("______K.SFC"));
    // Paper number 7 gets the half sheet of paper 1.
    const int sizes[][3] = {{1, 40100, 28450}, {2, 28200, 19750}, {3, 19500, 13600}, {4, 13600, 9520}, {7, 40100, 28450}};
    for (const auto& s : sizes) {
        EXPECT_EQ(KzHalfSheet(s[0]).W, s[1]) << s[0];
        EXPECT_EQ(KzHalfSheet(s[0]).H, s[2]) << s[0];
    }
}

TEST_F(KzDxfWriterFiles, EmptyWorkFileGivesTheFixedParts) {
    const QString dxf = tp.file(QStringLiteral("OUT.DXF"));
    KzDxfWrite(work(QString()), dxf, {1, 1, 1, QStringLiteral("AB____K.DXF")});
    // The work file has to be gone after the output step, which is why work() is called again for
    // the SXF output below.
    EXPECT_FALSE(QFile::exists(tp.file(QStringLiteral("DXF.DUM"))));
    const QStringList d = SplitLines(testing_support::ReadAll(dxf));
    // The header with its drawing version and code page, the tables, the end.
    ASSERT_EQ(d.size(), 36 + 4 + 4 + 380 + 4);
    EXPECT_EQ(d.mid(6, 4), (QStringList{"  9", "$ACADVER", "  1", "AC1009"}));
    // The drawing's lower limit is minus the half sheet of paper 1.
    EXPECT_EQ(d.mid(18, 4), (QStringList{" 10", "-40100 ", " 20", "-28450 "}));
    EXPECT_EQ(d.mid(d.size() - 4), (QStringList{"  0", "ENDSEC", "  0", "EOF"}));

    const QString sfc = tp.file(QStringLiteral("OUT.SFC"));
    KzDxfWrite(work(QString()), sfc, {3, 3, 2, QStringLiteral("AB____K.SFC"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))});
    const QStringList s = SplitLines(testing_support::ReadAll(sfc));
    EXPECT_EQ(s[4], QStringLiteral("FILE_NAME('AB____K.SFC',"));
    // The stamp puts the month before the day.
    EXPECT_EQ(s[5], QStringLiteral("    '01-02-2026T03:04:05',"));
    const QStringList f = Features(s);
    // 35 features come before the records and 9 after them. With no records the drawing sheet at
    // index 35 follows directly as #360, and the last one is #440.
    ASSERT_EQ(f.size(), 35 + 9);
    EXPECT_TRUE(f[34].startsWith(QStringLiteral("#350 = text_font_feature(")));
    EXPECT_EQ(f[35], QStringLiteral("#360 = drawing_sheet_feature(\\'sheet\\','3','1','0','0')"));
    EXPECT_TRUE(f[43].startsWith(QStringLiteral("#440 = sfig_locate_feature('0',\\'縮尺１／２００，３０度\\',")));
    EXPECT_EQ(s.mid(s.size() - 2), (QStringList{"ENDSEC;", "END-ISO-10303-21;"}));
}

TEST_F(KzDxfWriterFiles, RepeatsKindNineAndCommasThroughTheWorkFile) {
    // Two equal lines, kind 9, two texts at one place differing only in the
    // character, and a quoted text holding a comma.
    const QString text = QStringLiteral(
        " 1 , 0 , 0 , 100 , 100 \r\n 1 , 0 , 0 , 100 , 100 \r\n9, 1 , 2 , 3 \r\n"
        "7, 10 , 10 , 275 ,Ａ\r\n7, 10 , 10 , 275 ,Ｂ\r\n7, 20 , 20 , 275 ,\"a,b\"\r\n 2 , 0 , 0 , 5 , 5 \r\n");
    const QString dxf = tp.file(QStringLiteral("OUT.DXF"));
    KzDxfWrite(work(text), dxf, {1, 3, 1, QStringLiteral("X")});
    const QStringList d = SplitLines(testing_support::ReadAll(dxf));
    // The two equal lines and the dotted one make three; kind 9 adds no entity.
    EXPECT_EQ(d.count(QStringLiteral("LINE")), 3);  // repeats kept in DXF
    EXPECT_EQ(d.count(QStringLiteral("TEXT")), 3);
    EXPECT_TRUE(d.contains(QStringLiteral("a,b")));
    EXPECT_TRUE(d.contains(QStringLiteral("DOT")));

    const QString sfc = tp.file(QStringLiteral("OUT.SFC"));
    KzDxfWrite(work(text), sfc, {2, 3, 1, QStringLiteral("X")});
    const QStringList f = Features(SplitLines(testing_support::ReadAll(sfc)));
    // Seven records leave five features: the second of the equal lines is dropped as a repeat and
    // kind 9 has no feature.
    ASSERT_EQ(f.size(), 35 + 5 + 9);
    EXPECT_TRUE(f[35].startsWith(QStringLiteral("#360 = line_feature('1','8',")));
    EXPECT_TRUE(f[36].contains(QStringLiteral("\\'Ａ\\'")));
    // The two texts agree in everything but the character, so the test for repeats has to compare
    // the text too, or the second would be lost.
    EXPECT_TRUE(f[37].contains(QStringLiteral("\\'Ｂ\\'")));  // both characters at one place
    EXPECT_TRUE(f[38].contains(QStringLiteral("\\'a,b\\'")));
    // The fifth feature is #400: neither the dropped repeat nor kind 9 uses up a number.
    EXPECT_TRUE(f[39].startsWith(QStringLiteral("#400 = line_feature('1','6','18',")));
}

TEST_F(KzDxfWriterFiles, MoreThanThreeThousandFeaturesKeepTheirClosingFeatures) {
    // Past feature number 32760 the numbering goes on and the file is whole.
    QString text;
    // Each line has its own x, so none is dropped as a repeat and all 3400 reach the file.
    for (int i = 0; i < 3400; ++i) text += QStringLiteral(" 1 , %1 , 0 , %1 , 100 \r\n").arg(i);
    const QString sfc = tp.file(QStringLiteral("OUT.SFC"));
    KzDxfWrite(work(text), sfc, {3, 3, 1, QStringLiteral("X")});
    const QStringList lines = SplitLines(testing_support::ReadAll(sfc));
    const QStringList f = Features(lines);
    ASSERT_EQ(f.size(), 35 + 3400 + 9);
    // The last number is 10 * (35 + 3400 + 9) = 34440, which is more than a signed 16-bit number
    // can hold.
    EXPECT_TRUE(f.last().startsWith(QStringLiteral("#%1 = sfig_locate_feature(").arg(10 * f.size())));
    EXPECT_EQ(lines.last(), QStringLiteral("END-ISO-10303-21;"));
}
