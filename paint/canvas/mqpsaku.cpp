/*
 * Runs the canvas window: it holds the layers, the work surface and the undo copy, and shows them
 * scaled and scrolled. CanvasView turns mouse positions into twips and passes the events to the
 * window; in the other direction DspRst composes the layers into screen_, which paintEvent draws
 * under the floating picture, the outline and the inverted overlay. View holds the position and
 * size that both directions use to convert coordinates. ScrInit sets ViewReady to 0 to silence the
 * scroll bars' handlers, and DspRst must follow to set it to 1 again.
 */
#include "paint/canvas/mqpsaku.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "paint/canvas/layers.h"
#include "paint/canvas/region_rules.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/imaging/picture_files.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace paint {

using platform::imaging::Bitmap;

namespace {

constexpr int Hourglass = 11;

// Keeps the display's pointer and shows the hourglass for the lifetime of an
// operation; the kept pointer comes back on every way out, a failure
// included, because the mouse handlers ignore every event under the hourglass.
class PointerLock {
public:
    // Locks nest: an inner one keeps the hourglass and puts it back, and the outermost brings back
    // the real pointer.
    explicit PointerLock(MqpSaku& c) : c_(c), kept_(c.Lead1MousePointer) { c_.Lead1MousePointer = Hourglass; }
    ~PointerLock() { c_.Lead1MousePointer = kept_; }
    PointerLock(const PointerLock&) = delete;
    PointerLock& operator=(const PointerLock&) = delete;

private:
    MqpSaku& c_;
    int kept_;
};

// The window that carries the canvas's frame: its MDI sub-window, else itself.
QWidget* FrameOf(QWidget* w) {
    // An MDI area puts its widget inside a QMdiSubWindow, and resizing must act on that outer
    // window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub;
    return w;
}

// The shift state of a mouse event: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

// ---- The display ---------------------------------------------------------------

CanvasView::CanvasView(MqpSaku* canvas) : QWidget(canvas), canvas_(canvas) {
    // paintEvent covers the whole widget, so Qt need not clear it first. Tracking is needed for
    // moves without a button, which Lead1_MouseMove routes to the Pointer methods.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

// Everything is drawn into an image first because the overlay has to be XORed with finished
// pixels. The painters on that image end with their blocks, before its rows are changed directly.
void CanvasView::paintEvent(QPaintEvent*) {
    QImage frame(size(), QImage::Format_RGB32);
    frame.fill(QColor::fromRgb(CanvasBackColour));
    const QImage& screen = canvas_->ScreenImage();
    if (!screen.isNull()) {
        QPainter f(&frame);
        const CanvasViewSettings& v = canvas_->View;
        f.setRenderHint(QPainter::SmoothPixmapTransform, false);
        f.drawImage(QRect(v.dstLeft, v.dstTop, v.dstWidth, v.dstHeight), screen);
    }
    // The floating picture (white shows through) and the region's outline.
    if (!screen.isNull()) {
        QPainter f(&frame);
        const CanvasViewSettings& v = canvas_->View;
        const double tw = platform::TwipsPerPixel;
        const QSize pic = screen.size();
        // Maps a box of the picture to the display: with 400 pixels shown over 800 and dstLeft
        // -100, a box at 50 of width 30 goes to 0 with width 60.
        auto shown = [&](QRect box) {
            return QRectF(v.dstLeft + double(box.left()) * v.dstWidth / pic.width(),
                          v.dstTop + double(box.top()) * v.dstHeight / pic.height(),
                          double(box.width()) * v.dstWidth / pic.width(),
                          double(box.height()) * v.dstHeight / pic.height());
        };
        // A text's frame runs around its glyphs, not over their edge pixels
        // (on the top row an "A" would lose its apex and read as an "8").
        const bool text = PaintTool == 5;
        // While a floating picture is shown, the outline of Lead1's region is not drawn. FloatRect
        // is in twips, hence the division.
        if (canvas_->FloatShown && !canvas_->Float.isNull()) {
            const QRectF r(canvas_->FloatRect.left() / tw, canvas_->FloatRect.top() / tw,
                           canvas_->FloatRect.width() / tw, canvas_->FloatRect.height() / tw);
            f.drawImage(r, FloatImage(canvas_->Float));
            if (canvas_->Float.hasRgn()) {
                // The size of one picture pixel on the display: a 100-pixel Float shown over 300
                // gives 3, so a text's frame is moved out by 3 on the left and right.
                const double px = r.width() / std::max(1, canvas_->Float.width());
                const double py = r.height() / std::max(1, canvas_->Float.height());
                f.drawImage(text ? r.adjusted(-px, -py, px, py) : r,
                            OutlineImage(canvas_->Float.region(), QRect(QPoint(0, 0), canvas_->Float.size()), text));
            }
        } else if (canvas_->RgnFrameType == 2 && canvas_->Lead1.hasRgn()) {
            const QRect box = canvas_->Lead1.rgnBounds();
            f.drawImage(shown(text ? box.adjusted(-1, -1, 1, 1) : box), OutlineImage(canvas_->Lead1.region(), box, text));
        }
    }
    // The screen-only figures invert what lies under them.
    const QImage& overlay = canvas_->Overlay();
    if (!overlay.isNull()) {
        // The overlay may still have the size from before a resize, so the loops stop at the
        // smaller of the two.
        const int w = std::min(frame.width(), overlay.width()), h = std::min(frame.height(), overlay.height());
        for (int y = 0; y < h; ++y) {
            const auto* o = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
            auto* d = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < w; ++x) d[x] ^= (o[x] & 0x00FFFFFFu);
        }
    }
    QPainter p(this);
    p.drawImage(0, 0, frame);
}

void CanvasView::mousePressEvent(QMouseEvent* e) {
    const QPointF t = e->position() * platform::TwipsPerPixel;
    // Qt numbers left 1, right 2 and middle 4, and the mask drops further buttons. Press and
    // release report the one button that changed.
    canvas_->Lead1_MouseDown(int(e->button()) & 7, ShiftState(e->modifiers()), float(t.x()), float(t.y()));
}

void CanvasView::mouseMoveEvent(QMouseEvent* e) {
    const QPointF t = e->position() * platform::TwipsPerPixel;
    // Here it is the set of buttons held down, so left and right together arrive as 3.
    canvas_->Lead1_MouseMove(int(e->buttons()) & 7, ShiftState(e->modifiers()), float(t.x()), float(t.y()));
}

void CanvasView::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF t = e->position() * platform::TwipsPerPixel;
    canvas_->Lead1_MouseUp(int(e->button()) & 7, ShiftState(e->modifiers()), float(t.x()), float(t.y()));
}

