/*
 * Builds the tool palette, turns clicks on its controls into changes of the shared paint state,
 * and draws the hatch and fill samples. The state variables such as PaintTool, RegionShape,
 * PlaceState, FillKind and HatchKind are shared with the canvas and the choosers, while line
 * width, eraser size and colours live in the palette itself. Buttons and boxes arrive through Qt
 * signals, clicks on picture labels through eventFilter, and both end in the same kind of handler.
 * Handlers reach the drawing through the main window's active canvas, which may be null. Handlers
 * that switch tools themselves set PaintTool before moving the option button, because
 * Option1_Click compares the two to see whether the tool changes.
 */
#include "paint/palette/palette.h"
#include "paint/palette/choosers.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/files/files.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/fill.h"
#include "platform/imaging/picture_files.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/option_group.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace paint {

namespace {

// Literals have to reach this point as UTF-8 bytes, or the Japanese captions come out garbled.
QString Str(const char* s) { return QString::fromUtf8(s); }

// Sets both the Window and the Button role, so one helper serves labels, frames, check boxes and
// radio buttons. Without autoFillBackground a child such as a QLabel would let its parent's colour
// show through.
void SetBack(QWidget* w, QRgb c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(c));
    pal.setColor(QPalette::Button, QColor::fromRgb(c));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The parent owns the label and deletes it, so callers may ignore the returned pointer.
QLabel* Caption(const char* text, QWidget* parent, int left, int top, int width) {
    auto* l = new QLabel(Str(text), parent);
    platform::PlaceTwips(l, left, top, width, 240);
    return l;
}

// A stroke of width k + 1 (Image1) or a square of size 2k + 1 (Image2).
QPixmap StrokePicture(int width, int side) {
    QPixmap pm(side, side);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // Keeps a margin of 2 pixels left and right and centres the bar vertically: side 17 and width
    // 5 give a bar 13 pixels long starting at y = 6.
    p.fillRect(2, (side - width) / 2, side - 4, width, Qt::black);
    return pm;
}

QPixmap SquarePicture(int size, int side) {
    QPixmap pm(side, side);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // Drawn at three times the eraser's size so that the choices can be told apart: sizes 1, 3 and
    // 5 give squares of 3, 9 and 15 pixels.
    const int s = size * 3;
    p.fillRect((side - s) / 2, (side - s) / 2, s, s, Qt::black);
    return pm;
}

// A double-headed arrow for the swap of the two fill colours that Image3_Click performs. It is
// filled with the palette's own colour, not the fill frame's.
QPixmap ArrowPicture(int side) {
    QPixmap pm(side, side);
    pm.fill(QColor::fromRgb(PaletteBackColour));
    QPainter p(&pm);
    p.setPen(Qt::black);
    const int m = side / 2;
    p.drawLine(2, m, side - 3, m);
    p.drawLine(2, m, 6, m - 4), p.drawLine(2, m, 6, m + 4);
    p.drawLine(side - 3, m, side - 7, m - 4), p.drawLine(side - 3, m, side - 7, m + 4);
    return pm;
}

QRgb Blend(QRgb c, QRgb under) { return platform::imaging::Translucent(c, under); }

// Any depth other than the five listed falls back to 24 bits, so FillPreview hands Bitmap one of
// these values whatever PaintBits holds.
int SampleBits() {
    const int b = PaintBits;
    return (b == 1 || b == 4 || b == 8 || b == 16 || b == 24) ? b : 24;
}

}  // namespace

