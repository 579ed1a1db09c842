/*
 * Offers the kinds that the roof line shown by the palette may change to and carries out the
 * choice. The constructor ends in Form_Load, which reads the shared ShownRoofLineKind and enables
 * the matching buttons, so the dialog reflects the line shown when it was built. Command1_Click
 * turns the checked button back into a kind and updates the shared state, the line and the
 * palette.
 */
#include "design/roof/form_ych.h"

#include "design/roof/form_yane.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_state.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design {

FormYch::FormYch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("屋根線変更"));
    setModal(true);
    platform::SizeTwips(this, 3030, 2570);
    setFixedSize(size());
    Label1 = platform::MakeLabel(this, QStringLiteral("現在の種類"), 120, 150, 1080, 240);
    Label2 = platform::MakeLabel(this, QString(), 1260, 150, 1560, 240);
    Frame1 = platform::MakeAt<QGroupBox>(this, 120, 480, 2790, 1500);
    Frame1->setTitle(QStringLiteral("変更する種類"));
    static const char* const captions[7] = {"鼻隠し", "棟", "壁付き", "破風", "隅棟", "入隅", "昇壁付"};
    for (int i = 0; i < 7; ++i) {
        const bool left = i < 3;
        // The first three buttons form the left column, the other four the right: button 4 is
        // second on the right, at 300 + 280 = 580.
        const int top = 300 + 280 * (left ? i : i - 3);
        Option1[i] = platform::MakeAt<QRadioButton>(Frame1, left ? 150 : 1470, top, 1200, 255);
        Option1[i]->setText(QString::fromUtf8(captions[i]));
    }
    Command1 = platform::MakeButton(this, QStringLiteral("変  更"), 240, 2100, 1200, 375);
    Command2 = platform::MakeButton(this, QStringLiteral("中  止"), 1590, 2100, 1200, 375);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Form_Load();
}

void FormYch::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
    // All are switched off first, so only the options of this kind's family end up enabled.
    for (QRadioButton* o : Option1) o->setEnabled(false);
    const int kind = ShownRoofLineKind;
    Label2->setText(RoofKindName(kind));
    const KindChoice choice = KindChoiceFor(kind);
    for (int o : choice.options) Option1[o]->setEnabled(true);
    Option1[choice.selected]->setChecked(true);
}

void FormYch::Command1_Click() {
    int kind = 0;
    // The buttons share one parent and exclude each other, so at most one is checked and the order
    // does not alter the result.
    for (int o : {0, 3, 1, 4, 5, 2, 6}) {
        if (Option1[o]->isChecked()) {
            kind = KindOfOption(o);
            break;
        }
    }
    // Without a kind or a shown line nothing is written and the caller sees a rejected dialog.
    if (kind == 0 || ShownRoofLine <= 0) {
        reject();
        return;
    }
    ShownRoofLineKind = static_cast<int16_t>(kind);
    SetRoofLineKind(ShownRoofLine, kind);
    // The palette may be closed by now, so its label is updated only if it exists.
    if (FormYane* palette = YanePalette()) palette->Label3[0]->setText(RoofKindName(kind));
    accept();
}

void FormYch::Command2_Click() { reject(); }

}  // namespace design
