// The take-off on the house a new user entered by hand (HOUSE1: walls drawn
// through their openings, plain columns, two floors under a plan whose floor
// count setting is 3), after its six structural drawings were generated and
// saved, with the shipped master data. The specification file is read back
// byte by byte and the rows of the structural counts are checked against
// values worked by hand from the saved drawing headers and elements.
#include "base/bytes.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/ui/code_combo.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/roof_framing/koya.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/takeoff/takeoff_windows.h"
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <cstdio>

using namespace structure;

namespace {

class HandEnteredHouseTakeoff : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))));
        StartOnHandEnteredHouse([] {
            InstallFoundationPlan();
            InstallSillPlan();
            InstallColumnPlan();
            InstallRoofFramingPlan();
            InstallEquipmentPlans();
            InstallTakeoff();
        });
    }
    void saveAndEnd() {
        boxes.answer(platform::MsgResult::OK);
        main->Fmenu12_Click();
        ASSERT_EQ(StructDrawState, 99);
    }
};

TEST_F(HandEnteredHouseTakeoff, SpecificationAndStructuralRowsWorkedByHand) {
    // The floor areas the user measured with 面積算出: 44.123 and 19.87 m2.
    {
        const QString m1 = tp.dataPath() + "HOUSE1.M1";
        QByteArray plan = testing_support::ReadAll(m1);
        for (auto [word, value] : {std::pair{27, 44}, {36, 123}, {28, 19}, {37, 870}}) base::PutI16(plan, 2 * word, int16_t(value));
        testing_support::WriteAll(m1, plan);
    }
    for (int kind = 1; kind <= 4; ++kind) {
        main->StartKind(kind);
        ASSERT_EQ(StructDrawState, kind);
        ASSERT_NO_FATAL_FAILURE(saveAndEnd());
    }
    main->StartKind(5);  // three outlets, two switches, a ceiling light, the board
    SnapPitch = 6;
    option(1);
    for (int i = 0; i < 3; ++i) {
        click(100 + 50 * i, 20);
        click(100 + 50 * i, 60);
    }
    option(2);
    click(300, 20);
    click(300, 60);
    option(3);
    click(200, 200);
    option(0);
    click(20, 300);
    option(4);  // a wall light, a chime, two telephones, three televisions
    click(400, 20);
    click(400, 60);
    option(5);
    click(400, 200);
    option(6);
    for (int x : {450, 500}) click(x, 200);
    option(7);
    for (int x : {450, 500, 550}) click(x, 300);
    ASSERT_NO_FATAL_FAILURE(saveAndEnd());
    main->StartKind(6);  // supply, drain and trap points, one pipe of each kind
    SnapPitch = 6;
    click(10, 10);
    click(30, 10);
    PaletteWindow()->Combo1->setListIndex(1);
    click(50, 10);
    PaletteWindow()->Combo1->setListIndex(3);
    click(70, 10);
    PaletteWindow()->Combo1->setListIndex(2);  // two grey-water traps
    click(90, 10);
    click(110, 10);
    option(1);
    click(0, 100);
    click(96, 100);
    option(2);  // hot water, 720 x 960 tenths: 22.75 -> 23
    click(0, 120);
    click(72, 216);
    option(3);
    click(0, 240);
    click(23.2, 240);
    option(4);  // soil, two modules: 36.4 -> 36
    click(200, 300);
    click(200, 492);
    ASSERT_NO_FATAL_FAILURE(saveAndEnd());
    const QString data = tp.dataPath();

    dialogs.onShow([](QDialog& d) { static_cast<ForkYGsu&>(d).Command1->click(); });  // the defaults
    dialogs.onShow([](QDialog& d) { d.reject(); });
    main->Fmenu21_Click();
    EXPECT_TRUE(errors.isEmpty());

    // The specification file: exterior codes (破風 is entry 3 of the shipped
    // members; 犬走り and 白蟻工事 有り, no insulation), wood codes (柱 entry 1,
    // 鴨居 and 敷居 17, 廻り縁 3, 通し柱 2 raised to grade position 4), the
    // rooms of three floors: five on floor 1, two on floor 2, none on floor 3.
    const QByteArray s1 = testing_support::ReadAll(data + "HOUSE1.S1");
    ASSERT_EQ(s1.size(), 24 * 256);
    EXPECT_EQ(s1.left(512), QByteArray(512, ' '));
    std::vector<int> exterior, wood, index;
    for (int n = 1; n <= 20; ++n) exterior.push_back(base::GetI16(s1, 256 * (2 + (n - 1) / 4) + 62 * ((n - 1) % 4) + 34));
    for (int n = 1; n <= 18; ++n) wood.push_back(base::GetI16(s1, 256 * (7 + (n - 1) / 6) + 40 * ((n - 1) % 6) + 36));
    for (int f = 1; f <= 5; ++f) index.push_back(base::GetI16(s1, 256 * 20 + 2 * (f - 1)));
    EXPECT_EQ(exterior, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 2, 2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(wood, (std::vector<int>{15, 4, 29, 18, 18, 4, 4, 15, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(index, (std::vector<int>{2, 3, 4, 0, 0}));
    EXPECT_EQ(base::FromSjis(s1.mid(256 * 2 + 62 * 2, 32)).trimmed(), QString());
    EXPECT_EQ(base::FromSjis(s1.mid(256 * 3 + 62 * 3, 32)).trimmed(), QStringLiteral("瓦"));  // item 8
    EXPECT_EQ(base::FromSjis(s1.mid(256 * 4, 32)).trimmed(), QStringLiteral("杉"));          // item 9, 破風
    EXPECT_EQ(base::FromSjis(s1.mid(256 * 7, 36)), QStringLiteral("桧          一等                    "));
    for (int r = 11; r <= 20; ++r)
        for (int g = 0; g < 6; ++g) EXPECT_EQ(s1.mid(256 * (r - 1) + 40 * g + 32, 4), QByteArray(4, '\0')) << r;
    const auto roomSlots = [&](int record) {
        QStringList out;
        for (int s = 0; s < 10; ++s) {
            const int at = 256 * (record - 1) + 24 * s;
            if (base::GetI16(s1, at + 8) == 0) continue;
            QStringList v;
            for (int k = 0; k < 12; ++k) v << QString::number(base::GetI16(s1, at + 2 * k));
            out << v.join(' ');
        }
        return out;
    };
    EXPECT_EQ(roomSlots(22), (QStringList{"-1120 1350 800 2790 2 1 1 1 2400 0 0 0", "800 1350 2720 4230 3 1 1 1 2400 0 0 0",
                                      "-1120 2790 -160 4230 9 1 1 1 2400 0 0 0", "320 2790 800 4230 5 1 1 1 2400 0 0 0",
                                      "-160 2790 320 4230 12 1 1 1 2400 0 0 0"}));
    EXPECT_EQ(roomSlots(23), (QStringList{"-1120 1350 800 2790 3 1 1 1 2400 0 0 0", "-1120 2790 800 4230 3 1 1 1 2400 0 0 0"}));
    EXPECT_EQ(s1.mid(256 * 23), QByteArray(256, '\0'));

    // The final list's rows of the structural counts.
    QStringList lines = base::FromSjis(testing_support::ReadAll(data + "HOUSE1.S2")).split("\r\n", Qt::SkipEmptyParts);
    const QStringList structural = lines.filter(QRegularExpression("^[0689],"));
    // The rooms' wall rows (module 1820, 2.4 m), the walls drawn through
    // their openings walked once, an opening never set taken off as the
    // default window 1.787 m high (0.013 m less than one set at 1800): 和室
    // 6720 units = 12.74 m x 2.4 = 30.576, less the windows 1.82 x 1.8 +
    // 0.91 x 1.8 + 0.91 x 1.787 (never set) = 6.54017 -> 24.03; 洋室 9600 =
    // 43.68 less 4 openings 8.19 - 0.91 x 0.013 (that one never set) ->
    // 35.5; 浴室 4800 = 21.84 - 1.638 -> 20.2; 玄関 3840 = 17.472 - 2 x 1.638
    // -> 14.19; 階段室 3840, no opening -> 17.47; floor 2, its windows never
    // set: 6720 less (1.82 + 0.91) x 1.787 = 4.87851 -> 25.69, and less 1.82
    // x 1.787 = 3.25234 -> 27.32 (1.8 m for them gave 24.02, 35.49, 25.66
    // and 27.3).
    EXPECT_EQ(lines.filter(QRegularExpression("^1,\".*壁\"")).join(u'\n').toStdString(),
              QStringList({"1,\"和室 (1階)壁\",\"\",\"\",24.03,\"㎡\"", "1,\"洋室 (1階)壁\",\"\",\"\",35.5,\"㎡\"",
                           "1,\"浴室 (1階)壁\",\"\",\"\",20.2,\"㎡\"", "1,\"玄関 (1階)壁\",\"\",\"\",14.19,\"㎡\"",
                           "1,\"階段室 (1階)壁\",\"\",\"\",17.47,\"㎡\"", "1,\"洋室 (2階)壁\",\"\",\"\",25.69,\"㎡\"",
                           "1,\"洋室 (2階)壁\",\"\",\"\",27.32,\"㎡\""})
                  .join(u'\n')
                  .toStdString());
    // A = 44.123 + 19.87 + 0 (floors 1-3) = 63.993, cut to 63.99; floor 1
    // cut to tenths 44.1. Foundation header: footing 382 (the walls' footings
    // open under the two doorways; the sliding opening never set is a window
    // and the footing runs on under it), post stones 210.
    const QStringList site = {
        "0,\"残土処理\",\"\",\"\",44.1,\"㎡\"", "0,\"仮設電気\",\"\",\"\",1,\"式\"", "0,\"仮設水道\",\"\",\"\",1,\"式\"",
        "0,\"養生\",\"\",\"\",63.99,\"㎡\"", "0,\"美装\",\"\",\"\",63.99,\"㎡\"", "0,\"現場清掃費\",\"\",\"\",63.99,\"㎡\"",
        "0,\"内部足場\",\"\",\"\",63.99,\"㎡\"", "0,\"防蟻処理\",\"\",\"\",63.99,\"㎡\"", "0,\"大工手間\",\"\",\"\",63.99,\"㎡\"",
        "0,\"釘・金物・接着剤費\",\"\",\"\",63.99,\"㎡\"", "6,\"布基礎\",\"\",\"\",38.2,\"ｍ\"", "6,\"束石\",\"\",\"\",21,\"個\"",
        "6,\"整地\",\"\",\"\",44.1,\"㎡\"",
        // Electrical header slots 3, 2, 1, 1, 0, 2, 3, 1, 1 (telephones and
        // televisions as conduits, slot 5 never); plumbing 2, 1, 2, 1, 0, 18,
        // 23, 4, 36 (pipes in tenths of a metre).
        "8,\"コンセント\",\"\",\"\",3,\"箇所\"", "8,\"スイッチ\",\"\",\"\",2,\"箇所\"", "8,\"天井照明\",\"\",\"\",1,\"箇所\"",
        "8,\"壁照明\",\"\",\"\",1,\"箇所\"", "8,\"電話配管\",\"\",\"\",2,\"箇所\"", "8,\"ＴＶ配管\",\"\",\"\",3,\"箇所\"",
        "8,\"チャイム\",\"\",\"\",1,\"箇所\"", "8,\"分電盤\",\"\",\"\",1,\"箇所\"", "9,\"給水口\",\"\",\"\",2,\"箇所\"",
        "9,\"排水口\",\"\",\"\",1,\"箇所\"", "9,\"雑排桝\",\"\",\"\",2,\"個\"", "9,\"汚水桝\",\"\",\"\",1,\"個\"",
        "9,\"給水管（水平距離)\",\"\",\"\",1.8,\"ｍ\"", "9,\"給湯管（水平距離）\",\"\",\"\",2.3,\"ｍ\"",
        "9,\"雑排水管（水平距離）\",\"\",\"\",.4,\"ｍ\"", "9,\"汚水管（水平距離）\",\"\",\"\",3.6,\"ｍ\""};
    EXPECT_EQ(structural.join(u'\n').toStdString(), site.join(u'\n').toStdString());
    // Wood: the sill header (long/short pieces x 10) 60/20 sills (the south
    // wall's sill stopping at the entrance door), 0/70
    // sleepers, 10/10 floor posts, first-floor joists 210/20 western and
    // 0/90 Japanese, cut by the sill plan to 桧's 6 and 4 m (joists 杉 4 and 3
    // m); 21 post stones: 28 m of ties in 4 m stock, 7. Columns of the saved
    // plan: 11 code 2 and 2 code 3 on floor 1, 6 code 2 on floor 2, species
    // class 1 (杉), the member "柱" of the master data (the plan was made
    // before this first take-off wrote the ".S1", whose wood item 2 is the
    // same member). Beams without depth: 69.16 m counted once per stretch,
    // 69 x 1.2 / 4 = 20.7, 21; upper western joists 26 short pieces.
    const QStringList timber = {
        "7,\"土台:桧     \",\"一等   \",\"105×105× 6\",6,\"本\"", "7,\"土台:桧     \",\"一等   \",\"105×105× 4\",2,\"本\"",
        "7,\"大引:桧     \",\"一等   \",\" 90× 90× 4\",7,\"本\"", "7,\"床束:桧     \",\"一等   \",\" 90× 90× 6\",1,\"本\"",
        "7,\"床束:桧     \",\"一等   \",\" 90× 90× 4\",1,\"本\"", "7,\"根がらみ:桧     \",\"一等   \",\" 12× 90× 4\",7,\"本\"",
        "7,\"1階 ３ｍ柱3.5寸:杉 \",\"一等\",\"105×105× 3\",11,\"本\"",
        "7,\"1階 ３ｍ柱3.5寸:杉 \",\"一方無地\",\"105×105× 3\",2,\"本\"",
        "7,\"2階 ３ｍ柱3.5寸:杉 \",\"一等\",\"105×105× 3\",6,\"本\"",
        "7,\"桁梁:米松    \",\"一等   \",\"105×180× 4   \",21,\"本\"",
        "7,\"洋根太（１階）:杉     \",\"一等   \",\" 45× 45× 4\",21,\"本\"",
        "7,\"洋根太（１階）:杉     \",\"一等   \",\" 45× 45× 3\",2,\"本\"",
        "7,\"和根太（１階）:杉     \",\"一等   \",\" 45× 45× 3\",9,\"本\"",
        "7,\"洋根太（上階）:米松    \",\"一等   \",\" 45×105× 3\",26,\"本\""};
    const QStringList wood7 = lines.filter(QRegularExpression("^7,"));
    EXPECT_EQ(wood7.mid(0, timber.size()).join(u'\n').toStdString(), timber.join(u'\n').toStdString());

    // The roof and exterior rows, worked from the user's roof plan: the
    // one-floor wing's hip roof over 3.64 x 5.46 m with no overhang, its
    // west face against the upper floor's wall, and the upper block's hip
    // over 4.55 x 6.37 m, both at 4/10 (slope factor 1.077): 21.41 + 31.22
    // = 52.6 m2. Ridges 2 x 1.82 m; hips 4 x 3.344 + 4 x 2.675 = 24.07 m.
    // Eaves in plan 3.64 + 3.64 + 5.46 + 2 x 4.55 + 2 x 6.37 = 34.58 m, cut
    // one by one (3.64 -> one 4 m; 5.46 + 0.2 -> two 3 m; 4.55 + 0.2 -> 4 m
    // and 1 m; 6.37 + 0.2 -> 4 m and 3 m), the two 1 m re-cut into one 2 m;
    // the abutment 5.46 m -> two 3 m. The soffit is the roofs' plan outside
    // the walls: none under the wing's roof, whose eaves lie on its walls;
    // the upper block's hip, 455 mm beyond its walls all round, 4.55 x 6.37
    // less 3.64 x 5.46 = 9.1091 m² (its eaves times 455 mm, 9.937, would
    // count each corner twice). Perimeter 25.48 m
    // -> 25.4 x 0.5 m skirting; apron 25.4 - 3. No insulation chosen.
    const QStringList roof = {
        "7,\"棟木:米松    \",\"一等   \",\"105×180× 4\",1,\"本\"",
        "7,\"隅木:米松    \",\"一等   \",\"105×105× 4\",4,\"本\"",
        "7,\"隅木:米松    \",\"一等   \",\"105×105× 3\",4,\"本\"",
        "7,\"屋根面積\",\"\",\"\",52.6,\"㎡\"",
        "7,\"隅棟\",\"\",\"\",24,\"ｍ\"",
        "7,\"棟瓦\",\"\",\"\",3.6,\"ｍ\"",
        "7,\"鼻隠し:杉     \",\"上小節  \",\" 24×180× 4\",6,\"本\"",
        "7,\"鼻隠し:杉     \",\"上小節  \",\" 24×180× 3\",4,\"本\"",
        "7,\"鼻隠し:杉     \",\"上小節  \",\" 24×180× 2\",1,\"本\"",
        "7,\"広小舞:杉     \",\"上小節  \",\" 21× 90× 4\",6,\"本\"",
        "7,\"広小舞:杉     \",\"上小節  \",\" 21× 90× 3\",4,\"本\"",
        "7,\"広小舞:杉     \",\"上小節  \",\" 21× 90× 2\",1,\"本\"",
        "7,\"雨切ぬき:杉     \",\"一等   \",\" 15× 90× 3\",2,\"本\"",
        "7,\"壁のし瓦\",\"\",\"\",5.4,\"ｍ\"",
        "7,\"水切板金\",\"\",\"\",5.4,\"ｍ\"",
        "7,\"軒天\",\"\",\"\",9.1,\"㎡\"",
        "7,\"軒樋\",\"\",\"\",34.5,\"ｍ\"",
        "7,\"基礎巾木\",\"\",\"\",12.7,\"㎡\"",
        "7,\"犬走り\",\"\",\"\",22.4,\"ｍ\""};
    const QStringList roofRows = wood7.filter(QRegularExpression(
        "^7,\"(棟木|隅木|屋根面積|隅棟|棟瓦|谷板金|鼻隠し|破風板|広小舞|昇り淀|雨切ぬき|壁のし瓦|水切板金|軒天|軒樋|基礎巾木|犬走り)"));
    EXPECT_EQ(roofRows.join(u'\n').toStdString(), roof.join(u'\n').toStdString());
    EXPECT_TRUE(wood7.contains("7,\"リシン吹付\",\"\",\"\",63.99,\"㎡\"")) << wood7.join(u'\n').toStdString();
    EXPECT_TRUE(wood7.filter("断熱材").isEmpty());
    // The exterior wall rows from the roof data's net wall area: every wall
    // stretch measured once up to the eaves or the roof face over it, the
    // walls drawn through their openings included (119.43 m² gross, worked
    // in the roof data's own tests), less the 14 m² of openings; no separate
    // wall parts, no eaves underside (item 6 is 1) and no insulation.
    EXPECT_EQ(lines.filter(QRegularExpression("^7,\"外壁")).join(u'\n').toStdString(),
              QStringList({"7,\"外壁面積\",\"\",\"\",105.4,\"㎡\"", "7,\"外壁材\",\"\",\"\",105.4,\"㎡\""})
                  .join(u'\n')
                  .toStdString());
    EXPECT_TRUE(lines.filter(QStringLiteral("断熱材")).isEmpty());
    // The opening trims (kind 5) from the openings as the user set them:
    // plain openings (no fitting) 91 cm in class 1 twice (the bath door and
    // floor 2's east window), 91 cm in class 2 once (the 和室's door to the
    // 洋室), 182 cm in class 1 twice (floor 2's north and south windows);
    // fitted ones (one stool each, 1800 mm high) 182 cm in classes 2 and 5
    // and 91 cm twice in each. 91 cm pieces take a 100 cm stick each, 182 cm
    // pieces a 200 cm stick each: per head-jamb class and per stool class
    // the 200 cm sticks first, then the 100 cm ones; the sills all classes
    // together. Casings for the class-5 openings: 182 + 2 x 91 cm across and
    // three jambs of 360 cm (2 x 1800 mm), each a 400 cm stick. Sections from
    // the shipped members with item 13 at 1: 鴨居 and 窓台 height x width, 敷居
    // too; the casing width x height.
    const QStringList trims = {
        "5,\"鴨居:桧     \",\"上小節  \",\" 40×105× 2\",2,\"本\"", "5,\"鴨居:桧     \",\"上小節  \",\" 40×105× 1\",2,\"本\"",
        "5,\"鴨居:桧     \",\"上小節  \",\" 40×105× 1\",1,\"本\"", "5,\"窓台:杉     \",\"一等   \",\" 30×105× 2\",1,\"本\"",
        "5,\"窓台:杉     \",\"一等   \",\" 30×105× 1\",2,\"本\"", "5,\"窓台:杉     \",\"一等   \",\" 30×105× 2\",1,\"本\"",
        "5,\"窓台:杉     \",\"一等   \",\" 30×105× 1\",2,\"本\"", "5,\"敷居:桧     \",\"上小節  \",\" 45×105× 2\",2,\"本\"",
        "5,\"敷居:桧     \",\"上小節  \",\" 45×105× 1\",3,\"本\"", "5,\"窓額縁:集成材   \",\"一等   \",\" 21×120× 4\",3,\"本\"",
        "5,\"窓額縁:集成材   \",\"一等   \",\" 21×120× 2\",1,\"本\"", "5,\"窓額縁:集成材   \",\"一等   \",\" 21×120× 1\",2,\"本\""};
    EXPECT_EQ(lines.filter(QRegularExpression("^5,\"(鴨居|窓台|敷居|吊束|窓額縁)")).join(u'\n').toStdString(),
              trims.join(u'\n').toStdString());
    EXPECT_FALSE(QFile::exists(data + "HOUSE1.SS"));
}

}  // namespace
