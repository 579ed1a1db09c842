/*
 * Takes the perspective drawings from the menu choice to line editing. PersStart has the load hook
 * look for a stored drawing: one that is found goes to PersEdit, otherwise the mode's generator
 * starts. For the exterior, GaiNew checks the plan data, pers::PersWork receives the model, and
 * GaiPers performs one step per call, numbered by PickState.subCommand. Its step 3 turns the
 * projected edges into DrawingLineList, on which PersEdit and PersClick work. The routines pass
 * state through globals such as DrawingKind, EditMode and PickState, so these must be set before
 * the call that reads them.
 */
#include "design/perspective/pers_run.h"

#include "design/interior/nai_run.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/birdseye/tyo_run.h"
#include "design/dispatch/click_disp.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/pers_edit.h"
#include "design/perspective/pers_insen.h"
#include "design/perspective/pers_model.h"
#include "design/perspective/pers_palettes.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QSlider>

namespace design {

namespace {

using B = base::Bounds;

// A hook that is not set is skipped, so the globals it would have changed keep the values given
// before the call.
void Call(const ShellHooks::Proc& p) {
    if (p) p();
}

// Null while the window is not open; GaiProj then still projects but draws nothing. The pointer
// leads into the window, so fetch it again after GaiClose or PszOpen.
platform::Canvas* PszCanvas() {
    FormPSZ* f = PszWindow();
    return f ? &f->canvas() : nullptr;
}

// A palette at the top left of the main window, the frame's height less 1590.
void ShowPaletteWindow(const QString& name) {
    QWidget* w = LoadWindow(name);
    if (!w) return;
    QWidget* frame = w;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        frame = sub;
        // Tested first because Qt hides a window when its flags are changed; the frame is
        // therefore shown again below.
        if (!(sub->windowFlags() & Qt::FramelessWindowHint))
            sub->setWindowFlags(sub->windowFlags() | Qt::FramelessWindowHint);
    }
    if (MDIHForm* main = MainForm())
        main->PlaceChildTwips(w, 0, 0, platform::Tw(w->width()), main->PaletteHeightTw(w));
    frame->show();
    w->show();
}

// Both exterior windows closed by the program (no question).
void GaiClose() {
    // Set before the unloads, so that the windows find the closing already confirmed.
    CloseConfirmed = 1;
    UnloadWindow(QStringLiteral("FormPSZ"));
    UnloadWindow(QStringLiteral("FormGnew"));
    // The palette's unload returns the main window to idle even where the
    // window system has not run its close yet.
    if (MDIHForm* main = MainForm()) main->ZMset1();
    OpenPalette = 0;
}

void ShowModule() {
    if (MDIHForm* main = MainForm()) main->SetReadout(1, QString::number(ModuleSize));
}

}  // namespace

QString PersPictureName(const QString& projectCode, int drawingKind) {
    const QString tag = drawingKind == 4   ? QStringLiteral("GP")
                        : drawingKind == 5 ? QStringLiteral("TP")
                        : drawingKind == 6 ? QStringLiteral("NP")
                                           : QStringLiteral("RP");
    // The padding is added first and the cut made after it, so short and empty codes also give six
    // characters: "AB12" with kind 4 becomes "AB12__GP.bmp".
    return (projectCode.left(6) + QStringLiteral("______")).left(6) + tag + QStringLiteral(".bmp");
}

int PersPictureSizeIndex() {
    FormPsaku* p = PsakuPalette();
    // Qt gives -1 for a combo box with nothing selected, so a caller can receive -1 as well as a
    // list index.
    return p ? p->Combo1->currentIndex() : 1;
}

QString PersSymbolLabel() {
    FormPsaku* p = PsakuPalette();
    return p ? p->Label1->text() : QString();
}

pers::ViewSliders CurrentSliders() {
    pers::ViewSliders s;
    if (FormGnew* g = GnewPalette()) {
        // The palette's slider order is fixed here: angle, zoom, height, distance. Moving a slider
        // in the array changes the view without any error.
        s.angle = g->Slider1[0]->value();
        s.zoom = g->Slider1[1]->value();
        s.height = g->Slider1[2]->value();
        s.distance = g->Slider1[3]->value();
    }
    return s;
}

// ---- Entry ----------------------------------------------------------------------------------

