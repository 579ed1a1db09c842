// The new-user house's drawings as the suite's own programs write them,
// imported into the building layer and checked against ezdxf.
#include "paint/canvas/tests/paint_fixture.h"
#include "paint/files/files.h"
#include "paint/import/mqpcad.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/file_dialog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <algorithm>
#include <cmath>
#include <vector>

namespace paint {
namespace {

QString Fixture(const char* name) {
    return testing_support::SourceFile(QStringLiteral("paint/import/tests/fixtures/") + QString::fromUtf8(name));
}

class HouseDrawingImport : public testing::PaintTest {
protected:
    void TearDown() override {
        ImportCancel = 0;
        PaintTest::TearDown();
    }
    QString Place(const QString& name, const QByteArray& bytes) {
        QDir(folder.path()).mkpath(QStringLiteral("drawings"));
        const QString file = folder.file(QStringLiteral("drawings/") + name);
        testing_support::WriteAll(file, bytes);
        return file;
    }
    static std::function<void(QDialog&)> Choose(const QString& path) {
        return [=](QDialog& d) { dynamic_cast<platform::PictureFileDialog&>(d).chooseAndAccept(path); };
    }
    static bool Black(const platform::imaging::Bitmap& b, int x, int y) { return (b.pixel(x, y) & 0xFFFFFF) == 0; }
};

// The floor plans of the new-user house and of a generated house as the
// design program writes them (its DXF run on A3 at 1/100, floor 1 left,
// floor 2 right: extents -19500,-13600 - 19500,13600; the new-user house
// 832 lines, two arcs, two circles and 17 texts, the generated one 706
// lines). Layer 1000 x 700, work 1000 x 707 from
// row 4. One scale for both axes: 1000 / 39000 across is the smaller, so the
// extents' height grows to 707 x 39 = 27573 about its middle (top 13786.5):
// a point lands at ((x + 19500) / 39, (13786.5 - y) / 39 - 4).
// Every line, arc and circle ezdxf finds in the file is black in the layer
// where that map puts it, and nothing else is (the texts draw nothing). The
// document saved from the new-user house's holds the layer as its page 2
// (tiffinfo, Pillow).
// The 3D program's DXF of the house holds faces only and leaves the layer.
TEST_F(HouseDrawingImport, TheDesignProgramsPlanDxfLandsWhereEzdxfPutsIt) {
    MqpSaku* c = NewCanvas(1000, 700);
    ASSERT_NE(c, nullptr);
    // The generated L-shaped house (tools/projgen, entered as a user enters
    // it) first, then the new-user house, into the same layer.
    struct Case { const char* fixture; const char* name; int lines, arcs; } cases[] = {
        {"lhwin1_plan.dxf", "LHWIN1M.DXF", 706, 0},
        {"house1_plan.dxf", "HOUSE1M.DXF", 832, 4},
    };
    const platform::imaging::Bitmap& b = c->LeadS[LayerBuilding];
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        dialogs.onShow(Choose(Place(QString::fromLatin1(k.name), testing_support::ReadAll(Fixture(k.fixture)))));
        main->FileAdd2_Click(0);
        EXPECT_TRUE(boxes.shown().isEmpty());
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
                  Fixture(k.fixture)});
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
        ASSERT_EQ(lines, k.lines);
        ASSERT_EQ(arcs, k.arcs);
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
        EXPECT_GT(ends, k.lines);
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
    }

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
