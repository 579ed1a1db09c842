#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/testing/text_fit.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// A button 975 x 375 twips at 0,0 (rows 0 to 24) in a window, with one
// neighbour made after it (so painted over it) and the window's height.
struct ButtonFrameCase {
    const char* what;
    int windowHeight;  // twips
    std::function<void(QWidget*)> neighbour;
    bool lost;
};

const ButtonFrameCase kCases[] = {
    {"alone, a row of window to spare", 390, [](QWidget*) {}, false},
    {"its bottom row past the window's edge", 360, [](QWidget*) {}, true},
    {"a picture over its bottom row", 1400, [](QWidget* w) { MakeAt<CanvasView>(w, 0, 360, 975, 855); }, true},
    {"a picture a row below it", 1400, [](QWidget* w) { MakeAt<CanvasView>(w, 0, 390, 975, 855); }, false},
    {"a picture over its right column", 400, [](QWidget* w) { MakeAt<CanvasView>(w, 960, 0, 975, 375); }, true},
    {"a filled option over its bottom row", 800,
     [](QWidget* w) {
         auto* r = MakeAt<QRadioButton>(w, 0, 360, 1590, 330);
         r->setText(QStringLiteral("装飾線入力"));
         r->setAutoFillBackground(true);
     },
     true},
    {"a picture's corner on its corner", 1400, [](QWidget* w) { MakeAt<CanvasView>(w, 960, 360, 975, 855); }, false},
    // Buttons stacked a pixel into each other: the lower one's top edge is
    // the line between them.
    {"a button over its bottom row", 800, [](QWidget* w) { MakeButton(w, QStringLiteral("図面入力"), 0, 360, 975, 375); },
     false},
    {"a text box over its right column", 400, [](QWidget* w) { MakeTextBox(w, 960, 0, 975, 270); }, false},
    // A label's text is checked by its ink.
    {"a label's box over its bottom row", 800,
     [](QWidget* w) { MakeLabel(w, QStringLiteral("間隔"), 0, 360, 975, 210); }, false},
};

}  // namespace

// A button's frame is one pixel wide: the pixel of rounding a text may lose
// is the whole of one of its edges.
TEST(ButtonFrame, EdgeUnderAFilledNeighbourOrPastTheWindowIsLost) {
    for (const ButtonFrameCase& c : kCases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        PlaceTwips(&window, 0, 0, 2100, c.windowHeight);
        MakeButton(&window, QStringLiteral("０度"), 0, 0, 975, 375);
        c.neighbour(&window);
        window.show();
        platform::testing::TextFitRules rules;
        rules.wholeButtonFrames = true;
        const QString found = platform::testing::Describe(platform::testing::ClippedTexts(&window, rules));
        EXPECT_EQ(found.contains(QStringLiteral("０度 (")), c.lost) << found.toStdString();

        // Without the rule the pixel is forgiven, as before.
        const QString forgiven = platform::testing::Describe(platform::testing::ClippedTexts(&window));
        EXPECT_FALSE(forgiven.contains(QStringLiteral("０度 ("))) << forgiven.toStdString();
    }
}

namespace {

// Two labels on one line: the first 480 twips wide at 0, the second at `left`.
struct ApartCase {
    const char* first;
    const char* second;
    int left;  // twips
    bool runTogether;
};

const ApartCase kApart[] = {
    {"座標1", "1040,5430", 480, true},    // reads as "座標11040,5430"
    {"座標1", "1040,5430", 600, false},   // a blank and more between them
    {"mm", "座標1", 360, true},
    {"3DFACE数:", "12", 960, false},      // the colon announces the value
    {"-1120", "mm", 480, false},          // a number and its unit
    {"H1(mm)", "H2(mm)", 735, true},
};

}  // namespace

TEST(TextsApart, LabelsSideBySideKeepABlankBetweenThem) {
    for (const ApartCase& c : kApart) {
        SCOPED_TRACE(c.first);
        QWidget window;
        PlaceTwips(&window, 0, 0, 3000, 600);
        MakeLabel(&window, QString::fromUtf8(c.first), 0, 60, c.left, 240);
        MakeLabel(&window, QString::fromUtf8(c.second), c.left, 60, 1500, 240);
        window.show();
        platform::testing::TextFitRules rules;
        rules.textsApart = true;
        const QString found = platform::testing::Describe(platform::testing::ClippedTexts(&window, rules));
        EXPECT_EQ(found.contains(QStringLiteral("runs into")), c.runTogether) << found.toStdString();
    }
}

