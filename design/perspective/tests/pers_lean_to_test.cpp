// A lean-to made with 軒基準 against an upper storey, in the exterior
// perspective and the elevations: tools/projgen/houses/lean_to_annex.txt, a
// two-storey block (x 0 .. 4800, y 0 .. 3840 from the plan's corner) with a
// one-storey annex along its east side (x 4800 .. 6720), floor 2's eaves at
// 5800 mm, a one-step hip over floor 2 and a lean-to over the annex entered
// by the four corners of the annex's walls, then its eave: its high edge runs
// along floor 2's east wall at z 3728, 901 below floor 2's top (2827), its
// eave at 4496. Floor 2's walls and corner lines stand under floor 2's own
// roof (the hip's eave at 3019): the lean-to only runs up against them. Its
// corners at the ends of the high edge are lines from the hip down to the
// lean-to, none below it, where floor 2's south and north walls go on flush
// with the annex's. LEANTO_PICTURES=<folder> saves the pictures as PNG.
#include "design/testing/turned_listing.h"
#include "design/perspective/pers_insen.h"
#include "shared/hidden_line/tests/depth_oracle.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/drawing_window/zoom.h"
#include "design/elevation/ritu.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/roof/roof_tools.h"
#include "design/roof/yane_input.h"
#include "design/state.h"
#include "design/testing/picks.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "tools/projgen/house_gen.h"
#include "design/testing/open_project.h"
#include "design/perspective/tests/hidden_line_model.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace design::pers {
namespace {

// The house with its roofs entered as a user enters them: the hip over floor
// 2's walls from the roof palette's one-step input, then on floor 1 the
// face pick (tool 3, style 6) round the lean-to's four corners (canvas
// units, a tenth of the plan's) and the click on its eave; then the exterior
// model built up to the wall preparation. The lean-to's corners are the
// annex's wall corners, its eave on the annex's east wall (x 6720), or, with
// `overhang`, 910 mm (480) out on the three free sides: its high edge runs on
// past floor 2's corners and it lies 192 higher (its high edge at 3536).
class LeanToAnnex : public ::testing::Test {
protected:
    void SetUp() override { Build(false); }
    // split: floor 1's south and north walls stored in two pieces each,
    // meeting under floor 2's corners, as a plan save splits a wall where
    // another meets it.
    void Build(bool overhang, bool split = false) {
        QByteArray text =
            testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/lean_to_annex.txt")));
        if (split) {
            text.replace("wall 0 0 6720 0\n", "wall 0 0 4800 0\nwall 4800 0 6720 0\n");
            text.replace("wall 6720 3840 0 3840\n", "wall 6720 3840 4800 3840\nwall 4800 3840 0 3840\n");
        }
        const QString source = tp.file(QStringLiteral("house.txt"));
        testing_support::WriteAll(source, text);
        projgen::GenerateProject(source, tp.dataPath());
        design::testing::OpenProject(tp.dataPath(), QStringLiteral("LEANT2"));
        base::SetReporter([&](int n) {
            errors.push_back(n);
            return base::TrapAnswer::Leave;
        });
        platform::ScriptedMsgBoxes boxes;
        EditMode = 4;
        YaneWkInit();
        const int ox = projgen::HandLatticeX, oy = projgen::HandLatticeY;
        CurrentFloor = 2;
        LinesAddedFlag = 0;
        OneStepRoofInput({ox, oy}, {ox + 4800, oy + 3840}, RoofValues(ReadRoofPalette(), 9), nullptr);
        ASSERT_EQ(LinesAddedFlag, 1);
        YaneSeiri();
        CurrentFloor = 1;
        const float cx = ox / 10.f, cy = oy / 10.f, out = overhang ? 48 : 0;
        const float west = cx + 480, east = cx + 672 + out, north = cy - out, south = cy + 384 + out;
        PickState.pickStep = static_cast<int16_t>(
            testing::SetPicks(3, 6, {{west, north}, {east, north}, {east, south}, {west, south}, {west, north}}));
        YaneInput();
        EXPECT_EQ(PickState.pickStyle, 7);
        CursorPos.x = east;
        CursorPos.y = cy + 192;
        YaneInput();
        YaneSeiri();
        EXPECT_TRUE(boxes.shown().isEmpty());
        m = WorkModel{};
        ASSERT_TRUE(PrepareForHiddenLines(m));
    }
    // Floor 2's corner lines: the west ones from the hip (3019 + 25) down to
    // floor 1's top (4304), the east ones at the ends of the high edge from
    // the hip down to the lean-to at `leanTo`; and floor 2's wall faces level
    // under the hip (3019 + 30) from end to end.
    void CheckUpperStorey(int leanTo) const {
        const int x0 = projgen::HandLatticeX, y0 = projgen::HandLatticeY;
        struct Corner {
            int x, y, top, bottom;
        };
        for (const Corner& c : {Corner{0, 0, 3044, 4304}, Corner{0, 3840, 3044, 4304}, Corner{4800, 0, 3044, leanTo},
                                Corner{4800, 3840, 3044, leanTo}}) {
            SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
            int found = 0;
            for (int e = 1; e < m.edgeNext; ++e) {
                if (m.edges(7, e) % 1000 != 101 || m.edges(1, e) != x0 + c.x || m.edges(2, e) != y0 + c.y) continue;
                const int top = std::min(m.edges(3, e), m.edges(6, e)), bottom = std::max(m.edges(3, e), m.edges(6, e));
                if (bottom <= 3100) continue;  // not floor 2's
                if (top > 4200) continue;      // floor 1's
                ++found;
                EXPECT_NEAR(top, c.top, 2);
                EXPECT_NEAR(bottom, c.bottom, 2);
            }
            EXPECT_GE(found, 1);
        }
        int walls = 0;
        for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
            if (m.faceVertices(f) != 4) continue;
            const int top1 = m.faces(3, f, 1), top2 = m.faces(3, f, 2);
            if (top1 > 3400 || top2 > 3400 || m.faces(3, f, 3) < 4000) continue;  // floor 2's storey
            ++walls;
            EXPECT_NEAR(top1, 3049, 2) << "wall face " << f;
            EXPECT_NEAR(top2, 3049, 2) << "wall face " << f;
        }
        EXPECT_EQ(walls, 4);
    }
    void TearDown() override { base::SetReporter({}); }
    testing_support::TempProgramFolder tp;
    std::vector<int> errors;
    WorkModel m;
};

