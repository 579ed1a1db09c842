// Every text of every window of the 3-D program can be read whole: the main
// window with its navigation panel at its default size and at a 1024 x 768
// screen, the project chooser with its longest cell texts, and each dialog.
#include "base/bytes.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "cg3d/exchange/export_windows.h"
#include "cg3d/settings/form3ddef.h"
#include "cg3d/settings/form_tsaku.h"
#include "cg3d/settings/form_txset.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/fork_prset.h"
#include "cg3d/shell/form_bild.h"
#include "cg3d/shell/form_file.h"
#include "cg3d/shell/mdihform.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/form3dmenu.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/testing/text_fit.h"
#include "platform/ui/controls.h"
#include "shared/errdsp.h"
#include "shared/form_version.h"
#include "shared/print/form_print.h"
#include "shared/ui/dir_list.h"
#include "shared/ui/testing/chooser_longest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <memory>

using namespace cg3d;
using platform::testing::Describe;
using platform::testing::TextFitRules;
using platform::testing::WindowWalker;

namespace {

// A one-floor plan: one wall and one room, module 1820.
void WriteOneRoomHouse(const QString& dataFolder, const QString& code) {
    QByteArray b(256 * 5, 0);
    const auto w = [&](int rec, int idx, int16_t v) { base::PutI16(b, (rec - 1) * 256 + 2 * idx, v); };
    w(1, 0, 2);  // plan elements of floor 1 at record 2
    for (int i : {0, 1, 3}) w(2, i, 0);
    w(2, 2, 960);
    w(2, 4, 1);
    w(1, 18, 4);  // rooms of floor 1 at record 4
    w(4, 0, 0);
    w(4, 1, 0);
    w(4, 2, 960);
    w(4, 3, 960);
    w(4, 4, 5);
    w(1, 45, 1820);
    w(1, 54, 500);
    w(1, 55, 3000);
    w(1, 56, 6000);
    w(1, 63, 1);
    b.truncate(4 * 256);
    QDir().mkpath(dataFolder);
    testing_support::WriteAll(dataFolder + code + QStringLiteral(".M1"), b);
}

// A 3-D DXF part's file name and an export's path, both longer than any
// window is wide.
const QString LongPartName = QStringLiteral("ダイニングテーブル_6人掛け_北欧風オーク無垢材.dxf");
const QString LongExportPath =
    QStringLiteral("/home/sekkei/ﾃﾞｰﾀ/2026年度/山田様邸 新築工事/3次元データ/最終提出用/YAMADA.x");

class CgLegibleTexts : public ::testing::Test, protected WindowWalker {
protected:
    void SetUp() override {
        base::SetReporter(shared::ErrDsp3DReporter());
        cutInEveryWindow<shared::DirList>(platform::testing::FolderNames);
        frameClearanceInEveryWindow(1);
        inkOffFrames = true;
        inEveryWindow([](const QWidget*, TextFitRules& r) {
            r.wholeButtonFrames = true;
            r.textsApart = true;
            r.wholeTitle = true;
        });
    }
    void TearDown() override {
        ExitConfirmed = 1;
        main.reset();
        ResetProgramState();
        base::SetReporter({});
    }

    testing_support::TempProgramFolder pf;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<MDIHForm> main;
};

TEST_F(CgLegibleTexts, EveryWindowShowsItsTextsWhole) {
    WriteOneRoomHouse(pf.dataPath(), QStringLiteral("AB12"));
    dialogs.onShow([](QDialog& d) { dynamic_cast<Form3Ddef&>(d).Command1_Click(); });
    main.reset(CgMain(pf.dataPath() + QStringLiteral("AB12")));
    ASSERT_TRUE(main);
    ASSERT_TRUE(main->panel());
    // The main window as the running view leaves it, then on a 1024 x 768
    // and an 800 x 600 screen. The heights text at its longest: five floors
    // with rooms, a foundation of five digits and eaves of five.
    main->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    Walk(main.get());
    const int16_t eaves[6] = {0, 29999, 29999, 29999, 29999, 29999};
    const int16_t rooms[6] = {0, 2, 2, 2, 2, 2};
    TextFitRules screenRules;
    screenRules.longest.insert(main->Label5, {HeightsText(29999, 5, eaves, rooms)});
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        main->resize(screen);
        QCoreApplication::processEvents();
        Walk(main.get(), screenRules);
    }

