#pragma once
// The DXF/SXF output of the standard drawings (EditMode 91): placing and
// removing drawings on the layout sheet, and the conversion run: format,
// the work file "DXF.DUM", every placed drawing in the fixed order, the save
// question, the DXF or SXF file, and the question whether to open it.
#include "design/dxfout/std_convert.h"

#include <QtCore/QDateTime>

namespace design {

// The plans of the placed floors; set by the plan conversion when it is built.
inline std::function<void(shared::dxf::WorkWriter&, int wallStyle, int roofFlag)> StdDxfPlans;

// The run of the layout window in EditMode 91, by LayoutStep.
void StdDxfRun();

// "______M.DXF" (format 1) or "______M.SFC" (2, 3) with the project code laid
// over the underscores.
QString StdDxfDefaultName(const QString& code, int format);

// The output step from the work file at `workPath`: format 1 DXF, 2 SXF on
// black, 3 SXF on white; the work file is deleted afterwards, also when the
// write fails (the error goes on to the caller, an older output file stays whole).
struct StdOutputParams {
    int format = 1;
    int paper = 3;
    int widthCode = 1;
    QString defaultName;
    QDateTime stamp = QDateTime::currentDateTime();
};
void StdDxfWrite(const QString& workPath, const QString& savePath, const StdOutputParams& p);

}  // namespace design