// Kinds 0 to 2 are horizontal, vertical and crossed lines, 3 a brick pattern, 4 to 6 the two
// diagonals and both together. The first loop draws kinds 0 to 3, the second 4 to 6; another kind
// leaves the square white.
QImage HatchSampleImage(int kind, QRgb colour, int s, int spacing) {
    QImage img(s, s, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor::fromRgb(colour));
    // Four lines a direction, or lines every `spacing` pixels across the sample.
    const int step = spacing > 0 ? spacing : std::max(1, s / 5);
    // Taking s - 1 keeps the last line inside the image: s = 57 with spacing 8 gives 56 / 8 = 7
    // lines, the last at 56. Without spacing, s = 41 gives step 8 and lines at 8, 16, 24 and 32.
    const int lines = spacing > 0 ? (s - 1) / step : 4;
    for (int i = 1; i <= lines; ++i) {
        const int t = i * step;
        switch (kind) {
        case 0: p.drawLine(0, t, s, t); break;
        case 1: p.drawLine(t, 0, t, s); break;
        case 2: p.drawLine(0, t, s, t), p.drawLine(t, 0, t, s); break;
        case 3:
            p.drawLine(0, t, s, t);
            // The upright joints of a brick course run from the line above down to this one and
            // shift by one step from course to course. With step 8, odd courses have them at x =
            // 4, 20, 36 and even ones at 12, 28, 44.
            for (int x = (i % 2) ? step / 2 : step + step / 2; x < s; x += 2 * step) p.drawLine(x, t - step, x, t);
            break;
        default: break;
        }
    }
    // Diagonals must begin left of the image to cover its lower or upper left corner. With s = 41
    // and step 8, i runs from -5 to 10, so t runs from -40 to 80; what falls outside the image is
    // clipped by the painter.
    for (int i = -(lines + 1); i <= 2 * (lines + 1); ++i) {
        const int t = i * step;
        if (kind == 4 || kind == 6) p.drawLine(t, 0, t + s, s);
        if (kind == 5 || kind == 6) p.drawLine(t, s, t + s, 0);
    }
    return img;
}

// ---- Construction ------------------------------------------------------------------

