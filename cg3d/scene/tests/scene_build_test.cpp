#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include <QtCore/QDir>
#include <QtCore/QObject>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "base/testing/test_support.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/settings/cg_settings.h"
#include "shared/dxf3d/dxf3d_reader.h"
#include "platform/msgbox.h"
#include "base/run_error.h"

using namespace cg3d;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

struct SceneFixture : ::testing::Test {
    TempProgramFolder pf;
    QWidget view;
    SceneModel scene;
    CgModel model;
    void SetUp() override {
        ResetProgramState();
        view.resize(320, 240);
        UsedTextureList.clear();
    }
    void TearDown() override { ResetProgramState(); }
    void addRoom(int floor, std::array<int16_t, 8> v) {
        const int i = model.roomNext[floor]++;
        for (int k = 1; k <= 8; ++k) model.RoomTable(k, floor, i) = v[size_t(k - 1)];
    }
};

}  // namespace

TEST(CgSceneUnits, UnitsHeightsAndEntranceDrop) {
    EXPECT_NEAR(UnitsPerMetreOf(1820), 5.274725, 1e-6);
    EXPECT_NEAR(SceneHeight(2400, 1820), 12.66, 0.005);
    EXPECT_FLOAT_EQ(SceneHeight(1820, 1820), 9.6f);
    struct Case {
        int16_t foundation, drop;
    } cases[] = {{700, 450}, {300, 250}, {0, -50}, {1, -49}, {499, 449}, {500, 450}};
    for (const Case& c : cases) EXPECT_EQ(EntranceDropOf(c.foundation), c.drop) << c.foundation;
}

TEST_F(SceneFixture, NoRoomsGivesCentreZeroAndGroundCornersSwapped) {
    CgOptions[21] = 1;
    TextureTable.use[5] = 0;
    model.ProjectSettings[1] = 0;
    WorkBuilders w;
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    EXPECT_EQ(scene.PlanCentre.X, 0.0f);
    EXPECT_EQ(scene.PlanCentre.Z, 0.0f);
    ASSERT_EQ(w.Ground->GetVertexCount(), 4);
    EXPECT_EQ(w.Ground->GetVertex(0).x, 895.0f);
    EXPECT_EQ(w.Ground->GetVertex(2).x, -895.0f);
    EXPECT_EQ(scene.ShownFoundationHeight, 0);
    EXPECT_EQ(model.ProjectSettings[1], 1);
    EXPECT_EQ(scene.EntranceDrop, -49);
}

TEST_F(SceneFixture, CentreAndGroundFollowRoomsWithTriangleCorner) {
    addRoom(1, {0, 0, 960, 960, 5, 0, 0, 1});
    addRoom(1, {0, 0, 960, 960, 120, 0, 0, 1});           // stair step record: skipped
    addRoom(1, {960, 0, 1920, 960, 5, 2880, 480, 10000});  // triangle, third point outside
    WorkBuilders w;
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    EXPECT_FLOAT_EQ(scene.PlanCentre.X, 14.5f);  // third point rounded to 29
    EXPECT_FLOAT_EQ(scene.PlanCentre.Z, -4.8f);
    EXPECT_FLOAT_EQ(w.Ground->GetVertex(0).x, 0 - 14.5f - 5);
    EXPECT_FLOAT_EQ(w.Ground->GetVertex(2).x, 29 - 14.5f + 5);
    // Ground in its colour (no texture file).
    EXPECT_EQ(w.Ground->GetFace(0).GetColor(), rm::ColorRGB(0.8f, 0.6f, 0.0f));
    // Ground switched off: the builder exists and stays empty.
    CgOptions[21] = 0;
    WorkBuilders w2;
    ASSERT_TRUE(SceneSetUp(scene, w2, &view, model, {}));
    EXPECT_EQ(w2.Ground->GetFaceCount(), 0);
}

