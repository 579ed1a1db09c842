// The three scene exports run as the user runs them, on houses as users
// enter them: the hand-entered house HOUSE1 and the L-shaped house whose
// walls run through their windows, with plain columns as the plan input
// stores them. Every written value is worked out again from the builder's
// faces and the files are read back by admesh, ezdxf and assimp
// (check_house_files.py); the 3-D DXF file read back as a model placed on
// the plan gives the faces it was written from.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>

#include "base/paths.h"
#include "base/testing/test_support.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/exchange/dxf_model.h"
#include "cg3d/exchange/export_windows.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/form3d.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/errdsp.h"
#include "shared/print/form_print.h"
#include "tools/projgen/house_gen.h"

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace cg3d;
using testing_support::SourceFile;

namespace {

class HouseFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        base::SetProgramFolderOverride(pf.path());
        base::SetReporter(shared::ErrDsp3DReporter());
        UsedTextureList.clear();
        view.resize(320, 240);
    }
    void TearDown() override {
        view.Release();
        Passes() = {};
        ResetProgramState();
        base::SetProgramFolderOverride(QString());
    }

    // Builds the project with the default settings: the ground, and the
    // shipped default textures when `textures` is set, else colours only.
    void Build(const QString& code, bool textures) {
        if (textures) {
            const QString from = testing_support::BuildProgramFolder() + QStringLiteral("CG部品");
            QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                const QString to = pf.path() + QStringLiteral("CG部品/") + QDir(from).relativeFilePath(f);
                QDir().mkpath(QFileInfo(to).path());
                ASSERT_TRUE(QFile::copy(f, to));
            }
            LoadStartupTextures(QString(), TextureTable, pf.path());
        }
        CgOptions[23] = textures ? 0 : 1;
        FolderList[1] = pf.dataPath();
        ProjectCode = code;
        ASSERT_TRUE(CgPlanLoad());
        ASSERT_TRUE(view.CGbild({}));
        ASSERT_TRUE(view.scene.CombinedBuilder);
    }

    // The faces of the combined builder, for the checker.
    void Dump(const QString& folder) {
        const rm::MeshBuilder& mb = *view.scene.CombinedBuilder;
        const auto n = [](float v) { return QByteArray::number(v, 'g', 9); };
        QByteArray out;
        for (int i = 0; i < mb.GetFaceCount(); ++i) {
            const rm::Face& f = mb.GetFace(i);
            out += QByteArray::number(f.GetVertexCount()) + ' ' + QByteArray::number(f.GetColor(), 16) + ' ';
            out += f.GetTexture() ? QFileInfo(f.GetTexture()->fileName()).fileName().toUtf8() : QByteArray("-");
            const rm::MaterialPtr& m = f.GetMaterial();
            const rm::Vec3 s = m ? m->specular() : rm::Vec3{0, 0, 0};
            out += ' ' + n(m ? m->power() : 0.0f) + ',' + n(s.x) + ',' + n(s.y) + ',' + n(s.z);
            for (int k = 0; k < f.GetVertexCount(); ++k) {
                const rm::Vec3 v = mb.GetVertex(f.GetVertexIndex(k));
                const rm::Vec3 nv = mb.GetNormal(f.corners()[size_t(k)].normal);
                const auto uv = mb.GetTextureCoordinates(f.GetVertexIndex(k));
                out += ' ' + n(v.x) + ',' + n(v.y) + ',' + n(v.z) + ',' + n(nv.x) + ',' + n(nv.y) + ',' + n(nv.z) + ',' +
                       n(uv[0]) + ',' + n(uv[1]);
            }
            out += '\n';
        }
        testing_support::WriteAll(folder + QStringLiteral("faces.txt"), out);
    }

    // Each export through its command: the save dialog answered with the
    // name in `folder`, the ".x" question with text, then with binary.
    void ExportAll(const QString& folder) {
        platform::ScriptedDialogs script;
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        const auto choose = [&](const QString& name) {
            script.onShow([name](QDialog& d) {
                auto& fd = dynamic_cast<QFileDialog&>(d);
                fd.selectFile(name);
                static_cast<QDialog&>(fd).accept();
            });
        };
        const auto answer = [&](bool text) {
            script.onShow([text](QDialog& d) {
                auto& q = dynamic_cast<FormXsv&>(d);
                q.Check1->setChecked(text);
                q.Command1->click();
            });
        };
        choose(folder + QStringLiteral("house.stl"));
        view.STLsave();
        choose(folder + QStringLiteral("house.dxf"));
        view.DXFsave();
        choose(folder + QStringLiteral("house_t.x"));
        answer(true);
        view.CGsave();
        choose(folder + QStringLiteral("house_b.x"));
        answer(false);
        view.CGsave();
        EXPECT_EQ(script.pending(), 0);
        for (const auto& b : boxes.shown())  // only the viewer question, which the viewer's absence skips
            ADD_FAILURE() << b.text.toStdString();
    }

    // The checker's lines; fails the test on its first difference.
    QStringList Check(const QString& folder, const QStringList& colours) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                QStringList{SourceFile(QStringLiteral("cg3d/exchange/tests/check_house_files.py")), folder,
                            QString::number(Model().ModuleSize)} +
                    colours);
        EXPECT_TRUE(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
        return out.split(u'\n', Qt::SkipEmptyParts);
    }

    // The built model dumped and exported in every format into `folder`,
    // then read back by the checker.
    QStringList ExportAndCheck(const QString& folder, const QStringList& colours) {
        Dump(folder);
        ExportAll(folder);
        return Check(folder, colours);
    }

    QString Out(const char* name) {
        const QString f = pf.path() + QString::fromLatin1(name) + u'/';
        QDir().mkpath(f);
        return f;
    }

    testing_support::TempProgramFolder pf;
    Form3d view;
};

