#include "shared/dxf/dxf_writer.h"

#include "base/numbers.h"
#include "base/sjis.h"
#include "base/record_file.h"
#include "base/text_file.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace shared::dxf {

QString NumberLine(double v) { return base::PrintForm(v); }

namespace {

void Add(DxfSink& out, std::initializer_list<const char*> lines) {
    for (const char* l : lines) out << l;
}

}  // namespace

void DxfSink::grow(qsizetype n) {
    const qsizetype capacity = std::max({capacity_ * 2, size_ + n, qsizetype(4096)});
    std::unique_ptr<char[]> data(new char[size_t(capacity)]);
    if (size_) std::memcpy(data.get(), data_.get(), size_t(size_));
    data_ = std::move(data);
    capacity_ = capacity;
}

DxfSink& DxfSink::part(const QString& text) {
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && c[i] < 0x80) ++i;
    if (i == n) {
        char* d = room(n);
        for (qsizetype k = 0; k < n; ++k) d[k] = static_cast<char>(c[k]);
        size_ += n;
    } else {
        auto known = sjis_.constFind(text);
        if (known == sjis_.constEnd()) {
            if (sjis_.size() >= 4096) sjis_.clear();
            known = sjis_.insert(text, base::ToSjis(text));
        }
        part(known->constData(), known->size());
    }
    return *this;
}

DxfSink& DxfSink::operator<<(const QString& line) { return part(line).endLine(); }

DxfSink& DxfSink::operator<<(const char* line) {
    const char* c = line;
    while (*c && static_cast<unsigned char>(*c) < 0x80) ++c;
    if (*c) {
        const QByteArray sjis = base::ToSjis(QString::fromUtf8(line));
        part(sjis.constData(), sjis.size());
    } else {
        part(line, c - line);
    }
    return endLine();
}

namespace {

// The general form of 15 significant digits (base::PrintForm without its
// blanks) written to `out`; the number of characters, or 0 when the value
// needs the long way (subnormals, more than 15 digits, not finite).
// A double's shortest round-trip digits, when there are at most 15 of them,
// are also its value correctly rounded to 15 digits: the round trip keeps
// them within half a unit in the last place of the double, which for normal
// numbers is less than half a unit in the 15th digit.
int GeneralForm(double v, char* out) {
    const double magnitude = std::fabs(v);
    if (magnitude == 0) return out[0] = '0', 1;
    if (!(magnitude >= 1e-300 && magnitude < 1e300)) return 0;
    // A whole number below 10^15: its own digits.
    if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
        const auto r = std::to_chars(out, out + 16, static_cast<long long>(magnitude));
        return int(r.ptr - out);
    }
    // A number of up to four decimals: a whole t below 10^15 for which
    // t / 10^4 reads back as the value is a decimal of at most 15 digits
    // nearer to it than half a unit in the 15th digit, so it is the value
    // rounded. (When a decimal of fewer places reads back as the value, its
    // t is the nearest whole number to the value x 10^4 as well.)
    if (magnitude < 1e10 && magnitude >= 1e-4) {
        const long long t = static_cast<long long>(magnitude * 1e4 + 0.5);
        if (static_cast<double>(t) / 1e4 == magnitude) {
            char* o = out;
            const long long whole = t / 10000;
            long long fraction = t % 10000;
            if (whole) o = std::to_chars(o, o + 16, whole).ptr;
            if (fraction) {
                int places = 4;
                while (fraction % 10 == 0) fraction /= 10, --places;
                *o++ = '.';
                for (int i = places - 1; i >= 0; --i, fraction /= 10) o[i] = char('0' + fraction % 10);
                o += places;
            }
            return int(o - out);
        }
    }
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    if (r.ec != std::errc()) return 0;
    // d[.ddd]e[+-]xx
    char digits[20];
    int count = 0;
    const char* c = buf;
    for (; c < r.ptr && *c != 'e'; ++c)
        if (*c != '.') {
            if (count == 15) return 0;
            digits[count++] = *c;
        }
    if (c == r.ptr) return 0;
    ++c;
    const bool negativeExponent = *c == '-';
    if (*c == '-' || *c == '+') ++c;
    int exponent = 0;
    for (; c < r.ptr; ++c) exponent = exponent * 10 + (*c - '0');
    if (negativeExponent) exponent = -exponent;
    while (count > 1 && digits[count - 1] == '0') --count;
    const int point = exponent + 1;  // digits before the decimal point
    char* o = out;
    const bool exponentForm = exponent < -4 || exponent >= 15 || (exponent < 0 && count - exponent - 1 > 15);
    if (exponentForm) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            for (int i = 1; i < count; ++i) *o++ = digits[i];
        }
        *o++ = 'E';
        *o++ = exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        if (e >= 100) *o++ = char('0' + e / 100);
        *o++ = char('0' + e / 10 % 10);
        *o++ = char('0' + e % 10);
    } else if (point <= 0) {
        *o++ = '.';
        for (int i = 0; i < -point; ++i) *o++ = '0';
        for (int i = 0; i < count; ++i) *o++ = digits[i];
    } else if (count <= point) {
        for (int i = 0; i < count; ++i) *o++ = digits[i];
        for (int i = count; i < point; ++i) *o++ = '0';
    } else {
        for (int i = 0; i < point; ++i) *o++ = digits[i];
        *o++ = '.';
        for (int i = point; i < count; ++i) *o++ = digits[i];
    }
    return int(o - out);
}

}  // namespace

