/*
 * Runs the layout window's DXF/SXF output: placing a drawing, removing drawings, or converting the
 * sheet, as LayoutStep says. A conversion goes through the family's callbacks into a work file,
 * and only after the user has named the output is that file read back and written as DXF or SXF.
 * The callbacks of the standard drawings share one static context, which has to be filled before
 * the conversion reads it. Guard objects delete the work file and restore the windows, so early
 * returns and exceptions need no cleanup of their own.
 */
#include "design/dxfout/std_dxf_run.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "design/output/dxf_dialogs.h"
#include "design/output/form_plot.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/dxf/dxf_dialogs.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/file_names.h"
#include "shared/sxf/sxf_writer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace design {

QString StdDxfDefaultName(const QString& code, int format, QChar letter) {
    QString name = format == 1 ? QStringLiteral("______M.DXF") : QStringLiteral("______M.SFC");
    name[6] = letter;
    // Padding with truncation gives exactly six characters, so the loop cannot run past the code
    // or overwrite the letter at index 6. Blanks leave the underscore standing: ABC gives
    // ABC___M.DXF.
    const QString padded = code.leftJustified(6, u' ', true);
    for (int i = 0; i < 6; ++i)
        if (padded[i] != u' ') name[i] = padded[i];
    return name;
}

void StdDxfWrite(const QString& workPath, const QString& savePath, const StdOutputParams& p) {
    // Set up before the work file is read, so that a failure in reading removes it as well as one
    // in writing.
    struct RemoveWork {
        QString path;
        ~RemoveWork() { QFile::remove(path); }
    } removeWork{workPath};
    const std::vector<shared::dxf::WorkRecord> records = shared::dxf::ReadWorkFile(workPath, !p.keepRepeats);
    const shared::dxf::SheetSize sheet = shared::dxf::PaperSheet(p.paper);
    if (p.format == 1) {
        shared::dxf::WriteDxf(savePath, records, sheet, p.dxf ? *p.dxf : shared::dxf::StandardDrawingFlavour());
        return;
    }
    shared::sxf::SxfParams s;
    s.sheet = sheet;
    // Values out of range are replaced, not rejected: a paper outside 1 to 4 is written as 4, and
    // a width code outside 1 to 9 as 1.
    s.paper = p.paper >= 1 && p.paper <= 4 ? p.paper : 4;
    s.blackBackground = p.format == 2;
    s.widthCode = p.widthCode >= 1 && p.widthCode <= 9 ? p.widthCode : 1;
    s.fileName = p.defaultName;
    s.stamp = p.stamp;
    shared::sxf::WriteSxf(savePath, records, s, p.sxf ? *p.sxf : shared::sxf::StandardDrawingFlavour());
}

namespace {

// Carries the settings from beforeFormat to convert, as the convert callback receives nothing but
// the writer. There is one instance for the program, so each run has to reset it.
StdConvertContext& StdContext() {
    static StdConvertContext c;
    return c;
}

void Prompt(const QString& text) {
    if (MDIHForm* main = MainForm()) main->SetPrompt(text);
    PromptCache.clear();
}

// The run of a family: the conversion and the output.
void ConvertRun(FormPlot* form, const DxfRunFamily& family) {
    const int paper = PlotCommandSet.paper;
    if (family.beforeFormat) family.beforeFormat(form);
    // Leaving the format question returns here, before the windows are disabled or a work file
    // exists. DxfOutFormat is read only after the question has been answered.
    if (AskDxfFormat() < 1) return;
    if (family.anyPlaced && !family.anyPlaced()) return;
    const int format = DxfOutFormat;
    const QString workPath = base::ProgramFolder() + QString::fromLatin1(names::DxfWorkFile);
    platform::BusyPointer busy;
    Prompt(QStringLiteral("※※※ 　 変　　換　　中　　※※※"));
    MDIHForm* main = MainForm();
    // Declared before the windows are disabled, so every later return enables them again. On a
    // successful run the work file is already gone and the windows are already enabled; repeating
    // both does no harm.
    struct EndRun {
        QString work;
        MDIHForm* main;
        FormPlot* form;
        ~EndRun() {
            // Whatever way the run ends, the work file goes, the prompt
            // empties and the windows take input again.
            QFile::remove(work);
            Prompt(QString());
            if (main) main->setEnabled(true);
            form->setEnabled(true);
        }
    } endRun{workPath, main, form};
    if (main) main->setEnabled(false);
    form->setEnabled(false);
    shared::dxf::WorkWriter work(shared::dxf::PaperSheet(paper));
    // A family without a convert callback goes on with an empty writer; only a callback that
    // returns false stops the run.
    if (family.convert && !family.convert(work)) return;
    base::Trap trap;
    if (!trap.step([&] { work.commit(workPath); })) return;
    // The save question.
    const QString name = StdDxfDefaultName(ProjectCode, format, family.letter);
    QString savePath;
    {
        // The normal pointer is needed only while the file question is open; the inner scope ends
        // it and the busy state lasts through the writing.
        platform::BusyPointer arrow(platform::Pointer::Default);
        savePath = AskDxfSavePath(DxfProposedPath(form->Label1[0]->text(), name));
    }
    if (savePath.isEmpty()) return;
    Prompt(format == 1 ? QStringLiteral("※　　ＤＸＦファイル書き込み中　　※")
                       : QStringLiteral("※　　ＳＸＦファイル書き込み中　　※"));
    StdOutputParams p;
    p.format = format;
    p.paper = paper;
    p.widthCode = SxfLineWidth;
    p.defaultName = name;
    p.dxf = family.dxf;
    p.sxf = family.sxf;
    p.keepRepeats = family.keepRepeats;
    if (!trap.step([&] { StdDxfWrite(workPath, savePath, p); })) return;
    // Done by hand because EndRun acts only when the function returns, and the question below is
    // asked before that; the windows should take input by then.
    Prompt(QString());
    if (main) main->setEnabled(true);
    form->setEnabled(true);
    shared::dxf::OfferToOpen(savePath);
}

}  // namespace

