#pragma once
#include <string>
// Hidden-line removal of the interior perspective (NaiHidden): the room's
// faces projected into the screen frame and the pass of the shared
// hidden-line kernel under the interior policy over the projected edges.
#include "design/interior/nai_model.h"

namespace design::interior {

// The faces 1 .. m.faceNext - 1 projected (x', depth, z'), with the picture
// plane NaiDraw uses for this zoom. A vertex at the eye's depth is taken one
// unit in front of the eye; a face whose projection leaves the 16-bit range
// takes no part (count 0).
// A face on the screen: the part of a model face that stands in the picture
// beyond the near plane (a quad cut by the picture's sides has up to nine
// corners; none when nothing of it is left).
struct ScreenFace {
    int n = 0;
    int16_t v[12][3] = {};
};
std::vector<ScreenFace> NaiProjectFaces(const NaiWork& m, int zoom, int16_t eyeHeight);

// After NaiDraw with the same zoom and eye height: clears the canvas (when
// given), runs the pass over m.screen and draws what stays visible. Hidden
// edges get live 0, pieces are appended to m.screen.
// dump, when given, receives the faces and edges before the pass (E) and the
// kept pieces after it (K) as text.
void NaiHidden(NaiWork& m, int zoom, int16_t eyeHeight, platform::Canvas* canvas, std::string* dump = nullptr);

}  // namespace design::interior
