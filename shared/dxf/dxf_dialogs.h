#pragma once
// The two small dialogs of every DXF/SXF conversion (the design program's
// standard drawings, plan detail and section detail, the structural sheet):
// the output format and SXF line width (FormSXFst), and the confirmation of
// the output file (FormSXsave). They answer through three values of the
// running program.
#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>

#include "platform/ui/option_group.h"
#include "platform/ui/path_label.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shared::dxf {

// 0 cancelled, 1 DXF, 2 SXF for a black background, 3 SXF for a white one.
inline int16_t DxfOutFormat = 0;
// SXF line width code 1..9 ("0.13" .. "2.0" mm); kept when DXF is chosen, 0 on cancel.
inline int16_t SxfLineWidth = 0;
// The proposed output path before FormSXsave; afterwards the path to write,
// empty when the user cancelled.
inline QString DxfOutPath;

class FormSXFst : public QDialog {
    Q_OBJECT

public:
    explicit FormSXFst(QWidget* parent = nullptr);
    platform::OptionGroup Option1;
    std::array<class QRadioButton*, 3> OptionButtons{};
    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;  // 開始
    QPushButton* Command2 = nullptr;  // 中止

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void reject() override;  // closing by other means counts as 中止
};

class FormSXsave : public QDialog {
    Q_OBJECT

public:
    explicit FormSXsave(QWidget* parent = nullptr);
    QLabel* Label2 = nullptr;
    // The path, in a box: a path longer than the box loses its middle, so
    // that the file name shows whole. A click in it browses.
    platform::PathLabel* Text1 = nullptr;
    QPushButton* Command1 = nullptr;  // 参照
    QLabel* Label1 = nullptr;
    QPushButton* Command2 = nullptr;  // 保存する
    QPushButton* Command3 = nullptr;  // 中止する

    void Form_Load();
    void Command1_Click();
    void Text1_Click();
    void Command2_Click();
    void Command3_Click();
    void reject() override;  // closing by other means counts as 中止する

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The save dialog for DxfOutPath: DXF or SXF filter by DxfOutFormat; the
// extension is appended when the chosen name lacks it; a cancel changes nothing.
void SxBrowse(FormSXsave* form = nullptr);
// The format's caption ("ＤＸＦ形式" ...), "" outside 1..3.
QString DxfFormatText(int format);
// The code of an SXF line width text ("0.13" -> 1 .. "2.0" -> 9), 0 for another text.
int16_t SxfWidthCode(const QString& text);
// The proposed path: the folder, a separator unless it ends in one (or ":"), the name.
QString DxfProposedPath(const QString& folder, const QString& fileName);

// The callers' two questions: the format (DxfOutFormat, < 1 cancelled) and the
// path (DxfOutPath, empty when cancelled).
// Both dialogs are owned by `parent` (the program's main window).
int16_t AskDxfFormat(QWidget* parent);
QString AskDxfSavePath(const QString& proposed, QWidget* parent);

// The question after the file is written, "保存したファイルを開きますか？";
// Yes opens the file with the program the desktop has for it, and says so
// when no program could be found to open it.
void OfferToOpen(const QString& path);

}  // namespace shared::dxf
