#pragma once
// The new-canvas size dialog "新規作成のサイズ選択": width, height, the
// A-series paper proportion (420 : 297) in landscape or portrait, and the
// colour depth. The caller shows it modally, then reads UserResult and the
// accepted values.
#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace paint {

// The other side of the paper proportion, rounded half to even:
// fromWidth true gives the height for a width, else the width for a height;
// portrait swaps the ratio.
std::int32_t PaperSide(std::int32_t value, bool fromWidth, bool portrait);

class MqpNewF : public QDialog {
    Q_OBJECT

public:
    explicit MqpNewF(QWidget* parent = nullptr);

    void Form_Load();

    std::int16_t GetWidth() const { return width_; }
    std::int16_t GetHeight() const { return height_; }
    std::int16_t GetBitsPerPixel() const { return bits_; }
    std::int16_t UserResult() const { return userResult_; }

    // Handlers.
    void txtWidth_Change();
    void txtHeight_Change();
    void Check1_Click();
    void Combo1_Click();
    void cmdOKCancel_Click(int index);

    std::array<QLabel*, 5> lblCaption{};
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QCheckBox* Check1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* cboBitmapBits = nullptr;
    std::array<QPushButton*, 2> cmdOKCancel{};

protected:
    void reject() override;  // Esc and the close box count as Cancel

private:
    void sizeChanged(QLineEdit* changed, QLineEdit* other, bool fromWidth);
    void recomputeFromWidth();
    std::int16_t width_ = 0, height_ = 0, bits_ = 0, userResult_ = 0;
    bool updateGuard_ = false;
};

}  // namespace paint
