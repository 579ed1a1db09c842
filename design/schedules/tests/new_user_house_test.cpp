// The fitting list and the room-area schedule of the house a new user entered
// by clicks (HOUSE1: walls drawn through their openings, fittings set on
// floor 1, floor-2 windows never set) and of a generated house drawn the same
// way: every line of ".S3", ".S4", "TG.csv" and "RM.csv" against the values
// worked by hand from its plan, read by Python's csv module, which also tells
// quoted texts from bare numbers.
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/plan_file.h"
#include "design/schedules/form_hirosu.h"
#include "design/state.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace design::schedules {
namespace {

// The lines of a CP932 file as Python's csv reader gives them back, with
// quoted values in double quotes and bare ones as numbers; the reader fails on
// a line end other than CR LF and on a bare value that is no number.
QStringList PythonLines(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, io, sys\n"
                            "raw = open(sys.argv[1], 'rb').read()\n"
                            "assert raw == b'' or raw.endswith(b'\\r\\n'), 'last line end'\n"
                            "assert b'\\n' not in raw.replace(b'\\r\\n', b''), 'bare line end'\n"
                            "text = raw.decode('cp932')\n"
                            "out = []\n"
                            "for row in csv.reader(io.StringIO(text, newline=''), quoting=csv.QUOTE_NONNUMERIC):\n"
                            "    out.append(','.join('\"%s\"' % v if isinstance(v, str) else format(v, 'g') for v in row))\n"
                            "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n"),
             path});
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    return out.isEmpty() ? QStringList() : out.split(u'\n');
}

class NewUserHouseSchedules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(folder.dataPath()));
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", folder.file("ZUDUROV.tlk")));
        FolderList(1) = folder.dataPath();
        ProjectCode = QStringLiteral("HOUSE1");
        PlanRead(folder.dataPath() + "HOUSE1.M1");
    }
    QString Data(const char* name) const { return folder.dataPath() + QLatin1String(name); }

    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
};

// Fittings in element order per floor. Floor 1: five two-panel sliding windows
// (1820 or 910 wide: 96 or 48 canvas units at the module of 1820), one of them
// never set; the interior door of registered slot 1 and the entrance door of
// slot 81; floor 2: three windows never set (class 未定, no name, sizes 0).
const char* const FittingLines[] = {
    R"(1,1,"2枚引違","外部","2枚引違",1820,1800,1800,"網戸 ")",
    R"(1,2,"2枚引違","外部","2枚引違",1820,1800,1800,"網戸 ")",
    R"(1,3,"2枚引違","外部","2枚引違",910,1800,1800,"網戸 ")",
    R"(1,4,"2枚引違","未定","",910,0,0,"")",
    R"(1,5,"2枚引違","外部","2枚引違",910,1800,1800,"網戸 ")",
    R"(1,6,"ドア","内部","片開きドア",910,1800,1800,"")",
    R"(1,7,"ドア","外部","玄関ドア",910,1800,1380,"")",
    R"(1,8,"2枚引違","外部","2枚引違",910,1800,1800,"網戸 ")",
    R"(2,1,"2枚引違","未定","",1820,0,0,"")",
    R"(2,2,"2枚引違","未定","",910,0,0,"")",
    R"(2,3,"2枚引違","未定","",1820,0,0,"")",
};

