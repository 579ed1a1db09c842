// The canvas files: names, opening pictures and documents, the two saves
// and the picture import into the background layer. Pictures are made and
// read back by Pillow (an independent reader); the document's pages are
// checked with tiffinfo.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/files/files.h"
#include "paint/palette/palette.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/picture_files.h"
#include "platform/ui/file_dialog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace paint {
namespace {

using platform::imaging::Bitmap;
namespace img = platform::imaging;
constexpr QRgb White = 0xFFFFFFFFu;

QString Tool() { return testing_support::SourceFile(QStringLiteral("paint/files/tests/fixtures/pictures.py")); }

// Runs a program; its standard output, or the failure as a test failure.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}
QString Py(const QStringList& args) { return RunTool(QStringLiteral("/usr/bin/python3"), QStringList{Tool()} + args); }

// Page k of a file as Pillow reads it (24-bit); `info` gets "frames mode w h".
QImage PillowPage(const QString& file, int k, QString* info = nullptr) {
    const QString png = file + QStringLiteral(".page.png");
    const QString out = Py({QStringLiteral("page"), file, QString::number(k), png}).trimmed();
    if (info) *info = out;
    QImage i(png);
    QFile::remove(png);
    return i.convertToFormat(QImage::Format_RGB32);
}

bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            if ((x.pixel(c, r) | 0xFF000000u) != (y.pixel(c, r) | 0xFF000000u)) return false;
    return true;
}

// A script for the next file dialog: chooses `path` (and a page or a format).
std::function<void(QDialog&)> Choose(const QString& path, int page = 1, int format = -1, int bitsIndex = 0) {
    return [=](QDialog& d) {
        auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
        if (f.Page) f.Page->setValue(page);
        if (format >= 0) {
            f.selectNameFilter(f.nameFilters().at(format));
            emit f.filterSelected(f.nameFilters().at(format));
            f.Bits->setCurrentIndex(bitsIndex);
        }
        f.chooseAndAccept(path);
    };
}

// ---- Names and tables ------------------------------------------------------------

TEST(PaintFileNames, DirPartAndTheTwoSavesNameFixing) {
    struct DirCase { const char* path; const char* folder; } dirs[] = {
        {"C:\\BMP\\plan.bmp", "C:\\BMP"}, {"/data/BMP/plan.bmp", "/data/BMP"}, {"C:\\plan.bmp", "C:\\plan.bmp"},
        {"/a/b\\c.tlp", "/a/b"}, {" /x/y/z.bmp ", "/x/y"}, {"plan.bmp", "plan.bmp"},
    };
    for (const auto& c : dirs) EXPECT_EQ(DirPart(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;

    struct DocCase { const char* in; const char* out; } docs[] = {
        {"/d/plan.bmp", "/d/plan.tlp"}, {"/d/plan.bmp.tlp", "/d/plan.tlp"}, {"/d/plan", "/d/plan.tlp"},
        {"/d/plan.jpeg", "/d/plan.jpeg.tlp"}, {"/d/plan.tlp", "/d/plan.tlp"},
    };
    for (const auto& c : docs) EXPECT_EQ(DocumentName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    for (const char* refused : {"", "C:", "/d/", "C:\\d\\"}) EXPECT_TRUE(DocumentNameRefused(QString::fromUtf8(refused))) << refused;
    EXPECT_FALSE(DocumentNameRefused(QStringLiteral("/d/plan")));

    struct GenCase { const char* in; int code; const char* out; } gens[] = {
        {"/d/photo.bmp", img::format::Jpeg, "/d/photo.jpg"}, {"/d/photo.jpeg", img::format::Jpeg, "/d/photo.jpeg.jpg"},
        {"/d/a.bmp", img::format::Pcx, "/d/a.pcx"}, {"/d/a.bmp", img::format::Tga, "/d/a.tga"},
        {"/d/a.bmp", img::format::Tiff, "/d/a.tif"}, {"/d/a.bmp", img::format::Pict, "/d/a.pic"},
        {"/d/a.bmp", img::format::Psd, "/d/a.psd"}, {"/d/a.tif", img::format::Bmp, "/d/a.bmp"},
    };
    for (const auto& c : gens) EXPECT_EQ(GeneralSaveName(QString::fromUtf8(c.in), c.code), QString::fromUtf8(c.out)) << c.in;
}

TEST(PaintFileNames, FilterTextErrorTextsAndMessages) {
    const QString t = OpenFilterText();
    EXPECT_TRUE(t.startsWith(QStringLiteral("標準形式 & BMP(*.tlp;*.bmp)|*.tlp;*.bmp|Windows & OS/2(*.bmp)|*.bmp|")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("TGA(*.tga)|*.tga|")));
    EXPECT_EQ(t.count(u'|'), 28);
    const QStringList filters = platform::NameFilters(t);
    ASSERT_EQ(filters.size(), 14);
    EXPECT_EQ(filters[3], QStringLiteral("JPEG(*.jpg;*.jff;*.jtf) (*.jpg *.jff *.jtf)"));

    struct Text { int n; const char* text; } texts[] = {
        {20000, "特定できない異常が発生しました。"}, {20003, "空きﾒﾓﾘが不足しています。"},
        {20030, "内部ｴﾗｰが発生しました。"}, {20062, "内部ｴﾗｰが発生しました。"},
        {20063, "固定ﾊﾟﾚｯﾄのﾃﾞｰﾀが見つかりません。"}, {20020, ""}, {19999, ""}, {20079, ""},
    };
    for (const auto& c : texts) EXPECT_EQ(MDIPForm::DecodeError(c.n), QString::fromUtf8(c.text)) << c.n;

    EXPECT_EQ(LayerLoadMessage(QStringLiteral("/d/a.tlp"), 20007),
              QStringLiteral("ﾌｧｲﾙ '/d/a.tlp' でｴﾗｰが発生しました。 '20007', ﾌｧｲﾙ読み出し中にｴﾗｰが発生しました。."));
    EXPECT_EQ(SaveFailMessage(20005), QStringLiteral("ｴﾗｰ '20005, ﾌｧｲﾙ書き込み中にｴﾗｰが発生しました。' が発生しました。"));
    EXPECT_EQ(RaisedMessage(20001, QStringLiteral("x")), QStringLiteral("ｴﾗｰ: '20001' - x."));
}

TEST(PaintFileNames, BackgroundFitCoversTheLayerCentred) {
    struct Case { QSize layer, picture; float p; QSize size; QPoint offset; } cases[] = {
        {{1000, 707}, {640, 480}, 1.5625f, {1000, 750}, {0, 22}},  // 21.5 rows cut: half to even
        {{1000, 707}, {2000, 500}, 1.414f, {2828, 707}, {914, 0}},
        {{1000, 707}, {2000, 1414}, 0.5f, {1000, 707}, {0, 0}},  // same proportion: nothing cut
        {{300, 200}, {30, 20}, 10.0f, {300, 200}, {0, 0}},
    };
    for (const auto& c : cases) {
        const BackgroundFit f = FitBackground(c.layer, c.picture);
        EXPECT_FLOAT_EQ(f.factor, c.p);
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(f.offset, c.offset);
    }
}

// ---- Opening -----------------------------------------------------------------------------

using PaintOpenFiles = testing::PaintTest;

TEST_F(PaintOpenFiles, CommandLinePictureBecomesTheBuildingLayer) {
    const QString bmp = folder.file(QStringLiteral("A1.bmp"));
    Py({QStringLiteral("make"), QStringLiteral("bmp"), bmp, QStringLiteral("64"), QStringLiteral("48")});
    main->FilLOAD2(bmp);
    MqpSaku* c = main->ActiveCanvas();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(SamePixels(c->LeadS[LayerBuilding].image(), PillowPage(bmp, 1)));
    for (int l : {LayerBackground, LayerForeground}) {
        EXPECT_EQ(c->LeadS[size_t(l)].size(), QSize(64, 48));
        EXPECT_EQ(c->LeadS[size_t(l)].bits(), 24);
        EXPECT_EQ(img::RegionNotOfColour(c->LeadS[size_t(l)].image(), White), QRect());
    }
    EXPECT_EQ(c->Lead1.bits(), 24);
    EXPECT_EQ(PaintBits, 24);
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_EQ(PaintTool, 1);
    EXPECT_EQ(PictureFile, bmp);
    EXPECT_EQ(PictureFolder, folder.path().chopped(1));
    EXPECT_EQ(c->windowTitle(), bmp);
    EXPECT_EQ(main->StatWidthHeight->text(), QStringLiteral("64x48"));

    // Closing asks; No keeps the canvas.
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(main->FileClose_Click());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("未保存確認"));
    EXPECT_NE(main->ActiveCanvas(), nullptr);
}

TEST_F(PaintOpenFiles, MissingOrUnreadableFileLeavesNoCanvas) {
    const QString missing = folder.file(QStringLiteral("nothing.bmp"));
    main->FilLOAD2(missing);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("エラー: イメージ情報"));
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("ﾌｧｲﾙ '") + missing + QStringLiteral("' を開けません。\r\nﾌｧｲﾙが見つかりません。（ｴﾗｰ 20010）"));
    EXPECT_EQ(main->ActiveCanvas(), nullptr);
    EXPECT_TRUE(main->FileOpen->isEnabled());

    // A text file named as a picture: the format is refused, not guessed.
    const QString text = folder.file(QStringLiteral("notes.bmp"));
    testing_support::WriteAll(text, "just some words, not a picture\n");
    main->FilLOAD2(text);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("（ｴﾗｰ 20009）")));
    EXPECT_EQ(main->ActiveCanvas(), nullptr);
}

