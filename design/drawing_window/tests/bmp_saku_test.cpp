/*
 * Runs the picture export of the plan window from the question box to the start of the paint
 * program, and checks the choice of the file path. Each window test sets up a view, queues the
 * user's answer, calls BmpSaku and then looks at the written file, the list of started programs,
 * the reported errors and the view that must be back. The answer has to be queued before the call,
 * because the export asks its question while it runs.
 */
#include "design/drawing_window/bmp_saku.h"

#include "sakuz_fixture.h"

#include "base/record_file.h"

#include <cerrno>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>

namespace design::testing {
namespace {

// Adds a BMP folder and a settings file that names it to the common window fixture, so that
// pictures are written inside the test's own folder.
class BmpSakuTest : public SakuzTest {
protected:
    void SetUp() override {
        SakuzTest::SetUp();
        bmpFolder = folder.path() + "BMP/";
        QDir().mkpath(bmpFolder);
        WriteEnv(bmpFolder);
    }
    // The third line of the settings file is the BMP folder; the first is the data folder and the
    // second stays empty. Tests call this again to point the export at a folder that does not
    // exist.
    void WriteEnv(const QString& bmp) {
        QByteArray bytes;
        const QStringList lines{folder.dataPath(), "", bmp};
        for (const QString& l : lines) bytes += "\"" + l.toUtf8() + "\"\r\n";
        testing_support::WriteAll(folder.file(QStringLiteral("Muprset.isu")), bytes);
    }
    // Puts a small script with the owner's execute permission where the export looks for its paint
    // program. Without this call the program counts as missing.
    void MakeProgram(const QString& name) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QString picture() const { return bmpFolder + QStringLiteral("無題.bmp"); }
    QString bmpFolder;
};

TEST_F(BmpSakuTest, RegionPicturesHaveTheirFixedPixelSizes) {
    MakeProgram(QStringLiteral("TlvPaint"));
    Fitted();
    EditMode = 3;
    int index = 0;
    // The hook reads the local variable by reference, so each case changes the size without
    // registering again.
    SetBmpSizeIndexHook([&] { return index; });
    struct Case {
        int index, width, height;
    };
    // Index -1, the value without a palette, gives the same size as the largest entry.
    const Case cases[] = {{0, 600, 424}, {1, 1000, 707}, {2, 1500, 1061}, {-1, 1500, 1061}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QFile::remove(picture());
        started.clear();
        index = c.index;
        PickState.subCommand = 60;
        PickState.x[1] = 100;
        PickState.y[1] = 200;
        // The second corner lies to the left of and above the first, so the region is also tested
        // when it is picked backwards: 100 wide and 50 high.
        CursorPos = {0, 150};
        boxes.answer(platform::MsgResult::Yes);
        form->BmpSaku();
        const QImage written(picture());
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.width(), c.width);
        EXPECT_EQ(written.height(), c.height);
        // The view and the tool are back.
        EXPECT_EQ(PickState.subCommand, 60);
        // The window's own canvas is 9600 twips wide, which at 15 twips a pixel is 640 pixels, and
        // not the size of the picture just written.
        EXPECT_EQ(form->CanvasWidthTw(), 9600);
        EXPECT_EQ(form->canvas().WidthPx(), 640);
        EXPECT_EQ(form->canvas().HeightPx(), 448);
        EXPECT_EQ(form->canvas().ScaleLeft(), -976);
        EXPECT_EQ(form->canvas().ScaleWidth(), 2592);
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started[0].first, folder.file(QStringLiteral("TlvPaint")));
        EXPECT_EQ(started[0].second, QStringList{picture()});
        EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
    }
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().back().title, QStringLiteral("ＢＭＰファイル編集"));
    EXPECT_EQ(boxes.shown().back().buttons, platform::MsgButtons::YesNo);
    EXPECT_TRUE(errors.isEmpty());
}

// The region grows in one direction until it has the proportions 600 to 424. One of 100 by 50
// keeps its width and becomes 70.7 high; one of 50 by 100 keeps its height and becomes 141.5 wide.
TEST_F(BmpSakuTest, RegionKeepsThePictureProportions) {
    Fitted();
    EditMode = 3;
    SetBmpSizeIndexHook([] { return 0; });
    struct Case {
        float x1, y1, x2, y2;
        double width, height;
    };
    const Case cases[] = {{0, 0, 100, 50, 100, 100 * 424.0 / 600}, {50, 100, 0, 0, 50 * 0 + 100 * 600.0 / 424, 100}};
    for (const Case& c : cases) {
        double seenWidth = 0, seenHeight = 0;
        SetRedrawHook(RedrawProc::PlanReDsp, [&] {
            // During the export the sub-command is 61. Redraws with another one show the normal
            // view and must not overwrite the measured scale.
            if (PickState.subCommand != 61) return;
            seenWidth = form->canvas().ScaleWidth();
            seenHeight = form->canvas().ScaleHeight();
        });
        PickState.subCommand = 60;
        PickState.x[1] = c.x1;
        PickState.y[1] = c.y1;
        CursorPos = {c.x2, c.y2};
        boxes.answer(platform::MsgResult::Yes);
        form->BmpSaku();
        EXPECT_NEAR(seenWidth, c.width, 1e-9);
        EXPECT_NEAR(seenHeight, c.height, 1e-9);
    }
}

