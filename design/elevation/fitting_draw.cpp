// The fittings of an elevation face, line by line in drawing order (the order
// of the lines is part of the result the editor and the saved faces keep).
#include "design/elevation/fitting_draw.h"

#include "design/elevation/elevation_work.h"
#include "base/numbers.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/tategu_shape/tategu_shape.h"

#include <cmath>
#include <utility>

namespace design::elevation {

// Turns one opening of a face into a list of lines and ground spans. FittingDraw runs a Fitter
// once: Run works out the vertical range and a working frame L, R, T, B, then draws either a
// registered library shape or a pattern chosen by kind. The draw methods share that frame and W
// and change them as they go, so each relies on what its caller left there. Fittings numbered 80
// or more first widen their span with DoorSpanExtend, which SidePieceOfShape also uses to leave
// out pieces already covered by such a neighbour.
OpeningZ OpeningHeights(int16_t f7, int16_t f8, double levelZ, int module) {
    // Both are doubles, so dividing by the integer module keeps the fraction. z falls going
    // upwards: with module 1820, f8 = 1700 gives head 1820 and a top 960 above levelZ, and f7 =
    // 910 puts the bottom 480 below that top.
    const double height = std::abs(int(f7)), head = std::abs(int(f8)) + 120;
    OpeningZ z;
    z.top = base::CInt(levelZ - base::CInt(head / module * 960));
    z.bot = z.top + base::CInt(height / module * 960);
    return z;
}

namespace {

bool In(int n, std::initializer_list<int> set) {
    for (int v : set)
        if (v == n) return true;
    return false;
}

// Serves one run: the input is held by reference and must outlive the object, and out_ only
// collects.
class Fitter {
public:
    explicit Fitter(const FittingInput& in) : in_(in) {}
    FittingOutput Run();

private:
    void H(double z, double a, double b) { Line(a, z, b, z); }
    void V(double h, double a, double b) { Line(h, a, h, b); }
    // The depths are read from out_ at the moment of the call, so the ends in out_ must be final
    // before anything is drawn.
    void Line(double h1, double z1, double h2, double z2) {
        out_.lines.push_back({h1, z1, h2, z2, double(out_.d1), double(out_.d2), false});
    }
    void FitRect() {
        H(T, L, R);
        V(R, T, B);
        H(B, L, R);
        V(L, T, B);
    }
    // A negative k undoes an earlier inset. W is not updated, so code that divides the frame by W
    // must set it again.
    void Inset(double k) {
        L += k, R -= k, T += k, B -= k;
    }
    void SlideWinDraw();
    void SashPanes();
    void DoorDraw();
    void DoubleDoorDraw();
    void ShutterSlats();
    void TobukuroDraw();
    bool TateguShape();   // false: to be drawn by its kind
    bool EntranceDoor();  // true: go on with the ground span
    bool SidePieceOfShape() const;
    void KindDraw();

