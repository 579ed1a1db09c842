#include "shared/sk_primitives.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "platform/canvas.h"

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include "shared/digit_draw.h"

namespace {

using platform::Canvas;
using platform::CanvasCall;
using platform::QBColor;

bool SameCalls(const std::vector<CanvasCall>& a, const std::vector<CanvasCall>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].op != b[i].op || a[i].args != b[i].args || a[i].color != b[i].color) return false;
    return true;
}

TEST(SkPrimitives, LineDividesByTenAndDraws) {
    Canvas c(100, 10);  // pixel scale: a canvas unit is a pixel
    Canvas::Recorder rec(c);
    shared::SkLine(c, 0, 0, 480, 0, 4);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].args, (std::vector<double>{0, 0, 48, 0}));
    EXPECT_EQ(rec.calls()[0].color, QBColor(4));
    EXPECT_EQ(c.Point(48, 0), QBColor(4));
    EXPECT_EQ(c.Point(49, 0), 0xFFFFFF);
    // Floats and tenths: divided as single floats.
    rec.clear();
    shared::SkLineTo(c, 125.5f, 3, 2);
    EXPECT_EQ(rec.calls()[0].op, "LineTo");
    EXPECT_EQ(rec.calls()[0].args, (std::vector<double>{48, 0, double(float(12.55)), double(float(0.3))}));
}

TEST(SkPrimitives, StyledLinesRestoreSolid) {
    using Fn = void (*)(Canvas&, double, double, double, double, int);
    struct Case {
        Fn fn;
        int style;
    } cases[] = {{shared::SkDot, platform::draw_style::Dot},
                 {shared::SkDashDot, platform::draw_style::DashDot},
                 {shared::SkDashDD, platform::draw_style::DashDotDot},
                 {shared::SkDot2, platform::draw_style::Dot},
                 {shared::SkDashDot2, platform::draw_style::DashDot},
                 {shared::SkLine2, platform::draw_style::Solid}};
    for (const Case& k : cases) {
        Canvas c(200, 50);
        Canvas::Recorder rec(c);
        k.fn(c, 0, 100, 1990, 100, 8);
        shared::SkBox2(c, 100, 200, 400, 300, 99, 1);
        ASSERT_EQ(rec.calls().size(), 2u);
        EXPECT_EQ(rec.calls()[0].drawStyle, k.style);
        EXPECT_EQ(rec.calls()[1].op, "Box");
        EXPECT_EQ(rec.calls()[1].drawStyle, platform::draw_style::Solid);
        EXPECT_EQ(rec.calls()[1].args, (std::vector<double>{10, 20, 40, 30}));
        EXPECT_EQ(c.DrawStyle(), platform::draw_style::Solid);
        // A styled line leaves gaps; the solid box does not.
        int set = 0;
        for (int x = 0; x < 200; ++x) set += c.PointPx(x, 10) == QBColor(8);
        if (k.style == platform::draw_style::Solid)
            EXPECT_EQ(set, 200);
        else
            EXPECT_LT(set, 200);
        for (int x = 10; x <= 40; ++x) EXPECT_EQ(c.PointPx(x, 20), QBColor(1));
    }
}

TEST(SkPrimitives, BoxesCirclesAndArcs) {
    Canvas c(100, 100);
    Canvas::Recorder rec(c);
    shared::SkBoxF(c, 100, 100, 300, 200, 12);
    shared::SkCircle(c, 500, 500, 200, 9);
    shared::SkArc(c, 500, 500, 300, 0.25, 1.5, 2);
    ASSERT_EQ(rec.calls().size(), 3u);
    EXPECT_EQ(rec.calls()[0].op, "BoxF");
    EXPECT_EQ(c.PointPx(20, 15), QBColor(12));
    EXPECT_EQ(rec.calls()[1].args, (std::vector<double>{50, 50, 20, 1}));
    EXPECT_EQ(rec.calls()[2].args, (std::vector<double>{50, 50, 30, 0.25, 1.5, 1}));
    EXPECT_EQ(rec.calls()[2].color, QBColor(2));
}

