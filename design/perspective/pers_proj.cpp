#include "design/perspective/pers_proj.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/drawing_window/zoom.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace design::pers {

double ZoomOf(int slider) {
    const double z = 0.6 * slider;
    return z < 1 ? 1.0 : z;
}

std::pair<int, int> BackSides(int angle) {
    if (angle >= 0 && angle <= 90) return {3, 4};
    if (angle > 90 && angle <= 180) return {1, 4};
    if (angle > 180 && angle <= 270) return {1, 2};
    return {2, 3};
}

PersView GaiView(const ViewSliders& sl, int cx, int cy, int extent) {
    PersView v;
    v.zoom = ZoomOf(sl.zoom);
    v.ez = sl.height * 100.0;
    v.cx = cx;
    v.cy = cy;
    const double a = (sl.angle + 90) * Pi / 180.0;
    const double R = sl.distance * 100.0 + 15000.0;
    v.ex = cx + std::cos(a) * R;
    v.ey = cy + std::sin(a) * R;
    const double base = v.cy - v.ey > 0 ? 0.0 : Pi;
    const double theta = std::atan((v.ex - v.cx) / (v.ey - v.cy)) + base;
    v.s = std::sin(theta);
    v.c = std::cos(theta);
    const double rx = v.cx * v.c - v.cy * v.s, ry = v.cx * v.s + v.cy * v.c;
    v.tx = v.cx - rx;
    v.ty = v.cy - ry;
    v.exr = v.ex * v.c - v.ey * v.s + v.tx;
    v.eyr = v.ex * v.s + v.ey * v.c + v.ty;
    v.P = v.eyr + ((((v.eyr - v.cy) * 2 * v.zoom) * 12.83) * 480) / extent / 100;
    v.t0 = (v.P - v.eyr) / (v.cy - v.eyr);
    v.offset = base::I16(1000 - ((1000 - v.ez) * v.t0 + v.ez));
    // The picture is centred on the house's centre: beyond the picture
    // frame (a house of many times the usual size) it is moved to the frame's
    // middle, so that it is seen at all.
    const double frameLeft = PictureLimits.left * 10.0, frameRight = PictureLimits.right * 10.0;
    if (cx < frameLeft || cx > frameRight) v.shiftX = std::round((frameLeft + frameRight) / 2 - cx);
    const auto back = BackSides(sl.angle);
    v.back1 = back.first;
    v.back2 = back.second;
    return v;
}

namespace {
enum class Seen { Projected, BehindEye, PastRange };

// A value rounded as a store into a 16-bit field rounds it (half to even);
// false when it lies past 16 bits.
bool Store16(double value, double& rounded) {
    rounded = std::nearbyint(value);
    return rounded >= -32768 && rounded <= 32767;
}

// Turns and projects one end, every value computed wide; the turned values
// are rounded as the stored fields round them, or (asFaces) stay as they
// are, as the faces' vertices are projected. PastRange: a projected value
// the edge list's 16-bit fields cannot take.
Seen Project(const PersView& v, int x, int y, int zUp, bool asFaces, ProjectedPoint& p) {
    const double u = double(x) * v.c - double(y) * v.s;
    double yr = double(x) * v.s + double(y) * v.c + v.ty;
    double xr = u + v.tx;
    if (!asFaces) yr = std::nearbyint(yr), xr = std::nearbyint(xr);
    if (yr <= v.eyr) return Seen::BehindEye;
    const double t = (v.P - v.eyr) / (yr - v.eyr);
    double px = 0, pz = 0, pd = 0, pzo = 0;
    if (!Store16((xr - v.exr) * t + v.exr + v.shiftX, px) || !Store16((zUp - v.ez) * t + v.ez, pz) ||
        !Store16(std::fabs(t) * yr + v.ty, pd) || !Store16(pz + v.offset, pzo))
        return Seen::PastRange;
    p.x = static_cast<int16_t>(px);
    p.depth = static_cast<int16_t>(pd);
    p.z = static_cast<int16_t>(pzo);
    return Seen::Projected;
}
}  // namespace