TEST_F(LeanToAnnex, PerspectiveCornersStandOnTheLeanToUnderTheirOwnRoof) {
    CheckUpperStorey(3728);
    // The pictures at the corner views and one along the lean-to, true to
    // their faces by the depth oracle.
    struct View {
        ViewSliders sliders;
        const char* golden;
    };
    for (const View& v : {View{{45, 50, 50, 50}, "design/perspective/tests/fixtures/insen_lean_to_45.txt"},
                          View{{135, 50, 50, 50}, "design/perspective/tests/fixtures/insen_lean_to_135.txt"},
                          View{{100, 50, 50, 50}, "design/perspective/tests/fixtures/insen_lean_to_100.txt"}}) {
        SCOPED_TRACE(v.golden);
        WorkModel work = m;
        std::string dump;
        GaiInsen(work, v.sliders, false, nullptr, nullptr, &dump);
        const auto r = shared::hidden_line::testing_oracle::CheckDump(dump, v.golden, 10);
        EXPECT_GT(r[0], 500);
        EXPECT_EQ(r[1], 0);  // no face in front of a kept point
        EXPECT_EQ(r[3], 0);  // a face in front of every lost point
        if (const char* out = std::getenv("LEANTO_PICTURES")) {
            WorkModel shown = m;
            platform::Canvas canvas(1200, 800);
            const CanvasBox& box = PictureLimits;
            canvas.Scale(box.left, box.top, box.right, box.bottom);
            GaiInsen(shown, v.sliders, false, &canvas);
            canvas.image().save(QStringLiteral("%1/lean_to_%2.png").arg(QString::fromUtf8(out)).arg(v.sliders.angle));
        }
    }
    EXPECT_TRUE(errors.empty());
}