// ---- The window ------------------------------------------------------------------

MqpSaku::MqpSaku(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Viewer"));
    setAutoFillBackground(true);
    Display = new CanvasView(this);
    Picture1 = new QWidget(this);
    Picture2 = new QWidget(this);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1);
    HScroll1 = new QScrollBar(Qt::Horizontal, Picture2);
    // Done before the connections: raising the minimum to 1 moves the value from 0 and would
    // otherwise call the handlers.
    VScroll1->setRange(1, 100);
    HScroll1->setRange(1, 100);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    placeScrollBars();
}

MqpSaku::~MqpSaku() = default;

void MqpSaku::placeScrollBars() {
    const int strip = platform::Px(255), side = platform::Px(285);
    // The display fills the whole window and lies under the two strips, which were created after
    // it and so stack above it.
    Display->setGeometry(0, 0, width(), height());
    Picture1->setGeometry(width() - side, 0, side, std::max(0, height() - strip));
    Picture2->setGeometry(0, height() - strip, std::max(0, width() - side), strip);
    VScroll1->setGeometry(0, 0, side, Picture1->height());
    HScroll1->setGeometry(0, 0, Picture2->width(), strip);
}

void MqpSaku::resizeEvent(QResizeEvent*) { Form_Resize(); }

void MqpSaku::closeEvent(QCloseEvent* e) {
    // A close of the window itself goes through the main window's 閉じる, so
    // the checks and the menu states are those of the command.
    e->ignore();
    // Queued, so the command runs after this close event has returned.
    if (MDIPForm* main = MainForm()) QMetaObject::invokeMethod(main, [main] { main->FileClose_Click(); }, Qt::QueuedConnection);
}

void MqpSaku::Form_Load() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(CanvasBackColour));
    setPalette(pal);
    ZoomPercent = 100;
    if (MDIPForm* main = MainForm()) main->CanvasLoaded();
}

void MqpSaku::Form_Activate() {
    if (!LeadS[LayerBuilding].isNull())
        if (MDIPForm* main = MainForm()) main->StatusDsp();
}

void MqpSaku::Form_Resize() {
    if (ZoomPercent == 0) ViewFit();
    placeScrollBars();
}

bool MqpSaku::Form_QueryUnload() { return PaintBusy == 0; }