void CopyHouse1(const QString& dataFolder) {
    ASSERT_TRUE(testing_support::CopyNewUserHouse(dataFolder));
}

}  // namespace

// HOUSE1 with the shipped textures. The DXF colour numbers of its face
// colours, worked by hand through the export palette: (250, 245, 199)
// column 0 row 33, 51; (204, 153, 0) rows 22-25, then 23-24 by green, row 23
// by blue, 42; (229, 153, 0) row 27, 57; (240, 240, 224) rows 31-32, green
// 240 row 32, 123; (241, 241, 224) row 32 before 250, 123; (223, 224, 197)
// column 2, green 224 stops before row 23, row 22, 57; (204, 255, 153)
// column 2 rows 24-44, red 204 rows 38-39, blue 153 row 39, 61; (51, 255,
// 255) column 3 rows 23-43, blue 255 rows 41-43, red 51 below row 41's 128,
// row 40, 121; (255, 153, 102) column 0 rows 34-51, green 153 row 38, 32;
// (255, 204, 51) green 204 row 41, 42; white 7; greys 46, 94 and 99 give
// 250, 178 gives 252. The ".x" files carry every picture's name and the
// pictures lie beside them.
TEST_F(HouseFiles, HandEnteredHouse) {
    CopyHouse1(pf.dataPath());
    Build(QStringLiteral("HOUSE1"), true);
    const QString out = Out("house1");
    const QStringList lines =
        ExportAndCheck(out, {"FFFFFF=7", "F0F0E0=123", "F1F1E0=123", "B2B2B2=252", "5E5E5E=250", "636363=250",
                             "2E2E2E=250", "CC9900=42", "DFE0C5=57", "E59900=57", "CCFF99=61", "33FFFF=121",
                             "FF9966=32", "FFCC33=42", "FAF5C7=51"});
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    // 1899 quadrilaterals and 48 triangles; each wall, floor and roof face
    // is built in both windings, so the DXF keeps one of each pair. The
    // entrance door (head 1380 mm, 1800 mm high) fills the whole wall from
    // (320, 4230) to (800, 4230) and reaches under the floor, so that wall
    // has no foundation band of its own: six faces fewer, five of them
    // fewer in the DXF, which writes a face lying on another one once. The
    // two halves of each of the 43 wall panels have no faces where they
    // meet on the wall's line (four faces, one written face and three
    // duplicates each, fewer than with both halves closed boxes). The
    // four openings never set are the default window, each with a sill wall
    // of 31 mm under it; the soffit boards lie over the parts the take-off
    // counts as 軒天.
    EXPECT_EQ(lines[0], QStringLiteral("stl facets 3846"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("dxf faces 1113 duplicates 834 "))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("house_t faces 1947 materials 22 textures 16"));
    EXPECT_EQ(lines[3], QStringLiteral("house_b faces 1947 materials 22 textures 16"));

    // The print command hands the print window the rendered house at the
    // rendering device's size, and leaves no "Work.bmp" behind.
    platform::ScriptedDialogs script;
    QImage shown;
    script.onShow([&](QDialog& d) {
        auto& w = dynamic_cast<shared::FormPrint&>(d);
        shown = w.LEAD1->picture;
        w.Command4->click();
    });
    view.SePrint();
    EXPECT_EQ(script.pending(), 0);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(view.scene.dx->Device()->GetWidth(), view.scene.dx->Device()->GetHeight()));
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4) colours.insert(shown.pixel(x, y));
    EXPECT_GT(colours.size(), 8u) << "the house is drawn on the background";
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("Work.bmp"))));
}

