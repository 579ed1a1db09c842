#pragma once
// The text dialog of 文字入力: text, font (through the font mapping), size,
// bold, italic, underline, strike-out, colour and alignment. The main
// window's settings (LastTextSettings) are offered and kept after OK.
#include "paint/canvas/text_piece.h"

#include <QtWidgets/QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace paint {

// The font and options of the last OK, offered again at the next use.
inline TextSettings LastTextSettings;

class MqpTextDlg : public QDialog {
    Q_OBJECT
public:
    MqpTextDlg(const QString& text, const TextSettings& settings, QWidget* parent = nullptr);
    QString text() const;
    TextSettings settings() const;

    QLineEdit* Text1 = nullptr;
    QComboBox* Combo1 = nullptr;  // font name
    QSpinBox* Spin1 = nullptr;    // size in points
    QCheckBox* CheckBold = nullptr;
    QCheckBox* CheckItalic = nullptr;
    QCheckBox* CheckUnderline = nullptr;
    QCheckBox* CheckStrike = nullptr;
    QComboBox* Combo2 = nullptr;  // alignment
    QPushButton* Command1 = nullptr;  // colour
    std::array<QPushButton*, 2> cmdOKCancel{};

private:
    QRgb colour_;
};

}  // namespace paint
