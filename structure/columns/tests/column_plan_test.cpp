// The column plan's drawers, prompt and the list written through the
// command processor.
#include "base/paths.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "shared/plan_draw/tests/call_text.h"
#include "structure/columns/hasira.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <vector>

using namespace structure;

namespace {

class ColumnPlan : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateTable(StructTable::Column);
        ProjectSettings(9) = 2;
        CurrentFloor = 1;
    }
    static void put(int x, int y, int kind, int species = 0, int size = 1) {
        const int n = ColumnCount(1);
        const int v[5] = {x, y, kind, species, size};
        for (int k = 1; k <= 5; ++k) ColumnTable(1, k, n) = static_cast<int16_t>(v[k - 1]);
        ColumnCount(1) = static_cast<int16_t>(n + 1);
    }
    template <typename Draw>
    static QStringList draw(Draw d, int x, int y, int kind, int species = 0, int size = 1) {
        AllocateTable(StructTable::Column);
        put(x, y, kind, species, size);
        platform::Canvas cv(800, 800);
        platform::Canvas::Recorder rec(cv);
        d(cv, 1);
        return plan_draw_testing::CallTexts(rec.calls());
    }
};

}  // namespace

TEST_F(ColumnPlan, ColumnDrawer) {
    const QStringList n = draw(HasiraDraw, 4800, 4800, 1);
    ASSERT_GE(n.size(), 6);
    EXPECT_EQ(n[0], "BoxF(474,472,486,486) c11");
    EXPECT_EQ(n[1], "Box(474,472,486,486) c0");
    EXPECT_EQ(n[2], "Line(477,484,477,484) c0");  // "N" starts at grid point (0, 6)
    EXPECT_TRUE(n.last().startsWith("LineTo(483.66")) << n.last().toStdString();
    const QStringList through = draw(HasiraDraw, 4800, 4800, 106);
    EXPECT_TRUE(through[0].startsWith("Circle(480,480,12")) << through[0].toStdString();
    EXPECT_EQ(through[1], "BoxF(474,472,486,486) c11");
    const QStringList fourMetre = draw(HasiraDraw, 4800, 4800, 202);
    EXPECT_EQ(fourMetre[0], "Box(468,468,492,492) c2");
    EXPECT_EQ(fourMetre[1], "BoxF(474,472,486,486) c11");
    EXPECT_EQ(draw(HasiraDraw, 4800, 4800, 7), (QStringList{"BoxF(474,477,486,483) c13", "Box(474,477,486,483) c0"}));
    EXPECT_EQ(draw(HasiraDraw, 4800, 4800, 8), (QStringList{"BoxF(477,474,483,486) c13", "Box(477,474,483,486) c0"}));
    EXPECT_EQ(draw(HasiraDraw, 4800, 4800, 100).size(), n.size() + 1);  // circle and "N"
}

