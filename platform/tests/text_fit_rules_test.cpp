// The walk's rules for what an eye sees crowded or cut although the text
// fits its own control: each case once laid out as it read cut on screen and
// once with the few pixels more that made it read whole.
#include "platform/testing/text_fit.h"
#include "platform/twips.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <gtest/gtest.h>

#include <functional>

using platform::testing::ClippedTexts;
using platform::testing::Describe;
using platform::testing::TextFitRules;

namespace {

// What the walk says of `window` with `rules`.
std::string Found(QWidget& window, const TextFitRules& rules = {}) {
    window.show();
    return Describe(ClippedTexts(&window, rules)).toStdString();
}

// Where a check box's text ends, in its parent's coordinates.
int TextEnd(QCheckBox* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect draw = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    return b->x() + draw.left() + b->fontMetrics().horizontalAdvance(QStringLiteral("範囲を拡大して全体を残す(R)"));
}

}  // namespace

// A check box beside the button below OK, its text ending two pixels before
// the button's frame, read as running into it; six pixels leave them apart.
TEST(TextFitRules, CheckBoxTextKeepsItsFocusRoomFromTheNextButton) {
    const struct {
        int gap;  // pixels from the text's end to the button
        bool crowded;
    } cases[] = {{0, true}, {2, true}, {6, false}, {12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        QWidget window;
        window.resize(320, 120);
        auto* box = new QCheckBox(QStringLiteral("範囲を拡大して全体を残す(&R)"), &window);
        box->setGeometry(12, 48, 200, 20);
        const int end = TextEnd(box);
        box->resize(end - 12, 20);
        auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &window);
        cancel->setGeometry(end + c.gap, 44, 76, 24);
        const std::string found = Found(window);
        EXPECT_EQ(found.find("focus frame runs into") != std::string::npos, c.crowded) << found;
    }
}

// A framed read-out as the label paints it: indented from its aligned side,
// its last stroke must not end on the frame's line. "24 ﾋﾞｯﾄ" in a field
// exactly as wide as indent and text read as "24 ﾋﾞｯ"; three pixels more
// leave a clear column.
TEST(TextFitRules, FramedReadOutKeepsAClearColumnInsideItsFrame) {
    const struct {
        int extra;  // pixels beyond frame, indent and the text's advance
        Qt::Alignment align;
        bool cut;
    } cases[] = {{0, Qt::AlignLeft, true}, {3, Qt::AlignLeft, false}, {0, Qt::AlignRight, true},
                 {3, Qt::AlignRight, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        QWidget window;
        window.resize(200, 60);
        auto* field = new QLabel(QStringLiteral("24 ﾋﾞｯﾄ"), &window);
        field->setFrameShape(QFrame::Box);
        field->setAlignment(c.align | Qt::AlignVCenter);
        const QFontMetrics fm = field->fontMetrics();
        const int indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        field->setGeometry(10, 10, 2 * field->frameWidth() + indent + fm.horizontalAdvance(field->text()) + c.extra, 19);
        TextFitRules rules;
        rules.inkOffFrames = true;
        const std::string found = Found(window, rules);
        EXPECT_EQ(found.find("24 ﾋﾞｯﾄ (ink") != std::string::npos, c.cut) << found;
    }
}

// A text box shows its value from its start only while the value's advance
// and the cursor after it fit; otherwise it scrolls and pushes the first
// digit against its frame. The print dialog's margin boxes: "999" in 420
// twips scrolled, in 465 twips not.
TEST(TextFitRules, TextBoxValueUnscrolled) {
    const struct {
        int widthTwips;
        bool scrolled;
    } cases[] = {{420, true}, {465, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthTwips);
        QWidget window;
        window.resize(200, 60);
        auto* box = new QLineEdit(QStringLiteral("999"), &window);
        box->setGeometry(platform::Px(300), platform::Px(300), platform::Px(c.widthTwips), platform::Px(270));
        TextFitRules rules;
        rules.inkOffFrames = true;
        const std::string found = Found(window, rules);
        EXPECT_EQ(found.find("scrolled") != std::string::npos, c.scrolled) << found;
        // Only where a walk asks for it.
        EXPECT_EQ(Found(window).find("scrolled"), std::string::npos);
    }
}

// A picture label shows its whole picture, and a logo drawn for a larger
// picture has its shapes cut by the picture's edge: the version box's logo
// lost two of its three dots off the right edge.
TEST(TextFitRules, PictureShownWholeAndDrawingInsideIt) {
    const auto logo = [](int dotX) {
        QPixmap pm(100, 73);
        QPainter p(&pm);
        QLinearGradient sky(0, 0, 0, 73);
        sky.setColorAt(0, QColor(206, 230, 255));
        sky.setColorAt(1, Qt::white);
        p.fillRect(pm.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 80, 60));
        p.drawRect(30, 20, 30, 30);  // the house
        p.setBrush(QColor(230, 60, 60));
        p.drawEllipse(QPoint(dotX, 40), 8, 8);
        return pm;
    };
    const struct {
        const char* name;
        QSize label;
        bool framed;
        int dotX;
        bool named;  // the rules name the picture a drawing
        const char* expected;  // in the report, or "" for none
    } cases[] = {
        {"dot inside", {100, 73}, false, 80, true, ""},
        {"dot cut by the right edge", {100, 73}, false, 96, true, "drawing runs off the picture's right edge"},
        {"dot cut, not named a drawing", {100, 73}, false, 96, false, ""},
        {"label smaller than its picture", {90, 73}, false, 80, false, "(picture cut)"},
        {"picture over the label's frame", {100, 73}, true, 80, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 120);
        auto* picture = new QLabel(&window);
        picture->setPixmap(logo(c.dotX));
        picture->setGeometry(QRect(QPoint(8, 8), c.label));
        if (c.framed) picture->setFrameShape(QFrame::Box);
        TextFitRules rules;
        if (c.named) rules.drawings.insert(picture);
        const std::string found = Found(window, rules);
        if (*c.expected)
            EXPECT_NE(found.find(c.expected), std::string::npos) << found;
        else
            EXPECT_EQ(found, "");
    }
}