    const FittingInput& in_;
    FittingOutput out_;
    int fitNo_ = 0;
    double fitHeight_ = 0, fitHead_ = 0;
    OpeningZ open_;
    double spanH_ = 0, spanD_ = 0, len_ = 0;
    // The working frame.
    double L = 0, R = 0, T = 0, B = 0, W = 0;
};

// Draws the frame, the sashes inset by 20, then the accessory the fitting number asks for. The
// accessories come last because they are measured from the frame after the inset is undone.
void Fitter::SlideWinDraw() {
    if (In(fitNo_, {10, 22, 28, 34})) {
        H(T - 160, L - 20, R + 20);
        H(T - 120, L - 20, R + 20);
        H(T - 40, L, R);
        V(L - 20, T - 160, T - 120);
        V(R + 20, T - 160, T - 120);
        V(L, T - 120, T);
        V(R, T - 120, T);
    }
    FitRect();
    Inset(20);
    W = std::abs(R - L);
    // A height of exactly 2182 gets two rows of sashes, the upper 180 high and the lower starting
    // 20 beneath it. T stays at the lower row, so a box drawn afterwards starts there and not at
    // the top of the opening.
    if (fitHeight_ == 2182) {
        const double t = T, b = B;
        B = t + 180;
        SashPanes();
        T = t + 200;
        B = b;
    }
    SashPanes();
    Inset(-20);
    if (In(fitNo_, {5, 6, 7, 8, 17, 18, 19, 20, 23, 24, 25, 26, 29, 30, 31, 32})) {
        TobukuroDraw();
    } else if (In(fitNo_, {4, 16, 36})) {
        // The end is tested after drawing, so at least one bar appears. With L = 0 and R = 200 the
        // bars stand at 20, 60, 100, 140 and 180.
        for (int i = 1;; ++i) {
            const double x = L - 20 + 40.0 * i;
            V(x, T - 20, B + 20);
            if (!(x <= R - 40)) break;
        }
    }
}

// The thousands digit of f6 gives the pane count: 3 or 4, and anything else draws two. W must
// equal the current R - L. For two panes with L = 0 and W = 400, the full-height line is at 200,
// the short ones at 199 and 220, and the rails run 20 to 200 and 220 to 380.
void Fitter::SashPanes() {
    const int n = (in_.f6 / 1000) % 10;
    FitRect();
    V(L + 20, T + 20, B - 35);
    V(R - 20, T + 20, B - 35);
    V(R - 21, T + 20, B - 35);
    std::vector<double> full, shortAt;
    std::vector<std::pair<double, double>> spans;
    if (n == 3) {
        full = {L + W / 3, L + 2 * W / 3};
        shortAt = {L + W / 3 + 20, L + 2 * W / 3 + 20};
        spans = {{L + 20, L + W / 3}, {L + W / 3 + 20, L + 2 * W / 3}, {L + 2 * W / 3 + 20, R - 20}};
    } else if (n == 4) {
        full = {L + W / 4, L + 3 * W / 4};
        shortAt = {L + W / 4 - 20, L + W / 4 + 1, L + W / 2 - 20, L + W / 2 - 19, L + 3 * W / 4 + 1, L + 3 * W / 4 + 20};
        spans = {{L + 20, L + W / 4 - 20}, {L + W / 4, L + W / 2 - 20}, {L + W / 2 + 20, L + 3 * W / 4}, {L + 3 * W / 4 + 20, R - 20}};
    } else {
        full = {L + W / 2};
        shortAt = {L + W / 2 - 1, L + W / 2 + 20};
        spans = {{L + 20, L + W / 2}, {L + W / 2 + 20, R - 20}};
    }
    for (double h : full) V(h, T, B);
    for (double h : shortAt) V(h, T + 20, B - 35);
    for (double z : {T + 20, T + 21, B - 35})
        for (const auto& s : spans) H(z, s.first, s.second);
}

void Fitter::DoorDraw() {
    const double L0 = L, R0 = R, T0 = T, B0 = B;
    FitRect();
    // From 2181 up, a separate panel is drawn at the top and the leaf frame begins 200 below it. T
    // is not put back afterwards, so the frame no longer covers the whole opening on return.
    if (fitHeight_ >= 2181) {
        L = L0 + 20, R = R0 - 20, T = T0 + 20, B = T0 + 160;
        FitRect();
        L = L0, R = R0, T = T0 + 200, B = B0;
    }
    Inset(20);
    FitRect();
    Inset(-20);
}

void Fitter::DoubleDoorDraw() {
    const double L0 = L, R0 = R, T0 = T, B0 = B;
    FitRect();
    const double c = (L0 + R0) / 2;
    L = L0 + 20, R = c - 5, T = T0 + 20, B = B0 - 20;
    FitRect();
    L = c + 5, R = R0 - 20;
    FitRect();
    L = L0, R = R0, T = T0, B = B0;
}

// Slats lie every 60 below T, tested after drawing: T = 0 and B = 200 give 60, 120 and 180.
void Fitter::ShutterSlats() {
    for (int i = 1;; ++i) {
        const double z = T + 60.0 * i;
        H(z, L, R);
        if (!(z < B - 60)) break;
    }
}

void Fitter::TobukuroDraw() {
    // The side is mirrored on faces 3 and 4, so numbers such as 5 and 7 change sides there.
    // Numbers in neither list, such as 6, go to the right on every face.
    bool left = false;
    if (in_.face == 1 || in_.face == 2) left = In(fitNo_, {5, 17, 23, 29});
    else if (in_.face == 3 || in_.face == 4) left = In(fitNo_, {7, 19, 25, 31});
    // N is the edge at the window, A the outer edge, and e steps from A towards N. On the left
    // with L = 1000, A is 540 and the slats run from 580 to 960.
    const double N = left ? L : R, A = left ? L - 460 : R + 460, e = left ? 40 : -40;
    H(T, A, N);
    H(T + 40, A + e, N);
    V(N - e, T + 40, B - 40);
    H(B, A, N);
    H(B - 40, A + e, N);
    V(A, T, B);
    V(A + e, T + 40, B - 40);
    for (int i = 1;; ++i) {
        const double z = T + 40 + 40.0 * i;
        H(z, A + e, N - e);
        if (!(z < B - 80)) break;
    }
}

bool Fitter::TateguShape() {
    const shared::symlib::SymbolLibrary lib(shared::symlib::Lib::Fittings, in_.libFolder);
    // True tells the caller not to fall back to the kind, so with a library that holds no shapes
    // nothing is drawn here.
    if (!shared::tategu::HoldsShapes(lib)) return true;
    const int n = in_.f6 % 100;
    if (n < 1 || n > 99) return false;
    shared::tategu::ShapeFrame f;
    f.h1 = out_.h1, f.d1 = out_.d1, f.h2 = out_.h2, f.d2 = out_.d2;
    f.width = W;
    f.topZ = open_.top, f.botZ = open_.bot;
    f.spanH = spanH_, f.spanD = spanD_, f.len = len_;
    const auto lines = shared::tategu::FitShape(shared::tategu::ShapeEntries(lib, n), f);
    for (const auto& l : lines) out_.lines.push_back({l.h1, l.z1, l.h2, l.z2, l.d1, l.d2, true});
    return !lines.empty();
}

// An entrance door: the library's drawing spread over the door and its side
// pieces, or, when the library holds no drawing for it, the door drawn as its
// kind over the same span; the ground under it.
bool Fitter::EntranceDoor() {
    const bool listed = in_.elements && in_.elemRef >= 1 && in_.elemRef < int(in_.elements->size());
    std::array<int, 4> span{0, 0, 0, 0};
    if (listed) {
        const auto& E = (*in_.elements)[in_.elemRef];
        span = {E[1], E[2], E[3], E[4]};
        span = DoorSpanExtend(span, *in_.elements, in_.elemRef);
    }
    const FacePoint p1 = TurnPoint(in_.face, float(span[0]), float(span[1]));
    const FacePoint p2 = TurnPoint(in_.face, float(span[2]), float(span[3]));
    out_.h1 = base::CInt(p1.h), out_.d1 = base::CInt(p1.d);
    out_.h2 = base::CInt(p2.h), out_.d2 = base::CInt(p2.d);
    // Turning can reverse the span. Each depth moves with its end, and ends at the same h are
    // ordered by depth.
    if (out_.h1 > out_.h2) {
        std::swap(out_.h1, out_.h2);
        std::swap(out_.d1, out_.d2);
    }
    if (out_.h1 == out_.h2 && out_.d1 > out_.d2) std::swap(out_.d1, out_.d2);
    W = std::abs(int(out_.h2) - int(out_.h1));
    if (!TateguShape()) {
        // Without the floor's elements the door keeps its own ends.
        if (!listed) out_.h1 = in_.h1, out_.d1 = in_.d1, out_.h2 = in_.h2, out_.d2 = in_.d2;
        L = out_.h1 + 20, R = out_.h2 - 20;
        W = std::abs(R - L);
        KindDraw();
    }
    if (in_.floor != 1) return false;
    // Here the opening reaches below the floor level, as with f7 = 2200 and a head of 2120. Only a
    // piece 20 wide at each end meets the ground, and returning false keeps Run from adding the
    // full span over the gap.
    if (fitHeight_ > fitHead_) {
        const int16_t h1 = out_.h1, d1 = out_.d1, h2 = out_.h2, d2 = out_.d2;
        out_.spans.push_back({h1, d1, base::I16(h1 + 20), base::I16(d2 + 20)});
        out_.spans.push_back({base::I16(h2 - 20), base::I16(d2 - 20), h2, d2});
        out_.h1 = base::I16(h2 - 20), out_.d1 = base::I16(d2 - 20);
        return false;
    }
    return true;
}

// Whether this opening (type code 44) is a side piece that a registered
// fitting (number 80 or more) on the same wall line spreads its shape over.
// The same code marks the entrance door standing on the lowered entrance
// floor: with no such neighbour widened over it, it is an opening of its own.
// Without the floor's elements nothing can take it in.
bool Fitter::SidePieceOfShape() const {
    if (!in_.elements || in_.elemRef < 1 || in_.elemRef >= int(in_.elements->size())) return false;
    const auto& elems = *in_.elements;
    // The piece is blanked, not erased, so the indices still match. If a neighbour's widened span
    // differs without it, that neighbour takes it in, even through a chain of pieces.
    auto without = elems;
    without[size_t(in_.elemRef)][6] = 0;
    for (int i = 1; i < int(elems.size()); ++i) {
        const auto& P = elems[size_t(i)];
        const int kind = P[5] % 100;
        const bool opening = kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11;
        // Run widens only fittings numbered 80 or more whose field 7 is not negative, so this test
        // must stay in step with it.
        if (i == in_.elemRef || P[5] <= 0 || !opening || P[6] % 100 < 80 || P[7] < 0) continue;
        const std::array<int, 4> own{P[1], P[2], P[3], P[4]};
        if (DoorSpanExtend(own, elems, i) != DoorSpanExtend(own, without, i)) return true;
    }
    return false;
}

void Fitter::KindDraw() {
    switch (in_.kind) {
    case 2: SlideWinDraw(); break;
    case 4:
        if (in_.f6 / 10000 <= 1) DoorDraw();
        else DoubleDoorDraw();
        break;
    case 5: {
        // The ten-thousands digit picks the half the door takes, mirrored on faces 3 and 4. On
        // face 1, 0 gives the right half and 1 the left.
        int s = in_.f6 / 10000;
        if (in_.face == 3 || in_.face == 4) s = 1 - s;
        if (s == 0) L = L + (R - L) / 2;
        else R = R - (R - L) / 2;
        DoorDraw();
        break;
    }
    case 6: case 7: case 11:
        FitRect();
        Inset(20);
        FitRect();
        if (in_.kind == 7) ShutterSlats();
        break;
    default: break;
    }
}

FittingOutput Fitter::Run() {
    out_.h1 = in_.h1, out_.d1 = in_.d1, out_.h2 = in_.h2, out_.d2 = in_.d2;
    spanH_ = std::abs(int(in_.h2) - int(in_.h1));
    spanD_ = int(in_.d2) - int(in_.d1);  // signed: the depth follows the wall either way
    len_ = std::sqrt(spanH_ * spanH_ + spanD_ * spanD_);
    fitNo_ = in_.f6 % 100;
    fitHeight_ = std::abs(int(in_.f7));
    fitHead_ = std::abs(int(in_.f8)) + 120;
    open_ = OpeningHeights(in_.f7, in_.f8, in_.levelZ, in_.module);
    L = in_.h1, R = in_.h2, T = open_.top, B = open_.bot;
    // Too narrow or too low an opening returns its ends with no lines and no ground span.
    if (std::abs(R - L) < 30 || std::abs(B - T) < 30) return out_;
    // f7 may be lent by the bay pass, so the element's own field 7 decides whether it can be a
    // side piece.
    int ownF7 = in_.f7;
    if (in_.elements && in_.elemRef >= 1 && in_.elemRef < int(in_.elements->size()))
        ownF7 = (*in_.elements)[in_.elemRef][7];
    if (ownF7 > 0 && fitNo_ == 44 && SidePieceOfShape()) return out_;
    L += 20, R -= 20;
    W = std::abs(R - L);
    // A fitting whose number the library holds no drawing for is drawn as
    // its kind, so that the opening still shows its fitting; its number
    // names a library fitting, not an accessory, so it gets none.
    if (in_.f7 < 0) {
        if (!TateguShape()) {
            // Clearing the number only stops the accessories; the pane count and door side still
            // come from f6.
            fitNo_ = 0;
            KindDraw();
        }
    } else if (fitNo_ >= 80) {
        if (!EntranceDoor()) return out_;
    } else {
        KindDraw();
    }
    if (in_.floor == 1 && !in_.bayPass) out_.spans.push_back({out_.h1, out_.d1, out_.h2, out_.d2});
    return out_;
}

// The slope is the shorter change over the absolute longer one, so it stays within -1 to 1 and is
// set only for class 3. Direction counts: (0,0)-(100,50) gives 0.5, the reverse -0.5.
int SpanClass(const std::array<int, 4>& s, float& slope) {
    const int x1 = s[0], y1 = s[1], x2 = s[2], y2 = s[3];
    if (x1 == x2) return 1;
    if (y1 == y2) return 2;
    if (std::abs(x2 - x1) > std::abs(y2 - y1)) slope = float(y2 - y1) / float(std::abs(x2 - x1));
    else slope = float(x2 - x1) / float(std::abs(y2 - y1));
    return 3;
}

}  // namespace

std::array<int, 4> DoorSpanExtend(std::array<int, 4> span, const std::vector<std::array<int16_t, 10>>& elements,
                                  int elemRef) {
    float slope = 0;
    const int cls = SpanClass(span, slope);
    for (int i = 1; i < int(elements.size()); ++i) {
        const auto& P = elements[i];
        if (P[6] % 100 != 44 || i == elemRef) continue;
        const std::array<int, 4> ps{P[1], P[2], P[3], P[4]};
        float ps_slope = 0;
        if (SpanClass(ps, ps_slope) != cls) continue;
        if (cls == 3 && !(std::abs(slope - ps_slope) < 0.05f)) continue;
        // A piece joins where its second end lies less than 40 from the span's first on both axes,
        // or its first end so near the span's second. A span from (1000,0) and a piece
        // (600,0)-(990,0) give a start at 600; a further piece ending at 600 joins only if its
        // index is higher.
        if (std::abs(span[0] - ps[2]) < 40 && std::abs(span[1] - ps[3]) < 40) span[0] = ps[0], span[1] = ps[1];
        if (std::abs(span[2] - ps[0]) < 40 && std::abs(span[3] - ps[1]) < 40) span[2] = ps[2], span[3] = ps[3];
    }
    return span;
}

FittingOutput FittingDraw(const FittingInput& in) {
    return Fitter(in).Run();
}

}  // namespace design::elevation
