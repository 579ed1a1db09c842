// Upper-storey walls under their own roof in the exterior perspective: a
// one-storey L-shaped house with a second floor over the end of one wing,
// its roofs entered as the user enters them (the one-step hip roof over the
// eaves ranges with the palette's defaults), and the walls, the wall-end
// edges and the hidden-line picture checked against values worked by hand
// and the independent depth sampling; and a two-storey box with a gable roof
// and a small hip roof over its porch, its pictures checked by the depth
// sampling.
#include "design/perspective/pers_insen.h"
#include "shared/hidden_line/tests/depth_oracle.h"

#include "base/numbers.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/roof/roof_tools.h"
#include "design/roof/yane_input.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"
#include "design/testing/open_project.h"
#include "design/testing/tiled_house.h"
#include "design/perspective/tests/hidden_line_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace design::pers {
namespace {

// tools/projgen/houses/l_upper_wing.txt (coordinates from the plan's
// north-west corner): floor 1 an L of the wing along x
// (x 0 .. 5760, y 0 .. 2880) and the wing along y (x 0 .. 2880,
// y 2880 .. 5760); floor 2 over x 2880 .. 5760 of the first wing. Eaves
// 3000 and 5900 mm over a 500 mm foundation, module 1820: floor 1 ends at
// zt = 6150 - 3500 / 1820 x 960 = 4303.8, floor 2 at 6150 - 6400 / 1820 x
// 960 = 2774.2. The roofs: one-step hips over the eaves ranges, half a
// module (480) beyond the walls, pitch 4 寸 (0.4): the eaves line lies
// 480 x 0.4 = 192 below the storey's top, the roof over the walls at it.
// A generated house (its plan only), with one-step roofs entered over the
// given boxes as the roof palette enters them, and the exterior model built
// up to the wall preparation. A box's corners are taken from the plan's
// north-west corner, wherever the generator places the plan; `form` -1 keeps
// the palette's one-step kind.
struct OneStepRoofBox {
    int floor, form;
    RoofPoint a, b;
    const char* pitch = nullptr;  // 勾配 in 寸; the palette's when not given
};

class GeneratedHouseWithRoofs : public ::testing::Test {
protected:
    void Build(const QString& house, const QString& code, std::initializer_list<OneStepRoofBox> roofs) {
        projgen::GenerateProject(testing_support::SourceFile(house), tp.dataPath());
        design::testing::OpenProject(tp.dataPath(), code);
        base::SetReporter([&](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
        ox = oy = 32767;
        for (int e = 1; e < PlanElementNext(1, 1); ++e) {
            ox = std::min({ox, int(PlanElementTable(1, 1, e)), int(PlanElementTable(3, 1, e))});
            oy = std::min({oy, int(PlanElementTable(2, 1, e)), int(PlanElementTable(4, 1, e))});
        }
        platform::ScriptedMsgBoxes boxes;
        EditMode = 4;
        YaneWkInit();
        for (const OneStepRoofBox& r : roofs) {
            CurrentFloor = r.floor;
            LinesAddedFlag = 0;
            RoofPaletteValues palette = ReadRoofPalette();
            if (r.form >= 0) palette.oneStepKind = r.form;
            if (r.pitch) palette.pitch = QString::fromUtf8(r.pitch);
            OneStepRoofInput({ox + r.a.x, oy + r.a.y}, {ox + r.b.x, oy + r.b.y}, RoofValues(palette, 9), nullptr);
            ASSERT_EQ(LinesAddedFlag, 1);
            YaneSeiri();
        }
        CurrentFloor = 1;
        ASSERT_TRUE(boxes.shown().isEmpty());
        ASSERT_TRUE(PrepareForHiddenLines(m));
    }
    void TearDown() override { base::SetReporter({}); }
    // The hidden-line picture of the view on a copy of the model, checked by
    // the depth oracle against `golden` with the faces `extra` gives (dump
    // lines worked out from the view) added: at least `points` points, no
    // face in front of a kept point and a face in front of every lost one.
    WorkModel SeenTrue(const ViewSliders& view, const char* golden, int points,
                       const std::function<std::string(const PersView&)>& extra = {}) {
        SCOPED_TRACE(golden);
        WorkModel work = m;
        std::string dump;
        GaiInsen(work, view, false, nullptr, nullptr, &dump);
        if (extra) dump += extra(GaiView(view, work.centreX, work.centreY, work.extent));
        const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, golden, 10);
        EXPECT_GT(r[0], points);
        EXPECT_EQ(r[1], 0);  // no face in front of a kept point
        EXPECT_EQ(r[3], 0);  // a face in front of every lost point
        return work;
    }
    testing_support::TempProgramFolder tp;
    std::vector<int> errors;
    WorkModel m;
    int ox = 0, oy = 0;  // the plan's corner
};

class PersUpperStorey : public GeneratedHouseWithRoofs {
protected:
    void SetUp() override {
        Build(QStringLiteral("tools/projgen/houses/l_upper_wing.txt"), QStringLiteral("LUPPR1"),
              {{1, -1, {0, 0}, {5760, 2880}}, {1, -1, {0, 2880}, {2880, 5760}}, {2, -1, {2880, 0}, {5760, 2880}}});
    }
};

// The wall face from (x1, y1) to (x2, y2), either way round, of floor 1 or 2
// (told apart by the top: floor 1 ends at 4304, floor 2 at 2774), or 0. A
// wall face stands upright: its foot lies under its top (a soffit along the
// wall, which has the same two corners, does not).
int WallFace(const WorkModel& m, int x1, int y1, int x2, int y2, int floor) {
    for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
        if ((m.faces(3, f, 1) < 3600 ? 2 : 1) != floor) continue;
        if (m.faceVertices(f) != 4 || m.faces(1, f, 4) != m.faces(1, f, 1) || m.faces(2, f, 4) != m.faces(2, f, 1))
            continue;
        const int a[4] = {m.faces(1, f, 1), m.faces(2, f, 1), m.faces(1, f, 2), m.faces(2, f, 2)};
        if ((a[0] == x1 && a[1] == y1 && a[2] == x2 && a[3] == y2) || (a[0] == x2 && a[1] == y2 && a[2] == x1 && a[3] == y1))
            return f;
    }
    return 0;
}

// How much of the projected segment a-b the kept pieces of `kind` (the
// projected edges after the hidden-line pass) cover, as a share of its
// length across the screen.
double Covered(const WorkModel& m, const ProjectedPoint& a, const ProjectedPoint& b, int kind) {
    const double dx = b.x - a.x, dz = b.z - a.z, len = std::hypot(dx, dz);
    std::vector<std::pair<double, double>> spans;
    for (int e = 1; e < m.projNext; ++e) {
        if (m.proj(7, e) % 1000 != kind) continue;
        double t[2];
        bool on = true;
        for (int k = 0; k < 2; ++k) {
            const double x = m.proj(1 + 3 * k, e) - a.x, z = m.proj(3 + 3 * k, e) - a.z;
            on = on && std::abs(x * dz - z * dx) / len < 6;
            t[k] = (x * dx + z * dz) / len;
        }
        if (on) spans.push_back({std::min(t[0], t[1]), std::max(t[0], t[1])});
    }
    std::sort(spans.begin(), spans.end());
    double reach = 0, sum = 0;
    for (const auto& [from, to] : spans) {
        const double f = std::max(from, reach), t = std::min(to, len);
        if (t > f) sum += t - f;
        reach = std::max(reach, to);
    }
    return sum / len;
}

// Walls and corner lines worked by hand. The roofs were picked on the wall
// corners, so each eaves line lies on its walls, 192 below the storey's top
// (4496 on floor 1, 2966 on floor 2). Every end of floor 2's walls lies on
// the outline of the first wing's roof too (at its eaves, 4496, more than a
// module below floor 2's top): floor 2's walls must still stand 30 under
// their own roof, not at the storey's top 192 above their eaves. Floor 2's
// north, east and south walls stand on floor 1's walls, which keep the
// storey's top (4304) under them: the first wing's roof runs on under floor
// 2, but it lies beside those walls' top, not over it. Floor 1's north wall
// is so two faces, under the wing's eaves west of floor 2 and up to floor 2
// under it. Floor 2's west wall, on no wall of floor 1, reaches down to the
// wing's eaves under its ends (4496 + 30), and so do its corner lines there,
// where no corner line of floor 1 goes on from them.
TEST_F(PersUpperStorey, WallsUnderTheirOwnRoof) {
    ASSERT_EQ(m.roofFaceNext, 13);
    struct Case {
        int x1, y1, x2, y2, floor, top1, top2, foot1, foot2;
    };
    const Case cases[] = {
        {2880, 0, 5760, 0, 2, 2996, 2996, 4304, 4304},        // floor 2, north
        {5760, 0, 5760, 2880, 2, 2996, 2996, 4304, 4304},     // floor 2, east
        {5760, 2880, 2880, 2880, 2, 2996, 2996, 4304, 4304},  // floor 2, south
        {2880, 2880, 2880, 0, 2, 2996, 2996, 4526, 4526},     // floor 2, west, down to the wing's eaves
        {0, 0, 2880, 0, 1, 4526, 4526, 6150, 6150},           // floor 1, the first wing's north
        {2880, 0, 5760, 0, 1, 4304, 4304, 6150, 6150},        // the same wall under floor 2
        {5760, 0, 5760, 2880, 1, 4304, 4304, 6150, 6150},     // its east, under floor 2
        {5760, 2880, 2880, 2880, 1, 4304, 4304, 6150, 6150},  // its south, under floor 2
        {2880, 2880, 2880, 5760, 1, 4526, 4526, 6150, 6150},  // the second wing's east
        {0, 5760, 0, 0, 1, 4526, 4526, 6150, 6150},           // the west of both wings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " floor " << c.floor);
        const int f = WallFace(m, ox + c.x1, oy + c.y1, ox + c.x2, oy + c.y2, c.floor);
        ASSERT_NE(f, 0);
        const bool forward = m.faces(1, f, 1) == ox + c.x1 && m.faces(2, f, 1) == oy + c.y1;
        EXPECT_EQ(m.faces(3, f, forward ? 1 : 2), c.top1);
        EXPECT_EQ(m.faces(3, f, forward ? 2 : 1), c.top2);
        EXPECT_EQ(m.faces(3, f, forward ? 4 : 3), c.foot1);
        EXPECT_EQ(m.faces(3, f, forward ? 3 : 4), c.foot2);
    }
    // Corner lines: floor 2's 25 under its roof, from floor 1's corner line
    // where one goes on below, else from the wall top or eaves under them;
    // floor 1's 25 under the wings' eaves, or up to floor 2's foot where
    // floor 2's corner goes on.
    struct Corner {
        int x, y, bottom, top;
    };
    for (const Corner& c : {Corner{2880, 0, 4526, 2991}, Corner{5760, 0, 4304, 2991}, Corner{5760, 2880, 4304, 2991},
                            Corner{2880, 2880, 4304, 2991}, Corner{0, 0, 6150, 4521}, Corner{0, 5760, 6150, 4521},
                            Corner{2880, 5760, 6150, 4521}, Corner{5760, 0, 6150, 4304}, Corner{5760, 2880, 6150, 4304},
                            Corner{2880, 2880, 6150, 4304}}) {
        SCOPED_TRACE(::testing::Message() << "corner " << c.x << "," << c.y << " on " << c.bottom);
        int found = 0;
        for (int e = 1; e < m.edgeNext; ++e)
            if (m.edges(7, e) % 1000 == 101 && m.edges(1, e) == ox + c.x && m.edges(2, e) == oy + c.y &&
                m.edges(6, e) == c.bottom) {
                ++found;
                EXPECT_EQ(m.edges(3, e), c.top);
            }
        EXPECT_GT(found, 0);
    }
    EXPECT_TRUE(errors.empty());
}

// The picture with the default sliders and the tile lines shown: the depth
// oracle finds the pass true to its faces, and floor 2's roof is seen whole
// from its front: the fascia lines (kind 1) along its two nearer eaves are
// kept over their whole length, and so are its hips down to those eaves;
// its walls' corner lines stop at the eaves.
TEST_F(PersUpperStorey, UpperRoofSeenWhole) {
    ViewSliders sl;
    std::string dump;
    GaiInsen(m, sl, false, nullptr, nullptr, &dump);
    EXPECT_TRUE(errors.empty());
    const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, "design/perspective/tests/fixtures/insen_upper_storey.txt", 10);
    EXPECT_GT(r[0], 1000);
    EXPECT_EQ(r[1], 0);  // no face in front of a kept point
    EXPECT_EQ(r[3], 0);  // a face in front of every lost point

