#pragma once
// The kinds of the roof plan's lines judged against the plan: whether a line
// runs along a wall (壁付 6, 昇壁付 7) or is an eave, verge, ridge, hip or
// valley. One rule for every program that reads the roof plan: the design
// program's tidy-up after a roof pick, and the reading of a stored roof plan
// in the design, 3-D and structural programs, so that a project saved by an
// older tidy-up comes out the same everywhere.
#include "base/table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace shared {

// A roof-line record, fields 1..9 as v[0]..v[8]: X1 Y1 Z1 X2 Y2 Z2 (Z a
// height code), kind + 100 × face (0 = deleted), floor + 10 × eaves, eaves
// height.
using RoofLineFields = std::array<int16_t, 9>;

// What the judging reads of the plan.
struct RoofKindPlan {
    static constexpr int Floors = 5;
    int module = 1820;
    // ProjectSettings(1..15) at [1..15]: (1) foundation height, (2..6) the
    // floors' eaves heights above it, (9) the number of floors.
    std::array<int, 16> settings{};
    // Plan elements (fields 1..9) and rooms (fields 1..8) of floors 1..5.
    std::array<std::vector<std::array<int16_t, 9>>, Floors + 1> elements;
    std::array<std::vector<std::array<int16_t, 8>>, Floors + 1> rooms;
};

// The plan of a program's tables (field, floor, element): elementNext(f) and
// roomNext(f) the next free element of floor f, setting(k) ProjectSettings(k).
RoofKindPlan RoofKindPlanOf(int module, const std::function<int(int)>& setting,
                            const base::Table<int16_t, 3>& elements, const std::function<int(int)>& elementNext,
                            const base::Table<int16_t, 3>& rooms, const std::function<int(int)>& roomNext);

// The storey whose band holds the height h (mm above ground), 0 when none.
int RoofStoreyAt(const RoofKindPlan& plan, int h);

// Whether (x, y) lies in the triangle with base a-b and apex c (the edges
// belong to it, the apex alone does not); `roundCrossing` rounds the crossing
// on the base before the segment test.
bool InPlanTriangle(double ax, double ay, double bx, double by, double cx, double cy, double x, double y,
                    bool roundCrossing);

// Whether the line `record` (1-based into `lines`) runs along a wall of the
// plan at its height, judged at stations along its whole length (see the .cpp).
bool RoofLineAlongWall(const std::vector<RoofLineFields>& lines, int record, int kind, const RoofKindPlan& plan);

// The stretches of the level line `record` (a ridge, a lean-to's high edge)
// or of the verge `record` (kind 2 or 7, sloped or level) along which it
// runs along a wall: the plan rises on the side away from
// its face there (a storey above standing on the line or rising beyond it,
// or a room of the storey at its height beyond it, not roofed at its level
// or below), judged at stations a few units apart as RoofLineAlongWall
// judges the whole line. Each stretch is a part [t0, t1] of the line from its first end
// (0 <= t0 < t1 <= 1), in order, widened by half a wall's thickness at each
// end inside the line (the wall's box reaches that far past its line's end).
// No ridge is built or counted along them: the roof meets the wall there,
// whatever its faces make of the rest of the line; a verge's stretches are
// wall lines, flashed by sloped length. A verge is judged at the height of
// each station, its storeys as RoofLineAlongWall takes them. Empty for any
// other sloped line, or where nothing rises along it. The plan is filed
// once for the line's stations; `overAll` goes over every room, element
// and line at each station instead (the same answers: the tests compare
// both ways).
std::vector<std::pair<double, double>> RoofLineWallStretches(const std::vector<RoofLineFields>& lines, int record,
                                                             const RoofKindPlan& plan, bool overAll = false);
// The rooms and elements the judging's station tests have tried so far (a
// measure of how the work grows with the plan that a loaded machine does
// not change).
inline long long RoofJudgingRowsTried = 0;

// The same for many lines of one roof plan (a pass over a floor's ridges):
// the plan and the roof's faces filed once for all of them. The lines and
// the plan must outlive it and stay as they are while it is asked.
class RoofStretchFiling {
public:
    RoofStretchFiling(const std::vector<RoofLineFields>& lines, const RoofKindPlan& plan);
    ~RoofStretchFiling();
    RoofStretchFiling(const RoofStretchFiling&) = delete;
    RoofStretchFiling& operator=(const RoofStretchFiling&) = delete;
    std::vector<std::pair<double, double>> operator()(int record) const;

private:
    struct Filed;
    std::unique_ptr<Filed> f_;
};

struct RoofEndNeighbours {
    int record1 = 0, touch1 = 0, far1 = 0, kind1 = 0;
    int far2 = 0, kind2 = 0;
};
// For each end of `ends` (X1 Y1 Z1 X2 Y2 Z2), the last other line of the face
// meeting it.
RoofEndNeighbours RoofLineEndNeighbours(const std::vector<RoofLineFields>& lines, const std::array<int, 6>& ends,
                                        int face, int record);
// The ridge rule (kind 3) or the hip and valley rule (4, 5) for `record`.
void JudgeRoofLineShape(std::vector<RoofLineFields>& lines, int record, int kind);

// Which lines (0-based, as `lines`) hold a kind the user set by hand: such a
// kind is never judged again. Missing entries are not set.
using RoofHandSetKinds = std::vector<bool>;

// The pass over every line: level and sloped lines judged against the walls,
// ridges, hips and valleys by their ends. Only field 7's kind changes.
void JudgeRoofLineKinds(std::vector<RoofLineFields>& lines, const RoofKindPlan& plan,
                        const RoofHandSetKinds& handSet = {});
// The same pass trying every record, room and element in each test instead
// of those its lookups name (a check of them).
void JudgeRoofLineKindsOverAll(std::vector<RoofLineFields>& lines, const RoofKindPlan& plan);

// The wall tests of the pass for a roof plan just read from its file: eaves,
// verges and wall lines judged against the walls as a pick would judge
// them, a ridge found along a wall made a wall line; other ridges, hips and
// valleys keep their stored kinds. A plan whose values the pass cannot handle
// (an overflow in a malformed file) keeps all its stored kinds. Returns
// whether any kind changed.
bool JudgeStoredRoofLineKinds(std::vector<RoofLineFields>& lines, const RoofKindPlan& plan,
                              const RoofHandSetKinds& handSet = {});

// The records 1..last of a program's roof-line table `t`, read with `at(field, record)`.
std::vector<RoofLineFields> RoofLinesOf(int last, const std::function<int16_t(int, int)>& at);

}  // namespace shared
