/*
 * Turns a text list into texture specs and draws a spec as an RGB picture. ParseList checks the
 * list line by line and gives either all specs or one error. Render wraps one spec in Params,
 * seeds an Rng from it and hands both to the painter of its kind; door and window pictures go on
 * through Fitting to Leaf and its helpers. The painters share that one Rng, so adding or moving a
 * random draw changes what is drawn after it. They take size, kind and style as already checked by
 * ParseList.
 */
#include "tools/texgen/texgen.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace texgen {

namespace {

// ParseList accepts these names and Render has a branch for each; a name added here alone would
// come out as a plain white picture.
const QStringList kKinds = {"siding", "spray", "brick", "stone", "rooftile", "gravel", "grass", "concrete",
                            "tatami", "wood",  "tile",  "cloth", "fitting",  "gate"};
// The values ParseList allows for "style" and "styles". Leaf has a branch for each; a name added
// here alone would leave a flat rectangle in the leaf colour.
const QStringList kStyles = {"flush", "panel", "classic", "glass", "shoji", "yukimi", "fusuma", "closet",
                             "louvre", "lattice", "slats", "window", "shutter"};

bool PowerSide(int v) { return v == 64 || v == 128 || v == 256; }

// A small deterministic generator, seeded from the path and the seed value.
class Rng {
public:
    // Hashes the path character by character, then mixes in the seed, so two files with equal
    // parameters get different grain and renaming a file changes its picture. A missing or
    // unreadable seed counts as 0 and leaves the path's hash as it is.
    explicit Rng(const TextureSpec& s) {
        std::uint64_t h = 1469598103934665603ull;
        for (QChar c : s.path) h = (h ^ c.unicode()) * 1099511628211ull;
        h ^= std::uint64_t(s.params.value("seed", "0").toInt()) * 0x9E3779B97F4A7C15ull;
        // The xorshift in next() maps 0 to 0, so a zero state would give zeros forever.
        state_ = h ? h : 1;
    }
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Drops the lowest 11 bits and returns the next 32.
        return std::uint32_t(state_ >> 11);
    }
    // Both ends are included: range(-4, 4) has 9 outcomes. When hi is not above lo it returns lo
    // without advancing the generator, so such a call does not shift later draws.
    int range(int lo, int hi) { return hi <= lo ? lo : lo + int(next() % std::uint32_t(hi - lo + 1)); }
    // 24 random bits over 2^24, so 0 can occur but 1 cannot.
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }

private:
    std::uint64_t state_;
};

// A typed view of the spec's key=value texts. It holds a reference, so the spec must outlive it.
// The fallback serves only for an absent key: a number that is present but unreadable becomes 0,
// which is why painters put lower bounds on sizes they divide by or step with.
struct Params {
    const TextureSpec& s;
    QColor color(const char* key, const char* fallback) const { return QColor(s.params.value(key, fallback)); }
    int num(const char* key, int fallback) const { return s.params.value(key, QString::number(fallback)).toInt(); }
    QString text(const char* key, const char* fallback) const { return s.params.value(key, fallback); }
};

// Adds the same amount to all three channels and clamps them: #f0ece0 with +30 gives 255, 255,
// 254, so very pale colours lose some of their tint.
QColor Shade(const QColor& c, int delta) {
    return QColor(std::clamp(c.red() + delta, 0, 255), std::clamp(c.green() + delta, 0, 255),
                  std::clamp(c.blue() + delta, 0, 255));
}

// Grains the picture with one random shift per pixel, equal in all channels, so brightness changes
// rather than hue. The cast to QRgb needs a 32-bit image, as Render makes. An amount of 0 or less
// draws no random numbers.
void Speckle(QImage& img, Rng& rng, int amount) {
    if (amount <= 0) return;
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int d = rng.range(-amount, amount);
            row[x] = Shade(QColor(row[x]), d).rgb();
        }
    }
}

// ---- Materials ----------------------------------------------------------------

