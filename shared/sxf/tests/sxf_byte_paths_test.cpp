// The SXF writer's byte path against the feature texts put together the
// plain way, on random records: each feature's text, and whole files written
// through the byte path and through the texts.
#include "shared/sxf/sxf_writer.h"
#include "shared/sxf/sxf_feature_out.h"
#include "shared/sxf/tests/sxf_reference_features.h"

#include "base/numbers.h"
#include "base/sjis.h"

#include <gtest/gtest.h>

#include <random>

using namespace shared::sxf;
using shared::dxf::WorkRecord;

namespace {

// The same seed gives the same records, so a failure can be repeated.
std::vector<WorkRecord> RandomRecords(unsigned seed, int count) {
    std::mt19937 rng(seed);
    const QString texts[] = {QStringLiteral("1820"), QStringLiteral("窓"), QStringLiteral("和室　６帖"), QString(),
                             QStringLiteral(" 910")};
    std::vector<WorkRecord> out;
    for (int i = 0; i < count; ++i) {
        WorkRecord r;
        // Kinds 0 to 10 include two, 0 and 10, that give no feature.
        r.kind = int(rng() % 11);
        for (double& v : r.v) {
            switch (rng() % 4) {
            // The four cases mix whole numbers, hundredths, long fractions, and either eighths or
            // tiny negative values, so that short, long and very small number forms all occur.
            case 0: v = double(int(rng() % 80000) - 40000); break;
            case 1: v = double(int(rng() % 8000000) - 4000000) / 100; break;
            case 2: v = double(int(rng() % 200000) - 100000) / double(1 + rng() % 997); break;
            default: v = double(rng() % 1000) * (rng() % 2 ? 0.125 : -1e-7); break;
            }
        }
        if (rng() % 3 == 0) r.v[4] = 360 + double(rng() % 4000) / 10;  // arc ends past a turn
        // v2 is a radius or a text angle depending on the kind; both signs of zero are tried
        // because their texts could differ.
        if (rng() % 5 == 0) r.v[2] = rng() % 2 ? 0.0 : -0.0;
        r.text = texts[rng() % 5];
        out.push_back(r);
        // Neither flavour compared below sets repeats, so both copies must appear in the file.
        if (rng() % 6 == 0) out.push_back(r);  // a repeat
    }
    return out;
}

// Twelve successive variants pair each of the three sheets with each of the four papers and use
// all nine width codes. The time stamp is fixed so that whole files can be compared.
SxfParams Params(int variant) {
    SxfParams p;
    const shared::dxf::SheetSize sheets[] = {{19500, 13600}, {40100, 28450}, {13600, 9520}};
    p.sheet = sheets[variant % 3];
    p.paper = 1 + variant % 4;
    p.blackBackground = variant % 2;
    p.widthCode = 1 + variant % 9;
    p.fileName = QStringLiteral("ABC___M.SFC");
    p.stamp = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    return p;
}

}  // namespace

TEST(SxfBytePaths, FeaturesAreThePlainTexts) {
    for (int variant = 0; variant < 12; ++variant) {
        const SxfParams p = Params(variant);
        for (const WorkRecord& r : RandomRecords(unsigned(variant), 3000)) {
            const QString want = ReferenceStandardFeature(r, p);
            ASSERT_EQ(StandardDrawingFeature(r, p), want) << r.kind;
            shared::dxf::DxfSink out;
            // The sink starts with a character in it. For a record without a feature exactly "x"
            // must remain, which shows that nothing was written.
            out.part("x", 1);
            ASSERT_EQ(WriteStandardDrawingFeature(out, r, p), !want.isEmpty());
            ASSERT_EQ(base::FromSjis(out.bytes()).toStdString(), "x" + want.toStdString()) << r.kind;
        }
    }
}

TEST(SxfBytePaths, WholeFilesThroughBytesAndThroughTexts) {
    // Without write, SxfBytes takes the text path, so equal files also prove that the byte path
    // cuts back unfinished features properly.
    SxfFlavour plain;
    plain.feature = ReferenceStandardFeature;
    plain.closing = StandardDrawingClosing;
    plain.stampFormat = StandardDrawingFlavour().stampFormat;
    for (int variant = 0; variant < 4; ++variant) {
        const std::vector<WorkRecord> records = RandomRecords(100u + unsigned(variant), 2000);
        const SxfParams p = Params(variant);
        const QByteArray ours = SxfBytes(records, p, StandardDrawingFlavour());
        ASSERT_EQ(ours, SxfBytes(records, p, plain));
        // The instance numbers: 10, 20, ... in the number form of the file.
        const QStringList lines = base::FromSjis(ours).split(QStringLiteral("\r\n"));
        // The numbers must run on without a gap although some records give no feature.
        float n = 10;
        for (const QString& l : lines)
            if (l.startsWith(u'#')) {
                ASSERT_TRUE(l.startsWith(u'#' + base::WriteForm(n) + QStringLiteral(" = "))) << l.toStdString();
                n += 10;
            }
        // Passing 2000 takes at least 200 numbered lines, so the loop cannot succeed by finding
        // none.
        EXPECT_GT(n, 2000.f);
    }
}

TEST(SxfBytePaths, SixDecimalsAreQtsOwn) {
    // Ties of the sixth decimal (361.6015625) and numbers just beside them
    // included: ours writes Qt's characters for every one.
    std::mt19937 rng(6);
    // 0.5, 45 and 33.5 take the short way of fixed6; 1e9 and above, and 1e-7, must take the long
    // one.
    std::vector<double> values = {361.6015625, -361.6015625, 0.0000005, 0.5, -0.5, 45, 33.5, 1e9, 1e9 + 0.5, 1e-7};
    for (int i = 0; i < 20000; ++i) {
        // Odd turns give arbitrary fractions, even turns binary fractions with up to 19 places,
        // which can end exactly on a tie.
        const double v = i % 2 ? double(int(rng() % 7200000) - 3600000) / double(1 + rng() % 10000)
                               : std::ldexp(double(rng() % 100000), -int(rng() % 20));
        values.push_back(v);
        // The next double above a short decimal must not be taken for that decimal.
        values.push_back(std::nextafter(v, 1e300));
    }
    for (const double v : values) {
        shared::dxf::DxfSink out;
        FeatureBytes{out}.fixed6(v);
        ASSERT_EQ(out.bytes(), QString::number(v, 'f', 6).toLatin1()) << v;
    }
}
