#pragma once
// The building on the site: the outline of floor 1 (outer walls with their
// openings, free-standing columns) and the roof lines of every floor, taken
// from the design model in memory into SiteBuildingLines.
//
// The interior-element filter decides in a work set of its own which floor-1
// elements lie inside the house; the design tables stay exactly as loaded.
#include <vector>

namespace design {

struct SitePoint {
    double x = 0;
    double y = 0;
};

// 1 when P lies in the triangle A, B, C: the ray from C through P is cut with
// the line AB. A point on an edge or at A or B is inside; C itself is not.
int TriInside(SitePoint p, SitePoint a, SitePoint b, SitePoint c);

struct SiteRoomHits {
    int hit1 = 0;
    int hit2 = 0;
};
// Tests two probe points against every qualifying room of floor 1 (type not
// 0, 6 porch or 18 balcony, |type| <= 100).
SiteRoomHits SikiRoomHit(SitePoint p1, SitePoint p2);

// The interior elements of floor 1: entry i is 1 when element i has a room on
// both sides (a line) or touches a room (a column). Indexes 0 .. next-free - 1.
std::vector<char> SikiInnerCut();

// The building import ("建物取込"): replaces the outline rows, redraws the
// site plan and stores the outline's centre in SiteValues(6), (7).
void SikiBuildIn();

// Message when the outline table is full (shown once per import).
inline constexpr const char* SiteBuildingFullText = "※これ以上は入力できません｡";

}  // namespace design