void Siding(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#d8d0c0"), line = p.color("line", "#8a8070");
    // The bound keeps the step positive: a pitch of 0 would divide by zero below and never end the
    // loop. The max() calls on sizes in the other painters serve likewise.
    const int pitch = std::max(4, p.num("pitch", 16));
    QPainter g(&img);
    for (int y = 0; y < img.height(); y += pitch) {
        // Each board darkens downwards: with pitch 16 the shift runs from 0 to -22 (-15 * 24 /
        // 16), and the last row is then covered by the line colour.
        for (int k = 0; k < pitch; ++k) g.setPen(Shade(base, -k * 24 / pitch)), g.drawLine(0, y + k, img.width() - 1, y + k);
        g.setPen(line);
        g.drawLine(0, y + pitch - 1, img.width() - 1, y + pitch - 1);
    }
    // Works as a switch, not a count. Joints alternate between a quarter and three quarters of the
    // width, at x 32 and 96 for a width of 128, in the pen left from the loop above.
    const int joints = p.num("joints", 0);
    for (int y = 0; joints > 0 && y < img.height(); y += pitch) {
        const int x = (y / pitch % 2) * img.width() / 2 + img.width() / 4;
        g.drawLine(x, y, x, y + pitch - 1);
    }
    // Speckle writes the pixel rows directly, so the painter is finished with the image first.
    g.end();
    Speckle(img, rng, p.num("var", 4));
}

void Spray(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#e8e0d0");
    img.fill(base);
    QPainter g(&img);
    // One blob per 12 pixels, 1365 for 128x128, enough to overlap heavily.
    const int blobs = img.width() * img.height() / 12;
    const int amp = p.num("var", 14);
    for (int i = 0; i < blobs; ++i) {
        const int r = rng.range(1, p.num("grain", 3));
        g.setPen(Qt::NoPen);
        // The range leans to the dark side: -14 to 7 for the default 14.
        g.setBrush(Shade(base, rng.range(-amp, amp / 2)));
        g.drawEllipse(QPoint(rng.range(0, img.width() - 1), rng.range(0, img.height() - 1)), r, r);
    }
    g.end();
    Speckle(img, rng, 3);
}

void Brick(QImage& img, const Params& p, Rng& rng, bool stone) {
    const QColor base = p.color("base", "#a05030"), joint = p.color("line", "#c8c0b0");
    const int bw = std::max(4, p.num("bw", 32)), bh = std::max(4, p.num("bh", 16)), jw = std::max(1, p.num("joint", 2));
    const int amp = p.num("var", 20);
    img.fill(joint);
    QPainter g(&img);
    g.setPen(Qt::NoPen);
    int row = 0;
    for (int y = 0; y < img.height(); y += bh, ++row) {
        // Bricks shift by half a width on odd rows; stones start at a random offset. Both may
        // begin left of the picture so that no gap is left at the edge.
        int x = stone ? -rng.range(0, bw / 2) : (row % 2 ? -bw / 2 : 0);
        while (x < img.width()) {
            // Stone widths vary from two thirds to one and a half of bw, 21 to 48 for 32.
            const int w = stone ? rng.range(bw * 2 / 3, bw * 3 / 2) : bw;
            const QColor c = Shade(base, rng.range(-amp, amp));
            g.setBrush(c);
            // The joint is the fill showing through: jw pixels at the left and top plus one at the
            // right and bottom, so joint=2 gives 3 pixels between bricks.
            g.drawRect(x + jw, y + jw, w - jw - 1, bh - jw - 1);
            g.setBrush(Shade(c, 18));
            g.drawRect(x + jw, y + jw, w - jw - 1, std::max(1, (bh - jw) / 5));
            x += w;
        }
    }
    g.end();
    Speckle(img, rng, p.num("grain", 6));
}

void RoofTile(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#505860"), line = p.color("line", "#202428");
    const int bw = std::max(8, p.num("bw", 32)), bh = std::max(8, p.num("bh", 32));
    QPainter g(&img);
    int row = 0;
    for (int y = 0; y < img.height(); y += bh, ++row) {
        for (int x = (row % 2) ? -bw / 2 : 0; x < img.width(); x += bw) {
            const QColor c = Shade(base, rng.range(-8, 8));
            for (int k = 0; k < bh; ++k) {  // light at the top, darker towards the lower edge
                // For bh 32 the shift falls from 20 in the first row to -22 in the last.
                g.setPen(Shade(c, 20 - k * 44 / bh));
                g.drawLine(x, y + k, x + bw - 1, y + k);
            }
            g.setPen(Shade(c, 30));  // the rounded crown of the tile
            // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
            // ellipse. For bh 32 it spans about rows 10 to 26, inside the tile.
            g.drawArc(x + 2, y + bh / 3, bw - 4, bh, 0, 180 * 16);
            g.setPen(line);
            g.drawLine(x, y + bh - 1, x + bw - 1, y + bh - 1);
            g.drawLine(x, y, x, y + bh - 1);
        }
    }
    g.end();
    Speckle(img, rng, 3);
}

