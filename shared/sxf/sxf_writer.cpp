/*
 * Turns work records into SXF features and builds the whole Shift_JIS file in memory. SxfBytes
 * writes the header, the fixed definitions, the features of the records and the closing features,
 * numbering them in one running sequence, and asks an SxfFlavour for whatever differs between
 * drawings. The standard rule is one template that fills either a QString or the file's bytes, so
 * both outputs stay alike. The detail rules start from the standard text and change or drop some
 * kinds. SxfLines and WriteSxf only pass on what SxfBytes returns.
 */
#include "shared/sxf/sxf_writer.h"

#include "base/record_file.h"

#include "base/numbers.h"
#include "base/sjis.h"
#include "base/text_file.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_feature_out.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace shared::sxf {

// The last character of the print form does not belong in a feature and is cut; the leading blank
// or minus stays.
QString NumberText(double v) { return base::PrintForm(v).chopped(1); }

namespace {

QString Q(const QString& s) { return u'\'' + s + u'\''; }
// The two-character delimiters of names and texts.
QString BQ(const QString& s) { return QStringLiteral("\\'") + s + QStringLiteral("\\'"); }

// The order of this list fixes the instance numbers: 7 colours, 15 line fonts, 3 user fonts, 9
// widths and 1 text font make 35 definitions, numbered 10 to 350, so the first drawn feature is
// 360.
QStringList Definitions() {
    QStringList d;
    for (const char* c : {"black", "red", "green", "yellow", "magenta", "cyan", "white"})
        d << QStringLiteral("pre_defined_colour_feature(") + BQ(QString::fromLatin1(c)) + u')';
    for (const char* f : {"continuous", "dashed", "dashed spaced", "long dashed dotted", "long dashed double-dotted",
                          "long dashed triplicate-dotted", "dotted", "chain", "chain double dash", "dashed dotted",
                          "double-dashed dotted", "dashed double-dotted", "double-dashed double-dotted",
                          "dashed triplicate-dotted", "double-dashed triplicate-dotted"})
        d << QStringLiteral("pre_defined_font_feature(") + BQ(QString::fromLatin1(f)) + u')';
    // The suffixes 18 and 19 match the font codes StandardFeature passes for kinds 2 and 3, so
    // keep the two in step. The second field counts the lengths in the brackets: 2 for dashed_17,
    // 4 for chain_19.
    d << QStringLiteral("user_defined_font_feature(\\'dashed_17\\','2','(1.000000,0.250000)')")
      << QStringLiteral("user_defined_font_feature(\\'dotted_18\\','2','(0.500000,0.500000)')")
      << QStringLiteral("user_defined_font_feature(\\'chain_19\\','4','(1.500000,0.250000,0.250000,0.250000)')");
    // SxfParams::widthCode is a one-based position in this list: 1 is 0.13, 3 is 0.25, 9 is 2.0.
    // Inserting or reordering a width changes what the codes mean.
    for (const char* w : {"0.130000", "0.180000", "0.250000", "0.350000", "0.500000", "0.700000", "1.000000",
                          "1.400000", "2.000000"})
        d << QStringLiteral("width_feature('") + QString::fromLatin1(w) + QStringLiteral("')");
    d << QStringLiteral("text_font_feature(\\'ＭＳ ゴシック\\')");
    return d;
}

}  // namespace

void FeatureBytes::fixed6(double v) {
    // A number of up to four decimals (an angle as the drawings give them)
    // lies nearer to that decimal than half a unit in the sixth decimal: it
    // is that decimal with two zeros; any other number the long way.
    const double magnitude = std::fabs(v);
    // Zero of either sign goes the long way, so Qt decides how it looks. The upper bound keeps the
    // scaled value below about 1e13, well inside a long long, and the whole part within nine
    // digits; NaN fails the comparison and goes the long way too.
    if (v != 0 && magnitude < 1e9) {
        const long long t = static_cast<long long>(magnitude * 1e4 + 0.5);
        // Dividing back must give the very same double, which proves that v is the nearest double
        // to a four-decimal number. 33.5 gives t = 335000 and passes; 361.6015625 gives 3616016,
        // comes back as 361.6016 and fails.
        if (static_cast<double>(t) / 1e4 == magnitude) {
            char buf[32];
            char* o = buf;
            if (v < 0) *o++ = '-';
            o = std::to_chars(o, buf + 16, t / 10000).ptr;
            *o++ = '.';
            // The four digits are filled from the right so that leading zeros survive: 2.05 has t
            // = 20500, a fraction of 500, and is written as 0500.
            long long fraction = t % 10000;
            for (int i = 3; i >= 0; --i, fraction /= 10) o[i] = char('0' + fraction % 10);
            std::memcpy(o + 4, "00", 2);
            return void(out.part(buf, o + 6 - buf));
        }
    }
    const QByteArray t = QString::number(v, 'f', 6).toLatin1();
    out.part(t.constData(), t.size());
}

