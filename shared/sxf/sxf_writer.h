#pragma once
// The SXF writer of the DXF/SXF conversions: an ISO 10303-21 clear-text
// ".sfc" file in feature-comment mode (SXF level 2): header, the fixed
// definitions, one feature per work record, the sheet, layers and the locating
// figure. Shift_JIS, CR LF, written to a temporary file and renamed.
#include "shared/dxf/dxf_work.h"
#include "shared/dxf/dxf_writer.h"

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
    // When set: a record that repeats the last one that gave a feature gives none.
    std::function<bool(const dxf::WorkRecord& last, const dxf::WorkRecord& r)> repeats;
    // When set, used instead of `feature` to write the same feature text
    // straight into the file; false (and nothing written) for no feature.
    std::function<bool(dxf::DxfSink& out, const dxf::WorkRecord& r, const SxfParams& p)> write;
};
const SxfFlavour& StandardDrawingFlavour();
QString StandardDrawingFeature(const dxf::WorkRecord& r, const SxfParams& p);
bool WriteStandardDrawingFeature(dxf::DxfSink& out, const dxf::WorkRecord& r, const SxfParams& p);
QStringList StandardDrawingClosing(const SxfParams& p);

// The detail drawings: dotted lines, chain lines and circles on layer '1',
// kind 6's third field a direction flag (a text to the right starts 1.25 mm
// per character back), records repeating the last feature's kind and numbers
// dropped, the figure placement at 1/50 (plan detail) or 1/20 (section detail,
// whose characters are 2.5 mm and whose empty characters give nothing).
QString DetailDrawingFeature(const dxf::WorkRecord& r, const SxfParams& p, bool section);
QStringList DetailDrawingClosing(const SxfParams& p, bool section);
const SxfFlavour& PlanDetailFlavour();
const SxfFlavour& SectionDetailFlavour();

// A number text inside a feature: blank or minus and the general form.
QString NumberText(double v);

// The work records the SXF writer has gone over (each once): counted for
// the growth checks, nothing reads it otherwise.
inline long long SxfRecordsTried = 0;

// The ".sfc" file's bytes, and its lines.
QByteArray SxfBytes(const std::vector<dxf::WorkRecord>& records, const SxfParams& p, const SxfFlavour& flavour);
// The same of records handed on one at a time; `sizeHint` bytes are set aside.
QByteArray SxfBytes(const dxf::RecordSource& records, qsizetype sizeHint, const SxfParams& p, const SxfFlavour& flavour);
QStringList SxfLines(const std::vector<dxf::WorkRecord>& records, const SxfParams& p, const SxfFlavour& flavour);
void WriteSxf(const QString& path, const std::vector<dxf::WorkRecord>& records, const SxfParams& p,
              const SxfFlavour& flavour);

}  // namespace shared::sxf
