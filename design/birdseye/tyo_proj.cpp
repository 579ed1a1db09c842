#include "design/birdseye/tyo_proj.h"

#include "base/numbers.h"
#include "design/birdseye/furniture.h"
#include "design/perspective/pers_proj.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <utility>

namespace design::tyo {

using B = base::Bounds;

int ZoomStep(int slider) {
    int z = base::CInt(0.6 * slider);
    if (z < 1) z = 1;
    if (z > 60) z = 60;
    return z;
}

int16_t EyeDepth(int slider) { return base::I16(2514LL - 50LL * slider); }

View MakeView(int zoomSlider, int heightSlider, int16_t ex, int16_t ey) {
    View v;
    v.ex = ex;
    v.ey = ey;
    v.h = EyeDepth(heightSlider);
    const int z = ZoomStep(zoomSlider);
    v.p = (v.h + (5000.0 - v.h) * z / 50.0) / 10.0;
    return v;
}

bool ProjectEdge(const View& v, int16_t (&f)[6]) {
    // An end at or above the eye's depth would divide by zero or land
    // mirrored through the eye.
    if (f[1] <= v.h || f[4] <= v.h) return false;
    for (int end = 0; end < 2; ++end) {
        int16_t* e = f + 3 * end;  // x, z, y
        const double t = (10.0 * v.p - v.h) / base::I16(static_cast<long long>(e[1]) - v.h);
        e[0] = base::I16(base::I16(static_cast<long long>(e[0]) - v.ex) * t + v.ex);
        e[2] = base::I16(base::I16(static_cast<long long>(e[2]) - v.ey) * t + v.ey);
        e[1] = base::I16((e[1] - v.p) * t + v.h);
    }
    return true;
}

namespace {

// Whether model edge i is one of a tread below the floor.
bool UnderTheFloor(const TyoWork& m, int i) {
    for (const auto& r : m.wellEdges)
        if (r[0] <= i && i < r[1]) return true;
    return false;
}

// An edge of a tread below the floor (a flight going down) is seen through the floor's opening over its flight only: its
// picture is cut to the opening's picture, a rectangle at the floor's depth
// (the floor plane's points all scale alike about the eye). False when
// nothing of it shows.
bool SeenThroughTheFloor(const TyoWork& m, const View& v, int i, int16_t (&f)[6]) {
    const double mx = (m.edges(1, i) + m.edges(4, i)) / 2.0, my = (m.edges(3, i) + m.edges(6, i)) / 2.0;
    const std::array<int, 4>* well = nullptr;
    for (const auto& w : m.wells)
        if (w[0] - 1 <= mx && mx <= w[2] + 1 && w[1] - 1 <= my && my <= w[3] + 1) well = &w;
    if (!well) return false;
    const double t = (10.0 * v.p - v.h) / (5000.0 - v.h);
    const double x1 = ((*well)[0] - v.ex) * t + v.ex, x2 = ((*well)[2] - v.ex) * t + v.ex;
    const double y1 = ((*well)[1] - v.ey) * t + v.ey, y2 = ((*well)[3] - v.ey) * t + v.ey;
    const double ax = f[0], ay = f[2], bx = f[3], by = f[5];
    double t0 = 0, t1 = 1;
    const double p[4] = {-(bx - ax), bx - ax, -(by - ay), by - ay};
    const double q[4] = {ax - x1, x2 - ax, ay - y1, y2 - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
    const double da = f[1], db = f[4];
    const auto at = [&](double u, int16_t (&e)[3]) {
        e[0] = base::CInt(ax + (bx - ax) * u);
        e[1] = base::CInt(da + (db - da) * u);
        e[2] = base::CInt(ay + (by - ay) * u);
    };
    int16_t a[3], b[3];
    at(t0, a);
    at(t1, b);
    for (int k = 0; k < 3; ++k) f[k] = a[k], f[3 + k] = b[k];
    return true;
}

}  // namespace

void CreatePicture(TyoWork& m) {
    m.proj.ReDim(std::array<B, 2>{B{1, 7}, B{1, EdgeCapacity}});
    m.lineNext = 1;
    m.projected = true;
}

void ProjectionPass(TyoWork& m, const View& v, platform::Canvas* canvas) {
    if (!m.projected) CreatePicture(m);
    if (canvas) {
        canvas->Cls();
        canvas->SetDrawMode(platform::draw_mode::CopyPen);
        canvas->SetDrawStyle(0);
    }
    const int edges = std::min(m.edgeNext, EdgeCapacity);
    int i = 1;
    for (; i <= edges - 1; ++i) {
        int16_t f[6];
        for (int k = 0; k < 6; ++k) {
            const int16_t value = m.edges(k + 1, i);
            f[k] = (k == 1 || k == 4) ? base::I16(static_cast<long long>(value) + 5000) : value;
        }
        bool drawn = ProjectEdge(v, f);
        if (drawn && UnderTheFloor(m, i)) drawn = SeenThroughTheFloor(m, v, i, f);
        for (int k = 0; k < 6; ++k) m.proj(k + 1, i) = f[k];
        m.proj(7, i) = drawn ? m.edges(7, i) : int16_t{0};
        if (drawn && canvas)
            canvas->Line(static_cast<float>(f[0]) / 10.0f, static_cast<float>(f[2]) / 10.0f,
                         static_cast<float>(f[3]) / 10.0f, static_cast<float>(f[5]) / 10.0f);
    }
    // The furniture of the floor, after the model edges and faces.
    int face = m.faceNext;
    const int floor = CurrentFloor;
    if (SymbolElementNext.InBounds(1, floor))
        FurniturePass(m, v, SymbolElementTable, floor, SymbolElementNext(1, floor), i, face, canvas);
    m.pictureFaceNext = face;
    m.lineNext = i;
}

int TyoToEdit(const TyoWork& m) {
    DrawingLineList.ReDim(std::array<B, 2>{B{1, 5}, B{1, LineListCapacity}});
    int n = 1, leftOut = 0;
    for (int i = 1; i <= m.lineNext - 1 && m.proj.InBounds(7, i); ++i) {
        if (m.proj(7, i) == 0) continue;
        int x1 = m.proj(1, i), y1 = m.proj(3, i), x2 = m.proj(4, i), y2 = m.proj(6, i);
        if (std::abs(x1 - x2) < 5 && std::abs(y1 - y2) < 5) continue;
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        } else if (x1 == x2 && y2 < y1) {
            std::swap(y1, y2);
        }
        if (n > LineListCapacity) {
            ++leftOut;  // the hidden-line pass can leave more pieces than the list holds
            continue;
        }
        const int v[5] = {x1, y1, x2, y2, 1};
        for (int k = 0; k < 5; ++k) DrawingLineList(k + 1, n) = static_cast<int16_t>(v[k]);
        ++n;
    }
    DrawingLineNext = static_cast<int16_t>(n);
    DrawingKind = 5;
    pers::HandOverLeftOut(leftOut, QStringLiteral("鳥瞰図新規作成"));
    return n - 1;
}

}  // namespace design::tyo
