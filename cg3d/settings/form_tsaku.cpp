/*
 * Turns a picture into a small 8-bit texture, previews it pixel for pixel and saves it as a BMP.
 * Two images carry the state: source is the picture as loaded, texture is the result on show and
 * the one saved. An import or a change of size rebuilds texture from source, while quarter turns
 * act on texture alone. The combo boxes address the size tables by position, so the order of the
 * tables, of the list items and of the three lists has to agree.
 */
#include "cg3d/settings/form_tsaku.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "cg3d/shell/state.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/picture_files.h"
#include "platform/imaging/texture_bitmap.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/file_dialog.h"
#include "shared/routines.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace cg3d {

namespace im = platform::imaging;

namespace {

// Height x width of each item, as the lists show them.
constexpr int kSquare[][2] = {{32, 32}, {64, 64}, {128, 128}, {256, 256}};
// Each wide entry has its tall twin at the same position in kTall, with height and width
// exchanged. Form_Load selects entries by number, so adding or moving a size means checking the
// positions there.
constexpr int kWide[][2] = {{32, 64}, {32, 128}, {32, 256}, {64, 128}, {64, 256}, {128, 256}};
constexpr int kTall[][2] = {{64, 32}, {128, 32}, {256, 32}, {128, 64}, {256, 64}, {256, 128}};

// N is deduced from the table, so the range check follows its length. The tables hold height first
// and QSize takes width first, hence the crossed indices: kWide position 0 is {32, 64} and gives
// QSize(64, 32). A position out of range, such as the -1 of a combo box without a selection, gives
// a default QSize, which is not valid.
template <size_t N>
QSize Pick(const int (&t)[N][2], int p) {
    if (p < 0 || p >= int(N)) return {};
    return QSize(t[p][1], t[p][0]);
}

// Filled at 32 bits and then reduced, so that a blank texture has the same 8-bit form as one made
// from a picture.
QImage WhiteTexture(int w, int h) {
    QImage white(w, h, QImage::Format_RGB32);
    white.fill(im::White);
    return im::ReduceTo8Bit(white);
}

// The picture as the texture of size `size`: stretched when its size
// differs; reduced to 8 bits with the fixed palette only when its file does
// not store it at 8 bits, else with its own palette (so a picture of the
// texture's size and 8 bits is copied unchanged).
QImage TextureFrom(const QImage& picture, int bits, const QList<QRgb>& palette, const QSize& size) {
    return im::TextureFromPicture(picture, bits, palette, size);
}

// The texture itself stretched: it keeps its palette.
QImage TextureStretched(const QImage& texture, const QSize& size) {
    // Only an indexed image has a colour table to hand on. Any other format is stretched first and
    // reduced to 8 bits afterwards.
    if (texture.format() != QImage::Format_Indexed8) return im::ReduceTo8Bit(im::StretchNearest(texture, size));
    return im::TextureFromPicture(texture, 8, texture.colorTable(), size);
}

}  // namespace

// The list number is the index in Combo1 and in Combo2 alike. The invalid size is also what ends
// the loop in TextureSizeItems, so a valid fallback here would make that loop endless.
QSize TextureSizeOf(int list, int position) {
    switch (list) {
    case 0: return Pick(kSquare, position);
    case 1: return Pick(kWide, position);
    case 2: return Pick(kTall, position);
    default: return {};
    }
}

QStringList TextureSizeItems(int list) {
    QStringList items;
    // The first invalid size ends the list, so no count is kept; an unknown list ends at p = 0
    // without items. Height is printed first: wide position 0 reads 32×64 although its QSize is
    // (64, 32).
    for (int p = 0;; ++p) {
        const QSize s = TextureSizeOf(list, p);
        if (!s.isValid()) break;
        items << QStringLiteral("%1×%2").arg(s.height()).arg(s.width());
    }
    return items;
}

// Only the fourth character from the end is tested: "wall.jpg" becomes "wall.bmp", but
// "photo.jpeg" has a j there and becomes "photo.jpeg.bmp". The length test has to come first,
// since the index would be negative for a shorter name.
QString ProposedTextureName(const QString& picturePath) {
    QString name = shared::PathFname(picturePath);
    if (name.size() < 4) return {};
    if (name[name.size() - 4] == QLatin1Char('.')) name.chop(4);
    return name + QStringLiteral(".bmp");
}

