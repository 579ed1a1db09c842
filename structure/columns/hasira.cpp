#include "structure/columns/hasira.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/sk_primitives.h"
#include "structure/columns/fork_hasir2.h"
#include "structure/columns/hasira_table.h"
#include "structure/drawing_window/entry.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/k_primitives.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/master_data/master_files.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtWidgets/QLabel>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace structure {

namespace {

int R(double v) { return base::I16(static_cast<int>(std::nearbyint(v))); }

bool SpeciesPageTool(int tool) { return tool >= 21 && tool <= 36; }

// The label strokes of a grade on its 4 × 6 grid; -1 starts a new polyline.
const std::vector<std::pair<int, int>>& LabelStrokes(int grade) {
    static const std::vector<std::pair<int, int>> n = {{0, 6}, {0, 0}, {4, 6}, {4, 0}};
    static const std::vector<std::pair<int, int>> g2 = {{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6},
                                                        {1, 6}, {0, 5}, {0, 1}, {1, 0}};
    static const std::vector<std::pair<int, int>> g3 = {{1, 2}, {2, 0}, {2, 6}, {-1, -1}, {1, 6}, {3, 6}};
    static const std::vector<std::pair<int, int>> g4 = {{0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1},
                                                        {4, 3}, {0, 5}, {0, 6}, {4, 6}};
    static const std::vector<std::pair<int, int>> g5 = {{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {2, 3}, {-1, -1},
                                                        {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}};
    static const std::vector<std::pair<int, int>> g6 = {{4, 4}, {0, 4}, {0, 3}, {3, 0}, {3, 6}};
    static const std::vector<std::pair<int, int>> g9 = {{0, 0}, {4, 0}, {-1, -1}, {2, 0}, {2, 6}};
    static const std::vector<std::pair<int, int>> g10 = {{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5},
                                                         {1, 6}, {3, 6}, {4, 5}, {4, 3}, {2, 3}};
    static const std::vector<std::pair<int, int>> g11 = {{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3},
                                                         {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}};
    switch (grade) {
        case 2: return g2;
        case 3: return g3;
        case 4: return g4;
        case 5: return g5;
        case 6: return g6;
        case 9: return g9;
        case 10: return g10;
        case 11: return g11;
        default: return n;
    }
}

// The columns and rows of a grade label's grid, x / 10 - 3 + i × u and
// y / 10 - 6 + j × u with u = 10/6 canvas unit: 4u wide and 6u high, inside
// the box (x - 60, y - 80)-(x + 60, y + 60). `grown` is set where the box's
// outline must stand a pixel further out (in pixels: left, top, right,
// bottom of the outline).
struct LabelGrid {
    std::array<double, 5> x;
    std::array<double, 7> y;
    bool shown = true;
    bool grown = false;
    int box[4] = {0, 0, 0, 0};
};

// Puts the `n` + 1 lines of one axis of the grid, from pixel `from` to pixel
// `to`, on whole pixels spread evenly between them, so that each stroke is a
// clean line a pixel wide and no two lines of the grid fall on one pixel
// while the label has pixels for them. `lo` and `hi` are the box's outline
// on that axis: the label moves a pixel off the outline where the box has
// the pixel on the other side, else the outline moves a pixel out, so that
// a clear pixel stands between the two.
template <size_t N>
bool OnPixels(std::array<double, N>& at, int from, int to, int& lo, int& hi,
              double (platform::Canvas::*back)(double) const, const platform::Canvas& cv) {
    const int a = std::min(from, to), b = std::max(from, to);
    int shift = 0;
    if (a - lo < 2 && hi - b > 2) shift = 1;
    else if (hi - b < 2 && a - lo > 2) shift = -1;
    const int n = static_cast<int>(N) - 1;
    for (int k = 0; k <= n; ++k) {
        const int px = from + static_cast<int>(std::lround(k * (to - from) / double(n))) + shift;
        at[k] = (cv.*back)(px);
    }
    bool grown = false;
    if (a + shift - lo < 2) lo = a + shift - 2, grown = true;
    if (hi - (b + shift) < 2) hi = b + shift + 2, grown = true;
    return grown;
}

// The label's grid at the size the grid gives it. Where a grid step is under
// one and a half pixels (the whole plan in view), its columns and rows lie
// on whole pixels (OnPixels): drawn as they fall, the strokes of a letter
// five pixels wide merge with each other and with the box's outline.
LabelGrid GradeLabel(const platform::Canvas& cv, int x, int y) {
    const double u = 10.0 / 6.0, ox = x / 10.0 - 3, oy = y / 10.0 - 6;
    LabelGrid g;
    for (int i = 0; i <= 4; ++i) g.x[i] = ox + i * u;
    for (int j = 0; j <= 6; ++j) g.y[j] = oy + j * u;
    const double stepX = std::fabs(cv.ToPxX(ox + u) - cv.ToPxX(ox));
    const double stepY = std::fabs(cv.ToPxY(oy + u) - cv.ToPxY(oy));
    if (std::min(stepX, stepY) >= 1.5) return g;
    // A letter spread over fewer than six rows of pixels only shows as a
    // blot (the whole plan in view): the box alone.
    if (std::abs(cv.PixelY(g.y[6]) - cv.PixelY(g.y[0])) < 5) {
        g.shown = false;
        return g;
    }
    int& bl = g.box[0];
    int& bt = g.box[1];
    int& br = g.box[2];
    int& bb = g.box[3];
    bl = std::min(cv.PixelX(x / 10.0 - 6), cv.PixelX(x / 10.0 + 6));
    br = std::max(cv.PixelX(x / 10.0 - 6), cv.PixelX(x / 10.0 + 6));
    bt = std::min(cv.PixelY(y / 10.0 - 8), cv.PixelY(y / 10.0 + 6));
    bb = std::max(cv.PixelY(y / 10.0 - 8), cv.PixelY(y / 10.0 + 6));
    const bool wider = OnPixels(g.x, cv.PixelX(g.x[0]), cv.PixelX(g.x[4]), bl, br, &platform::Canvas::FromPxX, cv);
    const bool taller = OnPixels(g.y, cv.PixelY(g.y[0]), cv.PixelY(g.y[6]), bt, bb, &platform::Canvas::FromPxY, cv);
    g.grown = wider || taller;
    return g;
}

void LengthMark(platform::Canvas& cv, int x, int y, int k) {
    if (k >= 200) shared::SkBox(cv, x - 120, y - 120, x + 120, y + 120, 2);
    else if (k >= 100) CirDspK(cv, x, y, 12, 0);
}

// Draws record r with `draw`, keeping the pick step as the convention asks.
template <typename Draw>
void DrawOne(int r, Draw draw) {
    ForkSakuz* w = SakuzWindow();
    if (!w) return;
    const int16_t kept = StructToolCode.step;
    StructToolCode.step = base::I16(r);
    draw(w->canvas(), r);
    StructToolCode.step = kept;
}

void RedrawFloor() {
    if (ForkSakuz* w = SakuzWindow()) w->DspInit();
    HasiraReDsp();
}

void Dispatch(const ColumnDefaults& d) {
    const int tool = StructToolCode.code;
    const int f = CurrentFloor;
    if (tool == 99) return HasiraGen(d);
    if (tool == 18) {
        std::array<QString, 11> names;
        for (int k = 1; k <= 10; ++k) names[k] = StructStringTable(k + 1);
        WriteQuantityList(HasiraList(names));
        return;
    }
    const int X = R(PickCursor.x * 10.0), Y = R(PickCursor.y * 10.0);
    if (tool >= 0 && tool <= 12) {
        const PlaceResult r = HasiraPlace(f, tool, X, Y, d);
        if (r.noPartner) return platform::Beep();
        if (r.stored) DrawOne(r.stored, HasiraDraw);
        RedrawFloor();
        platform::Beep();
    } else if (tool == 13) {
        EntryText.clear();
        MojinInK();
        if (EntryText.isEmpty()) return;
        for (int r : HasiraText(f, EntryText, X, Y)) DrawOne(r, HasiraDraw);
    } else if (tool == 14 || tool == 15) {
        int beeps;
        if (tool == 14) {
            beeps = HasiraDeletePoint(f, X, Y);
        } else {
            int X1 = R(PickPointList.x[1] * 10.0), Y1 = R(PickPointList.y[1] * 10.0), X2 = X, Y2 = Y;
            if (X2 < X1) std::swap(X1, X2);
            if (Y2 < Y1) std::swap(Y1, Y2);
            beeps = HasiraDeleteWindow(f, X1, Y1, X2, Y2);
        }
        for (int i = 0; i < beeps; ++i) platform::Beep();
        RedrawFloor();
    } else if (SpeciesPageTool(tool)) {
        platform::Beep();
        if (const int r = HasiraSetClass(f, tool, X, Y)) DrawOne(r, HasiraMarkDsp);
    }
}

}  // namespace

int SpeciesColour(int c) {
    static const int rgb[11][3] = {{255, 255, 255}, {15, 10, 226},  {181, 172, 225}, {92, 236, 248},
                                   {7, 171, 184},   {254, 34, 10},  {254, 145, 133}, {228, 170, 16},
                                   {247, 215, 132}, {218, 12, 202}, {153, 9, 142}};
    if (c == 11) c = 0;
    if (c < 0 || c > 10) throw base::RunError(9);
    return platform::RGB(rgb[c][0], rgb[c][1], rgb[c][2]);
}

void HasiraDraw(platform::Canvas& cv, int r) {
    const int f = CurrentFloor;
    const int x = ColumnTable(f, 1, r), y = ColumnTable(f, 2, r), k = ColumnTable(f, 3, r);
    base::Trap trap;
    if (k == 13) {
        trap.step([&] {
            int16_t mx = base::I16(x), my = base::I16(y);
            shared::MojiView view;
            view.zoomScale = ZoomScale;
            view.drawCell = true;
            shared::MojiDsp(cv, mx, my, 0, ColumnTable(f, 5, r), 0, view);
        });
        return;
    }
    trap.step([&] { LengthMark(cv, x, y, k); });
    const int g = k % 100;
    if (g == 7 || g == 8) {
        const int w = g == 7 ? 60 : 30, h = g == 7 ? 30 : 60;
        trap.step([&] {
            shared::SkBoxF(cv, x - w, y - h, x + w, y + h, 13);
            shared::SkBox(cv, x - w, y - h, x + w, y + h, 0);
        });
        return;
    }
    trap.step([&] {
        shared::SkBoxF(cv, x - 60, y - 80, x + 60, y + 60, 11);
        shared::SkBox(cv, x - 60, y - 80, x + 60, y + 60, 0);
        const LabelGrid grid = GradeLabel(cv, x, y);
        if (!grid.shown) return;
        if (grid.grown) {
            // The box a pixel wider or taller, where its outline would touch the label.
            const double l = cv.FromPxX(grid.box[0]), t = cv.FromPxY(grid.box[1]);
            const double r = cv.FromPxX(grid.box[2]), b = cv.FromPxY(grid.box[3]);
            cv.BoxF(l, t, r, b, platform::QBColor(11));
            cv.Box(l, t, r, b, platform::QBColor(0));
        }
        const platform::Color black = platform::QBColor(0);
        bool start = true;
        for (const auto& [i, j] : LabelStrokes(g)) {
            if (i < 0) {
                start = true;
                continue;
            }
            const double px = grid.x[i], py = grid.y[j];
            if (start) cv.Line(px, py, px, py, black);
            else cv.LineTo(px, py, black);
            start = false;
        }
    });
}

void HasiraMarkDsp(platform::Canvas& cv, int r) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int f = CurrentFloor;
    const int x = ColumnTable(f, 1, r), y = ColumnTable(f, 2, r), k = ColumnTable(f, 3, r);
    const int c = ColumnTable(f, 4, r), z = ColumnTable(f, 5, r);
    base::Trap trap;
    trap.step([&] { LengthMark(cv, x, y, k); });
    const int g = k % 100;
    const int w = g == 7 ? 6 : g == 8 ? 3 : 6, h = g == 7 ? 3 : 6;
    trap.step([&] { cv.BoxF(x / 10.0 - w, y / 10.0 - h, x / 10.0 + w, y / 10.0 + h, SpeciesColour(c)); });
    trap.step([&] { shared::SkBox(cv, x - 10 * w, y - 10 * h, x + 10 * w, y + 10 * h, 0); });
    if (g == 7 || g == 8) return;
    trap.step([&] { shared::SkBox(cv, x - 100, y - 100, x + 90, y + 90, z < 2 ? 15 : z + 8); });
}

