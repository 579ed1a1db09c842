#pragma once
// The structural layout window "作図" (ForkPlot): the chooser of the saved
// drawings, scale and orientation, placing and removing on the sheet
// preview, the output settings read-out and the start button of the paper
// run (StructDrawState 90) or of the DXF/SXF run (91).
#include "platform/serial_port.h"
#include "platform/ui/option_group.h"
#include "shared/plot/sheet_preview.h"

#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class Canvas;
class CanvasView;
}  // namespace platform

namespace structure {

class ForkPlot : public QWidget {
    Q_OBJECT

public:
    explicit ForkPlot(QWidget* parent = nullptr);
    ~ForkPlot() override;

    // Loads PlotCommandSet and the read-out of Frame2 from the settings.
    void Prset();
    // Sends or hands over "PLOTOUT.GL".
    void Prout();
    // Erases the cross-hair and the following frame when drawn.
    void Croff();

    platform::Canvas& canvas();
    // The chooser's 22 texts (index slot - 1), keeping the choice.
    void SetChooserTexts(const QStringList& texts);
    bool paperMode() const;

    // ---- Controls ----
    QWidget* Picture2 = nullptr;
    platform::OptionGroup Option1;       // 0 図面配置, 1 配置解除
    QComboBox* Combo2 = nullptr;         // drawing chooser
    QGroupBox* Frame1 = nullptr;         // 図面設定
    std::array<QComboBox*, 2> Combo1{};  // 0 orientation, 1 scale
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    QGroupBox* Frame2 = nullptr;  // 出力設定
    std::array<QLabel*, 5> Label1{};
    platform::CanvasView* Picture3 = nullptr;
    platform::SerialPort MSComm1;

    // ---- Event handlers ----
    void Form_Load();
    void Combo1_Click(int index);
    void Combo2_Click();
    void Option1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Picture3_MouseDown(int button, int shift, double x, double y);
    void Picture3_MouseMove(int button, int shift, double x, double y);
    void MSComm1_OnComm(int event);

    // The leave flag: set when the window is closed by 作図終了 (no question).
    bool closeConfirmed = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    shared::plot::SheetCursor cursor();
    void sizeSheet();
};

// The loaded layout window, or nullptr.
ForkPlot* PlotWindow();
// Opens the layout window for state 90 or 91 and scans the drawings.
void OpenLayoutWindow(int state);

// The prompt of the layout step in the main window's prompt line.
void HaichiMsg();
// Rebuilds SheetLayoutTable from the project's saved drawings and redraws the sheet.
void KzOutInit();
// Redraws the sheet preview and the chooser.
void KzSheetDsp();
// The paper run by LayoutStep: 1 place, 2 remove, 3 plot.
void KzPlotRun();
// Steps 1 and 2 of either run (placing the chosen drawing at the click,
// removing the drawings under it); the DXF/SXF run calls them too.
void KzLayoutClick();
// The DXF/SXF run of state 91 (filled in by InstallOutput); an empty entry
// shows that the function is not available yet.
std::function<void()>& KzDxfRunHook();

}  // namespace structure
