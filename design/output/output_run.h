#pragma once
// The standard-drawing output: its preparation, the sheet preview, and the
// paper run with its driver. The renderers of the drawing families hang on
// PlotFamilies(); the DXF/SXF and detail runs hang on SetOutputRun().
#include "shared/plot/plot_file.h"

#include <QtCore/QString>
#include <functional>

namespace platform {
class Canvas;
}

namespace design {

// "PLOTOUT.GL" of the run that is writing (file number 3 of the runs).
inline shared::plot::PlotFile PlotOut;
// Opens PlotOut afresh on the program folder's "PLOTOUT.GL" with the current
// plot settings and writes the file's header.
void PlotOutOpen();

// The renderers of each drawing family, called by the plot body for the
// placed slots. An empty entry draws nothing for its family.
struct PlotFamilyHooks {
    // Every placed floor (slots 1..5), from OutputPlanTable with PlanType.
    std::function<void(shared::plot::PlotFile&)> plans;
    // Reads a face drawing file (".M3", ".M4", ".M9") into FaceDrawingTable.
    std::function<void(const QString& path)> faceRead;
    // Renders face 1..4 of the read face drawing into a slot.
    std::function<void(shared::plot::PlotFile&, int slot, int face)> face;
    // A perspective (".M5", ".M6", ".M7") into slot 14, 15 or 16.
    std::function<void(shared::plot::PlotFile&, int slot, const QString& path)> perspective;
    // The site plan into slot 17.
    std::function<void(shared::plot::PlotFile&, const QString& path)> site;
};
PlotFamilyHooks& PlotFamilies();

// The run of an EditMode (91 standard DXF/SXF, 92..95 details), called by the
// layout window's start button and sheet clicks. Mode 90 is PlotStdRun.
void SetOutputRun(int mode, std::function<void()> run);
bool HasOutputRun(int mode);
// Calls the run of EditMode.
void CallOutputRun();

// ---- Standard drawings ----

// The preparation of modes 90 and 91: loads the plan, takes the pre-passed
// copy, fills the sheet table from the drawing files and draws the sheet.
void StdOutInit();
// The wall pre-pass: OutputPlanTable := PlanElementTable with the free ends of
// its openings lengthened.
void StdWallPrep();
// Redraws the sheet preview and the chooser of the layout window.
void SheetDsp();
// Draws the sheet of SheetLayoutTable on a canvas scaled (130, 60)-(550, 355).
void SheetDraw(platform::Canvas& canvas, int paper);
// The paper run of mode 90 by LayoutStep: 1 place, 2 remove, 3 plot.
void PlotStdRun();

// What a family's paper run asks and writes. The layout steps (place, remove)
// are the same for every family; the run asks `question` under `title`,
// shows the busy state and calls `body`, which writes "PLOTOUT.GL" and
// returns false when the user left at an error. A run left so sends nothing:
// the file is closed and removed, and the windows are given back.
struct PaperRunFamily {
    QString question, title;
    bool beepFirst = false;           // a beep before the question
    std::function<void()> beforeRun;  // reads the window's options for the body
    // When set and false, the run stops after the question and the prompt
    // (no file, nothing sent).
    std::function<bool()> anyPlaced;
    std::function<bool()> body;
};
void PaperRun(const PaperRunFamily& family);
// Writes "PLOTOUT.GL" for the placed drawings (header, families, end); false
// when the user left the run after an error.
bool PlotRunBody();
// The plan type for the lists of the layout window.
int16_t StdPlanType(int wallIndex, int roofIndex);

}  // namespace design