void Gravel(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#8c8880");
    // The darker ground stays visible between the stones.
    img.fill(Shade(base, -30));
    QPainter g(&img);
    g.setPen(Qt::NoPen);
    const int stones = img.width() * img.height() / 10;
    const int size = std::max(2, p.num("grain", 4));
    for (int i = 0; i < stones; ++i) {
        g.setBrush(Shade(base, rng.range(-40, 40)));
        // Positions start at -2 so that stones are also cut by the left and top edges.
        g.drawEllipse(rng.range(-2, img.width()), rng.range(-2, img.height()), rng.range(2, size), rng.range(2, size));
    }
}

void Grass(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#4c8030");
    img.fill(Shade(base, -25));
    QPainter g(&img);
    const int blades = img.width() * img.height() / 3;
    for (int i = 0; i < blades; ++i) {
        const int x = rng.range(0, img.width() - 1), y = rng.range(0, img.height() - 1);
        g.setPen(Shade(base, rng.range(-30, 35)));
        // The blade grows upwards from its foot at (x, y), 2 to 5 pixels high and leaning by at
        // most one; the painter clips what passes the top.
        g.drawLine(x, y, x + rng.range(-1, 1), y - rng.range(2, 5));
    }
}

void Concrete(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#b0aca4");
    img.fill(base);
    // Grained before the pits and joints are drawn, so those keep their flat shade.
    Speckle(img, rng, p.num("var", 10));
    QPainter g(&img);
    g.setPen(Qt::NoPen);
    for (int i = 0; i < img.width() * img.height() / 200; ++i) {
        // The minus sign turns the range into a darkening of 25 to 50.
        g.setBrush(Shade(base, -rng.range(25, 50)));
        g.drawEllipse(rng.range(0, img.width()), rng.range(0, img.height()), rng.range(1, 3), rng.range(1, 3));
    }
    // Here "joint" is the spacing of the lines in pixels; in Brick and Tile the same key is their
    // thickness.
    const int joint = p.num("joint", 0);  // saw-cut joints, when asked
    if (joint > 0) {
        g.setPen(Shade(base, -45));
        for (int v = 0; v < img.width(); v += joint) g.drawLine(v, 0, v, img.height() - 1);
        for (int v = 0; v < img.height(); v += joint) g.drawLine(0, v, img.width() - 1, v);
    }
}

void Tatami(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#b8b870"), border = p.color("accent", "#203828");
    QPainter g(&img);
    for (int y = 0; y < img.height(); ++y) {  // the woven rush, row by row
        g.setPen(Shade(base, (y % 3 == 0) ? -22 : (y % 3 == 1 ? 6 : -4)));
        g.drawLine(0, y, img.width() - 1, y);
    }
    g.setPen(Shade(base, -30));
    for (int x = 0; x < img.width(); x += 8) g.drawLine(x, 0, x, img.height() - 1);
    // "border" is the height of the band, a twelfth of the picture by default (10 of 128); its
    // colour comes from "accent".
    const int b = p.num("border", img.height() / 12);
    g.setPen(Qt::NoPen);
    g.setBrush(border);
    g.drawRect(0, 0, img.width(), b);
    g.drawRect(0, img.height() - b, img.width(), b);
    g.end();
    Speckle(img, rng, 4);
}

void Wood(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#b08050"), line = p.color("line", "#704820");
    const int bw = std::max(8, p.num("bw", 32));
    const bool vertical = p.text("dir", "h") == "v";
    // The painter works in board coordinates, a across the boards and l along them, and swaps them
    // to x and y only when a pixel is set.
    const int along = vertical ? img.height() : img.width(), across = vertical ? img.width() : img.height();
    std::vector<QColor> boards;
    std::vector<double> phase;
    // The extra entry covers a last board that is cut off: 128 across with bw 48 needs boards 0 to
    // 2, and 128 / 48 is 2. With an even fit it goes unused but still takes its random numbers.
    for (int k = 0; k <= across / bw; ++k) boards.push_back(Shade(base, rng.range(-22, 22))), phase.push_back(rng.unit() * 6.28);
    const double waves = p.num("grain", 6);
    for (int a = 0; a < across; ++a) {
        const int board = a / bw;
        for (int l = 0; l < along; ++l) {
            // The inner sine makes one turn over the full length, so the grain meets itself where
            // the picture repeats along the boards. The phase sets each board's grain apart from
            // its neighbours'.
            const double v = std::sin((a % bw) * 0.9 + waves * std::sin(l * 6.283 / along + phase[board]));
            QColor c = Shade(boards[board], int(v * 14));
            if (a % bw == 0) c = line;
            const int x = vertical ? a : l, y = vertical ? l : a;
            img.setPixel(x, y, c.rgb());
        }
    }
    const int stagger = p.num("ends", 1);  // board ends, staggered board by board
    if (stagger) {
        for (int board = 0; board * bw < across; ++board) {
            // The remainder keeps the end on the board: board 3 with a random 30 at length 128
            // gives (111 + 30) % 128 = 13.
            const int at = (board * 37 + rng.range(0, along / 2)) % along;
            for (int a = board * bw; a < std::min(across, board * bw + bw); ++a)
                img.setPixel(vertical ? a : at, vertical ? at : a, line.rgb());
        }
    }
}

