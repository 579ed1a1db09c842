// Detail drawings saved and reopened: the section detail (".RS", one sheet
// past 5000 elements) and the plan detail (".HS", five sheets); an
// independent Python reader decodes what was written.
#include "design/detail/detail_input.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace design {
namespace {

using Elem = std::array<int, 5>;

// FaceNext(s) is the next free place, so the elements run from 1 to FaceNext(s) - 1. Both table
// indexes count from 1, hence i + 1. An element whose kind is 0 would be listed too.
std::vector<Elem> Sheet(int s) {
    std::vector<Elem> out;
    for (int n = 1; n < FaceNext(s); ++n) {
        Elem v{};
        for (int i = 0; i < 5; ++i) v[i] = FaceDrawingTable(s, i + 1, n);
        out.push_back(v);
    }
    return out;
}

// A timeout after 20 seconds or a non-zero exit returns "failed: " with the script's error output,
// so the comparison in the test fails and shows the reason.
QString Decode(const QString& path, int faces) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile("design/detail/tests/decode_details.py"), path, QString::number(faces)});
    if (!py.waitForFinished(20000) || py.exitCode() != 0) return QStringLiteral("failed: ") + py.readAllStandardError();
    return QString::fromUtf8(py.readAllStandardOutput());
}

// The text must match the script's output character by character: one params line, then for each
// sheet a face line with its element count, then five numbers per element. It reads the live
// table, so call it before the table is shaped again.
QString Expected(int faces) {
    QString out = QStringLiteral("params %1 %2\n").arg(DrawingParams(1, 1)).arg(DrawingParams(1, 2));
    for (int s = 1; s <= faces; ++s) {
        const auto sheet = Sheet(s);
        out += QStringLiteral("face %1 %2\n").arg(s).arg(sheet.size());
        for (const auto& v : sheet) {
            out += QStringLiteral("%1 %2 %3 %4 %5\n").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]).arg(v[4]);
        }
    }
    return out;
}

class DetailFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        using B = base::Bounds;
        // One row of 15 values, both counted from 1. The first two, 10 and 1820, come back in the
        // decoder's params line.
        DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
        DrawingParams(1, 1) = 10;
        DrawingParams(1, 2) = 1820;
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
    platform::ScriptedMsgBoxes boxes;
};

TEST_F(DetailFiles, SectionDetailRoundTrip) {
    ShapeDetailTable(true);
    CurrentFloor = 1;
    // The tool runs through 3, 4 and 5, giving line kinds 1, 2 and 3. Some lines start right of
    // their end and are stored turned round, so the test compares with the table and not with
    // these arguments.
    for (int i = 0; i < 5100; ++i) DetLineTool(3 + i % 3, i % 700, i % 500, 700 - i % 300, 900);
    DetCircleTool(300, 300, 25);
    ASSERT_TRUE(DetArcTool(0, 0, 100, 0, 50, -50));
    // As a 16-bit value 0x82A0 is negative (-32096), so the round trip also covers the sign of the
    // fourth number.
    DetAddOne({840, 120, 0, static_cast<int16_t>(0x82A0), 11});
    // 5100 lines, a circle, an arc and this single element make 5103, so the next free place is
    // 5104.
    ASSERT_EQ(FaceNext(1), 5104);
    const auto before = Sheet(1);
    const QString expected = Expected(1);

    const QString path = dir.filePath(QStringLiteral("TEST.RS"));
    DrawingExtents ext{};
    std::array<int16_t, 11> ends{};
    MenExtent(1, ext);
    MenWrite(path, FaceCountOfKind(12), ext, ends);
    EXPECT_EQ(Decode(path, 1), expected);

    // Shaping sets the sheet back to empty, so what is compared below can come from the file
    // alone.
    ShapeDetailTable(true);
    ASSERT_TRUE(MenRead(path));
    EXPECT_EQ(Sheet(1), before);
}

TEST_F(DetailFiles, PlanDetailRoundTrip) {
    ShapeDetailTable(false);
    for (int s = 1; s <= 5; ++s) {
        CurrentFloor = s;
        // Sheet s gets 30 * s lines and the four of a rectangle: 34, 64, 94, 124 and 154 elements.
        // With different counts and coordinates on each sheet, swapped sheets would show.
        for (int i = 0; i < 30 * s; ++i) DetLineTool(3, s * 10, i, s * 10 + 100, i);
        DetRectangleTool(0, 0, 100 * s, 50);
    }
    std::vector<std::vector<Elem>> before;
    for (int s = 1; s <= 5; ++s) before.push_back(Sheet(s));
    const QString expected = Expected(5);

    const QString path = dir.filePath(QStringLiteral("TEST.HS"));
    DrawingExtents ext{};
    std::array<int16_t, 11> ends{};
    MenExtent(5, ext);
    MenWrite(path, FaceCountOfKind(11), ext, ends);
    EXPECT_EQ(Decode(path, 5), expected);

    ShapeDetailTable(false);
    ASSERT_TRUE(MenRead(path, true));
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(Sheet(s), before[s - 1]) << "sheet " << s;
}

}  // namespace
}  // namespace design
