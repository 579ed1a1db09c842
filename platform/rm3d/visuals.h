// Visuals that work out their faces when they are drawn: a progressive mesh
// (a mesh whose detail can be lowered and raised again) and a shadow (another
// visual flattened onto a plane along the light).
#pragma once

#include <functional>
#include <vector>

#include "platform/rm3d/rm3d.h"

namespace platform::rm3d {

class Visual : public Object {
public:
    struct Drawn {
        MeshBuilderPtr mesh;   // empty: nothing to draw
        bool inScene = false;  // coordinates of the scene, not of the frame
        bool unlit = false;    // faces in their own colour, lights ignored
    };
    // Where a light is: the scene transform of the frame it is on, or null
    // when it is on no frame of the scene being drawn.
    using LightPlace = std::function<const Transform3*(const Light&)>;
    // The faces for a frame whose scene transform is `frameWorld`.
    virtual Drawn Draw(const Transform3& frameWorld, const LightPlace& lightPlace) const = 0;
};

// Made from a mesh builder's faces, split into triangles. The detail is
// lowered by moving vertices one by one onto a neighbour along an edge (the
// one that changes the surface least, never turning a face over); faces left
// without area go. Every level keeps a subset of the original vertices, so
// the mesh stays inside the original's bounds; raising the detail restores
// the faces exactly.
class ProgressiveMesh : public Visual {
public:
    // Takes a copy of the builder's geometry; the detail starts at full.
    void Load(const MeshBuilder& mb);
    int GetVertexDetail() const { return vertexCount_ - level_; }
    int GetFaceDetail() const;
    void GetVertexDetailRange(int& min, int& max) const;
    void GetFaceDetailRange(int& min, int& max) const;
    // Clamped to the range.
    void SetVertexDetail(int count);
    // The most detail with at most `count` faces (at least the least detail).
    void SetFaceDetail(int count);
    // 0 the least detail, 1 the full one (vertices counted).
    void SetDetail(float detail);
    float GetDetail() const;
    // The mesh at the current detail (a copy).
    MeshBuilderPtr CreateMesh() const;

    Drawn Draw(const Transform3& frameWorld, const LightPlace& lightPlace) const override;

private:
    struct Collapse {
        int from, to;  // vertex `from` moves onto `to`
    };
    void rebuild();
    MeshBuilderPtr source_;               // the loaded geometry, triangles only
    std::vector<Collapse> collapses_;     // in order of lowering
    std::vector<int> facesAfter_{0};      // live faces after i collapses
    int vertexCount_ = 0;                 // vertices used by a face
    int level_ = 0;                       // collapses applied
    MeshBuilderPtr current_ = std::make_shared<MeshBuilder>();
};

// Drawn in the shadow colour (opaque black unless set; translucent colours
// blend), unlit, just off the plane on the light's side. A directional light
// casts along its frame's z axis, any other light from its frame's origin;
// an ambient light, a light on no frame of the scene, and points on the far
// side of a point light cast nothing. The visual's coordinates are those of
// the frame the shadow is on.
class Shadow : public Visual {
public:
    Shadow(MeshBuilderPtr visual, LightPtr light, Vec3 point, Vec3 normal);
    void SetColor(Color c) { color_ = c; }
    Color GetColor() const { return color_; }
    const MeshBuilderPtr& visual() const { return visual_; }
    const LightPtr& light() const { return light_; }

    Drawn Draw(const Transform3& frameWorld, const LightPlace& lightPlace) const override;

private:
    MeshBuilderPtr visual_;
    LightPtr light_;
    Vec3 point_, normal_;
    Color color_ = 0xFF000000u;
};

}  // namespace platform::rm3d
