// The plan detail of the house a new user entered by clicks (HOUSE1: plain
// columns stored without a size, walls drawn through their openings),
// generated and saved as the user does it, then plotted, converted to DXF and
// to SXF floor by floor at 1/50: every plain column's square found in each
// written file by an independent reader, where the plan puts the column, and
// every line of the saved floor (wall bands, openings, posts) where the
// squares put it.
#include "design/output/detail/detail_out.h"

#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "design/detail/detail_editor.h"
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

#include <array>
#include <cmath>
#include <QtWidgets/QPushButton>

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
QString DxfCheck(const QString& file, const char* family, int hw, int hh, const QStringList& more = {}) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{testing_support::SourceFile(QStringLiteral("design/output/detail/tests/check_detail_dxf.py")),
                         file, QString::fromLatin1(family), QString::number(hw), QString::number(hh)} +
                 more);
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

// The section detail built from the shipped parts of the preset choices,
// saved, placed at 1/50 and converted: the header and tables, the texts at
// 300 / 2.5 hundredths, and the first saved line where the placement puts it.
TEST_F(DetailNewUser, SectionDetailBuiltSavedAndConverted) {
    QDir().mkpath(folder.file(QStringLiteral("RSTBL")));
    for (const char* code : {"Y000", "F2000", "F1000"})
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QStringLiteral("RSTBL/%1.R").arg(code),
                                folder.file(QStringLiteral("RSTBL/%1.R").arg(code))));
    dialogs.onShow([](QDialog& d) { dynamic_cast<FormRSnew&>(d).Command1->click(); });
    main->Fmenu112_Click();
    boxes.answer(platform::MsgResult::Yes);  // "保存確認"
    main->Fmenu12_Click();
    const QString rs = folder.dataPath() + QStringLiteral("HOUSE1.RS");
    ASSERT_TRUE(QFile::exists(rs));

    FillDetailSheet(SectionDetailFamily(), rs, 1820);
    ASSERT_EQ(SheetLayoutTable(1, 8), 1);
    // At 1/50 the frame is twice its 1/100 size; its top-left corner at
    // (150, 80) on the preview keeps it on the A3 sheet.
    ASSERT_LE(80 + 2 * SheetLayoutTable(1, 5), 350);
    SheetLayoutTable(1, 6) = 1;
    SheetLayoutTable(1, 7) = 4;

    // The first solid line of the saved drawing, by hand: ox = (150 - 140) x 10,
    // oy = (355 - 5 - 80) x 10 tenths of a mm from the drawing area's lower left;
    // k = 0.91 x 4.16667 x 2 / 2 tenths of a mm a canvas unit; the work file in
    // hundredths from the sheet's middle.
    const base::RecordFile file(rs);
    const double x0 = SheetLayoutTable(1, 9), y0 = SheetLayoutTable(1, 11), k = 0.91 * 4.16667 * 2 / 2;
    QStringList line;
    for (int e = 0; e < 25 && line.isEmpty(); ++e) {
        if (file.word(2, 5 * e + 4) != 1) continue;
        for (int p = 0; p < 2; ++p) {
            const double u = (file.word(2, 5 * e + 2 * p) - x0) / 10, v = (file.word(2, 5 * e + 2 * p + 1) - y0) / 10;
            line << QString::number(10 * (100 + k * u) - 19500, 'f', 3)
                 << QString::number(10 * (2700 - k * v) - 13600, 'f', 3);
        }
    }
    ASSERT_EQ(line.size(), 4);

    // On paper the same line from the same placement, in plot units of 0.1 mm
    // from the plotting area's lower left, each end rounded: a move and a draw.
    PlotCommandSet = {3, 2, 2, 1};
    ASSERT_TRUE(DetailPlotBody(SectionDetailFamily()));
    const QString gl = folder.file(QStringLiteral("PLOTOUT.GL"));
    EXPECT_FALSE(Hp2xxImage(gl, folder.file(QStringLiteral("section.png"))).isNull());
    {
        std::array<int, 4> end{};
        for (int q = 0; q < 4; ++q)
            end[q] = static_cast<int>(std::nearbyint((line[q].toDouble() + (q % 2 ? 13600 : 19500)) / 10));
        const QString pen = QStringLiteral("PU %1 , %2 ;\r\nPD %1 , %2 , %3 , %4 ;\r\n")
                                .arg(end[0]).arg(end[1]).arg(end[2]).arg(end[3]);
        EXPECT_TRUE(QString::fromLatin1(testing_support::ReadAll(gl)).contains(pen)) << pen.toStdString();
    }

    shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
    ASSERT_TRUE(DetailConvertAll(SectionDetailFamily(), w, rs, 3, 1820));
    w.commit(folder.file(QStringLiteral("DXF.DUM")));
    StdOutputParams p;
    p.format = 1;
    p.paper = 3;
    p.defaultName = StdDxfDefaultName(QStringLiteral("HOUSE1"), 1, u'R');
    p.dxf = &shared::dxf::SectionDetailFlavour();
    p.keepRepeats = true;
    const QString out = folder.file(QStringLiteral("HOUSE1_R.DXF"));
    StdDxfWrite(folder.file(QStringLiteral("DXF.DUM")), out, p);
    const QString got = DxfCheck(out, "section", 19500, 13600, line << QStringLiteral("120"));
    EXPECT_TRUE(got.startsWith(QStringLiteral("lines "))) << got.toStdString();
    EXPECT_FALSE(got.contains(QStringLiteral("texts 0 "))) << got.toStdString();
}

}  // namespace
}  // namespace design::testing
