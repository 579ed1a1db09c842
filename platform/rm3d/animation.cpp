/*
 * Stores values under times in sorted key lists and works out the value at a given time, for whole
 * frames and for single properties of other objects. Both Animation and Interpolator insert
 * through PutKey and look up through Bracket, which relies on the order PutKey keeps. Orientations
 * are held as quaternions, blended by Slerp and turned back into matrix rows by QuaternionRows.
 * Animation rewrites its frame's local transform in one step, while Interpolator goes through the
 * setters of each object.
 */
#include "platform/rm3d/animation.h"

#include <algorithm>
#include <cmath>

#include "base/run_error.h"

namespace platform::rm3d {

namespace {

[[noreturn]] void Fail(const char* what) { base::Raise(5, QString::fromLatin1(what)); }

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Unit(const Vec3& v) {
    const float l = std::sqrt(Dot(v, v));
    // A vector too short to have a direction gives the zero vector, which callers can test for,
    // instead of a division by almost zero.
    return l > 1e-20f ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{};
}

Quaternion Normalized(const Quaternion& q) {
    const float l = std::sqrt(q.s * q.s + Dot(q.v, q.v));
    // Written as a negated test so that a NaN length also ends here; the result is the default
    // quaternion, no turn.
    if (!(l > 1e-20f)) return {};
    return {q.s / l, {q.v.x / l, q.v.y / l, q.v.z / l}};
}

// The order red, green, blue, alpha must match the one ValuesColour reads.
std::vector<float> ColourValues(Color c) {
    return {ColorGetRed(c), ColorGetGreen(c), ColorGetBlue(c), ColorGetAlpha(c)};
}
Color ValuesColour(const std::vector<float>& v) { return ColorRGBA(v[0], v[1], v[2], v[3]); }

// The position in a sorted key list: the two keys around `time` and the
// fraction between them (both the same key outside the keys' span).
template <class Key>
bool Bracket(const std::vector<Key>& keys, float time, size_t& i0, size_t& i1, float& f) {
    if (keys.empty()) return false;
    f = 0;
    // Negated so that a NaN time takes the first key and never reaches the search below.
    if (!(time > keys.front().time)) {
        i0 = i1 = 0;
        return true;
    }
    if (!(time < keys.back().time)) {
        i0 = i1 = keys.size() - 1;
        return true;
    }
    // The time now lies strictly between the first and last key, so the search finds a key that
    // has another before it. With keys at 0, 10 and 20 and time 12, i1 is 2, i0 is 1 and f is 0.2.
    i1 = size_t(std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; }) -
                keys.begin());
    i0 = i1 - 1;
    f = (time - keys[i0].time) / (keys[i1].time - keys[i0].time);
    return true;
}

// Keeps the list sorted with no two keys at the same time. Bracket needs both: the order for its
// binary search, the distinct times so that it does not divide by zero.
template <class Key>
void PutKey(std::vector<Key>& keys, Key key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time)
        *it = std::move(key);
    else
        keys.insert(it, std::move(key));
}

}  // namespace

// ---- quaternions -------------------------------------------------------------

Quaternion QuaternionFromRotation(const Vec3& axis, float theta) {
    const Vec3 a = Unit(axis);
    // A quaternion carries half the angle: a quarter turn about y gives s = 0.7071 and v = (0,
    // 0.7071, 0).
    const double h = double(theta) / 2.0;
    const float s = float(std::sin(h));
    return {float(std::cos(h)), {a.x * s, a.y * s, a.z * s}};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    double d = double(a.s) * b.s + double(Dot(a.v, b.v));
    if (d < 0) {  // the shorter arc
        // A quaternion and its negative describe the same turn, so flipping b changes the path
        // taken but not the end orientation.
        b = {-b.s, {-b.v.x, -b.v.y, -b.v.z}};
        d = -d;
    }
    double wa = 1.0 - t, wb = t;
    // For nearly equal orientations the sine gets close to zero, so the plain linear weights stay
    // in use and Normalized restores the length. Otherwise, halfway between no turn and a quarter
    // turn, om is 45 degrees and both weights are 0.5412.
    if (d < 0.9995) {
        const double om = std::acos(std::min(1.0, d)), so = std::sin(om);
        wa = std::sin((1.0 - t) * om) / so;
        wb = std::sin(t * om) / so;
    }
    auto mix = [&](float p, float q) { return float(wa * p + wb * q); };
    return Normalized({mix(a.s, b.s), {mix(a.v.x, b.v.x), mix(a.v.y, b.v.y), mix(a.v.z, b.v.z)}});
}