// Returns false, with everything kept, when the user does not answer Yes. With ask false, unsaved
// changes are dropped without a question.
bool MqpSaku::Form_Unload(bool ask) {
    if (ask && PaintDirty == 1) {
        const platform::MsgResult answer =
            platform::MsgBox(QStringLiteral("現在の画像を標準形式で保存せず閉じてよろしいですか？"),
                             platform::MsgButtons::YesNo, platform::MsgIcon::Question, 2,
                             QStringLiteral("未保存確認"));
        if (answer != platform::MsgResult::Yes) return false;
        PaintDirty = 0;
    }
    ToolClear();
    for (Bitmap* b : {&LeadS[0], &LeadS[1], &LeadS[2], &LeadB[0], &LeadB[1], &LeadB[2], &Lead1, &Lead2, &Lead3,
                      &Lead4, &LEAD5, &Float})
        b->free();
    FloatShown = false;
    screen_ = QImage();
    if (MDIPForm* main = MainForm()) main->CanvasUnloaded();
    return true;
}

// Returns 0, or 20000 when the picture's data cannot be read. It takes only the picture's size and
// fits the window to it; no layer is filled here.
std::int16_t MqpSaku::InitTheForm(const QString& title, const QString& loadFilename, int pageNumber) {
    FileName.clear();
    if (!loadFilename.isEmpty()) {
        FileName = loadFilename;
        const int page = pageNumber < 2 ? 1 : pageNumber;
        QSize picture;
        const int n = platform::imaging::PictureInfo(FileName, page, picture);
        if (n != 0) {
            platform::MsgBox(QStringLiteral("ﾌｧｲﾙ '") + FileName + QStringLiteral("' を開けません。\r\n") +
                                 MDIPForm::DecodeError(n) + QStringLiteral("（ｴﾗｰ ") + QString::number(n) +
                                 QStringLiteral("）"),
                             platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                             QStringLiteral("エラー: イメージ情報"));
            return 20000;
        }
        QWidget* frame = FrameOf(this);
        // Adds the border around the client area: a frame of 420 around 400 and a picture of 1000
        // give 1020.
        if (!frame->isMaximized() && !frame->isMinimized())
            frame->resize(frame->width() - width() + picture.width(), frame->height() - height() + picture.height());
    }
    ZoomPercent = 100;
    View.zoom = View.normalZoom = 100.0;
    setWindowTitle(title);
    Form_Activate();
    if (MDIPForm* main = MainForm()) main->MenuItemsEnable(true);
    return 0;
}

// ---- Layers, composite, undo -------------------------------------------------------

void MqpSaku::DspRst() {
    // Blocks the scroll handlers until the end, where ViewReady becomes 1. The overlay is dropped
    // because its figures were drawn for the old position.
    ViewReady = 0;
    overlay_ = QImage();
    {
        PointerLock lock(*this);
        applyZoom();
        screen_ = ComposeScreen({&LeadS[0], &LeadS[1], &LeadS[2]}, layerVisible_, &Lead1);
        Display->update();
        PumpPaintEvents();
        if (PlaceState == 1) HachDsp();
        if (PlaceState == 2 && Lead1.hasRgn() && !Lead1.isNull()) {
            // The frame of the part being placed, in twips of the display.
            const QRect r = Lead1.rgnBounds();
            // Twips per picture pixel at the present zoom. In this state entry 0 holds the origin,
            // entry 1 the size and PlaceFrameX[2] height over width, for example 0.5 for 100 by
            // 50.
            const double sx = double(View.dstWidth) / Lead1.width() * platform::TwipsPerPixel;
            const double sy = double(View.dstHeight) / Lead1.height() * platform::TwipsPerPixel;
            PlaceFrameX[0] = float(View.dstLeft * platform::TwipsPerPixel + r.left() * sx);
            PlaceFrameY[0] = float(View.dstTop * platform::TwipsPerPixel + r.top() * sy);
            PlaceFrameX[1] = float(r.width() * sx);
            PlaceFrameY[1] = float(r.height() * sy);
            PlaceFrameX[2] = PlaceFrameX[1] != 0 ? PlaceFrameY[1] / PlaceFrameX[1] : 0.0f;
            if (PaintTool == 4) BuhinDsp();
        }
    }
    ViewReady = 1;
}

void MqpSaku::GoSei() {
    PointerLock lock(*this);
    ComposeLayers(LEAD5, LeadS);
}

void MqpSaku::DatBack() {
    {
        PointerLock lock(*this);
        // One undo step exists: the old copies go, and only the layer about to change is kept, so
        // this must run before the change.
        for (Bitmap& b : LeadB) b.free();
        Bitmap copy = LeadS[size_t(PaintLayer)];
        copy.freeRgn();
        LeadB[size_t(PaintLayer)] = std::move(copy);
        if (MDIPForm* main = MainForm()) main->SetUndoEnabled(true);
    }
    // Makes Form_Unload ask before closing.
    PaintDirty = 1;
}

