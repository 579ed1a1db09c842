#include "shared/geometry/soffit_region.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shared::geometry::PlanPolygon;
using shared::geometry::SoffitRegion;

// Which rooms stand over a floor-2 roof face (0, 0)-(1920, 1920): one room
// at (0, 0)-(960, 960) (a triangle of half of it) on the floor and of the
// type given; the soffit is the face less it where it stands over the roof
// (a stair below only where it rises into the floor: here walled round).
TEST(SoffitRegion, WhatStandsOverARoofOfTheFloor) {
    const double face = 1920.0 * 1920, box = 960.0 * 960;
    const struct Case {
        const char* what;
        int floor, type, flag;
        double soffit;
        bool walled = false;  // floor 2's walls round the box
    } cases[] = {
        {"a room of the roof's floor", 2, 3, 0, face - box},
        {"a balcony of the roof's floor", 2, 18, 0, face},
        {"a balcony of the floor above", 3, 18, 0, face - box},
        {"a porch", 2, 6, 0, face},
        {"a bay window's room above", 3, 19, 0, face - box},
        {"a stair of the floor below rising into nothing", 1, 12, 0, face},
        {"a stair of the floor below rising into a hall walled round", 1, 12, 0, face - box, true},
        {"a room of the floor below", 1, 3, 0, face},
        {"a triangle room of the roof's floor", 2, 3, 10001, face - box / 2},
    };
    const PlanPolygon outline = {{0, 0}, {1920, 0}, {1920, 1920}, {0, 1920}};
    for (const Case& c : cases) {
        SoffitRegion region;
        if (c.flag) region.AddRoom(c.floor, 0, 0, 960, 0, c.type, 0, 960, c.flag);
        else region.AddRoom(c.floor, 0, 0, 960, 960, c.type, 0, 0, 0);
        if (c.walled) {
            region.AddWall(2, 0, 0, 960, 0);
            region.AddWall(2, 960, 0, 960, 960);
            region.AddWall(2, 960, 960, 0, 960);
            region.AddWall(2, 0, 960, 0, 0);
        }
        EXPECT_NEAR(region.Area(outline, 2), c.soffit, 1e-6) << c.what;
        double sum = 0;
        for (const PlanPolygon& p : region.Parts(outline, 2)) {
            sum += std::abs(shared::geometry::SignedArea(p));
            EXPECT_GT(shared::geometry::SignedArea(p), 0) << c.what << ": the face's winding kept";
        }
        EXPECT_NEAR(sum, c.soffit, 1e-6) << c.what;
    }
}

}  // namespace
