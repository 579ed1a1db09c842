#include "design/detail/detail_display.h"

#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"

#include "platform/busy.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace design {

shared::FaceDrawPolicy DetailDrawPolicy(bool section) {
    shared::FaceDrawPolicy p;
    // A text taken over from the plan keeps the plan's spacing of its
    // characters (15 canvas units a position): a double-byte character's
    // cell is 13 wide, so a closer step laid each over the one before.
    p.text.step = section ? 8 : 15;
    p.text.printAbove = 1;
    p.text.pointsAt2 = 9;
    p.text.pointsAt1 = 0;
    p.text.cellHeight = section ? 4 : 14;
    p.text.cellWidth = section ? 4 : 13;
    p.digits = section ? shared::SuujiGeometry{2, 2, 2, 2} : shared::SuujiGeometry{8, 7, 10, 7};
    return p;
}

shared::FaceDrawPolicy CurrentDetailPolicy() { return DetailDrawPolicy(EditMode == 21); }

namespace {

void DrawOne(platform::Canvas& cv, int sheet, int n, const shared::FaceDrawPolicy& policy) {
    const shared::FaceElem v{FaceDrawingTable(sheet, 1, n), FaceDrawingTable(sheet, 2, n),
                             FaceDrawingTable(sheet, 3, n), FaceDrawingTable(sheet, 4, n),
                             FaceDrawingTable(sheet, 5, n)};
    shared::ElmDsp(cv, v, ZoomScale, policy);
}

}  // namespace

void DetDspOne(platform::Canvas& cv, int n) { DrawOne(cv, CurrentFloor, n, CurrentDetailPolicy()); }

void DetDraw(platform::Canvas& cv, int sheet) {
    if (!FaceNext.InBounds(sheet) || !FaceDrawingTable.InBounds(sheet, 1, 1)) return;
    const shared::FaceDrawPolicy policy = CurrentDetailPolicy();
    const int count = std::min<int>(FaceNext(sheet), FaceDrawingTable.UBound(3) + 1);
    for (int i = 1; i <= count - 1; ++i) DrawOne(cv, sheet, i, policy);
}

void DetReDsp() {
    FormSakuz* form = SakuzWindow();
    if (!form) return;
    {
        // Input handlers ignore the mouse while the hourglass shows.
        platform::BusyPointer busy;
        QCoreApplication::processEvents();
        if (SakuzWindow() != form) return;
        form->canvas().SetDrawMode(platform::draw_mode::CopyPen);
        form->DspInit();
        DetDraw(form->canvas(), CurrentFloor);
    }
    PickState.pickStep = 0;
}

}  // namespace design
