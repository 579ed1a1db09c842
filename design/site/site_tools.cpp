/*
 * Carries out the site-plan commands: a click goes to SikiClick, which picks the routine by the
 * current sub-command. The boundary is picked and its side lengths entered, division lines or
 * vertex angles follow until SikiFixCount finds all angles determined, and SikiSolve then rebuilds
 * the polygon from the lengths. North marks, moving and turning are refused until that is done.
 * The routines share the global Site, whose status cells decide which steps are open, and several
 * of them work on a copy or keep one to restore when an entry fails.
 */
#include "design/site/site_tools.h"
#include "design/site/site_building.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/zumen_load.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/site/form_sikic.h"
#include "design/site/site_file.h"
#include "design/site/site_geometry.h"
#include "design/site/site_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"
#include "shared/dialog_value.h"
#include "shared/file_names.h"
#include "shared/routines.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace design {

namespace {

using platform::MsgButtons;
using platform::MsgIcon;

platform::Canvas* SiteCanvas() {
    FormSakuz* form = SakuzWindow();
    return form ? &form->canvas() : nullptr;
}

// A line between two PlanCoord points, in copy mode.
void PlanLine(double x1, double y1, double x2, double y2, platform::Color color, int style = 0) {
    platform::Canvas* c = SiteCanvas();
    if (!c) return;
    c->SetDrawMode(platform::draw_mode::CopyPen);
    c->SetDrawStyle(style);
    c->Line(static_cast<float>(x1 / 10), static_cast<float>(y1 / 10), static_cast<float>(x2 / 10),
            static_cast<float>(y2 / 10), color);
    c->SetDrawStyle(platform::draw_style::Solid);
}

void VertexLine(int a, int b, platform::Color color, int style = 0) {
    const auto& V = Site.SiteVertexTable;
    PlanLine(V(1, a), V(2, a), V(1, b), V(2, b), color, style);
}

void Pump() { QCoreApplication::processEvents(); }

// A canvas value as PlanCoord: value x 10, rounded half to even into 16 bits.
int16_t ToPlan(float canvas) { return base::CInt(static_cast<float>(canvas * 10.0f)); }

// Asks one number with InputText preset "0"; `ok` tells whether Ｏ　Ｋ was pressed.
double AskNumber(const char* caption, const char* label, const char* unit, const char* prompt,
                 bool* ok = nullptr) {
    // DialogValue carries data both ways: the preset goes in and the typed text comes out. The
    // text is converted even when the dialog was cancelled, so a caller that must tell a cancel
    // from a number has to pass `ok`.
    Pump();
    shared::DialogValue = QStringLiteral("0");
    const bool pressed = shared::SuchiInput(QString::fromUtf8(caption), QString::fromUtf8(label),
                                            QString::fromUtf8(unit), QString::fromUtf8(prompt));
    if (ok) *ok = pressed;
    return base::Val(shared::DialogValue);
}

void Refuse(const char* text, const char* title) {
    platform::Beep();
    platform::MsgBox(QString::fromUtf8(text), MsgButtons::OK, MsgIcon::None, 1, QString::fromUtf8(title));
}

void NoBoundary() { Refuse(SiteNoBoundaryText, "敷地図"); }

// Room for one more line record, leaving the solver its two side records per vertex.
bool LineRoom() {
    const int n = Site.SiteStatus(2);
    // The solver appends its side records to the same table. With 17 vertices 34 places stay
    // reserved, so a new line is taken while at most 65 records exist.
    return Site.SiteStatus(14) + 1 + 2 * n <= SiteLineCapacity;
}

bool NearVertex(int v, int x, int y, int tolerance) {
    const auto& V = Site.SiteVertexTable;
    return std::abs(V(1, v) - x) <= tolerance && std::abs(V(2, v) - y) <= tolerance;
}

// The two ends of the bar through (cx, cy) at right angles to (dx, dy), half-length `half`.
void CrossBar(double cx, double cy, double dx, double dy, double half, int r, double out[4]) {
    if (std::fabs(dx) <= r) {
        out[0] = cx - half, out[1] = cy, out[2] = cx + half, out[3] = cy;
    } else if (std::fabs(dy) <= r) {
        out[0] = cx, out[1] = cy - half, out[2] = cx, out[3] = cy + half;
    } else {
        // u is half times |dy| over the length of (dx, dy), and the y offset u * dx / dy makes the
        // right angle. Direction (300, 400) with half 100 gives u = 80 and a y offset of 60, which
        // is again 100 from the centre.
        const double u = std::sqrt(half * half * dy * dy / (dx * dx + dy * dy));
        out[0] = cx - u, out[1] = cy + u * dx / dy, out[2] = cx + u, out[3] = cy - u * dx / dy;
    }
}

// The other end of line record d seen from vertex v.
int OtherEnd(const SitePlan& w, int d, int v) {
    const auto& D = w.SiteDivisionTable;
    return D(1, d) == v ? D(2, d) : D(1, d);
}

}  // namespace

// ---- Entry, prompt, redraw ---------------------------------------------------------------

void SikiStart() {
    DrawingKind = 0;
    ZumenLoad();
    base::Trap trap;
    trap.step([] {
        const QString path = FolderList(1) + ProjectCode + QString::fromLatin1(names::ExtSitePlan);
        SiteLoadRecords(ReadSitePlanFile(path));
    });
    // If the file step left the tables without their dimensions, an empty plan is loaded, since
    // the area display and the later commands index these cells directly.
    if (!Site.SiteStatus.InBounds(15)) SiteLoadRecords(SitePlanData{});
    SikiShowArea();
    SikiReDsp();
}

