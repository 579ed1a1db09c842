// Pointer input on the plan canvas: snapping, cross-hair, rubber bands, the
// collection of a pick's points and its hand-off, prompts and read-outs.
#include "design/drawing_window/form_sakuz.h"

#include "base/numbers.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"

#include <cmath>
#include <cstdlib>

namespace design {

namespace {

constexpr int CrossColor = 12;  // light red
constexpr int BandColor = 4;    // red
// Highest point number a pick may hold. Points are numbered from 1, so the code here uses x[1] to
// x[20] and never entry 0.
constexpr int MaxPoints = 20;

// Compares without a tolerance. That works because the points of a pick are copied from CursorPos,
// so a pointer back on the same grid position gives equal numbers.
bool AtCursor(float x, float y) { return x == CursorPos.x && y == CursorPos.y; }

// The first point of a pick: the cursor becomes point 1 and the pick moves to step 1.
void TakeFirstPoint(PickRecord& p) {
    p.x[1] = CursorPos.x;
    p.y[1] = CursorPos.y;
    p.pickStep = 1;
}

}  // namespace

// ---- Snapping, prompt and read-outs ------------------------------------------------------

int FormSakuz::CurrentPitch() {
    // The zoom region is picked on the 48-unit grid, whatever the pitch box holds.
    if (PickState.subCommand == ZoomSubCommand) return 48;
    switch (SnapPitch) {
        case 0: return 48;
        case 1: return 24;
        case 2: return 12;
        case 3: return 8;
        case 4: return 4;
        // Box index 5 gives 2 units; 6 and above give 0, which Snap takes as no snapping.
        default: return SnapPitch < 6 ? 2 : 0;
    }
}

// Adding pitch - 1 before the whole-number division moves a coordinate up to the next grid line
// unless it is on one already. With origin -976 and pitch 48, v = -970 gives (6 + 47) / 48 = 1 and
// so -928, while v = -928 gives 95 / 48 = 1 and stays. The division cuts towards zero, so a point
// a little left of or above the origin lands on the origin.
double FormSakuz::Snap(double v, double origin, int pitch) {
    if (pitch <= 0) return v;
    const long long q = static_cast<long long>(std::nearbyint(v - origin + pitch - 1)) / pitch;
    return origin + static_cast<double>(pitch) * static_cast<double>(q);
}

// Elevation prompts serve mode 6 too when DrawingKind is 9. A mode without a case writes nothing,
// so the prompt line keeps the text it had.
void FormSakuz::BuildPrompt() {
    switch (EditMode) {
        case 0: CallPrompt(PromptProc::HeimMsg); break;
        case 1: CallPrompt(PromptProc::HeyaMsg); break;
        case 2: CallPrompt(PromptProc::TateguMsg); break;
        case 3: CallPrompt(PromptProc::KigoMsg); break;
        case 4: CallPrompt(PromptProc::YaneMsg); break;
        case 5: CallPrompt(PromptProc::RituMsg); break;
        case 6: CallPrompt(DrawingKind == 9 ? PromptProc::RituMsg : PromptProc::TenkMsg); break;
        case 8: CallPrompt(PromptProc::TyoMsg); break;
        case 9: CallPrompt(PromptProc::NaiMsg); break;
        case 11: CallPrompt(PromptProc::SikiMsg); break;
        case 12: CallPrompt(PromptProc::HaiMsg); break;
        case 20:
        case 21: CallPrompt(PromptProc::DetMsg); break;
        default: break;
    }
}

void FormSakuz::Readouts(QString& x, QString& y, QString& t) {
    double dx, dy, dt;
    if (PickState.pickStep == 0) {
        dx = CursorPos.x;
        dy = CursorPos.y;
        dt = 0;
    } else {
        // From step 1 on, the distances are taken from point 1, also when the pick already has
        // more points.
        dx = std::fabs(PickState.x[1] - CursorPos.x);
        dy = std::fabs(PickState.y[1] - CursorPos.y);
        dt = std::trunc(std::sqrt(dx * dx + dy * dy));
    }
    // ModuleSize is spread over 96 canvas units. The direct distance was cut to whole units before
    // this scaling: with dx = dy = 48 it is 67, not 67.9, and a ModuleSize of 960 shows 480, 480
    // and 670.
    const double mm = ModuleSize / 96.0;
    const QString mask = QStringLiteral("#####0");
    x = base::Format(mm * dx, mask);
    y = base::Format(mm * dy, mask);
    t = base::Format(mm * dt, mask);
}

// ---- Not-xor figures -----------------------------------------------------------------------

void FormSakuz::showCross() {
    const platform::Canvas& c = canvas();
    const double SL = c.ScaleLeft(), ST = c.ScaleTop();
    const float X = CursorPos.x, Y = CursorPos.y;
    std::vector<Figure> figures{{Figure::Line, SL, Y, SL + c.ScaleWidth(), Y, CrossColor},
                                {Figure::Line, X, ST, X, ST + c.ScaleHeight(), CrossColor}};
    // In style 5 the entries 1 and 2 are not picked points but the reach of the footprint to the
    // left and top and to the right and bottom of the cursor. They must be set before the pointer
    // moves.
    if (PickState.pickStyle == 5) {
        const auto& p = PickState;
        figures.push_back({Figure::Box, X - p.x[1], Y - p.y[1], X + p.x[2], Y + p.y[2], BandColor});
    }
    drawFigures(figures);
    cross_ = std::move(figures);
}

void FormSakuz::showBand() {
    // Draws from the current CursorPos and pick step, so both must be up to date before the call.
    // The figures are kept in band_ because drawing the same ones again in not-xor mode is what
    // takes them off.
    auto& p = PickState;
    const int step = p.pickStep;
    if (step <= 0) return;
    const float X = CursorPos.x, Y = CursorPos.y;
    std::vector<Figure> figures;
    // A band of no length is not drawn (it would only flip the pixel under
    // the cursor).
    auto line = [&](float x1, float y1) {
        if (x1 != X || y1 != Y) figures.push_back({Figure::Line, x1, y1, X, Y, BandColor});
    };
    switch (p.pickStyle) {
        case 1: line(p.x[1], p.y[1]); break;
        case 2:
            // A box with only a width or only a height is still drawn; just the one without both
            // is left out.
            if (p.x[1] != X || p.y[1] != Y) figures.push_back({Figure::Box, p.x[1], p.y[1], X, Y, BandColor});
            break;
        case 3:
            line(p.x[1], p.y[1]);
            // With two points fixed, the band shows both open sides of the triangle.
            if (step == 2) line(p.x[2], p.y[2]);
            break;
        case 4:
            // The radius is the larger of the two axis distances, not the true distance: 30 across
            // and 40 down give 40. It is stored in x[2], so for style 4 a mouse move changes the
            // pick record and not only the picture.
            p.x[2] = std::fabs(X - p.x[1]);
            p.y[2] = std::fabs(Y - p.y[1]);
            if (p.x[2] < p.y[2]) p.x[2] = p.y[2];
            if (p.x[2] > 0) figures.push_back({Figure::Circle, p.x[1], p.y[1], p.x[2], 0, BandColor});
            break;
        case 6:
            if (step <= MaxPoints) line(p.x[step], p.y[step]);
            break;
        default: break;
    }
    drawFigures(figures);
    band_ = std::move(figures);
}

// ---- Mouse move -------------------------------------------------------------------------------

void FormSakuz::Picture3_MouseMove(int, int, double x, double y) {
    // While a procedure is busy the pointer must neither draw on the canvas nor move CursorPos.
    if (platform::IsBusy()) return;
    if (platform::CurrentPointer() != platform::Pointer::Default) platform::SetPointer(platform::Pointer::Default);

    MDIHForm* main = MainForm();
    if (PickState.subCommand == ZoomSubCommand) {
        const QString text = QStringLiteral("◎拡大表示領域の") +
                             (PickState.pickStep == 0 ? QStringLiteral("始") : QStringLiteral("終")) +
                             QStringLiteral("点を指示して下さい。");
        if (main) main->SetPrompt(text);
        // The zoom prompt is not the mode's own, so the cache stays empty and the first move after
        // the zoom tool builds the mode's prompt again.
        PromptCache.clear();
    } else if (EditMode == 11) {
        // The site plan writes its prompt on every move, so that a tool chosen
        // on its palette shows its own prompt as soon as the pointer is back.
        BuildPrompt();
    } else if (PromptCache.isEmpty()) {
        BuildPrompt();
        // A filled cache spares later moves the rebuilding. Picture3_MouseDown empties it, since a
        // click may change the pick step and with it the prompt.
        if (main) PromptCache = main->Prompt();
    }

    platform::Canvas& c = canvas();
    // Not-xor drawing undoes itself when repeated. The mode is not set back at the end of the
    // move; Croff returns the canvas to copy mode before a drawing procedure runs.
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    // Take off what the last move drew.
    if (CrossHairShown == 1) eraseFigures(cross_);
    cross_.clear();
    eraseFigures(band_);

    const int pitch = CurrentPitch();
    // The snapped position is what the whole pick works with. It must be set before showCross and
    // showBand, which read it.
    CursorPos.x = static_cast<float>(Snap(x, c.ScaleLeft(), pitch));
    CursorPos.y = static_cast<float>(Snap(y, c.ScaleTop(), pitch));

    showCross();
    showBand();

    if (main) {
        QString rx, ry, rt;
        Readouts(rx, ry, rt);
        main->SetReadout(2, rx);
        main->SetReadout(3, ry);
        main->SetReadout(4, rt);
    }
    CrossHairShown = 1;
}

// ---- Croff ----------------------------------------------------------------------------------------

void FormSakuz::Croff() {
    platform::Canvas& c = canvas();
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    // All figures are taken off in not-xor mode by drawing them a second time, each from its own
    // list, so this does not depend on where CursorPos is by now.
    if (CrossHairShown == 1) eraseFigures(cross_);
    cross_.clear();
    CrossHairShown = 0;
    eraseFigures(band_);
    eraseFigures(segments_);
    auto& p = PickState;
    if (p.pickStyle == 7 && p.pickStep > 2) {
        // The input procedure's polyline: its segments from the third point on.
        const int last = std::min<int>(p.pickStep, MaxPoints);
        // Drawing each side again removes it: pick step 4 gives 1-2, 2-3 and 3-4. The cap keeps i
        // + 1 within the 20 points.
        for (int i = 1; i < last; ++i)
            c.Line(p.x[i], p.y[i], p.x[i + 1], p.y[i + 1], platform::QBColor(BandColor));
    }
    // Only the step is reset; the points and CursorPos stay, and the procedures called after Croff
    // read the pick from them. Styles 6 and 7 keep the step because it is their number of points.
    if (p.pickStyle != 6 && p.pickStyle != 7) p.pickStep = 0;
    c.SetDrawMode(platform::draw_mode::CopyPen);
}

// ---- Mouse down --------------------------------------------------------------------------------------

void FormSakuz::Picture3_MouseDown(int button, int, double, double) {
    // The click's own coordinates are ignored: the point taken is CursorPos, as snapped by the
    // last mouse move.
    if (platform::IsBusy()) return;
    if (button == 1) {
        leftClick();
    } else if (PickState.pickStep > 0) {
        platform::Beep();
        Croff();
    }
    PromptCache.clear();
}

void FormSakuz::leftClick() {
    switch (PickState.pickStyle) {
        case 0:
        case 5:
        case 7:
            // Croff comes first, so that the drawing procedure starts in copy mode on a canvas
            // without the cross-hair, which it would otherwise paint over.
            Croff();
            ClickDisp();
            break;
        case 1:
        case 2:
        case 4: twoPointClick(); break;
        case 3: threePointClick(); break;
        case 6: polylineClick(); break;
        default: break;
    }
}

void FormSakuz::twoPointClick() {
    auto& p = PickState;
    if (p.pickStep == 0) {
        TakeFirstPoint(p);
        return;
    }
    const bool sameX = CursorPos.x == p.x[1], sameY = CursorPos.y == p.y[1];
    // The interior perspective's eye and direction: its own step tells the
    // user why a direction at the eye is taken again.
    const bool interiorEye = EditMode == 9 && p.subCommand == 3;
    // A second point on the first is refused except for two tools that accept it: sub-command 17
    // of mode 3 and the interior perspective.
    if (sameX && sameY && !(EditMode == 3 && p.subCommand == 17) && !interiorEye) {
        platform::Beep();
        return;
    }
    if ((sameX || sameY) && EditMode == 1 && p.subCommand >= 0 && p.subCommand <= 18) {
        platform::Beep();  // a room region needs a width and a height
        return;
    }
    // The first point stays in the pick record and the second is CursorPos; neither is copied to
    // entry 2 here.
    Croff();
    if (p.subCommand == 60) {
        BmpSaku();
    } else if (p.subCommand == ZoomSubCommand) {
        ZoomWin(*this);
        // After a zoom the pitch box goes to index 1, which is 24 units; without a main window the
        // variable is set directly.
        if (MDIHForm* main = MainForm())
            main->SetSnapPitchBox(1);
        else
            SnapPitch = 1;
    } else {
        ClickDisp();
        // Croff has already set step 0. It is set again so that the next click starts a new pick,
        // whatever step the drawing procedure left.
        PickState.pickStep = 0;
    }
}

void FormSakuz::threePointClick() {
    auto& p = PickState;
    if (p.pickStep == 0) {
        TakeFirstPoint(p);
        return;
    }
    if (p.pickStep == 1) {
        if (AtCursor(p.x[1], p.y[1])) {
            platform::Beep();
            return;
        }
        p.x[2] = CursorPos.x;
        p.y[2] = CursorPos.y;
        p.pickStep = 2;
        // The fixed side, in the canvas's current mode.
        std::vector<Figure> side{{Figure::Line, p.x[1], p.y[1], p.x[2], p.y[2], BandColor}};
        drawFigures(side);
        // Kept apart from band_, which every mouse move takes off; this side stays until Croff.
        segments_.insert(segments_.end(), side.begin(), side.end());
        return;
    }
    if (AtCursor(p.x[1], p.y[1]) || AtCursor(p.x[2], p.y[2])) {
        platform::Beep();
        return;
    }
    if (EditMode == 1 && p.subCommand >= 0 && p.subCommand <= 18) {
        // Refuses three points on one vertical or one horizontal line, such as x = 48, 48, 48.
        // Only the room sub-commands 0 to 18 are tested.
        const bool lineX = CursorPos.x == p.x[1] && CursorPos.x == p.x[2];
        const bool lineY = CursorPos.y == p.y[1] && CursorPos.y == p.y[2];
        if (lineX || lineY) {
            platform::Beep();  // a degenerate triangle
            return;
        }
    }
    Croff();
    ClickDisp();
}

void FormSakuz::roofVertexSnap() {
    const std::vector<QPoint> vertices = RoofVertices();
    const float X = CursorPos.x, Y = CursorPos.y;
    int best = -1;
    double bestDistance = 0;
    const int count = std::min<int>(static_cast<int>(vertices.size()), 100);
    for (int i = 0; i < count; ++i) {
        // Vertices come in tenths of a unit, so (1050, 960) is the point (105, 96). With the
        // cursor at (100, 100) it lies within 8 units on both axes, at a distance of 6.4. The
        // nearest such vertex wins, and the first one among equals.
        const double vx = vertices[i].x() / 10.0, vy = vertices[i].y() / 10.0;
        if (vx < X - 8 || vx > X + 8 || vy < Y - 8 || vy > Y + 8) continue;
        const double d = std::hypot(vx - X, vy - Y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        if (d == 0) break;
    }
    if (best < 0) return;
    // The band moves to the vertex; the cross-hair goes off.
    platform::Canvas& c = canvas();
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    if (CrossHairShown == 1) eraseFigures(cross_);
    cross_.clear();
    CrossHairShown = 0;
    eraseFigures(band_);
    CursorPos.x = static_cast<float>(vertices[best].x() / 10.0);
    CursorPos.y = static_cast<float>(vertices[best].y() / 10.0);
    // Draws the band again to the vertex, still in not-xor mode. polylineClick then turns exactly
    // this band into a side, so the side ends on the vertex and not on the grid point.
    showBand();
}

void FormSakuz::polylineClick() {
    auto& p = PickState;
    if (EditMode == 4) roofVertexSnap();
    if (p.pickStep <= 0) {
        TakeFirstPoint(p);
        return;
    }
    const int step = std::min<int>(p.pickStep, MaxPoints);
    if (AtCursor(p.x[step], p.y[step]) || step >= MaxPoints) {
        // A repeated point, or no room for another one.
        platform::Beep();
        return;
    }
    p.pickStep = static_cast<int16_t>(step + 1);
    p.x[step + 1] = CursorPos.x;
    p.y[step + 1] = CursorPos.y;
    // The band to the new point stays on the canvas as a side.
    segments_.insert(segments_.end(), band_.begin(), band_.end());
    // The figures now belong to segments_. Left in band_ as well, the next mouse move would take
    // the new side off again.
    band_.clear();
    // A click on point 1 closes the polyline, and the closing point is counted: three corners and
    // the return give step 4 with point 4 equal to point 1. Croff keeps that step for style 6, so
    // ClickDisp still finds the number of points.
    if (p.pickStep >= 3 && p.x[p.pickStep] == p.x[1] && p.y[p.pickStep] == p.y[1]) {
        Croff();
        ClickDisp();
    }
}

}  // namespace design