void HasiraMarkReDsp() {
    ForkSakuz* w = SakuzWindow();
    if (!w) return;
    const int16_t kept = StructToolCode.step;
    w->DspInit();
    w->canvas().SetDrawMode(platform::draw_mode::CopyPen);
    const int f = CurrentFloor;
    for (int r = 1; r <= ColumnCount(f) - 1; ++r) {
        const int g = ColumnTable(f, 3, r) % 100;
        if (g < 1 || g > 8) continue;
        StructToolCode.step = base::I16(r);
        HasiraMarkDsp(w->canvas(), r);
    }
    StructToolCode.step = kept;
}

void HasiraReDsp() {
    // The drawing-name box names the floor shown, in the mark view of the
    // species page too (its floor moves come through here).
    if (MDIKForm* main = MainForm())
        main->Label2[5]->setText(QStringLiteral(" ") + QString::number(CurrentFloor) + QStringLiteral("階 柱伏図"));
    const int tool = StructToolCode.code;
    if (SpeciesPageTool(tool) || (tool == 88 && SpeciesPageTool(PickSave.tool.code))) return HasiraMarkReDsp();
    ForkSakuz* w = SakuzWindow();
    if (!w) return;
    w->canvas().SetDrawMode(platform::draw_mode::CopyPen);
    const int16_t kept = StructToolCode.step;
    const int f = CurrentFloor;
    base::Trap trap;
    for (int r = 1; r <= ColumnCount(f) - 1; ++r) {
        if (ColumnTable(f, 3, r) <= 0) continue;
        StructToolCode.step = base::I16(r);
        if (!trap.step([&] { HasiraDraw(w->canvas(), r); })) break;
    }
    StructToolCode.step = kept;
}

