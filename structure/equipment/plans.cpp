/*
 * Runs the electrical and plumbing plans on one shared engine: a PlanTraits record holds what
 * differs, and the paired Denki and Haisui functions pass theirs to it. A click's command goes
 * through Processor, which turns the picked points into rows of EquipmentTable for the current
 * floor, draws them, or deletes, lists or saves. Coordinates are stored in tenths of a canvas
 * unit, and EquipmentCount holds the number of the next free row. A row with kind 0 is deleted but
 * keeps its place. StructToolCode.step does double duty as the input step of a tool and as the row
 * number handed to the draw functions.
 */
#include "structure/equipment/plans.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/entry.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/plan_background.h"
#include "structure/equipment/records.h"
#include "structure/equipment/render.h"
#include "shared/three_point_arc/three_point_arc.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtWidgets/QLabel>

#include <cmath>

namespace structure {

namespace {

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int R(double v) { return static_cast<int>(std::nearbyint(v)); }
// Clamped so that the floor loops run at least once and stay within MaxFloors, whatever the
// project settings hold.
int FloorCount() { return std::clamp<int>(ProjectSettings(9), 1, MaxFloors); }

// What sets one plan apart from the other; `draw` takes no row argument and finds its row through
// StructToolCode.step.
struct PlanTraits {
    bool plumbing;
    const char* title;
    void (*draw)(platform::Canvas&);
    void (*redraw)();
};
const PlanTraits kDenki{false, "階 電気設備図", &DenkiDraw, &DenkiReDsp};
const PlanTraits kHaisui{true, "階 給排水設備", &HaisuiDraw, &HaisuiReDsp};

// Opens the window, then the palette, then loads and draws. The state and file request are set
// before KozoLoad because it takes no arguments. The tool state is cleared last, so the first
// click starts tool 0 at step 0 with no leftover second point.
void Start(PaletteKind palette, int state, int openCode, void (*redraw)()) {
    base::Trap trap;
    ForkSakuz* w = nullptr;
    trap.step([&] { w = SakuzOpen(); });
    trap.step([&] {
        if (w) w->DspInit();
    });
    trap.step([&] { PaletteOpen(palette); });
    trap.step([&] {
        StructDrawState = static_cast<int16_t>(state);
        StructFileRequest = static_cast<int16_t>(openCode);
    });
    trap.step([&] { KozoLoad(); });
    trap.step([&] { redraw(); });
    CurrentFloor = 1;
    StructToolCode.step = 0;
    PickPointList.x[2] = 0;
    PickPointList.y[2] = 0;
    StructToolCode.code = 0;
    StructToolCode.inputType = 0;
}

// Repaints the current floor from scratch: plan background first, then the equipment on top. A
// failed step ends the redraw, so no symbols are drawn over a half-prepared canvas.
void ReDsp(const PlanTraits& t) {
    ForkSakuz* w = SakuzWindow();
    if (!w) return;
    platform::Canvas& cv = w->canvas();
    base::Trap trap;
    if (!trap.step([&] { cv.SetDrawMode(platform::draw_mode::CopyPen); })) return;
    if (!trap.step([&] { w->DspInit(); })) return;
    if (!trap.step([&] { PlanDspStdK(cv); })) return;
    if (!trap.step([&] {
            if (MDIKForm* main = MainForm())
                main->Label2[5]->setText(base::Str(static_cast<long long>(CurrentFloor)) + QString::fromUtf8(t.title));
        }))
        return;
    const int f = CurrentFloor;
    // A floor outside the table counts as 1, the counter of an empty floor, so the loop below does
    // not run.
    const int n = EquipmentCount.InBounds(f) ? EquipmentCount(f) : 1;
    // The free slot at the counter holds nothing.
    for (int i = 1; i <= n - 1; ++i) {
        if (!EquipmentTable.InBounds(f, 5, i) || EquipmentTable(f, 5, i) < 1) continue;
        // Hands the row number to the draw function. The step is set to 0 after the loop, so a
        // redraw also takes the active tool back to its first step.
        StructToolCode.step = static_cast<int16_t>(i);
        t.draw(cv);
    }
    StructToolCode.step = 0;
}

QString Prompt(const QString& part) {
    return part.isEmpty() ? QString() : QStringLiteral("◎ ") + part + QStringLiteral("を指示して下さい。");
}

// Prompts for the drawing tools that both plans share. Tools without a case, such as 18 and 19,
// give an empty text, which Prompt passes on without its frame.
QString CommonPrompt(int tool, int step) {
    switch (tool) {
        case 8:
        case 9:
        case 10: return QStringLiteral("線の") + (step == 0 ? QStringLiteral("始") : QStringLiteral("終")) + QStringLiteral("点位置");
        case 11: return QStringLiteral("円の") + (step == 0 ? QStringLiteral("中心点") : QStringLiteral("外周位置"));
        case 12:
            return QStringLiteral("円弧の") +
                   (step == 0 ? QStringLiteral("始点") : step == 1 ? QStringLiteral("終点") : QStringLiteral("中間点"));
        case 13:
            return QStringLiteral("寸法線の") + (step == 0   ? QStringLiteral("始点")
                                                 : step == 1 ? QStringLiteral("終点")
                                                             : QStringLiteral("引出線を延ばす位置"));
        case 14:
            return QStringLiteral("寸法線文字を表示する") +
                   (step == 0 ? QStringLiteral("中心") : QStringLiteral("方向（水平・垂直)の")) + QStringLiteral("位置");
        case 15: return QStringLiteral("文字を入れる位置の左下");
        case 16: return QStringLiteral("削除する点");
        case 17:
            return QStringLiteral("削除する領域の対角の") + (step == 0 ? QStringLiteral("始") : QStringLiteral("終")) +
                   QStringLiteral("点");
        default: return {};
    }
}

void SetPrompt(const QString& text) {
    if (MDIKForm* main = MainForm()) main->SetPrompt(text);
}

// ---- The command processor ----

// Thrown out of a command when the floor is full.
struct FloorFull {};

// Carries out one command of either plan. Tools that belong to a single plan are handled in
// dispatch and return there; the rest fall through to common.
class Processor {
public:
    explicit Processor(const PlanTraits& t) : t_(t) {}

