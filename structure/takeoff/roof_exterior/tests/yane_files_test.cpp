// The roof and exterior count on real files: the member materials, the
// roof data file and the specification file as read, and the rows appended
// to the work list.
#include "base/sjis.h"
#include "structure/shell/state.h"
#include "structure/storage/spec_file.h"
#include "structure/takeoff/roof_exterior/yane_syukei.h"
#include "structure/takeoff/tests/takeoff_support.h"
#include "shared/tests/hex_fixture.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>

using namespace structure;
using takeoff_test::Project;
using takeoff_test::Record;

namespace {

// A roof data record from elements (kind, value 8), slot by slot; kind 0 is
// an empty slot. Each element is a level line of 480 plan units (91 cm).
QByteArray Elements(std::initializer_list<int> kinds) {
    RoofDataRecord r;
    int slot = 0;
    for (int kind : kinds) {
        if (kind) r.element[size_t(slot)] = {0, 0, 0, 480, 0, 0, int16_t(kind), 0, 0};
        ++slot;
    }
    return r.pack();
}

// A specification file of seven records with exterior items set.
void Spec(const Project& p, std::initializer_list<std::pair<int, int>> items) {
    std::array<SpecItem, 21> item{};
    for (const auto& [n, code] : items) item[size_t(n)].code = int16_t(code);
    QByteArray image(512, ' ');
    for (int r = 0; r < 5; ++r)
        image += ExteriorSpecRecord({item[size_t(4 * r + 1)], item[size_t(4 * r + 2)], item[size_t(4 * r + 3)],
                                     item[size_t(4 * r + 4)]});
    testing_support::WriteAll(p.data(QStringLiteral(".S1")), image);
}

QStringList WorkList(const Project& p) {
    QStringList out;
    for (const ListRow& r : ReadListRows(testing_support::ReadAll(p.data(QStringLiteral(".SS")))))
        out << r.kind + u' ' + r.name + (r.size.isEmpty() ? QString() : u'/' + r.size) + u' ' + r.quantity + u' ' + r.unit;
    return out;
}

class YaneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FloorAreaTable(1) = 65.5f;
        FloorAreaTable(2) = 20.25f;
        ProjectSettings(1) = 0;
        testing_support::WriteAll(p.data(QStringLiteral(".SS")), base::ToSjis(QStringLiteral("0,\"a\",\"\",\"\",1,\"式\"\r\n")));
    }
    Project p;
};

}  // namespace

TEST_F(YaneFiles, NoRoofDataGivesTheFloorRowsAndCreatesNothing) {
    QFile::remove(p.folder.file(QStringLiteral("ZAISET.K")));
    YaneSyukei();
    // No ".S1": no insulation row either; the work list keeps its first row.
    EXPECT_EQ(WorkList(p), QStringList({"0 a 1 式", "7 リシン吹付 85.75 ㎡"}));
    for (const char* ext : {".K7", ".S1"}) EXPECT_FALSE(QFile::exists(p.data(QString::fromLatin1(ext)))) << ext;
    EXPECT_FALSE(QFile::exists(p.folder.file(QStringLiteral("ZAISET.K"))));
    // Insulation "天井・外壁" without roof data: F alone.
    Spec(p, {{16, 3}});
    testing_support::WriteAll(p.data(QStringLiteral(".SS")), QByteArray());
    YaneSyukei();
    EXPECT_EQ(WorkList(p), QStringList({"7 リシン吹付 85.75 ㎡", "7 断熱材 66 ㎡"}));
}

TEST_F(YaneFiles, HeaderOnlyRoofDataIsKeptAndCountsAsNoRoof) {
    const QByteArray header = Record({{9, 1200}, {10, 2000}, {12, 4550}});
    testing_support::WriteAll(p.data(QStringLiteral(".K7")), header);
    Spec(p, {{3, 1}, {5, 1}});
    YaneSyukei();
    EXPECT_EQ(testing_support::ReadAll(p.data(QStringLiteral(".K7"))), header);
    EXPECT_EQ(WorkList(p).mid(1), QStringList({"7 リシン吹付 85.75 ㎡"}));
}

