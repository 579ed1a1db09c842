#pragma once
// What the new-plan-detail runs share: the fixture house written as the
// project's plan file, the detail table listed for a golden comparison, and
// the saved drawing checked by an independent decoder.
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/plan_file.h"
#include "design/state.h"

#include <QtCore/QProcess>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <initializer_list>

namespace design::testing {

// Appends a plan element (its first fields in order) on floor f.
inline void PutPlanElement(int f, std::initializer_list<int> fields) {
    const int i = PlanElementNext(1, f)++;
    int k = 1;
    for (int v : fields) PlanElementTable(k++, f, i) = static_cast<int16_t>(v);
}

// Appends a room (x1, y1, x2, y2, type) on floor f.
inline void PutRoom(int f, std::initializer_list<int> fields) {
    const int i = RoomNext(f)++;
    int k = 1;
    for (int v : fields) RoomTable(k++, f, i) = static_cast<int16_t>(v);
}

// Writes the design tables as a plan file of `floors` floors (module 1820,
// wall 105), then empties the counters: the creation loads the plan itself.
inline void WritePlan(const QString& path, int floors) {
    ModuleSize = 1820;
    ProjectSettings(8) = 105;
    ProjectSettings(9) = static_cast<int16_t>(floors);
    DrawingExtents ext{};
    WritePlanFile(path, floors, ext);
    EmptyPlanCounters();
}

// The detail table, a line a record: floor and the five fields.
inline QString Listing() {
    QString out;
    for (int f = 1; f <= 5; ++f)
        for (int i = 1; i < FaceNext(f); ++i)
            out += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(f)
                       .arg(FaceDrawingTable(f, 1, i))
                       .arg(FaceDrawingTable(f, 2, i))
                       .arg(FaceDrawingTable(f, 3, i))
                       .arg(FaceDrawingTable(f, 4, i))
                       .arg(FaceDrawingTable(f, 5, i));
    return out;
}

// The listing against the golden file under the generator's fixtures
// (rewritten instead when TLV_WRITE_FIXTURES is set).
inline void ExpectListingMatches(const QString& fixture) {
    const QString golden =
        testing_support::SourceFile(QStringLiteral("design/detail/generator/tests/fixtures/") + fixture);
    if (qEnvironmentVariableIsSet("TLV_WRITE_FIXTURES")) testing_support::WriteAll(golden, Listing().toUtf8());
    EXPECT_EQ(Listing(), QString::fromUtf8(testing_support::ReadAll(golden)));
}

// Runs the decoder script beside these tests on the plan file and the saved
// detail; its output, with a failure when it fails.
inline QString RunDecoder(const QString& script, const QString& plan, const QString& detail) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/detail/generator/tests/") + script), plan, detail});
    EXPECT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput());
}

}  // namespace design::testing
