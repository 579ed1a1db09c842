#pragma once
// Display of the detail drawings: one element and the redraw of the current
// sheet, through the face drawings' element renderer.
namespace platform {
class Canvas;
}

namespace design {

// Draws element n of the current sheet (CurrentFloor).
void DetDspOne(platform::Canvas& cv, int n);
// Draws every element of a sheet (no grid).
void DetDraw(platform::Canvas& cv, int sheet);
// The redraw of the current sheet on the drawing window: grid, then elements.
void DetReDsp();

}  // namespace design
