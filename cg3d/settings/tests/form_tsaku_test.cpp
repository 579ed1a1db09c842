#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include "base/testing/test_support.h"
#include "cg3d/settings/form_tsaku.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/mdihform.h"
#include "cg3d/shell/state.h"
#include "platform/imaging/picture_files.h"
#include "platform/imaging/texture_bitmap.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/file_dialog.h"

using namespace cg3d;
using testing_support::TempProgramFolder;

namespace {

QImage Gradient(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x ^ y) & 0xFF));
    return img;
}

bool AllWhite(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != 0xFFFFFFFFu) return false;
    return true;
}

struct ToolFixture : ::testing::Test {
    TempProgramFolder pf;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    void SetUp() override {
        ResetProgramState();
        CgState = 1;
    }
    void TearDown() override { ResetProgramState(); }
    QString picture(const char* name, const QImage& img, const char* format = "BMP") {
        const QString path = pf.file(QString::fromUtf8(name));
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    void chooseShape(FormTsaku& t, int shape) {
        t.Combo1->setCurrentIndex(shape);
        t.Combo1_Click();
    }
    void chooseSize(FormTsaku& t, int list, int position) {
        t.Combo2[size_t(list)]->setCurrentIndex(position);
        t.Combo2_Click(list);
    }
};

}  // namespace