// The schedule, rooms in their stored order (none has a number, so the sort
// keeps it). Floor and ceiling: the rectangles at 0.91 m a module (和室 3.64 x
// 2.73, 洋室 3.64 x 5.46, 浴室 1.82 x 2.73, 玄関 and stair 0.91 x 2.73, the two
// floor-2 洋室 3.64 x 2.73), cut to 0.01; the stair has no ceiling on floor 1.
// Walls at 2.4 m: the room's perimeter (its walls run through the openings on
// them) less the openings, each its width times its set height, or the
// default window's 1.787 m when never set (fitting 1-4 on floor 1, which
// 和室 and 洋室 both count, and the three floor-2 windows):
//   和室 12.74 m: 30.576 - 1.82 x 1.8 - 0.91 x 1.8 - 0.91 x 1.787 = 24.03583
//   洋室 18.2 m: 43.68 - (1.82 + 0.91 + 0.91) x 1.8 - 0.91 x 1.787 = 35.50183
//   浴室 9.1 m: 21.84 - 0.91 x 1.8 = 20.202
//   玄関 7.28 m: 17.472 - 0.91 x 1.8 (inner door) - 0.91 x 1.8 (entrance) = 14.196
//   stair 7.28 m, no opening: 17.472
//   floor 2, north 洋室 12.74 m: 30.576 - (1.82 + 0.91) x 1.787 = 25.69749
//   floor 2, south 洋室 12.74 m: 30.576 - 1.82 x 1.787 = 27.32366
// (1.8 m for the unset ones gave 24.02, 35.49, 25.66 and 27.3.)
// No porch: no porch line.
const char* const ScheduleLines[] = {
    R"(1,"和室床",1,"",9.93,"㎡")",    R"(2,"和室天井",1,"",9.93,"㎡")",  R"(3,"和室壁",1,"",24.03,"㎡")",
    R"(1,"洋室床",1,"",19.87,"㎡")",   R"(2,"洋室天井",1,"",19.87,"㎡")", R"(3,"洋室壁",1,"",35.5,"㎡")",
    R"(1,"浴室床",1,"",4.96,"㎡")",    R"(2,"浴室天井",1,"",4.96,"㎡")",  R"(3,"浴室壁",1,"",20.2,"㎡")",
    R"(1,"玄関床",1,"",2.48,"㎡")",    R"(2,"玄関天井",1,"",2.48,"㎡")",  R"(3,"玄関壁",1,"",14.19,"㎡")",
    R"(1,"階段室床",1,"",2.48,"㎡")",  R"(3,"階段室壁",1,"",17.47,"㎡")",
    R"(1,"洋室床",2,"",9.93,"㎡")",    R"(2,"洋室天井",2,"",9.93,"㎡")",  R"(3,"洋室壁",2,"",25.69,"㎡")",
    R"(1,"洋室床",2,"",9.93,"㎡")",    R"(2,"洋室天井",2,"",9.93,"㎡")",  R"(3,"洋室壁",2,"",27.32,"㎡")",
};