TEST_F(PaintOpenFiles, OnlyFourPagesMakeADocument) {
    for (int pages : {1, 5, 4}) {
        const QString tif = folder.file(QStringLiteral("p%1.tif").arg(pages));
        Py({QStringLiteral("pages"), tif, QString::number(pages), QStringLiteral("50"), QStringLiteral("30")});
        dialogs.onShow(Choose(tif));
        main->FileOpen_Click();
        MqpSaku* c = main->ActiveCanvas();
        ASSERT_NE(c, nullptr) << pages;
        EXPECT_TRUE(boxes.shown().isEmpty());
        if (pages == 4) {
            EXPECT_EQ(PaintDirty, 0);
            EXPECT_TRUE(SamePixels(c->LeadS[LayerBuilding].image(), PillowPage(tif, 2)));
            EXPECT_TRUE(SamePixels(c->LeadS[LayerBackground].image(), PillowPage(tif, 3)));
            EXPECT_TRUE(SamePixels(c->LeadS[LayerForeground].image(), PillowPage(tif, 4)));
            EXPECT_TRUE(main->FileClose_Click());  // nothing changed: no question
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            EXPECT_EQ(PaintDirty, 1) << pages;
            EXPECT_TRUE(SamePixels(c->LeadS[LayerBuilding].image(), PillowPage(tif, 1))) << pages;
            EXPECT_EQ(img::RegionNotOfColour(c->LeadS[LayerBackground].image(), White), QRect());
            PaintDirty = 0;
            EXPECT_TRUE(main->FileClose_Click());
        }
    }
    EXPECT_EQ(dialogs.shownTitles().value(0), QStringLiteral("ﾌｧｲﾙを開く"));
}

