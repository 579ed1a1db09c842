#pragma once
// FormDXF "3DDXF選択": picks a 3-D DXF model, shows it in seven views, sizes
// it and confirms it with one of four turns. The confirmation writes the
// previews "DUM.BMP".."DUM5.BMP" and "DXFInfo.tmp" into the program folder
// and sets DxfPanelFile, DxfPanelParams and picked point 1.
#include "design/cgpanels/dxf_views.h"

#include <QtWidgets/QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class CanvasView;
}

namespace design {

class FormDXF : public QDialog {
    Q_OBJECT

public:
    explicit FormDXF(QWidget* parent = nullptr);

    QLabel* Label7 = nullptr;                       // the model's path
    platform::CanvasView* Picture2 = nullptr;       // large plan
    std::array<platform::CanvasView*, 4> Picture1{};  // turned plans
    platform::CanvasView* Picture3 = nullptr;       // "正面"
    platform::CanvasView* Picture4 = nullptr;       // "側面"
    std::array<QPushButton*, 4> Command3{};         // "0度" .. "270度"
    QPushButton* Command1 = nullptr;                // "DXF選択"
    QPushButton* Command2 = nullptr;                // "中  止"
    QLabel* Label1 = nullptr;                       // face count
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr;  // ranges
    std::array<QLineEdit*, 3> Text1{};              // import size X, Y, H

    void Form_Load();
    void Command1_Click();  // DXFFIL
    void Command2_Click();
    // Rotation choice; false when the dialog stays open.
    bool Command3_Click(int index);
    void Text1_LostFocus(int index);
    // Reads a model (the file choice without its dialog).
    void DxfLoad(const QString& path);

    // Model state.
    QString DxfFile, DxfFolder;
    int DxfReadState = 0;  // 0 idle, 1 reading, 2 stop requested
    int32_t DxfFaceCount = 0;
    float DxfXMin = 0, DxfXMax = 0, DxfYMin = 0, DxfYMax = 0, DxfHMin = 0, DxfHMax = 0;
    std::array<float, 3> DxfSize{}, ImportSize{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    bool poll();
    void showRanges(int32_t count, const shared::dxf3d::Range& x, const shared::dxf3d::Range& y,
                    const shared::dxf3d::Range& h);
    void showSizes();
    DxfViews views_;
    int lines_ = 0;
};

// Loads the dialog and shows it modally.
void OpenDxfDialog();

}  // namespace design
