// The colour menu (colour resolution, inversion, brightness and its family,
// equalisation, stretch, gamma, colour count), the image menu's effects
// (mosaic, sharpen, noise, emboss, edge enhancement) and the print command.
#include "base/run_error.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/shell/adjust_dialogs.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/imaging/adjust.h"
#include "platform/imaging/bitmap.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/print/form_print.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QPainter>

namespace paint {

namespace im = platform::imaging;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The number that stands for a cancelled command; handlers that test for it end without a message.
constexpr int UserAbort = 20150;

// A failed command: the source, a blank, the number, a line break and the
// description, under the program's title.
void ShowCommandError(const base::RunError& e) {
    // The library's own text comes first; the error's detail is used only when there is none for
    // the number.
    QString text = im::DecodeError(e.number());
    if (text.isEmpty()) text = e.detail();
    platform::MsgBox(QStringLiteral("TlvPaint ") + QString::number(e.number()) + u'\r' + text,
                     platform::MsgButtons::OK, platform::MsgIcon::None, 1, U(ProgramTitle));
}

// Any value other than the background and foreground layers is named as the building layer.
const char* LayerName(int layer) {
    switch (layer) {
    case LayerBackground: return "背景面";
    case LayerForeground: return "前景面";
    default: return "建物面";
    }
}

// Runs a command that changes the current layer between StatusInit and
// StatusTerm, with the undo copy first. A failure is shown; StatusTerm runs on
// every path and the canvas is redrawn only on success.
template <typename F>
void LayerCommand(MDIPForm& form, MqpSaku& c, F run) {
    try {
        {
            // The inner block ends the busy state before the redraw. When something throws,
            // unwinding ends it before the handler runs, so the message does not appear while the
            // form is still busy.
            BusyScope busy(form);
            // Must come before run, which changes the layer in place. If the copy fails, run is
            // not reached and the layer stays as it was.
            c.DatBack();
            run(c.LeadS[size_t(PaintLayer)]);
        }
        c.DspRst();
    } catch (const base::RunError& e) {
        if (e.number() != UserAbort) ShowCommandError(e);
    }
}

// Asks for values; false on Cancel.
bool AskValues(MDIPForm& form, AdjustDialog::Kind kind, const im::Bitmap& picture, std::int16_t& v1,
               std::int16_t& v2) {
    // Every call starts from 0 rather than from the last values used. v1 and v2 are written only
    // after OK, so a cancel leaves the caller's variables alone.
    AdjustDialog d(kind, picture, &form);
    d.SetValue(0, 0);
    if (d.valueCount() > 1) d.SetValue(1, 0);
    if (platform::ShowModal(d) != QDialog::Accepted) return false;
    v1 = d.Value(0);
    v2 = d.valueCount() > 1 ? d.Value(1) : std::int16_t(0);
    return true;
}

}  // namespace

// ---- The colour menu ------------------------------------------------------------------------

void MDIPForm::ColorBrightness_Click(int index) {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    // Index 3 and any other value mean saturation.
    const AdjustDialog::Kind kind = index == 0   ? AdjustDialog::Brightness
                                    : index == 1 ? AdjustDialog::Contrast
                                    : index == 2 ? AdjustDialog::Hue
                                                 : AdjustDialog::Saturation;
    std::int16_t v = 0, unused = 0;
    // Asking comes before LayerCommand, so a cancel does not replace the undo copy.
    if (!AskValues(*this, kind, c->LeadS[size_t(PaintLayer)], v, unused)) return;  // 20150: silent
    LayerCommand(*this, *c, [&](im::Bitmap& b) { ApplyAdjust(kind, b, v, 0); });
}

void MDIPForm::ColorGamma_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    std::int16_t v = 0, unused = 0;
    if (!AskValues(*this, AdjustDialog::Gamma, c->LeadS[size_t(PaintLayer)], v, unused)) return;
    // The same operation that ApplyAdjust uses for the preview of this kind; the two must stay in
    // step.
    LayerCommand(*this, *c, [&](im::Bitmap& b) { im::GammaCorrect(b, v); });
}

