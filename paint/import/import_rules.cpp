// The shared rules of the drawing readers.
#include "paint/import/import_rules.h"

#include "platform/canvas.h"

#include <cfloat>
#include <cmath>

namespace paint {

namespace {

// A float rounded a half to the even neighbour (the default rounding mode).
int WholeFloat(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// The layer's width is tried first. For 1000 x 600 the height becomes 707, which covers 600. For
// 1000 x 800 it would fall short, so the height stays 800 and the width grows to 1131.
QSize ImportWorkSize(const QSize& layer) {
    const float wl = static_cast<float>(layer.width());
    const float hl = static_cast<float>(layer.height());
    float w = wl;
    float h = wl / 1.414f;
    if (hl > h) {
        h = hl;
        w = hl * 1.414f;
    }
    return {WholeFloat(w), WholeFloat(h)};
}

QPoint ImportSourceOffset(const QSize& work, const QSize& layer) {
    return {WholeFloat(static_cast<float>(work.width() - layer.width()) / 2.0f),
            WholeFloat(static_cast<float>(work.height() - layer.height()) / 2.0f)};
}

JwPaper JwPaperSize(double code, bool present) {
    // The code is the row number. A code such as 2.5 equals no row and falls through to the
    // default paper, which has the size of row 4.
    static constexpr float table[5][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
    if (present)
        for (int i = 0; i < 5; ++i)
            if (code == i) return {table[i][0], table[i][1]};
    return {};
}

bool WholeDegrees(double degrees, int& out) {
    // The limit keeps the value well inside the range of llrint. On false, out is left unset.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 2.0e9) return false;
    const long long whole = std::llrint(degrees);  // a half to the even neighbour
    long long r = whole % 360;
    // The remainder keeps the sign of the number: -90.5 rounds to -90, stays -90 after the
    // division and becomes 270 here.
    if (r < 0) r += 360;
    out = static_cast<int>(r);
    return true;
}

double AngleRadians(int degrees) { return degrees == 0 ? 0.0 : degrees / 180.0 * 3.14159; }

bool IsJwcFile(const QString& path) { return path.right(4).compare(QStringLiteral(".jwc"), Qt::CaseInsensitive) == 0; }

// ---- ImportDrawer ------------------------------------------------------------------

ImportDrawer::ImportDrawer(ImportTarget& target) : target_(target), surface_(target.Surface()) {}

double ImportDrawer::Checked(double v) {
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) throw ImportFailure{};
    return v;
}

void ImportDrawer::SetScale(double xa, double ya, double xb, double yb, Fit fit) {
    // The corners may come in any order; sorting them here keeps a mirrored rectangle from giving
    // a negative size.
    double left = Checked(std::min(xa, xb)), right = Checked(std::max(xa, xb));
    double top = Checked(std::max(ya, yb)), bottom = Checked(std::min(ya, yb));
    double w = right - left, h = top - bottom;
    if (fit == OneScale && std::isfinite(w) && std::isfinite(h) && (w > 0 || h > 0)) {
        const double W = surface_.WidthPx(), H = surface_.HeightPx();
        // A flat drawing (all on one line) takes the other side's scale.
        if (!(w > 0)) w = h * W / H, left -= w / 2, right = left + w;
        if (!(h > 0)) h = w * H / W, bottom -= h / 2, top = bottom + h;
        // The smaller scale lets the whole drawing fit. On 1000 x 707 pixels a 100 x 100 drawing
        // has 10 and 7.07, so 7.07 wins and each side grows by about 20.7 units.
        const double sx = W / w, sy = H / h, s = std::min(sx, sy);
        if (w * (sx - s) >= 1.0) {
            const double grow = (W / s - w) / 2;
            left -= grow, right += grow;
        } else if (h * (sy - s) >= 1.0) {
            const double grow = (H / s - h) / 2;
            bottom -= grow, top += grow;
        }
        // Taken again from the moved edges, so that the check below sees the final size.
        w = right - left, h = top - bottom;
    }
    // The surface would ignore such a scale silently: refuse it here.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) throw ImportFailure{};
    surface_.Scale(left, top, right, bottom);
}

// Set before every figure, so drawing does not depend on what the surface was last left with.
void ImportDrawer::pen() {
    surface_.SetDrawMode(platform::draw_mode::CopyPen);
    surface_.SetDrawStyle(platform::draw_style::Solid);
    surface_.SetDrawWidth(1);
    surface_.SetFillStyle(platform::fill_style::Transparent);
    surface_.SetForeColor(0x000000);
}

void ImportDrawer::Line(double x1, double y1, double x2, double y2) {
    // All four are checked before anything is drawn, so a bad coordinate leaves no trace of its
    // line.
    for (double v : {x1, y1, x2, y2}) Checked(v);
    pen();
    surface_.Line(x1, y1, x2, y2);
    surface_.PSet(x2, y2);
}

void ImportDrawer::Ellipse(double cx, double cy, double r, double aspect) {
    for (double v : {cx, cy, r, aspect}) Checked(v);
    pen();
    surface_.Circle(cx, cy, r, platform::UseForeColor, aspect);
}

void ImportDrawer::Arc(double cx, double cy, double r, double startDeg, double endDeg, double aspect) {
    for (double v : {cx, cy, r, aspect}) Checked(v);
    int a = 0, b = 0;
    if (!WholeDegrees(startDeg, a) || !WholeDegrees(endDeg, b)) throw ImportFailure{};
    // Compared after rounding: 0 and 360 are equal here, and so are 10.2 and 10.4. Ends of 350 and
    // 370 become 350 and 10, an arc through 0.
    if (a == b) {
        Ellipse(cx, cy, r, aspect);
        return;
    }
    pen();
    // Both angles are 0 .. 359, never negative: no radius is drawn.
    surface_.Arc(cx, cy, r, platform::UseForeColor, AngleRadians(a), AngleRadians(b), aspect);
}

void ImportDrawer::Step() {
    // Counted before it is reported, so the first element shows as 1. The import window runs
    // events in ShowCount, which is why readers ask Cancelled() after a step.
    ++count_;
    target_.ShowCount(count_);
}

}  // namespace paint
