// The column plan generated from the house a new user entered by hand in the
// design program (project "HOUSE1": plain columns stored with fields 6 and 7
// zero, walls drawn through their openings, a one-floor wing), one column
// deleted and one made a through column, listed and saved. The records, the
// file's header and the list rows are worked by hand from the plan; an
// independent reader recounts the saved file.
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "structure/columns/hasira.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <cstring>

using namespace structure;

namespace {

class ColumnHouse : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override { StartOnHandEnteredHouse([] { InstallColumnPlan(); }); }
    static QStringList Records(int f) {
        QStringList out;
        for (int r = 1; r < ColumnCount(f); ++r) {
            QStringList v;
            for (int k = 1; k <= 5; ++k) v << QString::number(ColumnTable(f, k, r));
            out << v.join(' ');
        }
        return out;
    }
    static void Command(int tool, int x, int y) {
        PickCursor.x = x / 10.0f;
        PickCursor.y = y / 10.0f;
        StructToolCode.code = static_cast<int16_t>(tool);
        HasiraCmd();
    }
};

// tools/projgen's full house "FULL01" with the shipped master data.
class ColumnFullHouse : public ColumnHouse {
protected:
    void SetUp() override {
        Hooks() = StructHooks{};
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name),
                                    tp.file(QLatin1String(name))));
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")),
                                 tp.dataPath());
        main.reset(KozoMain({tp.dataPath() + "FULL01"}));
        ASSERT_TRUE(main);
        InstallDrawingWindow();
        InstallColumnPlan();
    }
};

std::vector<int16_t> Words(const QString& path, int from, int count) {
    const QByteArray d = testing_support::ReadAll(path);
    std::vector<int16_t> out;
    for (int w = from; w < from + count; ++w) {
        int16_t v = 0;
        if (2 * w + 2 <= d.size()) std::memcpy(&v, d.constData() + 2 * w, 2);
        out.push_back(v);
    }
    return out;
}

}  // namespace

// Floor 1: posts at every wall junction and at x = 1760 on the wing's south
// wall; only the 和室 (-1120, 1350)-(800, 2790) qualifies, so the posts at
// x = -160 and x = 320 inside its south wall show one face (一方無地) and its
// corners none; the sliding doors whose field 7 is 0 end at no post. Floor 2
// has no 和室: six 一等柱.
TEST_F(ColumnHouse, GeneratedEditedListedAndSaved) {
    main->StartKind(3);
    ASSERT_EQ(StructDrawState, 3);
    const int floors = ProjectSettings(9);
    EXPECT_EQ(Records(1), (QStringList{"-1120 1350 2 1 1", "2720 1350 2 1 1", "2720 4230 2 1 1", "-1120 4230 2 1 1",
                                       "800 1350 2 1 1", "-1120 2790 2 1 1", "-160 2790 3 1 1", "-160 4230 2 1 1",
                                       "320 2790 3 1 1", "320 4230 2 1 1", "800 2790 2 1 1", "800 4230 2 1 1",
                                       "1760 4230 2 1 1"}));
    EXPECT_EQ(Records(2), (QStringList{"-1120 1350 2 1 1", "800 1350 2 1 1", "800 4230 2 1 1", "-1120 4230 2 1 1",
                                       "-1120 2790 2 1 1", "800 2790 2 1 1"}));
    for (int f = 3; f <= floors; ++f) EXPECT_EQ(ColumnCount(f), 1) << f;

    // The wing's middle post deleted (its slot stays, kind 0); the corner
    // post at (-1120, 1350) made a through column with its floor-2 partner.
    CurrentFloor = 1;
    Command(14, 1760, 4230);
    Command(9, -1120, 1350);
    EXPECT_EQ(Records(1).value(12), "1760 4230 0 1 1");
    EXPECT_EQ(Records(1).value(0), "-1120 1350 102 1 1");
    EXPECT_EQ(Records(2).value(0), "-1120 1350 102 1 1");

    StructToolCode.code = 18;
    HasiraCmd();
    const QString name = StructStringTable(2).left(5);
    const QString list = base::FromSjis(testing_support::ReadAll(QuantityListPath()));
    const QString w = base::ToFullWidth(name);
    EXPECT_EQ(list, QStringLiteral("\"1階 %1 ３ｍ柱  3.5寸 一 等 柱\",9,\"本\"\r\n"
                                   "\"1階 %1 ３ｍ柱  3.5寸 一方無地\",2,\"本\"\r\n"
                                   "\"1階 %1 通し柱  3.5寸 一 等 柱\",1,\"本\"\r\n"
                                   "\"2階 %1 ３ｍ柱  3.5寸 一 等 柱\",5,\"本\"\r\n")
                        .arg(w))
        << list.toStdString();

    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    ASSERT_EQ(StructDrawState, 99);
    const QString k3 = tp.dataPath() + "HOUSE1.K3";
    // Floor 1 keeps 12 present columns, floor 2 six, each one record; the
    // floors above hold an all-zero record each.
    std::vector<int16_t> header = {2, 3, 4, 0, 0, 10, 1820};
    for (int f = 4; f <= floors; ++f) header[f - 1] = static_cast<int16_t>(f + 1);
    EXPECT_EQ(Words(k3, 0, 7), header);
    EXPECT_EQ(Words(k3, 10, 4), (std::vector<int16_t>{-1120, 2720, 1350, 4230}));
    EXPECT_EQ(Words(k3, 15, 4), (std::vector<int16_t>{-1120, 800, 1350, 4230}));
    EXPECT_EQ(Words(k3, 20, 4), (std::vector<int16_t>{0, 0, 0, 0}));
    // Floor 1's block: the 12 present columns packed without the deleted slot.
    EXPECT_EQ(Words(k3, 128 + 5 * 11, 5), (std::vector<int16_t>{800, 4230, 2, 1, 1}));
    EXPECT_EQ(Words(k3, 128 + 5 * 12, 5), (std::vector<int16_t>{0, 0, 0, 0, 0}));

    QStringList args{testing_support::SourceFile(QStringLiteral("structure/columns/tests/check_k3.py")), k3,
                     QString::number(floors)};
    for (int k = 2; k <= 11; ++k) args << base::ToFullWidth(StructStringTable(k));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), args);
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QString theirs = QString::fromUtf8(py.readAllStandardOutput());
    theirs.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(list, theirs);
    EXPECT_TRUE(errors.isEmpty());
}