TEST(SkPrimitives, ArcCirCodes) {
    struct Case {
        double s, e;
        const char* op;
        double start, end;
    } cases[] = {{0, 7275, "Arc", 0, 6.27},  {0, 7276, "Circle", 0, 0},
                 {1, 9999, "Arc", 0.001, 8.994}, {0, 2576, "Arc", 0, 1.571},
                 {0, 30000, "Circle", 0, 0}};
    for (const Case& k : cases) {
        Canvas c(10, 10);
        Canvas::Recorder rec(c);
        shared::SkArcCir(c, 10, 20, 30, k.s, k.e, 4);
        ASSERT_EQ(rec.calls().size(), 1u);
        const auto& call = rec.calls()[0];
        EXPECT_EQ(call.op, k.op) << k.e;
        EXPECT_EQ(call.args[2], 3);
        if (call.op == "Arc") {
            EXPECT_DOUBLE_EQ(call.args[3], k.start);
            EXPECT_DOUBLE_EQ(call.args[4], k.end);
        }
    }
}

TEST(SkPrimitives, MojiDspCellAndText) {
    struct Case {
        int code;
        int16_t x, y;
        int i;
        float zoom;
        bool drawCell;
        bool printed;
        double cellRight;  // 0: no cell
        double fontSize;   // font size after the call
    } cases[] = {
        {-32096, 1000, 2000, 0, 0.0f, true, false, 113, 9},   // double-byte, fitted: cell only
        {0x82A0, 1000, 2000, 0, 2.0f, true, true, 113, 10},   // zoomed 2: 10 points
        {0x82A0, 1000, 2000, 0, 1.0f, true, true, 113, 8},    // zoomed 1: 8 points
        {0x82A0, 1000, 2000, 0, 3.0f, true, true, 113, 9},    // other zoom keeps the size
        {0x82A0, 1000, 2000, 0, 2.0f, false, true, 0, 10},    // bitmap rendering: no cell
        {0x41, 1000, 2000, 0, 0.0f, true, false, 106, 9},     // single-byte, even x
        {0x41, 1010, 2000, 0, 0.0f, true, false, 108, 9},     // single-byte, odd x
        {0x41, 1000, 2000, 2, 0.0f, true, false, 136, 9},     // third character: 30 units on
        {0, 1004, 1996, 0, 0.0f, true, false, 113, 9},        // 0 counts as double-byte
    };
    for (const Case& k : cases) {
        Canvas c(300, 300);
        Canvas::Recorder rec(c);
        int16_t x = k.x, y = k.y;
        shared::MojiDsp(c, x, y, k.i, k.code, 3, shared::MojiView{k.zoom, k.drawCell});
        const int16_t ex = static_cast<int16_t>(std::lround(k.x / 10.0) + 15 * k.i);
        EXPECT_EQ(x, ex) << k.code;
        EXPECT_EQ(y, static_cast<int16_t>(std::lround(k.y / 10.0)));
        // The cell first, the character over it.
        size_t n = 0;
        if (k.cellRight > 0) {
            ASSERT_GT(rec.calls().size(), n) << k.code;
            EXPECT_EQ(rec.calls()[n].op, "Box");
            EXPECT_EQ(rec.calls()[n].args, (std::vector<double>{double(ex), double(y - 14), k.cellRight, double(y)}));
            EXPECT_EQ(rec.calls()[n].color, QBColor(5));
            ++n;
        }
        if (k.printed) {
            ASSERT_GT(rec.calls().size(), n);
            EXPECT_EQ(rec.calls()[n].op, "Print");
            // Its line begins above the 14-unit cell's middle (where the
            // ink's middle stands; MojiDspCharacterCentredInItsCell), its
            // pen near the cell's left, where a glyph of the cell's width
            // stands centred on it.
            EXPECT_NEAR(rec.calls()[n].args[0], double(ex), 2.0);
            EXPECT_LT(rec.calls()[n].args[1], double(y) - 7);
            EXPECT_EQ(rec.calls()[n].text, QStringLiteral("あ"));
            ++n;
        }
        EXPECT_EQ(rec.calls().size(), n) << k.code;
        EXPECT_EQ(c.FontSize(), k.fontSize) << k.code;
    }
    // Float variables are written back as well.
    Canvas c(10, 10);
    float fx = 1234.0f, fy = 55.0f;
    shared::MojiDsp(c, fx, fy, 1, 0x41, 0, shared::MojiView{});
    EXPECT_EQ(fx, 123.0f + 15.0f);
    EXPECT_EQ(fy, 6.0f);  // 5.5 rounds to even
}

