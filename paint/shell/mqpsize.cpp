/*
 * Lets the user enter a new size through paired text boxes and scroll bars, and in a second dialog
 * an angle with one yes-or-no choice. InitTheForm must run before the size dialog is shown, since
 * it sets the bar ranges and starting values. A change in a box or bar goes to its partner first
 * and then, with the aspect ratio on, to the other pair. Three sets of flags mark who is writing,
 * so that the signals set off by these writes do not run in circles. The results are read from the
 * bars.
 */
#include "paint/shell/mqpsize.h"

#include "base/numbers.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/state.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace paint {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int MaxWidth = 16384;

// The text of a box as a 16-bit integer; false when it is no such number.
bool Int16Of(const QString& text, int& value) {
    bool ok = false;
    const long v = text.trimmed().toLong(&ok);
    if (!ok || v < -32768 || v > 32767) return false;
    value = int(v);
    return true;
}
}  // namespace

std::int32_t SizeRound(double x) { return base::CLng(x); }

// This is the height that belongs to the greatest width at the same ratio. A 640 x 480 reference
// gives 480 x 16384 / 640 = 12288; 100 x 400 would give 65536 and is cut to 32767, the top of the
// 16-bit results. A width of zero or less skips the division.
int SizeHeightLimit(int w, int h) {
    if (w <= 0) return 32767;
    return int(std::min<double>(32767.0, double(SizeRound(double(h) * MaxWidth / w))));
}