    void run() {
        base::Trap trap;
        trap.step([&] {
            // Caught inside the trap step, so a full floor, already reported by store, does not
            // count as a run error. Rows stored before the throw stay, so a long text may be kept
            // in part.
            try {
                dispatch();
            } catch (const FloorFull&) {
            }
        });
    }

private:
    // Appends one row to the current floor and draws it at once. The counter moves only after all
    // five fields are written, so a value that overflows 16 bits leaves the row uncounted and the
    // next store overwrites it. With a count of 4, row 4 is filled and the count becomes 5.
    void store(int x1, int y1, int x2, int y2, int kind) {
        const int f = CurrentFloor;
        const int n = EquipmentCount(f);
        // The row numbered EquipmentFullCount can still be filled; the first count above it is
        // refused.
        if (n > EquipmentFullCount) {
            platform::Beep();
            if (t_.plumbing)
                platform::MsgBox(QStringLiteral("データの最大容量に達しました｡保存して終って下さい｡"), platform::MsgButtons::OK,
                                 platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
            else
                platform::MsgBox(QStringLiteral("※メモリーの容量をオーバーしました｡保存して終って下さい｡"),
                                 platform::MsgButtons::OK, platform::MsgIcon::None, 1, QStringLiteral("確認"));
            throw FloorFull{};
        }
        EquipmentTable(f, 1, n) = base::I16(x1);
        EquipmentTable(f, 2, n) = base::I16(y1);
        EquipmentTable(f, 3, n) = base::I16(x2);
        EquipmentTable(f, 4, n) = base::I16(y2);
        EquipmentTable(f, 5, n) = base::I16(kind);
        EquipmentCount(f) = base::I16(n + 1);
        // The step is borrowed to pass the new row to the draw function. Plumbing gets its input
        // step back, while the electrical plan returns to step 0.
        const int16_t kept = StructToolCode.step;
        StructToolCode.step = base::I16(n);
        if (ForkSakuz* w = SakuzWindow()) t_.draw(w->canvas());
        StructToolCode.step = t_.plumbing ? kept : 0;
    }
    void store(const EquipmentRecord& r) { store(r[1], r[2], r[3], r[4], r[5]); }

    void segment(int xa, int ya, int xb, int yb, int kind) {
        OrderSegment(xa, ya, xb, yb);
        store(xa, ya, xb, yb, kind);
    }

    void dispatch() {
        // Input values in tenths.
        double x1, y1, x2, y2;
        // Types 1, 2 and 4 run from the first picked point to the cursor. Type 3 takes both ends
        // from the pick list, which leaves the cursor as the third point in xm and ym. Otherwise
        // the cursor is the only point and the second is zero.
        switch (StructToolCode.inputType) {
            case 1:
            case 2:
            case 4:
                x1 = PickPointList.x[1] * 10.0;
                y1 = PickPointList.y[1] * 10.0;
                x2 = PickCursor.x * 10.0;
                y2 = PickCursor.y * 10.0;
                break;
            case 3:
                x1 = PickPointList.x[1] * 10.0;
                y1 = PickPointList.y[1] * 10.0;
                x2 = PickPointList.x[2] * 10.0;
                y2 = PickPointList.y[2] * 10.0;
                break;
            default:
                x1 = PickCursor.x * 10.0;
                y1 = PickCursor.y * 10.0;
                x2 = 0;
                y2 = 0;
                break;
        }
        // Plumbing works on whole tenths from here on, while the electrical plan hands fractions
        // to the arc and dimension calculations: 1234.6 stays as it is there and becomes 1235
        // here.
        if (t_.plumbing) {
            x1 = R(x1);
            y1 = R(y1);
            x2 = R(x2);
            y2 = R(y2);
        }
        const int xm = R(PickCursor.x * 10.0), ym = R(PickCursor.y * 10.0);
        const int tool = StructToolCode.code;
        if (!t_.plumbing) {
            switch (tool) {
                case 0:
                case 2:
                case 3:
                case 5:
                case 6:
                case 7: {
                    // Tool numbers match the stored kinds except two: tool 0 stores kind 9 and
                    // tool 5 stores kind 8.
                    const int kind = tool == 0 ? 9 : tool == 5 ? 8 : tool;
                    store(R(x1), R(y1), 0, 0, kind);
                    return;
                }
                case 1:
                case 4: {
                    const int wx = R(x1), wy = R(y1);
                    // The first point is the place on the wall; the second only decides the side,
                    // kept in the fourth field.
                    store(wx, wy, 0, WallSide(wx, wy, x2, y2), tool);
                    return;
                }
                case 18:
                    RemoveDuplicateSymbols(false);
                    WriteQuantityList(DenkiQuantities());
                    return;
                case 19:
                    // The same symbol twice on one point is one symbol, as the
                    // quantity list counts it.
                    RemoveDuplicateSymbols(false);
                    if (!saveTotals()) return;
                    StructFileRequest = 600;
                    KozoSave();
                    return;
                default: break;
            }
        } else {
            switch (tool) {
                case 0:
                case 1:
                case 2:
                // Tools 0 to 3 store fixture kinds 1 to 4, and tools 4 to 7 below store pipe kinds
                // 6 to 9.
                case 3: store(R(x1), R(y1), 0, 0, tool + 1); return;
                case 4:
                case 5:
                case 6:
                case 7: segment(R(x1), R(y1), R(x2), R(y2), tool + 2); return;
                case 18:
                    // Duplicates go before the count, otherwise a symbol placed twice on one point
                    // would be listed twice.
                    RemoveDuplicateSymbols(true);
                    WriteQuantityList(HaisuiQuantities());
                    return;
                case 19:
                    RemoveDuplicateSymbols(true);
                    if (!saveTotals()) return;
                    StructFileRequest = 700;
                    KozoSave();
                    return;
                default: break;
            }
        }
        common(tool, x1, y1, x2, y2, xm, ym);
    }

    // The kind totals that the drawing file's header carries for the
    // quantity take-off. A total past 16 bits goes to the error box: ignore
    // saves without the totals; leave keeps the drawing open, unsaved.
    bool saveTotals() {
        // Cleared first, so a failed count cannot leave the totals of an earlier save in the
        // header. On failure the caller returns before KozoSave.
        DrawingTotals.fill(0);
        base::Trap trap;
        const bool counted = trap.step([&] {
            const EquipmentTotals totals = t_.plumbing ? HaisuiTotals() : DenkiTotals();
            for (int k = 1; k <= 11; ++k) DrawingTotals[k] = base::I16(totals[k]);
        });
        if (!counted) DrawingSaveFailed = true;
        return counted;
    }

    void common(int tool, double x1, double y1, double x2, double y2, int xm, int ym) {
        const EquipmentPlan plan = t_.plumbing ? EquipmentPlan::Plumbing : EquipmentPlan::Electrical;
        switch (tool) {
            case 8:
            case 9:
            // Line tools 8, 9 and 10 store kinds 12, 13 and 14.
            case 10: segment(R(x1), R(y1), R(x2), R(y2), tool + 4); break;
            case 11: {
                // Here the second pick slot carries the radius in canvas units, not a coordinate.
                // It is read and then cleared before store, which may throw when the floor is
                // full.
                const int r = R(PickPointList.x[2] * 10.0);
                PickPointList.x[2] = 0;
                store(R(x1), R(y1), r, 0, CircleKind);
                break;
            }
            case 12: {
                const std::optional<shared::ArcRecord> arc = shared::EquipmentArc(x1, y1, x2, y2, xm, ym);
                PickPointList.x[2] = 0;
                if (!arc) {
                    platform::Beep();
                    break;
                }
                // The end code takes the place of the kind; the hit tests in records.cpp recognise
                // an arc by it.
                store(arc->cx, arc->cy, arc->radius, arc->start, arc->endCode);
                break;
            }
            case 13: {
                const std::vector<EquipmentRecord> records = DimensionLineRecords(x1, y1, x2, y2, xm, ym, ModuleSize);
                if (records.empty()) {
                    platform::Beep();
                    break;
                }
                for (const EquipmentRecord& r : records) store(r);
                break;
            }
            case 14: {
                if (x1 == x2 && y1 == y2) {
                    platform::Beep();
                    break;
                }
                // Direction 2 means the second point lies further off in x than in y; a tie gives
                // 1.
                const int direction = std::fabs(x2 - x1) > std::fabs(y2 - y1) ? 2 : 1;
                // Cleared before the input call, so text from an earlier entry cannot be taken for
                // a new one. If it is still empty afterwards, nothing is stored.
                EntryText.clear();
                SojinInK();
                if (EntryText.isEmpty()) break;
                // The fraction is dropped, so 120.7 is stored as 120, and 0.5 becomes 0 and is
                // ignored.
                const double value = std::floor(base::Val(EntryText));
                if (value <= 0) break;
                store(DimensionFigure(R(x1), R(y1), direction, static_cast<long long>(value)));
                break;
            }
            case 15: {
                EntryText.clear();
                MojinInK();
                if (EntryText.isEmpty()) break;
                for (const EquipmentRecord& r : TextRecords(EntryText, R(x1), R(y1))) store(r);
                break;
            }
            case 16:
            case 17: {
                const int f = CurrentFloor;
                int ax = R(x1), ay = R(y1), bx = R(x2), by = R(y2);
                // WindowHit expects the smaller corner first, but the user may drag the window in
                // any direction.
                if (ax > bx) std::swap(ax, bx);
                if (ay > by) std::swap(ay, by);
                const int n = EquipmentCount(f);
                for (int i = 1; i <= n - 1; ++i) {
                    EquipmentRecord r{};
                    for (int k = 1; k <= 5; ++k) r[k] = EquipmentTable(f, k, i);
                    // Rows already deleted are passed over, so they do not beep again.
                    if (r[5] == 0) continue;
                    const bool hit = tool == 16 ? PointHit(plan, r, R(x1), R(y1)) : WindowHit(plan, r, ax, ay, bx, by);
                    if (hit) {
                        // Deleting only zeroes the kind. Rows do not move and the counter stays,
                        // so deleted rows still use up room on the floor. The loop goes on, so
                        // overlapping elements under one click are all deleted.
                        EquipmentTable(f, 5, i) = 0;
                        platform::Beep();
                    }
                }
                t_.redraw();
                break;
            }
            default: break;
        }
    }

    // Held by reference, so the traits must outlive the processor; kDenki and kHaisui last for the
    // whole program.
    const PlanTraits& t_;
};

}  // namespace

// States 5 and 6 must match the hook indexes in InstallEquipmentPlans, since the view menu looks
// up the redraw by StructDrawState.
void DenkiStart() { Start(PaletteKind::Denki, 5, 7, &DenkiReDsp); }
void HaisuiStart() { Start(PaletteKind::Haisui, 6, 8, &HaisuiReDsp); }

QString DenkiPromptText(int tool, int step) {
    switch (tool) {
        // The cases follow the tool groups in dispatch; a tool that changes group there needs its
        // prompt changed here too.
        case 0:
        case 2:
        case 3:
        case 5:
        case 6:
        case 7: return Prompt(QStringLiteral("表示する記号の中心位置"));
        case 1:
        case 4:
            return Prompt(QStringLiteral("表示する記号の") + (step == 0 ? QStringLiteral("取付壁") : QStringLiteral("表示")) +
                          QStringLiteral("位置"));
        default: return Prompt(CommonPrompt(tool, step));
    }
}

QString HaisuiPromptText(int tool, int step) {
    switch (tool) {
        case 0:
        case 1:
        case 2:
        case 3: return Prompt(QStringLiteral("表示する記号の中心位置"));
        case 4:
        case 5:
        case 6:
        case 7:
            return Prompt(QStringLiteral("配管の") + (step == 0 ? QStringLiteral("始") : QStringLiteral("終")) +
                          QStringLiteral("点位置"));
        default: return Prompt(CommonPrompt(tool, step));
    }
}

void DenkiPrompt() { SetPrompt(DenkiPromptText(StructToolCode.code, StructToolCode.step)); }
void HaisuiPrompt() { SetPrompt(HaisuiPromptText(StructToolCode.code, StructToolCode.step)); }

void DenkiReDsp() { ReDsp(kDenki); }
void HaisuiReDsp() { ReDsp(kHaisui); }

void DenkiCmd() { Processor(kDenki).run(); }
void HaisuiCmd() { Processor(kHaisui).run(); }

void RemoveDuplicateSymbols(bool plumbing) {
    const int top = plumbing ? 4 : 11;
    for (int f = 1; f <= FloorCount(); ++f) {
        const int n = EquipmentCount(f);
        for (int i = 1; i <= n - 1; ++i) {
            const int k = EquipmentTable(f, 5, i);
            if (k < 1 || k > top) continue;
            // The earliest row survives: with the same symbol in rows 2, 5 and 7, rows 5 and 7 get
            // kind 0. The outer loop then skips them because their kind is below 1.
            for (int j = i + 1; j <= n - 1; ++j)
                if (EquipmentTable(f, 5, j) == k && EquipmentTable(f, 1, j) == EquipmentTable(f, 1, i) &&
                    EquipmentTable(f, 2, j) == EquipmentTable(f, 2, i))
                    EquipmentTable(f, 5, j) = 0;
        }
    }
}

EquipmentTotals DenkiTotals() {
    EquipmentTotals total{};
    for (int f = 1; f <= FloorCount(); ++f) {
        const int n = EquipmentCount(f);
        for (int i = 1; i <= n - 1; ++i) {
            const int k = EquipmentTable(f, 5, i);
            if (k >= 1 && k <= 9) total[k] = base::I16(total[k] + 1);
        }
    }
    return total;
}

EquipmentTotals HaisuiTotals() {
    EquipmentTotals total{};
    for (int f = 1; f <= FloorCount(); ++f) {
        const int n = EquipmentCount(f);
        for (int i = 1; i <= n - 1; ++i) {
            EquipmentRecord r{};
            for (int k = 1; k <= 5; ++k) r[k] = EquipmentTable(f, k, i);
            const int k = r[5];
            if (k >= 1 && k <= 4)
                total[k] = base::I16(total[k] + 1);
            else if (k >= 5 && k <= 9)
                total[k] = base::I16(total[k] + PipeLengthTenths(r, ModuleSize));
        }
    }
    return total;
}

std::vector<QuantityLine> DenkiQuantities() {
    const EquipmentTotals total = DenkiTotals();
    const QString unit = QStringLiteral("ケ所");
    // The lines follow the order of the printed list, not the kind numbers, so each total is
    // picked by its kind. Kind 5 has no line.
    return {{QStringLiteral("分 電 盤"), double(total[9]), unit},   {QStringLiteral("コンセント"), double(total[1]), unit},
            {QStringLiteral("スイッチ"), double(total[2]), unit},   {QStringLiteral("天井照明"), double(total[3]), unit},
            {QStringLiteral("壁 照 明"), double(total[4]), unit},   {QStringLiteral("チャイム"), double(total[8]), unit},
            {QStringLiteral("電　　話"), double(total[6]), unit},   {QStringLiteral("Ｔ　　Ｖ"), double(total[7]), unit}};
}

std::vector<QuantityLine> HaisuiQuantities() {
    const EquipmentTotals total = HaisuiTotals();
    // Turns tenths into metres with one decimal, so 123 becomes 12.3.
    auto metres = [](int tenths) { return base::Val(base::Format(tenths / 10.0, QStringLiteral("##0.0"))); };
    const QString spot = QStringLiteral("ケ所"), m = QStringLiteral("ｍ");
    return {{QStringLiteral("給 水 口"), double(total[1]), spot},
            {QStringLiteral("排 水 口"), double(total[2]), spot},
            {QStringLiteral("雑 排 桝"), double(total[3]), spot},
            {QStringLiteral("汚 水 桝"), double(total[4]), spot},
            {QStringLiteral("給 水 管（水平距離）"), metres(total[6]), m},
            {QStringLiteral("給 湯 管（水平距離）"), metres(total[7]), m},
            {QStringLiteral("雑排水管（水平距離）"), metres(total[8]), m},
            {QStringLiteral("汚 水 管（水平距離）"), metres(total[9]), m}};
}

void EquipmentClose() {
    PaletteClose();
    SakuzClose();
}

}  // namespace structure

namespace structure {

// Must run before either plan is started or redrawn through the hooks; index 5 is the electrical
// plan and 6 the plumbing plan.
void InstallEquipmentPlans() {
    StructHooks& h = Hooks();
    h.Start[5] = [] { DenkiStart(); };
    h.Start[6] = [] { HaisuiStart(); };
    h.Cmd[5] = [] { DenkiCmd(); };
    h.Cmd[6] = [] { HaisuiCmd(); };
    h.CloseDrawing[5] = [] { EquipmentClose(); };
    h.CloseDrawing[6] = [] { EquipmentClose(); };
    h.ReDraw[5] = [] { DenkiReDsp(); };
    h.ReDraw[6] = [] { HaisuiReDsp(); };
    h.Prompt[5] = [] { DenkiPrompt(); };
    h.Prompt[6] = [] { HaisuiPrompt(); };
}

}  // namespace structure