// The same with the lean-to's corners 910 mm out: its high edge runs on past
// floor 2's corners, which stand on it all the same.
TEST_F(LeanToAnnex, PerspectiveCornersStandOnALeanToRunOnPastThem) {
    ASSERT_NO_FATAL_FAILURE(Build(true));
    CheckUpperStorey(3536);
    EXPECT_TRUE(errors.empty());
}

// The same with floor 1's south and north walls stored in two pieces each,
// meeting under floor 2's corners.
TEST_F(LeanToAnnex, PerspectiveCornersStandOnTheLeanToOverWallsSplitUnderThem) {
    ASSERT_NO_FATAL_FAILURE(Build(false, true));
    CheckUpperStorey(3728);
    EXPECT_TRUE(errors.empty());
}

// The elevations: the south face (1) and the north face (3) draw floor 2's
// corner at the lean-to's end from floor 2's roof (3019) down to the lean-to
// (3728), not on down the wall to floor 1's top (4304), where floor 2's wall
// and the annex's go on flush; its other corner goes down to floor 1's top.
// The same with floor 1's south and north walls in two pieces each.
// Upright lines of floor 2's storey: from its roof down past 3100.
TEST_F(LeanToAnnex, ElevationCornersStopOnTheLeanTo) {
    namespace el = design::elevation;
    int failed = 0;
    base::Trap trap([&failed](int) {
        ++failed;
        return base::TrapAnswer::Ignore;
    });
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "floor 1's walls split" : "floor 1's walls whole");
        if (split) ASSERT_NO_FATAL_FAILURE(Build(false, true));
        el::StageData data;
        ASSERT_TRUE(el::StageFromDesign(data, 2, trap));
        const el::BuiltFaces built = el::BuildFaces(data, &trap);
        EXPECT_EQ(failed, 0);
        for (const int f : {1, 3}) {
            SCOPED_TRACE(f);
            const el::FaceOutput& face = built.faces[f];
            std::vector<std::pair<int, int>> corners;  // h, bottom
            for (int i = 1; i < face.next; ++i) {
                const auto& e = face.elements[i];
                if (e[4] != 1 || e[0] != e[2]) continue;
                const int top = std::min(e[1], e[3]), bottom = std::max(e[1], e[3]);
                if (top < 3100 && bottom > 3100) corners.push_back({e[0], bottom});
            }
            std::sort(corners.begin(), corners.end());
            ASSERT_EQ(corners.size(), 2u);
            EXPECT_EQ(std::abs(corners[1].first - corners[0].first), 4800);
            // South: the lean-to's end on the right (east), north on the left.
            const auto& atLeanTo = f == 1 ? corners[1] : corners[0];
            const auto& far = f == 1 ? corners[0] : corners[1];
            EXPECT_NEAR(atLeanTo.second, 3728, 2);
            EXPECT_NEAR(far.second, 4304, 2);
            if (const char* out = std::getenv("LEANTO_PICTURES")) {
                QImage img(1000, 500, QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter paint(&img);
                for (int i = 1; i < face.next; ++i) {
                    const auto& e = face.elements[i];
                    paint.drawLine(QPointF((e[0] - 1500) / 9.0, (e[1] - 1800) / 9.0),
                                   QPointF((e[2] - 1500) / 9.0, (e[3] - 1800) / 9.0));
                }
                paint.end();
                img.save(QStringLiteral("%1/elevation_%2%3.png")
                             .arg(QString::fromUtf8(out))
                             .arg(f)
                             .arg(split ? "_split" : ""));
            }
        }
    }
}

}  // namespace
}  // namespace design::pers

