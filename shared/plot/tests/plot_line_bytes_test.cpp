// The plot writer puts each line's bytes straight into its buffer. These
// tests hold it to the bytes of the text-first way it replaced (kept below as
// the reference): every item made a text, the line measured in Shift_JIS
// bytes for its zones, then converted whole.
#include "shared/plot/plot_file.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <random>

using namespace shared::plot;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;

namespace {

// The line as a text, item by item.
QString ReferenceLineText(const std::vector<PlotItem>& items) {
    // Zones depend on all that stands before them in the line, so the items must be added in
    // order. A zone gives 14 - length % 14 blanks: 5 bytes get 9, and 14 bytes get 14 more, never
    // 0. Literals are read as UTF-8, so Japanese ones are measured by their Shift_JIS length and
    // not by their length in the source.
    QString line;
    for (const PlotItem& item : items) {
        if (const auto* s = std::get_if<QString>(&item))
            line += *s;
        else if (const auto* c = std::get_if<const char*>(&item))
            line += QString::fromUtf8(*c);
        else if (const auto* i = std::get_if<int>(&item))
            line += base::PrintForm(*i);
        else if (const auto* f = std::get_if<float>(&item))
            line += base::PrintForm(*f);
        else if (const auto* d = std::get_if<double>(&item))
            line += base::PrintForm(*d);
        else
            line += QString(14 - base::SjisLength(line) % 14, QLatin1Char(' '));
    }
    return line;
}

// The conversion runs over the finished text, so a character that Shift_JIS does not hold is
// expected as whatever base::ToSjis makes of it.
QByteArray ReferenceLine(const std::vector<PlotItem>& items) {
    return base::ToSjis(ReferenceLineText(items)) + "\r\n";
}

// Makes the random items and lines. Every draw comes from the one generator, so a seed repeats its
// data, but an added, removed or reordered draw changes all that follow it.
class Items {
public:
    explicit Items(unsigned seed) : rng_(seed) {}

    // A number from 0 to n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Mixes small numbers, the 16-bit range, the whole range of int, its two ends and middling
    // values, so that short and long digit runs and both signs turn up often. An even draw over
    // int alone would hardly ever give a short number.
    int anInt() {
        switch (pick(5)) {
        case 0: return pick(21) - 10;
        case 1: return pick(65536) - 32768;
        case 2: return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng_);
        case 3: return pick(2) ? INT_MIN : INT_MAX;
        default: return pick(20001) - 10000;
        }
    }

