#include "shared/dxf/dxf_writer.h"

#include "base/testing/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

using namespace shared::dxf;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;

namespace {

const SheetSize A3{19500, 13600};

QString Work(const std::function<void(WorkWriter&)>& body, SheetSize s = {0, 0}) {
    WorkWriter w(s);
    body(w);
    return w.text();
}

std::vector<WorkRecord> RoundTrip(const QString& text) { return ReadWork(QByteArray(text.toUtf8())); }

QStringList CheckDxf(const QString& path) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("shared/dxf/tests/check_dxf.py")), path});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList CheckDxfRecover(const QString& path) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("shared/dxf/tests/check_dxf_recover.py")), path});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// Every DXF golden of the conversions, read by both of ezdxf's loaders: the
// one for damaged files (behind ezdxf's view, draw and audit commands) takes
// the Shift_JIS code page only from a header that names its version, and
// read the texts and line-type names as Latin-1 before the header had one.
// Both loaders must read the same Japanese texts, as drawn.
TEST(DxfWriter, EveryGoldenReadsTheSameInEveryLoader) {
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/python3"))) << "python3-ezdxf is missing (scripts/setup.sh)";
    struct Golden {
        const char* path;
        QStringList texts;  // the TEXT entities with Japanese characters, in file order
    };
    const Golden goldens[] = {
        {"design/dxfout/tests/fixtures/std_a3.dxf",
         {"立", "面", "敷地図　縮尺 1/100敷地面積  150.25㎡", "家"}},
        {"design/dxfout/tests/fixtures/plan_standard.dxf", {"和", "室"}},
        {"design/dxfout/tests/fixtures/plan_outlined.dxf", {"和", "室"}},
        {"design/dxfout/tests/fixtures/plan_filled.dxf", {"和", "室"}},
        {"design/output/detail/tests/fixtures/plan_detail_a3.dxf", {"平", "面", "室", "室"}},
        {"design/output/detail/tests/fixtures/section_detail_a3.dxf", {"矩", "計"}},
        {"structure/output/foundation/tests/fixtures/kiso_a3.dxf", {"基", "礎", "図"}},
        {"structure/output/dxf/tests/fixtures/equip_a3.dxf", {"電", "灯", "水"}},
        {"structure/output/dxf/tests/fixtures/sample_a3.dxf", {}},
        {"paint/import/tests/fixtures/house1_plan.dxf",
         {"和", "室", "洋", "室", "浴", "室", "玄", "関", "南", "側", "道", "路", "洋", "室", "洋", "室"}},
        {"paint/import/tests/fixtures/lhwin1_plan.dxf", {}},
    };
    const QStringList ltypes = {
        "ltype CONTINUOUS 実線 (Solid line)",
        "ltype HIDDEN 破線 ( _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ )",
        "ltype DOT 点線 (.................................)",
        "ltype DASHDOT 一点鎖線 (__ . __ . __ . __ . __ . __ .)",
    };
    QStringList listed;
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.path);
        listed << QString::fromLatin1(g.path);
        const QStringList out = CheckDxfRecover(testing_support::SourceFile(QString::fromLatin1(g.path)));
        ASSERT_GE(out.size(), 4);
        EXPECT_EQ(out.mid(0, 4), (QStringList{"version AC1009", "encoding cp932 cp932", "decoding 0", "same 1"}));
        QStringList texts, types;
        for (const QString& line : out) {
            if (line.startsWith(QStringLiteral("text "))) texts << line.mid(5);
            if (line.startsWith(QStringLiteral("ltype "))) types << line;
        }
        EXPECT_EQ(texts, g.texts);
        EXPECT_EQ(types, ltypes);
    }
    // Every DXF that the writer made among the test fixtures is in the list.
    const QDir root(testing_support::SourceFile(QString()));
    for (const QString& top : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (top.startsWith(QStringLiteral("build"))) continue;
        QDirIterator it(root.filePath(top), {QStringLiteral("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly) || !f.read(200).contains("DXFOUT for TALVEN")) continue;
            EXPECT_TRUE(listed.contains(root.relativeFilePath(path))) << root.relativeFilePath(path).toStdString();
        }
    }
}

TEST(DxfWorkFiles, RecordTextForms) {
    EXPECT_EQ(Work([](WorkWriter& w) { w.line(125.05, -30, .025, 1.2); }),
              QStringLiteral(" 1 , 1250.5 ,-300 , .25 , 12 \r\n"));
    EXPECT_EQ(Work([](WorkWriter& w) { w.circle(125.05, 0, 7); }), QStringLiteral("4, 1250.5 , 0 , 70 \r\n"));
    EXPECT_EQ(Work([](WorkWriter& w) { w.arc(0, 0, 1, 3000, 4200); }),
              QStringLiteral("5, 0 , 0 , 10 , 300 , 420 \r\n"));
    EXPECT_EQ(Work([](WorkWriter& w) { w.uprightText(1, 2, 90, 275, QStringLiteral(" 1820")); }),
              QStringLiteral("6, 10 , 20 , 90 , 275 , 1820\r\n"));
    EXPECT_EQ(Work([](WorkWriter& w) { w.charText(1, 2, 275, QStringLiteral("窓")); }),
              QStringLiteral("7, 10 , 20 , 275 ,窓\r\n"));
    // A pending kind 0 is solid; every line resets the kind; equal ends write nothing.
    EXPECT_EQ(Work([](WorkWriter& w) {
                  w.LineKind = 0;
                  w.line(0, 0, 1, 0);
                  w.LineKind = 2;
                  w.line(0, 0, 0, 0);
                  w.line(0, 0, 1, 0);
              }),
              QStringLiteral(" 1 , 0 , 0 , 10 , 0 \r\n 1 , 0 , 0 , 10 , 0 \r\n"));
    // The sheet origin offsets are taken off every coordinate, never off a radius.
    EXPECT_EQ(Work([](WorkWriter& w) { w.circle(0, 0, 1); }, A3), QStringLiteral("4,-19500 ,-13600 , 10 \r\n"));
}

TEST(DxfWorkFiles, ReadingRules) {
    // Repeats dropped (texts compared too), a cut last record dropped, a
    // quoted comma survives, other kinds read three values.
    const QString text = Work([](WorkWriter& w) {
        w.LineKind = 3;
        w.line(0, 0, 1, 1);
        w.LineKind = 3;
        w.line(0, 0, 1, 1);
        w.charText(1, 1, 275, QStringLiteral("A"));
        w.charText(1, 1, 275, QStringLiteral("B"));
        w.charText(1, 1, 275, QStringLiteral("B"));
        w.uprightText(1, 1, 0, 275, QStringLiteral("a,b"));
        w.record({12, {1, 2, 3, 0, 0}, {}});
    }) + QStringLiteral(" 1 , 5 , 6 , 7 ");
    const std::vector<WorkRecord> r = RoundTrip(text);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].kind, 3);
    EXPECT_EQ(r[0].v[3], 10);
    EXPECT_EQ(r[1].text, QStringLiteral("A"));
    EXPECT_EQ(r[2].text, QStringLiteral("B"));
    EXPECT_EQ(r[3].text, QStringLiteral("a,b"));
    EXPECT_EQ(r[4].kind, 12);
    // Garbage reads as kind 0 records, never a crash; an empty file reads as nothing.
    EXPECT_TRUE(ReadWork(QByteArray()).empty());
    EXPECT_NO_THROW(ReadWork(QByteArray("1e99,x,,\"\r\n\"\",,,,")));
}