ToolPalette::ToolPalette(MDIPForm* main) : QWidget(main), main_(main) {
    // Colours, samples and borders are set at the end, once the controls they act on exist. The
    // hatch samples stay hidden until ShowHatchSample is called, and the fill sample is empty
    // until PatDsp draws it.
    SetBack(this, PaletteBackColour);
    setFixedWidth(platform::Px(1575));
    Option1Group = new platform::OptionGroup(this);
    const char* tools[8] = {"範囲選択", "装飾線", "ハッチング", "部品呼出", "文字入力", "消しゴム", "色吸取", "範囲拡大"};
    const int toolTops[8] = {30, 2010, 3105, 4815, 5085, 5355, 6075, 6630};
    for (int i = 0; i < 8; ++i) {
        Option1[size_t(i)] = new QRadioButton(Str(tools[i]), this);
        // Qt makes radio buttons with one parent exclude each other by default; that is switched
        // off so that Option1Group alone governs which one is set.
        Option1[size_t(i)]->setAutoExclusive(false);
        SetBack(Option1[size_t(i)], PaletteBackColour);
        platform::PlaceTwips(Option1[size_t(i)], 60, toolTops[i], 1455, 255);
        Option1Group->add(i, Option1[size_t(i)]);
    }
    // The group reports indices 0 to 7, whereas PaintTool counts the same tools from 1 to 8.
    connect(Option1Group, &platform::OptionGroup::Click, this, [this](int index) { main_->Option1_Click(index); });

    // The frames of the option groups, under their controls.
    auto frame = [this](QRgb colour, int left, int top, int width, int height) {
        auto* f = new QFrame(this);
        SetBack(f, colour);
        platform::PlaceTwips(f, left, top, width, height);
        // The tool buttons already exist and overlap the frames by a little: the ハッチング button ends
        // at 3105 + 255 = 3360, while its frame starts at 3345. Lowering the frame keeps it from
        // covering the button's edge.
        f->lower();
        return f;
    };
    FillFrame = frame(BehindBoxColour, 30, 1365, 1515, 645);
    LineFrame = frame(FrameBoxColour, 30, 2250, 1515, 855);
    HatchFrame = frame(FrameBoxColour, 30, 3345, 1515, 1470);
    EraserFrame = frame(FrameBoxColour, 30, 5595, 1515, 480);

    // 範囲選択 and the colouring group.
    Combo1 = new QComboBox(this);
    Combo1->addItems({Str("四角"), Str("楕円"), Str("多角形"), Str("ﾌﾘｰﾊﾝﾄﾞ"), Str("自動")});
    platform::PlaceTwips(Combo1, 60, 300, 1455, 285);
    // The activated signal comes from the user's choice, not from setCurrentIndex. Code that
    // changes the index must therefore call Combo1_Click itself, as Check2_Click does.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    Check2 = new QCheckBox(Str("保護領域"), this);
    SetBack(Check2, PaletteBackColour);
    // Stays disabled until Command1_Click has completed a colouring.
    Check2->setEnabled(false);
    platform::PlaceTwips(Check2, 60, 600, 1455, 225);
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    Command1 = new QPushButton(Str("着色実行"), this);
    platform::PlaceTwips(Command1, 60, 840, 1455, 300);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Check4 = new QCheckBox(Str("背面着色"), this);
    SetBack(Check4, BehindBoxColour);
    platform::PlaceTwips(Check4, 60, 1155, 1455, 225);
    // All five colour boxes are made here but placed group by group further down. A QLabel has no
    // click signal, so these and the other picture labels report to eventFilter.
    for (int i = 0; i < 5; ++i) {
        Picture3[size_t(i)] = new QLabel(this);
        Picture3[size_t(i)]->setFrameShape(QFrame::Box);
        Picture3[size_t(i)]->installEventFilter(this);
    }
    platform::PlaceTwips(Picture3[3], 60, 1395, 420, 270);
    Image3 = new QLabel(this);
    Image3->setPixmap(ArrowPicture(platform::Px(270)));
    platform::PlaceTwips(Image3, 540, 1395, 300, 270);
    Image3->installEventFilter(this);
    platform::PlaceTwips(Picture3[4], 900, 1395, 420, 270);
    LEAD2 = new QLabel(this);
    LEAD2->setFrameShape(QFrame::Box);
    platform::PlaceTwips(LEAD2, 60, 1680, 1455, 300);
    LEAD2->installEventFilter(this);

    // 装飾線.
    Combo2 = new QComboBox(this);
    Combo2->addItems({Str("直線"), Str("四角"), Str("楕円"), Str("自由線")});
    platform::PlaceTwips(Combo2, 60, 2280, 1455, 285);
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    for (int k = 0; k < 5; ++k) {
        Image1[size_t(k)] = new QLabel(this);
        Image1[size_t(k)]->setPixmap(StrokePicture(k + 1, platform::Px(255)));
        platform::PlaceTwips(Image1[size_t(k)], 60 + k * 290, 2580, 270, 255);
        Image1[size_t(k)]->installEventFilter(this);
    }
    Caption("線色", this, 60, 2850, 600);
    platform::PlaceTwips(Picture3[0], 720, 2850, 795, 225);

    // ハッチング.
    Check3 = new QCheckBox(Str("枠"), this);
    SetBack(Check3, FrameBoxColour);
    platform::PlaceTwips(Check3, 60, 3375, 1455, 225);
    // The seven samples lie on the same spot and start hidden, so at most one may be shown at a
    // time; ShowHatchSample sees to that.
    for (int k = 0; k < 7; ++k) {
        Picture2[size_t(k)] = new QLabel(this);
        platform::PlaceTwips(Picture2[size_t(k)], 60, 3615, 615, 615);
        Picture2[size_t(k)]->installEventFilter(this);
        Picture2[size_t(k)]->hide();
    }
    Caption("線色", this, 735, 3615, 780);
    platform::PlaceTwips(Picture3[1], 735, 3840, 780, 225);
    Caption("縦線数", this, 60, 4260, 900);
    Caption("横線数", this, 60, 4530, 900);
    // The indices run against the layout: Text1[1] is the upper box, beside 縦線数, and Text1[0] the
    // lower one, beside 横線数. The text "10" is set before the signal is connected, so building the
    // palette does not run Text1_Change.
    for (int i = 0; i < 2; ++i) {
        Text1[size_t(i)] = new QLineEdit(QStringLiteral("10"), this);
        Text1[size_t(i)]->setMaxLength(3);
        platform::PlaceTwips(Text1[size_t(i)], 990, i == 1 ? 4260 : 4530, 525, 255);
        connect(Text1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    }

    // 消しゴム.
    for (int k = 0; k < 3; ++k) {
        Image2[size_t(k)] = new QLabel(this);
        Image2[size_t(k)]->setPixmap(SquarePicture(2 * k + 1, platform::Px(420)));
        platform::PlaceTwips(Image2[size_t(k)], 60 + k * 480, 5625, 420, 420);
        Image2[size_t(k)]->installEventFilter(this);
    }
    // 色吸取.
    platform::PlaceTwips(Picture3[2], 60, 6345, 1455, 255);

    // Start state.
    const QRgb start[5] = {StartLineColour, StartLineColour, StartPickColour, StartFillColour1, StartFillColour2};
    // Must come before recolourHatchSamples below, which draws with colours_[1].
    for (int i = 0; i < 5; ++i) SetColour(i, start[i]);
    Combo1->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    // The borders marked here are the starting values themselves: WidthStep then gives 1 and
    // EraserSize gives 5.
    for (int k = 0; k < 5; ++k) setBorder(Image1[size_t(k)], k == 0);
    for (int k = 0; k < 3; ++k) setBorder(Image2[size_t(k)], k == 2);
    recolourHatchSamples();
    GradationStyle = 1002;
}

// The frame shape is the only record of which picture is chosen; WidthStep and EraserSize read it
// back. Changing how a choice is marked means changing those two as well.
void ToolPalette::setBorder(QLabel* image, bool on) { image->setFrameShape(on ? QFrame::Box : QFrame::NoFrame); }

void ToolPalette::SetColour(int index, QRgb colour) {
    // The alpha byte is forced to opaque, so a colour passed as plain RGB still compares equal to
    // the 0xFF constants.
    colours_[size_t(index)] = colour | 0xFF000000u;
    SetBack(Picture3[size_t(index)], colours_[size_t(index)]);
}

void ToolPalette::recolourHatchSamples() {
    for (int k = 0; k < 7; ++k)
        Picture2[size_t(k)]->setPixmap(QPixmap::fromImage(HatchSampleImage(k, colours_[1], platform::Px(615))));
}

void ToolPalette::ShowHatchSample() {
    for (QLabel* p : Picture2) p->hide();
    // HatchKind is clamped so that an out-of-range value shows the nearest sample instead of
    // indexing past the array.
    Picture2[size_t(std::clamp<int>(HatchKind, 0, 6))]->show();
}

// ---- What the canvas reads ---------------------------------------------------------

int ToolPalette::LineKind() const { return Combo2->currentIndex(); }

int ToolPalette::WidthStep() const {
    for (int k = 0; k < 5; ++k)
        if (Image1[size_t(k)]->frameShape() == QFrame::Box) return k + 1;
    return 1;
}

int ToolPalette::EraserSize() const {
    for (int k = 0; k < 3; ++k)
        if (Image2[size_t(k)]->frameShape() == QFrame::Box) return 2 * k + 1;
    return 1;
}

bool ToolPalette::Protected() const { return Check2->isChecked(); }

// ---- Tools ---------------------------------------------------------------------------

void ToolPalette::cancelOnCanvas(bool redisplay) {
    // With no canvas open there is nothing to cancel; the tool change that led here goes on
    // regardless.
    MqpSaku* c = main_->ActiveCanvas();
    if (!c) return;
    c->CancelRegion();
    if (redisplay) c->DspRst();
}

void ToolPalette::dropOpenPolygon() {
    if (MqpSaku* c = main_->ActiveCanvas()) c->DropOpenPolygon();
}

// Runs the leaving steps of the old tool before PaintTool changes and the entering steps of the
// new one after it. When the tool is already current, both are skipped and just the 着色実行 button is
// updated.
void ToolPalette::Option1_Click(int index) {
    const int n = index + 1, old = PaintTool;
    if (n != old) {
        // Leaving 範囲選択 drops an unfinished polygon.
        if (old == 1) dropOpenPolygon();
        if (old == 3 || old == 4 || old == 5) {
            // The hatching frame, the floating part or text and the selection go.
            PlaceState = 0;
            cancelOnCanvas(true);
        }
        PaintTool = std::int16_t(n);
        if (n == 1) {
            // Shapes count from 1, so 四角 at index 0 is 1 and 自動 is 5. The shape may have been
            // changed in the box while another tool was current, hence the comparison on return; a
            // selection made with the former shape is dropped.
            const int shape = Combo1->currentIndex() + 1;
            if (RegionShape != shape) {
                if (MqpSaku* c = main_->ActiveCanvas(); c && c->Lead1.hasRgn()) cancelOnCanvas(true);
                RegionShape = std::int16_t(shape);
            }
        } else if (n == 3) {
            // HachInt, TextIn and BuhinFl each start a placing, so they are called just when none
            // is under way.
            if (PlaceState == 0)
                if (MqpSaku* c = main_->ActiveCanvas()) c->HachInt();
        } else if (n == 5) {
            if (PlaceState == 0)
                if (MqpSaku* c = main_->ActiveCanvas()) c->TextIn();
        } else if (n == 4) {
            if (PlaceState == 0)
                if (MqpSaku* c = main_->ActiveCanvas()) c->BuhinFl();
        } else if (n == 8) {
            if (MqpSaku* c = main_->ActiveCanvas(); c && c->Lead1.hasRgn()) cancelOnCanvas(false);
        }
    }
    // Stands outside the comparison so that a handler which set PaintTool beforehand still gets
    // the button enabled or disabled to match.
    Command1->setEnabled(PaintTool == 1);
}

// Choosing a shape also selects the region tool. PaintTool is set first, so Option1_Click sees no
// change of tool and PlaceState has to be cleared here.
void ToolPalette::Combo1_Click() {
    if (PaintTool != 1) {
        PaintTool = 1;
        Option1Group->setValue(0, true);
        if (PlaceState > 0) PlaceState = 0;
    }
    const int shape = Combo1->currentIndex() + 1;
    // Picking the shape that is already in force keeps the selection.
    if (shape == RegionShape) return;
    // Only a selection is cancelled: without one the work surface and the
    // 保護領域 box stay as they are.
    if (MqpSaku* c = main_->ActiveCanvas(); c && c->Lead1.hasRgn() && !Check2->isChecked()) cancelOnCanvas(true);
    RegionShape = std::int16_t(shape);
}

// The boxes below make their tool current before selecting its button, so
// nothing floating is cancelled; an unfinished polygon of 範囲選択 is still
// dropped, as every way of leaving the region tool does.
void ToolPalette::Combo2_Click() {
    if (PaintTool != 2) {
        if (PaintTool == 1) dropOpenPolygon();
        PaintTool = 2;
        Option1Group->setValue(1, true);
        if (PlaceState > 0) PlaceState = 0;
    }
}

void ToolPalette::Image1_Click(int index) {
    for (int k = 0; k < 5; ++k) setBorder(Image1[size_t(k)], k == index);
    // The border moves in any case; the tool is switched just when another one was current. Unlike
    // Combo2_Click, this leaves PlaceState as it is.
    if (PaintTool != 2) {
        if (PaintTool == 1) dropOpenPolygon();
        PaintTool = 2;
        Option1Group->setValue(1, true);
    }
}

void ToolPalette::Image2_Click(int index) {
    for (int k = 0; k < 3; ++k) setBorder(Image2[size_t(k)], k == index);
    if (PaintTool != 6) {
        if (PaintTool == 1) dropOpenPolygon();
        PaintTool = 6;
        Option1Group->setValue(5, true);
    }
}

// ---- Colours ---------------------------------------------------------------------------

void ToolPalette::Picture3_Click(int index) {
    // While 色吸取 (tool 7) is current, a click on another box copies the picked colour into it
    // without a dialog. Box 2 holds that colour, so a click on it opens the dialog under every
    // tool.
    if (index == 2 || PaintTool != 7) {
        QColorDialog dialog(QColor::fromRgb(colours_[size_t(index)]), main_);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        // Cancel gives the preset back: the colour stays.
        if (platform::ShowModal(dialog) == QDialog::Accepted) SetColour(index, dialog.currentColor().rgb());
    } else {
        SetColour(index, colours_[2]);
    }
    main_->PatDsp();
    // The samples are pixmaps with the colour painted in, so they must be drawn again when box 1
    // changes. This runs for each box, also after a cancelled dialog, where it gives the same
    // pictures.
    recolourHatchSamples();
}

// Exchanges the two fill colours. The hatch samples need no redrawing because box 1 is not
// touched.
void ToolPalette::Image3_Click() {
    const QRgb one = colours_[3];
    SetColour(3, colours_[4]);
    SetColour(4, one);
    main_->PatDsp();
}

// ---- Colouring, hatching, fill sample -------------------------------------------------------

void ToolPalette::Check2_Click() {
    if (Check2->isChecked()) {
        Combo1->setCurrentIndex(2);
        // The box is already ticked at this point, so Combo1_Click moves RegionShape to 3 (多角形)
        // without cancelling the selection. The shape box is then locked until the tick is
        // removed, and the polygon shape remains chosen after that.
        Combo1_Click();
        Combo1->setEnabled(false);
    } else {
        Combo1->setEnabled(true);
    }
}

// Colours the selected area of the active canvas with the palette's current settings. The settings
// are gathered in a local object and the pattern loaded first; the canvas is changed by ShapDsp
// alone, between saving and restoring the work surface.
void ToolPalette::Command1_Click() {
    MqpSaku* c = main_->ActiveCanvas();
    // Needs the region tool, an open canvas and a selection; if one is lacking, the beep is the
    // only effect.
    if (PaintTool != 1 || !c || !c->Lead1.hasRgn()) {
        platform::Beep();
        return;
    }
    ColouringSettings settings;
    settings.fillKind = FillKind;
    settings.style = GradationStyle;
    settings.colour1 = colours_[3];
    settings.colour2 = colours_[4];
    // The pattern picture is read before anything changes: an unreadable one
    // is reported and the layer, its undo copy and the work surface stay.
    if ((FillKind == 3 || FillKind == 4) && !PatternFile.isEmpty()) {
        const int n = platform::imaging::LoadPicture(PatternFile, 1, settings.pattern);
        if (n != 0 || settings.pattern.isNull()) {
            // A load may return 0 and still give no picture; that case is reported under the
            // Unspecified number, since 0 would not name an error.
            const int number = n != 0 ? n : platform::imaging::err::Unspecified;
            platform::MsgBox(Str("ｴﾗｰ: '") + QString::number(number) + Str("' - ") + MDIPForm::DecodeError(number) + u'.',
                             platform::MsgButtons::OK, platform::MsgIcon::None, 1, Str("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
            return;
        }
    }
    main_->MOUSEWAIT();
    ColorBehind = Check4->isChecked() ? 1 : 0;
    // The work surface and its place are kept and given back after the run.
    const platform::imaging::Bitmap work = c->Lead1;
    const int left = c->View.dstLeft, top = c->View.dstTop;
    try {
        c->ShapDsp(settings);
    } catch (const base::RunError& e) {
        ColorBehind = 0;
        c->Lead1 = work;
        // MOUSEWAIT is matched on both ways out, here before the message box opens.
        main_->MOUSEDEFAULT();
        platform::MsgBox(Str("ｴﾗｰ: '") + QString::number(e.number()) + Str("' - ") + MDIPForm::DecodeError(e.number()) + u'.',
                         platform::MsgButtons::OK, platform::MsgIcon::None, 1, Str("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
        return;
    }
    c->Lead1 = work;
    c->View.dstLeft = left;
    c->View.dstTop = top;
    c->RgnFrameType = 2;
    Check2->setEnabled(true);
    c->RefreshScreen();
    main_->MOUSEDEFAULT();
}

void ToolPalette::Text1_Change(int index) {
    const double v = base::Val(Text1[size_t(index)]->text());
    // Fires on each keystroke, so half-typed text must be tolerated. Three characters allow 100 to
    // 999, but such a value, like 0, does not redraw the hatching.
    if (v > 0 && v < 100 && PlaceState == 1)
        if (MqpSaku* c = main_->ActiveCanvas()) c->DspRst();
}

// The index is ignored: whichever sample is visible, the click opens the same chooser. The
// hatching is redrawn afterwards even if the chooser was cancelled.
void ToolPalette::Picture2_Click(int) {
    MqpHach chooser(this, main_);
    platform::ShowModal(chooser);
    // A hatching frame being placed shows the new kind.
    if (PlaceState == 1)
        if (MqpSaku* c = main_->ActiveCanvas()) c->DspRst();
}

void ToolPalette::LEAD2_Click() {
    MqpPaset chooser(this, main_);
    chooser.Form_Load();
    platform::ShowModal(chooser);
}

void ToolPalette::PatDsp() {
    // The contents rectangle leaves out the label's box frame, so the picture fits inside it. The
    // lower bound of 1 by 1 keeps the picture from being empty when the label has no room.
    const QSize size = LEAD2->contentsRect().size().expandedTo(QSize(1, 1));
    LEAD2Picture = FillPreview(size, FillKind, GradationStyle, colours_[3], colours_[4]);
    LEAD2->setPixmap(QPixmap::fromImage(LEAD2Picture));
}

// Draws the colouring, mixes the translucent kinds with white, then passes the result through a
// Bitmap so that the sample appears at the program's colour depth. The mixing has to come before
// the change of depth, as it works on full colours.
QImage FillPreview(QSize size, int fillKind, int style, QRgb colour1, QRgb colour2) {
    QImage tile;
    // An unreadable pattern picture shows as plain fill colour 1.
    if ((fillKind == 3 || fillKind == 4) && !PatternFile.isEmpty())
        if (platform::imaging::LoadPicture(PatternFile, 1, tile) != 0) tile = QImage();
    QImage picture = ColouringPicture(size, fillKind, style, colour1, colour2, tile);
    if (TranslucentKind(fillKind))
        for (int y = 0; y < picture.height(); ++y) {
            // Rows are addressed as 32-bit pixels, so ColouringPicture has to return an image of
            // that format.
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) row[x] = Blend(row[x], 0xFFFFFFFFu);
        }
    platform::imaging::Bitmap sample;
    sample.setImage(picture, SampleBits());
    return sample.image();
}

// ---- Choosers ----------------------------------------------------------------------------

namespace {

// One chooser for pattern and part pictures; false when cancelled or failed.
bool ChoosePicture(MDIPForm* owner, const char* title, const QString& folder, const QString& preset, QString& file,
                   QString& fileFolder) {
    try {
        platform::FileRequest request;
        request.title = Str(title);
        request.folder = folder;
        request.preset = preset;
        request.filter = Str("BMP & JPEG(*.bmp;*.jpg;*.jff;*.jtf)|*.bmp;*.jpg;*.jff;*.jtf|"
                             "Windows Metafile(*.wmf)|*.wmf|GEM Image(*.img)|*.img|Photo CD(*.pcd)|*.pcd|");
        const platform::FileChoice choice = platform::OpenPictureFile(owner, request);
        if (choice.cancelled) return false;
        // Both callers pass the same string as preset and as file, so file may be written only
        // after the dialog has finished with the preset. On cancel or error neither output is
        // touched.
        file = choice.path;
        fileFolder = DirPart(choice.path);
        return true;
    } catch (const base::RunError& e) {
        owner->MOUSEDEFAULT();
        platform::MsgBox(Str("ｴﾗｰ: '") + QString::number(e.number()) + Str("' - ") + MDIPForm::DecodeError(e.number()) +
                             u'.',
                         platform::MsgButtons::OK, platform::MsgIcon::None, 1, Str("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
        return false;
    }
}

}  // namespace

// The result can be ignored: after a cancel or an error PatternFile and PatternFolder keep their
// former values.
void ToolPalette::fiload() { ChoosePicture(main_, "ﾊﾟﾀｰﾝ選択", PatternFolder, PatternFile, PatternFile, PatternFolder); }

void ToolPalette::filoadB() {
    // Cleared first, so an empty PartFile afterwards means that no part was chosen. The dialog
    // therefore gets no preset name, but it still gets the last folder.
    PartFile.clear();
    ChoosePicture(main_, "部品選択", PartFolder, PartFile, PartFile, PartFolder);
}

// ---- Clicks on pictures ----------------------------------------------------------------------

bool ToolPalette::eventFilter(QObject* watched, QEvent* e) {
    // Reacts to the left button's press alone; the type is tested first because the cast is valid
    // for mouse events only. The second press of a double click has its own event type in Qt and
    // goes to the base class.
    if (e->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, e);
    // Returning true stops the event here, so the label itself does not see the press.
    for (int i = 0; i < 5; ++i)
        if (watched == Image1[size_t(i)]) return Image1_Click(i), true;
    for (int i = 0; i < 3; ++i)
        if (watched == Image2[size_t(i)]) return Image2_Click(i), true;
    for (int i = 0; i < 5; ++i)
        if (watched == Picture3[size_t(i)]) return Picture3_Click(i), true;
    for (int i = 0; i < 7; ++i)
        if (watched == Picture2[size_t(i)]) return Picture2_Click(i), true;
    if (watched == Image3) return Image3_Click(), true;
    if (watched == LEAD2) return LEAD2_Click(), true;
    return QWidget::eventFilter(watched, e);
}

}  // namespace paint
