/*
 * Runs the interactive foundation plan, turning tool codes and picked points into records of
 * FoundationTable that are drawn, deleted, totalled and saved. KisoCmd passes the current tool to
 * Dispatch, which scales the picks to tenths and stores records whose field 5 is the kind;
 * KisoDraw chooses the shape by that kind, and a kind of 0 marks a deleted record.
 * StructToolCode.step is shared by two uses: it counts the picks for Slab and the prompt, and
 * carries the element index while drawing. InstallFoundationPlan connects all this to the main
 * window, after which KisoStart opens the drawing and loads or generates the plan.
 */
#include "structure/foundation/kiso.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/sk_primitives.h"
#include "structure/common/drafting.h"
#include "structure/drawing_window/entry.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/k_primitives.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/view_menu.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <cmath>
#include <utility>

namespace structure {

namespace {

// Ties go to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int R(double v) { return base::I16(static_cast<int>(std::nearbyint(v))); }

// The element index is lent to StructToolCode.step for the length of the draw and the old value
// put back, so drawing a new element does not disturb the pick count of the command that stored
// it.
void DrawToWindow(int index) {
    if (ForkSakuz* w = SakuzWindow()) {
        const int16_t kept = StructToolCode.step;
        StructToolCode.step = base::I16(index);
        KisoDraw(w->canvas(), index);
        StructToolCode.step = kept;
    }
}

// Deleted elements vanish by starting the window afresh and drawing what is left, as KisoReDsp by
// itself erases nothing. The step is 0 afterwards.
void Redisplay() {
    if (ForkSakuz* w = SakuzWindow()) {
        w->canvas().SetDrawMode(platform::draw_mode::CopyPen);
        w->DspInit();
    }
    KisoReDsp();
}

void Slab() {
    const int s = StructToolCode.step;
    if (s > 28) {
        platform::Beep();
        platform::MsgBox(QStringLiteral(" ※　辺の数が多すぎます｡"), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                         QStringLiteral("土間ｺﾝｸﾘｰﾄ入力"));
        return;
    }
    platform::Beep();
    std::vector<std::array<float, 2>> points;
    // Picks are numbered from 1, and the step is the number of picks made.
    for (int k = 1; k <= std::min(s, MaxPickPoints); ++k) points.push_back({PickPointList.x[k], PickPointList.y[k]});
    const std::vector<std::array<int, 2>> v = SlabVertices(points);
    if (ForkSakuz* w = SakuzWindow()) w->Croff();
    StructToolCode.step = 0;
    // n counts edges, each joining v[e] to v[e + 1]: five vertices give four edges. The cast comes
    // before the subtraction, so an empty list gives -1 and stops at the next test instead of
    // wrapping to a huge unsigned value.
    const int n = static_cast<int>(v.size()) - 1;
    if (n < 3) return;
    // The hatching is worked out before anything is stored, so a refusal leaves the table without
    // a half-entered slab.
    const std::optional<std::vector<HatchSegment>> hatch = KisoHatch(v);
    if (!hatch) {
        // Too many crossings or segments for one slab: refused whole.
        platform::Beep();
        platform::MsgBox(QStringLiteral("データの最大容量に達しました。保存して終って下さい。"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
        return;
    }
    for (int e = 0; e < n; ++e) KisoAdd(v[e][0], v[e][1], v[e + 1][0], v[e + 1][1], 8);
    for (const HatchSegment& h : *hatch) KisoAdd(h.x1, h.y1, h.x2, h.y2, 15);
}

void DeleteSlabs() {
    platform::Beep();
    if (platform::MsgBox(QStringLiteral("土間コンクリートを削除しますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, 1, QStringLiteral("削除確認")) != platform::MsgResult::Yes)
        return;
    platform::Beep();
    // Kinds 8 and 15 are the edges and hatching that Slab stores, so all slabs go together.
    // Zeroing field 5 keeps the other records at their indices while the loop runs.
    for (int i = 1; i <= FoundationLast() - 1; ++i) {
        const int k = FoundationTable(5, i);
        if (k == 8 || k == 15) FoundationTable(5, i) = 0;
    }
    Redisplay();
}

void Save() {
    KisoPack();
    KisoStoreTotals(KisoSums());
    KisoDedup();
    StructFileRequest = 200;
    KozoSave();
}

void Dispatch() {
    const int tool = StructToolCode.code;
    // Generation needs no picks, so it returns before any are read. The count is one more than the
    // last used slot, hence a count above 1 means at least one element.
    if (tool == 99) {
        KisoGen();
        if (FoundationCount > 1) KisoDedup();
        Redisplay();
        return;
    }
    const int type = StructToolCode.inputType;
    int x1, y1, x2, y2;
    // Types 1, 2 and 4 run from the first pick to the cursor. Type 3 has both ends picked already,
    // which frees the cursor for a third position, such as where a dimension's extension lines
    // end. Other types give a single point. A pick at 12.34 becomes 123 tenths.
    if (type == 1 || type == 2 || type == 4) {
        x1 = R(PickPointList.x[1] * 10.0), y1 = R(PickPointList.y[1] * 10.0);
        x2 = R(PickCursor.x * 10.0), y2 = R(PickCursor.y * 10.0);
    } else if (type == 3) {
        x1 = R(PickPointList.x[1] * 10.0), y1 = R(PickPointList.y[1] * 10.0);
        x2 = R(PickPointList.x[2] * 10.0), y2 = R(PickPointList.y[2] * 10.0);
    } else {
        x1 = R(PickCursor.x * 10.0), y1 = R(PickCursor.y * 10.0), x2 = 0, y2 = 0;
    }
    // These tools skip the length test and the ordering below: 11 reads its direction from the raw
    // points, and 15, 18 and 19 use no coordinates.
    const bool oneShot = tool == 11 || tool == 15 || tool == 18 || tool == 19;
    if (!oneShot && (type == 1 || type == 2 || type == 3)) {
        if (std::abs(x1 - x2) < 20 && std::abs(y1 - y2) < 20) return;
        // Ends are put left to right, or by rising y when vertical, so the length taken for a
        // dimension is not negative. A slanting line swaps both coordinates to stay the same line:
        // (500,100)-(200,300) becomes (200,300)-(500,100).
        if (y1 == y2 && x2 < x1) std::swap(x1, x2);
        else if (x1 == x2 && y2 < y1) std::swap(y1, y2);
        else if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
    }
    switch (tool) {
        case 0:
        // Tool and kind numbers differ, so take care when adding either: tools 0 and 1 store kinds
        // 1 and 2, tool 3 stores 5, tool 6 stores 4, and tools 7 to 9 store 9 to 11.
        case 1: KisoAdd(x1, y1, x2, y2, tool + 1); break;
        case 2: KisoAdd(x1, y1, x1, y1, 3); break;
        case 3:
            // The test reads the colour on the canvas, so without an open window no anchor is
            // stored.
            if (ForkSakuz* w = SakuzWindow(); w && AnchorOnFooting(w->canvas(), x1, y1)) KisoAdd(x1, y1, x1, y1, 5);
            break;
        case 4:
            if (const auto v = VentSegment(x1, y1)) KisoAdd((*v)[0], (*v)[1], (*v)[2], (*v)[3], 6);
            break;
        case 6: KisoAdd(x1, y1, x1, y1, 4); break;
        case 7:
        case 8:
        case 9: KisoAdd(x1, y1, x2, y2, tool + 2); break;
        case 5: Slab(); break;
        // Stores the dimension line, an extension line from each end to the cursor, and the figure
        // at the middle. A vertical line from (300,100) to (300,900) has length 800 and its figure
        // at (300,500).
        case 10: {
            const bool vertical = x1 == x2;
            const int length = vertical ? y2 - y1 : x2 - x1;
            const int direction = vertical ? 1 : 2;
            KisoAdd(x1, y1, x2, y2, 16);
            int ax, ay;
            if (vertical) {
                const int lx = R(PickCursor.x * 10.0);
                KisoAdd(x1, y1, lx, y1, 16);
                KisoAdd(x1, y2, lx, y2, 16);
                ax = x1, ay = R((y1 + y2) / 2.0);
            } else {
                const int ly = R(PickCursor.y * 10.0);
                KisoAdd(x1, y1, x1, ly, 16);
                KisoAdd(x2, y1, x2, ly, 16);
                ax = R((x1 + x2) / 2.0), ay = y1;
            }
            const auto [f3, f4] = DimensionFigureFields(direction, DimensionValueMm(length, ModuleSize));
            // For kind 12, fields 3 and 4 hold the figure's data, not a second end point; KisoDraw
            // hands them to NumDspK.
            KisoStore(ax, ay, f3, f4, 12);
            break;
        }
        case 11: {
            if (x1 == x2 && y1 == y2) {
                platform::Beep();
                break;
            }
            // The second point gives just a direction: from (100,100) to (400,150), 50 is less
            // than 300, so the figure gets 2. Equal distances give 1.
            const int direction = std::abs(y2 - y1) < std::abs(x2 - x1) ? 2 : 1;
            // Cleared first, so that text left from an earlier entry cannot be taken for this one.
            EntryText.clear();
            SojinInK();
            if (EntryText.isEmpty()) break;
            // Fractions are dropped before the test, so 0.5 becomes 0 and is refused.
            const double value = std::floor(base::Val(EntryText));
            if (value <= 0) break;
            const auto [f3, f4] = DimensionFigureFields(direction, static_cast<long long>(value));
            KisoStore(x1, y1, f3, f4, 12);
            break;
        }
        case 12: {
            EntryText.clear();
            MojinInK();
            if (EntryText.isEmpty()) break;
            // Each character becomes an element of its own, with its code in field 4, so a text is
            // later deleted character by character.
            for (const TextCharacter& c : TextCharacters(EntryText, x1)) KisoStore(c.x, y1, 0, c.code, 13);
            break;
        }
        case 13:
        case 14: {
            // Each axis is sorted separately, because the ordering above may leave y falling on a
            // slanting pair.
            const int bx1 = std::min(x1, x2), bx2 = std::max(x1, x2), by1 = std::min(y1, y2), by2 = std::max(y1, y2);
            for (int i = 1; i <= FoundationLast() - 1; ++i) {
                const FoundationRecord5 r = FoundationElement(i);
                // Records already deleted are passed over, so they neither match nor beep again.
                if (r[5] == 0) continue;
                const bool hit = tool == 13 ? KisoPointHit(r, x1, y1) : KisoWindowHit(r, bx1, by1, bx2, by2);
                if (hit) {
                    FoundationTable(5, i) = 0;
                    platform::Beep();
                }
            }
            Redisplay();
            break;
        }
        case 15: DeleteSlabs(); break;
        case 18:
            KisoPack();
            WriteQuantityList(KisoQuantities(KisoSums()));
            break;
        case 19: Save(); break;
        default: break;
    }
}

}  // namespace

// Colours 12 and 13 are the k + 11 that KisoDraw uses for kinds 1 and 2; change them in both
// places. Tenths are brought back to canvas units, so 1234 is looked up at 123.
bool AnchorOnFooting(const platform::Canvas& cv, int x, int y) {
    const platform::Color c = cv.Point(R(x / 10.0), R(y / 10.0));
    return c == platform::QBColor(12) || c == platform::QBColor(13);
}

void KisoDraw(platform::Canvas& cv, int i) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const FoundationRecord5 f = FoundationElement(i);
    const int x1 = f[1], y1 = f[2], x2 = f[3], y2 = f[4], k = f[5];
    base::Trap trap;
    switch (k) {
        case 1:
        case 2:
            trap.step([&] {
                if (x1 == x2 || y1 == y2) {
                    shared::SkBoxF(cv, x1 - 20, y1 - 20, x2 + 20, y2 + 20, k + 11);
                    return;
                }
                const double m = double(y2 - y1) / (x2 - x1), s = std::sqrt(1 + m * m);
                // A slanting footing is filled by six parallel strokes, at d = -21, -13, -5, 3, 11
                // and 19. The offset (-m*d/s, d/s) is perpendicular to the axis and |d| long: with
                // slope 0.75, s is 1.25 and d = -21 gives (12.6, -16.8). Vertical lines have left
                // above, so m never divides by zero.
                for (int d = -21; d <= 21; d += 8) {
                    const double ox = -m * d / s, oy = d / s;
                    shared::SkLine(cv, x1 + ox, y1 + oy, x2 + ox, y2 + oy, k + 11);
                }
            });
            break;
        case 3:
            trap.step([&] {
                shared::SkBox(cv, x1 - 20, y1 - 20, x2 + 20, y2 + 20, 0);
                shared::SkBox(cv, x1 - 60, y1 - 60, x2 + 60, y2 + 60, 0);
            });
            break;
        case 4:
            trap.step([&] {
                shared::SkLine(cv, x1 - 80, y1, x2 + 80, y2, 9);
                shared::SkLine(cv, x1, y1 - 80, x2, y2 + 80, 9);
            });
            break;
        case 5: trap.step([&] { CirDspK(cv, x1, y1, 2, 10); }); break;
        case 6:
        case 7:
            trap.step([&] {
                if (x1 == x2) return shared::SkBox(cv, x1 - 20, y1 - 80, x2 + 20, y2 + 80, 0);
                if (y1 == y2) return shared::SkBox(cv, x1 - 80, y1 - 20, x2 + 80, y2 + 20, 0);
                const double dx = x2 - x1, dy = y2 - y1;
                // The offset (-h, t) is perpendicular to the axis and about 21 long. With dx = 40
                // and dy = 30, h is 12.6 rounded to 13 and t is 17.3. Level lines have returned
                // already, so dy is not zero.
                const int h = R(21 * std::fabs(dy) / std::sqrt(dx * dx + dy * dy));
                const double t = h * dx / dy;
                // The corners are visited in order round the rectangle, since each SkLineTo names
                // just its end and carries on from the previous one.
                shared::SkLine(cv, x1 - h, R(y1 + t), x1 + h, R(y1 - t), 0);
                shared::SkLineTo(cv, x2 + h, R(y2 - t), 0);
                shared::SkLineTo(cv, x2 - h, R(y2 + t), 0);
                shared::SkLineTo(cv, x1 - h, R(y1 + t), 0);
            });
            break;
        case 10: trap.step([&] { shared::SkDot(cv, x1, y1, x2, y2, 3); }); break;
        case 11: trap.step([&] { shared::SkDashDot(cv, x1, y1, x2, y2, 3); }); break;
        case 12:
            trap.step([&] {
                int16_t x = static_cast<int16_t>(x1), y = static_cast<int16_t>(y1);
                NumDspK(cv, x, y, f[3], f[4]);
            });
            break;
        case 13:
            trap.step([&] {
                int16_t x = static_cast<int16_t>(x1), y = static_cast<int16_t>(y1);
                shared::MojiView view;
                view.zoomScale = ZoomScale;
                view.drawCell = true;
                shared::MojiDsp(cv, x, y, 0, f[4], 0, view);
            });
            break;
        case 8:
        case 9:
        case 15:
        case 16:
        case 17:
        case 18: {
            const int c = k == 9 ? 3 : k == 17 ? 4 : k == 18 ? 6 : 0;
            trap.step([&] { shared::SkLine(cv, x1, y1, x2, y2, c); });
            break;
        }
        default: break;
    }
}

// Unlike DrawToWindow, this does not restore the step: it is 0 after a redraw, whatever it was
// before.
void KisoReDsp() {
    ForkSakuz* w = SakuzWindow();
    if (!w) return;
    // The slot at FoundationCount is the free one.
    for (int i = 1; i <= FoundationLast() - 1; ++i) {
        if (FoundationTable(5, i) < 1) continue;
        StructToolCode.step = base::I16(i);
        KisoDraw(w->canvas(), i);
    }
    StructToolCode.step = 0;
}

// The step is the number of points already given, so 0 asks for the first one. Tools with no
// phrase here, such as 15 or 99, give an empty string without the surrounding words.
QString KisoPromptText(int tool, int s) {
    QString p;
    auto two = [&](const char* head, const char* a, const char* b) {
        p = QString::fromUtf8(head) + QString::fromUtf8(s == 0 ? a : b);
    };
    switch (tool) {
        case 0:
        case 1: two("入力する基礎の", "始点", "終点"); break;
        case 2:
        case 3:
        case 4:
        case 6: p = QStringLiteral("入力する位置"); break;
        case 5:
            p = QStringLiteral("土間コンクリートを入れる領域の") +
                (s == 0   ? QStringLiteral("１点目")
                 : s == 1 ? QStringLiteral("２点目")
                          : QStringLiteral(" ") + QString::number(s + 1) + QStringLiteral("目"));
            break;
        case 7:
        case 8:
        case 9: two("線の", "始点", "終点"); break;
        case 10:
            p = QStringLiteral("寸法線の") +
                (s == 0 ? QStringLiteral("始点") : s == 1 ? QStringLiteral("終点") : QStringLiteral("引出線の位置"));
            break;
        case 11: two("表示する", "位置の中心下端", "方向"); break;
        case 12: p = QStringLiteral("表示する位置の左側下端"); break;
        case 13: p = QStringLiteral("削除する点"); break;
        case 14: two("削除領域の対角の", "始点", "終点"); break;
        default: break;
    }
    return p.isEmpty() ? QString() : QStringLiteral("◎") + p + QStringLiteral("を指示して下さい｡");
}

void KisoPrompt() {
    if (MDIKForm* main = MainForm()) main->SetPrompt(KisoPromptText(StructToolCode.code, StructToolCode.step));
}

void KisoCmd() {
    base::Trap trap;
    trap.step([] {
        // A full table ends the command quietly here, before the exception can reach the trap as
        // an error.
        try {
            Dispatch();
        } catch (const FoundationFull&) {
        }
    });
}

// The window is opened before the load, since both generating and redrawing need it to show
// anything.
void KisoStart() {
    base::Trap trap;
    ForkSakuz* w = nullptr;
    trap.step([&] { w = SakuzOpen(); });
    trap.step([&] {
        if (w) w->DspInit();
    });
    trap.step([] { PaletteOpen(PaletteKind::Kiso); });
    trap.step([] {
        StructDrawState = 1;
        StructFileRequest = 2;
    });
    trap.step([] { KozoLoad(); });
    trap.step([] {
        // StructFileRequest is set to 2 before KozoLoad and read back after it: 0 leads to
        // generating a plan through tool 99, any other value to drawing what the table holds.
        if (StructFileRequest == 0) {
            StructToolCode.code = 99;
            KisoCmd();
        } else {
            KisoReDsp();
        }
    });
    CurrentFloor = 1;
    // Reset last, because the generating path leaves tool 99 selected and the next command would
    // generate again.
    StructToolCode.step = 0;
    StructToolCode.code = 0;
    StructToolCode.inputType = 1;
}

void KisoClose() {
    PaletteClose();
    SakuzClose();
}

// Index 1 is this plan's place in each of the hook arrays. The draw sink goes through
// DrawToWindow, so it does nothing while no drawing window is open.
void InstallFoundationPlan() {
    KisoDrawSink = [](int index) { DrawToWindow(index); };
    StructHooks& h = Hooks();
    h.Start[1] = [] { KisoStart(); };
    h.Cmd[1] = [] { KisoCmd(); };
    h.CloseDrawing[1] = [] { KisoClose(); };
    h.ReDraw[1] = [] { KisoReDsp(); };
    h.Prompt[1] = [] { KisoPrompt(); };
    FoundationOverlayHook = [] { KisoReDsp(); };
}

}  // namespace structure