    const PersView v = GaiView(sl, m.centreX, m.centreY, m.extent);
    auto covered = [&](const ProjectedPoint& a, const ProjectedPoint& b, int kind) { return Covered(m, a, b, kind); };
    // Floor 2's eaves at 2966 on its walls; its ridge-less hips meet at the
    // apex over (4320, 1440), 1440 x 0.4 = 576 above the eaves.
    struct Eave {
        int x1, y1, x2, y2;
    };
    std::vector<std::pair<double, Eave>> eaves;
    for (const Eave& e : {Eave{2880, 0, 5760, 0}, Eave{5760, 0, 5760, 2880}, Eave{5760, 2880, 2880, 2880},
                          Eave{2880, 2880, 2880, 0}}) {
        const ProjectedPoint mid = GaiFaceVertex(v, ox + (e.x1 + e.x2) / 2, oy + (e.y1 + e.y2) / 2, 2966);
        eaves.push_back({mid.depth, e});
    }
    std::sort(eaves.begin(), eaves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int k = 0; k < 2; ++k) {
        const Eave& e = eaves[k].second;
        SCOPED_TRACE(::testing::Message() << "eave " << e.x1 << "," << e.y1 << " - " << e.x2 << "," << e.y2);
        const ProjectedPoint a = GaiFaceVertex(v, ox + e.x1, oy + e.y1, 2966), b = GaiFaceVertex(v, ox + e.x2, oy + e.y2, 2966);
        EXPECT_GT(covered(a, b, 1), 0.98);
    }
    // The hips (kind 4) from the three corners of those eaves up to the
    // apex, and the corner lines (wall-end edges) there: none kept above the
    // eaves.
    const ProjectedPoint apex = GaiFaceVertex(v, ox + 4320, oy + 1440, 2966 - 576);
    for (int k = 0; k < 2; ++k)
        for (const auto& [cx, cy] : {std::pair{eaves[k].second.x1, eaves[k].second.y1}, {eaves[k].second.x2, eaves[k].second.y2}}) {
            SCOPED_TRACE(::testing::Message() << "corner " << cx << "," << cy);
            const ProjectedPoint corner = GaiFaceVertex(v, ox + cx, oy + cy, 2966);
            EXPECT_GT(covered(corner, apex, 4), 0.95);
            for (int e = 1; e < m.projNext; ++e)
                if (m.proj(7, e) % 1000 == 101 && m.proj(1, e) == corner.x && m.proj(4, e) == corner.x)
                    EXPECT_GE(std::min(m.proj(3, e), m.proj(6, e)), corner.z - 10) << "corner line above the eaves";
        }
}

