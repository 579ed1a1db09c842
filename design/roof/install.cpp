/*
 * Connects the roof tools to the program by handing lambdas to its hooks and registries. The
 * lambdas look up the palette, the work arrays and the snap points when they are called, so they
 * work on the state of that moment and not on that of registration.
 */
#include "design/roof/install.h"

#include "base/numbers.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/roof/form_yane.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/roof/roof_tools.h"
#include "design/roof/yane_input.h"
#include "design/shell/shell_hooks.h"

#include <QtWidgets/QLineEdit>

namespace design {

void RegisterRoofInput() {
    ShellHooks& h = Hooks();
    h.YaneWkInit = [] {
        YaneWkInit();
        // After a reload the shown line's record may hold another line.
        if (ShownRoofLine != 0 && !ShownRoofLineValid()) ClearShownRoofLine();
    };
    h.ShowRoofEaves = [](int eaves) {
        if (FormYane* palette = YanePalette()) {
            palette->Text1[0]->setText(base::Format(eaves, QStringLiteral("####0")));
            palette->Text1[3]->setText(base::Format(eaves, QStringLiteral("####0")));
        }
    };
    RegisterWindow(QStringLiteral("FormYane"), [] { return new FormYane; });
    SetInputProc(InputProc::YaneInput, [] { YaneInput(); });
    RegisterRoofTools();
    SetPromptHook(PromptProc::YaneMsg, [] { YaneMsg(); });
    SetRoofVertexHook([] {
        // The list keeps its full length: slots not yet filled come through with RoofUnsetPoint in
        // both coordinates.
        std::vector<QPoint> points;
        for (const RoofPoint& p : RoofSnapPoints()) points.emplace_back(p.x, p.y);
        return points;
    });
}

}  // namespace design
