#pragma once
// The main window of the design program: an MDI frame with the read-out strip,
// the start panel, the area for the palettes and the drawing window, and the
// prompt strip. Its menus and start buttons lead into every command.
//
// Other windows use it through MainForm():
//   - palettes and the layout window call ZMset0() in their load and ZMset1()
//     in their unload;
//   - a child window goes into the MDI area with AddChild() and is placed in
//     twips with PlaceChildTwips();
//   - a palette or drawing window asks before it closes with ConfirmClose(),
//     so that the user is asked once across all windows;
//   - the project windows write the read-outs (SetReadout / RefreshProjectReadouts),
//     the project label (RefreshProjectLabel), the start panel
//     (ShowStartPanel) and the project entries (SetProjectEntriesEnabled);
//   - input procedures write their step prompt with SetPrompt().
#include <QtWidgets/QMainWindow>

#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;

namespace design {

class MDIHForm : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIHForm(QWidget* parent = nullptr);
    ~MDIHForm() override;

    // ---- Menu states ----------------------------------------------------------
    // Drawing state: the project, drawing, exit, output and detail entries off,
    // the prompt line cleared.
    void ZMset0();
    // Idle state: project and drawing entries on, save/cancel/edit/view off.
    void ZMset1();

    // ---- Helpers for the other windows --------------------------------------
    void ShowStartPanel(bool visible);  // the start panel Picture3
    bool StartPanelShown() const;
    void SetReadout(int index, const QString& text);  // Label2(index), 0..5
    QString Readout(int index) const;
    // Label2(0) = ProjectCode, Label2(1) = ModuleSize; the X, Y and T
    // read-outs emptied.
    void RefreshProjectReadouts();
    // Label5: "ファイル名：" & ProjectCode, or the first-use hint when no code.
    void RefreshProjectLabel();
    // The prompt line Msg.
    void SetPrompt(const QString& text);
    QString Prompt() const;
    // Fmenu2..Fmenu9, Fmenu11, Pmenu1, Pmenu2 and start buttons 1..23.
    void SetProjectEntriesEnabled(bool enabled);
    // Selects an item of the snap-pitch box (0 "1/1" .. 6 "ﾌﾘｰ") and sets SnapPitch.
    void SetSnapPitchBox(int index);

    // ---- Child windows ----------------------------------------------------------
    QMdiArea* MdiArea() const { return mdiArea_; }
    // Puts a window into the MDI area (a QMdiSubWindow is added as it is).
    QMdiSubWindow* AddChild(QWidget* window);
    // Places a child window (or the sub-window holding it) in the MDI area, twips.
    void PlaceChildTwips(QWidget* child, int left, int top, int width, int height);
    // The frame's outer size in twips (the sizes the child placement is measured from).
    int FrameWidthTw() const;
    int FrameHeightTw() const;
    // The height of a palette beside the plan, twips: the frame's height less
    // the strips above and below, and never less than its controls reach (on
    // a small screen the MDI area then scrolls to the palette's foot).
    int PaletteHeightTw(const QWidget* palette) const;

    // ---- Controls -------------------------------------------------------------
    // Read-out strip
    QWidget* Picture2 = nullptr;
    std::array<QLabel*, 10> Label1{};  // captions "ﾋﾟｯﾁ", "ﾓｼﾞｭｰﾙ", "mm", "X", ...
    std::array<QLabel*, 6> Label2{};   // read-outs: 0 code, 1 module, 2 X, 3 Y, 4 T, 5 floor/face
    QComboBox* Combo1 = nullptr;       // snap pitch
    // Start panel
    QWidget* Picture3 = nullptr;
    QLabel* Image1 = nullptr;  // logo
    QLabel* Label5 = nullptr;  // project label
    std::array<QPushButton*, 24> Command1{};
    std::array<QGroupBox*, 5> Frame1{};
    // Prompt strip
    QWidget* Picture1 = nullptr;
    QLabel* Label4 = nullptr;  // "操作："
    QLineEdit* Msg = nullptr;  // prompt line
    QLabel* Label3 = nullptr;  // maker's name

