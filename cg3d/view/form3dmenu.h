#pragma once
// The navigation panel beside the 3D view: the re-create button "3D表示",
// the speed box, the building/viewpoint option, the turning and sliding pads
// and the forward, stop and back buttons.
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace cg3d {

enum class Motion;
class Form3d;

// The motion value and step of each direction button (Command2..Command18).
struct MotionButton {
    int command;      // the button's number
    const char* caption;
    int state;        // MotionState value
    Motion step;
};
const std::array<MotionButton, 14>& MotionButtons();

class Form3dmenu : public QWidget {
    Q_OBJECT

public:
    explicit Form3dmenu(QWidget* parent = nullptr);
    ~Form3dmenu() override;

    QPushButton* Command1 = nullptr;  // 3D表示
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    std::array<QPushButton*, 19> Command{};  // Command2..Command18 by number

    void Form_Load();
    // A direction button with its motion value and step.
    void Direction_Click(int command);
    // "■", "■", "停止".
    void Stop_Click();
    // "3D表示": keeps the view, shows the settings dialog, rebuilds on 開始.
    void Command1_Click();
    // The build command: progress window, the build, then the motion
    // controls and the scene menus. A second build does not start while one runs.
    void CGSAKU();
    // Shows the hint of a part into the main window's prompt line.
    void Hint(const QString& text);

    // Test hook: the view the buttons drive (default: ViewWindow()).
    std::function<Form3d*()> view;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

Form3dmenu* NavPanel();
void SetNavPanel(Form3dmenu* panel);
// True while a build runs.
bool BuildRunning();

}  // namespace cg3d
