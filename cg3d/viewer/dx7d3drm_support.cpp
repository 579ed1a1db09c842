/*
 * Keeps one retained-mode 3D session, with root, scene, viewport and device, and shows it either
 * on an owner window or in a full-screen view. Init or InitFull must succeed before the factories
 * and drawing calls are of use, and Quit drops it all again. Render draws the scene into the
 * device image. In window mode an event filter paints that image on the owner, while in
 * full-screen mode Flip copies it to primary_, which the view stretches over the screen. Changing
 * device, size or mode builds a new device and viewport and carries the old settings over.
 * SetTimer drives animation by blocking in its own loop until KillTimer.
 */
#include "cg3d/viewer/dx7d3drm_support.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QMetaMethod>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "base/record_file.h"
#include "base/run_error.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"

namespace cg3d {

namespace {

// Error numbers passed to base::Raise. Where a HeldError catches them, the callers here only ask
// whether a number is held, so the value itself matters to outside callers and to
// ErrorDescription.
constexpr int kObjectNotSet = 91;
constexpr int kInvalidCall = 5;
constexpr int kNoSuchMethod = 438;

// Paints the device image on the owner window.
class OwnerPainter : public QObject {
public:
    // Keeps a plain pointer back to the support object, which owns this filter and removes it from
    // the window in its destructor.
    explicit OwnerPainter(Dx7D3drmSupport* s) : s_(s) {}
    // Returning true ends the paint event here, so the widget's own paintEvent does not run and
    // cannot cover the image. In full-screen mode, or with no device as after Quit, the result is
    // false and the widget paints itself. The cast relies on hookDevice installing the filter on a
    // QWidget only.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Paint && !s_->IsFullScreen()) {
            if (auto dev = s_->Device()) {
                QPainter p(static_cast<QWidget*>(obj));
                p.drawImage(0, 0, dev->image());
                return true;
            }
        }
        return false;
    }

private:
    Dx7D3drmSupport* s_;
};

// The full-screen window: the presented image scaled to the screen.
class FullScreenView : public QWidget {
public:
    // Holds the address of an image it does not own. The image may be reassigned freely, but the
    // object itself must outlive the view.
    explicit FullScreenView(const QImage* image) : image_(image) {
        // With this attribute Qt does not clear the background first, so paintEvent has to cover
        // the whole rectangle. Both of its branches do.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QCoreApplication::applicationName());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The image stays null until the first Flip, so the screen is black up to then.
        if (image_->isNull()) {
            p.fillRect(rect(), Qt::black);
        } else {
            p.drawImage(rect(), *image_);
        }
    }

private:
    const QImage* image_;
};

// Runs one step of a start-up or switch; the first failure is held.
class HeldError {
public:
    // Runs f at once and swallows a RunError or bad_alloc, so the steps after a failed one still
    // run and must test what they need. Only the first number is kept: if creating the root fails
    // with 7, the 91 that root() raises in the next step does not replace it. Other exception
    // types pass through.
    template <class F>
    void step(F&& f) {
        try {
            f();
        } catch (const base::RunError& e) {
            if (!number_) number_ = e.number();
        } catch (const std::bad_alloc&) {
            if (!number_) number_ = 7;
        }
    }
    int number() const { return number_; }

private:
    int number_ = 0;
};