// A ground picture repeats every metre: each corner takes (x, 1 - z) over
// the scene units of a metre, 9600 / 1820 on the 1820 module. One room of
// 960 x 960 gives the centre (4.8, -4.8) and the corners at -9.8 and 9.8.
TEST_F(SceneFixture, GroundPictureRepeatsEveryMetre) {
    model.ModuleSize = 1820;
    addRoom(1, {0, 0, 960, 960, 5, 0, 0, 1});
    CgOptions[21] = 1;
    CgOptions[23] = 0;
    TextureTable.use[5] = 1;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    TextureTable.path[5] = pf.file(QStringLiteral("ground.bmp"));
    ASSERT_TRUE(picture.save(TextureTable.path[5]));
    WorkBuilders w;
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    ASSERT_EQ(w.Ground->GetFaceCount(), 1);
    EXPECT_TRUE(w.Ground->GetFace(0).GetTexture());
    const float m = float(9600.0 / 1820.0);
    const float corners[4][2] = {{-9.8f, -9.8f}, {-9.8f, 9.8f}, {9.8f, 9.8f}, {9.8f, -9.8f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(w.Ground->GetVertex(i).x, corners[i][0], 1e-5);
        EXPECT_NEAR(w.Ground->GetVertex(i).z, corners[i][1], 1e-5);
        const auto uv = w.Ground->GetTextureCoordinates(i);
        EXPECT_NEAR(uv[0], corners[i][0] / m, 1e-5);
        EXPECT_NEAR(uv[1], 1 - corners[i][1] / m, 1e-5);
    }
    // With every texture switched off it takes its colour instead.
    CgOptions[23] = 1;
    WorkBuilders w2;
    ASSERT_TRUE(SceneSetUp(scene, w2, &view, model, {}));
    EXPECT_FALSE(w2.Ground->GetFace(0).GetTexture());
    EXPECT_EQ(w2.Ground->GetFace(0).GetColor(), rm::ColorRGB(0.8f, 0.6f, 0.0f));
}

TEST_F(SceneFixture, BuildingFramePlacedOrKeptView) {
    WorkBuilders w;
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    MotionState = 4;
    SceneComplete(scene, w);
    const rm::Vec3 p = scene.BuildingFrame->GetPosition(scene.dx->Scene().get());
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, -20);
    EXPECT_NEAR(p.z, 70.7107, 1e-4);
    EXPECT_EQ(MotionState, 0);
    EXPECT_EQ(scene.CombinedBuilder->GetFaceCount(), w.Ground->GetFaceCount());

    // A kept view is applied exactly.
    ViewState3D = {{{1, 2, 3}, {0, 0, 1}, {0, 1, 0}, {4, 5, 6}, {1, 0, 0}, {0, 1, 0}}};
    ViewStateKept = 1;
    WorkBuilders w2;
    ASSERT_TRUE(SceneSetUp(scene, w2, &view, model, {}));
    SceneComplete(scene, w2);
    const rm::Frame* root = scene.dx->Scene().get();
    EXPECT_EQ(scene.BuildingFrame->GetPosition(root), (rm::Vec3{1, 2, 3}));
    EXPECT_EQ(scene.dx->Camera()->GetPosition(root), (rm::Vec3{4, 5, 6}));
    const auto [dir, up] = scene.dx->Camera()->GetOrientation(root);
    EXPECT_NEAR(dir.x, 1, 1e-6);
    EXPECT_NEAR(up.y, 1, 1e-6);
}

