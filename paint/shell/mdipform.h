#pragma once
// The paint program's main window: an MDI frame whose one kind of child is
// the canvas window MqpSaku (at most one open). It holds the menus, the top
// bar (layer box, layer check boxes, the five status fields), the tool
// palette and the small operations every command uses: the hourglass, the
// busy bracket of long commands, the status line and the menu states.
//
// Later commands reach the canvas through ActiveCanvas() and call its public
// operations; entries whose commands are not built yet say so when chosen.
#include <QtWidgets/QMainWindow>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QRadioButton;

namespace platform {
class OptionGroup;
}

namespace paint {

class MqpSaku;
class ToolPalette;

// Calls into parts of the program built by later work (the palette, the
// files). Each is optional; an empty one does nothing.
struct PaintHooks {
    std::function<void()> PatDsp;                      // redraw the palette's fill sample
    std::function<void(const QString&)> FilLOAD2;      // tests: takes the place of opening the file
    std::function<void(int index)> Option1Click;       // palette handling of a tool button
    std::function<void(bool enable)> MenuItemsEnable;  // palette side of MenuItemsEnable
    std::function<void()> ppmenu;                      // in place of the region pop-up
    std::function<void()> ppmenu8;                     // in place of the view pop-up
};
PaintHooks& Hooks();

// The caption of the main window: "DORSEL　Ver 3.91".
QString MainCaption(int major, int minor);
// The version line of the version box: "ﾊﾞｰｼﾞｮﾝ 3.91".
QString VersionLine(int major, int minor);

// The five status texts for a picture: file name, "1000x707", "24 ﾋﾞｯﾄ",
// "100%", "8484 Kbyt" (the four bitmaps of the paint document in units of
// 1000 bytes, as the shortest decimal text).
std::array<QString, 5> StatusTexts(const QString& caption, int width, int height, int bits, double zoom);

class MDIPForm : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIPForm(QWidget* parent = nullptr);
    ~MDIPForm() override;

    // The window's load: caption, state words, menu states, folders, palette.
    void MDIForm_Load();

    // ---- Operations used by every command ------------------------------------
    void PatDsp();
    static QString DecodeError(int number);
    void MOUSEWAIT();
    void MOUSEDEFAULT();
    // Begins / ends a long command. Use BusyScope rather than the pair, so a
    // failing command cannot leave PaintBusy set.
    void StatusInit();
    void StatusTerm();
    void StatusDsp();
    void MenuItemsEnable(bool enable);
    void FilLOAD2(const QString& path);
    // The pop-ups of a right press on the canvas: the region menu and the
    // "表示(&V)" menu, at the pointer.
    void ppmenu();
    void ppmenu8();

    // The open canvas window (nullptr when none).
    MqpSaku* ActiveCanvas() const;

    // ---- Canvas life (new canvas, open) ---------------------------------------
    // Loads a canvas window into the MDI area, not yet shown.
    MqpSaku* LoadCanvas();
    // Shows a loaded canvas, maximised.
    void ShowCanvas(MqpSaku* canvas);
    // Closes the canvas with its own checks (busy, unsaved changes); false
    // when it stays open. `ask` false closes without the question (a
    // half-made canvas).
    bool UnloadCanvas(MqpSaku* canvas, bool ask = true);
    // Completes a canvas whose layers hold their bitmaps: scroll bars,
    // redisplay, status line, tool 範囲選択, normal pointer.
    void OpenFinish();

    // What the canvas window changes on the main window.
    void CanvasLoaded();    // its load handler's part
    void CanvasUnloaded();  // its unload handler's part
    void SetUndoEnabled(bool enabled);
    void ClearStatus();
    // Ticks 通常表示 / 全体表示 by the size mode (0 normal, 3 fit, else neither).
    void CheckViewMenu(int sizeMode);