DxfSink& DxfSink::general(double v, bool trailingBlank) {
    char buf[48];
    buf[0] = std::signbit(v) && v != 0 ? '-' : ' ';
    const int n = GeneralForm(v, buf + 1);
    if (n == 0) {
        // The long way; it also raises the error of a number that is not finite.
        QByteArray slow;
        base::AppendPrintForm(slow, v);
        if (!trailingBlank) slow.chop(1);
        return part(slow.constData(), slow.size());
    }
    qsizetype size = n + 1;
    if (trailingBlank) buf[size++] = ' ';
    return part(buf, size);
}

DxfSink& DxfSink::number(double v) {
    char buf[48];
    buf[0] = std::signbit(v) && v != 0 ? '-' : ' ';
    const int n = GeneralForm(v, buf + 1);
    if (n == 0) return general(v).endLine();
    std::memcpy(buf + n + 1, " \r\n", 3);
    return part(buf, n + 4);
}

namespace {

QStringList SplitLines(const QByteArray& bytes) {
    QStringList out;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0) break;
        out << base::FromSjis(bytes.mid(from, end - from));
        from = end + 2;
    }
    return out;
}

}  // namespace

QStringList DxfSink::lines() const { return SplitLines(bytes()); }

const DrawingFamily& StandardFamily() {
    static const DrawingFamily f{{"5.0", {"3.75", "-1.25"}},
                                 {"2.5", {"1.25", "-1.25"}},
                                 {"10.0", {"6.25", "-1.25", "1.25", "-1.25"}},
                                 true,
                                 true,
                                 true,
                                 "     7"};
    return f;
}

const DrawingFamily& StructuralFamily() {
    static const DrawingFamily f{{"0.375", {"0.25", "-0.125"}},
                                 {"0.25", {"0.0", "-0.25"}},
                                 {"1.0", {"0.5", "-0.25", "0.0", "-0.25"}},
                                 false,
                                 false,
                                 false,
                                 "     7"};
    return f;
}

// The detail drawings: the standard dashes, no layer "121", no second layer,
// "120" in colour 3 (plan detail) or 7 (section detail).
const DrawingFamily& DetailFamily(bool planDetail) {
    static const DrawingFamily plan{StandardFamily().hidden, StandardFamily().dot, StandardFamily().dashDot,
                                    false, false, true, "     3"};
    static const DrawingFamily section{StandardFamily().hidden, StandardFamily().dot, StandardFamily().dashDot,
                                       false, false, true, "     7"};
    return planDetail ? plan : section;
}