QString SikiPromptText(int s, int t) {
    QString text;
    switch (s) {
    case 0:
        text = t == 0 ? QStringLiteral("隣地境界線の始点")
                      : QStringLiteral("隣地境界線の") + base::Str(static_cast<long long>(t + 1)) +
                            QStringLiteral("点目､又は終点");
        break;
    case 1: text = QStringLiteral("分割線の") + (t == 0 ? QStringLiteral("始点") : QStringLiteral("終点")); break;
    case 2: text = QStringLiteral("頂点の位置"); break;
    case 10: text = QStringLiteral("方位記号の中心"); break;
    default: break;
    }
    if (text.isEmpty()) return text;
    return QStringLiteral("◎") + text + QStringLiteral("を指示して下さい。");
}

void SikiMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(SikiPromptText(PickState.subCommand, PickState.pickStep));
}

void SikiShowArea() {
    if (FormSikic* palette = SikicPalette()) palette->Label1->setText(SiteAreaText(Site.SiteValues(3)));
}

void SikiReDsp() {
    FormSakuz* form = SakuzWindow();
    if (!form || !Site.SiteStatus.InBounds(15)) return;
    platform::Canvas& c = form->canvas();
    c.SetDrawMode(platform::draw_mode::CopyPen);
    form->DspInit();
    const auto& S = Site.SiteStatus;
    const platform::Color boundary = platform::QBColor(S(4) == 1 ? 0 : 13);
    for (int k = 1; k <= S(2); ++k) VertexLine(k, k + 1, boundary);
    const auto& N = Site.NorthMarkTable;
    const platform::Color black = platform::QBColor(0);
    const int r = S(1);
    for (int k = 1; k <= S(12); ++k) {
        const double tx = N(5, k), ty = N(6, k), hx = N(4, k), hy = N(3, k), cx = N(1, k), cy = N(2, k);
        PlanLine(tx, ty, hx, hy, black);
        double bar[4];
        // The long bar, 300 to either side, crosses the mark at its centre. The second bar, 100 to
        // either side halfway to the head, is not drawn itself: its ends are the points the two
        // arrow strokes run to.
        CrossBar(cx, cy, static_cast<int16_t>(hx - cx), static_cast<int16_t>(hy - cy), 300, r, bar);
        PlanLine(bar[0], bar[1], bar[2], bar[3], black);
        const double mx = (cx + hx) / 2, my = (cy + hy) / 2;
        double head[4];
        CrossBar(mx, my, hx - mx, hy - my, 100, r, head);
        PlanLine(hx, hy, head[0], head[1], black);
        PlanLine(hx, hy, head[2], head[3], black);
    }
    const auto& B = Site.SiteBuildingLines;
    const platform::Color yellow = platform::QBColor(6);
    for (int k = 1; k <= S(15); ++k) {
        // For a circle cell 3 is the radius and cell 4 is not used here. Rows of styles 0 and 3
        // are passed over.
        if (B(5, k) == 1) {
            PlanLine(B(1, k), B(2, k), B(3, k), B(4, k), yellow);
        } else if (B(5, k) == 2) {
            c.SetDrawMode(platform::draw_mode::CopyPen);
            c.Circle(B(1, k) / 10.0f, B(2, k) / 10.0f, B(3, k) / 10.0f, yellow);
        }
    }
}

// ---- The click handler ---------------------------------------------------------------------

void SikiClick() {
    const int s = PickState.subCommand;
    base::Trap trap;
    trap.step([&] {
        auto& S = Site.SiteStatus;
        auto& SV = Site.SiteValues;
        switch (s) {
        case 0: SikiBoundary(); break;
        case 1:
            if (S(8) == 0)
                NoBoundary();
            else
                SikiDivLine();
            break;
        case 2: SikiVertex(); break;
        case 3:
        case 7: SikiRotate(); break;
        case 4:
        case 8: SikiMove(); break;
        case 5: {
            const auto r = platform::MsgBox(QStringLiteral("敷地図を全て削除してよろしいですか？"), MsgButtons::YesNo,
                                            MsgIcon::None, 1, QStringLiteral("敷地削除"));
            if (r != platform::MsgResult::Yes) break;
            SiteBoundaryClear();
            SikiReDsp();
            SV(2) = 0;
            SV(3) = 0;
            SikiShowArea();
            break;
        }
        case 6: SikiBuildIn(); break;
        case 9:
            // Zeroing the row count is enough to remove the building, since drawing, moving and
            // turning run up to S(15). The shown area falls back to the entered one, or to the
            // computed one when none was entered.
            S(15) = 0;
            SV(4) = 0;
            SV(3) = SV(1) != 0 ? SV(1) : SV(2);
            SikiReDsp();
            break;
        case 10:
            SikiNorth();
            SikiReDsp();
            break;
        case 11:
            S(12) = 0;
            SikiReDsp();
            break;
        case 12: SikiAreaInput(); break;
        case 16:
            SiteSaveHeader = SikiSavePrep();
            DrawingKind = 700;
            break;
        default: break;
        }
    });
    // This runs whether the boundary was accepted or refused. Row 0 of the list becomes
    // sub-command 1, division lines, and row 1 becomes sub-command 2, vertex angles; no selection
    // (-1) counts as row 0. Sub-command 1 gets pickStyle 1, being the one that takes a start and
    // an end point.
    if (s == 0) {
        // On to the site dimensions chosen in the palette's list.
        int index = 0;
        if (FormSikic* palette = SikicPalette()) {
            palette->Options->setValue(1, true);
            index = std::max(0, palette->Combo1->currentIndex());
        }
        PickState.subCommand = static_cast<int16_t>(index + 1);
        PickState.pickStyle = PickState.subCommand == 1 ? 1 : 0;
        PickState.pickStep = 0;
    }
}

