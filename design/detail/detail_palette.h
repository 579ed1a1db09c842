#pragma once
// The palette FormHSsk of the detail editor (plan detail EditMode 20, section
// detail EditMode 21), the step prompts DetMsg and the values of the palette
// that the click input reads.
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class ClickLabel;
class CodeCombo;
class OptionGroup;
}  // namespace platform

namespace design {

// What FormHSsk holds for the tools; the palette keeps it current, and it
// has the palette's start values while none is open.
struct DetailPaletteValues {
    QString spacingText = QStringLiteral("100");  // Text1, hatch spacing in mm
    bool replaceCopy = true;                      // Check1 "置換複写する"
    QString symbolLabel;                          // Label3, the chooser's list line
    QString turnLabel = QStringLiteral("0");      // Label4, the symbol's turn in degrees
};
inline DetailPaletteValues DetailValues;

// The step prompt of a tool at a pick step ("" for a tool without one).
QString DetPrompt(int tool, int pickStep);
// Writes the prompt of the current tool and pick step into the prompt line.
void DetMsg();

class FormHSsk : public QWidget {
    Q_OBJECT

public:
    explicit FormHSsk(QWidget* parent = nullptr);
    ~FormHSsk() override;

    std::array<QRadioButton*, 10> Option1{};
    platform::OptionGroup* Options1 = nullptr;
    platform::CodeCombo* Combo1 = nullptr;  // draft shape "□", "＼", "〇"
    QGroupBox* Frame2 = nullptr;            // "種類": line kinds
    std::array<QRadioButton*, 6> Option2{};
    std::array<QLabel*, 6> Sample2{};
    platform::OptionGroup* Options2 = nullptr;
    QGroupBox* Frame1 = nullptr;  // "種類": hatchings
    std::array<QRadioButton*, 4> Option3{};
    std::array<QLabel*, 4> Sample3{};
    platform::OptionGroup* Options3 = nullptr;
    QLabel* Label1 = nullptr;    // "間隔"
    QLineEdit* Text1 = nullptr;  // spacing in mm
    QLabel* Label2 = nullptr;    // "mm"
    QCheckBox* Check1 = nullptr;              // "置換複写する"
    platform::ClickLabel* Label3 = nullptr;   // chosen registered symbol
    QLabel* Label4 = nullptr;                 // its turn
    QLabel* Label5 = nullptr;                 // "度"

    void Form_Load();
    bool Form_Unload();  // false: the palette stays open
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Combo1_Click();
    void Label3_Click();
    void Text1_GotFocus();
    void Text1_LostFocus();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draftRule();
    bool section_ = false;
};

// The open palette, or nullptr.
FormHSsk* DetailPalette();

}  // namespace design