TEST_F(BmpSakuTest, ScreenPictureOfTheFittedView) {
    MakeProgram(QStringLiteral("TlvPaint"));
    ScaleSet(*form);  // the opening view: a canvas twice the window
    form->DspInit();
    EditMode = 0;
    QList<QList<double>> views;  // the scale of each redraw
    SetRedrawHook(RedrawProc::PlanReDsp, [&] {
        const platform::Canvas& c = form->canvas();
        views.append({c.ScaleLeft(), c.ScaleTop(), c.ScaleWidth(), c.ScaleHeight()});
        form->DspInit();
    });
    boxes.answer(platform::MsgResult::Yes);
    form->BmpSaku();
    const QImage written(picture());
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.width(), 640);
    EXPECT_EQ(written.height(), 448);
    // The part under the window at the same unit size, its corner on the
    // fitted grid: x = -976 + 4800 / 19200 * 2592 = -328 -> -352,
    // y = -489 + (3360 - 250) / 13440 * 1824 = -66.9 -> -105 (the opening
    // view's canvas stands below the 250-twip button strip).
    ASSERT_EQ(views.size(), 2);
    // The corner goes back to a whole number of 48-unit steps from the canvas corner: 648 units
    // are 13.5 steps, and 13 of them give -352; 422 units are 8.8 steps, and 8 of them give -105.
    // Width and height are half of 2592 and 1824, because the window shows half of the canvas each
    // way.
    EXPECT_EQ(views[0], (QList<double>{-352, -105, 1296, 912}));
    // Then the view as it was, redrawn.
    EXPECT_EQ(views[1], (QList<double>{-976, -489, 2592, 1824}));
    EXPECT_EQ(form->CanvasWidthTw(), 19200);
    // The 19200-twip canvas stands centred over the 9600-twip window again, a quarter of its width
    // to the left.
    EXPECT_EQ(form->CanvasLeftTw(), -4800);
    EXPECT_EQ(form->CanvasTopTw(), 250 - 3360);
}

TEST_F(BmpSakuTest, NoLeavesEverythingAsItWas) {
    MakeProgram(QStringLiteral("TlvPaint"));
    Fitted();
    const QImage before = image();
    boxes.answer(platform::MsgResult::No);
    form->BmpSaku();
    EXPECT_FALSE(QFile::exists(picture()));
    EXPECT_TRUE(started.isEmpty());
    // The answer No must come before any change to the view, so not even a redraw is allowed.
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(boxes.beeps(), 1);
}

TEST_F(BmpSakuTest, PaintProgramFallbacks) {
    // Nothing there: the picture is written, nothing is started.
    Fitted();
    boxes.answer(platform::MsgResult::Yes);
    form->BmpSaku();
    EXPECT_TRUE(QFile::exists(picture()));
    EXPECT_TRUE(started.isEmpty());
    // A missing paint program is not an error; the picture alone is a complete result.
    EXPECT_TRUE(errors.isEmpty());
    // The older raster editor stands in for the paint program.
    MakeProgram(QStringLiteral("TLVPatL"));
    boxes.answer(platform::MsgResult::Yes);
    form->BmpSaku();
    // TlvPaint is still absent here, so the one program started can only be the substitute.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, folder.file(QStringLiteral("TLVPatL")));
    EXPECT_EQ(started[0].second, QStringList{picture()});
}

TEST_F(BmpSakuTest, MissingFolderIsReportedAndNothingStarts) {
    MakeProgram(QStringLiteral("TlvPaint"));
    WriteEnv(folder.path() + "NOWHERE/");
    Fitted();
    base::SetReporter([this](int number) {
        errors.append(number);
        return base::TrapAnswer::Leave;
    });
    boxes.answer(platform::MsgResult::Yes);
    form->BmpSaku();
    EXPECT_EQ(errors, QList<int>{76});
    EXPECT_TRUE(started.isEmpty());
}