// ---- Boundary input -------------------------------------------------------------------------

void SikiBoundary() {
    // The picks are replayed from the first one, and inside the loop S(2) is the row the next
    // point goes into, one above the points stored. With three corners and a closing pick it runs
    // 2, 3, 4; closing writes vertex 1 again into row 4 and steps S(2) back to 3, the vertex
    // count.
    auto& S = Site.SiteStatus;
    auto& V = Site.SiteVertexTable;
    const int p = PickState.pickStep;
    if (p > SiteMaxPicks) {
        Refuse("※　辺の数が多すぎます｡", "境界線入力");
        return;
    }
    if (S(8) == 1) return;
    const SitePlan before = Site;
    const platform::Color red = platform::RGB(7, 0, 0);
    S(2) = 1;
    V(1, 1) = ToPlan(PickState.x[1]);
    V(2, 1) = ToPlan(PickState.y[1]);
    S(2) = 2;
    S(3) = 2;
    bool closed = false;
    for (int j = 2; j <= p; ++j) {
        const int x = ToPlan(PickState.x[j]), y = ToPlan(PickState.y[j]);
        const int m = S(2);
        // A pick whose new side would cut an earlier one is skipped, and the next pick reuses its
        // row. If that happens to the closing pick, the polygon stays open and is refused after
        // the loop.
        if (m >= 3 && SikiSideCross(m, x, y)) continue;
        if (std::abs(V(1, 1) - x) < 50 && std::abs(V(2, 1) - y) < 50) {
            // Only the last pick closes the polygon; an earlier one that
            // comes this close to vertex 1 is dropped.
            if (j < p) continue;
            V(1, m) = V(1, 1);
            V(2, m) = V(2, 1);
            VertexLine(m - 1, m, red);
            S(2) = static_cast<int16_t>(m - 1);
            closed = true;
        } else {
            V(1, m) = static_cast<int16_t>(x);
            V(2, m) = static_cast<int16_t>(y);
            VertexLine(m - 1, m, red);
            S(2) = static_cast<int16_t>(m + 1);
        }
    }
    if (!closed || S(2) < 3) {
        // The closing pick was dropped: no polygon.
        Site = before;
        platform::Beep();
        SikiReDsp();
        return;
    }
    SikiSideLen();
}

// Tests the side from vertex m - 1 to (x, y) against the sides already stored. The side it grows
// from meets it at an end, which CrossChk does not count as a crossing. As a by-product the
// boundary is marked open and the side count is set to S(2).
bool SikiSideCross(int m, int x, int y) {
    auto& S = Site.SiteStatus;
    const auto& V = Site.SiteVertexTable;
    if (S(4) == 1) return false;
    S(8) = 0;
    S(3) = S(2);
    for (int s = 2; s <= m - 1; ++s) {
        const int kind = CrossChk(V(1, s - 1), V(2, s - 1), V(1, s), V(2, s), V(1, m - 1), V(2, m - 1), x, y);
        if (kind == 1) return true;
        if (kind == 2) return false;
    }
    return false;
}

void SikiSideLen() {
    auto& S = Site.SiteStatus;
    auto& V = Site.SiteVertexTable;
    auto& L = Site.SiteLengthTable;
    const int n = S(2);
    S(8) = 1;
    S(3) = static_cast<int16_t>(n);
    PickState.pickStyle = 0;
    const platform::Color cyan = platform::QBColor(11), lightRed = platform::QBColor(12);
    for (int k = 1; k <= n; ++k) VertexLine(k, k + 1, cyan);
    int k = 1;
    while (k <= n) {
        VertexLine(k, k + 1, lightRed);
        bool back = false;
        for (;;) {
            Pump();
            const double dx = (V(1, k + 1) - V(1, k)) / 10.0, dy = (V(2, k + 1) - V(2, k)) / 10.0;
            // The preset is the drawn length in whole canvas units turned into millimetres: 192
            // units at ModuleSize 910 give 1820.
            const double drawn = std::floor(std::sqrt(dx * dx + dy * dy));
            shared::DialogValue = base::Format(drawn * ModuleSize / 96, QStringLiteral("#####0"));
            shared::SuchiInput(QStringLiteral("境界入力"), QStringLiteral("長さ"), QStringLiteral("mm"),
                               QStringLiteral("◎辺の長さを入力して下さい｡ [0:前入力]"));
            const double value = base::Val(shared::DialogValue);
            // Zero steps back: the previous side is asked again and its length overwritten. Side 1
            // has nothing before it, so its own question returns.
            if (value == 0) {
                if (k > 1) {
                    VertexLine(k, k + 1, cyan);
                    --k;
                    back = true;
                    break;
                }
                continue;
            }
            L(1, k) = static_cast<float>(value);
            // The limit is in millimetres, so it has to be tested before the conversion below.
            if (!(L(1, k) > 0 && L(1, k) <= 40000)) {
                platform::Beep();
                continue;
            }
            L(1, k) = MmToPlanSingle(L(1, k));
            break;
        }
        if (back) continue;
        VertexLine(k, k + 1, cyan);
        Pump();
        ++k;
    }
    const std::optional<int> sign = AreaCal();
    // The solver turns from side to side by pi minus the interior angle, which goes clockwise on
    // the canvas, the case AreaCal reports as -1. Otherwise vertices 2..n are reversed while
    // vertex 1 stays, so row n + 1 remains valid. With n = 4 the order becomes 1, 4, 3, 2; old
    // side 4 is now side 1, which is why the lengths are reversed over the full range 1..n.
    if (sign.value_or(0) != -1) {
        for (int a = 2, b = n; a < b; ++a, --b) {
            shared::SwapInt(V(1, a), V(1, b));
            shared::SwapInt(V(2, a), V(2, b));
        }
        for (int a = 1, b = n; a < b; ++a, --b) std::swap(L(1, a), L(1, b));
    }
    S(6) = 1;
    // Three sides fix a triangle, so no division line or angle is needed.
    if (n == 3) SikiSolve();
}

