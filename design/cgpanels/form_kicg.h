#pragma once
// FormKicg: the CG panel palette of annotation input. It stands in for
// FormKigo at the left of the main window ("CG記号" / "図面記号") and keeps
// the values of the next CG part: the kind, the width or thickness, the
// column size and colour, the texture (CgPanelTexture), the heights
// (CgPanelHeights) and the 3-D DXF model (DxfPanelFile, DxfPanelParams). The
// symbol input reads them through CgPanelPalette when a part is placed.
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QCheckBox;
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

class FormKicg : public QWidget {
    Q_OBJECT

public:
    explicit FormKicg(QWidget* parent = nullptr);
    ~FormKicg() override;

    QPushButton* Command1 = nullptr;            // "図面記号"
    std::array<QRadioButton*, 3> Option1{};     // "CGパネル入力", "パネル範囲削除", "パネル一点削除"
    platform::OptionGroup* Options1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 6> Option3{};     // kinds, see CgKindOption
    platform::OptionGroup* Options3 = nullptr;
    QCheckBox* Check1 = nullptr;                // "透明パネル"
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;                   // "基準"
    std::array<QRadioButton*, 2> Option2{};     // "床", "地面"
    platform::OptionGroup* Options2 = nullptr;
    QLabel *Label2 = nullptr, *Label6 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label3 = nullptr;
    QLabel* Label10 = nullptr;                  // "画像", "DXF", "色"
    std::array<QLineEdit*, 7> Text1{};          // H1 H2 L1 L2, width, transparent width, column size
    std::array<QLabel*, 5> Label11{};           // "mm"
    platform::ClickLabel* LEAD1 = nullptr;      // texture thumbnail
    platform::ClickLabel* Picture1 = nullptr;   // model thumbnail
    platform::ClickLabel* Picture2 = nullptr;   // column colour
    QPushButton* Command3 = nullptr;            // "一覧・変更"
    QGroupBox* Frame3 = nullptr;                // "範囲削除対象"
    std::array<QCheckBox*, 5> Check2{};
    QPushButton* Command2 = nullptr;            // "寸法線表示"

    void Form_Load();
    bool Form_Unload();
    // Shows the texture of the next panel in the thumbnail.
    void KigoInitd();
    // The stored heights into the four height boxes.
    void DspText();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Check1_Click();
    void Check2_Click();
    void Text1_Change(int index);
    // False when the value was refused and the box keeps the focus.
    bool Text1_LostFocus(int index);
    void LEAD1_Click();
    void Picture1_Click();
    void Picture2_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // "CG記号" of FormKigo: first command and kind, texture shown.
    void HandOver();

    int kind() const;
    bool floorBase() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyKind(int index);
    void armKindBand();
    void chooseModel(bool always);
    void showModelThumbnail();
    void syncValues();
    void SetCgPanelHeightsForFloor();
    bool loadThumbnail(const QString& path);
    bool loading_ = false;
};

// The open palette, or nullptr.
FormKicg* KicgPalette();

// Opens the 3-D DXF import dialog modally (set by the dialog's installer;
// the palette falls back to "垂直" when none is set).
void SetDxfDialogOpener(std::function<void()> open);

// Opens the list of the floor's CG parts modally (set by the list's installer;
// "一覧・変更" is disabled while none is set).
void SetCgPanelListOpener(std::function<void()> open);

void RegisterCgPanels();

}  // namespace design
