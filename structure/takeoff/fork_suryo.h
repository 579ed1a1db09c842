#pragma once
// "数量確認": the quantity list of the open structural drawing, as its command
// processor wrote it into the program folder's "Work.TXT", in a grid, with
// printing. The window only reads the file; a missing file shows an empty grid.
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <vector>

class QPushButton;
class QTableWidget;

namespace structure {

// The quantity text of the grid and the print: "####0.00", or "####0" and
// three blanks when the two-decimal form ends in ".00".
QString QuantityText(double quantity);
// The drawing name of a StructDrawState: 1 "基礎" .. 6 "給排水設備", else "拾出明細".
QString DrawingName(int state);

struct QuantityRow {
    QString item, quantity, unit;  // quantity as its grid text
};
// The rows of the program folder's "Work.TXT" (its name matched without
// regard to letter case); none when it is missing.
std::vector<QuantityRow> ReadQuantityRows();

class ForkSuryo : public QDialog {
    Q_OBJECT
public:
    explicit ForkSuryo(QWidget* parent = nullptr);
    QTableWidget* MSFlexGrid1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;  // 閉じる, 印　刷

    void Form_Load();
    void Command2_Click();
};

void ShowForkSuryo(QWidget* parent);

}  // namespace structure
