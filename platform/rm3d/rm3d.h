// The retained-mode 3-D layer: frames in a hierarchy, mesh builders with
// per-face colour, material and texture, lights, a viewport with a camera,
// and a software renderer into a QImage.
//
// Coordinates are left-handed: x to the right, y up, z away from the viewer.
// A face is one-sided and seen from the side from which its corners run
// clockwise. Points are row vectors: a frame maps its own coordinates into its
// parent's as p * rotation + position.
//
// Projection of a camera-space point (x, y, z) into a viewport w x h pixels
// (pixel (i, j) covers [i, i + 1) x [j, j + 1), sampled at its centre):
//   px = w / 2 + x * sx / (z * field),  py = h / 2 - y * sy / (z * field)
// with sx = sy = max(w, h) / 2 under uniform scaling, else sx = w / 2,
// sy = h / 2. Only points with front <= z <= back are drawn.
//
// Failing calls (an index the builder does not have, a device that cannot be
// made, a texture file that cannot be read) raise base::RunError 5, except
// a missing texture file, which raises 53.
//
// Animations, interpolators, progressive meshes and shadows are declared in
// animation.h and visuals.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

namespace platform::rm3d {

// A packed colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
using Color = uint32_t;

// Components 0..1 (clamped) to a packed colour; each is scaled to 0..255 and
// rounded half away from zero.
Color ColorRGBA(float r, float g, float b, float a);
inline Color ColorRGB(float r, float g, float b) { return ColorRGBA(r, g, b, 1.0f); }
float ColorGetRed(Color c);
float ColorGetGreen(Color c);
float ColorGetBlue(Color c);
float ColorGetAlpha(Color c);

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// A transform: rows of the rotation (the frame's right, up and direction
// axes in the parent's coordinates, each as long as the frame's scale along
// it, 1 unless an animation scales the frame) and the position.
struct Transform3 {
    std::array<float, 9> r{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 t;
    Vec3 apply(const Vec3& p) const;        // p * r + t
    Vec3 rotate(const Vec3& v) const;       // v * r
    Vec3 applyInverse(const Vec3& p) const;
    Vec3 rotateInverse(const Vec3& v) const;
    Transform3 then(const Transform3& outer) const;  // this, then outer
};

class Object;
class Frame;
class MeshBuilder;
class Material;
class Texture;
class Light;
class Device;
class Viewport;
class Root;
using FramePtr = std::shared_ptr<Frame>;
using MeshBuilderPtr = std::shared_ptr<MeshBuilder>;
using MaterialPtr = std::shared_ptr<Material>;
using TexturePtr = std::shared_ptr<Texture>;
using LightPtr = std::shared_ptr<Light>;
using DevicePtr = std::shared_ptr<Device>;
using ViewportPtr = std::shared_ptr<Viewport>;
using ObjectPtr = std::shared_ptr<Object>;
class Visual;
class Animation;
class AnimationSet;
class Interpolator;
class ProgressiveMesh;
class Shadow;
using VisualPtr = std::shared_ptr<Visual>;
using AnimationPtr = std::shared_ptr<Animation>;
using AnimationSetPtr = std::shared_ptr<AnimationSet>;
using InterpolatorPtr = std::shared_ptr<Interpolator>;
using ProgressiveMeshPtr = std::shared_ptr<ProgressiveMesh>;
using ShadowPtr = std::shared_ptr<Shadow>;

// Every object of the layer carries a name; the root finds the objects it
// made by their names.
class Object {
public:
    virtual ~Object() = default;
    void SetName(const QString& name) { name_ = name; }
    const QString& GetName() const { return name_; }

private:
    QString name_;
};

// How AddRotation combines with the frame's orientation.
enum class Combine { Replace = 0, Before = 1, After = 2 };

class Material : public Object {
public:
    explicit Material(float power) : power_(power) {}
    float power() const { return power_; }
    void setPower(float p) { power_ = p; }
    // The colour of the highlight (white unless set).
    void setSpecular(float r, float g, float b) { specular_ = {r, g, b}; }
    Vec3 specular() const { return specular_; }

private:
    float power_;
    Vec3 specular_{1, 1, 1};
};

// A picture for faces. Texture coordinates outside 0..1 repeat the picture.
// With decal transparency on, texels of the decal colour (red, green and blue
// compared) are not drawn: the background shows through.
class Texture : public Object {
public:
    explicit Texture(const QImage& image);
    const QImage& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    void setDecalTransparentColor(Color c);
    void setDecalTransparency(bool on);
    Color decalTransparentColor() const { return decalColor_; }
    bool decalTransparency() const { return decal_; }
    // Texels as 0xAARRGGBB with the decal colour's texels at alpha 0 and the
    // others opaque (premultiplied, so filtering never bleeds the key colour).
    const std::vector<uint32_t>& texels() const;
    bool hasTransparentTexels() const;
    // The file the picture was loaded from (empty for a picture made in memory).
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }

private:
    QImage image_;
    QString fileName_;
    Color decalColor_ = 0xFF000000u;
    bool decal_ = false;
    mutable std::vector<uint32_t> texels_;
    mutable bool texelsValid_ = false;
    mutable bool anyTransparent_ = false;
};

// Light types as numbered by the callers.
enum class LightType { Ambient = 0, Point = 1, Spot = 2, Directional = 3, ParallelPoint = 4 };

// Ambient light lights every face alike; a directional light shines along the
// z axis of the frame it is attached to; a point light from that frame's
// origin (without attenuation). Spot lights are treated as point lights.
class Light : public Object {
public:
    Light(LightType type, Color color) : type_(type), color_(color) {}
    LightType type() const { return type_; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    void setColorRGB(float r, float g, float b) { color_ = ColorRGB(r, g, b); }

private:
    LightType type_;
    Color color_;
};

class Face : public Object {
public:
    struct Corner {
        int vertex = 0;
        int normal = 0;
    };
    // Appends one corner; both indexes must exist in the owning builder.
    void AddVertexAndNormalIndexed(int vertex, int normal);
    int GetVertexCount() const { return int(corners_.size()); }
    int GetVertexIndex(int i) const;
    const std::vector<Corner>& corners() const { return corners_; }
    std::vector<Corner>& corners() { return corners_; }
    void SetColor(Color c) { color_ = c; }
    void SetColorRGB(float r, float g, float b) { color_ = ColorRGB(r, g, b); }
    Color GetColor() const { return color_; }
    void SetMaterial(MaterialPtr m) { material_ = std::move(m); }
    const MaterialPtr& GetMaterial() const { return material_; }
    void SetTexture(TexturePtr t) { texture_ = std::move(t); }
    const TexturePtr& GetTexture() const { return texture_; }

private:
    friend class MeshBuilder;
    const MeshBuilder* owner_ = nullptr;
    std::vector<Corner> corners_;
    Color color_ = 0xFFFFFFFFu;
    MaterialPtr material_;
    TexturePtr texture_;
};
using FacePtr = std::shared_ptr<Face>;

// Forms and save options of MeshBuilder::Save (the ".x" file).
enum class XFormat { Binary = 0, Text = 2 };
inline constexpr int kXSaveNormals = 1;
inline constexpr int kXSaveTextureCoordinates = 2;
inline constexpr int kXSaveMaterials = 4;
inline constexpr int kXSaveTextureNames = 8;
inline constexpr int kXSaveTemplates = 16;
inline constexpr int kXSaveTextureTopology = 32;
// The faces and vertices MeshBuilder::Save has gone over (each face once
// for the mesh, once for its material and once for its normals; each vertex
// once): counted for the growth checks, nothing reads it otherwise.
inline long long XSaveRowsTried = 0;

// Flags of GenerateNormals.
inline constexpr int kNormalsPrecompact = 1;
inline constexpr int kNormalsUseCreaseAngle = 2;

class MeshBuilder : public Object {
public:
    MeshBuilder() = default;
    // Faces know their builder: copy through Clone or AddMeshBuilder.
    MeshBuilder(const MeshBuilder&) = delete;
    MeshBuilder& operator=(const MeshBuilder&) = delete;

