/*
 * Checks the paint program from its pure text helpers up to its running main window: status
 * read-outs, the splash wait, the menus, the new-picture dialog, closing, help and the view's
 * coordinates. The start-up tests swap in a made-up clock and a temporary program folder and reset
 * the shared state themselves. The PaintShell tests lean on the PaintTest fixture for the main
 * window, the folder and the recorders that answer and remember message boxes and dialogs. State
 * words such as PaintBusy, PaintTool and PaintDirty are globals, so each step meets what the step
 * before left there. Hooks, clocks and answers must be in place before the command that uses them
 * runs.
 */
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/shell/mqpver.h"
#include "paint/shell/paint_start.h"
#include "platform/process.h"

#include "base/run_error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtCore/QRegularExpression>
#include <functional>
#include <QtWidgets/QRadioButton>

using namespace paint;
using paint::testing::PaintTest;

namespace {
// Sends the press and the release straight to the widget. sendEvent returns only after the widget
// has handled the event and does not take ownership, so both events can live on the stack and the
// result can be checked at once.
void Key(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}
}  // namespace

TEST(PaintShellTexts, StatusFieldsCaptionAndVersionLine) {
    // The size field counts four bitmaps in thousands of bytes: 1000 x 707 at 24 bits is 2,121,000
    // bytes, times 4 gives 8484. At 8 bits one pixel gives 4 bytes, shown as 0.004. The zoom is
    // shown as a whole number and a half does not go up: 62.5 reads 62% and 2.5 reads 2%.
    struct Case {
        int w, h, bits;
        double zoom;
        const char* size;
        const char* zoomText;
    } cases[] = {
        {1000, 707, 24, 100.0, "8484 Kbyt", "100%"},
        {600, 424, 24, 100.0, "3052.8 Kbyt", "100%"},
        {1000, 707, 8, 100.0, "2828 Kbyt", "100%"},
        {1, 1, 8, 100.0, "0.004 Kbyt", "100%"},
        {3, 1, 1, 100.0, "0 Kbyt", "100%"},  // 3/8 byte rounds to 0
        {2048, 1536, 24, 62.5, "37748.736 Kbyt", "62%"},
        {100, 100, 24, 2.5, "120 Kbyt", "2%"},
    };
    for (const Case& c : cases) {
        // The order of the returned texts is fixed: name, width x height, depth, zoom, size.
        const auto t = StatusTexts(QStringLiteral("無題"), c.w, c.h, c.bits, c.zoom);
        EXPECT_EQ(t[0], QStringLiteral("無題"));
        EXPECT_EQ(t[1], QString::number(c.w) + u'x' + QString::number(c.h));
        EXPECT_EQ(t[2], QString::number(c.bits) + QStringLiteral(" ﾋﾞｯﾄ"));
        EXPECT_EQ(t[3], QString::fromUtf8(c.zoomText));
        EXPECT_EQ(t[4], QString::fromUtf8(c.size)) << c.w << "x" << c.h << "x" << c.bits;
    }
    // The minor number is padded to two digits, so 5 reads 3.05 and cannot be mistaken for 3.5.
    EXPECT_EQ(MainCaption(3, 91), QStringLiteral("DORSEL　Ver 3.91"));
    EXPECT_EQ(MainCaption(3, 5), QStringLiteral("DORSEL　Ver 3.05"));
    EXPECT_EQ(VersionLine(3, 91), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 3.91"));
}

TEST(PaintStartUp, SplashHoldsFiveSecondsOnAMonotonicClockEvenBeforeMidnight) {
    // A clock reading 23:59:58 in milliseconds since midnight; sleeping moves it on.
    qint64 now = (23 * 3600 + 59 * 60 + 58) * 1000LL;
    qint64 slept = 0;
    // Sleeping must move the same clock that is read, because the checks below measure the wait by
    // it. The clock starts at 86,398,000 ms and ends at 86,403,000, past the 86,400,000 of
    // midnight, without falling back to 0.
    StartClock clock{[&] { return now; }, [&](qint64 ms) {
                         slept += ms;
                         now += ms;
                     }};
    const qint64 started = clock.now();
    now += 1200;  // the splash and the main window took 1.2 s
    // WaitSplash sleeps only for what is left of the time and returns it: 5000 - 1200 = 3800.
    EXPECT_EQ(WaitSplash(clock, started, 5000), 3800);
    EXPECT_EQ(now - started, 5000);
    // Already past: no wait.
    EXPECT_EQ(WaitSplash(clock, started, 5000), 0);
    // Still the sum of the first wait alone, so the second call did not sleep at all.
    EXPECT_EQ(slept, 3800);

    // The first argument is the program itself and is left out. The rest are joined with one
    // blank, which puts a path back together when it was split at its blank.
    EXPECT_EQ(LaunchArgOf({QStringLiteral("TlvPaint")}), QString());
    EXPECT_EQ(LaunchArgOf({QStringLiteral("TlvPaint"), QStringLiteral("/tmp/My"), QStringLiteral("Plan.bmp")}),
              QStringLiteral("/tmp/My Plan.bmp"));
}

// Follows one whole start: the splash is held for its time and taken down, and only then is the
// command tail handed to the FilLOAD2 hook.
TEST(PaintStartUp, StartShowsTheMainWindowAndHandsTheCommandTailOnAfterTheSplash) {
    paint::testing::ResetPaintState();
    testing_support::TempProgramFolder folder;
    // The clock is shared by the whole process and the replacement refers to local variables, so
    // the real one is kept here and put back as soon as PaintStart returns.
    StartClock saved = SplashClock();
    qint64 now = 0, slept = 0;
    SplashClock() = {[&] { return now; }, [&](qint64 ms) { slept += ms, now += ms; }};
    QString handed;
    bool splashGone = false;
    Hooks().FilLOAD2 = [&](const QString& p) {
        handed = p;
        // Looked up at the moment the path is handed over, not afterwards: a splash still visible
        // then turns the flag back to false, and so does a hook that is never called, since the
        // flag starts as false.
        splashGone = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("paint::MqpLogo") && w->isVisible()) splashGone = false;
    };
    std::unique_ptr<MDIPForm> main =
        PaintStart({QStringLiteral("TlvPaint"), QStringLiteral("/data/BMP/A1.bmp")});
    SplashClock() = saved;
    // This clock moves only by sleeping, so start-up itself appears to take no time and the full
    // five seconds are slept.
    EXPECT_EQ(slept, 5000);
    EXPECT_EQ(handed, QStringLiteral("/data/BMP/A1.bmp"));
    EXPECT_TRUE(splashGone);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("DORSEL　Ver 3.91"));
    EXPECT_EQ(HelpFile, folder.path() + QStringLiteral("TLVcc.chm"));
    EXPECT_EQ(PaintLayer, 1);
    EXPECT_EQ(HatchKind, 3);
    main.reset();
    paint::testing::ResetPaintState();

    // An empty tail opens nothing.
    SplashClock() = {[&] { return now; }, [&](qint64 ms) { now += ms; }};
    // A mark that no launch argument here could produce. If the hook were called, even with an
    // empty path, the mark would be overwritten.
    handed = QStringLiteral("-");
    Hooks().FilLOAD2 = [&](const QString& p) { handed = p; };
    main = PaintStart({QStringLiteral("TlvPaint")});
    SplashClock() = saved;
    EXPECT_EQ(handed, QStringLiteral("-"));
    EXPECT_EQ(main->ActiveCanvas(), nullptr);
    main.reset();
    paint::testing::ResetPaintState();
}

