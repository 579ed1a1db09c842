#pragma once
// The paint program's splash window and version box, and its logo picture.
#include <QtWidgets/QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace paint {

// The program's logo picture, drawn in code.
QPixmap PaintLogo(int widthPx, int heightPx);

// The splash: no border, no caption, one picture box sized to the logo,
// centred on the screen.
class MqpLogo : public QWidget {
    Q_OBJECT
public:
    explicit MqpLogo(QWidget* parent = nullptr);
    void Form_Load();
    QLabel* Picture1 = nullptr;
};

// The version box: logo, version line, notice, OK.
class MqpVer : public QDialog {
    Q_OBJECT
public:
    explicit MqpVer(QWidget* parent = nullptr);
    void Form_Load();
    void cmdOK_Click();

    QLabel* Image1 = nullptr;
    QLabel* lblVersion = nullptr;
    std::array<QFrame*, 2> Line1{};
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace paint
