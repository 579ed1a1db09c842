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

}  // namespace shared::sxf
