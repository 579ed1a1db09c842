#include "design/birdseye/furniture.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/annotation/kigo_input.h"
#include "design/birdseye/form_tnew.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/routines.h"

#include <QtWidgets/QLineEdit>

#include <utility>

namespace design::tyo {

int16_t FurnitureHeightCm(const QString& mmText) {
    return base::I16(base::CLng(base::Val(mmText) / 10.0));
}

FurnitureBox FurnitureBoxOf(float px1, float py1, float px2, float py2) {
    float x1 = px1 * 10.0f, y1 = py1 * 10.0f, x2 = px2 * 10.0f, y2 = py2 * 10.0f;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return {base::I16(base::CLng(x1)), base::I16(base::CLng(y1)), base::I16(base::CLng(x2)),
            base::I16(base::CLng(y2))};
}

int StoreFurniture(base::Table<int16_t, 3>& symbols, base::Table<int16_t, 2>& next, int floor,
                   const FurnitureBox& b, int shapeKind, int16_t h6, int16_t h7, int symbol,
                   const FurnitureParams& p) {
    const int n = next(1, floor);
    const bool full = p.refuseAbove ? n > p.limit : n >= p.limit;
    // The table's own size bounds the store as well, never an index error.
    if (full || !symbols.InBounds(8, floor, n)) return 0;
    const int16_t f[7] = {b.x1, b.y1, b.x2, b.y2, base::I16(shapeKind + 12), h6, h7};
    for (int k = 0; k < 7; ++k) symbols(k + 1, floor, n) = f[k];
    if (symbol > 0) symbols(8, floor, n) = base::I16(symbol);
    next(1, floor) = base::I16(n + 1);
    return n;
}

namespace {

platform::Canvas* PlanCanvas() {
    FormSakuz* form = SakuzWindow();
    return form ? &form->canvas() : nullptr;
}

QString PaletteText(int which) {
    FormTnew* t = TnewPalette();
    if (!t) return QString();
    return which == 1 ? t->Text1->text() : t->Text2->text();
}

}  // namespace

void FurnitureBoxEntry(const FurnitureParams& p) {
    const FurnitureBox b = FurnitureBoxOf(PickState.x[1], PickState.y[1], CursorPos.x, CursorPos.y);
    platform::Canvas* cv = PlanCanvas();
    if (cv) {
        const float x1 = b.x1 / 10.0f, y1 = b.y1 / 10.0f, x2 = b.x2 / 10.0f, y2 = b.y2 / 10.0f;
        if (p.outlineColour >= 0)
            cv->Box(x1, y1, x2, y2, platform::QBColor(p.outlineColour));
        else
            cv->Box(x1, y1, x2, y2);
    }
    const int16_t top = FurnitureHeightCm(PaletteText(1)), bottom = FurnitureHeightCm(PaletteText(2));
    const int floor = CurrentFloor;
    const int n = StoreFurniture(SymbolElementTable, SymbolElementNext, floor, b, 2, top, bottom, 0, p);
    if (n == 0) {
        if (p.beepWhenFull) {
            platform::Beep();
            if (MDIHForm* main = MainForm()) main->SetPrompt(QString::fromUtf8(FurnitureFullText));
        }
        return;
    }
    if (cv) {
        const int16_t kept = PickState.pickStep;
        PickState.pickStep = static_cast<int16_t>(n);
        KigoElmDsp(*cv, n);
        PickState.pickStep = kept;
    }
}

void FurnitureDelete(int backToStep) {
    PickState.subCommand = 14;
    KigoInput();
    PickState.subCommand = static_cast<int16_t>(backToStep);
}

// ---- Picture ----

int16_t FurnitureDepth(int cm) { return base::I16(base::CLng(5000.0 - 4.8 * cm)); }

namespace {

struct Pass {
    TyoWork& m;
    const View& v;
    int& i;
    int& face;
    platform::Canvas* canvas;

