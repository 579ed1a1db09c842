// The framing plans' work on a large house, counted, not timed: a fixture
// house of tools/projgen (its roof rings numbered as faces) tiled 1 x 1,
// 2 x 2 and 4 x 4, loaded for its drawing and generated as the drawing
// window's 自動作成 generates it (the tool code 99), as
// BM_SillPlanGrowth, BM_ColumnPlanGrowth and BM_RoofFramingPlanGrowth run
// them.
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/columns/hasira.h"
#include "structure/columns/hasira_table.h"
#include "structure/roof_framing/koya.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace structure {
namespace {

struct Growth {
    double first = 0, second = 0;  // 4x over 1x, 16x over 4x
};

// `work` run on the house tiled 1, 2 and 4 times each way, loaded as the
// drawing `drawState` loads it (`request` its file request); it returns the
// count of what it tried.
template <class Work>
Growth GrowthOf(const char* file, int drawState, int request, const Work& work) {
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)))));
    long long at[3] = {};
    for (int i = 0; i < 3; ++i) {
        testing_support::TempProgramFolder tp;
        projgen::WriteHouse(projgen::TileHouse(projgen::NumberRoofRings(one), 1 << i, 1 << i), tp.dataPath());
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name)));
        ResetStartState();
        InitTables();
        StructStringTable(1) = tp.dataPath();
        ProjectCode = one.code;
        StructDrawState = int16_t(drawState);
        StructFileRequest = int16_t(request);
        KozoLoad();
        StructToolCode = {};
        StructToolCode.code = 99;
        at[i] = std::max<long long>(work(), 1);
        StructToolCode = {};
    }
    return {double(at[1]) / double(at[0]), double(at[2]) / double(at[1])};
}

int RowsOver(const base::Table<int16_t, 1>& count) {
    int n = 0;
    for (int f = 1; f <= 3; ++f)
        if (count.InBounds(f)) n += count(f) - 1;
    return n;
}

// 土台伏図: the merge asks each sill of the sills of its line within its
// reach along it, the cut each end of the sills whose extent holds it: the
// sills tried grow 4.0 and 4.0 per 4 times the house (4.8 and 5.3 while a
// sill tried every sill of its line, the line running through a whole row
// of copies). Asking every sill at each end (the check that the count can
// fail) grows 33 and 18.
TEST(LargeHouseGrowth, SillPlanWorkGrowsAsTheHouse) {
    platform::ScriptedMsgBoxes boxes;
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        const Growth g = GrowthOf("two_storey.txt", 2, 3, [everyPair] {
            long long before = SillRowsTried;
            DodaiCmd();
            EXPECT_GT(int(SillFramingCount), 10);
            if (everyPair) {
                before = SillRowsTried;
                for (int i = 1; i < SillFramingCount; ++i)
                    for (const int end : {0, 2}) DodaiJoint(SillFramingTable(1 + end, i), SillFramingTable(2 + end, i), i);
            }
            return SillRowsTried - before;
        });
        if (!everyPair) {
            EXPECT_LE(g.first, 5.0);
            EXPECT_LE(g.second, 5.0);
        } else {
            EXPECT_GT(g.second, 8.0);
        }
    }
}

// 柱: each column graded by the faces it shows to the rooms of its floor
// and by the openings ending at it, asking the room edges and openings filed
// near it; asking every one (the check that the count can fail, and what
// the generation did before) grows as the house squared, 16.0 and 16.0.
TEST(LargeHouseGrowth, ColumnPlanWorkGrowsAsTheHouse) {
    platform::ScriptedMsgBoxes boxes;
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair);
        const Growth g = GrowthOf("dense_house.txt", 3, 4, [everyPair] {
            const ColumnDefaults d = HasiraEntryStep();
            const long long before = ColumnPairsTried;
            HasiraGen(d, everyPair);
            EXPECT_GE(RowsOver(ColumnCount), 4);
            return ColumnPairsTried - before;
        });
        if (!everyPair) {
            EXPECT_LE(g.first, 5.0);
            EXPECT_LE(g.second, 5.0);
        } else {
            EXPECT_GT(g.second, 8.0);
        }
    }
}

