#pragma once
// The set-up the structural sheet tests share: a project's drawings written
// from annotated hex fixtures, the plotter settings of an HP-GL run on A3,
// the layout window closed without its question, the checking scripts, the
// lines of a plot file and hp2xx run on it.
#include "base/testing/test_support.h"
#include "shared/env_settings.h"
#include "shared/tests/hex_fixture.h"
#include "structure/output/fork_plot.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/storage/tables.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <initializer_list>

namespace kz_sheet_test {

// Writes "<code>.<ext>" into `dataPath` for each extension, from the fixture
// "<code>.<ext>.hex" in `fixtureDir` (relative to the source tree).
inline void WriteProjectFiles(const QString& dataPath, const QString& code, const QString& fixtureDir,
                              std::initializer_list<const char*> exts) {
    QDir().mkpath(dataPath);
    for (const char* ext : exts) {
        const QString name = code + QLatin1Char('.') + QString::fromLatin1(ext);
        testing_support::WriteAll(dataPath + name, shared_test::HexFixture(fixtureDir + name + QStringLiteral(".hex")));
    }
}

// Writes the sample project into `dataPath`: "SAMPLE.<ext>" for each
// extension and the project index "MPLNDAT.IDX" that lists it.
inline void WriteSampleProject(const QString& dataPath, std::initializer_list<const char*> exts = {"M1", "M2"}) {
    const QString fixtures = QStringLiteral("structure/tests/fixtures/");
    WriteProjectFiles(dataPath, QStringLiteral("SAMPLE"), fixtures, exts);
    testing_support::WriteAll(dataPath + QStringLiteral("MPLNDAT.IDX"),
                              shared_test::HexFixture(fixtures + QStringLiteral("SAMPLE.IDX.hex")));
}

// The plotter settings of an HP-GL run on A3 to the absent outside program.
inline void WriteHpglA3Settings() {
    shared::EnvSettings env;
    env[shared::env::Port] = QStringLiteral("LPT1");
    env[shared::env::CommandSet] = QStringLiteral("HP-GL");
    env[shared::env::Origin] = QStringLiteral("左下端");
    env[shared::env::Step] = QStringLiteral("0.025");
    env[shared::env::Paper] = QStringLiteral("A3");
    shared::WriteEnvSettings(env);
}

// Closes and deletes the open layout window, if any, without its question.
inline void CloseLayoutWindow() {
    if (structure::ForkPlot* w = structure::PlotWindow()) {
        w->closeConfirmed = true;
        w->close();
        delete w;
    }
}

// A drawing's box on the sheet in plotter units (0.1 mm): x0, y0 its top
// left, x1, y1 its bottom right.
struct SheetBox {
    int x0, y0, x1, y1;
};

// Places the scanned drawing of `slot` alone on an A3 sheet, its box's top
// left 150 mm in and 40 mm down, at 1/100, and plots the sheet in HP-GL into
// `gl` as the layout window does for a project of `floors` floors; the box
// where it was placed.
inline SheetBox PlotSlotAlone(int slot, const QString& dataPath, const QString& code, const QString& gl,
                              base::Trap& trap, int floors = 2) {
    using namespace structure;
    for (int r = 1; r <= KzSlots; ++r) SheetLayoutTable(r, 6) = 0;
    SheetLayoutTable(slot, 1) = 150;
    SheetLayoutTable(slot, 2) = 40;
    SheetLayoutTable(slot, 3) = 1;
    SheetLayoutTable(slot, 7) = 2;  // 1/100
    SheetLayoutTable(slot, 6) = 1;
    shared::plot::PlotSettings s;
    s.paper = 3;
    s.commandSet = 2;
    KzPlotContext ctx(s, dataPath, code, 1820, floors);
    EXPECT_TRUE(KzPlotPass(ctx, gl, trap));
    // A3's sheet starts 140 mm in and 5 mm down.
    const KzFrame frame = KzPlacedFrame(slot, 3);
    const int x0 = (150 - 140) * 10, y0 = (355 - 5 - 40) * 10;
    return {x0, y0, x0 + frame.w * 10, y0 - frame.h * 10};
}

// The output of a checking script (relative to the source tree) with its
// exit code appended when it is not 0.
inline QString RunCheckScript(const char* script, const QStringList& args) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{testing_support::SourceFile(QString::fromLatin1(script))} + args);
    if (!py.waitForFinished(60000)) return QStringLiteral("timeout");
    return QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError()).trimmed() +
           (py.exitCode() == 0 ? QString() : QStringLiteral(" (exit %1)").arg(py.exitCode()));
}

// The lines of a plot file without their CR LF, the label terminator ETX
// shown as '^'.
inline QStringList Lines(const QString& path) {
    QString text = QString::fromLatin1(testing_support::ReadAll(path));
    text.replace(QChar(3), QLatin1Char('^'));
    QStringList l = text.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// hp2xx renders the plot file `gl` into the image `png`.
inline void ExpectHp2xxRenders(const QString& gl, const QString& png) {
    // The setup installs hp2xx: a missing reader is a failure, never a skip.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/hp2xx"))) << "hp2xx is missing (scripts/setup.sh installs it)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/hp2xx"), {"-q", "-m", "png", "-d", "100", "-f", png, gl});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(png));
}

}  // namespace kz_sheet_test
