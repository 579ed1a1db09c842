// The face-element renderer through the canvas recorder.
#include "shared/face_draw/face_draw.h"

#include "platform/canvas.h"
#include "shared/digit_draw.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>


namespace {

using platform::Canvas;
using shared::FaceElem;

QString Text(const platform::CanvasCall& c) {
    QStringList parts{c.op};
    for (double a : c.args) parts << QString::number(a);
    if (c.op != QStringLiteral("Print"))
        for (int i = 0; i < 16; ++i)
            if (platform::QBColor(i) == c.color) parts << QStringLiteral("c%1").arg(i);
    return parts.join(QLatin1Char(' '));
}

// Gives each element a fresh canvas and the default policy, so no style or font left by an earlier
// case can affect the result.
QStringList Draw(const FaceElem& e, float zoom = 1.0f) {
    Canvas c(400, 400);
    Canvas::Recorder rec(c);
    shared::ElmDsp(c, e, zoom);
    QStringList out;
    for (const auto& call : rec.calls()) out << Text(call);
    return out;
}

QStringList Filter(const QStringList& calls, const QString& prefix) {
    QStringList out;
    for (const QString& s : calls)
        if (s.startsWith(prefix)) out << s;
    return out;
}

// Vertical joints of a tile drawing: "x top bottom" in canvas units.
QStringList Joints(const QStringList& calls) {
    QStringList out;
    for (const QString& s : Filter(calls, QStringLiteral("Line "))) {
        const QStringList p = s.split(QLatin1Char(' '));
        // Equal x at both ends marks a vertical line; only that x is kept, once for each joint
        // drawn.
        if (p[1] == p[3]) out << p[1];
    }
    return out;
}

TEST(FaceDraw, ElementTable) {
    struct Case {
        const char* name;
        FaceElem e;
        QStringList expected;
    };
    // Values are tenths, expected strings whole units. The two arcs show both ways to miss the
    // circle case: a start other than 0, and an end of 0 from kind 1005.
    const Case cases[] = {
        {"solid", {100, 50, 200, 55, 1}, {"Line 10 5 20 6 c0"}},  // 5.5 -> 6 (even)
        {"opening line", {100, 50, 200, 50, 10}, {"Line 10 5 20 5 c0"}},
        {"cyan", {0, 0, 10, 0, 4}, {"Line 0 0 1 0 c11"}},
        {"brown", {0, 0, 10, 0, 5}, {"Line 0 0 1 0 c6"}},
        {"rectangle", {0, 0, 100, 80, 6}, {"Box 0 0 10 8 c0"}},
        {"circle", {500, 500, 200, 0, 7284}, {"Circle 50 50 20 1 c0"}},
        {"arc from 0.1", {500, 500, 200, 100, 7284}, {QStringLiteral("Arc 50 50 20 %1 %2 1 c0")
                                                         .arg(double(float(0.1)))
                                                         .arg(double(float(6.279)))}},
        {"arc through 0", {500, 500, 200, 3142, 1005}, {QStringLiteral("Arc 50 50 20 %1 0 1 c0").arg(double(float(3.142)))}},
        {"deleted", {0, 0, 10, 10, 0}, {}},
        {"unknown kind", {0, 0, 10, 10, 500}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Draw(c.e), c.expected) << c.name;
}

TEST(FaceDraw, StyledLinesPutTheStyleBack) {
    Canvas c(100, 100);
    // Both kinds share one canvas, so the dash-dot pass starts from the state the dotted pass left
    // behind.
    for (int kind : {2, 3}) {
        Canvas::Recorder rec(c);
        shared::ElmDsp(c, FaceElem{0, 0, 100, 0, static_cast<int16_t>(kind)}, 1.0f);
        // Stops the test here if the count differs, since the next line reads the first call.
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].drawStyle, kind == 2 ? platform::draw_style::Dot : platform::draw_style::DashDot);
        EXPECT_EQ(c.DrawStyle(), platform::draw_style::Solid);
    }
}

TEST(FaceDraw, TileCourses) {
    // 480 high: 10 courses of 48, nine course lines; 500 high: 10 of 50.
    const QStringList a = Draw({0, 0, 100, 480, 7});
    QStringList courses;
    // Course lines start at the area's left edge, x = 0, and joints do not, so the prefix
    // separates them. Field 2 is the line's y.
    for (const QString& s : Filter(a, QStringLiteral("Line 0 "))) courses << s.section(QLatin1Char(' '), 2, 2);
    EXPECT_EQ(courses, (QStringList{"5", "10", "14", "19", "24", "29", "34", "38", "43"}));  // 4.8 .. 43.2 rounded
    // 500 / 48 is about 10.4, which rounds to 10 courses, so the lines fall on exact multiples of
    // 5 units.
    const QStringList b = Draw({0, 0, 100, 500, 7});
    courses.clear();
    for (const QString& s : Filter(b, QStringLiteral("Line 0 "))) courses << s.section(QLatin1Char(' '), 2, 2);
    EXPECT_EQ(courses, (QStringList{"5", "10", "15", "20", "25", "30", "35", "40", "45"}));
    // Under 24 tenths high there is no course: nothing is drawn.
    EXPECT_TRUE(Draw({0, 0, 100, 23, 7}).isEmpty());
}

