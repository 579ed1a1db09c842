/*
 * Three fixed-size dialogs that set the fill kind, the gradation style and the hatch kind. The
 * fill dialog edits working copies: Form_Load takes them from the shared state, the combo handlers
 * and the gradation chooser change them, PaDsp redraws the preview from them, and only
 * Command1_Click writes them back. The gradation chooser therefore reports to its owner dialog,
 * while the hatch chooser has no confirming step and stores its choice in the shared state at the
 * click.
 */
#include "paint/palette/choosers.h"

#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/imaging/fill.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace paint {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Row is the Combo1 index, column the Combo2 index. Kind 1 has no cell, so neither box can show
// it.
constexpr std::int16_t KindTable[3][2] = {{0, 2}, {3, 4}, {5, 6}};

void Centre(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->geometry().center() - w->rect().center());
}

// Fixed dialog without a system menu box (no close button).
void NoSystemMenu(QDialog* d) {
    // CustomizeWindowHint turns off the default title bar buttons, leaving just the title named
    // here.
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool LeftPress(QEvent* e) {
    return e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
}

}  // namespace

std::int16_t FillKindOf(int k, int o) {
    if (k < 0 || k > 2) return 0;
    // Any o other than 0 takes the second column, even the -1 of a blank combo: k 1 with o -1
    // gives 4.
    return KindTable[k][o == 0 ? 0 : 1];
}

// Inverse of FillKindOf: kind 4 gives k 1, o 1. A kind outside the table, such as 1, returns false
// with both set to -1, which a combo box shows as no selection.
bool FillBoxesOf(int fillKind, int& k, int& o) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            if (KindTable[i][j] == fillKind) {
                k = i;
                o = j;
                return true;
            }
    k = o = -1;
    return false;
}

// ---- 着色設定 ------------------------------------------------------------------------------

MqpPaset::MqpPaset(ToolPalette* palette, QWidget* parent) : QDialog(parent), palette_(palette) {
    setWindowTitle(U("着色設定"));
    NoSystemMenu(this);
    platform::PlaceTwipsHelper(this, 0, 0, 3810, 2745);
    setFixedSize(size());
    Combo1 = platform::MakeAt<QComboBox>(this, 120, 120, 1500, 300);
    Combo1->addItems({U("純色"), U("パターン"), U("ｸﾞﾗﾃﾞｰｼｮﾝ")});
    Combo2 = platform::MakeAt<QComboBox>(this, 120, 540, 1500, 300);
    Combo2->addItems({U("不透明"), U("半透明")});
    Command3 = platform::MakeButton(this, U("ﾊﾟﾀｰﾝ選択"), 120, 1020, 1500, 330);
    Command4 = platform::MakeButton(this, U("ｸﾞﾗﾃﾞｰｼｮﾝ選択"), 120, 1440, 1500, 330);
    LEAD1 = platform::MakeAt<QLabel>(this, 1770, 120, 1920, 1920);
    LEAD1->setFrameShape(QFrame::Box);
    Command1 = platform::MakeButton(this, U("O K"), 1200, 2220, 1140, 360);
    Command2 = platform::MakeButton(this, U("ｷｬﾝｾﾙ"), 2550, 2220, 1140, 360);
    // The activated signal comes from a user's choice only, so setCurrentIndex in Form_Load
    // doesn't run these handlers and WorkFillKind keeps a kind the boxes can't show.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, [this] { Combo2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void MqpPaset::Form_Load() {
    Centre(this);
    WorkGradationStyle = GradationStyle;
    WorkFillKind = FillKind;
    int k = -1, o = -1;
    const bool shown = FillBoxesOf(FillKind, k, o);
    Combo1->setCurrentIndex(k);
    Combo2->setCurrentIndex(o);
    // With a kind the boxes can't show, both chooser buttons stay enabled; otherwise just the one
    // that belongs to the row.
    Command3->setEnabled(!shown || k == 1);
    Command4->setEnabled(!shown || k == 2);
    PaDsp();
}

void MqpPaset::PaDsp() {
    const int k = Combo1->currentIndex();
    // Translucency is read from the working kind rather than from Combo2, which may be blank.
    const bool translucent = WorkFillKind == 2 || WorkFillKind == 4 || WorkFillKind == 6;
    // With no row selected the preview falls back to the first row, so kind 1 is drawn as kind 0.
    const int kind = k < 0 ? (translucent ? 2 : 0) : KindTable[k][translucent ? 1 : 0];
    const QSize size = LEAD1->contentsRect().size().expandedTo(QSize(1, 1));
    LEAD1Picture = FillPreview(size, kind, WorkGradationStyle, palette_->Colour(3), palette_->Colour(4));
    LEAD1->setPixmap(QPixmap::fromImage(LEAD1Picture));
}

void MqpPaset::Combo1_Click() {
    const int k = Combo1->currentIndex();
    if (k >= 0) {
        // A blank Combo2 counts as the second column: choosing row 0 then gives kind 2.
        const int o = Combo2->currentIndex() < 0 ? 1 : Combo2->currentIndex();
        WorkFillKind = FillKindOf(k, o);
        Command3->setEnabled(k == 1);
        Command4->setEnabled(k == 2);
    }
    PaDsp();
}