void PersStart() {
    const int mode = EditMode;
    if (mode < 7 || mode > 9) return;
    base::Trap trap;
    // The kind a stored, editable drawing has after loading. It differs from the kind requested
    // below (6, 8 or 9 for modes 7, 8 and 9), so if the load leaves the request unchanged, neither
    // the generator nor the editor starts.
    const int kept = mode == 7 ? 4 : mode == 8 ? 5 : 6;
    bool generated = false;
    trap.step([&] {
        DrawingKind = static_cast<int16_t>(mode == 7 ? 6 : mode == 8 ? 8 : 9);
        Call(Hooks().ZumenLoad);
    });
    if (trap.left()) return;
    // Zero after the load means that there is no stored drawing for this mode, so a new one is
    // generated.
    if (DrawingKind == 0) {
        // Needed because GaiNew leaves DrawingKind at 4 when it accepts the plan, which equals
        // kept in mode 7: without the flag the editor would open at once on a drawing that has not
        // been handed over.
        generated = true;
        if (mode == 7) {
            trap.step([&] { GaiNew(); });
            if (trap.left()) return;
            if (DrawingKind != 0) {
                trap.step([&] { pers::GaiModel(); });
                if (trap.left()) return;
                if (pers::PersWork.built) {
                    // GaiPers takes its step from here; a number left by an earlier tool would
                    // select another step than the first projection.
                    PickState.subCommand = 0;
                    trap.step([&] { GaiPers(); });
                }
            }
        } else if (mode == 8) {
            trap.step([] { TyoNew(); });
            if (trap.left()) return;
            PickState.subCommand = 0;
            TyoDsp();
            return;
        } else {
            trap.step([] { NaiNew(); });
            if (trap.left()) return;
            PickState.subCommand = 0;
            NaiPers();
            return;
        }
    }
    // A stored drawing kept for editing (a new one reaches the editor only
    // through its generator's own hand-over).
    if (!generated && DrawingKind == kept) {
        EditMode = 10;
        PersEdit();
    }
}

void GaiNew() {
    base::Trap trap;
    trap.step([] { PszOpen(); });
    trap.step([] { ShowPaletteWindow(QStringLiteral("FormGnew")); });
    trap.step([] {
        DrawingKind = 0;
        Call(Hooks().ZumenLoad);
    });
    if (trap.left()) return;
    // InBounds comes first in each pair, so a table that has not been dimensioned counts as
    // missing data instead of being read outside its bounds.
    const bool accepted = RoofPlanNext.InBounds(1, 1, 1) && RoofPlanNext(1, 1, 1) >= 5 &&
                          PlanElementNext.InBounds(1, 1) && PlanElementNext(1, 1) >= 2 && RoomNext.InBounds(1) &&
                          RoomNext(1) >= 1;
    if (accepted) {
        DrawingKind = 4;
    } else {
        platform::Beep();
        platform::MsgBox(QStringLiteral("必要な図面がまだ入っていません、終ります｡"), platform::MsgButtons::OK,
                         platform::MsgIcon::None, 1, QStringLiteral("外観パース新規作成"));
        DrawingKind = 0;
    }
    // Without a stored setting the module in use stays. A stored 0 is taken over as it is; GaiPers
    // replaces it by 1820 only for the wall step.
    ModuleSize = ProjectSettings.InBounds(10) ? ProjectSettings(10) : ModuleSize;
    ShowModule();
}

// ---- Exterior step routine ----------------------------------------------------------------------

void GaiLock() {
    // The main window, palette and picture window take no input while a step runs, so a second
    // step cannot be started from them. Each call must be matched by GaiUnlock.
    if (MDIHForm* main = MainForm()) main->setEnabled(false);
    if (FormGnew* g = GnewPalette()) g->setEnabled(false);
    if (FormPSZ* p = PszWindow()) p->setEnabled(false);
}

void GaiUnlock() {
    // Resets the pointer too, although GaiLock does not set it: the callers put up the hourglass
    // themselves after locking.
    platform::SetPointer(platform::Pointer::Default);
    if (MDIHForm* main = MainForm()) main->setEnabled(true);
    if (FormGnew* g = GnewPalette()) g->setEnabled(true);
    if (FormPSZ* p = PszWindow()) p->setEnabled(true);
}

void GaiMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QString());
}

