// The foundation sheet of a hand-made ".K1" on A3 at 1/100: the golden
// "PLOTOUT.GL" rendered by hp2xx; the footing outlines on the boundary of the
// footing rectangles' union (shapely), the bases hidden under the slab, the
// hatching cut around the bands; the DXF of the same sheet read by ezdxf
// with every outline segment of the paper plot among its lines.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/dxf/kz_dxf_sheets.h"
#include "structure/output/foundation/kiso_sinks.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/shell/state.h"
#include "structure/output/foundation/tests/foundation_pass_alone.h"
#include "structure/output/tests/sheet_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

using namespace structure;

namespace {

const char* const FixtureDir = "structure/output/foundation/tests/fixtures/";

QByteArray Fixture(const QString& name) {
    return shared_test::HexFixture(QString::fromLatin1(FixtureDir) + name);
}

QString Python(const QStringList& args) {
    return kz_sheet_test::RunCheckScript("structure/output/foundation/tests/check_kiso.py", args);
}

class KisoSheetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPlotBodies();
        InstallDxfConverters();
        base::SetReporter([this](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        kz_sheet_test::WriteProjectFiles(tp.dataPath(), QStringLiteral("KISO"), QString::fromLatin1(FixtureDir), {"K1"});
        SheetLayoutTable.clear();
        SheetLayoutTable(1, 1) = 150;
        SheetLayoutTable(1, 2) = 100;
        SheetLayoutTable(1, 3) = 1;
        SheetLayoutTable(1, 6) = 1;
        SheetLayoutTable(1, 7) = 2;  // 1/100
        SheetLayoutTable(1, 9) = -480;  // the header's extents
        SheetLayoutTable(1, 10) = 7680;
        SheetLayoutTable(1, 11) = -900;
        settings.paper = 3;
        settings.commandSet = 2;  // HP-GL
    }
    void TearDown() override {
        base::SetReporter({});
        SheetLayoutTable.clear();
    }
    // One hook of the body alone into its own file.
    QString Alone(const QString& name, void (*hook)(KzBody&), QJsonObject* spec = nullptr) {
        return kz_sheet_test::PlotFoundationPassAlone(settings, tp.dataPath(), QStringLiteral("KISO"), 1, tp.file(name),
                                                      hook, spec);
    }
    testing_support::TempProgramFolder tp;
    shared::plot::PlotSettings settings;
    QList<int> errors;
};

void PlainFootings(KzBody& b) { PlKisoFootings(b); }
void PlainHatch(KzBody& b) { PlKisoHatch(b); }

}  // namespace

TEST_F(KisoSheetFiles, GoldenPlotRendersWithHp2xx) {
    KzPlotContext ctx(settings, tp.dataPath(), QStringLiteral("KISO"), 1820, 1);
    base::Trap trap;
    const QString gl = tp.file("PLOTOUT.GL");
    ASSERT_TRUE(KzPlotPass(ctx, gl, trap));
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
    const QByteArray plot = testing_support::ReadAll(gl);
    const QString golden = testing_support::SourceFile(QString::fromLatin1(FixtureDir) + "kiso_a3.gl");
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, plot);
    EXPECT_EQ(plot, testing_support::ReadAll(golden));
    EXPECT_TRUE(plot.contains("LB 2880 \x03")) << "the level figure";
    EXPECT_TRUE(plot.contains("LT"));  // dotted and chain lines
    EXPECT_TRUE(plot.contains("AA"));  // anchor bolts
    kz_sheet_test::ExpectHp2xxRenders(gl, tp.file("kiso.png"));
}

TEST_F(KisoSheetFiles, OutlinesOnTheBandsBoundaryBasesHiddenHatchCut) {
    QJsonObject spec;
    const QString foot = Alone(QStringLiteral("FOOT.GL"), PlainFootings, &spec);
    const QString json = tp.file("kiso.json");
    testing_support::WriteAll(json, QJsonDocument(spec).toJson());
    const QString o = Python({"outlines", foot, json});
    EXPECT_TRUE(o.startsWith("ok")) << o.toStdString();
    // Only the lines at the block footing lengthened onto the cross footing's
    // line leave the boundary: its two face lines and the cap of its 5-unit
    // piece (the base lines there lie under the slab).
    EXPECT_TRUE(o.endsWith(" 3 overshoots")) << o.toStdString();
    const QString hatch = Alone(QStringLiteral("HATCH.GL"), PlainHatch);
    const QString h = Python({"hatch", hatch, json});
    EXPECT_TRUE(h.startsWith("ok")) << h.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
}

TEST_F(KisoSheetFiles, DxfHasThePaperOutlinesAndReadsWithEzdxf) {
    const QString foot = Alone(QStringLiteral("FOOT.GL"), PlainFootings);
    KzDxfContext ctx(3, 1820, 1, tp.dataPath(), QStringLiteral("KISO"));
    base::Trap trap;
    ASSERT_TRUE(KzDxfPass(ctx, trap));
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
    EXPECT_EQ(StructFileRequest, 8);
    const QString work = tp.file("DXF.DUM");
    ctx.work.commit(work);
    const QString dxf = tp.file("KISO_K.DXF");
    KzDxfWrite(work, dxf, {1, 3, 1, QStringLiteral("KISO_K.DXF")});
    const QString golden = testing_support::SourceFile(QString::fromLatin1(FixtureDir) + "kiso_a3.dxf");
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, testing_support::ReadAll(dxf));
    EXPECT_EQ(testing_support::ReadAll(dxf), testing_support::ReadAll(golden));
    const QString o = Python({"dxf", dxf, foot});
    EXPECT_TRUE(o.startsWith("ok")) << o.toStdString();
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("shared/dxf/tests/check_dxf.py")), dxf});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList r = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(r.contains(QStringLiteral("audit 0"))) << r.join(u'\n').toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("outside 0"))) << r.join(u'\n').toStdString();
    EXPECT_FALSE(r.filter(QStringLiteral("count ARC 1 2")).isEmpty()) << r.join(u'\n').toStdString();
    // The drawing file stays as it was.
    EXPECT_EQ(testing_support::ReadAll(tp.dataPath() + "KISO.K1"), Fixture(QStringLiteral("KISO.K1.hex")));
}
