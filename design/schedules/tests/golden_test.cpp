// A two-floor house saved as ".M1" and read back: the fitting list window
// writes ".S3" and ".S4", the export "TG.csv" and "RM.csv", all compared with
// the kept fixtures; an independent Python check (struct and shapely) reads
// the rooms and elements of ".M1" and agrees with every line of ".S4".
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/plan_file.h"
#include "design/schedules/form_hirosu.h"
#include "design/state.h"
#include "platform/modal.h"
#include "platform/msgbox.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>

namespace design::schedules {
namespace {

void Room(int f, int x1, int y1, int x2, int y2, int type, int code, int x3 = 0, int y3 = 0) {
    const int r = RoomNext(f);
    const int v[8] = {x1, y1, x2, y2, type, x3, y3, code};
    for (int k = 0; k < 8; ++k) RoomTable(k + 1, f, r) = int16_t(v[k]);
    RoomNext(f) = int16_t(r + 1);
}
void Element(int f, int x1, int y1, int x2, int y2, int f5, int f6 = 0, int f7 = 0, int f8 = 0) {
    const int e = PlanElementNext(1, f);
    const int v[8] = {x1, y1, x2, y2, f5, f6, f7, f8};
    for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, f, e) = int16_t(v[k]);
    PlanElementNext(1, f) = int16_t(e + 1);
}

void BuildHouse() {
    ShapePlanTables();
    for (int f = 1; f <= MaxFloors; ++f) {
        PlanElementNext(1, f) = 1;
        SymbolElementNext(1, f) = 1;
        RoomNext(f) = 1;
    }
    ProjectSettings(9) = 2;
    ModuleSize = 1820;
    // Floor 1: a living room A1, a Japanese room A2, a corridor, a closet, a
    // triangular closet, a stair room and a porch.
    Room(1, 0, 0, 1920, 1440, 3, 11);
    Room(1, 1920, 0, 3360, 1440, 2, 12);
    Room(1, 0, 1440, 2880, 1920, 13, 0);
    Room(1, 2880, 1440, 3360, 1920, 1, 0);
    Room(1, 3360, 0, 3840, 480, 1, 10000, 3360, 480);
    Room(1, 0, 1920, 960, 2400, 12, 0);
    Room(1, 960, -480, 1920, 0, 6, 0);
    for (auto [x1, y1, x2, y2] : {std::array{0, 0, 3360, 0}, std::array{3360, 0, 3360, 1920},
                                  std::array{0, 1920, 3360, 1920}, std::array{0, 0, 0, 1920},
                                  std::array{1920, 0, 1920, 1440}, std::array{0, 1440, 3360, 1440}})
        Element(1, x1, y1, x2, y2, 1);
    Element(1, 960, 0, 1920, 0, 5, 102, 2000, 2000);      // entrance, slot 2: screen
    Element(1, 0, 480, 0, 1440, 2, 2000, 1100, 1800);     // two-panel window
    Element(1, 1920, 480, 1920, 960, 4, 3, -2000, -1900); // inner door, registered type 3
    Element(1, 2400, 0, 3360, 0, 302, 37, 1100, 1800);    // bay window: screen
    Element(1, 2880, 1440, 2880, 1920, 11, 0, 0, 0);      // folding door, not set
    Element(1, 3360, 480, 3360, 960, 6, 44, 2000, 2000);  // side panel
    // Floor 2: a bedroom, a void and the stair room.
    Room(2, 0, 0, 1920, 1920, 3, 21);
    Room(2, 1920, 0, 2880, 960, 15, 0);
    Room(2, 0, 1920, 960, 2400, 12, 0);
    for (auto [x1, y1, x2, y2] : {std::array{0, 0, 1920, 0}, std::array{1920, 0, 1920, 1920},
                                  std::array{0, 1920, 1920, 1920}, std::array{0, 0, 0, 1920}})
        Element(2, x1, y1, x2, y2, 1);
    Element(2, 480, 0, 1440, 0, 2, 2000, 1100, 1800);
    Element(2, 1920, 960, 1920, 1440, 8);  // waist wall
}

class ScheduleGolden : public ::testing::Test {
protected:
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
};

TEST_F(ScheduleGolden, TwoFloorHouse) {
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("GOLD");
    BuildHouse();
    DrawingExtents ext{};
    WritePlanFile(folder.dataPath() + "GOLD.M1", 2, ext);
    PlanRead(folder.dataPath() + "GOLD.M1");

    {
        FormHirosu form;
        form.Command5_Click();  // 尺
        dialogs.onShow([](QDialog& d) { d.accept(); });
        form.Command4_Click();
    }
    const bool update = qEnvironmentVariableIsSet("TLV_UPDATE_FIXTURES");
    for (const char* name : {"GOLD.S3", "GOLD.S4", "GOLDTG.csv", "GOLDRM.csv"}) {
        SCOPED_TRACE(name);
        const QByteArray got = testing_support::ReadAll(folder.dataPath() + name);
        const QString fixture = testing_support::SourceFile(QStringLiteral("design/schedules/tests/fixtures/") + name);
        if (update) testing_support::WriteAll(fixture, got);
        EXPECT_EQ(got, testing_support::ReadAll(fixture));
    }

    // The independent check of every floor, ceiling and wall line: the
    // floor lines of six groups, the ceiling lines of seven (the stair room
    // and the void on floor 2), the wall lines of five.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {testing_support::SourceFile(QStringLiteral("design/schedules/tests/check_room_areas.py")),
             folder.dataPath() + "GOLD.M1", folder.dataPath() + "GOLD.S4"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QByteArray out = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << out.constData() << p.readAllStandardError().constData();
    EXPECT_TRUE(out.contains("lines floor=6 ceiling=7 wall=5")) << out.constData();
}

}  // namespace
}  // namespace design::schedules
