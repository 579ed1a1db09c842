// The electrical and plumbing plans of the sample project entered through the
// main window, the palette and synthetic clicks on the drawing window, saved
// and opened again; the saved files read back by an independent decoder.
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/option_group.h"
#include "shared/entry_dialogs.h"
#include "shared/errdsp.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/install.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/equipment/plans.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/takeoff_run.h"
#include "shared/tests/hex_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtCore/QtEndian>
#include <gtest/gtest.h>

#include <memory>

using namespace structure;

namespace {

QStringList Python(const QString& script, const QStringList& args) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{testing_support::SourceFile(script)} + args);
    EXPECT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class EquipmentFiles : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override { StartOnSample(InstallEquipmentPlans); }
    QStringList records(int floor) const {
        QStringList out;
        for (int i = 1; i <= EquipmentCount(floor) - 1; ++i) {
            QStringList v;
            for (int k = 1; k <= 5; ++k) v << QString::number(EquipmentTable(floor, k, i));
            if (EquipmentTable(floor, 5, i) > 0) out << QString::number(floor) + " " + v.join(' ');
        }
        return out;
    }
    QStringList decoded(const char* ext, const char* kind) {
        QStringList lines = Python(QStringLiteral("structure/storage/tests/decode_struct.py"),
                                   {tp.dataPath() + "SAMPLE" + ext, QString::fromLatin1(kind), tp.dataPath() + "MPLNDAT.IDX"});
        QStringList elements;
        for (const QString& l : lines)
            if (!l.startsWith(QStringLiteral("index"))) elements << l;
        return elements;
    }
    QStringList workTxt() {
        return Python(QStringLiteral("structure/equipment/tests/read_work_txt.py"), {QuantityListPath()});
    }
};