// The copy is used up by the restore, so undo is switched off. ScrInit leaves ViewReady at 0 and
// has to come before DspRst, which sets it back to 1.
void MqpSaku::DatRest() {
    for (size_t i = 0; i < 3; ++i) {
        if (LeadB[i].isNull()) continue;
        // The three layers share one view, so the restored layer lines up.
        LeadS[i] = LeadB[i];
        LeadB[i].free();
    }
    ScrInit();
    DspRst();
    if (MDIPForm* main = MainForm()) main->SetUndoEnabled(false);
}

// Sets the flag alone; the screen follows at the next composition.
void MqpSaku::SetLayerVisible(int layer, bool visible) { layerVisible_[size_t(layer)] = visible; }

// ---- View -------------------------------------------------------------------------------

void MqpSaku::applyZoom() {
    const Bitmap& master = LeadS[LayerBackground];
    if (master.isNull()) {
        View.dstWidth = View.dstHeight = 0;
        return;
    }
    // In the fit mode the extents set by ViewFit stay as they are. Otherwise 850 pixels at zoom 50
    // give 425.
    if (View.sizeMode == 0) {
        View.dstWidth = base::CLng(master.width() * View.zoom / 100.0);
        View.dstHeight = base::CLng(master.height() * View.zoom / 100.0);
    }
}

void MqpSaku::ScrInit() {
    // setRange and setValue below can emit valueChanged, and the handlers would write
    // half-finished positions into View if this were not 0.
    ViewReady = 0;
    applyZoom();
    const QSize client = ClientSize();
    const ScrollFit v = FitScrollBar(View.dstHeight, client.height(), View.dstTop);
    const ScrollFit h = FitScrollBar(View.dstWidth, client.width(), View.dstLeft);
    // The clamped value goes back into the view: an origin of -500 with a maximum of 320 becomes
    // -320.
    View.dstLeft = -h.value;
    View.dstTop = -v.value;
    VScroll1->setRange(0, v.maximum);
    // A client of less than 20 pixels gives a negative step, -5 for 15, so 1 is the least.
    VScroll1->setPageStep(std::max(1, v.largeChange));
    VScroll1->setSingleStep(std::max(1, v.smallChange));
    HScroll1->setRange(0, h.maximum);
    HScroll1->setPageStep(std::max(1, h.largeChange));
    HScroll1->setSingleStep(std::max(1, h.smallChange));
    VScroll1->setValue(v.value);
    HScroll1->setValue(h.value);
}

void MqpSaku::HScroll1_Change() {
    if (ViewReady == 0) return;
    const int a = View.dstLeft * platform::TwipsPerPixel;
    View.dstLeft = -HScroll1->value();
    const int b = View.dstLeft * platform::TwipsPerPixel;
    // In state 1 the entries are all positions and move with the picture. In state 2 entries 1 and
    // 2 hold a size and a ratio, so they are left alone and DspRst works them out anew.
    if (PlaceState == 1)
        for (float& x : PlaceFrameX) x += float(b - a);
    if (ViewReady == 1 && a != b) DspRst();
}

void MqpSaku::VScroll1_Change() {
    if (ViewReady == 0) return;
    const int a = View.dstTop * platform::TwipsPerPixel;
    View.dstTop = -VScroll1->value();
    const int b = View.dstTop * platform::TwipsPerPixel;
    if (PlaceState == 1)
        for (float& y : PlaceFrameY) y += float(b - a);
    if (ViewReady == 1 && a != b) DspRst();
}

void MqpSaku::ViewSnap() {
    QWidget* frame = FrameOf(this);
    if (frame->isMaximized() || frame->isMinimized()) return;
    const Bitmap& building = LeadS[LayerBuilding];
    const QSize client = ClientSize();
    if (building.isNull() || client.isEmpty()) return;
    // Scales the frame by picture over client: 800 over 400 turns a frame of 420 into 840.
    const int w = base::CLng(double(building.width()) / client.width() * frame->width());
    const int h = base::CLng(double(building.height()) / client.height() * frame->height());
    frame->resize(w, h);
    CheckViewMenu();
}