void Tile(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#e0dcd0"), joint = p.color("line", "#a09c90");
    // Without "alt" the second colour is whatever base is, so the chequer disappears. The
    // temporary byte array lives until the call returns, long enough for color() to read it.
    const QColor alt = p.color("alt", p.text("base", "#e0dcd0").toLatin1().constData());
    const int t = std::max(4, p.num("bw", 32)), jw = std::max(1, p.num("joint", 2));
    img.fill(joint);
    QPainter g(&img);
    g.setPen(Qt::NoPen);
    for (int y = 0, r = 0; y < img.height(); y += t, ++r)
        for (int x = 0, c = 0; x < img.width(); x += t, ++c) {
            const QColor col = Shade((r + c) % 2 ? alt : base, rng.range(-6, 6));
            g.setBrush(col);
            // The grout gap is formed as in Brick, jw plus one pixel.
            g.drawRect(x + jw, y + jw, t - jw - 1, t - jw - 1);
            g.setBrush(Shade(col, 14));
            g.drawRect(x + jw + 2, y + jw + 2, (t - jw) / 3, (t - jw) / 3);
        }
    g.end();
    Speckle(img, rng, p.num("var", 3));
}

void Cloth(QImage& img, const Params& p, Rng& rng) {
    const QColor base = p.color("base", "#f0ece0");
    const int weave = std::max(2, p.num("weave", 4));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Cells of weave x weave pixels alternate like a chessboard: the raised ones get a
            // dark left edge, the others a dark top edge, which suggests crossing threads.
            const bool over = ((x / weave) + (y / weave)) % 2 == 0;
            img.setPixel(x, y, Shade(base, over ? ((x % weave) == 0 ? -10 : 3) : ((y % weave) == 0 ? -10 : -3)).rgb());
        }
    const QString motif = p.text("motif", "");
    // A motif other than dot or diamond is drawn as a short dash. This painter ends with the
    // block, before Speckle writes the rows.
    if (!motif.isEmpty()) {  // a faint printed figure
        QPainter g(&img);
        g.setPen(Shade(base, -18));
        // Four figures across; the smallest accepted width, 64, still gives a step of 16, so the
        // loops advance.
        const int step = img.width() / 4;
        for (int y = step / 2; y < img.height(); y += step)
            for (int x = step / 2; x < img.width(); x += step)
                if (motif == "dot") g.drawEllipse(QPoint(x, y), 2, 2);
                else if (motif == "diamond") g.drawPolygon(QPolygon({QPoint(x, y - 5), QPoint(x + 5, y), QPoint(x, y + 5), QPoint(x - 5, y)}));
                else g.drawLine(x - 4, y, x + 4, y);
    }
    Speckle(img, rng, p.num("var", 3));
}

// ---- Fittings -----------------------------------------------------------------

void Bevel(QPainter& g, const QRect& r, const QColor& c, int w) {
    // Paints the four edge bands and leaves the face to the caller. The dark bands come last and
    // so take the shared corners.
    g.setPen(Qt::NoPen);
    g.setBrush(Shade(c, 30));
    g.drawRect(r.left(), r.top(), r.width(), w);
    g.drawRect(r.left(), r.top(), w, r.height());
    g.setBrush(Shade(c, -35));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to make the band w rows
    // high; right() works the same way.
    g.drawRect(r.left(), r.bottom() - w + 1, r.width(), w);
    g.drawRect(r.right() - w + 1, r.top(), w, r.height());
}

