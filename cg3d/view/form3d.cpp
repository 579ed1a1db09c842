/*
 * Turns motion commands into rotations and velocities on the building and camera frames, then lets
 * a timer play them. Step sets the motion, bbb starts the 30 ms timer, Animate advances the scene
 * by one tick, and AnimaKill stops the timer and clears MotionState, which the panel's buttons
 * also read. DSXYZ stores the current pose in ViewState3D while a scene exists. Calls on scene.dx
 * are guarded, because the window can be shown before a build has set it up.
 */
#include "cg3d/view/form3d.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/build_passes.h"
#include "platform/msgbox.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>

namespace cg3d {

namespace {
Form3d* g_view = nullptr;
}  // namespace

Form3d* ViewWindow() { return g_view; }
void SetViewWindow(Form3d* view) { g_view = view; }

// Rotations and translations do not share signs: lfdsp turns with y = 1, while lfdsp2 slides with
// y = -1.
MotionStep StepOf(Motion m) {
    switch (m) {
    case Motion::updsp: return {true, 1, 0, 0};
    case Motion::dwdsp: return {true, -1, 0, 0};
    case Motion::lfdsp: return {true, 0, 1, 0};
    case Motion::ridsp: return {true, 0, -1, 0};
    case Motion::dwdspss: return {true, 0, 0, 1};
    case Motion::dwdsprr: return {true, 0, 0, -1};
    case Motion::updsp2: return {false, 1, 0, 0};
    case Motion::dwdsp2: return {false, -1, 0, 0};
    case Motion::lfdsp2: return {false, 0, -1, 0};
    case Motion::ridsp2: return {false, 0, 1, 0};
    case Motion::lfdsp3: return {false, 0, 0, -1};
    case Motion::ridsp3: return {false, 0, 0, 1};
    }
    return {true, 0, 0, 0};
}

Form3d::Form3d(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form3d"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

// The timer was given a pointer to this window, so it has to stop first. g_view is cleared only if
// it still points here, so another registered window stays known.
Form3d::~Form3d() {
    if (scene.dx) scene.dx->KillTimer();
    if (g_view == this) g_view = nullptr;
}

void Form3d::Form_Load() { Form3dLoaded = 1; }

void Form3d::Step(Motion m, float speed, bool rotateBuilding) {
    if (!scene.dx || !scene.BuildingFrame) return;
    const rm::FramePtr cam = scene.dx->Camera();
    if (!cam) return;
    // The camera is the reference frame, so the axes follow the viewpoint and not the world.
    const rm::Frame* ref = cam.get();
    const MotionStep s = StepOf(m);
    if (s.rotation) {
        // Ends an earlier slide, which would otherwise go on during the turn. Each branch below
        // also zeroes the rotation of the frame it does not turn, so switching the
        // building/viewpoint option never leaves both turning.
        scene.BuildingFrame->SetVelocity(ref, 0, 0, 0, false);
        if (rotateBuilding) {
            scene.BuildingFrame->SetRotation(ref, s.x, s.y, s.z, speed);
            cam->SetRotation(ref, 0, 0, 0, 0);
        } else {
            scene.BuildingFrame->SetRotation(ref, 0, 0, 0, 0);
            cam->SetRotation(ref, s.x, s.y, s.z, speed);
        }
    } else {
        scene.BuildingFrame->SetRotation(ref, 0, 0, 0, 0);
        cam->SetRotation(ref, 0, 0, 0, 0);
        // The with-rotation flag is the speed rounded half to even (0 for 0.01-0.09).
        scene.BuildingFrame->SetVelocity(ref, s.x, s.y, s.z, base::CInt(speed) != 0);
    }
}

void Form3d::bbb() {
    if (!scene.dx || !scene.dx->Initialized()) return;
    scene.dx->SetTimer(this, 30);
}

void Form3d::Animate() {
    if (scene.dx && scene.dx->Initialized()) scene.dx->Tick(1.0f);
}

void Form3d::AnimaKill() {
    if (scene.dx) scene.dx->KillTimer();
    MotionState = 0;
}

// Rows 0 to 2 take the building's position, direction and up vector, rows 3 to 5 the camera's, all
// relative to the scene root. If a frame is missing, ViewState3D and ViewStateKept stay as they
// were.
void Form3d::DSXYZ() {
    if (!scene.dx || !scene.BuildingFrame || !scene.dx->Scene()) return;
    const rm::Frame* root = scene.dx->Scene().get();
    const rm::FramePtr cam = scene.dx->Camera();
    if (!cam) return;
    auto& v = ViewState3D;
    const auto put = [](std::array<float, 3>& row, const rm::Vec3& p) { row = {p.x, p.y, p.z}; };
    put(v[0], scene.BuildingFrame->GetPosition(root));
    const auto [bd, bu] = scene.BuildingFrame->GetOrientation(root);
    put(v[1], bd);
    put(v[2], bu);
    put(v[3], cam->GetPosition(root));
    const auto [cd, cu] = cam->GetOrientation(root);
    put(v[4], cd);
    put(v[5], cu);
    ViewStateKept = 1;
}

// The passes are installed again before each build because they take this build's progress
// reporter. The roof limits are shown even when nothing was built.
bool Form3d::CGbild(const BuildProgress& progress) {
    InstallBuildPasses(progress, [] { CgPlanLoad(); });
    const bool built = cg3d::CGbild(scene, this, Model(), [] { CgPlanLoad(); }, progress);
    ShowRoofLimits();
    return built;
}

void Form3d::Release() {
    if (!scene.dx) return;
    // Stops the ticks before the device is shut down.
    scene.dx->KillTimer();
    scene.dx->Quit();
}

void Form3d::paintEvent(QPaintEvent*) {
    // The wrapper paints its rendered image over this window; before the
    // first build the window shows the background colour.
    if (scene.dx && scene.dx->Initialized()) return;
    QPainter p(this);
    const CgColor c = CgColorTable[7];
    p.fillRect(rect(), QColor::fromRgbF(c.r, c.g, c.b));
}

void Form3d::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (scene.dx && scene.dx->Initialized()) scene.dx->ResizeDevice();
}

void Form3d::closeEvent(QCloseEvent* e) {
    // ExitConfirmed is shared with the panel's closeEvent, so a yes in either window spares the
    // other the question. A refusal ignores the event and leaves the scene running.
    if (ExitConfirmed == 0) {
        platform::Beep();
        const auto r = platform::MsgBox(QStringLiteral("終了してよろしいですか？"), platform::MsgButtons::YesNo,
                                        platform::MsgIcon::Question, 2, QStringLiteral("VISKA の終了"));
        if (r != platform::MsgResult::Yes) {
            e->ignore();
            return;
        }
        Form3dLoaded = 0;
        ExitConfirmed = 1;
        Release();
    }
    // A motion loop still running ends with the window.
    if (scene.dx) scene.dx->KillTimer();
    e->accept();
}

}  // namespace cg3d
