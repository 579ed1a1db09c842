#include "design/interior/nai_hidden.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/hidden_line/hidden_line.h"

#include <algorithm>

namespace design::interior {

namespace hl = shared::hidden_line;

std::vector<ScreenFace> NaiProjectFaces(const NaiWork& m, int zoom, int16_t eyeHeight) {
    std::vector<ScreenFace> out;
    const int16_t ex = m.view[1], ey = m.view[2];
    const double p = NaiPicPlane(ex, ey, m.view[13], m.view[14], m.view[15], m.view[16], zoom);
    // The faces stop at the near plane, as the edges do (the builder cuts
    // every edge there), at the picture's sides and at the room's near frame.
    const double nearDepth = std::min(NaiNearDepth(ex, ey, m.view[13], m.view[14], m.view[15], m.view[16]),
                                      static_cast<double>(kNaiNearClipDepth));
    const NaiPictureClip clip = NaiWorkClip(m, p, eyeHeight, nearDepth);
    const int last = std::min<int>(m.faceNext - 1, static_cast<int>(m.faces.size()));
    for (int f = 0; f < last; ++f) {
        std::vector<NaiPoint> whole;
        for (const auto& c : m.faces[f].v) whole.push_back({double(c[0]), double(c[1]), double(c[2])});
        const std::vector<NaiPoint> poly = clip.Polygon(whole);
        ScreenFace sf;
        for (const NaiPoint& q : poly) {
            if (sf.n == 12) break;
            clip.Project(q, sf.v[sf.n][0], sf.v[sf.n][1], sf.v[sf.n][2]);
            ++sf.n;
        }
        // The pass takes a face's plane from its first three corners: a cut
        // face starts at the corner whose triangle with the next two is the
        // largest, not at a cut point a hair from the corner before it.
        if (poly != whole && sf.n > 3) {
            int best = 0;
            double most = -1;
            for (int k = 0; k < sf.n; ++k) {
                const int16_t* a = sf.v[k];
                const int16_t* b = sf.v[(k + 1) % sf.n];
                const int16_t* c = sf.v[(k + 2) % sf.n];
                const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
                const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
                const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
                const double area = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
                if (area > most) most = area, best = k;
            }
            ScreenFace turned;
            turned.n = sf.n;
            for (int k = 0; k < sf.n; ++k)
                for (int j = 0; j < 3; ++j) turned.v[k][j] = sf.v[(k + best) % sf.n][j];
            sf = turned;
        }
        out.push_back(sf);
    }
    return out;
}

void NaiHidden(NaiWork& m, int zoom, int16_t eyeHeight, platform::Canvas* canvas, std::string* dump) {
    if (canvas) {
        canvas->Cls();
        canvas->SetDrawMode(13);
        canvas->SetDrawStyle(0);
    }
    const int16_t ex = m.view[1];
    hl::Policy pol = hl::InteriorPolicy();
    pol.screenRounding = true;
    pol.maxVerts = 12;  // faces cut by the picture's sides and the near plane
    pol.afterLine = [canvas, ex](hl::Scene& s, int i) {
        const hl::Line& l = s.lines[i];
        if (canvas)
            canvas->Line(NaiCanvasX(l.h1, ex), NaiCanvasY(l.z1), NaiCanvasX(l.h2, ex), NaiCanvasY(l.z2),
                         platform::QBColor(0));
    };
    hl::Scene s(pol);
    for (const ScreenFace& f : NaiProjectFaces(m, zoom, eyeHeight)) {
        std::vector<std::array<int16_t, 3>> verts;
        for (int k = 0; k < f.n; ++k) verts.push_back({f.v[k][0], f.v[k][1], f.v[k][2]});
        s.AppendPolygon(verts, 0);
    }
    hl::PlanePass(s, 1, nullptr);
    for (const Edge& e : m.screen) s.AppendLine({e[0], e[1], e[2], e[3], e[4], e[5], e[6]});
    if (dump) *dump += hl::SceneText(s, true, 'E');
    if (s.lineNext > 1) hl::HiddenLinePass(s);
    if (dump) *dump += hl::SceneText(s, false, 'K');
    const int used = s.lineNext - 1;
    m.screen.resize(used);
    for (int i = 1; i <= used; ++i) {
        const hl::Line& l = s.lines[i];
        m.screen[i - 1] = {l.h1, l.d1, l.z1, l.h2, l.d2, l.z2, l.kind};
    }
}

}  // namespace design::interior
