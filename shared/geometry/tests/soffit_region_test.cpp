#include "shared/geometry/soffit_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// Two roof faces of floor 1 over the plan squares A (0, 0)-(960, 960) and B
// (480, 0)-(1440, 960), overlapping in x 480 .. 960, no rooms: each face's
// soffit is what no higher face covers, so the overlap is counted once, on
// the face that lies higher there (on one plane the first added), and a
// face given no heights keeps its whole outline. B on another floor covers
// nothing of A.
TEST(SoffitRegion, FacesOfAFloorOverEachOtherCountTheOverlapOnce) {
    const PlanPolygon a = {{0, 0}, {960, 0}, {960, 960}, {0, 960}}, b = {{480, 0}, {1440, 0}, {1440, 960}, {480, 960}};
    const double whole = 960.0 * 960, overlap = 480.0 * 960;
    const auto level = [](double h) { return std::vector<double>(4, h); };
    // B rising eastward from 0 at x 480 to 960 at x 1440: higher than a
    // level A at 300 east of x 780.
    const std::vector<double> rising = {0, 960, 960, 0};
    const struct Case {
        const char* what;
        std::vector<double> ha, hb;
        int floorB;
        double areaA, areaB;
    } cases[] = {
        {"B level above A", level(100), level(200), 1, whole - overlap, whole},
        {"A level above B", level(200), level(100), 1, whole, whole - overlap},
        {"one plane: the first face", level(100), level(100), 1, whole, whole - overlap},
        {"B rising through A", level(300), rising, 1, whole - 180.0 * 960, whole - 300.0 * 960},
        {"B given no heights", level(100), {}, 1, whole, whole},
        {"B on the floor above", level(100), level(200), 2, whole, whole},
    };
    for (const Case& c : cases) {
        SoffitRegion region;
        const int ka = region.AddFace(1, a, c.ha), kb = region.AddFace(c.floorB, b, c.hb);
        EXPECT_NEAR(region.FaceArea(ka), c.areaA, 1e-6) << c.what;
        EXPECT_NEAR(region.FaceArea(kb), c.areaB, 1e-6) << c.what;
        double sum = 0;
        for (const PlanPolygon& p : region.FaceParts(ka)) {
            sum += std::abs(shared::geometry::SignedArea(p));
            EXPECT_GT(shared::geometry::SignedArea(p), 0) << c.what << ": the face's winding kept";
        }
        EXPECT_NEAR(sum, c.areaA, 1e-6) << c.what;
    }
}

}  // namespace