namespace {

// Nothing is written before the kind has matched, so a false result means that o is untouched.
template <class Out>
bool StandardFeature(Out& o, const dxf::WorkRecord& r, const SxfParams& p) {
    const std::string_view C = p.blackBackground ? "8" : "1";
    const auto xy = [&] { SheetPoint(o, p, r.v[0], r.v[1]); };
    const auto line = [&](std::string_view layer, std::string_view colour, std::string_view font) {
        return LineFeature(o, p, r, layer, colour, font, p.widthCode);
    };
    const auto text = [&](const QString& t) {
        o.ascii("\\'");
        o.text(t);
        o.ascii("\\'");
    };
    switch (r.kind) {
    case 1: return line("1", C, "1");
    case 2: return line("2", "6", "18");
    case 3: return line("2", "7", "19");
    case 8: return line("2", "7", "1");
    // Both kinds give the same circle here, but DetailDrawingFeature tells them apart: it moves 4
    // to layer 1 and drops 9.
    case 4:
    case 9:
        RoundFeature(o, p, r, "circle_feature", "2", "7", "1", p.widthCode);
        o.ascii(")");
        return true;
    case 5: {
        // The angles are in degrees, v3 the start and v4 the end. An end of exactly 360 becomes 0,
        // and one below 360 passes unchanged.
        double end = r.v[4];
        // Taken back into the first turn without the binary remainder of the
        // subtraction (365.7 gives 5.7, not 5.69999999999999).
        if (end >= 360) end = std::round((end - 360) * 1e9) / 1e9;
        RoundFeature(o, p, r, "arc_feature", "1", C, "1", p.widthCode);
        o.ascii(",'0',");
        Quoted(o, r.v[3]);
        o.ascii(",");
        Quoted(o, end);
        o.ascii(")");
        return true;
    }
    case 6:
        // A text keeps its own angle (a label along a slanted edge included).
        o.ascii("text_string_feature('3','");
        o.ascii(C);
        o.ascii("','1',");
        text(r.text);
        o.ascii(",");
        xy();
        o.ascii(",'2.5000000',");
        // The width of the text is 1.25 per QChar, so "1820" gives 5. Full-width characters count
        // the same as ASCII ones.
        Quoted(o, r.text.size() * 1.25);
        o.ascii(",'0.000000','");
        o.fixed6(r.v[2]);
        o.ascii("','0.000000','1','1')");
        return true;
    // One character cell of fixed size: neither the length of the text nor v2 has any effect here.
    case 7:
        o.ascii("text_string_feature('4','6','1',");
        text(r.text);
        o.ascii(",");
        xy();
        o.ascii(",'3.000000','3.000000','0.000000','0.000000','0.000000','1','1')");
        return true;
    default: return false;
    }
}

}  // namespace

// A kind without a feature gives a null QString, which SxfBytes recognises by isEmpty().
QString StandardDrawingFeature(const dxf::WorkRecord& r, const SxfParams& p) {
    QString f;
    f.reserve(96);
    FeatureText o{f};
    return StandardFeature(o, r, p) ? f : QString();
}

bool WriteStandardDrawingFeature(dxf::DxfSink& out, const dxf::WorkRecord& r, const SxfParams& p) {
    FeatureBytes o{out};
    return StandardFeature(o, r, p);
}

// DetailDrawingClosing replaces the last entry, so the placement figure must stay at the end of
// the list. Its factors are the scale itself: 1/100 is 0.01.
QStringList StandardDrawingClosing(const SxfParams& p) {
    return {QStringLiteral("drawing_sheet_feature(\\'sheet\\','") + QString::number(p.paper % 10) +
                QStringLiteral("','1','0','0')"),
            QStringLiteral("layer_feature(\\'layer1\\','1')"), QStringLiteral("layer_feature(\\'layer2\\','1')"),
            QStringLiteral("layer_feature(\\'layer3\\','1')"), QStringLiteral("layer_feature(\\'layer4\\','1')"),
            QStringLiteral("sfig_locate_feature('0',\\'縮尺１／１００\\','0.000000','0.000000','0.00000000000000',"
                           "'0.010000','0.010000')")};
}

