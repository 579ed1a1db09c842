#include "design/drawing_window/bmp_saku.h"

#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/zoom.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/env_settings.h"
#include "shared/file_names.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <cmath>
#include <utility>

namespace design {

PictureSize RegionPictureSize(int index) {
    switch (index) {
        case 0: return {600, 424};
        case 1: return {1000, 707};
        default: return {1500, 1061};
    }
}

void FormSakuz::BmpSaku() {
    // A missing file is passed over; every other failure goes to the reporter.
    base::Trap trap([](int number) {
        if (number == base::err::FileNotFound) return base::TrapAnswer::Ignore;
        const base::Reporter& r = base::CurrentReporter();
        return r ? r(number) : base::TrapAnswer::Leave;
    });
    QString path;
    // 1. Settings: the BMP folder, else the data folder.
    trap.step([&] {
        const shared::EnvSettings env = shared::ReadEnvSettings();
        path = BmpSakuPath(env[shared::env::BmpFolder], FolderList(1));
    });
    if (trap.left()) return;
    // 2. The question.
    const CursorPoint cursor = CursorPos;
    platform::Beep();
    const auto answer = platform::MsgBox(QStringLiteral("ＢＭＰファィルを編集しますか。\n"), platform::MsgButtons::YesNo,
                                         platform::MsgIcon::None, 1, QStringLiteral("ＢＭＰファイル編集"));
    if (answer != platform::MsgResult::Yes) return;
    // 3. The view to put back.
    platform::SetPointer(platform::Pointer::Hourglass);
    CursorPos = cursor;
    platform::Canvas& c = canvas();
    const double oldLeft = CanvasLeftTw(), oldTop = CanvasTopTw(), oldWidth = CanvasWidthTw(), oldHeight = CanvasHeightTw();
    const double SL = c.ScaleLeft(), ST = c.ScaleTop(), SW = c.ScaleWidth(), SH = c.ScaleHeight();

    if (EditMode == 3 && PickState.subCommand == 60) {
        // 4. The picked region on a picture of a fixed pixel size.
        trap.step([&] {
            const PictureSize size = RegionPictureSize(BmpSizeIndex());
            SetCanvasSizeTw(CanvasWidthTw() * size.width / c.WidthPx(), CanvasHeightTw() * size.height / c.HeightPx());
            // Exactly the picture's pixels, whatever the twips rounding gave.
            Picture3->resize(size.width, size.height);
            if (c.WidthPx() != size.width || c.HeightPx() != size.height) c.Resize(size.width, size.height);
            double x1 = PickState.x[1], y1 = PickState.y[1];
            double x2 = CursorPos.x, y2 = CursorPos.y;
            if (x1 > x2) std::swap(x1, x2);
            if (y1 > y2) std::swap(y1, y2);
            const double r = static_cast<double>(size.width) / size.height;
            if (y2 - y1 > x2 - x1)
                x2 = x1 + (y2 - y1) * r;
            else
                y2 = y1 + (x2 - x1) / r;
            c.Scale(x1, y1, x2, y2);
            PickState.subCommand = 61;
        });
    } else {
        // 5. The view on a canvas of the fitted size, on the fitted grid.
        trap.step([&] {
            const int F = WindowWidthTw();
            const double newWidth = FittedCanvasWidthTw(F), newHeight = FittedCanvasHeightTw(F);
            SetCanvasSizeTw(newWidth, newHeight);
            SetCanvasLeftTw(0);
            SetCanvasTopTw(0);
            const shared::CanvasBox v = shared::PictureExportView(oldLeft, oldTop, oldWidth, oldHeight, SL, ST, SW, SH,
                                                                  newWidth, newHeight);
            c.Scale(v.left, v.top, v.right, v.bottom);
        });
    }
    // 6, 7. Draw and save. The picture is written whole or not at all.
    bool saved = false;
    trap.step([&] { RedrawByMode(RedrawColumn::Bmp); });
    trap.step([&] {
        base::WriteFileAtomic(path, BmpBytes(c.image()));
        saved = true;
    });
    // 8, 9. The view as it was, redrawn: on every way out, also after a
    // failure above that the user answered with "leave", so the plan window
    // never stays on the picture's size, scale or tool. These run under a
    // trap of their own.
    base::Trap restore;
    restore.step([&] {
        SetCanvasSizeTw(oldWidth, oldHeight);
        SetCanvasLeftTw(oldLeft);
        SetCanvasTopTw(oldTop);
        c.Scale(SL, ST, SL + SW, ST + SH);
    });
    if (EditMode == 3 && PickState.subCommand == 61) PickState.subCommand = 60;
    restore.step([&] { RedrawByMode(RedrawColumn::Bmp); });
    platform::SetPointer(platform::Pointer::Default);
    // 10. The paint program, only on a picture that was written.
    if (!saved || trap.left()) return;
    trap.step([&] { PaintLaunch(QFileInfo(path).absoluteFilePath()); });
}

}  // namespace design