// Files cut short open what could be read and say that the file is damaged
// and what was opened: a paint document that lost pages, a BMP and a JPEG
// whose missing rows are white.
TEST_F(PaintOpenFiles, FilesCutShortSayTheyAreDamaged) {
    const QString doc = folder.file(QStringLiteral("whole.tif"));
    Py({QStringLiteral("pages"), doc, QStringLiteral("4"), QStringLiteral("200"), QStringLiteral("150")});
    const QString bmp = folder.file(QStringLiteral("whole.bmp"));
    Py({QStringLiteral("make"), QStringLiteral("bmp"), bmp, QStringLiteral("200"), QStringLiteral("150")});
    const QString jpg = folder.file(QStringLiteral("whole.jpg"));
    Py({QStringLiteral("make"), QStringLiteral("jpeg"), jpg, QStringLiteral("200"), QStringLiteral("150")});
    struct Case {
        QString whole, cut;
        double keep;
        const char* says;
    } cases[] = {{doc, folder.file(QStringLiteral("cut.tlp")), 0.3, "4 ページのうち 1 ページしかありません"},
                 {bmp, folder.file(QStringLiteral("cut.bmp")), 0.5, "ﾌｧｲﾙが途中で切れています"},
                 {jpg, folder.file(QStringLiteral("cut.jpg")), 0.6, "ﾌｧｲﾙが途中で切れています"}};
    for (const Case& c : cases) {
        // The whole file opens without a word.
        qsizetype before = boxes.shown().size();
        main->FilLOAD2(c.whole);
        ASSERT_NE(main->ActiveCanvas(), nullptr);
        EXPECT_EQ(boxes.shown().size(), before) << c.whole.toStdString();
        PaintDirty = 0;
        ASSERT_TRUE(main->FileClose_Click());
        const QByteArray bytes = testing_support::ReadAll(c.whole);
        testing_support::WriteAll(c.cut, bytes.left(qsizetype(bytes.size() * c.keep)));
        before = boxes.shown().size();
        main->FilLOAD2(c.cut);
        ASSERT_EQ(boxes.shown().size(), before + 1) << c.cut.toStdString();
        const platform::ShownBox& box = boxes.shown().last();
        EXPECT_EQ(box.title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
        EXPECT_TRUE(box.text.contains(QStringLiteral("は壊れています"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.says))) << box.text.toStdString();
        ASSERT_NE(main->ActiveCanvas(), nullptr);
        if (c.cut.endsWith(QStringLiteral(".bmp"))) {
            // Half the rows are there (the lower ones: a BMP stores its rows
            // from the bottom); the others are white, never what the picture
            // closed before left in memory (its square lay in row 40).
            const QImage building = main->ActiveCanvas()->LeadS[LayerBuilding].image().convertToFormat(QImage::Format_RGB32);
            const QImage whole = PillowPage(c.whole, 1);
            for (int y : {0, 40, 75}) {
                const QRgb* row = reinterpret_cast<const QRgb*>(building.constScanLine(y));
                EXPECT_TRUE(std::all_of(row, row + building.width(), [](QRgb p) { return p == White; })) << "row " << y;
            }
            for (int y : {76, 100, 149})
                EXPECT_EQ(std::memcmp(building.constScanLine(y), whole.constScanLine(y), size_t(building.width()) * 4), 0) << "row " << y;
        }
        PaintDirty = 0;
        ASSERT_TRUE(main->FileClose_Click());
    }
}

TEST_F(PaintOpenFiles, ThePageChosenInTheDialogIsThePageLoaded) {
    const QString tif = folder.file(QStringLiteral("three.tif"));
    Py({QStringLiteral("pages"), tif, QStringLiteral("3"), QStringLiteral("40"), QStringLiteral("20")});
    dialogs.onShow(Choose(tif, 2));
    main->FileOpen_Click();
    MqpSaku* c = main->ActiveCanvas();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(FileDialogs.page, 2);
    EXPECT_TRUE(SamePixels(c->LeadS[LayerBuilding].image(), PillowPage(tif, 2)));
    EXPECT_FALSE(SamePixels(c->LeadS[LayerBuilding].image(), PillowPage(tif, 1)));
}

TEST_F(PaintOpenFiles, EightBitDocumentOpensAt24BitsAndSavesAt24) {
    // An 8-bit document (as the colour-depth command leaves one).
    std::array<Bitmap, 4> pages;
    for (int i = 0; i < 4; ++i) {
        pages[size_t(i)].create(30, 20, 8);
        pages[size_t(i)].fill(White);
        for (int x = 0; x < 30; ++x) pages[size_t(i)].setPixel(x, i * 3, qRgb(200, 20 * i, 10));
    }
    const QString doc = folder.file(QStringLiteral("eight.tlp"));
    ASSERT_EQ(img::SaveDocument(doc, {&pages[0], &pages[1], &pages[2], &pages[3]}, 8), 0);
    EXPECT_TRUE(RunTool(QStringLiteral("/usr/bin/tiffinfo"), {doc}).contains(QStringLiteral("Bits/Sample: 8")));
    main->FilLOAD2(doc);
    MqpSaku* c = main->ActiveCanvas();
    ASSERT_NE(c, nullptr);
    for (const Bitmap& b : c->LeadS) EXPECT_EQ(b.bits(), 24);
    EXPECT_TRUE(SamePixels(c->LeadS[LayerBuilding].image(), pages[1].image()));
    EXPECT_EQ(PaintDirty, 0);
    dialogs.onShow(Choose(folder.file(QStringLiteral("again.tlp"))));
    main->FileSave_Click();
    const QString info = RunTool(QStringLiteral("/usr/bin/tiffinfo"), {folder.file(QStringLiteral("again.tlp"))});
    EXPECT_EQ(info.count(QStringLiteral("Bits/Sample: 8")), 4);  // three 8-bit samples a pixel
    EXPECT_EQ(info.count(QStringLiteral("Samples/Pixel: 3")), 4);
}

// Makes the fixture of a format at test time: Pillow where it writes the
// format, ImageMagick (Debian's convert) and netpbm where they do, by hand
// for WMF, MacPaint and EPS.
void MakeFixture(const QString& kind, const QString& file) {
    const QString src = file + QStringLiteral(".src.png");
    if (kind == QLatin1String("wmf") || kind == QLatin1String("mac") || kind == QLatin1String("eps")) {
        Py({kind, file});
    } else if (kind == QLatin1String("img")) {
        const QString pbm = file + QStringLiteral(".pbm");
        Py({QStringLiteral("pbm"), pbm, QStringLiteral("40"), QStringLiteral("30")});
        QProcess p;
        p.setStandardInputFile(pbm);
        p.setStandardOutputFile(file);
        p.start(QStringLiteral("/usr/bin/pbmtogem"), {});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0);
    } else if (kind == QLatin1String("pct") || kind == QLatin1String("psd") || kind == QLatin1String("cal") ||
               kind == QLatin1String("pcd")) {
        Py({QStringLiteral("make"), QStringLiteral("png"), src, QStringLiteral("40"), QStringLiteral("30")});
        const char* coder = kind == QLatin1String("pct") ? "PICT:" : kind == QLatin1String("cal") ? "CALS:" : "";
        RunTool(QStringLiteral("/usr/bin/convert-im6.q16"), {src, QString::fromLatin1(coder) + file});
    } else {
        Py({QStringLiteral("make"), kind, file, QStringLiteral("40"), QStringLiteral("30")});
    }
}

TEST_F(PaintOpenFiles, EachOpenFilterOpensItsFormatAndDamagedCopiesGiveABox) {
    struct Kind { int row; const char* kind; const char* name; QSize size; bool exact; } kinds[] = {
        {1, "bmp", "a.bmp", {40, 30}, true},    {2, "wmf", "a.wmf", {}, false},     {3, "jpeg", "a.jpg", {40, 30}, false},
        {4, "eps", "a.eps", {40, 30}, false},   {5, "tiff", "a.tif", {40, 30}, true}, {6, "pct", "a.pct", {40, 30}, false},
        {7, "mac", "a.mac", {576, 720}, false}, {8, "psd", "a.psd", {40, 30}, true}, {9, "cal", "a.cal", {40, 30}, false},
        {10, "img", "a.img", {40, 30}, false},  {11, "pcd", "a.pcd", {}, false},    {12, "pcx", "a.pcx", {40, 30}, true},
        {13, "tga", "a.tga", {40, 30}, true},   {-1, "png", "a.png", {40, 30}, true}, {-1, "gif", "a.gif", {40, 30}, true},
    };
    const QStringList filters = platform::NameFilters(OpenFilterText());
    for (const auto& k : kinds) {
        const QString file = folder.file(QString::fromUtf8(k.name));
        MakeFixture(QString::fromUtf8(k.kind), file);
        if (k.row >= 0) {
            EXPECT_TRUE(filters[k.row].contains(QStringLiteral("*.") + QFileInfo(file).suffix())) << k.name;
        }
        dialogs.onShow(Choose(file));
        main->FileOpen_Click();
        MqpSaku* c = main->ActiveCanvas();
        ASSERT_NE(c, nullptr) << k.name << " " << (boxes.shown().isEmpty() ? "" : boxes.shown().last().text.toStdString());
        const Bitmap& b = c->LeadS[LayerBuilding];
        if (k.size.isValid()) {
            EXPECT_EQ(b.size(), k.size) << k.name;
        }
        EXPECT_NE(img::RegionNotOfColour(b.image(), White), QRect()) << k.name;  // something was read
        if (k.exact) {
            EXPECT_TRUE(SamePixels(b.image(), PillowPage(file, 1))) << k.name;
        }
        PaintDirty = 0;
        ASSERT_TRUE(main->FileClose_Click());

        // Truncated copies and copies with flipped bytes: a box or a picture,
        // never a crash; a box leaves no canvas behind.
        const QByteArray bytes = testing_support::ReadAll(file);
        QList<QByteArray> damaged;
        for (qsizetype keep : {qsizetype(2), qsizetype(12), bytes.size() / 2, bytes.size() - 3}) damaged << bytes.left(keep);
        for (qsizetype at : {qsizetype(4), qsizetype(8), qsizetype(18), qsizetype(22), bytes.size() / 3}) {
            QByteArray b2 = bytes;
            if (at < b2.size()) b2[at] = char(~b2[at]);
            damaged << b2;
        }
        QByteArray lying = bytes;  // a header claiming a huge picture
        if (lying.size() > 24) lying.replace(18, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
        damaged << lying;
        for (int i = 0; i < damaged.size(); ++i) {
            const QString bad = folder.file(QStringLiteral("bad%1_").arg(i) + QString::fromUtf8(k.name));
            testing_support::WriteAll(bad, damaged[i]);
            const qsizetype before = boxes.shown().size();
            main->FilLOAD2(bad);
            if (MqpSaku* open = main->ActiveCanvas()) {
                EXPECT_FALSE(open->LeadS[LayerBuilding].isNull());
                PaintDirty = 0;
                ASSERT_TRUE(main->FileClose_Click());
            } else {
                EXPECT_GT(boxes.shown().size(), before) << k.name << " copy " << i;
            }
        }
    }
}

TEST_F(PaintOpenFiles, ALayerThatFailsIsReportedAndMadeWhiteABuildingLayerThatFailsClosesTheCanvas) {
    QImage building(30, 20, QImage::Format_RGB32), small(10, 10, QImage::Format_RGB32);
    building.fill(qRgb(0, 0, 0));
    small.fill(qRgb(255, 0, 0));
    // Page 3 (the background) of another size.
    const QString odd = folder.file(QStringLiteral("odd.tlp"));
    ASSERT_EQ(img::SaveTiffPages(odd, {&building, &building, &small, &building}, 24), 0);
    main->FilLOAD2(odd);
    MqpSaku* c = main->ActiveCanvas();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    EXPECT_EQ(boxes.shown()[0].text, LayerLoadMessage(odd, 20011));
    EXPECT_EQ(c->LeadS[LayerBackground].size(), QSize(30, 20));
    EXPECT_EQ(img::RegionNotOfColour(c->LeadS[LayerBackground].image(), White), QRect());
    EXPECT_TRUE(SamePixels(c->LeadS[LayerForeground].image(), building));
    ASSERT_TRUE(main->FileClose_Click());

    // Page 2 (the building layer) with its pixel data spoilt: the message,
    // then no canvas.
    const QString bad = folder.file(QStringLiteral("bad.tlp"));
    ASSERT_EQ(img::SaveTiffPages(bad, {&building, &building, &building, &building}, 24), 0);
    QByteArray bytes = testing_support::ReadAll(bad);
    {
        TIFF* t = TIFFOpen(QFile::encodeName(bad).constData(), "r");
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(TIFFSetDirectory(t, 1));
        uint64_t* offsets = nullptr;
        ASSERT_TRUE(TIFFGetField(t, TIFFTAG_STRIPOFFSETS, &offsets));
        const qsizetype at = qsizetype(offsets[0]);
        TIFFClose(t);
        for (qsizetype i = at; i < at + 12 && i < bytes.size(); ++i) bytes[i] = char(0xFF);
    }
    testing_support::WriteAll(bad, bytes);
    main->FilLOAD2(bad);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, LayerLoadMessage(bad, 20007));
    EXPECT_EQ(main->ActiveCanvas(), nullptr);
    EXPECT_EQ(PaintDirty, 0);
}

