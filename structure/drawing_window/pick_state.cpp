/*
 * Turns a pointer position into a snapped coordinate and millimetre read-outs, and keeps an input
 * aside while a zoom window is picked. The snapping and read-out functions are plain arithmetic;
 * the save and restore pair works on the shared pick state.
 */
#include "structure/drawing_window/pick_state.h"

#include "base/numbers.h"

#include <cmath>

namespace structure {

int SnapPitchUnits(int snapPitch, int toolCode) {
    if (toolCode == ZoomToolCode) return 48;
    switch (snapPitch) {
        case 0: return 48;
        case 1: return 24;
        case 2: return 12;
        case 3: return 8;
        case 4: return 4;
        case 5: return 2;
        case 6: return 0;
        default: return snapPitch > 6 ? 0 : 2;
    }
}

float SnapCoord(float v, double origin, int pitch) {
    if (pitch <= 0) return v;
    return static_cast<float>(origin + pitch * static_cast<double>(base::IDiv(v - origin + pitch - 1, pitch)));
}

Readouts PickReadouts(const CursorPoint& cursor, const PointList& points, int step, int moduleSize) {
    double x, y, t;
    if (step < 1) {
        x = cursor.x;
        y = cursor.y;
        t = 0;
    } else {
        x = std::fabs(points.x[1] - cursor.x);
        y = std::fabs(points.y[1] - cursor.y);
        t = std::floor(std::sqrt(x * x + y * y));
    }
    // 96 canvas units make one module: 30 units at module 1920 read 600.
    const double f = moduleSize / 96.0;
    const QString mask = QStringLiteral("#####0");
    return {base::Format(x * f, mask), base::Format(y * f, mask), base::Format(t * f, mask)};
}

void SavePickForZoom() {
    PickSave.tool = StructToolCode;
    PickSave.points = PickPointList;
}

void StepRestore() {
    StructToolCode = PickSave.tool;
    for (int i = 1; i <= MaxPickPoints; ++i) {
        PickPointList.x[i] = PickSave.points.x[i];
        PickPointList.y[i] = PickSave.points.y[i];
    }
}

}  // namespace structure