void StdDxfRun() {
    DxfRunFamily f;
    f.beforeFormat = [](FormPlot* form) {
        StdConvertContext& c = StdContext();
        // Clears what the previous run left, such as its wall style, before the present settings
        // are filled in.
        c = {};
        c.paper = PlotCommandSet.paper;
        c.moduleSize = ModuleSize;
        c.folder = FolderList(1);
        c.code = ProjectCode;
        c.plans = StdDxfPlans;
        bool anyPlan = false;
        for (int s = 1; s <= 5; ++s) anyPlan = anyPlan || SheetLayoutTable(s, 6) != 0;
        if (anyPlan) {
            // The plan options go to the plan conversion as arguments.
            if (ProjectSettings(7) == 1) {
                c.wallStyle = form->Combo3[0]->currentIndex() + 1;
                c.roofFlag = form->Combo3[1]->currentText() == QStringLiteral("付き") ? 1 : 0;
            } else {
                c.wallStyle = 2;
                c.roofFlag = 0;
            }
        }
    };
    f.convert = [](shared::dxf::WorkWriter& out) { return StdConvertAll(out, StdContext()); };
    DxfLayoutRun(f);
}

void DxfLayoutRun(const DxfRunFamily& family) {
    FormPlot* form = PlotWindow();
    if (!form) return;
    // Lets pending window events finish first, so that the boxes and the cursor position read
    // below are current.
    QCoreApplication::processEvents();
    const int s = form->Combo1[1]->currentIndex() + 1;
    const int slot = form->Combo2->currentIndex() + 1;
    const float px = CursorPos.x, py = CursorPos.y;
    base::Trap trap;
    switch (LayoutStep) {
    case 1:
        // With nothing selected the list index is -1 and the slot 0, which is no row to place.
        if (slot < 1) return;
        trap.step([&] {
            // The orientation box is not used for DXF/SXF output.
            PlaceSlot(slot, px, py, LayoutFrame.up, 1, s);
            // Kept inside the file's sheet as on paper, so that nothing is
            // written past its limits.
            const bool covers = KeepInPlotArea(slot, PlotCommandSet.paper, true).covers;
            form->Croff();
            LayoutStep = 0;
            LayoutFrame.follows = false;
            form->Option1.clearAll();
            SheetDsp();
            platform::Beep();
            if (covers)
                platform::MsgBox(shared::plot::FrameCoversText(), platform::MsgButtons::OK,
                                 platform::MsgIcon::Exclamation, 1, shared::plot::FrameCoversTitle());
        });
        return;
    case 2:
        trap.step([&] {
            const int removed = RemoveAt(px, py, PlotCommandSet.paper);
            // One beep for each drawing removed, so a click on an empty spot stays silent.
            for (int k = 0; k < removed; ++k) platform::Beep();
            SheetDsp();
        });
        return;
    case 3: return ConvertRun(form, family);
    default: return;
    }
}

}  // namespace design
