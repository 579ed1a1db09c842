#pragma once
// The layout window "作図": a preview of one sheet on which the drawings of the
// current output family are placed and removed, the lists of scale,
// orientation and plan type, the output settings read-out and the start
// button. It places nothing itself: sheet clicks and the start button go to
// the run of EditMode (CallOutputRun).
#include <QtWidgets/QWidget>

#include <array>

#include "platform/serial_port.h"
#include "platform/ui/option_group.h"
#include "shared/plot/sheet_preview.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class Canvas;
class CanvasView;
}  // namespace platform

namespace design {

class FormPlot : public QWidget {
    Q_OBJECT

public:
    explicit FormPlot(QWidget* parent = nullptr);
    ~FormPlot() override;

    // Makes the drawing chosen in Combo2 the one to place.
    void MENUX();
    // Sends or hands over "PLOTOUT.GL" (the plot sender).
    void Prout();
    // Erases the cross-hair and the following frame when drawn.
    void Croff();
    // Loads PlotCommandSet and the read-out of Frame2 from the settings.
    void Prset();

    platform::Canvas& canvas();
    // Texts of the chooser's 18 items (index slot - 1), keeping the choice.
    void SetChooserTexts(const QStringList& texts);

    // ---- Controls ----
    QWidget* Picture2 = nullptr;
    platform::OptionGroup Option1;
    std::array<QComboBox*, 2> Combo1{};  // 0 orientation, 1 scale
    QComboBox* Combo2 = nullptr;         // drawing chooser
    std::array<QComboBox*, 2> Combo3{};  // 0 wall style, 1 roof
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    std::array<QLabel*, 5> Label1{};
    platform::CanvasView* Picture3 = nullptr;
    platform::SerialPort MSComm1;  // the plotter's serial port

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

    // Set when the window is closed by 作図終了 (no question on close).
    bool closeConfirmed = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    shared::plot::SheetCursor cursor();
    void sizePreview();
};

// The loaded layout window, or nullptr.
FormPlot* PlotWindow();

// The prompt of the layout step in the main window's prompt line.
void HaichiMsg();

}  // namespace design
