/*
 * Builds the form that collects a text and its drawing options, and turns the widgets back into a
 * TextSettings. The constructor fills each widget from the settings passed in, while text() and
 * settings() read them afresh at each call. The colour has no widget that holds it, so it lives in
 * colour_ and changes through the colour button. Nothing is stored outside the dialog: the caller
 * reads both results after OK and keeps them itself.
 */
#include "paint/canvas/text_dialog.h"

#include "platform/modal.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <algorithm>

namespace paint {

namespace {
QString Str(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

MqpTextDlg::MqpTextDlg(const QString& text, const TextSettings& s, QWidget* parent)
    : QDialog(parent), colour_(s.colour) {
    setWindowTitle(Str("文字入力"));
    auto* form = new QFormLayout(this);
    Text1 = new QLineEdit(text, this);
    form->addRow(Str("文字"), Text1);
    Combo1 = new QComboBox(this);
    Combo1->addItems({Str("ＭＳ ゴシック"), Str("ＭＳ Ｐゴシック"), Str("ＭＳ 明朝")});
    // A list that can't be edited ignores setCurrentText for a name it lacks, and settings() would
    // then return another font, so an unlisted name is added first.
    if (Combo1->findText(s.fontName) < 0) Combo1->addItem(s.fontName);
    Combo1->setCurrentText(s.fontName);
    form->addRow(Str("フォント"), Combo1);
    Spin1 = new QSpinBox(this);
    Spin1->setRange(1, 500);
    // The range must be set before the value, as a new spin box stops at 99. Fractions are cut:
    // 10.5 points are offered, and given back, as 10.
    Spin1->setValue(int(s.points));
    form->addRow(Str("サイズ"), Spin1);
    CheckBold = new QCheckBox(Str("太字"), this);
    CheckItalic = new QCheckBox(Str("斜体"), this);
    CheckUnderline = new QCheckBox(Str("下線"), this);
    CheckStrike = new QCheckBox(Str("取消線"), this);
    CheckBold->setChecked(s.bold);
    CheckItalic->setChecked(s.italic);
    CheckUnderline->setChecked(s.underline);
    CheckStrike->setChecked(s.strikeOut);
    auto* styles = new QHBoxLayout;
    for (QCheckBox* b : {CheckBold, CheckItalic, CheckUnderline, CheckStrike}) styles->addWidget(b);
    form->addRow(Str("スタイル"), styles);
    Combo2 = new QComboBox(this);
    Combo2->addItems({Str("左揃え"), Str("中央揃え"), Str("右揃え")});
    // The list order is the alignment code (0 left, 1 centre, 2 right), so settings() returns the
    // index as it is. A stored 5 becomes 2.
    Combo2->setCurrentIndex(std::clamp(s.alignment, 0, 2));
    form->addRow(Str("配置"), Combo2);
    Command1 = new QPushButton(Str("色..."), this);
    connect(Command1, &QPushButton::clicked, this, [this] {
        QColorDialog d(QColor::fromRgb(colour_), this);
        if (platform::ShowModal(d) == QDialog::Accepted) colour_ = d.selectedColor().rgb();
    });
    form->addRow(Str("色"), Command1);
    cmdOKCancel[0] = new QPushButton(Str("OK"), this);
    cmdOKCancel[1] = new QPushButton(Str("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOKCancel[0]);
    buttons->addWidget(cmdOKCancel[1]);
    form->addRow(buttons);
    // Enter in the text box is OK; the colour button is pressed only by itself.
    Command1->setAutoDefault(false);
    // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take Enter
    // from OK.
    cmdOKCancel[1]->setAutoDefault(false);
    cmdOKCancel[0]->setDefault(true);
    connect(cmdOKCancel[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdOKCancel[1], &QPushButton::clicked, this, &QDialog::reject);
}

QString MqpTextDlg::text() const { return Text1->text(); }

TextSettings MqpTextDlg::settings() const {
    TextSettings s;
    s.fontName = Combo1->currentText();
    s.points = Spin1->value();
    s.bold = CheckBold->isChecked();
    s.italic = CheckItalic->isChecked();
    s.underline = CheckUnderline->isChecked();
    s.strikeOut = CheckStrike->isChecked();
    s.colour = colour_;
    s.alignment = Combo2->currentIndex();
    return s;
}

}  // namespace paint