std::array<float, 9> QuaternionRows(const Quaternion& q0) {
    const Quaternion q = Normalized(q0);
    const double w = q.s, x = q.v.x, y = q.v.y, z = q.v.z;
    // Column form R (v' = R v), stored transposed for row vectors.
    const double R[3][3] = {
        {1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
        {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
        {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)},
    };
    // Row i of the result is where local axis i ends up. A quarter turn about z gives the first
    // row (0, 1, 0): x turns to y.
    std::array<float, 9> m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[size_t(i * 3 + j)] = float(R[j][i]);
    return m;
}

Quaternion RowsQuaternion(const std::array<float, 9>& rows) {
    double R[3][3];  // column form, from unit rows
    for (int i = 0; i < 3; ++i) {
        // Making each row unit length removes the scale, so a scaled frame matrix can be passed in
        // directly.
        const Vec3 row = Unit({rows[size_t(i * 3)], rows[size_t(i * 3 + 1)], rows[size_t(i * 3 + 2)]});
        R[0][i] = row.x, R[1][i] = row.y, R[2][i] = row.z;
    }
    const double tr = R[0][0] + R[1][1] + R[2][2];
    double w, x, y, z;
    // Each branch divides by four times one component, picked so that it is not close to zero. A
    // positive trace means w is above 0.5. A half turn about x has the diagonal 1, -1, -1 and
    // trace -1, so the x branch runs with s = 4 and gives x = 1, w = 0.
    if (tr > 0) {
        const double s = std::sqrt(tr + 1.0) * 2;
        w = 0.25 * s, x = (R[2][1] - R[1][2]) / s, y = (R[0][2] - R[2][0]) / s, z = (R[1][0] - R[0][1]) / s;
    } else if (R[0][0] > R[1][1] && R[0][0] > R[2][2]) {
        const double s = std::sqrt(1.0 + R[0][0] - R[1][1] - R[2][2]) * 2;
        w = (R[2][1] - R[1][2]) / s, x = 0.25 * s, y = (R[0][1] + R[1][0]) / s, z = (R[0][2] + R[2][0]) / s;
    } else if (R[1][1] > R[2][2]) {
        const double s = std::sqrt(1.0 + R[1][1] - R[0][0] - R[2][2]) * 2;
        w = (R[0][2] - R[2][0]) / s, x = (R[0][1] + R[1][0]) / s, y = 0.25 * s, z = (R[1][2] + R[2][1]) / s;
    } else {
        const double s = std::sqrt(1.0 + R[2][2] - R[0][0] - R[1][1]) * 2;
        w = (R[1][0] - R[0][1]) / s, x = (R[0][2] + R[2][0]) / s, y = (R[1][2] + R[2][1]) / s, z = 0.25 * s;
    }
    return Normalized({float(w), {float(x), float(y), float(z)}});
}

// ---- animations --------------------------------------------------------------

void Animation::put(std::vector<Key>& keys, const Key& key) { PutKey(keys, key); }

// Writes the value at a time into out and returns false, leaving out untouched, when there are no
// keys. A spherical call writes four floats whatever n is, so out must have room for them.
bool Animation::at(const std::vector<Key>& keys, float time, int n, bool spherical, float* out) {
    size_t i0 = 0, i1 = 0;
    float f = 0;
    if (!Bracket(keys, time, i0, i1, f)) return false;
    const Key& a = keys[i0];
    const Key& b = keys[i1];
    if (spherical) {
        const Quaternion q = Slerp({a.value[0], {a.value[1], a.value[2], a.value[3]}},
                                   {b.value[0], {b.value[1], b.value[2], b.value[3]}}, f);
        out[0] = q.s, out[1] = q.v.x, out[2] = q.v.y, out[3] = q.v.z;
    } else {
        // From 2 to 6 at f = 0.25 this gives 3; outside the keys' span a and b are the same key
        // and f is 0.
        for (int k = 0; k < n; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
    }
    return true;
}

void Animation::AddPositionKey(float time, float x, float y, float z) { put(position_, {time, {x, y, z, 0}}); }
void Animation::AddRotateKey(float time, const Quaternion& q0) {
    // Has to be tested before Normalized, which would quietly turn the zero quaternion into no
    // turn.
    if (q0.s == 0 && q0.v == Vec3{}) Fail("AddRotateKey");  // the zero quaternion is no turn
    const Quaternion q = Normalized(q0);
    put(rotation_, {time, {q.s, q.v.x, q.v.y, q.v.z}});
}
void Animation::AddScaleKey(float time, float x, float y, float z) { put(scale_, {time, {x, y, z, 0}}); }

void Animation::DeleteKey(float time) {
    // Times are compared exactly, so a key goes only when given the very value it was added with.
    for (auto* keys : {&position_, &rotation_, &scale_})
        std::erase_if(*keys, [time](const Key& k) { return k.time == time; });
}

void Animation::SetTime(float time) {
    if (!frame_) return;
    // Works on a copy and writes it back once at the end, so parts without keys keep the frame's
    // present values.
    Transform3 local = frame_->local();
    float v[4];
    if (at(position_, time, 3, false, v)) local.t = {v[0], v[1], v[2]};
    const bool turn = !rotation_.empty(), scale = !scale_.empty();
    // The rows hold rotation and scale multiplied together, so keying either one means splitting
    // them, replacing the keyed part and multiplying again. With position keys alone the rows are
    // left untouched and pick up no rounding.
    if (turn || scale) {
        float s[3];
        for (int i = 0; i < 3; ++i) {
            const Vec3 row{local.r[size_t(i * 3)], local.r[size_t(i * 3 + 1)], local.r[size_t(i * 3 + 2)]};
            // The length of row i is the scale along the frame's own axis i: a row (0, 2, 0) gives
            // 2.
            s[i] = std::sqrt(Dot(row, row));
        }
        Quaternion q = RowsQuaternion(local.r);
        if (at(rotation_, time, 4, true, v)) q = {v[0], {v[1], v[2], v[3]}};
        if (at(scale_, time, 3, false, v)) s[0] = v[0], s[1] = v[1], s[2] = v[2];
        local.r = QuaternionRows(q);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) local.r[size_t(i * 3 + j)] *= s[i];
    }
    frame_->setLocal(local);
}

void AnimationSet::AddAnimation(const AnimationPtr& a) {
    // Empty pointers and animations already in the set are ignored.
    if (a && std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}
void AnimationSet::DeleteAnimation(const AnimationPtr& a) { std::erase(animations_, a); }
void AnimationSet::SetTime(float time) {
    // Runs in the order of adding, so when two animations key the same part of one frame, the
    // later one decides.
    for (const auto& a : animations_) a->SetTime(time);
}

// ---- interpolators -------------------------------------------------------------

void Interpolator::need(bool allowed, const char* what) const {
    if (!allowed) Fail(what);
}

// The cast of a null pointer is null, so an empty object fits no kind and AttachObject raises for
// it.
bool Interpolator::fits(const Object* object) const {
    switch (kind_) {
    case InterpolatorKind::Frame: return dynamic_cast<const Frame*>(object) != nullptr;
    case InterpolatorKind::Mesh: return dynamic_cast<const MeshBuilder*>(object) != nullptr;
    case InterpolatorKind::Light: return dynamic_cast<const Light*>(object) != nullptr;
    case InterpolatorKind::Material: return dynamic_cast<const Material*>(object) != nullptr;
    case InterpolatorKind::Texture: return dynamic_cast<const Texture*>(object) != nullptr;
    case InterpolatorKind::Viewport: return dynamic_cast<const Viewport*>(object) != nullptr;
    }
    return false;
}

void Interpolator::AttachObject(const ObjectPtr& object) {
    // Because of this check objects_ holds no empty pointers, which lets Interpolate dereference
    // its entries directly.
    need(fits(object.get()), "AttachObject");
    if (std::find(objects_.begin(), objects_.end(), object) == objects_.end()) objects_.push_back(object);
}

void Interpolator::DetachObject(const ObjectPtr& object) { std::erase(objects_, object); }

// The key goes to the time last given to SetIndex, or 0 if there was none, so SetIndex must be
// called before the setters.
void Interpolator::put(Channel c, std::vector<float> values) { PutKey(keys_[c], Key{index_, std::move(values)}); }

void Interpolator::SetPosition(float x, float y, float z) {
    need(kind_ == InterpolatorKind::Frame, "SetPosition");
    put(Position, {x, y, z});
}

void Interpolator::SetOrientation(float dx, float dy, float dz, float ux, float uy, float uz) {
    need(kind_ == InterpolatorKind::Frame, "SetOrientation");
    const Vec3 dir = Unit({dx, dy, dz});
    need(!(dir == Vec3{}), "SetOrientation");
    // The given up vector need not be perpendicular to the direction; it only fixes the plane, and
    // the true up is rebuilt below. Direction (0, 0, 1) with up (0, 1, 0) gives right (1, 0, 0).
    Vec3 right = Unit(Cross({ux, uy, uz}, dir));
    // An up vector that is zero or parallel to the direction leaves no right axis. The y axis then
    // stands in for it, or the x axis when the direction itself is close to y.
    if (right == Vec3{}) right = Unit(Cross(std::fabs(dir.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, dir));
    const Vec3 up = Cross(dir, right);
    const Quaternion q = RowsQuaternion({right.x, right.y, right.z, up.x, up.y, up.z, dir.x, dir.y, dir.z});
    put(Orientation, {q.s, q.v.x, q.v.y, q.v.z});
}

void Interpolator::SetSceneBackground(Color c) {
    need(kind_ == InterpolatorKind::Frame, "SetSceneBackground");
    put(Background, ColourValues(c));
}

void Interpolator::SetVertices(const std::vector<Vec3>& vertices) {
    need(kind_ == InterpolatorKind::Mesh, "SetVertices");
    // All vertex keys must have the same count, since value blends two of them element by element.
    // A key at the current index is exempt because put is about to replace it, so a lone key may
    // change its count.
    for (const Key& k : keys_[Vertices])
        need(k.time == index_ || k.values.size() == vertices.size() * 3, "SetVertices: count");
    std::vector<float> v;
    v.reserve(vertices.size() * 3);
    for (const Vec3& p : vertices) v.insert(v.end(), {p.x, p.y, p.z});
    put(Vertices, std::move(v));
}

void Interpolator::SetColor(Color c) {
    need(kind_ == InterpolatorKind::Mesh || kind_ == InterpolatorKind::Light, "SetColor");
    put(Colour, ColourValues(c));
}

void Interpolator::SetPower(float power) {
    need(kind_ == InterpolatorKind::Material, "SetPower");
    put(Power, {power});
}

void Interpolator::SetSpecular(float r, float g, float b) {
    need(kind_ == InterpolatorKind::Material, "SetSpecular");
    put(Specular, {r, g, b});
}

void Interpolator::SetDecalTransparentColor(Color c) {
    need(kind_ == InterpolatorKind::Texture, "SetDecalTransparentColor");
    put(DecalColour, ColourValues(c));
}

void Interpolator::SetField(float f) {
    // With every key above zero, the values blended between keys stay above zero too.
    need(kind_ == InterpolatorKind::Viewport && f > 0, "SetField");
    put(Field, {f});
}
void Interpolator::SetFront(float f) {
    need(kind_ == InterpolatorKind::Viewport && f > 0, "SetFront");
    put(Front, {f});
}
void Interpolator::SetBack(float b) {
    need(kind_ == InterpolatorKind::Viewport && b > 0, "SetBack");
    put(Back, {b});
}

bool Interpolator::value(Channel c, float time, std::vector<float>& out) const {
    const auto& keys = keys_[c];
    size_t i0 = 0, i1 = 0;
    float f = 0;
    if (!Bracket(keys, time, i0, i1, f)) return false;
    const auto& a = keys[i0].values;
    const auto& b = keys[i1].values;
    if (c == Orientation) {
        const Quaternion q = Slerp({a[0], {a[1], a[2], a[3]}}, {b[0], {b[1], b[2], b[3]}}, f);
        out = {q.s, q.v.x, q.v.y, q.v.z};
        return true;
    }
    // Both keys have the same length here: the other setters store a fixed number of values per
    // channel, and SetVertices enforces it for vertices.
    out.resize(a.size());
    for (size_t k = 0; k < a.size(); ++k) out[k] = a[k] + (b[k] - a[k]) * f;
    return true;
}

void Interpolator::apply(float time, Object& object) const {
    std::vector<float> v;
    if (auto* frame = dynamic_cast<Frame*>(&object)) {
        if (value(Position, time, v)) frame->SetPosition(nullptr, v[0], v[1], v[2]);
        if (value(Orientation, time, v)) {
            const auto r = QuaternionRows({v[0], {v[1], v[2], v[3]}});
            // Row 2 is the direction and row 1 the up vector, the same layout SetOrientation built
            // its quaternion from.
            frame->SetOrientation(nullptr, r[6], r[7], r[8], r[3], r[4], r[5]);
        }
        if (value(Background, time, v)) frame->SetSceneBackground(ValuesColour(v));
    } else if (auto* mesh = dynamic_cast<MeshBuilder*>(&object)) {
        if (value(Vertices, time, v)) {
            // The builder may have gained or lost vertices since the keys were set; checking first
            // means none is moved when the counts differ.
            need(v.size() == size_t(mesh->GetVertexCount()) * 3, "Interpolate: vertex count");
            for (int i = 0; i < mesh->GetVertexCount(); ++i)
                mesh->SetVertex(i, v[size_t(3 * i)], v[size_t(3 * i + 1)], v[size_t(3 * i + 2)]);
        }
        if (value(Colour, time, v)) mesh->SetColor(ValuesColour(v));
    } else if (auto* light = dynamic_cast<Light*>(&object)) {
        if (value(Colour, time, v)) light->setColor(ValuesColour(v));
    } else if (auto* material = dynamic_cast<Material*>(&object)) {
        if (value(Power, time, v)) material->setPower(v[0]);
        if (value(Specular, time, v)) material->setSpecular(v[0], v[1], v[2]);
    } else if (auto* texture = dynamic_cast<Texture*>(&object)) {
        if (value(DecalColour, time, v)) texture->setDecalTransparentColor(ValuesColour(v));
    } else if (auto* viewport = dynamic_cast<Viewport*>(&object)) {
        if (value(Field, time, v)) viewport->SetField(v[0]);
        if (value(Front, time, v)) viewport->SetFront(v[0]);
        if (value(Back, time, v)) viewport->SetBack(v[0]);
    }
}

void Interpolator::Interpolate(float time, const ObjectPtr& object) {
    if (object) {
        // An object passed in need not be attached, so its kind is checked here; attached ones
        // were checked on attaching.
        need(fits(object.get()), "Interpolate");
        apply(time, *object);
        return;
    }
    for (const auto& o : objects_) apply(time, *o);
}

}  // namespace platform::rm3d