// A white 400-pixel page at `pxPerUnit` pixels per canvas unit, drawing in black.
void BlackOnWhite(Canvas& c, double pxPerUnit) {
    c.Scale(0, 0, 400 / pxPerUnit, 400 / pxPerUnit);
    c.SetBackColor(platform::RGB(255, 255, 255));
    c.Cls();
    c.SetForeColor(platform::RGB(0, 0, 0));
}

// The ink of a printed character sits in its cell, centred on it, at the
// scales a plan is seen at: a font taller than the cell overhangs it evenly,
// never hanging below it with the frame across the glyph.
TEST(SkPrimitives, MojiDspCharacterCentredInItsCell) {
    struct Case {
        double pxPerUnit;
        float zoom;
    } cases[] = {{0.6, 1.0f}, {0.75, 1.0f}, {1.0, 1.0f}, {0.75, 2.0f}, {1.0, 2.0f}};
    for (const Case& k : cases) {
        Canvas c(400, 400);
        BlackOnWhite(c, k.pxPerUnit);
        int16_t x = 1000, y = 2000;
        shared::MojiDsp(c, x, y, 0, 0x8EBA /* 室 */, 0, shared::MojiView{k.zoom, false});
        // The ink's rows.
        const QImage img = c.image();
        int top = img.height(), bottom = -1;
        for (int py = 0; py < img.height(); ++py)
            for (int px = 0; px < img.width(); ++px)
                if (qGray(img.pixel(px, py)) < 128) top = std::min(top, py), bottom = std::max(bottom, py);
        ASSERT_GE(bottom, top) << k.pxPerUnit;
        const double cellTop = c.PixelY(y - 14), cellBottom = c.PixelY(y);
        const double inkMiddle = (top + bottom + 1) / 2.0, cellMiddle = (cellTop + cellBottom) / 2.0;
        EXPECT_NEAR(inkMiddle, cellMiddle, 1.0) << "px per unit " << k.pxPerUnit << " zoom " << k.zoom << ": ink rows "
                                                << top << "-" << bottom << ", cell " << cellTop << "-" << cellBottom;
        // Above and below the cell by the same amount, within a pixel.
        EXPECT_NEAR(cellTop - top, bottom + 1 - cellBottom, 2.0) << k.pxPerUnit;
    }
}

// The black ink of a page: its bounding box and its pixels.
struct Ink {
    QRect box;
    std::vector<QPoint> pixels;
};
Ink BlackInk(const QImage& img) {
    Ink ink;
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px)
            if (img.pixel(px, py) == qRgb(0, 0, 0)) ink.box |= QRect(px, py, 1, 1), ink.pixels.emplace_back(px, py);
    return ink;
}

// The ink of a character printed on its own by the painter in the font of
// the zoom's size: what that size gives on this screen.
QRect InkAtSize(const QString& ch, double points) {
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QPoint(50, 150), ch);
    p.end();
    return BlackInk(img).box;
}

// A framed character keeps the zoom's size (10 points at zoom 2, 8 at zoom
// 1) however small its cell is on the screen: its ink is as large as that
// size gives, stands in the middle of the cell, and the cell, drawn first,
// never runs over it (the framed ink is the unframed ink, pixel for pixel).
TEST(SkPrimitives, MojiDspKeepsTheZoomsSizeOverItsCell) {
    struct Case {
        int code;
        const char* text;
    } codes[] = {{0x8EBA, "室"}, {0x9861, "和"}, {0x91A4, "側"}, {0x93EC, "南"}, {0x47, "G"}};
    for (const double pxPerUnit : {0.4, 0.55, 0.7, 1.0, 1.6})
        for (const float zoom : {2.0f, 1.0f})
            for (const Case& k : codes) {
                const auto draw = [&](bool framed) {
                    Canvas c(400, 400);
                    BlackOnWhite(c, pxPerUnit);
                    int16_t x = 1000, y = 2000;
                    shared::MojiDsp(c, x, y, 0, k.code, 0, shared::MojiView{zoom, framed});
                    return c.image();
                };
                const QString where = QStringLiteral("%1 px per unit, zoom %2, %3")
                                          .arg(pxPerUnit)
                                          .arg(zoom)
                                          .arg(QString::fromUtf8(k.text));
                const Ink framed = BlackInk(draw(true)), plain = BlackInk(draw(false));
                ASSERT_FALSE(framed.box.isEmpty()) << where.toStdString();
                EXPECT_TRUE(framed.pixels == plain.pixels)
                    << where.toStdString() << ": " << framed.pixels.size() << " ink pixels framed, " << plain.pixels.size()
                    << " unframed";
                const QRect want = InkAtSize(QString::fromUtf8(k.text), zoom == 2.0f ? 10 : 8);
                EXPECT_EQ(framed.box.size(), want.size()) << where.toStdString();
                // Centred on the cell, within a pixel each way.
                Canvas c(400, 400);
                BlackOnWhite(c, pxPerUnit);
                const int right = k.code < 256 ? 106 : 113;
                const double cx = (c.ToPxX(100) + c.ToPxX(right)) / 2, cy = (c.ToPxY(186) + c.ToPxY(200)) / 2;
                const QRectF box(framed.box);
                EXPECT_NEAR(box.center().x(), cx, 1.0) << where.toStdString();
                EXPECT_NEAR(box.center().y(), cy, 1.0) << where.toStdString();
            }
}

