// The drawing import command end to end: file dialog, import window, reader,
// work file and the building layer, with its stop question and undo.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/files/files.h"
#include "paint/import/mqpcad.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/file_dialog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QAction>

#include <algorithm>
#include <cmath>
#include <vector>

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

// The new-user house's floor plans as the design program writes them (its
// DXF run on A3 at 1/100: extents -19500,-13600 - 19500,13600, 718 lines,
// two arcs, two circles, 17 texts). Layer 1000 x 700, work 1000 x 707 from
// row 4. One scale for both axes: 1000 / 39000 across is the smaller, so the
// extents' height grows to 707 x 39 = 27573 about its middle (top 13786.5):
// a point lands at ((x + 19500) / 39, (13786.5 - y) / 39 - 4).
// Every line, arc and circle ezdxf finds in the file is black in the layer
// where that map puts it, and nothing else is (the texts draw nothing). The
// document saved from it holds the layer as its page 2 (tiffinfo, Pillow).
// The 3D program's DXF of the house holds faces only and leaves the layer.
TEST_F(DrawingImport, TheDesignProgramsPlanDxfLandsWhereEzdxfPutsIt) {
    MqpSaku* c = NewCanvas(1000, 700);
    ASSERT_NE(c, nullptr);
    dialogs.onShow(Choose(Place(QStringLiteral("HOUSE1M.DXF"), testing_support::ReadAll(Fixture("house1_plan.dxf")))));
    main->FileAdd2_Click(0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    const platform::imaging::Bitmap& b = c->LeadS[LayerBuilding];
    ASSERT_EQ(b.size(), QSize(1000, 700));

    // The drawing's elements as ezdxf reads them: "L x1 y1 x2 y2" or
    // "A cx cy r start end" (a circle from 0 to 360).
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, ezdxf\n"
                             "d = ezdxf.readfile(sys.argv[1])\n"
                             "for e in d.modelspace():\n"
                             "    t = e.dxftype()\n"
                             "    if t == 'LINE': print('L', e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)\n"
                             "    elif t == 'CIRCLE': print('A', e.dxf.center.x, e.dxf.center.y, e.dxf.radius, 0, 360)\n"
                             "    elif t == 'ARC': print('A', e.dxf.center.x, e.dxf.center.y, e.dxf.radius, "
                             "e.dxf.start_angle, e.dxf.end_angle)\n"),
              Fixture("house1_plan.dxf")});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    struct Seg { double x1, y1, x2, y2; };
    std::vector<Seg> segs;
    const auto px = [](double x) { return (x + 19500) * 1000 / 39000; };
    const auto py_ = [](double y) { return (13786.5 - y) / 39 - 4; };
    int lines = 0, arcs = 0;
    for (const QString& l : QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = l.split(u' ');
        if (f[0] == QStringLiteral("L")) {
            ++lines;
            segs.push_back({px(f[1].toDouble()), py_(f[2].toDouble()), px(f[3].toDouble()), py_(f[4].toDouble())});
        } else {
            ++arcs;
            const double cx = f[1].toDouble(), cy = f[2].toDouble(), r = f[3].toDouble();
            double a0 = f[4].toDouble(), a1 = f[5].toDouble();
            if (a1 <= a0) a1 += 360;
            const int n = 64;
            for (int i = 0; i < n; ++i) {
                const double u = (a0 + (a1 - a0) * i / n) * M_PI / 180, v = (a0 + (a1 - a0) * (i + 1) / n) * M_PI / 180;
                segs.push_back({px(cx + r * std::cos(u)), py_(cy + r * std::sin(u)), px(cx + r * std::cos(v)),
                                py_(cy + r * std::sin(v))});
            }
        }
    }
    ASSERT_EQ(lines, 718);
    ASSERT_EQ(arcs, 4);
    const auto distance = [](const Seg& s, double x, double y) {
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len = dx * dx + dy * dy;
        const double t = len == 0 ? 0 : std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / len, 0.0, 1.0);
        return std::hypot(s.x1 + t * dx - x, s.y1 + t * dy - y);
    };
    // Every end of a line inside the layer is black (within the pixel next to it).
    int ends = 0, missed = 0;
    for (size_t i = 0; i < segs.size(); ++i) {
        if (i >= size_t(lines)) break;
        for (const auto& [x, y] : {std::pair{segs[i].x1, segs[i].y1}, std::pair{segs[i].x2, segs[i].y2}}) {
            const int cx = int(std::floor(x + 0.5)), cy = int(std::floor(y + 0.5));
            if (cx < 1 || cy < 1 || cx > 998 || cy > 698) continue;
            ++ends;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) found = Black(b, cx + dx, cy + dy);
            if (!found) ++missed;
        }
    }
    EXPECT_GT(ends, 1000);
    EXPECT_EQ(missed, 0);
    // Every black pixel lies on an element.
    int black = 0, stray = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x)
            if (Black(b, x, y)) {
                ++black;
                bool near = false;
                for (const Seg& s : segs)
                    if (distance(s, x, y) < 1.5) {
                        near = true;
                        break;
                    }
                if (!near) ++stray;
            }
    EXPECT_GT(black, 3000);
    EXPECT_EQ(stray, 0);

    // Saved as the paint document: four pages of 1000 x 700, page 2 the layer.
    const QString doc = folder.file(QStringLiteral("drawings/HOUSE1M.tlp"));
    dialogs.onShow(Choose(folder.file(QStringLiteral("drawings/HOUSE1M.DXF"))));
    main->FileSave_Click();
    ASSERT_TRUE(QFile::exists(doc));
    EXPECT_TRUE(boxes.shown().isEmpty());
    QProcess ti;
    ti.start(QStringLiteral("/usr/bin/tiffinfo"), {doc});
    ASSERT_TRUE(ti.waitForFinished(60000));
    const QString info = QString::fromUtf8(ti.readAllStandardOutput());
    EXPECT_EQ(info.count(QStringLiteral("Image Width: 1000 Image Length: 700")), 4) << info.toStdString();
    const QString png = folder.file(QStringLiteral("page2.png"));
    QProcess pil;
    pil.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral("-c"),
               QStringLiteral("import sys\nfrom PIL import Image\ni = Image.open(sys.argv[1])\ni.seek(1)\n"
                              "i.convert('RGB').save(sys.argv[2])\n"),
               doc, png});
    ASSERT_TRUE(pil.waitForFinished(60000));
    ASSERT_EQ(pil.exitCode(), 0) << pil.readAllStandardError().toStdString();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), b.image().convertToFormat(QImage::Format_RGB32));

    // The 3D program's DXF of the same house: 1120 faces (3DFACE) and no
    // line, circle or arc: the layer keeps the plan, and the box says why.
    const QImage plan = b.image();
    dialogs.onShow(Choose(Place(QStringLiteral("HOUSE13D.dxf"), testing_support::ReadAll(Fixture("house1_3d.dxf")))));
    main->FileAdd2_Click(0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(ImportNothingText));
    EXPECT_EQ(b.image(), plan);
}

}  // namespace
}  // namespace paint
