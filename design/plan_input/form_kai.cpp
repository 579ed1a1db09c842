/*
 * Builds the floor chooser in code and hands the choice back as text in shared::DialogValue. The
 * constructor creates the controls before it calls Form_Load, which centres the window and enables
 * the floors that can be picked. A button then writes its text before it closes the dialog, so the
 * caller reads the choice after the modal call returns.
 */
#include "design/plan_input/form_kai.h"

#include "design/state.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/dialog_value.h"

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace design {

FormKai::FormKai(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("複写する階選択"));
    setModal(true);
    platform::SizeTwips(this, 3825, 765);
    setFixedSize(size());
    Label1 = platform::MakeLabel(this, QStringLiteral("現在の階を複写する階を選んで下さい。"), 120, 45, 3600, 255);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(9.75);
    Label1->setFont(font);
    static const char* const names[5] = {"１階", "２階", "３階", "４階", "５階"};
    for (int i = 0; i < 5; ++i) {
        Command1[i] = platform::MakeButton(this, QString::fromUtf8(names[i]), 60 + i * 615, 345, 600, 360);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command2 = platform::MakeButton(this, QStringLiteral("中止"), 60 + 5 * 615, 345, 600, 360);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Form_Load();
}

void FormKai::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - rect().center());
    }
    const int floors = ProjectSettings(9);
    // Buttons count from 0, floors from 1. On floor 2 of a three-floor project i = 0 and i = 2
    // stay enabled, for floors 1 and 3.
    for (int i = 0; i < 5; ++i) Command1[i]->setEnabled(i + 1 != CurrentFloor && i + 1 <= floors);
}

void FormKai::Command1_Click(int index) {
    shared::DialogValue = QString::number(index + 1);
    accept();
}

void FormKai::Command2_Click() {
    shared::DialogValue.clear();
    reject();
}

}  // namespace design
