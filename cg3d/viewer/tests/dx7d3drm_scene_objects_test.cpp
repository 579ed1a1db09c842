// Animations, interpolators, progressive meshes, shadows and named objects,
// made through the scene class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <QtWidgets/QWidget>

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "cg3d/viewer/dx7d3drm_support.h"
#include "cg3d/viewer/tests/started_scene.h"
#include "platform/rm3d/animation.h"
#include "platform/rm3d/visuals.h"

using cg3d::Dx7D3drmSupport;
namespace rm = platform::rm3d;

namespace {

using testing_support::ErrorOf;

// Gives a test its own started scene, reached as s.dx, so that objects, lights and names made in
// one test are not there in the next. The default size of 80 by 60 is what the pixel positions
// further down count on: (40, 30) is the middle of the picture.
struct Started : cg3d_test::StartedScene {
    explicit Started(int w = 80, int h = 60) : StartedScene(w, h) {}
};

// Serves two purposes: a unit direction half-way between two axes has this in both components, and
// a quaternion for a turn of 90 degrees has it as the cosine and sine of the half angle.
constexpr float kHalf = 0.70710678f;  // sine and cosine of 45 degrees

// The tolerance applies to x, y and z separately, not to the distance between the points. These
// are EXPECT checks, so a miss is reported with its label and the test goes on.
void ExpectNear(const rm::Vec3& got, const rm::Vec3& want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Counts a face of k corners as k - 2 triangles, so a four-cornered face gives 2. The progressive
// mesh counts its detail in triangles, while a builder may hold larger faces, so the two compare
// only through this. The max keeps a face with fewer than three corners from lowering the sum.
int Triangles(const rm::MeshBuilder& mb) {
    int n = 0;
    for (const auto& f : mb.faces()) n += std::max(0, f->GetVertexCount() - 2);
    return n;
}

// The summed area of a mesh's faces (fans of triangles).
double Area(const rm::MeshBuilder& mb) {
    double a = 0;
    for (const auto& f : mb.faces()) {
        const auto& cs = f->corners();
        // The fan starts at corner 0 and takes corners i and i + 1. Writing the bound as i + 1 <
        // size, not i < size - 1, keeps the unsigned size from wrapping round on a face without
        // corners.
        for (size_t i = 1; i + 1 < cs.size(); ++i) {
            const rm::Vec3 p = mb.GetVertex(cs[0].vertex), q = mb.GetVertex(cs[i].vertex),
                           r = mb.GetVertex(cs[i + 1].vertex);
            const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
            const double vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
            // Half the length of the cross product is the triangle's area. A length has no sign,
            // so a triangle that is folded over adds to the sum instead of cancelling another; the
            // flat grid check relies on this.
            const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
            a += std::sqrt(cx * cx + cy * cy + cz * cz) / 2;
        }
    }
    return a;
}

}  // namespace

// Keys of three kinds share the times 0 and 10, and the frame is read back after SetTime at,
// between and outside them. Outside the range the nearest key holds.
TEST(Dx7SceneObjects, AnimationKeysPlaceTheFrameAtATime) {
    Started s;
    auto frame = s.dx.CreateFrame();
    auto anim = s.dx.CreateAnimation();
    anim->SetFrame(frame);
    anim->AddPositionKey(0, 0, 0, 0);
    anim->AddPositionKey(10, 10, 20, -4);
    // A rotation key is a quaternion with the scalar part first, so this one means no turn.
    anim->AddRotateKey(0, {1, {0, 0, 0}});
    anim->AddRotateKey(10, {kHalf, {0, kHalf, 0}});  // a quarter turn about y
    anim->AddScaleKey(0, 1, 1, 1);
    // Scaling along x alone makes the length of the transformed x axis show the scale, while the
    // direction, which is the z axis, stays free of it.
    anim->AddScaleKey(10, 3, 1, 1);
    EXPECT_EQ(anim->GetKeyCount(), 6);

    // The frame's direction (its z axis) turns from +z towards +x; its x axis
    // from +x towards -z, as long as the scale along it.
    struct Case {
        float time;
        rm::Vec3 position, direction;
        float scale;
        rm::Vec3 xAxis;
    } cases[] = {
        {-5, {0, 0, 0}, {0, 0, 1}, 1, {1, 0, 0}},                      // before the first key
        {0, {0, 0, 0}, {0, 0, 1}, 1, {1, 0, 0}},
        {5, {5, 10, -2}, {kHalf, 0, kHalf}, 2, {kHalf, 0, -kHalf}},    // half-way
        {10, {10, 20, -4}, {1, 0, 0}, 3, {0, 0, -1}},
        {25, {10, 20, -4}, {1, 0, 0}, 3, {0, 0, -1}},                  // after the last key
    };
    // At time 5 the fraction is 5 / 10, so the position is (5, 10, -2), the scale 1 + (3 - 1) / 2
    // = 2 and the turn 45 degrees.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        anim->SetTime(c.time);
        const rm::Vec3 pos = frame->GetPosition(nullptr);
        ExpectNear(pos, c.position, 1e-4f, "position");
        ExpectNear(frame->GetOrientation(nullptr).first, c.direction, 1e-4f, "direction");
        // A point one unit along the frame's x axis, in scene coordinates and back.
        rm::Vec3 p{1, 0, 0};
        s.dx.FrameToScene(*frame, p);
        // FrameToScene moves a point, so its result includes the frame's position. Taking that
        // away leaves the turned and scaled axis: at time 5 this is 2 * (0.707, 0, -0.707).
        ExpectNear({p.x - pos.x, p.y - pos.y, p.z - pos.z},
                   {c.xAxis.x * c.scale, c.xAxis.y * c.scale, c.xAxis.z * c.scale}, 1e-4f, "scaled x axis");
        // Takes the point just written by FrameToScene, so the way back has to undo position, turn
        // and uneven scale together to reach (1, 0, 0) again.
        s.dx.SceneToFrame(*frame, p);
        ExpectNear(p, {1, 0, 0}, 1e-4f, "back into the frame");
    }