TEST_F(PaintOpenFiles, PictureBombsAreRefusedBeforeTheirPixelsAreRead) {
    // A BMP header of 30000 x 30000 pixels and a TIFF of 100000 x 10 pixels:
    // "no memory", without reading or allocating their pixels.
    QByteArray bmp("BM", 2);
    auto le32 = [](QByteArray& a, quint32 v) { for (int i = 0; i < 4; ++i) a.append(char((v >> (8 * i)) & 0xFF)); };
    auto le16 = [](QByteArray& a, int v) { a.append(char(v & 0xFF)), a.append(char((v >> 8) & 0xFF)); };
    le32(bmp, 54 + 64), le32(bmp, 0), le32(bmp, 54);
    le32(bmp, 40), le32(bmp, 30000), le32(bmp, 30000), le16(bmp, 1), le16(bmp, 24);
    le32(bmp, 0), le32(bmp, 0), le32(bmp, 2835), le32(bmp, 2835), le32(bmp, 0), le32(bmp, 0);
    bmp.append(QByteArray(64, '\0'));
    const QString big = folder.file(QStringLiteral("big.bmp"));
    testing_support::WriteAll(big, bmp);
    main->FilLOAD2(big);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("（ｴﾗｰ 20001）"))) << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(main->ActiveCanvas(), nullptr);

    // A TIFF directory claiming 100000 x 1000 pixels over a few bytes.
    QByteArray t("II*\0\x08\0\0\0", 8);
    struct Entry { int tag, type; quint32 value; } entries[] = {
        {256, 4, 100000}, {257, 4, 1000}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1}, {273, 4, 8 + 2 + 8 * 12 + 4},
        {278, 4, 1000}, {279, 4, 16},
    };
    le16(t, 8);
    for (const Entry& e : entries) le16(t, e.tag), le16(t, e.type), le32(t, 1), le32(t, e.value);
    le32(t, 0);
    t.append(QByteArray(16, '\0'));
    const QString tif = folder.file(QStringLiteral("wide.tif"));
    testing_support::WriteAll(tif, t);
    QSize size;
    EXPECT_EQ(img::PictureInfo(tif, 1, size), 20001);
    main->FilLOAD2(tif);
    EXPECT_EQ(main->ActiveCanvas(), nullptr);
    EXPECT_EQ(boxes.shown().size(), 2);
}

// ---- Saving ------------------------------------------------------------------------------

using PaintSaveFiles = testing::PaintTest;

TEST_F(PaintSaveFiles, DocumentRoundTripsThroughAnIndependentReader) {
    QDir(folder.path()).mkpath(QStringLiteral("BMP"));
    const QString bmp = folder.file(QStringLiteral("BMP/plan.bmp"));
    Py({QStringLiteral("make"), QStringLiteral("bmp"), bmp, QStringLiteral("80"), QStringLiteral("60")});
    main->FilLOAD2(bmp);
    MqpSaku* c = main->ActiveCanvas();
    ASSERT_NE(c, nullptr);
    for (int x = 0; x < 80; ++x) {
        c->LeadS[LayerBackground].setPixel(x, 50, qRgb(0, 128, 255));
        c->LeadS[LayerForeground].setPixel(x, 5, qRgb(255, 0, 128));
    }
    c->LeadS[LayerBackground].fillRgn(0);  // no region: nothing
    for (int y = 0; y < 60; ++y) c->LeadS[LayerBackground].setPixel(70, y, qRgb(10, 200, 10));

    dialogs.onShow([&](QDialog& d) {
        auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("標準形式ﾌｧｲﾙの保存"));
        EXPECT_EQ(f.nameFilters(), QStringList{QStringLiteral("標準形式(*.tlp) (*.tlp)")});
        EXPECT_EQ(QDir(f.directory()).absolutePath(), QDir(folder.path() + QStringLiteral("BMP")).absolutePath());
        f.chooseAndAccept(bmp);  // the preset name, plan.bmp
    });
    main->FileSave_Click();
    const QString doc = folder.file(QStringLiteral("BMP/plan.tlp"));
    ASSERT_TRUE(QFile::exists(doc));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(PaintDirty, 0);
    EXPECT_EQ(c->windowTitle(), doc);
    EXPECT_EQ(main->StatFileName->text(), doc);
    EXPECT_TRUE(c->LEAD5.isNull());  // freed after the writing

    const QString info = RunTool(QStringLiteral("/usr/bin/tiffinfo"), {doc});
    EXPECT_EQ(info.count(QStringLiteral("TIFF Directory at offset")), 4);
    EXPECT_EQ(info.count(QStringLiteral("Image Width: 80 Image Length: 60")), 4);
    EXPECT_EQ(info.count(QStringLiteral("Bits/Sample: 8")), 4);
    EXPECT_EQ(info.count(QStringLiteral("Compression Scheme: LZW")), 4);

    c->GoSei();
    QString frames;
    EXPECT_TRUE(SamePixels(PillowPage(doc, 1, &frames), c->LEAD5.image()));
    EXPECT_TRUE(frames.startsWith(QStringLiteral("4 RGB 80 60")));
    EXPECT_TRUE(SamePixels(PillowPage(doc, 2), c->LeadS[LayerBuilding].image()));
    EXPECT_TRUE(SamePixels(PillowPage(doc, 3), c->LeadS[LayerBackground].image()));
    EXPECT_TRUE(SamePixels(PillowPage(doc, 4), c->LeadS[LayerForeground].image()));
    const std::array<QImage, 3> layers = {c->LeadS[0].image(), c->LeadS[1].image(), c->LeadS[2].image()};
    ASSERT_TRUE(main->FileClose_Click());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Reopened: the same layers, nothing to save, and 開く starts in the folder.
    dialogs.onShow([&](QDialog& d) {
        auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
        EXPECT_EQ(QDir(f.directory()).absolutePath(), QDir(folder.path() + QStringLiteral("BMP")).absolutePath());
        f.chooseAndAccept(doc);
    });
    main->FileOpen_Click();
    c = main->ActiveCanvas();
    ASSERT_NE(c, nullptr);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(SamePixels(c->LeadS[i].image(), layers[i])) << i;
    EXPECT_EQ(PaintDirty, 0);
    EXPECT_EQ(c->windowTitle(), doc);
    EXPECT_EQ(main->StatFileName->text(), doc);
}