// ---- Fix test and solver ---------------------------------------------------------------------

int SikiFixCount() {
    // Counts the vertices whose angle the entries determine; the callers solve once the count
    // reaches n. Cell 8 marks the vertices joined to P, cell 9 those covered by triangles around
    // P, and cell 10 their position on the way round from P. These rows are scratch and carry
    // nothing from one P to the next.
    const auto& S = Site.SiteStatus;
    auto& D = Site.SiteDivisionTable;
    const int n = S(2), m = S(14);
    auto next = [n](int v) { return PrevNext(v, n).second; };
    auto prev = [n](int v) { return PrevNext(v, n).first; };
    int count = 0;
    for (int P = 1; P <= n; ++P) {
        if (D(7, P) == 1 || D(6, P) >= 1) {
            ++count;
            continue;
        }
        for (int v = 1; v <= n; ++v) D(8, v) = 0;
        int d = 0;
        for (int k = 1; k <= m; ++k) {
            if (D(1, k) == P) {
                D(8, D(2, k)) = 1;
                ++d;
            } else if (D(2, k) == P) {
                D(8, D(1, k)) = 1;
                ++d;
            }
        }
        D(8, prev(P)) = 1;
        D(8, next(P)) = 1;
        D(8, P) = 1;
        // n - 3 is the number of diagonals a vertex can have, 2 in a pentagon, so with that many
        // lines at P the search below is not needed.
        if (d >= n - 3) {
            ++count;
            continue;
        }
        for (int v = 1; v <= n; ++v) D(9, v) = 0;
        D(9, P) = D(9, prev(P)) = D(9, next(P)) = 1;
        if (D(8, next(next(P))) == 1) D(9, next(next(P))) = 1;
        if (D(8, prev(prev(P))) == 1) D(9, prev(prev(P))) = 1;
        int order = 0;
        for (int v = next(P); v != P; v = next(v)) D(10, v) = static_cast<int16_t>(++order);
        for (int V = next(P); V != P; V = next(V)) {
            if (D(8, V) == 0) continue;
            D(9, V) = 1;
            for (int k = 1; k <= m; ++k) {
                int W;
                if (D(1, k) == V)
                    W = D(2, k);
                else if (D(2, k) == V)
                    W = D(1, k);
                else
                    continue;
                if (W == P || D(8, W) == 0) continue;
                const int lo = std::min(D(10, V), D(10, W)), hi = std::max(D(10, V), D(10, W));
                // P gets no order in this pass and its cell 10 may hold an old value, so it has to
                // be left out explicitly.
                for (int U = 1; U <= n; ++U)
                    if (U != P && D(9, U) != 1 && D(10, U) >= lo && D(10, U) <= hi) D(9, U) = 1;
            }
        }
        int covered = 0;
        for (int v = 1; v <= n; ++v)
            if (D(9, v) == 1) ++covered;
        if (covered >= n) ++count;
    }
    return count;
}

