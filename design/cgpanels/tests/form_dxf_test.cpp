// The 3-D DXF import dialog: opening empty or restored, reading a model,
// sizes in proportion, the confirmation files, and the seven views against
// golden pictures.
#include "design/cgpanels/form_dxf.h"

#include "base/testing/test_support.h"
#include "design/cgpanels/cg_panel_rules.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/imaging/imaging.h"
#include "platform/msgbox.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include "platform/modal.h"
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace design {
namespace {

using testing_support::SourceFile;

// Each test starts and ends with the start state restored. The folder is where the confirmation
// files land, and boxes records the messages and supplies scripted answers to them.
class CgPanelDxfImport : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        // Set after the reset so that it holds for the test. The expected picked points rest on
        // it: a length in mm becomes canvas units by x 96 / 1820.
        ModuleSize = 1820;
    }
    void TearDown() override { ResetStartState(); }
    QString cube() const { return SourceFile(QStringLiteral("shared/dxf3d/tests/fixtures/cube.dxf")); }
    // Setting the text moves no focus, so the lost-focus handler is called directly; it is what
    // checks the entry and works out the other two sizes.
    void type(FormDXF& d, int box, const QString& text) {
        d.Text1[static_cast<size_t>(box)]->setText(text);
        d.Text1_LostFocus(box);
    }
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
};

TEST_F(CgPanelDxfImport, FirstOpeningIsEmptyAndCreatesNothing) {
    FormDXF d;
    EXPECT_EQ(d.Label1->text(), QStringLiteral("0"));
    EXPECT_EQ(d.Label8->text(), QStringLiteral("X="));
    for (QLineEdit* t : d.Text1) EXPECT_EQ(t->text(), QStringLiteral("0"));
    for (QPushButton* b : d.Command3) EXPECT_FALSE(b->isEnabled());
    // Opening the dialog may look for the work file but must not create it; only a confirmation
    // writes it.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("DXFInfo.tmp"))));
}

TEST_F(CgPanelDxfImport, ReadSizeConfirmAndReopen) {
    {
        // The enclosing block ends this dialog before the second one opens, so what the second
        // shows cannot come from this one.
        FormDXF d;
        d.DxfLoad(cube());
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_EQ(d.Label1->text(), QStringLiteral("6"));
        EXPECT_EQ(d.Label8->text(), QStringLiteral("X=-250～750"));
        EXPECT_EQ(d.Label10->text(), QStringLiteral("H=0～400"));
        EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("600"));
        for (QPushButton* b : d.Command3) EXPECT_TRUE(b->isEnabled());
        // 1000 x 600 x 400: X 1820 gives Y 1092, H 728.
        type(d, 0, QStringLiteral("1820"));
        EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("1092"));
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("728"));
        // A negative entry is refused: the box goes back to 728, the height in proportion to X
        // 1820.
        type(d, 2, QStringLiteral("-5"));
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("728"));
        ASSERT_TRUE(d.Command3_Click(1));
        // Turn 1 lays the sides the other way: the Y size gives x = 1092 x 96 / 1820 = 57.6 and
        // the X size gives y = 1820 x 96 / 1820 = 96. Turn 0 uses minus the X size for x and the Y
        // size for y.
        EXPECT_FLOAT_EQ(PickState.x[1], 1092.0f * 96 / 1820);
        EXPECT_FLOAT_EQ(PickState.y[1], 96);
    }
    EXPECT_EQ(DxfPanelFile, cube());
    EXPECT_FLOAT_EQ(DxfPanelParams(1), 1);
    EXPECT_FLOAT_EQ(DxfPanelParams(2), 1.82f);
    // The lower X bound stays in the model's own measure; it is not multiplied by the scale of
    // 1.82.
    EXPECT_FLOAT_EQ(DxfPanelParams(3), -250);
    const QByteArray info = testing_support::ReadAll(folder.file(QStringLiteral("DXFInfo.tmp")));
    // One line for the path, seven parameters, six range bounds, six sizes and the face count: 1 +
    // 7 + 6 + 6 + 1 = 21.
    EXPECT_EQ(info.count("\r\n"), 21);
    for (const QString& n : DxfPreviewNames()) EXPECT_TRUE(QFile::exists(folder.file(n))) << n.toStdString();

    // Reopened: the same model, sizes, count and ranges, turns enabled.
    DxfPanelFile.clear();
    // DxfPanelFile was emptied just before, so the path shown has to be restored from the work
    // file.
    FormDXF again;
    EXPECT_EQ(again.Label7->text(), cube());
    EXPECT_EQ(again.Text1[0]->text(), QStringLiteral("1820"));
    EXPECT_EQ(again.Label1->text(), QStringLiteral("6"));
    EXPECT_EQ(again.Label9->text(), QStringLiteral("Y=100～700"));
    for (QPushButton* b : again.Command3) EXPECT_TRUE(b->isEnabled());
    // "中  止" after reading another file leaves the files and values.
    again.DxfLoad(SourceFile(QStringLiteral("shared/dxf3d/tests/fixtures/cube_lf.dxf")));
    again.Command2_Click();
    // Reading a model changes only the dialog until a turn is confirmed, so the file must match
    // byte for byte.
    EXPECT_EQ(testing_support::ReadAll(folder.file(QStringLiteral("DXFInfo.tmp"))), info);
    EXPECT_EQ(DxfPanelFile, cube());
}

