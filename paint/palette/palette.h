#pragma once
// The tool palette (the main window's Picture1): the eight tool buttons and
// the options of each tool, the colour boxes, the hatch and fill samples, and
// the choosers of pattern and part pictures. It draws nothing on the canvas:
// the canvas reads its controls when the mouse acts, and the palette calls the
// canvas's operations on the main window's active canvas.
//
// Colour boxes Picture3: 0 line colour of 装飾線, 1 hatch line colour,
// 2 picked colour (色吸取), 3 and 4 the fill colours.
#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class OptionGroup;
}

namespace paint {

class MDIPForm;

// The palette's start colours.
inline constexpr QRgb PaletteBackColour = 0xFFDEDEDE;   // 222, 222, 222
inline constexpr QRgb StartLineColour = 0xFF0A0A0A;     // 10, 10, 10
inline constexpr QRgb StartFillColour1 = 0xFF000040;    // 0, 0, 64
inline constexpr QRgb StartFillColour2 = 0xFFDFDFDF;    // 223, 223, 223
inline constexpr QRgb StartPickColour = 0xFF70CB79;     // 112, 203, 121
inline constexpr QRgb BehindBoxColour = 0xFFCECEFF;     // 206, 206, 255: 背面着色, fill frame
inline constexpr QRgb FrameBoxColour = 0xFFCEFFCE;      // 206, 255, 206: 枠, tool frames

// The hatch sample of a kind (0..6) in a colour, a square of `size` pixels:
// four lines a direction (the palette's samples), or with `spacing` above 0
// lines every `spacing` pixels (the hatch chooser's).
QImage HatchSampleImage(int kind, QRgb colour, int size, int spacing = 0);

// The picture of a colouring over an area as the samples show it: the
// translucent kinds half over white; at the program's depth.
QImage FillPreview(QSize size, int fillKind, int style, QRgb colour1, QRgb colour2);

class ToolPalette : public QWidget {
    Q_OBJECT

public:
    explicit ToolPalette(MDIPForm* main);

    // ---- Events -----------------------------------------------------------------
    void Option1_Click(int index);
    void Combo1_Click();
    void Combo2_Click();
    void Image1_Click(int index);
    void Image2_Click(int index);
    void Image3_Click();
    void Picture3_Click(int index);
    void Picture2_Click(int index);
    void Check2_Click();
    void Command1_Click();
    void Text1_Change(int index);
    void LEAD2_Click();

    // ---- Operations ---------------------------------------------------------------
    void PatDsp();
    void fiload();
    void filoadB();
    // Shows Picture2(HatchKind) alone.
    void ShowHatchSample();

    // ---- What the canvas reads -------------------------------------------------------
    int LineKind() const;    // Combo2's index (-1 none)
    int WidthStep() const;   // 1..5 from Image1, 1 when none is marked
    int EraserSize() const;  // 1, 3, 5 from Image2, 1 when none is marked
    QRgb Colour(int index) const { return colours_[size_t(index)]; }
    void SetColour(int index, QRgb colour);
    bool Protected() const;  // 保護領域 ticked

    // ---- Controls ----------------------------------------------------------------------
    std::array<QRadioButton*, 8> Option1{};
    platform::OptionGroup* Option1Group = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check2 = nullptr;  // 保護領域
    QCheckBox* Check3 = nullptr;  // 枠
    QCheckBox* Check4 = nullptr;  // 背面着色
    QPushButton* Command1 = nullptr;  // 着色実行
    std::array<QLabel*, 5> Image1{};
    std::array<QLabel*, 3> Image2{};
    QLabel* Image3 = nullptr;
    std::array<QLabel*, 7> Picture2{};
    std::array<QLabel*, 5> Picture3{};
    std::array<QLineEdit*, 2> Text1{};
    QLabel* LEAD2 = nullptr;  // fill sample
    // The coloured frames of the fill group and of the line, hatch and eraser options.
    QWidget* FillFrame = nullptr;
    QWidget* LineFrame = nullptr;
    QWidget* HatchFrame = nullptr;
    QWidget* EraserFrame = nullptr;
    // The sample's picture as last drawn by PatDsp.
    QImage LEAD2Picture;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setBorder(QLabel* image, bool on);
    void recolourHatchSamples();
    void cancelOnCanvas(bool redisplay);
    void dropOpenPolygon();
    MDIPForm* main_;
    std::array<QRgb, 5> colours_{};
};

}  // namespace paint