void MqpPaset::Combo2_Click() {
    const int k = Combo1->currentIndex();
    // Without a row there is no kind to derive, so the working kind stays as it was.
    if (k >= 0) WorkFillKind = FillKindOf(k, Combo2->currentIndex());
    PaDsp();
}

void MqpPaset::Command1_Click() {
    GradationStyle = WorkGradationStyle;
    FillKind = WorkFillKind;
    accept();
    // PatDsp runs after both shared values are stored, and is skipped when there is no main form.
    if (MDIPForm* main = MainForm()) main->PatDsp();
}

void MqpPaset::Command2_Click() { reject(); }

void MqpPaset::Command3_Click() {
    palette_->fiload();
    PaDsp();
}

void MqpPaset::Command4_Click() {
    // The chooser changes nothing here but WorkGradationStyle, and redraws this dialog's preview
    // itself; cancelling it leaves the style alone.
    MqpGrset chooser(this, palette_);
    platform::ShowModal(chooser);
}

// ---- ｸﾞﾗﾃﾞｰｼｮﾝ選択 ------------------------------------------------------------------------

MqpGrset::MqpGrset(MqpPaset* owner, ToolPalette* palette) : QDialog(owner), owner_(owner) {
    setWindowTitle(U("ｸﾞﾗﾃﾞｰｼｮﾝ選択"));
    NoSystemMenu(this);
    platform::PlaceTwipsHelper(this, 0, 0, 5040, 3195);
    setFixedSize(size());
    Centre(this);
    for (int i = 0; i < 18; ++i) {
        // Six columns by three rows, in twips: sample 7 is column 1, row 1, at 885, 960.
        LEAD[size_t(i)] = platform::MakeAt<QLabel>(this, 60 + (i % 6) * 825, 60 + (i / 6) * 900, 780, 840);
        // A QLabel has no clicked signal, so presses are caught in eventFilter.
        LEAD[size_t(i)]->installEventFilter(this);
        const QSize s = LEAD[size_t(i)]->size();
        // Samples are always drawn as kind 5, the opaque gradation, whatever the owner's working
        // kind is.
        Samples[size_t(i)] =
            FillPreview(s, 5, platform::imaging::GradientStyles[i], palette->Colour(3), palette->Colour(4));
        LEAD[size_t(i)]->setPixmap(QPixmap::fromImage(Samples[size_t(i)]));
    }
    Command1 = platform::MakeButton(this, U("ｷｬﾝｾﾙ"), 1950, 2760, 1140, 330);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
}

void MqpGrset::LEAD_Click(int index) {
    // Stores the style value from the table, not the sample's index, and must come before PaDsp,
    // which draws from it.
    owner_->WorkGradationStyle = std::int16_t(platform::imaging::GradientStyles[index]);
    accept();
    owner_->PaDsp();
}

bool MqpGrset::eventFilter(QObject* watched, QEvent* e) {
    if (LeftPress(e))
        for (int i = 0; i < 18; ++i)
            if (watched == LEAD[size_t(i)]) return LEAD_Click(i), true;
    return QDialog::eventFilter(watched, e);
}

// ---- ハッチング選択 -------------------------------------------------------------------------

MqpHach::MqpHach(ToolPalette* palette, QWidget* parent) : QDialog(parent), palette_(palette) {
    setWindowTitle(U("ハッチング選択"));
    NoSystemMenu(this);
    platform::PlaceTwipsHelper(this, 0, 0, 3960, 1935);
    setFixedSize(size());
    Centre(this);
    for (int k = 0; k < 7; ++k) {
        // Four to a row: sample 5 is column 1, row 1, at 1020, 990 twips.
        Picture1[size_t(k)] = platform::MakeAt<QLabel>(this, 60 + (k % 4) * 960, 60 + (k / 4) * 930, 855, 855);
        Picture1[size_t(k)]->setFrameShape(QFrame::Box);
        Picture1[size_t(k)]->setPixmap(QPixmap::fromImage(HatchSampleImage(k, 0xFF000000u, platform::Px(855), platform::Px(120))));
        Picture1[size_t(k)]->installEventFilter(this);
    }
    Command1 = platform::MakeButton(this, U("ｷｬﾝｾﾙ"), 2940, 1440, 960, 360);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
}

void MqpHach::Picture1_Click(int index) {
    HatchKind = std::int16_t(index);
    // isVisibleTo tells whether the picture would show if the palette itself were shown, so the
    // test also holds while the palette is hidden.
    if (!palette_->Picture2[size_t(index)]->isVisibleTo(palette_)) palette_->ShowHatchSample();
    accept();
}

bool MqpHach::eventFilter(QObject* watched, QEvent* e) {
    if (LeftPress(e))
        for (int k = 0; k < 7; ++k)
            if (watched == Picture1[size_t(k)]) return Picture1_Click(k), true;
    return QDialog::eventFilter(watched, e);
}

}  // namespace paint