// A grade label keeps the size its grid gives it at every scale, also at the
// whole-plan views of a 1024 x 768 and an 800 x 600 screen (about 0.68 and
// 0.51 pixels to a canvas unit), and reads there: every grade's label is a
// picture of its own, "0" closes around a hole that "1" lacks, and a clear
// pixel stands between the label and the box's outline (the outline gives
// way where the box is too small for that).
TEST_F(ColumnPlan, GradeLabelsReadAtTheirOwnSize) {
    const int grades[] = {1, 2, 3, 4, 5, 6, 9, 10, 11};
    for (const double pxPerUnit : {0.68, 0.51, 1.36}) {
        for (const double offset : {0.0, 0.3, 0.7}) {
            SCOPED_TRACE(testing::Message() << pxPerUnit << " px/unit, offset " << offset);
            QHash<int, QImage> labels;
            for (const int grade : grades) {
                AllocateTable(StructTable::Column);
                put(4800, 4800, grade);
                platform::Canvas cv(120, 120);
                const double left = 480 - 60 / pxPerUnit + offset / pxPerUnit;
                cv.Scale(left, left, left + 120 / pxPerUnit, left + 120 / pxPerUnit);
                HasiraDraw(cv, 1);
                const QImage img = cv.image().convertToFormat(QImage::Format_RGB32);
                const int bl = cv.PixelX(474), br = cv.PixelX(486), bt = cv.PixelY(472), bb = cv.PixelY(486);
                const QRgb black = qRgb(0, 0, 0);
                // The label's ink: the black inside the box's outline.
                QRect ink;
                for (int py = bt + 1; py < bb; ++py)
                    for (int px = bl + 1; px < br; ++px)
                        if (img.pixel(px, py) == black) ink |= QRect(px, py, 1, 1);
                ASSERT_FALSE(ink.isEmpty()) << grade;
                // As high as its grid (10 canvas units) and, but for the "1"
                // (columns 1 to 3), as wide (4u).
                const int high = cv.PixelY(480 - 6 + 10) - cv.PixelY(480 - 6) + 1;
                const int wide = cv.PixelX(480 - 3 + 40 / 6.0) - cv.PixelX(480 - 3) + 1;
                EXPECT_GE(ink.height(), high) << grade;
                if (grade != 3) EXPECT_GE(ink.width(), wide) << grade;
                // A clear pixel all round between the label and the outline.
                const QRect ring = ink.adjusted(-1, -1, 1, 1);
                for (int px = ring.left(); px <= ring.right(); ++px)
                    for (int py = ring.top(); py <= ring.bottom(); ++py)
                        if (!ink.contains(px, py)) EXPECT_NE(img.pixel(px, py), black) << grade << " at " << px << "," << py;
                QImage label(ink.size(), QImage::Format_Mono);
                label.fill(0);
                for (int py = ink.top(); py <= ink.bottom(); ++py)
                    for (int px = ink.left(); px <= ink.right(); ++px)
                        if (img.pixel(px, py) == black) label.setPixel(px - ink.left(), py - ink.top(), 1);
                labels.insert(grade, label);
            }
            for (const int a : grades)
                for (const int b : grades)
                    if (a < b) EXPECT_NE(labels[a], labels[b]) << a << " and " << b << " look alike";
            // A hole: a blank pixel of the label not joined to its edge.
            const auto holed = [](const QImage& m) {
                QImage seen(m.size(), QImage::Format_Mono);
                seen.fill(0);
                std::vector<QPoint> todo;
                for (int x = 0; x < m.width(); ++x) todo.insert(todo.end(), {QPoint(x, 0), QPoint(x, m.height() - 1)});
                for (int y = 0; y < m.height(); ++y) todo.insert(todo.end(), {QPoint(0, y), QPoint(m.width() - 1, y)});
                while (!todo.empty()) {
                    const QPoint p = todo.back();
                    todo.pop_back();
                    if (!m.rect().contains(p) || m.pixelIndex(p) || seen.pixelIndex(p)) continue;
                    seen.setPixel(p, 1);
                    todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
                }
                for (int y = 0; y < m.height(); ++y)
                    for (int x = 0; x < m.width(); ++x)
                        if (!m.pixelIndex(x, y) && !seen.pixelIndex(x, y)) return true;
                return false;
            };
            EXPECT_TRUE(holed(labels[2])) << "\"0\" without its hole";
            EXPECT_FALSE(holed(labels[3])) << "\"1\" with a hole";
        }
    }
    // With the whole plan in view a label would be five pixels high or less,
    // a blot: the box is drawn alone.
    for (const double pxPerUnit : {0.34, 0.25}) {
        AllocateTable(StructTable::Column);
        put(4800, 4800, 2);
        platform::Canvas cv(120, 120);
        cv.Scale(300, 300, 300 + 120 / pxPerUnit, 300 + 120 / pxPerUnit);
        platform::Canvas::Recorder rec(cv);
        HasiraDraw(cv, 1);
        EXPECT_EQ(rec.calls().size(), 2u) << pxPerUnit;
    }
}

TEST_F(ColumnPlan, MarkDrawer) {
    EXPECT_EQ(draw(HasiraMarkDsp, 4800, 4800, 3, 0, 1),
              (QStringList{"BoxF(474,474,486,486) c15", "Box(474,474,486,486) c0", "Box(470,470,489,489) c15"}));
    const QStringList t = draw(HasiraMarkDsp, 4800, 4800, 103, 2, 3);
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[1], QStringLiteral("BoxF(474,474,486,486) #%1").arg(platform::RGB(181, 172, 225), 6, 16, QChar('0')));
    EXPECT_EQ(t[3], "Box(470,470,489,489) c11");
    const QStringList half = draw(HasiraMarkDsp, 4800, 4800, 207, 5, 1);
    EXPECT_EQ(half, (QStringList{"Box(468,468,492,492) c2",
                                 QStringLiteral("BoxF(474,477,486,483) #%1").arg(platform::RGB(254, 34, 10), 6, 16, QChar('0')),
                                 "Box(474,477,486,483) c0"}));
    EXPECT_EQ(draw(HasiraMarkDsp, 4800, 4800, 3, 11, 1)[0], "BoxF(474,474,486,486) c15");
}

TEST_F(ColumnPlan, PromptAndListThroughTheCommand) {
    EXPECT_EQ(HasiraPromptText(13), "◎表示する位置の左側の下端を指示して下さい｡");
    EXPECT_EQ(HasiraPromptText(14), "◎削除する柱を指示して下さい｡");
    EXPECT_EQ(HasiraPromptText(15), "◎表示する中心点を指示して下さい｡");
    QTemporaryDir dir;
    base::SetProgramFolderOverride(dir.path() + "/");
    StructStringTable(1) = dir.path() + "/";
    ProjectCode = QStringLiteral("T1");
    StructStringTable(3) = QStringLiteral("杉");
    put(100, 100, 3, 2, 2);
    put(200, 100, 9);
    StructToolCode.code = 18;
    HasiraCmd();
    const QByteArray bytes = testing_support::ReadAll(QuantityListPath());
    EXPECT_EQ(base::FromSjis(bytes), QStringLiteral("\"1階 杉 ３ｍ柱  4.0寸 一方無地\",1,\"本\"\r\n"
                                                    "\"1階  ３ｍ柱 床　柱\",1,\"本\"\r\n"));
    // The entry step neither created nor deleted a file.
    EXPECT_FALSE(QFile::exists(dir.path() + "/T1.S1"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/ZAISET.K"));
    base::SetProgramFolderOverride({});
}
