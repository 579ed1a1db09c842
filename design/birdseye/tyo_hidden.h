#pragma once
#include <string>
// Hidden-line removal of the bird's-eye view (step 2): the faces of the run
// projected like the edges, and the pass of the shared hidden-line kernel
// under the bird's-eye policy over the projected edges.
#include "design/birdseye/tyo_proj.h"

namespace base {
class Trap;
}

namespace design::tyo {

// Projects faces 1 .. m.pictureFaceNext - 1 (model and furniture faces) with
// the view: the picture x, pseudo-depth and picture y of each vertex. A
// vertex at the eye's depth is taken one unit below it; a face whose
// projection leaves the 16-bit range takes no part (count 0).
struct ProjectedFace {
    int n = 0;
    int16_t v[4][3] = {};  // x, depth, y
};
std::vector<ProjectedFace> ProjectFaces(const TyoWork& m, const View& v);

// The pass over m.proj 1 .. m.lineNext - 1 after a projection pass of the
// same view: hidden edges get kind 0, cut edges keep their last piece, the
// other pieces are appended (the list grows past its EdgeCapacity rows when it must).
// Each visible edge is drawn on the canvas when one is given, the canvas
// cleared first.
// dump, when given, receives the faces and edges before the pass (E) and the
// kept pieces after it (K) as text.
void HiddenLinePass(TyoWork& m, const View& v, platform::Canvas* canvas, base::Trap* trap = nullptr,
                    std::string* dump = nullptr);

}  // namespace design::tyo
