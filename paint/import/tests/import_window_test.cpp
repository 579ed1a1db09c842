// The drawing import command end to end: file dialog, import window, reader,
// work file and the building layer, with its stop question and undo.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/files/files.h"
#include "paint/import/mqpcad.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/file_dialog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QAction>

namespace paint {
namespace {

using testing::PaintTest;

QString Fixture(const char* name) {
    return testing_support::SourceFile(QStringLiteral("paint/import/tests/fixtures/") + QString::fromUtf8(name));
}

class DrawingImport : public PaintTest {
protected:
    void TearDown() override {
        MqpCad::CountHook() = nullptr;
        ImportCancel = 0;
        PaintTest::TearDown();
    }
    // A copy of a fixture (or of bytes) in a folder of the test's own.
    QString Place(const QString& name, const QByteArray& bytes) {
        QDir(folder.path()).mkpath(QStringLiteral("drawings"));
        const QString file = folder.file(QStringLiteral("drawings/") + name);
        testing_support::WriteAll(file, bytes);
        return file;
    }
    std::function<void(QDialog&)> Choose(const QString& path, QStringList* filters = nullptr,
                                         QString* title = nullptr) {
        return [=](QDialog& d) {
            auto& f = dynamic_cast<platform::PictureFileDialog&>(d);
            if (filters) *filters = f.nameFilters();
            if (title) *title = f.windowTitle();
            f.chooseAndAccept(path);
        };
    }
    static bool Black(const platform::imaging::Bitmap& b, int x, int y) { return (b.pixel(x, y) & 0xFFFFFF) == 0; }
    static bool White(const platform::imaging::Bitmap& b, int x, int y) {
        return (b.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    }
};

// The drawing written by ezdxf: a frame, a circle and a quarter arc on the
// extents 0,0 - 420,297; layer 1000 x 700, work 1000 x 707 from row 4.
TEST_F(DrawingImport, EzdxfDrawingBecomesTheBuildingLayer) {
    MqpSaku* c = NewCanvas(1000, 700);
    ASSERT_NE(c, nullptr);
    const QImage before = c->LeadS[LayerBuilding].image();
    const QString file = Place(QStringLiteral("frame.dxf"), testing_support::ReadAll(Fixture("frame.dxf")));
    QStringList filters;
    QString title;
    dialogs.onShow(Choose(file, &filters, &title));
    PaintDirty = 0;
    main->FileAdd2[0]->trigger();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(title, QStringLiteral("取込図面ﾌｧｲﾙ選択"));
    EXPECT_EQ(filters.size(), 1);
    EXPECT_EQ(DxfImportFile, file);
    EXPECT_EQ(DxfImportFolder, folder.path() + QStringLiteral("drawings"));
    EXPECT_EQ(JwImportFolder, folder.path());  // its start value
    const platform::imaging::Bitmap& b = c->LeadS[LayerBuilding];
    ASSERT_EQ(b.size(), QSize(1000, 700));
    // x = floor(x * 1000 / 420 + 0.5); row = floor((297 - y) * 707 / 297 + 0.5) - 4.
    EXPECT_TRUE(Black(b, 24, 350));    // the frame's left side (x 10)
    EXPECT_TRUE(White(b, 30, 350));
    EXPECT_TRUE(Black(b, 262, 350));   // the circle's left (x 110)
    EXPECT_TRUE(White(b, 500, 350));   // its centre
    EXPECT_TRUE(Black(b, 619, 350));   // the arc starts at 0 degrees
    EXPECT_TRUE(White(b, 381, 350));   // and runs only to 90
    EXPECT_TRUE(Black(b, 505, 231));   // its top (90 degrees as 3.14159 / 2 stops just short of the middle)
    EXPECT_TRUE(White(b, 500, 469));
    EXPECT_TRUE(White(b, 5, 5));       // outside the frame
    EXPECT_TRUE(c->LEAD5.isNull());
    EXPECT_FALSE(QFile::exists(ImportWorkFile()));
    EXPECT_EQ(PaintDirty, 1);
    EXPECT_EQ(ImportCancel, 0);
    ASSERT_TRUE(main->ResDat->isEnabled());
    main->ResDat->trigger();
    EXPECT_EQ(c->LeadS[LayerBuilding].image(), before);
}

// A drawing whose header leaves the extents at +-1e20 fills the layer
// instead of shrinking to a dot; a drawing with nothing to draw leaves the
// layer (and its undo) as it was and says so.
TEST_F(DrawingImport, DrawingWithoutExtentsFillsTheLayerAndAnEmptyOneChangesNothing) {
    MqpSaku* c = NewCanvas(1000, 700);
    ASSERT_NE(c, nullptr);
    const QImage before = c->LeadS[LayerBuilding].image();
    dialogs.onShow(Choose(Place(QStringLiteral("house.dxf"), testing_support::ReadAll(Fixture("house_noext.dxf")))));
    main->FileAdd2_Click(0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    const platform::imaging::Bitmap& b = c->LeadS[LayerBuilding];
    int black = 0, left = 1000, right = -1, top = 700, bottom = -1;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x)
            if (Black(b, x, y)) {
                ++black;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_GT(black, 2000);
    // The 4000 x 3000 outline spans most of the layer, in its own proportion.
    EXPECT_GT(bottom - top, 550);
    EXPECT_NEAR(double(right - left) / double(bottom - top), 4.0 / 3.0, 0.02);

    const QImage imported = b.image();
    main->ResDat->setEnabled(false);
    dialogs.onShow(Choose(Place(QStringLiteral("nothing.dxf"), testing_support::ReadAll(Fixture("nothing.dxf")))));
    main->FileAdd2_Click(0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(ImportNothingText));
    EXPECT_EQ(c->LeadS[LayerBuilding].image(), imported);
    EXPECT_FALSE(main->ResDat->isEnabled());
    EXPECT_FALSE(QFile::exists(ImportWorkFile()));
    EXPECT_NE(imported, before);
}

TEST_F(DrawingImport, StopQuestionNoGoesOnYesStops) {
    MqpSaku* c = NewCanvas(300, 200);
    ASSERT_NE(c, nullptr);
    const QImage before = c->LeadS[LayerBuilding].image();
    QByteArray dxf = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$EXTMIN\r\n10\r\n0\r\n20\r\n0\r\n9\r\n$EXTMAX\r\n10\r\n"
                     "100\r\n20\r\n70\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    for (int i = 0; i < 6; ++i) dxf += "0\r\nLINE\r\n10\r\n0\r\n20\r\n" + QByteArray::number(i * 10) + "\r\n11\r\n100\r\n";
    dxf += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    dialogs.onShow(Choose(Place(QStringLiteral("six.dxf"), dxf)));
    int last = 0;
    QString shownPath;
    MqpCad::CountHook() = [&](MqpCad& cad, std::int32_t n) {
        last = n;
        shownPath = cad.Label3->text();
        EXPECT_EQ(cad.Label1->text(), QString::number(n));
        EXPECT_TRUE(cad.isVisible());
        EXPECT_EQ(cad.windowModality(), Qt::ApplicationModal);
        if (n == 1) boxes.answer(platform::MsgResult::No);
        if (n == 1 || n == 3) cad.Command1->click();
        if (n == 3) boxes.answer(platform::MsgResult::Yes);
    };
    // The second click takes the Yes queued after the first box was answered.
    main->FileAdd2_Click(0);
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(shownPath.endsWith(QStringLiteral("six.dxf")));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("図面ファイルの読込を中止しますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("読込中止確認"));
    EXPECT_EQ(boxes.shown()[0].result, platform::MsgResult::No);
    EXPECT_EQ(boxes.shown()[1].result, platform::MsgResult::Yes);
    EXPECT_EQ(ImportCancel, 1);
    EXPECT_EQ(c->LeadS[LayerBuilding].image(), before);  // unchanged
    EXPECT_TRUE(QFile::exists(ImportWorkFile()));       // left for the next import
    EXPECT_TRUE(main->ResDat->isEnabled());
}

TEST_F(DrawingImport, UnreadableEndImportsThePartAndSaysSo) {
    MqpSaku* c = NewCanvas(300, 200);
    ASSERT_NE(c, nullptr);
    // Two lines, then the file ends inside ENTITIES.
    const QByteArray dxf =
        "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$EXTMIN\r\n10\r\n0\r\n20\r\n0\r\n9\r\n$EXTMAX\r\n10\r\n100\r\n20\r\n"
        "70.7\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n35\r\n11\r\n100\r\n21\r\n"
        "35\r\n0\r\nLINE\r\n10\r\n50\r\n20\r\n0\r\n11\r\n50\r\n21\r\n70\r\n0\r\nLINE\r\n10\r\n";
    dialogs.onShow(Choose(Place(QStringLiteral("cut.dxf"), dxf)));
    main->FileAdd2_Click(0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(ImportPartialText));
    const platform::imaging::Bitmap& b = c->LeadS[LayerBuilding];
    // Work 300 x 212, rows from 6: the horizontal line at work row 107.
    EXPECT_TRUE(Black(b, 20, 101));
    EXPECT_TRUE(Black(b, 150, 150));  // the second line
    EXPECT_TRUE(White(b, 20, 90));
    EXPECT_EQ(PaintDirty, 1);
}

TEST_F(DrawingImport, JwCadFilesGoToTheirReaders) {
    MqpSaku* c = NewCanvas(297, 210);
    ASSERT_NE(c, nullptr);
    const platform::imaging::Bitmap& b = c->LeadS[LayerBuilding];
    // A DOS drawing named ".Jwc" goes to the DOS reader: its diagonal from
    // (0, 0) to (297, 210) crosses the middle.
    QStringList filters;
    dialogs.onShow(Choose(Place(QStringLiteral("b.Jwc"), testing_support::ReadAll(Fixture("basic.jwc"))), &filters));
    main->FileAdd2_Click(1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(filters.size(), 3);
    EXPECT_TRUE(Black(b, 148, 105) || Black(b, 149, 105));
    EXPECT_EQ(JwImportFolder, folder.path() + QStringLiteral("drawings"));
    EXPECT_EQ(DxfImportFolder, folder.path());
    // A Windows drawing: paper 297 x 210 centred on the origin, one line
    // corner to corner.
    dialogs.onShow(Choose(Place(QStringLiteral("m.jww"), testing_support::ReadAll(Fixture("memo.jww")))));
    main->FileAdd2_Click(1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(Black(b, 1, 1));
    EXPECT_TRUE(White(b, 200, 20));
}

TEST_F(DrawingImport, CancelledDialogChangesNothing) {
    MqpSaku* c = NewCanvas(120, 80);
    ASSERT_NE(c, nullptr);
    const QImage before = c->LeadS[LayerBuilding].image();
    main->FileAdd2_Click(0);  // no script: the dialog is cancelled
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(c->LeadS[LayerBuilding].image(), before);
    EXPECT_FALSE(main->ResDat->isEnabled());
    EXPECT_EQ(c->Lead1MousePointer, 0);
    EXPECT_TRUE(DxfImportFile.isEmpty());
}

}  // namespace
}  // namespace paint
