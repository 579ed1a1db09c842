/*
 * Serves the view menu of the structural drawing window: entries 1 to 4 draw the plan or columns
 * over the current drawing, 5 and 6 call overlay hooks if registered, and 7 and 8 move one floor
 * up or down and redraw. The column drawing walks tables whose counter stands one past the last
 * row, so the loops end at the count minus one. CurrentFloor and StructDrawState are shared state;
 * the first picks the floor and the second the column style and the redraw hook.
 */
#include "structure/drawing_window/view_menu.h"

#include "base/numbers.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/sk_primitives.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/k_primitives.h"
#include "structure/drawing_window/plan_background.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

namespace structure {

namespace {

int FloorCount() { return ProjectSettings(9); }

// The cross of the other floors' columns, tenths kept.
void ColumnCross(platform::Canvas& cv, int f1, int f2) {
    shared::SkLine(cv, f1 - 120, f2 - 120, f1 + 120, f2 + 120, 0);
    shared::SkLine(cv, f1 - 120, f2 + 120, f1 + 120, f2 - 120, 0);
}

// Draws nothing for a floor outside the tables. Kinds 7 and 8 are left out in both styles, kind 13
// only in the plain one.
void FloorColumns(platform::Canvas& cv, int floor, bool roofFraming) {
    if (!ColumnCount.InBounds(floor) || !ColumnTable.InBounds(floor, 1, 1)) return;
    const int n = ColumnCount(floor);
    for (int i = 1; i <= n - 1; ++i) {
        const int d = ColumnTable(floor, 3, i);
        const int f1 = ColumnTable(floor, 1, i), f2 = ColumnTable(floor, 2, i);
        if (roofFraming) {
            if (d <= 0 || d == 7 || d == 8) continue;
            // Roof framing marks sit on whole canvas units, scaled back to tenths: 1234 becomes
            // 123 and is drawn around 1230. A kind above 200 gets a box and 101 to 200 a circle,
            // both with the small cross that the lower kinds get alone.
            const int X = base::CInt(f1 / 10.0), Y = base::CInt(f2 / 10.0);
            if (d > 200)
                shared::SkBox(cv, base::I16((X - 10) * 10), base::I16((Y - 12) * 10), base::I16((X + 10) * 10),
                              base::I16((Y + 10) * 10), 0);
            else if (d > 100)
                CirDspK(cv, base::I16(X * 10), base::I16(Y * 10), 12, 0);
            shared::SkLine(cv, base::I16((X - 5) * 10), base::I16((Y - 5) * 10), base::I16((X + 5) * 10),
                           base::I16((Y + 5) * 10), 0);
            shared::SkLine(cv, base::I16((X - 5) * 10), base::I16((Y + 5) * 10), base::I16((X + 5) * 10),
                           base::I16((Y - 5) * 10), 0);
        } else if (d >= 1 && d != 7 && d != 8 && d != 13) {
            ColumnCross(cv, f1, f2);
        }
    }
}

}  // namespace

void HasiraDsp0(platform::Canvas& cv) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const int f = CurrentFloor;
    if (!PlanElementCount.InBounds(f) || !PlanElementTable.InBounds(1, f, 1)) return;
    const int n = PlanElementCount(f);
    for (int i = 1; i <= n - 1; ++i) {
        const int f5 = PlanElementTable(5, f, i);
        // The last two digits are the kind and the hundreds digit a separate code: 1203 gives 3
        // and 2 and is drawn, while 303 gives 3 and 3 and is not.
        const int kind = f5 % 100, hundreds = (f5 % 1000) / 100;
        if ((kind == 3 || kind == 7 || kind == 8) && hundreds != 3) {
            const int x = PlanElementTable(1, f, i), y = PlanElementTable(2, f, i);
            shared::SkBoxF(cv, x - 20, y - 20, x + 20, y + 20, 6);
        }
    }
}

void HasiraDspUp(platform::Canvas& cv) {
    if (CurrentFloor >= FloorCount()) return;
    FloorColumns(cv, CurrentFloor + 1, StructDrawState == 4);
}

void HasiraDspDn(platform::Canvas& cv) {
    if (CurrentFloor <= 1) return;
    FloorColumns(cv, CurrentFloor - 1, false);
}

void ViewCommand(int entry) {
    ForkSakuz* w = SakuzWindow();
    if (!w) return;
    platform::Canvas& cv = w->canvas();
    switch (entry) {
        case 1: {
            // PlanDspStdK takes no floor argument, so the upper floor is shown by raising
            // CurrentFloor for the call. Without putting it back, the overlay would also move the
            // user to that floor.
            const int16_t kept = CurrentFloor;
            if (CurrentFloor < FloorCount() && StructDrawState == 4) {
                platform::Beep();
                const auto r = platform::MsgBox(QStringLiteral("上階の平面図を表示しますか？"), platform::MsgButtons::YesNo,
                                                platform::MsgIcon::None, 1, QStringLiteral("平面表示確認"));
                if (r == platform::MsgResult::Yes) CurrentFloor = static_cast<int16_t>(CurrentFloor + 1);
            }
            PlanDspStdK(cv);
            CurrentFloor = kept;
            break;
        }
        case 2: HasiraDspUp(cv); break;
        case 3: HasiraDsp0(cv); break;
        case 4: HasiraDspDn(cv); break;
        case 5:
            if (FoundationOverlayHook) FoundationOverlayHook();
            break;
        case 6:
            if (RoofOverlayHook) RoofOverlayHook();
            break;
        case 7:
        case 8: {
            if (entry == 7) {
                if (CurrentFloor >= FloorCount()) return;
                CurrentFloor = static_cast<int16_t>(CurrentFloor + 1);
            } else {
                if (CurrentFloor <= 1) return;
                CurrentFloor = static_cast<int16_t>(CurrentFloor - 1);
            }
            const int state = StructDrawState;
            // The redraws registered for states 5 and 6 call DspInit themselves, so only 3 and 4
            // get it here.
            if (state == 3 || state == 4) w->DspInit();
            if (state >= 3 && state <= 6)
                if (const auto& redraw = Hooks().ReDraw[state]) redraw();
            break;
        }
        default: break;
    }
}

}  // namespace structure
