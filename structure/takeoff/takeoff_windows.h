#pragma once
// The windows of the automatic quantity take-off: the confirmation of the
// roof and wall areas and the specification choices ("屋根・外壁面積確認"),
// the progress window ("数量自動集計") and the result window ("集計数量")
// with its print and CSV export.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace structure {

// ---- the confirmation -------------------------------------------------------

// The areas of the roof data header in tenths of a square metre: the totals
// and the parts (1-4 of the roof, 1-3 of the wall; index 0 unused).
struct TakeoffAreas {
    int16_t roofTotal = 0, wallTotal = 0;
    std::array<int16_t, 5> roof{};
    std::array<int16_t, 4> wall{};
};
// Negative parts become 0; a total below the sum of its parts puts the total
// into part 1 and clears the others; then each total is the sum of its parts.
TakeoffAreas NormalisedAreas(TakeoffAreas a);

class ForkYGsu : public QDialog {
    Q_OBJECT
public:
    explicit ForkYGsu(QWidget* parent = nullptr);
    // True when the project has no roof data: the window was not to be shown.
    bool refused() const { return refused_; }
    const TakeoffAreas& areas() const { return areas_; }

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    std::array<QLineEdit*, 2> Text1{};
    QLineEdit* Text2 = nullptr;
    std::array<QComboBox*, 3> Combo1{};
    std::array<QLabel*, 8> Label4{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;

    void Form_Load();
    // The lost-focus checks; false when the value was refused (the box then
    // shows the value before and keeps the focus).
    bool Text1_LostFocus(int index);
    bool Text2_LostFocus();
    void Command1_Click();  // 集計開始
    void Command2_Click();  // 中　　止
    void Command3_Click();  // 既存内容

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void refocus(QLineEdit* box);
    TakeoffAreas areas_;
    bool refused_ = false;
    bool checking_ = false;
};

// The confirmation as the take-off command opens it: false when it refused
// for lack of roof data (nothing shown but the message).
bool ShowForkYGsu(QWidget* parent);

// ---- the progress window ----------------------------------------------------

class ForkShu : public QDialog {
    Q_OBJECT
public:
    explicit ForkShu(QWidget* parent = nullptr);
    ~ForkShu() override;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
};
// The one progress window of a run (none between runs).
void ProgressShow(QWidget* parent);
void ProgressText(const QString& text);
void ProgressClose();
ForkShu* Progress();

// ---- the result window ------------------------------------------------------

// The CSV of a final list: the eight headings, then each row's six values.
QByteArray TakeoffCsv(const QByteArray& finalList);

class ForkHirosu : public QDialog {
    Q_OBJECT
public:
    explicit ForkHirosu(QWidget* parent = nullptr);
    QTableWidget* MSFlexGrid1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;

    void Form_Load();
    void Command1_Click();  // 閉じる
    void Command2_Click();  // 印　　刷
    void Command3_Click();  // ﾌﾟﾘﾝﾀ選択
    void Command4_Click();  // ﾌｧｲﾙ出力
    QString cell(int row, int column) const;  // row 1.. below the heading
};

// The result window, modal. `lastStep`: opened at the end of a run, so that
// the start panel of the main window comes back when it closes.
void ShowForkHirosu(QWidget* parent, bool lastStep);

// Fills the take-off entries of the main window's hooks.
void InstallTakeoff();

}  // namespace structure