// A typed text of single-byte characters ("UB-1616") at the scales a plan
// opens at and zoomed: each character's cell stands where it stands
// unzoomed, but its lines keep a clear pixel around the ink and never cross
// the character; away from the character they are all there.
TEST(SkPrimitives, MojiDspCellsKeepOffTheirCharacters) {
    const QByteArray text = "UB-1616";
    const platform::Color cellColour = QBColor(5);
    int shownAnywhere = 0;
    for (const double pxPerUnit : {0.55, 0.75, 1.0, 1.6})
        for (const float zoom : {1.0f, 2.0f}) {
            Canvas c(400, 400);
            BlackOnWhite(c, pxPerUnit);
            for (int i = 0; i < text.size(); ++i) {
                int16_t x = 1000, y = 2000;
                shared::MojiDsp(c, x, y, i, text[i], 0, shared::MojiView{zoom, true});
            }
            const QImage img = c.image();
            const auto isInk = [&](int px, int py) {
                return px >= 0 && py >= 0 && px < img.width() && py < img.height() && img.pixel(px, py) == qRgb(0, 0, 0);
            };
            const QRgb cell = 0xFF000000u | QRgb(((cellColour & 0xFF) << 16) | (cellColour & 0xFF00) | ((cellColour >> 16) & 0xFF));
            // Each character's cell as it is drawn unzoomed (15 units on per
            // character, half of 13 wide, halves to even, and 14 high) and
            // its ink, black inside its step.
            std::vector<QRect> boxes, keepOff;
            for (int i = 0; i < text.size(); ++i) {
                const int left = 100 + 15 * i, right = int(std::nearbyint(left + 6.5));
                boxes.emplace_back(QPoint(c.PixelX(left), c.PixelY(186)), QPoint(c.PixelX(right), c.PixelY(200)));
                QRect ink;
                for (int py = boxes.back().top() - 20; py <= boxes.back().bottom() + 20; ++py)
                    for (int px = c.PixelX(left - 4); px < c.PixelX(left + 11); ++px)
                        if (isInk(px, py)) ink |= QRect(px, py, 1, 1);
                ASSERT_FALSE(ink.isEmpty()) << pxPerUnit << " " << zoom << " " << i;
                keepOff.push_back(ink.adjusted(-1, -1, 1, 1));
            }
            for (size_t i = 0; i < boxes.size(); ++i) {
                const QString where =
                    QStringLiteral("%1 px per unit, zoom %2, '%3'").arg(pxPerUnit).arg(zoom).arg(QChar(text[int(i)]));
                const QRect& box = boxes[i];
                int missing = 0;
                for (int py = box.top(); py <= box.bottom(); ++py)
                    for (int px = box.left(); px <= box.right(); ++px) {
                        if (px != box.left() && px != box.right() && py != box.top() && py != box.bottom()) continue;
                        const bool line = img.pixel(px, py) == cell;
                        if (keepOff[i].contains(px, py)) {
                            EXPECT_FALSE(line) << where.toStdString() << ": cell line at " << px << "," << py;
                        } else if (std::none_of(keepOff.begin(), keepOff.end(), [&](const QRect& k) { return k.contains(px, py); })) {
                            missing += !line;
                            shownAnywhere += line;
                        }
                    }
                EXPECT_EQ(missing, 0) << where.toStdString();
            }
        }
    EXPECT_GT(shownAnywhere, 0);
}

