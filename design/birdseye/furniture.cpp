/*
 * Puts furniture on the plan and turns it into edges and faces of the picture. Boxes and
 * registered symbols are stored as annotation elements of kinds 13 to 16, with heights in
 * centimetres in fields 6 and 7, by way of StoreFurniture; arcs are written directly. Placing a
 * registered symbol takes two calls: the first leaves the frame offsets in PickState, the second,
 * at step 5, reads them back and inserts. FurniturePass later walks the same table and takes the
 * elements that have a height. The next-free index of the floor is shared with ordinary
 * annotation.
 */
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
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/routines.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <utility>

namespace design::tyo {

// The palette takes millimetres and the table keeps centimetres: 1800 becomes 180.
int16_t FurnitureHeightCm(const QString& mmText) {
    return base::I16(base::CLng(base::Val(mmText) / 10.0));
}

// Scales canvas units to the stored tenths and sorts x and y separately, which is fine for a box,
// as its corners stay the same. Picks (30, 40) and (10, 5) give 100, 50, 300, 400.
FurnitureBox FurnitureBoxOf(float px1, float py1, float px2, float py2) {
    float x1 = px1 * 10.0f, y1 = py1 * 10.0f, x2 = px2 * 10.0f, y2 = py2 * 10.0f;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return {base::I16(base::CLng(x1)), base::I16(base::CLng(y1)), base::I16(base::CLng(x2)),
            base::I16(base::CLng(y2))};
}

// Appends one element and returns its index, or 0 when the floor is full. Indexes start at 1, so 0
// cannot be mistaken for a stored element.
int StoreFurniture(base::Table<int16_t, 3>& symbols, base::Table<int16_t, 2>& next, int floor,
                   const FurnitureBox& b, int shapeKind, int16_t h6, int16_t h7, int symbol,
                   const FurnitureParams& p) {
    const int n = next(1, floor);
    // The flag decides whether the slot numbered limit may still be used: with a limit of 100,
    // slot 100 is filled when refuseAbove is set and refused otherwise.
    const bool full = p.refuseAbove ? n > p.limit : n >= p.limit;
    // The table's own size bounds the store as well, never an index error.
    if (full || !symbols.InBounds(8, floor, n)) return 0;
    // Shape kinds 1 to 4 become 13 to 16, the kinds FurniturePass looks for.
    const int16_t f[7] = {b.x1, b.y1, b.x2, b.y2, base::I16(shapeKind + 12), h6, h7};
    for (int k = 0; k < 7; ++k) symbols(k + 1, floor, n) = f[k];
    // Without a symbol number field 8 keeps whatever it held before.
    if (symbol > 0) symbols(8, floor, n) = base::I16(symbol);
    next(1, floor) = base::I16(n + 1);
    return n;
}

namespace {

// Null when the plan window is not open. The callers then skip the drawing but still store the
// furniture.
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

// Takes the first corner from pick 1 and the opposite one from the cursor, draws the outline,
// stores the box and then draws the stored element.
void FurnitureBoxEntry(const FurnitureParams& p) {
    const FurnitureBox b = FurnitureBoxOf(PickState.x[1], PickState.y[1], CursorPos.x, CursorPos.y);
    platform::Canvas* cv = PlanCanvas();
    if (cv) {
        // Goes back from the stored tenths, so the outline shows the rounded box that is kept and
        // not the raw picks.
        const float x1 = b.x1 / 10.0f, y1 = b.y1 / 10.0f, x2 = b.x2 / 10.0f, y2 = b.y2 / 10.0f;
        if (p.outlineColour >= 0)
            cv->Box(x1, y1, x2, y2, platform::QBColor(p.outlineColour));
        else
            cv->Box(x1, y1, x2, y2);
    }
    const int16_t top = FurnitureHeightCm(PaletteText(1)), bottom = FurnitureHeightCm(PaletteText(2));
    const int floor = CurrentFloor;
    // Shape kind 2 is stored as kind 14, a box with a top and a bottom height; symbol 0 leaves
    // field 8 alone.
    const int n = StoreFurniture(SymbolElementTable, SymbolElementNext, floor, b, 2, top, bottom, 0, p);
    if (n == 0) {
        if (p.beepWhenFull) {
            platform::Beep();
            if (MDIHForm* main = MainForm()) main->SetPrompt(QString::fromUtf8(FurnitureFullText));
        }
        return;
    }
    if (cv) {
        // pickStep is lent to the drawing call as the element index and then put back, so the
        // user's pick is not disturbed.
        const int16_t kept = PickState.pickStep;
        PickState.pickStep = static_cast<int16_t>(n);
        KigoElmDsp(*cv, n);
        PickState.pickStep = kept;
    }
}

// Borrows the annotation delete tool, number 14, which works on the same table. The caller's step
// must be put back afterwards, because 14 is not a step of this palette.
void FurnitureDelete(int backToStep) {
    PickState.subCommand = 14;
    KigoInput();
    PickState.subCommand = static_cast<int16_t>(backToStep);
}

// ---- Registered furniture ----

namespace {

int16_t R16(double v) { return base::I16(base::CLng(v)); }

// Turns both ends about the origin. sn and cs are whole numbers (-1, 0 or 1 for quarter turns), so
// no rounding occurs: with sn 1 and cs 0 the point (10, 0) goes to (0, -10). The ends are then
// ordered by x, or by y when x is equal, and their heights in e[2] and e[5] travel with them.
void RotatePoints(shared::symlib::Element& e, int sn, int cs) {
    auto turn = [&](int16_t& x, int16_t& y) {
        const int ox = x, oy = y;
        x = base::I16(ox * cs + oy * sn);
        y = base::I16(oy * cs - ox * sn);
    };
    turn(e[0], e[1]);
    turn(e[3], e[4]);
    if (e[0] > e[3]) {
        std::swap(e[0], e[3]), std::swap(e[1], e[4]), std::swap(e[2], e[5]);
    } else if (e[0] == e[3] && e[1] > e[4]) {
        std::swap(e[1], e[4]), std::swap(e[2], e[5]);
    }
}

}  // namespace

// Reads symbol n and makes it ready for placing: scaled to the module, moved so that the corner of
// its frame is the origin, and turned. Element 0 is the frame and gives w and h in canvas units.
// On failure the result is false and out is empty.
bool RegisteredFurnitureShape(const shared::symlib::SymbolLibrary& lib, int n, int module, int angle,
                              RegisteredShape& out) {
    out = {};
    if (n < 1 || n > 60 || lib.recordCount() < 2 || module <= 0) return false;
    std::vector<shared::symlib::Element> E = lib.elements(n);
    if (E.size() > 180) E.resize(180);
    if (E.empty()) return false;
    // The factor is 1 at a module of 1920 and about 1.055 at 1820.
    const double s = 2000.0 / module * 0.96;
    // The centre has to be taken before the loop, which rescales the frame itself in its first
    // round.
    const int cx = base::CLng((E[0][0] + E[0][3]) / 2.0), cy = base::CLng((E[0][1] + E[0][4]) / 2.0);
    for (size_t k = 0; k < E.size(); ++k) {
        auto& e = E[k];
        e[0] = R16(cx + s * (e[0] - cx));
        e[1] = R16(cy + s * (e[1] - cy));
        // Kinds above 4 are arcs: e[2] is a radius and is scaled, while e[3] and e[4] hold angles
        // and must stay. The frame is handled as two points whatever its kind.
        if (e[6] > 4 && k != 0) {
            e[2] = R16(e[2] * s);
        } else {
            e[3] = R16(cx + s * (e[3] - cx));
            e[4] = R16(cy + s * (e[4] - cy));
        }
    }
    // The corner is copied because the shift below may change element 0 before the others have
    // used it.
    int x0 = E[0][0], y0 = E[0][1];
    out.w = base::CLng((E[0][3] - x0) / 10.0);
    out.h = base::CLng((E[0][4] - y0) / 10.0);
    for (auto& e : E) {
        if (e[6] < 1) continue;
        e[0] = base::I16(e[0] - x0), e[1] = base::I16(e[1] - y0);
        if (e[6] <= 4) e[3] = base::I16(e[3] - x0), e[4] = base::I16(e[4] - y0);
    }
    // RegisteredFurnitureStep applies the same rule to the angle, so that the frame and the shape
    // agree.
    if (angle < 0 || angle > 270) angle = 0;
    if (angle != 0) {
        const float pi = 3.14159f;
        // Rounding removes the small error of the shortened pi: at 90 degrees the cosine is about
        // 0.000001 and becomes exactly 0. The arc turn da is in thousandths of a radian, 1571 for
        // 90 degrees.
        const int sn = base::CLng(std::sin(angle / 180.0 * pi)), cs = base::CLng(std::cos(angle / 180.0 * pi));
        const int da = base::CLng(pi / 2.0 * (angle / 90.0) * 1000.0);
        RotatePoints(E[0], sn, cs);
        // RotatePoints orders by x first, so y may still run backwards. The frame needs both in
        // order, since its first corner becomes the new origin and h must not be negative.
        if (E[0][4] < E[0][1]) std::swap(E[0][1], E[0][4]), std::swap(E[0][2], E[0][5]);
        x0 = E[0][0], y0 = E[0][1];
        out.w = base::CLng((E[0][3] - x0) / 10.0);
        out.h = base::CLng((E[0][4] - y0) / 10.0);
        E[0][0] = base::I16(E[0][0] - x0), E[0][1] = base::I16(E[0][1] - y0);
        E[0][3] = base::I16(E[0][3] - x0), E[0][4] = base::I16(E[0][4] - y0);
        for (size_t k = 1; k < E.size(); ++k) {
            auto& e = E[k];
            if (e[6] <= 4) {
                RotatePoints(e, sn, cs);
                e[0] = base::I16(e[0] - x0), e[1] = base::I16(e[1] - y0);
                e[3] = base::I16(e[3] - x0), e[4] = base::I16(e[4] - y0);
                continue;
            }
            const int ox = e[0], oy = e[1];
            e[0] = base::I16(ox * cs + oy * sn - x0);
            e[1] = base::I16(oy * cs - ox * sn - y0);
            // An end word ending in 4, like the 7284 of a full circle, keeps its angles: turning a
            // circle about its own centre changes nothing.
            if (e[4] % 10 == 4) continue;
            // The end word is the end angle plus 1005. Both angles are lowered by a full turn,
            // 6283, together, so that the arc keeps its length even if just one of them passed it.
            int a1 = e[3] + da, a2 = e[4] - 1005 + da;
            if (a1 > 6283 || a2 > 6283) a1 -= 6283, a2 -= 6283;
            if (a1 < 0) a1 += 6283;
            if (a2 < 0) a2 += 6283;
            e[3] = base::I16(a1);
            // The end angle is cut to tens so that the last digit stays 5. For example, 2575 holds
            // 1570; turned by 1571 it is 3141, cut to 3140, and stored as 4145.
            e[4] = base::I16(10 * (a2 / 10) + 1005);
        }
    }
    out.elements = std::move(E);
    return true;
}

// Gives the frame corners relative to the cursor, in the order x1, x2, y1, y2. The corner held by
// the cursor is the lower left when unturned and turns with the symbol: lower right at 90, upper
// right at 180, upper left at 270 degrees.
FrameOffsets RubberFrameOffsets(int angle, int w, int h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    switch (angle) {
        case 90: return {W, 0, H, 0};
        case 180: return {W, 0, 0, H};
        case 270: return {0, W, 0, H};
        default: return {0, W, H, 0};
    }
}

// Finds where the upper left corner of the shape goes. Unturned, the cursor holds the lower left,
// so the height is taken off y; at 270 the cursor is already on the corner.
void PlacementOffset(int angle, float px, float py, const FrameOffsets& o, int& dx, int& dy) {
    float x = px, y = py;
    switch (angle) {
        case 90: x = px - o.x1, y = py - o.y1; break;
        case 180: x = px - o.x1; break;
        case 270: break;
        default: y = py - o.y1; break;
    }
    // Rounds to whole canvas units before scaling, so the offset is a multiple of ten: 52.4 gives
    // 520.
    dx = base::CLng(x) * 10;
    dy = base::CLng(y) * 10;
}

// Adds the shape's elements at the offset and returns the indexes that were stored, for drawing.
// Element 0, the frame, is left out. An element that finds no room is skipped and does not appear
// in the result.
std::vector<int> InsertRegisteredFurniture(base::Table<int16_t, 3>& symbols, base::Table<int16_t, 2>& next,
                                           int floor, const RegisteredShape& shape, int dx, int dy,
                                           const FurnitureParams& p, int symbolNumber) {
    std::vector<int> stored;
    bool first = true;
    for (size_t k = 1; k < shape.elements.size(); ++k) {
        const auto& e = shape.elements[k];
        if (e[6] < 1) continue;
        if (e[6] <= 4) {
            FurnitureBox b{base::I16(e[0] + dx), base::I16(e[1] + dy), base::I16(e[3] + dx), base::I16(e[4] + dy)};
            // Kinds 2 and 4 are stored as 14 and 16, where fields 6 and 7 are two levels of the
            // whole shape and not values of one end, so the heights stay put here.
            if ((e[6] == 2 || e[6] == 4) && b.y1 > b.y2) std::swap(b.y1, b.y2);
            const int number = first && p.symbolInField8 ? symbolNumber : 0;
            const int n = StoreFurniture(symbols, next, floor, b, e[6], e[2], e[5], number, p);
            // The symbol number goes to the first line or box that was really stored; a refused
            // one leaves it for the next.
            if (n) stored.push_back(n), first = false;
            continue;
        }
        // Arcs have their own limit and a different field layout, so they do not go through
        // StoreFurniture.
        const int n = next(1, floor);
        const bool full = p.refuseAbove ? n > FurnitureArcLimit : n >= FurnitureArcLimit;
        if (full || !symbols.InBounds(8, floor, n)) continue;
        const int16_t f[5] = {base::I16(e[0] + dx), base::I16(e[1] + dy), e[2], e[3], e[4]};
        // An annotation arc: centre, radius, start and the end word in field
        // 5 (1005 and more); fields 6 to 8 stay as they are.
        for (int i = 0; i < 5; ++i) symbols(i + 1, floor, n) = f[i];
        next(1, floor) = base::I16(n + 1);
        stored.push_back(n);
    }
    return stored;
}

// At any step but 5 this prepares the rubber frame and returns; at step 5 it asks and places the
// symbol. The label must yield a number from 1 to 60, otherwise nothing happens.
void RegisteredFurnitureStep(const FurnitureParams& p) {
    FormTnew* t = TnewPalette();
    const QString label = t ? t->Label3->text() : QString();
    const int n = label.isEmpty() ? 0 : shared::symlib::ChoiceNumber(label);
    if (n < 1 || n > 60) return;
    const int angle = t ? base::CLng(base::Val(t->Label5->text())) : 0;
    const shared::symlib::SymbolLibrary lib(shared::symlib::Lib::StandardAnnotation);
    RegisteredShape shape;
    if (!RegisteredFurnitureShape(lib, n, ModuleSize, angle, shape)) return;
    const int turn = angle < 0 || angle > 270 ? 0 : angle;
    if (PickState.subCommand != 5) {
        const FrameOffsets o = RubberFrameOffsets(turn, shape.w, shape.h);
        PickState.x[1] = o.x1, PickState.x[2] = o.x2, PickState.y[1] = o.y1, PickState.y[2] = o.y2;
        return;
    }
    // These are the offsets left by the earlier frame set-up, so points 1 and 2 must not be
    // overwritten between the two calls.
    const FrameOffsets o{PickState.x[1], PickState.x[2], PickState.y[1], PickState.y[2]};
    int dx = 0, dy = 0;
    PlacementOffset(turn, CursorPos.x, CursorPos.y, o, dx, dy);
    if (p.questionBeep) platform::Beep();
    // The table is not touched until Yes is answered.
    if (platform::MsgBox(QStringLiteral("選んだ記号を入れますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, 1, QStringLiteral("登録記号入力")) != platform::MsgResult::Yes)
        return;
    const int floor = CurrentFloor;
    const std::vector<int> stored = InsertRegisteredFurniture(SymbolElementTable, SymbolElementNext, floor, shape, dx,
                                                              dy, p, n);
    if (platform::Canvas* cv = PlanCanvas()) {
        const int16_t kept = PickState.pickStep;
        for (int e : stored) {
            PickState.pickStep = static_cast<int16_t>(e);
            KigoElmDsp(*cv, e);
        }
        PickState.pickStep = kept;
    }
}

// ---- Picture ----

int16_t FurnitureDepth(int cm) { return base::I16(base::CLng(5000.0 - 4.8 * cm)); }

namespace {

// Adds furniture to the picture tables. i and face refer to the caller's counters, so the entries
// go on from where those stand and the caller sees the new ends.
struct Pass {
    TyoWork& m;
    const View& v;
    int& i;
    int& face;
    platform::Canvas* canvas;

    void Edge(int x1, int y1, int h1, int x2, int y2, int h2) {
        if (i > EdgeCapacity) return;
        // An edge is stored the same way round whichever end comes first, and the heights are
        // swapped along with their points.
        if (x1 > x2) {
            std::swap(x1, x2), std::swap(y1, y2), std::swap(h1, h2);
        } else if (x1 == x2 && y1 > y2) {
            std::swap(y1, y2), std::swap(h1, h2);
        }
        int16_t f[6] = {base::I16(x1), FurnitureDepth(h1), base::I16(y1),
                        base::I16(x2), FurnitureDepth(h2), base::I16(y2)};
        // ProjectEdge works on f in place. An edge that is not drawn still takes a slot, with 0 in
        // row 7 as its mark.
        const bool drawn = ProjectEdge(v, f);
        for (int k = 0; k < 6; ++k) m.proj(k + 1, i) = f[k];
        m.proj(7, i) = drawn ? int16_t{1} : int16_t{0};
        if (drawn && canvas)
            canvas->Line(static_cast<float>(f[0]) / 10.0f, static_cast<float>(f[2]) / 10.0f,
                         static_cast<float>(f[3]) / 10.0f, static_cast<float>(f[5]) / 10.0f);
        ++i;
    }
    void Face(const int (&p)[4][3]) {
        if (face > FaceCapacity - 1) return;
        for (int k = 0; k < 4; ++k) {
            m.faces(face, 1, k + 1) = base::I16(p[k][0]);
            m.faces(face, 3, k + 1) = base::I16(p[k][1]);
            // Plan y goes to row 3 and the height to row 2, as -4.8 per centimetre: 100 cm gives
            // -480. The 5000 that FurnitureDepth starts from is not part of it.
            m.faces(face, 2, k + 1) = base::I16(base::CLng(-4.8 * p[k][2]));
        }
        m.faceVertices(face) = 4;
        ++face;
    }
    // A full box gives twelve edges and five faces: the top and four sides, with no face
    // underneath. The tests for equal x or y leave out edges and faces that would have no extent.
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
        // With equal heights the shape is a flat outline, and there are no sides to add.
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
        // Two zero heights mark an ordinary annotation element, which has no place in the picture.
        if (f(6) == 0 && f(7) == 0) continue;
        switch (f(5)) {
            case 13:
            // One edge whose ends may be at different heights: field 6 belongs to the first end,
            // field 7 to the second.
            case 15: p.Edge(f(1), f(2), f(6), f(3), f(4), f(7)); break;
            case 14: p.Box(f(1), f(2), f(3), f(4), f(6), f(7)); break;
            case 16:
                // Kind 16 is an upright panel over a line: an edge at each of the two levels and
                // an upright at each end, without a face.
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
