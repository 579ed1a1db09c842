#pragma once
// ファイル選択: the project chooser. Lists the project index of a data folder
// twelve projects a page; 選択 makes a project the current one, 新規作成 hands
// over to the basic settings, 一括削除 deletes a project with all its files.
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
}  // namespace shared

namespace design {

using shared::DirList;


class FormFile : public QDialog {
    Q_OBJECT
public:
    static constexpr int Rows = 12;

    explicit FormFile(QWidget* parent = nullptr);

    // Re-lists the index of the folder in the folder text.
    void IdxRead();
    // Fills the twelve rows of the current page from the index of FolderList(1).
    void IdxList();

    // Controls, named as in the window's design.
    QPushButton* Drive1 = nullptr;  // chooses the folder (in place of a drive list)
    QLineEdit* Text1 = nullptr;     // folder text
    DirList* Dir1 = nullptr;        // folder list, dropped over the rows when shown
    QLabel* Label18 = nullptr;      // count of projects
    QLabel* Label19 = nullptr;      // "件"
    std::array<QLabel*, 18> Label1{};  // column headers
    // Row cells, indexed by row.
    std::array<QLabel*, Rows> Label20{}, Label3{}, Label4{}, Label5{}, Label6{}, Label7{},
        Label8{}, Label9{}, Label10{}, Label11{}, Label12{}, Label13{}, Label14{}, Label15{},
        Label21{}, Label22{}, Label17{};
    std::array<platform::ClickLabel*, Rows> Label2{};  // code cells
    QPushButton* Command1 = nullptr;  // 選択
    QPushButton* Command2 = nullptr;  // 次ページ
    QPushButton* Command3 = nullptr;  // 前ページ
    QPushButton* Command4 = nullptr;  // 新規作成
    QPushButton* Command5 = nullptr;  // 中止
    QPushButton* Command6 = nullptr;  // 一括削除

    // Event handlers.
    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Label2_Click(int row);
    void Label2_DblClick(int row);
    void Text1_Change();
    void Text1_Click();
    void Drive1_Change(const QString& folder);
    void Dir1_LostFocus();
    void Dir1_MouseUp();

    int pageStart() const { return pageStart_; }
    int selectedRow() const { return selectedRow_; }
    // Cells of one row from number to その他, in column order.
    QList<QLabel*> rowCells(int row) const;

    // Escape acts as 中止.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colourRow(int row, bool selected);
    void emptyRow(int row);
    void listWithFolderText(bool hourglass);
    void closeWindow(int result);

    int pageStart_ = 0;    // index entries in use before the first row: 0, 12, 24, ...
    int selectedRow_ = 0;  // 0..11
};

}  // namespace design
