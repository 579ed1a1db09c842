#pragma once
// The renderers of the electrical and plumbing plans: one record of
// CurrentFloor, the one whose index is the step counter of StructToolCode,
// drawn on a canvas in the copy-pen mode.
namespace platform {
class Canvas;
}

namespace structure {

void DenkiDraw(platform::Canvas& cv);
void HaisuiDraw(platform::Canvas& cv);

}  // namespace structure
