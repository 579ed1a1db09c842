/*
 * Works out the geometry of a mesh whose detail can change and of a shadow flattened onto a plane.
 * Loading makes a triangulated private copy, then plays through the whole lowering once, recording
 * each vertex move and the face count after it. Setting a detail only picks how many of those
 * moves apply; rebuild() replays that many on the untouched source into a new builder, which
 * drawing shares and CreateMesh() clones. The shadow stores no result: each draw projects the
 * visual's faces again from the current places of frame and light.
 */
#include "platform/rm3d/visuals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <unordered_map>

#include "base/run_error.h"

namespace platform::rm3d {

namespace {

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Mul(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A length of 1e-20 or less gives the zero vector instead of a division by almost nothing. Callers
// build on that: a zero normal adds nothing to a quadric, and the shadow's constructor recognises
// an unusable normal by it.
Vec3 Unit(const Vec3& v) {
    const float l = std::sqrt(Dot(v, v));
    return l > 1e-20f ? Mul(v, 1.0f / l) : Vec3{};
}

// The normal of a polygon by Newell's method: it points to the side from
// which the corners run clockwise (the side the face is seen from).
Vec3 Newell(const std::vector<Vec3>& p) {
    // The length of the sum is twice the polygon's area, so fewer than three corners, or corners
    // on one line, give zero. The corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1): area one half,
    // facing down the z axis.
    Vec3 n;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// A quadric error: the sum of squared distances to a set of planes.
struct Quadric {
    // Holds the ten distinct products of (a,b,c,d) with itself, so any number of planes add up in
    // fixed space. The order here must match the terms in at().
    double q[10] = {};  // aa ab ac ad bb bc bd cc cd dd
    void addPlane(double a, double b, double c, double d) {
        const double v[10] = {a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d};
        for (int i = 0; i < 10; ++i) q[i] += v[i];
    }
    void add(const Quadric& o) {
        for (int i = 0; i < 10; ++i) q[i] += o.q[i];
    }
    // Expands (ax + by + cz + d) squared, summed over the planes; the mixed products occur twice,
    // hence the factors of 2. For the one plane z = 1 (c = 1, d = -1) the point z = 3 gives 9 - 6
    // + 1 = 4, its distance 2 squared.
    double at(const Vec3& p) const {
        const double x = p.x, y = p.y, z = p.z;
        return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z +
               2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
    }
};

}  // namespace

// ---- progressive meshes ------------------------------------------------------

void ProgressiveMesh::Load(const MeshBuilder& mb) {
    // The copy keeps the vertices and normals in their old order, so the corner indexes of the
    // faces can be taken over unchanged.
    auto src = std::make_shared<MeshBuilder>();
    for (int i = 0; i < mb.GetVertexCount(); ++i) {
        const Vec3 p = mb.GetVertex(i);
        src->AddVertex(p.x, p.y, p.z);
        const auto uv = mb.GetTextureCoordinates(i);
        src->SetTextureCoordinates(i, uv[0], uv[1]);
    }
    for (const Vec3& n : mb.normals()) src->AddNormal(n.x, n.y, n.z);
    std::vector<std::array<int, 3>> tris;
    std::vector<char> used(size_t(mb.GetVertexCount()), 0);
    for (const FacePtr& f : mb.faces()) {
        const auto& cs = f->corners();
        // Splits the face into a fan around its first corner: a quad becomes (0,1,2) and (0,2,3).
        // A face with fewer than three corners yields no triangle.
        for (size_t i = 1; i + 1 < cs.size(); ++i) {
            Face& t = src->CreateFace();
            for (size_t k : {size_t(0), i, i + 1}) {
                t.AddVertexAndNormalIndexed(cs[k].vertex, cs[k].normal);
                used[size_t(cs[k].vertex)] = 1;
            }
            t.SetColor(f->GetColor());
            t.SetMaterial(f->GetMaterial());
            t.SetTexture(f->GetTexture());
            tris.push_back({cs[0].vertex, cs[i].vertex, cs[i + 1].vertex});
        }
    }
    source_ = src;
    // Vertices that no triangle uses are left out, so they do not count towards the detail.
    vertexCount_ = int(std::count(used.begin(), used.end(), 1));
    collapses_.clear();
    level_ = 0;

    // Lowering order: each step moves the vertex whose move onto a neighbour
    // adds the least quadric error (distance to the planes of the faces it
    // has gathered), then the shortest such edge. A vertex on the border of
    // an open surface moves only along the border; a move that would turn a
    // remaining face over is not taken. The moves wait in a heap; a move is
    // weighed again when a vertex at either end changes.
    const auto& P = src->vertices();
    std::vector<Quadric> Q(P.size());
    std::vector<char> alive(tris.size(), 1);
    // Tests indexes, not positions: a triangle with three different vertices on one line is not
    // degenerate here, but its zero normal adds no plane.
    auto degenerate = [](const std::array<int, 3>& t) { return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; };
    for (size_t f = 0; f < tris.size(); ++f) {
        if (degenerate(tris[f])) {
            alive[f] = 0;
            continue;
        }
        const Vec3 n = Unit(Newell({P[size_t(tris[f][0])], P[size_t(tris[f][1])], P[size_t(tris[f][2])]}));
        // With d = -n·p for a corner p, the plane's expression is the signed distance from the
        // face, as the normal has length 1. Each face therefore weighs the same, whatever its
        // area.
        const double d = -double(Dot(n, P[size_t(tris[f][0])]));
        for (int v : tris[f]) Q[size_t(v)].addPlane(n.x, n.y, n.z, d);
    }
    // The border of an open surface weighs heavily: planes across it, upright
    // on its faces, keep its corners where they are.
    {
        std::unordered_map<uint64_t, std::pair<int, size_t>> edges;  // use count, a face
        // Puts the smaller index in the upper half, so both directions of an edge meet in one
        // entry: 5-2 and 2-5 both become 2 above 5. The loop below unpacks the two ends the same
        // way.
        auto key = [](int a, int b) { return (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b)); };
        for (size_t f = 0; f < tris.size(); ++f)
            if (alive[f])
                for (int k = 0; k < 3; ++k) {
                    auto& e = edges[key(tris[f][size_t(k)], tris[f][size_t((k + 1) % 3)])];
                    ++e.first;
                    e.second = f;
                }
        constexpr double kBorderWeight = 1000.0;
        for (const auto& [e, use] : edges) {
            // An edge used by exactly one face lies on the border; the face remembered for it is
            // then that one.
            if (use.first != 1) continue;
            const Vec3& a = P[size_t(e >> 32)];
            const Vec3& b = P[size_t(e & 0xFFFFFFFFu)];
            const auto& t = tris[use.second];
            const Vec3 n = Newell({P[size_t(t[0])], P[size_t(t[1])], P[size_t(t[2])]});
            const Vec3 ab = Sub(b, a);
            // The cross product of edge and face normal is square to both, so this plane contains
            // the edge and stands upright on the face.
            const Vec3 m = Unit({ab.y * n.z - ab.z * n.y, ab.z * n.x - ab.x * n.z, ab.x * n.y - ab.y * n.x});
            const double d = -double(Dot(m, a));
            // addPlane() squares its arguments, so the root is passed in. A point 0.1 away from
            // the border plane then costs 1000 * 0.01 = 10.
            const double w = std::sqrt(kBorderWeight);
            for (uint64_t v : {e >> 32, e & 0xFFFFFFFFu}) Q[size_t(v)].addPlane(w * m.x, w * m.y, w * m.z, w * d);
        }
    }
    int live = int(std::count(alive.begin(), alive.end(), 1));
    // Entry i is the number of faces after i moves, so the list is one longer than collapses_ and
    // its first entry is full detail. Each move removes at least one face, so the entries fall
    // steadily.
    facesAfter_.assign(1, live);

    // The faces at each vertex (faces that went stay listed and are skipped).
    std::vector<std::vector<size_t>> facesAt(P.size());
    // For a vertex still in place, each live face using it is listed exactly once. edgeUse()
    // counts on this; a double entry would make a border edge look like an inner one.
    for (size_t f = 0; f < tris.size(); ++f)
        if (alive[f])
            for (int v : tris[f]) facesAt[size_t(v)].push_back(f);
    std::vector<char> gone(P.size(), 0);
    std::vector<uint32_t> stamp(P.size(), 0);
    auto has = [](const std::array<int, 3>& t, int v) { return t[0] == v || t[1] == v || t[2] == v; };
    auto neighbours = [&](int u) {
        std::vector<int> n;
        for (size_t f : facesAt[size_t(u)])
            if (alive[f])
                for (int w : tris[f])
                    if (w != u && std::find(n.begin(), n.end(), w) == n.end()) n.push_back(w);
        return n;
    };
    auto edgeUse = [&](int u, int v) {
        int n = 0;
        for (size_t f : facesAt[size_t(u)]) n += alive[f] && has(tris[f], v);
        return n;
    };
    auto onBorder = [&](int u) {
        for (int w : neighbours(u))
            if (edgeUse(u, w) == 1) return true;
        return false;
    };
    // Moving u onto v turns no remaining face over (nor flattens it).
    auto keepsFaces = [&](int u, int v) {
        for (size_t f : facesAt[size_t(u)]) {
            // Faces that also hold v lose their area by the move and disappear, so they need no
            // check.
            if (!alive[f] || has(tris[f], v)) continue;
            const auto& t = tris[f];
            std::vector<Vec3> before{P[size_t(t[0])], P[size_t(t[1])], P[size_t(t[2])]}, after = before;
            for (int k = 0; k < 3; ++k)
                if (t[size_t(k)] == u) after[size_t(k)] = P[size_t(v)];
            const Vec3 nb = Newell(before), na = Newell(after);
            const float lb = Dot(nb, nb), la = Dot(na, na);
            // The normal must stay within 90 degrees of the old one and the area above a
            // ten-thousandth of what it was (1e-8, as the lengths are squared). The negated
            // comparison also refuses NaN. Faces that had no area before are not held against the
            // move.
            if (lb > 0 && (!(Dot(na, nb) > 0) || la < 1e-8f * lb)) return false;
        }
        return true;
    };

    struct Candidate {
        double cost;
        float length;
        int from, to;
        uint32_t stampFrom, stampTo;
        // With std::greater the heap hands out the smallest entry first. Equal cost and length are
        // settled by the vertex numbers, so the order of ties does not depend on the heap.
        bool operator>(const Candidate& o) const {
            if (cost != o.cost) return cost > o.cost;
            if (length != o.length) return length > o.length;
            return from != o.from ? from > o.from : to > o.to;
        }
    };
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> heap;
    auto push = [&](int u, int v) {
        // The cost is that of both ends' planes measured at v, the place where the merged vertex
        // will be. Rounding can push the sum slightly below zero, hence the clamp at 0. The length
        // is left squared, which sorts the same.
        Quadric q = Q[size_t(u)];
        q.add(Q[size_t(v)]);
        const Vec3 d = Sub(P[size_t(u)], P[size_t(v)]);
        heap.push({std::max(0.0, q.at(P[size_t(v)])), Dot(d, d), u, v, stamp[size_t(u)], stamp[size_t(v)]});
    };
    for (int u = 0; u < int(P.size()); ++u)
        for (int v : neighbours(u)) push(u, v);

    while (!heap.empty()) {
        const Candidate c = heap.top();
        heap.pop();
        const int u = c.from, v = c.to;
        if (gone[size_t(u)] || gone[size_t(v)] || c.stampFrom != stamp[size_t(u)] || c.stampTo != stamp[size_t(v)])
            continue;  // out of date: a newer entry stands for this move
        const int use = edgeUse(u, v);
        // A refused move is dropped, not put back. It gets another chance only when a later move
        // nearby changes a stamp and pushes it again.
        if (use == 0 || (use != 1 && onBorder(u)) || !keepsFaces(u, v)) continue;
        // Growing v's list inside this loop is sound because u and v differ: neighbours() leaves
        // out the vertex itself, so the list being walked is not the one that grows.
        for (size_t f : facesAt[size_t(u)]) {
            if (!alive[f]) continue;
            for (int& w : tris[f])
                if (w == u) w = v;
            if (degenerate(tris[f])) {
                alive[f] = 0;
                --live;
            } else {
                facesAt[size_t(v)].push_back(f);
            }
        }
        gone[size_t(u)] = 1;
        facesAt[size_t(u)].clear();
        // v now also answers for the planes u had gathered, so the error is measured against the
        // loaded surface and does not start afresh at each step.
        Q[size_t(v)].add(Q[size_t(u)]);
        collapses_.push_back({u, v});
        facesAfter_.push_back(live);
        // v and its neighbours changed (quadric, faces, border): their moves
        // are weighed again.
        std::vector<int> changed = neighbours(v);
        changed.push_back(v);
        // All stamps are raised before anything is pushed. Otherwise an entry pushed early would
        // carry a stamp that a later increment makes stale, and the move would be lost.
        for (int x : changed) ++stamp[size_t(x)];
        for (int x : changed)
            for (int y : neighbours(x)) {
                // Both directions are needed, since y may lie outside the changed set and its old
                // entry towards x has just become stale. Pairs pushed twice do no harm: once the
                // move is made, the second copy finds its vertex gone.
                push(x, y);
                push(y, x);
            }
    }
    rebuild();
}

int ProgressiveMesh::GetFaceDetail() const { return facesAfter_[size_t(level_)]; }

void ProgressiveMesh::GetVertexDetailRange(int& min, int& max) const {
    // Each move takes away one vertex. A single triangle has the range 2 to 3: after one move it
    // has no area, and no live edge is left to move along.
    min = vertexCount_ - int(collapses_.size());
    max = vertexCount_;
}

void ProgressiveMesh::GetFaceDetailRange(int& min, int& max) const {
    min = facesAfter_.back();
    max = facesAfter_.front();
}

void ProgressiveMesh::SetVertexDetail(int count) {
    const int lo = vertexCount_ - int(collapses_.size());
    // With 100 vertices and 60 moves the lowest count is 40: asking for 70 gives level 30, asking
    // for 10 gives level 60.
    level_ = vertexCount_ - std::clamp(count, lo, vertexCount_);
    rebuild();
}

void ProgressiveMesh::SetFaceDetail(int count) {
    // Starts from the lowest detail, which stands if no level is small enough. With face counts
    // 12, 10, 8, 6 a request for 9 stops at level 2 (8 faces), and one for 2 ends at level 3.
    int level = int(collapses_.size());
    for (size_t i = 0; i < facesAfter_.size(); ++i)
        if (facesAfter_[i] <= count) {
            level = int(i);
            break;
        }
    level_ = level;
    rebuild();
}

void ProgressiveMesh::SetDetail(float detail) {
    const int lo = vertexCount_ - int(collapses_.size());
    // NaN is replaced by full detail first, because it would pass through the clamp and has no
    // defined rounding to a count.
    const float d = std::clamp(std::isnan(detail) ? 1.0f : detail, 0.0f, 1.0f);
    SetVertexDetail(lo + int(std::lround(d * float(vertexCount_ - lo))));
}

float ProgressiveMesh::GetDetail() const {
    const int span = int(collapses_.size());
    // A mesh that cannot be lowered reports full detail, which also avoids 0/0.
    return span == 0 ? 1.0f : float(span - level_) / float(span);
}

void ProgressiveMesh::rebuild() {
    // A new builder each time: a mesh that Draw() gave out earlier keeps its shape when the detail
    // changes.
    auto out = std::make_shared<MeshBuilder>();
    if (source_) {
        const int nv = source_->GetVertexCount();
        std::vector<int> rep(static_cast<size_t>(nv));
        for (int i = 0; i < nv; ++i) rep[size_t(i)] = i;
        for (int i = 0; i < level_; ++i) rep[size_t(collapses_[size_t(i)].from)] = collapses_[size_t(i)].to;
        // The target of one move can itself move later, so the chain is followed to its end: after
        // 5 to 3 and then 3 to 8, a corner on 5 lands on 8. It ends because a vertex that has
        // moved is not the target of a later move.
        auto find = [&](int i) {
            while (rep[size_t(i)] != i) i = rep[size_t(i)];
            return i;
        };
        // Only the vertices of the faces that remain, in their old order.
        std::vector<int> index(static_cast<size_t>(nv), -1);
        for (const FacePtr& f : source_->faces()) {
            const auto& cs = f->corners();
            const int a = find(cs[0].vertex), b = find(cs[1].vertex), c = find(cs[2].vertex);
            // First pass: 0 only marks a vertex as needed; the next loop replaces it by the
            // vertex's index in the new mesh. The test must stay the same as in the last loop, or
            // a face would be built with an index of -1.
            if (a != b && b != c && a != c) index[size_t(a)] = index[size_t(b)] = index[size_t(c)] = 0;
        }
        for (int i = 0; i < nv; ++i) {
            if (index[size_t(i)] < 0) continue;
            const Vec3 p = source_->GetVertex(i);
            index[size_t(i)] = out->AddVertex(p.x, p.y, p.z);
            const auto uv = source_->GetTextureCoordinates(i);
            out->SetTextureCoordinates(index[size_t(i)], uv[0], uv[1]);
        }
        // Normals are all copied, used or not, so the corners' normal indexes still fit. A corner
        // whose vertex moved keeps its own normal.
        for (const Vec3& n : source_->normals()) out->AddNormal(n.x, n.y, n.z);
        for (const FacePtr& f : source_->faces()) {
            const auto& cs = f->corners();
            const int a = find(cs[0].vertex), b = find(cs[1].vertex), c = find(cs[2].vertex);
            if (a == b || b == c || a == c) continue;
            Face& t = out->CreateFace();
            t.AddVertexAndNormalIndexed(index[size_t(a)], cs[0].normal);
            t.AddVertexAndNormalIndexed(index[size_t(b)], cs[1].normal);
            t.AddVertexAndNormalIndexed(index[size_t(c)], cs[2].normal);
            t.SetColor(f->GetColor());
            t.SetMaterial(f->GetMaterial());
            t.SetTexture(f->GetTexture());
        }
    }
    current_ = out;
}

MeshBuilderPtr ProgressiveMesh::CreateMesh() const { return current_->Clone(); }

Visual::Drawn ProgressiveMesh::Draw(const Transform3&, const LightPlace&) const { return {current_, false, false}; }

// ---- shadows -----------------------------------------------------------------

Shadow::Shadow(MeshBuilderPtr visual, LightPtr light, Vec3 point, Vec3 normal)
    : visual_(std::move(visual)), light_(std::move(light)), point_(point), normal_(Unit(normal)) {
    // Checked after Unit(), so a normal too short to have a direction is refused along with a
    // missing visual or light.
    if (!visual_ || !light_ || normal_ == Vec3{}) base::Raise(5, QStringLiteral("CreateShadow"));
}

Visual::Drawn Shadow::Draw(const Transform3& frameWorld, const LightPlace& lightPlace) const {
    if (light_->type() == LightType::Ambient) return {};
    const Transform3* place = lightPlace(*light_);
    if (!place) return {};
    const Vec3& n = normal_;
    const bool directional =
        light_->type() == LightType::Directional || light_->type() == LightType::ParallelPoint;
    const Vec3 dir = Unit(place->rotate({0, 0, 1}));  // the way a directional light shines
    const Vec3 L = place->t;
    const float dn = Dot(dir, n);
    // Near zero the division by dn in cast() would throw the shadow out towards infinity.
    if (directional && std::fabs(dn) < 1e-6f) return {};  // light along the plane
    // Positive when the light is on the side n points to. A directional light has no position, so
    // its direction decides: shining along (0,-1,0) on a plane with normal (0,1,0) gives dn = -1
    // and a side of 1.
    const float lightSide = directional ? -dn : Dot(Sub(L, point_), n);
    if (!directional && lightSide == 0) return {};  // light on the plane
    const Vec3 towardLight = lightSide > 0 ? n : Mul(n, -1);

    std::vector<Vec3> world(visual_->vertices().size());
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (size_t i = 0; i < world.size(); ++i) {
        world[i] = frameWorld.apply(visual_->vertices()[i]);
        lo = {std::min(lo.x, world[i].x), std::min(lo.y, world[i].y), std::min(lo.z, world[i].z)};
        hi = {std::max(hi.x, world[i].x), std::max(hi.y, world[i].y), std::max(hi.z, world[i].z)};
    }
    // Just off the plane so that a face lying in it does not hide the shadow.
    const Vec3 span = Sub(hi, lo);
    // A thousandth of the bounding box's diagonal, at least 1e-4: a visual 5 across is lifted by
    // 0.005. Without vertices the box is still inside out, so the lift is set to 0.
    const float lift = world.empty() ? 0.0f : std::max(1e-4f, 1e-3f * std::sqrt(Dot(span, span)));
    const Vec3 offset = Mul(towardLight, lift);

    auto cast = [&](const Vec3& p, Vec3& out) {
        if (directional) {
            // Slides p along the light until its distance from the plane is 0. For the plane y = 0
            // and light along (1,-1,0), the point (0,3,0) lands on (3,0,0).
            out = Sub(p, Mul(dir, Dot(Sub(p, point_), n) / dn));
            return true;
        }
        const Vec3 ray = Sub(p, L);
        const float den = Dot(ray, n);
        if (std::fabs(den) < 1e-12f) return false;
        // How many times the way from light to point reaches the plane. A light at (0,10,0) and a
        // point (2,5,0) over the plane y = 0 give t = -10 / -5 = 2 and the shadow point (4,0,0). A
        // negative t means the plane lies behind the light as seen from the point.
        const float t = Dot(Sub(point_, L), n) / den;
        if (!(t > 0)) return false;  // the point is not between the light and the plane's far side
        out = Add(L, Mul(ray, t));
        return true;
    };

    auto mb = std::make_shared<MeshBuilder>();
    const int up = mb->AddNormal(towardLight.x, towardLight.y, towardLight.z);
    std::vector<Vec3> poly;
    for (const FacePtr& f : visual_->faces()) {
        const auto& cs = f->corners();
        if (cs.size() < 3) continue;
        poly.clear();
        bool ok = true;
        for (const auto& c : cs) {
            Vec3 q;
            if (!cast(world[size_t(c.vertex)], q)) {
                ok = false;
                break;
            }
            poly.push_back(Add(q, offset));
        }
        // A face with even one corner that cannot be projected is left out whole; it is not
        // clipped.
        if (!ok) continue;
        const Vec3 fn = Newell(poly);
        const float side = Dot(fn, towardLight);
        if (!(std::fabs(side) > 1e-12f * std::max(1.0f, Dot(span, span)))) continue;  // seen edge-on: no area
        // Faces turned away from the light come out with their corners the other way round.
        // Reversing them makes each shadow face visible from the light's side.
        if (side < 0) std::reverse(poly.begin(), poly.end());
        Face& g = mb->CreateFace();
        for (const Vec3& q : poly) g.AddVertexAndNormalIndexed(mb->AddVertex(q.x, q.y, q.z), up);
        g.SetColor(color_);
    }
    return {mb, true, true};
}

}  // namespace platform::rm3d
