/*
 * Handles a click in the structural layout window according to the current step: placing and
 * removing go to KzLayoutClick, converting to ConvertRun. A conversion asks for the format,
 * collects the drawings in a KzDxfContext, commits them to the work file, asks for the target and
 * lets KzDxfWrite produce it from that file. Each cancel or failed step just returns, and the
 * EndRun object does the cleaning up.
 */
#include "structure/output/dxf/kz_dxf_run.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/dxf/dxf_dialogs.h"
#include "shared/file_names.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/fork_plot.h"
#include "structure/output/kz_plot.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtCore/QFile>
#include <QtWidgets/QLabel>

namespace structure {

namespace {

void Prompt(const QString& text) {
    // With no main window the text is dropped, but the cache is still cleared.
    if (MDIKForm* main = MainForm()) main->SetPrompt(text);
    PromptCache.clear();
}

void ConvertRun(ForkPlot* form) {
    // Leaving here comes before EndRun exists, so a cancelled format question causes no beep and
    // no file removal.
    if (shared::dxf::AskDxfFormat(MainForm()) < 1) return;
    const int format = shared::dxf::DxfOutFormat;
    const QString workPath = base::ProgramFolder() + QString::fromLatin1(names::DxfWorkFile);
    struct EndRun {
        QString work;
        // Saved when endRun is created, which must therefore come before the hourglass is set, or
        // the hourglass would be what is restored.
        platform::Pointer pointer = platform::CurrentPointer();
        ~EndRun() {
            // Whatever way the run ends: no work file left, the pointer back
            // and no notice of the run left in the prompt line.
            QFile::remove(work);
            HaichiMsg();
            PromptCache.clear();
            platform::SetPointer(pointer);
            platform::Beep();
        }
    } endRun{workPath};
    platform::SetPointer(platform::Pointer::Hourglass);
    Prompt(QStringLiteral("※※※ 変　換　中　※※※"));
    KzDxfContext ctx(PlotCommandSet.paper, ModuleSize, ProjectSettings(9), DataFolder(), ProjectCode);
    base::Trap trap;
    if (!KzDxfPass(ctx, trap)) return;
    // What the drawings held past their tables: one message for the run.
    if (const QString left = KzLeftOutText(ctx.leftOut); !left.isEmpty()) {
        // The normal pointer is shown while the message waits for an answer, then the hourglass
        // returns for the rest of the run.
        platform::SetPointer(platform::Pointer::Default);
        platform::MsgBox(left, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
        platform::SetPointer(platform::Pointer::Hourglass);
    }
    // KzDxfWrite reads the work file by its path, so the commit has to succeed first.
    if (!trap.step([&] { ctx.work.commit(workPath); })) return;
    const QString name = KzDxfDefaultName(ProjectCode, format);
    QString savePath;
    platform::SetPointer(platform::Pointer::Default);
    savePath = shared::dxf::AskDxfSavePath(shared::dxf::DxfProposedPath(form->Label1[0]->text(), name), MainForm());
    platform::SetPointer(platform::Pointer::Hourglass);
    // An empty path means the user cancelled; endRun still deletes the committed work file.
    if (savePath.isEmpty()) return;
    Prompt(format == 1 ? QStringLiteral("※　　ＤＸＦファイル書き込み中　　※")
                       : QStringLiteral("※　　ＳＸＦファイル書き込み中　　※"));
    KzOutputParams p;
    p.format = format;
    p.paper = PlotCommandSet.paper;
    p.widthCode = shared::dxf::SxfLineWidth;
    p.defaultName = name;
    // A failed write is never followed by the question: the file is not written.
    if (!trap.step([&] { KzDxfWrite(workPath, savePath, p); })) return;
    // Cleared here as well because EndRun only runs after the question below is answered, and the
    // writing notice would stay up until then.
    HaichiMsg();
    PromptCache.clear();
    shared::dxf::OfferToOpen(savePath);
}

}  // namespace

void KzDxfRun() {
    ForkPlot* form = PlotWindow();
    if (!form) return;
    const int16_t step = StructToolCode.code;  // LayoutStep
    if (step == 1 || step == 2) return KzLayoutClick();
    // Any other step does nothing.
    if (step == 3) ConvertRun(form);
}

}  // namespace structure
