/*
 * Runs the roof framing plan, from opening its window to storing, sizing, deleting, listing and
 * saving members. KoyaStart opens the window and palette, loads the drawing and, when the load
 * leaves no file request, builds the framing. Commands pass through KoyaCmd to Dispatch, which
 * takes the tool code, input type and picks from shared state and changes the framing table of
 * CurrentFloor. A stored member is drawn at once by its row number, while a deletion redraws the
 * whole floor. InstallRoofFramingPlan must run first, since the hooks and the roof data generation
 * are connected there.
 */
#include "structure/roof_framing/koya.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/ui/code_combo.h"
#include "shared/file_names.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/entry.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/view_menu.h"
#include "structure/roof_framing/koya_draw.h"
#include "structure/roof_framing/koya_quantities.h"
#include "structure/roof_framing/koya_roof_data.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/roof_framing/koya_tools.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cmath>

namespace structure {

namespace {

// A full floor ends the whole command.
struct FloorFull {};

// The setting is held to 1..MaxFloors, so a project with 0 floors set is still handled as one
// floor.
int Floors() { return std::clamp<int>(ProjectSettings(9), 1, MaxFloors); }

// KoyaDraw runs with the step set to the member's row number. The step also counts the user's
// picks for KoyaPrompt, so the old value is put back afterwards.
void DrawNew(int floor, int n) {
    if (floor != CurrentFloor) return;
    if (ForkSakuz* w = SakuzWindow()) {
        const int16_t kept = StructToolCode.step;
        StructToolCode.step = base::I16(n);
        KoyaDraw(w->canvas(), floor, n);
        StructToolCode.step = kept;
    }
}

// The store functions return the row used, or 0 when the floor has no room. The throw then ends a
// command that stores several members, such as a field of joists, at the first one that does not
// fit; the rows stored before it are not taken back here.
void Store(RoofMember m, bool ordered) {
    const int f = CurrentFloor;
    const int n = ordered ? KoyaStoreOrdered(f, m) : KoyaStorePlain(f, m);
    if (n == 0) {
        KoyaCapacityMessage();
        throw FloorFull{};
    }
    DrawNew(f, n);
}

void Redisplay() {
    if (ForkSakuz* w = SakuzWindow()) {
        w->canvas().SetDrawMode(platform::draw_mode::CopyPen);
        w->DspInit();
    }
    KoyaReDsp();
}

void Merge() {
    if (!BeamMerge(Floors())) {
        KoyaCapacityMessage();
        throw FloorFull{};
    }
}

// Tools 99, 98, 18 and 19 need no picks and return before any coordinates are read. Tool 99 builds
// the framing and then runs on into the stock length load of tool 98. The build, the quantity list
// and the save each merge beams first, so they work on the merged table.
void Dispatch() {
    const int tool = StructToolCode.code;
    if (tool == 99) {
        Merge();
        if (!KoyaRoofDataCopy(Floors())) {
            KoyaCapacityMessage();
            throw FloorFull{};
        }
        CurrentFloor = 1;
    }
    if (tool == 99 || tool == 98) {
        RoofStockLengths = KoyaStockLoad();
        return;
    }
    if (tool == 18) {
        const int16_t kept = CurrentFloor;
        Merge();
        WriteQuantityList(KoyaQuantities(RoofStockLengths, ModuleSize, Floors()));
        CurrentFloor = kept;
        return;
    }
    if (tool == 19) {
        Merge();
        StructFileRequest = 500;
        KozoSave();
        return;
    }
    // Types 1 and 2 pair the first pick with the cursor. Type 3 has both points picked already,
    // which leaves the cursor free as a third point for the dimension line. Other types use the
    // cursor alone, with the second point at 0, 0.
    const int type = StructToolCode.inputType;
    int ax, ay, bx, by;
    if (type == 1 || type == 2) {
        ax = KoyaPlanCoord(PickPointList.x[1]), ay = KoyaPlanCoord(PickPointList.y[1]);
        bx = KoyaPlanCoord(PickCursor.x), by = KoyaPlanCoord(PickCursor.y);
    } else if (type == 3) {
        ax = KoyaPlanCoord(PickPointList.x[1]), ay = KoyaPlanCoord(PickPointList.y[1]);
        bx = KoyaPlanCoord(PickPointList.x[2]), by = KoyaPlanCoord(PickPointList.y[2]);
    } else {
        ax = KoyaPlanCoord(PickCursor.x), ay = KoyaPlanCoord(PickCursor.y), bx = 0, by = 0;
    }
    // Two-point tools get their ends sorted by x, then y: picks (3000, 0) and (1000, 0) become
    // (1000, 0) to (3000, 0). The excepted tools need the picks as made. For the single-point tool
    // 13 a swap would exchange the real point for the unused 0, 0.
    const int pickedAx = ax, pickedAy = ay, pickedBx = bx, pickedBy = by;
    if (tool != 1 && tool != 11 && tool != 12 && tool != 13 && tool != 15)
        if (ax > bx || (ax == bx && ay > by)) std::swap(ax, bx), std::swap(ay, by);
    switch (tool) {
    case 0: Store({0, ax, ay, bx, by, koya_kind::Beam, 0, 0}, true); break;
    case 1: {
        // Keeps the picking direction: 10000 when the first pick has the greater x, or the greater
        // y on a vertical line. KoyaDraw tests f7 / 10000 to choose the end from which it sets out
        // the bend.
        const int f7 = ax > bx || (ax == bx && ay > by) ? 10000 : 0;
        Store({0, ax, ay, bx, by, koya_kind::LogBeam, 0, f7}, true);
        break;
    }
    case 2: Store({0, ax, ay, bx, by, koya_kind::ReceivingBeam, 0, 0}, true); break;
    case 3: Store({0, ax, ay, bx, by, koya_kind::Brace, 0, 0}, true); break;
    case 4:
    case 5: {
        ForkPalette* p = PaletteWindow();
        const int spacing = p && p->Text1 ? base::I16(base::CInt(base::Val(p->Text1->text()))) : 300;
        const bool alongY = !(p && p->Combo3 && p->Combo3->currentIndex() != 0);
        const int step = KoyaJoistStep(spacing, ModuleSize);
        // A step below 1 is refused only when the picks span an area; picks on one vertical or
        // horizontal line go on regardless.
        if (ax != bx && ay != by && step < 1) return platform::Beep();
        for (const Segment& s : KoyaJoistLines(ax, ay, bx, by, step, alongY)) Store({0, s.x1, s.y1, s.x2, s.y2, tool, 0, 0}, true);
        break;
    }
    case 6:
    case 7:
    case 8: Store({0, ax, ay, bx, by, tool + 3, 0, 0}, true); break;
    case 9: {
        if (!KoyaSizingSpan(ax, ay, bx, by)) return;
        // A piece split off goes through the store and is drawn as it is stored.
        const SizingScan s = KoyaSizingCut(CurrentFloor, ax, ay, bx, by, [](int n) { DrawNew(CurrentFloor, n); });
        if (s.full) {
            KoyaCapacityMessage();
            throw FloorFull{};
        }
        // A target row takes the height in field 6, from which KoyaDraw makes its label. Without a
        // target, a beep announces that a new beam with this height is stored over the span.
        if (s.target > 0) {
            RoofFramingTable(CurrentFloor, 6, s.target) = base::I16(BeamHeightEntry());
            return;
        }
        platform::Beep();
        Store({0, ax, ay, bx, by, koya_kind::Beam, BeamHeightEntry(), 0}, true);
        break;
    }
    case 10: {
        // The third point matters in one direction only: its x for a vertical measured line, its y
        // for the others.
        const int c = KoyaPlanCoord(ax == bx ? PickCursor.x : PickCursor.y);
        const std::vector<RoofMember> parts = KoyaDimensionMembers(ax, ay, bx, by, c, ModuleSize);
        if (parts.empty()) return platform::Beep();
        for (size_t i = 0; i < parts.size(); ++i) Store(parts[i], i + 1 < parts.size());
        break;
    }
    case 11: {
        if (pickedAx == pickedBx && pickedAy == pickedBy) return;
        // Cleared first, so that an entry closed without text reads as empty and stores nothing
        // instead of repeating the previous one.
        EntryText.clear();
        SojinInK();
        if (EntryText.isEmpty()) return;
        RoofMember f{};
        if (KoyaTypedFigure(pickedAx, pickedAy, pickedBx, pickedBy, base::Val(EntryText), f)) Store(f, false);
        break;
    }
    case 12: {
        EntryText.clear();
        MojinInK();
        if (EntryText.isEmpty()) return;
        for (const RoofMember& m : KoyaTextMembers(EntryText, pickedAx, pickedAy)) Store(m, false);
        break;
    }
    case 13:
    case 14: {
        // Both functions return a number that is sounded as that many beeps; 0 stays silent. The
        // floor is redrawn either way.
        const int n = tool == 13 ? KoyaDeletePoint(CurrentFloor, ax, ay) : KoyaDeleteWindow(CurrentFloor, ax, ay, bx, by);
        for (int i = 0; i < n; ++i) platform::Beep();
        Redisplay();
        break;
    }
    case 15: Store({0, pickedAx, pickedAy, 0, 0, koya_kind::Strut, 0, 0}, false); break;
    default: break;
    }
}

}  // namespace

int BeamHeightEntry() {
    ForkPalette* p = PaletteWindow();
    // Without a palette or its list, index 7 is assumed, which gives code 8.
    return BeamHeightEntry(p && p->Combo1 ? p->Combo1->currentIndex() : 7);
}

int BeamHeightEntry(int index) {
    // Index 3 gives code 4, and -1, a list with nothing chosen, is clamped to code 1. Typed
    // heights start at 30, so BeamHeightOf can tell them from the codes up to 10. An empty entry
    // counts as 0 and is asked again.
    if (index != 10) return std::clamp(index, 0, 9) + 1;
    for (;;) {
        platform::Beep();
        EntryText.clear();
        SojinInK(QStringLiteral("桁高さ寸法｡(30～999)"), true);
        const double v = EntryText.isEmpty() ? 0 : base::Val(EntryText);
        if (v >= 30 && v <= 999) return base::CInt(v);
        platform::Beep();  // refused; the entry opens again with its own beep
    }
}

void KoyaCmd() {
    base::Trap trap;
    trap.step([] {
        // FloorFull is caught inside the step because its message has already been shown; it must
        // not reach the trap as an error.
        try {
            Dispatch();
        } catch (const FloorFull&) {
        }
    });
}

void KoyaReDsp() {
    ForkSakuz* w = SakuzWindow();
    if (MDIKForm* main = MainForm()) main->Label2[5]->setText(KoyaTitle(CurrentFloor));
    if (!w) return;
    const int16_t kept = StructToolCode.step;
    KoyaDrawFloor(w->canvas(), CurrentFloor);
    StructToolCode.step = kept;
}

QString KoyaPromptText(int tool, int s) {
    QString stem, end;
    const QString a = QStringLiteral("始点"), b = QStringLiteral("終点");
    switch (tool) {
    case 0: case 1: case 2: case 3: stem = QStringLiteral("入力する位置の"), end = s == 0 ? a : b; break;
    case 4: case 5: stem = QStringLiteral("根太を入れる領域の対角の"), end = s == 0 ? a : b; break;
    case 6: case 7: case 8: stem = QStringLiteral("線の"), end = s == 0 ? a : b; break;
    case 9: stem = QStringLiteral("寸法を設定する桁の"), end = s == 0 ? a : b; break;
    case 10: stem = QStringLiteral("寸法線の"), end = s == 0 ? a : s == 1 ? b : QStringLiteral("引出し線の位置"); break;
    case 11: stem = QStringLiteral("表示する"), end = s == 0 ? QStringLiteral("位置の中心の下端") : QStringLiteral("方向"); break;
    case 12: stem = QStringLiteral("表示する位置の左側の下端"); break;
    case 13: stem = QStringLiteral("削除する点"); break;
    case 14: stem = QStringLiteral("削除領域の対角の"), end = s == 0 ? a : b; break;
    default: return {};
    }
    return QStringLiteral("◎") + stem + end + QStringLiteral("を指示して下さい｡");
}

void KoyaPrompt() {
    if (MDIKForm* main = MainForm()) main->SetPrompt(KoyaPromptText(StructToolCode.code, StructToolCode.step));
}

void YaneDspK() {
    ForkSakuz* w = SakuzWindow();
    if (!w) return;
    const base::RecordFile file(DataFolder() + ProjectCode + QString::fromLatin1(names::ExtRoofData));
    structure::YaneDspK(w->canvas(), file, CurrentFloor);
}

void KoyaStart() {
    base::Trap trap;
    ForkSakuz* w = nullptr;
    trap.step([&] { w = SakuzOpen(); });
    trap.step([&] {
        if (w) w->DspInit();
    });
    trap.step([] { PaletteOpen(PaletteKind::Koya); });
    trap.step([] {
        StructDrawState = 4;
        StructFileRequest = 5;
    });
    trap.step([] { KozoLoad(); });
    bool builtWithoutFaces = false;
    trap.step([&] {
        if (StructFileRequest != 0) return;
        StructToolCode.code = 99;
        // Set to -1 so that only a generation that ran and found 0 faces leads to the warning at
        // the end; a missing hook does not.
        roof_data::RoofFacesFound = -1;
        if (RoofDataGenHook) RoofDataGenHook();
        builtWithoutFaces = roof_data::RoofFacesFound == 0;
        KoyaCmd();
    });
    trap.step([] {
        StructToolCode.code = 98;
        KoyaCmd();
    });
    CurrentFloor = 1;
    trap.step([] { KoyaReDsp(); });
    // The commands above leave 98 as the tool code. The plan starts with tool 0 at its first pick,
    // with the cursor as the second point.
    StructToolCode.step = 0;
    StructToolCode.code = 0;
    StructToolCode.inputType = 1;
    if (builtWithoutFaces) {
        // The framing came from the rooms alone: no rafters, purlins or struts.
        platform::Beep();
        platform::MsgBox(QStringLiteral("屋根伏図に屋根面がありません。\r\n"
                                        "部屋から桁・梁だけを作成しました（垂木・母屋・小屋束はありません）。\r\n"
                                        "屋根伏図で屋根面を作成してから、小屋伏図を作り直して下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("小屋伏図作成"));
    }
}

void KoyaClose() {
    PaletteClose();
    SakuzClose();
}

void InstallRoofFramingPlan() {
    StructHooks& h = Hooks();
    // Index 4 is the drawing kind that KoyaStart puts into StructDrawState.
    h.Start[4] = [] { KoyaStart(); };
    h.Cmd[4] = [] { KoyaCmd(); };
    h.CloseDrawing[4] = [] { KoyaClose(); };
    h.ReDraw[4] = [] { KoyaReDsp(); };
    h.Prompt[4] = [] { KoyaPrompt(); };
    RoofOverlayHook = [] { YaneDspK(); };
    RoofDataGenHook = [] { roof_data::YaneDataGen(); };
}

}  // namespace structure
