// 新規作成: the size dialog, then a canvas of three white layers.
#include "base/run_error.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/shell/mdipform.h"
#include "paint/shell/mqpnewf.h"
#include "paint/state.h"
#include "platform/modal.h"
#include "platform/msgbox.h"

#include <memory>

namespace paint {

namespace {
constexpr QRgb White = 0xFFFFFFFFu;
}

void MDIPForm::FileNew_Click() {
    auto dialog = std::make_unique<MqpNewF>(this);
    dialog->Form_Load();
    platform::ShowModal(*dialog);
    if (dialog->UserResult() == -1) {
        MOUSEWAIT();
        const std::int16_t bitsBefore = PaintBits;
        MqpSaku* canvas = LoadCanvas();
        try {
            canvas->InitTheForm(QStringLiteral("無題"));
            ShowCanvas(canvas);
            platform::imaging::Bitmap& background = canvas->LeadS[LayerBackground];
            background.create(dialog->GetWidth(), dialog->GetHeight(), dialog->GetBitsPerPixel());
            canvas->ViewSnap();
            background.fill(White);
            PaintBits = std::int16_t(background.bits());
            // Building, foreground and display: the background's size and depth,
            // white (white is their transparent colour).
            for (platform::imaging::Bitmap* b : {&canvas->LeadS[LayerBuilding], &canvas->LeadS[LayerForeground], &canvas->Lead1}) {
                b->create(background.width(), background.height(), PaintBits);
                b->fill(White);
            }
            OpenFinish();
            PaintDirty = 0;
        } catch (const base::RunError& e) {
            // A canvas that cannot be made (no width or height, no memory) is
            // reported; the half-made window goes and the program is as before.
            const int n = e.number();
            PaintBits = bitsBefore;
            UnloadCanvas(canvas, false);
            MOUSEDEFAULT();
            platform::MsgBox(QStringLiteral("TlvPaint ") + QString::number(n) + u'\n' + DecodeError(n),
                             platform::MsgButtons::OK, platform::MsgIcon::None, 1, QString::fromUtf8(ProgramTitle));
        }
    }
    PatDsp();
    dialog.reset();
}

}  // namespace paint