// The design program's hand-off of the new-user house: its exterior
// perspective (1000 x 707), its elevations, the 和室's interior elevation and
// the site plan (659 x 461, rows of 1977 bytes, not a multiple of four), as
// the BMP the drawing windows write (kept as PNG here, written back as that
// BMP by Pillow). Each opens as the building layer; with a stroke on the background and on the foreground it
// is saved as the document, four pages of the picture's size whose pages
// Pillow reads back as the composite and the three layers, and (the first
// two) in each general format, which Pillow (PICT: ImageMagick) reads back
// as the composite.
TEST_F(PaintSaveFiles, TheDesignProgramsPicturesOfTheHouseOpenAndSaveInEveryFormat) {
    struct Drawing { const char* fixture; const char* name; QSize size; const char* kbyt; bool formats; } drawings[] = {
        {"house1_perspective.png", "HOUSE1RP", QSize(1000, 707), "8484 Kbyt", true},
        {"house1_elevation.png", "HOUSE1RE", QSize(659, 461), "3645.588 Kbyt", true},
        {"house1_interior.png", "HOUSE1RN", QSize(659, 461), "3645.588 Kbyt", false},
        {"house1_site.png", "HOUSE1RS", QSize(659, 461), "3645.588 Kbyt", false},
    };
    for (const Drawing& d : drawings) {
        SCOPED_TRACE(d.name);
        const qsizetype seen = boxes.shown().size();
        const QString dir = folder.file(QString::fromLatin1(d.name));
        QDir().mkpath(dir);
        const QString bmp = dir + u'/' + QString::fromLatin1(d.name) + QStringLiteral(".bmp");
        RunTool(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).convert('RGB').save(sys.argv[2], 'BMP')\n"),
                 testing_support::SourceFile(QStringLiteral("paint/files/tests/fixtures/") + QString::fromLatin1(d.fixture)),
                 bmp});
        main->FilLOAD2(bmp);
        MqpSaku* c = main->ActiveCanvas();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(boxes.shown().size(), seen);
        const QImage picture = PillowPage(bmp, 1);
        ASSERT_EQ(picture.size(), d.size);
        EXPECT_TRUE(SamePixels(c->LeadS[LayerBuilding].image(), picture));
        EXPECT_EQ(main->StatWidthHeight->text(),
                  QString::number(d.size.width()) + u'x' + QString::number(d.size.height()));
        EXPECT_EQ(main->StatSize->text(), QString::fromLatin1(d.kbyt));
        const int w = d.size.width(), h = d.size.height();
        for (int x = 0; x < w; ++x) c->LeadS[LayerBackground].setPixel(x, h - 3, qRgb(0, 128, 255));
        for (int y = 0; y < h; ++y) c->LeadS[LayerForeground].setPixel(w / 3, y, qRgb(255, 0, 128));

        dialogs.onShow(Choose(bmp));
        main->FileSave_Click();
        const QString doc = dir + u'/' + QString::fromLatin1(d.name) + QStringLiteral(".tlp");
        ASSERT_TRUE(QFile::exists(doc));
        EXPECT_EQ(boxes.shown().size(), seen);
        EXPECT_EQ(PaintDirty, 0);
        const QString info = RunTool(QStringLiteral("/usr/bin/tiffinfo"), {doc});
        EXPECT_EQ(info.count(QStringLiteral("TIFF Directory at offset")), 4);
        EXPECT_EQ(info.count(QStringLiteral("Image Width: ") + QString::number(w) + QStringLiteral(" Image Length: ") +
                             QString::number(h)),
                  4);
        c->GoSei();
        const QImage composite = c->LEAD5.image();
        c->LEAD5.free();
        EXPECT_FALSE(SamePixels(composite, picture));
        EXPECT_TRUE(SamePixels(PillowPage(doc, 1), composite));
        EXPECT_TRUE(SamePixels(PillowPage(doc, 2), c->LeadS[LayerBuilding].image()));
        EXPECT_TRUE(SamePixels(PillowPage(doc, 3), c->LeadS[LayerBackground].image()));
        EXPECT_TRUE(SamePixels(PillowPage(doc, 4), c->LeadS[LayerForeground].image()));

        if (!d.formats) {
            ASSERT_TRUE(main->FileClose_Click());
            continue;
        }
        // Rows of the general save's type list: BMP, PCX, TGA, JPEG, TIFF, PICT, PSD.
        const QString base = dir + QStringLiteral("/g.bmp");
        struct Case { int row; const char* ext; } cases[] = {{0, ".bmp"}, {1, ".pcx"}, {2, ".tga"}, {3, ".jpg"},
                                                            {4, ".tif"}, {5, ".pic"}, {6, ".psd"}};
        for (const Case& k : cases) {
            SCOPED_TRACE(k.ext);
            dialogs.onShow(Choose(base, 1, k.row));
            main->FillSave2_Click();
            const QString out = dir + QStringLiteral("/g") + QString::fromLatin1(k.ext);
            ASSERT_TRUE(QFile::exists(out));
            QImage back;
            if (k.row == 5) {
                const QString png = out + QStringLiteral(".png");
                RunTool(QStringLiteral("/usr/bin/convert-im6.q16"), {QStringLiteral("PICT:") + out, png});
                back = QImage(png);
            } else {
                back = PillowPage(out, 1);
            }
            ASSERT_EQ(back.size(), d.size);
            if (k.row != 3) {
                EXPECT_TRUE(SamePixels(back, composite));
                continue;
            }
            qint64 diff = 0;  // JPEG: close on average
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    diff += std::abs(qGray(back.pixel(x, y)) - qGray(composite.pixel(x, y)));
            EXPECT_LT(diff / (w * h), 4);
        }
        EXPECT_EQ(PaintDirty, 0);
        EXPECT_EQ(c->windowTitle(), doc);
        ASSERT_TRUE(main->FileClose_Click());
    }
}

