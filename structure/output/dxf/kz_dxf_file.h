#pragma once
// The structural family of the shared DXF and SXF writers: the structural
// table set (KzDxfTables), its entity rule (dotted and dash-dot lines on layer
// "1", a kind-6 text fitted along x at angle 0 and along y at any other angle),
// its SXF features (layers and colours per kind, the four locating features,
// the mm-dd-yyyy time stamp), the default name "______K" and the output step
// from the work file "DXF.DUM".
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_writer.h"

#include <QtCore/QDateTime>

namespace structure {

// The half width and height of the drawing area (DxfHalfWidth, DxfHalfHeight)
// in hundredths of a millimetre by PlotCommandSet entry 2: 2 A2, 3 A3, 4 A4,
// any other A1.
shared::dxf::SheetSize KzHalfSheet(int paper);

// The 380 fixed lines between "$LIMMAX" and the entities.
void KzDxfTables(shared::dxf::DxfSink& out);
void KzDxfEntity(shared::dxf::DxfSink& out, const shared::dxf::WorkRecord& r);
const shared::dxf::DxfFlavour& KzDxfFlavour();

QString KzSxfFeature(const shared::dxf::WorkRecord& r, const shared::sxf::SxfParams& p);
bool KzSxfWriteFeature(shared::dxf::DxfSink& out, const shared::dxf::WorkRecord& r, const shared::sxf::SxfParams& p);
QStringList KzSxfClosing(const shared::sxf::SxfParams& p);
const shared::sxf::SxfFlavour& KzSxfFlavour();

// "______K.DXF" (format 1) or "______K.SFC" (2, 3) with the project code laid
// over the underscores.
QString KzDxfDefaultName(const QString& code, int format);

// The output step: format 1 DXF (every record, repeats included), 2 SXF on
// black, 3 SXF on white (a record equal to the one before it gives no second
// feature). The work file is deleted afterwards, also when the write fails
// (the error goes on to the caller; an older output file stays whole).
struct KzOutputParams {
    int format = 1;
    int paper = 3;  // PlotCommandSet entry 2; any other than 1..3 counts as A4 for the sizes
    int widthCode = 1;
    QString defaultName;
    QDateTime stamp = QDateTime::currentDateTime();
};
void KzDxfWrite(const QString& workPath, const QString& savePath, const KzOutputParams& p);

}  // namespace structure