// Rebuilds the vertices from lengths and angles, starting at vertex 1 in the drawn direction of
// side 1. Needs all angles determined and room for 2n more line records. Returns false after a
// message when three lengths form no triangle.
bool SikiSolve() {
    // Worked on a copy: nothing is stored unless every step succeeds.
    SitePlan w = Site;
    auto& S = w.SiteStatus;
    auto& V = w.SiteVertexTable;
    auto& D = w.SiteDivisionTable;
    auto& K = w.SiteVertexLinks;
    auto& L = w.SiteLengthTable;
    const int n = S(2);
    int m = S(14);
    const double theta1 = DirAngle(V(1, 1), V(2, 1), V(1, 2), V(2, 2));
    for (int v = 1; v <= n; ++v) {
        const auto [p, q] = PrevNext(v, n);
        // The sides join the line records so that the triangle search below treats them like
        // division lines. Side p runs from p to v and side v from v to q, hence the two lengths. A
        // side gets one record from either end, linked at that end alone, so a vertex's list holds
        // it once.
        D(1, m + 1) = static_cast<int16_t>(v);
        D(2, m + 1) = static_cast<int16_t>(p);
        L(2, m + 1) = L(1, p);
        D(1, m + 2) = static_cast<int16_t>(v);
        D(2, m + 2) = static_cast<int16_t>(q);
        L(2, m + 2) = L(1, v);
        K(v, D(4, v) + 1) = static_cast<int16_t>(m + 1);
        K(v, D(4, v) + 2) = static_cast<int16_t>(m + 2);
        D(4, v) = static_cast<int16_t>(D(4, v) + 2);
        m += 2;
    }
    S(14) = static_cast<int16_t>(m);
    for (int v = 1; v <= n; ++v) {
        // Vertex 1 needs no angle because the direction of side 1 is given. Angles found by
        // SikiDivLine or SikiChord are kept as they are.
        if (v != 1 && D(6, v) != 1 && D(7, v) != 1) {
            L(4, v) = 0;
            const int lines = D(4, v);
            for (int i = 1; i <= lines; ++i) {
                const int a = K(v, i), B = OtherEnd(w, a, v);
                for (int j = i; j <= lines; ++j) {
                    const int c = K(v, j), Dv = OtherEnd(w, c, v);
                    const int linesB = D(4, B);
                    for (int k = 1; k <= linesB; ++k) {
                        const int e = K(B, k);
                        if (OtherEnd(w, e, B) != Dv) continue;
                        const double ab = L(2, a), ad = L(2, c), bd = L(2, e);
                        double angle;
                        // Three points nearly on one line can miss the triangle rule by a
                        // rounding, and TriAngle would then give none. Sides 1000 and 1000 against
                        // 2003 count as a straight angle here.
                        if (std::fabs(bd - ad - ab) < 5) {
                            angle = SitePi;
                        } else {
                            const auto t = TriAngle(ad, ab, bd);
                            if (!t) {
                                Refuse(SiteCannotEnterText, "");
                                return false;
                            }
                            angle = *t;
                        }
                        L(4, v) = static_cast<float>(L(4, v) + angle);
                    }
                }
            }
        }
        if (v == 1) {
            L(4, 1) = static_cast<float>(theta1);
        } else {
            // Row 4 changes meaning here, from the interior angle at v to the direction of side v,
            // so the vertices must be taken in rising order. With side 1 at 0 and a right angle at
            // vertex 2, side 2 points at pi/2, down the canvas. Vertex v is then laid off from v -
            // 1 along side v - 1.
            L(4, v) = static_cast<float>(L(4, v - 1) + SitePi - L(4, v));
            const double side = L(1, v - 1);
            V(1, v) = base::CInt(side * std::cos(L(4, v - 1)) + V(1, v - 1));
            V(2, v) = base::CInt(side * std::sin(L(4, v - 1)) + V(2, v - 1));
        }
    }
    int minX = V(1, 1), maxX = V(1, 1), minY = V(2, 1), maxY = V(2, 1);
    for (int v = 2; v <= n; ++v) {
        minX = std::min<int>(minX, V(1, v));
        maxX = std::max<int>(maxX, V(1, v));
        minY = std::min<int>(minY, V(2, v));
        maxY = std::max<int>(maxY, V(2, v));
    }
    // Moves the polygon, vertex 1 included, until the centre of its extent lies at (5360, 3510); a
    // centre at x = 2500 adds 2860 to every x. Row n + 1 must be written again afterwards to match
    // vertex 1.
    const int cx = ExtentMiddle(minX, maxX), cy = ExtentMiddle(minY, maxY);
    for (int v = 1; v <= n; ++v) {
        V(1, v) = base::I16(V(1, v) + 5360 - cx);
        V(2, v) = base::I16(V(2, v) + 3510 - cy);
    }
    V(1, n + 1) = V(1, 1);
    V(2, n + 1) = V(2, 1);
    // AreaCal and the area display read Site, so the copy has to be stored before they run. Cell 4
    // is set ahead of the redraw, which takes the boundary colour from it; from then on
    // SikiDivLine and SikiVertex return at once.
    Site = std::move(w);
    AreaCal();
    auto& SV = Site.SiteValues;
    SV(3) = SV(1) != 0 ? SV(1) : SV(2);
    SikiShowArea();
    Site.SiteStatus(4) = 1;
    SikiReDsp();
    return true;
}

// ---- Division lines -----------------------------------------------------------------------------

