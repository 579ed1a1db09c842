/*
 * Checks paper names, the margin boxes, the printed page and the messages for failures. The
 * printer is shared through Printer::Current(), so each test that builds a FormPrint has it chosen
 * first, because the window reads it while loading. The tests then drive the window through its
 * boxes and buttons, while scripted dialogs and message boxes answer in place of a user and keep
 * what was shown. The print test goes furthest: it turns the PDF back into pixels and measures
 * where the picture landed.
 */
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "shared/print/form_print.h"

using shared::FormPrint;
using shared::PaperName;
using testing_support::TempProgramFolder;

namespace {

class FormPrintFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // QMarginsF takes left, top, right, bottom: 5 mm at the sides, 6 mm above and below. The
        // two differ, so exchanging X and Y would show in MinMarginX and MinMarginY.
        platform::Printer::Current().UsePdf(pf.file(QStringLiteral("out.pdf")), QPageSize(QPageSize::A4),
                                            QPageLayout::Portrait, QMarginsF(5, 6, 5, 6));
    }
    // The chosen printer outlasts the fixture; without this a later test would start with the PDF
    // printer still set.
    void TearDown() override { platform::Printer::Current().UseNone(); }
    TempProgramFolder pf;
};

}  // namespace

TEST(FormPrintPaper, NamesByCodeOrSize) {
    EXPECT_EQ(PaperName(9, 2, 0, 0), QStringLiteral("Ａ４(横)"));
    EXPECT_EQ(PaperName(10, 2, 0, 0), QStringLiteral("Ａ４(横)"));
    EXPECT_EQ(PaperName(8, 1, 0, 0), QStringLiteral("Ａ３(縦)"));
    // The code wins over the size: 210 x 297 would fit A4, yet code 256 gives the user paper. With
    // code 0 below, the size decides.
    EXPECT_EQ(PaperName(256, 1, 210, 297), QStringLiteral("ユーザー"));
    EXPECT_EQ(PaperName(0, 1, 329, 483), QStringLiteral("Ａ３ノビ"));
    EXPECT_EQ(PaperName(0, 1, 420, 594), QStringLiteral("Ａ２(縦)"));
    EXPECT_EQ(PaperName(0, 1, 216, 279), QStringLiteral("その他"));
}

TEST_F(FormPrintFiles, MarginsAndTheirLimits) {
    FormPrint w;
    EXPECT_EQ(w.Label5->text(), QStringLiteral("PDF"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("Ａ４(縦)"));
    EXPECT_EQ(w.PaperW, 210);
    EXPECT_EQ(w.PaperH, 297);
    EXPECT_EQ(w.MinMarginX, 5);
    EXPECT_EQ(w.MinMarginY, 6);
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("5"));
    // A half goes to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. The box keeps the
    // text as typed; only the stored margin is whole.
    w.Text1[1]->setText(QStringLiteral("10.5"));
    EXPECT_EQ(w.MarginL, 10);
    w.Text1[1]->setText(QStringLiteral("11.5"));
    EXPECT_EQ(w.MarginL, 12);
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("11.5"));
    // At least 1 mm must stay between the side margins. With 5 on the right, 205 is refused and
    // the old 12 stays, while 204 is taken.
    w.Text1[1]->setText(QString::number(210 - w.MarginR));  // refused
    EXPECT_EQ(w.MarginL, 12);
    w.Text1[1]->setText(QString::number(210 - w.MarginR - 1));
    EXPECT_EQ(w.MarginL, 210 - 5 - 1);
    w.Text1[1]->setText(QStringLiteral("4"));  // below the minimum
    EXPECT_EQ(w.MarginL, 204);
    // A refused value stays in the box while the user types, since "4" may be the start of "40".
    // Leaving the box puts the margin in force back into it.
    w.Text1_LostFocus(1);
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("204"));
    // The top margin has its own limit of three quarters of the paper height: 297 * 3 / 4 is 222
    // in whole numbers, so 223 is refused and 6 stays.
    w.Text1[0]->setText(QString::number(297 * 3 / 4 + 1));
    EXPECT_EQ(w.MarginT, 6);
    w.Text1[0]->setText(QStringLiteral("6"));
    EXPECT_EQ(w.MarginT, 6);
    EXPECT_TRUE(w.Text1[3]->isReadOnly());
}

