/*
 * Builds the progress window and the format question of the scene exports from fixed positions in
 * twips, which small helpers turn into pixels, labels and a centred window. The exports write
 * straight into the progress window's labels, while the question leaves its answer in the global
 * XSaveFormat, to be read after the dialog has closed.
 */
#include "cg3d/exchange/export_windows.h"

#include "platform/fonts.h"
#include "platform/ui/path_label.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace cg3d {

namespace {

Formxbld* g_shown = nullptr;

// 15 twips make a pixel at 96 dpi, whatever the real screen density. The division truncates, but
// the sizes used here are multiples of 15: 1545 gives 103.
int Px(int twips) { return twips / 15; }

// `inset`: the width of a border the window draws round its inside.
QLabel* Placed(QLabel* label, const QString& text, int l, int t, int w, int h, Qt::Alignment a, int inset = 0) {
    label->setText(text);
    label->setGeometry(inset + Px(l), inset + Px(t), Px(w), Px(h));
    label->setAlignment(a | Qt::AlignVCenter);
    return label;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int l, int t, int w, int h, Qt::Alignment a, int inset = 0) {
    return Placed(new QLabel(parent), text, l, t, w, h, a, inset);
}

// A file's path: a long one loses its middle, its file name stays whole.
QLabel* MakePathLabel(QWidget* parent, int l, int t, int w, int h, int inset = 0) {
    return Placed(new platform::PathLabel(parent), QString(), l, t, w, h, Qt::AlignHCenter, inset);
}

void Centre(QWidget* w) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        w->move(r.x() + (r.width() - w->frameGeometry().width()) / 2, r.y() + (r.height() - w->frameGeometry().height()) / 2);
    }
}

}  // namespace

Formxbld::Formxbld() : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Formxbld"));
    // Without a title bar the window draws its own single border.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Read after the style and line width are set, since both decide it. Here it is 1, so the
    // window measures 294 by 105 pixels and each label moves in by 1.
    const int b = frameWidth();
    setFixedSize(Px(4380) + 2 * b, Px(1545) + 2 * b);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 255, 192));
    setPalette(p);
    Label1 = MakeLabel(this, QStringLiteral("Ｘファイル保存"), 1200, 120, 2055, 375, Qt::AlignHCenter, b);
    Label1->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
    Label2 = MakePathLabel(this, 120, 480, 4095, 375, b);
    Label3 = MakeLabel(this, QStringLiteral("ＣＧ保存中"), 0, 720, 4335, 375, Qt::AlignHCenter, b);
    Label3->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true));
    Label5 = MakeLabel(this, QStringLiteral("重複面"), 1440, 1200, 540, 180, Qt::AlignLeft, b);
    // Takes the width the font needs, which may differ from the 36 pixels set above.
    Label5->adjustSize();
    Label4 = MakeLabel(this, QStringLiteral("0"), 2160, 1200, 615, 255, Qt::AlignRight, b);
    Centre(this);
    // Set on construction, before show() is called; a second window takes the place of the first.
    g_shown = this;
}

Formxbld::~Formxbld() {
    // The test keeps an older window's end from clearing the pointer to a newer one.
    if (g_shown == this) g_shown = nullptr;
}

Formxbld* ShownFormxbld() { return g_shown; }

FormXsv::FormXsv(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormXsv"));
    setWindowTitle(QStringLiteral("Ｘファイル保存確認"));
    setFixedSize(Px(4620), Px(1275));
    Label1 = MakePathLabel(this, 120, 120, 4380, 225);
    Check1 = new QCheckBox(QStringLiteral("テキスト形式で保存する"), this);
    Check1->setGeometry(Px(1200), Px(360), Px(2535), Px(375));
    Command1 = new QPushButton(QStringLiteral("保　存"), this);
    Command1->setGeometry(Px(480), Px(840), Px(1455), Px(375));
    Command2 = new QPushButton(QStringLiteral("中　止"), this);
    Command2->setGeometry(Px(2760), Px(840), Px(1335), Px(375));
    // Buttons in a QDialog are auto-default unless told otherwise; with both off, Enter presses
    // neither, while Space still works on the focused one.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Centre(this);
}

void FormXsv::Command1_Click() {
    XSaveFormat = Check1->isChecked() ? 2.0f : 1.0f;
    accept();
}

void FormXsv::Command2_Click() { reject(); }

void FormXsv::reject() {
    // Cleared before the base call ends the dialog, so the caller cannot pick up the answer of an
    // earlier export.
    XSaveFormat = 0;
    QDialog::reject();
}

}  // namespace cg3d
