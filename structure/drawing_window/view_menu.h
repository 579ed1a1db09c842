#pragma once
// The view menu of the structural drawing window: the floor plan, the
// columns of this, the upper and the lower floor over the drawing, the
// foundation and the roof outline, and the floor moves.
#include <functional>

namespace platform {
class Canvas;
}

namespace structure {

// "　柱　表　示": the floor plan's columns of CurrentFloor.
void HasiraDsp0(platform::Canvas& cv);
// "上階柱表示" / "下階柱表示": the columns of the floor above / below.
void HasiraDspUp(platform::Canvas& cv);
void HasiraDspDn(platform::Canvas& cv);

// The view menu entry 1..8 on the open drawing window.
void ViewCommand(int entry);

// Overlays that the foundation and roof framing plans register:
// "基礎表示" (KisoReDsp) and "屋根表示" (YaneDspK).
inline std::function<void()> FoundationOverlayHook;
inline std::function<void()> RoofOverlayHook;

}  // namespace structure
