// The foundation and sill plans generated from the house a new user entered
// by hand in the design program (project "HOUSE1": plain columns with fields
// 6 and 7 zero, walls drawn through their openings, a lowered entrance door,
// a one-floor wing), edited, listed, saved and opened again. The expected
// tables and totals are worked by hand from the plan's floor 1; the saved
// files are read back by independent readers.
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/foundation/kiso.h"
#include "structure/foundation/kiso_table.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/storage/tables.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <cstring>

using namespace structure;

namespace {

QStringList FoundationRows() {
    QStringList out;
    for (int i = 1; i <= FoundationLast() - 1; ++i) {
        QStringList v;
        for (int f = 1; f <= 5; ++f) v << QString::number(FoundationTable(f, i));
        out << v.join(' ');
    }
    return out;
}

QStringList SillRows(int kind) {
    QStringList out;
    for (int i = 1; i < SillFramingCount; ++i) {
        if (SillFramingTable(5, i) != kind) continue;
        QStringList v;
        for (int f = 1; f <= 6; ++f)
            if (f != 5) v << QString::number(SillFramingTable(f, i));
        out << v.join(' ');
    }
    return out;
}

// The quantities of "Work.TXT", one a line.
QStringList ListedQuantities() {
    QStringList out;
    for (const QByteArray& line : testing_support::ReadAll(QuantityListPath()).split('\n'))
        if (!line.trimmed().isEmpty()) out << QString::fromLatin1(line.split(',').value(1));
    return out;
}

std::vector<int16_t> HeaderWords(const QString& path, int from, int count) {
    const QByteArray d = testing_support::ReadAll(path);
    std::vector<int16_t> out;
    for (int w = from; w < from + count; ++w) {
        int16_t v = 0;
        if (2 * w + 2 <= d.size()) std::memcpy(&v, d.constData() + 2 * w, 2);
        out.push_back(v);
    }
    return out;
}

QString RunReader(const char* script, const QStringList& args, int* exitCode) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{testing_support::SourceFile(QString::fromLatin1(script))} + args);
    if (!py.waitForFinished(20000)) {
        *exitCode = -1;
        return QStringLiteral("the reader did not finish");
    }
    *exitCode = py.exitCode();
    return QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError());
}

class NewUserHousePlans : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        StartOnHandEnteredHouse([] {
            InstallFoundationPlan();
            InstallSillPlan();
        });
    }
    void TearDown() override {
        SamplePlanTest::TearDown();
        KisoDrawSink = nullptr;
        SnapPitch = 1;
    }
};

}  // namespace

