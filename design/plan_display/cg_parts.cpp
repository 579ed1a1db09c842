// CG parts on the plan: panels, columns and triangles as coloured outlines,
// a 3-D DXF model as its plan picture laid over the canvas with white
// transparent, or a lettered frame when the picture cannot be shown.
#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <cmath>

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/imaging/imaging.h"
#include "shared/sk_primitives.h"

namespace design {

// Two entry points at the end, one for normal display and one for highlighting, pass a part number
// through Show, which sets the canvas, pointer and window state and undoes most of it on leaving.
// DrawPart then reads the part's row for CurrentFloor and picks a shape by its kind: line work
// goes out directly or through Band, while a DXF model goes through Model. Model has CGBmpPaint
// compose the picture on a copy of the canvas image and paints that copy back, or falls back to
// lettering. PlanSwitches.cgPaletteActive decides how much of this appears. The check below limits
// which picture files may be loaded.
bool CgPictureAllowed(const QString& picture) {
    return base::IsInsideFolder(picture, ProgramFolder()) || base::IsInsideFolder(picture, FolderList(1));
}

namespace {

inline int R(double v) { return base::CInt(v); }

// Takes canvas units, while SkLine is given ten times as much. DrawPart has already divided the
// table values by 10 and rounded them, so a stored 1234 becomes 123 and is passed on as 1230.
void Line(platform::Canvas& cv, double x1, double y1, double x2, double y2, int c) {
    shared::SkLine(cv, x1 * 10, y1 * 10, x2 * 10, y2 * 10, c);
}

struct PartColours {
    int panelBand = 13, columnBand = 11, flatBand = 12, axis = 11, triangle = 12, median = 11;
};

// Band of width w (mm) along P1-P2; diagonals for the upright kinds, the
// axis for the flat ones.
void Band(platform::Canvas& cv, int x1, int y1, int x2, int y2, float w, int colour, bool diagonals,
          int axisColour) {
    // Half the band width in canvas units, where one module is 96 units. With module 1820 and w =
    // 120 this is 3.16 + 0.1 = 3.26, so an upright band reaches 3 units to each side.
    const float h = static_cast<float>(96.0 / ModuleSize * w / 2 + 0.1);
    int ox, oy;
    // Coinciding end points also take this branch, which keeps the division by L below from
    // meeting a zero length.
    if (x1 == x2) {
        ox = R(h);
        oy = 0;
    } else if (y1 == y2) {
        ox = 0;
        oy = R(h);
    } else {
        // The offset is the axis direction turned by a right angle and scaled to h. From (0,0) to
        // (30,40), L is 50 and the offset is h times (-0.8, 0.6).
        const double L = std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1));
        ox = R(h * (y1 - y2) / L);
        oy = R(h * (x2 - x1) / L);
    }
    Line(cv, x1 - ox, y1 - oy, x2 - ox, y2 - oy, colour);
    Line(cv, x2 - ox, y2 - oy, x2 + ox, y2 + oy, colour);
    Line(cv, x2 + ox, y2 + oy, x1 + ox, y1 + oy, colour);
    Line(cv, x1 + ox, y1 + oy, x1 - ox, y1 - oy, colour);
    if (diagonals) {
        Line(cv, x1 - ox, y1 - oy, x2 + ox, y2 + oy, colour);
        Line(cv, x2 - ox, y2 - oy, x1 + ox, y1 + oy, colour);
    } else {
        Line(cv, x1, y1, x2, y2, axisColour);
    }
}

