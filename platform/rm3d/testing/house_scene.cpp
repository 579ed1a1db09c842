/*
 * Builds a furnished test house procedurally and hands it back as a ready-to-render scene.
 * MakeHouseScene sets up frames, device, viewport and lights, then the local helpers append quads,
 * boxes and cylinders to nine mesh builders, one for each kind of surface. Colour, texture and
 * material are set per builder once the geometry is in; then normals are generated, the meshes are
 * shifted so that the plan is centred on the origin, and they are attached to the house frame. The
 * triangle count is taken last, since it walks the finished frame tree.
 */
#include "platform/rm3d/testing/house_scene.h"

#include <cmath>

namespace platform::rm3d::testing {

namespace {

struct V {
    float x, y, z;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator*(V a, float s) { return {a.x * s, a.y * s, a.z * s}; }

QImage Brick() {
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int row = y / 16;
            // Courses are 16 pixels high with a 2-pixel bed joint. Upright joints repeat every 32
            // pixels and shift by 16 in odd courses: at x = 0 and 32 in row 0, at x = 16 and 48 in
            // row 1. As 64 is a multiple of both periods, the joints meet when the texture
            // repeats.
            const bool mortar = y % 16 < 2 || (x + (row % 2) * 16) % 32 < 2;
            // Ranges over 0..22, so red stays within 160..182 and green within 70..81.
            const int shade = ((x * 7 + y * 13) % 23);
            img.setPixel(x, y, mortar ? qRgb(200, 200, 190) : qRgb(160 + shade, 70 + shade / 2, 50));
        }
    return img;
}

QImage Wood() {
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The inner sine bends the grain sideways from row to row. The result stays within
            // -20..20, which keeps red in 150..190 and green in 100..140.
            const int grain = int(20 * std::sin((x + 3 * std::sin(y * 0.3)) * 0.4));
            img.setPixel(x, y, qRgb(170 + grain, 120 + grain, 70));
        }
    return img;
}

QImage Tiles() {
    QImage img(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.setPixel(x, y, (y % 8 < 1) ? qRgb(40, 40, 50) : qRgb(70, 80, 110 + x % 8));
    return img;
}

QImage Lattice() {  // white holes, shown through as the decal colour
    QImage img(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            img.setPixel(x, y, (x % 8 < 2 || y % 16 < 2) ? qRgb(90, 60, 30) : qRgb(255, 255, 255));
    return img;
}

// A grid of quads over the rectangle o + s U + t V (s, t in 0..1), seen from
// the side of -(U x V); texture coordinates scale with the size. Cells for
// which skip(i, j) is true are left open.
template <class Skip>
void Panel(MeshBuilder& mb, V o, V U, V Vv, int nu, int nv, float uvPerUnit, Skip skip) {
    // The lengths of both edges make the texture density independent of the cell count: a wall 12
    // long at uvPerUnit 1 runs u from 0 to 12 whether it has 24 cells or 6.
    const float lu = std::sqrt(U.x * U.x + U.y * U.y + U.z * U.z);
    const float lv = std::sqrt(Vv.x * Vv.x + Vv.y * Vv.y + Vv.z * Vv.z);
    // The builder may already hold other panels, so every index below is relative to this base.
    const int base = mb.GetVertexCount();
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            const V p = o + U * (float(i) / nu) + Vv * (float(j) / nv);
            const int k = mb.AddVertex(p.x, p.y, p.z);
            // The second coordinate falls as V advances, so on a wall it decreases with height.
            mb.SetTextureCoordinates(k, lu * uvPerUnit * i / nu, -lv * uvPerUnit * j / nv);
        }
    auto at = [&](int i, int j) { return base + j * (nu + 1) + i; };
    // A single zero normal serves the whole panel as a placeholder; MakeHouseScene calls
    // GenerateNormals on each mesh before attaching it.
    const int n = mb.AddNormal(0, 0, 0);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // Only the face is left out. The grid vertices stay, so the index arithmetic of at()
            // holds for the cells around an opening.
            if (skip(i, j)) continue;
            Face& f = mb.CreateFace();
            for (int k : {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), at(i, j)}) f.AddVertexAndNormalIndexed(k, n);
        }
}