// Both saves propose the document that is open: a picture opened and closed
// before is not proposed for a new canvas (no name, in the folder used last),
// and after the new canvas was saved as "t1.tlp" elsewhere, both propose
// that file in its folder (the general save proposed the closed picture's
// name and folder).
TEST_F(PaintSaveFiles, BothSavesProposeTheOpenDocument) {
    QDir(folder.path()).mkpath(QStringLiteral("pictures"));
    QDir(folder.path()).mkpath(QStringLiteral("documents"));
    const QString pictures = folder.file(QStringLiteral("pictures"));
    const QString documents = folder.file(QStringLiteral("documents"));
    const QString bmp = pictures + QStringLiteral("/topdowncut.bmp");
    Py({QStringLiteral("make"), QStringLiteral("bmp"), bmp, QStringLiteral("40"), QStringLiteral("30")});
    main->FilLOAD2(bmp);
    ASSERT_NE(main->ActiveCanvas(), nullptr);
    PaintDirty = 0;  // closed without the unsaved-changes question
    ASSERT_TRUE(main->FileClose_Click());
    ASSERT_NE(NewCanvas(40, 30, 2), nullptr);

    struct Seen {
        QString folder, name;
    };
    const auto proposed = [&](bool document) {
        Seen seen;
        dialogs.onShow([&](QDialog& d) {
            auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
            seen.folder = QDir::cleanPath(f.directory().absolutePath());
            if (auto* edit = f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen.name = edit->text();
            f.reject();
        });
        if (document) main->FileSave_Click();
        else main->FillSave2_Click();
        return seen;
    };
    for (bool document : {false, true}) {
        SCOPED_TRACE(document ? "new canvas, document save" : "new canvas, general save");
        const Seen seen = proposed(document);
        EXPECT_EQ(seen.folder, QDir::cleanPath(pictures));
        EXPECT_EQ(seen.name, QString());
    }
    const QString t1 = documents + QStringLiteral("/t1.tlp");
    dialogs.onShow(Choose(t1));
    main->FileSave_Click();
    ASSERT_TRUE(QFile::exists(t1));
    for (bool document : {false, true}) {
        SCOPED_TRACE(document ? "saved as t1.tlp, document save" : "saved as t1.tlp, general save");
        const Seen seen = proposed(document);
        EXPECT_EQ(seen.folder, QDir::cleanPath(documents));
        EXPECT_EQ(seen.name, QStringLiteral("t1.tlp"));
    }
    EXPECT_EQ(PictureFile, bmp);  // the saves do not change the picture last opened
}

TEST_F(PaintSaveFiles, AFailedPageLeavesTheOldFileAndTheDocumentUnsaved) {
    MqpSaku* c = NewCanvas(40, 30, 2);  // 24 bits
    ASSERT_NE(c, nullptr);
    const QString doc = folder.file(QStringLiteral("keep.tlp"));
    dialogs.onShow(Choose(doc));
    main->FileSave_Click();
    const QByteArray old = testing_support::ReadAll(doc);
    ASSERT_FALSE(old.isEmpty());

    c->LeadS[LayerBuilding].setPixel(3, 3, qRgb(0, 0, 0));
    PaintDirty = 1;
    img::PageWriteCheck = [](int page) { return page != 3; };
    dialogs.onShow(Choose(doc));
    boxes.answer(platform::MsgResult::Yes);  // 置き換えますか？
    main->FileSave_Click();
    img::PageWriteCheck = nullptr;
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの保存"));
    EXPECT_EQ(boxes.shown()[1].text, SaveFailMessage(20005));
    EXPECT_EQ(testing_support::ReadAll(doc), old);
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("keep")),
              QStringList{QStringLiteral("keep.tlp")});  // no temporary file left

    // Cancel: nothing happens.
    main->FileSave_Click();
    EXPECT_EQ(boxes.shown().size(), 2);
}

// Both saves into a file that exists (the picture opened, under its proposed
// name, or a document saved before) ask before replacing it, about the name
// that is written after the chosen type has fixed its extension: No (the
// default) goes back to the dialog and leaves the file as it was, Yes
// replaces it. A new name, a name the type turns into a new one and a page
// added to a file ask nothing. (The BMP save replaced the picture without a
// word.)
TEST_F(PaintSaveFiles, SavingOverAFileThatExistsAsksFirst) {
    const QString bmp = folder.file(QStringLiteral("x.bmp"));
    Py({QStringLiteral("make"), QStringLiteral("bmp"), bmp, QStringLiteral("40"), QStringLiteral("30")});
    main->FilLOAD2(bmp);
    MqpSaku* c = main->ActiveCanvas();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(PictureFile, bmp);
    for (int x = 0; x < 40; ++x) c->LeadS[LayerForeground].setPixel(x, 7, qRgb(255, 0, 0));
    const QString tlp = folder.file(QStringLiteral("x.tlp"));
    testing_support::WriteAll(tlp, "an older document");
    const QString tif = folder.file(QStringLiteral("x.tif"));
    const QString jpg = folder.file(QStringLiteral("x.jpg"));
    struct Case {
        bool document;
        int format;              // the general save's type row (0 BMP, 3 JPEG, 4 TIFF)
        bool addPage;            // TIFF: "ページの追加"
        const char* chosen;      // the name chosen in the dialog
        const char* written;     // the name written
        bool asks;
        platform::MsgResult answer;
    } cases[] = {
        {false, 0, false, "x.bmp", "x.bmp", true, platform::MsgResult::No},
        {false, 0, false, "x.bmp", "x.bmp", true, platform::MsgResult::Yes},
        {true, -1, false, "x.bmp", "x.tlp", true, platform::MsgResult::No},
        {true, -1, false, "x.tlp", "x.tlp", true, platform::MsgResult::Yes},
        {false, 3, false, "x.bmp", "x.jpg", false, platform::MsgResult::Yes},
        {false, 4, false, "x.tif", "x.tif", false, platform::MsgResult::Yes},
        {false, 4, true, "x.tif", "x.tif", false, platform::MsgResult::Yes},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.chosen) + (k.document ? " document " : " general ") +
                     (k.answer == platform::MsgResult::Yes ? "Yes" : "No"));
        const QString written = folder.file(QString::fromUtf8(k.written));
        const QByteArray before = testing_support::ReadAll(written);
        ASSERT_EQ(!before.isEmpty(), k.asks || k.addPage);  // asked where a file would be replaced
        dialogs.onShow([&](QDialog& d) {
            auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
            if (k.format >= 0) {
                f.selectNameFilter(f.nameFilters().at(k.format));
                emit f.filterSelected(f.nameFilters().at(k.format));
                if (k.addPage) f.PageMode->setCurrentIndex(1);
            }
            f.chooseAndAccept(folder.file(QString::fromUtf8(k.chosen)));
        });
        const qsizetype shown = boxes.shown().size();
        if (k.asks) boxes.answer(k.answer);
        if (k.document) main->FileSave_Click();
        else main->FillSave2_Click();
        const bool replaced = !k.asks || k.answer == platform::MsgResult::Yes;
        if (k.asks) {
            ASSERT_GT(boxes.shown().size(), shown);
            const platform::ShownBox& box = boxes.shown()[shown];
            EXPECT_EQ(box.title, k.document ? QStringLiteral("標準形式ﾌｧｲﾙの保存") : QStringLiteral("ﾌｧｲﾙの保存"));
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("'") + QString::fromUtf8(k.written) +
                                            QStringLiteral("' は既に存在します。\r\n置き換えますか？")))
                << box.text.toStdString();
            EXPECT_EQ(box.buttons, platform::MsgButtons::YesNo);
            EXPECT_EQ(box.defaultButton, 2);
        } else {
            for (qsizetype i = shown; i < boxes.shown().size(); ++i)
                EXPECT_FALSE(boxes.shown()[i].text.contains(QStringLiteral("置き換えますか"))) << boxes.shown()[i].text.toStdString();
        }
        // No: the dialog is shown again (and cancelled here), the file kept.
        EXPECT_EQ(dialogs.pending(), 0);
        if (replaced) EXPECT_NE(testing_support::ReadAll(written), before);
        else EXPECT_EQ(testing_support::ReadAll(written), before);
    }
    // What was written is the picture with its red line, read by Pillow.
    c->GoSei();
    EXPECT_TRUE(SamePixels(PillowPage(bmp, 1), c->LEAD5.image()));
    EXPECT_TRUE(SamePixels(PillowPage(tlp, 1), c->LEAD5.image()));
    QString frames;
    PillowPage(tif, 2, &frames);
    EXPECT_TRUE(frames.startsWith(QStringLiteral("2 "))) << frames.toStdString();
    EXPECT_TRUE(QFile::exists(jpg));
}