    // Every magnitude from subnormal to near the largest, whole numbers,
    // short decimals, long fractions and the edges of the fixed form.
    double aDouble() {
        // The sign is a factor of its own, so a zero can come out as -0.0 too.
        const double sign = pick(2) ? -1 : 1;
        switch (pick(9)) {
        case 0: return sign * std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(rng_), pick(2000) - 1000);
        // Up to seven digits with up to five of them behind the point, for example 123456 / 10^3 =
        // 123.456.
        case 1: return sign * (pick(2000001) - 1000000) / std::pow(10.0, pick(6));
        // Reaches to 2e15, so whole numbers fall on both sides of 1e15, around which several of
        // the edges below lie.
        case 2: return sign * double(std::uniform_int_distribution<long long>(0, 2'000'000'000'000'000LL)(rng_));
        case 3: return sign * std::uniform_real_distribution<double>(0, 1)(rng_) * std::pow(10.0, pick(40) - 20);
        case 4: {
            static const double edges[] = {0.0, -0.0, 1e15, 1e15 - 1, 999999999999999.5, 1e-4, 1e-5, 0.0001234,
                                           0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1e16, 123456789012345678.0, DBL_MIN,
                                           DBL_MIN / 4, DBL_MAX, 5e-324, 1e300, 1e-300, 9.999999999999999e14,
                                           0.5, 12.25, 1e10, 9999999999.9999, 0.00005};
            return sign * edges[pick(int(std::size(edges)))];
        }
        // Tenths of a degree turned into radians with 3.14159, which gives long fractions.
        case 5: return sign * pick(20000) / 10.0 * 3.14159 / 180;
        // A cosine cut down to two decimals, the form in which the writer's DI lines carry a
        // direction.
        case 6: return sign * std::floor(std::cos(pick(3600) * 3.14159 / 1800) * 100) / 100;
        // The divisor runs from 0.01 to 4, so it is never zero.
        case 7: return sign * .16 / (pick(400) / 100.0 + 0.01);
        // A multiple of 0.1 is often not exact in binary: 3 * 0.1 is 0.30000000000000004, and the
        // print form has to round it.
        default: return sign * pick(100000) * 0.1;
        }
    }

    float aFloat() {
        switch (pick(3)) {
        case 0: {
            const double d = aDouble();
            // Turning a double beyond the range of float into one is undefined, so such values are
            // first divided by 1e300, which leaves at most about 1.8e8.
            return std::fabs(d) < FLT_MAX ? float(d) : float(d / 1e300);
        }
        // The divisor is a power of two up to 2048, so these fractions are exact in a float.
        case 1: return float(pick(20001) - 10000) / float(1 << pick(12));
        default: return std::ldexp(std::uniform_real_distribution<float>(0.5f, 1)(rng_), pick(250) - 125);
        }
    }

    // ASCII of every code below 128 but NUL, Japanese of both widths, and
    // characters Shift_JIS does not hold.
    QString aText(bool asciiOnly = false) {
        static const char16_t* const pieces[] = {u"平面図", u"１階", u"ﾀﾞｲﾆﾝｸﾞ", u"寝室・和室", u"①", u"\u00e9",
                                                 u"\U0001F600", u"～", u"￥", u"―", u"\u3000"};
        QString s;
        const int n = pick(6);
        for (int i = 0; i < n; ++i) {
            // About one piece in eight is Japanese or outside ASCII. The other pieces are single
            // codes from 1 to 127, so a text can hold CR or LF itself.
            if (!asciiOnly && pick(8) == 0)
                s += QString::fromUtf16(pieces[pick(int(std::size(pieces)))]);
            else
                s += QChar(char16_t(1 + pick(127)));
        }
        return s;
    }

    const char* aLiteral() {
        static const char* const literals[] = {"PU", "PD", ",", ";", "\x03", "SI", "LB", "DI", "PD;AA", "",
                                               "\\", "~", "ｱｲｳ", "寸法", "M", "D"};
        return literals[pick(int(std::size(literals)))];
    }

    std::vector<PlotItem> aLine() {
        std::vector<PlotItem> items;
        const int n = 1 + pick(9);
        // Half the lines are all ASCII, the rest may hold Japanese.
        const bool ascii = pick(2);
        for (int i = 0; i < n; ++i) {
            switch (pick(7)) {
            case 0: items.emplace_back(anInt()); break;
            case 1: items.emplace_back(aDouble()); break;
            case 2: items.emplace_back(aFloat()); break;
            case 3: items.emplace_back(aText(ascii)); break;
            case 4: {
                const char* l = aLiteral();
                // A first byte of 0x80 or more marks a literal that is not ASCII, and an all-ASCII
                // line gets a comma in its place. The cast is needed because char may be signed.
                // The empty literal starts with its closing NUL and passes.
                items.emplace_back(ascii && static_cast<unsigned char>(l[0]) >= 0x80 ? "," : l);
                break;
            }
            default: items.emplace_back(Zone{}); break;
            }
        }
        return items;
    }

private:
    std::mt19937 rng_;
};

}  // namespace

// Thousands of random lines of numbers, texts and zones over several
// buffers' worth: the file holds exactly the reference bytes.
TEST(PlotLineBytes, RandomLinesMatchTheTextFirstForm) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Items gen(seed);
        TempProgramFolder tmp;
        const QString path = tmp.file(QStringLiteral("PLOTOUT.GL"));
        QList<QByteArray> expected;
        {
            PlotFile f;
            f.Open(path);
            for (int i = 0; i < 6000; ++i) {
                const std::vector<PlotItem> items = gen.aLine();
                expected << ReferenceLine(items);
                f.Line(items);
                // Every seventh line is followed by one through Text, so both ways into the buffer
                // are mixed and must keep their order.
                if (i % 7 == 0) {
                    const QString t = gen.aText();
                    expected << base::ToSjis(t) + "\r\n";
                    f.Text(t);
                }
            }
            f.Close();
        }
        const QByteArray got = ReadAll(path);
        QByteArray whole;
        for (const QByteArray& l : expected) whole += l;
        ASSERT_GT(whole.size(), 3 * 64 * 1024);
        // The file cannot be split at CR LF, as the texts may hold these codes themselves. On a
        // mismatch it is walked by the lengths of the expected lines, to show the first wrong line
        // and its place.
        if (got != whole) {
            qsizetype at = 0;
            for (const QByteArray& l : expected) {
                ASSERT_EQ(got.mid(at, l.size()), l) << "at byte " << at;
                at += l.size();
            }
        }
        // Still needed after the walk: a file that holds all the expected lines and then more
        // bytes fails only here.
        EXPECT_EQ(got, whole);
    }
}