    // Without the last keys the first ones hold at every time.
    anim->DeleteKey(10);
    // One DeleteKey call takes out the position, rotation and scale keys at time 10 together: 6 -
    // 3 = 3.
    EXPECT_EQ(anim->GetKeyCount(), 3);
    // Time 5 gave (5, 10, -2) while the later key existed, so a zero position here shows that the
    // key no longer has any effect.
    anim->SetTime(5);
    ExpectNear(frame->GetPosition(nullptr), {0, 0, 0}, 1e-6f, "after DeleteKey");
    // A quaternion of length zero describes no rotation and cannot be scaled to unit length, so it
    // is refused with error 5.
    EXPECT_EQ(ErrorOf([&] { anim->AddRotateKey(1, {0, {0, 0, 0}}); }), 5);
}

// One SetTime on the set passes the same time to its animations, and each of them works out its
// own fraction from its own keys.
TEST(Dx7SceneObjects, AnimationSetDrivesItsAnimationsByOneTime) {
    Started s;
    auto a = s.dx.CreateFrame(), b = s.dx.CreateFrame();
    auto set = s.dx.CreateAnimationSet();
    auto moveA = s.dx.CreateAnimation(), moveB = s.dx.CreateAnimation();
    moveA->SetFrame(a);
    moveA->AddPositionKey(0, 0, 0, 0);
    moveA->AddPositionKey(4, 8, 0, 0);
    moveB->SetFrame(b);
    // The keys run from 2 to 6, unlike the other animation's 0 to 4, so one time falls at
    // different fractions. At 3, a is 3/4 of the way to 8, giving 6, and b is 1/4 of the way to 4,
    // giving 1.
    moveB->AddPositionKey(2, 0, 0, 10);
    moveB->AddPositionKey(6, 0, 4, 10);
    set->AddAnimation(moveA);
    set->AddAnimation(moveB);
    set->AddAnimation(moveA);  // once only
    EXPECT_EQ(set->animations().size(), 2u);

    set->SetTime(3);
    ExpectNear(a->GetPosition(nullptr), {6, 0, 0}, 1e-5f, "a at 3");
    ExpectNear(b->GetPosition(nullptr), {0, 1, 10}, 1e-5f, "b at 3");
    // Time 4 would put b at (0, 2, 10) if its animation were still in the set; staying at (0, 1,
    // 10) shows it is no longer driven.
    set->DeleteAnimation(moveB);
    set->SetTime(4);
    ExpectNear(a->GetPosition(nullptr), {8, 0, 0}, 1e-5f, "a at 4");
    ExpectNear(b->GetPosition(nullptr), {0, 1, 10}, 1e-5f, "b left where it was");
}

