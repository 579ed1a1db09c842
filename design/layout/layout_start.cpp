/*
 * Opens the layout plan and repaints it: ZumenLoad answers through DrawingKind, where 3 means the
 * layout must be generated from the site file before the redraw. The redraw walks face 1, and
 * elements are drawn just while the drawing window exists.
 */
#include "design/layout/layout_plan.h"

#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/face_editor/ritu_click.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "platform/canvas.h"

namespace design {

void HaiStart() {
    DrawingKind = 13;
    ZumenLoad();
    if (DrawingKind == 3) HaiLoad();
    HaiReDsp();
}

void HaiReDsp() {
    FormSakuz* form = SakuzWindow();
    if (!form) return;
    form->canvas().SetDrawMode(platform::draw_mode::CopyPen);
    form->DspInit();
    // FaceNext is the next free index, so the last element lies one below.
    const int last = FaceNext.InBounds(1) ? FaceNext(1) - 1 : 0;
    for (int i = 1; i <= last; ++i) HaiElm(i);
}

void HaiElm(int element) {
    FormSakuz* form = SakuzWindow();
    if (!form || !FaceDrawingTable.InBounds(1, 5, element)) return;
    FaceElmDsp(form->canvas(), 1, element);
}

}  // namespace design