// Started from the design program, whose window was in front: once the
// splash has gone the paint window is the active one, in front (it stayed
// behind the design window).
TEST(PaintStartUp, TheMainWindowComesToTheFrontAfterTheSplash) {
    paint::testing::ResetPaintState();
    testing_support::TempProgramFolder folder;
    StartClock saved = SplashClock();
    qint64 now = 0;
    SplashClock() = {[&] { return now; }, [&](qint64 ms) { now += ms; }};
    QWidget designWindow;
    designWindow.resize(640, 480);
    designWindow.show();
    designWindow.activateWindow();
    QCoreApplication::processEvents();
    // The starting position has to hold, or the last check would prove nothing: the other window
    // must really be active before the paint program starts.
    ASSERT_EQ(QApplication::activeWindow(), &designWindow);
    std::unique_ptr<MDIPForm> main = PaintStart({QStringLiteral("TlvPaint")});
    SplashClock() = saved;
    // Activation arrives through the event queue, so the queue is emptied before the active window
    // is asked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main.get());
    main.reset();
    paint::testing::ResetPaintState();
}

using PaintShell = PaintTest;

TEST_F(PaintShell, MenuStatesOfTheThreeProgramStates) {
    // Packs the window's state into one string: a digit for each menu entry in the order listed,
    // then P for a visible palette and L for a usable layer box. In "001111000011 -L" New and Open
    // are off, Close, Save, Add and Print are on, Edit to Color are off, Exit and Help are on, the
    // palette is hidden and the layer box is usable.
    auto state = [this] {
        QString s;
        for (QAction* a : {main->FileNew, main->FileOpen, main->FileClose, main->FileSV->menuAction(),
                           main->FileAdd->menuAction(), main->FilePrint, main->MainEdit->menuAction(),
                           main->MainView->menuAction(), main->MainImage->menuAction(),
                           main->MainColor->menuAction(), main->FileExit, main->MainHelp->menuAction()})
            s += a->isEnabled() ? u'1' : u'0';
        s += u' ';
        s += main->Picture1->isVisible() ? u'P' : u'-';
        s += main->Combo4->isEnabled() ? u'L' : u'-';
        return s;
    };
    // No canvas (after start-up).
    EXPECT_EQ(state(), QStringLiteral("110000000011 --"));
    EXPECT_TRUE(main->StatSize->text().isEmpty());
    // Without a canvas the layer boxes have nothing to show, so the first one stands at its third,
    // undecided state.
    EXPECT_EQ(main->Check1[0]->checkState(), Qt::PartiallyChecked);

    // Canvas open.
    ASSERT_NE(NewCanvas(), nullptr);
    EXPECT_EQ(state(), QStringLiteral("001111111111 PL"));
    EXPECT_EQ(main->Combo4->currentText(), QStringLiteral("建物面"));
    for (QCheckBox* c : main->Check1) EXPECT_EQ(c->checkState(), Qt::Checked);
    EXPECT_FALSE(main->Check1[1]->isEnabled());
    EXPECT_EQ(PaintTool, 1);
    EXPECT_TRUE(main->Option1[0]->isChecked());
    // isVisibleTo asks about the panel relative to the palette, so the answer does not depend on
    // whether the windows above the palette are shown.
    EXPECT_TRUE(main->Picture2[3]->isVisibleTo(main->Picture1));
    EXPECT_FALSE(main->Picture2[0]->isVisibleTo(main->Picture1));

    // Long command running.
    {
        // The scope sets the busy state when it is made and takes it back when the block ends. The
        // checks after the block depend on that.
        BusyScope busy(*main);
        EXPECT_EQ(PaintBusy, 1);
        EXPECT_EQ(state(), QStringLiteral("001111000011 -L"));
        EXPECT_EQ(main->StatSize->text(), QStringLiteral("8484 Kbyt"));
    }
    EXPECT_EQ(PaintBusy, 0);
    EXPECT_EQ(state(), QStringLiteral("001111111111 PL"));

    // Closed again.
    EXPECT_TRUE(main->FileClose_Click());
    EXPECT_EQ(state(), QStringLiteral("110000000011 --"));
    EXPECT_EQ(PaintTool, 0);
    EXPECT_FALSE(main->Option1[0]->isChecked());
    EXPECT_TRUE(main->StatFileName->text().isEmpty());
}