void Panel(MeshBuilder& mb, V o, V U, V Vv, int nu, int nv, float uvPerUnit) {
    Panel(mb, o, U, Vv, nu, nv, uvPerUnit, [](int, int) { return false; });
}

// A quad and its reverse.
void TwoSided(MeshBuilder& mb, V o, V U, V Vv) {
    // Both faces use the same four vertices, the second in reverse order, so one of them survives
    // back-face culling from either side. Each has its own normal, because the two must point in
    // opposite directions.
    const int base = mb.GetVertexCount();
    for (V p : {o + Vv, o + U + Vv, o + U, o}) mb.AddVertex(p.x, p.y, p.z);
    const int n1 = mb.AddNormal(0, 0, 0), n2 = mb.AddNormal(0, 0, 0);
    Face& f = mb.CreateFace();
    for (int k = 0; k < 4; ++k) f.AddVertexAndNormalIndexed(base + k, n1);
    Face& g = mb.CreateFace();
    for (int k = 3; k >= 0; --k) g.AddVertexAndNormalIndexed(base + k, n2);
}

// c is the centre and r holds half the size along each axis: the table top with r.y = 0.04 at
// height 0.7 spans 0.66 to 0.74.
void Box(MeshBuilder& mb, V c, V r) {
    const int b = mb.GetVertexCount();
    const V v[8] = {{r.x, r.y, -r.z}, {r.x, -r.y, -r.z}, {-r.x, -r.y, -r.z}, {-r.x, r.y, -r.z},
                    {r.x, r.y, r.z},  {r.x, -r.y, r.z},  {-r.x, -r.y, r.z},  {-r.x, r.y, r.z}};
    for (const V& p : v) mb.AddVertex(p.x + c.x, p.y + c.y, p.z + c.z);
    // Each row lists its corners clockwise as seen from outside. Reversing one would make that
    // side disappear under back-face culling.
    const int faces[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4}, {4, 5, 1, 0}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    for (const auto& f : faces) {
        const int n = mb.AddNormal(0, 0, 0);
        Face& face = mb.CreateFace();
        for (int k : f) face.AddVertexAndNormalIndexed(b + k, n);
    }
}

// c is the centre of the base, not of the body. Vertices alternate top and bottom, so 2i is the
// upper and 2i + 1 the lower point at angle i. With n = 24 this gives 48 side triangles and 22 for
// each cap, 92 in all.
void Cylinder(MeshBuilder& mb, V c, float r, float h, int n) {
    const int b = mb.GetVertexCount();
    for (int i = 0; i < n; ++i) {
        const double t = i * 2 * M_PI / n;
        mb.AddVertex(c.x + r * float(std::cos(t)), c.y + h, c.z + r * float(std::sin(t)));
        mb.AddVertex(c.x + r * float(std::cos(t)), c.y, c.z + r * float(std::sin(t)));
    }
    const int z = mb.AddNormal(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        Face& f = mb.CreateFace();
        for (int k : {2 * i + 1, 2 * i, 2 * j, 2 * j + 1}) f.AddVertexAndNormalIndexed(b + k, z);
    }
    Face& top = mb.CreateFace();
    // The top runs backwards and the bottom forwards, so that both caps are clockwise when seen
    // from outside.
    for (int i = n - 1; i >= 0; --i) top.AddVertexAndNormalIndexed(b + 2 * i, z);
    Face& bottom = mb.CreateFace();
    for (int i = 0; i < n; ++i) bottom.AddVertexAndNormalIndexed(b + 2 * i + 1, z);
}

}  // namespace

