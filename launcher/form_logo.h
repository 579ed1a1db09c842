#pragma once
// The launcher's splash window.
#include <QtWidgets/QDialog>

class QLabel;
class QPixmap;

namespace launcher {

class FormLogo : public QDialog {
    Q_OBJECT
public:
    // Width and height of the window in twips.
    static constexpr int WidthTwips = 5310;
    static constexpr int HeightTwips = 4425;

    explicit FormLogo(QWidget* parent = nullptr);

    // Places the window in the middle of the screen and gives Picture1 the
    // window's whole width and height.
    void Form_Load();

    QLabel* Picture1 = nullptr;

    // The splash picture: white, a house outline and the suite's name.
    static QPixmap SplashPicture(int width, int height);
};

}  // namespace launcher