// The L-shaped house in colours, with its windows on walls drawn through
// them and two plain columns (fields 6 and 7 zero) added as the plan input
// stores them: a free one and one at a wall end. The wall under floor 2
// that floor 1's hip line crosses is one piece up to floor 2, not two.
TEST_F(HouseFiles, LShapedHouseWithWallsThroughWindowsAndPlainColumns) {
    QFile f(SourceFile(QStringLiteral("tools/projgen/houses/l_gable_wing.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    const QString window = QStringLiteral("plan 0 4800 0 3840 2 2002 1100 2000 0\n");
    ASSERT_TRUE(text.contains(window));
    text.replace(window, window + QStringLiteral("plan 4320 1440 0 0 3 0 0 0 0\nplan 5760 0 0 0 3 0 0 0 0\n"));
    projgen::WriteHouse(projgen::ParseHouse(text), pf.dataPath());
    Build(QStringLiteral("LGABL1"), false);
    const QString out = Out("lgable");
    const QStringList lines =
        ExportAndCheck(out, {"FAF5C7=51", "CC9900=42", "E59900=57", "DFE0C5=57", "CCFF99=61", "33FFFF=121",
                             "FF9966=32", "FFCC33=42", "2E2E2E=250", "5E5E5E=250", "636363=250", "B2B2B2=252"});
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    // Nothing of floor 1's hip is built inside floor 2's room (x 2880 ..
    // 5760): its east triangle, the halves of its long faces and their
    // bands there, and the caps of the two hips under it (bar and end block
    // each, 20 facets apiece), 92 facets fewer than the hip built whole.
    // The two halves of each wall panel have no faces where they meet (22
    // sloped panels, eight facets, one written face and three duplicates
    // each; 3 flat ones, four facets, one written face and one duplicate).
    // The hip's north-west hip, whose foot (0, 2880) meets the gable wing's
    // west face rising beside it, stands in the open and is capped from
    // just above its foot, where its cap comes out from over that face, to
    // its top: one bar (no end block) for each of the two faces' records of
    // it, 20 facets apiece, five faces written and 15 duplicates.
    EXPECT_EQ(lines[0], QStringLiteral("stl facets 2218"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("dxf faces 599 duplicates 520 "))) << lines[1].toStdString();

    // The 3-D DXF file placed back as a model drawn in centimetres (scale
    // 10 mm a unit, no turn, its origin on the plan's origin at height 0):
    // each written face comes back in both windings on the corners it was
    // written from, less the plan centre, coloured by the import table.
    DxfPlacement back;
    back.k = 960.0 / Model().ModuleSize;
    back.S = 10 * back.k;
    rm::MeshBuilder result;
    const DxfReadStats st = DxfModelRead(view.scene, out + QStringLiteral("house.dxf"), back, result);
    EXPECT_EQ(st.faces, 599);
    ASSERT_EQ(result.GetFaceCount(), 2 * 599);
    using Corners = std::vector<std::array<long, 3>>;
    const auto corners = [](const rm::MeshBuilder& mb, const rm::Face& f, float dx, float dz) {
        Corners c;
        for (int k = 0; k < f.GetVertexCount(); ++k) {
            const rm::Vec3 v = mb.GetVertex(f.GetVertexIndex(k));
            c.push_back({std::lround((v.x - dx) * 1000), std::lround(v.y * 1000), std::lround((v.z - dz) * 1000)});
        }
        return c;
    };
    std::multiset<Corners> built;
    const rm::MeshBuilder& mb = *view.scene.CombinedBuilder;
    for (int i = 0; i < mb.GetFaceCount(); ++i) built.insert(corners(mb, mb.GetFace(i), 0, 0));
    int cream = 0;
    for (int i = 0; i < result.GetFaceCount(); i += 2) {
        const rm::Face& f = result.GetFace(i);
        const Corners c = corners(result, f, -view.scene.PlanCentre.X, -view.scene.PlanCentre.Z);
        Corners reversed(c.rbegin(), c.rend());
        EXPECT_EQ(corners(result, result.GetFace(i + 1), -view.scene.PlanCentre.X, -view.scene.PlanCentre.Z), reversed);
        EXPECT_TRUE(built.count(c)) << "face " << i / 2;
        if (f.GetColor() == rm::ColorRGB(1, 1, 213 / 255.0f)) ++cream;  // number 51: 255, 255, 213
    }
    EXPECT_EQ(cream, 360);
}

// The wing house's round posts stand under caps of 24 corners (four such
// faces). The STL file holds every face the ".x" file holds: the facets
// admesh reads equal the triangles assimp makes of the ".x" file, the caps'
// 22 triangles each among them; the 3-D DXF file holds the caps as 22
// three-cornered faces each, as ezdxf reads it.
TEST_F(HouseFiles, WingHouseRoundPostCapsInEveryExport) {
    ASSERT_TRUE(testing_support::CopyWingHouse(pf.dataPath()));
    Build(QStringLiteral("HOUSE4"), false);
    const QString out = Out("wing");
    Dump(out);
    ExportAll(out);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {SourceFile(QStringLiteral("cg3d/exchange/tests/check_polygon_faces.py")), out,
             QString::number(Model().ModuleSize)});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<std::string> w;
    for (const QString& s : QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u' ')) w.push_back(s.toStdString());
    ASSERT_EQ(w.size(), 10u);
    EXPECT_EQ(w[1], w[3]) << "STL facets against the .x file's triangles";
    EXPECT_EQ(w[5], "4");
    EXPECT_EQ(w[7], "96");
    EXPECT_EQ(w[9], "88") << "DXF faces on the caps";
}