void MDIPForm::ColorInvert_Click() {
    // There is nothing to ask for here or in the next two commands, so they go straight to the
    // layer. Without a canvas they do nothing.
    if (MqpSaku* c = ActiveCanvas()) LayerCommand(*this, *c, [](im::Bitmap& b) { im::Invert(b); });
}

void MDIPForm::ColorHistoEq_Click() {
    if (MqpSaku* c = ActiveCanvas()) LayerCommand(*this, *c, [](im::Bitmap& b) { im::HistoEqualize(b); });
}

void MDIPForm::ColorStretchIntensity_Click() {
    if (MqpSaku* c = ActiveCanvas()) LayerCommand(*this, *c, [](im::Bitmap& b) { im::StretchIntensity(b); });
}

void MDIPForm::ColorResolution_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    std::int16_t bits = 0, palette = 0, dither = 0;
    {
        // The block destroys the dialog before the conversion starts, so its choices are copied
        // out first.
        ColorResDialog d(c->LeadS[size_t(PaintLayer)], this);
        if (platform::ShowModal(d) != QDialog::Accepted) return;
        bits = d.Bits(), palette = d.Palette(), dither = d.Dither();
    }
    try {
        {
            BusyScope busy(*this);
            // All or nothing: the layers, their undo copies (so 元へ戻す brings
            // back a layer of the new depth) and the work surface.
            std::array<im::Bitmap, 3> layers = c->LeadS, undo = c->LeadB;
            im::Bitmap work = c->Lead1;
            // Only local copies change here. If the second layer fails, the canvas still has all
            // its pictures in the old depth.
            for (im::Bitmap& b : layers) im::ColorRes(b, bits, palette, dither);
            for (im::Bitmap& b : undo)
                if (!b.isNull()) im::ColorRes(b, bits, palette, dither);
            im::ColorRes(work, bits, palette, dither);
            // Nothing is handed over until the last conversion has succeeded, and PaintBits
            // changes together with the pictures so that the two agree. DatBack is not called: the
            // undo copies keep their earlier contents, only in the new depth.
            c->LeadS = std::move(layers);
            c->LeadB = std::move(undo);
            c->Lead1 = std::move(work);
            PaintBits = bits;
            c->View.zoom = c->View.normalZoom = 100.0;
            c->ViewNormal();
            ViewReady = 1;
        }
        c->DspRst();
        StatusDsp();
    } catch (const base::RunError& e) {
        if (e.number() != UserAbort) ShowCommandError(e);
    }
}

void MDIPForm::CountUniqueColors_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    // Declared outside the try block because the message is built after it, when the busy state
    // has already ended. Counting does not change the layer, so no undo copy is made.
    int n = 0;
    try {
        BusyScope busy(*this);
        n = im::GetColorCount(c->LeadS[size_t(PaintLayer)]);
    } catch (const base::RunError& e) {
        ShowCommandError(e);
        return;
    }
    const QString layer = U(LayerName(PaintLayer));
    platform::MsgBox(layer + U("には ") + QString::number(n) + U("色 がこのﾋﾞｯﾄﾏｯﾌﾟに使用されています。"),
                     platform::MsgButtons::OK, platform::MsgIcon::None, 1, layer + U("の色数"));
}

// ---- The image menu's effects ---------------------------------------------------------------