// A texture that the project's texture set names may be a pipe or a device
// (the ground's picture "\\DATA3\\ground.bmp" here): the file check refuses
// it at once, and the scene is built with the ground's colour instead of
// waiting on the pipe for ever.
TEST_F(SceneFixture, TextureThatIsAPipeOrADeviceIsLeftOut) {
    QDir(pf.path()).mkpath(QStringLiteral("DATA3"));
    const QString ground = pf.file(QStringLiteral("DATA3/ground.bmp"));
    struct Case {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(ground).constData(), 0644) == 0; }},
        {"a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), ground); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ground);
        ASSERT_TRUE(c.make());
        const int run = testing_support::RunGuarded([&] {
            EXPECT_EQ(FilExist(ground), 0);
            EXPECT_EQ(FilExist(QStringLiteral("/dev/zero")), 0);
            CgOptions[21] = 1;
            CgOptions[23] = 0;
            CgColorTable[6] = {0, 1, 0};
            TextureTable.use[5] = 1;
            TextureTable.path[5] = ground;
            WorkBuilders w;
            ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
            EXPECT_EQ(UsedTextureList.count, 0);
            EXPECT_EQ(w.Ground->GetVertexCount(), 4);
        });
        EXPECT_EQ(run, 0) << (run < 0 ? "the scene was never built" : "");
    }
}

// A 3-D DXF model of a CG part that is a pipe or a device is refused at once.
TEST(CgDxfModels, ModelThatIsAPipeOrADeviceIsRefused) {
    TempProgramFolder pf;
    const QString fifo = pf.file(QStringLiteral("model.dxf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        const int run = testing_support::RunGuarded([&] {
            EXPECT_EQ(shared::dxf3d::ScanFaces(path).outcome, shared::dxf3d::ScanResult::Outcome::Failed);
        });
        EXPECT_EQ(run, 0) << path.toStdString() << (run < 0 ? ": the read never ended" : "");
    }
}

TEST_F(SceneFixture, BackgroundIsColourSeven) {
    CgColorTable[7] = {0, 0, 1};
    WorkBuilders w;
    ASSERT_TRUE(SceneSetUp(scene, w, &view, model, {}));
    SceneComplete(scene, w);
    EXPECT_EQ(scene.dx->Scene()->GetSceneBackground(), rm::ColorRGB(0, 0, 1));
}

TEST_F(SceneFixture, TextureCacheAndItsLimit) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString a = pf.file(QStringLiteral("a.bmp"));
    const QString A = pf.file(QStringLiteral("A.bmp"));
    ASSERT_TRUE(img.save(a));
    ASSERT_TRUE(img.save(A));
    ASSERT_TRUE(scene.wrapper().Init(&view));
    EXPECT_EQ(txchk(scene, a), 0);
    EXPECT_EQ(txchk(scene, A), 1);  // letter case matters
    EXPECT_EQ(txchk(scene, a), 0);
    EXPECT_EQ(UsedTextureList.count, 2);
    // Fill the slots with names already loaded, then ask for a new one.
    for (int i = 2; i < MaxLoadedTextures; ++i) UsedTextureList.names[size_t(i)] = QStringLiteral("n%1").arg(i);
    UsedTextureList.count = MaxLoadedTextures;
    EXPECT_EQ(txchk(scene, pf.file(QStringLiteral("new.bmp"))), -1);
    EXPECT_EQ(scene.texturesOverLimit, 1);
    EXPECT_EQ(UsedTextureList.count, MaxLoadedTextures);
}

