#pragma once
// FormKigo: the palette of annotation input (EditMode 3). Each choice makes
// one annotation tool current by writing the sub-command and pick style of
// PickState; the palette keeps KigoValues (kigo_input.h) and the plan
// display's switches (grid and room colours of a BMP, 3-D DXF models)
// current. "CG記号" hands over to the CG panel palette FormKicg when that
// palette is in the program, and is disabled otherwise.
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ClickLabel;
class OptionGroup;
}  // namespace platform

namespace design {

class FormKigo : public QWidget {
    Q_OBJECT

public:
    explicit FormKigo(QWidget* parent = nullptr);
    ~FormKigo() override;

    QPushButton* Command1 = nullptr;             // "CG記号"
    std::array<QRadioButton*, 10> Option1{};      // the commands
    platform::OptionGroup* Options1 = nullptr;
    QGroupBox* Frame2 = nullptr;                  // "種類": line kinds
    std::array<QRadioButton*, 6> Option2{};
    std::array<QLabel*, 6> Sample2{};             // Line21-23, Shape1(0)-(3)
    platform::OptionGroup* Options2 = nullptr;
    QGroupBox* Frame1 = nullptr;                  // "種類": hatching kinds
    std::array<QRadioButton*, 4> Option3{};
    std::array<QLabel*, 4> Sample3{};
    platform::OptionGroup* Options3 = nullptr;
    QLabel* Label1 = nullptr;                     // "間隔"
    QLineEdit* Text1 = nullptr;                   // spacing in mm, 10-500
    QLabel* Label2 = nullptr;                     // "mm"
    QGroupBox* Frame4 = nullptr;                  // symbol library
    std::array<QRadioButton*, 2> Option4{};       // "標準記号", "フラット記号"
    platform::OptionGroup* Options4 = nullptr;
    platform::ClickLabel* Label3 = nullptr;       // chosen registered symbol
    QLabel* Label4 = nullptr;                     // its turn in degrees
    QLabel* Label5 = nullptr;                     // "度"
    QGroupBox* Frame3 = nullptr;                  // "画像ｻｲｽﾞ"
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;                  // "ｸﾞﾘｯﾄﾞ有り"
    QCheckBox* Check2 = nullptr;                  // "部屋色有り"
    QCheckBox* Check3 = nullptr;                  // "3DDXFを表示"

    void Form_Load();
    // Returns false when the palette stays open.
    bool Form_Unload();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Option4_Click(int index);
    void Label3_Click();
    void Command1_Click();
    void Check3_Click();
    void Text1_GotFocus();
    void Text1_LostFocus();
    // Tool 50 sizes the frame box of the chosen symbol; tool 15 then places it.
    void PrepareRegisteredSymbol();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncValues();
};

// The open palette, or nullptr.
FormKigo* KigoPalette();

// What "CG記号" does on the CG panel palette once it is shown (selects its
// first command and kind and prepares its values); set by the CG panel palette.
void SetCgPaletteHandOver(std::function<void()> handOver);

}  // namespace design