// Runs the same steps over six kinds of interpolator through a table of callbacks, then checks
// which keys and objects are refused with error 5.
TEST(Dx7SceneObjects, InterpolatorsSetTheMeanOfTwoKeysHalfWay) {
    Started s;
    // Each case: the interpolator, its object, the keys at times 0 and 2, and
    // what the object holds after Interpolate(1).
    struct Case {
        const char* kind;
        std::function<rm::InterpolatorPtr()> make;
        // Called twice in a case, once for the attached object and once for the one handed to
        // Interpolate. The viewport case returns the scene's one viewport both times; the others
        // make a new object.
        std::function<rm::ObjectPtr()> object;
        // Writes through the setters to whichever key SetIndex chose last, so SetIndex has to come
        // first. The number passed in only selects the values.
        std::function<void(rm::Interpolator&, int key)> putKey;
        std::function<void(const rm::ObjectPtr&)> check;
    };
    // Makes a builder with three vertices and one face. The vertex keys of the mesh case must have
    // three points as well, and its colour is read from that face.
    auto tri = [&] {
        auto mb = s.dx.CreateMeshBuilder();
        mb->AddVertex(0, 0, 0);
        mb->AddVertex(0, 1, 0);
        mb->AddVertex(1, 0, 0);
        s.dx.AddFace(*mb, {0, 1, 2});
        return mb;
    };
    // Colours are averaged channel by channel. For the light, (0x33 + 0x99) / 2 = 0x66, (0x66 +
    // 0x22) / 2 = 0x44 and (0x99 + 0x11) / 2 = 0x55.
    const Case cases[] = {
        {"light", [&] { return s.dx.CreateInterpolatorLight(); },
         [&] { return rm::ObjectPtr(s.dx.CreateLight(0, 0xFF000000u)); },
         [](rm::Interpolator& in, int k) { in.SetColor(k == 0 ? 0xFF336699u : 0xFF992211u); },
         [](const rm::ObjectPtr& o) { EXPECT_EQ(std::dynamic_pointer_cast<rm::Light>(o)->color(), 0xFF664455u); }},
        {"frame", [&] { return s.dx.CreateInterpolatorFrame(); },
         [&] { return rm::ObjectPtr(s.dx.CreateFrame()); },
         [](rm::Interpolator& in, int k) {
             in.SetPosition(k == 0 ? 0.0f : 4.0f, k == 0 ? 0.0f : 2.0f, k == 0 ? 0.0f : -6.0f);
             if (k == 0)
                 in.SetOrientation(0, 0, 1, 0, 1, 0);
             else
                 in.SetOrientation(1, 0, 0, 0, 1, 0);
             in.SetSceneBackground(k == 0 ? 0xFF000000u : 0xFF2040FEu);
         },
         [](const rm::ObjectPtr& o) {
             auto f = std::dynamic_pointer_cast<rm::Frame>(o);
             ExpectNear(f->GetPosition(nullptr), {2, 1, -3}, 1e-5f, "position");
             // The direction keys are +z and +x. Their plain mean (0.5, 0, 0.5) is shorter than
             // one, so the expected value is the unit vector at 45 degrees.
             ExpectNear(f->GetOrientation(nullptr).first, {kHalf, 0, kHalf}, 1e-4f, "direction");
             ExpectNear(f->GetOrientation(nullptr).second, {0, 1, 0}, 1e-4f, "up");
             EXPECT_EQ(f->GetSceneBackground(), 0xFF10207Fu);
         }},
        {"mesh", [&] { return s.dx.CreateInterpolatorMesh(); }, [&] { return rm::ObjectPtr(tri()); },
         [](rm::Interpolator& in, int k) {
             const float m = k == 0 ? 1.0f : 3.0f;
             in.SetVertices({{0, 0, 0}, {0, m, 0}, {m, 0, 0}});
             in.SetColor(k == 0 ? 0xFFFF0000u : 0xFF0000FEu);
         },
         [](const rm::ObjectPtr& o) {
             auto mb = std::dynamic_pointer_cast<rm::MeshBuilder>(o);
             ExpectNear(mb->GetVertex(1), {0, 2, 0}, 1e-6f, "vertex 1");
             ExpectNear(mb->GetVertex(2), {2, 0, 0}, 1e-6f, "vertex 2");
             // Red is half of 0xFF, 127.5, and is expected rounded up to 0x80. Blue is half of
             // 0xFE, exactly 0x7F.
             EXPECT_EQ(mb->GetFace(0).GetColor(), 0xFF80007Fu);
         }},
        {"material", [&] { return s.dx.CreateInterpolatorMaterial(); },
         [&] { return rm::ObjectPtr(s.dx.CreateMaterial(5)); },
         [](rm::Interpolator& in, int k) {
             // Neither key equals the material's starting power of 5, so the expected 20 can come
             // only from the two keys.
             in.SetPower(k == 0 ? 10.0f : 30.0f);
             in.SetSpecular(0, k == 0 ? 0.0f : 0.5f, k == 0 ? 1.0f : 0.0f);
         },
         [](const rm::ObjectPtr& o) {
             auto m = std::dynamic_pointer_cast<rm::Material>(o);
             EXPECT_FLOAT_EQ(m->power(), 20);
             ExpectNear(m->specular(), {0, 0.25f, 0.5f}, 1e-6f, "specular");
         }},
        {"texture", [&] { return s.dx.CreateInterpolatorTexture(); },
         [&] { return rm::ObjectPtr(s.dx.CreateTexture(QImage(2, 2, QImage::Format_RGB32))); },
         [](rm::Interpolator& in, int k) { in.SetDecalTransparentColor(k == 0 ? 0xFF000000u : 0xFF00FE88u); },
         [](const rm::ObjectPtr& o) {
             EXPECT_EQ(std::dynamic_pointer_cast<rm::Texture>(o)->decalTransparentColor(), 0xFF007F44u);
         }},
        {"viewport", [&] { return s.dx.CreateInterpolatorViewport(); },
         [&] { return rm::ObjectPtr(s.dx.Viewport()); },
         [](rm::Interpolator& in, int k) {
             in.SetField(k == 0 ? 0.5f : 1.5f);
             in.SetFront(k == 0 ? 1.0f : 3.0f);
             in.SetBack(k == 0 ? 100.0f : 300.0f);
         },
         [](const rm::ObjectPtr& o) {
             auto v = std::dynamic_pointer_cast<rm::Viewport>(o);
             EXPECT_FLOAT_EQ(v->GetField(), 1.0f);
             EXPECT_FLOAT_EQ(v->GetFront(), 2.0f);
             EXPECT_FLOAT_EQ(v->GetBack(), 200.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto in = c.make();
        auto object = c.object();
        in->SetIndex(2);  // keys need not come in order
        c.putKey(*in, 2);
        in->SetIndex(0);
        c.putKey(*in, 0);
        in->AttachObject(object);
        in->Interpolate(1);
        c.check(object);
        // The same through the object given to Interpolate, on an unattached one.
        auto other = c.object();
        // An object passed here is set directly, without being attached first, and from the same
        // keys.
        in->Interpolate(1, other);
        c.check(other);
        // Another kind's object is refused, and so is another kind's key.
        EXPECT_EQ(ErrorOf([&] { in->AttachObject(s.dx.CreateAnimation()); }), 5);
    }
    // An interpolator takes only the keys of its own kind: a light has no position key and a frame
    // no colour key.
    EXPECT_EQ(ErrorOf([&] { s.dx.CreateInterpolatorLight()->SetPosition(0, 0, 0); }), 5);
    EXPECT_EQ(ErrorOf([&] { s.dx.CreateInterpolatorFrame()->SetColor(0); }), 5);
    EXPECT_EQ(ErrorOf([&] { s.dx.CreateInterpolatorMesh()->AttachObject(s.dx.CreateFrame()); }), 5);
    // The first key sets the vertex count for the later ones, here one vertex. A key with two is
    // refused, and so is applying the one-vertex key to a builder that has three.
    auto morph = s.dx.CreateInterpolatorMesh();
    morph->SetVertices({{0, 0, 0}});
    morph->SetIndex(1);
    EXPECT_EQ(ErrorOf([&] { morph->SetVertices({{0, 0, 0}, {1, 1, 1}}); }), 5);  // another vertex count
    EXPECT_EQ(ErrorOf([&] { morph->Interpolate(0, tri()); }), 5);                // the builder has three
}

// Follows an interpolated colour all the way to the pixels: Interpolate without an object changes
// the attached light, and the next Render has to use the new colour.
TEST(Dx7SceneObjects, InterpolatedLightColourShowsInThePicture) {
    Started s;
    // Type 0 is ambient light, which reaches a face the same whichever way it is turned, so a
    // white face shows exactly the light's colour. It starts black, so what is seen comes from the
    // keys.
    auto ambient = s.dx.CreateLight(0, 0xFF000000u);
    s.dx.Scene()->AddLight(ambient);
    auto in = s.dx.CreateInterpolatorLight();
    in->SetIndex(0);
    in->SetColor(0xFF336699u);
    in->SetIndex(10);
    in->SetColor(0xFF992211u);
    in->AttachObject(ambient);
    auto frame = s.dx.CreateFrame();
    auto mb = s.dx.CreateMeshBuilder();
    s.dx.Cube(*mb, 1);  // white faces: the picture shows the light's colour
    frame->AddVisual(mb);
    frame->SetPosition(nullptr, 0, 0, 10);
    for (auto [time, colour] : {std::pair{0.0f, 0x336699u}, {5.0f, 0x664455u}, {10.0f, 0x992211u}}) {
        in->Interpolate(time);
        s.dx.Render(0);
        // The mask drops the alpha byte, leaving red, green and blue to compare.
        EXPECT_EQ(s.dx.Device()->image().pixel(40, 30) & 0xFFFFFFu, colour) << time;
    }
}

// Lowers the detail of a closed and an open surface, checks the reduced mesh, and raises it again
// to see that nothing was lost. A last picture shows that a reduced mesh can be drawn.
TEST(Dx7SceneObjects, ProgressiveMeshLowersAndRaisesItsDetail) {
    Started s;
    auto sphere = s.dx.CreateMeshBuilder();
    s.dx.Sphere(*sphere, 24, 2);
    // A flat grid of 9 x 9 points: an open surface with a border.
    auto grid = s.dx.CreateMeshBuilder();
    // With the origin at (4, 4) the 9 by 9 points span 8 units each way, an area of 64. One-sided,
    // so that the square is covered once and not twice.
    s.dx.Plot(*grid, std::vector<std::vector<float>>(9, std::vector<float>(9, 0.0f)), 4, 4, false, true);
    ASSERT_GT(grid->GetFaceCount(), 0);

    for (const auto& [what, mb] : {std::pair{"sphere", sphere}, std::pair{"grid", grid}}) {
        SCOPED_TRACE(what);
        auto pm = s.dx.CreateProgressiveMesh();
        pm->Load(*mb);
        int minV = 0, maxV = 0, minF = 0, maxF = 0;
        pm->GetVertexDetailRange(minV, maxV);
        pm->GetFaceDetailRange(minF, maxF);
        EXPECT_EQ(maxF, Triangles(*mb));
        EXPECT_EQ(pm->GetFaceDetail(), maxF);
        EXPECT_LT(minF, maxF / 4);
        // Taken before any detail is removed, as the reference for the comparison after the detail
        // has been raised again.
        const auto full = pm->CreateMesh();

        // Starts inside out, so the first vertex sets both ends of the box on each axis.
        rm::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& p : mb->vertices()) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }

        pm->SetDetail(0.5f);
        const auto half = pm->CreateMesh();
        EXPECT_EQ(half->GetFaceCount(), pm->GetFaceDetail());
        // The detail is a fraction of the vertex range, not of the faces, so half detail gives
        // only roughly half the faces and the check allows 30 to 70 per cent.
        EXPECT_GT(half->GetFaceCount(), maxF * 3 / 10);
        EXPECT_LT(half->GetFaceCount(), maxF * 7 / 10);
        EXPECT_EQ(half->GetVertexCount(), pm->GetVertexDetail());
        // The half is rounded up. With a range of 4 to 81, for example, it is 4 + 78 / 2 = 43.
        EXPECT_EQ(pm->GetVertexDetail(), minV + (maxV - minV + 1) / 2);
        for (const auto& p : half->vertices()) {
            EXPECT_TRUE(p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z);
            // Every vertex left is one of the original ones.
            EXPECT_NE(std::find(mb->vertices().begin(), mb->vertices().end(), p), mb->vertices().end());
        }
        if (mb == grid) {
            // Still flat, still the whole square, nothing folded over.
            for (const auto& p : half->vertices()) EXPECT_EQ(p.y, 0);
            // Lost border pieces would make the area smaller than 64, and folded triangles would
            // make it larger.
            EXPECT_NEAR(Area(*half), 64.0, 1e-3);
        }

        // A face budget gives the most detail within it.
        pm->SetFaceDetail(maxF / 3);
        EXPECT_LE(pm->GetFaceDetail(), maxF / 3);
        // One vertex more must break the budget; this shows that SetFaceDetail stopped at the
        // highest detail that fits rather than at some lower one.
        pm->SetVertexDetail(pm->GetVertexDetail() + 1);
        EXPECT_GT(pm->GetFaceDetail(), maxF / 3);

        // Raised again: the same faces on the same points as at the start.
        pm->SetDetail(1);
        const auto again = pm->CreateMesh();
        // An assertion that ends the test, because the loop below uses the same face numbers on
        // both meshes.
        ASSERT_EQ(again->GetFaceCount(), full->GetFaceCount());
        // Compares the points in order, which is what makes equal vertex numbers in the faces mean
        // equal places.
        EXPECT_EQ(again->vertices(), full->vertices());
        for (int f = 0; f < full->GetFaceCount(); ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(again->GetFace(f).GetVertexIndex(k), full->GetFace(f).GetVertexIndex(k));
    }

    // Drawn on a frame at any detail.
    s.dx.Scene()->AddLight(s.dx.CreateLightRGB(0, 1, 1, 1));
    auto pm = s.dx.CreateProgressiveMesh();
    sphere->SetColor(s.dx.RGB(0, 1, 0));
    pm->Load(*sphere);
    pm->SetDetail(0.3f);
    auto frame = s.dx.CreateFrame();
    frame->AddVisual(rm::VisualPtr(pm));
    frame->SetPosition(nullptr, 0, 0, 10);
    s.dx.Render(0);
    EXPECT_EQ(s.dx.Device()->image().pixel(40, 30) & 0xFFFFFFu, 0x00FF00u);
    // A pixel near the corner stays black, so the green in the middle is the mesh and not a filled
    // picture.
    EXPECT_EQ(s.dx.Device()->image().pixel(2, 2) & 0xFFFFFFu, 0u);
}

// Checks where a shadow falls by reading pixels that must be black and pixels that must still show
// the floor, each case in a scene of its own.
TEST(Dx7SceneObjects, ShadowsFallOnThePlaneInAPicture) {
    // Camera 10 above the floor looking straight down, up along +z: a floor
    // point (x, 0, z) shows at pixel (40 + 8x, 30 - 8z).
    struct Case {
        const char* what;
        int lightType;
        rm::Vec3 lightAt, lightDir;
        // The shadow is made from the cube's builder whether or not the cube itself is shown.
        // Leaving the cube out keeps it from covering the shadow in the view from above.
        bool cubeDrawn, lightInScene;
        std::vector<QPoint> dark, floor;
    };
    // For the lamp at height 8, a point at height h and distance x from the axis lands at x * 8 /
    // (8 - h). The cube's top edge, at height 4, goes from 1 to 2, which is pixels 24 to 56 across
    // and 14 to 46 down.
    const std::vector<Case> cases = {
        // Straight down: the footprint x, z in [-1, 1] (pixels 32..48, 22..38).
        {"sun overhead", 3, {0, 20, 0}, {0, -1, 0}, false, true,
         {{33, 23}, {40, 30}, {46, 36}, {33, 36}, {46, 23}},
         {{30, 30}, {50, 30}, {40, 20}, {40, 40}, {10, 10}}},
        // Along (1, -1, 0): x moves by the height, the cube (2 to 4 high) casts onto x in [1, 5].
        {"sun aslant, cube drawn", 3, {0, 20, 0}, {1, -1, 0}, true, true,
         {{60, 30}, {70, 25}, {78, 35}},
         {{60, 42}, {70, 18}, {20, 30}}},
        // A lamp 8 up: the cube's top (4 up) reaches twice as far, x and z in [-2, 2].
        {"lamp", 1, {0, 8, 0}, {0, 0, 1}, false, true,
         {{25, 30}, {55, 30}, {40, 15}, {40, 45}, {26, 16}},
         {{21, 30}, {59, 30}, {40, 11}, {40, 49}}},
        // A light that is on no frame of the scene casts nothing.
        {"light not in the scene", 3, {0, 20, 0}, {0, -1, 0}, false, false, {}, {{40, 30}, {33, 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started s;
        auto camera = s.dx.Camera();
        camera->SetPosition(nullptr, 0, 10, 0);
        camera->SetOrientation(nullptr, 0, -1, 0, 0, 0, 1);
        // Ambient light alone leaves the floor at 0.4 * 0.5 * 255 = 51, so a black pixel is a
        // shadow and not just a place the other light misses. It is also why the floor check can
        // ask for more than 40.
        s.dx.Scene()->AddLight(s.dx.CreateLightRGB(0, 0.5f, 0.5f, 0.5f));
        // An empty parent makes a frame outside the scene, and a light put on it is then not part
        // of the scene either.
        auto lamp = s.dx.CreateFrame(c.lightInScene ? s.dx.Scene() : rm::FramePtr());
        lamp->SetPosition(nullptr, c.lightAt.x, c.lightAt.y, c.lightAt.z);
        lamp->SetOrientation(nullptr, c.lightDir.x, c.lightDir.y, c.lightDir.z, 0, 0, 1);
        auto light = s.dx.CreateLightRGB(c.lightType, 0.5f, 0.5f, 0.5f);
        lamp->AddLight(light);

        auto floor = s.dx.CreateMeshBuilder();
        for (auto [x, z] : {std::pair{-6, -6}, {-6, 6}, {6, 6}, {6, -6}}) floor->AddVertex(float(x), 0, float(z));
        s.dx.AddFace2(*floor, {0, 1, 2, 3});
        floor->SetColor(s.dx.RGB(0.4f, 0.4f, 0.4f));
        s.dx.CreateFrame()->AddVisual(floor);

        auto holder = s.dx.CreateFrame();
        holder->SetPosition(nullptr, 0, 3, 0);
        auto cube = s.dx.CreateMeshBuilder();
        s.dx.Cube(*cube, 1);
        cube->SetColor(s.dx.RGB(1, 1, 1));
        if (c.cubeDrawn) holder->AddVisual(cube);
        // The shadow goes on the holder, 3 up, and takes the cube's place from there, so the cube
        // spans heights 2 to 4 even when it is not drawn. The plane is given in scene coordinates:
        // through the origin, facing up.
        holder->AddVisual(rm::VisualPtr(s.dx.CreateShadow(cube, light, 0, 0, 0, 0, 1, 0)));
        s.dx.Render(0);
        const QImage& img = s.dx.Device()->image();
        for (const QPoint& p : c.dark) EXPECT_EQ(img.pixel(p) & 0xFFFFFFu, 0u) << p.x() << "," << p.y();
        for (const QPoint& p : c.floor) EXPECT_GT(qRed(img.pixel(p)), 40) << p.x() << "," << p.y();
        if (c.cubeDrawn) {
            EXPECT_GT(qRed(img.pixel(40, 30)), 200);  // the cube's top over its own shadow
        }
    }
}

// A half-transparent shadow must blend with the floor below it. The light is set up so that the
// floor's colour appears unchanged beside the shadow, which gives exact numbers to compare.
TEST(Dx7SceneObjects, TranslucentShadowDarkensTheFloor) {
    Started s;
    s.dx.Camera()->SetPosition(nullptr, 0, 10, 0);
    s.dx.Camera()->SetOrientation(nullptr, 0, -1, 0, 0, 0, 1);
    auto ambient = s.dx.CreateLightRGB(0, 1, 1, 1);
    s.dx.Scene()->AddLight(ambient);
    auto sun = s.dx.CreateFrame();
    sun->SetOrientation(nullptr, 0, -1, 0, 0, 0, 1);
    // A black directional light adds nothing to the floor but still gives the direction in which
    // the shadow is cast.
    auto light = s.dx.CreateLightRGB(3, 0, 0, 0);
    sun->AddLight(light);
    auto floor = s.dx.CreateMeshBuilder();
    for (auto [x, z] : {std::pair{-6, -6}, {-6, 6}, {6, 6}, {6, -6}}) floor->AddVertex(float(x), 0, float(z));
    s.dx.AddFace2(*floor, {0, 1, 2, 3});
    floor->SetColor(0xFFC86400u);
    s.dx.CreateFrame()->AddVisual(floor);
    auto plate = s.dx.CreateMeshBuilder();  // one face, 2 up
    for (auto [x, z] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) plate->AddVertex(float(x), 2, float(z));
    s.dx.AddFace(*plate, {0, 1, 2, 3});
    auto shadow = s.dx.CreateShadow(plate, light, 0, 0, 0, 0, 1, 0);
    shadow->SetColor(s.dx.RGBA(0, 0, 0, 0.5f));
    s.dx.CreateFrame()->AddVisual(rm::VisualPtr(shadow));
    s.dx.Render(0);
    // The plate's shadow covers x from -1 to 1, pixels 32 to 48, so column 40 lies inside it and
    // column 60, at x = 2.5, outside.
    const QRgb in = s.dx.Device()->image().pixel(40, 30), out = s.dx.Device()->image().pixel(60, 30);
    EXPECT_EQ(out & 0xFFFFFFu, 0xC86400u);
    // Half of the floor's red 200 is 100 and half of its green 100 is 50; the tolerance of 1
    // allows for rounding the alpha to a byte.
    EXPECT_NEAR(qRed(in), 100, 1);
    EXPECT_NEAR(qGreen(in), 50, 1);

    EXPECT_EQ(ErrorOf([&] { s.dx.CreateShadow(nullptr, light, 0, 0, 0, 0, 1, 0); }), 5);
    // A normal of length zero defines no plane, so it is refused like the missing visual above.
    EXPECT_EQ(ErrorOf([&] { s.dx.CreateShadow(plate, light, 0, 0, 0, 0, 0, 0); }), 5);
}

// Looks up objects of many kinds by name, then checks that the lookup follows renaming and does
// not keep objects alive.
TEST(Dx7SceneObjects, NamedObjectsAreFoundByName) {
    Dx7D3drmSupport idle;
    EXPECT_EQ(ErrorOf([&] { idle.GetNamedObject(QStringLiteral("x")); }), 91);

    Started s;
    auto light = s.dx.CreateLight(3, 0xFFFFFFFFu);
    // The list holds the references that keep these objects alive until they are looked up. "walk"
    // and "walks" show that a name has to match as a whole.
    const std::vector<std::pair<QString, rm::ObjectPtr>> named = {
        {QStringLiteral("床"), s.dx.CreateFrame()},
        {QStringLiteral("wall"), s.dx.CreateMeshBuilder()},
        {QStringLiteral("sun"), light},
        {QStringLiteral("gloss"), s.dx.CreateMaterial(10)},
        {QStringLiteral("walk"), s.dx.CreateAnimation()},
        {QStringLiteral("walks"), s.dx.CreateAnimationSet()},
        {QStringLiteral("fade"), s.dx.CreateInterpolatorLight()},
        {QStringLiteral("coarse"), s.dx.CreateProgressiveMesh()},
        {QStringLiteral("shade"), s.dx.CreateShadow(s.dx.CreateMeshBuilder(), light, 0, 0, 0, 0, 1, 0)},
        {QStringLiteral("view"), s.dx.Viewport()},
        {QStringLiteral("eye"), s.dx.Camera()},
    };
    // All names are set before the first lookup, so each search has to pick its object out from
    // among the others.
    for (const auto& [name, object] : named) object->SetName(name);
    for (const auto& [name, object] : named) EXPECT_EQ(s.dx.GetNamedObject(name), object) << name.toStdString();
    EXPECT_EQ(s.dx.GetNamedObject(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(s.dx.GetNamedObject(QString()), nullptr);  // unnamed objects are not found by an empty name
    // Upper and lower case count as different.
    EXPECT_EQ(s.dx.GetNamedObject(QStringLiteral("Wall")), nullptr);

    // A released object is no longer found; a renamed one by its new name only.
    {
        // The block ends the only reference held here, so finding nothing afterwards shows that
        // the root's list of names does not own the object.
        auto gone = s.dx.CreateMeshBuilder();
        gone->SetName(QStringLiteral("gone"));
    }
    EXPECT_EQ(s.dx.GetNamedObject(QStringLiteral("gone")), nullptr);
    named[1].second->SetName(QStringLiteral("wall 2"));
    EXPECT_EQ(s.dx.GetNamedObject(QStringLiteral("wall")), nullptr);
    EXPECT_EQ(s.dx.GetNamedObject(QStringLiteral("wall 2")), named[1].second);
}
