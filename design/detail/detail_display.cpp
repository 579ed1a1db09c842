#include "design/detail/detail_display.h"

#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/face_editor/ritu_click.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

namespace design {

void DetDspOne(platform::Canvas& cv, int n) { FaceElmDsp(cv, CurrentFloor, n); }

void DetDraw(platform::Canvas& cv, int sheet) {
    if (!FaceNext.InBounds(sheet)) return;
    const int count = FaceNext(sheet);
    for (int i = 1; i <= count - 1; ++i) FaceElmDsp(cv, sheet, i);
}

void DetReDsp() {
    FormSakuz* form = SakuzWindow();
    if (!form) return;
    form->canvas().SetDrawMode(platform::draw_mode::CopyPen);
    form->DspInit();
    DetDraw(form->canvas(), CurrentFloor);
    PickState.pickStep = 0;
}

}  // namespace design
