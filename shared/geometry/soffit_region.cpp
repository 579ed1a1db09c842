/*
 * Keeps the roof faces of a region and works out which parts of each remain soffit once rooms and
 * higher faces are taken away. AddFace fits a plane through a face's corners, HigherOver compares
 * that plane with those of the floor's other faces, and FaceParts subtracts the result from what
 * Parts leaves after the rooms. Faces are numbered in the order they are added, and that order
 * also decides which of two faces on one plane keeps the shared ground.
 */
#include "shared/geometry/soffit_region.h"

namespace shared::geometry {

int SoffitRegion::AddFace(int floor, const PlanPolygon& outline, const std::vector<double>& heights) {
    Face f;
    // A floor out of range is moved to the nearest valid one, unlike in AddRoom and AddWall, which
    // ignore it.
    f.floor = std::clamp(floor, 1, Floors);
    f.outline = outline;
    if (heights.size() == outline.size() && outline.size() >= 3) {
        f.heights = heights;
        // The plane through the corners (Newell's normal, about their centre).
        const size_t n = outline.size();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const double ax = outline[i][0], ay = outline[i][1], ah = heights[i];
            const double bx = outline[j][0], by = outline[j][1], bh = heights[j];
            f.nx += (ay - by) * (ah + bh);
            f.ny += (ah - bh) * (ax + bx);
            f.nz += (ax - bx) * (ay + by);
            f.x0 += ax, f.y0 += ay, f.h0 += ah;
        }
        f.x0 /= double(n), f.y0 /= double(n), f.h0 /= double(n);
        // nz is twice the outline's signed plan area and Face::height divides by it, so a face
        // with next to no plan area gets no plane. The limit scales with the slope part of the
        // normal.
        f.plane = std::abs(f.nz) > 1e-9 * std::max(1.0, std::hypot(f.nx, f.ny));
    }
    if (!outline.empty()) {
        f.lx = f.hx = outline[0][0], f.ly = f.hy = outline[0][1];
        for (const auto& c : outline)
            f.lx = std::min(f.lx, c[0]), f.hx = std::max(f.hx, c[0]), f.ly = std::min(f.ly, c[1]), f.hy = std::max(f.hy, c[1]);
    }
    faces_.push_back(std::move(f));
    return int(faces_.size()) - 1;
}

std::vector<PlanPolygon> SoffitRegion::HigherOver(int face) const {
    std::vector<PlanPolygon> out;
    if (face < 0 || size_t(face) >= faces_.size()) return out;
    const Face& own = faces_[size_t(face)];
    if (!own.plane) return out;
    constexpr double Level = 1;  // nearer than this, one plane
    for (size_t j = 0; j < faces_.size(); ++j) {
        const Face& b = faces_[j];
        if (int(j) == face || !b.plane || b.floor != own.floor || b.outline.size() < 3) continue;
        // Faces that merely touch share no area, so equality is enough to pass b over.
        if (b.hx <= own.lx || b.lx >= own.hx || b.hy <= own.ly || b.ly >= own.hy) continue;
        // How much higher b lies than the face's plane, at its corners.
        bool level = true;
        double most = 0;
        for (size_t k = 0; k < b.outline.size(); ++k) {
            const double up = b.heights[k] - own.height(b.outline[k][0], b.outline[k][1]);
            level = level && std::abs(up) < Level;
            most = std::max(most, up);
        }
        // The height difference is linear, so its maximum over b lies at a corner and checking
        // corners suffices. On one plane only an earlier face covers: of faces 0 and 1, face 1
        // loses the overlap and face 0 keeps it.
        if (level ? int(j) > face : most < Level) continue;
        if (level) {
            // Intersecting the outline with itself splits a concave face into the convex parts
            // promised to the caller.
            for (PlanPolygon& p : ConvexPartsInside(b.outline, b.outline)) out.push_back(std::move(p));
            continue;
        }
        // The side of the line where the planes cross on which b is the
        // higher: a box round b cut there, and b's parts inside it.
        const double lx = b.lx - 16, hx = b.hx + 16, ly = b.ly - 16, hy = b.hy + 16;
        const std::array<std::array<double, 2>, 4> box{{{lx, ly}, {hx, ly}, {hx, hy}, {lx, hy}}};
        std::array<double, 4> up{};
        for (size_t i = 0; i < 4; ++i) up[i] = b.height(box[i][0], box[i][1]) - own.height(box[i][0], box[i][1]);
        PlanPolygon side;
        for (size_t i = 0; i < 4; ++i) {
            const size_t k = (i + 1) % 4;
            if (up[i] >= 0) side.push_back(box[i]);
            // A box corner exactly on the line was already added above, so only a strict change of
            // sign adds a crossing and no point comes twice. With up at 4 and -12, t is 0.25.
            if ((up[i] > 0 && up[k] < 0) || (up[i] < 0 && up[k] > 0)) {
                const double t = up[i] / (up[i] - up[k]);
                side.push_back({box[i][0] + t * (box[k][0] - box[i][0]), box[i][1] + t * (box[k][1] - box[i][1])});
            }
        }
        if (side.size() < 3 || std::abs(SignedArea(side)) < 1) continue;
        for (PlanPolygon& p : ConvexPartsInside(b.outline, side)) out.push_back(std::move(p));
    }
    return out;
}

std::vector<PlanPolygon> SoffitRegion::FaceParts(int face) const {
    if (face < 0 || size_t(face) >= faces_.size()) return {};
    const Face& f = faces_[size_t(face)];
    std::vector<PlanPolygon> parts = Parts(f.outline, f.floor);
    const std::vector<PlanPolygon> higher = HigherOver(face);
    if (higher.empty() || parts.empty()) return parts;
    std::vector<PlanPolygon> out;
    // Each part is cut by all the higher faces together, so ground under two of them is taken away
    // once.
    for (const PlanPolygon& p : parts)
        for (PlanPolygon& q : ConvexPartsOutside(p, higher)) out.push_back(std::move(q));
    return out;
}

double SoffitRegion::FaceArea(int face) const {
    double a = 0;
    // Parts keep the face's winding, so a clockwise face would otherwise give a negative sum.
    for (const PlanPolygon& p : FaceParts(face)) a += std::abs(SignedArea(p));
    return a;
}

}  // namespace shared::geometry