// Where the cell holds the zoom's size, the framed character is printed
// exactly as the unframed one (bitmap rendering), at that size.
TEST(SkPrimitives, MojiDspKeepsTheZoomsSizeWhereTheCellHoldsIt) {
    const auto inkSize = [](double pxPerUnit, float zoom, bool framed, int code, shared::MojiView view = {}) {
        Canvas c(400, 400);
        c.Scale(0, 0, 400 / pxPerUnit, 400 / pxPerUnit);
        c.SetBackColor(platform::RGB(255, 255, 255));
        c.Cls();
        c.SetForeColor(platform::RGB(0, 0, 0));
        int16_t x = 1000, y = 2000;
        view.zoomScale = zoom;
        view.drawCell = framed;
        shared::MojiDsp(c, x, y, 0, code, 0, view);
        const QImage img = c.image();
        QRect ink;
        for (int py = 0; py < img.height(); ++py)
            for (int px = 0; px < img.width(); ++px)
                if (img.pixel(px, py) == qRgb(0, 0, 0)) ink |= QRect(px, py, 1, 1);
        return ink;
    };
    for (const int code : {0x8EBA /* 室 */, 0x6D /* m, in a half-width cell */})
        for (const auto& [pxPerUnit, zoom] : {std::pair{1.0, 2.0f}, {1.0, 1.0f}, {1.5, 2.0f}, {2.0, 1.0f}}) {
            const QRect framed = inkSize(pxPerUnit, zoom, true, code), plain = inkSize(pxPerUnit, zoom, false, code);
            EXPECT_EQ(framed, plain) << pxPerUnit << " " << zoom << " " << code;
        }
    // A cell that only marks a character's place (a section detail's, 4
    // units square) leaves the character at its size at any scale.
    shared::MojiView marker;
    marker.step = 8;
    marker.printAbove = 1;
    marker.pointsAt2 = 9;
    marker.pointsAt1 = 0;
    marker.cellHeight = marker.cellWidth = 4;
    for (const double pxPerUnit : {0.6, 1.0, 2.0})
        EXPECT_EQ(inkSize(pxPerUnit, 2.0f, true, 0x8EBA, marker), inkSize(pxPerUnit, 2.0f, false, 0x8EBA, marker))
            << pxPerUnit;
}

// The calls of DigitDraw for a list of (orientation, x, y, digit).
std::vector<CanvasCall> Digits(std::initializer_list<std::array<int, 4>> list) {
    Canvas c(10, 10);
    Canvas::Recorder rec(c);
    for (const auto& d : list)
        shared::DigitDraw(c, int16_t(d[0]), int16_t(d[1]), int16_t(d[2]), int16_t(d[3]), 8);
    return rec.calls();
}

TEST(SkPrimitives, SuujiDspLaysOutTheDigits) {
    struct Case {
        double x, y;
        int d, v;
        std::vector<CanvasCall> expected;
    };
    const Case cases[] = {
        // 915 upwards at x - 10, the first digit lowest.
        {1000, 2000, 15, 91, Digits({{1, 90, 203, 9}, {1, 90, 197, 1}, {1, 90, 189, 5}})},
        // 915 to the right at y - 10.
        {1000, 2000, 5, 91, Digits({{0, 90, 190, 9}, {0, 96, 190, 1}, {0, 104, 190, 5}})},
        // Negative figure: the sign is not drawn.
        {0, 0, 2, -3, Digits({{0, -7, -10, 2}, {0, 0, -10, 8}})},
        // Orientation 2 passes through to the digits (drawn upright).
        {0, 0, 27, 0, Digits({{2, -4, -10, 7}})},  // -3.5 rounds to even
        // Beyond the 16-bit range the whole figure is still drawn.
        {0, 0, 3, 5000, Digits({{0, -18, -10, 5}, {0, -10, -10, 0}, {0, -4, -10, 0},
                                {0, 4, -10, 0}, {0, 10, -10, 3}})},
    };
    for (const Case& k : cases) {
        Canvas c(10, 10);
        Canvas::Recorder rec(c);
        shared::SuujiDsp(c, k.x, k.y, k.d, k.v);
        EXPECT_TRUE(SameCalls(rec.calls(), k.expected)) << k.d << " " << k.v;
    }
}

