#pragma once
// The master-data dialogs of the settings menu: ForkKpit "基本ピッチ・基礎サイズ
//設定" ("KSIZE.K"), ForkZaishu "材種名登録" ("ZAI01.K"), ForkZaiset "材種・等級・
// 寸法設定" ("ZAISET.K") and its picker ForkZaisen "材種・等級変更選択". Each reads
// its file when it opens (never creating it), keeps the values while it is
// shown and writes the whole file, atomically, only on its register button;
// every byte it does not show is written back as it was read. A failed write
// goes to ErrDspK and the dialog stays open.
#include "structure/master_data/master_files.h"

#include <QtWidgets/QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ClickLabel;
class FocusValidator;
}  // namespace platform

namespace structure {

class ForkKpit : public QDialog {
    Q_OBJECT
public:
    explicit ForkKpit(QWidget* parent = nullptr);
    std::array<QLineEdit*, 12> Text1{};
    std::array<QLabel*, 12> Label1{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr;  // 設定登録, 中　　止
    std::array<int16_t, 12> Value{};                        // by box

    void Form_Load();
    int Text1_KeyPress(int index, int keyAscii);
    bool Text1_LostFocus(int index);
    void Command1_Click();

private:
    std::array<platform::FocusValidator*, 12> valid_{};
};

class ForkZaishu : public QDialog {
    Q_OBJECT
public:
    explicit ForkZaishu(QWidget* parent = nullptr);
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    std::array<QLineEdit*, 44> Text1{};  // species 0-9, grades 10-23, others 24-43
    QPushButton *Command1 = nullptr, *Command2 = nullptr;  // 登    録, 中　　止
    std::array<QString, 44> Loaded{};    // each box's text as the file gave it

    void Form_Load();
    void Command1_Click();
};

class ForkZaiset : public QDialog {
    Q_OBJECT
public:
    explicit ForkZaiset(QWidget* parent = nullptr);
    std::array<QLabel*, master::MemberCount> Label1{};               // captions
    std::array<platform::ClickLabel*, master::MemberCount> Label2{}; // materials
    std::array<QLineEdit*, master::MemberCount> Text1{};             // widths
    std::array<QLineEdit*, master::MemberCount> Text2{};             // heights
    QPushButton *Command1 = nullptr, *Command2 = nullptr;            // 設定登録, 中　　止

    struct Member {
        QString species, grade;
        int16_t width = 0, height = 0;
        int16_t entry = 0;   // chosen through the picker (0: keep the stored one)
    };
    std::array<Member, master::MemberCount> Members{};

    void Form_Load();
    void Label2_Click(int m);
    bool Size_LostFocus(QLineEdit* box, int m, bool height);
    void Command1_Click();
    // The picker's "変更": the member's label shows the chosen text and the
    // member takes the chosen entry.
    void SetMaterial(int m, const QString& text, int entry);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;  // yellow while a size box has the focus
};

class ForkZaisen : public QDialog {
    Q_OBJECT
public:
    ForkZaisen(ForkZaiset* owner, int member, const QString& caption, const QString& current);
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;  // caption, 変更前, its text, 変更後
    QComboBox* Combo1 = nullptr;
    QLabel* Text1 = nullptr;  // the member index, not shown
    QPushButton *Command1 = nullptr, *Command2 = nullptr;  // 変更, 取消

    void Form_Load();
    void Command1_Click();

private:
    ForkZaiset* owner_;
};

// Show each dialog modally (the settings menu's entries 2, 3 and 4).
void ShowForkKpit(QWidget* parent);
void ShowForkZaishu(QWidget* parent);
void ShowForkZaiset(QWidget* parent);

}  // namespace structure
