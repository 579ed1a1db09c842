/*
 * Checks the SXF writer at two levels: the feature text that StandardDrawingFeature gives for
 * single work records, and whole SFC files from SxfLines and WriteSxf. Both tests start from the
 * parameters of A3White, so the expected coordinates and header fields follow from its values.
 * Expected strings are compared literally, leading blanks included. The written file is also read
 * by a separate Python script through CheckSfc, so the writer is not judged by its own code alone.
 */
#include "shared/sxf/sxf_writer.h"

#include "base/testing/test_support.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

using namespace shared::sxf;
using shared::dxf::WorkRecord;
using testing_support::TempProgramFolder;

namespace {

// Expected coordinates are (record value + sheet value) / 100: x -1500 gives (-1500 + 19500) / 100
// = 180 and y 200 gives (200 + 13600) / 100 = 138. The fixed stamp keeps the header text
// repeatable.
SxfParams A3White() {
    SxfParams p;
    p.sheet = {19500, 13600};
    p.paper = 3;
    p.widthCode = 1;
    p.fileName = QStringLiteral("ABC___M.SFC");
    p.stamp = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    return p;
}

// EXPECT is used because gtest's ASSERT macros need a function that returns void. On a nonzero
// exit code the failure message has already drained standard output, so the returned list is then
// empty.
QStringList CheckSfc(const QString& path) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("shared/sxf/tests/check_sfc.py")), path});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardOutput().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(SxfWriter, FeaturesByKind) {
    SxfParams p = A3White();
    // Captures p by reference, so the later changes of background and width code reach the calls
    // that follow them.
    const auto f = [&](const WorkRecord& r) { return StandardDrawingFeature(r, p); };
    EXPECT_EQ(f({1, {-1500, 200, 3500.5, 200, 0}, {}}),
              QStringLiteral("line_feature('1','1','1','1',' 180',' 138',' 230.005',' 138')"));
    EXPECT_TRUE(f({2, {-1500, 200, 3500.5, 200, 0}, {}}).startsWith(QStringLiteral("line_feature('2','6','18','")));
    EXPECT_TRUE(f({3, {-1500, 200, 3500.5, 200, 0}, {}}).startsWith(QStringLiteral("line_feature('2','7','19','")));
    EXPECT_TRUE(f({8, {-1500, 200, 3500.5, 200, 0}, {}}).startsWith(QStringLiteral("line_feature('2','7','1','")));
    EXPECT_EQ(f({4, {0, 0, 70, 0, 0}, {}}), f({9, {0, 0, 70, 0, 0}, {}}));
    EXPECT_EQ(f({4, {0, 0, 70, 0, 0}, {}}), QStringLiteral("circle_feature('2','7','1','1',' 195',' 136',' .7')"));
    // Radius 100 becomes 1 by the same division by 100, while the end angle 420 is brought back
    // into one turn as 420 - 360 = 60.
    EXPECT_EQ(f({5, {0, 0, 100, 300, 420}, {}}),
              QStringLiteral("arc_feature('1','1','1','1',' 195',' 136',' 1','0',' 300',' 60')"));
    EXPECT_EQ(f({6, {-20000, 0, 45, 275, 0}, QStringLiteral("1820")}),
              QStringLiteral("text_string_feature('3','1','1',\\'1820\\','-5',' 136','2.5000000',' 5','0.000000',"
                             "'45.000000','0.000000','1','1')"));
    EXPECT_TRUE(f({6, {0, 0, 0, 275, 0}, QStringLiteral("1")}).contains(QStringLiteral("'0.000000','0.000000','1'")));
    EXPECT_EQ(f({7, {0, 0, 275, 0, 0}, QStringLiteral("窓")}),
              QStringLiteral("text_string_feature('4','6','1',\\'窓\\',' 195',' 136','3.000000','3.000000',"
                             "'0.000000','0.000000','0.000000','1','1')"));
    EXPECT_TRUE(f({12, {}, {}}).isEmpty());
    // On a black background kinds 1 and 5 change from colour 1 to 8, but kind 2 keeps its colour
    // 6. The width code appears as the fourth argument.
    p.blackBackground = true;
    p.widthCode = 9;
    EXPECT_TRUE(f({1, {-1500, 200, 3500.5, 200, 0}, {}}).startsWith(QStringLiteral("line_feature('1','8','1','9','")));
    EXPECT_TRUE(f({5, {0, 0, 100, 300, 420}, {}}).startsWith(QStringLiteral("arc_feature('1','8'")));
    EXPECT_TRUE(f({2, {0, 0, 1, 1, 0}, {}}).startsWith(QStringLiteral("line_feature('2','6'")));
}

TEST(SxfWriter, FrameNumbersAndIndependentReader) {
    const QStringList empty = SxfLines({}, A3White(), StandardDrawingFlavour());
    EXPECT_EQ(empty[4], QStringLiteral("FILE_NAME('ABC___M.SFC',"));
    EXPECT_EQ(empty[5], QStringLiteral("    '03-04-2026T05:06:07',"));  // mm-dd-yyyy
    EXPECT_EQ(empty[15], QStringLiteral("#10 = pre_defined_colour_feature(\\'black\\')"));
    EXPECT_TRUE(empty.contains(QStringLiteral("#350 = text_font_feature(\\'ＭＳ ゴシック\\')")));
    EXPECT_TRUE(empty.contains(QStringLiteral("#360 = drawing_sheet_feature(\\'sheet\\','3','1','0','0')")));
    EXPECT_TRUE(empty[empty.size() - 4].startsWith(QStringLiteral("#410 = sfig_locate_feature(")));
    EXPECT_EQ(empty.mid(empty.size() - 2), (QStringList{"ENDSEC;", "END-ISO-10303-21;"}));

    TempProgramFolder tmp;
    const QString path = tmp.file(QStringLiteral("ABC___M.SFC"));
    // Kind 12 yields no feature, so these five records add four instances to the 41 numbered #10
    // to #410 in tens, which makes the 45 expected below.
    const std::vector<WorkRecord> records{{1, {-1500, 200, 3500.5, 200, 0}, {}},
                                          {12, {}, {}},
                                          {5, {0, 0, 100, 300, 420}, {}},
                                          {6, {0, 0, 90, 275, 0}, QStringLiteral("910")},
                                          {7, {0, 0, 275, 0, 0}, QStringLiteral("窓")}};
    WriteSxf(path, records, A3White(), StandardDrawingFlavour());
    const QStringList out = CheckSfc(path);
    for (const char* line : {"ok", "instances 45", "count line_feature 1", "count arc_feature 1",
                             "count text_string_feature 2", "count pre_defined_font_feature 15",
                             "count width_feature 9", "count layer_feature 4"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line << "\n" << out.join(u'\n').toStdString();
}