void StandardDrawingTables(DxfSink& out, const DrawingFamily& family) {
    Add(out, {"  9", "$GRIDMODE", " 70", "0", "  9", "$GRIDUNIT", " 10", "0.", " 20", "0.", "  9", "$ORTHOMODE",
              " 70", "     0", "  9", "$REGENMODE", " 70", "     1", "  9", "$LTSCALE", " 40", " 2000", "  9",
              "$OSMODE", " 70", "     0", "  9", "$ATTMODE", " 70", "     1", "  9", "$TEXTSIZE", " 40", " 100.",
              "  9", "$TEXTSTYLE", "  7", "MONOTXT", "  9", "$CELTYPE", "  6", "CONTINUOUS", "  9", "$CECOLOR",
              " 62", "     4", "  9", "$USERR1", " 40", " 581200", "  9", "$USERR2", " 40", "-32050", "  9",
              "$USERR3", " 40", "-32050", "  9", "$USERR4", " 40", " 32050", "  9", "$USERR5", " 40", " 32050"});
    Add(out, {"  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES"});
    // Line types.
    struct LType {
        const char* name;
        const char* description;
        const char* count;
        const DrawingFamily::Dashes* dashes;
    };
    const DrawingFamily::Dashes solid{"0.0", {}};
    const LType ltypes[] = {
        {"CONTINUOUS", "実線 (Solid line)", "     0", &solid},
        {"HIDDEN", "破線 ( _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ )", "     2", &family.hidden},
        {"DOT", "点線 (.................................)", "     2", &family.dot},
        {"DASHDOT", "一点鎖線 (__ . __ . __ . __ . __ . __ .)", "     4", &family.dashDot},
    };
    Add(out, {"  0", "TABLE", "  2", "LTYPE", " 70", "     4"});
    for (const LType& t : ltypes) {
        Add(out, {"  0", "LTYPE", "  2", t.name, " 70", "    64", "  3", t.description, " 72", "    65", " 73",
                  t.count, " 40", t.dashes->length});
        for (const char* d : t.dashes->elements) Add(out, {" 49", d});
    }
    Add(out, {"  0", "ENDTAB"});
    // Layers.
    struct Layer {
        const char *name, *flags, *colour, *ltype;
    };
    const Layer all[] = {
        {"0", "     0", "     7", "CONTINUOUS"},   {"1", "    64", "     7", "CONTINUOUS"},
        {"2", "    64", "     7", "HIDDEN"},       {"5", "    64", "     7", "CONTINUOUS"},
        {"6", "    64", "     7", "HIDDEN"},       {"90", "    64", "     7", "CONTINUOUS"},
        {"120", "    64", family.colour120, "CONTINUOUS"}, {"121", "    64", "     7", "CONTINUOUS"},
        {"20", "    64", "     7", "CONTINUOUS"},  {"25", "    64", "     7", "CONTINUOUS"},
        {"40", "    64", "     1", "DASHDOT"},     {"50", "    64", "     1", "CONTINUOUS"},
        {"60", "    64", "     3", "CONTINUOUS"},  {"70", "    64", "     3", "CONTINUOUS"},
        {"80", "    64", "     3", "CONTINUOUS"},  {"85", "    64", "     3", "CONTINUOUS"},
        {"100", "    64", "     7", "CONTINUOUS"},
    };
    std::vector<Layer> layers;
    for (const Layer& l : all)
        if (family.dottedLayer121 || std::string_view(l.name) != "121") layers.push_back(l);
    Add(out, {"  0", "TABLE", "  2", "LAYER", " 70"});
    out << QStringLiteral("     ") + QString::number(layers.size());
    for (const Layer& l : layers) Add(out, {"  0", "LAYER", "  2", l.name, " 70", l.flags, " 62", l.colour, "  6", l.ltype});
    Add(out, {"  0", "ENDTAB"});
    // Text styles.
    Add(out, {"  0", "TABLE", "  2", "STYLE", " 70", "     2"});
    const char* const styles[2][3] = {{"MONOTXT", "100.", ""}, {"BIGFONT", "300.", "BIGFONT"}};
    for (const auto& s : styles)
        Add(out, {"  0", "STYLE", "  2", s[0], " 70", "    64", " 40", "0.", " 41", "0.", " 50", "0.", " 71",
                  "     0", " 42", s[1], "  3", "txt", "  4", s[2]});
    Add(out, {"  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "BLOCKS", "  0", "ENDSEC", "  0", "SECTION",
              "  2", "ENTITIES"});
}

void DetailDrawingTables(DxfSink& out, bool planDetail) { StandardDrawingTables(out, DetailFamily(planDetail)); }

void DetailDrawingTables(QStringList& out, bool planDetail) {
    DxfSink sink;
    DetailDrawingTables(sink, planDetail);
    out << sink.lines();
}

void StandardDrawingTables(QStringList& out, const DrawingFamily& family) {
    DxfSink sink;
    StandardDrawingTables(sink, family);
    out << sink.lines();
}

void StandardDrawingEntity(QStringList& out, const WorkRecord& r, const DrawingFamily& family) {
    DxfSink sink;
    StandardDrawingEntity(sink, r, family);
    out << sink.lines();
}

