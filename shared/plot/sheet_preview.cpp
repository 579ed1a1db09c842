#include "shared/plot/sheet_preview.h"

#include "platform/canvas.h"

namespace shared::plot {

namespace {
// Pixels from a frame's corner to its name's top-left: the line, then one clear pixel.
constexpr int NameInset = 2;
}  // namespace

void DrawSheetPreview(platform::Canvas& c, const std::vector<SheetFrame>& frames) {
    c.Cls();
    c.SetDrawMode(platform::draw_mode::CopyPen);
    for (const SheetFrame& f : frames) {
        c.BoxF(f.x, f.y, f.x + f.w, f.y + f.h, platform::RGB(102, 162, 210));
        c.Box(f.x, f.y, f.x + f.w, f.y + f.h, platform::QBColor(0));
    }
    // The names over every frame: a frame laid over another (moved into the
    // plot area where no free place was left) does not hide its name.
    for (const SheetFrame& f : frames) {
        c.SetFontSize(9);
        c.SetFontName(QStringLiteral("ＭＳ ゴシック"));
        // The name stands inside its frame, a clear pixel from the top and
        // left lines: printed on them, its top row and first column merge
        // into the lines and "平面1F" loses the top of its strokes.
        c.SetCurrentX(c.FromPxX(c.PixelX(f.x) + NameInset));
        c.SetCurrentY(c.FromPxY(c.PixelY(f.y) + NameInset));
        c.SetForeColor(platform::QBColor(0));
        c.Print(f.name);
    }
    c.SetDrawStyle(platform::draw_style::Dot);
    const double L = 130, T = 60, W = 420, H = 295;
    const platform::Color grey = platform::RGB(204, 204, 204);
    c.Line(L, T + H / 2, L + W, T + H / 2, grey);
    c.Line(L + W / 2, T, L + W / 2, T + H, grey);
    c.Line(L, T + H / 4, L + 3 * W / 4, T + H / 4, grey);
    c.Line(L + 3 * W / 4, T + H / 4, L + 3 * W / 4, T + H, grey);
    c.SetDrawStyle(platform::draw_style::Solid);
}

void DrawSheetCross(platform::Canvas& c, float x, float y, const SheetBand& b) {
    c.Line(130, y, 550, y, platform::QBColor(12));
    c.Line(x, 60, x, 355, platform::QBColor(12));
    if (b.band) c.Box(x - b.left, y - b.up, x + b.right, y + b.down, platform::QBColor(4));
}

void SheetCursor::erase(platform::Canvas& c) const {
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    if (shown == 1) DrawSheetCross(c, x, y, band);
    shown = 0;
    c.SetDrawMode(platform::draw_mode::CopyPen);
}

void SheetCursor::follow(platform::Canvas& c, float px, float py) const {
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    if (shown == 1) DrawSheetCross(c, x, y, band);
    x = px;
    y = py;
    DrawSheetCross(c, x, y, band);
    shown = 1;
    c.SetDrawMode(platform::draw_mode::CopyPen);
}

}  // namespace shared::plot
