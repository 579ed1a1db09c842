// The structural output step's byte paths against the plain ways: each SXF
// feature against its text put together piece by piece, and whole output
// files from random work files against the records read from the decoded
// text and the features written as texts.
#include "structure/output/dxf/kz_dxf_file.h"

#include "base/numbers.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "base/text_file.h"
#include "shared/sxf/tests/sxf_reference_features.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <random>

using namespace structure;
using shared::dxf::WorkRecord;

namespace {

// A work file of the structural writers' records, with repeats.
QByteArray RandomWork(unsigned seed, int paper) {
    // A fixed seed repeats the same file within one build. The order in which the operands of
    // coord's division draw their numbers is left to the compiler, so the tests compare two
    // results from the same bytes and hold no expected values.
    std::mt19937 rng(seed);
    shared::dxf::WorkWriter w(KzHalfSheet(paper));
    const QString texts[] = {QStringLiteral("150"), QStringLiteral("柱"), QStringLiteral("a,b"), QString(),
                             QStringLiteral("通し柱　１２０")};
    // The divisor of 1 to 400 gives values from 0 to 399999 with anything from no decimals to long
    // fractions, which tries the number formatting.
    const auto coord = [&] { return double(int(rng() % 400000)) / double(1 + rng() % 400); };
    for (int i = 0; i < 1500; ++i) {
        // About one record in seven is written twice in a row, which feeds the dropping of repeats
        // in SXF output. Kinds that draw random numbers inside the inner loop, such as the arc,
        // may differ the second time.
        const int repeat = rng() % 7 == 0 ? 2 : 1;
        const double x = coord(), y = coord(), x2 = coord(), y2 = coord();
        const QString& t = texts[rng() % 5];
        const int kind = int(rng() % 8);
        for (int k = 0; k < repeat; ++k) switch (kind) {
            case 0: w.line(x, y, x2, y2); break;
            case 1: w.LineKind = int16_t(1 + rng() % 3), w.line(x, y, x2, y2); break;
            case 2: w.LineKind = 8, w.line(x, y, x2, y2); break;
            case 3: w.circle(x, y, x2 / 10); break;
            case 4: w.arc(x, y, x2 / 10, double(rng() % 3600), double(rng() % 7200)); break;
            case 5: w.uprightText(x, y, rng() % 2 ? 90 : 0, 275, t); break;
            case 6: w.charText(x, y, 185, t); break;
            default: w.record({9, {x, y, x2, 0, 0}, {}}); break;
            }
    }
    return w.bytes();
}

}  // namespace

// For every paper and background, the feature text has to match the reference, and the direct
// writer has to give the same text in Shift JIS.
TEST(KzDxfBytePaths, FeaturesAreThePlainTexts) {
    for (int paper = 1; paper <= 4; ++paper)
        for (const bool black : {false, true}) {
            shared::sxf::SxfParams p;
            p.sheet = KzHalfSheet(paper);
            p.paper = paper;
            p.blackBackground = black;
            p.widthCode = paper * 2 + 1;
            for (const WorkRecord& r : shared::dxf::ReadWork(RandomWork(unsigned(paper), paper), false)) {
                for (const int kind : {r.kind, 3, 8}) {  // every line kind from the same numbers
                    WorkRecord k = r;
                    k.kind = kind;
                    const QString want = ReferenceKzFeature(k, p);
                    ASSERT_EQ(KzSxfFeature(k, p), want);
                    shared::dxf::DxfSink out;
                    // The return value tells whether a feature was written, so it has to be false
                    // just where the reference text is empty. The sink is new for each record, so
                    // its bytes hold that one feature.
                    ASSERT_EQ(KzSxfWriteFeature(out, k, p), !want.isEmpty());
                    ASSERT_EQ(out.bytes(), base::ToSjis(want));
                }
            }
        }
}

TEST(KzDxfBytePaths, OutputFilesAreThePlainOnes) {
    testing_support::TempProgramFolder tp;
    for (int paper = 1; paper <= 4; ++paper)
        for (const int format : {1, 2, 3}) {
            // paper * 3 + format differs for all twelve pairs, so each round has its own seed,
            // from 54 to 65.
            const QByteArray work = RandomWork(50u + unsigned(paper * 3 + format), paper);
            const QString workPath = tp.file(QStringLiteral("DXF.DUM"));
            const QString out = tp.file(QStringLiteral("OUT"));
            testing_support::WriteAll(workPath, work);
            KzOutputParams p;
            p.format = format;
            p.paper = paper;
            p.widthCode = paper + 4;
            p.defaultName = QStringLiteral("AB____K.SFC");
            p.stamp = QDateTime(QDate(2026, 12, 17), QTime(4, 5, 6));
            KzDxfWrite(workPath, out, p);
            // The output step removes its work file, so the expected records below are read from
            // the bytes kept in memory, and the next round can use the same path.
            EXPECT_FALSE(QFile::exists(workPath));

            // The records read field by field from the decoded text.
            base::TextReader in = base::TextReader::FromBytes(work);
            std::vector<WorkRecord> records;
            WorkRecord r;
            QString f;
            // Reads one field as a number and reports false when no field is left, which is also
            // how the record loop ends.
            const auto num = [&](double& v) { return in.tryInputText(f) ? (v = base::Val(f), true) : false; };
            for (double kind; num(kind);) {
                r.kind = int(base::CInt(kind));
                // Each kind has at least three numbers. Kinds 4 and 9 stop there, lines take a
                // fourth, arcs a fifth, and kinds 6 and 7 end with their text; reading one field
                // too few would shift all records after it.
                ASSERT_TRUE(num(r.v[0]) && num(r.v[1]) && num(r.v[2]));
                bool whole = true;
                if (r.kind == 1 || r.kind == 2 || r.kind == 3 || r.kind == 8) whole = num(r.v[3]);
                if (r.kind == 5) whole = num(r.v[3]) && num(r.v[4]);
                if (r.kind == 6) whole = num(r.v[3]) && in.tryInputText(r.text);
                if (r.kind == 7) whole = in.tryInputText(r.text);
                ASSERT_TRUE(whole);
                // DXF keeps repeats, while SXF drops a record equal to the one kept just before
                // it. r is reused, so fields a kind does not read keep old values, but two equal
                // neighbours still agree in them.
                if (format != 1 && !records.empty() && records.back() == r) continue;
                records.push_back(r);
            }
            QByteArray want;
            if (format == 1) {
                want = shared::dxf::DxfBytes(records, KzHalfSheet(paper), KzDxfFlavour());
            } else {
                shared::sxf::SxfParams s;
                s.sheet = KzHalfSheet(paper);
                s.paper = paper;
                s.blackBackground = format == 2;
                s.widthCode = p.widthCode;
                s.fileName = p.defaultName;
                s.stamp = p.stamp;
                shared::sxf::SxfFlavour plain = KzSxfFlavour();
                plain.feature = ReferenceKzFeature;
                // Without a direct writer the features have to come from the reference function's
                // texts, so the expected file does not depend on the byte path under test.
                plain.write = nullptr;
                want = shared::sxf::SxfBytes(records, s, plain);
            }
            EXPECT_EQ(testing_support::ReadAll(out), want) << paper << " " << format;
        }
}
