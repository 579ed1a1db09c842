#pragma once
// The three small modal entry dialogs of the drawing window. Each takes its
// initial text from DialogValue when built and leaves its answer there: the
// box's text on OK, "" on 中止. They have no close box.
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shared {

class EntryDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // 中止

    void Command1_Click();
    void Command2_Click();

protected:
    explicit EntryDialog(QWidget* parent);
    // Sets the caption and the fixed size (twips) and makes the two buttons;
    // allowed is "" for every key, else the characters the entry box takes
    // besides backspace; Enter in the box moves the focus to OK.
    void build(const QString& caption, int width, int height, const QString& okText,
               const QString& okCancelText, int okLeft, int okTop, int okWidth, int cancelLeft,
               int cancelTop, int cancelWidth, const QString& allowed);
    // Puts DialogValue into the box and places the dialog: centred on the
    // screen, or centred across it with its top at topTwips when >= 0.
    void Form_Load(int topTwips = -1);
    void reject() override;  // no close box: Esc and closing the window do nothing

private:
    int Text1_KeyPress(int keyAscii);
    QString allowed_;
};

// "文字入力": free text.
class FormMojin : public EntryDialog {
    Q_OBJECT
public:
    explicit FormMojin(QWidget* parent = nullptr);
};

// "寸法入力": a dimension of at most 5 digits.
class FormSojin : public EntryDialog {
    Q_OBJECT
public:
    explicit FormSojin(QWidget* parent = nullptr);
    QLabel* Label2 = nullptr;
};

// A number of at most 6 characters of digits, "-" and "."; caption and
// labels set by the caller.
class FormSuin : public EntryDialog {
    Q_OBJECT
public:
    explicit FormSuin(QWidget* parent = nullptr);
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
};

}  // namespace shared
