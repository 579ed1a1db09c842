#pragma once
// The structural drawings as records of the DXF/SXF work file: the run's
// context (the work writer, the paper, the run's own module, the element
// tables the readers fill), the sheet transform of one layout row
// (DxRowSetup), the drawing operations and the conversions of the sill,
// column and roof framing drawings, and the conversion pass over every
// placed drawing in its fixed order. The foundation (KzDxfKiso) and the
// electrical and plumbing drawings (KzDxfSetubi) hang on KzDxfConverters().
#include "shared/dxf/dxf_work.h"
#include "structure/output/kz_plot.h"

#include <functional>

namespace base {
class Trap;
}

namespace structure {

class KzDxfContext {
public:
    // A run on `paper` (PlotCommandSet entry 2) with the module of the plan;
    // `floors` is the project's floor count (1 at least, 5 at most).
    KzDxfContext(int paper, int16_t module, int floors, const QString& folder, const QString& code);

    shared::dxf::WorkWriter work;
    int paper = 3;
    double paperFactor = 1;
    // The run's module: the plan's, replaced by the foundation drawing's
    // header and by the other headers while it is 0; a header module outside
    // 1800..2010 is ignored. It holds for this run only.
    int16_t module = 1820;
    int floors = 1;
    QString folder, code;
    int16_t fileRequest = 0;  // 8 foundation, 9 electrical, 10 plumbing
    int currentFloor = 1;

    // The sheet transform of the row (DxRowSetup).
    int row = 0;
    int16_t scaleCode = 2;
    double rowStep = 0, originX = 0, originY = 0;
    int16_t rowMinX = 0, rowMinY = 0;

    KzElements foundation, sill, columns, roof, equipment;
    // What the readers of the pass left out.
    KzLeftOut leftOut;

    QString filePath(const QString& ext) const;
    // Takes a header module as the run's module (always for the foundation
    // drawing, else only while the run's module is 0).
    void takeModule(int16_t headerModule, bool always);

    void DxRowSetup(int r);
    // Sheet tenths of a millimetre of drawing units relative to the origin.
    double X(double u) const { return u * rowStep + originX; }
    double Y(double v) const { return originY - v * rowStep; }
    // The text size divisor k of the row's scale.
    double textDiv() const { return scaleCode > 3 ? 1 + 0.5 * (scaleCode - 3) : 1; }

    void DxSegment(double xa, double ya, double xb, double yb);
    void DxBox(double cx, double cy, double a, double b);
    void DxCircleAt(double cx, double cy, double r);
    void DxNumberLabel(double px, double py, int direction, long long number);
    // x, y: the element's point in tenths relative to the origin.
    void DxCharAt(double x, double y, int index, int16_t code);
};

// The text of a label number: a blank or "-" and the digits.
QString DxLabelText(long long number);

// The elements the sheets' conversions have tried (each once per sheet it
// is drawn on): counted for the growth checks, nothing reads it otherwise.
inline long long KzDxfRowsTried = 0;

void DxSillSheet(KzDxfContext& ctx);
void DxColumnSheet(KzDxfContext& ctx);
void DxRoofSheet(KzDxfContext& ctx);
void DxFloorColumns(KzDxfContext& ctx);

// The converters of the foundation (request 8) and of the electrical (9) and
// plumbing (10) drawings; an empty entry converts nothing for its drawings.
struct KzDxfConverterSet {
    std::function<void(KzDxfContext&)> kiso;                 // KzDxfKiso
    std::function<void(KzDxfContext&, int request)> setubi;  // KzDxfSetubi
};
KzDxfConverterSet& KzDxfConverters();

// The electrical (request 9, rows 13..17) or plumbing (10, rows 18..22)
// drawings of every placed floor: the equipment plot body with the work
// records as its sink. The equipment table goes back empty.
void KzDxfSetubi(KzDxfContext& ctx, int request);
// Fills KzDxfConverters() with KzDxfSetubi and KzDxfKiso.
void InstallDxfConverters();

// The conversion pass: every placed drawing of SheetLayoutTable into
// ctx.work, each drawing one step of `trap`; false when the trap was left.
bool KzDxfPass(KzDxfContext& ctx, base::Trap& trap);

}  // namespace structure
