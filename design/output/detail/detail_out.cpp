/*
 * Prepares, plots and converts two kinds of detail drawing with one set of functions, steered by a
 * DetailFamily record that holds what differs between them. Preparation fills the shared
 * SheetLayoutTable from the header of the saved file; rows are then placed in it, and the paper
 * and DXF/SXF runs read the table back. A run with placed rows reads the drawing file into the
 * shared FacePlotWork and handles those rows in ascending order. Preparation has to come first,
 * since a row without a scale choice has no usable scale. Steps run under base::Trap, and a run
 * that is left returns false.
 */
#include "design/output/detail/detail_out.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/project/zumen_load.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_writer.h"

namespace design {

namespace {

DetailFamily MakePlan() {
    DetailFamily f;
    f.plan = true;
    f.ext = QStringLiteral(".HS");
    f.sheets = 5;
    f.shape.faces = 5;
    f.shape.endWords = {0, 2, 3, 4, 5, 7};
    f.shape.capacity = 5000;
    f.shape.fifthRunsOn = true;
    f.shape.atLeastOneRecord = true;
    // Index 0 is a filler, as the scale choices count from 1: the starting choice 2 gives 1/50
    // here and 1/30 in the section detail.
    f.denominators = {0, 30, 50, 75, 100, 150};
    f.names = {QStringLiteral("平詳1F"), QStringLiteral("平詳2F"), QStringLiteral("平詳3F"), QStringLiteral("平詳4F"),
               QStringLiteral("平詳5F")};
    f.letter = u'H';
    return f;
}

DetailFamily MakeSection() {
    DetailFamily f;
    f.plan = false;
    f.ext = QStringLiteral(".RS");
    f.sheets = 1;
    f.shape.faces = 1;
    f.shape.endWords = {0, 2, 0, 0, 0, 0};
    f.shape.capacity = 15000;
    f.shape.atLeastOneRecord = true;
    f.denominators = {0, 20, 30, 40, 50, 100};
    f.names = {QStringLiteral("矩計詳細")};
    f.letter = u'R';
    return f;
}

// Column 6 is the placed mark. Preparation clears the table and does not set it, so no row goes
// out until it has been placed.
bool RowPlaced(int row) { return SheetLayoutTable(row, 6) == 1; }

bool AnyRowPlaced(const DetailFamily& f) {
    for (int r = 1; r <= f.sheets; ++r)
        if (RowPlaced(r)) return true;
    return false;
}

// The denominator of the row's scale choice; 0 for a choice outside the list.
int RowDenominator(const DetailFamily& f, int row) {
    const int c = SheetLayoutTable(row, 7);
    // The range test also guards the six-entry array. A cleared row has the choice 0 and so gives
    // 0.
    return c >= 1 && c <= 5 ? f.denominators[c] : 0;
}

// A file with more elements than the sheet can take: said once a run.
void TellDropped(const DetailFamily& f, int dropped) {
    if (dropped <= 0) return;
    platform::MsgBox(QStringLiteral("図面の要素数が上限（%1）を超えています。\n超えた %2 個の要素は出力しません。")
                         .arg(f.shape.capacity)
                         .arg(dropped),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                     f.plan ? QStringLiteral("平面詳細図出力") : QStringLiteral("矩計詳細図出力"));
}

QString FamilyPath(const DetailFamily& f) { return ProjectFilePath(f.ext); }

}  // namespace

const DetailFamily& PlanDetailFamily() {
    // Built at the first call and kept until the program ends. The runs hold references to it in
    // their callbacks, so it must stay one lasting object.
    static const DetailFamily f = MakePlan();
    return f;
}

const DetailFamily& SectionDetailFamily() {
    static const DetailFamily f = MakeSection();
    return f;
}

// ---- Preparation ------------------------------------------------------------------

void FillDetailSheet(const DetailFamily& f, const QString& path, int moduleSize) {
    // Drops the placements of an earlier preparation. The section detail writes row 1 alone, so
    // rows 2 to 5 of a plan sheet would otherwise stay behind.
    SheetLayoutTable.clear();
    SheetFamily = {f.sheets, f.names, f.denominators};
    const base::RecordFile file(path);
    // A file too short to hold a drawing has none; it is left as it is.
    const bool read = file.byteSize() / base::RecordFile::RecordSize >= 2;
    for (int i = 1; i <= f.sheets; ++i) {
        // Row 1 takes words 10 to 13 of record 1 and row 5 words 30 to 33; the fifth word of each
        // entry is not used here.
        if (read) {
            // Entry i + 2 of the header: least x, largest x, least y, largest y.
            for (int k = 0; k < 4; ++k) SheetLayoutTable(i, 9 + k) = file.word(1, 5 * (i + 1) + k);
            // Largest less least: x from -200 to 5800 gives 6000. The difference is taken in 64
            // bits before I16, because two 16-bit extremes can lie up to 65535 apart.
            const int16_t dx = base::I16(static_cast<long long>(SheetLayoutTable(i, 10)) - SheetLayoutTable(i, 9));
            const int16_t dy = base::I16(static_cast<long long>(SheetLayoutTable(i, 12)) - SheetLayoutTable(i, 11));
            SheetLayoutTable(i, 4) = ModuleFrameSize(dx, moduleSize);
            SheetLayoutTable(i, 5) = ModuleFrameSize(dy, moduleSize);
        }
        // The section detail's row keeps all 0 without a drawing.
        if (f.plan || read) {
            SheetLayoutTable(i, 3) = 1;
            SheetLayoutTable(i, 7) = 2;
            SheetLayoutTable(i, 1) = 150;
            SheetLayoutTable(i, 2) = 80;
        }
        // Worked out for unread rows too. Their frame sizes are still 0, so a plan row without a
        // drawing has a position and a scale but counts as absent.
        SheetLayoutTable(i, 8) = SheetLayoutTable(i, 4) != 0 && SheetLayoutTable(i, 5) != 0 ? 1 : 0;
    }
}

// The order matters: the plan is loaded before ModuleSize is used, and the preview shows the table
// just filled. A step that returns false ends the preparation there.
void DetailOutInit(const DetailFamily& f) {
    base::Trap trap;
    if (!trap.step([] {
            DrawingKind = 0;
            ZumenLoad();
        }))
        return;
    if (!trap.step([&] { FillDetailSheet(f, FamilyPath(f), ModuleSize); })) return;
    trap.step([] { SheetDsp(); });
}

// ---- Reading ----------------------------------------------------------------------

int DetailFileRead(const DetailFamily& f, const QString& path) { return FaceFileRead(path, f.shape); }

// ---- Paper ------------------------------------------------------------------------

SlotTransform DetailSlotTransform(const DetailFamily& f, int row, int paper, int moduleSize) {
    const int d = RowDenominator(f, row);
    SlotTransform t = FaceSlotTransform(row, paper, moduleSize, d);
    if (d == 0) {
        t.s = 0;  // no scale: nothing is drawn
        return t;
    }
    // Characters on a raster of 16 pixels, whatever the screen.
    t.grid = 15;
    t.pitch = 35;
    t.zonedArcs = true;
    t.wideFigures = true;
    if (f.plan) {
        // Only the choice 5, 1/150, gets smaller texts: they are divided by 1.5, and the cell goes
        // from 3 to 2 with them.
        t.textDiv = t.s > 4 ? 1.5 : 1;
        t.cell = t.s == 5 ? 2 : 3;
        t.labelCm = .2;
        t.labelGp = 27;
    } else {
        // Texts are sized for 1/20 and shrink with the scale: at 1/30 td is 1.5 and the cell 2, at
        // 1/100 td is 5 and the cell 0.6. The early return above keeps td from being 0.
        const double td = d / 20.0;
        t.textDiv = td;
        t.cell = static_cast<float>(3 / td);
        t.labelCm = .18;
        t.labelGp = 23;
    }
    return t;
}

namespace {

// With nothing placed the drawing file is not read, yet the plot file is still opened, ended and
// closed, so it holds just its header and its end.
bool PlotSheets(const DetailFamily& f) {
    base::Trap trap;
    if (!trap.step([] { PlotOutOpen(); })) return false;
    if (AnyRowPlaced(f)) {
        int dropped = 0;
        if (!trap.step([&] { dropped = DetailFileRead(f, FamilyPath(f)); })) return false;
        TellDropped(f, dropped);
        for (int r = 1; r <= f.sheets; ++r)
            if (RowPlaced(r))
                if (!trap.step([&] {
                        // The transform is worked out inside the step, so an error in it is
                        // trapped like one in the plotting.
                        FacePlot(PlotOut, r, DetailSlotTransform(f, r, PlotCommandSet.paper, ModuleSize));
                    }))
                    return false;
    }
    return trap.step([] {
        FacePlotWork.clear();
        PlotOut.GlPlotEnd();
        PlotOut.Close();
    });
}

}  // namespace

bool DetailPlotBody(const DetailFamily& f) {
    try {
        return PlotSheets(f);
    } catch (const PlotRunLeft&) {
        // The exception has skipped the last step of PlotSheets, which empties the buffer in a
        // full run.
        FacePlotWork.clear();
        return false;
    }
}

// ---- DXF/SXF ----------------------------------------------------------------------

SheetPlacement DetailPlacement(const DetailFamily& f, int row, int paper, int moduleSize) {
    const int d = RowDenominator(f, row);
    // The paper run draws nothing for such a row; here it is an error, raised inside the caller's
    // trap step.
    if (d == 0) base::Raise(base::err::DivisionByZero);
    SheetPlacement sp = SheetPlacement::Of(row, paper, moduleSize, true, d);
    sp.DirectionFlag = true;
    sp.DoubleArcs = true;
    if (f.plan) {
        // Horizontal figures start half their length right of their point.
        sp.TextHeight = 275;
        sp.TextFactor = sp.scaleChoice == 5 ? 1.5 : 1;
        sp.FigureShift = 1;
    } else {
        sp.TextHeight = 300;
        sp.TextFactor = d / 20.0;
        sp.FigureShift = -1;
    }
    return sp;
}

bool DetailConvertAll(const DetailFamily& f, shared::dxf::WorkWriter& out, const QString& path, int paper,
                      int moduleSize) {
    // Its destructor empties FacePlotWork on each way out: the full run, an early return or an
    // exception.
    struct Clear {
        ~Clear() { FacePlotWork.clear(); }
    } clear;
    try {
        base::Trap trap;
        int dropped = 0;
        if (!trap.step([&] { dropped = DetailFileRead(f, path); })) return false;
        TellDropped(f, dropped);
        for (int r = 1; r <= f.sheets; ++r) {
            if (!RowPlaced(r)) continue;
            SheetPlacement sp;
            if (!trap.step([&] { sp = DetailPlacement(f, r, paper, moduleSize); })) return false;
            // FaceConvert gets the trap itself instead of running as one step of it, unlike the
            // placement above.
            FaceConvert(out, r, sp, trap);
        }
        return true;
    } catch (const PlotRunLeft&) {
        return false;
    }
}

// ---- The procedures of the layout window -------------------------------------------

void HsOutInit() { DetailOutInit(PlanDetailFamily()); }
void RsOutInit() { DetailOutInit(SectionDetailFamily()); }

namespace {

void DetailPaperRun(const DetailFamily& f) {
    PaperRunFamily r;
    r.question = QStringLiteral("◎用紙への作図準備は出来ていますか？");
    r.title = f.plan ? QStringLiteral("作図開始確認") : QStringLiteral("用紙への出力");
    // The section detail writes nothing while it is not placed.
    if (!f.plan) r.anyPlaced = [&f] { return AnyRowPlaced(f); };
    // The callbacks capture f by reference. It names one of the static families, so it stays valid
    // however long they are kept.
    r.body = [&f] { return DetailPlotBody(f); };
    PaperRun(r);
}

void DetailDxfRun(const DetailFamily& f) {
    DxfRunFamily r;
    r.letter = f.letter;
    r.anyPlaced = [&f] { return AnyRowPlaced(f); };
    r.convert = [&f](shared::dxf::WorkWriter& out) {
        // The paper and the module size are read when the conversion starts, so a change made
        // after the run was set up still counts.
        return DetailConvertAll(f, out, FamilyPath(f), PlotCommandSet.paper, ModuleSize);
    };
    r.dxf = f.plan ? &shared::dxf::PlanDetailFlavour() : &shared::dxf::SectionDetailFlavour();
    r.sxf = f.plan ? &shared::sxf::PlanDetailFlavour() : &shared::sxf::SectionDetailFlavour();
    r.keepRepeats = true;
    DxfLayoutRun(r);
}

}  // namespace

void HsPlotRun() { DetailPaperRun(PlanDetailFamily()); }
void RsPlotRun() { DetailPaperRun(SectionDetailFamily()); }
void HsDxfRun() { DetailDxfRun(PlanDetailFamily()); }
void RsDxfRun() { DetailDxfRun(SectionDetailFamily()); }

void RegisterDetailOutput() {
    ShellHooks& h = Hooks();
    h.HsOutInit = [] { HsOutInit(); };
    h.RsOutInit = [] { RsOutInit(); };
    SetOutputRun(92, [] { HsPlotRun(); });
    SetOutputRun(93, [] { HsDxfRun(); });
    SetOutputRun(94, [] { RsPlotRun(); });
    SetOutputRun(95, [] { RsDxfRun(); });
}

}  // namespace design
