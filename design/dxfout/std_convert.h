#pragma once
// The conversions of the standard drawings into work-file records: the face
// drawings (elevations, interior elevations, the layout plan), the line
// drawings (perspectives) and the site plan. Each reads its drawing into the
// run's own work table (the paper output's readers) and leaves the design
// tables as they are.
#include "design/output/face_plot.h"
#include "design/output/site_plot.h"
#include "shared/dxf/dxf_work.h"

namespace design {

// Where a drawing lands on the sheet, for the conversions: the paper factor p,
// the half sheet W x H, the margins, the frame origin (x0, y0) in sheet tenths
// of a millimetre, the scale f (sheet tenths per canvas unit), the text factor
// and the drawing's extent origin (xmin, ymin).
struct SheetPlacement {
    double p = 1;
    shared::dxf::SheetSize sheet;
    int mx = 10, my = 5;
    int16_t x0 = 0, y0 = 0;
    double f = 0;
    double TextFactor = 1;
    int scaleChoice = 2;
    int16_t xmin = 0, ymin = 0;
    // Texts: the height before the text factor (hundredths of a millimetre);
    // a horizontal figure starts half its length to the left (-1) or to the
    // right (1) of its point; kind 6 carries its angle, or with DirectionFlag
    // 1 for a horizontal and 0 for a vertical figure (the details).
    double TextHeight = 275;
    int FigureShift = -1;
    bool DirectionFlag = false;
    // Circles and arcs in double precision (the details).
    bool DoubleArcs = false;
    // The placement of `slot` of SheetLayoutTable on `paper`; `module` false
    // for the perspectives, whose scale leaves out ModuleSize / 2000. With a
    // `denominator` (the details) the scale is ModuleSize / 2000 x 4.16667 x
    // (100 / denominator) / 2.
    static SheetPlacement Of(int slot, int paper, int moduleSize, bool module = true, int denominator = 0);
    // A drawing point in canvas units relative to the extent origin, on the sheet.
    double X(double x) const { return x0 + f * x; }
    double Y(double y) const { return y0 - f * y; }
};

// One element of a face drawing; the faults of the stored drawing (a tile of
// no course, a 16-bit overflow) raise run-time errors for the caller's trap.
void FaceElementConvert(shared::dxf::WorkWriter& out, const SheetPlacement& sp, const PlotElement& w);
// Face `face` of FacePlotWork, element by element under `trap`.
void FaceConvert(shared::dxf::WorkWriter& out, int face, const SheetPlacement& sp, base::Trap& trap);
// The lines of colour 1 of LinePlotWork.
void LineListConvert(shared::dxf::WorkWriter& out, const SheetPlacement& sp, base::Trap& trap);
// The site plan (slot 17) from its read data.
void SiteConvert(shared::dxf::WorkWriter& out, const SitePlotData& site, const SheetPlacement& sp,
                 base::Trap& trap);

// The layout plan (slot 18): face 1 of the ".M9" file at `path`, converted
// like an elevation face with the placement of row 18.
void LayoutConvert(shared::dxf::WorkWriter& out, const QString& path, int paper, int moduleSize, base::Trap& trap);

// The caption of the site plan: "敷地図　縮尺 1/100敷地面積  150.25㎡".
QString SiteCaption(int scaleChoice, const std::array<int16_t, 17>& header);

// The conversion pass over every placed slot of SheetLayoutTable in the fixed
// order (plans through the hook, elevations, interior elevations,
// perspectives, site plan, layout plan), from the project files of
// folder + code. False when the user left at an error.
struct StdConvertContext {
    int paper = 3;
    int moduleSize = 1820;
    QString folder, code;
    // The plans of the placed floors (slots 1..5) with the wall style
    // (1 標準, 2 白抜, 3 塗潰) and the roof flag (1 付き).
    std::function<void(shared::dxf::WorkWriter&, int wallStyle, int roofFlag)> plans;
    int wallStyle = 2, roofFlag = 0;
};
bool StdConvertAll(shared::dxf::WorkWriter& out, const StdConvertContext& c);

}  // namespace design
