/*
 * Builds the value dialogs of the colour and effect commands and runs the operations behind them.
 * A dialog shrinks the picture it is handed to a thumbnail, and each change of a value runs the
 * operation on a fresh copy of that thumbnail and shows the result. The handed picture is not
 * changed: the caller reads the values after the dialog closes and applies them itself.
 * ApplyAdjust maps a kind to its operation for the preview and can do the same for the full
 * picture, so both give the same effect.
 */
#include "paint/shell/adjust_dialogs.h"

#include "base/run_error.h"
#include "paint/state.h"
#include "platform/imaging/adjust.h"
#include "platform/imaging/transform.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace paint {

namespace im = platform::imaging;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

constexpr int PreviewSide = 200;

// A copy of the picture no larger than the preview.
im::Bitmap Thumbnail(const im::Bitmap& picture) {
    // A null picture gives a null thumbnail, which refresh takes as nothing to show.
    im::Bitmap t;
    if (picture.isNull()) return t;
    t = picture;
    // Only the copy loses its selection; the caller's picture keeps its own.
    t.freeRgn();
    // The longer side decides: 800 x 600 gives 0.25 and a 200 x 150 copy. The cap at 1 keeps small
    // pictures at their size, and the lower limit of 1 keeps a thin one from vanishing: 1000 x 2
    // gives 0.2, and a height of 0.4 would be cut to 0.
    const double k = std::min(1.0, double(PreviewSide) / std::max(picture.width(), picture.height()));
    if (k < 1.0) im::ResizeBitmap(t, std::max(1, int(picture.width() * k)), std::max(1, int(picture.height() * k)), 1);
    return t;
}

// Kinds with one value leave the second label null. The constructor does not test for that but
// goes by valueCount, so the two must agree.
struct KindText {
    const char* title;
    const char* labels[2];
    int lo[2], hi[2];
};

// The limits go to the spin boxes and must fit 16 bits, because Value narrows to that. Gamma is
// entered in hundredths, so 220 means 2.2.
KindText TextOf(AdjustDialog::Kind k) {
    switch (k) {
    case AdjustDialog::Brightness: return {"明るさ", {"明るさ(&B):", nullptr}, {-1000, 0}, {1000, 0}};
    case AdjustDialog::Contrast: return {"ｺﾝﾄﾗｽﾄ", {"ｺﾝﾄﾗｽﾄ(&C):", nullptr}, {-1000, 0}, {1000, 0}};
    case AdjustDialog::Hue: return {"色相", {"色相(&H):", nullptr}, {-360, 0}, {360, 0}};
    case AdjustDialog::Saturation: return {"彩度", {"彩度(&S):", nullptr}, {-1000, 0}, {1000, 0}};
    case AdjustDialog::Gamma: return {"ｶﾞﾝﾏ補正", {"ｶﾞﾝﾏ値 (1/100)(&G):", nullptr}, {0, 0}, {800, 0}};
    case AdjustDialog::Mosaic: return {"ﾓｻﾞｲｸ", {"ﾀｲﾙの大きさ(&M):", nullptr}, {0, 0}, {64, 0}};
    case AdjustDialog::Sharpen: return {"ｼｬｰﾌﾟﾈｽ", {"ｼｬｰﾌﾟﾈｽ(&S):", nullptr}, {-1000, 0}, {1000, 0}};
    case AdjustDialog::Noise: return {"ﾉｲｽﾞ", {"強さ(&R):", "ﾁｬﾝﾈﾙ (0 全部 1 赤 2 緑 3 青)(&C):"}, {0, 0}, {1000, 3}};
    case AdjustDialog::Emboss: return {"ｴﾝﾎﾞｽ", {"方向 (度)(&D):", "深さ(&E):"}, {0, 0}, {359, 1000}};
    }
    // Reached only with a value outside the enum. The switch has no default, so a compiler can
    // warn when a new kind lacks its texts.
    return {"", {nullptr, nullptr}, {0, 0}, {0, 0}};
}

// Hands the two buttons back through the reference parameters. OK is the default button, so Enter
// accepts the dialog.
void Buttons(QDialog* d, QVBoxLayout* column, QPushButton*& ok, QPushButton*& cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    ok = new QPushButton(U("OK"), d);
    cancel = new QPushButton(U("ｷｬﾝｾﾙ"), d);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(cancel);
    column->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

}  // namespace

// Changes the picture in place. v2 counts only for noise and emboss, and a RunError from the
// operation passes on to the caller.
void ApplyAdjust(AdjustDialog::Kind kind, im::Bitmap& b, std::int16_t v1, std::int16_t v2) {
    switch (kind) {
    case AdjustDialog::Brightness: im::Intensity(b, v1); break;
    case AdjustDialog::Contrast: im::Contrast(b, v1); break;
    case AdjustDialog::Hue: im::Hue(b, v1); break;
    case AdjustDialog::Saturation: im::Saturation(b, v1); break;
    case AdjustDialog::Gamma: im::GammaCorrect(b, v1); break;
    case AdjustDialog::Mosaic: im::Mosaic(b, v1); break;
    case AdjustDialog::Sharpen: im::Sharpen(b, v1); break;
    case AdjustDialog::Noise: im::AddNoise(b, v1, v2); break;
    case AdjustDialog::Emboss: im::Emboss(b, v1, v2); break;
    }
}