TEST_F(SceneFixture, TexturesOutsideTheFoldersAreLeftOut) {
    // Pictures in the program folder, the data folder and a folder of
    // neither; links from the program folder to inside and to outside.
    QTemporaryDir data, elsewhere;
    ASSERT_TRUE(data.isValid() && elsewhere.isValid());
    FolderList[1] = data.path() + u'/';
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QDir(pf.path()).mkpath(QStringLiteral("CG部品"));
    const QString inProgram = pf.file(QStringLiteral("CG部品/wall.bmp"));
    const QString inData = data.filePath(QStringLiteral("floor.bmp"));
    const QString outside = elsewhere.filePath(QStringLiteral("roof.bmp"));
    for (const QString& f : {inProgram, inData, outside}) ASSERT_TRUE(img.save(f, "BMP"));
    ASSERT_TRUE(QFile::link(outside, pf.file(QStringLiteral("out_link.bmp"))));
    ASSERT_TRUE(QFile::link(inProgram, pf.file(QStringLiteral("in_link.bmp"))));
    ASSERT_TRUE(QFileInfo(QStringLiteral("/etc/hostname")).isFile());
    QString up = QDir(pf.path()).relativeFilePath(outside);
    ASSERT_TRUE(up.startsWith(QStringLiteral("../")));
    ASSERT_TRUE(scene.wrapper().Init(&view));

    struct Case {
        QString name;
        bool used;
    };
    const Case cases[] = {
        {QStringLiteral("\\CG部品\\wall.bmp"), true},  // stored under the program folder
        {inData, true},
        {QStringLiteral("in_link.bmp").prepend(pf.path()), true},
        {QStringLiteral("\\..\\..\\..\\..\\..\\..\\..\\..\\etc\\hostname"), false},
        {QStringLiteral("\\") + QString(up).replace(u'/', u'\\'), false},  // "..", resolved under the program folder
        {QStringLiteral("\\CG部品\\..\\") + QString(up).replace(u'/', u'\\'), false},
        {outside, false},  // absolute
        {pf.file(QStringLiteral("out_link.bmp")), false},
        {QStringLiteral("\\out_link.bmp"), false},
    };
    int listed = 0;
    for (const Case& c : cases) {
        int slot = -2;
        EXPECT_EQ(testing_support::ErrorOf([&] { slot = txchk(scene, c.name); }), 0) << c.name.toStdString();
        if (c.used) {
            EXPECT_EQ(slot, listed) << c.name.toStdString();
            ASSERT_GE(slot, 0);
            EXPECT_TRUE(scene.LoadedTextures[size_t(slot)]) << c.name.toStdString();
            ++listed;
        } else {
            EXPECT_EQ(slot, -1) << c.name.toStdString();
            EXPECT_TRUE(scene.texturesLeftOut.contains(c.name)) << c.name.toStdString();
        }
    }
    EXPECT_EQ(UsedTextureList.count, listed);
    EXPECT_EQ(scene.texturesLeftOut.size(), 6);
    EXPECT_EQ(txchk(scene, outside), -1);  // asked again: still out, named once
    EXPECT_EQ(scene.texturesLeftOut.size(), 6);
    // Nothing outside reached the list.
    for (int i = 0; i < UsedTextureList.count; ++i)
        EXPECT_TRUE(TextureFileAllowed(TextureFileOf(UsedTextureList.names[size_t(i)]))) << i;

    // A picture that cannot be read still raises; its slot stays empty.
    WriteAll(pf.file(QStringLiteral("bad.bmp")), "not a picture");
    EXPECT_NE(testing_support::ErrorOf([&] { txchk(scene, pf.file(QStringLiteral("bad.bmp"))); }), 0);
    EXPECT_EQ(UsedTextureList.count, listed + 1);
    EXPECT_FALSE(scene.LoadedTextures[size_t(listed)]);
}

TEST(CgSceneBoxes, WallFootprints) {
    // Along x, lengthened by AT at both ends.
    auto p = WallFootprint(0, 96, 0, 0, 2);
    EXPECT_EQ(p, (std::array<float, 8>{-2, 2, 98, 2, 98, -2, -2, -2}));
    p = WallFootprint(96, 0, 0, 0, 2);
    EXPECT_EQ(p[0], -98.0f);
    EXPECT_EQ(p[2], 2.0f);
    // A point: a square of side 2 AT.
    p = WallFootprint(5, 5, 7, 7, 1);
    EXPECT_EQ(p, (std::array<float, 8>{-1, -1, -1, 1, 1, 1, 1, -1}));
    // Oblique: flush ends, width 2 AT.
    p = WallFootprint(0, 30, 40, 0, 5);
    const float w = std::hypot(p[0] - p[6], p[1] - p[7]);
    EXPECT_NEAR(w, 10, 1e-5);
    EXPECT_NEAR((p[0] + p[6]) / 2, 0, 1e-5);
    EXPECT_NEAR((p[1] + p[7]) / 2, 40, 1e-5);
}