void DetailDrawingEntity(DxfSink& out, const WorkRecord& r) {
    switch (r.kind) {
    case 6: {
        // The third field is a direction flag: 1 to the right, 0 upward.
        const bool right = r.v[2] == 1;
        Add(out, {"  0", "TEXT", "  8", "90"});
        out << " 10";
        out.number(r.v[0]) << " 20";
        out.number(r.v[1]) << " 40";
        out.number(r.v[3]) << "  1" << r.text;
        if (r.v[2] == 0) Add(out, {" 50", "90."});
        Add(out, {" 41", ".727272", "  7", "MONOTXT", " 72", "     5"});
        const double n = static_cast<double>(r.text.size()) * 100;
        out << " 11";
        out.number(right ? r.v[0] + n : r.v[0]) << " 21";
        out.number(r.v[2] == 0 ? r.v[1] + n : r.v[1]);
        return;
    }
    case 8:
    case 9: return;  // no second layer in the details
    default: return StandardDrawingEntity(out, r, DetailFamily(true));  // dotted lines on layer 1
    }
}

const DxfFlavour& PlanDetailFlavour() {
    static const DxfFlavour f{QStringLiteral("DXFOUT for TALVEN"), [](DxfSink& o) { DetailDrawingTables(o, true); },
                              DetailDrawingEntity};
    return f;
}

const DxfFlavour& SectionDetailFlavour() {
    static const DxfFlavour f{QStringLiteral("DXFOUT for TALVEN"),
                              [](DxfSink& o) { DetailDrawingTables(o, false); }, DetailDrawingEntity};
    return f;
}

void StandardDrawingEntity(DxfSink& out, const WorkRecord& r, const DrawingFamily& family) {
    const auto num = [&](const char* code, double v) { (out << code).number(v); };
    switch (r.kind) {
    case 1:
    case 2:
    case 3:
    case 8:
        Add(out, {"  0", "LINE", "  8", r.kind == 8 ? "120" : (r.kind == 2 && family.dottedLayer121) ? "121" : "1"});
        if (r.kind == 2) Add(out, {"  6", "DOT"});
        if (r.kind == 3) Add(out, {"  6", "DASHDOT"});
        num(" 10", r.v[0]);
        num(" 20", r.v[1]);
        num(" 11", r.v[2]);
        num(" 21", r.v[3]);
        return;
    case 4:
    case 9:
        if (r.kind == 9 && !family.circlesOn120) return;
        Add(out, {"  0", "CIRCLE", "  8", r.kind == 9 ? "120" : "1"});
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
    case 7:
        Add(out, {"  0", "TEXT", "  8", "90"});
        num(" 10", r.v[0]);
        num(" 20", r.v[1]);
        num(" 40", r.v[2]);
        out << "  1" << r.text;
        Add(out, {"  7", "BIGFONT"});
        return;
    case 6: {
        Add(out, {"  0", "TEXT", "  8", "90"});
        num(" 10", r.v[0]);
        num(" 20", r.v[1]);
        num(" 40", r.v[3]);
        out << "  1" << r.text;
        const double angle = r.v[2];
        if (angle > 0) num(" 50", angle);
        Add(out, {" 41", ".727272", "  7", "MONOTXT", " 72", "     5"});
        // The text is fitted between its insertion point and a point n x 100
        // along its direction (n characters). Any angle gets its own direction,
        // so a fitted text never has zero width.
        const double n = static_cast<double>(r.text.size()) * 100;
        double x = r.v[0], y = r.v[1];
        if (angle == 0) x += n;
        else if (angle == 90 || !family.fitAlongAngle) y += n;
        else {
            const double a = angle * 3.14159 / 180;
            x += n * std::cos(a);
            y += n * std::sin(a);
        }
        num(" 11", x);
        num(" 21", y);
        return;
    }
    default: return;
    }
}

const DxfFlavour& StandardDrawingFlavour() {
    static const DxfFlavour f{QStringLiteral("DXFOUT for TALVEN"), [](DxfSink& out) { StandardDrawingTables(out); },
                              [](DxfSink& out, const WorkRecord& r) { StandardDrawingEntity(out, r); }};
    return f;
}