void Glass(QPainter& g, const QRect& r, const QColor& glass) {
    g.setPen(Qt::NoPen);
    g.setBrush(glass);
    g.drawRect(r);
    // This pen is still set on return. Code that fills rectangles afterwards has to turn it off,
    // as Grid, Bevel and Leaf do first.
    g.setPen(Shade(glass, 40));  // a reflection stroke
    g.drawLine(r.left() + r.width() / 5, r.bottom() - r.height() / 4, r.left() + r.width() * 2 / 3, r.top() + r.height() / 6);
    g.drawLine(r.left() + r.width() / 3, r.bottom() - r.height() / 6, r.left() + r.width() * 4 / 5, r.top() + r.height() / 3);
}

void Grid(QPainter& g, const QRect& r, const QColor& bar, int cols, int rows, int w) {
    // cols and rows count cells, so one bar fewer is drawn and 1 draws none. With width 96, 3
    // columns and w 2 the bars start at 31 and 63. The outer frame is the caller's.
    g.setPen(Qt::NoPen);
    g.setBrush(bar);
    for (int c = 1; c < cols; ++c) g.drawRect(r.left() + r.width() * c / cols - w / 2, r.top(), w, r.height());
    for (int k = 1; k < rows; ++k) g.drawRect(r.left(), r.top() + r.height() * k / rows - w / 2, r.width(), w);
}

void Handle(QPainter& g, const QRect& leaf, const QString& side, const QColor& c) {
    if (side == "none") return;
    g.setPen(Shade(c, -60));
    g.setBrush(c);
    const int y = leaf.top() + leaf.height() * 11 / 20;
    if (side == "pull") {  // a sunk pull of a sliding leaf
        const int x = leaf.left() + std::max(3, leaf.width() / 10);
        g.drawRect(x, y - leaf.height() / 20, std::max(2, leaf.width() / 24), leaf.height() / 10);
        return;
    }
    // Any side other than "none", "pull" and "left" is treated as right. The lever below points
    // from the knob towards the middle of the leaf.
    const int x = side == "left" ? leaf.left() + std::max(4, leaf.width() / 8) : leaf.right() - std::max(4, leaf.width() / 8);
    g.drawEllipse(QPoint(x, y), std::max(2, leaf.width() / 28), std::max(2, leaf.width() / 28));
    g.drawRect(side == "left" ? x : x - leaf.width() / 7, y - 1, leaf.width() / 7, 3);
}