    int AddVertex(float x, float y, float z);
    int AddNormal(float x, float y, float z);
    // A new empty face of this builder, numbered after the existing ones.
    Face& CreateFace();
    int GetFaceCount() const { return int(faces_.size()); }
    int GetVertexCount() const { return int(vertices_.size()); }
    int GetNormalCount() const { return int(normals_.size()); }
    Vec3 GetVertex(int index) const;
    Vec3 GetNormal(int index) const;
    Face& GetFace(int index);
    const Face& GetFace(int index) const;
    void SetVertex(int index, float x, float y, float z);
    void SetTextureCoordinates(int vertex, float u, float v);
    std::array<float, 2> GetTextureCoordinates(int vertex) const;

    // Every face corner gets the average of the normals of the faces that
    // share its vertex and lie within the crease limit of its own face: the
    // given crease angle (radians) with kNormalsUseCreaseAngle, otherwise a
    // fixed 40 degrees (box edges stay sharp, 24-sided cylinders are smooth).
    // A face and its reverse never average.
    void GenerateNormals(float creaseAngle = 0, int flags = 0);

    // Colour, material and texture of every face.
    void SetColor(Color c);
    void SetColorRGB(float r, float g, float b) { SetColor(ColorRGB(r, g, b)); }
    void SetMaterial(const MaterialPtr& m);
    void SetTexture(const TexturePtr& t);

