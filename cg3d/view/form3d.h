#pragma once
// The 3D view window: shows the rendered house, owns the scene, and moves the
// building or the viewpoint in 30 ms ticks while a motion runs.
#include "cg3d/scene/scene_build.h"

#include <QtWidgets/QWidget>

namespace cg3d {

// A motion step: a rotation about a camera axis or a translation along one.
struct MotionStep {
    bool rotation;
    float x, y, z;
};
// The steps by name: updsp, dwdsp, lfdsp, ridsp, dwdspss, dwdsprr (rotations),
// updsp2, dwdsp2, lfdsp2, ridsp2, lfdsp3, ridsp3 (translations).
enum class Motion { updsp, dwdsp, lfdsp, ridsp, dwdspss, dwdsprr, updsp2, dwdsp2, lfdsp2, ridsp2, lfdsp3, ridsp3 };
MotionStep StepOf(Motion m);

class Form3d : public QWidget {
    Q_OBJECT

public:
    explicit Form3d(QWidget* parent = nullptr);
    ~Form3d() override;

    SceneModel scene;

    void Form_Load();
    // The motion steps: read the speed (the panel's speed box / 100) and the
    // building/viewpoint option, then set rotation and velocity.
    void Step(Motion m, float speed, bool rotateBuilding);
    void bbb();
    void AnimaKill();
    void DSXYZ();
    // The scene build; reports through the program's reporter. Returns false
    // when nothing was built.
    bool CGbild(const BuildProgress& progress);
    // Ends a running motion loop and releases the scene (close of the run).
    void Release();

    // The exports of the built scene and the picture commands (cg3d/exchange).
    void STLsave();
    void DXFsave();
    void CGsave();
    void SeSave();
    void SePrint();

public slots:
    void Animate();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// The running view window; nullptr while no CG run is open.
Form3d* ViewWindow();
void SetViewWindow(Form3d* view);

}  // namespace cg3d