    {
        // The chooser's cells with the longest texts a project index gives them.
        FormFile chooser;
        chooser.Form_Load();
        TextFitRules r;
        shared::testing::ChooserLongestTexts(chooser, r, false);
        // A code of the widest capitals.
        for (auto* code : chooser.Label2) r.longest[code] << QStringLiteral("WWWWWW") << QStringLiteral("MMMMMM");
        r.cutByDesign.insert(chooser.Text1, QStringLiteral("folder path"));
        Walk(&chooser, r);
    }
    {
        // The data and scene folder boxes hold paths of any length (here under
        // a temporary folder of random name); the user scrolls them.
        ForkPRset prset;
        prset.Form_Load();
        TextFitRules r;
        r.cutByDesign.insert(prset.Text1, QStringLiteral("folder path"));
        r.cutByDesign.insert(prset.Text2, QStringLiteral("folder path"));
        Walk(&prset, r);
    }
    {
        // The build's captions as it gives them, the longest with the name
        // of a 3-D DXF part of any length; its count of five digits.
        FormBild bild;
        bild.Form_Load();
        const BuildProgress p = bild.progress();
        TextFitRules r;
        QStringList captions;
        for (const QString& c : {QStringLiteral("5階の床・天井整理中"), QStringLiteral("5階の壁・建具整理中"),
                                 QStringLiteral("5階CGパネル整理中"), QStringLiteral("5階3DDXF確認中"),
                                 QStringLiteral("5階 ") + LongPartName + QStringLiteral(" 取込中")}) {
            p.caption(c);
            captions << bild.Label1->text();
        }
        r.longest.insert(bild.Label1, captions);
        r.longest.insert(bild.Label2, {QStringLiteral("32767/32767")});
        Walk(&bild, r);
    }
    {
        // The file the export writes, in a folder of any depth.
        FormXsv question;
        question.Label1->setText(LongExportPath);
        TextFitRules r;
        r.longest.insert(question.Label1, {LongExportPath});
        Walk(&question, r);
    }
    {
        // The export's progress window with every text it is given.
        Formxbld win;
        TextFitRules r;
        r.longest.insert(win.Label1, {QStringLiteral("Ｘファイル保存"), QStringLiteral("STLファイル保存"),
                                      QStringLiteral("3D-DXF書き出し")});
        win.Label2->setText(LongExportPath);
        r.longest.insert(win.Label2, {LongExportPath});
        r.longest.insert(win.Label3, {QStringLiteral("ＣＧ保存中"), QStringLiteral("作成中"), QStringLiteral("99999/99999"),
                                      QStringLiteral("テクスチャファイル保存"),
                                      QStringLiteral("Ｘファイルビューワのコピー保存")});
        r.longest.insert(win.Label4, {QStringLiteral("99999")});
        Walk(&win, r);
    }
    // The texture boxes hold file and folder paths of any length (here under
    // a temporary folder of random name); the user scrolls them.
    OpenWith<FormTXset>([](FormTXset& f, TextFitRules& r) {
        for (QLineEdit* box : f.Text1)
            if (box) r.cutByDesign.insert(box, QStringLiteral("folder path"));
        // A fitting's number and the eight bytes of its library name.
        for (QComboBox* c : f.Combo1)
            if (c) r.longest.insert(c, {QStringLiteral("99玄関勝手口")});
    });
    Open<FormTsaku>();
    Open<Form3Ddef>();
    Open<Formxbld>();
    Open<shared::FormPrint>();
    Open<shared::frmAbout>();

    EXPECT_TRUE(clipped.isEmpty()) << Describe(clipped).toStdString();
    EXPECT_GE(walked.size(), 12);
}

}  // namespace