TEST_F(EquipmentFiles, ElectricalPlanEnteredSavedAndReopened) {
    // A plan whose header leaves the floors' extents at 0 (as a generated
    // house does): the equipment drawing's extents come from the plan itself.
    {
        QByteArray m1 = testing_support::ReadAll(tp.dataPath() + "SAMPLE.M1");
        for (int f = 0; f < 5; ++f)
            for (int k = 0; k < 4; ++k) qToLittleEndian<qint16>(0, m1.data() + 2 * (72 + 9 * f + k));
        testing_support::WriteAll(tp.dataPath() + "SAMPLE.M1", m1);
    }
    main->StartKind(5);
    ASSERT_TRUE(SakuzWindow());
    ASSERT_TRUE(PaletteWindow());
    EXPECT_EQ(StructDrawState, 5);
    EXPECT_EQ(StructPalette, 1);
    EXPECT_EQ(main->Label2[5]->text(), " 1階 電気設備図");
    SnapPitch = 6;  // ﾌﾘｰ
    click(8, 15);  // distribution board
    SakuzWindow()->Picture3_MouseMove(0, 0, 9, 15);
    EXPECT_EQ(main->Prompt(), "◎ 表示する記号の中心位置を指示して下さい。");
    option(1);  // outlet: wall point, then below it
    click(104, 15);
    click(104, 63);
    option(2);
    click(200, 15);
    click(200, 15);  // a second switch on the point
    option(3);
    click(200.25, 111);  // 2002.5 tenths: stored at the even tenth
    // A circle: centre, then 30 right and 40 below.
    option(8);
    PaletteWindow()->Option2->setValue(3, true);
    EXPECT_EQ(StructToolCode.code, 11);
    click(8, 111);
    click(38, 151);
    // A dimension line of one module and its figure.
    option(9);
    click(0, 300);
    click(96, 300);
    click(50, 320);
    // A text.
    dialogs.onShow([](QDialog& d) {
        auto& entry = static_cast<shared::EntryDialog&>(d);
        entry.Text1->setText(QStringLiteral("A B"));
        entry.Command1->click();
    });
    option(11);
    click(0, 400);
    ASSERT_EQ(EquipmentCount(1), 13);
    EXPECT_EQ(records(1), (QStringList{"1 80 150 0 0 9", "1 1040 150 0 3 1", "1 2000 150 0 0 2", "1 2000 150 0 0 2",
                                       "1 2002 1110 0 0 3", "1 80 1110 400 0 7284", "1 0 3000 960 3000 18",
                                       "1 0 3000 0 3200 18", "1 960 3000 960 3200 18", "1 480 3000 20 182 17",
                                       "1 0 4000 0 65 16", "1 150 4000 0 66 16"}));
    // Delete at a point: the text character A.
    option(12);
    click(1, 399);
    EXPECT_EQ(EquipmentTable(1, 5, 11), 0);
    // The counts: the second switch goes.
    main->Emenu1_Click();
    EXPECT_EQ(EquipmentTable(1, 5, 4), 0);
    EXPECT_EQ(workTxt(), (QStringList{"分 電 盤|1|ケ所", "コンセント|1|ケ所", "スイッチ|1|ケ所", "天井照明|1|ケ所",
                                      "壁 照 明|0|ケ所", "チャイム|0|ケ所", "電　　話|0|ケ所", "Ｔ　　Ｖ|0|ケ所"}));
    const QStringList kept = records(1);
    // Save and end.
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(main->Label2[5]->text().isEmpty());  // the drawing's name goes with it
    EXPECT_FALSE(SakuzWindow());
    EXPECT_FALSE(PaletteWindow());
    EXPECT_EQ(decoded(".K5", "5"), kept);
    // The floor's extents in the header take in the plan plotted under the
    // equipment (walls 0 .. 4800 x 0 .. 3600), so the layout sheet's box is
    // the size of the plotted drawing, not of the few symbols.
    {
        const QByteArray k5 = testing_support::ReadAll(tp.dataPath() + "SAMPLE.K5");
        ASSERT_GE(k5.size(), 256);
        auto word = [&](int w) { return int(qFromLittleEndian<qint16>(k5.constData() + 2 * w)); };
        EXPECT_LE(word(10), 0);
        EXPECT_GE(word(11), 4800);
        EXPECT_LE(word(12), 0);
        EXPECT_GE(word(13), 3600);
    }
    // Opened again: the same records.
    main->StartKind(5);
    EXPECT_EQ(records(1), kept);
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(EquipmentFiles, PlumbingPlanEnteredSavedAndReopened) {
    main->StartKind(6);
    ASSERT_TRUE(PaletteWindow());
    EXPECT_EQ(main->Label2[5]->text(), " 1階 給排水設備");
    SnapPitch = 6;
    click(10, 10);  // 給水口
    click(10, 10);  // and again on the point
    PaletteWindow()->Combo1->setListIndex(3);  // 汚水桝
    EXPECT_EQ(StructToolCode.code, 3);
    click(1.25, 50);
    option(1);  // 給水管, one module from right to left
    click(96, 0);
    click(0, 0);
    option(2);  // 給湯管, three of 232 tenths
    for (int i = 0; i < 3; ++i) {
        click(0, 20 + 10 * i);
        click(23.2, 20 + 10 * i);
    }
    // The floor above and back.
    main->Vmenu_Click(7);
    EXPECT_EQ(CurrentFloor, 2);
    EXPECT_EQ(main->Label2[5]->text(), " 2階 給排水設備");
    option(3);  // 排水管 on floor 2, vertical from below
    click(0, 96);
    click(0, 0);
    main->Vmenu_Click(8);
    EXPECT_EQ(CurrentFloor, 1);
    main->Emenu1_Click();
    EXPECT_EQ(workTxt(), (QStringList{"給 水 口|1|ケ所", "排 水 口|0|ケ所", "雑 排 桝|0|ケ所", "汚 水 桝|1|ケ所",
                                      "給 水 管（水平距離）|1.8|ｍ", "給 湯 管（水平距離）|1.2|ｍ",
                                      "雑排水管（水平距離）|1.8|ｍ", "汚 水 管（水平距離）|0|ｍ"}));
    const QStringList kept = records(1) + records(2);
    EXPECT_EQ(kept, (QStringList{"1 100 100 0 0 1", "1 12 500 0 0 4", "1 0 0 960 0 6", "1 0 200 232 200 7",
                                 "1 0 300 232 300 7", "1 0 400 232 400 7", "2 0 0 0 960 8"}));
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    EXPECT_EQ(decoded(".K6", "6"), kept);
    main->StartKind(6);
    EXPECT_EQ(records(1) + records(2), kept);
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_TRUE(errors.isEmpty());
}

// The equipment plans of the house a new user entered (HOUSE1, two floors,
// module 1820), drawn symbol by symbol, saved through "保存して作図終了" and
// counted by the quantity take-off, which reads only the saved header.
class HandEnteredEquipment : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override { StartOnHandEnteredHouse(InstallEquipmentPlans); }
    void saveAndEnd() {
        boxes.answer(platform::MsgResult::OK);
        main->Fmenu12_Click();
        ASSERT_EQ(StructDrawState, 99);
        ASSERT_FALSE(SakuzWindow());
    }
    // Slots 1-11 of the header as the take-off finds them (bytes 70 on).
    std::vector<int> headerTotals(const char* ext) const {
        const QByteArray file = testing_support::ReadAll(tp.dataPath() + "HOUSE1" + ext);
        std::vector<int> out;
        for (int k = 1; k <= 11; ++k) out.push_back(file.size() >= 256 ? qFromLittleEndian<qint16>(file.constData() + 68 + 2 * k) : -1);
        return out;
    }
    // The take-off's electrical and plumbing rows, "kind name quantity unit".
    static QStringList takeoffRows() {
        KozoRun run;
        KozoSetup(run);
        SetubiCount(run);
        QStringList out;
        for (const ListRow& r : ReadListRows(run.rows.lines().bytes()))
            out << r.kind + u' ' + r.name + u' ' + r.quantity + u' ' + r.unit;
        return out;
    }
};