void Leaf(QPainter& g, const QRect& r, const Params& p, const QString& style, Rng& rng, int index) {
    const QColor leaf = p.color("leaf", "#c8a878"), frame = p.color("frame", "#705030");
    const QColor glass = p.color("glass", "#7898b0"), paper = p.color("paper", "#f4f0e4");
    const int fw = std::max(2, r.width() / 16);
    g.setPen(Qt::NoPen);
    // The leaf colour is the ground for all styles; framed ones paint over it.
    g.setBrush(leaf);
    g.drawRect(r);
    if (style == "flush" || style == "closet") {
        Bevel(g, r, leaf, 2);
        if (style == "closet") {  // folding leaves: a crease down the middle
            g.setPen(Shade(leaf, -50));
            g.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
        }
        const int lights = p.num("lights", 0);  // narrow glazed slits
        // Spreads the slits evenly: 3 lights in a leaf 240 high start at 30, 90 and 150 from its
        // top and are 20 high.
        for (int k = 0; k < lights; ++k)
            Glass(g, QRect(r.center().x() - r.width() / 10, r.top() + r.height() * (2 * k + 1) / (2 * lights + 2), r.width() / 5,
                           r.height() / (3 * lights + 3)), glass);
    } else if (style == "panel" || style == "classic") {
        const int panels = std::max(1, p.num("panels", style == "classic" ? 3 : 2));
        const int cols = style == "classic" ? 2 : 1;
        const QRect inner = r.adjusted(fw * 2, fw * 2, -fw * 2, -fw * 2);
        for (int c = 0; c < cols; ++c)
            for (int k = 0; k < panels; ++k) {
                // Half of fw is left free on each side, so neighbouring panels stand about fw
                // apart.
                QRect pr(inner.left() + inner.width() * c / cols + fw / 2, inner.top() + inner.height() * k / panels + fw / 2,
                         inner.width() / cols - fw, inner.height() / panels - fw);
                if (p.num("glasstop", 0) && k == 0) Glass(g, pr, glass);
                else Bevel(g, pr, Shade(leaf, -12), std::max(2, fw / 2));
            }
        Bevel(g, r, leaf, 2);
    } else if (style == "glass" || style == "window") {
        Bevel(g, r, frame, std::max(2, fw / 2));
        g.setBrush(frame);
        g.drawRect(r);
        const QRect pane = r.adjusted(fw, fw, -fw, -fw);
        Glass(g, pane, glass);
        const int bars = p.num("bars", 0);
        // "bars" is the number of panes across and, unless "rows" is given, also down: bars=2
        // makes one cross.
        if (bars) Grid(g, pane, frame, bars, p.num("rows", bars), std::max(2, fw / 2));
        const int lattice = p.num("lattice", 0);  // bars in front of the glass
        if (lattice) Grid(g, pane, Shade(frame, 40), lattice, 1, std::max(2, fw / 2));
    } else if (style == "shoji" || style == "yukimi") {
        g.setBrush(frame);
        g.drawRect(r);
        const QRect inner = r.adjusted(fw, fw, -fw, -fw);
        g.setBrush(paper);
        g.drawRect(inner);
        // The pane is drawn before the grid so that the bars run across it.
        if (style == "yukimi") Glass(g, QRect(inner.left(), inner.top() + inner.height() * 5 / 8, inner.width(), inner.height() / 4), glass);
        Grid(g, inner, frame, p.num("cols", 3), p.num("rows", 8), 2);
        g.setBrush(Shade(frame, -20));
        g.drawRect(r.left(), r.bottom() - inner.height() / 9, r.width(), inner.height() / 9);  // the kick board
    } else if (style == "fusuma") {
        g.setBrush(paper);
        g.drawRect(r);
        g.setPen(Shade(paper, -25));  // the printed pattern of the paper
        const int step = std::max(6, r.width() / 6);
        // y / step grows by one per row, so alternate rows of arcs shift by half a step.
        for (int y = r.top() + step / 2; y < r.bottom(); y += step)
            for (int x = r.left() + ((y / step) % 2) * step / 2 + step / 4; x < r.right(); x += step)
                g.drawArc(x, y, step / 2, step / 3, 0, 180 * 16);
        g.setPen(Qt::NoPen);
        g.setBrush(frame);
        g.drawRect(r.left(), r.top(), r.width(), 3);
        g.drawRect(r.left(), r.bottom() - 2, r.width(), 3);
        g.drawRect(r.left(), r.top(), 3, r.height());
        g.drawRect(r.right() - 2, r.top(), 3, r.height());
        g.setBrush(QColor("#302820"));  // the round pull
        // Even leaves have the pull at the right and odd ones at the left, so leaves 0 and 1 have
        // theirs near the edge where they meet.
        g.drawEllipse(QPoint(index % 2 ? r.left() + r.width() / 7 : r.right() - r.width() / 7, r.top() + r.height() / 2),
                      std::max(2, r.width() / 20), std::max(3, r.width() / 14));
        if (p.num("gold", 0)) {
            g.setBrush(QColor("#c8a040"));
            g.drawRect(r.adjusted(4, 4, -4, -4).left(), r.top() + 4, r.width() - 8, r.height() / 8);
        }
    } else if (style == "louvre") {
        g.setBrush(frame);
        g.drawRect(r);
        const QRect inner = r.adjusted(fw, fw, -fw, -fw);
        const int slat = std::max(3, p.num("slat", 6));
        for (int y = inner.top(); y < inner.bottom(); y += slat) {
            g.setBrush(Shade(leaf, 20));
            g.drawRect(inner.left(), y, inner.width(), slat / 2);
            g.setBrush(Shade(leaf, -40));
            g.drawRect(inner.left(), y + slat / 2, inner.width(), slat - slat / 2);
        }
    } else if (style == "lattice") {
        g.setBrush(p.color("back", "#384048"));
        g.drawRect(r);
        // One bar per 8 pixels by default. A leaf 96 wide gets 12 bars, each 5 wide, with the back
        // colour between them.
        const int bars = std::max(3, p.num("bars", r.width() / 8));
        for (int k = 0; k < bars; ++k) {
            // The one random draw in Leaf: for other styles the seed does not change the fitting.
            g.setBrush(Shade(leaf, rng.range(-6, 6)));
            g.drawRect(r.left() + r.width() * k / bars, r.top(), std::max(2, r.width() / bars * 2 / 3), r.height());
        }
        g.setBrush(frame);
        g.drawRect(r.left(), r.top(), r.width(), fw);
        g.drawRect(r.left(), r.bottom() - fw + 1, r.width(), fw);
    } else if (style == "slats" || style == "shutter") {
        const int slat = std::max(3, p.num("slat", style == "shutter" ? 5 : 16));
        for (int y = r.top(); y <= r.bottom(); y += slat) {
            g.setBrush(Shade(leaf, 12));
            // The slat fills all but its last row, which takes the dark line below.
            g.drawRect(r.left(), y, r.width(), slat - 1);
            g.setPen(Shade(leaf, -45));
            g.drawLine(r.left(), y + slat - 1, r.right(), y + slat - 1);
            g.setPen(Qt::NoPen);
        }
        if (p.num("window", 0)) Glass(g, QRect(r.left() + r.width() / 8, r.top() + r.height() / 3, r.width() * 3 / 4, slat * 2), glass);
    }
}

