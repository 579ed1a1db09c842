/*
 * Runs the sill and floor framing plan: it turns tool picks into rows of SillFramingTable, draws
 * them, generates a first layout for a new drawing, and produces the quantity list.
 * InstallSillPlan hooks the handlers into the shell; DodaiStart loads or generates the plan, and
 * later commands pass through DodaiCmd to Dispatch. New elements go through DodaiAdd, which
 * appends at SillFramingCount, the next free row, so the last element sits at SillFramingCount -
 * 1. Merging, cutting to stock lengths and counting are done by the dodai_table functions, which
 * need SillStockLengths to be loaded first.
 */
#include "structure/sill/dodai.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "structure/common/drafting.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/entry.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/palettes.h"
#include "structure/master_data/master_files.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include "platform/ui/code_combo.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <utility>

namespace structure {

namespace {

int R(double v) { return base::I16(static_cast<int>(std::nearbyint(v))); }

// Set on entering the command processor while the drawing is new; cleared by a pack.
bool g_newDrawing = false;

void CapacityMessage() {
    platform::Beep();
    platform::MsgBox(QStringLiteral("データの最大容量に達しました。保存して終って下さい。"), platform::MsgButtons::OK,
                     platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
}

// Deleting a row does not remove its strokes from the canvas, so the window is set up afresh and
// the remaining elements are drawn again.
void Redisplay() {
    if (ForkSakuz* w = SakuzWindow()) {
        w->canvas().SetDrawMode(platform::draw_mode::CopyPen);
        w->DspInit();
    }
    DodaiReDsp();
}

// Fills the picked rectangle with joists at the palette's pitch and direction. A pick with no
// width or no height is stored as one single joist instead.
void Joists(int x1, int y1, int x2, int y2, int kind) {
    if (x1 == x2 || y1 == y2) return DodaiAdd(x1, y1, x2, y2, kind, true);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    ForkPalette* p = PaletteWindow();
    const int pitch = p && p->Text1 ? base::I16(base::CInt(base::Val(p->Text1->text()))) : 300;
    const bool horizontal = p && p->Combo3 && p->Combo3->currentIndex() == 1;
    // A pitch of 0 or beyond 1000 gives step 0, which beeps and adds nothing; the sign is ignored.
    // With ModuleSize 910, a pitch of 300 becomes 48 / 910 * 300 * 20 = 316 table units.
    const int step = pitch == 0 || std::abs(pitch) > 1000 ? 0 : JoistStep(std::abs(pitch), ModuleSize);
    if (step < 1) return platform::Beep();
    for (const JoistLine& l : NedaLines(x1, y1, x2, y2, step, horizontal)) DodaiAdd(l.x1, l.y1, l.x2, l.y2, kind, true);
}

void Dispatch() {
    const int tool = StructToolCode.code;
    // Codes 98 and 99 are set by DodaiStart, not picked. A count of 1 means the table is empty, so
    // a plan that already holds elements is not generated a second time.
    if (tool == 99 || tool == 98) {
        SillStockLengths = DodaiStockLoad();
        CurrentFloor = 1;
        if (tool == 99 && SillFramingCount == 1) DodaiGen();
        return;
    }
    const int type = StructToolCode.inputType;
    int x1, y1, x2, y2;
    // The input type decides where the two ends come from: first stored pick and cursor, two
    // stored picks, or the cursor alone with the second end left at 0,0. Pick coordinates are
    // multiplied by 10 to get table units.
    if (type == 1 || type == 2 || type == 4) {
        x1 = R(PickPointList.x[1] * 10.0), y1 = R(PickPointList.y[1] * 10.0);
        x2 = R(PickCursor.x * 10.0), y2 = R(PickCursor.y * 10.0);
    } else if (type == 3) {
        x1 = R(PickPointList.x[1] * 10.0), y1 = R(PickPointList.y[1] * 10.0);
        x2 = R(PickPointList.x[2] * 10.0), y2 = R(PickPointList.y[2] * 10.0);
    } else {
        x1 = R(PickCursor.x * 10.0), y1 = R(PickCursor.y * 10.0), x2 = 0, y2 = 0;
    }
    // Tools 11 to 13 use x1, y1 as the picked spot itself, so the ends must keep their order; with
    // a cursor-only pick a swap would put 0,0 in its place.
    if (tool != 11 && tool != 12 && tool != 13) {
        if (y1 == y2 && x2 < x1) std::swap(x1, x2);
        else if (x1 == x2 && y2 < y1) std::swap(y1, y2);
        else if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
    }
    switch (tool) {
        case 0: DodaiAdd(x1, y1, x2, y2, 1, true); break;
        case 1: DodaiAdd(x1, y1, x2, y2, 2, true); break;
        case 2: DodaiAdd(x1, y1, x2, y2, 3, true); break;
        case 3: DodaiAdd(x1, y1, x2, y2, 6, true); break;
        case 4:
        case 5: Joists(x1, y1, x2, y2, tool); break;
        case 6:
        case 7:
        // Tools 6, 7 and 8 are stored as kinds 9, 10 and 11.
        case 8: DodaiAdd(x1, y1, x2, y2, tool + 3, true); break;
        case 10: {
            // A dimension must run along one axis and have some length. The cursor then gives the
            // offset to which the two extension lines are drawn, and the figure goes at the middle
            // of the dimension line.
            if ((x1 != x2 && y1 != y2) || (x1 == x2 && y1 == y2)) return platform::Beep();
            const bool vertical = x1 == x2;
            const int length = vertical ? y2 - y1 : x2 - x1;
            if (length <= 0) return platform::Beep();
            DodaiAdd(x1, y1, x2, y2, 16, true);
            int ax, ay;
            if (vertical) {
                const int lx = R(PickCursor.x * 10.0);
                DodaiAdd(x1, y1, lx, y1, 16, true);
                DodaiAdd(x1, y2, lx, y2, 16, true);
                ax = x1, ay = R((y1 + y2) / 2.0);
            } else {
                const int ly = R(PickCursor.y * 10.0);
                DodaiAdd(x1, y1, x1, ly, 16, true);
                DodaiAdd(x2, y1, x2, ly, 16, true);
                ax = R((x1 + x2) / 2.0), ay = y1;
            }
            const auto [f3, f4] = DimensionFigureFields(vertical ? 1 : 2, DimensionValueMm(length, ModuleSize));
            // Fields 3 and 4 of a figure hold its direction and value, not an end point, so
            // normalise must be false or they could be swapped with the position.
            DodaiAdd(ax, ay, f3, f4, 12, false);
            break;
        }
        case 11: {
            if (x1 == x2 && y1 == y2) return platform::Beep();
            // The second pick gives only the direction: 2 when it lies further off in x than in y,
            // otherwise 1, also on a tie.
            const int direction = std::abs(y2 - y1) < std::abs(x2 - x1) ? 2 : 1;
            EntryText.clear();
            SojinInK();
            if (EntryText.isEmpty()) break;
            // The fraction is dropped, so 910.8 is stored as 910, while an entry such as 0.5 falls
            // to 0 and adds nothing.
            const double value = std::floor(base::Val(EntryText));
            if (value <= 0) break;
            const auto [f3, f4] = DimensionFigureFields(direction, static_cast<long long>(value));
            DodaiAdd(x1, y1, f3, f4, 12, false);
            break;
        }
        case 12: {
            EntryText.clear();
            MojinInK();
            if (EntryText.isEmpty()) break;
            // Each character becomes its own element with its code in field 4. Normalising would
            // compare x with the 0 in field 3 and could move the character to x = 0.
            for (const TextCharacter& c : TextCharacters(EntryText, x1)) DodaiAdd(c.x, y1, 0, c.code, 13, false);
            break;
        }
        case 13:
        case 14: {
            // The earlier ordering settles x but can leave y reversed: picks (900,200) and
            // (100,500) arrive as (100,500) and (900,200). The window test needs both ranges
            // ascending.
            const int bx1 = std::min(x1, x2), bx2 = std::max(x1, x2), by1 = std::min(y1, y2), by2 = std::max(y1, y2);
            // Element 1 is always looked at; the free slot at the counter never.
            for (int i = 1; i <= std::max(1, SillFramingCount - 1); ++i) {
                const SillRecord r = SillElement(i);
                if (r[5] == 0) continue;
                const bool hit = tool == 13 ? SillPointHit(r, x1, y1) : SillWindowHit(r, bx1, by1, bx2, by2);
                if (!hit) continue;
                // Kind 0 marks the row as deleted. The row stays in place and SillFramingCount is
                // unchanged until DodaiPack closes the gap.
                SillFramingTable(5, i) = 0;
                if (tool == 14 || (r[5] != 12 && r[5] != 13 && r[5] != 14)) platform::Beep();
            }
            Redisplay();
            break;
        }
        case 18:
            // Sill pieces are counted from their cut codes, so a new drawing is merged and cut
            // before the list is made. Otherwise the table is counted as it stands.
            if (g_newDrawing && !DodaiPack(SillStockLengths[1], ModuleSize)) CapacityMessage();
            g_newDrawing = false;
            WriteQuantityList(DodaiListLines(DodaiCount(SillStockLengths, ModuleSize), SillStockLengths));
            break;
        case 19: {
            // Packing comes before counting so that the totals describe the merged and cut sills.
            // If the pieces do not all fit, the message is shown and the save still goes on.
            if (!DodaiPack(SillStockLengths[1], ModuleSize)) CapacityMessage();
            g_newDrawing = false;
            const std::array<int, 31> totals = DodaiCount(SillStockLengths, ModuleSize);
            for (int k = 1; k <= 30; ++k) DrawingTotals[k] = base::I16(totals[k]);
            StructFileRequest = 300;
            KozoSave();
            break;
        }
        default: break;
    }
}

}  // namespace

// Adds sleepers every 480 units and joists at right angles to them. The corners must be ordered,
// since the loops run upwards and a negative width would count as a narrow room.
void DodaiGenRoom(int x1, int y1, int x2, int y2, int type, int westernStep, int japaneseStep) {
    if (type == 9 || type == 17) return;
    const int w = x2 - x1, d = y2 - y1;
    bool horizontalJoists;
    // A room of 580 or less in either direction gets no sleepers; its joists span the shorter
    // side.
    if (w <= 580 || d <= 580) {
        horizontalJoists = !(w > d);
    } else {
        bool verticalSleepers;
        if (type == 7) verticalSleepers = w <= d;
        else if (d == 1920) verticalSleepers = true;
        else if (w == 1920) verticalSleepers = false;
        else if (d > 1920) verticalSleepers = false;
        else if (w > 1920) verticalSleepers = true;
        else verticalSleepers = d > w;
        if (verticalSleepers)
            for (int x = x1 + 480; x < x2; x += 480) DodaiAdd(x, y1, x, y2, 2, true);
        else
            for (int y = y1 + 480; y < y2; y += 480) DodaiAdd(x1, y, x2, y, 2, true);
        horizontalJoists = verticalSleepers;
    }
    const int kind = type == 2 ? 5 : 4;
    const int step = type == 2 ? japaneseStep : westernStep;
    for (const JoistLine& l : NedaLines(x1, y1, x2, y2, step, horizontalJoists)) DodaiAdd(l.x1, l.y1, l.x2, l.y2, kind, true);
}

// Relies on tool code 99 being set: DodaiAdd then leaves sills uncut, and they are merged and cut
// together at the end. If the table fills up, generation stops with the elements stored so far,
// skipping the pack and redraw.
void DodaiGen() {
    try {
        const master::PitchFootingSettings pitches = master::PitchFootingSettings::Read();
        int western = pitches.present() ? pitches.slot(master::JoistGroundBoard) : 0;
        int japanese = pitches.present() ? pitches.slot(master::JoistGroundTatami) : 0;
        // A missing or non-positive pitch setting falls back to 300 or 450.
        if (western <= 0) western = 300;
        if (japanese <= 0) japanese = 450;
        const int westernStep = JoistStep(western, ModuleSize), japaneseStep = JoistStep(japanese, ModuleSize);
        const int footings = std::max(1, static_cast<int>(FoundationCount) - 1);
        for (int i = 1; i <= footings; ++i) {
            if (!FoundationTable.InBounds(5, i) || FoundationTable(5, i) != 1) continue;
            DodaiAdd(FoundationTable(1, i), FoundationTable(2, i), FoundationTable(3, i), FoundationTable(4, i), 1, true);
        }
        const int rooms = RoomCount.InBounds(1) ? RoomCount(1) - 1 : 0;
        for (int r = 1; r <= rooms; ++r) {
            const int type = RoomTable(5, 1, r);
            if (type == 0 || type == 5 || type == 6 || type == 19 || std::abs(type) > 100) continue;
            const int x1 = RoomTable(1, 1, r), y1 = RoomTable(2, 1, r), x2 = RoomTable(3, 1, r), y2 = RoomTable(4, 1, r);
            // This value in field 8 marks a room with three corners, the third in fields 6 and 7.
            // It gets a sill on each side but no sleepers or joists.
            if (RoomTable(8, 1, r) >= 10000) {
                const int x3 = RoomTable(6, 1, r), y3 = RoomTable(7, 1, r);
                DodaiAdd(x1, y1, x2, y2, 1, true);
                DodaiAdd(x2, y2, x3, y3, 1, true);
                DodaiAdd(x1, y1, x3, y3, 1, true);
                continue;
            }
            DodaiAdd(x1, y1, x2, y1, 1, true);
            DodaiAdd(x1, y1, x1, y2, 1, true);
            DodaiAdd(x1, y2, x2, y2, 1, true);
            DodaiAdd(x2, y1, x2, y2, 1, true);
            DodaiGenRoom(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), type, westernStep,
                         japaneseStep);
        }
        // Rooms that share a wall have each added a sill along it. The pack joins such overlapping
        // sills into one before cutting, so they are not counted twice.
        if (!DodaiPack(SillStockLengths[1], ModuleSize)) CapacityMessage();
        DodaiReDsp();
    } catch (const SillFull&) {
    }
}

void DodaiAdd(int x1, int y1, int x2, int y2, int kind, bool normalise) {
    if (normalise) {
        if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
        if (x1 == x2 && y1 > y2) std::swap(y1, y2);
    }
    // The count is the next free row, so row SillElementLimit can still be filled. The check comes
    // before any write, leaving the table unchanged when SillFull is thrown.
    if (SillFramingCount > SillElementLimit) {
        CapacityMessage();
        throw SillFull{};
    }
    const int n = SillFramingCount;
    // Field 6 starts at 0, which marks a sill as not yet cut.
    const int v[6] = {x1, y1, x2, y2, kind, 0};
    for (int k = 1; k <= 6; ++k) SillFramingTable(k, n) = base::I16(v[k - 1]);
    SillFramingCount = base::I16(n + 1);
    // DodaiCut works through all sills still marked uncut, not just this one, and may shorten this
    // row and append further pieces. Hence the whole plan is redrawn rather than row n alone.
    if (kind == 1 && StructToolCode.code != 99) {
        if (!DodaiCut(SillStockLengths[1], ModuleSize)) CapacityMessage();
        DodaiReDsp();
        return;
    }
    if (ForkSakuz* w = SakuzWindow()) {
        // While an element is drawn, step carries its row number. It must be put back because
        // DodaiPrompt reads the same field as the input step.
        const int16_t kept = StructToolCode.step;
        StructToolCode.step = base::I16(n);
        DodaiDraw(w->canvas(), n);
        StructToolCode.step = kept;
    }
}

void DodaiReDsp() {
    ForkSakuz* w = SakuzWindow();
    if (!w) return;
    const int16_t kept = StructToolCode.step;
    base::Trap trap;
    for (int i = 1; i <= std::min<int>(SillFramingCount - 1, SillFramingTable.UBound(2)); ++i) {
        if (SillFramingTable(5, i) < 1) continue;
        StructToolCode.step = base::I16(i);
        // A failed draw ends the loop but not the function, so step is still restored below.
        if (!trap.step([&] { DodaiDraw(w->canvas(), i); })) break;
    }
    StructToolCode.step = kept;
}

// Step 0 asks for the first point and any other step for the second; tool 10 alone has a third
// phrase. Tool 14 at step 0 gives "◎削除領域の対角の始点を指示して下さい。".
QString DodaiPromptText(int tool, int s) {
    QString p;
    auto two = [&](const char* head, const char* a, const char* b) {
        p = QString::fromUtf8(head) + QString::fromUtf8(s == 0 ? a : b);
    };
    switch (tool) {
        case 0: case 1: case 2: case 3: two("入力する", "始点", "終点"); break;
        case 4: case 5: two("根太を入れる領域の対角の", "始点", "終点"); break;
        case 6: case 7: case 8: two("線の", "始点", "終点"); break;
        case 10:
            p = QStringLiteral("寸法線の") +
                (s == 0 ? QStringLiteral("始点") : s == 1 ? QStringLiteral("終点") : QStringLiteral("引出線の位置"));
            break;
        case 11: two("寸法文字表示する", "位置の中心下端", "方向"); break;
        case 12: p = QStringLiteral("文字を表示する位置の左側下端"); break;
        case 13: p = QStringLiteral("削除する点"); break;
        case 14: two("削除領域の対角の", "始点", "終点"); break;
        default: break;
    }
    return p.isEmpty() ? QString() : QStringLiteral("◎") + p + QStringLiteral("を指示して下さい。");
}

void DodaiPrompt() {
    if (MDIKForm* main = MainForm()) main->SetPrompt(DodaiPromptText(StructToolCode.code, StructToolCode.step));
}

std::vector<QuantityLine> DodaiListLines(const std::array<int, 31>& slot, const std::array<SillStock, 6>& stocks) {
    struct Row {
        const char* label;
        int stock;  // class, 0 for a length row
        bool isLong;
        int slot;
    };
    // Slots follow the layout filled by DodaiCount. The last two rows use stock class 4 and the
    // floor posts class 2, the same classes their pieces are counted with.
    static const Row rows[16] = {
        {"土台合計長  ", 0, true, 1},  {"土　　台　  ", 1, true, 2},  {"土　　台　  ", 1, false, 3},
        {"大引合計長  ", 0, true, 4},  {"大　　引　  ", 2, true, 5},  {"大　　引　  ", 2, false, 6},
        {"床　　束　  ", 2, true, 7},  {"床　　束　  ", 2, false, 8},  {"火　　打　  ", 3, true, 9},
        {"火　　打　  ", 3, false, 10}, {"洋　根　太  ", 4, true, 11}, {"洋　根　太  ", 4, false, 12},
        {"和　根　太  ", 5, true, 13}, {"和　根　太  ", 5, false, 14}, {"根　太　掛  ", 4, true, 15},
        {"根　太　掛  ", 4, false, 16}};
    std::vector<QuantityLine> out;
    for (const Row& r : rows) {
        QuantityLine line;
        line.item = QString::fromUtf8(r.label);
        if (r.stock == 0) {
            // Slots hold tenths: 123 in a length slot becomes 12.3 m, and 70 in a piece slot
            // becomes 7. Formatting and reading back rounds the number to the decimals of the
            // format.
            line.quantity = base::Val(base::Format(slot[r.slot] / 10.0, QStringLiteral("###0.00")));
            line.unit = QStringLiteral("ｍ");
        } else {
            const int mm = r.isLong ? stocks[r.stock].longMm : stocks[r.stock].shortMm;
            line.item += base::Format(mm / 1000.0, QStringLiteral("0.00")) + QStringLiteral("ｍ");
            line.quantity = base::Val(base::Format(slot[r.slot] / 10.0, QStringLiteral("###0.0")));
            line.unit = QStringLiteral("本");
        }
        out.push_back(line);
    }
    return out;
}

void DodaiCmd() {
    // Set again on each command, so clearing it after a pack lasts only until the next command
    // while StructFileRequest is still 0.
    g_newDrawing = StructFileRequest == 0;
    base::Trap trap;
    trap.step([] {
        // SillFull has already been reported by DodaiAdd, so it just ends the command here;
        // elements stored before it remain.
        try {
            Dispatch();
        } catch (const SillFull&) {
        }
    });
}

void DodaiStart() {
    base::Trap trap;
    ForkSakuz* w = nullptr;
    trap.step([&] { w = SakuzOpen(); });
    trap.step([&] {
        if (w) w->DspInit();
    });
    trap.step([] { PaletteOpen(PaletteKind::Dodai); });
    trap.step([] {
        StructDrawState = 2;
        StructFileRequest = 3;
    });
    trap.step([] { KozoLoad(); });
    trap.step([] {
        // Read after KozoLoad: a request of 0 leads to generation, anything else only loads the
        // stock lengths. The redraw that follows is what paints a loaded plan.
        StructToolCode.code = StructFileRequest == 0 ? 99 : 98;
        DodaiCmd();
    });
    trap.step([] { DodaiReDsp(); });
    // The start code 98 or 99 must not remain, as 99 would stop DodaiAdd from cutting hand-drawn
    // sills. The plan opens with the sill tool waiting for its first point.
    CurrentFloor = 1;
    StructToolCode.step = 0;
    StructToolCode.code = 0;
    StructToolCode.inputType = 1;
}

void DodaiClose() {
    PaletteClose();
    SakuzClose();
}

void InstallSillPlan() {
    StructHooks& h = Hooks();
    h.Start[2] = [] { DodaiStart(); };
    h.Cmd[2] = [] { DodaiCmd(); };
    h.CloseDrawing[2] = [] { DodaiClose(); };
    h.ReDraw[2] = [] { DodaiReDsp(); };
    h.Prompt[2] = [] { DodaiPrompt(); };
}

}  // namespace structure