// A failed export answered with "leave" used to skip putting the view back:
// the plan window stayed on the picture's canvas, scale and tool, with the
// hourglass. A full disk was reported as 70 and could leave half a picture.
TEST_F(BmpSakuTest, EveryFailureGivesTheViewBackAndKeepsTheOldPicture) {
    // The program is there, so an empty list of started programs below proves that the failure
    // held it back.
    MakeProgram(QStringLiteral("TlvPaint"));
    const QByteArray old = "an older picture";
    struct Case {
        const char* name;
        bool missingFolder;
        int fault;  // injected errno of the atomic writer
        int error;
    } cases[] = {{"missing folder", true, 0, 76}, {"full disk", false, ENOSPC, 61}, {"device", false, EIO, 57}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WriteEnv(k.missingFolder ? folder.path() + "NOWHERE/" : bmpFolder);
        // The older picture is always in the normal folder, also in the case whose settings name
        // another one, and must survive byte for byte.
        testing_support::WriteAll(picture(), old);
        Fitted();
        EditMode = 3;
        SetBmpSizeIndexHook([] { return 1; });
        PickState.subCommand = 60;
        PickState.x[1] = 100;
        PickState.y[1] = 200;
        CursorPos = {0, 150};
        // Taken after the view is fitted and before the export, to be compared with the same eight
        // numbers afterwards.
        const QList<double> view{form->CanvasWidthTw(), form->CanvasHeightTw(), form->CanvasLeftTw(),
                                 form->CanvasTopTw(),   form->canvas().ScaleLeft(), form->canvas().ScaleTop(),
                                 form->canvas().ScaleWidth(), form->canvas().ScaleHeight()};
        errors.clear();
        started.clear();
        base::SetReporter([this](int number) {
            errors.append(number);
            return base::TrapAnswer::Leave;
        });
        base::testing_hooks::SetWriteFailure(k.fault);
        boxes.answer(platform::MsgResult::Yes);
        form->BmpSaku();
        // The injected fault is switched off right after the export, so that it does not reach the
        // file writing of the next round.
        base::testing_hooks::SetWriteFailure(0);
        EXPECT_EQ(errors, QList<int>{k.error});
        // Canvas size, origin, scale, tool and pointer as before.
        EXPECT_EQ((QList<double>{form->CanvasWidthTw(), form->CanvasHeightTw(), form->CanvasLeftTw(),
                                 form->CanvasTopTw(), form->canvas().ScaleLeft(), form->canvas().ScaleTop(),
                                 form->canvas().ScaleWidth(), form->canvas().ScaleHeight()}),
                  view);
        EXPECT_EQ(form->CanvasWidthTw(), 9600);
        EXPECT_EQ(form->canvas().WidthPx(), 640);
        EXPECT_EQ(form->canvas().HeightPx(), 448);
        EXPECT_EQ(form->canvas().ScaleLeft(), -976);
        EXPECT_EQ(form->canvas().ScaleWidth(), 2592);
        EXPECT_EQ(PickState.subCommand, 60);
        EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
        // Nothing half-written, no paint program on a picture that is not there.
        EXPECT_EQ(testing_support::ReadAll(picture()), old);
        // Hidden files are listed too: a temporary file left by the writer would make the count 2.
        EXPECT_TRUE(QDir(bmpFolder).entryList(QDir::Files | QDir::Hidden).size() == 1)
            << QDir(bmpFolder).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
        EXPECT_TRUE(started.isEmpty());
    }
    // The same export on a disk with room replaces the picture.
    WriteEnv(bmpFolder);
    // The size hook still returns 1 and the region points are still set, so the picture is 1000
    // pixels wide.
    boxes.answer(platform::MsgResult::Yes);
    PickState.subCommand = 60;
    form->BmpSaku();
    EXPECT_EQ(QImage(picture()).width(), 1000);
    EXPECT_EQ(started.size(), 1);
}

// The BMP folder comes first, then the data folder, then the bare file name. A missing slash after
// the BMP folder is added, and an existing one is not doubled.
TEST(BmpSakuPathTest, FolderChoice) {
    EXPECT_EQ(BmpSakuPath("", ""), QStringLiteral("無題.bmp"));
    EXPECT_EQ(BmpSakuPath("/tmp/pics", "/data/"), QStringLiteral("/tmp/pics/無題.bmp"));
    EXPECT_EQ(BmpSakuPath("/tmp/pics/", "/data/"), QStringLiteral("/tmp/pics/無題.bmp"));
    EXPECT_EQ(BmpSakuPath("", "/data/"), QStringLiteral("/data/無題.bmp"));
}

}  // namespace
}  // namespace design::testing
