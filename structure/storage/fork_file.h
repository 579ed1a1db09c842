#pragma once
// ファイル選択 of the structural program: lists the project index of a folder
// twelve projects a page with the drawing flags, makes a project the current
// one, and deletes a project's structural files together.
#include "structure/storage/kozo_index.h"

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

namespace structure {

class ForkFile : public QDialog {
    Q_OBJECT

public:
    static constexpr int Rows = ChooserRows;
    explicit ForkFile(QWidget* parent = nullptr);

    QPushButton* Drive1 = nullptr;  // chooses the folder (in place of a drive list)
    QLineEdit* Text1 = nullptr;     // folder text
    shared::DirList* Dir1 = nullptr;
    QLabel* Label18 = nullptr;  // count
    QLabel* Label19 = nullptr;  // "件"
    std::array<QLabel*, 16> Header{};
    std::array<QLabel*, Rows> Label20{}, Label3{}, Label4{}, Label5{}, Label6{};
    std::array<platform::ClickLabel*, Rows> Label2{};  // code cells
    // Flag cells Label7..Label16 by row: [column 0..9][row].
    std::array<std::array<QLabel*, Rows>, ChooserFlagColumns> Flags{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr;

    void Form_Load();
    void Form_Unload();
    void IdxRead();
    // Lists the index of the data folder (StructStringTable(1)) on the current page.
    void KozoIdxList();
    void Command1_Click();  // 選択
    void Command2_Click();  // 次ページ
    void Command3_Click();  // 前ページ
    void Command5_Click();  // 中止
    void Command6_Click();  // 一括削除
    void Label2_Click(int row);
    void Text1_Change();
    void Drive1_Change(const QString& folder);

    int pageOffset() const { return pageOffset_; }
    int selectedRow() const { return selectedRow_; }
    QList<QLabel*> rowCells(int row) const;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colourRow(int row, bool selected);
    void emptyRow(int row);
    void listWithFolderText();
    void closeWindow(int result);
    void warnNoRow();

    int pageOffset_ = 0;
    int selectedRow_ = 0;
};

// Shows the chooser modally (the main window's ファイル名設定).
void ShowForkFile(QWidget* parent);

}  // namespace structure
