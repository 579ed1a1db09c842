/*
 * Runs the STL, DXF, ".x", picture and print commands of the 3-D view with scripted dialogs and
 * message boxes, and checks the files, boxes and global settings they leave behind. The fixture
 * puts a single coloured quadrilateral in the scene and points the program folder at a temporary
 * one, so no house has to be built. A test queues its answers in the order the command will ask
 * for them, the file name before the ".x" format question, and only then calls the command.
 * Texture tests fill the used-texture list and the scene's loaded textures, either directly or
 * through the loader, since the ".x" export takes its picture files from there. The final test
 * stands apart from the fixture and measures the progress window's pixels.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "base/paths.h"
#include "base/testing/test_support.h"
#include "cg3d/exchange/export_windows.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/settings/form_txset.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/form3d.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/errdsp.h"
#include "shared/print/form_print.h"

using namespace cg3d;
using platform::MsgResult;
using platform::ScriptedDialogs;
using platform::ScriptedMsgBoxes;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

class SceneExport : public ::testing::Test {
protected:
    void SetUp() override {
        base::SetProgramFolderOverride(pf.path());
        base::SetReporter(shared::ErrDsp3DReporter());
        ProjectCode = QStringLiteral("AB12");
        Model().ModuleSize = 1820;
        UsedTextureList.clear();
        // One face, set straight into the scene without a build. Its corners run so that the first
        // two edges, (96, 0, 0) and (0, 0, -48), have the cross product (0, 4608, 0), which points
        // along the stored normal (0, 1, 0). Winding and normal therefore agree; a change to the
        // corner order must keep that.
        auto mb = std::make_shared<rm::MeshBuilder>();
        rm::Face& f = mb->CreateFace();
        const int n = mb->AddNormal(0, 1, 0);
        for (auto p : {rm::Vec3{0, 0, 0}, rm::Vec3{96, 0, 0}, rm::Vec3{96, 0, -48}, rm::Vec3{0, 0, -48}})
            f.AddVertexAndNormalIndexed(mb->AddVertex(p.x, p.y, p.z), n);
        // Full red, half green and no blue: the DXF test expects this orange as colour number 30.
        f.SetColorRGB(1, 0.5f, 0);
        view.scene.CombinedBuilder = mb;
    }
    void TearDown() override { base::SetProgramFolderOverride(QString()); }

    // The save dialog answers with the name (empty: cancel).
    void Choose(ScriptedDialogs& script, const QString& name) {
        // The handler runs later, when the command shows its dialog, so the name is captured by
        // value; callers pass temporaries. The test is isNull, not isEmpty: QString() cancels,
        // while an empty string that is not null would be selected and accepted.
        script.onShow([name](QDialog& d) {
            // The cast to a reference throws std::bad_cast when another kind of dialog comes up at
            // this place in the queue, so a wrong order of dialogs does not pass unnoticed.
            auto& fd = dynamic_cast<QFileDialog&>(d);
            if (name.isNull()) return fd.reject();
            fd.selectFile(name);
            // QFileDialog declares accept() protected, while QDialog has it public. The call
            // through the base is still virtual, so the file dialog's own checks of the chosen
            // name run.
            static_cast<QDialog&>(fd).accept();
        });
    }
    // The same for a name that exists, confirmed as the user confirms the
    // dialog's overwrite question.
    void ChooseExisting(ScriptedDialogs& script, const QString& name) {
        script.onShow([name](QDialog& d) {
            auto& fd = dynamic_cast<QFileDialog&>(d);
            // Without this option accept() would open Qt's own overwrite question for the existing
            // name, a nested message box that this script has no answer for.
            fd.setOption(QFileDialog::DontConfirmOverwrite, true);
            fd.selectFile(name);
            static_cast<QDialog&>(fd).accept();
        });
    }
    // The format question: text, binary or cancel.
    void Answer(ScriptedDialogs& script, int format) {
        // The formats are numbered as XSaveFormat holds them after the export: 0 cancelled, 1
        // binary, 2 text. Text is the ticked box, and the box has to start unticked each time,
        // even if an earlier export chose text.
        script.onShow([format](QDialog& d) {
            auto& q = dynamic_cast<FormXsv&>(d);
            EXPECT_FALSE(q.Check1->isChecked());
            if (format == 0) {
                q.Command2->click();
                return;
            }
            q.Check1->setChecked(format == 2);
            q.Command1->click();
        });
    }

    // Slot i of the texture list as a build leaves it: the name and, when
    // the picture loaded, its texture from `file`.
    void Listed(int i, const QString& name, const QString& file = {}) {
        UsedTextureList.names[size_t(i)] = name;
        // The count only grows and covers the highest slot used: listing slot 2 gives 3, and
        // listing slot 0 after that leaves it at 3. Slots in between may stay without a texture.
        UsedTextureList.count = std::max<int16_t>(UsedTextureList.count, int16_t(i + 1));
        if (file.isEmpty()) return;
        QImage img(2, 2, QImage::Format_RGB32);
        img.fill(Qt::green);
        auto t = std::make_shared<rm::Texture>(img);
        t->setFileName(file);
        view.scene.LoadedTextures[size_t(i)] = t;
    }

    // Declared before the view so that it is destroyed after it: members go in reverse order, and
    // the folder object outlives the view.
    TempProgramFolder pf;
    Form3d view;
};

}  // namespace

TEST_F(SceneExport, StlAndDxfWriteTheChosenFiles) {
    QDir(pf.path()).mkpath(QStringLiteral("out"));
    ScriptedDialogs script;
    Choose(script, pf.file(QStringLiteral("out/a.stl")));
    view.STLsave();
    // The face's normal is (0, 1, 0) in the scene and (0, 0, 1) in the file: height is Y in the
    // scene and Z in the STL.
    EXPECT_TRUE(ReadAll(pf.file(QStringLiteral("out/a.stl"))).startsWith("solid 3dstldata\r\nfacet normal  0   0   1 \r\n"));
    Choose(script, pf.file(QStringLiteral("out/a.dxf")));
    view.DXFsave();
    // Group code 62 is the colour number of a DXF entity.
    EXPECT_TRUE(ReadAll(pf.file(QStringLiteral("out/a.dxf"))).contains(" 62\r\n 30\r\n"));
    EXPECT_EQ(ShownFormxbld(), nullptr);
    // Cancel and the filter pattern write nothing.
    Choose(script, QString());
    view.STLsave();
    Choose(script, QStringLiteral("*.dxf"));
    view.DXFsave();
    // The two files are a.stl and a.dxf from the first half; a third would come from the cancelled
    // or the pattern run.
    EXPECT_EQ(QDir(pf.file(QStringLiteral("out"))).entryList(QDir::Files).size(), 2);
}

TEST_F(SceneExport, NoExportWritesThroughALinkOutOfItsFolder) {
    // Each export onto a name that is a link to a file in another folder:
    // refused as the record saves refuse it (70), the file there untouched,
    // the link still a link. A link to a file in its own folder is followed.
    QDir(pf.path()).mkpath(QStringLiteral("out"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // The view save takes its picture from the rendering device, so the wrapper must be
    // initialised for the "a.bmp" case. The other three commands work from the combined builder
    // and run without this in the tests above and below.
    view.resize(64, 48);
    ASSERT_TRUE(view.scene.wrapper().Init(&view));
    struct Case {
        const char* name;
        std::function<void()> run;
        std::function<void(ScriptedDialogs&)> answer;
        bool asks = false;  // asks itself before replacing (answered Yes here)
    };
    const Case cases[] = {
        {"a.stl", [&] { view.STLsave(); }, {}},
        {"a.dxf", [&] { view.DXFsave(); }, {}},
        {"a.x", [&] { view.CGsave(); }, [&](ScriptedDialogs& s) { Answer(s, 1); }},
        {"a.bmp", [&] { view.SeSave(); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString victim = elsewhere.filePath(QString::fromLatin1(c.name));
        WriteAll(victim, "keep me");
        const QString link = pf.file(QStringLiteral("out/") + QString::fromLatin1(c.name));
        ASSERT_TRUE(QFile::link(victim, link));
        ScriptedDialogs script;
        ScriptedMsgBoxes boxes;
        // Answers are used in the order they are queued: the view save's replace question comes
        // first, then the error box.
        if (c.asks) boxes.answer(MsgResult::Yes);
        boxes.answer(MsgResult::Cancel);
        ChooseExisting(script, link);
        if (c.answer) c.answer(script);
        c.run();
        EXPECT_EQ(ReadAll(victim), QByteArray("keep me"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // Index of the error box among those shown. For "a.bmp" the replace question is box 0 and
        // the error box 1, so at least two boxes are needed; for the others the error is box 0.
        // The size is asserted first because the next line indexes the list.
        const int error = c.asks ? 1 : 0;
        ASSERT_GE(boxes.shown().size(), error + 1);
        EXPECT_TRUE(boxes.shown()[error].text.startsWith(QStringLiteral("書き込みできません"))) << boxes.shown()[error].text.toStdString();
        // The name has to be free again, as QFile::link does not replace an existing file and the
        // second half makes its link under the same name.
        QFile::remove(link);

        // Inside its own folder the link's file is replaced, the link kept.
        const QString mine = pf.file(QStringLiteral("out/mine_") + QString::fromLatin1(c.name));
        WriteAll(mine, "old");
        ASSERT_TRUE(QFile::link(mine, link));
        ScriptedMsgBoxes quiet;
        if (c.asks) quiet.answer(MsgResult::Yes);
        quiet.answer(MsgResult::No);
        ChooseExisting(script, link);
        if (c.answer) c.answer(script);
        c.run();
        // The four formats write different contents, so the check is only that the old bytes are
        // gone.
        EXPECT_NE(ReadAll(mine), QByteArray("old"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        QFile::remove(link);
    }
}

TEST_F(SceneExport, MissingFolderIsReportedAndNotCreated) {
    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::OK);
    Choose(script, pf.file(QStringLiteral("none/a.stl")));
    view.STLsave();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("エラー確認"));
    EXPECT_FALSE(QDir(pf.file(QStringLiteral("none"))).exists());
}

TEST_F(SceneExport, XFileWithTexturesViewerAndQuestion) {
    QDir(pf.path()).mkpath(QStringLiteral("out"));
    QDir(pf.path()).mkpath(QStringLiteral("t1"));
    QDir(pf.path()).mkpath(QStringLiteral("t2"));
    WriteAll(pf.file(QStringLiteral("t1/wall.bmp")), "first");
    WriteAll(pf.file(QStringLiteral("t2/wall.bmp")), "second");
    WriteAll(pf.file(QStringLiteral("TLXview.exe")), "viewer");
    WriteAll(pf.file(QStringLiteral("light1.tlx")), "l1");
    WriteAll(pf.file(QStringLiteral("light2.tlx")), "l2");
    Listed(0, pf.file(QStringLiteral("t1/wall.bmp")), pf.file(QStringLiteral("t1/wall.bmp")));
    // A listed name with no texture and no file, placed between two that have both. The copying
    // must pass over this gap and still reach slot 2, whose picture is the one expected in the
    // export folder.
    Listed(1, pf.file(QStringLiteral("gone.bmp")));
    Listed(2, pf.file(QStringLiteral("t2/wall.bmp")), pf.file(QStringLiteral("t2/wall.bmp")));
    std::vector<QStringList> started;
    // Records each start as one list, the program's path first and its arguments after it, so that
    // a launch can be compared whole.
    platform::SetStartHook([&](const QString& path, const QStringList& args) {
        started.push_back(QStringList{path} + args);
        return true;
    });

    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::Yes);
    // The name has a space and no extension. It is written exactly as typed, with no ".x" added,
    // and must reach the viewer as a single argument.
    const QString x = pf.file(QStringLiteral("out/my house"));
    Choose(script, x);
    Answer(script, 2);
    view.CGsave();
    // The hook holds a reference to the local list, so it is taken out before the assertions,
    // which may leave the test early.
    platform::SetStartHook({});
    // The ".x" header: format version 3.2, text encoding, 32-bit floats. A binary file has "bin"
    // in place of "txt".
    EXPECT_TRUE(ReadAll(x).startsWith("xof 0302txt 0032"));
    EXPECT_EQ(XSaveFormat, 2.0f);
    EXPECT_EQ(ReadAll(pf.file(QStringLiteral("out/wall.bmp"))), QByteArray("second"));  // the later slot wins
    EXPECT_EQ(ReadAll(pf.file(QStringLiteral("out/light2.tlx"))), QByteArray("l2"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Ｘファイルビューワを起動しますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Ｘファイル保存完了"));
    ASSERT_EQ(started.size(), 1u);
    // The viewer is started from its copy in the export folder, not from the program folder.
    EXPECT_EQ(started[0], (QStringList{pf.file(QStringLiteral("out/TLXview.exe")), x}));

    // 中止 writes nothing and closes the progress window.
    const QString y = pf.file(QStringLiteral("out/b.x"));
    Choose(script, y);
    Answer(script, 0);
    view.CGsave();
    EXPECT_FALSE(QFile::exists(y));
    EXPECT_EQ(XSaveFormat, 0.0f);
    EXPECT_EQ(ShownFormxbld(), nullptr);
}

// After a "保　存", the next question closed by the keyboard's Esc or by the
// window's close button is "中　止": the export folder stays as it was and the
// viewer is neither copied nor offered.
TEST_F(SceneExport, XFileQuestionClosedWithoutAnAnswerCancels) {
    QDir(pf.path()).mkpath(QStringLiteral("out"));
    WriteAll(pf.file(QStringLiteral("TLXview.exe")), "viewer");
    WriteAll(pf.file(QStringLiteral("light1.tlx")), "l1");
    WriteAll(pf.file(QStringLiteral("light2.tlx")), "l2");
    QDir(pf.path()).mkpath(QStringLiteral("t1"));
    WriteAll(pf.file(QStringLiteral("t1/wall.bmp")), "picture");
    Listed(0, pf.file(QStringLiteral("t1/wall.bmp")), pf.file(QStringLiteral("t1/wall.bmp")));
    int started = 0;
    platform::SetStartHook([&](const QString&, const QStringList&) { return ++started, true; });

    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    // This export goes into the program folder, so "out" is still empty for the cases below. The
    // viewer is present there, yet no question is expected: the later check for no boxes at all
    // covers this export too.
    Choose(script, pf.file(QStringLiteral("first.x")));
    Answer(script, 1);
    view.CGsave();
    ASSERT_TRUE(QFile::exists(pf.file(QStringLiteral("first.x"))));
    ASSERT_EQ(XSaveFormat, 1.0f);

    const struct {
        const char* how;
        std::function<void(QDialog&)> close;
    } cases[] = {
        {"Esc",
         [](QDialog& d) {
             auto& q = dynamic_cast<FormXsv&>(d);
             q.Check1->setFocus();
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             // The key is sent to the check box, as a focused child would get it. The check box
             // does not use Esc, so Qt passes the event up to the dialog, which rejects itself.
             QCoreApplication::sendEvent(q.Check1, &press);
             EXPECT_FALSE(q.isVisible());
         }},
        {"close button",
         [](QDialog& d) {
             EXPECT_TRUE(d.close());
             EXPECT_FALSE(d.isVisible());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        XSaveFormat = 2.0f;  // what an earlier export answered
        Choose(script, pf.file(QStringLiteral("out/house.x")));
        script.onShow(c.close);
        view.CGsave();
        EXPECT_EQ(script.pending(), 0);
        // The value was 2 before the command ran, so 0 shows that closing the question resets the
        // format and does not leave the earlier answer standing.
        EXPECT_EQ(XSaveFormat, 0.0f);
        EXPECT_TRUE(QDir(pf.file(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(boxes.shown().size(), 0);
        EXPECT_EQ(started, 0);
        EXPECT_EQ(ShownFormxbld(), nullptr);
    }
    platform::SetStartHook({});
}

TEST_F(SceneExport, XFileIntoTheProgramFolderAndOntoItsOwnTexture) {
    WriteAll(pf.file(QStringLiteral("wall.bmp")), "picture");
    Listed(0, pf.file(QStringLiteral("wall.bmp")), pf.file(QStringLiteral("wall.bmp")));
    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    Choose(script, pf.file(QStringLiteral("a.x")));
    Answer(script, 1);
    view.CGsave();
    EXPECT_TRUE(ReadAll(pf.file(QStringLiteral("a.x"))).startsWith("xof 0302bin 0032"));
    // Model and picture share one folder, so the texture's source and its destination are the same
    // file. Its bytes must survive; clearing the destination before copying would lose the
    // picture.
    EXPECT_EQ(ReadAll(pf.file(QStringLiteral("wall.bmp"))), QByteArray("picture"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SceneExport, FailedXSaveIsReportedAndCopiesNothing) {
    // The viewer is there to be offered, so the single error box counted below also shows that a
    // failed save ends before the viewer question.
    WriteAll(pf.file(QStringLiteral("TLXview.exe")), "viewer");
    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    boxes.answer(MsgResult::Cancel);
    Choose(script, pf.file(QStringLiteral("none/a.x")));
    Answer(script, 2);
    view.CGsave();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("エラー確認"));
    EXPECT_FALSE(QDir(pf.file(QStringLiteral("none"))).exists());
}

TEST_F(SceneExport, ScenePrintShowsThePictureAndRemovesWorkBmp) {
    // The wrapper is not initialised in this test, and the unusual 40 x 20 size identifies this
    // picture when the print window shows it.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString work = pf.file(QStringLiteral("Work.bmp"));
    ASSERT_TRUE(picture.save(work, "BMP"));  // as the capture leaves it
    ScriptedDialogs script;
    // Set inside the handler, because the size check in there would simply not run if the print
    // window never opened.
    bool shown = false;
    script.onShow([&](QDialog& d) {
        auto& w = dynamic_cast<shared::FormPrint&>(d);
        shown = true;
        EXPECT_EQ(w.LEAD1->picture.size(), QSize(40, 20));
        w.Command4->click();
    });
    view.SePrint();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QFile::exists(work));
}

TEST_F(SceneExport, XFileCopiesOnlyTexturesLoadedFromInsideTheFolders) {
    // A project whose texture set names a text file outside, by "..", by an
    // absolute name and through a link, and one picture that does not load:
    // the export folder receives the model and the one real texture only.
    view.resize(64, 48);
    ASSERT_TRUE(view.scene.wrapper().Init(&view));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString secret = elsewhere.filePath(QStringLiteral("secret.txt"));
    WriteAll(secret, "not yours");
    ASSERT_TRUE(QFile::link(secret, pf.file(QStringLiteral("link.bmp"))));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(pf.file(QStringLiteral("wall.bmp")), "BMP"));
    WriteAll(pf.file(QStringLiteral("broken.bmp")), "no picture");
    // A name with a leading backslash is taken from the program folder, as "\link.bmp" below is.
    // With folders /tmp/p and /tmp/e this gives "\..\e\secret.txt", which climbs out of the
    // program folder.
    const QString up = QStringLiteral("\\") + QDir(pf.path()).relativeFilePath(secret).replace(u'/', u'\\');
    TextureTableT set;
    set.path[0] = pf.file(QStringLiteral("wall.bmp"));
    set.path[1] = up;
    set.path[2] = secret;
    set.path[3] = QStringLiteral("\\link.bmp");
    set.path[4] = QStringLiteral("\\broken.bmp");
    // Written and read back so that the names reach the loader the way a project's own set does.
    WriteTextureSetFile(pf.file(QStringLiteral("AB12.tex")), set, pf.path());
    TextureTableT read;
    ReadTextureSetFile(pf.file(QStringLiteral("AB12.tex")), read, pf.path());
    // The loader may raise an error for a name, so each call is wrapped and the loop goes on to
    // the next one.
    for (int i = 0; i <= 4; ++i) testing_support::ErrorOf([&] { txchk(view.scene, read.path[size_t(i)]); });
    // Entries 1 to 3 lead outside and are left out. Entry 0 loads, and "broken.bmp" lies inside
    // the folder and fails only as a picture.
    EXPECT_EQ(view.scene.texturesLeftOut.size(), 3);

    QDir(pf.path()).mkpath(QStringLiteral("out"));
    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    Choose(script, pf.file(QStringLiteral("out/a.x")));
    Answer(script, 1);
    view.CGsave();
    EXPECT_EQ(QDir(pf.file(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("a.x"), QStringLiteral("wall.bmp")}));
    EXPECT_EQ(ReadAll(pf.file(QStringLiteral("out/wall.bmp"))), ReadAll(pf.file(QStringLiteral("wall.bmp"))));
}

// A picture outside the program and data folders that the user chose in the
// texture dialog and stored with 設定登録 is the user's choice: the build
// loads it and the ".x" export copies it. The same kind of name coming from a
// project's texture set is still left out.
TEST_F(SceneExport, TexturesTheUserChoseOutsideTheFoldersAreUsedAndExported) {
    view.resize(64, 48);
    ASSERT_TRUE(view.scene.wrapper().Init(&view));
    QTemporaryDir mine, received;
    ASSERT_TRUE(mine.isValid() && received.isValid());
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString chosen = mine.filePath(QStringLiteral("brick.bmp"));
    const QString named = received.filePath(QStringLiteral("other.bmp"));
    ASSERT_TRUE(img.save(chosen, "BMP") && img.save(named, "BMP"));
    {
        // The dialog is gone before the loader runs, so the choice has to live on in the global
        // texture table, which is read below.
        FormTXset dialog;
        dialog.Text1[0]->setText(chosen);
        dialog.Command2_Click();  // 設定登録
    }
    ASSERT_TRUE(QFileInfo::exists(pf.file(QStringLiteral("Mucgtset.isu"))));
    // The project's own set names the other picture.
    TextureTableT project;
    project.path[1] = named;
    WriteTextureSetFile(pf.file(QStringLiteral("AB12.CGT")), project, pf.path());
    TextureTableT read;
    ReadTextureSetFile(pf.file(QStringLiteral("AB12.CGT")), read, pf.path());
    // Neither a slot number nor the -1 of a refused name, so a call that raises an error before
    // returning cannot look like a result.
    int slot = -2;
    EXPECT_EQ(testing_support::ErrorOf([&] { slot = txchk(view.scene, TextureTable.path[0]); }), 0);
    ASSERT_EQ(slot, 0);
    EXPECT_TRUE(view.scene.LoadedTextures[0]);
    EXPECT_EQ(txchk(view.scene, read.path[1]), -1);
    EXPECT_EQ(view.scene.texturesLeftOut, (QStringList{named}));

    QDir(pf.path()).mkpath(QStringLiteral("out"));
    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    Choose(script, pf.file(QStringLiteral("out/a.x")));
    Answer(script, 1);
    view.CGsave();
    EXPECT_EQ(QDir(pf.file(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("a.x"), QStringLiteral("brick.bmp")}));
}

// The export folder is not the program folder, the situation in which the viewer is otherwise
// offered. Here TLXview.exe does not exist, so the model is saved and no box appears.
TEST_F(SceneExport, MissingViewerEndsTheViewerStepSilently) {
    QDir(pf.path()).mkpath(QStringLiteral("out"));
    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    Choose(script, pf.file(QStringLiteral("out/a.x")));
    Answer(script, 1);
    view.CGsave();
    EXPECT_TRUE(QFile::exists(pf.file(QStringLiteral("out/a.x"))));
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("out/TLXview.exe"))));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SceneExport, ViewSaveAddsBmpAndRemembersTheFolder) {
    view.resize(64, 48);
    ASSERT_TRUE(view.scene.wrapper().Init(&view));
    QDir(pf.path()).mkpath(QStringLiteral("pics"));
    FolderList[2] = pf.path();
    ScriptedDialogs script;
    struct Case {
        const char* typed;
        const char* written;
    };
    // ".bmp" is added unless the name already ends in it, whatever the case of the letters:
    // "b.BMP" stays as it is, while "c.bmpx" only resembles the ending and becomes "c.bmpx.bmp".
    for (const Case& c : {Case{"pics/a", "pics/a.bmp"}, Case{"pics/b.BMP", "pics/b.BMP"},
                          Case{"pics/c.bmpx", "pics/c.bmpx.bmp"}}) {
        Choose(script, pf.file(QString::fromLatin1(c.typed)));
        view.SeSave();
        // The format is named, so a file written in another one would load as a null image and
        // fail the size check.
        const QImage saved(pf.file(QString::fromLatin1(c.written)), "BMP");
        EXPECT_EQ(saved.size(), QSize(view.scene.dx->Device()->GetWidth(), view.scene.dx->Device()->GetHeight()))
            << c.typed;
    }
    // The folder is remembered with its trailing slash; it started as the program folder itself.
    EXPECT_EQ(FolderList[2], pf.file(QStringLiteral("pics/")));
    Choose(script, QString());  // cancel: the folder stays
    view.SeSave();
    EXPECT_EQ(FolderList[2], pf.file(QStringLiteral("pics/")));
    view.Release();
}

// The view save asks before it replaces a file, about the file it writes:
// the name with ".bmp" appended. Yes replaces it; No shows the dialog again
// and the file stays. The dialog itself asks nothing.
TEST_F(SceneExport, ViewSaveAsksAboutTheFileItWrites) {
    view.resize(64, 48);
    ASSERT_TRUE(view.scene.wrapper().Init(&view));
    QDir(pf.path()).mkpath(QStringLiteral("pics"));
    FolderList[2] = pf.file(QStringLiteral("pics/"));
    const QString existing = pf.file(QStringLiteral("pics/a.bmp"));
    struct Case {
        const char* typed;
        MsgResult answer;
        bool replaced;
    };
    for (const Case& c : {Case{"pics/a", MsgResult::Yes, true}, Case{"pics/a", MsgResult::No, false},
                          Case{"pics/a.bmp", MsgResult::Yes, true}, Case{"pics/a.bmp", MsgResult::No, false}}) {
        SCOPED_TRACE(std::string(c.typed) + (c.answer == MsgResult::Yes ? " Yes" : " No"));
        // Written anew for each case, since a Yes before it has replaced the contents.
        WriteAll(existing, "old");
        ScriptedDialogs script;
        ScriptedMsgBoxes boxes;
        boxes.answer(c.answer);
        const QString typed = pf.file(QString::fromLatin1(c.typed));
        script.onShow([typed](QDialog& d) {
            auto& fd = dynamic_cast<QFileDialog&>(d);
            // The command itself must switch off Qt's overwrite question. That one would ask about
            // the typed name, "a", and not about "a.bmp", which is the file replaced.
            EXPECT_TRUE(fd.testOption(QFileDialog::DontConfirmOverwrite));
            fd.setOption(QFileDialog::DontConfirmOverwrite, true);  // never a blocking box of its own here
            fd.selectFile(typed);
            static_cast<QDialog&>(fd).accept();
        });
        view.SeSave();
        ASSERT_EQ(boxes.shown().size(), 1);
        const platform::ShownBox& box = boxes.shown()[0];
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("'a.bmp' は既に存在します。\r\n置き換えますか？\r\n保存先: ") +
                                        pf.file(QStringLiteral("pics"))))
            << box.text.toStdString();
        EXPECT_EQ(box.title, QStringLiteral("シーンの保存"));
        EXPECT_EQ(box.buttons, platform::MsgButtons::YesNo);
        // The second of the Yes and No buttons, so the preselected answer keeps the existing file.
        EXPECT_EQ(box.defaultButton, 2);
        // After No the dialog came again (cancelled here).
        EXPECT_EQ(script.shownTitles().size(), c.replaced ? 1 : 2);
        EXPECT_EQ(ReadAll(existing) != QByteArray("old"), c.replaced);
        if (c.replaced) EXPECT_EQ(QImage(existing, "BMP").width(), view.scene.dx->Device()->GetWidth());
    }
    // A new name: no question.
    ScriptedDialogs script;
    ScriptedMsgBoxes boxes;
    Choose(script, pf.file(QStringLiteral("pics/fresh")));
    view.SeSave();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(QFile::exists(pf.file(QStringLiteral("pics/fresh.bmp"))));
    view.Release();
}

// The progress window has no title bar but a single border round its light
// green inside of 4380 x 1545 twips; the labels stand where they are placed
// inside it.
TEST(ExportWindows, ProgressWindowHasASingleBorder) {
    Formxbld win;
    // 15 twips make a pixel: 4380 x 1545 twips are 292 x 103 pixels, and one pixel of border on
    // each side makes the window 294 x 105.
    const QSize inner(4380 / 15, 1545 / 15);
    ASSERT_EQ(win.size(), inner + QSize(2, 2));
    const QImage img = win.grab().toImage();
    const QColor green(192, 255, 192);
    // The top left corner and one point on each of the four edges.
    for (const QPoint p : {QPoint(0, 0), QPoint(win.width() / 2, 0), QPoint(0, win.height() / 2),
                           QPoint(win.width() - 1, win.height() / 2), QPoint(win.width() / 3, win.height() - 1)})
        EXPECT_EQ(img.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixelColor(1, 1), green);
    EXPECT_EQ(img.pixelColor(win.width() - 2, win.height() - 2), green);
    // Positions are shifted by the one pixel of border, sizes are not: Label1 stands at (81, 9)
    // with 137 x 25 pixels, Label4 at (145, 81) with 41 x 17.
    EXPECT_EQ(win.Label1->geometry(), QRect(1 + 1200 / 15, 1 + 120 / 15, 2055 / 15, 375 / 15));
    EXPECT_EQ(win.Label4->geometry(), QRect(1 + 2160 / 15, 1 + 1200 / 15, 615 / 15, 255 / 15));
}