void SikiDivLine() {
    auto& S = Site.SiteStatus;
    if (S(4) == 1) return;
    if (!LineRoom()) {
        Refuse(SiteCapacityText, "敷地図");
        return;
    }
    const SitePlan before = Site;
    auto& D = Site.SiteDivisionTable;
    auto& K = Site.SiteVertexLinks;
    auto& L = Site.SiteLengthTable;
    S(9) = 0;
    S(10) = 0;
    // Five canvas units. The value stays in the cell, and SikiVertex uses it for its own picks.
    S(1) = 50;
    // The record number is claimed before the checks; reject gives it back, and a later line
    // overwrites whatever was put into the row.
    const int d = ++S(14);
    const int xs = ToPlan(PickState.x[1]), ys = ToPlan(PickState.y[1]);
    const int xe = ToPlan(CursorPos.x), ye = ToPlan(CursorPos.y);
    auto reject = [&](const char* text) {
        Refuse(text, "");
        S(14) = static_cast<int16_t>(std::max(0, S(14) - 1));
    };
    if (!(std::abs(xe - xs) > 50 || std::abs(ye - ys) > 50)) return reject("※始点と終点を正確に入れて下さい｡");
    const int n = S(2), tol = S(1);
    for (int v = 1; v <= n; ++v) {
        if (NearVertex(v, xs, ys, tol)) {
            D(1, d) = static_cast<int16_t>(v);
            S(9) = 1;
            if (S(10) == 1) break;
        } else if (NearVertex(v, xe, ye, tol)) {
            D(2, d) = static_cast<int16_t>(v);
            S(10) = 1;
            if (S(9) == 1) break;
        }
    }
    if (!(S(9) == 1 && S(10) == 1)) return reject("※始点と終点を正確に入れて下さい｡");
    const int s = D(1, d), e = D(2, d);
    const auto [ps, ns] = PrevNext(s, n);
    if (e == ps || e == ns) {
        S(10) = 0;
        return reject(SiteCannotEnterText);
    }
    VertexLine(s, e, platform::QBColor(12));
    // Cell 4 counts the lines at a vertex and is also the index of the newest link, so it must
    // rise before the link is written. The solver finds its triangles through these lists.
    D(4, s) = static_cast<int16_t>(D(4, s) + 1);
    K(s, D(4, s)) = static_cast<int16_t>(d);
    D(4, e) = static_cast<int16_t>(D(4, e) + 1);
    K(e, D(4, e)) = static_cast<int16_t>(d);
    D(5, s) = 1;
    D(5, e) = 1;
    for (;;) {
        L(2, d) = static_cast<float>(AskNumber("対角入力", "長さ", "mm", "◎分割線の長さを入力して下さい｡ "));
        if (L(2, d) > 0 && L(2, d) <= 40000) break;
        platform::Beep();
    }
    L(2, d) = MmToPlanSingle(L(2, d));
    VertexLine(s, e, platform::QBColor(14));
    VertexLine(s, e, platform::QBColor(13), platform::draw_style::DashDot);
    const auto [pe, ne] = PrevNext(e, n);
    int ears[2];
    int count = 0;
    if (ps == pe) ears[count++] = ps;
    if (ps == ne && count < 2) ears[count++] = ps;
    if (ns == pe && count < 2) ears[count++] = ns;
    if (ns == ne && count < 2) ears[count++] = ns;
    for (int i = 0; i < count; ++i) {
        const int k = ears[i];
        // The sides meeting at k are k - 1 (n for vertex 1) and k, and the line lies opposite the
        // angle. Cell 6, set below, tells SikiFixCount and the solver that this angle is settled.
        const auto angle = TriAngle(L(1, k == 1 ? n : k - 1), L(1, k), L(2, d));
        if (!angle) {
            // The lengths form no triangle: the line is refused whole.
            Site = before;
            Refuse(SiteCannotEnterText, "");
            SikiReDsp();
            return;
        }
        L(4, k) = static_cast<float>(*angle);
        D(6, k) = 1;
    }
    // When the solver refuses the lengths, the line just entered is taken back together with its
    // links and angles.
    if (SikiFixCount() >= n && !SikiSolve()) {
        Site = before;
        SikiReDsp();
    }
}

// ---- Vertex angles --------------------------------------------------------------------------------

namespace {

// The chord at the vertex of entry k; false when it forms no triangle.
bool SikiChord(int k) {
    // The chord joins the points at VertexDistance along both sides of the vertex, so distance,
    // distance and chord give the angle. A line record is added here, so the caller must have
    // checked LineRoom, and it must restore Site when this returns false.
    auto& S = Site.SiteStatus;
    auto& V = Site.SiteVertexTable;
    auto& D = Site.SiteDivisionTable;
    auto& K = Site.SiteVertexLinks;
    auto& L = Site.SiteLengthTable;
    const int v = D(3, k);
    const auto [p, q] = PrevNext(v);
    const double tp = DirAngle(V(1, v), V(2, v), V(1, p), V(2, p));
    // These points, 200 out along the two sides, serve the drawing and not the calculation.
    const int p1x = base::CInt(200 * std::cos(tp) + V(1, v)), p1y = base::CInt(200 * std::sin(tp) + V(2, v));
    const double tq = DirAngle(V(1, v), V(2, v), V(1, q), V(2, q));
    const int p2x = base::CInt(200 * std::cos(tq) + V(1, v)), p2y = base::CInt(200 * std::sin(tq) + V(2, v));
    PlanLine(p1x, p1y, p2x, p2y, platform::QBColor(12));
    for (;;) {
        L(3, k) = static_cast<float>(AskNumber("辺の寸法入力", "長さ", "mm", "◎辺の長さを入力して下さい｡ "));
        if (L(3, k) > 0 && L(3, k) <= 40000) break;
    }
    L(3, k) = MmToPlanSingle(L(3, k));
    PlanLine(p1x, p1y, p2x, p2y, platform::QBColor(14));
    VertexLine(p, q, platform::QBColor(13), platform::draw_style::DashDot);
    const auto angle = TriAngle(Site.VertexDistance, Site.VertexDistance, L(3, k));
    if (!angle) return false;
    L(4, v) = static_cast<float>(*angle);
    // The measured angle is also stored as a division line between the two neighbours, its length
    // taken from the law of cosines over the full sides: 3000 and 4000 at a right angle give 5000.
    // The triangle search can then use it like an entered line.
    const int d = ++S(14);
    D(1, d) = static_cast<int16_t>(q);
    D(2, d) = static_cast<int16_t>(p);
    D(5, q) = 1;
    D(5, p) = 1;
    D(4, q) = static_cast<int16_t>(D(4, q) + 1);
    K(q, D(4, q)) = static_cast<int16_t>(d);
    D(4, p) = static_cast<int16_t>(D(4, p) + 1);
    K(p, D(4, p)) = static_cast<int16_t>(d);
    const double s1 = L(1, SideNo(v, p)), s2 = L(1, SideNo(v, q));
    L(2, d) = static_cast<float>(std::sqrt(s1 * s1 + s2 * s2 - 2 * s1 * s2 * std::cos(*angle)));
    D(7, v) = 1;
    return true;
}

}  // namespace