// The work file of a confirmation, every line worked by hand: the cube of
// 1000 x 600 x 400 (X -250 to 750, Y 100 to 700, H 0 to 400, six faces)
// imported at X 500, so Y 300 and H 200, turned "0度": scale 300 / 600 = .5,
// picked point 1 = (-500, 300) x 96 / 1820 = (-26.37363, 15.82418).
TEST_F(CgPanelDxfImport, ConfirmationWritesTheWorkFileLineByLine) {
    FormDXF d;
    d.DxfLoad(cube());
    type(d, 0, QStringLiteral("500"));
    ASSERT_TRUE(d.Command3_Click(0));
    // A number has a space or a minus sign before it and a space after it, and no zero before the
    // decimal point; the path stands bare. toLatin1 replaces characters outside Latin-1, so the
    // comparison needs a source path without them.
    const QByteArray expected = cube().toLatin1() +
                                "\r\n 0 \r\n .5 \r\n-250 \r\n 100 \r\n 0 \r\n-26.37363 \r\n 15.82418 \r\n"
                                "-250 \r\n 750 \r\n 100 \r\n 700 \r\n 0 \r\n 400 \r\n"
                                " 500 \r\n 300 \r\n 200 \r\n 1000 \r\n 600 \r\n 400 \r\n 6 \r\n";
    EXPECT_EQ(testing_support::ReadAll(folder.file(QStringLiteral("DXFInfo.tmp"))), expected);
    // The parameter keeps the float's precision, while the file has the same value rounded to
    // seven significant digits, -26.37363.
    EXPECT_FLOAT_EQ(DxfPanelParams(6), -26.373627f);
    EXPECT_FLOAT_EQ(PickState.y[1], 15.824176f);
    // The seven previews are Windows bitmaps of their views' sizes in pixels:
    // 2115, 800 and 850 twips at 15 twips a pixel.
    const int sizes[7] = {141, 53, 53, 53, 53, 57, 57};
    // 800 / 15 = 53.3 and 850 / 15 = 56.7 are rounded to 53 and 57. The sizes follow the order of
    // DxfPreviewNames, so the two lists must change together.
    for (int i = 0; i < 7; ++i) {
        const QString path = folder.file(DxfPreviewNames()[static_cast<size_t>(i)]);
        EXPECT_TRUE(testing_support::ReadAll(path).startsWith("BM")) << path.toStdString();
        const QImage img(path, "BMP");
        EXPECT_EQ(img.size(), QSize(sizes[i], sizes[i])) << path.toStdString();
    }
}

TEST_F(CgPanelDxfImport, NoFaceMessageAndWriteFailureKeepTheDialog) {
    FormDXF d;
    const QString empty = folder.file(QStringLiteral("empty.dxf"));
    // The entity name is in lower case and the record breaks off after one coordinate. The dialog
    // must treat such a file as one without faces.
    testing_support::WriteAll(empty, "0\r\nSECTION\r\n0\r\n3dface\r\n10\r\n1\r\n");
    d.DxfLoad(empty);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("選択されたDXFファイルには3DFACEが含まれていません。"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("確認"));
    // The same dialog goes on after the message: a good file can be read next.
    d.DxfLoad(cube());
    // "DXFInfo.tmp" cannot be replaced (a folder of that name stands there).
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("DXFInfo.tmp")));
    // The failed write gives the second message, and DxfPanelFile stays empty because a model
    // counts as chosen only once its confirmation succeeds.
    EXPECT_FALSE(d.Command3_Click(0));
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(DxfPanelFile.isEmpty());
}

TEST_F(CgPanelDxfImport, StopDuringAReadAnsweredYesOrNo) {
    platform::ScriptedDialogs dialogs;
    for (const platform::MsgResult answer : {platform::MsgResult::No, platform::MsgResult::Yes}) {
        FormDXF d;
        boxes.answer(answer);
        // "中止" twice and "DXF選択" while the model is read: one question,
        // no file dialog, the dialog stays.
        QTimer::singleShot(0, &d, [&] {
            // The timer was started before DxfLoad, so these clicks arrive from the event
            // processing inside the read, while it is still under way.
            d.Command2_Click();
            d.Command2_Click();
            d.Command1_Click();
        });
        d.DxfLoad(cube());
        EXPECT_EQ(dialogs.shownTitles().size(), 0);
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("中止確認"));
        // The state must return to 0 whether the read ran to its end or was stopped; otherwise
        // later clicks would still be taken as falling within a read.
        EXPECT_EQ(d.DxfReadState, 0);
        if (answer == platform::MsgResult::No) {
            EXPECT_EQ(d.Label1->text(), QStringLiteral("6"));
            // After "No" the read goes on to its end, and the sizes start as the model's own, so X
            // is 750 - (-250) = 1000.
            EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("1000"));
        } else {
            EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("0"));  // sizes unchanged
        }
        // The turns are enabled after a stopped read too, although the sizes are still 0.
        for (QPushButton* b : d.Command3) EXPECT_TRUE(b->isEnabled());
    }
}