TEST_F(PaintSaveFiles, GeneralSaveWritesEachFormatAndLeavesTheDocumentAsItWas) {
    MqpSaku* c = NewCanvas(48, 32, 2);
    ASSERT_NE(c, nullptr);
    for (int x = 0; x < 48; ++x) c->LeadS[LayerBuilding].setPixel(x, 10, qRgb(255, 0, 0));
    for (int y = 0; y < 32; ++y) c->LeadS[LayerBackground].setPixel(20, y, qRgb(0, 0, 255));
    c->GoSei();
    const QImage composite = c->LEAD5.image();
    c->LEAD5.free();
    PaintDirty = 1;
    const QString title = c->windowTitle();
    // Rows of the dialog's type list: BMP, PCX, TGA, JPEG, TIFF, PICT, PSD.
    struct Case { int row; const char* written; bool exact; } cases[] = {
        {1, "a.pcx", true}, {2, "a.tga", true}, {3, "a.jpg", false}, {4, "a.tif", true}, {6, "a.psd", true}, {0, "a.bmp", true},
    };
    for (const auto& k : cases) {
        dialogs.onShow(Choose(folder.file(QStringLiteral("a.bmp")), 1, k.row));
        const qsizetype before = boxes.shown().size();
        main->FillSave2_Click();
        const QString out = folder.file(QString::fromUtf8(k.written));
        ASSERT_TRUE(QFile::exists(out)) << k.written;
        // A name that the chosen type renamed: the user is told where it went.
        if (QString::fromUtf8(k.written) != QStringLiteral("a.bmp")) {
            ASSERT_EQ(boxes.shown().size(), before + 1) << k.written;
            EXPECT_TRUE(boxes.shown().last().text.startsWith(QStringLiteral("選択したﾌｧｲﾙの種類に合わせて '") +
                                                             QString::fromUtf8(k.written) + QStringLiteral("' として保存しました。")))
                << boxes.shown().last().text.toStdString();
        } else {
            EXPECT_EQ(boxes.shown().size(), before);
        }
        const QImage back = PillowPage(out, 1);
        ASSERT_EQ(back.size(), composite.size()) << k.written;
        if (k.exact) EXPECT_TRUE(SamePixels(back, composite)) << k.written;
        else {
            qint64 diff = 0;  // JPEG: close on average
            for (int y = 0; y < back.height(); ++y)
                for (int x = 0; x < back.width(); ++x)
                    diff += std::abs(qRed(back.pixel(x, y)) - qRed(composite.pixel(x, y))) +
                            std::abs(qBlue(back.pixel(x, y)) - qBlue(composite.pixel(x, y)));
            EXPECT_LT(diff / (back.width() * back.height()), 16) << k.written;
        }
    }
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_EQ(c->windowTitle(), title);
    EXPECT_TRUE(PictureFile.isEmpty());

    // TIFF with the page mode "add a page": a second page, the first kept.
    dialogs.onShow([&](QDialog& d) {
        auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
        f.selectNameFilter(f.nameFilters().at(4));
        emit f.filterSelected(f.nameFilters().at(4));
        ASSERT_TRUE(f.PageMode->isEnabled());
        f.PageMode->setCurrentIndex(1);
        f.chooseAndAccept(folder.file(QStringLiteral("a.tif")));
    });
    main->FillSave2_Click();
    QString frames;
    EXPECT_TRUE(SamePixels(PillowPage(folder.file(QStringLiteral("a.tif")), 2, &frames), composite));
    EXPECT_TRUE(frames.startsWith(QStringLiteral("2 "))) << frames.toStdString();
    EXPECT_TRUE(SamePixels(PillowPage(folder.file(QStringLiteral("a.tif")), 1), composite));

    // A 1-bit BMP holds black and white only.
    dialogs.onShow(Choose(folder.file(QStringLiteral("mono.bmp")), 1, 0, 3));
    main->FillSave2_Click();
    QString info;
    PillowPage(folder.file(QStringLiteral("mono.bmp")), 1, &info);
    EXPECT_EQ(info, QStringLiteral("1 1 48 32"));

    // PICT, read back by ImageMagick.
    dialogs.onShow(Choose(folder.file(QStringLiteral("p.bmp")), 1, 5));
    qsizetype seen = boxes.shown().size();
    main->FillSave2_Click();
    EXPECT_EQ(boxes.shown().size(), seen + 1);  // saved as p.pic, and said so
    const QString png = folder.file(QStringLiteral("p.png"));
    RunTool(QStringLiteral("/usr/bin/convert-im6.q16"), {QStringLiteral("PICT:") + folder.file(QStringLiteral("p.pic")), png});
    EXPECT_TRUE(SamePixels(QImage(png), composite));

    // A folder that does not exist: the box, nothing written.
    dialogs.onShow(Choose(folder.file(QStringLiteral("none/x.bmp")), 1, 0));
    seen = boxes.shown().size();
    main->FillSave2_Click();
    ASSERT_EQ(boxes.shown().size(), seen + 1);
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの保存"));
    EXPECT_EQ(boxes.shown().last().text, SaveFailMessage(20014));

    // A ".png" name under the BMP type: written as BMP beside it, and said so.
    dialogs.onShow(Choose(folder.file(QStringLiteral("plan.png")), 1, 0));
    seen = boxes.shown().size();
    main->FillSave2_Click();
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("plan.bmp"))));
    ASSERT_EQ(boxes.shown().size(), seen + 1);
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("'plan.bmp' として保存しました")));
}