TEST(DxfWriter, FixedPartsAndEntities) {
    const QStringList empty = DxfLines({}, {13600, 9520}, StandardDrawingFlavour());
    // Header limits of A4, the table set, an empty ENTITIES section.
    const int ext = empty.indexOf(QStringLiteral("$EXTMIN"));
    EXPECT_EQ(empty.mid(ext + 1, 4), (QStringList{" 10", "-13600 ", " 20", "-9520 "}));
    const int lim = empty.indexOf(QStringLiteral("$LIMMAX"));
    EXPECT_EQ(empty.mid(lim + 1, 4), (QStringList{" 10", " 13600 ", " 20", " 9520 "}));
    // The drawing version and the code page of the Shift_JIS texts, inside
    // the HEADER section.
    const int version = empty.indexOf(QStringLiteral("$ACADVER"));
    ASSERT_GT(version, 0);
    EXPECT_EQ(empty.mid(version - 1, 4), (QStringList{"  9", "$ACADVER", "  1", "AC1009"}));
    const int page = empty.indexOf(QStringLiteral("$DWGCODEPAGE"));
    ASSERT_GT(page, 0);
    EXPECT_EQ(empty.mid(page - 1, 4), (QStringList{"  9", "$DWGCODEPAGE", "  3", "ANSI_932"}));
    EXPECT_LT(page, empty.indexOf(QStringLiteral("ENDSEC")));
    const int layer = empty.indexOf(QStringLiteral("LAYER"));
    EXPECT_EQ(empty[layer + 2], QStringLiteral("     17"));
    EXPECT_EQ(empty.count(QStringLiteral("LAYER")), 18);
    EXPECT_EQ(empty.mid(empty.size() - 8),
              (QStringList{"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
    // The tables do not depend on the paper.
    QStringList a, b;
    StandardDrawingTables(a);
    StandardDrawingTables(b);
    EXPECT_EQ(a, b);

    const auto entity = [](const WorkRecord& r) {
        QStringList out;
        StandardDrawingEntity(out, r);
        return out;
    };
    EXPECT_EQ(entity({2, {1, 2, 3, 4, 0}, {}}).mid(0, 6), (QStringList{"  0", "LINE", "  8", "121", "  6", "DOT"}));
    EXPECT_EQ(entity({3, {1, 2, 3, 4, 0}, {}}).mid(0, 6), (QStringList{"  0", "LINE", "  8", "1", "  6", "DASHDOT"}));
    EXPECT_EQ(entity({8, {1, 2, 3, 4, 0}, {}}).mid(0, 6), (QStringList{"  0", "LINE", "  8", "120", " 10", " 1 "}));
    EXPECT_EQ(entity({9, {1, 2, 3, 0, 0}, {}}).mid(0, 4), (QStringList{"  0", "CIRCLE", "  8", "120"}));
    EXPECT_EQ(entity({5, {0, 0, 10, 300, 420}, {}}).mid(10, 4), (QStringList{" 50", " 300 ", " 51", " 420 "}));
    EXPECT_TRUE(entity({12, {}, {}}).isEmpty());
    // A horizontal figure: no angle group, fitted four characters to the right.
    const QStringList h = entity({6, {1000, 2000, 0, 275, 0}, QStringLiteral("1820")});
    EXPECT_FALSE(h.contains(QStringLiteral(" 50")));
    EXPECT_EQ(h.mid(h.size() - 4), (QStringList{" 11", " 1400 ", " 21", " 2000 "}));
    const QStringList v = entity({6, {1000, 2000, 90, 275, 0}, QStringLiteral("1820")});
    EXPECT_EQ(v[v.indexOf(QStringLiteral(" 50")) + 1], QStringLiteral(" 90 "));
    EXPECT_EQ(v.mid(v.size() - 4), (QStringList{" 11", " 1000 ", " 21", " 2400 "}));
    // A slanted text is fitted along its own direction, never to a point.
    const QStringList s = entity({6, {0, 0, 45, 275, 0}, QStringLiteral("12")});
    const double x = s[s.indexOf(QStringLiteral(" 11")) + 1].toDouble();
    const double y = s[s.indexOf(QStringLiteral(" 21")) + 1].toDouble();
    EXPECT_NEAR(x, 141.42, 0.01);
    EXPECT_NEAR(y, 141.42, 0.01);
    // A character text: height from the third value, the big font, no fit.
    const QStringList c = entity({7, {1, 2, 300, 0, 0}, QStringLiteral("窓")});
    EXPECT_EQ(c.mid(8), (QStringList{" 40", " 300 ", "  1", "窓", "  7", "BIGFONT"}));
}

TEST(DxfWriter, EzdxfReadsWhatIsWritten) {
    TempProgramFolder tmp;
    const QString path = tmp.file(QStringLiteral("OUT.DXF"));
    WorkWriter w(A3);
    w.line(10, 10, 200, 10);
    w.LineKind = 2;
    w.line(10, 20, 200, 20);
    w.LineKind = 3;
    w.line(10, 30, 200, 30);
    w.circle(100, 100, 7);
    w.arc(100, 100, 20, 3000, 4200);
    w.uprightText(50, 50, 0, 275, QStringLiteral(" 1820"));
    w.uprightText(50, 50, 33.5, 275, QStringLiteral(" 910"));
    w.charText(60, 60, 275, QStringLiteral("窓"));
    w.charText(60, 90, 275, QStringLiteral("和室　６帖"));
    WriteDxf(path, ReadWork(w.bytes()), A3, StandardDrawingFlavour());
    // ezdxf is given no encoding: it decodes the texts by the declared code page.
    const QStringList out = CheckDxf(path);
    EXPECT_TRUE(out.contains(QStringLiteral("audit 0"))) << out.join(u'\n').toStdString();
    for (const char* line : {"codepage ANSI_932 cp932", "count LINE 1 2", "count LINE 121 1", "count CIRCLE 1 1",
                             "count ARC 1 1", "count TEXT 90 4", "fitzero 0", "outside 0", "text 90 窓",
                             "text 90 和室　６帖"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line << "\n" << out.join(u'\n').toStdString();
    // Written whole by rename: no temporary is left beside it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("OUT.DXF")});
}

TEST(DxfWriter, FailedWriteIsAnError) {
    TempProgramFolder tmp;
    const QString path = tmp.file(QStringLiteral("NOFOLDER/OUT.DXF"));
    EXPECT_NE(testing_support::ErrorOf([&] { WriteDxf(path, {}, A3, StandardDrawingFlavour()); }), 0);
    EXPECT_FALSE(QFile::exists(path));
}
