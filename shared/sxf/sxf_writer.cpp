#include "shared/sxf/sxf_writer.h"

#include "base/record_file.h"

#include "base/numbers.h"
#include "base/sjis.h"
#include "base/text_file.h"
#include "shared/dxf/dxf_writer.h"

#include <cmath>

namespace shared::sxf {

QString NumberText(double v) { return base::PrintForm(v).chopped(1); }

namespace {

QString Q(const QString& s) { return u'\'' + s + u'\''; }
// The two-character delimiters of names and texts.
QString BQ(const QString& s) { return QStringLiteral("\\'") + s + QStringLiteral("\\'"); }

QString Fixed6(double v) { return QString::number(v, 'f', 6); }

QStringList Definitions() {
    QStringList d;
    for (const char* c : {"black", "red", "green", "yellow", "magenta", "cyan", "white"})
        d << QStringLiteral("pre_defined_colour_feature(") + BQ(QString::fromLatin1(c)) + u')';
    for (const char* f : {"continuous", "dashed", "dashed spaced", "long dashed dotted", "long dashed double-dotted",
                          "long dashed triplicate-dotted", "dotted", "chain", "chain double dash", "dashed dotted",
                          "double-dashed dotted", "dashed double-dotted", "double-dashed double-dotted",
                          "dashed triplicate-dotted", "double-dashed triplicate-dotted"})
        d << QStringLiteral("pre_defined_font_feature(") + BQ(QString::fromLatin1(f)) + u')';
    d << QStringLiteral("user_defined_font_feature(\\'dashed_17\\','2','(1.000000,0.250000)')")
      << QStringLiteral("user_defined_font_feature(\\'dotted_18\\','2','(0.500000,0.500000)')")
      << QStringLiteral("user_defined_font_feature(\\'chain_19\\','4','(1.500000,0.250000,0.250000,0.250000)')");
    for (const char* w : {"0.130000", "0.180000", "0.250000", "0.350000", "0.500000", "0.700000", "1.000000",
                          "1.400000", "2.000000"})
        d << QStringLiteral("width_feature('") + QString::fromLatin1(w) + QStringLiteral("')");
    d << QStringLiteral("text_font_feature(\\'ＭＳ ゴシック\\')");
    return d;
}

}  // namespace

QString StandardDrawingFeature(const dxf::WorkRecord& r, const SxfParams& p) {
    const QString C = p.blackBackground ? QStringLiteral("8") : QStringLiteral("1");
    const QString w = QString::number(p.widthCode);
    const double W = p.sheet.W, H = p.sheet.H;
    const QString x = Q(NumberText((r.v[0] + W) / 100)), y = Q(NumberText((r.v[1] + H) / 100));
    const auto line = [&](const QString& layer, const QString& colour, const QString& font) {
        QString f;
        f.reserve(96);
        f += QLatin1StringView("line_feature(");
        for (const QString* part : {&layer, &colour, &font, &w}) f += u'\'' + *part + QLatin1StringView("',");
        f += x;
        f += u',';
        f += y;
        f += QLatin1StringView(",'");
        f += NumberText((r.v[2] + W) / 100);
        f += QLatin1StringView("','");
        f += NumberText((r.v[3] + H) / 100);
        f += QLatin1StringView("')");
        return f;
    };
    switch (r.kind) {
    case 1: return line(QStringLiteral("1"), C, QStringLiteral("1"));
    case 2: return line(QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("18"));
    case 3: return line(QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("19"));
    case 8: return line(QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("1"));
    case 4:
    case 9:
        return QStringLiteral("circle_feature('2','7','1',") + Q(w) + u',' + x + u',' + y + u',' +
               Q(NumberText(r.v[2] / 100)) + u')';
    case 5: {
        double end = r.v[4];
        // Taken back into the first turn without the binary remainder of the
        // subtraction (365.7 gives 5.7, not 5.69999999999999).
        if (end >= 360) end = std::round((end - 360) * 1e9) / 1e9;
        return QStringLiteral("arc_feature('1',") + Q(C) + QStringLiteral(",'1',") + Q(w) + u',' + x + u',' + y +
               u',' + Q(NumberText(r.v[2] / 100)) + QStringLiteral(",'0',") + Q(NumberText(r.v[3])) + u',' +
               Q(NumberText(end)) + u')';
    }
    case 6:
        // A text keeps its own angle (a label along a slanted edge included).
        return QStringLiteral("text_string_feature('3',") + Q(C) + QStringLiteral(",'1',") + BQ(r.text) + u',' + x +
               u',' + y + QStringLiteral(",'2.5000000',") + Q(NumberText(r.text.size() * 1.25)) +
               QStringLiteral(",'0.000000',") + Q(Fixed6(r.v[2])) + QStringLiteral(",'0.000000','1','1')");
    case 7:
        return QStringLiteral("text_string_feature('4','6','1',") + BQ(r.text) + u',' + x + u',' + y +
               QStringLiteral(",'3.000000','3.000000','0.000000','0.000000','0.000000','1','1')");
    default: return {};
    }
}

QStringList StandardDrawingClosing(const SxfParams& p) {
    return {QStringLiteral("drawing_sheet_feature(\\'sheet\\','") + QString::number(p.paper % 10) +
                QStringLiteral("','1','0','0')"),
            QStringLiteral("layer_feature(\\'layer1\\','1')"), QStringLiteral("layer_feature(\\'layer2\\','1')"),
            QStringLiteral("layer_feature(\\'layer3\\','1')"), QStringLiteral("layer_feature(\\'layer4\\','1')"),
            QStringLiteral("sfig_locate_feature('0',\\'縮尺１／１００\\','0.000000','0.000000','0.00000000000000',"
                           "'0.010000','0.010000')")};
}

QString DetailDrawingFeature(const dxf::WorkRecord& r, const SxfParams& p, bool section) {
    const QString C = p.blackBackground ? QStringLiteral("8") : QStringLiteral("1");
    const double W = p.sheet.W, H = p.sheet.H;
    switch (r.kind) {
    case 2:
    case 3:
    case 4: {
        // Dotted lines, chain lines and circles stay on layer 1.
        QString f = StandardDrawingFeature(r, p);
        const QString from = r.kind == 4 ? QStringLiteral("circle_feature('2',") : QStringLiteral("line_feature('2',");
        const QString to = r.kind == 4 ? QStringLiteral("circle_feature('1',") : QStringLiteral("line_feature('1',");
        if (f.startsWith(from)) f.replace(0, from.size(), to);
        return f;
    }
    case 6: {
        // The third field is a direction flag: 1 to the right, 0 upward.
        const int n = static_cast<int>(r.text.size());
        const bool right = r.v[2] == 1;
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

QStringList DetailDrawingClosing(const SxfParams& p, bool section) {
    QStringList c = StandardDrawingClosing(p);
    c.last() = section ? QStringLiteral("sfig_locate_feature('0',\\'縮尺１／２０\\','0.000000','0.000000',"
                                        "'0.00000000000000','0.050000','0.050000')")
                       : QStringLiteral("sfig_locate_feature('0',\\'縮尺１／５０\\','0.000000','0.000000',"
                                        "'0.00000000000000','0.020000','0.020000')");
    return c;
}

bool DetailRepeats(const dxf::WorkRecord& last, const dxf::WorkRecord& r) {
    // The kind and the five numbers; the text is not compared.
    return last.kind == r.kind && last.v == r.v;
}

const SxfFlavour& PlanDetailFlavour() {
    static const SxfFlavour f{[](const dxf::WorkRecord& r, const SxfParams& p) { return DetailDrawingFeature(r, p, false); },
                              [](const SxfParams& p) { return DetailDrawingClosing(p, false); },
                              QStringLiteral("yyyy-MM-ddTHH:mm:ss"), DetailRepeats};
    return f;
}

const SxfFlavour& SectionDetailFlavour() {
    static const SxfFlavour f{[](const dxf::WorkRecord& r, const SxfParams& p) { return DetailDrawingFeature(r, p, true); },
                              [](const SxfParams& p) { return DetailDrawingClosing(p, true); },
                              QStringLiteral("yyyy-MM-ddTHH:mm:ss"), DetailRepeats};
    return f;
}

const SxfFlavour& StandardDrawingFlavour() {
    static const SxfFlavour f{StandardDrawingFeature, StandardDrawingClosing};
    return f;
}

QByteArray SxfBytes(const std::vector<dxf::WorkRecord>& records, const SxfParams& p, const SxfFlavour& flavour) {
    dxf::DxfSink out;
    out.reserve(qsizetype(records.size()) * 110 + 8000);
    out << "ISO-10303-21;" << "HEADER;" << "FILE_DESCRIPTION(('SCADEC level2 feature_mode')," << "    '2;1');"
        << QStringLiteral("FILE_NAME('") + p.fileName + QStringLiteral("',")
        << QStringLiteral("    '") + p.stamp.toString(flavour.stampFormat) + QStringLiteral("',") << "    (''),"
        << "    (''),"
        << "    'SCADEC_API_Ver2.01'," << "    'SXF_SFC_V2_02'," << "    '');"
        << "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTHING'));" << "ENDSEC;" << "DATA;";
    float n = 10;  // the instance number
    const auto instance = [&](const QString& feature) {
        out.part("/*SXF\r\n#", 8);
        const QByteArray number = base::WriteForm(n).toLatin1();
        out.part(number.constData(), number.size()).part(" = ", 3).part(feature).endLine();
        out.part("SXF*/\r\n", 7);
        n += 10;
    };
    for (const QString& d : Definitions()) instance(d);
    const dxf::WorkRecord* last = nullptr;
    for (const dxf::WorkRecord& r : records) {
        if (flavour.repeats && last && flavour.repeats(*last, r)) continue;
        const QString f = flavour.feature ? flavour.feature(r, p) : QString();
        if (f.isEmpty()) continue;
        instance(f);
        last = &r;
    }
    if (flavour.closing)
        for (const QString& c : flavour.closing(p)) instance(c);
    out << "ENDSEC;" << "END-ISO-10303-21;";
    return out.bytes();
}

QStringList SxfLines(const std::vector<dxf::WorkRecord>& records, const SxfParams& p, const SxfFlavour& flavour) {
    QStringList out = base::FromSjis(SxfBytes(records, p, flavour)).split(QStringLiteral("\r\n"));
    out.removeLast();  // after the last line end
    return out;
}

void WriteSxf(const QString& path, const std::vector<dxf::WorkRecord>& records, const SxfParams& p,
              const SxfFlavour& flavour) {
    base::WriteFileAtomic(path, SxfBytes(records, p, flavour));
}

}  // namespace shared::sxf
