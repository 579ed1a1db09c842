/*
 * Checks the 3-D support class against worked numbers: faces and solids, colours, device start and
 * shutdown, rendering, picture files and the motion timer. Many tests take a Started scene, whose
 * window and support object are ready for use, while the first lifecycle tests build the object by
 * hand to see it before Init and after a failed one. Refusals show up in two ways: ErrorOf gives
 * the number of a raised error, and ScriptedMsgBoxes records the message boxes shown. The motion
 * tests mostly replace the clock with lambdas, because SetTimer returns only when its loop has
 * been ended from inside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "cg3d/viewer/dx7d3drm_support.h"
#include "cg3d/viewer/tests/started_scene.h"
#include "platform/msgbox.h"

using cg3d::Dx7D3drmSupport;
using cg3d::IndexArray;
namespace rm = platform::rm3d;

// A timer target with an Animate slot; a QObject without one is refused with error 438 below.
// Because Q_OBJECT stands in a .cpp file, the moc output has to be included at the end of it.
class Animator : public QObject {
    Q_OBJECT
public:
    std::function<void()> onAnimate;
    int calls = 0;
public slots:
    void Animate() {
        // Counted before the callback runs, so the callback sees its own number: 1 during the
        // first call.
        ++calls;
        if (onAnimate) onAnimate();
    }
};

namespace {

using testing_support::ErrorOf;

// The base declares the window before dx, so dx is destroyed first, while its window still exists.
struct Started : cg3d_test::StartedScene {
    explicit Started(int w = 64, int h = 48) : StartedScene(w, h) {}
};

// Keeps only the vertex numbers, in the face's own order, so that a reversed face compares as
// different from its front.
std::vector<int> Corners(const rm::MeshBuilder& mb, int face) {
    std::vector<int> v;
    for (const auto& c : mb.GetFace(face).corners()) v.push_back(c.vertex);
    return v;
}

// Every face's generated normal points away from the solid's centre.
void ExpectFacesOutward(const rm::MeshBuilder& mb) {
    // The mean of the vertices stands in for the centre. It lies inside a convex solid, which is
    // what the sign test below depends on.
    rm::Vec3 centre;
    for (const auto& p : mb.vertices()) centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
    const float n = float(mb.GetVertexCount());
    centre = {centre.x / n, centre.y / n, centre.z / n};
    for (int f = 0; f < mb.GetFaceCount(); ++f) {
        const auto& cs = mb.GetFace(f).corners();
        rm::Vec3 mid;
        for (const auto& c : cs) {
            const rm::Vec3 p = mb.GetVertex(c.vertex);
            mid = {mid.x + p.x, mid.y + p.y, mid.z + p.z};
        }
        mid = {mid.x / cs.size(), mid.y / cs.size(), mid.z / cs.size()};
        rm::Vec3 nn;
        // The corner normals are summed, so a smooth face with a different normal at each corner
        // is judged by its mean direction. The length does not matter, as only the sign is tested.
        for (const auto& c : cs) {
            const rm::Vec3 q = mb.GetNormal(c.normal);
            nn = {nn.x + q.x, nn.y + q.y, nn.z + q.z};
        }
        // The dot product is positive when the normal is less than 90 degrees from the line out of
        // the centre. A face with its middle at (5, 0, 0) about the origin and a normal sum of (4,
        // 0, 0) gives 20. A zero normal gives 0 and fails too.
        const float d = nn.x * (mid.x - centre.x) + nn.y * (mid.y - centre.y) + nn.z * (mid.z - centre.z);
        EXPECT_GT(d, 0) << "face " << f;
    }
}

}  // namespace

TEST(Dx7Faces, IndexListsAndArraysAlike) {
    Started s;
    auto a = s.dx.CreateMeshBuilder();
    for (int i = 0; i < 4; ++i) a->AddVertex(float(i), 0, float(i % 2));
    EXPECT_EQ(s.dx.AddFace(*a, {0, 1, 2, 3}), 0);
    EXPECT_EQ(s.dx.AddFace(*a, IndexArray{0, {0, 1, 2, 3}}), 1);
    EXPECT_EQ(Corners(*a, 0), Corners(*a, 1));
    EXPECT_EQ(a->GetNormalCount(), 2);  // one zero normal per face
    // A first member of 0 was accepted above; the same four corners with 1 there raise error 9.
    EXPECT_EQ(ErrorOf([&] { s.dx.AddFace(*a, IndexArray{1, {0, 1, 2, 3}}); }), 9);
    EXPECT_EQ(ErrorOf([&] { s.dx.AddFace(*a, {0, 1, 7}); }), 5);  // no vertex 7

    auto b = s.dx.CreateMeshBuilder();
    for (int i = 0; i < 3; ++i) b->AddVertex(float(i), float(i == 1), 0);
    // AddFace2 adds a front and a back, here faces 0 and 1, and returns the number of the back.
    EXPECT_EQ(s.dx.AddFace2(*b, {0, 1, 2}), 1);
    EXPECT_EQ(Corners(*b, 1), (std::vector<int>{2, 1, 0}));
    // The two sides lie in one plane but face opposite ways, so they may not share a normal.
    EXPECT_NE(b->GetFace(0).corners()[0].normal, b->GetFace(1).corners()[0].normal);
    // AddFace2 left two normals, one for each side, so four more make the six that three vertices
    // need at two each.
    for (int i = 0; i < 4; ++i) b->AddNormal(0, 0, 0);  // normals 2k and 2k + 1 of vertex k
    // Faces 2 and 3 are added. The back runs 2, 1, 0, so its first corner is vertex 2 and takes
    // that vertex's odd normal.
    EXPECT_EQ(s.dx.AddCurvedFace2(*b, {0, 1, 2}), 3);
    EXPECT_EQ(b->GetFace(3).corners()[0].normal, 5);  // 2 * 2 + 1
}

TEST(Dx7Solids, FreeColumnSquare) {
    Started s;
    auto mb = s.dx.CreateMeshBuilder();
    // The outlines are flat lists of coordinate pairs in plan; the height goes along y.
    const std::vector<float> square{0, 0, 0, 10, 10, 10, 10, 0};
    const std::vector<float> closed{0, 0, 0, 10, 10, 10, 10, 0, 0, 0};
    // The closed outline repeats its first point and must still give 8 vertices, not 10. The mesh
    // is not emptied between passes, so FreeColumn has to start it afresh itself.
    for (const auto* outline : {&square, &closed}) {
        s.dx.FreeColumn(*mb, outline, nullptr, 4, 0);
        EXPECT_EQ(mb->GetVertexCount(), 8);
        ASSERT_EQ(mb->GetFaceCount(), 6);
        // Top vertices are even and bottom ones odd. After the sides, 0 to 3, come the caps; the
        // bottom one runs backwards so that it faces down.
        EXPECT_EQ(Corners(*mb, 4), (std::vector<int>{0, 2, 4, 6}));
        EXPECT_EQ(Corners(*mb, 5), (std::vector<int>{7, 5, 3, 1}));
        EXPECT_EQ(mb->GetVertex(0).y, 2);
        EXPECT_EQ(mb->GetVertex(1).y, -2);
        ExpectFacesOutward(*mb);
    }
    // Height 0 leaves nothing, and also clears the column of the pass before.
    s.dx.FreeColumn(*mb, &square, &square, 0, 0);
    EXPECT_EQ(mb->GetVertexCount() + mb->GetFaceCount(), 0);
    // Three points below against four above: the outlines must match in length unless one is a
    // single point.
    const std::vector<float> shortBottom{0, 0, 0, 10, 10, 10};
    EXPECT_EQ(ErrorOf([&] { s.dx.FreeColumn(*mb, &square, &shortBottom, 4, 0); }), 9);
    // A single top point: a pyramid.
    const std::vector<float> apex{5, 5};
    s.dx.FreeColumn(*mb, &apex, &square, 4, 0);
    // One apex and four base points; four triangles and the base make the five faces.
    EXPECT_EQ(mb->GetVertexCount(), 5);
    EXPECT_EQ(mb->GetFaceCount(), 5);
    ExpectFacesOutward(*mb);
}

TEST(Dx7Solids, CubeWritesItsHalfExtentsBack) {
    Started s;
    auto mb = s.dx.CreateMeshBuilder();
    // Zero half-extents ask for the first one, 5, and the caller's variables receive it.
    float r2 = 0, r3 = 0;
    s.dx.Cube(*mb, 5, r2, r3);
    EXPECT_EQ(r2, 5);
    EXPECT_EQ(r3, 5);
    EXPECT_EQ(mb->GetVertexCount(), 8);
    EXPECT_EQ(mb->GetFaceCount(), 6);
    EXPECT_EQ(mb->GetVertex(6), (rm::Vec3{-5, -5, 5}));
    ExpectFacesOutward(*mb);
}

TEST(Dx7Solids, CylinderCases) {
    Started s;
    // With 24 sides, the plain cylinder has two caps, 24 + 2 = 26 faces. A bottom radius of 0
    // drops one cap but keeps a tiny ring, so there are still 48 vertices. Negative radii leave
    // both caps off, and the ring is built with the positive radius.
    struct Case {
        float r1, r2;
        int faces;
        float bottomRadius;
    } cases[] = {{3, 3, 26, 3}, {3, 0, 25, 0.00001f}, {-3, -3, 24, 3}};
    auto mb = s.dx.CreateMeshBuilder();
    for (const Case& c : cases) {
        s.dx.Cylinder(*mb, 24, c.r1, c.r2, 10);
        EXPECT_EQ(mb->GetVertexCount(), 48) << c.r1 << "," << c.r2;
        EXPECT_EQ(mb->GetFaceCount(), c.faces) << c.r1 << "," << c.r2;
        // Vertex 1 is the first of the bottom ring and lies on the x axis, so its x is the radius.
        // The tolerance is tight enough to tell 0.00001 from 0.
        EXPECT_NEAR(mb->GetVertex(1).x, c.bottomRadius, 1e-7);
        if (c.r1 > 0 && c.r2 > 0) ExpectFacesOutward(*mb);
    }
    // Smooth sides: the normal at a side corner is radial.
    s.dx.Cylinder(*mb, 24, 3, 3, 10);
    // A flat normal of a 24-sided tube would be turned 7.5 degrees from the axis, giving x =
    // 0.991, so the 1e-4 tolerance accepts only the smooth one.
    const rm::Vec3 n = mb->GetNormal(mb->GetFace(0).corners()[1].normal);  // vertex 0
    EXPECT_NEAR(n.x, 1, 1e-4);
    EXPECT_NEAR(n.y, 0, 1e-4);
    s.dx.Cylinder(*mb, 24, 0, 0, 10);
    EXPECT_EQ(mb->GetVertexCount(), 0);
}

TEST(Dx7Solids, FurtherShapes) {
    Started s;
    auto mb = s.dx.CreateMeshBuilder();
    s.dx.Rotate(*mb, 0, 1, 0, 1);  // empty stays empty
    EXPECT_EQ(mb->GetVertexCount(), 0);
    float two = 2, three = 3;
    s.dx.Cube(*mb, 1, two, three);
    // A quarter turn about y swaps the x and z half-extents, 1 and 3. The check takes the absolute
    // value, so it holds for either direction of turn.
    s.dx.Rotate(*mb, 0, 1, 0, float(M_PI / 2));
    EXPECT_EQ(mb->GetVertexCount(), 8);
    EXPECT_NEAR(std::fabs(mb->GetVertex(0).x), 3, 1e-5);

    platform::ScriptedMsgBoxes boxes;
    // Unlike FreeColumn and Cylinder, Prism does not replace what the mesh holds: it shows a box
    // and the caller must call Empty first. The second try gives 6 sides and 2 caps.
    s.dx.Prism(*mb, 6, 1, 1, 2);  // refused: not empty
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("d3dPrism"));
    mb->Empty();
    s.dx.Prism(*mb, 6, 1, 1, 2);
    EXPECT_EQ(mb->GetFaceCount(), 8);
    ExpectFacesOutward(*mb);

    // Every vertex but the centre one lies on the ellipsoid (x/r1)^2 + (y/r2)^2 + (z/r3)^2 = 1;
    // a zero semi-axis is that of x, written back.
    const struct {
        int n;
        float r1, r2, r3;
    } spheres[] = {{12, 2, 0, 0}, {8, 2, 3, 1.5f}, {24, 5, 1, 0}};
    for (const auto& c : spheres) {
        SCOPED_TRACE(c.n);
        auto sp = s.dx.CreateMeshBuilder();
        // Copies, because Sphere writes the semi-axes back through the pointers. {24, 5, 1, 0}
        // comes back with r2 = 1 and r3 = 5.
        float r2 = c.r2, r3 = c.r3;
        s.dx.Sphere(*sp, c.n, c.r1, &r2, &r3, 0);
        const float b = c.r2 ? c.r2 : c.r1, d = c.r3 ? c.r3 : c.r1;
        EXPECT_EQ(r2, b);
        EXPECT_EQ(r3, d);
        ASSERT_GT(sp->GetVertexCount(), 2 + c.n);
        const rm::Vec3 pole = sp->GetVertex(0);
        EXPECT_NEAR(pole.y, b, 1e-6);
        for (int i = 0; i < sp->GetVertexCount(); ++i) {
            if (i == 1) continue;  // the centre vertex on the axis
            const rm::Vec3 v = sp->GetVertex(i);
            // The pole (0, b, 0) gives 0 + 1 + 0 = 1. The squares are taken in double to keep
            // rounding well under the tolerance.
            const double e = double(v.x) * v.x / (c.r1 * c.r1) + double(v.y) * v.y / (b * b) + double(v.z) * v.z / (d * d);
            EXPECT_NEAR(e, 1.0, 1e-5) << "vertex " << i;
        }
        // The centre vertex closes the last ring: on the axis at that ring's height.
        const rm::Vec3 centre = sp->GetVertex(1), lastRing = sp->GetVertex(sp->GetVertexCount() - 1);
        EXPECT_EQ(centre.x, 0);
        EXPECT_EQ(centre.z, 0);
        EXPECT_EQ(centre.y, lastRing.y);
        EXPECT_GT(sp->GetFaceCount(), c.n);
    }

    auto rot = s.dx.CreateMeshBuilder();
    // Two profile points, at radius 1 and heights 1 and -1, turned through 8 steps: 16 vertices
    // and 8 side faces, with no caps.
    s.dx.Rotator(*rot, 8, {1, 1, 1, -1});
    EXPECT_EQ(rot->GetVertexCount(), 16);
    EXPECT_EQ(rot->GetFaceCount(), 8);

    auto plot = s.dx.CreateMeshBuilder();
    // A grid of 2 by 3 points has 1 * 2 = 2 cells, so four faces make two to a cell.
    s.dx.Plot(*plot, {{0, 1, 2}, {1, 2, 3}}, 0, 0, false, false);
    EXPECT_EQ(plot->GetVertexCount(), 6);
    EXPECT_EQ(plot->GetFaceCount(), 4);

    // A closed spline through a square's corners passes through them.
    const auto pts = s.dx.Spline({0, 0, 0, 1, 1, 1, 1, 0, 0, 0}, 5);
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_NEAR(pts[0], 0, 1e-5);
    EXPECT_NEAR(pts[3], 1, 1e-5);  // point 1 at a quarter of the length: (0, 1)
    EXPECT_NEAR(pts[8], 0, 1e-5);
}

TEST(Dx7Colors, PackingAndWindowColours) {
    Dx7D3drmSupport dx;
    EXPECT_EQ(dx.RGB(1, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(dx.QBColor(12), dx.VBColor(255));
    // The incoming value holds red in its lowest byte, so 255 is pure red; the result is ARGB with
    // full alpha.
    EXPECT_EQ(dx.VBColor(255), 0xFFFF0000u);
    EXPECT_EQ(ErrorOf([&] { dx.QBColor(16); }), 5);
    EXPECT_EQ(ErrorOf([&] { dx.QBColor(-1); }), 5);
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    // The high bit marks a system colour instead of a packed one, and this one follows the
    // palette's Base. The mask leaves alpha out of the comparison.
    EXPECT_EQ(dx.VBColor(0x80000005u) & 0xFFFFFFu, (base.rgb() & 0xFFFFFFu));
    float r, g, b, a;
    dx.GetRGBA(dx.RGBA(0, 0, 1, 0.5f), r, g, b, a);
    EXPECT_EQ(b, 1);
    // Half of 255 is 127.5, so the stored byte can give back only 0.498 or 0.502.
    EXPECT_NEAR(a, 0.5f, 0.01f);
    // The packing calls above work on an object that was never started, but creating a texture on
    // it raises 91.
    EXPECT_EQ(ErrorOf([&] { dx.CreateTexture(QImage(2, 2, QImage::Format_RGB32)); }), 91);
}

TEST(Dx7Lifecycle, DevicesAndModes) {
    platform::ScriptedMsgBoxes boxes;
    QWidget window;
    window.resize(40, 30);
    Dx7D3drmSupport dx;
    dx.Render(0);  // before Init: nothing
    EXPECT_FALSE(dx.ResizeDevice());
    EXPECT_FALSE(dx.Initialized());

    // A failed Init shows one box and leaves no scene behind, and the same object can be started
    // again below.
    EXPECT_FALSE(dx.Init(&window, QStringLiteral("IID_IDirect3DHALDevice")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("DirectXﾗﾝﾀｲﾑがｲﾝｽﾄｰﾙされていない可能性があります。"));
    EXPECT_EQ(dx.Scene(), nullptr);

    ASSERT_TRUE(dx.Init(&window));
    EXPECT_TRUE(dx.Initialized());
    EXPECT_EQ(dx.Device()->GetWidth(), 40);
    ASSERT_NE(dx.Camera(), nullptr);
    EXPECT_EQ(dx.Camera()->GetParent(), dx.Scene());
    dx.Viewport()->SetBack(500);
    window.resize(50, 20);
    EXPECT_TRUE(dx.ResizeDevice());
    EXPECT_EQ(dx.Device()->GetWidth(), 50);
    EXPECT_EQ(dx.Viewport()->GetBack(), 500);  // carried over
    const auto kept = dx.Device();
    // A window without width refuses the resize and keeps the old device, rather than dropping it
    // for nothing.
    window.resize(0, 20);
    EXPECT_FALSE(dx.ResizeDevice());
    EXPECT_EQ(dx.Device(), kept);
    // A usable size again, so that the refusals that follow come from the device text alone.
    window.resize(50, 20);
    EXPECT_FALSE(dx.SelectDevice(QStringLiteral("IID_IDirect3DHALDevice")));
    EXPECT_EQ(dx.Device(), kept);
    EXPECT_FALSE(dx.ResizeDevice());  // the stored device text is the bad one
    // Naming a good device replaces the stored text, after which resizing works again.
    EXPECT_TRUE(dx.SelectDevice(QString::fromLatin1(cg3d::kRgbDevice)));
    EXPECT_TRUE(dx.ResizeDevice());

    // Qt stacks override cursors, so two pushes would outlast the single ShowCursor below; the
    // second hide must therefore add nothing.
    dx.HideCursor();
    dx.HideCursor();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    dx.ShowCursor();  // the cursor count changed once each way
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Left hidden on purpose: Quit has to give the cursor back.
    dx.HideCursor();
    dx.Quit();
    EXPECT_FALSE(dx.cursorHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(dx.Initialized());
    EXPECT_EQ(dx.Device(), nullptr);
    dx.Quit();  // again: nothing left to release
    dx.Render(1);
    EXPECT_EQ(dx.owner(), &window);  // windowed Quit keeps the owner
}

TEST(Dx7Lifecycle, FullScreenWithoutClipperCannotGoBack) {
    platform::ScriptedMsgBoxes boxes;
    QWidget window;
    window.resize(40, 30);
    Dx7D3drmSupport dx;
    ASSERT_TRUE(dx.InitFull(&window, 64, 48, 32));
    EXPECT_TRUE(dx.IsFullScreen());
    EXPECT_TRUE(dx.SwitchToFull(64, 48, 32));  // already: nothing
    EXPECT_TRUE(dx.ResizeDevice());            // full screen: nothing
    EXPECT_EQ(dx.Device()->GetWidth(), 64);
    dx.Scene()->SetSceneBackgroundRGB(0, 1, 0);
    // Render draws to the back only; the primary surface stays null until Flip.
    dx.Render(2);  // no flip
    EXPECT_TRUE(dx.PrimarySurface()->isNull());
    dx.SetForeColor(0x0000FF);
    dx.DrawText(1, 1, QStringLiteral("テスト"));
    dx.Flip();
    // Read near the far corner, away from the text that starts at (1, 1), so it shows the green
    // background.
    EXPECT_EQ(dx.PrimarySurface()->pixel(60, 40) & 0xFFFFFF, 0x00FF00u);
    // This object began in full screen, so the way back fails, and the failure shuts it down
    // instead of leaving it in full screen.
    EXPECT_FALSE(dx.SwitchToNormal());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("ノーマル・ウィンドウ・モードへの切り替えに失敗しました。"));
    EXPECT_FALSE(dx.Initialized());
    EXPECT_FALSE(dx.IsFullScreen());
}

TEST(Dx7Lifecycle, WindowedToFullAndBack) {
    Started s(40, 30);
    EXPECT_TRUE(s.dx.SwitchToNormal());  // windowed already
    // Set once and checked after both switches, since the viewport's values must survive each
    // change of device.
    s.dx.Viewport()->SetField(0.8f);
    ASSERT_TRUE(s.dx.SwitchToFull(80, 60, 16));
    EXPECT_EQ(s.dx.Device()->GetWidth(), 80);
    EXPECT_EQ(s.dx.Viewport()->GetField(), 0.8f);
    ASSERT_TRUE(s.dx.SwitchToNormal());
    EXPECT_EQ(s.dx.Device()->GetWidth(), 40);
    EXPECT_EQ(s.dx.Device()->bufferCount, 1);
    EXPECT_EQ(s.dx.Viewport()->GetField(), 0.8f);
}

TEST(Dx7Render, SceneOfTheBuildRendersAndConverts) {
    Started s(80, 60);
    auto frame = s.dx.CreateFrame();
    s.dx.Scene()->AddLight(s.dx.CreateLightRGB(0, 0.4f, 0.4f, 0.4f));
    auto sun = s.dx.CreateFrame();
    sun->AddLight(s.dx.CreateLightRGB(3, 1, 1, 1));
    auto mb = s.dx.CreateMeshBuilder();
    s.dx.Cube(*mb, 1);
    mb->SetColor(s.dx.RGBA(1, 0, 0, 1));
    frame->AddVisual(mb);
    frame->SetPosition(nullptr, 0, 0, 10);
    s.dx.Render(1);
    const QRgb c = s.dx.Device()->image().pixel(40, 30);
    // The lights add up to 1.4, which is held at 255. The red cube reflects no green, so that
    // channel stays 0.
    EXPECT_EQ(qRed(c), 255);  // 0.4 ambient + 1.0 head-on
    EXPECT_EQ(qGreen(c), 0);
    // The cube's near face reaches about 9 pixels from the middle, so this corner shows the
    // background.
    EXPECT_EQ(s.dx.Device()->image().pixel(2, 2) & 0xFFFFFF, 0u);

    // A near corner of the cube: its centre is at z = 10 with half-extent 1. With half the width
    // 40 and field 0.5 the offset is 40 / 4.5 = 8.89, so it lands at (48.89, 21.11), y running
    // downwards.
    rm::Vec3 v{1, 1, 9};
    s.dx.SceneToViewport(v);
    EXPECT_NEAR(v.x, 40 + 1 * 40 / (9 * 0.5f), 1e-3);
    EXPECT_NEAR(v.y, 30 - 1 * 40 / (9 * 0.5f), 1e-3);
    // The conversion works in place, and v has kept enough depth for the way back to reach z = 9.
    s.dx.ViewportToScene(v);
    EXPECT_NEAR(v.x, 1, 1e-4);
    EXPECT_NEAR(v.z, 9, 1e-4);
    rm::Vec3 w{0, 0, 0};
    s.dx.FrameToScene(*frame, w);
    EXPECT_EQ(w.z, 10);
    s.dx.SceneToFrame(*frame, w);
    EXPECT_EQ(w.z, 0);

    // The owner window shows the device image.
    const QImage shown = s.window.grab().toImage();
    EXPECT_EQ(shown.pixel(40, 30) & 0xFFFFFF, s.dx.Device()->image().pixel(40, 30) & 0xFFFFFF);

    // The motion heartbeat moves frames and renders.
    frame->SetVelocity(nullptr, 0, 0, 100, false);
    const int before = s.dx.Device()->updates();
    // One unit of time at speed 100 takes the frame from z = 10 to 110, and must count as exactly
    // one device update.
    s.dx.Tick(1);
    EXPECT_EQ(s.dx.Device()->updates(), before + 1);
    EXPECT_EQ(s.dx.Device()->image().pixel(40, 30) & 0xFFFFFF, 0u);  // moved behind the back plane
}

TEST(Dx7SceneFiles, SaveSceneWritesTheBmpLayout) {
    QTemporaryDir dir;
    Started s(5, 2);
    s.dx.Scene()->SetSceneBackground(s.dx.RGB(1, 0.5f, 0));
    s.dx.Render(0);
    const QString path = dir.filePath(QStringLiteral("scene.bmp"));
    {
        // An older, longer file is put there first; had SaveScene written over it without cutting
        // it, 500 bytes would remain. The block closes it before the save.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500, 'x'));
    }
    s.dx.SaveScene(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // A row of 5 pixels is 15 bytes, padded to 16. The 54 header bytes, 2 * 16 for the rows and a
    // tail of 16 make 102.
    ASSERT_EQ(b.size(), 102);
    // Reads a little-endian number. The cast to uint8_t comes first because a signed char such as
    // 0x80 would otherwise spread its sign over the upper bytes.
    auto u32 = [&](int at) {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
               uint32_t(uint8_t(b[at + 3])) << 24;
    };
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(u32(2), 102u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 5u);
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ(uint8_t(b[28]), 24);
    EXPECT_EQ(uint8_t(b[54]), 0);    // blue
    // Pixels are stored blue first; 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(uint8_t(b[55]), 128);  // green
    EXPECT_EQ(uint8_t(b[56]), 255);  // red
    EXPECT_EQ(b.mid(54 + 32), QByteArray(16, '\0'));  // the buffer's unused tail
    const QImage img(path);
    ASSERT_FALSE(img.isNull());
    // The last column of the second row, which would come out wrong if the row padding were off.
    EXPECT_EQ(img.pixel(4, 1) & 0xFFFFFF, 0xFF8000u);

    platform::ScriptedMsgBoxes boxes;
    // The folder does not exist; the failure is told by a message box, not a raised error.
    s.dx.SaveScene(dir.filePath(QStringLiteral("missing/scene.bmp")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MsgIcon::Exclamation);
}

TEST(Dx7Motion, AnimateOncePerBucketOnATestClock) {
    Started s;
    Animator a;
    qint64 t = 1000;
    std::vector<qint64> at;
    a.onAnimate = [&] {
        at.push_back(t);
        if (a.calls == 2) t += 70;  // a slow step: missed buckets are not made up
    };
    // The first function reads the time, the second waits for a deadline. Waiting just moves t
    // forward, never back, and the bound of 100000 ends the loop should the calls stop coming.
    s.dx.setMotionClock({[&] { return t; },
                         [&](qint64 deadline) {
                             t = std::max(t, deadline);
                             if (a.calls >= 4 || t > 100000) s.dx.KillTimer();
                         }});
    s.dx.SetTimer(&a, 30);
    // Buckets are 30 wide from 0. 1000 is in bucket 33, so the next call comes at 34 * 30 = 1020.
    // The slow step ends at 1090 in bucket 36, which is served at once while 35 is skipped, and 37
    // starts at 1110.
    EXPECT_EQ(at, (std::vector<qint64>{1000, 1020, 1090, 1110}));
    EXPECT_FALSE(s.dx.timerRunning());

    EXPECT_EQ(ErrorOf([&] { s.dx.SetTimer(&a, 0); }), 11);
    QObject plain;
    EXPECT_EQ(ErrorOf([&] { s.dx.SetTimer(&plain, 30); }), 438);
}

TEST(Dx7Motion, OneKillTimerEndsNestedLoopsAndQuitEndsTheLoop) {
    Started s;
    Animator outer, inner;
    qint64 t = 0;
    outer.onAnimate = [&] {
        // The second loop runs inside the first one's Animate call, so outer cannot move on until
        // inner's loop ends.
        if (outer.calls == 2) s.dx.SetTimer(&inner, 30);
    };
    s.dx.setMotionClock({[&] { return t; },
                         [&](qint64 deadline) {
                             t = std::max(t, deadline);
                             if (inner.calls >= 3 || t > 100000) s.dx.KillTimer();
                         }});
    s.dx.SetTimer(&outer, 30);
    // A third outer call would mean that KillTimer had ended only the inner loop.
    EXPECT_EQ(outer.calls, 2);
    EXPECT_EQ(inner.calls, 3);

    Animator third;
    // t runs on from the first part, so the bound is higher here. Quit is called from inside the
    // wait and must both end the loop and release the scene.
    s.dx.setMotionClock({[&] { return t; },
                         [&](qint64 deadline) {
                             t = std::max(t, deadline);
                             if (third.calls >= 2 || t > 200000) s.dx.Quit();
                         }});
    s.dx.SetTimer(&third, 30);
    EXPECT_EQ(third.calls, 2);
    EXPECT_FALSE(s.dx.Initialized());
}

TEST(Dx7Motion, RealClockWaitsInTheEventLoop) {
    Started s;
    Animator a;
    a.onAnimate = [&] {
        // Stops from within Animate, not from the wait, and no fourth call may follow.
        if (a.calls >= 3) s.dx.KillTimer();
    };
    s.dx.SetTimer(&a, 10);
    EXPECT_EQ(a.calls, 3);
}

#include "dx7d3drm_support_test.moc"