// The combo boxes are connected by activated, which Qt sends only for a choice by the user. The
// setCurrentIndex calls in Form_Load therefore do not run the click handlers.
FormTsaku::FormTsaku(QWidget* parent) : QDialog(parent) {
    using platform::PlaceTwips;
    setFixedSize(platform::Px(5370), platform::Px(3885));
    Picture1 = new QWidget(this);
    Picture1->setAutoFillBackground(true);
    PlaceTwips(Picture1, 3915, 0, 1455, 3885);
    Combo1 = new QComboBox(Picture1);
    Combo1->addItems({QStringLiteral("正方形"), QStringLiteral("横長"), QStringLiteral("縦長")});
    PlaceTwips(Combo1, 120, 120, 1215, 315);
    Label1 = new QLabel(QStringLiteral("ｻｲｽﾞ（縦×横）"), Picture1);
    PlaceTwips(Label1, 120, 480, 1125, 210);
    // The three size lists lie on the same spot, one for each shape in Combo1 and in the same
    // order; only one is visible at a time.
    for (int i = 0; i < 3; ++i) {
        Combo2[i] = new QComboBox(Picture1);
        Combo2[i]->addItems(TextureSizeItems(i));
        PlaceTwips(Combo2[i], 120, 720, 1230, 315);
        connect(Combo2[i], &QComboBox::activated, this, [this, i] { Combo2_Click(i); });
    }
    const auto button = [&](const char* text, int left, int top, int width) {
        auto* b = new QPushButton(QString::fromUtf8(text), Picture1);
        PlaceTwips(b, left, top, width, 375);
        return b;
    };
    Command1 = button("画像取込", 120, 1200, 1095);
    Command5 = button("-90゜", 120, 1680, 600);
    Command6 = button("+90゜", 750, 1680, 600);
    Command2 = button("BMP保存", 120, 2160, 1095);
    Command4 = button("クリヤ", 240, 2640, 855);
    Command3 = button("終了", 120, 3240, 1095);
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    LEADT = new QLabel(this);
    LEADT->setObjectName(QStringLiteral("LEADT"));
    // Needs the combo boxes and LEADT in place, because it selects sizes and fills the preview.
    Form_Load();
}

FormTsaku::~FormTsaku() = default;

void FormTsaku::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2 - platform::Px(400));
    }
    // The mode is read once, here, and not kept. With Combo1 hidden the shape cannot be changed,
    // so the square list stays the only one in reach.
    const bool walls = CgState == 0;
    setWindowTitle(walls ? QStringLiteral("壁・屋根・ポーチ等のテクスチャ変換") : QStringLiteral("建具用のテクスチャ変換"));
    Combo1->setVisible(!walls);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, QColor(222, 222, 222));
    Picture1->setPalette(pal);
    Combo1->setCurrentIndex(0);
    // Positions 3, 5 and 5 are the last entries: 256×256, 128×256 and 256×128. The first agrees
    // with the 256 given to TexHeight and TexWidth below, so list, size and blank texture start in
    // step.
    Combo2[0]->setCurrentIndex(3);
    Combo2[1]->setCurrentIndex(5);
    Combo2[2]->setCurrentIndex(5);
    for (int i = 0; i < 3; ++i) Combo2[i]->setVisible(i == 0);
    TexHeight = TexWidth = 256;
    texture = WhiteTexture(256, 256);
    source = QImage();
    showTexture(false);
    LEADT->move(0, 0);
}

// The label takes the texture's own size, so nothing is scaled on screen. Recentring puts its
// middle 1920 twips from the left and the top: at 15 twips a pixel that is 128, and a texture 64
// wide and 32 high lands at (96, 112). Import and clearing keep the size and so leave the position
// alone.
void FormTsaku::showTexture(bool recentre) {
    LEADT->setPixmap(QPixmap::fromImage(texture));
    LEADT->resize(texture.size());
    if (recentre)
        LEADT->move(platform::Px(1920) - texture.width() / 2, platform::Px(1920) - texture.height() / 2);
}

void FormTsaku::Combo1_Click() {
    const int i = Combo1->currentIndex();
    if (i < 0 || i > 2) return;
    for (int k = 0; k < 3; ++k) Combo2[k]->setVisible(k == i);
    // The list just shown keeps the item it stood on, and no signal is sent for that item, so its
    // size is applied by calling the handler directly.
    Combo2_Click(i);
}

void FormTsaku::Combo2_Click(int i) {
    const QSize size = TextureSizeOf(i, Combo2[size_t(i)]->currentIndex());
    if (!size.isValid()) return;
    // These two hold the size last taken from a list, and a quarter turn leaves them alone.
    // Choosing the same item again therefore does nothing and keeps the turns made so far.
    if (size.height() == TexHeight && size.width() == TexWidth) return;
    TexHeight = int16_t(size.height());
    TexWidth = int16_t(size.width());
    // Always rebuilt from the picture as loaded (earlier turns are undone).
    texture = source.isNull() ? TextureStretched(texture, size) : TextureFrom(source, sourceBits, sourcePalette, size);
    showTexture(true);
}

