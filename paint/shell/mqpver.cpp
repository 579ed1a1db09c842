/*
 * Draws the program's logo in code and shows it in two windows, a frameless splash and a version
 * box. PaintLogo returns a pixmap for the requested size, so both windows share one drawing at
 * different scales. Each constructor creates the widgets; Form_Load then places the window on its
 * screen and fills in what is still blank, so it has to be called before showing.
 */
#include "paint/shell/mqpver.h"

#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/twips.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace paint {

namespace {
// The screen's own origin is added because a second monitor does not start at 0,0. The available
// area leaves out space taken by the taskbar. The widget needs its final size first, as its width
// and height enter the sum.
void CentreOnScreen(QWidget* w) {
    if (QScreen* s = w->screen()) {
        const QRect g = s->availableGeometry();
        w->move(g.x() + (g.width() - w->width()) / 2, g.y() + (g.height() - w->height()) / 2);
    }
}
}  // namespace

// Positions follow from the requested size: the ground line lies two thirds down, the house is a
// third of the width, and the title fills the strip below.
QPixmap PaintLogo(int widthPx, int heightPx) {
    QPixmap pm(widthPx, heightPx);
    QPainter p(&pm);
    QLinearGradient sky(0, 0, 0, heightPx);
    sky.setColorAt(0, QColor(206, 230, 255));
    sky.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(pm.rect(), sky);
    // A house drawn with a brush stroke and three colour dots.
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn for the splash window's size; a smaller logo shrinks its spacings
    // with it so that every part stays inside.
    const double k = std::min(1.0, widthPx / 354.0);
    // Adding 0.5 before the cut rounds to the nearest pixel, and the floor of 1 keeps small parts
    // visible. At width 100, k is about 0.28, so s(30) is 8 and s(22) is 6; unscaled, the third
    // dot would be centred at x = 110, outside the picture.
    const auto s = [k](int v) { return std::max(1, int(v * k + 0.5)); };
    // The house sits left of centre to leave room for the dots on its right.
    const int cx = widthPx / 2 - s(30), base = heightPx * 2 / 3, half = widthPx / 6;
    p.setPen(QPen(QColor(60, 60, 90), 3));
    p.setBrush(QColor(250, 240, 220));
    p.drawRect(cx - half, base - half, 2 * half, half);
    p.setBrush(QColor(200, 80, 60));
    const QPoint roof[3] = {{cx - half - s(10), base - half}, {cx, base - 2 * half}, {cx + half + s(10), base - half}};
    p.drawPolygon(roof, 3);
    const QColor dots[3] = {QColor(230, 60, 60), QColor(60, 170, 80), QColor(60, 90, 220)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(dots[i]);
        p.drawEllipse(QPoint(cx + half + s(30) + i * s(22), base - half / 2), s(8), s(8));
    }
    QFont f(QStringLiteral("IPAPGothic"));
    // Starts from a seventh of the height, at least 12 pixels, and the loop below takes off one
    // pixel at a time. It stops at 6 even if the title is still too wide.
    f.setPixelSize(std::max(12, heightPx / 7));
    f.setBold(true);
    // The title fits the logo's width.
    while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(QString::fromUtf8(ProgramTitle)) > widthPx - 4)
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    // Text is painted with the pen, and the dots left it at NoPen.
    p.setPen(QColor(40, 40, 80));
    p.drawText(QRect(0, base + 4, widthPx, heightPx - base - 4), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromUtf8(ProgramTitle));
    return pm;
}

MqpLogo::MqpLogo(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    Picture1 = new QLabel(this);
}

void MqpLogo::Form_Load() {
    const QPixmap logo = PaintLogo(platform::Px(5310), platform::Px(3600));
    Picture1->setPixmap(logo);
    Picture1->setGeometry(0, 0, logo.width(), logo.height());
    // The window takes the pixmap's exact size, so no border shows around the logo; this must come
    // before centring.
    resize(logo.size());
    CentreOnScreen(this);
}

MqpVer::MqpVer(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::SizeTwips(this, 5985, 3060);
    setFixedSize(size());
    QPalette pal = palette();
    // The Window role is the background colour, here a light green for the whole box.
    pal.setColor(QPalette::Window, QColor(192, 255, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    Image1 = new QLabel(this);
    Image1->setPixmap(PaintLogo(platform::Px(1500), platform::Px(1100)));
    platform::PlaceTwips(Image1, 120, 120, 1500, 1100);
    lblVersion = new QLabel(this);
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    platform::PlaceTwips(lblVersion, 1800, 240, 3900, 300);
    for (size_t i = 0; i < Line1.size(); ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setFrameShadow(QFrame::Sunken);
        // The step equals the height of a rule, so they stack without a gap: the first at 1320,
        // the next at 1350.
        platform::PlaceTwips(Line1[i], 120, 1320 + int(i) * 30, 5700, 30);
    }
    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setWordWrap(true);
    // As wide as the rule above it, so that each line of the notice stays one line.
    platform::PlaceTwips(lblDisclaimer, 120, 1440, 5745, 990);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    platform::PlaceTwips(cmdOK, 4560, 2460, 1260, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void MqpVer::Form_Load() {
    CentreOnScreen(this);
    setWindowTitle(QString::fromUtf8(ProgramTitle) + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    // The version text is set here and not in the constructor, so the label is blank until this
    // call.
    lblVersion->setText(VersionLine(VersionMajor, VersionMinor));
    lblDisclaimer->setText(QStringLiteral("このプログラムは著作権法により保護されています。\r\n"
                                          "プログラムの全部または一部を無断で複製・配布することは\r\n"
                                          "禁じられています。\r\n"
                                          "ご使用の前に使用許諾の内容をお読みください。"));
}

// OK, Enter and Esc close the box (QDialog's Esc rejects it).
void MqpVer::cmdOK_Click() { accept(); }

}  // namespace paint
