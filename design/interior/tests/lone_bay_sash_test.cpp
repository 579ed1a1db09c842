// A bay sash (出窓２枚戸, kind 302) placed alone on a wall drawn through it,
// with nothing of a bay window joined to it, in the interior perspective
// and the bird's-eye model: built as the sliding window it is, edge for
// edge the model of the same house with the sash stored as an ordinary
// sliding window (kind 2). A bay window built as a group stays a bay window.
#include "design/birdseye/tyo_model.h"
#include "design/interior/nai_model.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "design/testing/open_project.h"
#include "base/testing/test_support.h"
#include "platform/canvas.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace design::interior {
namespace {

using Edges = std::vector<std::array<int, 6>>;

// The interior model's edges seen from (ex, ey) towards (tx, ty), sorted.
Edges InteriorEdges(int16_t ex, int16_t ey, int16_t tx, int16_t ty) {
    NaiWork m;
    m.view[1] = ex, m.view[2] = ey, m.view[3] = 5325, m.view[4] = tx, m.view[5] = ty, m.view[7] = 30;
    const tyo::FloorInput in = tyo::CurrentFloorInput();
    platform::Canvas c;
    NaiBuilder b(m, in, nullptr);
    EXPECT_TRUE(b.Build(c)) << "no room found from the eye";
    Edges out;
    for (int i = 0; i < m.edgeNext - 1; ++i)
        out.push_back({m.edges[i][0], m.edges[i][1], m.edges[i][2], m.edges[i][3], m.edges[i][4], m.edges[i][5]});
    std::sort(out.begin(), out.end());
    return out;
}

// The bird's-eye model's edges of the current floor, sorted.
Edges BirdsEyeEdges() {
    tyo::TyoWork m;
    EXPECT_TRUE(tyo::BuildModel(m, tyo::CurrentFloorInput()));
    Edges out;
    for (int i = 1; i < m.edgeNext; ++i)
        out.push_back({m.edges(1, i), m.edges(2, i), m.edges(3, i), m.edges(4, i), m.edges(5, i), m.edges(6, i)});
    std::sort(out.begin(), out.end());
    return out;
}

// Each model with the plan as entered and with the elements `plain` stored
// as their kinds (field 5 mod 100).
template <typename Model>
std::pair<Edges, Edges> EnteredAndPlain(const std::vector<int>& plain, Model model) {
    const Edges entered = model();
    std::vector<int16_t> kept;
    for (int e : plain) kept.push_back(PlanElementTable(5, 1, e)), PlanElementTable(5, 1, e) = int16_t(PlanElementTable(5, 1, e) % 100);
    const Edges asKind = model();
    for (size_t k = 0; k < plain.size(); ++k) PlanElementTable(5, 1, plain[k]) = kept[k];
    return {entered, asKind};
}

// The floor-1 elements with the bay mark (hundreds digit 3).
std::vector<int> BayElements() {
    std::vector<int> out;
    for (int e = 1; e < PlanElementNext(1, 1); ++e)
        if ((PlanElementTable(5, 1, e) / 100) % 10 == 3) out.push_back(e);
    return out;
}

struct Case {
    const char* what;
    const char* source;  // a projgen listing, or a project folder
    const char* code;
    std::array<int16_t, 4> view;  // eye and target for the interior view
    bool group;                   // a bay window built as a group
};

TEST(LoneBaySash, BuiltAsItsKindInTheInteriorAndBirdsEyeModels) {
    const Case cases[] = {
        {"hand_gable_bay_alone", "tools/projgen/houses/hand_gable_bay_alone.txt", "HGBAYA", {1440, 1000, 1440, 2880}, false},
        {"l_shaped_house", "design/shell/tests/fixtures/l_shaped_house", "HOUSE2", {2260, 1830, 2960, 1830}, false},
        {"hand_gable_bay", "tools/projgen/houses/hand_gable_bay.txt", "HGBAY1", {1440, 1000, 1440, 2880}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString data = dir.path() + u'/';
        const QString src = testing_support::SourceFile(QString::fromLatin1(c.source));
        if (src.endsWith(QStringLiteral(".txt"))) {
            projgen::GenerateProject(src, data);
        } else {
            for (const QString& name : QDir(src).entryList(QDir::Files)) {
                ASSERT_TRUE(QFile::copy(src + u'/' + name, data + name));
                QFile(data + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            }
        }
        design::testing::OpenProject(data, QString::fromLatin1(c.code));
        const std::vector<int> bays = BayElements();
        ASSERT_FALSE(bays.empty());
        if (!c.group) ASSERT_EQ(bays.size(), 1u);
        const auto [v1, v2, v3, v4] = c.view;
        const auto interior = EnteredAndPlain(bays, [&] { return InteriorEdges(v1, v2, v3, v4); });
        const auto birdsEye = EnteredAndPlain(bays, [] { return BirdsEyeEdges(); });
        EXPECT_GT(interior.first.size(), 20u);
        EXPECT_GT(birdsEye.first.size(), 50u);
        if (c.group) {
            // The group is modelled as a bay window, not as the plain walls and sash.
            EXPECT_NE(interior.first, interior.second);
            EXPECT_NE(birdsEye.first, birdsEye.second);
        } else {
            EXPECT_EQ(interior.first, interior.second) << "the interior perspective does not build the sash as its kind";
            EXPECT_EQ(birdsEye.first, birdsEye.second) << "the bird's-eye model does not build the sash as its kind";
        }
    }
}

}  // namespace
}  // namespace design::interior
