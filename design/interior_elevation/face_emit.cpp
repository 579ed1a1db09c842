#include "design/interior_elevation/face_emit.h"

#include "base/numbers.h"

#include <algorithm>
#include <cstdlib>

namespace design::interior_elevation {

namespace {
int16_t S(long long v) { return base::I16(v); }
}  // namespace

int FaceShift(int xMin, int xMax) {
    const long long sum = static_cast<long long>(xMax) + xMin;
    return base::CLng(5600.0f - static_cast<float>(sum) / 2.0f);
}

FaceEmitResult FaceEmit(const std::vector<FaceSegment>& segments, int ceilingZ, int halfWall, int& topZ,
                        const std::function<void(float, float, float, float)>& preview, const FaceSide* side) {
    FaceEmitResult r;
    std::vector<FaceElem>& el = r.elems;
    int xMin = 30000, xMax = -30000;
    int allMin = 30000, allMax = -30000;
    for (const FaceSegment& s : segments) {
        if (s[6] == 0 || static_cast<int>(el.size()) + 1 > kSegmentElements) continue;
        const int x1 = s[0], z1 = s[2], x2 = s[3], z2 = s[5];
        if (std::abs(x1 - x2) < 5 && std::abs(z1 - z2) < 5) continue;
        if (z2 == ceilingZ || z2 == kFloorZ) {
            xMin = std::min({xMin, x1, x2});
            xMax = std::max({xMax, x1, x2});
        }
        allMin = std::min({allMin, x1, x2});
        allMax = std::max({allMax, x1, x2});
        topZ = std::min({topZ, z1, z2});
        el.push_back({s[0], s[2], s[3], s[5], static_cast<int16_t>(s[6] == 10 ? 10 : 1)});
    }
    r.framed = xMin <= xMax;
    if (r.framed) {
        xMin = S(static_cast<long long>(xMin) + 2LL * halfWall);
        xMax = S(static_cast<long long>(xMax) - 2LL * halfWall);
        // Narrowed past itself, the extent would frame the face backwards and
        // cut every element away: the room side gives the wall's inner faces.
        if (xMin > xMax && side && static_cast<long long>(side->x2) - side->x1 > 2LL * halfWall) {
            xMin = S(static_cast<long long>(side->x1) + halfWall);
            xMax = S(static_cast<long long>(side->x2) - halfWall);
        }
        bool leftFound = false, rightFound = false;
        for (size_t k = 0; k < el.size();) {
            FaceElem& e = el[k];
            if ((e[0] < xMin && e[2] < xMin) || (e[0] > xMax && e[2] > xMax)) {
                el.erase(el.begin() + static_cast<long>(k));
                continue;
            }
            for (int v : {0, 2}) {
                if (e[v] < xMin) e[v] = static_cast<int16_t>(xMin);
                if (e[v] > xMax) e[v] = static_cast<int16_t>(xMax);
            }
            if (e[0] == e[2] && ((e[1] == kFloorZ && e[3] == ceilingZ) || (e[1] == ceilingZ && e[3] == kFloorZ))) {
                if (e[0] == xMin) leftFound = true;
                if (e[0] == xMax) rightFound = true;
            }
            ++k;
        }
        const int band = S(static_cast<long long>(ceilingZ) - 23);
        auto add = [&](int x1, int z1, int x2, int z2) {
            // The face table holds 1500 elements; frame pieces past it are dropped.
            if (static_cast<int>(el.size()) >= kFaceElements) return;
            el.push_back({S(x1), S(z1), S(x2), S(z2), 1});
        };
        if (!leftFound) add(xMin, ceilingZ, xMin, kFloorZ);
        if (!rightFound) add(xMax, ceilingZ, xMax, kFloorZ);
        add(xMin, kFloorZ, xMax, kFloorZ);
        add(xMin, ceilingZ, xMax, ceilingZ);
        add(xMin + 23, band, xMax - 23, band);
        add(xMin + 23, band, xMin + 23, ceilingZ);
        add(xMax - 23, band, xMax - 23, ceilingZ);
    } else if (!el.empty()) {
        // Nothing stands on the floor or ceiling line: no cut and no frame;
        // the face is mirrored and centred on its elements' own extent.
        xMin = allMin;
        xMax = allMax;
    } else {
        xMin = xMax = 5600;
    }
    r.xMin = xMin;
    r.xMax = xMax;
    r.shift = FaceShift(xMin, xMax);
    // Every end is mirrored, at or left of x = 0 as well: faces 3 and 4 keep the
    // plan's x or y, which is negative for a room left of or above the origin.
    for (FaceElem& e : el) {
        for (int v : {0, 2}) e[v] = S(static_cast<long long>(xMax) - (static_cast<long long>(e[v]) - xMin));
        if (preview) preview(e[0] / 10.0f, e[1] / 10.0f, e[2] / 10.0f, e[3] / 10.0f);
        if (e[4] != 0) {
            e[0] = S(static_cast<long long>(e[0]) + r.shift);
            e[2] = S(static_cast<long long>(e[2]) + r.shift);
        }
    }
    return r;
}

}  // namespace design::interior_elevation