std::optional<ProjectedPoint> ProjectPoint(const PersView& v, int x, int y, int z) {
    ProjectedPoint p;
    switch (Project(v, x, y, GroundZ - z, false, p)) {
        case Seen::Projected: return p;
        case Seen::BehindEye: return std::nullopt;
        case Seen::PastRange: break;
    }
    base::Raise(6);
}

bool GaiTileChk(const int16_t (&f)[7], double eyr, double ez) {
    const int d1 = f[1], z1 = f[2], d2 = f[4], z2 = f[5];
    if (d1 == d2) return true;
    const double h = z1 + static_cast<double>(z2 - z1) * eyr / (d2 - d1);
    if (h > ez) return true;
    if (!(std::abs(z1 - z2) > 500 && std::abs(d1 - d2) > 500)) return true;
    if ((z1 > z2 && d1 > d2) || (z2 > z1 && d2 > d1)) return false;
    return true;
}

namespace {

// The roof faces' planes, each with its normal turned upwards (z counts
// downwards), for telling which side of its roof face the eye sees.
struct RoofPlane {
    double a = 0, b = 0, c = 0, d = 0;  // a x + b y + c z = d, c < 0
    std::vector<std::pair<double, double>> outline;
};

std::vector<RoofPlane> RoofPlanes(const WorkModel& m) {
    std::vector<RoofPlane> planes;
    for (int f = 1; f < m.roofFaceNext && f <= FaceSlots; ++f) {
        const int n = std::clamp<int>(m.faceVertices(f), 0, FaceVertexSlots);
        if (n < 3) continue;
        RoofPlane p;
        double cx = 0, cy = 0, cz = 0;
        for (int k = 1; k <= n; ++k) {  // Newell's normal over every vertex
            const int j = k == n ? 1 : k + 1;
            const double x1 = m.faces(1, f, k), y1 = m.faces(2, f, k), z1 = m.faces(3, f, k);
            const double x2 = m.faces(1, f, j), y2 = m.faces(2, f, j), z2 = m.faces(3, f, j);
            p.a += (y1 - y2) * (z1 + z2);
            p.b += (z1 - z2) * (x1 + x2);
            p.c += (x1 - x2) * (y1 + y2);
            cx += x1, cy += y1, cz += z1;
            p.outline.push_back({x1, y1});
        }
        if (p.c == 0) continue;  // a vertical face carries no tiles
        if (p.c > 0) p.a = -p.a, p.b = -p.b, p.c = -p.c;
        p.d = (p.a * cx + p.b * cy + p.c * cz) / n;
        planes.push_back(std::move(p));
    }
    return planes;
}

bool InOutline(const std::vector<std::pair<double, double>>& o, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
        if ((o[i].second > y) != (o[j].second > y) &&
            x < o[j].first + (y - o[j].second) * (o[i].first - o[j].first) / (o[i].second - o[j].second))
            in = !in;
    return in;
}

// Whether the tile line from (x1, y1, z1) to (x2, y2, z2) lies on a roof face
// that the eye sees from underneath: the roof hides it then.
bool TileUnderneath(const std::vector<RoofPlane>& planes, const PersView& v, double x1, double y1, double z1,
                    double x2, double y2, double z2) {
    const double x = (x1 + x2) / 2, y = (y1 + y2) / 2, z = (z1 + z2) / 2;
    const double ez = GroundZ - v.ez;
    for (const RoofPlane& p : planes) {
        const double len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (std::abs(p.a * x + p.b * y + p.c * z - p.d) / len > 2 || !InOutline(p.outline, x, y)) continue;
        return p.a * v.ex + p.b * v.ey + p.c * ez - p.d < 0;
    }
    return false;
}

}  // namespace