// The lettering "DXF" across a footprint whose picture is missing.
void DxfLettering(platform::Canvas& cv, int x1, int y1, int x2, int y2, int r, int colour) {
    int u, c;
    // The word is ten units u long and four high. If the footprint is too narrow for that, u comes
    // from the narrow side instead: 200 by 100 gives u = 20, but 200 by 50 gives u = 10. Any turn
    // other than 0 to 3 draws nothing, so u and c are never used unset.
    if (r == 0 || r == 2) {
        u = R((x2 - x1) / 10.0);
        if (y2 - y1 < 4 * u) u = R((y2 - y1) / 5.0);
        c = R((y1 + y2) / 2.0);
    } else if (r == 1 || r == 3) {
        u = R((y2 - y1) / 10.0);
        if (x2 - x1 < 4 * u) u = R((x2 - x1) / 5.0);
        c = R((x1 + x2) / 2.0);
    } else {
        return;
    }
    // Each stroke is s, t to s, t: s runs along the word from 1 to 9, leaving a unit free at both
    // ends, and t runs across it from -2 to 2 about the centre line.
    static const int strokes[11][4] = {{1, -2, 1, 2}, {1, -2, 2, -2}, {1, 2, 2, 2},  {2, -2, 3, -1},
                                       {2, 2, 3, 1},  {3, -1, 3, 1},  {4, -2, 6, 2}, {4, 2, 6, -2},
                                       {7, -2, 9, -2}, {7, 0, 8, 0},  {7, -2, 7, 2}};
    auto place = [&](int s, int t, int& px, int& py) {
        switch (r) {
            case 0: px = x1 + s * u; py = c + t * u; break;
            case 1: px = c + t * u; py = y1 + (10 - s) * u; break;
            case 2: px = x1 + (10 - s) * u; py = c - t * u; break;
            default: px = c - t * u; py = y1 + s * u; break;
        }
    };
    for (const auto& k : strokes) {
        int ax, ay, bx, by;
        place(k[0], k[1], ax, ay);
        place(k[2], k[3], bx, by);
        Line(cv, ax, ay, bx, by, colour);
    }
}

// Loads, turns and scales the picture and lays its non-white pixels over
// `copy` (the canvas image) with its top-left corner at P1. True = failed.
bool CGBmpPaint(platform::Canvas& cv, QImage& copy, const QString& picture, int x1, int y1, int x2, int y2,
                int r) {
    // Whatever path the ".CGK" file stored, a picture outside the suite's
    // folders counts as missing.
    if (!CgPictureAllowed(picture)) return true;
    // Only a base::RunError becomes the failed result here; other exceptions pass through to the
    // caller.
    try {
        QCoreApplication::processEvents();
        QImage pic;
        if (!platform::imaging::Load24(picture, pic)) return true;
        // The sheet is as large as the canvas image, so a region found on it can be used on `copy`
        // at the same position without conversion.
        QImage overlay(copy.size(), QImage::Format_RGB32);
        overlay.fill(platform::imaging::White);
        const int dx = cv.PixelX(x1), dy = cv.PixelY(y1);
        if (r == 1)
            pic = platform::imaging::Rotate(pic, 27000, true);
        else if (r == 2)
            pic = platform::imaging::Rotate(pic, 18000, false);
        else if (r == 3)
            pic = platform::imaging::Rotate(pic, 9000, true);
        // The picture is fitted after turning, because a quarter turn exchanges its width and
        // height.
        const QSize box(cv.PixelX(x2) - dx, cv.PixelY(y2) - dy);
        const QSize target = platform::imaging::FitInside(pic.size(), box);
        if (!target.isEmpty()) {
            const QImage scaled = platform::imaging::Resized(pic, target);
            QPainter paste(&overlay);
            paste.drawImage(QPoint(dx, dy), scaled);
        }
        // Transfer: the non-white pixels of the sheet replace the canvas pixels.
        const QRect region = platform::imaging::RegionNotOfColour(overlay, platform::imaging::White);
        // An empty target or an all-white picture leaves nothing to transfer, yet still counts as
        // success, so no lettering appears.
        if (!region.isEmpty())
            platform::imaging::CombineTransparent(copy, region.topLeft(), overlay.copy(region),
                                                  platform::imaging::White);
        return false;
    } catch (const base::RunError&) {
        return true;
    }
}

// Swaps the last three letters for "bmp", so "A.DXF" becomes "A.bmp". Only the all-capital and
// all-small endings match; any other name gives an empty string, and Model then draws nothing at
// all, not even the frame.
QString PictureOf(const QString& dxf) {
    if (!dxf.endsWith(QLatin1String(".DXF")) && !dxf.endsWith(QLatin1String(".dxf"))) return {};
    return base::ResolveStoredPath(dxf.left(dxf.size() - 3) + QStringLiteral("bmp"));
}