TEST(FaceDraw, TileJoints) {
    // 200 wide, two courses (96 high): odd course at 30, 90, 150; even at 60, 120, 180.
    const QStringList calls = Draw({0, 0, 200, 96, 7});
    // Two courses leave one odd and one even course, so each column adds a single joint and the
    // list runs from left to right.
    EXPECT_EQ(Joints(calls), (QStringList{"3", "6", "9", "12", "15", "18"}));
    // Both ends are rounded to units: 4.8 becomes 5 and 9.6 becomes 10.
    EXPECT_TRUE(calls.contains(QStringLiteral("Line 3 5 3 10 c0")));  // course 1: 48..96
    EXPECT_TRUE(calls.contains(QStringLiteral("Line 6 0 6 5 c0")));   // course 0: 0..48
}

TEST(FaceDraw, CharacterFrames) {
    struct Case {
        int x, code;
        QString frame;
    };
    // The frame's bottom is y = 200 tenths, or 20 units, and its top is 14 above. A half-width
    // character is 6.5 wide, so rounding makes the frame 6 or 7 units depending on x. Code -32448
    // is the signed 16-bit form of 33088, hex 8140, a two-byte code.
    const Case cases[] = {
        {100, 65, "Box 10 6 16 20 c5"},          // 16.5 -> 16
        {110, 65, "Box 11 6 18 20 c5"},          // 17.5 -> 18
        {100, -32448, "Box 10 6 23 20 c5"},      // full width: 13 wide
    };
    for (const Case& c : cases) {
        const QStringList calls = Draw({static_cast<int16_t>(c.x), 200, 0, static_cast<int16_t>(c.code), 11});
        EXPECT_EQ(Filter(calls, QStringLiteral("Box")), QStringList{c.frame}) << c.x << " " << c.code;
        EXPECT_EQ(Filter(calls, QStringLiteral("Print")).size(), 1);
    }
    // Offset steps of 15 units; zoom 0 draws the frame alone.
    EXPECT_EQ(Filter(Draw({100, 200, 2, 65, 11}), QStringLiteral("Box")), QStringList{"Box 40 6 46 20 c5"});
    // Zoom 0 leaves one call in all, so the frame is drawn without any text.
    const QStringList bare = Draw({100, 200, 0, 65, 11}, 0.0f);
    EXPECT_TRUE(Filter(bare, QStringLiteral("Print")).isEmpty());
    EXPECT_EQ(bare.size(), 1);
}

TEST(FaceDraw, FigureDigits) {
    struct Case {
        int v3, v4;
        std::vector<std::pair<int, int>> digits;  // offset, digit
    };
    // Value 3 holds the orientation and the last digit, value 4 the digits before it: 20 and 182
    // make 1820 in orientation 2. Digits stand 7 units apart; with an odd count the positions fall
    // on halves, so -10.5, -3.5 and 3.5 become -10, -4 and 4.
    const Case cases[] = {
        {20, 182, {{-14, 1}, {-7, 8}, {0, 2}, {7, 0}}},
        {22, 1, {{-7, 1}, {0, 2}}},
        {23, 12, {{-10, 1}, {-4, 2}, {4, 3}}},
        {29, 9999, {{-18, 9}, {-10, 9}, {-4, 9}, {4, 9}, {10, 9}}},  // " 99999": halves to even
    };
    for (const Case& c : cases) {
        Canvas expect(400, 400);
        Canvas::Recorder er(expect);
        // The expected calls come from DigitDraw itself, so the test checks which digits appear
        // and where, not the strokes that form them. The anchor is 50, 100 in units, and the
        // digits sit 10 above it.
        for (auto [off, d] : c.digits) shared::DigitDraw(expect, 2, 50 + off, 100 - 10, d, 8);
        QStringList want;
        for (const auto& call : er.calls()) want << Text(call);
        EXPECT_EQ(Draw({500, 1000, static_cast<int16_t>(c.v3), static_cast<int16_t>(c.v4), 12}), want) << c.v4;
    }
    // Vertical: stacked upwards left of the anchor.
    Canvas expect(400, 400);
    Canvas::Recorder er(expect);
    // Value 3 of 12 means orientation 1 with last digit 2, and value 4 adds the leading 1, so the
    // figure is 12. Its digits share x = 40, 10 units left of the anchor, with the 1 at y = 100
    // and the 2 at y = 93.
    shared::DigitDraw(expect, 1, 40, 100 + 7 - 7, 1, 8);
    shared::DigitDraw(expect, 1, 40, 100 - 0 - 7, 2, 8);
    QStringList want;
    for (const auto& call : er.calls()) want << Text(call);
    EXPECT_EQ(Draw({500, 1000, 12, 1, 12}), want);
}

}  // namespace