MqpSize::MqpSize(MqpSaku* canvas, QWidget* parent) : QDialog(parent), canvas_(canvas) {
    setWindowTitle(U("ﾘｻｲｽﾞ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::PlaceTwipsHelper(this, 0, 0, 4200, 3300);
    setFixedSize(size());
    Frame1 = platform::MakeAt<QGroupBox>(this, 120, 60, 3900, 900);
    Frame1->setTitle(U("幅(&H) :"));
    Value1Box = platform::MakeTextBox(Frame1, 120, 300, 1200, 300);
    // Written before the signals are connected below, so this text does not reach boxChange, which
    // would clear it as no number.
    Value1Box->setText(QStringLiteral("Width"));
    lblCaption[0] = platform::MakeLabel(Frame1, U("ﾋﾟｸｾﾙ"), 1400, 340);
    Value1Bar = platform::MakeAt<QScrollBar>(Frame1, 2100, 300, 1650, 255);
    Frame2 = platform::MakeAt<QGroupBox>(this, 120, 1020, 3900, 900);
    Frame2->setTitle(U("高さ(&H) :"));
    Value2Box = platform::MakeTextBox(Frame2, 120, 300, 1200, 300);
    Value2Box->setText(QStringLiteral("Height"));
    lblCaption[1] = platform::MakeLabel(Frame2, U("ﾋﾟｸｾﾙ"), 1400, 340);
    Value2Bar = platform::MakeAt<QScrollBar>(Frame2, 2100, 300, 1650, 255);
    for (QScrollBar* bar : {Value1Bar, Value2Bar}) bar->setOrientation(Qt::Horizontal);
    AspectRatioBox = platform::MakeAt<QCheckBox>(this, 180, 2010, 2400, 300);
    AspectRatioBox->setText(U("ｱｽﾍﾟｸﾄ比に準拠(&A)"));
    ResampleBox = platform::MakeAt<QCheckBox>(this, 180, 2370, 2400, 300);
    ResampleBox->setText(U("ﾘｻﾝﾌﾟﾘﾝｸﾞ(&R)"));
    cmdOKCancel[0] = platform::MakeButton(this, QStringLiteral("OK"), 2880, 2010, 1140, 360);
    cmdOKCancel[1] = platform::MakeButton(this, U("ｷｬﾝｾﾙ"), 2880, 2490, 1140, 360);
    cmdOKCancel[0]->setDefault(true);
    cmdOKCancel[0]->setAutoDefault(true);
    // Digits and backspace only; Ctrl combinations pass.
    platform::KeyFilter::AllowOnly(Value1Box, QStringLiteral("0123456789"));
    platform::KeyFilter::AllowOnly(Value2Box, QStringLiteral("0123456789"));

    connect(Value1Bar, &QScrollBar::valueChanged, this, [this] { Value1Bar_Change(); });
    connect(Value2Bar, &QScrollBar::valueChanged, this, [this] { Value2Bar_Change(); });
    connect(Value1Box, &QLineEdit::textChanged, this, [this] { Value1Box_Change(); });
    connect(Value2Box, &QLineEdit::textChanged, this, [this] { Value2Box_Change(); });
    connect(AspectRatioBox, &QCheckBox::clicked, this, [this] { AspectRatioBox_Click(); });
    for (int i = 0; i < 2; ++i) connect(cmdOKCancel[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOKCancel_Click(i); });
}

// Form type 3 measures the bounds of the region in Lead1, other types the layer picked by
// PaintLayer. Without a canvas, 1 x 1 keeps the ratio computable.
QSize MqpSize::reference() const {
    if (!canvas_) return QSize(1, 1);
    if (formType_ == 3) return canvas_->Lead1.rgnBounds().size();
    return canvas_->LeadS[size_t(PaintLayer)].size();
}

void MqpSize::InitTheForm(std::int16_t formType) {
    ok_ = false;
    formType_ = formType;
    const QSize layer = canvas_ ? canvas_->LeadS[size_t(PaintLayer)].size() : QSize(1, 1);
    // setRange can move a bar's value into the new range and so emit valueChanged; with these
    // flags set, barChange returns at once.
    boxDriving_ = {true, true};  // the bars are being set up: no linking yet
    Value1Bar->setRange(1, MaxWidth);
    Value1Bar->setPageStep(100);
    Value1Bar->setSingleStep(10);
    Value2Bar->setRange(1, SizeHeightLimit(layer.width(), layer.height()));
    Value2Bar->setPageStep(100);
    Value2Bar->setSingleStep(10);
    boxDriving_ = {false, false};
    const QSize ref = reference();
    barDriving_ = {false, false};
    // Both values come straight from the reference, so neither may be recomputed from the other
    // while they are being set.
    linking_ = true;
    Value1Bar->setValue(ref.width());
    // Needed even though barChange writes the box: a bar already at the wanted value, such as 1,
    // emits no signal and the box would keep its old text. Reading the bar back also shows the
    // clamped value, so a width of 20000 appears as 16384.
    Value1Box->setText(QString::number(Value1Bar->value()));
    Value2Bar->setValue(ref.height());
    Value2Box->setText(QString::number(Value2Bar->value()));
    linking_ = false;
    ResampleBox->setChecked(false);
    AspectRatioBox->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to set the height limit
    // from the reference.
    AspectRatioBox_Click();
    boxDriving_ = barDriving_ = {false, false};
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void MqpSize::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Value1Box->setFocus();
}

// The flags are -1 for yes and 0 for no. The bars can stand in for the boxes because boxChange
// carries a typed value in range over to its bar.
void MqpSize::GetResults(std::int16_t& fOK, std::int16_t& nValue1, std::int16_t& nValue2, std::int16_t& fResample) const {
    fOK = ok_ ? -1 : 0;
    nValue1 = std::int16_t(Value1Bar->value());
    nValue2 = std::int16_t(Value2Bar->value());
    fResample = ResampleBox->isChecked() ? -1 : 0;
}

void MqpSize::Value1Bar_Change() { barChange(true); }
void MqpSize::Value2Bar_Change() { barChange(false); }
void MqpSize::Value1Box_Change() { boxChange(true); }
void MqpSize::Value2Box_Change() { boxChange(false); }

void MqpSize::barChange(bool first) {
    const size_t i = first ? 0 : 1;
    // When the box is driving, boxChange does the linking itself. Writing the text back here would
    // also turn a typed "007" into "7".
    if (boxDriving_[i]) return;
    QScrollBar* bar = first ? Value1Bar : Value2Bar;
    QScrollBar* other = first ? Value2Bar : Value1Bar;
    QLineEdit* box = first ? Value1Box : Value2Box;
    barDriving_[i] = true;
    box->setText(QString::number(bar->value()));
    barDriving_[i] = false;
    if (linking_ || !AspectRatioBox->isChecked()) return;
    const QSize ref = reference();
    const double num = first ? ref.height() : ref.width(), den = first ? ref.width() : ref.height();
    if (den <= 0) return;
    // The result is capped, not refused: with a 100 x 400 reference, width 10000 asks for height
    // 40000 and gets 32767. A result outside the other bar's range leaves that bar where it is.
    const int v = int(std::min<double>(32767.0, SizeRound(num * bar->value() / den)));
    if (v >= 1 && v <= other->maximum() && v != other->value()) {
        // The other bar's handler still updates its own box but stops before linking. With a 1000
        // x 300 reference, width 101 gives height 30, which would otherwise pull the width back to
        // 100.
        linking_ = true;
        other->setValue(v);
        linking_ = false;
    }
}

void MqpSize::boxChange(bool first) {
    const size_t i = first ? 0 : 1;
    if (barDriving_[i]) return;
    QScrollBar* bar = first ? Value1Bar : Value2Bar;
    QScrollBar* other = first ? Value2Bar : Value1Bar;
    QLineEdit* box = first ? Value1Box : Value2Box;
    const QString text = box->text();
    // An empty box is a normal state while typing, and the clear() calls below re-enter here and
    // end at this test. The bar keeps its last value.
    if (text.isEmpty()) return;
    int value = 0;
    if (!Int16Of(text, value)) {
        box->clear();
        box->setFocus();
        return;
    }
    // The text stays as typed, since more digits may follow; OK repeats the range test.
    if (value < bar->minimum() || value > bar->maximum()) return;
    boxDriving_[i] = true;
    bar->setValue(value);
    boxDriving_[i] = false;
    if (linking_ || !AspectRatioBox->isChecked()) return;
    const QSize ref = reference();
    const double num = first ? ref.height() : ref.width(), den = first ? ref.width() : ref.height();
    if (den <= 0) return;
    const std::int32_t v = SizeRound(num * value / den);
    // Unlike a bar move, a typed value whose partner falls outside 16 bits empties its own box,
    // which keeps OK from accepting until a new number is entered.
    if (v < -32768 || v > 32767) {
        box->clear();
        box->setFocus();
        return;
    }
    if (v >= other->minimum() && v <= other->maximum() && v != other->value()) {
        linking_ = true;
        other->setValue(int(v));
        linking_ = false;
    }
}

// Resets the height limit from the current reference, then derives the height from the width. The
// width is the side that is kept.
void MqpSize::AspectRatioBox_Click() {
    const QSize ref = reference();
    const int limit = SizeHeightLimit(ref.width(), ref.height());
    Value2Bar->setMinimum(1);
    Value2Bar->setMaximum(limit);
    if (ref.width() <= 0) return;
    const int h = int(std::min<double>(32767.0, SizeRound(double(ref.height()) * Value1Bar->value() / ref.width())));
    if (h >= 1 && h <= limit) {
        linking_ = true;
        Value2Bar->setValue(h);
        linking_ = false;
    }
}

// OK tests each box against its bar's range. An empty box simply keeps the dialog open, while a
// bad value also moves the focus to its box, width first.
void MqpSize::cmdOKCancel_Click(int index) {
    if (index == 1) {
        ok_ = false;
        reject();
        return;
    }
    int w = 0, h = 0;
    const bool wOk = Int16Of(Value1Box->text(), w), hOk = Int16Of(Value2Box->text(), h);
    if (Value1Box->text().isEmpty() || Value2Box->text().isEmpty()) return;
    const bool wIn = wOk && w >= Value1Bar->minimum() && w <= Value1Bar->maximum();
    const bool hIn = hOk && h >= Value2Bar->minimum() && h <= Value2Bar->maximum();
    if (!wIn) {
        Value1Box->setFocus();
        return;
    }
    if (!hIn) {
        Value2Box->setFocus();
        return;
    }
    ok_ = true;
    accept();
}

void MqpSize::closeEvent(QCloseEvent* e) {
    ok_ = false;
    QDialog::closeEvent(e);
}

// ---- The angle dialog -------------------------------------------------------------------

AngleDialog::AngleDialog(Form form, QWidget* parent) : QDialog(parent) {
    setWindowTitle(form == Rotation ? U("回転") : U("傾き"));
    platform::PlaceTwipsHelper(this, 0, 0, 4200, 1800);
    setFixedSize(size());
    QLabel* angleLabel = platform::MakeLabel(this, U("角度(&A) :"), 180, 240);
    AngleBox = platform::MakeAt<QDoubleSpinBox>(this, 1200, 180, 1500, 330);
    angleLabel->setBuddy(AngleBox);
    AngleBox->setDecimals(2);
    AngleBox->setSuffix(U(" 度"));
    // A rotation may go a full turn either way, a shear 45 degrees either way.
    const double limit = form == Rotation ? 360.0 : 45.0;
    AngleBox->setRange(-limit, limit);
    // Below the buttons, the whole width of the window.
    ChoiceBox = platform::MakeAt<QCheckBox>(this, 180, 1200, 3885, 300);
    ChoiceBox->setText(form == Rotation ? U("範囲を拡大して全体を残す(&R)") : U("水平方向(&H)"));
    ChoiceBox->setChecked(true);
    cmdOKCancel[0] = platform::MakeButton(this, QStringLiteral("OK"), 2925, 180, 1140, 360);
    cmdOKCancel[1] = platform::MakeButton(this, U("ｷｬﾝｾﾙ"), 2925, 660, 1140, 360);
    cmdOKCancel[0]->setDefault(true);
    connect(cmdOKCancel[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdOKCancel[1], &QPushButton::clicked, this, &QDialog::reject);
}

void AngleDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the screen, as the program's other dialogs open.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

// Rounding matters because 0.29 x 100 comes out just below 29 in binary; cutting it off would give
// 28.
std::int32_t AngleDialog::Angle() const { return base::CLng(AngleBox->value() * 100.0); }
// The spin box holds the value to its range, so 6000 in the shear form becomes 45 degrees.
void AngleDialog::SetAngle(std::int32_t hundredths) { AngleBox->setValue(hundredths / 100.0); }
bool AngleDialog::Choice() const { return ChoiceBox->isChecked(); }

}  // namespace paint