    // Menus (a submenu is represented by its menu action)
    QMenu* Fmenu = nullptr;
    QMenu* Emenu = nullptr;
    QMenu* Vmenu = nullptr;
    QMenu* Pmenu = nullptr;
    QMenu* Smenu = nullptr;
    QMenu* Hmenu = nullptr;
    QAction *Fmenu1 = nullptr, *Fmenu2 = nullptr, *Fmenu20 = nullptr, *Fmenu21 = nullptr,
            *Fmenu22 = nullptr, *Fmenu23 = nullptr, *Fmenu24 = nullptr, *Fmenu3 = nullptr,
            *Fmenu4 = nullptr, *Fmenu5 = nullptr, *Fmenu6 = nullptr, *Fmenu7 = nullptr,
            *Fmenu8 = nullptr, *Fmenu9 = nullptr, *Fmenu15 = nullptr, *Fmenu16 = nullptr,
            *Fmenu11 = nullptr, *Fmenu111 = nullptr, *Fmenu112 = nullptr, *Fmenu17 = nullptr,
            *Fmenu12 = nullptr, *Fmenu13 = nullptr, *Fmenu14 = nullptr;
    QAction *Emenu1 = nullptr, *Emenu2 = nullptr, *Emenu3 = nullptr, *Emenu4 = nullptr;
    QAction *Vmenu2 = nullptr, *Vmenu3 = nullptr, *Vmenu4 = nullptr, *Vmenu5 = nullptr,
            *Vmenu6 = nullptr, *Vmenu7 = nullptr, *Vmenu8 = nullptr;
    QAction *Pmenu1 = nullptr, *Pmenu11 = nullptr, *Pmenu12 = nullptr, *Pmenu13 = nullptr,
            *Pmenu2 = nullptr, *Pmenu21 = nullptr, *Pmenu22 = nullptr, *Pmenu23 = nullptr;
    QAction *Smenu1 = nullptr, *Smenu2 = nullptr, *Smenu3 = nullptr, *Smenu4 = nullptr;
    QAction *Hmenu1 = nullptr, *Hmenu2 = nullptr, *Hmenu3 = nullptr;

    // ---- Event handlers ---------------------------------------------------------
    void MDIForm_Load();
    void MDIForm_Resize();
    void Combo1_Click();
    void Command1_Click(int index);

    // Project, save and exit commands
    void Fmenu1_Click();
    void Fmenu12_Click();
    void Fmenu13_Click();
    void Fmenu17_Click();
    void Fmenu15_Click();
    void Fmenu16_Click();
    void Fmenu14_Click();
    // Drawing commands
    void Fmenu20_Click();
    void Fmenu21_Click();
    void Fmenu22_Click();
    void Fmenu23_Click();
    void Fmenu24_Click();
    void Fmenu3_Click();
    void Fmenu4_Click();
    void Fmenu5_Click();
    void Fmenu6_Click();
    void Fmenu7_Click();
    void Fmenu8_Click();
    void Fmenu9_Click();
    void Fmenu111_Click();
    void Fmenu112_Click();
    // Edit, view, output, tool and help commands
    void Emenu1_Click();
    void Emenu2_Click();
    void Emenu3_Click();
    void Emenu4_Click();
    void Vmenu2_Click();
    void Vmenu3_Click();
    void Vmenu4_Click();
    void Vmenu5_Click();
    void Vmenu6_Click();
    void Vmenu7_Click();
    void Vmenu8_Click();
    void Pmenu11_Click();
    void Pmenu12_Click();
    void Pmenu13_Click();
    void Pmenu21_Click();
    void Pmenu22_Click();
    void Pmenu23_Click();
    void Smenu1_Click();
    void Smenu2_Click();
    void Smenu3_Click();
    void Smenu4_Click();
    void Hmenu1_Click();
    void Hmenu2_Click();
    void Hmenu3_Click();

    // The intermediate save of the plan (overwrite and the 3D command). False
    // when the save failed: the tables and the drawing are then left as they were.
    bool IntermediateSave();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void placePromptStrip();
    void buildMenus();
    void planModeCommand(int target);
    void outputCommand(int mode);
    void floorStep(int delta);
    void faceStep(int delta);
    void floorOverlay(int delta);
    void editCommand(int subCommand);
    void closeAllChildren(bool* refused);
    void savePlacement();
    void endProgram();

    QMdiArea* mdiArea_ = nullptr;
    bool exiting_ = false;
    bool inResize_ = false;
};

// The running main window; nullptr before start-up shows it and after it closed.
MDIHForm* MainForm();

// Every way back to the idle state ends here: EditMode 99, ZoomScale 1, the
// face read-out cleared and the start panel shown again.
void BackToIdle();

// For palettes and drawing windows closing by their close box: while
// CloseConfirmed is 0, beeps and asks "終了してよろしいですか？"; Yes sets
// CloseConfirmed to 1 and returns true, No returns false (the close is
// cancelled). With CloseConfirmed 1 it asks nothing and returns true.
bool ConfirmClose();

// The unload of a plan palette: the close question once (ConfirmClose; No
// keeps the palette), then no open palette, the palette's menu entry (menu,
// may be null) unchecked and the main window back to its idle menus. Returns
// whether the palette may close.
bool PaletteUnload(QAction* MDIHForm::*menu);

// The load of a plan palette (rooms, fittings, symbols): the main window's
// drawing menus (ZMset0), then the plan entries enabled (作図 submenu, save,
// abort, BMP edit and the view entries) and the palette's own entry checked.
void PaletteLoadMenus(QAction* MDIHForm::*menu);

// Loads an editor palette by name (detail, face editor), borderless at the top
// left of the MDI area, 1590 twips wide with the frame's height less 1590
// twips, and shows it.
void ShowEditorPalette(const QString& name);

}  // namespace design
