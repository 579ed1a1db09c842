#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

#include "base/record_file.h"
#include "base/run_error.h"
#include "shared/project/project_index.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "cg3d/settings/tests/cg_settings_reader.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/settings/form3ddef.h"
#include "cg3d/settings/form_txset.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/mdihform.h"
#include "cg3d/shell/state.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/errdsp.h"

using namespace cg3d;
using platform::MsgResult;
using testing_support::ReadAll;
using testing_support::SourceFile;
using testing_support::TempProgramFolder;

namespace {

QStringList CrLfLines(const QString& path) {
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << path.toStdString();  // no bare LF
    QStringList lines = base::FromSjis(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

struct HouseSettings : ::testing::Test {
    TempProgramFolder pf;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<MDIHForm> main;
    void SetUp() override { base::SetReporter(shared::ErrDsp3DReporter()); }
    void TearDown() override {
        ExitConfirmed = 1;
        main.reset();
        ResetProgramState();
        base::SetReporter({});
    }
};

}  // namespace

// The new-user house: the dialog's 設定保存 and 開始 and the texture
// dialog's 設定登録, checked line by line against the files worked by hand,
// and read back by the next opening of the project.
TEST_F(HouseSettings, NewUserHouseWritesAndReadsBack) {
    ASSERT_TRUE(testing_support::CopyNewUserHouse(pf.dataPath()));
    // Two default bitmaps present, the rest missing.
    QDir().mkpath(pf.path() + QStringLiteral("CG部品/外壁"));
    QDir().mkpath(pf.path() + QStringLiteral("CG部品/内部建具"));
    testing_support::WriteAll(pf.path() + QStringLiteral("CG部品/外壁/壁01-3.bmp"), "BM");
    testing_support::WriteAll(pf.path() + QStringLiteral("CG部品/内部建具/07\uFF54両開1.bmp"), "BM");

    int shows = 0;
    std::array<int, 15> shownBoxes{};
    bool shownEaves = false, shownPillars = false;
    std::function<void(QDialog&)> settings = [&](QDialog& d) {
        auto& def = dynamic_cast<Form3Ddef&>(d);
        if (++shows == 1) {
            def.Option1[0]->setChecked(true);  // 上限位置 桁高
            def.Option2[1]->setChecked(true);  // 柱表示
            def.Check[3]->setChecked(true);    // 天井を付ける
            def.Slider1->setValue(3);
            def.setBoxColor(3, 0x20 + 256 * 0x80 + 65536 * 0xFF);  // walls
            boxes.answer(MsgResult::Yes);
            def.Command4_Click();  // 設定保存
            dialogs.onShow([](QDialog& t) { dynamic_cast<FormTXset&>(t).Command2_Click(); });  // 設定登録
            def.Command3_Click();  // ﾃｸｽﾁｬ設定
            dialogs.onShow(settings);  // the next showing
            def.Command1_Click();  // 開始
        } else {
            shownBoxes = def.boxColor;
            shownEaves = def.Option1[0]->isChecked();
            shownPillars = def.Option2[1]->isChecked();
            def.Command2_Click();
        }
    };
    dialogs.onShow(settings);
    main.reset(CgMain(pf.dataPath() + QStringLiteral("HOUSE1")));
    ASSERT_EQ(shows, 1);
    ASSERT_EQ(CgState, 7);

    // Worked by hand: options 0-19, colours 0-11, options 20-26, colour 12,
    // options 27-28, colours 13-14; every colour a whole multiple of 1/255.
    CgOptionsTable o = DefaultCgOptions();
    o[10] = 1;
    o[13] = 0;
    o[14] = 1;
    o[15] = 0;
    o[16] = 3;
    QStringList expected;
    for (int i = 0; i <= 19; ++i) expected << QString::number(o[i]);
    const QStringList boxesHand = {"94,94,94",    "99,99,99",    "229,153,0",   "32,128,255",  "204,153,0",
                                   "229,184,128", "204,153,0",   "255,255,255", "99,99,99",    "229,178,102",
                                   "223,224,197", "241,241,224", "245,245,245", "99,99,99",    "229,153,0"};
    for (const QString& path : {pf.file(QStringLiteral("Mucgkan.cgs")), pf.dataPath() + QStringLiteral("HOUSE1.CGD")}) {
        const QStringList lines = CrLfLines(path);
        ASSERT_EQ(lines.size(), 44) << path.toStdString();
        EXPECT_EQ(lines.mid(0, 20), expected);
        for (int i = 20; i <= 26; ++i) EXPECT_EQ(lines[i + 12], QString::number(o[i])) << i;
        EXPECT_EQ(lines[27], QStringLiteral("1,1,1"));  // colour 7, white
        EXPECT_EQ(lines[20], QStringLiteral(".3686275,.3686275,.3686275"));  // 94/255
        EXPECT_EQ(lines[23], QStringLiteral(".1254902,.5019608,1"));          // the chosen wall colour
        EXPECT_EQ(lines[40], QStringLiteral("0"));
        EXPECT_EQ(lines[41], QStringLiteral("0"));
        for (const QString& l : lines) EXPECT_FALSE(l.contains(u' ') || l.contains(u'"')) << l.toStdString();
        const auto py = cg3d::testing::ReadCgSettingsIndependently("cgd", path);
        for (int i = 0; i < CgColorCount; ++i) EXPECT_EQ(py.at(QStringLiteral("c%1").arg(i)), boxesHand[i]) << i;
        for (int i = 0; i < CgOptionCount; ++i) EXPECT_EQ(py.at(QStringLiteral("o%1").arg(i)), QString::number(o[i])) << i;
    }

    // Textures: the default file holds the paths as they stand, the project
    // file those under the program folder as "\" + the rest with backslashes.
    const QStringList isu = CrLfLines(pf.file(QStringLiteral("Mucgtset.isu")));
    const QStringList cgt = CrLfLines(pf.dataPath() + QStringLiteral("HOUSE1.CGT"));
    ASSERT_EQ(isu.size(), 191);
    ASSERT_EQ(cgt.size(), 191);
    const auto q = [](const QString& s) { return u'"' + s + u'"'; };
    EXPECT_EQ(isu[0], QStringLiteral("1"));
    EXPECT_EQ(isu[1], q(pf.path() + QStringLiteral("CG部品/外壁/壁01-3.bmp")));
    EXPECT_EQ(isu[3], q(pf.path() + QStringLiteral("CG部品/")));  // entry 1: file missing
    EXPECT_EQ(cgt[1], QStringLiteral("\"\\CG部品\\外壁\\壁01-3.bmp\""));
    EXPECT_EQ(cgt[3], QStringLiteral("\"\\CG部品\\\""));
    EXPECT_EQ(cgt[35], QStringLiteral("\"\\CG部品\\内部建具\\07\uFF54両開1.bmp\""));  // path 19 at line 36
    for (int line : {26, 27, 28, 152, 169}) EXPECT_EQ(cgt[line], QStringLiteral("1")) << line;
    EXPECT_EQ(cgt[190], QStringLiteral("\"\\CG部品\\\""));
    // Shift_JIS on disk: the ｔ of entry 19 is 0x82 0x94.
    EXPECT_TRUE(ReadAll(pf.dataPath() + QStringLiteral("HOUSE1.CGT")).contains(QByteArray("07\x82\x94", 4)));
    const auto py = cg3d::testing::ReadCgSettingsIndependently("cgt", pf.dataPath() + QStringLiteral("HOUSE1.CGT"));
    ASSERT_EQ(py.size(), size_t(TexturePathCount + TextureFlagCount));
    EXPECT_EQ(py.at(QStringLiteral("p19")), QStringLiteral("\\CG部品\\内部建具\\07\uFF54両開1.bmp"));

    // The next opening reads back exactly what was written.
    const CgOptionsTable wroteOptions = CgOptions;
    const CgColorsTable wroteColors = CgColorTable;
    const TextureTableT wroteTextures = TextureTable;
    CgOptions = DefaultCgOptions();
    CgColorTable = DefaultCgColors();
    TextureTable = TextureTableT{};
    main->CGget();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(CgOptions, o);
    EXPECT_EQ(CgOptions, wroteOptions);
    for (int i = 0; i < CgColorCount; ++i) {
        // Seven significant digits: the same 0-255 colour, not always the same single.
        EXPECT_EQ(ColorToBox(CgColorTable[i]), ColorToBox(wroteColors[i])) << i;
        EXPECT_EQ(QStringLiteral("%1,%2,%3").arg(shownBoxes[i] % 256).arg(shownBoxes[i] / 256 % 256).arg(shownBoxes[i] / 65536),
                  boxesHand[i])
            << i;
    }
    EXPECT_TRUE(shownEaves);
    EXPECT_TRUE(shownPillars);
    EXPECT_EQ(TextureTable.path, wroteTextures.path);
    EXPECT_EQ(TextureTable.use, wroteTextures.use);

    // Short project files: what they hold, then the defaults' values.
    const auto rewrite = [](const QString& path, QStringList lines, int keep) {
        lines = lines.mid(0, keep);
        testing_support::WriteAll(path, base::ToSjis(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    };
    QStringList kan = CrLfLines(pf.file(QStringLiteral("Mucgkan.cgs")));
    kan[40] = QStringLiteral("1");  // option 27 in the defaults only
    rewrite(pf.file(QStringLiteral("Mucgkan.cgs")), kan, 44);
    QStringList cgd = CrLfLines(pf.dataPath() + QStringLiteral("HOUSE1.CGD"));
    cgd[0] = QStringLiteral("0");
    rewrite(pf.dataPath() + QStringLiteral("HOUSE1.CGD"), cgd, 32);
    QStringList shortCgt = cgt;
    shortCgt[1] = QStringLiteral("\"\\else.bmp\"");
    shortCgt[28] = QStringLiteral("0");  // flag 15
    rewrite(pf.dataPath() + QStringLiteral("HOUSE1.CGT"), shortCgt, 29);
    dialogs.onShow(settings);
    main->CGget();
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(CgOptions[0], 0);
    EXPECT_EQ(CgOptions[27], 1);
    EXPECT_EQ(CgOptions[15], 0);
    EXPECT_EQ(TextureTable.path[0], pf.path() + QStringLiteral("else.bmp"));
    EXPECT_EQ(TextureTable.use[15], 0);
    EXPECT_EQ(TextureTable.use[16], 1);
    EXPECT_EQ(TextureTable.path[19], pf.path() + QStringLiteral("CG部品/内部建具/07\uFF54両開1.bmp"));
}

// 開始 while a restore holds the data folder's index lock (replacing the
// project's files) waits for it and saves after it: the project's settings
// files are the ones just written, not the backup's. The restore is held
// until the save has put a file in place, or for as long as a save able to
// go on would take.
namespace {
std::promise<void> g_saveSynced;
std::atomic<bool> g_saveSyncedSet{false};
}  // namespace
TEST_F(HouseSettings, SettingsSavedDuringARestoreLandAfterIt) {
    ASSERT_TRUE(testing_support::CopyNewUserHouse(pf.dataPath()));
    FolderList[1] = pf.dataPath();
    ProjectCode = QStringLiteral("HOUSE1");
    const QString cgd = pf.dataPath() + QStringLiteral("HOUSE1.CGD"), cgt = pf.dataPath() + QStringLiteral("HOUSE1.CGT");
    testing_support::WriteAll(cgd, "older");
    testing_support::WriteAll(cgt, "older");
    g_saveSynced = {};
    g_saveSyncedSet = false;
    std::future<void> synced = g_saveSynced.get_future();
    std::promise<void> held;
    std::thread restore([&] {
        base::FileLock lock(shared::ProjectIndexPath(pf.dataPath()));
        held.set_value();
        synced.wait_for(std::chrono::milliseconds(1500));
        base::FileBatch batch;
        batch.stage(cgd, "the backup's");
        batch.stage(cgt, "the backup's");
        batch.commit();
    });
    held.get_future().wait();
    base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
        if (!g_saveSyncedSet.exchange(true)) g_saveSynced.set_value();
    });
    {
        Form3Ddef def;
        def.Command1_Click();
    }
    base::testing_hooks::SetFolderSyncObserver(nullptr);
    restore.join();
    EXPECT_EQ(CrLfLines(cgd).size(), 44) << "the restore undid the save";
    EXPECT_EQ(CrLfLines(cgt).size(), 191) << "the restore undid the save";
    EXPECT_TRUE(boxes.shown().isEmpty());
}
