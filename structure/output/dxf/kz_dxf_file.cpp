#include "structure/output/dxf/kz_dxf_file.h"

#include "base/numbers.h"

#include <QtCore/QFile>

namespace structure {

void KzDxfTables(shared::dxf::DxfSink& out) { shared::dxf::StandardDrawingTables(out, shared::dxf::StructuralFamily()); }

void KzDxfEntity(shared::dxf::DxfSink& out, const shared::dxf::WorkRecord& r) {
    shared::dxf::StandardDrawingEntity(out, r, shared::dxf::StructuralFamily());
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
        QString f;
        f.reserve(96);
        f += QLatin1StringView("line_feature('");
        f += QLatin1StringView(layer);
        f += QLatin1StringView("','");
        f += QLatin1StringView(colour);
        f += QLatin1StringView("','");
        f += QLatin1StringView(font);
        f += QLatin1StringView("',");
        f += Q(D);
        f += u',';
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
