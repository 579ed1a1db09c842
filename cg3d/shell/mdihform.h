#pragma once
// The main window of the 3D program: an MDI frame with the project strip at
// the top, the prompt line at the bottom and, while a CG run is open, the
// navigation panel and the 3D view window.
#include <QtWidgets/QMainWindow>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace cg3d {

class Form3d;
class Form3dmenu;

class MDIHForm : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIHForm(QWidget* parent = nullptr);
    ~MDIHForm() override;

    QWidget* Picture2 = nullptr;
    std::array<QLabel*, 1> Label2{};  // the project code
    QLabel* Label5 = nullptr;         // the heights text
    QWidget* Picture1 = nullptr;
    QLineEdit* Msg = nullptr;

    QMenu *Fmenu = nullptr, *Smenu = nullptr, *Tmenu = nullptr, *Hmenu = nullptr;
    QAction *Fmenu1 = nullptr, *A1 = nullptr, *Fmenu3 = nullptr, *AA = nullptr, *Fmenu6 = nullptr,
            *Fmenu9 = nullptr, *Fmenu8 = nullptr, *Fmenu4 = nullptr, *Fmenu5 = nullptr, *Fmenu7 = nullptr,
            *A7 = nullptr, *Fmenu14 = nullptr;
    QAction *Smenu1 = nullptr, *Smenu2 = nullptr;
    QAction *Tmenu1 = nullptr, *Tmenu2 = nullptr, *Tmenu3 = nullptr;
    QAction *Hmenu1 = nullptr, *Hmenu4 = nullptr, *Hmenu2 = nullptr;

    void MDIForm_Load();
    void MDIForm_Resize();
    // The start-up's menu state without a project.
    void SetNoProjectMenus();
    // The scene entries made visible and enabled (CGget, a build).
    void ShowSceneEntries(bool visible);

    void Fmenu1_Click();
    void Fmenu3_Click();
    void CGget();
    void Fmenu7_Click();
    void Fmenu14_Click();
    void Smenu1_Click();
    void Smenu2_Click();  // ﾃｸｽﾁｬ設定
    // ツール: the texture conversion tool in mode 0 (walls, roofs) or 1
    // (fittings); CgState is set for the tool and put back afterwards.
    void TextureTool_Click(int mode);
    void Tmenu3_Click();
    void Hmenu1_Click();
    void Hmenu4_Click();
    void Hmenu2_Click();
    // The message of an imaging error code ("" when unknown).
    static QString DecodeError(int code);

    QMdiArea* MdiArea() const { return mdiArea_; }
    // The view window and the panel of the open run (nullptr when none).
    Form3d* view() const;
    Form3dmenu* panel() const;
    // Opens the view window and the panel as frameless child windows.
    void OpenRunWindows();
    bool Ended() const { return ended_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void savePlacement();
    void closeRunWindows();

    QMdiArea* mdiArea_ = nullptr;
    QMdiSubWindow* viewSub_ = nullptr;
    QMdiSubWindow* panelSub_ = nullptr;
    bool ended_ = false;
    bool inResize_ = false;
};

MDIHForm* MainForm();

// "ＶＩＳＫＡTL　　 Ver 3.91".
QString MainCaption();

}  // namespace cg3d
