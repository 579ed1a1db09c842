// The 3D program's scene class: every retained-mode object of the 3D view is
// made through it, every face is added through it, and the view is rendered,
// animated and captured through it. It sits on platform::rm3d.
//
// The owner window is a QWidget; its client area is the device size. The
// device renders into an image that the owner paints (the class paints it
// through an event filter on the owner). Full screen shows that image on a
// full-screen window at the current display mode, scaled; the display mode
// is never changed. The text members draw on the back image in full screen.
#pragma once

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rm3d/rm3d.h"

class QEventLoop;
class QObject;
class QWidget;

namespace cg3d {

namespace rm = platform::rm3d;

// The one device the class makes.
inline constexpr const char* kRgbDevice = "IID_IDirect3DRGBDevice";

// An index or number array with its lower bound, as the face members and the
// solids receive it.
struct IndexArray {
    int lowerBound = 0;
    std::vector<int> items;
};

// The millisecond clock and the wait of the motion loop; tests give their own.
struct MotionClock {
    std::function<qint64()> now;
    // Processes window events until the deadline (a time of now()) or until
    // the loop is ended by KillTimer or Quit.
    std::function<void(qint64 deadline)> waitUntil;
};

class Dx7D3drmSupport {
public:
    Dx7D3drmSupport();
    ~Dx7D3drmSupport();
    Dx7D3drmSupport(const Dx7D3drmSupport&) = delete;
    Dx7D3drmSupport& operator=(const Dx7D3drmSupport&) = delete;

    // 1-5: the stored objects (empty before Init and after Quit).
    rm::Root* Direct3DRM() const { return rm_.get(); }
    rm::FramePtr Scene() const { return scene_; }
    rm::FramePtr Camera() const;
    rm::ViewportPtr Viewport() const { return viewport_; }
    rm::DevicePtr Device() const { return device_; }

    // 6-29: factories and the root's operations. Before Init they raise 91.
    rm::FacePtr CreateFace();
    rm::FramePtr CreateFrame();                       // under the scene frame
    rm::FramePtr CreateFrame(const rm::FramePtr& fm);  // under fm; empty fm: no parent
    rm::MeshBuilderPtr CreateMeshBuilder();
    rm::MeshBuilderPtr CreateMesh();
    rm::MaterialPtr CreateMaterial(float v = 0);  // v the specular power (0: no highlight)
    rm::TexturePtr LoadTexture(const QString& filename);
    // Animations, interpolators, progressive meshes and shadows are declared
    // in platform/rm3d/animation.h and platform/rm3d/visuals.h.
    rm::AnimationPtr CreateAnimation();
    rm::AnimationSetPtr CreateAnimationSet();
    rm::LightPtr CreateLight(int lt, rm::Color color);
    rm::LightPtr CreateLightRGB(int lt, float r, float g, float b);
    rm::ProgressiveMeshPtr CreateProgressiveMesh();
    // The shadow of the visual cast by the light on the plane through
    // (px, py, pz) with the normal (nx, ny, nz), in scene coordinates.
    rm::ShadowPtr CreateShadow(const rm::MeshBuilderPtr& visual, const rm::LightPtr& lt, float px, float py, float pz,
                               float nx, float ny, float nz);
    // The reference frame is fmRef, or the scene frame when left out.
    rm::WrapPtr CreateWrap(int wp, float ax, float ay, float az, float dx, float dy, float dz, float ux, float uy,
                           float uz, float au, float av, float su, float sv, const rm::FramePtr* fmRef = nullptr);
    rm::InterpolatorPtr CreateInterpolatorFrame();
    rm::InterpolatorPtr CreateInterpolatorMesh();
    rm::InterpolatorPtr CreateInterpolatorLight();
    rm::InterpolatorPtr CreateInterpolatorMaterial();
    rm::InterpolatorPtr CreateInterpolatorTexture();
    rm::InterpolatorPtr CreateInterpolatorViewport();
    void AddSearchPath(const QString& pathName);
    void SetSearchPath(const QString& pathNames);
    QString GetSearchPath() const;
    // Empty for a name no object made by the root carries.
    rm::ObjectPtr GetNamedObject(const QString& objectName) const;
    void Tick(float delta);

    // 30-35: lifecycle.
    bool Init(QWidget* hwndOwner, const QString& deviceGuid = QString::fromLatin1(kRgbDevice));
    bool InitFull(QWidget* hwndOwner, int nWidth, int nHeight, int nBitDepth,
                  const QString& deviceGuid = QString::fromLatin1(kRgbDevice));
    void Quit();
    bool SelectDevice(const QString& deviceGuid);
    bool ResizeDevice();
    void Render(int renderOptions = 0);

