#pragma once
// A geometric oracle of hidden lines for tests: a sample of a line is hidden
// when it lies inside a polygon's h-z outline by more than 13 and behind its
// plane by more than 13 (convex polygons). CheckPass samples every line of a
// scene after the pass (no visible line may be hidden) and every line before
// it (each visible sample must be covered by a surviving line).
#include "shared/hidden_line/hidden_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace shared::hidden_line::testing {

struct Oracle {
    std::vector<Polygon> polys;
    int maxVerts = 9;
    // Near an outline (within 15) or near 13 behind a plane the answer is open.
    bool Clear(double h, double d, double z) const { return Hidden(h, d, z, -15, 3) == Hidden(h, d, z, 15, 23); }
    bool Hidden(double h, double d, double z, double margin = 13, double depth = 13) const {
        for (const Polygon& poly : polys) {
            const int n = std::min<int>(poly.count, maxVerts);
            if (n < 3 || std::abs(poly.b) <= 13) continue;
            double area = 0;
            for (int k = 1; k <= n; ++k)
                area += double(poly.v[k][0]) * poly.v[k % n + 1][2] - double(poly.v[k % n + 1][0]) * poly.v[k][2];
            const double orient = area > 0 ? 1 : -1;
            bool inside = true;
            for (int k = 1; k <= n && inside; ++k) {
                const double ha = poly.v[k][0], za = poly.v[k][2], hb = poly.v[k % n + 1][0], zb = poly.v[k % n + 1][2];
                const double len = std::hypot(hb - ha, zb - za);
                if (len == 0) continue;
                if (orient * ((hb - ha) * (z - za) - (zb - za) * (h - ha)) / len <= margin) inside = false;
            }
            if (!inside) continue;
            if (d - (poly.d - poly.a * h - poly.c * z) / poly.b > depth) return true;
        }
        return false;
    }
};

// `before` are the lines as they went into the pass, `scene` the scene after
// it; returns the number of samples checked (hidden and visible).
inline std::pair<int, int> CheckPass(const Oracle& o, const std::vector<Line>& before, const Scene& scene) {
    auto at = [](const Line& l, double t) {
        return std::array<double, 3>{l.h1 + t * (l.h2 - l.h1), l.d1 + t * (l.d2 - l.d1), l.z1 + t * (l.z2 - l.z1)};
    };
    auto len = [](const Line& l) { return std::hypot(double(l.h2 - l.h1), double(l.z2 - l.z1)); };
    auto stable = [&](const Line& l, double t, bool& hidden) {
        const double L = len(l), dt = L > 0 ? 20 / L : 0;
        const auto q = at(l, t);
        hidden = o.Hidden(q[0], q[1], q[2]);
        for (double u : {t - dt, t, t + dt}) {
            if (u < 0 || u > 1) continue;
            const auto r = at(l, u);
            if (o.Hidden(r[0], r[1], r[2]) != hidden || !o.Clear(r[0], r[1], r[2])) return false;
        }
        return true;
    };
    int checked = 0;
    for (int i = 1; i < scene.lineNext; ++i) {
        const Line& l = scene.lines[i];
        if (l.kind == 0) continue;
        const double L = len(l);
        for (double step = 0; step <= L; step += 1) {
            bool hidden;
            if (!stable(l, L > 0 ? step / L : 0, hidden)) continue;
            ++checked;
            if (hidden) {
                ADD_FAILURE() << "line " << i << " hidden at " << step;
                break;
            }
        }
    }
    auto covered = [&](double h, double z) {
        for (int i = 1; i < scene.lineNext; ++i) {
            const Line& l = scene.lines[i];
            if (l.kind == 0) continue;
            const double dh = l.h2 - l.h1, dz = l.z2 - l.z1, L2 = dh * dh + dz * dz;
            const double t = std::clamp(L2 > 0 ? ((h - l.h1) * dh + (z - l.z1) * dz) / L2 : 0.0, 0.0, 1.0);
            if (std::hypot(l.h1 + t * dh - h, l.z1 + t * dz - z) <= 2) return true;
        }
        return false;
    };
    int visible = 0;
    for (const Line& l : before) {
        if (l.kind == 0) continue;
        const double L = len(l);
        if (L < 30) continue;
        for (double step = 0; step <= L; step += 1) {
            bool hidden;
            if (!stable(l, step / L, hidden) || hidden) continue;
            const auto q = at(l, step / L);
            ++visible;
            if (!covered(q[0], q[2])) {
                ADD_FAILURE() << l.h1 << "," << l.z1 << "-" << l.h2 << "," << l.z2 << " missing at " << step;
                break;
            }
        }
    }
    return {checked, visible};
}

}  // namespace shared::hidden_line::testing
