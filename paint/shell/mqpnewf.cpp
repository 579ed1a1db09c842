/*
 * Runs a form that turns two size boxes, an orientation list and a colour-depth list into values
 * the caller reads after it closes. The constructor builds and wires the controls; Form_Load then
 * fills them in and clears the result. An edit of either size box passes through sizeChanged,
 * which may rewrite the other box, and updateGuard_ stops the two from answering each other. OK
 * checks both boxes before it stores anything, while cancelling leaves a result of 0.
 */
#include "paint/shell/mqpnewf.h"

#include "base/numbers.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/key_filter.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <optional>

namespace paint {

namespace {
QString Str(const char* s) { return QString::fromUtf8(s); }

// The text of a size box as a number; nothing when it is not a number at all.
std::optional<double> NumberOf(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Rounded half to even, held to the 32-bit range.
std::int32_t Whole(double v) {
    // The clamp comes before the conversion, so a huge entry does not reach CLng out of range.
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return base::CLng(v);
}
}  // namespace

// The two flags pick the ratio together: a width in landscape and a height in portrait both lead
// to the shorter side. Width 1000 gives 707.14, so 707, in landscape, and 1414.14, so 1414, in
// portrait.
std::int32_t PaperSide(std::int32_t value, bool fromWidth, bool portrait) {
    // Landscape: height = width × 297 / 420; portrait the other way round.
    const bool shorter = fromWidth != portrait;
    const double v = shorter ? double(value) * 297.0 / 420.0 : double(value) * 420.0 / 297.0;
    return Whole(v);
}

MqpNewF::MqpNewF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Str("新規作成のサイズ選択"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::SizeTwips(this, 4500, 2010);
    setFixedSize(size());

    const char* captions[5] = {"幅(&W) :", "高さ(&H) :", "ｶﾗｰ階調(&B) :", "ﾋﾟｸｾﾙ", "ﾋﾟｸｾﾙ"};
    const int places[5][2] = {{165, 240}, {150, 705}, {120, 1620}, {2100, 240}, {2100, 720}};
    for (int i = 0; i < 5; ++i) {
        lblCaption[size_t(i)] = new QLabel(Str(captions[i]), this);
        platform::PlaceTwips(lblCaption[size_t(i)], places[i][0], places[i][1], 1050, 255);
    }
    txtWidth = new QLineEdit(this);
    txtWidth->setMaxLength(6);
    platform::PlaceTwips(txtWidth, 1200, 180, 735, 270);
    txtHeight = new QLineEdit(this);
    txtHeight->setMaxLength(6);
    platform::PlaceTwips(txtHeight, 1200, 660, 735, 270);
    lblCaption[0]->setBuddy(txtWidth);
    lblCaption[1]->setBuddy(txtHeight);
    // Digits and backspace only; Ctrl combinations (copy, paste, cut) pass.
    for (QLineEdit* box : {txtWidth, txtHeight}) platform::KeyFilter::AllowOnly(box, QStringLiteral("0123456789"));

    Check1 = new QCheckBox(Str("標準用紙比率を有効にする"), this);
    platform::PlaceTwips(Check1, 240, 1100, 2430, 255);
    Combo1 = new QComboBox(this);
    Combo1->addItems({Str("横置"), Str("縦置")});
    platform::PlaceTwips(Combo1, 2760, 1080, 765, 315);
    cboBitmapBits = new QComboBox(this);
    // The depth is stored as the entry's data, so OK reads the number itself and the order of the
    // entries is free to change, apart from the index Form_Load selects.
    cboBitmapBits->addItem(Str("256色(8ﾋﾞｯﾄ)"), 8);
    cboBitmapBits->addItem(Str("HighColor(16ﾋﾞｯﾄ)"), 16);
    cboBitmapBits->addItem(Str("TrueColor(24ﾋﾞｯﾄ)"), 24);
    platform::PlaceTwips(cboBitmapBits, 1200, 1540, 2025, 315);
    lblCaption[2]->setBuddy(cboBitmapBits);

    cmdOKCancel[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdOKCancel[0]->setDefault(true);
    cmdOKCancel[0]->setAutoDefault(true);
    platform::PlaceTwips(cmdOKCancel[0], 3195, 165, 1200, 375);
    cmdOKCancel[1] = new QPushButton(Str("ｷｬﾝｾﾙ"), this);
    cmdOKCancel[1]->setAutoDefault(false);
    platform::PlaceTwips(cmdOKCancel[1], 3195, 600, 1200, 375);

    // textChanged also fires when code writes to a box, which is how one box's rule sets off the
    // other's. clicked and activated fire on user actions only, so setting Check1 or Combo1 in
    // code runs no handler.
    connect(txtWidth, &QLineEdit::textChanged, this, [this] { txtWidth_Change(); });
    connect(txtHeight, &QLineEdit::textChanged, this, [this] { txtHeight_Change(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(cmdOKCancel[0], &QPushButton::clicked, this, [this] { cmdOKCancel_Click(0); });
    connect(cmdOKCancel[1], &QPushButton::clicked, this, [this] { cmdOKCancel_Click(1); });
}

void MqpNewF::Form_Load() {
    // 1000 x 707, landscape, proportion on, 24 bits (the values agree with
    // each other, so they are set without running the proportion).
    {
        const QSignalBlocker b1(txtWidth), b2(txtHeight);
        Combo1->setCurrentIndex(0);
        Check1->setChecked(true);
        Combo1->setVisible(true);
        txtHeight->setText(QStringLiteral("707"));
        txtWidth->setText(QStringLiteral("1000"));
    }
    cboBitmapBits->setCurrentIndex(2);
    userResult_ = 0;
    updateGuard_ = false;
    if (QScreen* s = screen()) {
        const QRect g = s->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

// Shared rule of both boxes: read the changed box, then write the matching paper side into the
// other one if the proportion is on. An emptied box also counts as no number, so deleting the last
// digit beeps.
void MqpNewF::sizeChanged(QLineEdit* changed, QLineEdit* other, bool fromWidth) {
    const std::optional<double> v = NumberOf(changed->text());
    if (!v) {
        // Not a number at all: beep, empty the box, give it the focus; the
        // other box stays as it is.
        platform::Beep();
        if (!changed->text().isEmpty()) {
            // Blocked so that clearing does not re-enter this method through textChanged and beep
            // a second time.
            const QSignalBlocker block(changed);
            changed->clear();
        }
        changed->setFocus();
        return;
    }
    // The outer call finds the guard clear and sets it; the nested call, caused by setText below,
    // finds it set, clears it and stops. Typing width 500 therefore writes height 354 and leaves
    // the 500 alone.
    const bool wasSet = updateGuard_;
    updateGuard_ = !updateGuard_;
    if (wasSet) return;  // written by the other box's rule
    if (Check1->isChecked())
        other->setText(QString::number(PaperSide(Whole(*v), fromWidth, Combo1->currentIndex() == 1)));
    updateGuard_ = false;
}

void MqpNewF::txtWidth_Change() { sizeChanged(txtWidth, txtHeight, true); }
void MqpNewF::txtHeight_Change() { sizeChanged(txtHeight, txtWidth, false); }

// Starts with the guard clear, so the height's rule counts as an outer call. In landscape, width
// 500 gives height 354, which then turns the width into 501. If the height text does not change,
// no signal fires and the width stays.
void MqpNewF::recomputeFromWidth() {
    const std::int32_t w = Whole(NumberOf(txtWidth->text()).value_or(0.0));
    // Writing the height runs the height's rule, which writes the width back
    // from the rounded height.
    txtHeight->setText(QString::number(PaperSide(w, true, Combo1->currentIndex() == 1)));
}

void MqpNewF::Check1_Click() {
    if (Check1->isChecked()) {
        Combo1->setVisible(true);
        recomputeFromWidth();
    } else {
        Combo1->setVisible(false);
    }
}

void MqpNewF::Combo1_Click() {
    if (Check1->isChecked()) recomputeFromWidth();
}

// Index 0 is OK and 1 is Cancel. OK stores -1 as the result, and does so only after both sizes
// have passed.
void MqpNewF::cmdOKCancel_Click(int index) {
    if (index == 1) {
        userResult_ = 0;
        hide();
        // The qualified call goes straight to the base class and skips the override below, whose
        // reset has already been done here.
        QDialog::reject();
        return;
    }
    // The limit applies to the rounded number, so 2048.4 passes as 2048. Both ends of the range
    // are included.
    auto accepted = [](const QString& text, int upper) -> std::optional<std::int32_t> {
        const std::optional<double> v = NumberOf(text);
        if (!v) return std::nullopt;
        const std::int32_t n = Whole(*v);
        if (n < 0 || n > upper) return std::nullopt;
        return n;
    };
    // An unacceptable size gives its box the focus; the dialog stays open.
    const auto w = accepted(txtWidth->text(), 2048);
    if (!w) {
        txtWidth->setFocus();
        return;
    }
    const auto h = accepted(txtHeight->text(), 1536);
    if (!h) {
        txtHeight->setFocus();
        return;
    }
    // The limits of 2048 and 1536 keep both sizes well inside 16 bits, so these casts lose
    // nothing.
    width_ = std::int16_t(*w);
    height_ = std::int16_t(*h);
    bits_ = std::int16_t(cboBitmapBits->currentData().toInt());
    userResult_ = -1;
    hide();
    QDialog::accept();
}

void MqpNewF::reject() {
    userResult_ = 0;
    QDialog::reject();
}

}  // namespace paint
