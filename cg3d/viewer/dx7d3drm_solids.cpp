// Faces and solids of Dx7D3drmSupport on mesh builders.
#include <cmath>

#include "base/run_error.h"
#include "cg3d/viewer/dx7d3drm_support.h"
#include "platform/msgbox.h"

namespace cg3d {

namespace {

// Multiplied by i / n with i below n, so a ring has no duplicate closing point; the faces close it
// by taking the index modulo n.
constexpr double kTwoPi = 6.2831852;

std::vector<int> ListOf(const IndexArray& v) {
    // Elements 0 to the upper bound, in order: the array must hold index 0.
    const int upper = v.lowerBound + int(v.items.size()) - 1;
    // With a lower bound of -1 and four items, upper is 2 and the list takes items[1] to items[3],
    // leaving out the element at -1. An empty array with lower bound 0 gives upper = -1 and an
    // empty list.
    if (v.lowerBound > 0 && upper >= 0) base::Raise(base::err::Subscript, QStringLiteral("index list"));
    std::vector<int> list;
    for (int i = 0; i <= upper; ++i) list.push_back(v.items[size_t(i - v.lowerBound)]);
    return list;
}

// Points of an x, z outline; a closing point equal to the first is dropped.
std::vector<std::pair<float, float>> Outline(const std::vector<float>& xz) {
    std::vector<std::pair<float, float>> pts;
    // A last value without a partner is ignored.
    for (size_t i = 0; i + 1 < xz.size(); i += 2) pts.emplace_back(xz[i], xz[i + 1]);
    // The comparison is exact. A single point is kept, because FreeColumn reads it as an apex.
    if (pts.size() >= 2 && pts.back() == pts.front()) pts.pop_back();
    return pts;
}

// Returns true after telling the user that the mesh already holds vertices. The caller then
// returns at once and leaves the mesh untouched.
bool RefuseFilled(const rm::MeshBuilder& mb, const char* title) {
    if (mb.GetVertexCount() == 0) return false;
    platform::MsgBox(QStringLiteral("このプロシージャはメッシュビルダが頂点を持たない空の状態で実行してください。"),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QString::fromLatin1(title));
    return true;
}

}  // namespace

// ---- faces ---------------------------------------------------------------------

int Dx7D3drmSupport::addFaceList(rm::MeshBuilder& mb, const std::vector<int>& list) {
    // All corners share one new normal, which makes the face flat. It is zero until
    // GenerateNormals fills it in, so a caller adding single faces must run that afterwards. The
    // result is the zero-based index of the new face.
    const int k = mb.AddNormal(0, 0, 0);
    rm::Face& f = mb.CreateFace();
    for (int i : list) f.AddVertexAndNormalIndexed(i, k);
    return mb.GetFaceCount() - 1;
}

// Expects the vertex order of Rings, top at 2i and bottom at 2i + 1. The caps run in opposite
// directions so that both face outward: for n = 4 the top is 6, 4, 2, 0 and the bottom 1, 3, 5, 7.
// A zero or negative radius leaves that end open.
void Dx7D3drmSupport::addRingCaps(rm::MeshBuilder& mb, int n, float r1, float r2) {
    if (r1 > 0) {
        std::vector<int> cap;
        for (int i = n - 1; i >= 0; --i) cap.push_back(2 * i);
        addFaceList(mb, cap);
    }
    if (r2 > 0) {
        std::vector<int> cap;
        for (int i = 0; i < n; ++i) cap.push_back(2 * i + 1);
        addFaceList(mb, cap);
    }
}

// Makes the same polygon twice, the second time in reverse order with its own normal, so it can be
// seen and lit from both sides. The returned index is that of the back face; the front face is one
// lower.
int Dx7D3drmSupport::addFace2List(rm::MeshBuilder& mb, const std::vector<int>& list) {
    addFaceList(mb, list);
    const int k2 = mb.AddNormal(0, 0, 0);
    rm::Face& f = mb.CreateFace();
    for (auto it = list.rbegin(); it != list.rend(); ++it) f.AddVertexAndNormalIndexed(*it, k2);
    return mb.GetFaceCount() - 1;
}

// Uses the vertex number as normal number, so the caller must have added exactly one normal per
// vertex in the same order. Neighbouring faces then share normals at common vertices, which gives
// smooth shading.
int Dx7D3drmSupport::addCurvedFaceList(rm::MeshBuilder& mb, const std::vector<int>& list) {
    rm::Face& f = mb.CreateFace();
    for (int i : list) f.AddVertexAndNormalIndexed(i, i);
    return mb.GetFaceCount() - 1;
}

// Needs two normals per vertex, 2i for the front and 2i + 1 for the back: vertex 3 uses normals 6
// and 7. With a single shared normal the two sides would cancel each other out.
int Dx7D3drmSupport::addCurvedFace2List(rm::MeshBuilder& mb, const std::vector<int>& list) {
    rm::Face& f = mb.CreateFace();
    for (int i : list) f.AddVertexAndNormalIndexed(i, 2 * i);
    rm::Face& g = mb.CreateFace();
    for (auto it = list.rbegin(); it != list.rend(); ++it) g.AddVertexAndNormalIndexed(*it, 2 * *it + 1);
    return mb.GetFaceCount() - 1;
}

// The overloads taking an IndexArray go through ListOf, so they raise a subscript error when index
// 0 is not in the array; the brace lists are used as they are.
int Dx7D3drmSupport::AddFace(rm::MeshBuilder& mb, std::initializer_list<int> v) { return addFaceList(mb, v); }
int Dx7D3drmSupport::AddFace(rm::MeshBuilder& mb, const IndexArray& v) { return addFaceList(mb, ListOf(v)); }
int Dx7D3drmSupport::AddFace2(rm::MeshBuilder& mb, std::initializer_list<int> v) { return addFace2List(mb, v); }
int Dx7D3drmSupport::AddFace2(rm::MeshBuilder& mb, const IndexArray& v) { return addFace2List(mb, ListOf(v)); }
int Dx7D3drmSupport::AddCurvedFace(rm::MeshBuilder& mb, std::initializer_list<int> v) {
    return addCurvedFaceList(mb, v);
}
int Dx7D3drmSupport::AddCurvedFace(rm::MeshBuilder& mb, const IndexArray& v) {
    return addCurvedFaceList(mb, ListOf(v));
}
int Dx7D3drmSupport::AddCurvedFace2(rm::MeshBuilder& mb, std::initializer_list<int> v) {
    return addCurvedFace2List(mb, v);
}
int Dx7D3drmSupport::AddCurvedFace2(rm::MeshBuilder& mb, const IndexArray& v) {
    return addCurvedFace2List(mb, ListOf(v));
}

// ---- solids --------------------------------------------------------------------

void Dx7D3drmSupport::FreeColumn(rm::MeshBuilder& mb, const std::vector<float>* xzData1,
                                 const std::vector<float>* xzData2, float h, float creaseAngle) {
    // A missing outline is taken from the other one, which gives a straight column. With both
    // missing the mesh ends up empty.
    if (!xzData1) xzData1 = xzData2;
    if (!xzData2) xzData2 = xzData1;
    const auto top = xzData1 ? Outline(*xzData1) : std::vector<std::pair<float, float>>{};
    const auto bottom = xzData2 ? Outline(*xzData2) : std::vector<std::pair<float, float>>{};
    const int nt = int(top.size()), nb = int(bottom.size());
    // Emptied before the checks, so a zero height or an empty outline leaves no old geometry
    // behind.
    mb.Empty();
    if (h == 0 || nt == 0 || nb == 0) return;
    // The column is centred on y = 0: a height of 3 runs from -1.5 to 1.5.
    const float up = h / 2, down = -h / 2;
    // An outline of one point makes a cone or pyramid. The apex is vertex 0 and the other outline
    // follows from 1, so with four base points the last side is {4, 1, 0}.
    if (nt == 1) {  // apex up
        mb.AddVertex(top[0].first, up, top[0].second);
        for (const auto& [x, z] : bottom) mb.AddVertex(x, down, z);
        for (int i = 0; i < nb; ++i) addFaceList(mb, {i + 1, (i + 1) % nb + 1, 0});
        std::vector<int> cap;
        for (int i = nb; i >= 1; --i) cap.push_back(i);
        addFaceList(mb, cap);
    } else if (nb == 1) {  // apex down
        mb.AddVertex(bottom[0].first, down, bottom[0].second);
        for (const auto& [x, z] : top) mb.AddVertex(x, up, z);
        for (int i = 0; i < nt; ++i) addFaceList(mb, {(i + 1) % nt + 1, i + 1, 0});
        std::vector<int> cap;
        for (int i = 1; i <= nt; ++i) cap.push_back(i);
        addFaceList(mb, cap);
    } else {
        // Top point i is joined to bottom point i, so the bottom needs at least as many points as
        // the top; extra bottom points are left out.
        if (nb < nt) base::Raise(base::err::Subscript, QStringLiteral("FreeColumn"));
        for (int i = 0; i < nt; ++i) {
            mb.AddVertex(top[size_t(i)].first, up, top[size_t(i)].second);
            mb.AddVertex(bottom[size_t(i)].first, down, bottom[size_t(i)].second);
        }
        for (int i = 0; i < nt; ++i) {
            const int j = (i + 1) % nt;
            // Sides and caps face outward when the outline runs clockwise seen from above, as
            // Direct3D takes clockwise faces as front. A reversed outline turns the column inside
            // out.
            addFaceList(mb, {2 * i, 2 * i + 1, 2 * j + 1, 2 * j});
        }
        std::vector<int> topCap, bottomCap;
        for (int i = 0; i < nt; ++i) topCap.push_back(2 * i);
        for (int i = nt - 1; i >= 0; --i) bottomCap.push_back(2 * i + 1);
        addFaceList(mb, topCap);
        addFaceList(mb, bottomCap);
    }
    // Edges sharper than the crease angle stay hard, flatter ones are smoothed.
    mb.GenerateNormals(creaseAngle, rm::kNormalsPrecompact | rm::kNormalsUseCreaseAngle);
}

// The shorter overloads pass zeros, so the missing sizes become r1; the values written back are
// dropped.
void Dx7D3drmSupport::Cube(rm::MeshBuilder& mb, float r1) {
    float r2 = 0, r3 = 0;
    Cube(mb, r1, r2, r3);
}

void Dx7D3drmSupport::Cube(rm::MeshBuilder& mb, float r1, float& r2) {
    float r3 = 0;
    Cube(mb, r1, r2, r3);
}

// The sizes are half edges: r1 = 2 gives a cube 4 wide. A zero r2 or r3 takes r1, and the caller's
// variable is changed to match.
void Dx7D3drmSupport::Cube(rm::MeshBuilder& mb, float r1, float& r2, float& r3) {
    mb.Empty();
    if (r2 == 0) r2 = r1;
    if (r3 == 0) r3 = r1;
    // Vertices 0 to 3 lie at -r3 and 4 to 7 at r3. The faces below list them clockwise seen from
    // outside, so a change in this order must be carried over there.
    const float v[8][3] = {{r1, r2, -r3}, {r1, -r2, -r3}, {-r1, -r2, -r3}, {-r1, r2, -r3},
                           {r1, r2, r3},  {r1, -r2, r3},  {-r1, -r2, r3},  {-r1, r2, r3}};
    for (const auto& p : v) mb.AddVertex(p[0], p[1], p[2]);
    for (const auto& f : {std::vector<int>{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4}, {4, 5, 1, 0}, {0, 3, 7, 4},
                          {1, 5, 6, 2}})
        addFaceList(mb, f);
    mb.GenerateNormals(0, 0);
}

namespace {
// Rings of a cylinder or prism: vertex 2i on the top ring, 2i + 1 on the bottom.
void Rings(rm::MeshBuilder& mb, int n, float a1, float a2, float h, bool normals) {
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n * kTwoPi;
        const float c = float(std::cos(t)), s = float(std::sin(t));
        mb.AddVertex(a1 * c, h / 2, a1 * s);
        // One normal after each vertex keeps both numbers equal, as addCurvedFaceList requires.
        // That holds only if the mesh was empty at the start.
        if (normals) mb.AddNormal(0, 0, 0);
        mb.AddVertex(a2 * c, -h / 2, a2 * s);
        if (normals) mb.AddNormal(0, 0, 0);
    }
}
}  // namespace

