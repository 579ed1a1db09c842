// The depth oracle of the hidden-line tests (shared/hidden_line/tests/
// depth_oracle.py) done over again in C++ for the matrix, which runs it on
// every view of every house: the same samples, margins and planes (Newell,
// from all of a face's vertices), the same counts; faces are looked up by
// their outline's box, which changes no answer (a point off a face's box by
// more than the margin is neither inside its outline nor near it). A kept
// point is behind a face when the face lies in front of it by more than
// twice the tolerance and the depth a screen unit spans on its plane: the
// dump's points and corners are rounded to screen units, which on a face
// seen almost edge-on moves its depth by that much.
#include "matrix/tests/house_matrix.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace matrix {
namespace {

struct Face {
    double a, b, c, d;
    std::vector<std::pair<double, double>> outline;
    double unit;  // the depth one screen unit spans on the plane, (|a| + |c|) / |b|
    double h1, z1, h2, z2;  // the outline's box
};

double SegDist(double px, double pz, double ax, double az, double bx, double bz) {
    const double dx = bx - ax, dz = bz - az, L = dx * dx + dz * dz;
    const double t = L == 0 ? 0.0 : std::max(0.0, std::min(1.0, ((px - ax) * dx + (pz - az) * dz) / L));
    return std::hypot(px - ax - t * dx, pz - az - t * dz);
}

bool Inside(double px, double pz, const std::vector<std::pair<double, double>>& o) {
    bool hit = false;
    const size_t n = o.size();
    for (size_t i = 0; i < n; ++i) {
        const auto [ax, az] = o[i];
        const auto [bx, bz] = o[(i + 1) % n];
        if ((ax > px) != (bx > px)) {
            const double zc = az + (px - ax) * (bz - az) / (bx - ax);
            if (zc > pz) hit = !hit;
        }
    }
    return hit;
}

bool NearOutline(double h, double z, const std::vector<std::pair<double, double>>& o, double margin) {
    const size_t n = o.size();
    for (size_t i = 0; i < n; ++i)
        if (SegDist(h, z, o[i].first, o[i].second, o[(i + 1) % n].first, o[(i + 1) % n].second) <= margin) return true;
    return false;
}

}  // namespace