void MqpSaku::ViewNormal() {
    if (FrameOf(this)->isMinimized()) return;
    // Leaving the fit mode: the zoom the picture had before it.
    if (View.sizeMode == 3) View.zoom = View.normalZoom;
    // Must be 0 before ScrInit, whose applyZoom recalculates the extents only in this mode.
    View.sizeMode = 0;
    View.dstLeft = View.dstTop = 0;
    ScrInit();
    CheckViewMenu();
    ZoomPercent = base::CInt(View.zoom);
    if (MDIPForm* main = MainForm()) main->StatusDsp();
}

void MqpSaku::ViewFit() {
    // Saved only on entry from another mode; a second fit would overwrite it with the fit's own
    // zoom.
    if (View.sizeMode != 3) View.normalZoom = View.zoom;
    View.sizeMode = 3;
    const Bitmap& master = LeadS[LayerBackground];
    const QSize client = ClientSize();
    // The same 20 pixels as in FitScrollBar: a picture that fills the box in a client of 400 is
    // 380 long, and 380 - 400 + 20 leaves a maximum of 0.
    const QSize box(client.width() - 20, client.height() - 20);
    if (!master.isNull()) {
        View.zoom = FitZoom(master.size(), box);
        View.dstWidth = base::CLng(master.width() * View.zoom / 100.0);
        View.dstHeight = base::CLng(master.height() * View.zoom / 100.0);
    }
    View.dstLeft = View.dstTop = 0;
    ScrInit();
    ZoomPercent = base::CInt(View.zoom);
    if (MDIPForm* main = MainForm()) main->StatusDsp();
    CheckViewMenu();
}

void MqpSaku::CheckViewMenu() {
    if (MDIPForm* main = MainForm()) main->CheckViewMenu(View.sizeMode);
}

// ---- Saved background ------------------------------------------------------------------

void MqpSaku::SaveBackground() {
    const QRect box = Lead1.rgnBounds();
    if (box.width() == 0 || box.height() == 0) return;
    Bitmap saved;
    saved.create(box.width(), box.height(), PaintBits);
    platform::imaging::Combine288(saved, QRect(QPoint(0, 0), box.size()), Lead1, box.topLeft());
    // Assigned only when complete; an empty box leaves the earlier Lead2 as it was.
    Lead2 = std::move(saved);
}

void MqpSaku::RestoreBackground() {
    if (Lead2.isNull()) return;
    const QRect box = Lead1.rgnBounds();
    if (box.isEmpty()) return;
    // Puts Lead2 at the box the region has now, so the region must still be the one SaveBackground
    // saw.
    platform::imaging::Combine288(Lead1, box, Lead2, QPoint(0, 0));
}

// ---- Coordinates --------------------------------------------------------------------------

QRgb MqpSaku::ShownPixel(const QPoint& client) const {
    // Reverses the scaling of paintEvent, without the floating picture and outlines: with dstLeft
    // -100 and 400 pixels shown over 800, client x 25 gives 62.5, so pixel 62.
    if (screen_.isNull() || View.dstWidth <= 0 || View.dstHeight <= 0) return CanvasBackColour;
    const double bx = std::floor(double(client.x() - View.dstLeft) * screen_.width() / View.dstWidth);
    const double by = std::floor(double(client.y() - View.dstTop) * screen_.height() / View.dstHeight);
    QRgb shown = CanvasBackColour;
    if (bx >= 0 && by >= 0 && bx < screen_.width() && by < screen_.height())
        shown = screen_.pixel(int(bx), int(by)) | 0xFF000000u;
    if (!overlay_.isNull() && overlay_.rect().contains(client)) shown ^= overlay_.pixel(client) & 0x00FFFFFFu;
    return shown;
}

QPointF MqpSaku::BitmapToDisplayTwips(const QPointF& p) const {
    const Bitmap& m = LeadS[LayerBackground];
    if (m.isNull()) return {};
    return {(View.dstLeft + p.x() * View.dstWidth / m.width()) * platform::TwipsPerPixel,
            (View.dstTop + p.y() * View.dstHeight / m.height()) * platform::TwipsPerPixel};
}

// Undoes BitmapToDisplayTwips; the result keeps its fraction, which TwipsToPixel floors. A view
// without size gives (0, 0), which avoids a division by zero.
QPointF MqpSaku::DisplayTwipsToBitmap(const QPointF& t) const {
    const Bitmap& m = LeadS[LayerBackground];
    if (m.isNull() || View.dstWidth == 0 || View.dstHeight == 0) return {};
    return {(t.x() / platform::TwipsPerPixel - View.dstLeft) * m.width() / View.dstWidth,
            (t.y() / platform::TwipsPerPixel - View.dstTop) * m.height() / View.dstHeight};
}

}  // namespace paint
