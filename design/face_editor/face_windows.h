#pragma once
// The windows of the face editor: the palette FormRitu, the room-pick palette
// FormTenk and the preview window FormRnew of the generators.
#include "shared/ui/palette_samples.h"

#include <QtWidgets/QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class CanvasView;
class ClickLabel;
class OptionGroup;
}  // namespace platform

class QPixmap;

namespace design {

// The sample pictures beside the palettes' line-style buttons (0 solid, 1
// dotted, 2 dash-dot, 3 rectangle, 4 circle, 5 arc); the hatch buttons'
// samples are shared::HatchSample (0 horizontal, 1 vertical, 2 and 3 diagonals).
QPixmap LineSample(int kind, int w, int h);
using shared::HatchSample;

// The two "種類" frames the drawing palettes share, placed on `form` at `top`
// twips: the line styles (six buttons with their samples), and the hatch
// patterns (four buttons with their samples, the "間隔" label and the
// digits-only spacing box). The option groups belong to `form`.
void BuildLineKindFrame(QWidget* form, int top, QGroupBox*& frame, platform::OptionGroup*& group,
                        std::array<QRadioButton*, 6>& options, std::array<QLabel*, 6>& samples);
void BuildHatchKindFrame(QWidget* form, int top, QGroupBox*& frame, platform::OptionGroup*& group,
                         std::array<QRadioButton*, 4>& options, std::array<QLabel*, 4>& samples,
                         QLabel*& spacingLabel, QLineEdit*& spacing);

class FormRitu : public QWidget {
    Q_OBJECT

public:
    explicit FormRitu(QWidget* parent = nullptr);
    ~FormRitu() override;

    std::array<QRadioButton*, 12> Option1{};
    platform::OptionGroup* Options1 = nullptr;
    QGroupBox* Frame2 = nullptr;  // "種類": line styles
    std::array<QRadioButton*, 6> Option2{};
    std::array<QLabel*, 6> Sample2{};
    platform::OptionGroup* Options2 = nullptr;
    QGroupBox* Frame1 = nullptr;  // "種類": hatch patterns
    std::array<QRadioButton*, 4> Option3{};
    std::array<QLabel*, 4> Sample3{};
    platform::OptionGroup* Options3 = nullptr;
    QLabel* Label1 = nullptr;  // "間隔"
    QLineEdit* Text1 = nullptr;  // spacing in mm
    QLabel* Label2 = nullptr;  // "mm"
    platform::ClickLabel* Label3 = nullptr;  // chosen registered symbol

    void Form_Load();
    bool Form_Unload();  // false: the palette stays open
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Label3_Click();
    void Text1_GotFocus();
    void Text1_LostFocus();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open palette, or nullptr.
FormRitu* RituPalette();

class FormTenk : public QWidget {
    Q_OBJECT
public:
    explicit FormTenk(QWidget* parent = nullptr);
    void Form_Load();
    bool Form_Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The preview window of the generators: four canvases, one per face, tiled
// two by two, each scaled (-568, -369)-(1640, 1070).
class FormRnew : public QWidget {
    Q_OBJECT
public:
    explicit FormRnew(QWidget* parent = nullptr);
    std::array<platform::CanvasView*, 4> Picture1{};
    void Form_Load();
    bool Form_Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace design
