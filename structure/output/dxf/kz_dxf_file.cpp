#include "structure/output/dxf/kz_dxf_file.h"

#include "base/numbers.h"

#include <QtCore/QFile>

namespace structure {

namespace {

void Add(QStringList& out, std::initializer_list<const char*> lines) {
    for (const char* l : lines) out << QString::fromUtf8(l);
}

}  // namespace

void KzDxfTables(QStringList& out) {
    Add(out, {"  9", "$GRIDMODE", " 70", "0", "  9", "$GRIDUNIT", " 10", "0.", " 20", "0.", "  9", "$ORTHOMODE",
              " 70", "     0", "  9", "$REGENMODE", " 70", "     1", "  9", "$LTSCALE", " 40", " 2000", "  9",
              "$OSMODE", " 70", "     0", "  9", "$ATTMODE", " 70", "     1", "  9", "$TEXTSIZE", " 40", " 100.",
              "  9", "$TEXTSTYLE", "  7", "MONOTXT", "  9", "$CELTYPE", "  6", "CONTINUOUS", "  9", "$CECOLOR",
              " 62", "     4", "  9", "$USERR1", " 40", " 581200", "  9", "$USERR2", " 40", "-32050", "  9",
              "$USERR3", " 40", "-32050", "  9", "$USERR4", " 40", " 32050", "  9", "$USERR5", " 40", " 32050"});
    Add(out, {"  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES"});
    struct LType {
        const char *name, *description, *count, *length;
        std::vector<const char*> elements;
    };
    const LType ltypes[] = {
        {"CONTINUOUS", "実線 (Solid line)", "     0", "0.0", {}},
        {"HIDDEN", "破線 ( _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ )", "     2", "0.375", {"0.25", "-0.125"}},
        {"DOT", "点線 (.................................)", "     2", "0.25", {"0.0", "-0.25"}},
        {"DASHDOT", "一点鎖線 (__ . __ . __ . __ . __ . __ .)", "     4", "1.0", {"0.5", "-0.25", "0.0", "-0.25"}},
    };
    Add(out, {"  0", "TABLE", "  2", "LTYPE", " 70", "     4"});
    for (const LType& t : ltypes) {
        Add(out, {"  0", "LTYPE", "  2", t.name, " 70", "    64", "  3", t.description, " 72", "    65", " 73",
                  t.count, " 40", t.length});
        for (const char* e : t.elements) Add(out, {" 49", e});
    }
    Add(out, {"  0", "ENDTAB"});
    // Sixteen layers; the structural sheet has no layer "121".
    struct Layer {
        const char *name, *flags, *colour, *ltype;
    };
    const Layer layers[] = {
        {"0", "     0", "     7", "CONTINUOUS"},  {"1", "    64", "     7", "CONTINUOUS"},
        {"2", "    64", "     7", "HIDDEN"},      {"5", "    64", "     7", "CONTINUOUS"},
        {"6", "    64", "     7", "HIDDEN"},      {"90", "    64", "     7", "CONTINUOUS"},
        {"120", "    64", "     7", "CONTINUOUS"}, {"20", "    64", "     7", "CONTINUOUS"},
        {"25", "    64", "     7", "CONTINUOUS"}, {"40", "    64", "     1", "DASHDOT"},
        {"50", "    64", "     1", "CONTINUOUS"}, {"60", "    64", "     3", "CONTINUOUS"},
        {"70", "    64", "     3", "CONTINUOUS"}, {"80", "    64", "     3", "CONTINUOUS"},
        {"85", "    64", "     3", "CONTINUOUS"}, {"100", "    64", "     7", "CONTINUOUS"},
    };
    Add(out, {"  0", "TABLE", "  2", "LAYER", " 70", "     16"});
    for (const Layer& l : layers) Add(out, {"  0", "LAYER", "  2", l.name, " 70", l.flags, " 62", l.colour, "  6", l.ltype});
    Add(out, {"  0", "ENDTAB"});
    Add(out, {"  0", "TABLE", "  2", "STYLE", " 70", "     2"});
    const char* const styles[2][3] = {{"MONOTXT", "100.", ""}, {"BIGFONT", "300.", "BIGFONT"}};
    for (const auto& s : styles)
        Add(out, {"  0", "STYLE", "  2", s[0], " 70", "    64", " 40", "0.", " 41", "0.", " 50", "0.", " 71",
                  "     0", " 42", s[1], "  3", "txt", "  4", s[2]});
    Add(out, {"  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "BLOCKS", "  0", "ENDSEC", "  0", "SECTION",
              "  2", "ENTITIES"});
}

void KzDxfEntity(QStringList& out, const shared::dxf::WorkRecord& r) {
    using shared::dxf::NumberLine;
    const auto num = [&](const char* code, double v) { out << QString::fromLatin1(code) << NumberLine(v); };
    switch (r.kind) {
    case 1:
    case 2:
    case 3:
    case 8:
        Add(out, {"  0", "LINE", "  8", r.kind == 8 ? "120" : "1"});
        if (r.kind == 2) Add(out, {"  6", "DOT"});
        if (r.kind == 3) Add(out, {"  6", "DASHDOT"});
        num(" 10", r.v[0]);
        num(" 20", r.v[1]);
        num(" 11", r.v[2]);
        num(" 21", r.v[3]);
        return;
    case 4:
        Add(out, {"  0", "CIRCLE", "  8", "1"});
        num(" 10", r.v[0]);
        num(" 20", r.v[1]);
        num(" 40", r.v[2]);
        return;
    case 5:
        Add(out, {"  0", "ARC", "  8", "1"});
        num(" 10", r.v[0]);
        num(" 20", r.v[1]);
        num(" 40", r.v[2]);
        num(" 50", r.v[3]);
        num(" 51", r.v[4]);
        return;
    case 6: {
        Add(out, {"  0", "TEXT", "  8", "90"});
        num(" 10", r.v[0]);
        num(" 20", r.v[1]);
        num(" 40", r.v[3]);
        out << QStringLiteral("  1") << r.text;
        const double angle = r.v[2];
        if (angle > 0) num(" 50", angle);
        Add(out, {" 41", ".727272", "  7", "MONOTXT", " 72", "     5"});
        // Fitted over 100 units a character: along x at angle 0, else along y.
        const double n = static_cast<double>(r.text.size()) * 100;
        num(" 11", angle == 0 ? r.v[0] + n : r.v[0]);
        num(" 21", angle == 0 ? r.v[1] : r.v[1] + n);
        return;
    }
    case 7:
        Add(out, {"  0", "TEXT", "  8", "90"});
        num(" 10", r.v[0]);
        num(" 20", r.v[1]);
        num(" 40", r.v[2]);
        out << QStringLiteral("  1") << r.text;
        Add(out, {"  7", "BIGFONT"});
        return;
    default: return;
    }
}

const shared::dxf::DxfFlavour& KzDxfFlavour() {
    static const shared::dxf::DxfFlavour f{QStringLiteral("DXFOUT for TALVEN"), KzDxfTables, KzDxfEntity};
    return f;
}

QString KzSxfFeature(const shared::dxf::WorkRecord& r, const shared::sxf::SxfParams& p) {
    using shared::sxf::NumberText;
    const auto Q = [](const QString& s) { return u'\'' + s + u'\''; };
    const QString D = QString::number(p.widthCode % 10);
    const double W = p.sheet.W, H = p.sheet.H;
    const QString x = Q(NumberText((r.v[0] + W) / 100)), y = Q(NumberText((r.v[1] + H) / 100));
    const auto line = [&](const char* layer, const char* colour, const char* font) {
        return QStringLiteral("line_feature(") +
               QStringList{Q(QString::fromLatin1(layer)), Q(QString::fromLatin1(colour)), Q(QString::fromLatin1(font)),
                           Q(D), x, y, Q(NumberText((r.v[2] + W) / 100)), Q(NumberText((r.v[3] + H) / 100))}
                   .join(u',') +
               u')';
    };
    switch (r.kind) {
    case 2: return line("1", "6", "18");
    case 3: return line("1", "7", "19");
    case 8: return line("2", "7", "1");
    case 4:
        return QStringLiteral("circle_feature('1','7','1',") + Q(D) + u',' + x + u',' + y + u',' +
               Q(NumberText(r.v[2] / 100)) + u')';
    case 6: {
        const QString C = p.blackBackground ? QStringLiteral("8") : QStringLiteral("1");
        return QStringLiteral("text_string_feature('3',") + Q(C) + QStringLiteral(",'1',\\'") + r.text +
               QStringLiteral("\\',") + x + u',' + y + QStringLiteral(",'2.5000000',") +
               Q(NumberText(r.text.size() * 1.25)) + QStringLiteral(",'0.000000',") +
               (r.v[2] != 0 ? QStringLiteral("'90.000000'") : QStringLiteral("'0.000000'")) +
               QStringLiteral(",'0.000000','1','1')");
    }
    // Solid lines, arcs and character texts are the standard drawings' own.
    case 1:
    case 5:
    case 7: return shared::sxf::StandardDrawingFeature(r, p);
    default: return {};
    }
}

QStringList KzSxfClosing(const shared::sxf::SxfParams& p) {
    QStringList c = shared::sxf::StandardDrawingClosing(p);
    c.removeLast();  // the standard drawings' one locating feature; the structural sheet has four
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
    static const shared::sxf::SxfFlavour f{KzSxfFeature, KzSxfClosing, QStringLiteral("MM-dd-yyyyTHH:mm:ss")};
    return f;
}

QString KzDxfDefaultName(const QString& code, int format) {
    QString name = format == 1 ? QStringLiteral("______K.DXF") : QStringLiteral("______K.SFC");
    const QString padded = code.leftJustified(6, u' ', true);
    for (int i = 0; i < 6; ++i)
        if (padded[i] != u' ') name[i] = padded[i];
    return name;
}

shared::dxf::SheetSize KzHalfSheet(int paper) {
    switch (paper) {
    case 2: return {28200, 19750};
    case 3: return {19500, 13600};
    case 4: return {13600, 9520};
    default: return {40100, 28450};
    }
}

void KzDxfWrite(const QString& workPath, const QString& savePath, const KzOutputParams& p) {
    struct RemoveWork {
        QString path;
        ~RemoveWork() { QFile::remove(path); }
    } removeWork{workPath};
    const shared::dxf::SheetSize sheet = KzHalfSheet(p.paper);
    if (p.format == 1) {
        shared::dxf::WriteDxf(savePath, shared::dxf::ReadWorkFile(workPath, false), sheet, KzDxfFlavour());
        return;
    }
    shared::sxf::SxfParams s;
    s.sheet = sheet;
    s.paper = p.paper;
    s.blackBackground = p.format == 2;
    s.widthCode = p.widthCode >= 1 && p.widthCode <= 9 ? p.widthCode : 1;
    s.fileName = p.defaultName;
    s.stamp = p.stamp;
    shared::sxf::WriteSxf(savePath, shared::dxf::ReadWorkFile(workPath, true), s, KzSxfFlavour());
}

}  // namespace structure
