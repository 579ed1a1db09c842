// The 3-D view's exports on a large house, counted, not timed: the fixture
// house of tools/projgen tiled 1 x 1, 2 x 2 and 4 x 4 (1, 4 and 16 times the
// plan), built as the 3D window's 開始 builds it, then written as the STL, 3-D
// DXF and ".x" commands write the combined builder. BM_StlExportGrowth,
// BM_Dxf3DExportGrowth and BM_XExportGrowth time the same runs.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/testing/scene_fixtures.h"
#include "tools/projgen/house_gen.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

using namespace cg3d;

namespace {

struct LargeHouseGrowth : cg3d_testing::SceneFixture {
    void TearDown() override {
        Passes() = {};
        SceneFixture::TearDown();
    }
    // The two-storey fixture house tiled n x n, built with the 3D window's
    // build; the scene keeps its combined builder.
    std::unique_ptr<SceneModel> build(int n) {
        ResetProgramState();
        CgOptions[21] = 0;
        UsedTextureList.clear();
        bool exists = false;
        const QByteArray text =
            base::ReadFileBytes(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/two_storey.txt")), &exists);
        EXPECT_TRUE(exists);
        projgen::WriteHouse(projgen::TileHouse(projgen::ParseHouse(QString::fromUtf8(text)), n, n), pf.dataPath());
        CgModel m;
        CgPlanLoad(m, pf.dataPath(), QStringLiteral("TEST01"), pf.path());
        InstallHousePasses();
        InstallRoofPass({});
        auto s = std::make_unique<SceneModel>();
        EXPECT_TRUE(CGbild(*s, &view, m, nullptr, {}));
        EXPECT_TRUE(s->CombinedBuilder);
        return s;
    }
    // The houses 1 x 1, 2 x 2 (and 4 x 4).
    std::vector<std::unique_ptr<SceneModel>> houses(int count) {
        std::vector<std::unique_ptr<SceneModel>> built;
        for (int i = 0; i < count; ++i) built.push_back(build(1 << i));
        return built;
    }
};

// The same houses for the checks that a filed step answers as going over
// every row does.
struct LargeHouseIndexes : LargeHouseGrowth {};

using Corners = std::array<rm::Vec3, 4>;

// The faces the 3-D DXF text takes, in its order: a face of more corners as
// the fan of its first corner, a triangle's last corner repeated.
std::vector<Corners> DxfFaces(const rm::MeshBuilder& mb) {
    std::vector<Corners> out;
    for (int i = 0; i < mb.GetFaceCount(); ++i) {
        const rm::Face& f = mb.GetFace(i);
        const int c = f.GetVertexCount();
        const auto corner = [&](int k) { return mb.GetVertex(f.GetVertexIndex(k)); };
        if (c < 3) continue;
        if (c > 4) {
            for (int k = 1; k + 1 < c; ++k) out.push_back({corner(0), corner(k), corner(k + 1), corner(k + 1)});
            continue;
        }
        out.push_back({corner(0), corner(1), corner(2), corner(c == 4 ? 3 : 2)});
    }
    return out;
}

// The duplicates of those faces found by trying each against every face
// written before it (a face repeats a written one when each of its corners
// is one of that face's corners); `tried` counts the faces tried.
int DuplicatesOverEveryPair(const std::vector<Corners>& faces, long long& tried) {
    std::vector<const Corners*> written;
    int duplicates = 0;
    for (const Corners& p : faces) {
        bool repeats = false;
        ++tried;
        for (const Corners* q : written) {
            ++tried;
            bool all = true;
            for (const rm::Vec3& a : p) all = all && (a == (*q)[0] || a == (*q)[1] || a == (*q)[2] || a == (*q)[3]);
            if (all) {
                repeats = true;
                break;
            }
        }
        if (repeats) ++duplicates;
        else written.push_back(&p);
    }
    return duplicates;
}

// Each export goes over every face (and the ".x" file every vertex) a fixed
// number of times, and the 3-D DXF's duplicate check tries only the written
// faces that share a face's first corner: the work of each grows as the
// house, 4.0 per 4 times the plan. Bounded at 5 per 4 times.
TEST_F(LargeHouseGrowth, ThreeDExportWorkGrowsAsTheHouse) {
    struct Case {
        const char* name;
        const long long* counter;
        std::function<void(const rm::MeshBuilder&, const QString&)> run;
    };
    const Case cases[] = {
        {"STL", &StlFacesTried, [](const rm::MeshBuilder& mb, const QString&) { StlText(&mb, 1820); }},
        {"3-D DXF", &Dxf3DFacesTried, [](const rm::MeshBuilder& mb, const QString&) { Dxf3DText(&mb, 1820); }},
        {".x text", &rm::XSaveRowsTried,
         [](const rm::MeshBuilder& mb, const QString& path) { mb.Save(path, rm::XFormat::Text, 63); }},
        {".x binary", &rm::XSaveRowsTried,
         [](const rm::MeshBuilder& mb, const QString& path) { mb.Save(path, rm::XFormat::Binary, 63); }},
    };
    const auto built = houses(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long long at[3] = {};
        for (int i = 0; i < 3; ++i) {
            const long long before = *c.counter;
            c.run(*built[size_t(i)]->CombinedBuilder, pf.file(QStringLiteral("house.x")));
            at[i] = *c.counter - before;
        }
        EXPECT_GT(at[0], 500) << "the export goes over the faces";
        EXPECT_LE(double(at[1]) / double(at[0]), 5.0) << at[0] << " " << at[1];
        EXPECT_LE(double(at[2]) / double(at[1]), 5.0) << at[1] << " " << at[2];
    }
}

// The 3-D DXF's duplicate check, filed by first corner, leaves out the same
// faces as trying every written face, on the house and on the house 2 x 2
// (whose copies repeat no face of another). Trying every written face (the
// check that the count can fail) grows as the house squared: more than 8
// per 4 times the plan, where the filed check stays within 5.
TEST_F(LargeHouseIndexes, ThreeDDxfDuplicatesEqualEveryPairAndEveryPairGrowsFaster) {
    const auto built = houses(2);
    long long filed[2] = {}, everyPair[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const rm::MeshBuilder& mb = *built[size_t(i)]->CombinedBuilder;
        int left = 0;
        const long long before = Dxf3DFacesTried;
        Dxf3DText(&mb, 1820, {}, [&](int d) { left = d; });
        filed[i] = Dxf3DFacesTried - before;
        EXPECT_EQ(left, DuplicatesOverEveryPair(DxfFaces(mb), everyPair[i]));
    }
    EXPECT_LE(double(filed[1]) / double(filed[0]), 5.0);
    EXPECT_GT(double(everyPair[1]) / double(everyPair[0]), 8.0) << everyPair[0] << " " << everyPair[1];
}

}  // namespace