// tools/projgen/houses/box_porch.txt: a two-storey box of 9.1 x 7.3 m
// (x 0 .. 4800, y 0 .. 3840 from the plan's corner, the entrance door at
// x 3360 .. 4320 of the south wall y 3840), its roofs entered as the user
// enters them: a one-step gable (切妻横分割) over floor 2's eaves range and a
// one-step hip over the porch in front of the door (x 2880 .. 4800,
// y 3840 .. 4800), whose north eave lies along the south wall.
class PersBoxPorch : public GeneratedHouseWithRoofs {
protected:
    void SetUp() override {
        Build(QStringLiteral("tools/projgen/houses/box_porch.txt"), QStringLiteral("BOXPO1"),
              {{2, 1, {0, 0}, {4800, 3840}}, {1, 0, {2880, 3840}, {4800, 4800}}});
    }
};

// The pictures the porch roof was seen wrong in, checked by the depth
// oracle: the default view, where the door's head line under the porch
// showed on the porch roof (it meets the outline of the porch's soffit next
// to a corner of it on a steep side); a low near view and a near view from
// turned 15 degrees further round, where a tile line of the porch roof's far slope showed
// through the near slope by its ridge (it passes by the near slope's eave
// corner and ends on the ridge). No kept point may have a face in front.
TEST_F(PersBoxPorch, PorchRoofSeenTrue) {
    struct View {
        ViewSliders sliders;
        const char* golden;
    };
    for (const View& v : {View{{45, 50, 50, 50}, "design/perspective/tests/fixtures/insen_box_porch_default.txt"},
                          View{{45, 50, 5, 10}, "design/perspective/tests/fixtures/insen_box_porch_low.txt"},
                          View{{60, 50, 20, 10}, "design/perspective/tests/fixtures/insen_box_porch_turned.txt"}}) {
        SeenTrue(v.sliders, v.golden, 1000);
    }
    EXPECT_TRUE(errors.empty());
}

