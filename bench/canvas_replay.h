#pragma once
// Draws recorded canvas calls (lines, boxes, circles, arcs and texts) straight
// on a canvas again: what a redraw costs without decoding any element.
#include <QtCore/QLatin1String>

#include <vector>

#include "bench/bench_support.h"
#include "platform/canvas.h"

namespace bench_support {

// A recorded call with its kind worked out once, before any timing.
struct DecodedCall {
    enum Op { Other, Line, Box, Circle, Arc, Print } op = Other;
    const platform::CanvasCall* call = nullptr;
};

inline std::vector<DecodedCall> DecodeCalls(const std::vector<platform::CanvasCall>& calls) {
    std::vector<DecodedCall> out;
    out.reserve(calls.size());
    for (const auto& c : calls) {
        DecodedCall d;
        d.call = &c;
        if (c.op == QLatin1String("Line")) d.op = DecodedCall::Line;
        else if (c.op == QLatin1String("Box")) d.op = DecodedCall::Box;
        else if (c.op == QLatin1String("Circle")) d.op = DecodedCall::Circle;
        else if (c.op == QLatin1String("Arc")) d.op = DecodedCall::Arc;
        else if (c.op == QLatin1String("Print")) d.op = DecodedCall::Print;
        out.push_back(d);
    }
    return out;
}

inline void ReplayCalls(platform::Canvas& cv, const std::vector<DecodedCall>& calls) {
    for (const DecodedCall& d : calls) {
        const platform::CanvasCall& c = *d.call;
        const auto& a = c.args;
        switch (d.op) {
            case DecodedCall::Line:
                cv.SetDrawStyle(c.drawStyle);
                cv.Line(a[0], a[1], a[2], a[3], c.color);
                break;
            case DecodedCall::Box: cv.Box(a[0], a[1], a[2], a[3], c.color); break;
            case DecodedCall::Circle: cv.Circle(a[0], a[1], a[2], c.color); break;
            case DecodedCall::Arc: cv.Arc(a[0], a[1], a[2], c.color, a[3], a[4]); break;
            case DecodedCall::Print:
                cv.SetCurrentX(a[0]);
                cv.SetCurrentY(a[1]);
                cv.Print(c.text);
                break;
            case DecodedCall::Other: break;
        }
    }
    cv.SetDrawStyle(0);
}

// Times `draw(cv)` on a 1200 x 900 canvas scaled to 1100 x 825 against the
// replay of the very calls it made (taken with the canvas recorder and
// decoded before the timing). The
// counter "ratio" is draw time / replay time: the cost of decoding the
// elements; "calls" is how many calls a redraw makes.
template <class Draw>
void RedrawAgainstReplay(benchmark::State& state, Draw draw) {
    platform::Canvas cv(1200, 900);
    cv.Scale(0, 0, 1100, 825);
    std::vector<platform::CanvasCall> calls;
    {
        platform::Canvas::Recorder rec(cv);
        draw(cv);
        calls = rec.calls();
    }
    const std::vector<DecodedCall> decoded = DecodeCalls(calls);
    double drawn = 0, replayed = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        draw(cv);
        auto t1 = Clock::now();
        ReplayCalls(cv, decoded);
        auto t2 = Clock::now();
        drawn += Seconds(t0, t1);
        replayed += Seconds(t1, t2);
    }
    state.counters["ratio"] = replayed > 0 ? drawn / replayed : 0;
    state.counters["calls"] = static_cast<double>(calls.size());
}

}  // namespace bench_support
