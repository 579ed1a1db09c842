#pragma once
// The DXF/SXF output of the standard drawings (EditMode 91): placing and
// removing drawings on the layout sheet, and the conversion run: format,
// the work file "DXF.DUM", every placed drawing in the fixed order, the save
// question, the DXF or SXF file, and the question whether to open it.
#include "design/dxfout/std_convert.h"

#include <QtCore/QDateTime>

namespace shared::dxf {
struct DxfFlavour;
}
namespace shared::sxf {
struct SxfFlavour;
}

namespace design {

class FormPlot;

// The plans of the placed floors; set by the plan conversion when it is built.
inline std::function<void(shared::dxf::WorkWriter&, int wallStyle, int roofFlag)> StdDxfPlans;

// The run of the layout window in EditMode 91, by LayoutStep.
void StdDxfRun();

// "______M.DXF" (format 1) or "______M.SFC" (2, 3) with the project code laid
// over the underscores; `letter` H and R name the detail drawings.
QString StdDxfDefaultName(const QString& code, int format, QChar letter = u'M');

// The output step from the work file at `workPath`: format 1 DXF, 2 SXF on
// black, 3 SXF on white; the work file is deleted afterwards, also when the
// write fails (the error goes on to the caller, an older output file stays whole).
struct StdOutputParams {
    int format = 1;
    int paper = 3;
    int widthCode = 1;
    QString defaultName;
    QDateTime stamp = QDateTime::currentDateTime();
    // The flavours written (the standard drawings' when null); with
    // keepRepeats the DXF converts a record repeating the one before.
    const shared::dxf::DxfFlavour* dxf = nullptr;
    const shared::sxf::SxfFlavour* sxf = nullptr;
    bool keepRepeats = false;
};
void StdDxfWrite(const QString& workPath, const QString& savePath, const StdOutputParams& p);

// What a family's DXF/SXF run converts and writes. The layout steps are the
// same for every family; the run asks the format, stops when `anyPlaced`
// says nothing is placed, shows the busy state with both windows disabled,
// writes the work file by `convert` (false when the user left at an error),
// asks the file name ("______" + letter) and writes it with the flavours.
// Whatever way it ends, the work file is removed and the windows come back.
struct DxfRunFamily {
    QChar letter = u'M';
    std::function<void(FormPlot* form)> beforeFormat;
    std::function<bool()> anyPlaced;
    std::function<bool(shared::dxf::WorkWriter& out)> convert;
    const shared::dxf::DxfFlavour* dxf = nullptr;
    const shared::sxf::SxfFlavour* sxf = nullptr;
    bool keepRepeats = false;
};
void DxfLayoutRun(const DxfRunFamily& family);

}  // namespace design
