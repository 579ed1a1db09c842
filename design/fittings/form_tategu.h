#pragma once
// FormTategu: the palette of fitting setting (EditMode 2). The category
// options write the sub-command of PickState (0 外部建具, 1 内部建具,
// 2 玄関戸・勝手口, 3 玄関袖); the accessory boxes, the two size boxes (尺 and
// mm) and the two chosen-fitting labels are kept in TateguValues for the
// input procedure TateguSet.
#include <QtWidgets/QWidget>

#include <array>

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

class FormTategu : public QWidget {
    Q_OBJECT

public:
    explicit FormTategu(QWidget* parent = nullptr);
    ~FormTategu() override;

    QGroupBox* Frame1 = nullptr;  // "建具寸法"
    QGroupBox* Frame2 = nullptr;  // "内法寸法（高さ）"
    QGroupBox* Frame3 = nullptr;  // "付属品"
    std::array<QLineEdit*, 2> Text1{};  // 尺
    std::array<QLineEdit*, 2> Text2{};  // mm
    std::array<QRadioButton*, 4> Option1{};
    platform::OptionGroup* Options1 = nullptr;
    std::array<QCheckBox*, 7> Check1{};
    std::array<platform::ClickLabel*, 2> Label5{};
    QPushButton* Command1 = nullptr;  // "設定リスト"
    QWidget* Drawing = nullptr;       // Shape1-4, Line1-15

    void Form_Load();
    // Returns false when the palette stays open.
    bool Form_Unload();
    void Option1_Click(int index);
    void Label5_Click(int index);
    // The press on an accessory box, before it changes.
    void Check1_MouseDown(int index);
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);
    void Text2_GotFocus(int index);
    void Text2_LostFocus(int index);
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncValues();
    // Writes both boxes of row i from the palette's own conversion, and
    // notes what they show, so that a box left without an edit is not read
    // back (its rounded 尺 would rewrite the millimetres beside it).
    void showSize(int i, const QString& shaku, const QString& mm);
    bool validating_ = false;
    std::array<QString, 2> shownShaku_, shownMm_;
};

// The open palette, or nullptr.
FormTategu* TateguPalette();

}  // namespace design