TEST_F(CgPanelDxfImport, ViewsMatchGoldenPictures) {
    FormDXF d;
    d.DxfLoad(cube());
    const QString dir = SourceFile(QStringLiteral("design/cgpanels/tests/fixtures/"));
    // When the variable is set, each view is saved over its golden picture before the comparison,
    // so such a run renews the pictures.
    const bool update = qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN");
    // The position here is the number in the file name: Picture2 is cube_view0.png and Picture4 is
    // cube_view6.png. Reordering the list would compare views with the wrong pictures.
    const std::array<platform::Canvas*, 7> views = {&d.Picture2->canvas(),    &d.Picture1[0]->canvas(),
                                                    &d.Picture1[1]->canvas(), &d.Picture1[2]->canvas(),
                                                    &d.Picture1[3]->canvas(), &d.Picture3->canvas(),
                                                    &d.Picture4->canvas()};
    for (size_t i = 0; i < views.size(); ++i) {
        // Both pictures are brought to one format, so that a difference in stored depth or alpha
        // does not count as a differing pixel.
        const QImage got = views[i]->image().convertToFormat(QImage::Format_RGB32);
        const QString file = dir + QStringLiteral("cube_view%1.png").arg(i);
        if (update) got.save(file);
        QImage want(file);
        ASSERT_FALSE(want.isNull()) << file.toStdString();
        want = want.convertToFormat(QImage::Format_RGB32);
        // The sizes must agree before the loop, which reads both pictures at the same coordinates.
        ASSERT_EQ(got.size(), want.size());
        int differ = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                if (got.pixel(x, y) != want.pixel(x, y)) ++differ;
        // One pixel in a hundred may differ: 198 of the 19881 in the 141 x 141 view, 28 of the
        // 2809 in a 53 x 53 one.
        EXPECT_LE(differ, got.width() * got.height() / 100) << i;
        // The drawing has more than a background.
        EXPECT_GT(platform::imaging::RegionNotOfColour(got, 0xFFFFFFFF).width(), 0) << i;
    }
}

}  // namespace
}  // namespace design

namespace design {
namespace {

// Checks the scanner against an independent reader, so the machine needs /usr/bin/python3 with the
// ezdxf module.
TEST(CgPanelDxfLibrary, ShippedModelsLoadWithTheirPictures) {
    const QString dir = testing_support::BuildProgramFolder() + QStringLiteral("3DDXF/");
    for (const char* name : {"門柱.dxf", "花台.dxf"}) {
        const shared::dxf3d::ScanResult r = shared::dxf3d::ScanFaces(dir + QString::fromUtf8(name));
        EXPECT_EQ(r.outcome, shared::dxf3d::ScanResult::Outcome::Faces) << name;
        EXPECT_GE(r.faceCount, 10);
        // The count and extents as ezdxf reads the model's 3DFACE entities.
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import ezdxf, sys\n"
                                "faces = ezdxf.readfile(sys.argv[1]).modelspace().query('3DFACE')\n"
                                "pts = [v for f in faces for v in f.wcs_vertices()]\n"
                                "print(len(faces), *('%g %g' % (min(p[i] for p in pts), max(p[i] for p in pts)) for i in range(3)))\n"),
                 dir + QString::fromUtf8(name)});
        // False when Python could not be started or runs longer than 20 seconds.
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        // Built in the order of the script's print: the count, then minimum and maximum of each
        // axis, with H as the third. The comparison is of text, so spacing and number format must
        // agree as well.
        const QString mine = QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                                 .arg(r.faceCount)
                                 .arg(r.x.min).arg(r.x.max).arg(r.y.min).arg(r.y.max).arg(r.h.min).arg(r.h.max);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).toStdString(), mine.toStdString()) << name;
    }
    EXPECT_EQ(DxfCompanionPath(dir + QStringLiteral("門柱.dxf")), dir + QStringLiteral("門柱.bmp"));
    // The case of the extension matters: a mixed-case ".Dxf" gives an empty path.
    EXPECT_TRUE(DxfCompanionPath(dir + QStringLiteral("門柱.Dxf")).isEmpty());
    DxfViews v;
    platform::Canvas large(141, 141), small(53, 53);
    // The large view comes first, then the four small ones; the last two are left null, which
    // loading a companion has to tolerate.
    v.view = {&large, &small, &small, &small, &small, nullptr, nullptr};
    v.loadCompanion(dir + QStringLiteral("門柱.bmp"));
    EXPECT_FALSE(v.bmpMissing);
    EXPECT_NE(large.image().pixelColor(70, 70), QColor(Qt::white));  // the fitted picture
    v.loadCompanion(dir + QStringLiteral("花台.bmp"));
    // The same object is used again, so bmpMissing must be set anew by each load and not keep the
    // earlier result.
    EXPECT_TRUE(v.bmpMissing);
}

}  // namespace
}  // namespace design
