#pragma once
// Bay windows: the chain of bay-window elements (hundreds digit 3) that
// starts at a bay-window waist wall, its outline and common heights, its
// members (solid panels, panes, sliding sashes, the lintel and sill walls of
// its waist walls) and its edge strips and head and sill boards.
#include "cg3d/builders/wall_pass.h"

#include <array>

namespace cg3d {

inline constexpr int MaxBayMembers = 10;

struct BayWindowGroup {
    std::array<int, MaxBayMembers + 1> members{};  // slot 0 the starting waist wall
    int m = 0;                                     // members besides the start
    // Outline points (canvas units, y negated): slot 0 and 1 the start's ends,
    // slot k + 1 the far end of member k.
    std::array<std::array<float, 2>, MaxBayMembers + 2> outline{};
    int16_t F = 0;  // opening height, mm
    int16_t H = 0;  // head height, mm
    bool farWaist = false;
    float tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;  // the last far waist wall
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;  // the starting waist wall
    int sweeps = 0;
    // A chain longer than ten members: the rest of it is not collected.
    bool cut = false;
};

// Collects the group that starts at the waist wall `start` of `floor`.
BayWindowGroup CollectBayWindow(const CgModel& m, int floor, int start);

// The members of a collected group.
void BayWindowMembers(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, const BayWindowGroup& g);
// The edge strips (into work.Fitting) and the two boards (into work.Main).
void BayWindowBoards(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, BayWindowGroup g);
// The outline points that remain after the cut by a far waist wall.
int BayOutlineCut(BayWindowGroup& g, int N);

// Whether element `index` of `floor` is a bay-window fitting (hundreds digit
// 3 with kind 2, 4, 5, 6, 7 or 11) that the group of no bay-window waist wall
// of the floor collects: a bay sash placed alone, with no waist wall and side
// walls around it. Such a fitting is built as an ordinary opening of its kind.
bool LoneBayFitting(const CgModel& m, int floor, int index);

// The branch of the walls pass for a bay-window waist wall (field 5 = 318).
void BayWindow(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, int index);

}  // namespace cg3d
