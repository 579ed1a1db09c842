/*
 * Shows a frameless white splash window whose picture is painted in code. The constructor sizes
 * the window first, then has SplashPicture paint a pixmap of just that size for the label.
 * Form_Load, a separate call, centres the window on the primary screen and fits the label to it.
 */
#include "launcher/form_logo.h"

#include "base/run_error.h"
#include "launcher/errdspu.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>

namespace launcher {

FormLogo::FormLogo(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(pal);
    platform::SizeTwips(this, WidthTwips, HeightTwips);
    Picture1 = new QLabel(this);
    Picture1->setFrameShape(QFrame::NoFrame);
    Picture1->setPixmap(SplashPicture(width(), height()));
    Picture1->move(0, 0);
}

void FormLogo::Form_Load() {
    // A leave ends only the loading; the window stays as far as it was placed.
    base::Trap trap(ErrDspUReporter());
    trap.step([&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        // The screen's own origin is added to the result, since it need not be 0, 0. A screen
        // 28800 twips wide gives left = (28800 - 5310) / 2 = 11745.
        const QRect area = screen->geometry();
        // The centre, computed in twips as the window is designed.
        const int left = (platform::Tw(area.width()) - WidthTwips) / 2;
        const int top = (platform::Tw(area.height()) - HeightTwips) / 2;
        move(area.left() + platform::Px(left), area.top() + platform::Px(top));
    });
    trap.step([&] { Picture1->setGeometry(0, 0, width(), height()); });
}

QPixmap FormLogo::SplashPicture(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);

    // A house: roof and walls in the suite's blue, a door and a window.
    const QColor blue(0, 64, 160);
    // The house is measured in shares of the picture. At 400 by 300, cx is 200, baseY 168, w 144,
    // wallH 66 and roofH 60: walls from x 128 to 272 and y 102 to 168, ridge at y 42.
    const double cx = width / 2.0;
    const double baseY = height * 0.56;
    const double w = width * 0.36;
    const double wallH = height * 0.22;
    const double roofH = height * 0.20;
    QPen pen(blue, 3.0);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    const QPointF roof[] = {{cx - w * 0.62, baseY - wallH}, {cx, baseY - wallH - roofH}, {cx + w * 0.62, baseY - wallH}};
    p.drawPolyline(roof, 3);
    // No brush is set yet, so the walls stay an outline; the window and door below are filled.
    p.drawRect(QRectF(cx - w / 2, baseY - wallH, w, wallH));
    p.setBrush(QColor(206, 206, 255));
    p.drawRect(QRectF(cx - w * 0.36, baseY - wallH * 0.72, w * 0.26, wallH * 0.34));
    p.setBrush(blue);
    p.drawRect(QRectF(cx + w * 0.10, baseY - wallH * 0.70, w * 0.22, wallH * 0.70));

    // The suite's name under it.
    QFont font = platform::MakeFont(QStringLiteral("ＭＳ ゴシック"), 24, true);
    font.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(font);
    p.setPen(blue);
    p.drawText(QRectF(0, baseY + height * 0.05, width, height * 0.2), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("ＴＡＬＶＥＮ"));
    // A thin rule below the name.
    p.setPen(QPen(blue, 1.0));
    // At 0.83 of the height, just under the name's band, which ends at 0.81.
    p.drawLine(QPointF(width * 0.2, baseY + height * 0.27), QPointF(width * 0.8, baseY + height * 0.27));
    return picture;
}

}  // namespace launcher
