#include "structure/takeoff/finishes/interior_trims.h"

#include "base/numbers.h"
#include "structure/storage/tables.h"

#include <cmath>
#include <cstdlib>

namespace structure {

int StudsOf(double length) {
    const long n = base::CLng(length) / 240 - 1;
    return n > 0 ? int(n) : 0;
}

int WallClass(int side1, int side2) {
    const int japanese = (side1 == 2) + (side2 == 2);
    return japanese == 2 ? 2 : japanese == 1 ? 3 : 1;
}

int StudsUnderHeight(int studs, int height) {
    if (height >= 3000) return 0;  // the piece takes the whole wall height
    return base::CLng(studs / (3000.0 / (3000 - height)));
}

std::array<int, 4> StudCounts(int floors, const SideTypesOf& sides) {
    std::array<int, 4> count{}, opening{};
    for (int floor = 1; floor <= floors; ++floor) {
        const int elements = PlanElementCount(floor) - 1;
        for (int e = 1; e <= elements; ++e) {
            auto f = [&](int field) { return int(PlanElementTable(field, floor, e)); };
            const int K = f(5);
            if (K == 0) continue;
            const int k = K % 100;
            if ((K / 100) % 10 == 3 && k != 18) continue;
            if (k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17)) continue;
            const double dx = f(1) - f(3), dy = f(2) - f(4);
            const int n = StudsOf(std::sqrt(dx * dx + dy * dy));
            if (n <= 0) continue;
            const auto [a, b] = sides(floor, float(f(1)), float(f(2)), float(f(3)), float(f(4)));
            const int c = WallClass(a, b);
            if (k == 1) {
                count[c] += n;
                continue;
            }
            const int H = std::abs(f(7));
            if (H == 0)
                opening[c] += n;
            else
                count[c] += StudsUnderHeight(n, H);
        }
    }
    for (int c = 1; c <= 3; ++c) count[c] += opening[c] / 3;
    return count;
}

double FourMetreSticks(double metres) {
    const double q = metres / 4;
    return base::Mod(base::CLng(q * 10), 10) > 0 ? base::Fix(q) + 1 : base::Fix(q);
}

int CeilingCornicePiece(int i, int moduleSize) { return base::CInt(moduleSize / 20.0 * (5 - i)); }
int ClosetShelfPiece(int i, int moduleSize) { return base::CInt(moduleSize / 20.0 * i); }

int CorniceStick(int L, const std::array<int, 5>& s) {
    if (s[2] < L && L <= s[1]) return s[1];
    if (s[3] < L && L <= s[2]) return s[2];
    if (s[4] < L && L <= s[3]) return s[3];
    if (L <= s[4]) return s[4];
    return L;
}

}  // namespace structure
