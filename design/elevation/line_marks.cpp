// Marks of the ridge-end (kind 2) and hip-end (kind 3) lines, appended after
// the hidden-line pass has finished with such a line.
#include "design/elevation/elevation_work.h"

#include "base/numbers.h"

#include <cmath>

namespace design::elevation {

namespace {

void LineAppend(hl::Scene& s, double h1, double d1, double z1, double h2, double d2, double z2) {
    // The face holds kFaceLines lines; a mark past it is dropped.
    if (s.lineNext > kFaceLines - 1) return;
    s.AppendLine({base::CInt(h1), base::CInt(d1), base::CInt(z1), base::CInt(h2), base::CInt(d2), base::CInt(z2), 1});
}

}  // namespace

void LineMarks(hl::Scene& s, int lineNo) {
    const hl::Line L = s.lines[lineNo];
    const double h1 = L.h1, d1 = L.d1, z1 = L.z1, h2 = L.h2, d2 = L.d2, z2 = L.z2;
    if (L.kind == 2) {
        if (std::abs(h1 - h2) < std::abs(d1 - d2)) {
            LineAppend(s, h1 - 40, d1, z1 + 115, h1 - 20, d1, z1);
            LineAppend(s, h1 - 20, d1, z1, h1 + 20, d1, z1);
            LineAppend(s, h1 + 40, d1, z1 + 115, h1 + 20, d1, z1);
        } else {
            LineAppend(s, h1, d1, z1, h1, d1, z1 + 100);
            LineAppend(s, h2, d2, z2, h2, d2, z2 + 100);
        }
    } else if (L.kind == 3) {
        const double len = std::sqrt((h2 - h1) * (h2 - h1) + (z2 - z1) * (z2 - z1));
        if (len == 0) return;
        const double a = std::abs(115 * (z2 - z1) / len), b0 = std::abs(40 * (h2 - h1) / len);
        const double b = z2 > z1 ? -b0 : b0;
        LineAppend(s, h1 + b, d1, z1 + a, h1, d1, z1);
        LineAppend(s, h2 + b, d2, z2 + a, h2, d2, z2);
    }
}

}  // namespace design::elevation