void GaiProj(WorkModel& m, const ViewSliders& sl, platform::Canvas* canvas, bool forHiddenLines) {
    if (canvas) {
        canvas->Cls();
        canvas->SetDrawMode(platform::draw_mode::CopyPen);
        canvas->SetDrawStyle(0);
    }
    const PersView v = GaiView(sl, m.centreX, m.centreY, m.extent);
    if (!m.proj.InBounds(7, EdgeSlots)) m.proj.ReDim(std::array<base::Bounds, 2>{base::Bounds{1, 7}, base::Bounds{1, EdgeSlots}});
    m.projNext = 1;
    m.unprojectedEdges = 0;
    std::vector<RoofPlane> planes;  // made at the first tile line the hidden-line step meets
    bool planesMade = false;
    for (int i = 1; i < m.edgeNext && i <= EdgeSlots; ++i) {
        const int code = m.edges(7, i);
        if (code == 0) continue;
        const int side = code / 1000;
        if (side == v.back1 || side == v.back2) continue;
        ProjectedPoint q1, q2;
        const Seen s1 = Project(v, m.edges(1, i), m.edges(2, i), GroundZ - m.edges(3, i), forHiddenLines, q1);
        const Seen s2 = Project(v, m.edges(4, i), m.edges(5, i), GroundZ - m.edges(6, i), forHiddenLines, q2);
        if (s1 == Seen::BehindEye || s2 == Seen::BehindEye) continue;
        // An end projected past the list's 16-bit fields: the edge is left
        // out of the picture and counted for the message after it.
        if (s1 == Seen::PastRange || s2 == Seen::PastRange) {
            ++m.unprojectedEdges;
            continue;
        }
        const ProjectedPoint* p1 = &q1;
        const ProjectedPoint* p2 = &q2;
        const int n = m.projNext;
        if (n > EdgeSlots) break;
        int16_t f[7] = {p1->x, p1->depth, p1->z, p2->x, p2->depth, p2->z, static_cast<int16_t>(code)};
        if (code == 15 && forHiddenLines && !planesMade) planes = RoofPlanes(m), planesMade = true;
        if (code == 15 && (!GaiTileChk(f, v.eyr, v.ez) ||
                           (forHiddenLines && TileUnderneath(planes, v, m.edges(1, i), m.edges(2, i), m.edges(3, i),
                                                             m.edges(4, i), m.edges(5, i), m.edges(6, i))))) {
            f[6] = 0;
            for (int k = 0; k < 7; ++k) m.proj(k + 1, n) = f[k];
            continue;
        }
        for (int k = 0; k < 7; ++k) m.proj(k + 1, n) = f[k];
        if (canvas)
            canvas->Line(static_cast<float>(f[0]) / 10.0f, static_cast<float>(f[2]) / 10.0f + 400.0f,
                         static_cast<float>(f[3]) / 10.0f, static_cast<float>(f[5]) / 10.0f + 400.0f,
                         platform::QBColor(0));
        m.projNext = n + 1;
    }
}

int GaiToEdit(const WorkModel& m) {
    using B = base::Bounds;
    DrawingLineList.ReDim(std::array<B, 2>{B{1, 5}, B{1, LineListCapacity}});
    int n = 1, leftOut = 0;
    for (int i = 1; i < m.projNext && m.proj.InBounds(7, i); ++i) {
        if (m.proj(7, i) == 0) continue;
        const int x1 = m.proj(1, i), z1 = m.proj(3, i), x2 = m.proj(4, i), z2 = m.proj(6, i);
        if (std::abs(x1 - x2) < 5 && std::abs(z1 - z2) < 5) continue;
        if (n >= LineListCapacity) {
            ++leftOut;
            continue;
        }
        int16_t l[4] = {static_cast<int16_t>(x1), base::I16(static_cast<long long>(z1) + 4000),
                        static_cast<int16_t>(x2), base::I16(static_cast<long long>(z2) + 4000)};
        if (l[0] > l[2]) {
            std::swap(l[0], l[2]);
            std::swap(l[1], l[3]);
        } else if (l[0] == l[2] && l[1] > l[3]) {
            std::swap(l[1], l[3]);
        }
        for (int k = 0; k < 4; ++k) DrawingLineList(k + 1, n) = l[k];
        DrawingLineList(5, n) = 1;
        ++n;
    }
    DrawingLineNext = static_cast<int16_t>(n);
    DrawingKind = 4;
    HandOverLeftOut(leftOut, QStringLiteral("外観パース新規作成"));
    return leftOut;
}

void HandOverLeftOut(int leftOut, const QString& title) {
    if (leftOut > 0)
        platform::MsgBox(QStringLiteral("線の数が多すぎるため、%1 本の線は修正作業へ引き継がれませんでした。").arg(leftOut),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, title);
}

}  // namespace design::pers
