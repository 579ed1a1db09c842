/*
 * Lays out the step count box and guards its way out. The constructor ends with Form_Load, which
 * copies shared::DialogValue into the text box, so the caller has to set that global before
 * constructing the dialog. OK checks the number, writes it back to the same global and sets
 * accepted_, without which closeEvent refuses to close.
 */
#include "design/rooms/form_dansu.h"

#include "base/numbers.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/dialog_value.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace design {

FormDansu::FormDansu(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("段数確認"));
    setModal(true);
    platform::SizeTwips(this, 2955, 975);
    setFixedSize(size());
    Label1 = platform::MakeLabel(this, QStringLiteral("現在入力部分の階段の段数を指定"), 60, 60, 2835, 240);
    Text1 = platform::MakeTextBox(this, 360, 420, 600, 360, 3);
    Text1->setAlignment(Qt::AlignRight);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(12);
    Text1->setFont(font);
    Label2 = platform::MakeLabel(this, QStringLiteral("段"), 1020, 480, 300, 240);
    Command1 = platform::MakeButton(this, QStringLiteral("O  K"), 1680, 420, 1080, 375);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Form_Load();
}

void FormDansu::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // rect() starts at 0,0, so taking off its centre gives the top-left corner that centres
        // the box on the free screen area.
        move(r.center() - rect().center());
    }
    Text1->setText(shared::DialogValue);
}

void FormDansu::Command1_Click() {
    const QString text = Text1->text().trimmed();
    const double v = base::Val(text);
    // The box holds at most three characters, so the value stays far inside 16 bits.
    const int n = text.isEmpty() ? 0 : base::CInt(v);
    // Empty text counts as 0 and is refused here too. 19 passes, 20 does not; the value from
    // DialogValue is put back and the box stays open.
    if (n <= 0 || n >= 20) {
        platform::MsgBox(QStringLiteral("正しく入れて下さい。"), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                         QStringLiteral("入力範囲確認"));
        Text1->setText(shared::DialogValue);
        return;
    }
    shared::DialogValue = base::Str(static_cast<long long>(n));
    // Set before accept(), so that a close event raised from there on is let through.
    accepted_ = true;
    accept();
}

void FormDansu::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void FormDansu::closeEvent(QCloseEvent* e) {
    if (!accepted_) e->ignore();
    else QDialog::closeEvent(e);
}

}  // namespace design
