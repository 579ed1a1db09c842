#pragma once
// Test helper: the four faces of the room a click at plan point (x, y) of a
// floor picks (tenths), developed from the loaded plan as the command does.
#include "design/interior_elevation/face_scan.h"
#include "design/interior_elevation/room_pick.h"

#include "base/testing/test_support.h"
#include "design/state.h"

#include <gtest/gtest.h>

namespace design::interior_elevation::testing {

inline FaceSet DevelopRoomAt(int floor, int x, int y) {
    const auto picked = PickRoom(floor, x / 10.0, y / 10.0);
    EXPECT_TRUE(picked);
    if (!picked) return {};
    TenkPlan plan;
    plan.room = picked->room;
    plan.elems = picked->elems;
    plan.module = ProjectSettings(10);
    plan.halfWall = HalfWall(ProjectSettings(8), plan.module);
    plan.libFolder = testing_support::BuildProgramFolder();
    return BuildRoomFaces(plan);
}

}  // namespace design::interior_elevation::testing
