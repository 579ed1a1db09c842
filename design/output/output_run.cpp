/*
 * Prepares the standard drawings, paints the sheet preview and drives the paper run. StdOutInit
 * fills the shared tables and shows the sheet; sheet clicks and the start button then enter
 * through CallOutputRun, which picks the run by EditMode. A family's run describes itself in a
 * PaperRunFamily, and PaperRun acts on LayoutStep: place a drawing, remove one, or plot. Plotting
 * calls the family's body, here PlotRunBody, which writes PlotOut through the PlotFamilies hooks;
 * the file reaches FormPlot::Prout when the body returns true and is deleted otherwise.
 */
#include "design/output/output_run.h"

#include "shared/plot/sheet_preview.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/report_watch.h"
#include "base/run_error.h"
#include "design/output/face_plot.h"
#include "design/output/form_plot.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "shared/file_names.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtWidgets/QComboBox>

namespace design {

PlotFamilyHooks& PlotFamilies() {
    static PlotFamilyHooks hooks;
    return hooks;
}

namespace {

// Built on first use, so a run can be registered whatever the order in which static objects are
// initialised.
QMap<int, std::function<void()>>& Runs() {
    static QMap<int, std::function<void()>> runs;
    return runs;
}

// Both marks must be 1: a slot marked as placed whose drawing is not present is neither previewed
// nor plotted.
bool Placed(int slot) { return SheetLayoutTable(slot, 6) == 1 && SheetLayoutTable(slot, 8) == 1; }

bool AnyPlaced(int first, int last) {
    for (int s = first; s <= last; ++s)
        if (Placed(s)) return true;
    return false;
}

}  // namespace

// Registering a mode again replaces its run; an empty function makes HasOutputRun answer false.
void SetOutputRun(int mode, std::function<void()> run) { Runs()[mode] = std::move(run); }

bool HasOutputRun(int mode) {
    const auto it = Runs().constFind(mode);
    return it != Runs().constEnd() && *it;
}

// Mode 90 is decided before the table is consulted, so an entry registered for 90 is not used
// here. A mode without a run does nothing.
void CallOutputRun() {
    if (EditMode == 90) return PlotStdRun();
    const auto it = Runs().constFind(EditMode);
    if (it != Runs().constEnd() && *it) (*it)();
}

// ---- Preparation ------------------------------------------------------------------

void StdWallPrep() {
    // The table is copied afresh each time, so repeating the preparation does not lengthen ends
    // that were already lengthened.
    OutputPlanTable = PlanElementTable;
    // The four arguments select another overload; this is not a recursive call.
    design::StdWallPrep(OutputPlanTable, PlanElementNext, ProjectSettings(9),
                        HalfWallPush(ModuleSize, ProjectSettings(8)));
}

// The order matters: the wall pre-pass copies the plan that ZumenLoad brings in, and SheetDsp
// shows the rows that FillSheetTable sets. A step left at an error ends the preparation there.
void StdOutInit() {
    base::Trap trap;
    if (!trap.step([] {
            DrawingKind = 0;
            ZumenLoad();
        }))
        return;
    if (!trap.step([] { StdWallPrep(); })) return;
    if (!FillSheetTable(FolderList(1), ProjectCode, ModuleSize, trap)) return;
    trap.step([] { SheetDsp(); });
}

// ---- Sheet preview ----------------------------------------------------------------

void SheetDraw(platform::Canvas& c, int paper) {
    std::vector<shared::plot::SheetFrame> frames;
    // Bounded by the table as well as by the family, because a slot above 18 raises error 9.
    for (int slot = 1; slot <= SheetFamily.rows && slot <= SheetSlots; ++slot) {
        if (!Placed(slot)) continue;
        const FrameSize f = PreviewFrame(slot, paper);
        frames.push_back({double(SheetLayoutTable(slot, 1)), double(SheetLayoutTable(slot, 2)), f.w, f.h, RowName(slot)});
    }
    shared::plot::DrawSheetPreview(c, frames);
}

void SheetDsp() {
    FormPlot* form = PlotWindow();
    if (!form) return;
    SheetDraw(form->canvas(), PlotCommandSet.paper);
    form->SetChooserTexts(ChooserTexts());
}

// ---- The paper run ----------------------------------------------------------------

int16_t StdPlanType(int wallIndex, int roofIndex) {
    if (ProjectSettings(7) != 1) return 2;
    // Wall index 0 with roof index 1 gives 0 + 1 + 10 = 11; wall index 1 with roof index 0 gives
    // 2. Any roof index other than 1 adds nothing.
    return base::I16(static_cast<long long>(wallIndex + 1 + (roofIndex == 1 ? 10 : 0)));
}

static bool PlotRunFamilies();

bool PlotRunBody() {
    // A renderer whose step the user left ends the whole run.
    try {
        return PlotRunFamilies();
    } catch (const PlotRunLeft&) {
        // Same answer as a step left at an error, so PaperRun has one failure path for both.
        return false;
    }
}

void PlotOutOpen() {
    // Releases the file if an earlier run still holds it, before the same path is opened again.
    PlotOut.Close();
    PlotOut.setSettings(PlotCommandSet);
    PlotOut.Open(base::ProgramFolder() + QString::fromLatin1(names::PlotterCommandFile));
    PlotOut.Header();
}

// Writes the slots in rising order: floors 1 to 5, faces 6 to 13, perspectives 14 to 16, site plan
// 17, face 18. The first step left at an error returns false, and the closing part of the file is
// then not written.
static bool PlotRunFamilies() {
    base::Trap trap;
    const auto file = [](const char* ext) { return ProjectFilePath(QString::fromLatin1(ext)); };
    PlotFamilyHooks& h = PlotFamilies();
    if (!trap.step([] { PlotOutOpen(); })) return false;
    if (AnyPlaced(1, 5) && h.plans)
        if (!trap.step([&] { h.plans(PlotOut); })) return false;
    // Elevations, interior elevations: one read of the file, the placed faces.
    const auto faces = [&](const char* ext, int firstSlot, int count) {
        bool any = false;
        // Slots run on from firstSlot while faces count from 1: for ".M4", face 3 is slot 10 + 3 -
        // 1 = 12.
        for (int n = 1; n <= count; ++n) any = any || Placed(firstSlot + n - 1);
        if (!any) return true;
        // The face drawing is read into the run's own work table (FacePlotWork):
        // the design tables are left as they are.
        if (!trap.step([&] {
                if (h.faceRead) h.faceRead(file(ext));
            }))
            return false;
        for (int n = 1; n <= count; ++n)
            if (Placed(firstSlot + n - 1) && h.face)
                if (!trap.step([&] { h.face(PlotOut, firstSlot + n - 1, n); })) return false;
        // Emptied after each file, so that one file's lines do not remain in the work table for
        // the next.
        return trap.step([] { FacePlotWork.clear(); });
    };
    if (!faces(".M3", 6, 4) || !faces(".M4", 10, 4)) return false;
    const char* const persp[3] = {".M5", ".M6", ".M7"};
    for (int k = 0; k < 3; ++k)
        if (Placed(14 + k) && h.perspective)
            if (!trap.step([&] { h.perspective(PlotOut, 14 + k, file(persp[k])); })) return false;
    if (Placed(17) && h.site)
        if (!trap.step([&] { h.site(PlotOut, file(".M8")); })) return false;
    if (!faces(".M9", 18, 1)) return false;
    // Reached with nothing placed too; the file then holds just its header and end. GlPlotEnd must
    // come before Close because it still writes to the file.
    return trap.step([] {
        LinePlotWork.clear();
        PlotOut.GlPlotEnd();
        PlotOut.Close();
    });
}

void PaperRun(const PaperRunFamily& family) {
    FormPlot* form = PlotWindow();
    if (!form) return;
    // The raster of the traced characters: larger when the screen font is.
    TextCellSize = platform::Px(240) > 16 ? 19 : 15;
    // Waiting events are handled first, so the lists, CursorPos and LayoutStep are read in their
    // latest state.
    QCoreApplication::processEvents();
    const int o = form->Combo1[0]->currentIndex() + 1;
    const int s = form->Combo1[1]->currentIndex() + 1;
    // Qt gives -1 when nothing is selected, which becomes slot 0 and is turned away in step 1.
    const int slot = form->Combo2->currentIndex() + 1;
    const float px = CursorPos.x, py = CursorPos.y;
    base::Trap trap;
    switch (LayoutStep) {
    case 1:
        if (slot < 1) return;  // nothing chosen
        trap.step([&] {
            PlaceSlot(slot, px, py, LayoutFrame.up, o, s);
            // Works on the row PlaceSlot has just written. The result is kept until after the
            // redraw, so the message appears with the moved frame already in view.
            const bool covers = KeepInPlotArea(slot, PlotCommandSet.paper).covers;
            form->Croff();
            // Back to 0, so one choice places one drawing and further sheet clicks are ignored
            // until the next choice.
            LayoutStep = 0;
            LayoutFrame.follows = false;
            form->Option1.clearAll();
            SheetDsp();
            platform::Beep();
            // Moved in over another frame for want of room: said, so that
            // the user can place one of them again.
            if (covers)
                platform::MsgBox(shared::plot::FrameCoversText(), platform::MsgButtons::OK,
                                 platform::MsgIcon::Exclamation, 1, shared::plot::FrameCoversTitle());
        });
        return;
    case 2:
        trap.step([&] {
            // One beep sounds for each frame removed. LayoutStep stays 2, so the next click
            // removes again.
            const int removed = RemoveAt(px, py, PlotCommandSet.paper);
            for (int k = 0; k < removed; ++k) platform::Beep();
            SheetDsp();
        });
        return;
    case 3: break;
    default: return;
    }
    // The run.
    if (family.beforeRun) family.beforeRun();
    if (family.beepFirst) platform::Beep();
    // Answering no leaves before any file is opened or window disabled; what beforeRun set stays
    // set.
    if (platform::MsgBox(family.question, platform::MsgButtons::YesNo, platform::MsgIcon::None, 1, family.title) !=
        platform::MsgResult::Yes)
        return;
    MDIHForm* main = MainForm();
    // After an error the prompt line gets back what it showed before the run.
    const QString promptBefore = main ? main->Prompt() : QString();
    base::ReportWatch errors;
    if (main) main->SetPrompt(QStringLiteral("※※※ 　 作　　図　　中　　※※※"));
    PromptCache.clear();
    if (family.anyPlaced && !family.anyPlaced()) return;
    // Both windows stay disabled until the end, so no click can start a second run while this one
    // writes and sends.
    if (main) main->setEnabled(false);
    form->setEnabled(false);
    {
        platform::BusyPointer busy;
        // A family without a body counts as failed and sends nothing.
        if (family.body && family.body()) {
            form->Prout();
        } else {
            // Left at an error: nothing half-written is sent or kept.
            try {
                // Closed before removal, since an open file may refuse deletion. An error from
                // closing is swallowed so that the removal and the re-enabling below still happen.
                PlotOut.Close();
            } catch (const base::RunError&) {
            }
            QFile::remove(base::ProgramFolder() + QString::fromLatin1(names::PlotterCommandFile));
        }
    }
    // The plot is out: the prompt line shows the layout's prompt again (none
    // while the start step stays); after an error what it showed before.
    if (errors.reported() && main) main->SetPrompt(promptBefore);
    else HaichiMsg();
    if (main) main->setEnabled(true);
    form->setEnabled(true);
}

void PlotStdRun() {
    PaperRunFamily f;
    f.question = QStringLiteral("◎用紙への作図準備はＯＫですか？");
    f.title = QStringLiteral("作図開始確認");
    f.beepFirst = true;
    f.beforeRun = [] {
        FormPlot* form = PlotWindow();
        // PlanType concerns the floors alone; with none placed it keeps its previous value.
        if (form && AnyPlaced(1, 5))
            PlanType = StdPlanType(form->Combo3[0]->currentIndex(), form->Combo3[1]->currentIndex());
    };
    f.body = [] { return PlotRunBody(); };
    PaperRun(f);
}

}  // namespace design