// A dialog narrower than its title has the title cut by the window manager.
TEST(WholeTitle, DialogKeepsRoomForItsTitle) {
    for (int width : {2850, 3300}) {
        SCOPED_TRACE(width);
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("矩計詳細新規作成"));
        PlaceTwips(&dialog, 0, 0, width, 600);
        dialog.show();
        platform::testing::TextFitRules rules;
        rules.wholeTitle = true;
        const QString found = platform::testing::Describe(platform::testing::ClippedTexts(&dialog, rules));
        EXPECT_EQ(found.contains(QStringLiteral("title cut")), Px(width) < TitleRoom(dialog.windowTitle()))
            << found.toStdString();
        EXPECT_EQ(found.contains(QStringLiteral("title cut")), width == 2850) << found.toStdString();
    }
}

// A frame checked whole: its options stay off its lines, apart from one
// another, each text a blank before the next option's indicator. Two
// columns of filled options in a frame 1365 twips wide (as a palette packs
// its kinds).
TEST(WholeFrame, OptionsOffTheLinesAndApart) {
    struct Case {
        const char* what;
        int rightLeft, width;  // the right column's left edge and both columns' width (twips)
        const char* found;     // what the walk reports, empty for nothing
    } cases[] = {
        {"right column over the right line, columns overlapping", 690, 660, "frame line under it"},
        {"columns overlapping", 630, 645, "overlaps"},
        {"left text 3 px before the right indicator", 690, 615, "px before"},
        {"a blank apart and clear of the lines", 720, 600, ""},
    };
    for (const Case& k : cases) {
        QWidget window;
        window.resize(Px(1600), Px(1500));
        auto* frame = MakeAt<QGroupBox>(&window, 120, 0, 1365, 1290);
        frame->setTitle(QStringLiteral("種類"));
        frame->setAutoFillBackground(true);
        const char* texts[4] = {"──", "‥‥", "－・", "□"};
        for (int i = 0; i < 4; ++i) {
            auto* o = MakeAt<QRadioButton>(frame, i % 2 ? k.rightLeft : 60, 270 + 330 * (i / 2), k.width, 300);
            o->setText(QString::fromUtf8(texts[i]));
            o->setAutoFillBackground(true);
        }
        window.show();
        platform::testing::TextFitRules rules;
        rules.wholeFrames << frame;
        const QString found = platform::testing::Describe(platform::testing::ClippedTexts(&window, rules));
        if (*k.found)
            EXPECT_TRUE(found.contains(QString::fromUtf8(k.found))) << k.what << "\n" << found.toStdString();
        else
            EXPECT_TRUE(found.isEmpty()) << k.what << "\n" << found.toStdString();
    }
}

// A sample picture beside its option (a hatching, filled to its edges)
// stands a blank clear of the next option's indicator.
TEST(WholeFrame, SamplePictureABlankBeforeTheNextOption) {
    for (const auto& [rightLeft, close] : {std::pair{750, true}, std::pair{810, false}}) {
        QWidget window;
        window.resize(Px(1600), Px(1500));
        auto* frame = MakeAt<QGroupBox>(&window, 108, 0, 1485, 900);
        frame->setTitle(QStringLiteral("種類"));
        for (const int left : {105, rightLeft}) {
            MakeAt<QRadioButton>(frame, left, 315, 255, 255);
            auto* sample = MakeAt<QLabel>(frame, left + 285, 300, 330, 330);
            QPixmap pm(Px(330), Px(330));
            pm.fill(Qt::white);
            QPainter p(&pm);
            p.fillRect(QRect(0, 0, pm.width(), pm.height() / 3), Qt::black);  // a band across the top third
            p.end();
            sample->setPixmap(pm);
        }
        window.show();
        platform::testing::TextFitRules rules;
        rules.wholeFrames << frame;
        const QString found = platform::testing::Describe(platform::testing::ClippedTexts(&window, rules));
        EXPECT_EQ(found.contains(QStringLiteral("(picture)")), close) << rightLeft << "\n" << found.toStdString();
    }
}