namespace design::pers {
namespace {

// design/elevation/tests/fixtures/lean_to_porch_post.txt turned `turns`
// quarters round ((x, y) to (4320 - y, x) each).
QByteArray TurnedListing(const QByteArray& text, int turns) { return design::testing::TurnedListing(text, turns, 4320); }

// The open porch under a lean-to whose verges lie 480 outside the house's
// side walls and store no overhang of their own (the lean-to entered by its
// corners), in the exterior perspective, the house turned to face each of
// the four directions. No face stands under the lean-to's verges, where no
// wall does: every gable triangle the trims make stands on a wall of the
// plan (the gable's over floor 2's side walls). Seen from either side of the
// porch after hidden lines, the post nearer the eye stands behind the verge
// board and shows above the eave's height, where the face under the verge,
// stood at the verge itself, hid it from the eave's height up.
TEST(PersLeanToPorch, PorchPostUnderALeanTosVergeShowsUpToTheVergeBoard) {
    const QByteArray text = testing_support::ReadAll(
        testing_support::SourceFile(QStringLiteral("design/elevation/tests/fixtures/lean_to_porch_post.txt")));
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        testing_support::TempProgramFolder tp;
        const QString source = tp.file(QStringLiteral("house.txt"));
        testing_support::WriteAll(source, TurnedListing(text, turns));
        projgen::GenerateProject(source, tp.dataPath());
        design::testing::OpenProject(tp.dataPath(), QStringLiteral("LEANPP"));
        WorkModel m;
        ASSERT_TRUE(PrepareForHiddenLines(m));
        // The walls of floors 1 and 2.
        struct Wall {
            int x1, y1, x2, y2;
        };
        std::vector<Wall> walls;
        for (int f = 1; f <= 2; ++f)
            for (int e = 1; e < PlanElementNext(1, f); ++e)
                if (PlanElementTable(5, f, e) % 100 == 1)
                    walls.push_back({PlanElementTable(1, f, e), PlanElementTable(2, f, e), PlanElementTable(3, f, e),
                                     PlanElementTable(4, f, e)});
        auto onWall = [&](int x, int y) {
            for (const Wall& w : walls)
                if (std::abs(double(x - w.x1) * (w.y2 - w.y1) - double(y - w.y1) * (w.x2 - w.x1)) <=
                        2 * std::hypot(w.x2 - w.x1, w.y2 - w.y1) &&
                    x >= std::min(w.x1, w.x2) - 2 && x <= std::max(w.x1, w.x2) + 2 && y >= std::min(w.y1, w.y2) - 2 &&
                    y <= std::max(w.y1, w.y2) + 2)
                    return true;
            return false;
        };
        int triangles = 0;
        for (int f = m.roofFaceNext; f < m.faceNext; ++f) {
            if (m.faceVertices(f) != 3) continue;
            ++triangles;
            for (int k = 1; k <= 3; ++k)
                EXPECT_TRUE(onWall(m.faces(1, f, k), m.faces(2, f, k)))
                    << "a face under a verge off the walls, at " << m.faces(1, f, k) << "," << m.faces(2, f, k);
        }
        EXPECT_EQ(triangles, 4) << "the gable's four";
        // The lean-to's eave: the floor-1 eave record's height.
        int eave = 0;
        for (int r = 1; r < RoofPlanNext(1, 1, 1); ++r)
            if (RoofPlanData.lines(1, 7, r) % 100 == 1 && RoofPlanData.lines(1, 8, r) % 10 == 1)
                eave = RoofPlanData.lines(1, 3, r);
        ASSERT_NE(eave, 0);
        // The posts' corner edges, by the post's centre.
        std::map<std::pair<int, int>, std::vector<int>> posts;
        for (const auto& c : m.columnCorners) posts[{c.x, c.y}].push_back(c.edge);
        ASSERT_EQ(posts.size(), 2u);
        const std::pair<int, int> ends[2] = {posts.begin()->first, posts.rbegin()->first};
        // Out of the house: from the house's centre to the porch, square to
        // the line of the posts.
        const double ax = ends[1].first - ends[0].first, ay = ends[1].second - ends[0].second;
        const double al = std::hypot(ax, ay);
        double ox = -ay / al, oy = ax / al;
        if ((ends[0].first - m.centreX) * ox + (ends[0].second - m.centreY) * oy < 0) ox = -ox, oy = -oy;
        for (const int side : {0, 1}) {
            SCOPED_TRACE(side);
            const std::pair<int, int> near = ends[side], far = ends[1 - side];
            // The eye 10 degrees out of the porch's side beyond the near post,
            // at a standing man's height (height slider 10).
            const double sx = (near.first - far.first) / al, sy = (near.second - far.second) / al;
            const double k = std::cos(10 * 3.14159265 / 180), q = std::sin(10 * 3.14159265 / 180);
            const double dx = k * sx + q * ox, dy = k * sy + q * oy;
            int angle = int(std::lround(std::atan2(dy, dx) * 180 / 3.14159265)) - 90;
            angle = ((angle % 360) + 360) % 360;
            if (angle == 0) angle = 360;
            const ViewSliders view{angle, 50, 10, 50};
            WorkModel work = m;
            GaiInsen(work, view, false, nullptr);
            const PersView v = GaiView(view, m.centreX, m.centreY, m.extent);
            // How much of each corner line of the near post between the eave's
            // height (0) and its top (1) the kept pieces cover; the most of
            // them.
            double most = -1;
            for (const int e : posts[near]) {
                const int x = m.edges(1, e), y = m.edges(2, e);
                const int top = std::min(m.edges(3, e), m.edges(6, e)), foot = std::max(m.edges(3, e), m.edges(6, e));
                ASSERT_LT(top, eave) << "the post stops under the eave";
                const ProjectedPoint pt = GaiFaceVertex(v, x, y, top), pe = GaiFaceVertex(v, x, y, eave),
                                     pb = GaiFaceVertex(v, x, y, foot);
                const double lx = pt.x - pb.x, lz = pt.z - pb.z, ll = std::hypot(lx, lz);
                const double ux = pt.x - pe.x, uz = pt.z - pe.z, u2 = ux * ux + uz * uz;
                if (ll < 1 || u2 < 1) continue;
                std::vector<std::pair<double, double>> spans;
                for (int i = 1; i < work.projNext; ++i) {
                    if (work.proj(7, i) == 0) continue;
                    bool along = true;
                    double t[2];
                    for (const int o : {0, 3}) {
                        const double px = work.proj(1 + o, i) - pb.x, pz = work.proj(3 + o, i) - pb.z;
                        along = along && std::abs(px * lz - pz * lx) / ll <= 2;
                        t[o / 3] = ((work.proj(1 + o, i) - pe.x) * ux + (work.proj(3 + o, i) - pe.z) * uz) / u2;
                    }
                    if (along) spans.push_back({std::clamp(std::min(t[0], t[1]), 0.0, 1.0), std::clamp(std::max(t[0], t[1]), 0.0, 1.0)});
                }
                std::sort(spans.begin(), spans.end());
                double covered = 0, reach = 0;
                for (const auto& [a, b] : spans) {
                    if (b > reach) covered += b - std::max(a, reach), reach = b;
                }
                most = std::max(most, covered);
            }
            // Up to the verge board's foot: some three fifths of the way (a
            // fifth only where the face stood at the verge).
            EXPECT_GT(most, 0.45) << "the near post hidden above the eave's height, angle " << angle;
        }
    }
}

}  // namespace
}  // namespace design::pers