// Kinds not listed in the switch keep their standard feature. An empty result means that the
// record draws nothing.
QString DetailDrawingFeature(const dxf::WorkRecord& r, const SxfParams& p, bool section) {
    const QString C = p.blackBackground ? QStringLiteral("8") : QStringLiteral("1");
    const double W = p.sheet.W, H = p.sheet.H;
    switch (r.kind) {
    case 2:
    case 3:
    case 4: {
        // Dotted lines, chain lines and circles stay on layer 1.
        QString f = StandardDrawingFeature(r, p);
        // Only the opening up to the layer field is exchanged, so a '2' further on in the feature
        // is never touched. This relies on the exact way FeatureHead writes the opening.
        const QString from = r.kind == 4 ? QStringLiteral("circle_feature('2',") : QStringLiteral("line_feature('2',");
        const QString to = r.kind == 4 ? QStringLiteral("circle_feature('1',") : QStringLiteral("line_feature('1',");
        if (f.startsWith(from)) f.replace(0, from.size(), to);
        return f;
    }
    case 6: {
        // The third field is a direction flag: 1 to the right, 0 upward.
        const int n = static_cast<int>(r.text.size());
        // Only exactly 1 runs to the right; every other value is written as 90 degrees.
        const bool right = r.v[2] == 1;
        // 125 record units are 1.25 on the sheet, the width of one character, so a text to the
        // right ends at the record's point. "1820" at v0 = 1000 starts at 500 and is 5 sheet units
        // wide, which brings it back to 1000.
        const double x = right ? r.v[0] - 125.0 * n : r.v[0];
        return QStringLiteral("text_string_feature('3',") + Q(C) + QStringLiteral(",'1',") + BQ(r.text) + u',' +
               Q(NumberText((x + W) / 100)) + u',' + Q(NumberText((r.v[1] + H) / 100)) +
               QStringLiteral(",'2.5000000',") + Q(NumberText(n * 1.25)) + QStringLiteral(",'0.000000',") +
               (right ? QStringLiteral("'0.000000'") : QStringLiteral("'90.000000'")) +
               QStringLiteral(",'0.000000','1','1')");
    }
    case 7:
        if (!section) return StandardDrawingFeature(r, p);
        // The section detail's characters are 2.5 mm; an empty one gives nothing.
        if (r.text.isEmpty()) return {};
        return QStringLiteral("text_string_feature('4','6','1',") + BQ(r.text) + u',' +
               Q(NumberText((r.v[0] + W) / 100)) + u',' + Q(NumberText((r.v[1] + H) / 100)) +
               QStringLiteral(",'2.500000','2.500000','0.000000','0.000000','0.000000','1','1')");
    case 8:
    case 9: return {};
    default: return StandardDrawingFeature(r, p);
    }
}

// Sheet and layers are the standard ones; only the placement changes, with 1/20 as 0.05 and 1/50
// as 0.02.
QStringList DetailDrawingClosing(const SxfParams& p, bool section) {
    QStringList c = StandardDrawingClosing(p);
    c.last() = section ? QStringLiteral("sfig_locate_feature('0',\\'縮尺１／２０\\','0.000000','0.000000',"
                                        "'0.00000000000000','0.050000','0.050000')")
                       : QStringLiteral("sfig_locate_feature('0',\\'縮尺１／５０\\','0.000000','0.000000',"
                                        "'0.00000000000000','0.020000','0.020000')");
    return c;
}

// The numbers must be exactly equal. Two labels with different texts at the same numbers count as
// a repeat, and the second is dropped.
bool DetailRepeats(const dxf::WorkRecord& last, const dxf::WorkRecord& r) {
    // The kind and the five numbers; the text is not compared.
    return last.kind == r.kind && last.v == r.v;
}

// The initialisers follow the member order of SxfFlavour: feature, closing, stampFormat, repeats,
// write. With write null, SxfBytes goes through the feature text.
const SxfFlavour& PlanDetailFlavour() {
    static const SxfFlavour f{[](const dxf::WorkRecord& r, const SxfParams& p) { return DetailDrawingFeature(r, p, false); },
                              [](const SxfParams& p) { return DetailDrawingClosing(p, false); },
                              QStringLiteral("yyyy-MM-ddTHH:mm:ss"), DetailRepeats, nullptr};
    return f;
}

const SxfFlavour& SectionDetailFlavour() {
    static const SxfFlavour f{[](const dxf::WorkRecord& r, const SxfParams& p) { return DetailDrawingFeature(r, p, true); },
                              [](const SxfParams& p) { return DetailDrawingClosing(p, true); },
                              QStringLiteral("yyyy-MM-ddTHH:mm:ss"), DetailRepeats, nullptr};
    return f;
}