QStringList Lines(const auto& texts) {
    QStringList l;
    for (const char* t : texts) l << QString::fromUtf8(t);
    return l;
}
// One line a line, for readable failures.
std::string Text(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

TEST_F(NewUserHouseSchedules, ListScheduleAndBothCsvFilesHoldTheHandWorkedValues) {
    ASSERT_EQ(ProjectSettings(9), 3);  // as the plan stores it; floor 3 is empty
    FormHirosu form;
    ASSERT_EQ(form.MSFlexGrid1->rowCount(), 11);
    EXPECT_EQ(form.cell(1, 5), QStringLiteral("1,820mm"));
    EXPECT_EQ(form.cell(4, 3), QStringLiteral("未定"));
    EXPECT_EQ(form.cell(4, 6), QStringLiteral("mm"));
    EXPECT_EQ(form.cell(7, 7), QStringLiteral("1,380mm"));

    EXPECT_EQ(Text(PythonLines(Data("HOUSE1.S3"))), Text(Lines(FittingLines)));
    EXPECT_EQ(Text(PythonLines(Data("HOUSE1.S4"))), Text(Lines(ScheduleLines)));
    // The independent check of the schedule's rules (shapely) agrees.
    QProcess check;
    check.start(QStringLiteral("/usr/bin/python3"),
                {testing_support::SourceFile(QStringLiteral("design/schedules/tests/check_room_areas.py")),
                 Data("HOUSE1.M1"), Data("HOUSE1.S4")});
    ASSERT_TRUE(check.waitForFinished(20000));
    const QByteArray checked = check.readAllStandardOutput();
    EXPECT_EQ(check.exitCode(), 0) << checked.constData() << check.readAllStandardError().constData();
    EXPECT_TRUE(checked.contains("lines floor=7 ceiling=6 wall=7")) << checked.constData();

    dialogs.onShow([](QDialog& d) { d.accept(); });
    form.Command4_Click();
    QStringList tg{QStringLiteral(R"("階","No","種    類","分類","名    称","建具巾mm","建具高mm","内法高mm","付  属  品")")};
    tg << Lines(FittingLines);
    EXPECT_EQ(Text(PythonLines(Data("HOUSE1TG.csv"))), Text(tg));
    QStringList rm{QStringLiteral(R"("種","室名・室番","階","","面積","単位")")};
    rm << Lines(ScheduleLines);
    EXPECT_EQ(Text(PythonLines(Data("HOUSE1RM.csv"))), Text(rm));

    // In metres: 1820 mm is 1.82, 910 mm 0.91, 1380 mm 1.38, 0 stays 0.
    form.Command5_Click();
    form.Command5_Click();
    // The save dialog asks before it replaces the file of the first export; yes.
    dialogs.onShow([](QDialog& d) {
        static_cast<QFileDialog&>(d).setOption(QFileDialog::DontConfirmOverwrite, true);
        d.accept();
    });
    form.Command4_Click();
    const QStringList metres = PythonLines(Data("HOUSE1TG.csv"));
    ASSERT_EQ(metres.size(), 12);
    EXPECT_EQ(metres[0].toStdString(), R"("階","No","種    類","分類","名    称","建具巾ｍ","建具高ｍ","内法高ｍ","付  属  品")");
    EXPECT_EQ(metres[1].toStdString(), R"(1,1,"2枚引違","外部","2枚引違",1.82,1.8,1.8,"網戸 ")");
    EXPECT_EQ(metres[7].toStdString(), R"(1,7,"ドア","外部","玄関ドア",0.91,1.8,1.38,"")");
    EXPECT_EQ(metres[10].toStdString(), R"(2,2,"2枚引違","未定","",0.91,0,0,"")");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The L-shaped house whose walls run on through its two four-pane windows
// (1440 steps = 1.5 modules = 2730 mm wide, set 1800 high, head 2000,
// screens). Rooms of 3 x 3 modules, 5.46 m square: 29.8116 m² each. Walls
// at 2.4 m: four sides of 5.46 m, 52.416 m², less 2.73 x 1.8 = 4.914 m² for
// the room with a window on its wall: 47.502.
TEST(GeneratedHouseSchedules, WallsRunningThroughTheirWindows) {
    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/l_hand_windows.txt")),
                             folder.dataPath());
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("LHWIN1");
    PlanRead(folder.dataPath() + "LHWIN1.M1");
    { FormHirosu form; }
    EXPECT_EQ(Text(PythonLines(folder.dataPath() + "LHWIN1.S3")),
              Text(Lines(std::array{R"(1,1,"4枚引違","外部","4枚引違",2730,1800,2000,"網戸 ")",
                                    R"(1,2,"4枚引違","外部","4枚引違",2730,1800,2000,"網戸 ")"})));
    EXPECT_EQ(Text(PythonLines(folder.dataPath() + "LHWIN1.S4")),
              Text(Lines(std::array{
                  R"(1,"和室床",1,"",29.81,"㎡")", R"(2,"和室天井",1,"",29.81,"㎡")", R"(3,"和室壁",1,"",47.5,"㎡")",
                  R"(1,"玄関床",1,"",29.81,"㎡")", R"(2,"玄関天井",1,"",29.81,"㎡")", R"(3,"玄関壁",1,"",47.5,"㎡")",
                  R"(1,"和室床",1,"",29.81,"㎡")", R"(2,"和室天井",1,"",29.81,"㎡")", R"(3,"和室壁",1,"",52.41,"㎡")",
                  R"(1,"和室床",2,"",29.81,"㎡")", R"(2,"和室天井",2,"",29.81,"㎡")",
                  R"(3,"和室壁",2,"",52.41,"㎡")"})));
}

}  // namespace
}  // namespace design::schedules