    // 36-45, 67, 70, 78: faces and solids.
    int AddFace(rm::MeshBuilder& mb, std::initializer_list<int> v);
    int AddFace(rm::MeshBuilder& mb, const IndexArray& v);
    int AddFace2(rm::MeshBuilder& mb, std::initializer_list<int> v);
    int AddFace2(rm::MeshBuilder& mb, const IndexArray& v);
    int AddCurvedFace(rm::MeshBuilder& mb, std::initializer_list<int> v);
    int AddCurvedFace(rm::MeshBuilder& mb, const IndexArray& v);
    int AddCurvedFace2(rm::MeshBuilder& mb, std::initializer_list<int> v);
    int AddCurvedFace2(rm::MeshBuilder& mb, const IndexArray& v);
    void Cylinder(rm::MeshBuilder& mb, int n, float r1, float r2, float h);
    void Cube(rm::MeshBuilder& mb, float r1);
    void Cube(rm::MeshBuilder& mb, float r1, float& r2);
    void Cube(rm::MeshBuilder& mb, float r1, float& r2, float& r3);
    void Prism(rm::MeshBuilder& mb, int n, float r1, float r2, float h);
    // r2, r3 (0: r1) are written back; spanAngle 0 means 4.
    void Sphere(rm::MeshBuilder& mb, int n, float r1, float* r2 = nullptr, float* r3 = nullptr, float spanAngle = 0);
    void Rotator(rm::MeshBuilder& mb, int n, const std::vector<float>& xyData, float creaseAngle = 0,
                 const std::vector<rm::Color>* colorData = nullptr);
    // Outlines are x, z pairs; a missing one is taken from the other.
    void FreeColumn(rm::MeshBuilder& mb, const std::vector<float>* xzData1 = nullptr,
                    const std::vector<float>* xzData2 = nullptr, float h = 0, float creaseAngle = 0);
    void Rotate(rm::MeshBuilder& mb, float ax, float ay, float az, float theta);
    // d[i][j]: rows i of the first dimension, columns j of the second.
    void Plot(rm::MeshBuilder& mb, const std::vector<std::vector<float>>& d, int iXOrg = 0, int iYOrg = 0,
              bool bCurved = false, bool bOneSide = false);
    std::vector<float> Spline(const std::vector<float>& aData, int n);

    // 46-55: colours.
    rm::Color RGB(float r, float g, float b) const;
    rm::Color RGBA(float r, float g, float b, float a) const;
    float GetRed(rm::Color c) const;
    float GetGreen(rm::Color c) const;
    float GetBlue(rm::Color c) const;
    float GetAlpha(rm::Color c) const;
    void GetRGB(rm::Color c, float& r, float& g, float& b) const;
    void GetRGBA(rm::Color c, float& r, float& g, float& b, float& a) const;
    // A window-system colour 0x00BBGGRR; 0x80 in the top byte names a system
    // colour (its low byte the index), taken from the application palette.
    rm::Color VBColor(uint32_t color) const;
    rm::Color QBColor(int nIndex) const;  // raises 5 outside 0..15

    // 56-62: full-screen surfaces and text; textures from pictures.
    void Flip();
    QImage* BackSurface();
    QImage* PrimarySurface();
    void DrawText(int x, int y, const QString& text, bool bUpdatePos = false);
    void SetForeColor(uint32_t color);
    void SetFont(const QFont& font);
    rm::TexturePtr CreateTexture(const QImage& bitmap);  // raises 91 before Init

    // 63-66: coordinate conversions.
    void SceneToViewport(rm::Vec3& v) const;
    void ViewportToScene(rm::Vec3& v) const;
    void FrameToScene(const rm::Frame& fm, rm::Vec3& vec) const;
    void SceneToFrame(const rm::Frame& fm, rm::Vec3& vec) const;

    // 68-69, 71-72.
    bool SwitchToFull(int nWidth, int nHeight, int nBitDepth);
    bool SwitchToNormal();
    bool IsFullScreen() const { return fullScreen_; }
    bool Initialized() const { return initialized_; }

    // 73-74: the motion loop. Calls the public slot or invokable "Animate" of
    // the callback object once per msec bucket of the clock and processes
    // window events in between (waiting in the event loop); returns when
    // KillTimer or Quit ends it. An object without "Animate" raises 438, a
    // msec of 0 raises 11.
    void SetTimer(QObject* animateCallback, int msec);
    void KillTimer();
    void setMotionClock(MotionClock clock);
    bool timerRunning() const { return timerRunning_; }

    // 75: the rendered view as a 24-bit BMP file.
    void SaveScene(const QString& filename);

    // 76-77.
    void HideCursor();
    void ShowCursor();
    bool cursorHidden() const { return cursorHidden_; }

    QWidget* owner() const { return owner_; }

private:
    rm::Root& root() const;  // raises 91 when empty
    void replaceDevice(const rm::DevicePtr& device, const rm::ViewportPtr& viewport);
    void hookDevice(const rm::DevicePtr& device);
    // The end of Init and InitFull: with no error held the support is ready;
    // otherwise it quits and shows `warning`. Returns whether it is ready.
    bool finishInit(int heldError, const QString& warning);
    void showFullScreenView(int w, int h);
    void closeFullScreenView();
    int addFaceList(rm::MeshBuilder& mb, const std::vector<int>& list);
    int addFace2List(rm::MeshBuilder& mb, const std::vector<int>& list);
    int addCurvedFaceList(rm::MeshBuilder& mb, const std::vector<int>& list);
    // The end caps of a cylinder's or prism's rings: that of radius r1 (the
    // even vertices, turned round) when r1 is positive, that of r2 (the odd
    // ones) when r2 is.
    void addRingCaps(rm::MeshBuilder& mb, int n, float r1, float r2);
    int addCurvedFace2List(rm::MeshBuilder& mb, const std::vector<int>& list);

    std::unique_ptr<rm::Root> rm_;
    rm::FramePtr scene_;
    rm::ViewportPtr viewport_;
    rm::DevicePtr device_;
    bool clipper_ = false;
    bool directDraw_ = false;
    QImage primary_;  // what the full-screen view shows
    int rectLeft_ = 0, rectTop_ = 0, rectRight_ = 0, rectBottom_ = 0;
    bool timerRunning_ = false;
    QPointer<QWidget> owner_;
    QString deviceGuid_;
    bool fullScreen_ = false;
    bool switching_ = false;
    bool cursorHidden_ = false;
    bool initialized_ = false;

    std::unique_ptr<QWidget> fullView_;
    std::unique_ptr<QObject> painter_;
    QColor foreColor_ = Qt::black;
    QFont font_;
    MotionClock clock_;
    std::vector<QEventLoop*> loops_;
};

}  // namespace cg3d