TEST_F(SceneFixture, SlopedBoxAdjustsAndSwapsHeights) {
    ASSERT_TRUE(scene.wrapper().Init(&view));
    float h1 = 100, h2 = 80;
    Sikaku2(scene, 0, 192, 0, 0, h1, h2, 5);
    EXPECT_FLOAT_EQ(h1, 100.15625f);
    EXPECT_FLOAT_EQ(h2, 79.84375f);
    EXPECT_EQ(scene.WorkMeshBuilder->GetVertexCount(), 8);
    EXPECT_EQ(scene.WorkMeshBuilder->GetVertex(0).x, -5.0f);
    h1 = 82;
    h2 = 80;
    Sikaku2(scene, 0, 192, 0, 0, h1, h2, 5);
    EXPECT_EQ(h1, 82.0f);  // a difference of exactly 2: unchanged
    h1 = 10;
    h2 = 10;
    Sikaku2(scene, 0, 0, 0, 96, h1, h2, 1);
    h1 = 10;
    h2 = 20;
    Sikaku2(scene, 0, 0, 0, 96, h1, h2, 50);  // along z: exchanged
    EXPECT_EQ(h1, 20.0f);
    EXPECT_EQ(h2, 10.0f);
    Sikaku(scene, 0, 96, 0, 0, 10, 2);
    EXPECT_EQ(scene.WorkMeshBuilder->GetFaceCount(), 6);
    Sankaku2(scene, 0, 1, 0, 0, 0, 1, 3, 4);
    EXPECT_EQ(scene.WorkMeshBuilder->GetFaceCount(), 10);  // five two-sided faces
    EXPECT_FLOAT_EQ(scene.WorkMeshBuilder->GetVertex(2).y, 4.1f);
}

// The plan is reloaded inside the set-up, under its caption "初期設定中",
// once the wrapper and viewport stand, with the plan load told it is a build.
TEST_F(SceneFixture, PlanIsReloadedUnderTheSetUpCaption) {
    QStringList captions, seenAtReload;
    int modeAtReload = -1, reloads = 0;
    BuildProgress progress;
    progress.caption = [&](const QString& t) { captions << t; };
    const auto reload = [&] {
        ++reloads;
        seenAtReload = captions;
        modeAtReload = PlanLoadMode;
        EXPECT_TRUE(scene.dx && scene.dx->Initialized());
    };
    ASSERT_TRUE(CGbild(scene, &view, model, reload, progress));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(seenAtReload, QStringList{QStringLiteral("初期設定中")});
    EXPECT_EQ(modeAtReload, 2);
    EXPECT_EQ(PlanLoadMode, 0);
}

// The bar: a pass of two or more entries sets its bounds and steps through
// them; a pass of one entry keeps the bounds before it and moves to 1.
TEST_F(SceneFixture, ProgressBarOfPassesOfOneAndMoreEntries) {
    addRoom(1, {0, 0, 960, 960, 5, 0, 0, 1});
    addRoom(1, {960, 0, 1920, 960, 5, 0, 0, 1});
    model.planNext[1] = 2;  // one plan element on floor 1
    QStringList bar;
    BuildProgress progress;
    progress.bar = [&](float mn, float mx, float v) { bar << QStringLiteral("%1..%2 at %3").arg(mn).arg(mx).arg(v); };
    progress.position = [&](float v) { bar << QStringLiteral("at %1").arg(v); };
    Passes() = {};
    ASSERT_TRUE(CGbild(scene, &view, model, {}, progress));
    // Floors of floor 1 (two rooms), then the foundation (one element), then
    // the walls of floor 1 (one element).
    EXPECT_EQ(bar, (QStringList{QStringLiteral("1..2 at 1"), QStringLiteral("1..2 at 1"), QStringLiteral("1..2 at 2"),
                                QStringLiteral("at 1"), QStringLiteral("at 1")}));
}