TEST_F(YaneFiles, HeaderValuesPartCodesAndPackedElements) {
    // Part codes 3, 4, 7, 8 stored as 64, 122, 61 and 70: read as 3, 0, 0, 9.
    QByteArray header = Record({{9, 1200}, {10, 2000}, {12, 4550}, {20, 64}, {21, 122}, {24, 61}, {25, 70},
                                {28, 50}, {29, 30}, {30, 20}, {37, 100}, {38, 55}});
    // Record 2: slot 3 empty; record 3: one more purlin. Every element is kept.
    const QByteArray r2 = Elements({11, 11, 0, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11});
    const QByteArray r3 = Elements({11});
    testing_support::WriteAll(p.data(QStringLiteral(".K7")), header + r2 + r3);
    const YaneInputs in = YaneRead();
    EXPECT_EQ(in.roofAreaTotal, 1200);
    EXPECT_EQ(in.wallAreaTotal, 2000);
    EXPECT_EQ(in.perimeter, 4550);
    EXPECT_EQ(in.partCode[3], 3);
    EXPECT_EQ(in.partCode[4], 0);
    EXPECT_EQ(in.partCode[7], 0);
    EXPECT_EQ(in.partCode[8], 9);
    EXPECT_EQ(in.roofPart, (std::array<int16_t, 5>{0, 0, 50, 30, 20}));
    EXPECT_EQ(in.wallPart, (std::array<int16_t, 5>{0, 0, 100, 55, 0}));
    ASSERT_EQ(in.elements.size(), 14u);
    EXPECT_EQ(in.moduleSize, 1820);
    // 14 purlins of 91 cm: 14 sticks of 1 m, re-cut (1400 cm) to three 4 m
    // and one 2 m, and the extra long stick.
    Spec(p, {{5, 1}});
    YaneSyukei();
    const QString purlin = QStringLiteral("7 母屋:杉") + QString(5, u' ');
    EXPECT_EQ(WorkList(p).mid(1), QStringList({purlin + "/ 90× 90× 4 4 本", purlin + "/ 90× 90× 2 1 本",
                                               "7 屋根２ 3 ㎡", "7 屋根面積 110 ㎡", "7 外壁面積 5.5 ㎡",
                                               "7 リシン吹付 85.75 ㎡"}));
}

TEST_F(YaneFiles, MemberNamesAreReadAnewEachRun) {
    testing_support::WriteAll(p.data(QStringLiteral(".K7")), Record() + Elements({11}));
    YaneInputs in = YaneRead();
    EXPECT_EQ(in.species[8], QStringLiteral(":杉") + QString(5, u' '));
    EXPECT_EQ(in.grade[8], QStringLiteral("一等   "));
    EXPECT_EQ(in.width[8], 90);
    // A short "ZAISET.K": no sections, ":" alone, never "::".
    testing_support::WriteAll(p.folder.file(QStringLiteral("ZAISET.K")), QByteArray(17 * 256, '\0'));
    for (int run = 0; run < 2; ++run) {
        in = YaneRead();
        EXPECT_EQ(in.species[8], QStringLiteral(":"));
        EXPECT_EQ(in.grade[8], QString());
        EXPECT_EQ(in.width[8], 0);
    }
}

TEST_F(YaneFiles, ElementsBeyondTwoThousandAreLeftOut) {
    // 150 records of 14 rafters of 91 cm (2100 elements): 2000 sticks of 1 m.
    QByteArray image = Record();
    const QByteArray full = Elements({13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13});
    for (int r = 0; r < 150; ++r) image += full;
    testing_support::WriteAll(p.data(QStringLiteral(".K7")), image);
    EXPECT_EQ(YaneRead().elements.size(), 2000u);
    YaneSyukei();
    EXPECT_EQ(WorkList(p).mid(1, 1),
              QStringList({QStringLiteral("7 屋根垂木:杉") + QString(5, u' ') + "/ 45× 60× 1 2000 本"}));
}

// The golden take-off's roof data: the element lengths of the count against
// those an independent script computes from its own element list.
TEST(YaneGoldenFiles, LengthsAgreeWithTheFixtureScript) {
    const QByteArray bytes = shared_test::HexFixture(QStringLiteral("structure/takeoff/tests/fixtures/SAMPLE.K7.hex"));
    ASSERT_FALSE(bytes.isEmpty());
    testing_support::TempProgramFolder tp;
    const QString k7 = tp.file(QStringLiteral("SAMPLE.K7"));
    testing_support::WriteAll(k7, bytes);
    const RoofData data = ReadRoofData(k7);
    const int module = data.header.moduleSize();
    EXPECT_EQ(module, 1820);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("structure/takeoff/tests/fixtures/make_roof_data.py")),
              QStringLiteral("--lengths")});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const std::vector<RoofDataElement> elements = data.elements();
    ASSERT_EQ(lines.size(), qsizetype(elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const QStringList v = lines[qsizetype(i)].split(u' ');
        ASSERT_EQ(v.size(), 3);
        EXPECT_EQ(elements[i].kind(), v[0].toInt()) << i;
        EXPECT_NEAR(RoofPlanLength(elements[i], module), v[1].toDouble(), 1e-6) << i;
        EXPECT_NEAR(RoofSlopedLength(elements[i], module), v[2].toDouble(), 1e-6) << i;
    }
}
