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

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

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

// Zoomed out, a grade label keeps a clear pixel inside its box's outline
// all round, or is left out when the box is too small to hold a letter.
TEST_F(ColumnPlan, GradeLabelStaysInsideItsBox) {
    struct Case {
        double pxPerUnit;  // the whole view of the plan is about 0.3
        int kind;
        bool labelled;
    };
    const Case cases[] = {{1.0, 2, true}, {0.8, 2, true}, {0.8, 3, true}, {0.6, 2, true},
                          {0.6, 3, true}, {0.45, 2, true}, {0.3, 2, false}, {0.27, 3, false}};
    for (const Case& k : cases) {
        AllocateTable(StructTable::Column);
        put(4800, 4800, k.kind);
        platform::Canvas cv(400, 400);
        cv.Scale(300, 300, 300 + 400 / k.pxPerUnit, 300 + 400 / k.pxPerUnit);
        platform::Canvas::Recorder rec(cv);
        HasiraDraw(cv, 1);
        const auto& calls = rec.calls();
        ASSERT_GE(calls.size(), 2u);
        ASSERT_EQ(calls[1].op, "Box");
        const int bl = cv.PixelX(calls[1].args[0]), bt = cv.PixelY(calls[1].args[1]);
        const int br = cv.PixelX(calls[1].args[2]), bb = cv.PixelY(calls[1].args[3]);
        EXPECT_EQ(calls.size() > 2, k.labelled) << k.pxPerUnit << " kind " << k.kind;
        for (size_t c = 2; c < calls.size(); ++c)
            for (size_t i = 0; i + 1 < calls[c].args.size(); i += 2) {
                const int px = cv.PixelX(calls[c].args[i]), py = cv.PixelY(calls[c].args[i + 1]);
                EXPECT_TRUE(px >= bl + 2 && px <= br - 2 && py >= bt + 2 && py <= bb - 2)
                    << k.pxPerUnit << " kind " << k.kind << " point " << px << "," << py << " box " << bl << ","
                    << bt << "-" << br << "," << bb;
            }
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
