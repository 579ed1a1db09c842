/*
 * Builds and changes the objects of a 3D scene: colours, transforms, textures, meshes, the tree of
 * frames, texture wraps, and the device and viewport that show them. Points are row vectors, so p
 * * r + t applies a transform and a.then(b) applies a first. A frame stores its place relative to
 * its parent; methods with a reference frame go through world coordinates and back into the
 * parent's. Root creates the objects but holds only weak pointers, so the caller or the scene tree
 * must keep them alive. Root::Tick moves the live frames, then clears, renders and updates each
 * live viewport that has a camera.
 */
#include "platform/rm3d/rm3d.h"

#include "base/record_file.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "base/run_error.h"
#include "platform/imaging/picture_files.h"
#include "platform/rm3d/animation.h"
#include "platform/rm3d/visuals.h"

namespace platform::rm3d {

namespace {

// Reports a bad argument as run error 5. It is declared not to return, so the checks below need no
// return statement after it.
[[noreturn]] void Fail(const char* what) { base::Raise(5, QString::fromLatin1(what)); }

// Turns 0..1 into 0..255 with rounding: 0.5 is 127.5 and becomes 128. The first test is written as
// a negation so that NaN gives 0 as well.
uint32_t Scale255(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return uint32_t(std::lround(double(v) * 255.0));
}

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Mul(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Returns the zero vector when the length is too small to divide by; callers compare with Vec3{}
// to find that case.
Vec3 Normalized(const Vec3& v) {
    const float len = std::sqrt(Dot(v, v));
    if (len <= 1e-20f) return {0, 0, 0};
    return Mul(v, 1.0f / len);
}

// The turn by theta about the axis as a row-vector matrix (p * m).
std::array<float, 9> RotationRows(Vec3 axis, float theta) {
    axis = Normalized(axis);
    // Worked out in double and cut to float at the end, so that small angles lose less.
    const double c = std::cos(double(theta)), s = std::sin(double(theta)), t = 1.0 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    // Column form R (v' = R v), stored transposed for row vectors.
    const double R[3][3] = {
        {t * x * x + c, t * x * y - s * z, t * x * z + s * y},
        {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
        {t * x * z - s * y, t * y * z + s * x, t * z * z + c},
    };
    std::array<float, 9> m{};
    // Writes the transpose, because points are multiplied from the left. For a quarter turn about
    // z the first row becomes (0, 1, 0), so the x axis turns to y.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i * 3 + j] = float(R[j][i]);
    return m;
}

// The product for row vectors: p * (a * b) turns by a first and then by b. Swapping the arguments
// changes the result.
std::array<float, 9> MulRows(const std::array<float, 9>& a, const std::array<float, 9>& b) {
    std::array<float, 9> m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i * 3 + j] = a[i * 3 + 0] * b[0 * 3 + j] + a[i * 3 + 1] * b[1 * 3 + j] + a[i * 3 + 2] * b[2 * 3 + j];
    return m;
}

}  // namespace

// ---- colours ---------------------------------------------------------------

Color ColorRGBA(float r, float g, float b, float a) {
    // Packs alpha, red, green and blue from the highest byte to the lowest, the same layout as the
    // pixels of the device image.
    return (Scale255(a) << 24) | (Scale255(r) << 16) | (Scale255(g) << 8) | Scale255(b);
}
float ColorGetRed(Color c) { return float((c >> 16) & 0xFF) / 255.0f; }
float ColorGetGreen(Color c) { return float((c >> 8) & 0xFF) / 255.0f; }
float ColorGetBlue(Color c) { return float(c & 0xFF) / 255.0f; }
float ColorGetAlpha(Color c) { return float((c >> 24) & 0xFF) / 255.0f; }

// ---- transforms ------------------------------------------------------------

Vec3 Transform3::rotate(const Vec3& v) const {
    // The rows of r are where the x, y and z axes end up. The third row, for example, is the
    // direction in which a frame looks.
    return {v.x * r[0] + v.y * r[3] + v.z * r[6], v.x * r[1] + v.y * r[4] + v.z * r[7],
            v.x * r[2] + v.y * r[5] + v.z * r[8]};
}
Vec3 Transform3::apply(const Vec3& p) const { return Add(rotate(p), t); }
Vec3 Transform3::rotateInverse(const Vec3& v) const {
    // The rows are orthogonal; a row longer or shorter than 1 (a scaled
    // axis) divides by its squared length.
    auto back = [](float d, float a, float b, float c) {
        // Rows within 0.0001 of unit length are left undivided, so ordinary rotations gain no
        // extra rounding. A row of almost no length is not divided either.
        const float l2 = a * a + b * b + c * c;
        return std::fabs(l2 - 1.0f) > 1e-4f && l2 > 1e-30f ? d / l2 : d;
    };
    return {back(v.x * r[0] + v.y * r[1] + v.z * r[2], r[0], r[1], r[2]),
            back(v.x * r[3] + v.y * r[4] + v.z * r[5], r[3], r[4], r[5]),
            back(v.x * r[6] + v.y * r[7] + v.z * r[8], r[6], r[7], r[8])};
}
Vec3 Transform3::applyInverse(const Vec3& p) const { return rotateInverse(Sub(p, t)); }
// Gives the transform that applies this one first and outer second. The own shift passes through
// outer as a point, so it is turned and moved along with it.
Transform3 Transform3::then(const Transform3& outer) const {
    Transform3 m;
    m.r = MulRows(r, outer.r);
    m.t = outer.apply(t);
    return m;
}

// ---- textures --------------------------------------------------------------

Texture::Texture(const QImage& image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

// The texel list depends on the key colour, so the cache is marked stale. The same holds for any
// further setting that texels() comes to use.
void Texture::setDecalTransparentColor(Color c) {
    decalColor_ = c;
    texelsValid_ = false;
}
void Texture::setDecalTransparency(bool on) {
    decal_ = on;
    texelsValid_ = false;
}

// Builds the list on first use after a change and then hands out the stored one, row after row
// without padding. The reference shows new content after the next rebuild, so pointers into it
// should not be kept across a change of the decal settings.
const std::vector<uint32_t>& Texture::texels() const {
    if (!texelsValid_) {
        const int w = image_.width(), h = image_.height();
        texels_.assign(size_t(w) * size_t(h), 0);
        anyTransparent_ = false;
        // Only red, green and blue are compared; the alpha of the key colour plays no part.
        const uint32_t key = decalColor_ & 0xFFFFFFu;
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(image_.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const uint32_t rgb = line[x] & 0xFFFFFFu;
                if (decal_ && rgb == key) {
                    // The colour is zero as well as the alpha. The renderer's filter counts on
                    // this: a keyed texel then adds nothing to the sum, and dividing by the
                    // filtered alpha restores the colour of its neighbours.
                    texels_[size_t(y) * w + x] = 0;
                    anyTransparent_ = true;
                } else {
                    texels_[size_t(y) * w + x] = 0xFF000000u | rgb;
                }
            }
        }
        texelsValid_ = true;
    }
    return texels_;
}

bool Texture::hasTransparentTexels() const {
    // Called for its side effect: the flag is valid only after the texel list has been built.
    texels();
    return anyTransparent_;
}

// ---- faces and mesh builders -----------------------------------------------

void Face::AddVertexAndNormalIndexed(int vertex, int normal) {
    // Only a face that belongs to a builder can check its indices. A face from Root::CreateFace
    // has no owner and takes the numbers as given. Vertices and normals must therefore be added to
    // the builder before the faces that use them.
    if (owner_) {
        if (vertex < 0 || vertex >= owner_->GetVertexCount()) Fail("AddVertexAndNormalIndexed: vertex");
        if (normal < 0 || normal >= owner_->GetNormalCount()) Fail("AddVertexAndNormalIndexed: normal");
    }
    corners_.push_back({vertex, normal});
}

int Face::GetVertexIndex(int i) const {
    if (i < 0 || i >= int(corners_.size())) Fail("GetVertexIndex");
    return corners_[size_t(i)].vertex;
}

// Vertices and texture coordinates are parallel lists, so each new vertex gets a coordinate pair
// at the same index. The index of the new vertex is returned.
int MeshBuilder::AddVertex(float x, float y, float z) {
    vertices_.push_back({x, y, z});
    uv_.push_back({0, 0});
    return int(vertices_.size()) - 1;
}

int MeshBuilder::AddNormal(float x, float y, float z) {
    normals_.push_back({x, y, z});
    return int(normals_.size()) - 1;
}

// The face stores a bare pointer back to this builder for its index checks. The builder shares
// ownership, so the reference stays valid when more faces are added, but not past Empty unless
// someone else holds the face.
Face& MeshBuilder::CreateFace() {
    auto f = std::make_shared<Face>();
    f->owner_ = this;
    faces_.push_back(f);
    return *f;
}

Vec3 MeshBuilder::GetVertex(int index) const {
    if (index < 0 || index >= GetVertexCount()) Fail("GetVertex");
    return vertices_[size_t(index)];
}
Vec3 MeshBuilder::GetNormal(int index) const {
    if (index < 0 || index >= GetNormalCount()) Fail("GetNormal");
    return normals_[size_t(index)];
}
// Indices start at 0, and one outside the list raises an error before anything is read. The other
// indexed accessors here follow the same rule.
Face& MeshBuilder::GetFace(int index) {
    if (index < 0 || index >= GetFaceCount()) Fail("GetFace");
    return *faces_[size_t(index)];
}
const Face& MeshBuilder::GetFace(int index) const {
    if (index < 0 || index >= GetFaceCount()) Fail("GetFace");
    return *faces_[size_t(index)];
}
void MeshBuilder::SetVertex(int index, float x, float y, float z) {
    if (index < 0 || index >= GetVertexCount()) Fail("SetVertex");
    vertices_[size_t(index)] = {x, y, z};
}
void MeshBuilder::SetTextureCoordinates(int vertex, float u, float v) {
    if (vertex < 0 || vertex >= GetVertexCount()) Fail("SetTextureCoordinates");
    uv_[size_t(vertex)] = {u, v};
}
std::array<float, 2> MeshBuilder::GetTextureCoordinates(int vertex) const {
    if (vertex < 0 || vertex >= GetVertexCount()) Fail("GetTextureCoordinates");
    return uv_[size_t(vertex)];
}

// Replaces all normals of the mesh. First it finds the normal of each face and the faces around
// each vertex, then gives each corner the average over those faces that bend away from its own by
// no more than the crease angle. Corners do not share normals, so a vertex can look smooth on one
// side and sharp on the other.
void MeshBuilder::GenerateNormals(float creaseAngle, int flags) {
    const size_t nf = faces_.size();
    std::vector<Vec3> faceNormal(nf);
    std::vector<std::vector<int>> facesOfVertex(vertices_.size());
    for (size_t f = 0; f < nf; ++f) {
        const auto& cs = faces_[f]->corners_;
        Vec3 n;  // Newell's method; points to the side the face is seen from
        for (size_t i = 0; i < cs.size(); ++i) {
            const Vec3& a = vertices_[size_t(cs[i].vertex)];
            const Vec3& b = vertices_[size_t(cs[(i + 1) % cs.size()].vertex)];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
        // With x right, y up and z away, this sum points to the side from
        // which the corners run clockwise: the face's outside.
        faceNormal[f] = Normalized(n);
        for (const auto& c : cs) {
            auto& list = facesOfVertex[size_t(c.vertex)];
            // Faces are visited in rising order, so a look at the last entry is enough to keep a
            // face that uses a vertex twice from counting double.
            if (list.empty() || list.back() != int(f)) list.push_back(int(f));
        }
    }
    // The given angle counts only when the flag is set; otherwise 40 degrees apply.
    const float limit = (flags & kNormalsUseCreaseAngle) ? creaseAngle : float(40.0 * M_PI / 180.0);
    // Comparing cosines spares an arccosine per pair. For 40 degrees the limit is about 0.766:
    // neighbours at 30 degrees (0.866) are smoothed together, cube sides at 90 degrees (0) stay
    // sharp. The small margin lets faces in the same plane pass at an angle of 0 despite rounding.
    const float cosLimit = std::cos(std::clamp(limit, 0.0f, float(M_PI))) - 1e-5f;
    // Can be cleared now because the loop below gives each corner a new normal index, so no old
    // index is left behind.
    normals_.clear();
    for (size_t f = 0; f < nf; ++f) {
        for (auto& c : faces_[f]->corners_) {
            Vec3 sum;
            for (int g : facesOfVertex[size_t(c.vertex)])
                if (Dot(faceNormal[f], faceNormal[size_t(g)]) >= cosLimit) sum = Add(sum, faceNormal[size_t(g)]);
            Vec3 n = Normalized(sum);
            // Covers a sum that cancels out or is empty, as happens for a face without area.
            if (n == Vec3{}) n = faceNormal[f];
            c.normal = AddNormal(n.x, n.y, n.z);
        }
    }
}

// Colour, material and texture belong to the faces, so these setters reach just the faces that
// exist now; one created later starts with its own defaults.
void MeshBuilder::SetColor(Color c) {
    for (auto& f : faces_) f->color_ = c;
}
void MeshBuilder::SetMaterial(const MaterialPtr& m) {
    for (auto& f : faces_) f->material_ = m;
}
void MeshBuilder::SetTexture(const TexturePtr& t) {
    for (auto& f : faces_) f->texture_ = t;
}

// Normals are directions and do not change when the mesh is shifted, so the vertices are all that
// needs moving.
void MeshBuilder::Translate(float dx, float dy, float dz) {
    for (auto& v : vertices_) v = {v.x + dx, v.y + dy, v.z + dz};
}
void MeshBuilder::Scale(float sx, float sy, float sz) {
    for (auto& v : vertices_) v = {v.x * sx, v.y * sy, v.z * sz};
}

// Clears the vertices and their texture coordinates together, which keeps the two lists at the
// same length.
void MeshBuilder::Empty() {
    vertices_.clear();
    uv_.clear();
    normals_.clear();
    faces_.clear();
}

// Adds the other builder's geometry behind what is already here, moved by xf if one is given.
// Clone, AddMeshBuilder and AddFrame all rest on it. The faces are new objects, but they share
// materials and textures with the originals.
void MeshBuilder::appendTransformed(const MeshBuilder& other, const Transform3* xf) {
    // Copy first: the other builder may be this one.
    const auto verts = other.vertices_;
    const auto uvs = other.uv_;
    const auto norms = other.normals_;
    const auto faces = other.faces_;
    // Taken before anything is added, since these counts are the offset of the new indices. With 8
    // vertices present, corner index 3 of the other mesh becomes 11.
    const int v0 = GetVertexCount(), n0 = GetNormalCount();
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vec3 p = xf ? xf->apply(verts[i]) : verts[i];
        AddVertex(p.x, p.y, p.z);
        // AddVertex has just put (0, 0) there; it is replaced by the source vertex's coordinates.
        uv_.back() = uvs[i];
    }
    for (const auto& n : norms) {
        // Normals are turned but not shifted, as they are directions.
        const Vec3 m = xf ? xf->rotate(n) : n;
        AddNormal(m.x, m.y, m.z);
    }
    for (const auto& f : faces) {
        Face& g = CreateFace();
        g.color_ = f->color_;
        g.material_ = f->material_;
        g.texture_ = f->texture_;
        g.corners_.reserve(f->corners_.size());
        for (const auto& c : f->corners_) g.corners_.push_back({c.vertex + v0, c.normal + n0});
    }
}

void MeshBuilder::AddMeshBuilder(const MeshBuilder& other, int) { appendTransformed(other, nullptr); }

MeshBuilderPtr MeshBuilder::Clone() const {
    auto copy = std::make_shared<MeshBuilder>();
    copy->appendTransformed(*this, nullptr);
    return copy;
}

// Flattens the meshes of a whole subtree into this builder, in the coordinates of the given frame.
// The walk starts from the identity, so that frame's own position is left out while those of its
// descendants are applied. Lights and derived visuals are not taken along.
void MeshBuilder::AddFrame(const Frame& frame) {
    std::function<void(const Frame&, const Transform3&)> walk = [&](const Frame& f, const Transform3& xf) {
        for (const auto& v : f.visuals()) appendTransformed(*v, &xf);
        for (const auto& c : f.children()) walk(*c, c->local().then(xf));
    };
    walk(frame, Transform3{});
}

// ---- frames ----------------------------------------------------------------

FramePtr Frame::GetScene() {
    // Climbs to the topmost ancestor, which is the frame itself when it has no parent. The frame
    // must be owned by a shared pointer, or shared_from_this throws.
    FramePtr f = shared_from_this();
    while (auto p = f->GetParent()) f = p;
    return f;
}

// A frame has one parent, so the child is first taken out of its old one. Its local transform is
// not adjusted, and it therefore moves in the world if the parents stand differently. Adding a
// child again to the same parent moves it to the end of the list.
void Frame::AddChild(const FramePtr& child) {
    if (!child || child.get() == this) return;
    if (auto old = child->GetParent()) {
        auto& list = old->children_;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
    }
    // The link upwards is weak while the list of children is strong; two strong links would keep
    // both frames alive for good.
    child->parent_ = weak_from_this();
    children_.push_back(child);
}

void Frame::DeleteChild(const FramePtr& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // A frame that is not a child of this one is left alone, so its link to its real parent
    // survives.
    if (it == children_.end()) return;
    (*it)->parent_.reset();
    children_.erase(it);
}

// Meshes and derived visuals go into separate lists, because the renderer draws the first directly
// and asks the second for a mesh. Nothing checks for duplicates: a mesh added twice is drawn
// twice, and DeleteVisual removes both entries.
void Frame::AddVisual(const MeshBuilderPtr& mb) {
    if (mb) visuals_.push_back(mb);
}
void Frame::DeleteVisual(const MeshBuilderPtr& mb) {
    visuals_.erase(std::remove(visuals_.begin(), visuals_.end(), mb), visuals_.end());
}
void Frame::AddVisual(const VisualPtr& v) {
    if (v) derived_.push_back(v);
}
void Frame::DeleteVisual(const VisualPtr& v) {
    derived_.erase(std::remove(derived_.begin(), derived_.end(), v), derived_.end());
}
void Frame::AddLight(const LightPtr& light) {
    if (light) lights_.push_back(light);
}
void Frame::DeleteLight(const LightPtr& light) {
    lights_.erase(std::remove(lights_.begin(), lights_.end(), light), lights_.end());
}

// Chains the local transforms from this frame up to the root. Nothing is stored, so a change in an
// ancestor shows at once, at the price of a climb per call.
Transform3 Frame::world() const {
    Transform3 m = local_;
    for (auto p = GetParent(); p; p = p->GetParent()) m = m.then(p->local_);
    return m;
}

Vec3 Frame::Transform(const Vec3& local) const { return world().apply(local); }
Vec3 Frame::InverseTransform(const Vec3& w) const { return world().applyInverse(w); }

namespace {
// The reference frame's world transform (null: the given default).
Transform3 RefWorld(const Frame* ref, const Transform3& fallback) { return ref ? ref->world() : fallback; }
}  // namespace

// Takes the point from the reference frame to the world and from there into the parent's space.
// With the parent at x = 10 and ref at x = 12, x = 1 is 13 in the world and 3 in local_. Without
// ref the point is taken as relative to the parent.
void Frame::SetPosition(const Frame* ref, float x, float y, float z) {
    const auto parent = GetParent();
    const Transform3 pw = parent ? parent->world() : Transform3{};
    const Vec3 w = RefWorld(ref, pw).apply({x, y, z});
    local_.t = pw.applyInverse(w);
}

Vec3 Frame::GetPosition(const Frame* ref) const {
    // Without a reference the answer is relative to the parent, matching what SetPosition takes.
    if (!ref) return local_.t;
    return ref->InverseTransform(world().t);
}

void Frame::SetOrientation(const Frame* ref, float dx, float dy, float dz, float ux, float uy, float uz) {
    const auto parent = GetParent();
    const Transform3 pw = parent ? parent->world() : Transform3{};
    const Transform3 rw = RefWorld(ref, pw);
    // Both vectors are brought into the parent's space, since local_ is relative to it. Other than
    // the position, nothing of the old local transform survives.
    const Vec3 dir = Normalized(pw.rotateInverse(rw.rotate({dx, dy, dz})));
    Vec3 up = pw.rotateInverse(rw.rotate({ux, uy, uz}));
    if (dir == Vec3{}) Fail("SetOrientation: direction");
    // With x right, y up and z ahead, up cross direction gives the right-hand side: y cross z is
    // x. The result is zero when up is missing or parallel to the direction.
    Vec3 right = Normalized(Cross(up, dir));
    if (right == Vec3{}) {  // up along the direction: any perpendicular up
        // Takes the y axis as helper unless the direction is nearly along y, then the x axis, so
        // that the cross product has a usable length.
        right = Normalized(Cross(std::fabs(dir.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, dir));
    }
    // Recomputed because the given up need not be at a right angle to the direction. As dir and
    // right are perpendicular unit vectors, this one has unit length too.
    up = Cross(dir, right);
    local_.r = {right.x, right.y, right.z, up.x, up.y, up.z, dir.x, dir.y, dir.z};
}

// Reads the directions of the frame's z and y axes in the world and turns them into the space of
// ref, or of the parent if ref is null. A frame without a parent gives world directions.
std::pair<Vec3, Vec3> Frame::GetOrientation(const Frame* ref) const {
    const Transform3 w = world();
    Vec3 dir = w.rotate({0, 0, 1}), up = w.rotate({0, 1, 0});
    if (ref) {
        const Transform3 rw = ref->world();
        dir = rw.rotateInverse(dir);
        up = rw.rotateInverse(up);
    } else if (auto p = GetParent()) {
        const Transform3 pw = p->world();
        dir = pw.rotateInverse(dir);
        up = pw.rotateInverse(up);
    }
    return {dir, up};
}

// Before turns about the frame's own origin and leaves its position alone. After turns in the
// parent's space and swings the position too: a frame at (5, 0, 0) turned a quarter about z goes
// to (0, 5, 0). Replace drops the old position along with the old rotation.
void Frame::AddRotation(Combine how, float ax, float ay, float az, float theta) {
    Transform3 rot;
    rot.r = RotationRows({ax, ay, az}, theta);
    switch (how) {
    case Combine::Replace: local_ = rot; break;
    case Combine::Before: local_ = rot.then(local_); break;
    case Combine::After: local_ = local_.then(rot); break;
    }
}

// Before moves along the frame's own axes, After along those of the parent. Replace also discards
// the rotation.
void Frame::AddTranslation(Combine how, float x, float y, float z) {
    Transform3 tr;
    tr.t = {x, y, z};
    switch (how) {
    case Combine::Replace: local_ = tr; break;
    case Combine::Before: local_ = tr.then(local_); break;
    case Combine::After: local_ = local_.then(tr); break;
    }
}

// Only stores the spin; Move carries it out. The axis is kept in world coordinates as ref stands
// now, so turning ref later does not change it. theta is in radians per unit of time passed to
// Move.
void Frame::SetRotation(const Frame* ref, float ax, float ay, float az, float theta) {
    const auto parent = GetParent();
    const Transform3 pw = parent ? parent->world() : Transform3{};
    rotAxisWorld_ = RefWorld(ref, pw).rotate({ax, ay, az});
    rotTheta_ = theta;
}

void Frame::GetRotation(const Frame* ref, Vec3& axis, float& theta) const {
    const auto parent = GetParent();
    const Transform3 pw = parent ? parent->world() : Transform3{};
    axis = RefWorld(ref, pw).rotateInverse(rotAxisWorld_);
    theta = rotTheta_;
}

// Kept in world coordinates like the spin axis, and applied by Move. Only the turn of ref matters,
// not its position or own speed.
void Frame::SetVelocity(const Frame* ref, float x, float y, float z, bool) {
    const auto parent = GetParent();
    const Transform3 pw = parent ? parent->world() : Transform3{};
    velocityWorld_ = RefWorld(ref, pw).rotate({x, y, z});
}

Vec3 Frame::GetVelocity(const Frame* ref) const {
    const auto parent = GetParent();
    const Transform3 pw = parent ? parent->world() : Transform3{};
    return RefWorld(ref, pw).rotateInverse(velocityWorld_);
}

// Advances the frame by delta units of time. Axis and velocity are turned from world into parent
// space, where local_ lives. The spin changes only the rotation part, so the frame turns on the
// spot; a velocity of (0, 0, 2) over delta 0.5 moves it by 1.
void Frame::Move(float delta) {
    const auto parent = GetParent();
    const Transform3 pw = parent ? parent->world() : Transform3{};
    if (rotTheta_ != 0.0f && !(rotAxisWorld_ == Vec3{})) {
        const Vec3 axis = pw.rotateInverse(rotAxisWorld_);
        local_.r = MulRows(local_.r, RotationRows(axis, rotTheta_ * delta));
    }
    if (!(velocityWorld_ == Vec3{})) local_.t = Add(local_.t, Mul(pw.rotateInverse(velocityWorld_), delta));
}

// ---- device and viewport ---------------------------------------------------

Device::Device(int width, int height)
    : image_(width, height, QImage::Format_RGB32), depth_(size_t(width) * size_t(height), 0.0f) {
    // The image starts opaque black, and the depth buffer starts at 0, which is farther than
    // anything the renderer draws.
    image_.fill(0xFF000000u);
}

// Counts first and calls the hook second, so the hook already sees the new count.
void Device::Update() {
    ++updates_;
    if (hook_) hook_();
}

Viewport::Viewport(DevicePtr device, FramePtr camera, int x, int y, int w, int h)
    : device_(std::move(device)), camera_(std::move(camera)), x_(x), y_(y), w_(w), h_(h) {}

// field_ is half the visible width at distance 1, so a larger value shows more and makes things
// smaller. Zero would be divided by in project; the negated test refuses NaN too.
void Viewport::SetField(float f) {
    if (!(f > 0.0f)) Fail("SetField");
    field_ = f;
}
// Must be above 0, because the renderer clips at this distance and then divides by z.
void Viewport::SetFront(float f) {
    if (!(f > 0.0f)) Fail("SetFront");
    front_ = f;
}
void Viewport::SetBack(float b) {
    if (!(b > 0.0f)) Fail("SetBack");
    back_ = b;
}

// In uniform mode both axes use the longer side, so shapes are not stretched: 640 by 480 gives 320
// for both. Otherwise the factors are 320 and 240, and the field covers each side in full.
float Viewport::scaleX() const { return uniform_ ? float(std::max(w_, h_)) / 2.0f : float(w_) / 2.0f; }
float Viewport::scaleY() const { return uniform_ ? float(std::max(w_, h_)) / 2.0f : float(h_) / 2.0f; }

// Takes a camera-space point to viewport pixels; y is turned round because rows count downwards.
// With a width of 640, field 0.5, x = 1 and z = 4, px is 320 + 320 / 2 = 480. In perspective the
// caller must make sure that z is not 0.
void Viewport::project(const Vec3& c, float& px, float& py) const {
    const float z = projection_ == Projection::Perspective ? c.z : 1.0f;
    px = float(w_) / 2.0f + c.x * scaleX() / (z * field_);
    py = float(h_) / 2.0f - c.y * scaleY() / (z * field_);
}

Vec4 Viewport::Transform(const Vec3& world) const {
    const Vec3 c = camera_ ? camera_->InverseTransform(world) : world;
    float px = 0, py = 0;
    project(c, px, py);
    const float w = projection_ == Projection::Perspective ? c.z : 1.0f;
    const float depth = (c.z - front_) / (back_ - front_);
    // The first three values are multiplied by w, so the caller divides by w to get pixels and
    // depth. Depth is 0 at the front plane and 1 at the back plane.
    return {px * w, py * w, depth * w, w};
}

Vec3 Viewport::InverseTransform(const Vec4& s) const {
    // Undoes the steps of Transform in reverse order. A w of 0 counts as 1, so plain pixel
    // coordinates can be passed without setting it.
    const float w = s.w == 0.0f ? 1.0f : s.w;
    const float px = s.x / w, py = s.y / w, depth = s.z / w;
    const float z = front_ + depth * (back_ - front_);
    const float zz = projection_ == Projection::Perspective ? z : 1.0f;
    Vec3 c{(px - float(w_) / 2.0f) * zz * field_ / scaleX(), -(py - float(h_) / 2.0f) * zz * field_ / scaleY(), z};
    return camera_ ? camera_->Transform(c) : c;
}

// Bit 1 of flags fills the colour and bit 2 resets the depth. The background comes from the
// topmost frame above the camera, or is black without a camera.
void Viewport::Clear(int flags) {
    if (!device_) return;
    QImage& img = device_->image();
    const int x0 = std::max(0, x_), y0 = std::max(0, y_);
    const int x1 = std::min(img.width(), x_ + w_), y1 = std::min(img.height(), y_ + h_);
    if (flags & 1) {
        Color bg = 0xFF000000u;
        if (camera_) bg = camera_->GetScene()->GetSceneBackground();
        const uint32_t px = 0xFF000000u | (bg & 0xFFFFFFu);
        for (int y = y0; y < y1; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
            std::fill(line + x0, line + x1, px);
        }
    }
    if (flags & 2) {
        auto& d = device_->depth();
        // Zero is the farthest depth, since the renderer keeps the larger key and its keys are
        // above 0.
        for (int y = y0; y < y1; ++y) std::fill(d.begin() + size_t(y) * img.width() + x0, d.begin() + size_t(y) * img.width() + x1, 0.0f);
    }
}

// ---- wraps -----------------------------------------------------------------

Wrap::Wrap(WrapType type, FramePtr ref, Vec3 origin, Vec3 dir, Vec3 up, float ou, float ov, float su, float sv)
    : type_(type), ref_(std::move(ref)), origin_(origin), ou_(ou), ov_(ov), su_(su), sv_(sv) {
    // Builds three perpendicular unit axes for the mapping from the direction and a rough up
    // vector. A zero direction, or an up that is missing or parallel to it, leaves no usable axis
    // and raises an error.
    z_ = Normalized(dir);
    if (z_ == Vec3{}) Fail("CreateWrap: direction");
    x_ = Normalized(Cross(up, z_));
    if (x_ == Vec3{}) Fail("CreateWrap: up");
    y_ = Cross(z_, x_);
}

// Overwrites the texture coordinates of all vertices. Each vertex is taken into the reference
// space by toRef, measured from the wrap's origin along its three axes, and mapped according to
// the type.
void Wrap::applyWith(const Transform3& toRef, MeshBuilder& mb) const {
    for (int i = 0; i < mb.GetVertexCount(); ++i) {
        const Vec3 d = Sub(toRef.apply(mb.GetVertex(i)), origin_);
        const float x = Dot(d, x_), y = Dot(d, y_), z = Dot(d, z_);
        float u = 0, v = 0;
        switch (type_) {
        case WrapType::Flat:
            u = su_ * x - ou_;
            // The sign is turned because v grows down the picture while y grows upwards.
            v = -sv_ * y - ov_;
            break;
        case WrapType::Cylinder:
            // The angle around the y axis as a part of a full turn, from -0.5 to 0.5, with 0 along
            // the wrap's direction. A point with x equal to z and both positive lies at 45 degrees
            // and gives 0.125 before scaling.
            u = su_ * float(std::atan2(x, z) / (2 * M_PI)) - ou_;
            v = -sv_ * y - ov_;
            break;
        case WrapType::Sphere:
        case WrapType::Chrome: {
            const float r = std::sqrt(x * x + y * y + z * z);
            u = su_ * float(std::atan2(x, z) / (2 * M_PI)) - ou_;
            // Runs from 0 at the top pole over 0.5 at the equator to 1 at the bottom. A vertex at
            // the origin itself has no direction and gets 0. The clamp keeps a rounding error in y
            // / r out of acos, which would return NaN.
            v = sv_ * (r > 0 ? float(std::acos(std::clamp(y / r, -1.0f, 1.0f)) / M_PI) : 0.0f) - ov_;
            break;
        }
        }
        mb.SetTextureCoordinates(i, u, v);
    }
}

// Takes the mesh coordinates as if they were already in the wrap's space; no frame comes into
// play.
void Wrap::Apply(MeshBuilder& mb) const { applyWith(Transform3{}, mb); }

void Wrap::ApplyRelative(const Frame& frame, MeshBuilder& mb) const {
    // Builder coordinates in `frame` -> scene -> the reference frame.
    Transform3 toRef = frame.world();
    if (ref_) {
        const Transform3 rw = ref_->world();
        Transform3 inv;
        // The transposed rotation undoes the reference frame's turn, which holds as long as its
        // rows are perpendicular and of unit length.
        inv.r = {rw.r[0], rw.r[3], rw.r[6], rw.r[1], rw.r[4], rw.r[7], rw.r[2], rw.r[5], rw.r[8]};
        const Vec3 t = inv.rotate(rw.t);
        inv.t = {-t.x, -t.y, -t.z};
        toRef = toRef.then(inv);
    }
    applyWith(toRef, mb);
}

// ---- root ------------------------------------------------------------------

template <class T>
std::shared_ptr<T> Root::keep(std::shared_ptr<T> object) {
    // Dead entries go when the list has doubled since the last clean-up.
    if (objects_.size() >= 2 * objectsAfterPrune_ + 64) {
        // Cleaning up only after such growth keeps the average cost per object small. The first
        // pass comes at 64 entries; if 40 objects survive it, the next comes at 144.
        std::erase_if(objects_, [](const std::weak_ptr<Object>& w) { return w.expired(); });
        objectsAfterPrune_ = objects_.size();
    }
    objects_.push_back(object);
    return object;
}

// Searches in order of creation, so the oldest living object wins when several share a name. An
// empty name finds nothing, as unnamed objects would otherwise match.
ObjectPtr Root::GetNamedObject(const QString& name) const {
    if (name.isEmpty()) return {};
    for (const auto& w : objects_)
        if (auto o = w.lock(); o && o->GetName() == name) return o;
    return {};
}

WrapPtr Root::CreateWrap(WrapType type, const FramePtr& ref, float ox, float oy, float oz, float dx, float dy,
                         float dz, float ux, float uy, float uz, float ou, float ov, float su, float sv) {
    // The type may have been cast from a plain number, so its range is checked here.
    // CreateInterpolator does the same.
    if (int(type) < 0 || int(type) > 3) Fail("CreateWrap");
    return keep(std::make_shared<Wrap>(type, ref, Vec3{ox, oy, oz}, Vec3{dx, dy, dz}, Vec3{ux, uy, uz}, ou, ov, su, sv));
}

// Frames are also listed on their own, because Tick moves them all, with or without a parent.
// Without a parent the caller holds the sole owning pointer.
FramePtr Root::CreateFrame(const FramePtr& parent) {
    auto f = std::make_shared<Frame>();
    if (parent) parent->AddChild(f);
    std::erase_if(frames_, [](const std::weak_ptr<Frame>& w) { return w.expired(); });
    frames_.push_back(f);
    return keep(f);
}

MeshBuilderPtr Root::CreateMeshBuilder() { return keep(std::make_shared<MeshBuilder>()); }
FacePtr Root::CreateFace() { return keep(std::make_shared<Face>()); }
MaterialPtr Root::CreateMaterial(float power) { return keep(std::make_shared<Material>(power)); }
LightPtr Root::CreateLight(LightType type, Color color) { return keep(std::make_shared<Light>(type, color)); }
LightPtr Root::CreateLightRGB(LightType type, float r, float g, float b) {
    return keep(std::make_shared<Light>(type, ColorRGB(r, g, b)));
}

TexturePtr Root::LoadTexture(const QString& fileName) {
    QString found;
    const QString name = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The name as given comes first; the search path is tried only when it does not lead to a
    // file.
    if (!name.isEmpty() && QFileInfo(name).isFile()) found = name;
    if (found.isEmpty() && !name.isEmpty()) {
        for (const QString& dir : searchPath_) {
            // Leading slashes are removed because QDir::filePath returns an absolute name
            // unchanged and would ignore the folder. The first folder that holds the file wins.
            QString rel = name;
            while (rel.startsWith(QLatin1Char('/')) && !QFileInfo(rel).isFile()) rel.remove(0, 1);
            const QString candidate = QDir(dir).filePath(rel);
            if (QFileInfo(candidate).isFile()) {
                found = candidate;
                break;
            }
        }
    }
    if (found.isEmpty()) base::Raise(53, fileName);
    // Opened as a regular file only, so that a pipe of that name cannot hold it up.
    QFile file;
    if (!base::OpenRegularFile(file, found)) base::Raise(53, fileName);
    file.close();
    // Read as every picture of the suite is read: a file cut short gives the
    // part it holds, the rest in the one colour of missing parts.
    QImage img;
    if (platform::imaging::LoadPicture(found, 1, img) != 0 || img.width() < 1 || img.height() < 1) Fail("LoadTexture");
    auto texture = std::make_shared<Texture>(img);
    // Stores the path under which the file was found, which may differ from the name asked for.
    texture->setFileName(found);
    return keep(texture);
}

TexturePtr Root::CreateTexture(const QImage& image) {
    if (image.isNull()) Fail("CreateTexture");
    return keep(std::make_shared<Texture>(image));
}

DevicePtr Root::CreateDevice(int width, int height) {
    // The upper limit bounds the memory taken by the image and by the depth buffer, which has one
    // float per pixel.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) Fail("CreateDevice");
    return keep(std::make_shared<Device>(width, height));
}

ViewportPtr Root::CreateViewport(const DevicePtr& device, const FramePtr& camera, int x, int y, int w, int h) {
    // Tick uses the device without testing it, so a missing one is refused here. x and y are not
    // limited, as drawing is cut to the device.
    if (!device || !camera || w < 1 || h < 1) Fail("CreateViewport");
    auto vp = std::make_shared<Viewport>(device, camera, x, y, w, h);
    std::erase_if(viewports_, [](const std::weak_ptr<Viewport>& v) { return v.expired(); });
    viewports_.push_back(vp);
    return keep(vp);
}

AnimationPtr Root::CreateAnimation() { return keep(std::make_shared<Animation>()); }
AnimationSetPtr Root::CreateAnimationSet() { return keep(std::make_shared<AnimationSet>()); }
ProgressiveMeshPtr Root::CreateProgressiveMesh() { return keep(std::make_shared<ProgressiveMesh>()); }
ShadowPtr Root::CreateShadow(const MeshBuilderPtr& visual, const LightPtr& light, float px, float py, float pz,
                             float nx, float ny, float nz) {
    return keep(std::make_shared<Shadow>(visual, light, Vec3{px, py, pz}, Vec3{nx, ny, nz}));
}
InterpolatorPtr Root::CreateInterpolator(InterpolatorKind kind) {
    if (int(kind) < 0 || int(kind) > 5) Fail("CreateInterpolator");
    return keep(std::make_shared<Interpolator>(kind));
}

void Root::AddSearchPath(const QString& path) {
    if (!path.isEmpty()) searchPath_.append(path);
}
// Replaces the whole list, while AddSearchPath appends one folder. Empty parts between semicolons
// are dropped, so they cannot stand for the current folder.
void Root::SetSearchPath(const QString& paths) {
    searchPath_ = paths.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}
QString Root::GetSearchPath() const { return searchPath_.join(QLatin1Char(';')); }

void Root::Tick(float delta) {
    // The living frames are collected into strong pointers first, so none of them can vanish while
    // the others move.
    std::vector<FramePtr> live;
    for (const auto& w : frames_)
        if (auto f = w.lock()) live.push_back(f);
    for (const auto& f : live) f->Move(delta);
    // Drawing starts after all frames have moved, so the viewports show the same moment. Update
    // calls the device's hook inside this loop, so the hook must not create viewports on this
    // root: that would change the list being walked.
    for (const auto& w : viewports_) {
        auto vp = w.lock();
        if (!vp || !vp->GetCamera()) continue;
        vp->Clear(3);
        vp->Render(*vp->GetCamera()->GetScene());
        vp->GetDevice()->Update();
    }
}

}  // namespace platform::rm3d