void GaiPers() {
    pers::WorkModel& m = pers::PersWork;
    base::Trap trap;
    ModuleSize = ProjectSettings.InBounds(10) ? ProjectSettings(10) : ModuleSize;
    ShowModule();
    // Read once at the start, so the whole step uses one view.
    const pers::ViewSliders sliders = CurrentSliders();
    const int step = PickState.subCommand;
    auto project = [&] {
        GaiLock();
        platform::SetPointer(platform::Pointer::Hourglass);
        trap.step([&] { pers::GaiProj(m, sliders, PszCanvas()); });
        // The canvas was cleared: no cross-hair stands on it any more.
        if (FormPSZ* f = PszWindow()) f->crossShown = 0;
        GaiUnlock();
        platform::Beep();
    };
    switch (step) {
        case 0:
            if (!m.built) return;
            trap.step([&] { pers::GaiProjectionTables(m); });
            if (trap.left()) return;
            // The roof faces' planes in model coordinates, then the walls fitted under them.
            trap.step([&] { pers::GaiFaceSet(m, m.roofFaceNext); });
            trap.step([&] { pers::GaiWallPrep(m, ProjectSettings, ModuleSize > 0 ? ModuleSize : 1820); });
            if (trap.left()) return;
            project();
            pers::ReportModelFull(m);
            break;
        case 1:
            // Redrawing relies on step 0 having prepared the tables and fitted the walls in m;
            // only the projection is repeated, with the present sliders.
            if (!m.built) return;
            project();
            pers::ReportUnprojected(m, false);
            break;
        case 2: {
            // Hidden lines are worked out only after a projection has been made, so a built model
            // alone is not enough.
            if (!m.built || !m.projected) return;
            // The question is whether to show the tile lines, so the answer is turned round:
            // anything but Yes hides them.
            const bool hideTiles =
                platform::MsgBox(QStringLiteral("瓦線を表示しますか？"), platform::MsgButtons::YesNo, platform::MsgIcon::None,
                                 1, QStringLiteral("隠線消去")) != platform::MsgResult::Yes;
            GaiLock();
            platform::SetPointer(platform::Pointer::Hourglass);
            // The windows come back on every way out, the error reporter's included.
            struct Unlock {
                ~Unlock() {
                    GaiUnlock();
                    platform::Beep();
                }
            } unlock;
            trap.step([&] { pers::GaiInsen(m, sliders, hideTiles, PszCanvas(), &trap); });
            if (FormPSZ* f = PszWindow()) f->crossShown = 0;
            pers::ReportUnprojected(m, true);
            break;
        }
        case 3: {
            if (!m.built) return;
            const auto r = platform::MsgBox(QStringLiteral("修正作業へ移りますか？"), platform::MsgButtons::YesNo,
                                            platform::MsgIcon::None, 1, QStringLiteral("外観パース新規作成"));
            if (r != platform::MsgResult::Yes) return;
            // The edges must be copied into DrawingLineList before Clear empties the model. If the
            // copy fails, the model and both windows stay as they are.
            if (!trap.step([&] { pers::GaiToEdit(m); })) return;
            m.Clear();
            // Comes before PersEdit, which opens the picture window again; closing afterwards
            // would take away the editor's own window.
            GaiClose();
            PersEdit();
            EditMode = 10;
            break;
        }
        case 4:
            m.Clear();
            // Abandoning leaves only a token list with no lines in use. PersEdit enlarges it again
            // when the editor is next opened.
            DrawingLineList.ReDim(std::array<B, 2>{B{0, 5}, B{0, 2}});
            DrawingLineNext = 1;
            DrawingKind = 0;
            DrawingParams.ReDim(std::array<B, 2>{B{0, 1}, B{0, 15}});
            GaiClose();
            break;
        default: break;
    }
}

// ---- Editor ---------------------------------------------------------------------------------------

void PersEdit() {
    base::Trap trap;
    trap.step([] {
        // The editor appends up to line 4999 whatever size the list was read in.
        if (!DrawingLineList.InBounds(5, LineListCapacity)) {
            const int keep = DrawingLineList.InBounds(5, 1) ? DrawingLineList.UBound(2) : 0;
            base::Table<int16_t, 2> old = DrawingLineList;
            DrawingLineList.ReDim(std::array<B, 2>{B{1, 5}, B{1, LineListCapacity}});
            for (int i = 1; i <= keep && i <= LineListCapacity; ++i)
                for (int k = 1; k <= 5; ++k) DrawingLineList(k, i) = old(k, i);
        }
        if (!DrawingParams.InBounds(1, 15)) DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
    });
    trap.step([] { PszOpen(); });
    trap.step([] { ShowPaletteWindow(QStringLiteral("FormPsaku")); });
    // Lets Qt deliver the pending show and resize events of the two windows just opened before the
    // drawing is made.
    trap.step([] { QCoreApplication::processEvents(); });
    trap.step([] { PersReDsp(); });
    if (trap.left()) return;
    // The editor starts with the line tool waiting for its first point. This is reached only when
    // the steps above did not end the routine.
    PickState.subCommand = pers::ToolLine;
    PickState.pickStyle = 1;
    PickState.pickStep = 0;
    if (FormPSZ* f = PszWindow()) f->crossShown = 0;
    EditMode = 10;
}

void PersReDsp() {
    FormPSZ* f = PszWindow();
    if (!f) return;
    // The window is prepared before the lines are drawn; in the reverse order the preparation
    // could undo the drawing.
    f->DspInit();
    pers::PersReDsp(f->canvas());
    f->crossShown = 0;
}

void PersMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(pers::PersMsgText(PickState.subCommand, PickState.pickStep));
}

void PersClick() {
    using pers::TenthPoint;
    platform::Canvas* canvas = PszCanvas();
    base::Trap trap;
    TenthPoint a, b;
    const int tool = PickState.subCommand;
    // Picks are converted and ordered as one step; if it fails, the click ends before a tool has
    // changed the drawing.
    if (!trap.step([&] {
            if (DrawingParams.InBounds(1, 2)) {
                // Unusable parameters are replaced before a tool runs: a first value of 0 becomes
                // 10, a second of 1599 becomes 1820, while 1600 stays.
                if (DrawingParams(1, 1) < 1) DrawingParams(1, 1) = 10;
                if (DrawingParams(1, 2) < 1600) DrawingParams(1, 2) = 1820;
            }
            if (PickState.pickStyle == 1 || PickState.pickStyle == 2) {
                // Coordinates are held in whole tenths of a point, so 12.34 becomes 123. For
                // styles 1 and 2 the stored pick is the first point and the cursor the second;
                // otherwise the cursor alone gives a.
                a = {base::CInt(PickState.x[1] * 10.0), base::CInt(PickState.y[1] * 10.0)};
                b = {base::CInt(CursorPos.x * 10.0), base::CInt(CursorPos.y * 10.0)};
            } else {
                a = {base::CInt(CursorPos.x * 10.0), base::CInt(CursorPos.y * 10.0)};
            }
            if (tool == pers::ToolLine) pers::OrderLinePicks(a, b);
            if (tool == pers::ToolRangeDelete || tool == pers::ToolFaceCut) pers::OrderBoxPicks(a, b);
        }))
        return;
    if (canvas) canvas->SetDrawMode(platform::draw_mode::CopyPen);
    switch (tool) {
        case pers::ToolLine: trap.step([&] { pers::AppendLine(a.x, a.y, b.x, b.y, 1, canvas); }); break;
        case pers::ToolPointDelete:
            trap.step([&] { pers::PointDelete(a); });
            // Deleted lines still stand on the canvas, so the whole drawing is redrawn; AppendLine
            // is given the canvas and needs no redraw here.
            trap.step([] { PersReDsp(); });
            break;
        case pers::ToolRangeDelete:
            trap.step([&] { pers::RangeDelete(a, b); });
            trap.step([] { PersReDsp(); });
            break;
        case pers::ToolFaceCut: {
            bool done = false;
            trap.step([&] { done = pers::FaceCut(a, b, canvas); });
            if (done) trap.step([] { PersReDsp(); });
            break;
        }
        case pers::ToolMove: {
            // The picks are not put in order for this tool, since the sign gives the direction:
            // from (100, 200) to (150, 180) the drawing moves by (50, -20).
            const TenthPoint d{b.x - a.x, b.y - a.y};
            trap.step([&] { pers::MoveDrawing(d, canvas); });
            break;
        }
        case pers::ToolSymbolPrepare: {
            // The pick slots are reused for the symbol's size: x[2] takes the width and y[1] the
            // height. They are cleared first, so an empty symbol leaves no old size behind.
            PickState.x[1] = PickState.y[1] = PickState.x[2] = PickState.y[2] = 0;
            pers::SymbolShape shape;
            trap.step([&] { shape = pers::ReadPersSymbol(pers::SymbolNumberOf(PersSymbolLabel())); });
            if (shape.elements.empty()) break;
            PickState.x[2] = static_cast<float>(shape.width);
            PickState.y[1] = static_cast<float>(shape.height);
            break;
        }
        case pers::ToolSymbol: {
            pers::SymbolShape shape;
            trap.step([&] { shape = pers::ReadPersSymbol(pers::SymbolNumberOf(PersSymbolLabel())); });
            if (shape.elements.empty()) break;
            TenthPoint o;
            if (!trap.step([&] {
                    // Relies on the height that ToolSymbolPrepare left in y[1]: with the cursor at
                    // (50, 80) and a height of 12 the origin is (500, 680). It is fixed before the
                    // question, so moving the cursor to answer does not shift the symbol.
                    o = {base::CInt(CursorPos.x * 10.0), base::CInt((CursorPos.y - PickState.y[1]) * 10.0)};
                }))
                break;
            if (platform::MsgBox(QStringLiteral("表示した登録記号を入れますか？"), platform::MsgButtons::YesNo,
                                 platform::MsgIcon::None, 1,
                                 QStringLiteral("登録記号入力")) != platform::MsgResult::Yes)
                break;
            trap.step([&] { pers::PlaceSymbol(shape, o, canvas); });
            break;
        }
        default: break;
    }
}

}  // namespace design
