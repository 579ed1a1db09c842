// The DXF writer's and the work-file reader's own byte paths against the
// long ways they stand for: number lines against base::PrintForm, and the
// work-file reader against a reader of the decoded text field by field
// (base::TextReader and base::Val), on many random values and files.
#include "shared/dxf/dxf_writer.h"

#include "base/numbers.h"
#include "base/sjis.h"
#include "base/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace shared::dxf;

namespace {

// The reader of the decoded text, field by field.
std::vector<WorkRecord> ReferenceRead(const QByteArray& bytes, bool dropRepeats) {
    base::TextReader in = base::TextReader::FromBytes(bytes);
    std::vector<WorkRecord> out;
    WorkRecord r;
    QString field;
    const auto next = [&](double& v) {
        if (!in.tryInputText(field)) return false;
        v = base::Val(field);
        return true;
    };
    for (;;) {
        double kind = 0;
        if (!next(kind)) break;
        r.kind = std::isfinite(kind) && std::fabs(kind) < 32767.5 ? static_cast<int>(base::CInt(kind)) : 0;
        if (!next(r.v[0]) || !next(r.v[1]) || !next(r.v[2])) break;
        bool whole = true;
        switch (r.kind) {
        case 1:
        case 2:
        case 3:
        case 8: whole = next(r.v[3]); break;
        case 5: whole = next(r.v[3]) && next(r.v[4]); break;
        case 6: whole = next(r.v[3]) && in.tryInputText(r.text); break;
        case 7: whole = in.tryInputText(r.text); break;
        default: break;
        }
        if (!whole) break;
        if (dropRepeats && !out.empty() && out.back() == r) continue;
        out.push_back(r);
    }
    return out;
}

// The same records, bit for bit (a -0 is not a 0).
void ExpectSame(const std::vector<WorkRecord>& got, const std::vector<WorkRecord>& want, const QByteArray& bytes) {
    ASSERT_EQ(got.size(), want.size()) << bytes.toStdString();
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(std::memcmp(&got[i].v[k], &want[i].v[k], sizeof(double)), 0)
                << i << " " << k << " " << got[i].v[k] << " " << want[i].v[k] << "\n"
                << bytes.toStdString();
        EXPECT_EQ(got[i].text, want[i].text) << i;
    }
}

std::vector<double> SampleValues() {
    std::vector<double> v = {0.0, -0.0, 1, -1, 0.5, .05, 1e-4, 1e-5, 9.99999999999999e-5, 1.5e-5, 123456789012345,
                             999999999999999, 1e15, 1234567890123456, 1e16, 1e22, 1e-300, 1e300, 2e300,
                             std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::max(), 1.0 / 3, 2.0 / 3, 0.1 + 0.2, 100.25, 13600,
                             -19500, 365.7 - 360, 3.14159 / 180, 0.000123456789012345678};
    std::mt19937_64 rng(87);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 40000; ++i) {
        double x;
        switch (i % 6) {
        case 0: x = std::ldexp(unit(rng), int(rng() % 200) - 100); break;                  // any bits
        case 1: x = double(int64_t(rng() % 2000000) - 1000000) / 100; break;               // hundredths
        case 2: x = double(int64_t(rng() % 200000) - 100000) / double(1 + rng() % 1000); break;  // fractions
        case 3: x = double(int64_t(rng() % 4000000000000000ull) - 2000000000000000ll); break;  // big whole numbers
        case 4: x = std::pow(10.0, int(rng() % 40) - 20) * double(1 + rng() % 999); break;  // powers of ten
        default: {
            uint64_t bits = rng();
            std::memcpy(&x, &bits, sizeof x);
            if (!std::isfinite(x)) x = 1.5;
            break;
        }
        }
        v.push_back(rng() % 2 ? -x : x);
    }
    return v;
}

}  // namespace

TEST(DxfBytePaths, NumberLinesAreThePrintForm) {
    for (const double v : SampleValues()) {
        DxfSink line;
        line.number(v);
        QByteArray want;
        base::AppendPrintForm(want, v);
        ASSERT_EQ(line.bytes(), want + "\r\n") << v;
        DxfSink inner;
        inner.general(v, false).part("|", 1).general(v);
        const QByteArray p = base::PrintForm(v).toLatin1();
        ASSERT_EQ(inner.bytes(), p.chopped(1) + "|" + p) << v;
    }
    // A number that is not finite is the same error either way.
    DxfSink s;
    EXPECT_ANY_THROW(s.number(std::numeric_limits<double>::infinity()));
    EXPECT_ANY_THROW(s.general(std::nan("")));
}

