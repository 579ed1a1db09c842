#pragma once
// Where the text of an SXF feature goes: into a QString (the feature as a
// text) or straight into the file's Shift_JIS bytes. A feature rule written
// once as a template over these gives both, character for character alike.
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_writer.h"

#include <QtCore/QString>

#include <charconv>
#include <string_view>

namespace shared::sxf {

// The pieces of a feature: ASCII, a text, a number text (NumberText), a whole
// number, a number with six decimals.
struct FeatureText {
    QString& s;
    void ascii(std::string_view a) { s += QLatin1StringView(a.data(), qsizetype(a.size())); }
    void text(const QString& t) { s += t; }
    void number(double v) { s += NumberText(v); }
    void whole(int v) { s += QString::number(v); }
    void fixed6(double v) { s += QString::number(v, 'f', 6); }
};

struct FeatureBytes {
    dxf::DxfSink& out;
    void ascii(std::string_view a) { out.part(a.data(), qsizetype(a.size())); }
    void text(const QString& t) { out.part(t); }
    void number(double v) { out.general(v, false); }
    void whole(int v) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.part(buf, r.ptr - buf);
    }
    void fixed6(double v);
};

// The same pieces in single quotes.
template <class Out>
void Quoted(Out& o, double v) {
    o.ascii("'");
    o.number(v);
    o.ascii("'");
}
template <class Out>
void QuotedWhole(Out& o, int v) {
    o.ascii("'");
    o.whole(v);
    o.ascii("'");
}

// A point of the drawing on the sheet, in sheet units from its corner: 'x','y'.
template <class Out>
void SheetPoint(Out& o, const SxfParams& p, double x, double y) {
    Quoted(o, (x + p.sheet.W) / 100);
    o.ascii(",");
    Quoted(o, (y + p.sheet.H) / 100);
}

// The opening of a feature up to its width: name('layer','colour','font','width',
template <class Out>
void FeatureHead(Out& o, std::string_view name, std::string_view layer, std::string_view colour,
                 std::string_view font, int width) {
    o.ascii(name);
    o.ascii("('");
    o.ascii(layer);
    o.ascii("','");
    o.ascii(colour);
    o.ascii("','");
    o.ascii(font);
    o.ascii("',");
    QuotedWhole(o, width);
    o.ascii(",");
}

// A record's segment (v0, v1)-(v2, v3) as a line feature.
template <class Out>
bool LineFeature(Out& o, const SxfParams& p, const dxf::WorkRecord& r, std::string_view layer,
                 std::string_view colour, std::string_view font, int width) {
    FeatureHead(o, "line_feature", layer, colour, font, width);
    SheetPoint(o, p, r.v[0], r.v[1]);
    o.ascii(",");
    SheetPoint(o, p, r.v[2], r.v[3]);
    o.ascii(")");
    return true;
}

// A record's circle, centre (v0, v1) and radius v2, as the start of a
// round feature: name(...,'x','y','radius' (the caller goes on or closes it).
template <class Out>
void RoundFeature(Out& o, const SxfParams& p, const dxf::WorkRecord& r, std::string_view name,
                  std::string_view layer, std::string_view colour, std::string_view font, int width) {
    FeatureHead(o, name, layer, colour, font, width);
    SheetPoint(o, p, r.v[0], r.v[1]);
    o.ascii(",");
    Quoted(o, r.v[2] / 100);
}

}  // namespace shared::sxf