TEST_F(HandEnteredEquipment, ElectricalSaveCarriesTheSymbolCountsToTheTakeoff) {
    main->StartKind(5);
    ASSERT_TRUE(PaletteWindow());
    SnapPitch = 6;
    option(1);  // three outlets, each on a wall point and then beside it
    for (int i = 0; i < 3; ++i) {
        click(100 + 50 * i, 20);
        click(100 + 50 * i, 60);
    }
    click(100, 20);  // the first outlet placed again on its point: the save keeps one
    click(100, 60);
    option(2);  // two switches
    click(300, 20);
    click(300, 60);
    option(3);  // a ceiling light
    click(200, 200);
    option(0);  // the distribution board
    click(20, 300);
    option(8);  // a line: no count
    click(0, 400);
    click(96, 400);
    main->Vmenu_Click(7);  // floor 2: one more outlet
    ASSERT_EQ(CurrentFloor, 2);
    option(1);
    click(120, 20);
    click(160, 20);
    saveAndEnd();
    // 4 outlets, 2 switches, 1 ceiling light, 1 board (kind 9); nothing else.
    EXPECT_EQ(headerTotals(".K5"), (std::vector<int>{4, 2, 1, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(takeoffRows(), (QStringList{"8 コンセント 4 箇所", "8 スイッチ 2 箇所", "8 天井照明 1 箇所", "8 分電盤 1 箇所"}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HandEnteredEquipment, PlumbingSaveCarriesFixturesAndPipeLengthsToTheTakeoff) {
    main->StartKind(6);
    ASSERT_TRUE(PaletteWindow());
    SnapPitch = 6;
    click(10, 10);  // 給水口 twice on one point: the save keeps one
    click(10, 10);
    click(30, 10);  // and a second one
    PaletteWindow()->Combo1->setListIndex(1);  // 排水口
    click(50, 10);
    PaletteWindow()->Combo1->setListIndex(3);  // 汚水桝
    click(70, 10);
    option(1);  // 給水管, one module: 960 x 1820 / 96000 = 18.2 -> 18 tenths
    click(0, 100);
    click(96, 100);
    option(2);  // 給湯管, diagonal 720 x 960 tenths = 1200: 22.75 -> 23
    click(0, 120);
    click(72, 216);
    option(3);  // 排水管, three of 232 tenths: 4.398 -> 4 each, 12
    for (int i = 0; i < 3; ++i) {
        click(0, 240 + 10 * i);
        click(23.2, 240 + 10 * i);
    }
    main->Vmenu_Click(7);  // 汚水管 on floor 2, two modules: 36.4 -> 36
    ASSERT_EQ(CurrentFloor, 2);
    option(4);
    click(0, 0);
    click(0, 192);
    saveAndEnd();
    EXPECT_EQ(headerTotals(".K6"), (std::vector<int>{2, 1, 0, 1, 0, 18, 23, 12, 36, 0, 0}));
    EXPECT_EQ(takeoffRows(), (QStringList{"9 給水口 2 箇所", "9 排水口 1 箇所", "9 汚水桝 1 個", "9 給水管（水平距離) 1.8 ｍ",
                                          "9 給湯管（水平距離） 2.3 ｍ", "9 雑排水管（水平距離） 1.2 ｍ",
                                          "9 汚水管（水平距離） 3.6 ｍ"}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HandEnteredEquipment, PipeTotalPastSixteenBitsKeepsThePlanOpenUnsaved) {
    main->StartKind(6);
    ASSERT_TRUE(PaletteWindow());
    // 90 supply pipes of 20000 tenths, 379 tenths of a metre each: 34110 in all.
    for (int i = 1; i <= 90; ++i) {
        const int v[5] = {0, 10 * i, 20000, 10 * i, 6};
        for (int k = 1; k <= 5; ++k) EquipmentTable(1, k, i) = int16_t(v[k - 1]);
    }
    EquipmentCount(1) = 91;
    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();  // the error box is left
    EXPECT_EQ(errors, QList<int>{6});
    EXPECT_EQ(StructDrawState, 6);
    EXPECT_TRUE(SakuzWindow());
    EXPECT_EQ(EquipmentCount(1), 91);
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "HOUSE1.K6"));
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
}

}  // namespace