// Message text for an error number. Numbers without a case of their own, such as 438, get the
// general text of the default branch.
QString ErrorDescription(int n) {
    switch (n) {
    case 5: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case 7: return QStringLiteral("メモリが不足しています。");
    case 52: return QStringLiteral("ファイル名または番号が不正です。");
    case 53: return QStringLiteral("ファイルが見つかりません。");
    case 57: return QStringLiteral("デバイス I/O エラーです。");
    case 61: return QStringLiteral("ディスクの空き容量が不足しています。");
    case 70: return QStringLiteral("書き込みできません。");
    case 75: return QStringLiteral("パス名が無効です。");
    case 76: return QStringLiteral("パスが見つかりません。");
    case 91: return QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。");
    default: return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

void Warn(const QString& text) {
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

// System colour index -> palette colour of the running application.
QColor SystemColor(int index) {
    const QPalette pal = QGuiApplication::palette();
    using R = QPalette::ColorRole;
    static constexpr std::pair<int, R> kRoles[] = {
        {0, R::Button},      {1, R::Window},          {2, R::Highlight},     {3, R::Mid},
        {4, R::Button},      {5, R::Base},            {6, R::Shadow},        {7, R::ButtonText},
        {8, R::Text},        {9, R::HighlightedText}, {10, R::Mid},          {11, R::Midlight},
        {12, R::Dark},       {13, R::Highlight},      {14, R::HighlightedText}, {15, R::Button},
        {16, R::Dark},       {17, R::PlaceholderText}, {18, R::ButtonText},  {19, R::WindowText},
        {20, R::Light},      {21, R::Shadow},         {22, R::Midlight},     {23, R::ToolTipText},
        {24, R::ToolTipBase}, {26, R::Link},          {27, R::Highlight},    {28, R::Mid},
        {29, R::Highlight},  {30, R::Button},
    };
    for (const auto& [i, role] : kRoles)
        if (i == index) {
            // Index 17 takes the text colour of the disabled group, which a role alone cannot
            // express, so its role in the table is not used.
            if (index == 17) return pal.color(QPalette::Disabled, QPalette::Text);
            return pal.color(role);
        }
    return Qt::black;
}

// Milliseconds from a clock that never runs backwards, so a change of the system time cannot upset
// the animation periods.
qint64 SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Installs the default clock. Its waitUntil runs a nested event loop, so the window keeps handling
// events while SetTimer waits.
Dx7D3drmSupport::Dx7D3drmSupport() {
    clock_.now = SteadyMs;
    clock_.waitUntil = [this](qint64 deadline) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // A deadline already past gives 0 and a distant one is cut to 1000 ms. With a 5000 ms
        // period the wait therefore ends about once a second, and SetTimer finds the period
        // unchanged and waits again without calling Animate.
        timer.start(int(std::clamp<qint64>(deadline - clock_.now(), 0, 1000)));
        // The loop is listed while it runs so that KillTimer can quit it. Waits can nest when an
        // event handler starts another SetTimer, hence a stack.
        loops_.push_back(&loop);
        // Quitting a QEventLoop before exec has no effect, so the flag is tested first; otherwise
        // a stopped timer would still wait out its deadline.
        if (timerRunning_) loop.exec();
        loops_.pop_back();
    };
}

// The filter must leave the window before painter_ is destroyed. The override cursor belongs to
// the whole application and would stay blank if it were not restored here.
Dx7D3drmSupport::~Dx7D3drmSupport() {
    if (owner_ && painter_) owner_->removeEventFilter(painter_.get());
    if (cursorHidden_) ShowCursor();
}

// Replaces both now and waitUntil. Only the default waitUntil enters its loop in loops_, so with
// another clock KillTimer takes effect when that clock's wait returns.
void Dx7D3drmSupport::setMotionClock(MotionClock clock) { clock_ = std::move(clock); }

// The gate for the factories: before Init and after Quit there is no root, and the call raises 91
// instead of using a null pointer.
rm::Root& Dx7D3drmSupport::root() const {
    if (!rm_) base::Raise(kObjectNotSet, QStringLiteral("Direct3DRM"));
    return *rm_;
}

// ---- properties and factories ------------------------------------------------

rm::FramePtr Dx7D3drmSupport::Camera() const { return viewport_ ? viewport_->GetCamera() : nullptr; }

rm::FacePtr Dx7D3drmSupport::CreateFace() { return root().CreateFace(); }
rm::FramePtr Dx7D3drmSupport::CreateFrame() {
    // A null parent makes a frame outside any scene, which is how Init makes the scene itself. The
    // test keeps this overload from returning such a loose frame.
    if (!scene_) base::Raise(kObjectNotSet, QStringLiteral("Scene"));
    return root().CreateFrame(scene_);
}
rm::FramePtr Dx7D3drmSupport::CreateFrame(const rm::FramePtr& fm) { return root().CreateFrame(fm); }
rm::MeshBuilderPtr Dx7D3drmSupport::CreateMeshBuilder() { return root().CreateMeshBuilder(); }
rm::MeshBuilderPtr Dx7D3drmSupport::CreateMesh() { return root().CreateMeshBuilder(); }
rm::MaterialPtr Dx7D3drmSupport::CreateMaterial(float v) { return root().CreateMaterial(v); }
rm::TexturePtr Dx7D3drmSupport::LoadTexture(const QString& filename) { return root().LoadTexture(filename); }
rm::AnimationPtr Dx7D3drmSupport::CreateAnimation() { return root().CreateAnimation(); }
rm::AnimationSetPtr Dx7D3drmSupport::CreateAnimationSet() { return root().CreateAnimationSet(); }
rm::LightPtr Dx7D3drmSupport::CreateLight(int lt, rm::Color color) {
    // The integer is cast to an enum below, so its range is tested first: 0 to 4 pass, while -1 or
    // 5 raises 5.
    if (lt < 0 || lt > 4) base::Raise(kInvalidCall, QStringLiteral("CreateLight"));
    return root().CreateLight(rm::LightType(lt), color);
}
rm::LightPtr Dx7D3drmSupport::CreateLightRGB(int lt, float r, float g, float b) {
    if (lt < 0 || lt > 4) base::Raise(kInvalidCall, QStringLiteral("CreateLightRGB"));
    return root().CreateLightRGB(rm::LightType(lt), r, g, b);
}
rm::ProgressiveMeshPtr Dx7D3drmSupport::CreateProgressiveMesh() { return root().CreateProgressiveMesh(); }
rm::ShadowPtr Dx7D3drmSupport::CreateShadow(const rm::MeshBuilderPtr& visual, const rm::LightPtr& lt, float px,
                                            float py, float pz, float nx, float ny, float nz) {
    return root().CreateShadow(visual, lt, px, py, pz, nx, ny, nz);
}
// Maps texture coordinates relative to a frame. A null fmRef means the scene frame is the
// reference, whereas a pointer to an empty FramePtr is passed on as it is.
rm::WrapPtr Dx7D3drmSupport::CreateWrap(int wp, float ax, float ay, float az, float dx, float dy, float dz, float ux,
                                        float uy, float uz, float au, float av, float su, float sv,
                                        const rm::FramePtr* fmRef) {
    if (wp < 0 || wp > 3) base::Raise(kInvalidCall, QStringLiteral("CreateWrap"));
    return root().CreateWrap(rm::WrapType(wp), fmRef ? *fmRef : scene_, ax, ay, az, dx, dy, dz, ux, uy, uz, au, av,
                             su, sv);
}
rm::InterpolatorPtr Dx7D3drmSupport::CreateInterpolatorFrame() {
    return root().CreateInterpolator(rm::InterpolatorKind::Frame);
}
rm::InterpolatorPtr Dx7D3drmSupport::CreateInterpolatorMesh() {
    return root().CreateInterpolator(rm::InterpolatorKind::Mesh);
}
rm::InterpolatorPtr Dx7D3drmSupport::CreateInterpolatorLight() {
    return root().CreateInterpolator(rm::InterpolatorKind::Light);
}
rm::InterpolatorPtr Dx7D3drmSupport::CreateInterpolatorMaterial() {
    return root().CreateInterpolator(rm::InterpolatorKind::Material);
}
rm::InterpolatorPtr Dx7D3drmSupport::CreateInterpolatorTexture() {
    return root().CreateInterpolator(rm::InterpolatorKind::Texture);
}
rm::InterpolatorPtr Dx7D3drmSupport::CreateInterpolatorViewport() {
    return root().CreateInterpolator(rm::InterpolatorKind::Viewport);
}
void Dx7D3drmSupport::AddSearchPath(const QString& pathName) { root().AddSearchPath(pathName); }
void Dx7D3drmSupport::SetSearchPath(const QString& pathNames) { root().SetSearchPath(pathNames); }
QString Dx7D3drmSupport::GetSearchPath() const { return root().GetSearchPath(); }
rm::ObjectPtr Dx7D3drmSupport::GetNamedObject(const QString& objectName) const {
    return root().GetNamedObject(objectName);
}

// Full-screen mode needs the Flip, since the view shows primary_ and not the device image that the
// tick works on.
void Dx7D3drmSupport::Tick(float delta) {
    root().Tick(delta);
    if (fullScreen_) Flip();
}

// ---- lifecycle ---------------------------------------------------------------

namespace {
// Accepts one device identifier only. Any other raises 5, which makes Init and InitFull warn and
// return false, and SelectDevice return false with the old device still in place.
rm::DevicePtr MakeDevice(rm::Root& root, const QString& guid, int w, int h) {
    if (guid != QLatin1String(kRgbDevice)) base::Raise(kInvalidCall, QStringLiteral("device ") + guid);
    return root.CreateDevice(w, h);
}
}  // namespace

// Ties a device to the window. The hook reads fullScreen_ and owner_ each time it runs, so the
// same hook stays right after a mode switch. A new device comes without it, so replaceDevice calls
// this again, while the event filter is installed once and then reused.
void Dx7D3drmSupport::hookDevice(const rm::DevicePtr& device) {
    if (!device) return;
    device->setUpdateHook([this] {
        if (!fullScreen_ && owner_) owner_->update();
    });
    if (owner_ && !painter_) {
        painter_ = std::make_unique<OwnerPainter>(this);
        owner_->installEventFilter(painter_.get());
    }
}

// Common end of Init and InitFull. On failure Quit runs before the warning, so a half-built
// session and its full-screen window are gone by the time the message shows.
bool Dx7D3drmSupport::finishInit(int heldError, const QString& warning) {
    if (!heldError) {
        initialized_ = true;
        hookDevice(device_);
        return true;
    }
    Quit();
    Warn(warning);
    return false;
}

// Builds a windowed session as a chain of held steps, where one failure is enough to undo
// everything in finishInit. A null owner, for instance, raises 91 inside a step, and the caller
// sees a warning and false instead of an exception.
bool Dx7D3drmSupport::Init(QWidget* hwndOwner, const QString& deviceGuid) {
    HeldError held;
    rm::FramePtr camera;
    rm::DevicePtr device;
    held.step([&] { rm_ = std::make_unique<rm::Root>(); });
    held.step([&] { scene_ = root().CreateFrame(nullptr); });
    held.step([&] {
        if (!scene_) base::Raise(kObjectNotSet);
        camera = root().CreateFrame(scene_);
    });
    fullScreen_ = false;
    deviceGuid_ = deviceGuid;
    // When the owner changes, the filter is taken off the old window and dropped, so that
    // hookDevice makes a new one for the new window. With the same owner the existing filter
    // stays.
    if (owner_ != hwndOwner && owner_ && painter_) {
        owner_->removeEventFilter(painter_.get());
        painter_.reset();
    }
    owner_ = hwndOwner;
    held.step([&] {
        if (!owner_) base::Raise(kObjectNotSet, QStringLiteral("window"));
        // The origin is 0,0 here, so right and bottom equal the width and height and serve below
        // as the device size.
        rectLeft_ = rectTop_ = 0;
        rectRight_ = owner_->width();
        rectBottom_ = owner_->height();
    });
    held.step([&] {
        if (!owner_) base::Raise(kObjectNotSet, QStringLiteral("window"));
        directDraw_ = true;
        clipper_ = true;
    });
    held.step([&] { device = MakeDevice(root(), deviceGuid_, rectRight_, rectBottom_); });
    held.step([&] {
        viewport_ = root().CreateViewport(device, camera, 0, 0, rectRight_, rectBottom_);
        device_ = device;
    });
    held.step([&] {
        if (!device_) base::Raise(kObjectNotSet);
        device_->quality = 137;
        device_->textureQuality = 1;
    });
    return finishInit(held.number(), QStringLiteral("DirectXﾗﾝﾀｲﾑがｲﾝｽﾄｰﾙされていない可能性があります。"));
}

// Full-screen counterpart of Init. The device takes the size asked for, not that of the window or
// the screen, and the fourth argument is ignored.
bool Dx7D3drmSupport::InitFull(QWidget* hwndOwner, int nWidth, int nHeight, int, const QString& deviceGuid) {
    HeldError held;
    rm::FramePtr camera;
    rm::DevicePtr device;
    held.step([&] { rm_ = std::make_unique<rm::Root>(); });
    held.step([&] { scene_ = root().CreateFrame(nullptr); });
    held.step([&] {
        if (!scene_) base::Raise(kObjectNotSet);
        camera = root().CreateFrame(scene_);
    });
    fullScreen_ = true;
    deviceGuid_ = deviceGuid;
    owner_ = hwndOwner;
    held.step([&] {
        if (!owner_) base::Raise(kObjectNotSet, QStringLiteral("window"));
        const QRect g = owner_->geometry();
        // QRect::right() is the last pixel inside, so 1 is added to store an exclusive edge: a
        // window at left 100 and 640 wide has right() 739 and stores 740.
        rectLeft_ = g.left(), rectTop_ = g.top(), rectRight_ = g.right() + 1, rectBottom_ = g.bottom() + 1;
    });
    held.step([&] {
        if (!owner_) base::Raise(kObjectNotSet, QStringLiteral("window"));
        if (nWidth < 1 || nHeight < 1) base::Raise(kInvalidCall, QStringLiteral("display mode"));
        directDraw_ = true;
        showFullScreenView(nWidth, nHeight);
    });
    held.step([&] { device = MakeDevice(root(), deviceGuid_, nWidth, nHeight); });
    held.step([&] {
        viewport_ = root().CreateViewport(device, camera, 0, 0, nWidth, nHeight);
        device_ = device;
    });
    held.step([&] {
        if (!device_) base::Raise(kObjectNotSet);
        device_->bufferCount = 2;
        device_->quality = 137;
        device_->textureQuality = 3;
    });
    return finishInit(held.number(), QStringLiteral("Direct3Dを初期化できません。"));
}

// Can be called on a half-built session or twice in a row. The timer stops first, so a SetTimer
// loop further up the call stack ends once control returns to it. After a windowed session the
// owner and its filter are kept, and the filter lets the window paint itself because there is no
// device.
void Dx7D3drmSupport::Quit() {
    KillTimer();
    initialized_ = false;
    scene_.reset();
    viewport_.reset();
    device_.reset();
    clipper_ = false;
    rm_.reset();
    if (fullScreen_) {
        // The view goes first because it points at primary_.
        closeFullScreenView();
        primary_ = QImage();
        if (owner_ && painter_) owner_->removeEventFilter(painter_.get());
        painter_.reset();
        owner_ = nullptr;
        fullScreen_ = false;
    }
    directDraw_ = false;
    if (cursorHidden_) ShowCursor();
}

// Puts a new device and viewport in place of the old pair. Settings are copied while the old
// objects are still held, so background, projection, clipping distances and render quality survive
// the change. The camera is not copied here; callers pass it when they create the viewport. Both
// arguments must be non-null.
void Dx7D3drmSupport::replaceDevice(const rm::DevicePtr& device, const rm::ViewportPtr& viewport) {
    if (device_) {
        device->appData = device_->appData;
        device->bufferCount = device_->bufferCount;
        device->dither = device_->dither;
        device->quality = device_->quality;
        device->renderMode = device_->renderMode;
        device->shades = device_->shades;
        device->textureQuality = device_->textureQuality;
    }
    if (viewport_) {
        viewport->appData = viewport_->appData;
        viewport->SetBack(viewport_->GetBack());
        viewport->SetField(viewport_->GetField());
        viewport->SetFront(viewport_->GetFront());
        viewport->SetProjection(viewport_->GetProjection());
        viewport->SetUniformScaling(viewport_->GetUniformScaling());
    }
    viewport_ = viewport;
    device_ = device;
    hookDevice(device_);
}

// Rebuilds the device at its present size. Nothing is replaced until both new objects exist, so
// after a failure the session goes on with the old pair.
bool Dx7D3drmSupport::SelectDevice(const QString& deviceGuid) {
    if (!owner_) return false;
    HeldError held;
    int w = 0, h = 0;
    held.step([&] {
        if (!device_) base::Raise(kObjectNotSet);
        w = device_->GetWidth();
        h = device_->GetHeight();
    });
    deviceGuid_ = deviceGuid;
    rm::DevicePtr device;
    rm::ViewportPtr viewport;
    held.step([&] {
        if (!fullScreen_ && !clipper_) base::Raise(kObjectNotSet, QStringLiteral("clipper"));
        device = MakeDevice(root(), deviceGuid_, w, h);
    });
    held.step([&] {
        if (!viewport_) base::Raise(kObjectNotSet);
        viewport = root().CreateViewport(device, viewport_->GetCamera(), 0, 0, w, h);
    });
    if (held.number()) return false;
    replaceDevice(device, viewport);
    Render(0);
    return true;
}

// Fits the device to the owner's present size; meant to follow a resize of the window. In
// full-screen mode the device size does not depend on the window, and during a switch the
// switching code builds the device itself, so both cases return true with nothing done.
bool Dx7D3drmSupport::ResizeDevice() {
    if (!owner_) return false;
    if (fullScreen_ || switching_) return true;
    HeldError held;
    rectLeft_ = rectTop_ = 0;
    rectRight_ = owner_->width();
    rectBottom_ = owner_->height();
    rm::DevicePtr device;
    rm::ViewportPtr viewport;
    held.step([&] {
        if (!clipper_) base::Raise(kObjectNotSet, QStringLiteral("clipper"));
        device = MakeDevice(root(), deviceGuid_, rectRight_, rectBottom_);
    });
    held.step([&] {
        if (!viewport_) base::Raise(kObjectNotSet);
        viewport = root().CreateViewport(device, viewport_->GetCamera(), 0, 0, rectRight_, rectBottom_);
    });
    if (held.number()) return false;
    replaceDevice(device, viewport);
    Render(0);
    return true;
}

// Draws one frame. Bit 1 of renderOptions forces an update of the whole viewport, and bit 2 holds
// back the Flip in full-screen mode, so that a caller can add text with DrawText and then call
// Flip. Calls during a mode switch are ignored, since the device is being replaced.
void Dx7D3drmSupport::Render(int renderOptions) {
    if (!owner_ || switching_) return;
    if (!viewport_ || !device_ || !scene_) return;  // after Quit nothing is rendered
    viewport_->Clear(3);
    viewport_->Render(*scene_);
    if (renderOptions & 1) viewport_->ForceUpdate(0, 0, viewport_->GetWidth(), viewport_->GetHeight());
    device_->Update();
    if (fullScreen_ && !(renderOptions & 2)) Flip();
}

// ---- motion loop -------------------------------------------------------------

void Dx7D3drmSupport::SetTimer(QObject* animateCallback, int msec) {
    if (!animateCallback) base::Raise(kObjectNotSet, QStringLiteral("SetTimer"));
    if (msec == 0) base::Raise(base::err::DivisionByZero, QStringLiteral("SetTimer"));
    if (msec < 0) base::Raise(kInvalidCall, QStringLiteral("SetTimer"));
    const QMetaObject* meta = animateCallback->metaObject();
    // Found by name at run time, so Animate must be a slot or invokable method without parameters.
    const int index = meta->indexOfMethod("Animate()");
    if (index < 0) base::Raise(kNoSuchMethod, QStringLiteral("Animate"));
    const QMetaMethod animate = meta->method(index);
    QPointer<QObject> target(animateCallback);
    timerRunning_ = true;
    qint64 last = 0;
    for (;;) {
        const qint64 period = clock_.now() / msec;
        if (period != last) {
            // Events handled since the last call may have deleted the object; the QPointer is then
            // null.
            if (!target) return;
            animate.invoke(target.data(), Qt::DirectConnection);
            last = period;
        }
        QCoreApplication::processEvents();
        // Animate or an event handler may have called KillTimer. Testing here avoids one more
        // wait, and the test after the wait avoids one more Animate.
        if (!timerRunning_) return;
        clock_.waitUntil((period + 1) * msec);
        if (!timerRunning_) return;
    }
}

// Clears the flag and wakes each waiting loop. The flag is shared, so nested SetTimer calls all
// end.
void Dx7D3drmSupport::KillTimer() {
    timerRunning_ = false;
    for (QEventLoop* loop : loops_) loop->quit();
}

// ---- scene capture -----------------------------------------------------------

void Dx7D3drmSupport::SaveScene(const QString& filename) {
    try {
        QCoreApplication::processEvents();
        // Tested after processEvents, because a handler run there may have called Quit.
        if (!device_) base::Raise(kObjectNotSet, QStringLiteral("Device"));
        const QImage& src = device_->image();
        const int w = src.width(), h = src.height();
        const int q = w / 4 + (w % 4 ? 1 : 0);
        const qint64 size = 12LL * q * h;  // 3 bytes a pixel, rows widened to a multiple of 4 pixels
        QByteArray buffer(size, '\0');
        // Each row is padded to a multiple of 4 bytes. For w = 5 the stride is (15 + 3) / 4 * 4 =
        // 16, while the size above counts 24 bytes a row; the stride never exceeds that share, so
        // writes stay inside the buffer and the rest remains zero after the last row.
        const int stride = (w * 3 + 3) / 4 * 4;
        for (int r = 0; r < h; ++r) {
            // The format stores the bottom row first, with the bytes of a pixel in the order blue,
            // green, red. Reading QRgb values needs a device image with 32 bits a pixel.
            const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - r));
            char* out = buffer.data() + qint64(r) * stride;
            for (int x = 0; x < w; ++x) {
                out[3 * x] = char(qBlue(line[x]));
                out[3 * x + 1] = char(qGreen(line[x]));
                out[3 * x + 2] = char(qRed(line[x]));
            }
        }
        QByteArray head;
        // Writes the low byte first whatever the machine's byte order. 19778 thus comes out as 66,
        // 77, the letters BM that open a bitmap file.
        auto u16 = [&](uint32_t v) { head.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
        auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
        u16(19778);
        u32(uint32_t(size + 54));
        u16(0), u16(0);
        // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes in all.
        u32(54);
        u32(40), u32(uint32_t(w)), u32(uint32_t(h)), u16(1), u16(24), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
        // Written beside the old file and renamed over it: a failure leaves the old one whole.
        // A link out of the file's folder is refused (70), as by every save.
        base::WriteFileAtomic(filename, head + buffer);
    } catch (const base::RunError& e) {
        Warn(ErrorDescription(e.number()));
    }
}

// ---- colours -----------------------------------------------------------------

rm::Color Dx7D3drmSupport::RGB(float r, float g, float b) const { return rm::ColorRGB(r, g, b); }
rm::Color Dx7D3drmSupport::RGBA(float r, float g, float b, float a) const { return rm::ColorRGBA(r, g, b, a); }
float Dx7D3drmSupport::GetRed(rm::Color c) const { return rm::ColorGetRed(c); }
float Dx7D3drmSupport::GetGreen(rm::Color c) const { return rm::ColorGetGreen(c); }
float Dx7D3drmSupport::GetBlue(rm::Color c) const { return rm::ColorGetBlue(c); }
float Dx7D3drmSupport::GetAlpha(rm::Color c) const { return rm::ColorGetAlpha(c); }
void Dx7D3drmSupport::GetRGB(rm::Color c, float& r, float& g, float& b) const {
    r = GetRed(c), g = GetGreen(c), b = GetBlue(c);
}
void Dx7D3drmSupport::GetRGBA(rm::Color c, float& r, float& g, float& b, float& a) const {
    GetRGB(c, r, g, b);
    a = GetAlpha(c);
}

// Takes a colour with red in the lowest byte: 0x00FF8000 gives red 0, green 128 / 255 and blue 1.
// A top byte of 0x80 marks a system colour whose index is the low byte, so 0x80000005 looks up
// index 5; it is first turned into the same byte layout.
rm::Color Dx7D3drmSupport::VBColor(uint32_t color) const {
    if ((color >> 24) == 0x80) {
        const QColor c = SystemColor(int(color & 0xFF));
        color = uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
    }
    const double r = double(color & 0xFF) / 255.0, g = double((color >> 8) & 0xFF) / 255.0,
                 b = double((color >> 16) & 0xFF) / 255.0;
    return rm::ColorRGB(float(r), float(g), float(b));
}

rm::Color Dx7D3drmSupport::QBColor(int nIndex) const {
    return VBColor(uint32_t(platform::QBColor(nIndex)));  // raises 5 outside 0..15
}

// ---- full-screen surfaces and text ---------------------------------------------

void Dx7D3drmSupport::showFullScreenView(int, int) {
    fullView_ = std::make_unique<FullScreenView>(&primary_);
    fullView_->showFullScreen();
}

void Dx7D3drmSupport::closeFullScreenView() {
    if (fullView_) fullView_->close();
    fullView_.reset();
}

void Dx7D3drmSupport::Flip() {
    if (!fullScreen_ || !device_) return;
    // A deep copy, so drawing the next frame into the device image does not alter what is on show.
    // The assignment leaves the address of primary_ unchanged, which the view relies on.
    primary_ = device_->image().copy();
    if (fullView_) fullView_->update();
}

// Points into the current device, so it should be fetched again after the device is replaced. In
// window mode both surfaces are null.
QImage* Dx7D3drmSupport::BackSurface() { return fullScreen_ && device_ ? &device_->image() : nullptr; }
QImage* Dx7D3drmSupport::PrimarySurface() { return fullScreen_ ? &primary_ : nullptr; }

// Draws on the back image, so the text is seen only after the next Flip, and a Render in between
// clears the viewport first. Does nothing in window mode.
void Dx7D3drmSupport::DrawText(int x, int y, const QString& text, bool) {
    QImage* back = BackSurface();
    if (!back) return;
    QPainter p(back);
    p.setPen(foreColor_);
    p.setFont(font_);
    // QPainter places text by its baseline; adding the ascent makes y the top of the text.
    p.drawText(QPoint(x, y + QFontMetrics(font_).ascent()), text);
}

// Red is the lowest byte, as in VBColor, but system colours are not looked up. Ignored in window
// mode, so set it after entering full-screen mode; the same holds for SetFont.
void Dx7D3drmSupport::SetForeColor(uint32_t color) {
    if (!fullScreen_) return;
    foreColor_ = QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void Dx7D3drmSupport::SetFont(const QFont& font) {
    if (fullScreen_) font_ = font;
}

rm::TexturePtr Dx7D3drmSupport::CreateTexture(const QImage& bitmap) {
    // directDraw_ is set by both Init functions and cleared by Quit, so textures need a running
    // session.
    if (!directDraw_) base::Raise(kObjectNotSet, QStringLiteral("DirectDraw"));
    return root().CreateTexture(bitmap.convertToFormat(QImage::Format_RGB888));
}

// ---- coordinates -----------------------------------------------------------------

void Dx7D3drmSupport::SceneToViewport(rm::Vec3& v) const {
    if (!viewport_) base::Raise(kObjectNotSet, QStringLiteral("Viewport"));
    const rm::Vec4 s = viewport_->Transform(v);
    if (s.w == 0.0f) base::Raise(base::err::DivisionByZero);
    v = {s.x / s.w, s.y / s.w, s.z / s.w};
}

void Dx7D3drmSupport::ViewportToScene(rm::Vec3& v) const {
    if (!viewport_) base::Raise(kObjectNotSet, QStringLiteral("Viewport"));
    // The vector is taken as already divided, in the form SceneToViewport leaves it, hence w = 1.
    v = viewport_->InverseTransform({v.x, v.y, v.z, 1.0f});
}

void Dx7D3drmSupport::FrameToScene(const rm::Frame& fm, rm::Vec3& vec) const { vec = fm.Transform(rm::Vec3(vec)); }
void Dx7D3drmSupport::SceneToFrame(const rm::Frame& fm, rm::Vec3& vec) const {
    vec = fm.InverseTransform(rm::Vec3(vec));
}

// ---- full-screen switch ------------------------------------------------------------

bool Dx7D3drmSupport::SwitchToFull(int nWidth, int nHeight, int) {
    if (!owner_) return false;
    if (fullScreen_) return true;
    HeldError held;
    switching_ = true;
    fullScreen_ = true;
    const QRect g = owner_->geometry();
    rectLeft_ = g.left(), rectTop_ = g.top(), rectRight_ = g.right() + 1, rectBottom_ = g.bottom() + 1;
    held.step([&] {
        if (nWidth < 1 || nHeight < 1) base::Raise(kInvalidCall, QStringLiteral("display mode"));
        directDraw_ = true;
        showFullScreenView(nWidth, nHeight);
    });
    rm::DevicePtr device;
    rm::ViewportPtr viewport;
    held.step([&] { device = MakeDevice(root(), deviceGuid_, nWidth, nHeight); });
    held.step([&] {
        if (!viewport_) base::Raise(kObjectNotSet);
        viewport = root().CreateViewport(device, viewport_->GetCamera(), 0, 0, nWidth, nHeight);
        replaceDevice(device, viewport);
        // Set after replaceDevice, which has just copied the old device's count over; the 1 in
        // SwitchToNormal comes after it for the same reason.
        device_->bufferCount = 2;
    });
    switching_ = false;
    if (!held.number()) {
        Render(0);
        QCoreApplication::processEvents();
        return true;
    }
    SwitchToNormal();
    Warn(QStringLiteral("フルスクリーン・モードへの切り替えに失敗しました"));
    return false;
}

// Returns to the owner window with a device of its present size. It needs the clipper_ mark that
// Init sets. A failure here leaves no mode to fall back to, so the session is ended with Quit
// before the warning.
bool Dx7D3drmSupport::SwitchToNormal() {
    if (!owner_) return false;
    if (!fullScreen_) return true;
    HeldError held;
    switching_ = true;
    fullScreen_ = false;
    closeFullScreenView();
    primary_ = QImage();
    // Lets the closing of the view and pending window events run before the owner is measured.
    // switching_ is already set, so a resize handled here does not build a device of its own.
    QCoreApplication::processEvents();
    rectLeft_ = rectTop_ = 0;
    rectRight_ = owner_ ? owner_->width() : 0;
    rectBottom_ = owner_ ? owner_->height() : 0;
    rm::DevicePtr device;
    rm::ViewportPtr viewport;
    held.step([&] {
        if (!clipper_) base::Raise(kObjectNotSet, QStringLiteral("clipper"));
        device = MakeDevice(root(), deviceGuid_, rectRight_, rectBottom_);
    });
    held.step([&] {
        if (!viewport_) base::Raise(kObjectNotSet);
        viewport = root().CreateViewport(device, viewport_->GetCamera(), 0, 0, rectRight_, rectBottom_);
        replaceDevice(device, viewport);
        device_->bufferCount = 1;
    });
    switching_ = false;
    if (!held.number()) {
        Render(0);
        QCoreApplication::processEvents();
        return true;
    }
    Quit();
    Warn(QStringLiteral("ノーマル・ウィンドウ・モードへの切り替えに失敗しました。"));
    return false;
}

// ---- cursor ------------------------------------------------------------------------

void Dx7D3drmSupport::HideCursor() {
    if (cursorHidden_) return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    cursorHidden_ = true;
}

void Dx7D3drmSupport::ShowCursor() {
    if (!cursorHidden_) return;
    QGuiApplication::restoreOverrideCursor();
    cursorHidden_ = false;
}

}  // namespace cg3d