    // ---- Commands -------------------------------------------------------------
    void FileNew_Click();
    // The canvas files (paint/files).
    void FileOpen_Click();
    void FileSave_Click();
    void FillSave2_Click();
    void FileAdd1_Click();
    // The drawing import (paint/import): 0 DXF, 1 JW-CAD into the building layer.
    void FileAdd2_Click(int index);
    // Opens a file as a new canvas: a paint document (four pages) into its
    // layers, any other picture's page into the building layer.
    void OpenPicture(const QString& path, int page);
    bool FileClose_Click();
    void FileExit_Click();
    void Hmenu01_Click();
    void FileAbout_Click();
    void ResDat_Click();
    void ViewRST_Click();
    void ViewNormal_Click();
    void ViewFit_Click();
    void Combo4_Click();
    void Check1_Click(int index);
    void Option1_Click(int index);

    // ---- Selection, clearing and edit commands (selection_commands.cpp) -------
    void LDmenu111_Click(int index);  // 描画面の前面に貼付 / 描画面の背面に貼付
    void LDmenu12_Click();            // キャンセル
    void LDmenu13_Click();            // 範囲のコピー
    void LDmenu14_Click();            // 範囲内の消去
    void LDmenu221_Click(int index);  // 範囲の回転
    void LDmenu23_Click();            // 範囲の傾き
    void LDmenu31_Click();            // 範囲の作業面クリア

    // ---- The image menu's transforms (image_commands.cpp) ----------------------
    void ImageFlip_Click();
    void ImageReverse_Click();
    void RotateCase_Click(int index);  // 0..2 a quarter, half, three quarters; 3 角度指定
    void ImageShear_Click();
    void ImageResize_Click();
    void EditCopy_Click();
    void EditPaste_Click();
    void CanRgn_Click();
    void ClsABL_Click();   // 黒以外の全消去
    void ClsAAL_Click();   // 描画面の全消去
    void ClsHan1_Click();  // 黒以外の範囲消去
    void ClsHan2_Click();  // 範囲内の全消去
    // The opening of 編集(&E): 貼り付け only with a picture on the clipboard.
    void MainEdit_Click();
    // The opening of ｲﾒｰｼﾞ(&I): ｴｯｼﾞの強調 only on a layer of more than 8 bits.
    void MainImage_Click();
    // ---- The colour menu and the image effects (colour_commands.cpp) -----------
    void ColorResolution_Click();
    void ColorInvert_Click();
    void ColorBrightness_Click(int index);  // 0 明るさ, 1 ｺﾝﾄﾗｽﾄ, 2 色相, other 彩度
    void ColorHistoEq_Click();
    void ColorStretchIntensity_Click();
    void ColorGamma_Click();
    void CountUniqueColors_Click();
    void Effects_Click(int index);  // 1 ﾓｻﾞｲｸ, 3 ｼｬｰﾌﾟﾈｽ, 4 ﾉｲｽﾞ, other ｴﾝﾎﾞｽ
    void EffectsEdgeEnhance_Click();
    // 印刷(&P): the composite of the three layers in the print window.
    void FilePrint_Click();
    // The region pop-up's items shown for a tool.
    void SetRegionMenuItems(int tool);
    // Back to the tool 範囲選択.
    void SelectRegionTool();

    // Closing: refused while PaintBusy; the canvas is closed with its checks.
    bool MDIForm_QueryUnload();
    void MDIForm_Unload();
    bool unloaded() const { return unloaded_; }

    // ---- Controls -------------------------------------------------------------
    QMdiArea* MdiArea = nullptr;
    QWidget* Picture4 = nullptr;  // top bar
    QLabel* Label5 = nullptr;
    QComboBox* Combo4 = nullptr;
    std::array<QCheckBox*, 3> Check1{};
    QLabel* StatFileName = nullptr;
    QLabel* StatWidthHeight = nullptr;
    QLabel* StatBPP = nullptr;
    QLabel* StatZoom = nullptr;
    QLabel* StatSize = nullptr;
    QWidget* Picture1 = nullptr;  // tool palette (the ToolPalette below)
    ToolPalette* Palette = nullptr;
    std::array<QRadioButton*, 8> Option1{};
    platform::OptionGroup* Option1Group = nullptr;
    std::array<QLabel*, 7> Picture2{};  // hatching samples