TEST_F(SceneFixture, PassCaptionsAndOneStepPerEntry) {
    model.ProjectSettings[9] = 2;
    addRoom(1, {0, 0, 960, 960, 5, 0, 0, 1});
    addRoom(1, {960, 0, 1920, 960, 5, 0, 0, 1});
    addRoom(2, {0, 0, 960, 960, 5, 0, 0, 1});
    CgOptions[6] = 0;  // floor 2 off
    QStringList captions, counts;
    BuildProgress progress;
    progress.caption = [&](const QString& t) { captions << t; };
    progress.count = [&](const QString& t) { counts << t; };
    QList<int> built;
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::Ignore);
    base::SetReporter([](int) { return base::TrapAnswer::Ignore; });
    Passes().floorsAndCeilings = [&](SceneModel&, WorkBuilders&, CgModel&, int floor, int i) {
        built << floor * 10 + i;
        if (i == 1) base::Raise(5);  // a failing room is skipped alone
    };
    const bool ok = CGbild(scene, &view, model, {}, progress);
    Passes() = {};
    base::SetReporter({});
    EXPECT_TRUE(ok);
    EXPECT_EQ(built, (QList<int>{11, 12}));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("初期設定中"), QStringLiteral("1階の床・天井整理中"),
                                     QStringLiteral("2階の床・天井整理中"), QStringLiteral("基礎部の整理中")}));
    EXPECT_EQ(counts, (QStringList{QStringLiteral("1/2"), QStringLiteral("2/2")}));
    EXPECT_TRUE(scene.BuildingFrame);
}

// A pass over many entries shows its read-out for the first and the last
// entry and otherwise a few times a second, never for every entry, and lets
// window messages through at the same pace; every entry is still built.
TEST(CgSceneProgress, ALongPassShowsItsReadOutPacedAndBuildsEveryEntry) {
    struct Case {
        int n;  // entries 1 .. n - 1
        QStringList counts;
    };
    const Case cases[] = {
        {2, {QStringLiteral("1/1")}},
        {3, {QStringLiteral("1/2"), QStringLiteral("2/2")}},
        {4001, {QStringLiteral("1/4000"), QStringLiteral("4000/4000")}},
        {20001, {QStringLiteral("1/20000"), QStringLiteral("20000/20000")}},
    };
    for (const Case& c : cases) {
        QStringList counts;
        int bars = 0, events = 0, built = 0;
        BuildProgress progress;
        progress.count = [&](const QString& t) { counts << t; };
        progress.bar = [&](float, float, float) { ++bars; };
        progress.position = [&](float) { ++bars; };
        // A posted event is delivered only where the pass lets messages through.
        QObject receiver;
        std::function<void()> post = [&] {
            QMetaObject::invokeMethod(&receiver, [&] { ++events; post(); }, Qt::QueuedConnection);
        };
        post();
        ProgressOver(progress, QStringLiteral("1階の壁・建具整理中"), c.n, [&](int i) {
            EXPECT_EQ(i, built + 1);
            ++built;
        });
        SCOPED_TRACE(c.n);
        EXPECT_EQ(built, c.n - 1);
        // The first and the last always; between them, once per interval of
        // the pace (a loaded machine may let a few more through).
        ASSERT_GE(counts.size(), c.counts.size());
        EXPECT_EQ(counts.front(), c.counts.front());
        EXPECT_EQ(counts.back(), c.counts.back());
        EXPECT_LE(counts.size(), 12);
        EXPECT_EQ(bars, c.n > 2 ? counts.size() + 1 : counts.size());
        EXPECT_LE(events, 14);
    }
}