void Model(platform::Canvas& cv, int part, int x1, int y1, int x2, int y2, float f5, int frameColour,
           int missingColour) {
    // Field 5 holds the turn in its ten-thousands: 20000 gives 2, and the integer division drops
    // the rest.
    const int r = static_cast<int>(base::CLng(f5) / 10000);
    const QString picture = PictureOf(CgPartNames(CurrentFloor, part));
    if (picture.isEmpty()) return;
    if (frameColour >= 0) shared::SkBox(cv, x1 * 10.0, y1 * 10.0, x2 * 10.0, y2 * 10.0, frameColour);
    // The copy must be taken after the frame is drawn, since painting it back replaces the canvas
    // content and would otherwise wipe the frame out.
    QImage copy = cv.image().copy();
    const bool failed = CGBmpPaint(cv, copy, picture, x1, y1, x2, y2, r);
    if (!failed) {
        cv.PaintPicture(copy, cv.ScaleLeft(), cv.ScaleTop());
    } else if (PlanSwitches.cgPaletteActive == 1) {
        shared::SkBox(cv, x1 * 10.0, y1 * 10.0, x2 * 10.0, y2 * 10.0, missingColour);
        DxfLettering(cv, x1, y1, x2, y2, r, missingColour);
    }
}

void DrawPart(platform::Canvas& cv, int part, bool highlight) {
    const int floor = CurrentFloor;
    auto F = [&](int k) { return CgPartTable(k, floor, part); };
    const int kind = base::CInt(F(9));
    const bool all = PlanSwitches.cgPaletteActive == 1;
    // Without the palette only DXF models are drawn, for the highlight call too.
    if (!all && kind != 7) return;
    const int x1 = R(F(1) / 10.0), y1 = R(F(2) / 10.0), x2 = R(F(3) / 10.0), y2 = R(F(4) / 10.0);
    PartColours pc;
    if (highlight) pc = {10, 10, 10, 10, 10, 10};
    switch (kind) {
        case 1: case 3: Band(cv, x1, y1, x2, y2, F(10), pc.panelBand, true, 0); break;
        case 5: case 6: Band(cv, x1, y1, x2, y2, F(10), pc.columnBand, true, 0); break;
        // The flat kinds take their width from field 5, where the upright kinds use field 10 and a
        // model keeps its turn.
        case 2: case 4: Band(cv, x1, y1, x2, y2, F(5), pc.flatBand, false, pc.axis); break;
        case 7: Model(cv, part, x1, y1, x2, y2, F(5), highlight ? 10 : -1, 1); break;
        case 8: {
            const int x3 = R(F(7) / 10.0), y3 = R(F(8) / 10.0);
            Line(cv, x1, y1, x2, y2, pc.triangle);
            Line(cv, x2, y2, x3, y3, pc.triangle);
            Line(cv, x1, y1, x3, y3, pc.triangle);
            // The median runs from the middle of the first side to the third corner.
            Line(cv, (x1 + x2) / 2.0, (y1 + y2) / 2.0, x3, y3, pc.median);
            break;
        }
        default: break;
    }
}

// Hourglass, drawing window disabled and copy mode around one part.
void Show(platform::Canvas& cv, int part, bool highlight) {
    MDIHForm* main = MainForm();
    if (main && !highlight) main->SetPrompt(QStringLiteral("*** CG記号を表示中 ***"));
    const platform::Pointer pointer = platform::CurrentPointer();
    platform::SetPointer(platform::Pointer::Hourglass);
    QWidget* window = FindWindow(QStringLiteral("FormSakuz"));
    if (window) window->setEnabled(false);
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    if (highlight) cv.SetDrawWidth(3);
    // The destructor restores the state even if DrawPart throws. The line width goes back to 1 and
    // the window is enabled whatever they were before; the draw mode stays at CopyPen.
    struct Restore {
        platform::Canvas& cv;
        platform::Pointer pointer;
        QWidget* window;
        MDIHForm* main;
        bool highlight;
        ~Restore() {
            if (highlight) cv.SetDrawWidth(1);
            platform::SetPointer(pointer);
            if (window) window->setEnabled(true);
            if (main) main->SetPrompt(QString());
        }
    } restore{cv, pointer, window, main, highlight};
    DrawPart(cv, part, highlight);
}

}  // namespace

void CGPartDsp(platform::Canvas& cv, int part) {
    // With the palette off, parts are shown only in edit mode 3 with the 3-D DXF switch on, and
    // DrawPart then lets just kind 7 through.
    if (PlanSwitches.cgPaletteActive == 0 && !(EditMode == 3 && PlanSwitches.show3dDxf)) return;
    Show(cv, part, false);
}

void CGPartDsp2(platform::Canvas& cv, int part) { Show(cv, part, true); }

}  // namespace design