std::array<int, 4> DepthOracle(const std::string& dump, double tol) {
    std::vector<Face> faces;
    std::vector<std::array<double, 6>> edges, kept;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string tag;
        if (!(w >> tag)) continue;
        if (tag == "F") {
            std::string p;
            int n = 0;
            w >> p >> n;
            std::vector<std::array<double, 3>> v(size_t(std::max(n, 0)));
            for (auto& x : v) w >> x[0] >> x[1] >> x[2];
            double a = 0, b = 0, c = 0;
            for (int i = 0; i < n; ++i) {
                const auto& p1 = v[size_t(i)];
                const auto& p2 = v[size_t((i + 1) % n)];
                a += (p1[1] - p2[1]) * (p1[2] + p2[2]);
                b += (p1[2] - p2[2]) * (p1[0] + p2[0]);
                c += (p1[0] - p2[0]) * (p1[1] + p2[1]);
            }
            double ch = 0, cd = 0, cz = 0;
            for (const auto& x : v) ch += x[0], cd += x[1], cz += x[2];
            ch /= n, cd /= n, cz /= n;
            Face f{a, b, c, a * ch + b * cd + c * cz, {}, 0, 1e300, 1e300, -1e300, -1e300};
            for (const auto& x : v) {
                f.outline.push_back({x[0], x[2]});
                f.h1 = std::min(f.h1, x[0]), f.h2 = std::max(f.h2, x[0]);
                f.z1 = std::min(f.z1, x[2]), f.z2 = std::max(f.z2, x[2]);
            }
            double area = 0;
            for (int i = 0; i < n; ++i)
                area += f.outline[size_t(i)].first * f.outline[size_t((i + 1) % n)].second -
                        f.outline[size_t((i + 1) % n)].first * f.outline[size_t(i)].second;
            area = 0.5 * std::fabs(area);
            if (std::fabs(b) < 1e-9 || area <= tol) continue;  // seen edge-on: hides nothing
            f.unit = (std::fabs(a) + std::fabs(c)) / std::fabs(b);
            faces.push_back(std::move(f));
        } else if (tag[0] == 'E' || tag[0] == 'K') {
            std::array<double, 6> e{};
            for (double& x : e) w >> x;
            (tag[0] == 'E' ? edges : kept).push_back(e);
        }
    }
    const double margin = 2 * tol + 3;
    const auto depthAt = [](const Face& f, double h, double z) { return (f.d - f.a * h - f.c * z) / f.b; };
    const auto inBox = [&](const Face& f, double h, double z) {
        return h >= f.h1 - margin && h <= f.h2 + margin && z >= f.z1 - margin && z <= f.z2 + margin;
    };
    const auto ownFaces = [&](const std::array<double, 6>& e) {
        const double hm = (e[0] + e[3]) / 2, dm = (e[1] + e[4]) / 2, zm = (e[2] + e[5]) / 2;
        std::vector<char> own(faces.size(), 0);
        for (size_t i = 0; i < faces.size(); ++i) {
            const Face& f = faces[i];
            if (std::fabs(depthAt(f, e[0], e[2]) - e[1]) > tol || std::fabs(depthAt(f, e[3], e[5]) - e[4]) > tol ||
                std::fabs(depthAt(f, hm, zm) - dm) > tol)
                continue;
            if (Inside(hm, zm, f.outline) || NearOutline(hm, zm, f.outline, margin)) own[i] = 1;
        }
        return own;
    };
    // 2: a face in front by more than slack (and rounding times the depth a
    // screen unit spans on it); 1: one that might hide it within the
    // tolerances; 0: none.
    const auto front = [&](double h, double d, double z, double slack, double planeMargin, const std::vector<char>* skip,
                           double rounding = 0) {
        bool near = false;
        for (size_t i = 0; i < faces.size(); ++i) {
            if (skip && (*skip)[i]) continue;
            const Face& f = faces[i];
            if (!inBox(f, h, z)) continue;
            const double df = depthAt(f, h, z);
            if (df >= d + planeMargin) continue;
            if (NearOutline(h, z, f.outline, margin)) {
                near = true;
                continue;
            }
            if (!Inside(h, z, f.outline)) continue;
            if (df < d - slack - rounding * f.unit) return 2;
            near = true;
        }
        return near ? 1 : 0;
    };
    int keptN = 0, keptBad = 0, lostN = 0, lostBad = 0;
    for (const auto& e : kept)
        for (int k = 1; k < 10; ++k) {
            const double t = k / 10.0;
            ++keptN;
            if (front(e[0] + t * (e[3] - e[0]), e[1] + t * (e[4] - e[1]), e[2] + t * (e[5] - e[2]), 2 * tol, -tol, nullptr, 1.0) == 2)
                ++keptBad;
        }
    for (const auto& e : edges) {
        if (std::fabs(e[0] - e[3]) <= 10 && std::fabs(e[1] - e[4]) <= 10 && std::fabs(e[2] - e[5]) <= 10) continue;
        const double length = std::hypot(e[3] - e[0], e[5] - e[2]);
        bool haveOwn = false;
        std::vector<char> own;
        for (int k = 1; k < 10; ++k) {
            const double t = k / 10.0;
            const double h = e[0] + t * (e[3] - e[0]), d = e[1] + t * (e[4] - e[1]), z = e[2] + t * (e[5] - e[2]);
            if (std::min(t, 1 - t) * length <= margin) continue;
            bool covered = false;
            for (const auto& q : kept)
                if (SegDist(h, z, q[0], q[2], q[3], q[5]) <= tol + 2) {
                    covered = true;
                    break;
                }
            if (covered) continue;
            if (!haveOwn) own = ownFaces(e), haveOwn = true;
            const int r = front(h, d, z, tol, 2 * tol, &own);
            if (r == 1) continue;
            ++lostN;
            if (r == 0) ++lostBad;
        }
    }
    return {keptN, keptBad, lostN, lostBad};
}

}  // namespace matrix