// tools/projgen/houses/l_hand_windows.txt: the L-shaped house with its
// outline drawn first and four-pane windows placed on the walls afterwards,
// each window sharing one end with the wall it lies on: A on the north wall
// (y 0) from x 1440 to the wall's end at 2880, drawn the way the wall runs;
// B on the south wall under floor 2 (y 2880) from the wall's end at 2880 to
// x 4320, drawn against the wall. Hip roofs over the wing along x and over
// floor 2, a gable over the wing along y, entered as the user enters them.
class PersHandWindows : public GeneratedHouseWithRoofs {
protected:
    void SetUp() override {
        Build(QStringLiteral("tools/projgen/houses/l_hand_windows.txt"), QStringLiteral("LHWIN1"),
              {{1, -1, {0, 0}, {5760, 2880}}, {1, 2, {0, 2880}, {2880, 5760}}, {2, -1, {2880, 0}, {5760, 2880}}});
    }
    // The wall the window lies on (floor 1, its plan ends as drawn) and the
    // window's span along it.
    struct Window {
        const char* name;
        int x1, y1, x2, y2;  // the wall
        int from, to;        // the window, in x along the wall
    };
    static constexpr Window windows[2] = {{"A", 0, 0, 5760, 0, 1440, 2880}, {"B", 2880, 2880, 5760, 2880, 2880, 4320}};
    // How much of [from, to] the spans (along one line) cover.
    static double Covered(std::vector<std::pair<int, int>> spans, int from, int to) {
        std::sort(spans.begin(), spans.end());
        double reach = from, sum = 0;
        for (const auto& [a, b] : spans) {
            const double f = std::max<double>(a, reach), t = std::min<double>(b, to);
            if (t > f) sum += t - f;
            reach = std::max<double>(reach, b);
        }
        return sum;
    }
};

// The walls stand whole over the windows drawn on them, and the foundation
// band runs on under them: the floor-1 wall faces along each window's wall
// cover the window's span, and so do the foundation lines at the foundation
// top (500 mm: 6150 - 500 / 1820 x 960 = 5886) and at the ground (6150).
// Joining a window into its wall from their shared end cut the wall short
// there, which left a hole over the window (wall faces), or the band
// missing under it (foundation, a window drawn against its wall).
TEST_F(PersHandWindows, WallsAndFoundationWholeOverTheWindows) {
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        std::vector<std::pair<int, int>> faces, top, ground;
        for (int f = m.roofFaceNext; f < m.faceNext; ++f)
            if (m.faceVertices(f) == 4 && m.faces(3, f, 3) == 6150 && m.faces(2, f, 1) == oy + w.y1 &&
                m.faces(2, f, 2) == oy + w.y1)
                faces.push_back(std::minmax(m.faces(1, f, 1) - ox, m.faces(1, f, 2) - ox));
        for (int e = 1; e < m.edgeNext; ++e)
            if (m.edges(7, e) == 100 && m.edges(2, e) == oy + w.y1 && m.edges(5, e) == oy + w.y1 &&
                m.edges(3, e) == m.edges(6, e) && (m.edges(3, e) == 5886 || m.edges(3, e) == 6150))
                (m.edges(3, e) == 5886 ? top : ground).push_back(std::minmax(m.edges(1, e) - ox, m.edges(4, e) - ox));
        EXPECT_EQ(Covered(faces, w.from, w.to), w.to - w.from) << "wall faces";
        EXPECT_EQ(Covered(top, w.from, w.to), w.to - w.from) << "foundation top";
        EXPECT_EQ(Covered(ground, w.from, w.to), w.to - w.from) << "ground line";
    }
    EXPECT_TRUE(errors.empty());
}

// The pictures from behind (表示角 200 and 160, window A) and from the south
// (340, window B), checked by the depth oracle with each window's wall added
// as worked by hand from the plan (floor 1's wall from its top under the
// eaves, 4526, down to the ground): nothing kept may lie behind it, as the
// far side's foundation and corner lines did, seen through the hole over
// the window.
TEST_F(PersHandWindows, NothingSeenThroughTheWallsOverTheWindows) {
    struct View {
        ViewSliders sliders;
        int window;
        const char* golden;
    };
    for (const View& view : {View{{200, 50, 50, 50}, 0, "design/perspective/tests/fixtures/insen_hand_windows_200.txt"},
                             View{{160, 50, 50, 50}, 0, "design/perspective/tests/fixtures/insen_hand_windows_160.txt"},
                             View{{340, 50, 50, 50}, 1, "design/perspective/tests/fixtures/insen_hand_windows_340.txt"}}) {
        const Window& w = windows[view.window];
        SeenTrue(view.sliders, view.golden, 1000, [&](const PersView& v) {
            std::string wall = "F 999 4";
            for (const auto& [x, y, z] : {std::array{w.x1, w.y1, 4526}, std::array{w.x2, w.y2, 4526},
                                          std::array{w.x2, w.y2, 6150}, std::array{w.x1, w.y1, 6150}}) {
                const ProjectedPoint p = GaiFaceVertex(v, ox + x, oy + y, z);
                wall += " " + std::to_string(p.x) + " " + std::to_string(p.depth) + " " + std::to_string(p.z);
            }
            return wall + " 0 0 0 0\n";
        });
    }
    EXPECT_TRUE(errors.empty());
}