void SikiVertex() {
    auto& S = Site.SiteStatus;
    auto& D = Site.SiteDivisionTable;
    if (S(4) == 1) return;
    if (S(8) == 0) return NoBoundary();
    // Asked for once and reused for later vertices while S(7) is 1. PlanCoord has 960 to a module,
    // so 1820 mm at ModuleSize 910 become 1920.
    if (S(7) != 1) {
        double value;
        for (;;) {
            value = AskNumber("頂角入力", "距離", "mm", "◎頂点からの距離さを入力して下さい｡");
            if (value > 0 && value <= 40000) break;
            platform::Beep();
        }
        S(7) = 1;
        Site.VertexDistance = value / ModuleSize * 960;
    }
    const int X = ToPlan(CursorPos.x), Y = ToPlan(CursorPos.y);
    // Taken after the distance is stored, so refusing a vertex below does not lose the distance.
    const SitePlan before = Site;
    const int n = S(2);
    S(9) = 0;
    for (int v = 1; v <= n; ++v) {
        if (NearVertex(v, X, Y, S(1))) {
            const int k = ++S(5);
            D(3, k) = static_cast<int16_t>(v);
            S(9) = 1;
            break;
        }
    }
    if (S(9) == 0) return Refuse("※頂点を正確に入れて下さい｡", "頂角入力");
    const int k = S(5), v = D(3, k);
    for (int i = 1; i < k; ++i) {
        if (D(3, i) == v) {
            S(5) = static_cast<int16_t>(k - 1);
            S(9) = 0;
            break;
        }
    }
    if (S(9) == 0) return Refuse("※この位置には指示する必要がありません｡", "");
    // An angle already measured gives the entry back. One known from a division line keeps the
    // entry but needs no chord, and in the remaining case the chord is asked for.
    if (D(7, v) == 1) {
        Refuse("※この位置には指示する必要がありません｡", "");
        S(5) = static_cast<int16_t>(k - 1);
    } else if (D(6, v) == 0) {
        if (!LineRoom()) {
            Site = before;
            return Refuse(SiteCapacityText, "敷地図");
        }
        if (!SikiChord(k)) {
            // The chord forms no triangle with the distance: nothing is stored.
            Site = before;
            Refuse(SiteCannotEnterText, "");
            SikiReDsp();
            return;
        }
    }
    if (SikiFixCount() >= n && !SikiSolve()) {
        Site = before;
        SikiReDsp();
    }
}

// ---- North mark -------------------------------------------------------------------------------------

void SikiNorth() {
    auto& S = Site.SiteStatus;
    if (S(4) == 0) return NoBoundary();
    if (S(12) >= SiteMarkCapacity) return Refuse(SiteCapacityText, "敷地図");
    const int x1 = ToPlan(CursorPos.x), y1 = ToPlan(CursorPos.y);
    double a;
    for (;;) {
        bool ok = false;
        a = AskNumber("方位設定", "角度", "度", "◎方位の角度を入れて下さい｡[0:→ 90:↑](0～360度)", &ok);
        if (!ok) return;  // 中止 places no mark
        if (a >= 0 && a <= 360) break;
        platform::Beep();
    }
    // The angle runs counterclockwise from the right, so the sine is subtracted on a canvas whose
    // y grows downward. The direction is then taken again from the two rounded points. At 90
    // degrees they are (x1, y1) and (x1, y1 - 10), theta is 1.5 pi, and with 450 from the centre
    // to either end the head lands at (x1, y1 - 455).
    const double r = a / 180 * SitePi;
    const int x2 = base::CInt(std::cos(r) * 10 + x1), y2 = base::CInt(y1 - std::sin(r) * 10);
    const int xm = base::CInt((x1 + x2) / 2.0), ym = base::CInt((y1 + y2) / 2.0);
    const int dx = base::I16(x2 - x1), dy = base::I16(y2 - y1);
    double theta;
    if (dx == 0) {
        theta = dy < 0 ? 1.5 * SitePi : 0.5 * SitePi;
    } else {
        theta = std::atan(static_cast<double>(dy) / dx);
        if (dx < 0) theta += SitePi;
    }
    const int cx = base::CInt(300 * std::cos(theta) * 1.5), cy = base::CInt(300 * std::sin(theta) * 1.5);
    const int16_t fx = base::I16(xm - cx), fy = base::I16(ym - cy), hx = base::I16(xm + cx), hy = base::I16(ym + cy);
    auto& N = Site.NorthMarkTable;
    const int k = ++S(12);
    N(1, k) = static_cast<int16_t>(xm);
    N(2, k) = static_cast<int16_t>(ym);
    N(5, k) = fx;
    N(6, k) = fy;
    N(4, k) = hx;
    N(3, k) = hy;
}

// ---- Moving and turning -----------------------------------------------------------------------------

