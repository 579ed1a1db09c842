#pragma once
// ファイル選択 of the 3D program: lists the project index of a folder twelve
// projects a page and makes the chosen project the current one.
#include <QtWidgets/QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class ClickLabel;
}
namespace shared {
class DirList;
}

namespace cg3d {

class FormFile : public QDialog {
    Q_OBJECT

public:
    static constexpr int Rows = 12;
    explicit FormFile(QWidget* parent = nullptr);

    QPushButton* Drive1 = nullptr;  // chooses the folder (in place of a drive list)
    QLineEdit* Text1 = nullptr;
    shared::DirList* Dir1 = nullptr;
    QLabel* Label18 = nullptr;
    std::array<QLabel*, 8> Label1{};
    std::array<QLabel*, Rows> Label20{}, Label3{}, Label5{}, Label6{}, Label7{}, Label8{}, Label9{};
    std::array<platform::ClickLabel*, Rows> Label2{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr;

    void Form_Load();
    void Form_Unload();
    void IdxRead();
    void Label2_Click(int row);
    void Command1_Click();  // 選択
    void Command2_Click();  // 次>>
    void Command3_Click();  // <<前
    void Command5_Click();  // 中止
    void Drive1_Change(const QString& folder);
    void reject() override;
    QList<QLabel*> rowCells(int row) const;

private:
    void colourRow(int row, bool selected);
    void closeWindow(int result);
};

}  // namespace cg3d
