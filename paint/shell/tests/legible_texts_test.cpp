// Every text of every window of the paint program can be read whole: the main
// window with its tool palette and a picture window at its default size and
// at a 1024 x 768 screen, and each dialog.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/canvas/text_dialog.h"
#include "paint/import/mqpcad.h"
#include "paint/palette/choosers.h"
#include "paint/palette/palette.h"
#include "paint/shell/adjust_dialogs.h"
#include "paint/shell/mqpsize.h"
#include "paint/shell/mqpver.h"
#include "platform/imaging/bitmap.h"
#include "platform/testing/text_fit.h"
#include "shared/ui/testing/drawing_dialogs.h"
#include "shared/print/form_print.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>

using namespace paint;
using paint::testing::PaintTest;
using platform::testing::Describe;
using platform::testing::TextFitRules;
using platform::testing::WindowWalker;

namespace {

class PaintLegibleTexts : public PaintTest, protected WindowWalker {
protected:
    // A spin box's text is checked in its editor.
    static QLineEdit* Editor(QAbstractSpinBox* box) { return box->findChild<QLineEdit*>(); }
};

TEST_F(PaintLegibleTexts, EveryWindowShowsItsTextsWhole) {
    inkOffFrames = true;
    main->resize(QSize(800, 600));
    MqpSaku* canvas = NewCanvas(1000, 707);
    ASSERT_TRUE(canvas);
    // The status fields read out the picture; the file name field shows a
    // name of any length and cuts it at its right end like a status field.
    // The others are checked with their longest read-outs.
    TextFitRules mainRules;
    mainRules.cutByDesign.insert(main->StatFileName, QStringLiteral("file name status field"));
    mainRules.longest.insert(main->StatWidthHeight, {QStringLiteral("9999x9999")});
    mainRules.longest.insert(main->StatBPP, {QStringLiteral("24 ﾋﾞｯﾄ")});
    mainRules.longest.insert(main->StatZoom, {QStringLiteral("500%")});
    mainRules.longest.insert(main->StatSize, {QStringLiteral("37748.736 Kbyt")});
    Walk(main.get(), mainRules);
    main->resize(1024, 768);
    Walk(main.get(), mainRules);

    const platform::imaging::Bitmap picture = canvas->Lead1;
    for (int k = AdjustDialog::Brightness; k <= AdjustDialog::Emboss; ++k) {
        AdjustDialog d(AdjustDialog::Kind(k), picture);
        Walk(&d);
    }
    {
        ColorResDialog d(picture);
        Walk(&d);
    }
    for (AngleDialog::Form form : {AngleDialog::Rotation, AngleDialog::Shear}) {
        AngleDialog d(form);
        TextFitRules r;
        r.longest.insert(Editor(d.AngleBox), {QStringLiteral("-360.00 度")});
        Walk(&d, r);
    }
    {
        // As the image size command opens it.
        MqpSize d(canvas, main.get());
        d.InitTheForm(0);
        Walk(&d);
    }
    {
        // As the new-picture command opens it; the sizes go up to 2048 x 1536.
        MqpNewF d;
        d.Form_Load();
        TextFitRules r;
        r.longest.insert(d.txtWidth, {QStringLiteral("2048")});
        r.longest.insert(d.txtHeight, {QStringLiteral("1536")});
        Walk(&d, r);
    }
    {
        MqpTextDlg d(QStringLiteral("文字"), TextSettings{});
        Walk(&d);
    }
    {
        MqpPaset paset(main->Palette);
        paset.Form_Load();
        Walk(&paset);
        MqpGrset grset(&paset, main->Palette);
        Walk(&grset);
    }
    {
        MqpHach d(main->Palette);
        Walk(&d);
    }
    {
        // With its notice, as the help menu opens it; its picture is the
        // logo drawn on its shaded ground.
        MqpVer d;
        d.Form_Load();
        TextFitRules r;
        r.drawings.insert(d.Image1);
        Walk(&d, r);
    }
    {
        // The window shown while the program starts.
        MqpLogo logo;
        logo.Form_Load();
        TextFitRules r;
        r.drawings.insert(logo.Picture1);
        Walk(&logo, r);
    }
    {
        // As the import shows it, around a work surface for a 1000 x 707 picture.
        MqpCad d(main.get());
        d.Form_Load();
        d.Picture1->setSurfaceSize(1000, 707);
        d.show();
        d.PlaceSurface();
        Walk(&d);
    }
    {
        // As the paint program opens it, over its main window.
        shared::FormPrint d(main.get());
        TextFitRules r;
        shared::testing::PrintLongestTexts(d, r);
        Walk(&d, r);
    }

    EXPECT_TRUE(clipped.isEmpty()) << Describe(clipped).toStdString();
    EXPECT_GE(walked.size(), 20);
}

}  // namespace
