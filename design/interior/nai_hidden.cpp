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
    const int last = std::min<int>(m.faceNext - 1, static_cast<int>(m.faces.size()));
    for (int f = 0; f < last; ++f) {
        ScreenFace sf;
        sf.n = 4;
        for (int k = 0; k < 4 && sf.n; ++k) {
            int16_t x = m.faces[f].v[k][0], y = m.faces[f].v[k][1], z = m.faces[f].v[k][2];
            if (y == ey) y = base::I16(static_cast<long long>(ey) + 1);  // at the eye's depth: one unit in front
            try {
                NaiProject(p, ex, ey, eyeHeight, x, y, z);
            } catch (const base::RunError&) {
                sf.n = 0;
                break;
            }
            sf.v[k][0] = x, sf.v[k][1] = y, sf.v[k][2] = z;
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
