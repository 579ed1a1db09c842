// Keyed motion and keyed values of the 3-D layer: animations move a frame
// through position, rotation and scale keys; an animation set drives several
// animations by one time; an interpolator holds keyed values of a frame, a
// mesh builder, a light, a material, a texture or a viewport and sets them on
// its objects at a time.
//
// Between two keys a value is interpolated linearly (orientations along the
// shorter great arc); before the first key it is that of the first key, after
// the last that of the last. A key put at the time of an existing key of the
// same kind replaces it.
#pragma once

#include <vector>

#include "platform/rm3d/rm3d.h"

namespace platform::rm3d {

// A unit quaternion: s the cosine of half the turn, v the axis times its sine.
struct Quaternion {
    float s = 1;
    Vec3 v;
};

// The turn of theta radians about the axis, as AddRotation turns.
Quaternion QuaternionFromRotation(const Vec3& axis, float theta);
// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// The rotation rows of a quaternion and back (the rows need not be unit length).
std::array<float, 9> QuaternionRows(const Quaternion& q);
Quaternion RowsQuaternion(const std::array<float, 9>& rows);

class Animation : public Object {
public:
    void SetFrame(const FramePtr& frame) { frame_ = frame; }
    const FramePtr& GetFrame() const { return frame_; }
    // Position relative to the frame's parent; scale along the frame's own axes.
    void AddPositionKey(float time, float x, float y, float z);
    void AddRotateKey(float time, const Quaternion& q);
    void AddScaleKey(float time, float x, float y, float z);
    // Removes the keys of every kind at that time.
    void DeleteKey(float time);
    int GetKeyCount() const { return int(position_.size() + rotation_.size() + scale_.size()); }
    // Places the frame as the keys give it at `time`; a kind without keys
    // keeps the frame's own position, orientation or scale. Without a frame
    // nothing happens.
    void SetTime(float time);

private:
    struct Key {
        float time;
        float value[4];
    };
    static void put(std::vector<Key>& keys, const Key& key);
    static bool at(const std::vector<Key>& keys, float time, int n, bool spherical, float* out);
    FramePtr frame_;
    std::vector<Key> position_, rotation_, scale_;
};

class AnimationSet : public Object {
public:
    void AddAnimation(const AnimationPtr& a);
    void DeleteAnimation(const AnimationPtr& a);
    const std::vector<AnimationPtr>& animations() const { return animations_; }
    // Every animation of the set to the same time.
    void SetTime(float time);

private:
    std::vector<AnimationPtr> animations_;
};

// Keys are put at the index (a time) set last; each setter belongs to some
// kinds of interpolator and raises 5 on another. Interpolate sets the values
// at a time on the objects attached (or on the one given), through their own
// setters.
class Interpolator : public Object {
public:
    explicit Interpolator(InterpolatorKind kind) : kind_(kind) {}
    InterpolatorKind kind() const { return kind_; }

    // Raises 5 for an object that is not of the interpolator's kind (frames,
    // mesh builders, lights, materials, textures, viewports).
    void AttachObject(const ObjectPtr& object);
    void DetachObject(const ObjectPtr& object);
    const std::vector<ObjectPtr>& objects() const { return objects_; }

    void SetIndex(float time) { index_ = time; }
    float GetIndex() const { return index_; }

    // Frames: position relative to the parent, orientation (direction and
    // up, as Frame::SetOrientation takes them), scene background.
    void SetPosition(float x, float y, float z);
    void SetOrientation(float dx, float dy, float dz, float ux, float uy, float uz);
    void SetSceneBackground(Color c);
    // Mesh builders: every vertex (each key the same count, matching the
    // builder's when applied) and the colour of every face. Lights: colour.
    void SetVertices(const std::vector<Vec3>& vertices);
    void SetColor(Color c);
    // Materials.
    void SetPower(float power);
    void SetSpecular(float r, float g, float b);
    // Textures: the decal transparent colour.
    void SetDecalTransparentColor(Color c);
    // Viewports.
    void SetField(float f);
    void SetFront(float f);
    void SetBack(float b);

    // Sets the values at `time` on `object`, or on every attached object
    // when it is empty. A value without keys is left as it is.
    void Interpolate(float time, const ObjectPtr& object = {});

private:
    enum Channel {
        Position,
        Orientation,
        Background,
        Vertices,
        Colour,
        Power,
        Specular,
        DecalColour,
        Field,
        Front,
        Back,
        kChannels
    };
    struct Key {
        float time;
        std::vector<float> values;
    };
    void need(bool allowed, const char* what) const;
    bool fits(const Object* object) const;
    void put(Channel c, std::vector<float> values);
    bool value(Channel c, float time, std::vector<float>& out) const;
    void apply(float time, Object& object) const;

    InterpolatorKind kind_;
    float index_ = 0;
    std::vector<ObjectPtr> objects_;
    std::vector<Key> keys_[kChannels];
};

}  // namespace platform::rm3d