namespace {

// The box the entities of a file reach, the sheet's own to begin with.
struct Reach {
    double left, bottom, right, top;
    void add(double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
};

// The whole number of a group code line (" 10"); -1 for anything else.
int GroupCode(const char* p, const char* end) {
    while (p < end && *p == ' ') ++p;
    int code = -1;
    const auto r = std::from_chars(p, end, code);
    return r.ec == std::errc() ? code : -1;
}

// The number of a value line (" 1820 ", "-300 ", ".5 "); 0 when it has none.
// The writer's own form (at most 15 digits, no exponent) is read here,
// exactly: the digits as a whole number over a power of ten.
double GroupNumber(const char* p, const char* end) {
    while (p < end && *p == ' ') ++p;
    const char* const from = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    static constexpr double Tens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    int count = 0, places = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + std::uint64_t(*p - '0');
            ++count;
            if (point) ++places;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count > 0 && count <= 15 && (p == end || *p == ' ')) {
        const double v = double(digits) / Tens[places];
        return negative ? -v : v;
    }
    double v = 0;
    std::from_chars(from, end, v);
    return std::isfinite(v) ? v : 0;
}

// One entity's groups as they were written.
struct EntityGroups {
    std::string_view type;
    double x = 0, y = 0, x2 = 0, y2 = 0, size = 0, a1 = 0, a2 = 0, widthFactor = 1;
    bool second = false;  // 11 and 21 given
    int align = 0;        // 72
    qsizetype textBytes = 0;
};

// Widens `reach` by what one entity covers: the two ends of a line, a circle
// whole, an arc by its ends and the quarter points its sweep passes (degrees
// counter-clockwise, an end past 360 as written), a text by the box of its
// line of characters: between its two points when it is fitted, else as many
// heights long as it has bytes, from half its height below the base line to
// one and a half above it.
void AddEntity(Reach& reach, const EntityGroups& e) {
    constexpr double Pi = 3.14159265358979323846;
    if (e.type == "LINE") {
        reach.add(e.x, e.y);
        reach.add(e.x2, e.y2);
    } else if (e.type == "CIRCLE" || e.type == "ARC") {
        const double r = std::fabs(e.size);
        double sweep = std::fmod(e.a2 - e.a1, 360.0);
        if (sweep < 0) sweep += 360;
        if (e.type == "CIRCLE" || sweep == 0) {
            reach.add(e.x - r, e.y - r);
            reach.add(e.x + r, e.y + r);
            return;
        }
        const auto at = [&](double deg) {
            reach.add(e.x + r * std::cos(deg * Pi / 180), e.y + r * std::sin(deg * Pi / 180));
        };
        at(e.a1);
        at(e.a1 + sweep);
        double from = std::fmod(e.a1, 360.0);
        if (from < 0) from += 360;
        for (int q = 0; q < 720; q += 90)
            if (q > from && q < from + sweep) at(q);
    } else if (e.type == "TEXT") {
        const double h = std::fabs(e.size);
        double dx = std::cos(e.a1 * Pi / 180), dy = std::sin(e.a1 * Pi / 180);
        double length = static_cast<double>(e.textBytes) * h * std::fabs(e.widthFactor);
        if (e.second && (e.align == 3 || e.align == 5)) {
            const double ux = e.x2 - e.x, uy = e.y2 - e.y, d = std::hypot(ux, uy);
            if (d > 0) dx = ux / d, dy = uy / d, length = d;
        }
        const double nx = -dy, ny = dx;  // up from the base line
        for (const double along : {0.0, length})
            for (const double up : {-0.5 * h, 1.5 * h})
                reach.add(e.x + along * dx + up * nx, e.y + along * dy + up * ny);
    }
}

// What a line, circle, arc or character text record reaches, added to
// `reach`; false for any other kind.
bool AddRecord(Reach& reach, const WorkRecord& r) {
    EntityGroups e;
    switch (r.kind) {
    case 1:
    case 2:
    case 3:
    case 8: e.type = "LINE", e.x2 = r.v[2], e.y2 = r.v[3]; break;
    case 4:
    case 9: e.type = "CIRCLE", e.size = r.v[2]; break;
    case 5: e.type = "ARC", e.size = r.v[2], e.a1 = r.v[3], e.a2 = r.v[4]; break;
    // A character text stands along x at its point with its height; each
    // character takes at most two bytes.
    case 7: e.type = "TEXT", e.size = r.v[2], e.textBytes = 2 * r.text.size(); break;
    default: return false;
    }
    e.x = r.v[0], e.y = r.v[1];
    AddEntity(reach, e);
    return true;
}

// What the entities written in `data` reach, added to `reach`.
void AddEntities(Reach& reach, const char* data, qsizetype size) {
    const char* p = data;
    const char* const end = data + size;
    // The next line, without its CR LF; false at the end.
    const auto next = [&p, end](const char*& from, const char*& to) {
        const void* cr = std::memchr(p, '\r', size_t(end - p));
        if (!cr) return false;
        from = p;
        to = static_cast<const char*>(cr);
        p = to + 2;
        return p <= end;
    };
    EntityGroups e;
    const char *codeFrom, *codeTo, *from, *to;
    while (next(codeFrom, codeTo) && next(from, to)) {
        switch (GroupCode(codeFrom, codeTo)) {
        case 0:
            AddEntity(reach, e);
            e = EntityGroups{};
            e.type = std::string_view(from, size_t(to - from));
            break;
        case 1: e.textBytes = qsizetype(to - from); break;
        case 10: e.x = GroupNumber(from, to); break;
        case 20: e.y = GroupNumber(from, to); break;
        case 11: e.x2 = GroupNumber(from, to), e.second = true; break;
        case 21: e.y2 = GroupNumber(from, to), e.second = true; break;
        case 40: e.size = GroupNumber(from, to); break;
        case 41: e.widthFactor = GroupNumber(from, to); break;
        case 50: e.a1 = GroupNumber(from, to); break;
        case 51: e.a2 = GroupNumber(from, to); break;
        case 72: e.align = int(GroupNumber(from, to)); break;
        default: break;
        }
    }
    AddEntity(reach, e);
}

}  // namespace