// The size of a radius shapes the ring, and its sign decides whether that end gets a cap. The
// sides share normals and look round, where Prism keeps flat facets.
void Dx7D3drmSupport::Cylinder(rm::MeshBuilder& mb, int n, float r1, float r2, float h) {
    mb.Empty();
    if (r1 == 0 && r2 == 0) return;
    if (n < 1) return;
    float a1 = std::fabs(r1), a2 = std::fabs(r2);
    // A tiny radius in place of zero keeps the ring's points apart, so the side faces at the tip
    // do not collapse into triangles with two equal corners.
    if (a1 == 0) a1 = 0.00001f;
    if (a2 == 0) a2 = 0.00001f;
    Rings(mb, n, a1, a2, h, true);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // The last side wraps round: for n = 6 it is {11, 10, 0, 1}.
        addCurvedFaceList(mb, {2 * i + 1, 2 * i, 2 * j, 2 * j + 1});
    }
    // Gets the signed radii and not a1 and a2, so a negative or zero radius stays uncapped.
    addRingCaps(mb, n, r1, r2);
    mb.GenerateNormals(0, 0);
}

void Dx7D3drmSupport::Prism(rm::MeshBuilder& mb, int n, float r1, float r2, float h) {
    // Unlike Cylinder, which empties the mesh, this one refuses a mesh that already has vertices.
    if (RefuseFilled(mb, "d3dPrism")) return;
    if ((r1 == 0 && r2 == 0) || n < 1) return;
    Rings(mb, n, std::fabs(r1), std::fabs(r2), h, false);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        addFaceList(mb, {2 * i + 1, 2 * i, 2 * j, 2 * j + 1});
    }
    addRingCaps(mb, n, r1, r2);
    mb.GenerateNormals(0, 0);
}

