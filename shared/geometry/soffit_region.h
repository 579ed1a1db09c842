#pragma once
// Which of a roof face, seen from above, is soffit (軒天): the face in plan
// less what stands over it, the rooms of its own floor inside the walls (not
// a porch, a balcony or a bay window), the carried rooms and bay windows of
// every floor above, and the stairs of the floor below whose stairwell rises
// into the floor (under a room of it or walled round by its walls). The
// take-off counts these parts by area and the 3D model lays its soffit
// boards over the same parts, so the two agree. Where roofs of one floor
// overlap (a wing's gable entered under the main hip by its eaves, the hips
// of a courtyard plan's parts), each face's soffit is also less what a
// higher face of the floor covers: the soffit under the roof as it stands,
// each stretch of overhang once. Plan units.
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
        rooms_[size_t(floor)].push_back({x1, y1, x2, y2, type, x3, y3, flag});
        built_ = false;
    }
    // A wall line of `floor` (the walls and the openings in them): what
    // closes a stair hall round where the floor has no room over the stair.
    void AddWall(int floor, double x1, double y1, double x2, double y2) {
        if (floor < 1 || floor > Floors) return;
        walls_[size_t(floor)].push_back({x1, y1, x2, y2});
        built_ = false;
    }
    // The soffit of a face of `floor`'s roof: its parts, each keeping the
    // face's winding (convex where the face is).
    std::vector<PlanPolygon> Parts(const PlanPolygon& face, int floor) const {
        if (face.size() < 3) return {};
        Build();
        return over_[size_t(std::clamp(floor, 1, Floors))].Uncovered(face);
    }
    // Their area, plan units².
    double Area(const PlanPolygon& face, int floor) const {
        if (face.size() < 3) return 0;
        Build();
        return over_[size_t(std::clamp(floor, 1, Floors))].UncoveredArea(face);
    }

    // A roof face of `floor` as entered, for the faces' soffits as the roof
    // stands: its corners in plan and their heights (one unit for every
    // face of the region, higher up). Returns its number for FaceParts and
    // FaceArea. A face given no height for each corner covers no other
    // face and is covered by none.
    int AddFace(int floor, const PlanPolygon& outline, const std::vector<double>& heights);
    // The soffit of face `face` (a number AddFace gave): its parts as Parts
    // gives them, less what the faces of its floor lying higher than its
    // plane cover (on one plane the earlier face is the roof).
    std::vector<PlanPolygon> FaceParts(int face) const;
    // Their area, plan units².
    double FaceArea(int face) const;
    // What the other faces of the floor that lie higher than face `face`'s
    // plane cover of the plan, as convex parts.
    std::vector<PlanPolygon> HigherOver(int face) const;

private:
    struct Face {
        int floor = 1;
        PlanPolygon outline;
        std::vector<double> heights;
        bool plane = false;  // a sloping or level plane through the corners
        double x0 = 0, y0 = 0, h0 = 0, nx = 0, ny = 0, nz = 0;
        double lx = 0, ly = 0, hx = 0, hy = 0;
        double height(double x, double y) const { return h0 - (nx * (x - x0) + ny * (y - y0)) / nz; }
    };
    std::vector<Face> faces_;

    void Build() const {
        if (built_) return;
        over_ = {};
        for (int f = 1; f <= Floors; ++f) {
            for (int g = f; g <= Floors; ++g)
                for (const RoomFields& r : rooms_[size_t(g)])
                    if (g > f || (std::abs(r[4]) != Balcony && !UpperStorey::BayRoom(r[4])))
                        over_[size_t(f)].AddRoom(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
            if (f > 1)
                for (const RoomFields& r : StairsRisingIntoStoreyAbove(rooms_[size_t(f - 1)], rooms_[size_t(f)], walls_[size_t(f)]))
                    over_[size_t(f)].AddRoom(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
        }
        built_ = true;
    }

    std::array<std::vector<RoomFields>, Floors + 1> rooms_;
    std::array<std::vector<std::array<double, 4>>, Floors + 1> walls_;
    mutable std::array<UpperStorey, Floors + 1> over_;
    mutable bool built_ = false;
};

}  // namespace shared::geometry