TEST_F(PaintShell, NewCanvasDialogOpensAtItsDefaultsAndCouplesTheSides) {
    MqpNewF f;
    f.Form_Load();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("新規作成のサイズ選択"));
    EXPECT_EQ(f.txtWidth->text(), QStringLiteral("1000"));
    EXPECT_EQ(f.txtHeight->text(), QStringLiteral("707"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("横置"));
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_EQ(f.cboBitmapBits->currentText(), QStringLiteral("TrueColor(24ﾋﾞｯﾄ)"));
    EXPECT_EQ(f.UserResult(), 0);

    // Width and height are coupled at about 1.414 to 1: lying, 2000 gives 1414. The width is
    // checked as well because the height's change must not flow back; 1414 times 1.414 is about
    // 1999, not 2000.
    f.txtWidth->setText(QStringLiteral("2000"));
    EXPECT_EQ(f.txtHeight->text(), QStringLiteral("1414"));
    EXPECT_EQ(f.txtWidth->text(), QStringLiteral("2000"));

    f.txtWidth->setText(QStringLiteral("1000"));
    // Turning the sheet keeps the width and works out the height anew, now as the longer side:
    // 1000 gives 1414.
    f.Combo1->setCurrentIndex(1);
    f.Combo1_Click();  // 縦置
    EXPECT_EQ(f.txtHeight->text(), QStringLiteral("1414"));
    EXPECT_EQ(f.txtWidth->text(), QStringLiteral("1000"));

    f.show();
    f.txtWidth->setText(QStringLiteral("1500"));
    EXPECT_EQ(f.txtHeight->text(), QStringLiteral("2121"));
    // 2121 is above the greatest height of 1536, so OK is refused: the result stays 0, the dialog
    // stays open and the focus goes to the box at fault.
    f.cmdOKCancel[0]->click();
    EXPECT_EQ(f.UserResult(), 0);
    EXPECT_EQ(f.focusWidget(), f.txtHeight);
    EXPECT_TRUE(f.isVisible());

    // Unticking hides the orientation and uncouples the boxes.
    f.Check1->click();
    EXPECT_FALSE(f.Combo1->isVisible());
    EXPECT_EQ(f.txtHeight->text(), QStringLiteral("2121"));
    // Both limits are inclusive. Zero passes the dialog, since a size that makes no bitmap is
    // reported later, when the canvas is made. 100022 does not fit in 16 bits and must still be
    // refused as too wide.
    struct Case {
        const char *w, *h;
        bool ok;
        QLineEdit* focus;
    } cases[] = {
        {"2048", "1536", true, nullptr}, {"2049", "1536", false, f.txtWidth},
        {"2048", "1537", false, f.txtHeight}, {"0", "0", true, nullptr},
        {"100022", "707", false, f.txtWidth},
    };
    for (const Case& c : cases) {
        // An accepted size hides the dialog, so it is shown again for each case.
        f.show();
        f.txtWidth->setText(QString::fromUtf8(c.w));
        f.txtHeight->setText(QString::fromUtf8(c.h));
        EXPECT_EQ(f.txtWidth->text(), QString::fromUtf8(c.w));
        f.cmdOKCancel[0]->click();
        EXPECT_EQ(f.isVisible(), !c.ok) << c.w << " x " << c.h;
        if (c.ok) {
            // -1 is the result of an accepted dialog; it is 0 as long as nothing was accepted.
            EXPECT_EQ(f.UserResult(), -1);
            EXPECT_EQ(f.GetWidth(), QString::fromUtf8(c.w).toInt());
            EXPECT_EQ(f.GetHeight(), QString::fromUtf8(c.h).toInt());
            EXPECT_EQ(f.GetBitsPerPixel(), 24);
            EXPECT_FALSE(f.isVisible());
        } else {
            EXPECT_EQ(f.focusWidget(), c.focus);
            // The refusal is the focus alone: no message.
            EXPECT_TRUE(boxes.shown().isEmpty()) << c.w << " x " << c.h;
        }
    }
}

