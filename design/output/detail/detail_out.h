#pragma once
// The detail drawings on the layout sheet: the plan detail (".HS", one
// drawing per floor, rows 1..5) and the section detail (".RS", row 1). Their
// preparation fills the sheet and its family; their paper runs and DXF/SXF
// runs are the standard drawings' runs with the family's reader, scales,
// texts and flavours. The runs read the saved file, never the drawing open in
// the editor, and never create or delete it.
#include "design/dxfout/std_convert.h"
#include "design/output/face_plot.h"
#include "shared/dxf/dxf_work.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>

namespace design {

struct DetailFamily {
    bool plan = true;
    QString ext;                            // ".HS" or ".RS"
    int sheets = 5;                         // rows of the sheet
    FaceFileShape shape;                    // where the file's sheets end
    std::array<int16_t, 6> denominators{};  // scale choice 1..5
    QStringList names;                      // "平詳1F" .. or "矩計詳細"
    QChar letter;                           // of the default file name
};
const DetailFamily& PlanDetailFamily();
const DetailFamily& SectionDetailFamily();

// ---- Preparation and the sheet ----

// Fills SheetLayoutTable and SheetFamily from the header of the detail file at
// `path`: extents of entry i + 2 for sheet i, frame sizes at 1/100, present
// when both are non-zero; every row (the plan detail) or a read row (the
// section detail) starts at (150, 80), upright, the scale choice 2. A file of
// fewer than two records holds no drawing and is left as it is.
void FillDetailSheet(const DetailFamily& f, const QString& path, int moduleSize);
// HsOutInit / RsOutInit: loads the plan for the module, fills the sheet and
// draws the preview.
void DetailOutInit(const DetailFamily& f);

// ---- Reading ----

// Reads the family's file into FacePlotWork (sheets packed, at most 5000 or
// 15000 elements a sheet); returns the used entries left out past that.
int DetailFileRead(const DetailFamily& f, const QString& path);

// ---- Paper ----

// Where placed sheet `row` lands on paper, with the family's texts: traced
// characters in a 3 mm cell (2 mm at 1/150; 3 / td mm in the section detail,
// td = denominator / 20) on a 16-pixel raster, figures of .2 cm (.18 / td).
SlotTransform DetailSlotTransform(const DetailFamily& f, int row, int paper, int moduleSize);
// Writes "PLOTOUT.GL" for the placed sheets; false when the user left.
bool DetailPlotBody(const DetailFamily& f);

// ---- DXF/SXF ----

// Where placed sheet `row` lands on the DXF sheet, with the family's texts.
SheetPlacement DetailPlacement(const DetailFamily& f, int row, int paper, int moduleSize);
// The entity pass: every placed sheet of the file at `path` into work records.
// False when the user left at an error.
bool DetailConvertAll(const DetailFamily& f, shared::dxf::WorkWriter& out, const QString& path, int paper,
                      int moduleSize);

// ---- The procedures of the layout window ----

void HsOutInit();
void RsOutInit();
void HsPlotRun();
void RsPlotRun();
void HsDxfRun();
void RsDxfRun();
// Hangs the preparations and the runs of modes 92..95 on the layout window.
void RegisterDetailOutput();

}  // namespace design
