/*
 * Projects the model's faces, joins them in one scene with edges that were projected earlier, and
 * lets the shared kernel remove what is hidden. Faces go in first, then the edges from m.proj. The
 * kernel's result overwrites those same rows, so m.proj must hold a fresh projection of the same
 * view before each call. Drawing happens during the pass, through a policy callback.
 */
#include "design/birdseye/tyo_hidden.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/hidden_line/hidden_line.h"

#include <algorithm>

namespace design::tyo {

namespace hl = shared::hidden_line;

static_assert(FaceCapacity <= hl::kPerspectiveFaces, "the scene takes every face of the model");

std::vector<ProjectedFace> ProjectFaces(const TyoWork& m, const View& v) {
    std::vector<ProjectedFace> out;
    const int last = std::min(m.pictureFaceNext - 1, FaceCapacity);
    for (int f = 1; f <= last; ++f) {
        ProjectedFace pf;
        // The clamp keeps k - 1 inside the four vertex slots of ProjectedFace.
        pf.n = std::clamp<int>(m.faceVertices.InBounds(f) ? m.faceVertices(f) : 0, 0, 4);
        try {
            for (int k = 1; k <= pf.n; ++k) {
                const int16_t x = m.faces(f, 1, k), y = m.faces(f, 3, k);
                int16_t z = base::I16(static_cast<long long>(m.faces(f, 2, k)) + 5000);
                if (z == v.h) z = base::I16(static_cast<long long>(z) + 1);  // at the eye's depth: one unit below
                // Scales offsets from the eye: with p = 200, h = 1000 and z = 5000, t is 1000 /
                // 4000 = 0.25, so a vertex 400 from ex lands 100 from it.
                const double t = (10.0 * v.p - v.h) / (z - v.h);
                pf.v[k - 1][0] = base::I16((x - v.ex) * t + v.ex);
                pf.v[k - 1][2] = base::I16((y - v.ey) * t + v.ey);
                pf.v[k - 1][1] = base::I16((z - v.p) * t + v.h);
            }
        } catch (const base::RunError&) {
            pf.n = 0;  // a vertex whose projection leaves the 16-bit range: the face takes no part
        }
        // A rejected face is still pushed, so entry f - 1 stays face f.
        out.push_back(pf);
    }
    return out;
}

void HiddenLinePass(TyoWork& m, const View& v, platform::Canvas* canvas, base::Trap* trap, std::string* dump) {
    if (canvas) {
        canvas->Cls();
        canvas->SetDrawMode(platform::draw_mode::CopyPen);
        canvas->SetDrawStyle(0);
    }
    hl::Policy pol = hl::BirdsEyePolicy();
    pol.afterLine = [canvas](hl::Scene& s, int i) {
        const hl::Line& l = s.lines[i];
        // Scene coordinates are tenths of a canvas unit.
        if (canvas)
            canvas->Line(static_cast<float>(l.h1) / 10.0f, static_cast<float>(l.z1) / 10.0f,
                         static_cast<float>(l.h2) / 10.0f, static_cast<float>(l.z2) / 10.0f);
    };
    hl::Scene s(pol);
    for (const ProjectedFace& f : ProjectFaces(m, v)) {
        std::vector<std::array<int16_t, 3>> verts;
        for (int k = 0; k < f.n; ++k) verts.push_back({f.v[k][0], f.v[k][1], f.v[k][2]});
        s.AppendPolygon(verts, 0);
    }
    hl::PlanePass(s, 1, nullptr);
    for (int i = 1; i < m.lineNext && m.proj.InBounds(7, i); ++i)
        s.AppendLine({m.proj(1, i), m.proj(2, i), m.proj(3, i), m.proj(4, i), m.proj(5, i), m.proj(6, i), m.proj(7, i)});
    if (dump) *dump += hl::SceneText(s, true, 'E');
    if (s.lineNext > 1) hl::HiddenLinePass(s, trap);
    if (dump) *dump += hl::SceneText(s, false, 'K');
    const int used = s.lineNext - 1;
    // Cutting edges can leave more pieces than the table has columns; it is only ever enlarged
    // here.
    if (used > m.proj.UBound(2)) m.proj.ReDimPreserve(used);
    for (int i = 1; i <= used; ++i) {
        const hl::Line& l = s.lines[i];
        const int16_t f[7] = {l.h1, l.d1, l.z1, l.h2, l.d2, l.z2, l.kind};
        for (int k = 0; k < 7; ++k) m.proj(k + 1, i) = f[k];
    }
    // lineNext stays one past the last used column, so with no edges it is 1.
    m.lineNext = used + 1;
}

}  // namespace design::tyo
