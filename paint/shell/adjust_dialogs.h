#pragma once
// The dialogs of the colour and effect commands: one value (brightness,
// contrast, hue, saturation, mosaic, sharpen), two values (noise, emboss),
// gamma, and the colour resolution. Each shows a small preview of the picture
// it is handed with its values applied; the values are 16-bit and go to the
// operations unchanged.
#include "platform/imaging/bitmap.h"

#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace paint {

class AdjustDialog : public QDialog {
public:
    enum Kind { Brightness, Contrast, Hue, Saturation, Gamma, Mosaic, Sharpen, Noise, Emboss };
    AdjustDialog(Kind kind, const platform::imaging::Bitmap& picture, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }
    int valueCount() const;
    void SetValue(int i, std::int16_t v);
    std::int16_t Value(int i) const;
    // The picture of the preview (the handed picture with the values applied).
    QImage PreviewImage() const { return preview_; }

    std::array<QSpinBox*, 2> Values{};
    QLabel* Preview = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

private:
    void refresh();
    Kind kind_;
    platform::imaging::Bitmap thumb_;
    QImage preview_;
};

class ColorResDialog : public QDialog {
public:
    explicit ColorResDialog(const platform::imaging::Bitmap& picture, QWidget* parent = nullptr);
    std::int16_t Bits() const;
    std::int16_t Palette() const;  // 0 fixed, 1 optimised
    std::int16_t Dither() const;   // 0 none
    void SetBits(int bits);
    QImage PreviewImage() const { return preview_; }

    QComboBox* BitsBox = nullptr;
    QComboBox* PaletteBox = nullptr;
    QCheckBox* DitherBox = nullptr;
    QLabel* Preview = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

private:
    void refresh();
    platform::imaging::Bitmap thumb_;
    QImage preview_;
};

// The operation of a dialog kind with its values, on a picture.
void ApplyAdjust(AdjustDialog::Kind kind, platform::imaging::Bitmap& b, std::int16_t v1, std::int16_t v2);

}  // namespace paint