// The porch roof seen from below and from the north-east, where lines of it
// showed that the roof itself hides, and lines of its outline were lost. The
// porch roof (x 2880 .. 4800, y 3840 .. 4800) has its eaves at 4496 and its
// ridge at 4304 from (3360, 4320) to (4320, 4320); its soffits lie 40 under
// the eaves.
// - The low near view from the south-west: the soffits close the porch's
//   underside (they meet along the hips), so below the south eave's soffit
//   edge nothing of the roof, its trims or its tile lines is seen but the
//   east board's end at the house's corner, where the roof meets the wall;
//   there a tick of the east board's end and a piece of a tile line of the
//   east hip showed through the gap the soffits left along the hip.
// - Near views from the north-east (表示角 250): the eye lies below the plane
//   of the porch roof's south slope, so the slope is seen from underneath and
//   its tile lines are hidden by the roof. Its ridge and its south-east hip,
//   where it meets the slopes seen from above, are the roof's outline: the
//   ridge is seen from the hip's top to the house's corner, behind which it
//   goes on, the hip whole. A piece of a south-slope tile line lay on the
//   ridge's place and the ridge was lost, or the hip was lost and the east
//   slope's tile lines ended in the air.
// Both pictures are checked by the depth oracle as well.
TEST_F(PersBoxPorch, PorchRoofSeenFromBelowAndFromTheNorthEast) {
    {
        const ViewSliders low{45, 50, 5, 10};
        WorkModel work = m;
        std::string dump;
        GaiInsen(work, low, false, nullptr, nullptr, &dump);
        const PersView v = GaiView(low, work.centreX, work.centreY, work.extent);
        const ProjectedPoint sw = GaiFaceVertex(v, ox + 2880, oy + 4800, 4536),
                             se = GaiFaceVertex(v, ox + 4800, oy + 4800, 4536);
        ASSERT_LT(sw.x, se.x);
        // The porch roof's north line lies on the house's south wall, with the
        // house rising beyond it: a wall junction, where the roof stops. The
        // east eave's board ends there, at the house's corner, in sight under
        // the south soffit (the depth oracle finds nothing in front of it).
        const ProjectedPoint corner = GaiFaceVertex(v, ox + 4800, oy + 3840, 4496);
        const auto atCorner = [&](int h, int z) { return std::hypot(h - corner.x, z - corner.z) < 20; };
        int below = 0;
        for (int e = 1; e < work.projNext; ++e) {
            const int kind = work.proj(7, e) % 1000;
            if (kind != 1 && kind != 15) continue;
            if (kind == 1 && (atCorner(work.proj(1, e), work.proj(3, e)) || atCorner(work.proj(4, e), work.proj(6, e))))
                continue;
            for (int k = 0; k <= 4; ++k) {
                const double h = work.proj(1, e) + (work.proj(4, e) - work.proj(1, e)) * k / 4.0;
                const double z = work.proj(3, e) + (work.proj(6, e) - work.proj(3, e)) * k / 4.0;
                if (h <= sw.x || h >= se.x) continue;
                const double edge = sw.z + (se.z - sw.z) * (h - sw.x) / (se.x - sw.x);
                if (z > edge + 5) {
                    ++below;
                    ADD_FAILURE() << "kind " << kind << " at " << h << ", " << z << " below the soffit edge at " << edge;
                    break;
                }
            }
        }
        EXPECT_EQ(below, 0);
    }
    struct View {
        ViewSliders sliders;
        const char* golden;
    };
    for (const View& view : {View{{250, 50, 50, 20}, "design/perspective/tests/fixtures/insen_box_porch_north_east.txt"},
                             View{{250, 70, 49, 19}, "design/perspective/tests/fixtures/insen_box_porch_north_east_near.txt"}}) {
        SCOPED_TRACE(view.golden);
        const WorkModel work = SeenTrue(view.sliders, view.golden, 500);
        const PersView v = GaiView(view.sliders, work.centreX, work.centreY, work.extent);
        // The eye below the south slope's plane (it rises 0.4 to the north
        // from the eaves at y 4800).
        const double eyeZ = GroundZ - v.ez, rise = 0.4 * (oy + 4800 - v.ey);
        ASSERT_GT(eyeZ, 4496 - rise);
        // The south slope's tile lines: level in x from its ridge or hips
        // down to the eaves at y 4800.
        int tiles = 0;
        for (int e = 1; e < m.edgeNext; ++e) {
            if (m.edges(7, e) != 15 || m.edges(1, e) != m.edges(4, e) || m.edges(2, e) < oy + 4320 ||
                m.edges(5, e) < oy + 4320)
                continue;
            ++tiles;
            const ProjectedPoint a = GaiFaceVertex(v, m.edges(1, e), m.edges(2, e), m.edges(3, e));
            const ProjectedPoint b = GaiFaceVertex(v, m.edges(4, e), m.edges(5, e), m.edges(6, e));
            EXPECT_LT(Covered(work, a, b, 15), 0.02) << "tile line at x " << m.edges(1, e) - ox;
        }
        EXPECT_EQ(tiles, 15);
        // The ridge from the hip's top to where the house's south-east corner
        // line stands in front of it, and the south-east hip.
        const ProjectedPoint top = GaiFaceVertex(v, ox + 4320, oy + 4320, 4304),
                             west = GaiFaceVertex(v, ox + 3360, oy + 4320, 4304),
                             corner = GaiFaceVertex(v, ox + 4800, oy + 3840, 4304),
                             eaves = GaiFaceVertex(v, ox + 4800, oy + 4800, 4496);
        ASSERT_GT(corner.x, top.x);
        ASSERT_GT(west.x, corner.x);
        const double t = double(corner.x - top.x) / (west.x - top.x);
        ProjectedPoint behind = top;
        behind.x = corner.x;
        behind.z = static_cast<int16_t>(std::lround(top.z + (west.z - top.z) * t));
        EXPECT_GT(Covered(work, top, behind, 3), 0.95) << "ridge";
        EXPECT_GT(Covered(work, top, eaves, 4), 0.95) << "south-east hip";
    }
    EXPECT_TRUE(errors.empty());
}