// Zoomed out, a plan's figure keeps its digits readable: at least six
// pixels high, a blank pixel between two digits, and two whole pixels
// between its foot and the dimension line.
TEST(SkPrimitives, SuujiDspStaysReadableWhenZoomedOut) {
    struct Case {
        double pxPerUnit;  // the plan's whole view is about 0.3
        int d;
    };
    const Case cases[] = {{1.0, 8}, {0.6, 8}, {0.3, 8}, {0.27, 8}, {0.6, 18}, {0.3, 18}};
    for (const Case& k : cases) {
        Canvas c(400, 400);
        c.Scale(0, 0, 400 / k.pxPerUnit, 400 / k.pxPerUnit);
        Canvas::Recorder rec(c);
        const double lx = 300, ly = 300;  // canvas units; SuujiDsp takes tenths
        shared::SuujiDsp(c, lx * 10, ly * 10, k.d, 728);  // 7280: a stroke per digit
        const bool upwards = k.d / 10 == 1;
        // Pixel boxes of the digits: across the row (lo, hi) and along it (from, to).
        struct Box {
            int lo = 1 << 20, hi = -(1 << 20), from = 1 << 20, to = -(1 << 20);
        };
        std::vector<Box> digits;
        for (const CanvasCall& call : rec.calls()) {
            if (call.op == "Line") digits.emplace_back();
            ASSERT_FALSE(digits.empty());
            Box& b = digits.back();
            for (size_t i = 0; i + 1 < call.args.size(); i += 2) {
                const int across = upwards ? c.PixelX(call.args[i]) : c.PixelY(call.args[i + 1]);
                const int along = upwards ? c.PixelY(call.args[i + 1]) : c.PixelX(call.args[i]);
                b.lo = std::min(b.lo, across), b.hi = std::max(b.hi, across);
                b.from = std::min(b.from, along), b.to = std::max(b.to, along);
            }
        }
        ASSERT_EQ(digits.size(), 4u);
        std::sort(digits.begin(), digits.end(), [](const Box& a, const Box& b) { return a.from < b.from; });
        const int line = upwards ? c.PixelX(lx) : c.PixelY(ly);
        for (size_t i = 0; i < digits.size(); ++i) {
            EXPECT_GE(line - digits[i].hi, 2) << k.pxPerUnit << " px per unit, d " << k.d;
            EXPECT_GE(digits[i].hi - digits[i].lo, 6) << k.pxPerUnit << " px per unit, d " << k.d;
            if (i > 0) EXPECT_GE(digits[i].from - digits[i - 1].to, 2) << k.pxPerUnit << " px per unit, d " << k.d;
        }
    }
}

// A plan's figure on a dimension line that runs along a wall keeps its foot
// two clear pixels above the wall's band at every zoom: under the band a
// 9 loses its foot and reads as a g, and the zeros open.
TEST(SkPrimitives, SuujiDspFootClearsTheWallBand) {
    const double band = 105.0 / 2 * 96 / 1820;  // half a 105 mm wall, module 1820
    for (const double pxPerUnit : {2.0, 1.0, 0.6, 0.45, 0.3})
        for (const int d : {0, 10}) {
            Canvas c(400, 400);
            c.Scale(0, 0, 400 / pxPerUnit, 400 / pxPerUnit);
            Canvas::Recorder rec(c);
            const double lx = 300, ly = 300;
            shared::SuujiGeometry g;
            g.band = band;
            shared::SuujiDsp(c, lx * 10, ly * 10, d, 910, g);  // 9100
            const bool upwards = d / 10 == 1;
            int foot = -(1 << 20);
            for (const CanvasCall& call : rec.calls())
                for (size_t i = 0; i + 1 < call.args.size(); i += 2)
                    foot = std::max(foot, upwards ? c.PixelX(call.args[i]) : c.PixelY(call.args[i + 1]));
            const int bandEdge = upwards ? c.PixelX(lx - band) : c.PixelY(ly - band);
            EXPECT_GE(bandEdge - foot, 3) << pxPerUnit << " px per unit, d " << d;
        }
}

}  // namespace