    // Menus (a menu's enabled state is that of its menuAction()).
    QMenu* MainFile = nullptr;
    QMenu* MainEdit = nullptr;
    QMenu* MainView = nullptr;
    QMenu* MainImage = nullptr;
    QMenu* MainColor = nullptr;
    QMenu* MainHelp = nullptr;
    QAction* FileNew = nullptr;
    QAction* FileOpen = nullptr;
    QAction* FileClose = nullptr;
    QMenu* FileSV = nullptr;
    QAction* FileSave = nullptr;
    QAction* FillSave2 = nullptr;
    QMenu* FileAdd = nullptr;
    QAction* FileAdd1 = nullptr;
    std::array<QAction*, 2> FileAdd2{};
    QAction* FilePrint = nullptr;
    QAction* FileExit = nullptr;
    QAction* ResDat = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* CanRgn = nullptr;
    QAction* ClsABL = nullptr;
    QAction* ClsAAL = nullptr;
    QAction* ClsHan1 = nullptr;
    QAction* ClsHan2 = nullptr;
    QAction* ViewRST = nullptr;
    QAction* ImageFlip = nullptr;
    QAction* ImageReverse = nullptr;
    std::array<QAction*, 4> RotateCase{};
    QAction* ImageShear = nullptr;
    QAction* ImageResize = nullptr;
    QAction* ViewNormal = nullptr;
    QAction* ViewFit = nullptr;
    std::array<QAction*, 4> ColorBrightness{};
    QAction* Hmenu01 = nullptr;
    QAction* FileAbout = nullptr;
    QMenu* LDmenu = nullptr;  // region pop-up, never in the menu bar
    QMenu* LDmenu11 = nullptr;  // 貼付位置の決定
    std::array<QAction*, 2> LDmenu111{};
    QAction* LDmenu12 = nullptr;
    QAction* LDmenu13 = nullptr;
    QAction* LDmenu14 = nullptr;
    QAction* LDA1 = nullptr;
    QMenu* LDmenu22 = nullptr;  // 範囲の回転
    std::array<QAction*, 4> LDmenu221{};
    QAction* LDmenu23 = nullptr;
    QAction* LDA2 = nullptr;
    QAction* LDmenu31 = nullptr;
    QAction* ImageEdge = nullptr;  // ｴｯｼﾞの強調(&G)
    std::array<QAction*, 4> ImageEffects{};  // ﾓｻﾞｲｸ, ｼｬｰﾌﾟﾈｽ, ﾉｲｽﾞ, ｴﾝﾎﾞｽ
    QAction* ColorResolution = nullptr;
    QAction* ColorInvert = nullptr;
    QAction* ColorHistoEq = nullptr;
    QAction* ColorStretchIntensity = nullptr;
    QAction* ColorGamma = nullptr;
    QAction* CountUniqueColors = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildTopBar();
    void buildPalette();
    void buildEditMenu();
    void buildRegionMenu();
    // The commands that end the selection with an erase of the current layer.
    void eraseRegion(bool keepBlack);
    bool unloaded_ = false;
};

// The main window while it exists (nullptr before and after).
MDIPForm* MainForm();

// Lets pending window events run once, repaints included, but delivers no
// user input, so no command starts inside another.
void PumpPaintEvents();

// Clears the palette's tool buttons (none selected) and sets PaintTool to 0.
void ToolClear();

// The busy bracket of a long command: StatusInit on entry, StatusTerm on
// every way out, a failure included. A failure inside StatusInit itself
// leaves PaintBusy clear.
class BusyScope {
public:
    explicit BusyScope(MDIPForm& form);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    MDIPForm& form_;
};

}  // namespace paint