    void Edge(int x1, int y1, int h1, int x2, int y2, int h2) {
        if (i > EdgeCapacity) return;
        if (x1 > x2) {
            std::swap(x1, x2), std::swap(y1, y2), std::swap(h1, h2);
        } else if (x1 == x2 && y1 > y2) {
            std::swap(y1, y2), std::swap(h1, h2);
        }
        int16_t f[6] = {base::I16(x1), FurnitureDepth(h1), base::I16(y1),
                        base::I16(x2), FurnitureDepth(h2), base::I16(y2)};
        const bool drawn = ProjectEdge(v, f);
        for (int k = 0; k < 6; ++k) m.proj(k + 1, i) = f[k];
        m.proj(7, i) = drawn ? int16_t{1} : int16_t{0};
        if (drawn && canvas)
            canvas->Line(static_cast<float>(f[0]) / 10.0f, static_cast<float>(f[2]) / 10.0f,
                         static_cast<float>(f[3]) / 10.0f, static_cast<float>(f[5]) / 10.0f);
        ++i;
    }
    void Face(const int (&p)[4][3]) {
        if (face > 399) return;
        for (int k = 0; k < 4; ++k) {
            m.faces(face, 1, k + 1) = base::I16(p[k][0]);
            m.faces(face, 3, k + 1) = base::I16(p[k][1]);
            m.faces(face, 2, k + 1) = base::I16(base::CLng(-4.8 * p[k][2]));
        }
        m.faceVertices(face) = 4;
        ++face;
    }
    void Box(int X1, int Y1, int X2, int Y2, int T, int B) {
        if (X1 != X2) {
            Edge(X1, Y1, T, X2, Y1, T);
            if (Y1 != Y2) {
                Face({{X1, Y1, T}, {X2, Y1, T}, {X2, Y2, T}, {X1, Y2, T}});
                Edge(X1, Y2, T, X2, Y2, T);
                Edge(X1, Y1, T, X1, Y2, T);
                Edge(X2, Y1, T, X2, Y2, T);
            }
        } else {
            Edge(X2, Y1, T, X2, Y2, T);
        }
        if (T == B) return;
        if (X1 != X2) {
            Edge(X1, Y1, B, X2, Y1, B);
            if (Y1 != Y2) {
                Edge(X1, Y2, B, X2, Y2, B);
                Edge(X1, Y1, B, X1, Y2, B);
                Edge(X2, Y1, B, X2, Y2, B);
            }
        }
        if (Y1 != Y2) {
            Face({{X1, Y1, T}, {X1, Y2, T}, {X1, Y2, B}, {X1, Y1, B}});
            Face({{X2, Y1, T}, {X2, Y2, T}, {X2, Y2, B}, {X2, Y1, B}});
            Edge(X1, Y1, T, X1, Y1, B);
        }
        Edge(X1, Y2, T, X1, Y2, B);
        if (X1 == X2) return;
        Face({{X1, Y1, T}, {X2, Y1, T}, {X2, Y1, B}, {X1, Y1, B}});
        Face({{X1, Y2, T}, {X2, Y2, T}, {X2, Y2, B}, {X1, Y2, B}});
        Edge(X2, Y1, T, X2, Y1, B);
        Edge(X2, Y2, T, X2, Y2, B);
    }
};

}  // namespace

void FurniturePass(TyoWork& m, const View& v, const base::Table<int16_t, 3>& symbols, int floor,
                   int symbolNext, int& i, int& face, platform::Canvas* canvas) {
    Pass p{m, v, i, face, canvas};
    for (int j = 1; j <= symbolNext - 1 && symbols.InBounds(8, floor, j); ++j) {
        auto f = [&](int k) { return static_cast<int>(symbols(k, floor, j)); };
        if (f(6) == 0 && f(7) == 0) continue;
        switch (f(5)) {
            case 13:
            case 15: p.Edge(f(1), f(2), f(6), f(3), f(4), f(7)); break;
            case 14: p.Box(f(1), f(2), f(3), f(4), f(6), f(7)); break;
            case 16:
                p.Edge(f(1), f(2), f(6), f(3), f(4), f(6));
                p.Edge(f(1), f(2), f(7), f(3), f(4), f(7));
                p.Edge(f(1), f(2), f(6), f(1), f(2), f(7));
                p.Edge(f(3), f(4), f(6), f(3), f(4), f(7));
                break;
            default: break;
        }
    }
}

}  // namespace design::tyo