// SxfBytes uses write here and leaves feature aside, so the two must keep giving the same text.
// With repeats null, equal records in a row are all written.
const SxfFlavour& StandardDrawingFlavour() {
    // The standard drawings date their file month first, as the structural
    // drawings do; the detail drawings keep the year first.
    static const SxfFlavour f{StandardDrawingFeature, StandardDrawingClosing, QStringLiteral("MM-dd-yyyyTHH:mm:ss"),
                              nullptr, WriteStandardDrawingFeature};
    return f;
}

// The callback handed to records refers to locals of this function, so the source must make its
// calls before it returns and must not keep the callback.
QByteArray SxfBytes(const dxf::RecordSource& records, qsizetype sizeHint, const SxfParams& p,
                    const SxfFlavour& flavour) {
    dxf::DxfSink out;
    out.reserve(sizeHint + 8000);
    // The + binds tighter than <<, so the name and the time stamp are each joined with their
    // quotes before they go out as one piece.
    out << "ISO-10303-21;" << "HEADER;" << "FILE_DESCRIPTION(('SCADEC level2 feature_mode')," << "    '2;1');"
        << QStringLiteral("FILE_NAME('") + p.fileName + QStringLiteral("',")
        << QStringLiteral("    '") + p.stamp.toString(flavour.stampFormat) + QStringLiteral("',") << "    (''),"
        << "    (''),"
        << "    'SCADEC_API_Ver2.01'," << "    'SXF_SFC_V2_02'," << "    '');"
        << "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTHING'));" << "ENDSEC;" << "DATA;";
    float n = 10;  // the instance number
    const auto begin = [&] {
        out.part("/*SXF\r\n#", 8);
        // Below 1e7 a float holds each multiple of 10 exactly, so the cast loses nothing; larger
        // numbers take the form WriteForm gives them.
        if (n < 1e7f) {
            char buf[16];
            const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long>(n));
            out.part(buf, r.ptr - buf);
        } else {
            const QByteArray number = base::WriteForm(n).toLatin1();
            out.part(number.constData(), number.size());
        }
        out.part(" = ", 3);
    };
    // The number advances only here, so a feature that is begun and then taken back leaves no gap
    // in the numbering.
    const auto end = [&] {
        out.endLine();
        out.part("SXF*/\r\n", 7);
        n += 10;
    };
    const auto instance = [&](const QString& feature) {
        begin();
        out.part(feature);
        end();
    };
    for (const QString& d : Definitions()) instance(d);
    dxf::WorkRecord last;  // the last record that gave a feature, when repeats are dropped
    bool haveLast = false;
    records([&](const dxf::WorkRecord& r) {
        ++SxfRecordsTried;
        // haveLast keeps the first record from being compared with the default-constructed last.
        if (flavour.repeats && haveLast && flavour.repeats(last, r)) return;
        if (flavour.write) {
            // The opening goes out before it is known whether the record gives a feature. If it
            // gives none, the sink is cut back to the mark and the opening disappears.
            const qsizetype mark = out.size();
            begin();
            if (!flavour.write(out, r, p)) return out.truncate(mark);
            end();
        } else {
            const QString f = flavour.feature ? flavour.feature(r, p) : QString();
            if (f.isEmpty()) return;
            instance(f);
        }
        // A record that was dropped or gave no feature does not replace last. In a detail drawing
        // a line, a kind 8 record and the same line again therefore give one feature, not two.
        if (flavour.repeats) last = r, haveLast = true;
    });
    if (flavour.closing)
        for (const QString& c : flavour.closing(p)) instance(c);
    out << "ENDSEC;" << "END-ISO-10303-21;";
    return out.bytes();
}

// The 110 bytes per record are only an estimate for the reservation; the records themselves are
// not copied into a second list.
QByteArray SxfBytes(const std::vector<dxf::WorkRecord>& records, const SxfParams& p, const SxfFlavour& flavour) {
    return SxfBytes(
        [&](const std::function<void(const dxf::WorkRecord&)>& each) {
            for (const dxf::WorkRecord& r : records) each(r);
        },
        qsizetype(records.size()) * 110, p, flavour);
}

// Decoding the finished bytes shows each character as the file holds it, after the conversion to
// Shift_JIS.
QStringList SxfLines(const std::vector<dxf::WorkRecord>& records, const SxfParams& p, const SxfFlavour& flavour) {
    QStringList out = base::FromSjis(SxfBytes(records, p, flavour)).split(QStringLiteral("\r\n"));
    out.removeLast();  // after the last line end
    return out;
}

void WriteSxf(const QString& path, const std::vector<dxf::WorkRecord>& records, const SxfParams& p,
              const SxfFlavour& flavour) {
    // The bytes are complete before the file is touched.
    base::WriteFileAtomic(path, SxfBytes(records, p, flavour));
}

}  // namespace shared::sxf
