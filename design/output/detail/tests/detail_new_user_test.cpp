// The plan detail of the house a new user entered by clicks (HOUSE1: plain
// columns stored without a size, walls drawn through their openings),
// generated and saved as the user does it, then plotted, converted to DXF and
// to SXF floor by floor at 1/50: every plain column's square found in each
// written file by an independent reader, where the plan puts the column, and
// every line of the saved floor (wall bands, openings, posts) where the
// squares put it.
#include "design/output/detail/detail_out.h"

#include "base/testing/test_support.h"
#include "design/detail/generator/form_hsnew.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/output_state.h"
#include "design/output/sheet_layout.h"
#include "design/output/tests/hp2xx_image.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_writer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

namespace design::testing {
namespace {

QString Columns(const char* format, const QString& file, const QString& plan, const QString& hs, int floor) {
    // 105 mm of wall at 1/50: a square of 2.1 mm on the sheet.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/output/detail/tests/check_detail_columns.py")),
              QString::fromLatin1(format), file, plan, hs, QString::number(floor), QStringLiteral("2.1")});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << format << " floor " << floor << ": "
                                << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
}

// The header, tables and texts of a detail DXF file, read by ezdxf.
QString DxfCheck(const QString& file, const char* family, int hw, int hh) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/output/detail/tests/check_detail_dxf.py")), file,
              QString::fromLatin1(family), QString::number(hw), QString::number(hh)});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << file.toStdString() << ": " << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
}

class DetailNewUser : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(testing_support::CopyNewUserHouse(folder.dataPath()));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HOUSE1")));
    }
    void TearDown() override {
        SheetLayoutTable.clear();
        SheetFamily = {};
        PlotCommandSet = {};
        CloseConfirmed = 1;
        ShellTest::TearDown();
    }
};

TEST_F(DetailNewUser, EveryPlainColumnOnPaperInDxfAndInSxf) {
    boxes.answer(platform::MsgResult::No);  // "記号取り込みしますか？"
    main->Fmenu111_Click();
    ASSERT_FALSE(plan_detail::CreationWindow());
    boxes.answer(platform::MsgResult::Yes);  // "保存確認"
    main->Fmenu12_Click();
    const QString hs = folder.dataPath() + QStringLiteral("HOUSE1.HS"), m1 = folder.dataPath() + QStringLiteral("HOUSE1.M1");
    ASSERT_TRUE(QFile::exists(hs));
    if (!QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) FAIL() << "hp2xx is missing (scripts/setup.sh installs it)";

    struct Case {
        int floor, columns, lines;  // lines: the solid lines and rectangle sides of the saved floor
        int arcs;
    } cases[] = {{1, 13, 725, 2}, {2, 6, 255, 0}};
    for (const Case& c : cases) {
        FillDetailSheet(PlanDetailFamily(), hs, 1820);
        SheetLayoutTable(c.floor, 6) = 1;  // placed at 1/50 (the sheet's default)
        ASSERT_EQ(SheetLayoutTable(c.floor, 7), 2);
        PlotCommandSet = {3, 2, 2, 1};
        ASSERT_TRUE(DetailPlotBody(PlanDetailFamily()));
        const QString gl = folder.file(QStringLiteral("PLOTOUT.GL"));
        const QImage img = Hp2xxImage(gl, folder.file(QStringLiteral("sheet.png")));
        EXPECT_FALSE(img.isNull());
        const std::string want = QStringLiteral("squares %1 columns %1 lines %2").arg(c.columns).arg(c.lines).toStdString();
        EXPECT_EQ(Columns("gl", gl, m1, hs, c.floor).toStdString(), want);

        for (int format : {1, 2}) {
            shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
            ASSERT_TRUE(DetailConvertAll(PlanDetailFamily(), w, hs, 3, 1820));
            w.commit(folder.file(QStringLiteral("DXF.DUM")));
            StdOutputParams p;
            p.format = format;
            p.paper = 3;
            p.widthCode = 2;
            p.defaultName = StdDxfDefaultName(QStringLiteral("HOUSE1"), format, u'H');
            p.stamp = QDateTime(QDate(2026, 12, 18), QTime(5, 0, 0));
            p.dxf = &shared::dxf::PlanDetailFlavour();
            p.sxf = &shared::sxf::PlanDetailFlavour();
            p.keepRepeats = true;
            const QString out = folder.file(format == 1 ? QStringLiteral("HOUSE1_H.DXF") : QStringLiteral("HOUSE1_H.SFC"));
            StdDxfWrite(folder.file(QStringLiteral("DXF.DUM")), out, p);
            EXPECT_EQ(Columns(format == 1 ? "dxf" : "sfc", out, m1, hs, c.floor).toStdString(), want);
            // The swing of the hinged door and of the entrance door are the floor's only arcs.
            if (format == 1)
                EXPECT_EQ(DxfCheck(out, "plan", 19500, 13600).toStdString(),
                          QStringLiteral("lines %1 texts 0 circles 0 arcs %2").arg(c.lines).arg(c.arcs).toStdString());
        }
    }
}

}  // namespace
}  // namespace design::testing