// Path and folder are stored before the load, so the next open dialog and the proposed save name
// follow them even when the load fails. An empty path is stored too, but ends the import at once.
// source and texture change only after a good load, so a failure keeps the texture on show.
bool FormTsaku::importPicture(const QString& path) {
    TexturePicturePath = path;
    if (path.isEmpty()) return false;
    TexturePictureFolder = base::DirPart(path);
    QImage loaded;
    const int code = im::LoadPicture(path, 1, loaded);
    if (code != 0 || loaded.isNull()) {
        // A load can report no error and still give no image; that case is shown as BadFormat.
        const int n = code != 0 ? code : im::err::BadFormat;
        platform::MsgBox(QStringLiteral("ｴﾗｰ: '") + QString::number(n) + QStringLiteral("' - ") + im::DecodeError(n) +
                             QStringLiteral("."),
                         platform::MsgButtons::OK, platform::MsgIcon::None, 1, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
        return false;
    }
    // A picture cut short was opened with what it holds: the user is told.
    if (im::PictureCutShort(path))
        platform::MsgBox(im::CutPictureMessage(path), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                         QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    source = loaded;
    // When the stored form cannot be read, the picture counts as 24 bits without a palette, so it
    // is reduced to the fixed palette.
    if (im::StoredPictureForm(path, sourceBits, sourcePalette) != 0) sourceBits = 24, sourcePalette.clear();
    // The texture size now in force, quarter turns included.
    texture = TextureFrom(source, sourceBits, sourcePalette, texture.size());
    showTexture(false);
    return true;
}

void FormTsaku::Command1_Click() {
    platform::FileRequest request;
    request.title = QStringLiteral("背景画像選択");
    request.folder = TexturePictureFolder;
    request.filter = QStringLiteral(
        "BMP & JPEG(*.bmp;*.jpg;*.jff;*.jtf)|*.bmp;*.jpg;*.jff;*.jtf|Windows Metafile(*.wmf)|*.wmf|"
        "GEM Image(*.img)|*.img|Photo CD(*.pcd)|*.pcd|");
    const platform::FileChoice choice = platform::OpenPictureFile(this, request);
    if (choice.cancelled) return;
    importPicture(choice.path);
}

// Turns the texture and leaves source as it is. With the centre at (128, 128), a texture 64 wide
// and 32 high at (96, 112) becomes 32 by 64 at (112, 96), the place showTexture would also work
// out.
void FormTsaku::turn(int quarters) {
    // The preview exchanges its width and height and its top and left, which
    // keeps it centred in the square preview area.
    const QPoint at = LEADT->pos();
    texture = im::QuarterTurn(texture, quarters);
    // Brings the image back to 8 bits if the turn gave another format, so that Command2_Click
    // always has an indexed texture to write.
    if (texture.format() != QImage::Format_Indexed8) texture = im::ReduceTo8Bit(texture);
    LEADT->setPixmap(QPixmap::fromImage(texture));
    LEADT->resize(texture.size());
    LEADT->move(at.y(), at.x());
}

void FormTsaku::Command5_Click() { turn(-1); }
void FormTsaku::Command6_Click() { turn(1); }

// Keeps the present size, turns included, but forgets the picture, so later size changes stretch
// the white texture. TexturePicturePath stays, and with it the proposed save name.
void FormTsaku::Command4_Click() {
    texture = WhiteTexture(texture.width(), texture.height());
    source = QImage();
    showTexture(false);
}

// Does nothing until a picture path with a usable file name is known, since the name to save under
// is proposed from it.
void FormTsaku::Command2_Click() {
    const QString proposal = ProposedTextureName(TexturePicturePath);
    if (proposal.isEmpty()) return;
    platform::FileRequest request;
    request.title = QStringLiteral("ﾌｧｲﾙの保存");
    request.folder = TextureSaveFolder;
    request.preset = proposal;
    request.filter = QStringLiteral("Windows BMP  (*.bmp)|*.bmp");
    const platform::FileChoice choice = platform::SavePictureFile(this, request);
    if (choice.cancelled || choice.path.isEmpty()) return;
    // Remembered before the write, so the next save starts in this folder even if this one fails.
    TextureSaveFolder = base::DirPart(choice.path);
    try {
        im::WriteBmp8(choice.path, texture);
    } catch (const base::RunError&) {
        // Whatever the RunError held, the user sees the one code WriteError. The texture is
        // unchanged and the dialog stays open for another try.
        const int code = im::err::WriteError;
        platform::MsgBox(QStringLiteral("ｴﾗｰ '") + QString::number(code) + QStringLiteral(", ") + im::DecodeError(code) +
                             QStringLiteral("' が発生しました。"),
                         platform::MsgButtons::OK, platform::MsgIcon::None, 1, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの保存"));
    }
}

void FormTsaku::Command3_Click() { accept(); }

}  // namespace cg3d
