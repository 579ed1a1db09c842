#pragma once
// The print and preview window: one picture on the paper of the current
// printer, with the printer's name, the paper's name and size and four
// margins in millimetres (top, left and right typed, bottom computed). The
// picture spans the width between the side margins and keeps its
// proportions. The 3D program gives it a file (FilLOAD2); the paint program
// assigns the picture and prints through its own command.
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace shared {

struct PaperRow {
    QString name;
    float width, height;
};
// Rows 0-12: A5, A4, A3 upright and landscape, A3 extra, A2, B5, B4.
const std::array<PaperRow, 13>& PaperTable();
// The paper's name by the printer's paper code and orientation, else by its
// size in whole millimetres ("その他" when no row fits).
QString PaperName(int paperCode, int orientation, int paperW, int paperH);

// The picture of the preview: drawn fitted to the control's size.
class PreviewPicture : public QWidget {
public:
    explicit PreviewPicture(QWidget* parent) : QWidget(parent) {}
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override;
};

class FormPrint : public QDialog {
    Q_OBJECT
public:
    // Loads the window: sizes it, reads the printer (PsizeSet).
    explicit FormPrint(QWidget* parent = nullptr);
    ~FormPrint() override;

    QWidget* Picture2;
    PreviewPicture* LEAD1;
    QWidget* Picture1;
    QPushButton *Command1, *Command3, *Command4;
    QLabel* Label5;  // the printer's name
    QLabel* Label6;  // the paper's name
    std::array<QLineEdit*, 4> Text1{};  // margins: 0 top, 1 left, 2 right, 3 bottom (read-only)
    std::array<QLineEdit*, 2> Text2{};  // paper width, height

    int16_t PaperW = 0, PaperH = 0, MinMarginX = 0, MinMarginY = 0;
    int16_t MarginL = 0, MarginR = 0, MarginT = 0, MarginB = 0;
    float MmPerTwip = 0;

    // The host's decoder of imaging error numbers (empty: the platform's).
    std::function<QString(int)> decodeError;

    void FilLOAD2(const QString& FilPh);
    void PDdsp();
    void PsizeSet();
    void PCHG();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Text1_Change(int index);
    void Text1_LostFocus(int index);
    // The margin test of a box: value acceptable for Text1(index).
    bool MarginAcceptable(int index, double value) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBox(QLineEdit* box, int value);
    void layoutPaper();
    QString decode(int code) const;
};

}  // namespace shared
