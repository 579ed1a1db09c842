/*
 * Builds the expected feature text of a work record by joining QStrings, apart from the templates
 * of the writer, so that a slip in those templates shows up as a difference.
 * ReferenceStandardFeature covers the standard drawings; ReferenceKzFeature has its own layers and
 * text angle and hands kinds 1, 5 and 7 to the first. Both take their numbers from the writer's
 * NumberText, so a change there alters both sides of a comparison. An empty result means no
 * feature.
 */
#pragma once
// The SXF feature texts of the standard drawings and the structural sheets
// put together piece by piece as texts, the plain way: the reference the
// writers' byte paths are checked against.
#include "shared/sxf/sxf_writer.h"

#include <cmath>

// The layers, colours and fonts are spelled out again on purpose of comparison: a change to
// StandardFeature must be made here too, or the tests fail.
inline QString ReferenceStandardFeature(const shared::dxf::WorkRecord& r, const shared::sxf::SxfParams& p) {
    using shared::sxf::NumberText;
    const auto Q = [](const QString& s) { return u'\'' + s + u'\''; };
    const auto BQ = [](const QString& s) { return QStringLiteral("\\'") + s + QStringLiteral("\\'"); };
    const auto Fixed6 = [](double v) { return QString::number(v, 'f', 6); };
    const QString C = p.blackBackground ? QStringLiteral("8") : QStringLiteral("1");
    const QString w = QString::number(p.widthCode);
    const double W = p.sheet.W, H = p.sheet.H;
    // Adding W and H moves the origin to the corner of the sheet before scaling: with W = 19500, a
    // v0 of -19500 gives 0 and a v0 of 500 gives 200. For the round kinds this point is the
    // centre, for texts their position.
    const QString x = Q(NumberText((r.v[0] + W) / 100)), y = Q(NumberText((r.v[1] + H) / 100));
    const auto line = [&](const QString& layer, const QString& colour, const QString& font) {
        QString f;
        f.reserve(96);
        f += QLatin1StringView("line_feature(");
        // Each field brings its own quotes and trailing comma, so the first coordinate can follow
        // directly. The order layer, colour, font, width is part of the format.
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
    // Kind 9 gives the same circle as kind 4; v2 is a length and is only scaled, not shifted by
    // the sheet size.
    case 9:
        return QStringLiteral("circle_feature('2','7','1',") + Q(w) + u',' + x + u',' + y + u',' +
               Q(NumberText(r.v[2] / 100)) + u')';
    case 5: {
        // The start v3 is written as it comes; only the end is adjusted.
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
    // The null string is what the tests read as "no feature", and the byte path must answer it
    // with false.
    default: return {};
    }
}

inline QString ReferenceKzFeature(const shared::dxf::WorkRecord& r, const shared::sxf::SxfParams& p) {
    using shared::sxf::NumberText;
    const auto Q = [](const QString& s) { return u'\'' + s + u'\''; };
    // The last digit alone is used. For the codes 1 to 9 it equals the full number that
    // ReferenceStandardFeature writes, so the kinds passed on to it agree in width.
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
    // Dotted and chain lines lie on layer 1 here, not on layer 2 as in the standard drawings; kind
    // 8 keeps layer 2.
    case 2: return line("1", "6", "18");
    case 3: return line("1", "7", "19");
    case 8: return line("2", "7", "1");
    // The circle moves to layer 1 as well, and kind 9 has no case, so it gives nothing.
    case 4:
        return QStringLiteral("circle_feature('1','7','1',") + Q(D) + u',' + x + u',' + y + u',' +
               Q(NumberText(r.v[2] / 100)) + u')';
    // v2 is a flag, not an angle: any value but zero turns the text to 90 degrees, so 1 runs
    // upward here, whereas in DetailDrawingFeature 1 runs to the right. The position is not
    // shifted by the length of the text.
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
    case 7: return ReferenceStandardFeature(r, p);
    default: return {};
    }
}
