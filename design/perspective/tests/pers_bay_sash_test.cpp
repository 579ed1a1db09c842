// A bay sash (出窓２枚戸, kind 302) placed alone on a wall drawn through it,
// with no bay waist wall gathering it into a bay window, in the exterior
// perspective: drawn as the sliding window it is, with no bay-window frame.
// And an oblique wall drawn through its window: drawn as the wall split at
// the window.
#include "design/perspective/form_psz.h"
#include "design/perspective/install.h"
#include "design/perspective/pers_model.h"
#include "design/perspective/pers_palettes.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace design {
namespace {

// The perspective of `houseText` (a projgen description) at the four
// corner views, as drawn on the perspective canvas.
std::vector<QImage> Views(const QByteArray& houseText, const QString& code) {
    ClearWindows();
    Hooks() = ShellHooks{};
    ClearInputProcs();
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    std::vector<QImage> out;
    {
        testing_support::TempProgramFolder tp;
        EXPECT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", tp.file("ZUDUROV.tlk")));
        const QString source = tp.file("house.txt");
        testing_support::WriteAll(source, houseText);
        projgen::GenerateProject(source, tp.dataPath());
        platform::ScriptedMsgBoxes boxes;
        MDIHForm main;
        main.resize(1000, 760);
        main.show();
        Hooks().ZumenSave = [] { return ZumenSave(); };
        Hooks().ZumenLoad = [] { ZumenLoad(); };
        RegisterPerspective();
        ResetStartState();
        FolderList(1) = tp.dataPath();
        ProjectCode = code;
        main.SetProjectEntriesEnabled(true);
        main.Fmenu5_Click();
        EXPECT_NE(PszWindow(), nullptr);
        if (PszWindow()) {
            FormGnew* g = GnewPalette();
            for (int a : {45, 135, 225, 315}) {
                g->Slider1[0]->setValue(a);
                g->Slider1_MouseUp(0);
                out.push_back(PszWindow()->canvas().image().copy());
            }
        }
        CloseConfirmed = 1;
        main.close();
    }
    EXPECT_TRUE(errors.empty());
    ClearInputProcs();
    ClearWindows();
    Hooks() = ShellHooks{};
    base::SetReporter({});
    pers::PersWork.Clear();
    return out;
}

// tools/projgen/houses/hand_gable_bay_alone.txt: the sash from x 960 to
// 1920 on the wall at y 2880, 1800 mm high with its head at 1800 mm. Its
// perspective at every corner view is the one of the same house with the
// sash stored as an ordinary sliding window (kind 2), pixel for pixel: no
// bay-window frame around it.
TEST(PersBaySash, ABaySashAloneIsDrawnAsASlidingWindow) {
    const QByteArray alone =
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/hand_gable_bay_alone.txt")));
    QByteArray plain = alone;
    plain.replace("plan 960 2880 1920 2880 302 2101 1800 1800 0", "plan 960 2880 1920 2880 2 2101 1800 1800 0");
    ASSERT_NE(plain, alone);
    const std::vector<QImage> a = Views(alone, QStringLiteral("HGBAYA")), b = Views(plain, QStringLiteral("HGBAYA"));
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    const int angles[] = {45, 135, 225, 315};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(angles[i]);
        ASSERT_EQ(a[i].size(), b[i].size());
        int differ = 0;
        for (int y = 0; y < a[i].height(); ++y)
            for (int x = 0; x < a[i].width(); ++x) differ += a[i].pixel(x, y) != b[i].pixel(x, y);
        EXPECT_EQ(differ, 0) << "the bay sash alone is drawn with a bay-window frame";
    }
}


// The pixels drawn in `a` with no pixel drawn in `b` at or beside them (one
// pixel either way, so a line drawn in pieces along the same course counts as
// the whole line).
int DrawnOnlyIn(const QImage& a, const QImage& b) {
    const QRgb paper = a.pixel(0, 0);
    int only = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == paper) continue;
            bool near = false;
            for (int v = std::max(0, y - 1); v <= std::min(b.height() - 1, y + 1) && !near; ++v)
                for (int u = std::max(0, x - 1); u <= std::min(b.width() - 1, x + 1) && !near; ++u)
                    near = b.pixel(u, v) != paper;
            only += !near;
        }
    return only;
}

// tools/projgen/houses/oblique_corner.txt: the south-east corner cut at 45
// degrees by a wall drawn whole through the window on it. Its perspective at
// every corner view draws what oblique_corner_split.txt (the cut in two
// pieces beside the window) draws, to the pixel beside: no wall-end line at
// the window's jambs from the wall's top to the ground. (The foundation lines
// along the cut are drawn whole or in pieces, a pixel apart here and there.)
TEST(PersObliqueWall, DrawnThroughItsWindowAsTheWallSplitAtIt) {
    const QByteArray through =
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/oblique_corner.txt")));
    const QByteArray split = testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("tools/projgen/houses/oblique_corner_split.txt")));
    const std::vector<QImage> a = Views(through, QStringLiteral("OBLQ01")), b = Views(split, QStringLiteral("OBLQ02"));
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    const int angles[] = {45, 135, 225, 315};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(angles[i]);
        ASSERT_EQ(a[i].size(), b[i].size());
        QImage blank(a[i].size(), a[i].format());
        blank.fill(a[i].pixel(0, 0));
        EXPECT_GT(DrawnOnlyIn(a[i], blank), 1000) << "the house is drawn";
        EXPECT_EQ(DrawnOnlyIn(a[i], b[i]), 0) << "lines at the jambs of the window on the wall drawn through it";
        EXPECT_EQ(DrawnOnlyIn(b[i], a[i]), 0);
    }
}

}  // namespace
}  // namespace design
