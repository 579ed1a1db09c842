#pragma once
// Formkici "CGパネル一覧・変更": the CG parts of the current floor, five to a
// page, each with "変更" for the change dialog Formkicisy, which can also
// move (Formkicimv) or delete the part. The page start and the part being
// changed are variables of their own.
#include <QtWidgets/QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ClickLabel;
}

namespace design {

class Formkici : public QDialog {
    Q_OBJECT

public:
    explicit Formkici(QWidget* parent = nullptr);
    // Row i (1-5) labels: number, kind, X1, Y1, X2, Y2, X3, Y3, H1, L1, H2, L2, 幅.
    std::array<std::array<QLabel*, 13>, 6> Row{};
    std::array<QPushButton*, 6> Command5{};         // "変更" of rows 1-5
    std::array<QLabel*, 5> LEAD1{};                 // thumbnails (rows 1-5 at 0-4)
    std::array<QLabel*, 5> Picture1{};              // colour boxes
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;

    int pageStart = 0;
    void KiciPage();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click(int row);
};

class Formkicisy : public QDialog {
    Q_OBJECT

public:
    Formkicisy(int part, QWidget* parent = nullptr);
    QLabel *Label1 = nullptr, *Label2 = nullptr;   // number, kind name
    std::array<QLineEdit*, 5> Text1{};             // H1, L1, H2, L2, 幅
    std::array<QLabel*, 6> Label7{};               // 3-5: points 1-3
    platform::ClickLabel* LEAD1 = nullptr;
    platform::ClickLabel* Picture2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;

    void Command1_Click();  // "摘要"
    void Command3_Click();  // "移動"
    void Command4_Click();  // "削除"
    void LEAD1_Click();
    void Picture2_Click();

    const int part;
    int kind = 0;

protected:
    void done(int r) override;
};

class Formkicimv : public QDialog {
    Q_OBJECT

public:
    Formkicimv(int part, QWidget* parent = nullptr);
    QLineEdit* Text1 = nullptr;
    std::array<QPushButton*, 4> Command1{};  // up, left, right, down
    QPushButton* Command2 = nullptr;         // "中止"
    void Command1_Click(int index);
    const int part;
};

// Opens the list modally (the palette's "一覧・変更").
void OpenCgPanelList();

}  // namespace design
