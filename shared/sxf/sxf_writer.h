#pragma once
// The SXF writer of the DXF/SXF conversions: an ISO 10303-21 clear-text
// ".sfc" file in feature-comment mode (SXF level 2): header, the fixed
// definitions, one feature per work record, the sheet, layers and the locating
// figure. Shift_JIS, CR LF, written to a temporary file and renamed.
#include "shared/dxf/dxf_work.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

namespace shared::sxf {

struct SxfParams {
    dxf::SheetSize sheet;
    int paper = 3;          // 1..4 (A1..A4), its last digit names the sheet
    bool blackBackground = false;  // the colour of the user-coloured features: 8 on black, 1 on white
    int widthCode = 1;      // 1..9 ("0.13" .. "2.0")
    QString fileName;       // the name in FILE_NAME (the proposed name)
    QDateTime stamp;        // the time in FILE_NAME
};

// What differs between the conversions that write SXF: the feature of one
// record (empty for a record that gives none), the closing features, and the
// form of the time stamp in FILE_NAME.
struct SxfFlavour {
    std::function<QString(const dxf::WorkRecord& r, const SxfParams& p)> feature;
    std::function<QStringList(const SxfParams& p)> closing;
    QString stampFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
};
const SxfFlavour& StandardDrawingFlavour();
QString StandardDrawingFeature(const dxf::WorkRecord& r, const SxfParams& p);
QStringList StandardDrawingClosing(const SxfParams& p);

// A number text inside a feature: blank or minus and the general form.
QString NumberText(double v);

QStringList SxfLines(const std::vector<dxf::WorkRecord>& records, const SxfParams& p, const SxfFlavour& flavour);
void WriteSxf(const QString& path, const std::vector<dxf::WorkRecord>& records, const SxfParams& p,
              const SxfFlavour& flavour);

}  // namespace shared::sxf