    void Translate(float dx, float dy, float dz);
    void Scale(float sx, float sy, float sz);
    // Removes every vertex, normal, texture coordinate and face.
    void Empty();
    // Appends a copy of the other builder's geometry, with the colours,
    // materials, textures and texture coordinates of its faces.
    void AddMeshBuilder(const MeshBuilder& other, int flags = 0);
    MeshBuilderPtr Clone() const;
    // Writes the builder as a ".x" file ("xof 0302txt 0032" or "xof 0302bin
    // 0032") with what the options ask for, to a temporary file renamed over
    // the target: a failure (raised with its file error number) leaves an
    // old file whole. Faces of fewer than three corners are left out.
    void Save(const QString& path, XFormat format, int options) const;
    // Appends the geometry of the frame's visuals and of those of its
    // descendants, in the frame's own coordinates.
    void AddFrame(const Frame& frame);

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<std::array<float, 2>>& texCoords() const { return uv_; }
    const std::vector<FacePtr>& faces() const { return faces_; }

private:
    void appendTransformed(const MeshBuilder& other, const Transform3* xf);
    std::vector<Vec3> vertices_;
    std::vector<std::array<float, 2>> uv_;
    std::vector<Vec3> normals_;
    std::vector<FacePtr> faces_;
};

class Frame : public Object, public std::enable_shared_from_this<Frame> {
public:
    FramePtr GetParent() const { return parent_.lock(); }
    // Parent, and the scene root (the top of the hierarchy).
    FramePtr GetScene();
    void AddChild(const FramePtr& child);  // moves the child under this frame, keeping its local transform
    void DeleteChild(const FramePtr& child);
    const std::vector<FramePtr>& children() const { return children_; }

    void AddVisual(const MeshBuilderPtr& mb);
    void DeleteVisual(const MeshBuilderPtr& mb);
    const std::vector<MeshBuilderPtr>& visuals() const { return visuals_; }
    // Visuals that work out their faces when drawn (progressive meshes,
    // shadows), drawn after the mesh builders.
    void AddVisual(const VisualPtr& v);
    void DeleteVisual(const VisualPtr& v);
    const std::vector<VisualPtr>& derivedVisuals() const { return derived_; }
    void AddLight(const LightPtr& light);
    void DeleteLight(const LightPtr& light);
    const std::vector<LightPtr>& lights() const { return lights_; }

    void SetSceneBackground(Color c) { background_ = c; }
    void SetSceneBackgroundRGB(float r, float g, float b) { background_ = ColorRGB(r, g, b); }
    Color GetSceneBackground() const { return background_; }

