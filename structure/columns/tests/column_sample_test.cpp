// The sample project end to end: the column plan generated from its floor
// plan, two columns given a species and a size, listed and saved; an
// independent reader recounts the saved file.
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "structure/columns/hasira.h"
#include "structure/columns/hasira_table.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "shared/tests/hex_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

using namespace structure;

namespace {

// Turns a hex dump from the fixtures folder, named without its path, into the bytes of the project
// file it stands for.
QByteArray Fixture(const char* name) {
    return shared_test::HexFixture(QStringLiteral("structure/tests/fixtures/") + QString::fromLatin1(name));
}

}  // namespace

// Runs load, generation, class edits, list and save on shared global tables, so the order counts:
// each step reads what the one before left there. The list is read before the save, and no edit
// comes between them, so the saved file must recount to the same rows.
TEST(ColumnSampleFiles, GenerateSetSpeciesListSaveAndRecount) {
    testing_support::TempProgramFolder tp;
    ResetStartState();
    InitTables();
    StructStringTable(1) = tp.dataPath();
    ProjectCode = QStringLiteral("SAMPLE");
    QList<int> errors;
    // Errors are collected and execution goes on, so one check after the save covers every step.
    base::SetReporter([&](int n) {
        errors.append(n);
        return base::TrapAnswer::Leave;
    });
    for (const char* ext : {"M1", "M2"})
        testing_support::WriteAll(tp.dataPath() + "SAMPLE." + ext, Fixture((std::string("SAMPLE.") + ext + ".hex").c_str()));
    testing_support::WriteAll(tp.dataPath() + "MPLNDAT.IDX", Fixture("SAMPLE.IDX.hex"));
    StructDrawState = 3;
    StructFileRequest = 4;
    KozoLoad();
    ASSERT_EQ(StructFileRequest, 0);
    // The folder gets no SAMPLE.K3, so the columns counted below come from the floor plan.
    StructToolCode.code = 99;
    HasiraCmd();
    int columns = 0;
    // ColumnCount is the next free record, hence one less for the records in use.
    for (int f = 1; f <= ProjectSettings(9); ++f) columns += ColumnCount(f) - 1;
    ASSERT_GT(columns, 0);
    // Two columns of floor 1 get species 2 and 4 and sizes 2 and 3.
    CurrentFloor = 1;
    const int n = ColumnCount(1) - 1;
    // With fewer than two records, n - i would fall to record 0 or below.
    ASSERT_GE(n, 2);
    for (int i = 0; i < 2; ++i) {
        // The pick position is in canvas units, a tenth of the stored coordinates: a column at 960
        // is picked at 96.0.
        PickCursor.x = ColumnTable(1, 1, n - i) / 10.0f;
        PickCursor.y = ColumnTable(1, 2, n - i) / 10.0f;
        // Tools 22 and 24 set species 2 and 4; 32 and 33 below set sizes 2 and 3.
        StructToolCode.code = static_cast<int16_t>(22 + 2 * i);
        HasiraCmd();
        StructToolCode.code = static_cast<int16_t>(32 + i);
        HasiraCmd();
    }
    const char* species[10] = {"杉", "桧", "松", "欅", "栂", "米松", "米栂", "集成", "檜葉", "栗"};
    // Class 1 sits in slot 2, so species 2 and 4 are listed as 桧 and 欅; the last name lands in
    // slot 11, just short of slot 12, which keeps the default class.
    for (int k = 0; k < 10; ++k) StructStringTable(k + 2) = QString::fromUtf8(species[k]);
    StructToolCode.code = 18;
    HasiraCmd();
    const QString list = base::FromSjis(testing_support::ReadAll(QuantityListPath()));
    EXPECT_TRUE(list.contains(QStringLiteral("1階 桧 ３ｍ柱"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("1階 欅 ３ｍ柱"))) << list.toStdString();
    StructFileRequest = 400;
    KozoSave();
    EXPECT_TRUE(errors.isEmpty());
    QStringList args{testing_support::SourceFile(QStringLiteral("structure/columns/tests/check_k3.py")),
                     tp.dataPath() + "SAMPLE.K3", QString::number(ProjectSettings(9))};
    // The saved records hold only class numbers, so the reader needs the names, in class order.
    for (const char* s : species) args << QString::fromUtf8(s);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), args);
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QString theirs = QString::fromUtf8(py.readAllStandardOutput());
    // The script ends its rows with a bare line feed, the list file with CR LF.
    theirs.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(list, theirs);
    if (qEnvironmentVariableIsSet("SHOW_LIST")) printf("%s\n", list.toUtf8().constData());
    // The reporter refers to the local `errors`, so it is replaced before that goes out of scope.
    base::SetReporter({});
}
