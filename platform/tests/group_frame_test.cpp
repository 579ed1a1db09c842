#include "platform/testing/text_fit.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"

#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

struct FrameCase {
    const char* caption;
    int width, height;  // the frame, twips
    std::function<QWidget*(QGroupBox*)> firstRow;
};

// Frames as the windows lay them out: the first row of controls starts one
// caption height (about 240 twips) below the frame's top.
const FrameCase kFrames[] = {
    {"表示角", 1560, 855,
     [](QGroupBox* g) { auto* s = MakeAt<QSlider>(g, 45, 240, 1485, 255); s->setOrientation(Qt::Horizontal); return s; }},
    {"入力", 810, 735,
     [](QGroupBox* g) { auto* r = MakeAt<QRadioButton>(g, 60, 240, 705, 210); r->setText(QStringLiteral("自動")); return r; }},
    {"付属品", 1455, 1800,
     [](QGroupBox* g) { auto* c = MakeAt<QCheckBox>(g, 120, 210, 1170, 225); c->setText(QStringLiteral("網戸")); return c; }},
    {"図面設定", 1200, 975, [](QGroupBox* g) { return MakeAt<QComboBox>(g, 120, 240, 960, 300); }},
};

}  // namespace

// The top line runs at the caption's mid-height, broken by the caption, so a
// first row placed below the caption leaves it showing.
TEST(GroupFrame, TopLineAtCaptionMidHeightShowsAboveFirstRow) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.caption);
        QWidget window;
        auto* g = new QGroupBox(QString::fromUtf8(c.caption), &window);
        PlaceTwipsHelper(g, 0, 0, c.width, c.height);
        c.firstRow(g);
        window.resize(g->size() + QSize(10, 10));

        EXPECT_EQ(platform::testing::Describe(platform::testing::ClippedTexts(&window)).toStdString(), "");

        // Where the line is drawn: the box alone, right of its caption.
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QColor back = g->palette().color(g->backgroundRole());
        QImage img(g->size(), QImage::Format_RGB32);
        img.fill(back);
        for (QWidget* child : g->findChildren<QWidget*>()) child->hide();
        g->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const int x = g->width() - 8;
        int top = -1;
        for (int y = 0; y < img.height() && top < 0; ++y)
            if (img.pixel(x, y) != back.rgb()) top = y;
        EXPECT_GE(top, label.top());
        EXPECT_LE(top, label.center().y() + 1);
        // The caption itself is not crossed by the line.
        bool crossed = true;
        for (int cx = label.left() + 1; cx < label.right(); ++cx)
            if (img.pixel(cx, top) == back.rgb()) crossed = false;
        EXPECT_FALSE(crossed);
    }
}

// The walk's frame check: a control lying along one of the lines hides the
// frame; one that only crosses the side lines, or breaks a line briefly, does not.
TEST(GroupFrame, WalkFindsOnlyLinesHiddenForMostOfTheirLength) {
    struct Case {
        const char* what;
        int left, top, width, height;  // the control, twips, in a 1590 x 1095 frame
        bool hidden;
    };
    const Case cases[] = {
        {"row crossing both side lines", 15, 240, 1560, 300, false},
        {"short control on the top line", 1050, 30, 300, 240, false},
        {"row lying on the top line", 150, 30, 1300, 240, true},
        {"row lying on the bottom line", 150, 870, 1300, 240, true},
        {"column lying on the left line", 0, 240, 240, 840, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* g = new QGroupBox(QStringLiteral("画像ｻｲｽﾞ"), &window);
        PlaceTwipsHelper(g, 0, 0, 1590, 1095);
        MakeAt<QComboBox>(g, c.left, c.top, c.width, c.height);
        window.resize(g->size() + QSize(10, 10));
        const QString found = platform::testing::Describe(platform::testing::ClippedTexts(&window));
        EXPECT_EQ(found.contains(QStringLiteral("frame line covered")), c.hidden) << found.toStdString();
    }
}