// The pen primitives in both command sets give the lines of their items.
TEST(PlotLineBytes, PenPrimitivesMatchTheirItems) {
    Items gen(11);
    for (const PlotSettings s : {PlotSettings{3, 2, 2, 1}, PlotSettings{3, 1, 2, 1}, PlotSettings{3, 1, 2, 4}}) {
        TempProgramFolder tmp;
        const QString path = tmp.file(QStringLiteral("PLOTOUT.GL"));
        QByteArray expected;
        const int g = s.hpgl() ? 1 : s.stepFactor;
        // From -8191 to 8191, so that the largest step factor used here gives at most 32764 and no
        // product overflows 16 bits.
        const auto c = [&] { return gen.pick(16383) - 8191; };
        {
            PlotFile f(s);
            f.Open(path);
            for (int i = 0; i < 3000; ++i) {
                const int x1 = c(), y1 = c(), x2 = c(), y2 = c();
                switch (gen.pick(4)) {
                case 0:
                    f.GlPenLine(x1, y1, x2, y2);
                    expected += s.hpgl() ? ReferenceLine({"PD", x1, ",", y1, ",", x2, ",", y2, ";"})
                                         : ReferenceLine({"D", x1 * g, ",", y1 * g, ",", x2 * g, ",", y2 * g, "\x03"});
                    break;
                case 1:
                    f.GlPenMove(x1, y1);
                    expected += s.hpgl() ? ReferenceLine({"PU", x1, ",", y1, ";"})
                                         : ReferenceLine({"M", x1 * g, ",", y1 * g, "\x03"});
                    break;
                case 2:
                    f.GlDrawTo(x1, y1);
                    expected += s.hpgl() ? ReferenceLine({"PD", x1, ",", y1, ";"})
                                         : ReferenceLine({"D", x1 * g, ",", y1 * g, "\x03"});
                    break;
                default:
                    // An HP-GL arc writes two lines with a start point worked out by trigonometry,
                    // which this reference does not repeat, so that command set draws another line
                    // instead.
                    if (s.hpgl()) {
                        f.GlPenLine(x1, y1, x2, y2);
                        expected += ReferenceLine({"PD", x1, ",", y1, ",", x2, ",", y2, ";"});
                    } else {
                        // The end angle lies 0 to 3599 tenths past the start and is written as it
                        // stands, not multiplied by g.
                        const int a1 = gen.pick(3600), a2 = a1 + gen.pick(3600);
                        f.GlArcFeed(x1, y1, x2, y2, a1, a2);
                        expected += ReferenceLine({"W", x1 * g, ",", y1 * g, ",", x2 * g, ",", y2 * g, ",", a1, ",",
                                                   a2, "\x03"});
                    }
                }
            }
            f.Close();
        }
        EXPECT_EQ(ReadAll(path), expected);
    }
}

// A number with no print form fails the line, and nothing of it is written;
// so does a line to a writer with no file.
TEST(PlotLineBytes, AFailedLineLeavesNoPartOfItself) {
    TempProgramFolder tmp;
    const QString path = tmp.file(QStringLiteral("PLOTOUT.GL"));
    PlotFile f;
    f.Open(path);
    f.Text(QStringLiteral("DF;"));
    // The error number is taken from the print form itself, so the check is that the writer passes
    // on the same error.
    const int expected = testing_support::ErrorOf([] { base::PrintForm(HUGE_VAL); });
    ASSERT_NE(expected, 0);
    // The bad number comes after items that are already placed, so the writer has to take those
    // back. The next call does the same with a zone before the bad number.
    EXPECT_EQ(testing_support::ErrorOf([&] { f.Line({"SI", 1.5, ",", HUGE_VAL, ";"}); }), expected);
    EXPECT_EQ(testing_support::ErrorOf([&] { f.Line({"SI", 2, Zone{}, -NAN}); }), expected);
    f.GlPenMove(1, 2);
    f.Close();
    // The pen move follows the first line directly, with no bytes of the two failed lines between
    // them.
    EXPECT_EQ(ReadAll(path), QByteArray("DF;\r\nPU 1 , 2 ;\r\n"));
    PlotFile closed;
    EXPECT_NE(testing_support::ErrorOf([&] { closed.GlPenLine(1, 2, 3, 4); }), 0);
    EXPECT_NE(testing_support::ErrorOf([&] { closed.Line({"PU", 1, "平面"}); }), 0);
    // The refused lines must not wait in the buffer for the next file: opened and closed now, the
    // writer leaves an empty one.
    closed.Open(path);
    closed.Close();
    EXPECT_EQ(ReadAll(path), QByteArray());
}
