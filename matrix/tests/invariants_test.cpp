// The invariants that hold for any house, each one test over the houses of
// the matrix (house_matrix.cpp): every generator that shows what the
// invariant speaks of is checked on every house. A cell listed in the known
// faults is expected to break until its mend lands.
#include "matrix/tests/house_matrix.h"

#include "base/testing/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace matrix {
namespace {

class HouseMatrix : public ::testing::TestWithParam<int> {
protected:
    // Every generator's finding of the invariant on this house: no break,
    // or a break where a known fault says so. A generator that applies (no
    // reason given why it does not) and checked nothing breaks too.
    void Holds(const char* invariant) {
        const House& h = Houses()[size_t(GetParam())];
        const auto& findings = Findings(GetParam(), invariant);
        ASSERT_FALSE(findings.empty()) << "no generator checked " << invariant;
        int checked = 0;
        for (const auto& [generator, f] : findings) {
            SCOPED_TRACE(generator);
            checked += f.checked;
            std::vector<std::string> found = f.breaks;
            if (f.checked == 0 && found.empty() && f.notApplicable.empty()) found.push_back("it applies, yet checked nothing");
            const std::vector<const KnownFault*> known = KnownFaultsOf(h.name, invariant, generator);
            // Each break held by the entry pinned to it, or a failure.
            std::ostringstream unknown;
            std::set<std::pair<const KnownFault*, const char*>> holding;
            for (const std::string& b : found) {
                const auto k = KnownFaultOf(known, b);
                if (k.first) holding.insert(k);
                else unknown << "\n  " << b;
            }
            // MATRIX_SHOW_CELLS set: every cell and each of its breaks, known
            // (with the class of its entry) or not, for scripts/matrix_seeds.sh.
            if (std::getenv("MATRIX_SHOW_CELLS")) {
                const std::string cell = std::string("CELL ") + h.name + " | " + invariant + " | " + generator + " | ";
                if (found.empty())
                    std::cout << cell << (f.checked > 0 ? "held (" + std::to_string(f.checked) + ")" : "n/a: " + f.notApplicable) << "\n";
                for (const std::string& b : found) {
                    const KnownFault* k = KnownFaultOf(known, b).first;
                    std::cout << cell << (k ? std::string("KNOWN [") + k->kind + "]: " : std::string("BROKE: ")) << b << "\n";
                }
            }
            EXPECT_TRUE(unknown.str().empty()) << h.name << " / " << invariant << " / " << generator << unknown.str();
            for (const KnownFault* k : known)
                for (const char* pin : k->pins)
                    EXPECT_TRUE(holding.count({k, pin})) << h.name << " / " << invariant << " / " << generator
                                                         << ": nothing breaks at \"" << pin << "\" now: take it out of its known fault ("
                                                         << k->kind << ": " << k->fault << ")";
        }
        (void)checked;
    }
};

std::string RowName(const ::testing::TestParamInfo<int>& info) { return Houses()[size_t(info.param)].name; }

// The roof plan: a level line at its face's eaves height is an eave (1)
// unless a wall of a storey above runs along it (6 or 7).
TEST_P(HouseMatrix, EavesKindOneUnlessAWallRises) { Holds(kEavesKind); }

// The exterior perspective with 隠線消去, tile lines kept, from 45, 135, 225
// and 315 degrees and a low and a high eye: the depth oracle finds no kept
// point behind a face and a face in front of every lost one.
TEST_P(HouseMatrix, NoLineHiddenWithoutAFaceInFront) { Holds(kHiddenTrue); }

// The 3-D model: no corner of a wall or a column above a roof face between
// its floor and it.
TEST_P(HouseMatrix, NoWallAboveTheRoofOverIt) { Holds(kRoofOverWalls); }

// Every window and door a gap in every wall drawing and a hole in 3-D: the
// plan DXF and SXF, the interior elevations and the elevations (no wall line
// through it), the 3-D model (its fitting in it) and its STL and ".x"
// exports read back by admesh and assimp.
TEST_P(HouseMatrix, EveryOpeningAGapAndAHole) { Holds(kOpeningsOpen); }

// Every column of the plan built in 3-D and, for the kinds the column plan
// shows, generated on the column plan.
TEST_P(HouseMatrix, EveryColumnShown) { Holds(kColumnsShown); }

// No strip footing across a doorway at floor level.
TEST_P(HouseMatrix, FootingsOpenUnderDoorways) { Holds(kFootingsOpen); }

// The elevations: the floor level line along the foot of the walls runs
// from corner to corner, open only under a door that reaches below it.
TEST_P(HouseMatrix, FoundationLineUnbrokenButUnderLoweredDoors) { Holds(kFoundationLine); }

// The floor plans plotted on A3 at 1/100: every pen point inside the plot
// area; each structural drawing plotted alone: inside its box on the sheet.
TEST_P(HouseMatrix, EveryPlottedPointInsideItsFrame) { Holds(kPlotInFrame); }

// The lists equal the drawings they list: the foundation and column plans'
// lists, and the take-off's footing length and post stones against the
// foundation plan's strip footings and stones.
TEST_P(HouseMatrix, ListedRowsEqualTheDrawings) { Holds(kTakeoffCounts); }

// The 3-D model: every outer wall's plane closed from its floor up to the
// roof over it or the floor above, but for its openings.
TEST_P(HouseMatrix, EveryWallClosedUpToItsRoofOrTheFloorAbove) { Holds(kWallsClosed); }

// The structural program's sheets of every floor the house has: each plots
// something.
TEST_P(HouseMatrix, EverySheetOfEveryFloorDrawsSomething) { Holds(kSheetsDrawn); }

// The 3-D model closes over the house: every point of every room (a
// stairwell, a 吹抜 and the rooms on every floor) lies under a roof face or
// under a room of the floor above, and no roof face passes through a room
// within 2 m of its floor.
TEST_P(HouseMatrix, EveryRoomUnderARoofOrTheFloorAboveNoRoofInARoom) { Holds(kRoomsRoofed); }

// The 3-D model's ridge caps (built by default): a level ridge stands
// capped where it is exposed, and carries no cap where it runs along a wall
// of the storey above (a lean-to's high edge against it).
TEST_P(HouseMatrix, ACapOnEveryExposedRidgeNoneAlongTheStoreyAbove) { Holds(kRidgeCaps); }

// The roof data's ridges, hips, valleys and wall lines lie along those of
// the 3-D roof as exported (the slab tops read back from 3-D DXF) and
// measure as they do, its roof area theirs; the take-off's 棟瓦, 隅棟,
// 谷板金 and 軒樋 are sums over the same exported roof.
TEST_P(HouseMatrix, TheRoofDataIsThe3dRoof) { Holds(kRoofDataAs3d); }

// The 3-D model's caps on the hips: every hip of the exported roof capped,
// no cap over a stretch of a roof-plan hip that the storey above or a
// higher roof covers.
TEST_P(HouseMatrix, ACapOnEveryExposedHipNoneWhereItIsCovered) { Holds(kHipCaps); }
// The roof plan's folds: the faces either side of a hip or a sloping ridge
// fall away from it, those of a valley rise from it, and a hip comes down
// to an eave corner.
TEST_P(HouseMatrix, HipsAndRidgesConvexValleysConcave) { Holds(kRoofFolds); }

// The depth oracles (the matrix's own and depth_oracle.py, the hidden-line
// tests' reader) on a kept line behind a face: a face seen almost edge-on
// (its depth changes by 42 a screen unit) allows the line 20-24 behind it,
// within its screen rounding, but not 170 behind; a face square to the eye
// allows 15 behind (the tolerance's twice) but not 25.
TEST(DepthOracle, AllowsAFacesScreenRoundingButNotALineBehindIt) {
    const std::string edgeOn = "F 1 4 3732 6261 -2109 1345 4370 -2893 2674 3064 -2380 5034 5411 -1622 0 0 0 0\n";
    const std::string square = "F 1 4 0 1000 0 1000 1000 0 1000 1000 1000 0 1000 1000 0 0 0 0\n";
    const struct {
        const char* what;
        std::string dump;
        bool behind;
    } cases[] = {
        {"edge-on, within its rounding", edgeOn + "K 2479 5268 -2520 3750 4241 -2037 1\n", false},
        {"edge-on, far behind", edgeOn + "K 2479 5418 -2520 3750 4391 -2037 1\n", true},
        {"square, within the tolerance", square + "K 200 1015 500 800 1015 500 1\n", false},
        {"square, behind", square + "K 200 1025 500 800 1025 500 1\n", true},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DepthOracle(c.dump, 10)[1] > 0, c.behind);
        const QString path = dir.filePath(QStringLiteral("dump.txt"));
        testing_support::WriteAll(path, QByteArray::fromStdString(c.dump));
        const QStringList out = RunScript(QStringLiteral("shared/hidden_line/tests/depth_oracle.py"), {path, QStringLiteral("10")});
        ASSERT_EQ(out.size(), 1) << out.join(u'\n').toStdString();
        EXPECT_EQ(!out[0].contains(QLatin1String("kept_bad=0 ")), c.behind) << out[0].toStdString();
    }
}

// MATRIX_SHARD="k/n" (CTest runs the matrix so, in n programs side by
// side): the houses whose row number leaves k divided by n, each house's
// cells all in one program, so no house is generated and run twice.
std::vector<int> ShardHouses() {
    int k = 0, n = 1;
    if (const char* env = std::getenv("MATRIX_SHARD")) {
        if (std::sscanf(env, "%d/%d", &k, &n) != 2 || n < 1 || k < 0 || k >= n) {
            std::cerr << "MATRIX_SHARD=" << env << ": expected k/n with 0 <= k < n\n";
            std::exit(2);
        }
    }
    std::vector<int> rows;
    for (int i = 0; i < int(Houses().size()); ++i)
        if (i % n == k) rows.push_back(i);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Houses, HouseMatrix, ::testing::ValuesIn(ShardHouses()), RowName);

}  // namespace
}  // namespace matrix
