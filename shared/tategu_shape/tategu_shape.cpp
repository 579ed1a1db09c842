/*
 * Picks one shape's entries out of a symbol library and turns them into placed line segments. A
 * caller passes what ShapeEntries returns to FitShape, which takes entry 0 as the reference
 * rectangle and scales the others about its centre; no state is kept between the two.
 */
#include "shared/tategu_shape/tategu_shape.h"

#include "base/numbers.h"

#include <utility>

namespace shared::tategu {

std::vector<symlib::Element> ShapeEntries(const symlib::SymbolLibrary& lib, int n) {
    if (n < 1 || n > 99 || !HoldsShapes(lib)) return {};
    return lib.elements(n);
}

bool HoldsShapes(const symlib::SymbolLibrary& lib) {
    return lib.recordCount() >= 5;
}

std::vector<ShapeLine> FitShape(const std::vector<symlib::Element>& entries, const ShapeFrame& f) {
    std::vector<ShapeLine> out;
    if (entries.empty()) return out;
    const double ch = (f.h1 + f.h2) / 2, cd = (f.d1 + f.d2) / 2, cz = (f.botZ + f.topZ) / 2;
    const symlib::Element& fr = entries[0];
    const int sw = fr[2] - fr[0], sh = fr[3] - fr[1];
    // A frame without width or height cannot be scaled: the fitting gets no shape.
    if (sw == 0 || sh == 0) return out;
    // The centre is a whole number, so a frame from 0 to 25, with its middle at 12.5, lands half a
    // unit times the scale off the opening's centre.
    const int cx = base::CInt(fr[0] / 2.0 + fr[2] / 2.0), cy = base::CInt(fr[1] / 2.0 + fr[3] / 2.0);
    const double kx = f.width / sw, kz = (f.botZ - f.topZ) / sh;
    // With spanH 600, spanD 800, len 1000 and kx 10, one unit across gives 6 in h and 8 in d; a
    // zero len is treated as a straight run along h.
    const double kh = f.len != 0 ? kx * f.spanH / f.len : kx, kd = f.len != 0 ? kx * f.spanD / f.len : 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        const symlib::Element& e = entries[i];
        if (e[3] < fr[1]) continue;  // ends above the frame's top
        const double w1 = e[0] - cx, w2 = e[1] - cy, w3 = e[2] - cx, w4 = e[3] - cy;
        ShapeLine l;
        l.h1 = float(ch + w1 * kh), l.d1 = float(cd + w1 * kd);
        l.h2 = float(ch + w3 * kh), l.d2 = float(cd + w3 * kd);
        l.z1 = float(cz + w2 * kz), l.z2 = float(cz + w4 * kz);
        if (l.h1 > l.h2) {
            std::swap(l.h1, l.h2);
            std::swap(l.z1, l.z2);
            std::swap(l.d1, l.d2);
        }
        if (l.h1 == l.h2 && l.z1 > l.z2) std::swap(l.z1, l.z2);
        out.push_back(l);
    }
    return out;
}

}  // namespace shared::tategu