    // Placement relative to a reference frame (null: the parent).
    void SetPosition(const Frame* ref, float x, float y, float z);
    Vec3 GetPosition(const Frame* ref) const;
    void SetOrientation(const Frame* ref, float dx, float dy, float dz, float ux, float uy, float uz);
    // Direction (z axis) and up (y axis) relative to the reference frame.
    std::pair<Vec3, Vec3> GetOrientation(const Frame* ref) const;
    void AddRotation(Combine how, float ax, float ay, float az, float theta);
    void AddTranslation(Combine how, float x, float y, float z);
    // Motion applied at each tick, scaled by the tick's delta: a turn of
    // theta radians about the axis (given in the reference frame's
    // coordinates, through this frame's origin) and a move by the velocity
    // (in the reference frame's coordinates).
    void SetRotation(const Frame* ref, float ax, float ay, float az, float theta);
    void GetRotation(const Frame* ref, Vec3& axis, float& theta) const;
    void SetVelocity(const Frame* ref, float x, float y, float z, bool withRotation = false);
    Vec3 GetVelocity(const Frame* ref) const;
    void Move(float delta);

    // Frame coordinates to scene (root) coordinates and back.
    Vec3 Transform(const Vec3& local) const;
    Vec3 InverseTransform(const Vec3& world) const;
    const Transform3& local() const { return local_; }
    void setLocal(const Transform3& t) { local_ = t; }
    Transform3 world() const;

private:
    friend class Root;
    std::weak_ptr<Frame> parent_;
    std::vector<FramePtr> children_;
    std::vector<MeshBuilderPtr> visuals_;
    std::vector<VisualPtr> derived_;
    std::vector<LightPtr> lights_;
    Color background_ = 0xFF000000u;
    Transform3 local_;
    Vec3 rotAxisWorld_{0, 1, 0};
    float rotTheta_ = 0;
    Vec3 velocityWorld_;
};

// The render target: an RGB image and its depth buffer.
class Device : public Object {
public:
    Device(int width, int height);
    int GetWidth() const { return image_.width(); }
    int GetHeight() const { return image_.height(); }
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    std::vector<float>& depth() { return depth_; }
    // Shows what was rendered: calls the update hook (the window repaints).
    void Update();
    void setUpdateHook(std::function<void()> hook) { hook_ = std::move(hook); }
    int updates() const { return updates_; }

    // Settings carried from device to device; the renderer always draws
    // solid, lit, Gouraud-shaded and bilinearly filtered.
    int appData = 0, bufferCount = 1, dither = 0, quality = 137, renderMode = 0, shades = 32,
        textureQuality = 1;

private:
    QImage image_;
    std::vector<float> depth_;
    std::function<void()> hook_;
    int updates_ = 0;
};

enum class Projection { Perspective = 0, Orthographic = 1 };

class Viewport : public Object {
public:
    Viewport(DevicePtr device, FramePtr camera, int x, int y, int w, int h);
    const FramePtr& GetCamera() const { return camera_; }
    void SetCamera(FramePtr c) { camera_ = std::move(c); }
    const DevicePtr& GetDevice() const { return device_; }
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return w_; }
    int GetHeight() const { return h_; }
    void SetField(float f);
    float GetField() const { return field_; }
    void SetFront(float f);
    float GetFront() const { return front_; }
    void SetBack(float b);
    float GetBack() const { return back_; }
    void SetProjection(Projection p) { projection_ = p; }
    Projection GetProjection() const { return projection_; }
    void SetUniformScaling(bool u) { uniform_ = u; }
    bool GetUniformScaling() const { return uniform_; }
    int appData = 0;

    // Clear flags: 1 the target (to the background of the camera's scene),
    // 2 the depth buffer.
    void Clear(int flags = 3);
    void Render(const Frame& scene);
    void ForceUpdate(int, int, int, int) {}

    // Scene point to (px * w, py * w, depth * w, w), w the camera-space z and
    // depth from 0 at the front plane to 1 at the back plane.
    Vec4 Transform(const Vec3& world) const;
    // Screen (px, py, depth, w) back to the scene point.
    Vec3 InverseTransform(const Vec4& screen) const;