// 小屋伏図: the roof data generated, then the roof framing plan made from
// it and its beams merged as its quantity list merges them: each sized beam
// cuts the unsized beams of its own line, the rows tried growing 4.1 and 4.0
// per 4 times the house; a sized beam trying every unsized beam of its
// floor grows them 7.8 and 11.1.
TEST(LargeHouseGrowth, RoofFramingPlanWorkGrowsAsTheHouse) {
    platform::ScriptedMsgBoxes boxes;
    const Growth g = GrowthOf("two_storey.txt", 4, 5, [] {
        roof_data::YaneDataGen();
        StructToolCode.code = 99;
        const long long before = RoofFramingRowsTried;
        KoyaCmd();
        EXPECT_GT(RowsOver(RoofFramingCount), 20);
        // Every eighth beam given a height, as the 桁高さ tool gives one.
        int sized = 0;
        for (int f = 1; f <= 3; ++f)
            for (int j = 1; RoofFramingCount.InBounds(f) && j < RoofFramingCount(f); ++j)
                if (RoofFramingTable(f, 5, j) == koya_kind::Beam && ++sized % 8 == 0) RoofFramingTable(f, 6, j) = 300;
        BeamMerge(3);
        return RoofFramingRowsTried - before;
    });
    EXPECT_LE(g.first, 5.0);
    EXPECT_LE(g.second, 5.0);
}

// The filed generation grades every column as asking every edge and opening
// does, on random floors: columns on and beside room edges (level, upright,
// slanting, of triangular rooms), within and just past the 20 of an edge and
// the 30 of an opening's end.
TEST(LargeHouseIndexes, ColumnPlanOfRandomFloorsEqualsThePlainScan) {
    std::mt19937 random(20261228);
    const auto at = [&](int n) { return int(480 * int(random() % unsigned(n))); };
    const auto jitter = [&] { return int(random() % 61) - 30; };
    const ColumnDefaults d{};
    int graded = 0, faced = 0;
    for (int round = 0; round < 500; ++round) {
        ResetStartState();
        InitTables();
        AllocatePlanTables();
        AllocateTable(StructTable::Column);
        ProjectSettings(9) = 1;
        const int rooms = 1 + int(random() % 8), elements = 5 + int(random() % 40);
        const int types[] = {2, 7, 11, 14, 1, 3};
        for (int r = 1; r <= rooms; ++r) {
            const int x1 = at(12), y1 = at(12), x2 = x1 + 480 * (1 + int(random() % 4)), y2 = y1 + 480 * (1 + int(random() % 4));
            const bool triangle = random() % 4 == 0;
            const int v[8] = {x1, y1, x2, y2, types[random() % 6], triangle ? x1 : 0, triangle ? y2 : 0, triangle ? 10000 : 0};
            for (int k = 0; k < 8; ++k) RoomTable(k + 1, 1, r) = int16_t(v[k]);
        }
        RoomCount(1) = int16_t(rooms + 1);
        const int kinds[] = {3, 3, 3, 9, 10, 2, 4, 6, 1};
        for (int e = 1; e <= elements; ++e) {
            const int kind = kinds[random() % 9];
            int x1 = at(16) + jitter(), y1 = at(16) + jitter(), x2 = 0, y2 = 0;
            if (kind == 2 || kind == 4 || kind == 6 || kind == 1) {
                x2 = x1, y2 = y1;
                (random() % 2 ? x2 : y2) += 480 * (1 + int(random() % 3));
                if (random() % 5 == 0) x2 += 480;  // slanting
            }
            const int v[8] = {x1, y1, x2, y2, kind, random() % 4 == 0 ? 10000 : 0, int(random() % 3) - 1, 0};
            for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, 1, e) = int16_t(v[k]);
        }
        PlanElementCount(1) = int16_t(elements + 1);
        HasiraGen(d, true);
        std::vector<int> plain;
        for (int r = 1; r < ColumnCount(1); ++r) plain.push_back(ColumnTable(1, 3, r));
        HasiraGen(d, false);
        std::vector<int> filed;
        for (int r = 1; r < ColumnCount(1); ++r) filed.push_back(ColumnTable(1, 3, r));
        ASSERT_EQ(filed, plain) << "round " << round;
        graded += int(plain.size());
        for (const int k : plain) faced += k > 2 && k <= 6;
    }
    EXPECT_GT(graded, 1500);
    EXPECT_GT(faced, 150) << "columns on the rooms' edges and at openings' ends";
}

}  // namespace
}  // namespace structure
