#pragma once
// The version box: the program's version, the maker and a warning text.
#include <QtWidgets/QDialog>

#include <array>

class QLabel;
class QPushButton;
class QFrame;

namespace shared {

// The program's build version.
inline constexpr int VersionMajor = 3;
inline constexpr int VersionMinor = 91;
// The program's title.
inline constexpr const char* ProgramTitle = "ＴＡＬＶＥＮ";

// "ﾊﾞｰｼﾞｮﾝ 3.91": the major version as a plain number, the minor with two digits.
QString VersionText(int major, int minor);

class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    std::array<QFrame*, 4> Line1{};
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;

    void Form_Load();
    void cmdOK_Click();
};

}  // namespace shared