TEST_F(PaintShell, SizeBoxesTakeDigitsOnlyAndBeepWhenEmptied) {
    MqpNewF f;
    f.Form_Load();
    f.show();
    f.txtWidth->setFocus();
    // Puts the cursor behind the four digits, so that a typed digit is appended.
    f.txtWidth->setCursorPosition(4);
    Key(f.txtWidth, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(f.txtWidth->text(), QStringLiteral("1000"));
    Key(f.txtWidth, Qt::Key_5, QStringLiteral("5"));
    // Typing is filtered by character, not by range: 10005 is above the limit and yet stays in the
    // box, because the range is checked only by OK.
    EXPECT_EQ(f.txtWidth->text(), QStringLiteral("10005"));
    // Brings the coupled pair back to 1000 and 707, so that the height can be seen to stay as it
    // is when the width is emptied.
    f.txtWidth->setText(QStringLiteral("1000"));
    EXPECT_EQ(f.txtHeight->text(), QStringLiteral("707"));

    // Emptied with backspace: a beep, the box stays empty, the other unchanged.
    const int beeps = boxes.beeps();
    // With the whole text selected, one backspace empties the box in a single change, hence
    // exactly one beep.
    f.txtWidth->selectAll();
    Key(f.txtWidth, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(f.txtWidth->text(), QString());
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(f.txtHeight->text(), QStringLiteral("707"));
    // An empty width is refused like one that is too large, with the focus as the only sign.
    f.cmdOKCancel[0]->click();
    EXPECT_EQ(f.UserResult(), 0);
    EXPECT_EQ(f.focusWidget(), f.txtWidth);

    // Letters pasted with Ctrl+V: a beep and an empty box.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    f.txtHeight->setFocus();
    f.txtHeight->selectAll();
    Key(f.txtHeight, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    // Some platforms do not let a program without the focus set the clipboard. The paste is judged
    // only if the text really got there.
    if (QGuiApplication::clipboard()->text() == QStringLiteral("abc")) {
        EXPECT_EQ(f.txtHeight->text(), QString());
        EXPECT_EQ(boxes.beeps(), beeps + 2);
    }
}

TEST_F(PaintShell, NewCanvasMakesFourWhiteBitmapsAtTheChosenDepth) {
    int patDsp = 0;
    Hooks().PatDsp = [&] { ++patDsp; };
    // Entry 0 of the depth box is 8 bits; the choice must reach PaintBits and from there each
    // bitmap.
    MqpSaku* c = NewCanvas([](MqpNewF& f) { f.cboBitmapBits->setCurrentIndex(0); });
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(PaintBits, 8);
    // The three layers and the picture composed from them are the four bitmaps that the size field
    // counts. The last pixel, at 999, 706, shows that the white reaches the far corner.
    for (const auto* b : {&c->LeadS[0], &c->LeadS[1], &c->LeadS[2], &c->Lead1}) {
        EXPECT_EQ(b->size(), QSize(1000, 707));
        EXPECT_EQ(b->bits(), 8);
        EXPECT_EQ(b->pixel(999, 706), 0xFFFFFFFFu);
    }
    EXPECT_EQ(c->windowTitle(), QStringLiteral("無題"));
    EXPECT_TRUE(c->FileName.isEmpty());
    EXPECT_EQ(PaintDirty, 0);
    EXPECT_EQ(ViewReady, 1);
    EXPECT_EQ(patDsp, 1);
    EXPECT_EQ(main->StatFileName->text(), QStringLiteral("無題"));
    EXPECT_EQ(main->StatWidthHeight->text(), QStringLiteral("1000x707"));
    EXPECT_EQ(main->StatBPP->text(), QStringLiteral("8 ﾋﾞｯﾄ"));
    EXPECT_EQ(main->StatZoom->text(), QStringLiteral("100%"));
    EXPECT_EQ(main->StatSize->text(), QStringLiteral("2828 Kbyt"));
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
    EXPECT_FALSE(main->FileNew->isEnabled());

    // Not dirty: closing asks nothing.
    EXPECT_TRUE(main->FileClose_Click());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(main->ActiveCanvas(), nullptr);
}

TEST_F(PaintShell, CancelEscAndTheCloseBoxOpenNoCanvas) {
    int patDsp = 0;
    Hooks().PatDsp = [&] { ++patDsp; };
    // The handler acts while the dialog is up. The cast relies on the New command opening no other
    // dialog than this one.
    dialogs.onShow([](QDialog& d) { static_cast<MqpNewF&>(d).cmdOKCancel[1]->click(); });
    main->FileNew_Click();
    dialogs.onShow([](QDialog& d) { Key(&d, Qt::Key_Escape, QString()); });
    main->FileNew_Click();
    dialogs.onShow([](QDialog& d) { d.close(); });
    main->FileNew_Click();
    EXPECT_EQ(main->ActiveCanvas(), nullptr);
    // The hook is called after a cancelled dialog too, once for each of the three.
    EXPECT_EQ(patDsp, 3);
    EXPECT_TRUE(main->FileNew->isEnabled());
    EXPECT_EQ(dialogs.shownTitles().size(), 3);
}

TEST_F(PaintShell, ACanvasThatCannotBeMadeIsReportedAndLeavesNoWindow) {
    // Set beforehand, so that the check below can tell whether the failed attempt left the depth
    // as it was.
    PaintBits = 24;
    MqpSaku* c = NewCanvas(0, 500);
    EXPECT_EQ(c, nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    // The box carries both the error number and its text.
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("20011")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("幅または高さが不正です。")));
    EXPECT_EQ(PaintBits, 24);
    EXPECT_TRUE(main->FileNew->isEnabled());
    EXPECT_FALSE(main->FileClose->isEnabled());
    EXPECT_FALSE(main->MainEdit->menuAction()->isEnabled());
    EXPECT_FALSE(main->Combo4->isEnabled());
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
    // And the program goes on: a good canvas afterwards.
    EXPECT_NE(NewCanvas(), nullptr);
}

TEST_F(PaintShell, ClosingWithUnsavedChangesAsksAndNoKeepsEverything) {
    MqpSaku* c = NewCanvas(50, 40);
    ASSERT_NE(c, nullptr);
    // DatBack comes before the change: it keeps the layers in LeadB and marks the picture as
    // unsaved. The pixel is then written straight into the bitmap, which by itself marks nothing.
    c->DatBack();
    c->LeadS[LayerBuilding].setPixel(1, 1, 0xFFFF0000);
    // Closing a canvas sets the tool to 0, so a tool other than 0 shows that No stopped the
    // closing before it touched anything.
    PaintTool = 3;
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(main->FileClose_Click());
    ASSERT_EQ(boxes.shown().size(), 1);
    const platform::ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("現在の画像を標準形式で保存せず閉じてよろしいですか？"));
    EXPECT_EQ(box.title, QStringLiteral("未保存確認"));
    EXPECT_EQ(box.buttons, platform::MsgButtons::YesNo);
    // The second button, No, is the default, so a careless Enter keeps the picture.
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(main->ActiveCanvas(), c);
    EXPECT_EQ(c->LeadS[LayerBuilding].pixel(1, 1), 0xFFFF0000u);
    EXPECT_FALSE(c->LeadB[LayerBuilding].isNull());
    EXPECT_EQ(PaintTool, 3);
    EXPECT_EQ(PaintDirty, 1);

    // Ending the program asks the same; No keeps it running.
    boxes.answer(platform::MsgResult::No);
    main->FileExit->trigger();
    EXPECT_FALSE(main->unloaded());
    EXPECT_EQ(main->ActiveCanvas(), c);

    // Yes closes and clears the mark, then the program ends.
    boxes.answer(platform::MsgResult::Yes);
    main->FileExit->trigger();
    EXPECT_EQ(PaintDirty, 0);
    EXPECT_EQ(main->ActiveCanvas(), nullptr);
    EXPECT_TRUE(main->unloaded());
}

TEST_F(PaintShell, BusyRefusesClosingSilentlyAndAFailingCommandCannotLeaveItSet) {
    ASSERT_NE(NewCanvas(), nullptr);
    try {
        // Declared inside the try block, so the exception raised below destroys it on the way out
        // and the busy state is taken back before the handler is reached.
        BusyScope busy(*main);
        EXPECT_FALSE(main->FileClose_Click());
        main->close();
        EXPECT_FALSE(main->unloaded());
        EXPECT_NE(main->ActiveCanvas(), nullptr);
        base::Raise(20001);  // the command fails half-way
    } catch (const base::RunError&) {
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(PaintBusy, 0);
    EXPECT_TRUE(main->MainEdit->menuAction()->isEnabled());

    // A failure inside StatusInit itself.
    Hooks().MenuItemsEnable = [](bool enable) {
        // Raises only when the menus are being disabled, which is the step on the way into the
        // busy state; enabling them again still works.
        if (!enable) base::Raise(7);
    };
    // The destructor of an object whose constructor throws never runs, so the constructor has to
    // clear PaintBusy itself. Otherwise the program could not be closed any more.
    EXPECT_THROW(BusyScope busy(*main), base::RunError);
    EXPECT_EQ(PaintBusy, 0);
    // Taken out before closing, where disabling the menus would raise again.
    Hooks().MenuItemsEnable = nullptr;
    main->close();
    EXPECT_TRUE(main->unloaded());
}

// Help without a page or without a browser used to do nothing at all.
TEST_F(PaintShell, HelpSaysWhatCouldNotBeOpened) {
    platform::SetStartHook([](const QString&, const QStringList&) { return false; });  // no browser
    main->Hmenu01->trigger();  // and no page
    QDir(folder.path()).mkpath(QStringLiteral("help"));
    // The content does not matter here, only that the page exists: the first call fails for want
    // of a page, the second for want of a browser.
    testing_support::WriteAll(folder.file(QStringLiteral("help/TLVcc.html")), "<html></html>");
    main->Hmenu01->trigger();
    platform::SetStartHook({});
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("ヘルプファイルが見つかりません。")));
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("ヘルプを表示できません。")));
    EXPECT_TRUE(boxes.shown()[1].text.endsWith(QStringLiteral("help/TLVcc.html")));
}