void Dx7D3drmSupport::Sphere(rm::MeshBuilder& mb, int n, float r1, float* r2, float* r3, float spanAngle) {
    if (RefuseFilled(mb, "d3dSphere")) return;
    // r2 and r3 may be null. A zero or missing radius takes r1, and the value used is written back
    // where a pointer was given.
    float b = r2 ? *r2 : 0, c = r3 ? *r3 : 0;
    if (b == 0) b = r1;
    if (c == 0) c = r1;
    if (r2) *r2 = b;
    if (r3) *r3 = c;
    if (n < 3) return;
    // The span is measured in radians from the upper pole. Zero is taken as 4.0, more than the
    // half turn from pole to pole.
    const double span = spanAngle == 0 ? 4.0 : std::fabs(double(spanAngle));
    // For n = 8 there are 4 steps of about 0.785, so a span of 2 gets rings at 0.785 and 1.571 and
    // ends at the equator.
    const int half = std::max(1, int(std::lround(n / 2.0)));
    const double step = 3.1415926 / half;
    mb.AddVertex(0, b, 0);  // the pole
    mb.AddNormal(0, 0, 0);
    // The centre is vertex 1 and has its normal like the others, so vertex and normal numbers stay
    // equal for the curved faces.
    mb.AddVertex(0, 0, 0);  // the centre
    mb.AddNormal(0, 0, 0);
    std::vector<int> ringStart;
    for (int i = 1; i * step < span; ++i) {
        const double phi = i * step;
        ringStart.push_back(mb.GetVertexCount());
        for (int k = 0; k < n; ++k) {
            const double t = double(k) / n * kTwoPi;
            mb.AddVertex(float(r1 * std::sin(phi) * std::cos(t)), float(b * std::cos(phi)),
                         float(c * std::sin(phi) * std::sin(t)));
            mb.AddNormal(0, 0, 0);
        }
    }
    // The span was not larger than one step, so there is nothing to join; the pole and centre are
    // removed again.
    if (ringStart.empty()) {
        mb.Empty();
        return;
    }
    for (int k = 0; k < n; ++k) addCurvedFaceList(mb, {0, ringStart[0] + (k + 1) % n, ringStart[0] + k});
    for (size_t p = 0; p + 1 < ringStart.size(); ++p) {
        for (int k = 0; k < n; ++k) {
            const int k1 = (k + 1) % n;
            addCurvedFaceList(mb, {ringStart[p + 1] + k, ringStart[p] + k, ringStart[p] + k1, ringStart[p + 1] + k1});
        }
    }
    const int last = ringStart.back();
    // A positive span closes the cut with a flat cap, a negative one leaves it open, and zero
    // closes it with a fan around vertex 1, moved to the height of the last ring.
    if (spanAngle > 0) {
        std::vector<int> cap;
        for (int k = 0; k < n; ++k) cap.push_back(last + k);
        addFaceList(mb, cap);
    } else if (spanAngle == 0) {
        mb.SetVertex(1, 0, mb.GetVertex(last).y, 0);
        for (int k = 0; k < n; ++k) addCurvedFaceList(mb, {1, last + k, last + (k + 1) % n});
    }
    mb.GenerateNormals(0, 0);
}