// Recurses through the child frames. The clamp keeps a face with fewer than three corners from
// lowering the sum.
int TriangleCount(const Frame& frame) {
    int n = 0;
    for (const auto& v : frame.visuals())
        for (const auto& f : v->faces()) n += std::max(0, f->GetVertexCount() - 2);
    for (const auto& c : frame.children()) n += TriangleCount(*c);
    return n;
}

std::unique_ptr<HouseScene> MakeHouseScene(int width, int height) {
    auto s = std::make_unique<HouseScene>();
    // The root is the first member of HouseScene and is therefore destroyed after the handles
    // declared below it.
    Root& root = s->root;
    s->scene = root.CreateFrame(nullptr);
    s->scene->SetSceneBackgroundRGB(0.55f, 0.7f, 0.9f);
    s->camera = root.CreateFrame(s->scene);
    s->house = root.CreateFrame(s->scene);
    s->device = root.CreateDevice(width, height);
    s->viewport = root.CreateViewport(s->device, s->camera, 0, 0, width, height);
    s->viewport->SetBack(200);

    s->scene->AddLight(root.CreateLightRGB(LightType::Ambient, 0.4f, 0.4f, 0.4f));
    auto sun = root.CreateFrame(s->scene);
    sun->AddLight(root.CreateLightRGB(LightType::Directional, 0.9f, 0.9f, 0.85f));
    // A directional light shines along its frame's +z axis, as OsMesaReference::draw reads it, so
    // this one points downwards and towards +x and +z, away from the camera's side.
    sun->SetOrientation(nullptr, 0.5f, -0.7f, 0.6f, 0, 1, 0);

    auto brick = root.CreateTexture(Brick());
    auto wood = root.CreateTexture(Wood());
    auto tiles = root.CreateTexture(Tiles());
    auto lattice = root.CreateTexture(Lattice());
    // Must equal the hole colour in Lattice exactly; pure white there is 1, 1, 1 here.
    lattice->setDecalTransparentColor(ColorRGB(1, 1, 1));
    lattice->setDecalTransparency(true);
    auto shiny = root.CreateMaterial(50);

    const float W = 12, D = 9, H = 3;  // plan 12 x 9, storeys 3 high
    const int floors = 3;
    auto outer = root.CreateMeshBuilder(), inner = root.CreateMeshBuilder(), glass = root.CreateMeshBuilder();
    auto floorsMb = root.CreateMeshBuilder(), ceilings = root.CreateMeshBuilder(), parts = root.CreateMeshBuilder();
    auto furniture = root.CreateMeshBuilder(), roof = root.CreateMeshBuilder(), rails = root.CreateMeshBuilder();

    // Window cells: rows 2-4 of 6 (0.5 high each), every third pair of columns.
    auto window = [](int i, int j) { return j >= 2 && j <= 4 && (i % 6 == 2 || i % 6 == 3); };
    for (int f = 0; f < floors; ++f) {
        const float y0 = f * H;
        struct Wall {
            V o, U;
            int cells;
        } walls[4] = {{{0, y0, 0}, {W, 0, 0}, 24}, {{W, y0, 0}, {0, 0, D}, 18},
                      {{W, y0, D}, {-W, 0, 0}, 24}, {{0, y0, D}, {0, 0, -D}, 18}};
        for (const Wall& w : walls) {
            const V up{0, H, 0};
            // Outside: seen from outside, corners clockwise.
            Panel(*outer, w.o, w.U, up, w.cells, 6, 1.0f, window);
            // Inside: the same wall seen from within.
            Panel(*inner, w.o + w.U, w.U * -1.0f, up, w.cells, 6, 1.0f, window);
            for (int i = 0; i < w.cells; ++i)
                for (int j = 0; j < 6; ++j)
                    if (window(i, j) && i % 6 == 2 && j == 2)
                        TwoSided(*glass, w.o + w.U * (float(i) / w.cells) + V{0, j * 0.5f, 0},
                                 w.U * (2.0f / w.cells), V{0, 1.5f, 0});
        }
        // Floor (seen from above) and ceiling (seen from below).
        Panel(*floorsMb, {0, y0 + 0.01f, 0}, {W, 0, 0}, {0, 0, D}, 24, 18, 0.5f);
        Panel(*ceilings, {0, y0 + H - 0.01f, 0}, {0, 0, D}, {W, 0, 0}, 18, 24, 0.5f);
        // Partitions: two walls across the plan, both sides.
        for (float x : {4.0f, 8.0f}) {
            Panel(*parts, {x, y0, 0.5f}, {0, 0, 7}, {0, H, 0}, 14, 6, 1.0f);
            Panel(*parts, {x, y0, 7.5f}, {0, 0, -7}, {0, H, 0}, 14, 6, 1.0f);
        }
        // Furniture: tables and round stools.
        for (int k = 0; k < 14; ++k) {
            // Two rows of seven tables: k = 8 is column 1 of row 1, at x = 2.5, z = 6.5.
            const float x = 1.0f + (k % 7) * 1.5f, z = 2.0f + (k / 7) * 4.5f;
            Box(*furniture, {x, y0 + 0.7f, z}, {0.5f, 0.04f, 0.4f});
            Cylinder(*furniture, {x + 0.6f, y0, z + 0.6f}, 0.2f, 0.45f, 24);
            Cylinder(*furniture, {x - 0.6f, y0, z - 0.6f}, 0.2f, 0.45f, 24);
        }
        // A lattice railing along the front of the upper floors.
        if (f > 0) Panel(*rails, {0, y0, -0.6f}, {W, 0, 0}, {0, 1, 0}, 12, 2, 1.0f);
    }
    // Gable roof: two slopes from the eaves to the ridge, each seen from above.
    const float top = floors * H;
    Panel(*roof, {-0.5f, top, -0.5f}, {W + 1, 0, 0}, {0, 2.5f, D / 2 + 0.5f}, 26, 12, 1.0f);
    Panel(*roof, {W + 0.5f, top, D + 0.5f}, {-(W + 1), 0, 0}, {0, 2.5f, -(D / 2 + 0.5f)}, 26, 12, 1.0f);
    // Gable ends.
    for (float x : {0.0f, W}) {
        const int b = roof->GetVertexCount();
        roof->AddVertex(x, top, 0);
        roof->AddVertex(x, top + 2.5f, D / 2);
        roof->AddVertex(x, top, D);
        const int n = roof->AddNormal(0, 0, 0);
        Face& f = roof->CreateFace();
        // The two ends face opposite ways, so the corner order is reversed at x = 0 to keep both
        // visible from outside.
        for (int k : x == 0 ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1, 2})
            f.AddVertexAndNormalIndexed(b + k, n);
    }

    outer->SetTexture(brick);
    inner->SetColorRGB(0.92f, 0.9f, 0.85f);
    glass->SetColor(ColorRGBA(0.6f, 0.8f, 0.9f, 0.4f));
    floorsMb->SetTexture(wood);
    ceilings->SetColorRGB(0.95f, 0.95f, 0.95f);
    parts->SetColorRGB(0.85f, 0.88f, 0.8f);
    furniture->SetColorRGB(0.6f, 0.35f, 0.2f);
    furniture->SetMaterial(shiny);
    roof->SetTexture(tiles);
    rails->SetTexture(lattice);
    for (const auto& mb : {outer, inner, glass, floorsMb, ceilings, parts, furniture, roof, rails}) {
        mb->GenerateNormals();
        // Centres the 12 x 9 plan on the vertical axis while the ground stays at y = 0.
        mb->Translate(-W / 2, 0, -D / 2);
        s->house->AddVisual(mb);
    }
    s->camera->SetPosition(nullptr, -14, 13, -16);
    // From (-14, 13, -16) this direction passes through (0, 4, 0), a point on the axis of the
    // centred house.
    s->camera->SetOrientation(nullptr, 14, -9, 16, 0, 1, 0);
    s->triangles = TriangleCount(*s->scene);
    return s;
}

}  // namespace platform::rm3d::testing