QByteArray DxfBytes(const RecordSource& records, qsizetype sizeHint, SheetSize sheet, const DxfFlavour& flavour) {
    // The entities first: the header's extents are the sheet's, widened to
    // whatever a drawing placed past the sheet's edges reaches, so that a
    // reader fitting the extents to its window sees all of it. The limits
    // stay the sheet's.
    DxfSink body;
    body.reserve(sizeHint + 64);
    const double W = sheet.W, H = sheet.H;
    Reach reach{-W, -H, W, H};
    if (flavour.entity)
        records([&](const WorkRecord& r) {
            ++DxfRecordsTried;
            const qsizetype before = body.size();
            flavour.entity(body, r);
            // Lines, circles, arcs and character texts are written at the
            // record's own values; a fitted text's box depends on how the
            // flavour fits it, so it is read back from what was written.
            if (body.size() == before || AddRecord(reach, r)) return;
            AddEntities(reach, body.data() + before, body.size() - before);
        });
    // The header and the tables, then the entities joined on in one copy.
    DxfSink out;
    out.reserve(8000);
    Add(out, {"  0", "SECTION", "  2", "HEADER"});
    out << "999" << flavour.comment;
    // The drawing version first: some readers take the code page below only
    // from a header that names its version, and read the texts as Latin-1
    // otherwise.
    Add(out, {"  9", "$ACADVER", "  1", "AC1009"});
    Add(out, {"  9", "$INSBASE", " 10", "0.", " 20", "0."});
    const struct {
        const char* name;
        double x, y;
    } limits[] = {{"$EXTMIN", std::floor(reach.left), std::floor(reach.bottom)},
                  {"$EXTMAX", std::ceil(reach.right), std::ceil(reach.top)},
                  {"$LIMMIN", -W, -H},
                  {"$LIMMAX", W, H}};
    for (const auto& l : limits) {
        out << "  9" << l.name << " 10";
        out.number(l.x) << " 20";
        out.number(l.y);
    }
    // The texts are Shift_JIS: say so, so that a reader decodes them.
    Add(out, {"  9", "$DWGCODEPAGE", "  3", "ANSI_932"});
    if (flavour.tables) flavour.tables(out);
    static constexpr char Tail[] = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    QByteArray bytes;
    bytes.reserve(out.size() + body.size() + qsizetype(sizeof Tail));
    bytes.append(out.data(), out.size());
    bytes.append(body.data(), body.size());
    bytes.append(Tail, qsizetype(sizeof Tail - 1));
    return bytes;
}

QByteArray DxfBytes(const std::vector<WorkRecord>& records, SheetSize sheet, const DxfFlavour& flavour) {
    return DxfBytes(
        [&](const std::function<void(const WorkRecord&)>& each) {
            for (const WorkRecord& r : records) each(r);
        },
        qsizetype(records.size()) * 90, sheet, flavour);
}

QStringList DxfLines(const std::vector<WorkRecord>& records, SheetSize sheet, const DxfFlavour& flavour) {
    return SplitLines(DxfBytes(records, sheet, flavour));
}

void WriteDxf(const QString& path, const std::vector<WorkRecord>& records, SheetSize sheet, const DxfFlavour& flavour) {
    base::WriteFileAtomic(path, DxfBytes(records, sheet, flavour));
}

}  // namespace shared::dxf