void MDIPForm::Effects_Click(int index) {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    // The preview picture lives in LEAD5 only while the command runs.
    auto empty = qScopeGuard([c] { c->LEAD5.free(); });
    // Mosaic is 1, sharpen 3 and noise 4; any other index means emboss.
    const AdjustDialog::Kind kind = index == 1   ? AdjustDialog::Mosaic
                                    : index == 3 ? AdjustDialog::Sharpen
                                    : index == 4 ? AdjustDialog::Noise
                                                 : AdjustDialog::Emboss;
    try {
        im::Bitmap& layer = c->LeadS[size_t(PaintLayer)];
        if (c->Lead1.hasRgn()) {
            // With a selection the preview starts as a copy of the work surface, and the layer's
            // part under the selection's bounding box is combined into it at the same place. The
            // canvas's layer and work surface stay untouched while the dialog is open.
            c->LEAD5 = c->Lead1;
            const QRect box = c->Lead1.rgnBounds();
            im::Combine288(c->LEAD5, box, layer, box.topLeft());
        } else {
            c->LEAD5 = layer;
        }
        std::int16_t v1 = 0, v2 = 0;
        if (!AskValues(*this, kind, c->LEAD5, v1, v2)) return;  // 20150: silent
        // Released before the undo copy is made, so the two are not held together. The guard
        // covers the cancel above and any exception.
        c->LEAD5.free();
        c->DatBack();
        if (c->Lead1.hasRgn()) {
            im::Bitmap& work = c->Lead1;
            const QRect box = work.rgnBounds();
            // The effect is run on the work surface, which carries the region: the box is brought
            // in from the layer, changed, and put back at the same corner. A box at (10, 20) is
            // read and written at (10, 20) both times.
            im::Combine288(work, box, layer, box.topLeft());
            ApplyAdjust(kind, work, v1, v2);
            im::Combine288(layer, box, work, box.topLeft());
            // Must follow the copy back; filled any earlier, the white would go into the layer.
            work.fillRgn(qRgb(255, 255, 255));
        } else {
            ApplyAdjust(kind, layer, v1, v2);
        }
        c->DspRst();
    } catch (const base::RunError& e) {
        if (e.number() != UserAbort) ShowCommandError(e);
    }
}

void MDIPForm::EffectsEdgeEnhance_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    im::Bitmap spare;  // the spare control: empty on every way out
    try {
        // Taken before anything else, while the layer is still unchanged.
        c->DatBack();
        im::Bitmap& layer = c->LeadS[size_t(PaintLayer)];
        // The edges are found on one copy and added to a second one, so the layer is replaced only
        // when both steps have succeeded.
        spare = layer;
        spare.freeRgn();
        im::EdgeDetect(spare);
        im::Bitmap whole = layer;  // the selection is ignored
        whole.freeRgn();
        im::CombineAdd(whole, spare);
        // The region has to be read before the move, because the new picture has had its own
        // freed. It is then set again, so the selection outlives the command.
        const bool had = layer.hasRgn();
        const auto mask = layer.rgnMask();
        layer = std::move(whole);
        if (had) layer.setRgnMask(mask);
        c->DspRst();
    } catch (const base::RunError& e) {
        ShowCommandError(e);
    }
}

// ---- Printing ---------------------------------------------------------------------------------

void MDIPForm::FilePrint_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    // Declared outside the try block, since the form is built inside it but shown after it.
    std::unique_ptr<shared::FormPrint> print;
    MOUSEWAIT();
    try {
        c->GoSei();
        print = std::make_unique<shared::FormPrint>(this);
        print->decodeError = [](int code) { return MDIPForm::DecodeError(code); };
        // GoSei leaves the picture to print in LEAD5. The deep copy lets LEAD5 be released at
        // once.
        print->LEAD1->picture = c->LEAD5.image().copy();
        c->LEAD5.free();
        // This test must precede the resize below, which divides by the picture's width.
        if (print->LEAD1->picture.isNull()) base::Raise(im::err::NoMemory);
        const QImage& pic = print->LEAD1->picture;
        // Fits the height to the fixed width. Multiplying first matters in whole numbers: width
        // 400 with an 800 x 600 picture gives 400 * 600 / 800 = 300, while 600 / 800 alone would
        // be 0. A very flat picture still gets a height of 1.
        print->LEAD1->resize(print->LEAD1->width(), std::max(1, print->LEAD1->width() * pic.height() / pic.width()));
        print->PCHG();
    } catch (const base::RunError& e) {
        // Covers a failure that comes before the release above. The waiting cursor also ends here,
        // ahead of the message box.
        c->LEAD5.free();
        MOUSEDEFAULT();
        QString text = DecodeError(e.number());
        if (text.isEmpty()) text = e.detail();
        platform::MsgBox(U("ｴﾗｰ: '") + QString::number(e.number()) + U("' - ") + text + U("."),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, U("ｴﾗｰ: 印刷"));
        return;
    }
    MOUSEDEFAULT();
    platform::ShowModal(*print);
    // The form is destroyed before the main window takes the focus back.
    print.reset();
    setFocus();
}

}  // namespace paint