void SikiMove() {
    if (Site.SiteStatus(4) == 0) return NoBoundary();
    // Millimetres to PlanCoord, 960 to a module. A positive Y distance moves down the canvas.
    const double dx = AskNumber("移動距離入力", "距離", "mm", "◎Ｘ方向の移動距離を入力して下さい｡ ") / ModuleSize * 960;
    const double dy = AskNumber("移動距離入力", "距離", "mm", "◎Ｙ方向の移動距離を入力して下さい｡ ") / ModuleSize * 960;
    // Worked on a copy: every cell moves or none.
    SitePlan w = Site;
    const auto& S = w.SiteStatus;
    auto shift = [](int16_t& cell, double by) { cell = base::CInt(cell + by); };
    if (PickState.subCommand == 8) {
        auto& B = w.SiteBuildingLines;
        for (int b = 1; b <= S(15); ++b) {
            shift(B(1, b), dx);
            shift(B(2, b), dy);
            // Cell 3 of a circle is its radius, which a move must leave alone.
            if (B(5, b) != 2) {
                shift(B(3, b), dx);
                shift(B(4, b), dy);
            }
        }
        // The outline's centre has to follow, because SikiRotate turns the building about it.
        w.SiteValues(6) = static_cast<float>(w.SiteValues(6) + dx);
        w.SiteValues(7) = static_cast<float>(w.SiteValues(7) + dy);
    } else {
        auto& V = w.SiteVertexTable;
        // Runs to n + 1 so that the closing row stays equal to vertex 1. The north marks go with
        // the boundary; the building does not.
        for (int v = 1; v <= S(2) + 1; ++v) {
            shift(V(1, v), dx);
            shift(V(2, v), dy);
        }
        auto& N = w.NorthMarkTable;
        for (int m = 1; m <= S(12); ++m) {
            shift(N(5, m), dx);
            shift(N(4, m), dx);
            shift(N(6, m), dy);
            shift(N(3, m), dy);
            shift(N(1, m), dx);
            shift(N(2, m), dy);
        }
    }
    Site = std::move(w);
    SikiReDsp();
}

// Turns the building about its stored centre for sub-command 7. Otherwise it turns the boundary
// about the middle of its extent and the north marks about their own centres, so the marks change
// direction without travelling.
void SikiRotate() {
    if (Site.SiteStatus(4) == 0) return NoBoundary();
    double a;
    for (;;) {
        a = AskNumber("回転角度", "回転角度", "度", "◎何度回転（時計回わり方向が正）させますか？");
        if (a >= -360 && a <= 360) break;
    }
    const double t = -a;
    if (t == 0) return;
    const double theta = (t / 180) * SitePi, s = std::sin(theta), c = std::cos(theta);
    // With t = -a a positive entry turns clockwise on the canvas: at a = 90, s is about -1 and c
    // about 0, so the offset (100, 0) becomes (0, 100), from right of the centre to below it. The
    // offsets arrive as values, so writing the cells cannot disturb the calculation.
    auto turn = [&](int16_t& x, int16_t& y, double dx, double dy, double cx, double cy) {
        const int16_t ny = base::CInt(dy * c - dx * s + cy);
        const int16_t nx = base::CInt(dx * c + dy * s + cx);
        y = ny;
        x = nx;
    };
    SitePlan w = Site;
    const auto& S = w.SiteStatus;
    if (PickState.subCommand == 7) {
        auto& B = w.SiteBuildingLines;
        const float cx = w.SiteValues(6), cy = w.SiteValues(7);
        for (int k = 1; k <= S(15); ++k) {
            const int style = B(5, k);
            if (style < 1 || style > 3) continue;
            turn(B(1, k), B(2, k), static_cast<float>(B(1, k) - cx), static_cast<float>(B(2, k) - cy), cx, cy);
            if (style != 2)
                turn(B(3, k), B(4, k), static_cast<float>(B(3, k) - cx), static_cast<float>(B(4, k) - cy), cx, cy);
        }
    } else {
        auto& V = w.SiteVertexTable;
        const int n = S(2);
        // About the midpoint of the boundary's extent.
        int minX = V(1, 1), maxX = V(1, 1), minY = V(2, 1), maxY = V(2, 1);
        for (int k = 2; k <= n; ++k) {
            minX = std::min<int>(minX, V(1, k));
            maxX = std::max<int>(maxX, V(1, k));
            minY = std::min<int>(minY, V(2, k));
            maxY = std::max<int>(maxY, V(2, k));
        }
        const double cx = ExtentMiddle(minX, maxX), cy = ExtentMiddle(minY, maxY);
        for (int k = 1; k <= n + 1; ++k) turn(V(1, k), V(2, k), V(1, k) - cx, V(2, k) - cy, cx, cy);
        auto& N = w.NorthMarkTable;
        for (int k = 1; k <= S(12); ++k) {
            const double mx = N(1, k), my = N(2, k);
            turn(N(5, k), N(6, k), N(5, k) - mx, N(6, k) - my, mx, my);
            // The head is stored with x in cell 4 and y in cell 3, hence the order of the
            // arguments.
            turn(N(4, k), N(3, k), N(4, k) - mx, N(3, k) - my, mx, my);
        }
    }
    Site = std::move(w);
    SikiReDsp();
}

// ---- Site area input ----------------------------------------------------------------------------------

void SikiAreaInput() {
    auto& SV = Site.SiteValues;
    Pump();
    shared::DialogValue = base::Str(SV(1));
    const bool ok = shared::SuchiInput(QStringLiteral("敷地面積入力"), QStringLiteral("面積"), QStringLiteral("㎡"),
                                       QStringLiteral("◎敷地面積を入れて下さい｡"));
    // 中止 keeps the entered area.
    if (ok && !shared::DialogValue.isEmpty()) SV(1) = static_cast<float>(base::Val(shared::DialogValue));
    // An entered area takes precedence over the computed one, and entering 0 brings the computed
    // area back.
    SV(3) = SV(1) != 0 ? SV(1) : SV(2);
    SikiShowArea();
}

}  // namespace design
