#pragma once
// The main window of the structural program: an MDI frame with the top bar
// (project, drawing name, pitch, module and cursor read-outs), the button
// panel, the area of the drawing window, palettes and layout window, and the
// prompt line. Its menus start and end the six drawing kinds, the output and
// the quantity take-off, and open the chooser and the settings.
#include <QtWidgets/QMainWindow>

#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;

namespace structure {

class MDIKForm : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIKForm(QWidget* parent = nullptr);
    ~MDIKForm() override;

    // ---- Menu states ----
    // A palette or the layout window opens: project, start, take-off, exit and
    // output entries off; the prompt line emptied.
    void ZMset0();
    // It closes: those entries on again; save, abort, edit and view entries off.
    void ZMset1();
    // The start-up's set without a project.
    void SetNoProjectMenus();
    // The top menus on, and with a project in the idle state the start,
    // take-off and output entries (start-up with a project, the chooser's close).
    void SetProjectMenus();
    // The top menus Fmenu..Smenu (the chooser disables them while open).
    void SetTopMenusEnabled(bool enabled);

    void ShowButtonPanel(bool visible);
    bool ButtonPanelShown() const;
    void SetPrompt(const QString& text);
    QString Prompt() const;
    QMdiArea* MdiArea() const { return mdiArea_; }
    // True once the program was ended (exit command or confirmed close).
    bool Ended() const { return ended_; }

    // ---- Controls ----
    QWidget* Picture2 = nullptr;
    std::array<QLabel*, 6> Label2{};  // 0 project, 1 module, 2 X, 3 Y, 4 T, 5 drawing name
    std::array<QLabel*, 9> Label1{};  // captions
    QComboBox* Combo1 = nullptr;      // pitch
    QWidget* Picture3 = nullptr;      // button panel
    QLabel* Image1 = nullptr;
    std::array<QPushButton*, 10> Command1{};  // 1..9
    std::array<QGroupBox*, 4> Frame1{};
    QWidget* Picture1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Msg = nullptr;
    QLabel* Label3 = nullptr;

    QMenu *Fmenu = nullptr, *Emenu = nullptr, *Vmenu = nullptr, *Pmenu = nullptr, *Smenu = nullptr,
          *Hmenu = nullptr;
    QAction *Fmenu1 = nullptr, *Fmenu3 = nullptr, *Fmenu4 = nullptr, *Fmenu5 = nullptr, *Fmenu6 = nullptr,
            *Fmenu7 = nullptr, *Fmenu8 = nullptr, *Fmenu12 = nullptr, *Fmenu13 = nullptr, *Fmenu21 = nullptr,
            *Fmenu14 = nullptr;
    QAction *Emenu1 = nullptr, *Emenu4 = nullptr;
    std::array<QAction*, 9> VmenuN{};  // Vmenu1..Vmenu8
    QAction *Pmenu1 = nullptr, *Pmenu11 = nullptr, *Pmenu2 = nullptr, *Pmenu21 = nullptr;
    QAction *Smenu1 = nullptr, *Smenu2 = nullptr, *Smenu3 = nullptr, *Smenu4 = nullptr;
    QAction *Hmenu1 = nullptr, *Hmenu2 = nullptr;

    // ---- Event handlers ----
    void MDIForm_Load();
    void MDIForm_Resize();
    void Combo1_Click();
    void Command1_Click(int index);
    void Fmenu1_Click();
    void StartKind(int kind);  // Fmenu3..Fmenu8: kinds 1..6
    void Fmenu12_Click();
    void Fmenu13_Click();
    void Fmenu14_Click();
    void Fmenu21_Click();
    void Emenu1_Click();
    void Emenu4_Click();
    void Vmenu_Click(int entry);
    void Pmenu11_Click();
    void Pmenu21_Click();
    void Smenu1_Click();
    void Smenu_Click(int entry);  // 2..4
    void Hmenu1_Click();
    void Hmenu2_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void outputCommand(int state);
    void savePlacement();
    void endProgram();

    QMdiArea* mdiArea_ = nullptr;
    bool ended_ = false;
    bool inResize_ = false;
};

// The running main window; nullptr before the start-up shows it.
MDIKForm* MainForm();

// For the child windows' close: while ExitConfirmed is 0, beeps and asks
// "終了してよろしいですか？"; Yes sets ExitConfirmed to 1.
bool ConfirmClose();

// The caption: "ＴＡＬＶＥＮ 構造   Ver 3.91".
QString MainCaption();

}  // namespace structure