void Fitting(QImage& img, const Params& p, Rng& rng) {
    const QColor frame = p.color("frame", "#705030"), wall = p.color("wall", "#705030");
    img.fill(wall);
    QPainter g(&img);
    const int fw = std::max(2, p.num("fw", img.width() / 24));
    QRect opening = img.rect().adjusted(fw, fw, -fw, -fw);
    g.setPen(Qt::NoPen);
    g.setBrush(frame);
    g.drawRect(img.rect());
    const int transom = p.num("transom", 0);
    if (transom > 0) {  // a fixed light or a carved panel above the leaves
        const QRect t(opening.left(), opening.top(), opening.width(), transom);
        if (p.text("transomkind", "glass") == "glass") Glass(g, t, p.color("glass", "#7898b0"));
        else {
            g.setBrush(p.color("leaf", "#c8a878"));
            g.drawRect(t);
            Grid(g, t, frame, std::max(2, opening.width() / 12), 1, 2);
        }
        // Moves the top edge down while the bottom stays. In a picture 128 wide fw is 5, so
        // transom=40 fills rows 5 to 44, the frame shows in rows 45 to 49 and the leaves start at
        // row 50.
        opening.setTop(opening.top() + transom + fw);
    }
    const QString style = p.text("style", "flush");
    const int leaves = std::max(1, p.num("leaves", 1));
    const QString handle = p.text("handle", "right");
    for (int k = 0; k < leaves; ++k) {
        // Taking both edges from the full width stops rounding from adding up: 118 pixels in 4
        // leaves give widths 29, 30, 29, 30, and the last ends exactly at the opening.
        const QRect r(opening.left() + opening.width() * k / leaves, opening.top(),
                      opening.width() * (k + 1) / leaves - opening.width() * k / leaves, opening.height());
        // With several leaves the last column is left free for the stile line drawn below.
        const QRect leafRect = leaves > 1 ? r.adjusted(0, 0, -1, 0) : r;
        // Leaves of another style: "styles=a,b,..." names one per leaf.
        const QStringList styles = p.text("styles", "").split(',', Qt::SkipEmptyParts);
        // Leaves beyond the end of "styles" take the common style.
        Leaf(g, leafRect, p, k < styles.size() ? styles[k] : style, rng, k);
        QString side = handle;
        if (handle == "pair") side = k % 2 ? "left" : "right";
        if (handle == "pair" && leaves == 2) side = k == 0 ? "right" : "left";
        if (handle == "slide") side = "pull";
        Handle(g, leafRect, side, p.color("metal", "#c0c0b8"));
        if (leaves > 1) {  // the meeting stiles
            g.setPen(Shade(frame, -40));
            g.drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
    }
}

void Gate(QImage& img, const Params& p, Rng&) {
    // There is no Speckle in this painter: grain would shift the background away from pure white.
    img.fill(Qt::white);  // white is see-through in the scene
    QPainter g(&img);
    g.setPen(Qt::NoPen);
    const QColor bar = p.color("base", "#303438");
    const int bars = std::max(3, p.num("bars", 12));
    const int w = img.width(), h = img.height();
    g.setBrush(bar);
    g.drawRect(0, h / 8, w, h / 24 + 2);
    g.drawRect(0, h - h / 8, w, h / 24 + 2);
    // Bars take about a third of their spacing: 12 bars in 256 pixels are 7 wide, roughly 21
    // apart.
    for (int k = 0; k < bars; ++k) g.drawRect(w * k / bars + w / (bars * 3), h / 16, std::max(2, w / (bars * 3)), h - h / 8);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(bar, 2));
    // Rings sit on every second bar position, drawn without a brush so that their inside stays
    // white.
    for (int k = 0; k < bars; k += 2) g.drawEllipse(QPoint(w * k / bars + w / bars / 2, h / 2), w / (bars * 2), h / 10);
}

}  // namespace

