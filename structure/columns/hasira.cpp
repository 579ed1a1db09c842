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

struct LabelGrid {
    bool shown = true;
    double u, ox, oy;
};

// The grid of a grade label inside its box (x - 60, y - 80)-(x + 60, y + 60).
// At a scale where the label's strokes would touch or cross the box's
// outline, the label shrinks about its middle until a clear pixel stands
// between them all round; when it would then be under four pixels high it
// is left out, as a smaller letter only shows as a blot.
LabelGrid FittedLabel(const platform::Canvas& cv, int x, int y) {
    LabelGrid g{true, 10.0 / 6.0, x / 10.0 - 3, y / 10.0 - 6};
    const int bl = std::min(cv.PixelX(x / 10.0 - 6), cv.PixelX(x / 10.0 + 6));
    const int br = std::max(cv.PixelX(x / 10.0 - 6), cv.PixelX(x / 10.0 + 6));
    const int bt = std::min(cv.PixelY(y / 10.0 - 8), cv.PixelY(y / 10.0 + 6));
    const int bb = std::max(cv.PixelY(y / 10.0 - 8), cv.PixelY(y / 10.0 + 6));
    const double cx = g.ox + 2 * g.u, cy = g.oy + 3 * g.u;
    for (;;) {
        const int l = std::min(cv.PixelX(g.ox), cv.PixelX(g.ox + 4 * g.u));
        const int r = std::max(cv.PixelX(g.ox), cv.PixelX(g.ox + 4 * g.u));
        const int t = std::min(cv.PixelY(g.oy), cv.PixelY(g.oy + 6 * g.u));
        const int b = std::max(cv.PixelY(g.oy), cv.PixelY(g.oy + 6 * g.u));
        if (l >= bl + 2 && r <= br - 2 && t >= bt + 2 && b <= bb - 2) return g;
        if (b - t < 4) {
            g.shown = false;
            return g;
        }
        g.u *= 0.9;
        g.ox = cx - 2 * g.u;
        g.oy = cy - 3 * g.u;
    }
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
        const LabelGrid grid = FittedLabel(cv, x, y);
        if (!grid.shown) return;
        const double u = grid.u, ox = grid.ox, oy = grid.oy;
        const platform::Color black = platform::QBColor(0);
        bool start = true;
        for (const auto& [i, j] : LabelStrokes(g)) {
            if (i < 0) {
                start = true;
                continue;
            }
            const double px = ox + i * u, py = oy + j * u;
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
    const int tool = StructToolCode.code;
    if (SpeciesPageTool(tool) || (tool == 88 && SpeciesPageTool(PickSave.tool.code))) return HasiraMarkReDsp();
    ForkSakuz* w = SakuzWindow();
    if (MDIKForm* main = MainForm())
        main->Label2[5]->setText(QStringLiteral(" ") + QString::number(CurrentFloor) + QStringLiteral("階 柱伏図"));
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