    // Camera-space point to pixel coordinates (see the file comment).
    void project(const Vec3& cam, float& px, float& py) const;
    float scaleX() const;
    float scaleY() const;

private:
    DevicePtr device_;
    FramePtr camera_;
    int x_, y_, w_, h_;
    float field_ = 0.5f, front_ = 1.0f, back_ = 100.0f;
    Projection projection_ = Projection::Perspective;
    bool uniform_ = true;
};

// Texture coordinates from a projection: a wrap has an origin, a direction
// (its z axis) and an up vector (its y axis; x = up x direction), offsets and
// scales. For a vertex at (x, y, z) in the wrap's axes:
//   flat:        u = su * x - ou,                      v = -sv * y - ov
//   cylindrical: u = su * atan2(x, z) / (2 pi) - ou,   v = -sv * y - ov
//   spherical and chrome:
//                u = su * atan2(x, z) / (2 pi) - ou,   v = sv * acos(y / r) / pi - ov
enum class WrapType { Flat = 0, Cylinder = 1, Sphere = 2, Chrome = 3 };

class Wrap : public Object {
public:
    Wrap(WrapType type, FramePtr ref, Vec3 origin, Vec3 dir, Vec3 up, float ou, float ov, float su, float sv);
    // Sets the texture coordinates of every vertex of the builder, whose
    // coordinates are taken in the reference frame.
    void Apply(MeshBuilder& mb) const;
    // The same with the builder's coordinates taken in the given frame.
    void ApplyRelative(const Frame& frame, MeshBuilder& mb) const;

private:
    void applyWith(const Transform3& toRef, MeshBuilder& mb) const;
    WrapType type_;
    FramePtr ref_;
    Vec3 origin_, x_, y_, z_;
    float ou_, ov_, su_, sv_;
};
using WrapPtr = std::shared_ptr<Wrap>;

enum class InterpolatorKind { Frame = 0, Mesh = 1, Light = 2, Material = 3, Texture = 4, Viewport = 5 };

// The root: factories, the texture search path, the named objects and the
// heartbeat.
class Root {
public:
    FramePtr CreateFrame(const FramePtr& parent);
    MeshBuilderPtr CreateMeshBuilder();
    FacePtr CreateFace();
    MaterialPtr CreateMaterial(float power);
    LightPtr CreateLight(LightType type, Color color);
    LightPtr CreateLightRGB(LightType type, float r, float g, float b);
    // Loads a picture (BMP, PNG, JPEG ...): the name as given, then in each
    // folder of the search path. Raises 53 when no file is found, 5 when the
    // file is not a picture.
    TexturePtr LoadTexture(const QString& fileName);
    TexturePtr CreateTexture(const QImage& image);
    WrapPtr CreateWrap(WrapType type, const FramePtr& ref, float ox, float oy, float oz, float dx, float dy,
                       float dz, float ux, float uy, float uz, float ou, float ov, float su, float sv);
    // Raises 5 for a width or height below 1.
    DevicePtr CreateDevice(int width, int height);
    ViewportPtr CreateViewport(const DevicePtr& device, const FramePtr& camera, int x, int y, int w, int h);
    AnimationPtr CreateAnimation();
    AnimationSetPtr CreateAnimationSet();
    ProgressiveMeshPtr CreateProgressiveMesh();
    // The shadow of the visual on the plane through the point with the
    // normal (scene coordinates), cast by the light; raises 5 without a
    // visual or a light, or for a zero normal.
    ShadowPtr CreateShadow(const MeshBuilderPtr& visual, const LightPtr& light, float px, float py, float pz,
                           float nx, float ny, float nz);
    InterpolatorPtr CreateInterpolator(InterpolatorKind kind);

    // The first live object this root made that carries the name; empty for
    // a name no such object carries (and for the empty name).
    ObjectPtr GetNamedObject(const QString& name) const;

    void AddSearchPath(const QString& path);
    // Folders separated by ';'.
    void SetSearchPath(const QString& paths);
    QString GetSearchPath() const;

    // Moves every frame by its motion (scaled by delta), then renders every
    // live viewport: clear, render its camera's scene, update the device.
    void Tick(float delta);

private:
    template <class T>
    std::shared_ptr<T> keep(std::shared_ptr<T> object);
    std::vector<std::weak_ptr<Frame>> frames_;
    std::vector<std::weak_ptr<Viewport>> viewports_;
    std::vector<std::weak_ptr<Object>> objects_;
    size_t objectsAfterPrune_ = 0;
    QStringList searchPath_;
};

}  // namespace platform::rm3d