// Turns a profile of x, y pairs around the y axis. Each point becomes a ring of n vertices, and
// neighbouring rings are joined by flat quads.
void Dx7D3drmSupport::Rotator(rm::MeshBuilder& mb, int n, const std::vector<float>& xyData, float creaseAngle,
                              const std::vector<rm::Color>* colorData) {
    mb.Empty();
    std::vector<std::pair<float, float>> pts;
    for (size_t i = 0; i + 1 < xyData.size(); i += 2) pts.emplace_back(xyData[i], xyData[i + 1]);
    bool wrap = false;
    // A last pair with negative x, or equal to the first, is a closing mark: it is dropped and the
    // last ring is joined to the first. Five pairs with the last equal to the first give 4 rings
    // and 4 bands; four open pairs give 4 rings and 3 bands.
    if (pts.size() >= 2 && (pts.back().first < 0 || pts.back() == pts.front())) {
        pts.pop_back();
        wrap = true;
    }
    if (pts.empty() || n < 1) return;
    for (auto& p : pts) {
        // Keeps the ring of a point on the axis from collapsing into one spot.
        if (p.first == 0) p.first = 0.00001f;
        for (int k = 0; k < n; ++k) {
            const double t = double(k) / n * kTwoPi;
            mb.AddVertex(float(p.first * std::cos(t)), p.second, float(p.first * std::sin(t)));
        }
    }
    const int rings = int(pts.size());
    const int bands = wrap ? rings : rings - 1;
    for (int p = 0; p < bands; ++p) {
        const int q = (p + 1) % rings;
        for (int k = 0; k < n; ++k) {
            const int k1 = (k + 1) % n;
            const int f = addFaceList(mb, {q * n + k, p * n + k, p * n + k1, q * n + k1});
            // Colours go by band; bands beyond the end of the list keep the colour they were made
            // with.
            if (colorData && size_t(p) < colorData->size()) mb.GetFace(f).SetColor((*colorData)[size_t(p)]);
        }
    }
    mb.GenerateNormals(creaseAngle, rm::kNormalsPrecompact | rm::kNormalsUseCreaseAngle);
}