// Floor 1 of FULL01: the plain columns at (960, 960) and (1920, 0) stand on
// no edge of its 和室, 床間, 広縁 or 仏間 and at no end of a marked opening:
// 一等柱; the half columns (vertical at (2880, 2880), horizontal at
// (3360, 2880)) give kinds 8 and 7; the H-section, hollow, round and
// concrete columns give none. Floor 2 has no columns. The classes are the
// master data's: with no ".S1" yet, the member "柱" of "ZAISET.K" (record 2
// byte 168) holds 1, species class 1 (杉), the species a take-off writes
// into the ".S1" for the columns (its sill brace at record 1 byte 84, 29,
// 米松, is no column's).
TEST_F(ColumnFullHouse, GeneratedListedSavedAndReopened) {
    main->StartKind(3);
    ASSERT_EQ(StructDrawState, 3);
    ASSERT_EQ(ProjectSettings(9), 2);
    EXPECT_EQ(Records(1), (QStringList{"960 960 2 1 1", "1920 0 2 1 1", "2880 2880 8 1 1", "3360 2880 7 1 1"}));
    EXPECT_EQ(ColumnCount(2), 1);

    // A through column with no column above is refused; (960, 960) becomes a
    // 4 m column.
    CurrentFloor = 1;
    Command(9, 1920, 960);
    Command(11, 960, 960);
    EXPECT_EQ(Records(1), (QStringList{"960 960 202 1 1", "1920 0 2 1 1", "2880 2880 8 1 1", "3360 2880 7 1 1"}));
    EXPECT_EQ(ColumnCount(2), 1);

    StructToolCode.code = 18;
    HasiraCmd();
    const QString list = base::FromSjis(testing_support::ReadAll(QuantityListPath()));
    EXPECT_EQ(list, QStringLiteral("\"1階 杉　　　　 ３ｍ柱  3.5寸 一 等 柱\",1,\"本\"\r\n"
                                   "\"1階 杉　　　　 ３ｍ柱 半　柱 一等並柱\",2,\"本\"\r\n"
                                   "\"1階 杉　　　　 ４ｍ柱  3.5寸 一 等 柱\",1,\"本\"\r\n"))
        << list.toStdString();

    boxes.answer(platform::MsgResult::OK);
    main->Fmenu12_Click();
    ASSERT_EQ(StructDrawState, 99);
    const QString k3 = tp.dataPath() + "FULL01.K3";
    EXPECT_EQ(Words(k3, 0, 7), (std::vector<int16_t>{2, 3, 0, 0, 0, 10, 1820}));
    EXPECT_EQ(Words(k3, 10, 4), (std::vector<int16_t>{960, 3360, 0, 2880}));
    EXPECT_EQ(Words(k3, 15, 4), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(Words(k3, 128, 20), (std::vector<int16_t>{960, 960, 202, 1, 1, 1920, 0, 2, 1, 1, 2880, 2880, 8, 1, 1,
                                                         3360, 2880, 7, 1, 1}));

    // Opened again as stored, the same records.
    boxes.answer(platform::MsgResult::No);  // 新規作成しますか？
    main->StartKind(3);
    ASSERT_EQ(StructDrawState, 3);
    EXPECT_EQ(Records(1), (QStringList{"960 960 202 1 1", "1920 0 2 1 1", "2880 2880 8 1 1", "3360 2880 7 1 1"}));
    EXPECT_EQ(ColumnCount(2), 1);
    EXPECT_TRUE(errors.isEmpty());
}
