#pragma once
// The resize dialog "ﾘｻｲｽﾞ": the new width and height of the whole picture
// (FormType 0) or of the selection (FormType 3), each as a text box and a
// scroll bar kept in step, the aspect ratio of the reference size kept when
// "ｱｽﾍﾟｸﾄ比に準拠" is ticked, and the resampling choice.
#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace paint {

class MqpSaku;

// R(x): the nearest integer, halves to the even neighbour.
std::int32_t SizeRound(double x);
// The largest height of the bar: min(32767, R(H x 16384 / W)).
int SizeHeightLimit(int w, int h);

class MqpSize : public QDialog {
    Q_OBJECT

public:
    // The reference size is read from `canvas` at every computation.
    explicit MqpSize(MqpSaku* canvas, QWidget* parent = nullptr);

    void InitTheForm(std::int16_t formType);
    void GetResults(std::int16_t& fOK, std::int16_t& nValue1, std::int16_t& nValue2, std::int16_t& fResample) const;

    void Value1Bar_Change();
    void Value2Bar_Change();
    void Value1Box_Change();
    void Value2Box_Change();
    void AspectRatioBox_Click();
    void cmdOKCancel_Click(int index);

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Value1Box = nullptr;
    QLineEdit* Value2Box = nullptr;
    std::array<QLabel*, 2> lblCaption{};
    QScrollBar* Value1Bar = nullptr;
    QScrollBar* Value2Bar = nullptr;
    QCheckBox* AspectRatioBox = nullptr;
    QCheckBox* ResampleBox = nullptr;
    std::array<QPushButton*, 2> cmdOKCancel{};

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QSize reference() const;
    // One pair's rules; `first` the width pair.
    void barChange(bool first);
    void boxChange(bool first);
    MqpSaku* canvas_;
    std::int16_t formType_ = 0;
    bool ok_ = false;
    // Per pair: the box is driving the bar / the bar is driving the box.
    std::array<bool, 2> boxDriving_{}, barDriving_{};
    // Set while one pair carries its value over to the other, so the other
    // does not carry a rounded value back.
    bool linking_ = false;
};

// The angle dialog: an angle in hundredths of a degree (shown in degrees with
// two decimals) and one choice, in its rotation form ("box grows", -360 to
// 360 degrees) or its shear form ("horizontal", -45 to 45 degrees).
class AngleDialog : public QDialog {
    Q_OBJECT
public:
    enum Form { Rotation, Shear };
    explicit AngleDialog(Form form, QWidget* parent = nullptr);
    std::int32_t Angle() const;
    void SetAngle(std::int32_t hundredths);
    bool Choice() const;

    QDoubleSpinBox* AngleBox = nullptr;
    QCheckBox* ChoiceBox = nullptr;
    std::array<QPushButton*, 2> cmdOKCancel{};

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace paint