TEST_F(FormPrintFiles, PrintsThePictureAtTheMargins) {
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    const QString bmp = pf.file(QStringLiteral("Work.bmp"));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    FormPrint w;
    w.FilLOAD2(bmp);
    w.PDdsp();
    w.Text1[1]->setText(QStringLiteral("20"));
    w.Text1[2]->setText(QStringLiteral("30"));
    w.Text1[0]->setText(QStringLiteral("40"));
    // 160 mm wide, 80 mm high: 297 - 40 - 80 below.
    EXPECT_EQ(w.MarginB, 177);
    EXPECT_EQ(w.Text1[3]->text(), QStringLiteral("177"));
    // Must exist before the click, so that a failure message is caught here and fails the check
    // below.
    platform::ScriptedMsgBoxes boxes;
    w.Command1->click();
    EXPECT_TRUE(boxes.shown().isEmpty());

    // 10 pixels a millimetre.
    QProcess p;
    // Needs pdftoppm on the search path. At 254 dots per inch one millimetre is 10 pixels, and
    // -singlefile leaves out the page number, so the result is page.png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pf.file(QStringLiteral("out.pdf")),
                                         pf.file(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    QImage page(pf.file(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 2100, 2);
    // Finds the box around the red pixels. Rows run downwards, so the first hit fixes the top and
    // the last one the bottom. The colour limits let slightly blended edge pixels count; -1 means
    // no red was found.
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 60) {
                if (top < 0) top = y;
                bottom = y;
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
        }
    EXPECT_NEAR(left, 200, 2);
    EXPECT_NEAR(top, 400, 2);
    // The right margin of 30 mm leaves the edge at 210 - 30 = 180 mm; the bottom is at 40 + 80 =
    // 120 mm.
    EXPECT_NEAR(right, 1800, 2);
    EXPECT_NEAR(bottom, 1200, 2);
}

TEST(FormPrintNoPrinter, OpensWithoutPrinterAndPrintDisabled) {
    platform::Printer::Current().UseNone();
    FormPrint w;
    EXPECT_EQ(w.Label5->text(), QString());
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(w.Label6->text(), QString());
    EXPECT_EQ(w.PaperW, 210);  // the preview stands on upright A4
}

TEST_F(FormPrintFiles, UnreadablePictureIsReported) {
    testing_support::WriteAll(pf.file(QStringLiteral("bad.bmp")), "not a picture");
    platform::ScriptedMsgBoxes boxes;
    FormPrint w;
    w.FilLOAD2(pf.file(QStringLiteral("bad.bmp")));
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it
    // is empty.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
}

TEST_F(FormPrintFiles, PrinterDialogCancelKeepsMarginsAndEmptyPrintFails) {
    platform::ScriptedDialogs script;
    FormPrint w;
    w.Text1[1]->setText(QStringLiteral("20"));
    // The answer is set before the click, as the dialog is shown and closed within it.
    script.onShow([](QDialog& d) { d.reject(); });
    w.Command3->click();
    EXPECT_EQ(w.MarginL, 20);
    script.onShow([](QDialog& d) { d.accept(); });
    w.Command3->click();
    EXPECT_EQ(w.MarginL, 5);  // confirmed: back to the minimum

    platform::ScriptedMsgBoxes boxes;
    w.Command1->click();  // no picture
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: 印刷"));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("ｴﾗｰ: '482' - ")));
}

// Without any printer the printer and paper button used to do nothing at all.
TEST(FormPrintNoPrinter, PaperButtonSaysThereIsNoPrinter) {
    TempProgramFolder pf;
    platform::Printer::Current().UseNone();
    platform::ScriptedDialogs script;
    platform::ScriptedMsgBoxes boxes;
    FormPrint w;
    w.Command3->click();
    // No dialog may open here; the single message box is the whole answer to the click.
    EXPECT_EQ(script.shownTitles(), QStringList());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("プリンタが見つかりません。")));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("印刷"));
}