QString HasiraPromptText(int tool) {
    const QString phrase = tool == 13   ? QStringLiteral("表示する位置の左側の下端")
                           : tool == 14 ? QStringLiteral("削除する柱")
                                        : QStringLiteral("表示する中心点");
    return QStringLiteral("◎") + phrase + QStringLiteral("を指示して下さい｡");
}

void HasiraPrompt() {
    if (MDIKForm* main = MainForm()) main->SetPrompt(HasiraPromptText(StructToolCode.code));
}

void HasiraCmd() {
    base::Trap trap;
    ColumnDefaults d;
    if (!trap.step([&] { d = HasiraEntryStep(); })) return;
    trap.step([&] { Dispatch(d); });
}

void HasiraStart() {
    base::Trap trap;
    ForkSakuz* w = nullptr;
    trap.step([&] { w = SakuzOpen(); });
    trap.step([&] {
        if (w) w->DspInit();
    });
    trap.step([] { PaletteOpen(PaletteKind::Hasir); });
    trap.step([] {
        StructDrawState = 3;
        StructFileRequest = 4;
    });
    trap.step([] { KozoLoad(); });
    trap.step([] {
        if (StructFileRequest == 0) {
            StructToolCode.code = 99;
            HasiraCmd();
        }
    });
    trap.step([] { HasiraSpeciesNames(master::MaterialNameTable::Read()); });
    CurrentFloor = 1;
    StructToolCode.step = 0;
    StructToolCode.code = 0;
    StructToolCode.inputType = 0;
    trap.step([] { RedrawFloor(); });
}

void HasiraClose() {
    SpeciesPageClose();
    PaletteClose();
    SakuzClose();
}

void InstallColumnPlan() {
    StructHooks& h = Hooks();
    h.Start[3] = [] { HasiraStart(); };
    h.Cmd[3] = [] { HasiraCmd(); };
    h.CloseDrawing[3] = [] { HasiraClose(); };
    h.ReDraw[3] = [] { HasiraReDsp(); };
    h.Prompt[3] = [] { HasiraPrompt(); };
    SpeciesPageHook = [] { SpeciesPageOpen(); };
}

}  // namespace structure