TEST(DxfBytePaths, WorkFilesReadAsTheirDecodedText) {
    // Hand-made files: blanks, quotes (closed, open, with tails), exponents,
    // hex and octal numbers, signs alone, CR or LF alone, empty lines and
    // fields, non-ASCII texts and numbers, broken Shift_JIS, a cut end.
    const QByteArray hand[] = {
        " 1 , 1250.5 ,-300 , .25 , 12 \r\n4, 1 , 2 , 3 \r\n",
        "6, 10 , 20 , 90 , 275 ,\" a,b \" tail\r\n7,1,2,3,\"open\r\n7,1,2,3,x\"y\r\n",
        "1,1e3,1D2,-.5E-2,&H7F\r\n2,&O17,+,-,.\r\n3,1 2,\t4\t,5 ,6\n8,1,2,3,4\r5,1,2,3,4,5",
        "1,2,3,4,5\r\n\r\n\r\n1,,,,\r\n,,,\r\n",
        "7,1,2,3,\x91\x8b\r\n7,1,2,3,\x91\x8b\r\n6,1,2,3,4,\x98\x61\x8e\xba\x81\x40\x82\x55\r\n",
        "7,1,2,3,\x85\x40\x81,\r\n7,\x82\x4f,2,3,\x81\r\n1,\xef\xbc\x91,2,3,4\r\n",
        "1,1.,2.50,0003,-0\r\n1,00.5,5.,-.0,1",
        "1,123456789012345678901234567890.5,2,3,4\r\n1,1e-400,2,3,4\r\n",
        "9,1,2,3\r\n65536,1,2,3\r\n-32768,1,2,3\r\n2.5,1,2,3,4\r\n1.5,1,2,3,4\r\n",
        "7,1,2,3,\"\"\r\n7,1,2,3,\r\n7,1,2,3, \r\n6,1,2",
        "1,1234567890123456,.1234567890123456,999999999999999,0.999999999999999\r\n"
        "1,000000000000000001.5,123456789012345.,-.000000000000001,9007199254740993\r\n",
    };
    for (const QByteArray& b : hand)
        for (const bool drop : {true, false}) ExpectSame(ReadWork(b, drop), ReferenceRead(b, drop), b);

    // Random files of the writer's own records, with repeats, and random
    // bytes from a small alphabet of the characters that matter.
    std::mt19937 rng(870);
    const std::vector<double> values = SampleValues();
    const QString texts[] = {QStringLiteral("1820"), QStringLiteral("窓"), QStringLiteral("a,b"),
                             QStringLiteral("和室　６帖"), QString(), QStringLiteral(" x ")};
    for (int file = 0; file < 40; ++file) {
        WorkWriter w({19500, 13600});
        WorkRecord r;
        for (int i = 0; i < 300; ++i) {
            if (rng() % 4) {
                const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 12};
                r.kind = kinds[rng() % 11];
                for (double& v : r.v) v = rng() % 3 ? double(int(rng() % 60000) - 30000) / 4 : values[rng() % values.size()];
                if (std::fabs(r.v[0]) > 1e200) r.v[0] = 1;
                r.text = texts[rng() % 6];
            }
            w.record(r);
        }
        const QByteArray b = w.bytes();
        for (const bool drop : {true, false}) ExpectSame(ReadWork(b, drop), ReferenceRead(b, drop), b);
    }
    const char alphabet[] = "0123456789.-+eE ,\"\r\n\t&H7x\x91\x8b\x81\x85";
    for (int file = 0; file < 400; ++file) {
        QByteArray b;
        const int n = int(rng() % 200);
        for (int i = 0; i < n; ++i) b += alphabet[rng() % (sizeof alphabet - 1)];
        std::vector<WorkRecord> want;
        try {
            want = ReferenceRead(b, true);
        } catch (...) {
            EXPECT_ANY_THROW(ReadWork(b, true)) << b.toStdString();
            continue;
        }
        ExpectSame(ReadWork(b, true), want, b);
    }
}
