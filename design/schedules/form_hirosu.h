#pragma once
// "建具設定リスト": the fitting list of the project in a grid, opened modally
// from the fitting palette's "設定リスト". Each opening rebuilds the list from
// the plan in memory, writes the fitting-list file (code + ".S3") and runs the
// room-area schedule; the buttons switch the size unit, print the list,
// choose the printer and export the list and the room areas as CSV.
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QDialog>

#include <array>
#include <vector>

class QPushButton;
class QResizeEvent;
class QTableWidget;

namespace design {

class FormHirosu : public QDialog {
    Q_OBJECT
public:
    explicit FormHirosu(QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr;

    // 0 mm, 1 尺, 2 ｍ.
    int UnitMode = 0;
    // Sizes in mm of grid data row r (index r - 1): width, height, inner height.
    std::vector<std::array<double, 3>> FittingSizeTable;

    void Form_Load();
    void Command2_Click();  // print
    void Command3_Click();  // printer choice
    void Command4_Click();  // CSV export
    void Command5_Click();  // unit toggle

    // Text of grid cell (row, column), "" when the cell is empty.
    QString cell(int row, int column) const;

protected:
    // The grid takes what the window gains (maximised or drawn larger), the
    // buttons keep to the bottom edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize designSize_;
    QRect designGrid_;
    std::array<QPoint, 5> designButtons_{};
};

}  // namespace design