// ---- Picture into the background ------------------------------------------------------------

using PaintBackgroundImport = testing::PaintTest;

TEST_F(PaintBackgroundImport, PictureCoversTheLayerUnderTheEarlierDrawing) {
    MqpSaku* c = NewCanvas(200, 100, 2);
    ASSERT_NE(c, nullptr);
    for (int x = 0; x < 200; ++x) c->LeadS[LayerBackground].setPixel(x, 50, qRgb(0, 0, 0));
    const QImage before = c->LeadS[LayerBackground].image();
    // A picture of twice the layer's width: its middle half lands on the layer.
    QImage pic(400, 100, QImage::Format_RGB32);
    pic.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 300; ++x) pic.setPixel(x, y, qRgb(0, 160, 0));
    const QString file = folder.file(QStringLiteral("back.bmp"));
    ASSERT_TRUE(pic.save(file, "BMP"));
    main->Check1[LayerBackground]->click();  // unticked
    ASSERT_EQ(main->Check1[LayerBackground]->checkState(), Qt::Unchecked);
    PaintDirty = 0;

    dialogs.onShow([&](QDialog& d) {
        auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("背景画像選択"));
        EXPECT_EQ(f.nameFilters().size(), 4);
        // The background folder does not exist: the dialog starts in the program folder.
        EXPECT_EQ(QDir(f.directory()).absolutePath(), QDir(folder.path()).absolutePath());
        f.chooseAndAccept(file);
    });
    main->FileAdd1_Click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    const Bitmap& bg = c->LeadS[LayerBackground];
    EXPECT_EQ(bg.size(), QSize(200, 100));
    EXPECT_EQ(bg.pixel(100, 20), qRgb(0, 160, 0));
    EXPECT_EQ(bg.pixel(2, 20), qRgb(0, 160, 0));
    EXPECT_EQ(bg.pixel(100, 50), qRgb(0, 0, 0));  // the black line stays on top
    EXPECT_EQ(main->Check1[LayerBackground]->checkState(), Qt::Checked);
    EXPECT_TRUE(c->LayerVisible(LayerBackground));
    EXPECT_TRUE(c->Display->isVisible());
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_EQ(PaintTool, 0);
    EXPECT_EQ(BackgroundFile, file);
    EXPECT_EQ(BackgroundFolder, folder.path().chopped(1));
    EXPECT_TRUE(c->Lead4.isNull());
    ASSERT_TRUE(main->ResDat->isEnabled());

    main->ResDat->trigger();  // 元へ戻す
    EXPECT_TRUE(SamePixels(c->LeadS[LayerBackground].image(), before));
}

// A selection with a lifted piece on it when the picture comes in: the
// selection and the piece are dropped as a cancelled selection drops them,
// and the box 保護領域 is cleared and disabled with them.
TEST_F(PaintBackgroundImport, ASelectionAndItsFloatingPieceAreDropped) {
    MqpSaku* c = NewCanvas(120, 80, 2);
    ASSERT_NE(c, nullptr);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) c->Lead1.setPixel(x, y, qRgb(0, 0, 255));
    c->Lead1.setRgnRect(QRect(10, 10, 20, 20));
    c->MakeFloat();
    c->FloatShown = true;  // lifted and shown, as the selection tool leaves it
    c->FloatOnWork = true;
    ASSERT_FALSE(c->Float.isNull());
    main->Palette->Check2->setEnabled(true);
    main->Palette->Check2->setChecked(true);
    QImage pic(60, 40, QImage::Format_RGB32);
    pic.fill(qRgb(0, 160, 0));
    const QString file = folder.file(QStringLiteral("back.bmp"));
    ASSERT_TRUE(pic.save(file, "BMP"));
    dialogs.onShow([&](QDialog& d) { dynamic_cast<platform::PictureFileDialog&>(d).chooseAndAccept(file); });
    main->FileAdd1_Click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(c->LeadS[LayerBackground].pixel(60, 40), qRgb(0, 160, 0));
    EXPECT_FALSE(c->Lead1.hasRgn());
    EXPECT_FALSE(c->FloatShown);
    EXPECT_TRUE(c->Float.isNull());
    EXPECT_FALSE(c->FloatOnWork);
    EXPECT_FALSE(main->Palette->Check2->isChecked());
    EXPECT_FALSE(main->Palette->Check2->isEnabled());
    EXPECT_EQ(PlaceState, 0);
}

TEST_F(PaintBackgroundImport, CancelChangesNothingButTheTool) {
    MqpSaku* c = NewCanvas(60, 40, 2);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(PaintTool, 1);
    const QImage before = c->LeadS[LayerBackground].image();
    main->FileAdd1_Click();  // no script: the dialog is cancelled
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(PaintTool, 0);
    EXPECT_TRUE(SamePixels(c->LeadS[LayerBackground].image(), before));
    EXPECT_FALSE(main->ResDat->isEnabled());
    EXPECT_EQ(c->Lead1MousePointer, 0);

    // A damaged picture: a box, the layer as it was.
    const QString bad = folder.file(QStringLiteral("bad.bmp"));
    testing_support::WriteAll(bad, QByteArray("BM\x10\x00", 4));
    dialogs.onShow(Choose(bad));
    main->FileAdd1_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("ｴﾗｰ: '2000")));
    EXPECT_TRUE(SamePixels(c->LeadS[LayerBackground].image(), before));
    EXPECT_TRUE(c->Display->isVisible());
}

// A save into a folder that may not be written (/sys refuses even the
// superuser): the document keeps its name, and the box says in Japanese that
// the file could not be written there (it used to say only "ｴﾗｰ: '70' - path."
// and retitle the document with the name that was never written): the
// number with its text whole on one line, the file on the next (one long
// line broke inside "できません").
TEST_F(PaintSaveFiles, AFolderThatMayNotBeWrittenKeepsTheDocumentsName) {
    MqpSaku* c = NewCanvas(40, 30, 2);
    ASSERT_NE(c, nullptr);
    const QString doc = folder.file(QStringLiteral("first.tlp"));
    dialogs.onShow(Choose(doc));
    main->FileSave_Click();
    ASSERT_EQ(c->windowTitle(), doc);
    PaintDirty = 1;
    struct Case {
        bool document;
        const char* path;
        const char* written;
    } cases[] = {
        {true, "/sys/first.tlp", "/sys/first.tlp"},
        {false, "/sys/first.bmp", "/sys/first.bmp"},
    };
    for (const Case& k : cases) {
        const qsizetype before = boxes.shown().size();
        dialogs.onShow(Choose(QString::fromUtf8(k.path), 1, k.document ? -1 : 0));
        if (k.document) main->FileSave_Click();
        else main->FillSave2_Click();
        ASSERT_EQ(boxes.shown().size(), before + 1) << k.path;
        const auto& box = boxes.shown().last();
        EXPECT_EQ(box.title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの保存"));
        EXPECT_EQ(box.text, QStringLiteral("ｴﾗｰ: '70' - 書き込みできません.\r\n保存先: ") + QString::fromUtf8(k.written))
            << box.text.toStdString();
        EXPECT_EQ(c->windowTitle(), doc) << k.path;
        EXPECT_EQ(main->StatFileName->text(), doc) << k.path;
        EXPECT_EQ(PaintDirty, 1) << k.path;
    }
}

}  // namespace
}  // namespace paint
