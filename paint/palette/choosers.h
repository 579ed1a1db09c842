#pragma once
// The colouring, gradation and hatch choosers of the tool palette:
// "着色設定" (MqpPaset), "ｸﾞﾗﾃﾞｰｼｮﾝ選択" (MqpGrset) and "ハッチング選択"
// (MqpHach). Each is made afresh for one showing, so it starts from the
// palette's current state.
#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace paint {

class ToolPalette;

// FillKind from the kind box index k (0 純色, 1 パターン, 2 ｸﾞﾗﾃﾞｰｼｮﾝ) and the
// opacity box index o (0 不透明, 1 半透明); and back (false for a value the
// boxes cannot show, such as 1).
std::int16_t FillKindOf(int k, int o);
bool FillBoxesOf(int fillKind, int& k, int& o);

class MqpPaset : public QDialog {
    Q_OBJECT
public:
    explicit MqpPaset(ToolPalette* palette, QWidget* parent = nullptr);
    void Form_Load();
    void PaDsp();
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();  // O K
    void Command2_Click();  // ｷｬﾝｾﾙ
    void Command3_Click();  // ﾊﾟﾀｰﾝ選択
    void Command4_Click();  // ｸﾞﾗﾃﾞｰｼｮﾝ選択

    // The dialog's working copy.
    std::int16_t WorkFillKind = 0;
    std::int16_t WorkGradationStyle = 1002;

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* LEAD1 = nullptr;
    QImage LEAD1Picture;  // the preview as last drawn

private:
    ToolPalette* palette_;
};

class MqpGrset : public QDialog {
    Q_OBJECT
public:
    explicit MqpGrset(MqpPaset* owner, ToolPalette* palette);
    void LEAD_Click(int index);
    std::array<QLabel*, 18> LEAD{};
    std::array<QImage, 18> Samples;
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    MqpPaset* owner_;
};

class MqpHach : public QDialog {
    Q_OBJECT
public:
    explicit MqpHach(ToolPalette* palette, QWidget* parent = nullptr);
    void Picture1_Click(int index);
    std::array<QLabel*, 7> Picture1{};
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ToolPalette* palette_;
};

}  // namespace paint