TEST(TextureToolNames, ProposedSaveNames) {
    struct Case {
        const char* path;
        const char* name;
    };
    for (const Case& c : {Case{"/p/wall.jpg", "wall.bmp"}, Case{"/p/wall.jpeg", "wall.jpeg.bmp"},
                          Case{"/p/abcd", "abcd.bmp"}, Case{"/p/abc", ""}, Case{"", ""},
                          Case{"C:\\pics\\roof.bmp", "roof.bmp"}})
        EXPECT_EQ(ProposedTextureName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    EXPECT_EQ(TextureSizeItems(1).value(5), QStringLiteral("128×256"));
    EXPECT_EQ(TextureSizeOf(1, 5), QSize(256, 128));
    EXPECT_EQ(TextureSizeOf(2, 0), QSize(32, 64));
    EXPECT_FALSE(TextureSizeOf(0, 4).isValid());
}

TEST_F(ToolFixture, ModesAndShapes) {
    CgState = 0;
    {
        FormTsaku t;
        EXPECT_EQ(t.windowTitle(), QStringLiteral("壁・屋根・ポーチ等のテクスチャ変換"));
        EXPECT_TRUE(t.Combo1->isHidden());
        EXPECT_EQ(t.Combo2[0]->count(), 4);
        EXPECT_EQ(t.Combo2[0]->currentText(), QStringLiteral("256×256"));
        EXPECT_EQ(t.texture.size(), QSize(256, 256));
        EXPECT_EQ(t.texture.format(), QImage::Format_Indexed8);
        EXPECT_TRUE(AllWhite(t.texture));
    }
    CgState = 1;
    FormTsaku t;
    EXPECT_EQ(t.windowTitle(), QStringLiteral("建具用のテクスチャ変換"));
    EXPECT_FALSE(t.Combo1->isHidden());
    chooseShape(t, 1);
    EXPECT_EQ(t.TexWidth, 256);
    EXPECT_EQ(t.TexHeight, 128);
    EXPECT_EQ(t.texture.size(), QSize(256, 128));
    EXPECT_FALSE(t.Combo2[1]->isHidden());
    EXPECT_TRUE(t.Combo2[0]->isHidden());
    // The size already in force changes nothing, not even the preview's place.
    t.LEADT->move(5, 7);
    chooseSize(t, 1, 5);
    EXPECT_EQ(t.LEADT->pos(), QPoint(5, 7));
    chooseSize(t, 1, 0);  // 32 x 64: centred on the preview area's centre
    EXPECT_EQ(t.texture.size(), QSize(64, 32));
    EXPECT_EQ(t.LEADT->geometry(), QRect(128 - 32, 128 - 16, 64, 32));
}

TEST_F(ToolFixture, ImportStretchesReducesAndTurnsBack) {
    FormTsaku t;
    const QString photo = picture("photo.jpg", Gradient(640, 480), "JPEG");
    ASSERT_TRUE(t.importPicture(photo));
    EXPECT_EQ(TexturePicturePath, photo);
    EXPECT_EQ(TexturePictureFolder, pf.path().chopped(1));
    // A JPEG under the other names the open dialog offers is read by its content.
    FormTsaku other;
    EXPECT_TRUE(other.importPicture(picture("photo.jff", Gradient(64, 48), "JPEG")));
    EXPECT_TRUE(other.importPicture(picture("photo.jtf", Gradient(64, 48), "JPEG")));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(t.texture.size(), QSize(256, 256));
    EXPECT_EQ(t.texture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(t.texture.colorCount(), 256);
    const QImage before = t.texture;
    t.Command5_Click();
    EXPECT_NE(t.texture, before);
    t.Command6_Click();
    EXPECT_EQ(t.texture, before);
    for (int k = 0; k < 4; ++k) t.Command6_Click();
    EXPECT_EQ(t.texture, before);
    // A turn of an oblong exchanges its sides; an import then fills the turned size.
    chooseShape(t, 1);
    chooseSize(t, 1, 0);  // 32 high, 64 wide
    const QPoint centre = t.LEADT->geometry().center();
    t.Command6_Click();
    EXPECT_EQ(t.texture.size(), QSize(32, 64));
    EXPECT_EQ(t.LEADT->size(), QSize(32, 64));
    EXPECT_LE((t.LEADT->geometry().center() - centre).manhattanLength(), 2);
    EXPECT_EQ(t.TexWidth, 64);
    const QString mono = pf.file("mono.bmp");
    QImage m(10, 10, QImage::Format_Mono);
    m.fill(0);
    ASSERT_TRUE(m.save(mono, "BMP"));
    ASSERT_TRUE(t.importPicture(mono));  // a 1-bit picture is raised to 8 bits
    EXPECT_EQ(t.texture.size(), QSize(32, 64));
    EXPECT_EQ(t.texture.format(), QImage::Format_Indexed8);
    // A size choice rebuilds from the picture as loaded, undoing the turn.
    chooseSize(t, 1, 3);
    EXPECT_EQ(t.texture.size(), QSize(128, 64));
    // クリヤ: white, size kept; a size change then stretches the white texture.
    t.Command4_Click();
    EXPECT_TRUE(t.source.isNull());
    EXPECT_TRUE(AllWhite(t.texture));
    chooseSize(t, 1, 4);
    EXPECT_EQ(t.texture.size(), QSize(256, 64));
    EXPECT_TRUE(AllWhite(t.texture));
    // A picture already of the texture's size and palette is copied unchanged.
    const QString exact = pf.file("exact.bmp");
    const QImage reduced = platform::imaging::ReduceTo8Bit(Gradient(256, 64));
    platform::imaging::WriteBmp8(exact, reduced);
    ASSERT_TRUE(t.importPicture(exact));
    EXPECT_EQ(t.texture, reduced);
}

// A picture stored at 8 bits keeps its own palette: at the texture's size it
// is copied unchanged, a stretch takes the nearest pixels in their own
// colours, a quarter turn keeps them, and BMP保存 writes them with that
// palette. Only a picture of another depth is reduced to the fixed palette.
TEST_F(ToolFixture, AnEightBitPictureKeepsItsOwnPalette) {
    QImage own(256, 256, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 200; ++i) table.append(qRgb((i * 41 + 3) % 256, (i * 97 + 11) % 256, (i * 13 + 101) % 256));
    own.setColorTable(table);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) own.setPixel(x, y, uint((x * 7 + y * 13 + (x * y) / 64) % 200));
    const QImage ownRgb = own.convertToFormat(QImage::Format_RGB32);
    const QString path = picture("own.bmp", own);
    ASSERT_EQ(QImage(path).format(), QImage::Format_Indexed8) << "not an 8-bit file";
    FormTsaku t;
    ASSERT_TRUE(t.importPicture(path));
    ASSERT_EQ(t.texture.format(), QImage::Format_Indexed8);
    int changed = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) changed += t.texture.pixel(x, y) != ownRgb.pixel(x, y);
    EXPECT_EQ(changed, 0) << "of 65536 pixels";
    // 128 x 128: each texture pixel is the picture's pixel under its centre.
    chooseSize(t, 0, 2);
    ASSERT_EQ(t.texture.size(), QSize(128, 128));
    changed = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) changed += t.texture.pixel(x, y) != ownRgb.pixel(2 * x + 1, 2 * y + 1);
    EXPECT_EQ(changed, 0) << "of 16384 pixels";
    // A quarter turn clockwise: the top-left pixel goes to the top right.
    t.Command6_Click();
    ASSERT_EQ(t.texture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(t.texture.pixel(127, 0), ownRgb.pixel(1, 1));
    EXPECT_EQ(t.texture.pixel(0, 127), ownRgb.pixel(255, 255));
    // Saved with its own palette.
    const QString target = pf.file("own-out.bmp");
    dialogs.onShow([&](QDialog& d) { dynamic_cast<platform::PictureFileDialog&>(d).chooseAndAccept(target); });
    t.Command2_Click();
    const QImage back(target);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.format(), QImage::Format_Indexed8);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), t.texture.convertToFormat(QImage::Format_RGB32));
    // The same picture at 24 bits is reduced to the fixed palette.
    ASSERT_TRUE(t.importPicture(picture("own24.png", ownRgb, "PNG")));
    chooseSize(t, 0, 3);
    changed = 0;
    for (int y = 0; y < t.texture.height(); ++y)
        for (int x = 0; x < t.texture.width(); ++x)
            changed += t.texture.pixel(x, y) != ownRgb.pixel(x, y);
    EXPECT_GT(changed, 60000);
}