// Floor 1 of HOUSE1: walls along y = 1350, 2790, 4230 and x = -1120, -160,
// 320, 800, 2720, drawn through their openings; columns at every wall
// junction; rooms 和室 (-1120, 1350)-(800, 2790), 洋室 (800, 1350)-(2720,
// 4230) (the wing), 浴室 (-1120, 2790)-(-160, 4230), 玄関 (320, 2790)-(800,
// 4230) and a room 480 wide between them; the entrance door (fitting number
// 81, (320, 4230)-(800, 4230)) and the floor-level internal door (800,
// 3270)-(800, 3750), under 1400 long, give nothing of their own, and the
// walls drawn through them stop at them; the windows, and the sliding
// opening (800, 1830)-(800, 2310) whose heights were never set (a window
// until they are), give strip footings that merge into the walls'.
TEST_F(NewUserHousePlans, FoundationGeneratedEditedListedSavedAndReopened) {
    main->StartKind(1);
    ASSERT_TRUE(SakuzWindow());
    QStringList expected = {"-1120 1350 2720 1350 1", "2720 1350 2720 4230 1", "-1120 1350 -1120 4230 1",
                            "800 1350 800 3270 1",    "-160 2790 -160 4230 1",
                            "320 2790 320 4230 1",    "800 4230 2720 4230 1",  "800 3750 800 4230 1"};
    // Post stones on the half-module grid of the 和室 and the 洋室, off the footings.
    for (int y : {1830, 2310})
        for (int x : {-640, -160, 320}) expected << QStringLiteral("%1 %2 %1 %2 4").arg(x).arg(y);
    for (int y : {1830, 2310, 2790, 3270, 3750})
        for (int x : {1280, 1760, 2240}) expected << QStringLiteral("%1 %2 %1 %2 4").arg(x).arg(y);
    // The footings along y = 2790 and y = 4230 west of the wing: the bath's and
    // the walls', merged; y = 4230 stops at the entrance door.
    expected << "-1120 2790 800 2790 1" << "-1120 4230 320 4230 1";
    EXPECT_EQ(FoundationRows(), expected);
    EXPECT_TRUE(errors.isEmpty());

    SnapPitch = 6;  // free
    option(5);      // a slab over the 玄関, its west edge on the footing at x = 320
    for (auto [x, y] : {std::pair{32.0, 279.0}, {80.0, 279.0}, {80.0, 423.0}, {32.0, 423.0}, {32.0, 279.0}}) click(x, y);
    option(3);  // an anchor bolt on the footing along y = 1350, one beside its band
    click(100, 135);
    click(100, 139);
    option(4);  // a vent on the footing along y = 2790
    click(-100, 279.5);
    const QStringList edited = FoundationRows();
    EXPECT_EQ(edited.filter(QRegularExpression(" 8$")),
              (QStringList{"320 2790 800 2790 8", "800 2790 800 4230 8", "320 4230 800 4230 8", "320 2790 320 4230 8"}));
    EXPECT_EQ(edited.filter(QRegularExpression(" 5$")), QStringList{"1000 1350 1000 1350 5"});
    EXPECT_EQ(edited.filter(QRegularExpression(" 6$")), QStringList{"-1004 2795 -996 2795 6"});

    // Strip footings 20160 tenths = 2016 canvas units, 42 half modules of
    // 0.91 m: 38.2 m, the two doorways of half a module each left open;
    // the slab 0.91 x 2.73 m = 2.4843 m2; 21 post
    // stones.
    const QStringList listed = {"38.2", "0", "0", "1", "1", "2.5", "21"};
    main->Emenu1_Click();
    EXPECT_EQ(ListedQuantities(), listed);
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    ASSERT_EQ(StructDrawState, 99);
    const QString k1 = tp.dataPath() + "HOUSE1.K1";
    EXPECT_EQ(HeaderWords(k1, 10, 8), (std::vector<int16_t>{382, 0, 0, 210, 10, 10, 25, 0}));
    int rc = 0;
    QString out = RunReader("structure/foundation/tests/check_k1.py", {k1, QStringLiteral("1820"), QuantityListPath()}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();

    // Opened again as stored: the slab keeps its four edges and its area.
    boxes.answer(platform::MsgResult::No);  // 新規作成しますか？
    main->StartKind(1);
    ASSERT_EQ(StructDrawState, 1);
    EXPECT_EQ(FoundationRows().filter(QRegularExpression(" 8$")).size(), 4);
    main->Emenu1_Click();
    EXPECT_EQ(ListedQuantities(), listed);
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    EXPECT_EQ(HeaderWords(k1, 10, 8), (std::vector<int16_t>{382, 0, 0, 210, 10, 10, 25, 0}));
    out = RunReader("structure/foundation/tests/check_k1.py", {k1, QStringLiteral("1820"), QuantityListPath()}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(errors.isEmpty());
}

// The sill plan generated over the saved foundation plan: a sill on every
// strip footing and room edge, merged and cut to the 4 m and 3 m stocks;
// sleepers at half a module across the 和室 and the 洋室; Japanese joists at
// 450 mm (237 tenths) in the 和室, western joists at 300 mm (158 tenths)
// elsewhere; no framing in the bath or the 玄関.
TEST_F(NewUserHousePlans, SillGeneratedOverTheFoundationAndSaved) {
    main->StartKind(1);
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    ASSERT_EQ(StructDrawState, 99);
    main->StartKind(2);
    ASSERT_EQ(StructDrawState, 2);
    // Sills: x1 y1 x2 y2 piece code. The long runs of 3840 and 2880 tenths
    // are cut, their first pieces 3968 mm (a free start) or 4000 mm long; the
    // south wall's sill stops at the entrance door like its footing, in a run
    // of 1440 tenths (2730 mm, a short piece) and one of 1920 (3640 mm, a
    // long piece).
    // The wall at x = 800 keeps its sill across the sliding opening whose
    // heights were never set (a window until they are).
    EXPECT_EQ(SillRows(1), (QStringList{"973 1350 2720 1350 1101", "2720 3460 2720 4230 0", "-1120 3460 -1120 4230 0",
                                        "-160 2790 -160 4230 2", "320 2790 320 4230 1002", "800 4230 2720 4230 11001",
                                        "800 3460 800 4230 0", "-1120 2790 800 2790 1", "-1120 4230 320 4230 10002",
                                        "-1120 1350 973 1350 10011", "2720 1350 2720 3460 10011",
                                        "-1120 1350 -1120 3460 10011", "800 1350 800 3460 10011"}));
    EXPECT_EQ(SillRows(2), (QStringList{"-1120 1830 800 1830 0", "-1120 2310 800 2310 0", "800 1830 2720 1830 0",
                                        "800 2310 2720 2310 0", "800 2790 2720 2790 0", "800 3270 2720 3270 0",
                                        "800 3750 2720 3750 0"}));
    const QStringList japanese = SillRows(5), western = SillRows(4);
    ASSERT_EQ(japanese.size(), 10);
    EXPECT_EQ(japanese.first(), "-1110 1350 -1110 2790 0");
    EXPECT_EQ(japanese.last(), "786 1350 786 2790 0");
    ASSERT_EQ(western.size(), 14 + 10);
    EXPECT_EQ(western.first(), "810 1350 810 4230 0");
    EXPECT_EQ(western[13], "2706 1350 2706 4230 0");
    EXPECT_EQ(western[14], "-160 2800 320 2800 0");
    EXPECT_EQ(western.last(), "-160 4064 320 4064 0");
    main->Emenu1_Click();
    EXPECT_EQ(ListedQuantities(), (QStringList{"39.1", "8", "3", "25.2", "7", "0", "2", "1", "0", "0", "23", "1", "0",
                                               "10", "0", "0"}));
    const QString work = base::FromSjis(testing_support::ReadAll(QuantityListPath()));
    EXPECT_TRUE(work.startsWith(QStringLiteral("\"土台合計長  \",39.1,\"ｍ\"\r\n\"土　　台　  4.00ｍ\",8,\"本\"\r\n"
                                               "\"土　　台　  3.00ｍ\",3,\"本\"\r\n")))
        << work.toStdString();
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    ASSERT_EQ(StructDrawState, 99);
    // Sills 20640 tenths, 39.1 m: 7 long pieces and 45 dm of remnants (one
    // more long), 3 short; sleepers 7 x 36 dm = 25.2 m, a long piece each; floor posts
    // 21 x 4 dm = 84 dm: two long and a short piece; western joists 14 of
    // 55 dm (a long and a half piece each) and 10 of 9 dm (a quarter each):
    // 23 long and 1 short; Japanese joists 10 of 27 dm: 10 short.
    const QString k2 = tp.dataPath() + "HOUSE1.K2";
    EXPECT_EQ(HeaderWords(k2, 18, 16),
              (std::vector<int16_t>{391, 80, 30, 252, 70, 0, 20, 10, 0, 0, 230, 10, 0, 100, 0, 0}));
    int rc = 0;
    const QString out = RunReader("structure/sill/tests/check_k2.py", {k2, QStringLiteral("4000")}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1 391 391"))) << out.toStdString();
    EXPECT_TRUE(errors.isEmpty());
}

namespace {

// The L-shaped house entered by hand (project "HOUSE2", design/shell/tests/
// fixtures/l_shaped_house): every outer wall drawn whole from corner to
// corner, its doors and windows placed on it afterwards.
class LShapedHousePlans : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        structure::Hooks() = structure::StructHooks{};
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        ASSERT_TRUE(testing_support::CopyLShapedHouse(tp.dataPath()));
        main.reset(structure::KozoMain({tp.dataPath() + QStringLiteral("HOUSE2")}));
        ASSERT_TRUE(main);
        structure::InstallDrawingWindow();
        InstallFoundationPlan();
    }
    void TearDown() override {
        SamplePlanTest::TearDown();
        KisoDrawSink = nullptr;
    }
};

}  // namespace

// Its floor-level doorways on walls drawn through them: the sliding doors
// (80, 1350)-(80, 2310) and (2000, 2790)-(2960, 2790), 960 each, the hinged
// door (-1360, 3750)-(-880, 3750), the single sliding doors (80, 2790)-(560,
// 2790) and (560, 4710)-(1040, 4710) and the entrance door (1040, 3750)-
// (1040, 4230), 480 each: 3840 tenths, 8 half modules, 7.28 m less than the
// walls give drawn whole (72.8 m): 65.5 m. The WC's and the bath's ring
// footings still run under their doors; the bay window's sash on the east
// wall (a bay part) leaves the wall's footing whole under it.
TEST_F(LShapedHousePlans, FoundationOpenUnderTheDoorways) {
    main->StartKind(1);
    ASSERT_TRUE(SakuzWindow());
    const QStringList strips = FoundationRows().filter(QRegularExpression(" 1$"));
    for (const char* row : {"80 870 80 1350 1", "80 2310 80 2790 1", "560 2790 2000 2790 1", "-1840 3750 -1360 3750 1",
                            "-880 3750 80 3750 1", "1040 4230 1040 6630 1", "80 4710 560 4710 1",
                            "2960 870 2960 3750 1"})
        EXPECT_TRUE(strips.contains(QString::fromLatin1(row))) << row << "\n" << strips.join(u'\n').toStdString();
    main->Emenu1_Click();
    EXPECT_EQ(ListedQuantities().value(0), QStringLiteral("65.5"));
    EXPECT_TRUE(errors.isEmpty());
}