// All or nothing: the first bad line fills error and empties specs, so callers test error before
// using them. Blank and comment lines are skipped but still counted in the line numbers.
ParseResult ParseList(const QString& text) {
    ParseResult out;
    QSet<QString> seen;
    const QStringList lines = text.split('\n');
    static const QRegularExpression size(QStringLiteral("^(\\d+)x(\\d+)$"));
    static const QRegularExpression colour(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    for (int n = 0; n < lines.size(); ++n) {
        // A # further along a line is kept, since colour values begin with it.
        const QString line = lines[n].trimmed().startsWith('#') ? QString() : lines[n];  // whole-line comments
        const QStringList f = line.simplified().split(' ', Qt::SkipEmptyParts);
        if (f.isEmpty()) continue;
        const auto fail = [&](const QString& why) {
            out.error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            out.specs.clear();
            return out;
        };
        if (f.size() < 3) return fail("expected: path WIDTHxHEIGHT kind [key=value ...]");
        TextureSpec s;
        s.line = n + 1;
        s.path = f[0];
        // The caller appends the path to its output folder, so absolute paths and ".." are
        // refused; the ending is compared with case.
        if (s.path.startsWith('/') || s.path.contains("..") || s.path.contains('\\') || !s.path.endsWith(".bmp"))
            return fail("the path must be relative, '/' separated and end in .bmp: " + s.path);
        // A second entry with the same path would overwrite the first picture.
        if (seen.contains(s.path)) return fail("listed twice: " + s.path);
        seen.insert(s.path);
        const auto m = size.match(f[1]);
        if (!m.hasMatch()) return fail("bad size: " + f[1]);
        s.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        // Also refuses a number too large for int, which toInt() turns into 0.
        if (!PowerSide(s.size.width()) || !PowerSide(s.size.height())) return fail("sides must be 64, 128 or 256: " + f[1]);
        s.kind = f[2];
        if (!kKinds.contains(s.kind)) return fail("unknown kind: " + s.kind);
        for (int i = 3; i < f.size(); ++i) {
            // Refuses a missing '=' and an empty key alike. The value may be empty or contain
            // further '=' signs.
            const int eq = f[i].indexOf('=');
            if (eq <= 0) return fail("expected key=value: " + f[i]);
            const QString key = f[i].left(eq), value = f[i].mid(eq + 1);
            // Six digits are required after #, so #fff is refused; values without # are not
            // checked as colours.
            if (value.startsWith('#') && !colour.match(value).hasMatch()) return fail("bad colour: " + value);
            if ((key == "style" || key == "styles"))
                for (const QString& st : value.split(','))
                    if (!kStyles.contains(st)) return fail("unknown style: " + st);
            // Unknown keys are stored without complaint, and a key given twice keeps its later
            // value.
            s.params.insert(key, value);
        }
        out.specs.push_back(s);
    }
    return out;
}

QImage Render(const TextureSpec& spec) {
    // Speckle relies on this 32-bit format. A new QImage holds undefined pixels, hence the fill
    // that follows.
    QImage img(spec.size, QImage::Format_RGB32);
    img.fill(Qt::white);
    const Params p{spec};
    // A new generator per picture, so a texture does not depend on its place in the list.
    Rng rng(spec);
    const QString& k = spec.kind;
    if (k == "siding") Siding(img, p, rng);
    else if (k == "spray") Spray(img, p, rng);
    else if (k == "brick") Brick(img, p, rng, false);
    else if (k == "stone") Brick(img, p, rng, true);
    else if (k == "rooftile") RoofTile(img, p, rng);
    else if (k == "gravel") Gravel(img, p, rng);
    else if (k == "grass") Grass(img, p, rng);
    else if (k == "concrete") Concrete(img, p, rng);
    else if (k == "tatami") Tatami(img, p, rng);
    else if (k == "wood") Wood(img, p, rng);
    else if (k == "tile") Tile(img, p, rng);
    else if (k == "cloth") Cloth(img, p, rng);
    else if (k == "fitting") Fitting(img, p, rng);
    else if (k == "gate") Gate(img, p, rng);
    return img;
}

}  // namespace texgen