AdjustDialog::AdjustDialog(Kind kind, const im::Bitmap& picture, QWidget* parent) : QDialog(parent), kind_(kind) {
    const KindText t = TextOf(kind);
    setWindowTitle(U(t.title));
    auto* column = new QVBoxLayout(this);
    Preview = new QLabel(this);
    Preview->setFixedSize(PreviewSide, PreviewSide);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::Box);
    column->addWidget(Preview, 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    for (int i = 0; i < valueCount(); ++i) {
        auto* label = new QLabel(U(t.labels[i]), this);
        Values[size_t(i)] = new QSpinBox(this);
        Values[size_t(i)]->setRange(t.lo[i], t.hi[i]);
        label->setBuddy(Values[size_t(i)]);
        grid->addWidget(label, i, 0);
        grid->addWidget(Values[size_t(i)], i, 1);
        // Connected after setRange, so setting the limits does not start a refresh.
        connect(Values[size_t(i)], &QSpinBox::valueChanged, this, [this] { refresh(); });
    }
    column->addLayout(grid);
    Buttons(this, column, OK, Cancel);
    // The first preview is drawn by the explicit call, since no value has changed yet.
    thumb_ = Thumbnail(picture);
    refresh();
}

int AdjustDialog::valueCount() const { return kind_ == Noise || kind_ == Emboss ? 2 : 1; }

// A kind with one value has no second box, so setting it is ignored here and Value reads it as 0.
// The index must be 0 or 1. The box limits what it is given: 500 for the mosaic becomes 64.
void AdjustDialog::SetValue(int i, std::int16_t v) {
    if (QSpinBox* s = Values[size_t(i)]) s->setValue(v);
}

std::int16_t AdjustDialog::Value(int i) const {
    const QSpinBox* s = Values[size_t(i)];
    return s ? std::int16_t(s->value()) : std::int16_t(0);
}

void AdjustDialog::refresh() {
    if (thumb_.isNull()) return;
    // Starting from the thumbnail each time keeps changes from adding up: 100 followed by 200
    // shows the effect of 200, not of both.
    im::Bitmap b = thumb_;
    try {
        ApplyAdjust(kind_, b, Value(0), Value(1));
    } catch (const base::RunError&) {
        b = thumb_;  // a value the operation refuses: the picture as it is
    }
    // A deep copy, so the kept image does not share pixels with the local bitmap.
    preview_ = b.image().copy();
    Preview->setPixmap(QPixmap::fromImage(preview_));
}

ColorResDialog::ColorResDialog(const im::Bitmap& picture, QWidget* parent) : QDialog(parent) {
    setWindowTitle(U("ｶﾗｰ階調"));
    auto* column = new QVBoxLayout(this);
    Preview = new QLabel(this);
    Preview->setFixedSize(PreviewSide, PreviewSide);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::Box);
    column->addWidget(Preview, 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    BitsBox = new QComboBox(this);
    // The item data carries the bit count that Bits returns, so the texts can change freely.
    BitsBox->addItem(U("2色 (1ﾋﾞｯﾄ)"), 1);
    BitsBox->addItem(U("16色 (4ﾋﾞｯﾄ)"), 4);
    BitsBox->addItem(U("256色 (8ﾋﾞｯﾄ)"), 8);
    BitsBox->addItem(U("HighColor (16ﾋﾞｯﾄ)"), 16);
    BitsBox->addItem(U("TrueColor (24ﾋﾞｯﾄ)"), 24);
    PaletteBox = new QComboBox(this);
    PaletteBox->addItem(U("固定ﾊﾟﾚｯﾄ"), 0);
    PaletteBox->addItem(U("最適化ﾊﾟﾚｯﾄ"), 1);
    DitherBox = new QCheckBox(U("ﾃﾞｨｻﾞﾘﾝｸﾞ(&D)"), this);
    DitherBox->setEnabled(false);  // colours always go to the nearest
    // Each label names its list and gives it its access key.
    auto* bitsLabel = new QLabel(U("ﾋﾞｯﾄ数(&B):"), this);
    bitsLabel->setBuddy(BitsBox);
    auto* paletteLabel = new QLabel(U("ﾊﾟﾚｯﾄ(&P):"), this);
    paletteLabel->setBuddy(PaletteBox);
    grid->addWidget(bitsLabel, 0, 0);
    grid->addWidget(BitsBox, 0, 1);
    grid->addWidget(paletteLabel, 1, 0);
    grid->addWidget(PaletteBox, 1, 1);
    grid->addWidget(DitherBox, 2, 1);
    column->addLayout(grid);
    Buttons(this, column, OK, Cancel);
    thumb_ = Thumbnail(picture);
    // Done before the connections, so choosing the picture's depth does not refresh yet; the call
    // at the end does.
    SetBits(picture.isNull() ? 24 : picture.bits());
    connect(BitsBox, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(PaletteBox, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    refresh();
}

std::int16_t ColorResDialog::Bits() const { return std::int16_t(BitsBox->currentData().toInt()); }
std::int16_t ColorResDialog::Palette() const { return std::int16_t(PaletteBox->currentData().toInt()); }
std::int16_t ColorResDialog::Dither() const { return DitherBox->isChecked() ? 1 : 0; }

// A depth that is not in the list, such as 32, leaves the current choice as it is.
void ColorResDialog::SetBits(int bits) {
    const int i = BitsBox->findData(bits);
    if (i >= 0) BitsBox->setCurrentIndex(i);
}

void ColorResDialog::refresh() {
    if (thumb_.isNull()) return;
    // Each depth is computed from the full-colour thumbnail, so going to 2 colours and back to 24
    // bits brings the colours back in the preview.
    im::Bitmap b = thumb_;
    try {
        im::ColorRes(b, Bits(), Palette(), 0);
    } catch (const base::RunError&) {
        b = thumb_;
    }
    preview_ = b.image().copy();
    Preview->setPixmap(QPixmap::fromImage(preview_));
}

}  // namespace paint
