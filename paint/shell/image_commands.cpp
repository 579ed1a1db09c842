// The image menu's transforms: flip, mirror, the rotations, shear and
// resize. Flip, mirror, rotation and shear act on the selection's piece only
// and do nothing without a selection; resize acts on the selection when
// there is one and otherwise on the whole picture.
#include "base/run_error.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/shell/mdipform.h"
#include "paint/shell/mqpsize.h"
#include "paint/state.h"
#include "platform/imaging/bitmap.h"
#include "platform/modal.h"
#include "platform/msgbox.h"

namespace paint {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The cancellation of the angle dialog.
constexpr int UserAbort = 20150;

// The message of a failed free rotation or shear: the source, a blank, the
// number, a line break and the description.
void ShowTransformError(const base::RunError& e) {
    QString text = platform::imaging::DecodeError(e.number());
    if (text.isEmpty()) text = e.detail();
    platform::MsgBox(QStringLiteral("TlvPaint ") + QString::number(e.number()) + u'\r' + text,
                     platform::MsgButtons::OK, platform::MsgIcon::None, 1, U(ProgramTitle));
}

// A fixed transform under the hourglass. These commands have no error
// handling of their own; a failure is shown in the same form as the free
// rotation's, so it never escapes the menu.
template <typename F>
void UnderHourglass(MDIPForm& form, F run) {
    form.MOUSEWAIT();
    try {
        run();
    } catch (const base::RunError& e) {
        form.MOUSEDEFAULT();
        ShowTransformError(e);
        return;
    }
    form.MOUSEDEFAULT();
}

// Shows the angle dialog; false on Cancel.
bool AskAngle(MDIPForm& form, AngleDialog::Form kind, std::int32_t& angle, bool& choice) {
    AngleDialog dialog(kind, &form);
    dialog.SetAngle(0);
    if (platform::ShowModal(dialog) != QDialog::Accepted) return false;
    angle = dialog.Angle();
    choice = dialog.Choice();
    return true;
}

}  // namespace

void MDIPForm::ImageFlip_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c || !c->Lead1.hasRgn()) return;
    UnderHourglass(*this, [c] { c->FlipRegion(); });
}

void MDIPForm::ImageReverse_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c || !c->Lead1.hasRgn()) return;
    UnderHourglass(*this, [c] { c->ReverseRegion(); });
}

void MDIPForm::RotateCase_Click(int index) {
    MqpSaku* c = ActiveCanvas();
    if (!c || !c->Lead1.hasRgn()) return;
    if (index >= 0 && index <= 2) {
        const std::int32_t angle = 9000 * (index + 1);
        UnderHourglass(*this, [c, angle] { c->RotateRegion(angle, true); });
        return;
    }
    std::int32_t angle = 0;
    bool grow = true;
    if (!AskAngle(*this, AngleDialog::Rotation, angle, grow)) return;  // 20150: silent
    try {
        c->RotateRegion(angle, grow);
    } catch (const base::RunError& e) {
        if (e.number() != UserAbort) ShowTransformError(e);
    }
}

void MDIPForm::ImageShear_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c || !c->Lead1.hasRgn()) return;
    std::int32_t angle = 0;
    bool horizontal = true;
    if (!AskAngle(*this, AngleDialog::Shear, angle, horizontal)) return;
    MOUSEWAIT();
    try {
        c->ShearRegion(std::int16_t(angle), horizontal);
    } catch (const base::RunError& e) {
        MOUSEDEFAULT();
        if (e.number() != UserAbort) ShowTransformError(e);
        return;
    }
    MOUSEDEFAULT();
}

void MDIPForm::ImageResize_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c || c->LeadS[size_t(PaintLayer)].isNull()) return;
    const bool region = c->Lead1.hasRgn();
    std::int16_t fOK = 0, w = 0, h = 0, resample = 0;
    {
        MqpSize dialog(c, this);
        dialog.InitTheForm(region ? 3 : 0);
        platform::ShowModal(dialog);
        dialog.GetResults(fOK, w, h, resample);
    }
    if (!fOK) return;
    const std::int16_t flag = resample ? 1 : 0;
    try {
        BusyScope busy(*this);
        if (region) {
            MOUSEWAIT();
            c->ResizeRegion(w, h, flag);
            c->DspRst();
            MOUSEDEFAULT();
            return;
        }
        c->ResizePicture(w, h, flag);
        c->View.zoom = c->View.normalZoom = 100.0;
        c->ViewNormal();
    } catch (const base::RunError& e) {
        MOUSEDEFAULT();
        QString text = platform::imaging::DecodeError(e.number());
        if (text.isEmpty()) text = e.detail();
        platform::MsgBox(QStringLiteral("TlvPaint ") + QString::number(e.number()) + u'\r' + text,
                         platform::MsgButtons::OK, platform::MsgIcon::None, 1, U(ProgramTitle));
        return;
    }
    c->ViewSnap();
    ViewReady = 1;
    StatusDsp();
    c->DspRst();
}

}  // namespace paint