// Works the rotation into the mesh itself: a rotated child frame holds a copy, and the parent's
// contents are added back. The copy is needed because mb is emptied before it is refilled.
void Dx7D3drmSupport::Rotate(rm::MeshBuilder& mb, float ax, float ay, float az, float theta) {
    const rm::FramePtr f1 = CreateFrame(rm::FramePtr{});
    const rm::FramePtr f2 = CreateFrame(f1);
    f2->AddVisual(mb.Clone());
    f2->AddRotation(rm::Combine::Replace, ax, ay, az, theta);
    mb.Empty();
    mb.AddFrame(*f1);
}

void Dx7D3drmSupport::Plot(rm::MeshBuilder& mb, const std::vector<std::vector<float>>& d, int iXOrg, int iYOrg,
                           bool bCurved, bool bOneSide) {
    mb.Empty();
    const int rows = int(d.size());
    if (rows == 0) return;
    int cols = int(d[0].size());
    // The shortest row sets the column count, so rows of uneven length are never read past their
    // end.
    for (const auto& r : d) cols = std::min(cols, int(r.size()));
    // The first index runs along x and the second along z: with 3 rows, point (1, 2) is vertex 7.
    // The loops below must add the vertices in this order.
    auto index = [rows](int i, int j) { return j * rows + i; };
    for (int j = 0; j < cols; ++j) {
        for (int i = 0; i < rows; ++i) {
            mb.AddVertex(float(i - iXOrg), d[size_t(i)][size_t(j)], float(j - iYOrg));
            // One normal per vertex for a one-sided curved surface, two for a two-sided one, as
            // the curved face functions expect. Flat faces add their own.
            if (bCurved) {
                mb.AddNormal(0, 0, 0);
                if (!bOneSide) mb.AddNormal(0, 0, 0);
            }
        }
    }
    for (int j = 0; j + 1 < cols; ++j) {
        for (int i = 0; i + 1 < rows; ++i) {
            // Clockwise seen from above, so the front of a one-sided surface looks up. A single
            // row or column gives vertices but no faces.
            const std::vector<int> q{index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i + 1, j)};
            if (bCurved) {
                if (bOneSide) {
                    addCurvedFaceList(mb, q);
                } else {
                    addCurvedFace2List(mb, q);
                }
            } else if (bOneSide) {
                addFaceList(mb, q);
            } else {
                addFace2List(mb, q);
            }
        }
    }
    mb.GenerateNormals(0, 0);
}

