/*
 * Turns the records of the work file into a DXF or SXF file with the structural drawings' rules.
 * KzDxfWrite loads the work file once and gives the shared writers a source of records together
 * with KzDxfFlavour or KzSxfFlavour, which hold the functions for tables, entities, features and
 * closing lines. SXF features come in two forms, as a string and written straight to the output.
 * Both use the template KzFeature for the structural kinds and leave kinds 1, 5 and 7 to the
 * standard drawings, so the two forms must keep the same split.
 */
#include "structure/output/dxf/kz_dxf_file.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "shared/sxf/sxf_feature_out.h"

#include <QtCore/QFile>

#include <string_view>

namespace structure {

void KzDxfTables(shared::dxf::DxfSink& out) { shared::dxf::StandardDrawingTables(out, shared::dxf::StructuralFamily()); }

void KzDxfEntity(shared::dxf::DxfSink& out, const shared::dxf::WorkRecord& r) {
    shared::dxf::StandardDrawingEntity(out, r, shared::dxf::StructuralFamily());
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const shared::dxf::DxfFlavour& KzDxfFlavour() {
    static const shared::dxf::DxfFlavour f{QStringLiteral("DXFOUT for TALVEN"), KzDxfTables, KzDxfEntity};
    return f;
}

namespace {

// Out is either the string or the byte form. The result is false for a kind with no feature, and
// in that case the switch itself has written nothing.
template <class Out>
bool KzFeature(Out& o, const shared::dxf::WorkRecord& r, const shared::sxf::SxfParams& p) {
    using shared::sxf::Quoted;
    using shared::sxf::QuotedWhole;
    // KzDxfWrite only passes 1 to 9, which the remainder leaves unchanged.
    const int D = p.widthCode % 10;
    const auto xy = [&] { shared::sxf::SheetPoint(o, p, r.v[0], r.v[1]); };
    const auto line = [&](std::string_view layer, std::string_view colour, std::string_view font) {
        return shared::sxf::LineFeature(o, p, r, layer, colour, font, D);
    };
    switch (r.kind) {
    case 2: return line("1", "6", "18");
    case 3: return line("1", "7", "19");
    case 8: return line("2", "7", "1");
    case 4:
        shared::sxf::RoundFeature(o, p, r, "circle_feature", "1", "7", "1", D);
        // RoundFeature leaves the parenthesis open; without this the feature would not be closed.
        o.ascii(")");
        return true;
    case 6:
        // Only the second value depends on the background: 8 on black, 1 otherwise.
        o.ascii(p.blackBackground ? "text_string_feature('3','8','1',\\'" : "text_string_feature('3','1','1',\\'");
        o.text(r.text);
        o.ascii("\\',");
        xy();
        o.ascii(",'2.5000000',");
        // The text width is 1.25 per unit of size(), half of the 2.5 written before it: a size of
        // 8 gives 10.
        Quoted(o, r.text.size() * 1.25);
        // Any value but zero gives 90 degrees, so a record with 45 is also written upright.
        o.ascii(r.v[2] != 0 ? ",'0.000000','90.000000','0.000000','1','1')"
                            : ",'0.000000','0.000000','0.000000','1','1')");
        return true;
    default: return false;
    }
}

}  // namespace

QString KzSxfFeature(const shared::dxf::WorkRecord& r, const shared::sxf::SxfParams& p) {
    switch (r.kind) {
    // Solid lines, arcs and character texts are the standard drawings' own.
    case 1:
    case 5:
    case 7: return shared::sxf::StandardDrawingFeature(r, p);
    default: {
        QString f;
        f.reserve(96);
        shared::sxf::FeatureText o{f};
        // An empty string means no feature; whatever stands in f is dropped when KzFeature returns
        // false.
        return KzFeature(o, r, p) ? f : QString();
    }
    }
}

// Output goes directly to the sink and can't be taken back here, so KzFeature must decide on false
// before it writes.
bool KzSxfWriteFeature(shared::dxf::DxfSink& out, const shared::dxf::WorkRecord& r, const shared::sxf::SxfParams& p) {
    switch (r.kind) {
    case 1:
    case 5:
    case 7: return shared::sxf::WriteStandardDrawingFeature(out, r, p);
    default: {
        shared::sxf::FeatureBytes o{out};
        return KzFeature(o, r, p);
    }
    }
}

QStringList KzSxfClosing(const shared::sxf::SxfParams& p) {
    QStringList c = shared::sxf::StandardDrawingClosing(p);
    // Relies on the locating feature being the last line of a list that isn't empty.
    c.removeLast();  // the standard drawings' one locating feature; the structural sheet has four
    // The last two numbers are the scale in the name: １／２０ is 0.05 and １／２００ is 0.005.
    c << QStringLiteral("sfig_locate_feature('0',\\'縮尺１／２０\\','0.000000','0.000000','0.00000000000000',"
                        "'0.050000','0.050000')")
      << QStringLiteral("sfig_locate_feature('0',\\'縮尺１／１\\','0.000000','0.000000','0.00000000000000',"
                        "'1.000000','1.000000')")
      << QStringLiteral("sfig_locate_feature('0',\\'縮尺１／１００\\','0.000000','0.000000','0.00000000000000',"
                        "'0.010000','0.010000')")
      << QStringLiteral("sfig_locate_feature('0',\\'縮尺１／２００，３０度\\','210.000000','145.000000',"
                        "'30.0000000000000','0.005000','0.005000')");
    return c;
}

const shared::sxf::SxfFlavour& KzSxfFlavour() {
    static const shared::sxf::SxfFlavour f{KzSxfFeature, KzSxfClosing, QStringLiteral("MM-dd-yyyyTHH:mm:ss"), nullptr,
                                           KzSxfWriteFeature};
    return f;
}

QString KzDxfDefaultName(const QString& code, int format) {
    QString name = format == 1 ? QStringLiteral("______K.DXF") : QStringLiteral("______K.SFC");
    // Cuts or pads to exactly six characters, so the loop stays in range. "AB12" gives
    // "AB12__K.DXF"; a blank inside the code also keeps its underscore.
    const QString padded = code.leftJustified(6, u' ', true);
    for (int i = 0; i < 6; ++i)
        if (padded[i] != u' ') name[i] = padded[i];
    return name;
}

// These are halves: the A3 values 19500 and 13600 stand for an area of 390 × 272 mm.
shared::dxf::SheetSize KzHalfSheet(int paper) {
    switch (paper) {
    case 2: return {28200, 19750};
    case 3: return {19500, 13600};
    case 4: return {13600, 9520};
    default: return {40100, 28450};
    }
}

void KzDxfWrite(const QString& workPath, const QString& savePath, const KzOutputParams& p) {
    // Declared before any work is done, so its destructor removes the file on the early return and
    // on an exception too.
    struct RemoveWork {
        QString path;
        ~RemoveWork() { QFile::remove(path); }
    } removeWork{workPath};
    const shared::dxf::SheetSize sheet = KzHalfSheet(p.paper);
    // The records go from the work file's bytes straight into the output.
    const QByteArray work = base::ReadFileBytes(workPath);
    // The returned source refers to work without copying it, so work must outlive the writer calls
    // below.
    const auto records = [&](bool dropRepeats) {
        return [&work, dropRepeats](const std::function<void(const shared::dxf::WorkRecord&)>& each) {
            shared::dxf::ForEachWorkRecord(work, dropRepeats, each);
        };
    };
    if (p.format == 1) {
        // The bytes are complete before the write begins, so an error while converting leaves
        // savePath untouched.
        base::WriteFileAtomic(savePath, shared::dxf::DxfBytes(records(false), work.size() * 4, sheet, KzDxfFlavour()));
        return;
    }
    shared::sxf::SxfParams s;
    s.sheet = sheet;
    s.paper = p.paper;
    s.blackBackground = p.format == 2;
    // A code outside 1 to 9 becomes 1; 10, for example, would otherwise end up as 0 in KzFeature.
    s.widthCode = p.widthCode >= 1 && p.widthCode <= 9 ? p.widthCode : 1;
    // The name recorded is the proposed one, even if the user saves under another.
    s.fileName = p.defaultName;
    s.stamp = p.stamp;
    base::WriteFileAtomic(savePath, shared::sxf::SxfBytes(records(true), work.size() * 5, s, KzSxfFlavour()));
}

}  // namespace structure
