#pragma once
// The box and sash figures of the plan detail, in one place for the opening
// routines and the bay-window fittings. `line(u1, v1, u2, v2)` draws one
// line of the caller's frame, in the caller's units.

namespace design::plan_detail {

// The box [u1, u2] x [v1, v2]: bottom edge (v1), right edge (u2), top edge
// (v2), left edge (u1).
template <class Line>
void BoxFigure(const Line& line, float u1, float u2, float v1, float v2) {
    line(u1, v1, u2, v1);
    line(u2, v2, u2, v1);
    line(u2, v2, u1, v2);
    line(u1, v1, u1, v2);
}

// A sash [a, b] on the line v = w with half depth h: the end blocks
// [a, a + block] and [b - block, b] as boxes, then the centre line between
// them (nine lines).
template <class Line>
void SashFigure(const Line& line, float a, float b, float w, float h, float block) {
    BoxFigure(line, a, a + block, w - h, w + h);
    BoxFigure(line, b - block, b, w - h, w + h);
    line(a + block, w, b - block, w);
}

}  // namespace design::plan_detail