TEST_F(ToolFixture, LoadErrorKeepsTheTexture) {
    FormTsaku t;
    const QString bad = pf.file("notes.jpg");
    testing_support::WriteAll(bad, "this is no picture");
    const QImage before = t.texture;
    EXPECT_FALSE(t.importPicture(bad));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("ｴﾗｰ: '200"))) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral(".")));
    EXPECT_EQ(t.texture, before);
    EXPECT_EQ(TexturePicturePath, bad);
}

// A picture cut short opens as a texture with what it holds, and the user
// is told in the words of the paint program; a whole one without a word.
TEST_F(ToolFixture, APictureCutShortIsToldWhenImported) {
    FormTsaku t;
    const QString whole = picture("wall.bmp", Gradient(64, 48));
    const QByteArray bytes = testing_support::ReadAll(whole);
    const QString cut = pf.file("cut.bmp");
    testing_support::WriteAll(cut, bytes.left(bytes.size() / 2));
    ASSERT_TRUE(t.importPicture(whole));
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_TRUE(t.importPicture(cut));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, platform::imaging::CutPictureMessage(cut));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("途中で切れています")));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
}

TEST_F(ToolFixture, SaveWritesAnEightBitBmpUnderTheProposedName) {
    FormTsaku t;
    t.Command2_Click();  // no picture chosen yet in this run: nothing happens
    EXPECT_TRUE(dialogs.shownTitles().isEmpty());
    ASSERT_TRUE(t.importPicture(picture("wall.png", Gradient(100, 60), "PNG")));
    t.Command6_Click();
    QString preset;
    const QString target = pf.file("out/wall.bmp");
    QDir().mkpath(pf.file("out"));
    dialogs.onShow([&](QDialog& d) {
        auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
        preset = f.selectedFiles().value(0);
        f.chooseAndAccept(target);
    });
    t.Command2_Click();
    EXPECT_EQ(dialogs.shownTitles(), QStringList{QStringLiteral("ﾌｧｲﾙの保存")});
    EXPECT_TRUE(preset.endsWith(QStringLiteral("/wall.bmp"))) << preset.toStdString();
    EXPECT_EQ(TextureSaveFolder, pf.file("out"));
    const QImage back(target);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.format(), QImage::Format_Indexed8);
    EXPECT_EQ(back, t.texture);
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (!identify.isEmpty()) {
        QProcess p;
        p.start(identify, {QStringLiteral("-verbose"), target});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("Colormap entries: 256")));
        EXPECT_TRUE(out.contains(QStringLiteral("Geometry: 256x256+0+0")));
        EXPECT_TRUE(out.contains(QStringLiteral("Depth: 8-bit")));
    }
    // A write that fails is reported with the save title.
    dialogs.onShow([&](QDialog& d) {
        dynamic_cast<platform::PictureFileDialog&>(d).chooseAndAccept(pf.file("missing/folder/x.bmp"));
    });
    t.Command2_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの保存"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("ｴﾗｰ '20005, ﾌｧｲﾙ書き込み中にｴﾗｰが発生しました。' が発生しました。"));
}

TEST_F(ToolFixture, MenuEntriesSetAndRestoreCgState) {
    ExitConfirmed = 0;
    std::unique_ptr<MDIHForm> main(CgMain(QString()));
    ASSERT_TRUE(main);
    const int16_t before = CgState;
    QList<int> seen;
    for (int k = 0; k < 2; ++k)
        dialogs.onShow([&](QDialog& d) {
            seen << CgState;
            dynamic_cast<FormTsaku&>(d).Command3_Click();
        });
    main->Tmenu1->trigger();
    main->Tmenu2->trigger();
    EXPECT_EQ(seen, (QList<int>{0, 1}));
    EXPECT_EQ(CgState, before);
    ExitConfirmed = 1;
    main.reset();
}
