#pragma once
// Which of a roof face, seen from above, is soffit (軒天): the face in plan
// less what stands over it, the rooms of its own floor inside the walls (not
// a porch, a balcony or a bay window), the carried rooms of every floor
// above and the stairs of the floor below, whose stairwell rises through
// the floor. The take-off counts these parts by area and the 3D model lays
// its soffit boards over the same parts, so the two agree. Plan units.
#include "shared/geometry/upper_storey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace shared::geometry {

class SoffitRegion {
public:
    static constexpr int Floors = 5;
    static constexpr int Balcony = 18;

    // A room of `floor` as stored (fields 1 to 8 of its row).
    void AddRoom(int floor, int x1, int y1, int x2, int y2, int type, int x3, int y3, int flag) {
        if (floor < 1 || floor > Floors) return;
        for (int f = 1; f <= floor; ++f)
            if (f < floor || std::abs(type) != Balcony) over_[size_t(f)].AddRoom(x1, y1, x2, y2, type, x3, y3, flag);
        if (UpperStorey::StairRoom(type) && floor < Floors)
            over_[size_t(floor + 1)].AddRoom(x1, y1, x2, y2, type, x3, y3, flag);
    }
    // The soffit of a face of `floor`'s roof: its parts, each keeping the
    // face's winding (convex where the face is).
    std::vector<PlanPolygon> Parts(const PlanPolygon& face, int floor) const {
        if (face.size() < 3) return {};
        return over_[size_t(std::clamp(floor, 1, Floors))].Uncovered(face);
    }
    // Their area, plan units².
    double Area(const PlanPolygon& face, int floor) const {
        double sum = 0;
        for (const PlanPolygon& p : Parts(face, floor)) sum += std::abs(SignedArea(p));
        return sum;
    }

private:
    std::array<UpperStorey, Floors + 1> over_;
};

}  // namespace shared::geometry