// tools/projgen/houses/north_porch.txt: the two-storey box of box_porch.txt
// with its entrance door in the north wall, under a one-step hip over the
// porch three half-modules wide and one deep (x 2400 .. 3840, y -480 .. 0),
// entered with the palette's defaults: overhang 910 mm (T = 480, as deep as
// the whole roof), eaves at 4496, pitch 0.4, the ridge at 4400 from
// (2640, -240) to (3600, -240) where the four hips meet it.
class PersNorthPorch : public GeneratedHouseWithRoofs {
protected:
    void SetUp() override {
        Build(QStringLiteral("tools/projgen/houses/north_porch.txt"), QStringLiteral("NPORC1"),
              {{2, 1, {0, 0}, {4800, 3840}}, {1, 0, {2400, -480}, {3840, 0}}});
    }
};

// Whether the plan segments a-b and c-d cross each other inside both.
bool Cross(std::array<int, 2> a, std::array<int, 2> b, std::array<int, 2> c, std::array<int, 2> d) {
    auto side = [](std::array<int, 2> p, std::array<int, 2> q, std::array<int, 2> r) {
        const long long v = 1LL * (q[0] - p[0]) * (r[1] - p[1]) - 1LL * (q[1] - p[1]) * (r[0] - p[0]);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// The porch roof's soffits on a roof no deeper than its overhang. The two
// short eaves' soffits were bow-ties (both ends pulled back by T, past each
// other), and every soffit rose by the hips' rise over T, 192, above the
// ridge (4400) and the far eave (4496): their lines floated over the roof in
// the pictures. Now no trim point lies above the roof surface over it
// (worked by hand: 4496 - 0.4 x the distance to the nearest eave), no
// soffit crosses over itself, and the pictures the dashes showed in are true
// to their faces by the depth oracle.
TEST_F(PersNorthPorch, PorchSoffitsStayUnderTheRoof) {
    auto roofZ = [](int x, int y) { return 4496 - 0.4 * std::min({x - 2400, 3840 - x, y + 480, -y}); };
    auto onPorch = [&](int x, int y, int z) {
        return x - ox >= 2400 && x - ox <= 3840 && y - oy >= -480 && y - oy <= 0 && z > 4300 && z < 4600;
    };
    int points = 0;
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(7, e) != 1) continue;
        for (int k = 0; k < 2; ++k) {
            const int x = m.edges(1 + 3 * k, e), y = m.edges(2 + 3 * k, e), z = m.edges(3 + 3 * k, e);
            if (!onPorch(x, y, z)) continue;
            ++points;
            EXPECT_GE(z, roofZ(x - ox, y - oy)) << "trim line " << e << " above the roof at " << x - ox << "," << y - oy;
        }
    }
    int soffits = 0;
    double area = 0;
    for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
        const int n = m.faceVertices(f);
        if (n < 3 || !onPorch(m.faces(1, f, 1), m.faces(2, f, 1), m.faces(3, f, 1))) continue;
        std::vector<std::array<int, 2>> v;
        bool under = true;
        double a2 = 0;
        for (int k = 0; k < n; ++k) {
            v.push_back({m.faces(1, f, k + 1) - ox, m.faces(2, f, k + 1) - oy});
            under = under && m.faces(3, f, k + 1) >= roofZ(v[k][0], v[k][1]);
        }
        for (int k = 0; k < n; ++k) a2 += double(v[k][0]) * v[(k + 1) % n][1] - double(v[(k + 1) % n][0]) * v[k][1];
        // The boards and the gable faces stand upright: no plan area.
        if (std::abs(a2) / 2 < 100) continue;
        ++soffits;
        area += std::abs(a2) / 2;
        EXPECT_TRUE(under) << "soffit " << f << " above the roof";
        for (int i = 0; i < n; ++i)
            for (int j = i + 2; j < n; ++j)
                if ((j + 1) % n != i)
                    EXPECT_FALSE(Cross(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) << "soffit " << f << " crosses itself";
    }
    // The porch is open: the whole porch roof in plan, 1440 x 480, is
    // soffit, under each of its four faces (the south one down to the
    // house's north wall, where its line lies), each once.
    EXPECT_EQ(soffits, 4);
    EXPECT_NEAR(area, 1440.0 * 480, 1440);
    EXPECT_GT(points, 20);
    struct View {
        ViewSliders sliders;
        const char* golden;
    };
    for (const View& v : {View{{160, 50, 50, 50}, "design/perspective/tests/fixtures/insen_north_porch_160.txt"},
                          View{{200, 50, 50, 50}, "design/perspective/tests/fixtures/insen_north_porch_200.txt"},
                          View{{225, 85, 4, 10}, "design/perspective/tests/fixtures/insen_north_porch_225_low.txt"},
                          View{{250, 50, 50, 50}, "design/perspective/tests/fixtures/insen_north_porch_250.txt"},
                          View{{250, 50, 50, 20}, "design/perspective/tests/fixtures/insen_north_porch_250_near.txt"}})
        SeenTrue(v.sliders, v.golden, 1000);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

// tools/projgen/houses/hip_over_eaves.txt: a two-storey box of 10 x 9
// half-modules (x 0 .. 4800, y 0 .. 4320), under a one-step hip (寄せ棟)
// on floor 2 dragged over the eaves outline, a half module beyond the walls
// on every side ((-480, -480) - (5280, 4800)), pitch 5 寸, eaves 6000 mm
// over the foundation: so the roof has its 910 mm overhang beyond the eaves
// outline too, and its soffit and fascia faces.
class PersHipOverEaves : public GeneratedHouseWithRoofs {
protected:
    void SetUp() override {
        Build(QStringLiteral("tools/projgen/houses/hip_over_eaves.txt"), QStringLiteral("HIPEV1"),
              {{2, 0, {-480, -480}, {5280, 4800}, "5"}});
    }
};

// Seen at the default sliders (表示角 45, the others 50) and from the other
// quarters, with the tile lines shown: the depth oracle finds no kept point
// with a face in front and no lost point without one, a tile line on its own
// roof face included (its own face cannot hide it). And the south face's
// tile lines (the face nearest the eye at 45) are kept as the wireframe
// has them: every tile line handed to the pass keeps a piece.
TEST_F(PersHipOverEaves, TileLinesOfEveryFaceSeenAfterHiddenLineRemoval) {
    struct View {
        ViewSliders sliders;
        const char* golden;
    };
    for (const View& v : {View{{45, 50, 50, 50}, "design/perspective/tests/fixtures/insen_hip_over_eaves_45.txt"},
                          View{{135, 50, 50, 50}, "design/perspective/tests/fixtures/insen_hip_over_eaves_135.txt"},
                          View{{225, 50, 50, 50}, "design/perspective/tests/fixtures/insen_hip_over_eaves_225.txt"},
                          View{{315, 50, 50, 50}, "design/perspective/tests/fixtures/insen_hip_over_eaves_315.txt"}}) {
        SCOPED_TRACE(v.golden);
        WorkModel work = SeenTrue(v.sliders, v.golden, 1000);
        // The tile lines of the roof faces seen from above, before and after.
        std::vector<std::array<int16_t, 6>> handed, kept;
        for (int e = 1; e < work.projNext; ++e)
            if (work.proj(7, e) % 1000 == 15)
                kept.push_back({work.proj(1, e), work.proj(2, e), work.proj(3, e), work.proj(4, e), work.proj(5, e),
                                work.proj(6, e)});
        WorkModel wire = m;
        GaiProj(wire, v.sliders, nullptr, true);
        for (int e = 1; e < wire.projNext; ++e)
            if (wire.proj(7, e) % 1000 == 15)
                handed.push_back({wire.proj(1, e), wire.proj(2, e), wire.proj(3, e), wire.proj(4, e),
                                  wire.proj(5, e), wire.proj(6, e)});
        ASSERT_GT(handed.size(), 40u);
        if (v.sliders.angle != 45) continue;
        // At 45 nothing stands in front of the south and east faces.
        int lost = 0;
        for (const auto& t : handed) {
            const bool any = std::any_of(kept.begin(), kept.end(), [&](const auto& k) {
                auto on = [&](int h, int z) {
                    const double dx = t[3] - t[0], dz = t[5] - t[2];
                    return std::abs((h - t[0]) * dz - (z - t[2]) * dx) / std::hypot(dx, dz) < 3 &&
                           std::min(t[0], t[3]) - 3 <= h && h <= std::max(t[0], t[3]) + 3;
                };
                return on(k[0], k[2]) && on(k[3], k[5]);
            });
            lost += !any;
        }
        EXPECT_LE(lost, 0) << "tile lines lost of " << handed.size();
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

// tools/projgen/houses/porch_post.txt: box_porch.txt's box with a plain
// post standing free at the porch's outer corner (2880, 4800), its roofs
// entered as the user enters them: a one-step gable over floor 2 and a
// one-step hip over the porch dragged from the south wall's corner (4800,
// 3840) to the post, so the post stands under the hip's eave corner.
class PersPorchPost : public GeneratedHouseWithRoofs {
protected:
    void SetUp() override {
        Build(QStringLiteral("tools/projgen/houses/porch_post.txt"), QStringLiteral("PPOST1"),
              {{2, 1, {0, 0}, {4800, 3840}}, {1, 0, {2880, 3840}, {4800, 4800}}});
    }
};

// The post's four corner lines (half a 105 mm wall apart: 28 units each
// way) stop under the porch roof's eave corner above the post's centre,
// 25 under the roof there, as a corner line under a roof does: not at floor
// 1's top (4304), above the eaves, where the three corners outside the
// roof's outline were left.
TEST_F(PersPorchPost, PostUnderTheEaveCornerStopsUnderTheEave) {
    const int cx = ox + 2880, cy = oy + 4800;
    // The roof over the post's centre: its lowest face there.
    double eave = -1;
    for (int f = 1; f < m.roofFaceNext; ++f)
        for (int k = 1; k <= m.faceVertices(f); ++k)
            if (m.faces(1, f, k) == cx && m.faces(2, f, k) == cy) eave = std::max<double>(eave, m.faces(3, f, k));
    ASSERT_GT(eave, 4304 + 100) << "the porch roof's eave corner lies well under floor 1's top";
    std::vector<int> tops;
    for (int e = 1; e < m.edgeNext; ++e) {
        if (m.edges(7, e) % 1000 != 101) continue;
        const int x = m.edges(1, e), y = m.edges(2, e);
        if (std::abs(x - cx) != 28 || std::abs(y - cy) != 28) continue;
        tops.push_back(m.edges(3, e));
        EXPECT_EQ(m.edges(6, e), GroundZ);
    }
    ASSERT_EQ(tops.size(), 4u);
    // One height, the roof plane's over the centre + 25 (the plane through
    // the face's rounded corners passes within a few units of its vertex).
    for (const int t : tops) {
        EXPECT_EQ(t, tops[0]);
        EXPECT_NEAR(t, eave + 25, 15);
    }
    // The post's two diagonal faces (what hides the lines behind it) stop
    // there too: no corner of them above the eave.
    int faces = 0;
    for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
        bool post = m.faceVertices(f) == 4;
        for (int k = 1; k <= m.faceVertices(f) && post; ++k)
            post = std::abs(m.faces(1, f, k) - cx) <= 28 && std::abs(m.faces(2, f, k) - cy) <= 28;
        // (Not the post's own point, a face without breadth.)
        if (!post || (m.faces(1, f, 1) == m.faces(1, f, 2) && m.faces(2, f, 1) == m.faces(2, f, 2))) continue;
        ++faces;
        for (int k = 1; k <= 4; ++k) EXPECT_GE(m.faces(3, f, k), eave - 15) << "face " << f << " corner " << k;
    }
    EXPECT_EQ(faces, 2);
    // Seen from the south-east and from the south-west, checked by the
    // depth oracle.
    SeenTrue({45, 50, 50, 50}, "design/perspective/tests/fixtures/insen_porch_post_45.txt", 1000);
    SeenTrue({315, 50, 50, 50}, "design/perspective/tests/fixtures/insen_porch_post_315.txt", 1000);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

// The gable walls of box_porch.txt's floor 2 (x 0 and x 4800, y 0 .. 3840)
// under the one-step gable over the wall box, its ridge along x at y 1920:
// each wall face reaches up under the roof at the ridge (a corner 30 under
// the roof there, well above the eaves ends) instead of stopping at its
// ends' height, which left the gable's triangle open and the roof's far
// lines seen through it. Its other corners stay as they were: the two tops
// at the eaves ends and the two feet.
TEST_F(PersBoxPorch, GableWallsReachUpUnderTheRidge) {
    for (const int x : {ox, ox + 4800}) {
        SCOPED_TRACE(x - ox);
        int face = 0;
        for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
            const int n = m.faceVertices(f);
            if (n < 4 || m.faces(1, f, 1) != x || m.faces(1, f, n) != x || m.faces(3, f, 1) > 3600) continue;
            bool all = true;
            for (int k = 1; k <= n; ++k) all = all && m.faces(1, f, k) == x;
            if (all) face = f;
        }
        ASSERT_NE(face, 0);
        ASSERT_EQ(m.faceVertices(face), 5);
        const int eaves = m.faces(3, face, 1);
        EXPECT_EQ(m.faces(2, face, 2), oy + 1920);
        EXPECT_EQ(m.faces(3, face, 3), eaves);
        EXPECT_LT(m.faces(3, face, 2), eaves - 300) << "the corner under the ridge";
        // The roof over the ridge point, 30 above the corner.
        const FaceHit h = GaiFaceHit(m, 1, x, oy + 1920, 0, 0, eaves, eaves);
        ASSERT_GT(h.hits1, 0);
        EXPECT_NEAR(m.faces(3, face, 2), h.z1 + 30, 1);
    }
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

// Random house 85 tiled: at 2 x 2 and at 4 x 4 the model's tables hold the
// house whole; tiled 4 across and 5 down they are full, and the edges and
// faces left out are counted and named in one message.
TEST(PersModelFull, EdgesAndFacesPastTheTablesAreCountedAndTold) {
    struct Case {
        int across, down;
        bool full;
    };
    for (const Case c : {Case{2, 2, false}, Case{4, 4, false}, Case{4, 5, true}}) {
        SCOPED_TRACE(::testing::Message() << c.across << " x " << c.down);
        testing_support::TempProgramFolder pf;
        const projgen::House house = projgen::TileHouse(
            projgen::ParseHouse(projgen::MakeRandomHouse(85).description), c.across, c.down);
        projgen::WriteHouse(house, pf.dataPath());
        design::testing::OpenProject(pf.dataPath(), house.code);
        WorkModel m;
        GaiModel(m);
        ASSERT_TRUE(m.built);
        GaiProjectionTables(m);
        GaiFaceSet(m, m.roofFaceNext);
        GaiWallPrep(m, ProjectSettings, ModuleSize);
        platform::ScriptedMsgBoxes boxes;
        ReportModelFull(m);
        if (!c.full) {
            EXPECT_EQ(m.droppedEdges + m.droppedFaces, 0);
            if (c.across == 4) EXPECT_GT(m.edgeNext, 3000) << "more than the tables held before";
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        EXPECT_EQ(m.edgeNext, ModelEdgeCapacity + 1);
        EXPECT_GT(m.droppedEdges, 500);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("線 %1 本、面 %2 枚を描けませんでした")
                                                       .arg(m.droppedEdges)
                                                       .arg(m.droppedFaces)));
    }
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

// Random house 85 tiled 4 x 4 seen from close by (distance slider 1) at
// 135 degrees: four faces of the whole model have a vertex projected past 16
// bits (two of the model the full tables left before). They take no
// part in the hidden lines and are counted for the message.
TEST(PersModelFull, FacesProjectedPast16BitsAreCounted) {
    const projgen::House house = projgen::TileHouse(projgen::ParseHouse(projgen::MakeRandomHouse(85).description), 4, 4);
    testing_support::TempProgramFolder pf;
    projgen::WriteHouse(house, pf.dataPath());
    design::testing::OpenProject(pf.dataPath(), house.code);
    WorkModel m;
    GaiModel(m);
    GaiProjectionTables(m);
    GaiFaceSet(m, m.roofFaceNext);
    GaiWallPrep(m, ProjectSettings, ModuleSize);
    ViewSliders sl;
    sl.angle = 135;
    sl.distance = 1;
    m.unprojectedFaces = -1;
    GaiInsen(m, sl, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(m.unprojectedFaces, 4);
    sl.distance = 50;
    GaiInsen(m, sl, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(m.unprojectedFaces, 0);
}

}  // namespace
}  // namespace design::pers