std::vector<float> Dx7D3drmSupport::Spline(const std::vector<float>& aData, int n) {
    // At least two output points, so the divisions by count - 1 below never divide by zero.
    const int count = std::max(n, 2);
    // Knots by cumulative chord length; repeated points are skipped.
    std::vector<double> xs, ys, ts;
    for (size_t i = 0; i + 1 < aData.size(); i += 2) {
        const double x = aData[i], y = aData[i + 1];
        if (!xs.empty()) {
            const double d = std::hypot(x - xs.back(), y - ys.back());
            // Two equal knots would give an interval of zero length, and the spline divides by the
            // interval.
            if (d == 0) continue;
            ts.push_back(ts.back() + d);
        } else {
            ts.push_back(0);
        }
        xs.push_back(x), ys.push_back(y);
    }
    // Stays all zero when the input holds no complete pair.
    std::vector<float> out(size_t(2 * count), 0.0f);
    const int m = int(xs.size());
    if (m == 0) return out;
    if (m < 3) {  // a point or a line: straight interpolation
        for (int k = 0; k < count; ++k) {
            const double s = m == 1 ? 0 : double(k) / (count - 1);
            out[size_t(2 * k)] = float(xs[0] + (xs[size_t(m - 1)] - xs[0]) * s);
            out[size_t(2 * k + 1)] = float(ys[0] + (ys[size_t(m - 1)] - ys[0]) * s);
        }
        return out;
    }
    // Periodic second derivatives: the curve closes from the last point to the first.
    const bool closed = xs.back() == xs.front() && ys.back() == ys.front();
    // An open curve gets a closing interval back to its first point just for solving the periodic
    // system. The output stops at tEnd, before that interval: with 4 open points there are 5
    // knots, and tEnd is ts[3].
    if (!closed) {
        xs.push_back(xs.front()), ys.push_back(ys.front());
        ts.push_back(ts.back() + std::hypot(xs.front() - xs[size_t(m - 1)], ys.front() - ys[size_t(m - 1)]));
    }
    const int k = int(xs.size()) - 1;  // unknowns M_0 .. M_{k-1}, M_k = M_0
    auto hAt = [&](int i) { return ts[size_t(i + 1)] - ts[size_t(i)]; };
    // Solves for the second derivatives at the knots. Row i ties knot i to both neighbours,
    // weighted by the interval lengths, and the last column holds 6 times the change of slope at
    // that knot.
    auto solve = [&](const std::vector<double>& v) {
        std::vector<std::vector<double>> a(size_t(k), std::vector<double>(size_t(k + 1), 0.0));
        for (int i = 0; i < k; ++i) {
            const int prev = (i + k - 1) % k;
            const double hp = hAt(prev), hi = hAt(i);
            const double vPrev = v[size_t(prev)];
            // Adding matters here: with two unknowns the previous and next knot are the same
            // column, and plain assignment would lose one of the terms.
            a[size_t(i)][size_t(prev)] += hp;
            a[size_t(i)][size_t(i)] += 2 * (hp + hi);
            a[size_t(i)][size_t((i + 1) % k)] += hi;
            a[size_t(i)][size_t(k)] = 6 * ((v[size_t(i + 1)] - v[size_t(i)]) / hi - (v[size_t(i)] - vPrev) / hp);
        }
        for (int c = 0; c < k; ++c) {  // Gaussian elimination with partial pivoting
            int piv = c;
            for (int r = c + 1; r < k; ++r)
                if (std::fabs(a[size_t(r)][size_t(c)]) > std::fabs(a[size_t(piv)][size_t(c)])) piv = r;
            std::swap(a[size_t(c)], a[size_t(piv)]);
            const double p = a[size_t(c)][size_t(c)];
            if (p == 0) continue;
            // Clears the column above and below the pivot, so only the diagonal is left and each
            // unknown follows from one division. A zero pivot is skipped and its unknown becomes
            // 0.
            for (int r = 0; r < k; ++r) {
                if (r == c) continue;
                const double f = a[size_t(r)][size_t(c)] / p;
                if (f == 0) continue;
                for (int col = c; col <= k; ++col) a[size_t(r)][size_t(col)] -= f * a[size_t(c)][size_t(col)];
            }
        }
        std::vector<double> M(size_t(k + 1), 0.0);
        for (int i = 0; i < k; ++i) M[size_t(i)] = a[size_t(i)][size_t(i)] != 0 ? a[size_t(i)][size_t(k)] / a[size_t(i)][size_t(i)] : 0;
        M[size_t(k)] = M[0];
        return M;
    };
    // x and y are solved separately over the same knots.
    const auto mx = solve(xs), my = solve(ys);
    const double tEnd = closed ? ts.back() : ts[size_t(m - 1)];
    for (int q = 0; q < count; ++q) {
        // The output points are evenly spaced in chord length, with the first at t = 0 and the
        // last at tEnd.
        const double t = tEnd * q / (count - 1);
        int i = 0;
        while (i + 1 < k && ts[size_t(i + 1)] < t) ++i;
        // a and bb are the weights of the two ends and add up to 1. The cubic part below is zero
        // where either weight is 1, so the curve passes through the given points.
        const double h = hAt(i), a = (ts[size_t(i + 1)] - t) / h, bb = (t - ts[size_t(i)]) / h;
        auto eval = [&](const std::vector<double>& v, const std::vector<double>& M) {
            return a * v[size_t(i)] + bb * v[size_t(i + 1)] +
                   ((a * a * a - a) * M[size_t(i)] + (bb * bb * bb - bb) * M[size_t(i + 1)]) * h * h / 6.0;
        };
        out[size_t(2 * q)] = float(eval(xs, mx));
        out[size_t(2 * q + 1)] = float(eval(ys, my));
    }
    return out;
}

}  // namespace cg3d