TEST_F(PaintShell, HelpPageVersionBoxAndPrintWindow) {
    // The help page ships in the program folder's help folder.
    QDir(folder.path()).mkpath(QStringLiteral("help"));
    // The folder is made first because QFile::copy does not create the folders of its target.
    QFile::copy(testing_support::SourceFile(QStringLiteral("data/program/help/TLVcc.html")),
                folder.file(QStringLiteral("help/TLVcc.html")));
    QStringList opened;
    // Stands in for the browser: it notes the path and reports success. It refers to a local list,
    // so it is removed right after the command.
    platform::SetStartHook([&](const QString& path, const QStringList&) {
        opened << path;
        return true;
    });
    main->Hmenu01->trigger();
    platform::SetStartHook({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("help/TLVcc.html")));

    dialogs.onShow([](QDialog& d) {
        auto& box = static_cast<MqpVer&>(d);
        EXPECT_EQ(box.lblVersion->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 3.91"));
        EXPECT_FALSE(box.lblDisclaimer->text().isEmpty());
        box.cmdOK->click();
    });
    main->FileAbout->trigger();
    EXPECT_EQ(dialogs.shownTitles(), QStringList{QStringLiteral("DORSELのﾊﾞｰｼﾞｮﾝ情報")});

    // 印刷 opens the print window on the canvas's picture.
    ASSERT_NE(NewCanvas(40, 30), nullptr);
    // The recorder goes on counting through the test, so the print window is measured against the
    // number shown so far.
    const int shown = int(dialogs.shownTitles().size());
    main->FilePrint->trigger();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(int(dialogs.shownTitles().size()), shown + 1);
}

TEST_F(PaintShell, DisplayTwipsFollowTheView) {
    MqpSaku* c = NewCanvas(400, 300);
    ASSERT_NE(c, nullptr);
    // At 100% a pixel is 15 twips: 10 and 20 give 150 and 300.
    EXPECT_EQ(c->BitmapToDisplayTwips(QPointF(10, 20)), QPointF(150, 300));
    c->View.dstLeft = -5;
    c->View.zoom = 200;
    // DspRst works out the shown size from the new zoom: 400 at 200% is 800. The offset counts in
    // display pixels, after the zoom: (10 x 2 - 5) x 15 = 225 across and 20 x 2 x 15 = 600 down.
    // The way back undoes the same steps in reverse.
    c->DspRst();
    EXPECT_EQ(c->View.dstWidth, 800);
    EXPECT_EQ(c->BitmapToDisplayTwips(QPointF(10, 20)), QPointF(225, 600));
    EXPECT_EQ(c->DisplayTwipsToBitmap(QPointF(225, 600)), QPointF(10, 20));
}

// The help page names every command of the menu bar, by its caption as the
// menus show it (without the access key), and the palette's tools.
TEST_F(PaintShell, HelpPageNamesEveryMenuCommandAndTool) {
    const QString page = QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("data/program/help/TLVcc.html"))));
    // An empty page would pass the last check of this test, which looks for phrases that must be
    // absent.
    ASSERT_FALSE(page.isEmpty());
    auto caption = [](QString t) {
        // The bracketed access key goes first: once the & is removed, the pattern for a closing
        // "(&F)" would no longer match and "(F)" would stay in the caption.
        t.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
        t.remove(QLatin1Char('&'));
        t.remove(QRegularExpression(QStringLiteral("-時計まわり$")));
        return t;
    };
    int checked = 0;
    // A std::function, because the walk calls itself for submenus and a lambda held by auto cannot
    // name itself. A submenu's own caption is checked as well as its entries.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            if (a->menu()) walk(a->menu());
            const QString c = caption(a->text());
            if (c.isEmpty() || m->title().isEmpty()) continue;  // the right-click menus are described in words
            EXPECT_TRUE(page.contains(c)) << c.toStdString();
            ++checked;
        }
    };
    for (QAction* top : main->menuBar()->actions())
        if (top->menu()) walk(top->menu());
    // Makes sure that the walk really found the menus; with none to visit, the checks inside it
    // would pass by not running.
    EXPECT_GT(checked, 30);
    for (const char* tool : {"範囲選択", "装飾線", "ハッチング", "部品呼出", "文字入力", "消しゴム", "色吸取", "範囲拡大"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(tool))) << tool;
    // Phrases saying that something cannot be used yet must not stand in the page.
    for (const char* gone : {"順次使用できるようになります", "まだ使用できない", "まだ使用できません"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(gone))) << gone;
}
