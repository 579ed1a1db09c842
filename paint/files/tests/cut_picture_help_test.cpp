// A GIF cut short opens as the help page says: what the file holds, the rest
// white, and a message that the file was cut; the page quotes that message.
// The picture is made and read back by Pillow (an independent reader).
#include "paint/canvas/tests/paint_fixture.h"
#include "platform/imaging/picture_files.h"

#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <algorithm>
#include <cstring>

namespace paint {
namespace {

constexpr QRgb White = 0xFFFFFFFFu;

// Runs python3 on `script` with `args`; false (and a test failure) when it fails.
bool Python(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A 200 x 150 GIF of four colours, none of them white, drawn at random (from
// a fixed seed) so that it does not pack into a few codes: half the file
// holds about half the rows, in order (not interlaced).
const char* const MakeGif = R"(
import random, sys
from PIL import Image
w, h = 200, 150
colours = [(200, 30, 30), (30, 160, 60), (40, 60, 200), (90, 90, 90)]
pick = random.Random(7)
im = Image.new("RGB", (w, h))
im.putdata([colours[pick.randrange(4)] for _ in range(w * h)])
im.quantize(4).save(sys.argv[1], format="GIF", interlace=False)
)";

const char* const PillowRgb = R"(
import sys
from PIL import Image
Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2], format="PNG")
)";

using PaintCutPictures = testing::PaintTest;

TEST_F(PaintCutPictures, ACutGifOpensWhiteBelowWhatItHoldsAndSaysSoAsTheHelpPageDoes) {
    const QString whole = folder.file(QStringLiteral("whole.gif"));
    ASSERT_TRUE(Python(QString::fromUtf8(MakeGif), {whole}));
    const QString png = folder.file(QStringLiteral("whole.png"));
    ASSERT_TRUE(Python(QString::fromUtf8(PillowRgb), {whole, png}));
    const QImage theirs = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(theirs.size(), QSize(200, 150));

    const QByteArray bytes = testing_support::ReadAll(whole);
    const QString cut = folder.file(QStringLiteral("cut.gif"));
    testing_support::WriteAll(cut, bytes.left(bytes.size() / 2));
    main->FilLOAD2(cut);
    ASSERT_EQ(boxes.shown().size(), 1);
    const platform::ShownBox& box = boxes.shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    EXPECT_EQ(box.text, platform::imaging::CutPictureMessage(cut));
    MqpSaku* c = main->ActiveCanvas();
    ASSERT_NE(c, nullptr);
    const QImage building = c->LeadS[LayerBuilding].image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(building.size(), QSize(200, 150));
    // The first rows are the picture's; the last ones, which the file lost, are white.
    for (int y : {0, 10})
        EXPECT_EQ(std::memcmp(building.constScanLine(y), theirs.constScanLine(y), size_t(building.width()) * 4), 0)
            << "row " << y;
    for (int y : {140, 149}) {
        const QRgb* row = reinterpret_cast<const QRgb*>(building.constScanLine(y));
        EXPECT_TRUE(std::all_of(row, row + building.width(), [](QRgb p) { return p == White; })) << "row " << y;
    }

    // The page names GIF among the pictures opened cut, and quotes the message.
    const QString page = QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("data/program/help/TLVcc.html"))));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.contains(QStringLiteral("途中で切れた BMP・JPEG・GIF ファイルは、読めた部分だけを開き、欠けた部分は白で塗りつぶして")));
    QString said = box.text;
    said.replace(cut, QStringLiteral("（ファイル名）"));
    said.remove(QStringLiteral("\r\n"));
    EXPECT_TRUE(page.contains(QStringLiteral("「") + said + QStringLiteral("」とお知らせします。"))) << said.toStdString();
}

}  // namespace
}  // namespace paint
