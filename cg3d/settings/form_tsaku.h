#pragma once
// The texture conversion tool: a picture file turned into an 8-bit texture
// bitmap of 32 to 256 pixels a side (stretched, never cut), turned by quarter
// turns and saved as an 8-bit BMP. CgState 0 at load gives the walls/roofs
// mode (squares only), any other value the fittings mode (square, wide, tall).
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace cg3d {

// The size (width x height) of item `position` of size list `list` (0
// square, 1 wide, 2 tall); an invalid size for no item.
QSize TextureSizeOf(int list, int position);
// The items of a size list ("32×32" ..., height × width).
QStringList TextureSizeItems(int list);
// The name proposed for saving the texture of a picture: its file name with
// a four-character extension (".jpg") dropped, then ".bmp"; empty when the
// file name has fewer than four characters.
QString ProposedTextureName(const QString& picturePath);

class FormTsaku : public QDialog {
    Q_OBJECT

public:
    explicit FormTsaku(QWidget* parent = nullptr);
    ~FormTsaku() override;

    QWidget* Picture1 = nullptr;
    QComboBox* Combo1 = nullptr;
    std::array<QComboBox*, 3> Combo2{};
    QLabel* Label1 = nullptr;
    QLabel* LEADT = nullptr;  // the preview, as large as the texture
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr;

    int16_t TexHeight = 256, TexWidth = 256;
    QImage texture;  // always Format_Indexed8 with the fixed palette
    QImage source;   // the picture as loaded (null when none)
    int sourceBits = 24;          // bits a pixel its file stores
    QList<QRgb> sourcePalette;    // its file's colour table (8 bits or fewer)

    void Form_Load();
    void Combo1_Click();
    void Combo2_Click(int i);
    void Command1_Click();  // 画像取込
    void Command2_Click();  // BMP保存
    void Command3_Click();  // 終了
    void Command4_Click();  // クリヤ
    void Command5_Click();  // -90゜
    void Command6_Click();  // +90゜

    // Import of a chosen file (steps after the open dialog); false when the
    // load failed (the box was shown).
    bool importPicture(const QString& path);

private:
    void showTexture(bool recentre);
    void turn(int quarters);
};

}  // namespace cg3d
