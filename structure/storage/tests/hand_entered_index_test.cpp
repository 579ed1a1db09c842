// The project index after the structural saves of the house a new user
// entered in the design program (HOUSE1: two floors, 木造, module 1820): each
// save records its drawing and today's date in the project's entry and
// leaves the floor count, structure and module the design program wrote;
// and the six drawing files each save writes on that house and on a
// generated one, read by an independent reader.
#include "base/testing/test_support.h"
#include "structure/tests/house_support.h"
#include "platform/msgbox.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/columns/hasira.h"
#include "structure/equipment/plans.h"
#include "structure/foundation/kiso.h"
#include "structure/roof_framing/koya.h"
#include "structure/sill/dodai.h"
#include "structure/drawing_window/install.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <memory>

using namespace structure;

namespace {

// The index entry of HOUSE1 as the file holds it (entries of 42 bytes, six
// a record): floor count byte 7, structure byte 8, module bytes 9-10, the
// date bytes 13-18 and the 23 drawing flags bytes 19-41.
struct RawEntry {
    int floors = -1, structure = -1, module = -1, further = -1;
    QByteArray date, flags;
};
RawEntry House1Entry(const QString& index, const QByteArray& code = "HOUSE1") {
    const QByteArray idx = testing_support::ReadAll(index);
    for (int r = 0; r + 256 <= idx.size(); r += 256)
        for (int k = 0; k < 6; ++k) {
            const QByteArray e = idx.mid(r + 42 * k, 42);
            if (e.left(7) != "1" + code.leftJustified(6, ' ')) continue;
            return {uint8_t(e[7]),     uint8_t(e[8]),   uint8_t(e[9]) | uint8_t(e[10]) << 8,
                    uint8_t(e[11]) | uint8_t(e[12]) << 8, e.mid(13, 6), e.mid(19, 23)};
        }
    return {};
}

class HandEnteredIndex : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        StartOnHandEnteredHouse([] {
            InstallFoundationPlan();
            InstallSillPlan();
            InstallColumnPlan();
            InstallRoofFramingPlan();
            InstallEquipmentPlans();
        });
    }
};

TEST_F(HandEnteredIndex, EachStructuralSaveKeepsTheFloorCountAndSetsItsFlag) {
    const QString index = tp.dataPath() + "MPLNDAT.IDX";
    const RawEntry before = House1Entry(index);
    ASSERT_EQ(before.floors, 2);
    ASSERT_EQ(before.flags.mid(11, 8), QByteArray("00000000"));
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        main->StartKind(kind);
        ASSERT_EQ(StructDrawState, kind);
        boxes.answer(platform::MsgResult::OK);
        main->Fmenu12_Click();
        ASSERT_EQ(StructDrawState, 99);
        const RawEntry after = House1Entry(index);
        EXPECT_EQ(after.floors, 2);
        EXPECT_EQ(after.structure, before.structure);
        EXPECT_EQ(after.module, before.module);
        EXPECT_EQ(after.date, QDate::currentDate().toString(QStringLiteral("yyMMdd")).toLatin1());
        // Flags 12-17: the drawings saved so far; the design program's keep theirs.
        EXPECT_EQ(after.flags.mid(11, 6), QByteArray(kind, '1') + QByteArray(6 - kind, '0'));
        EXPECT_EQ(after.flags.left(11), before.flags.left(11));
        EXPECT_EQ(after.flags.mid(17), before.flags.mid(17));
    }
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace

// Each drawing the program builds on two houses entered as a user enters
// them (the hand-entered house with its columns; a generated one-storey house
// whose walls run through their openings, under a gable roof) is saved over a
// longer file of stale records, checked word by word by an independent
// reader, opened again with its stored elements kept and saved again to the
// same bytes.
TEST(StructuralDrawingFiles, EachDrawingOfAUsersHouseIsWrittenAsTheFileRulesSayAndReadsBack) {
    struct House {
        const char* source;  // a projgen description, or the hand-entered house's folder
        const char* code;
        int withElements;  // kinds 1..6 whose drawing is built from the plan
        int indexFloors;   // the floor count of its index entry, which the saves keep
    } houses[] = {
        {"design/shell/tests/fixtures/new_user_house", "HOUSE1", 4, 2},  // the plan's setting says 3
        {"tools/projgen/houses/hand_gable_bay.txt", "HGBAY1", 3, 1},     // no columns in its plan
    };
    for (const House& house : houses) {
        SCOPED_TRACE(house.code);
        testing_support::TempProgramFolder tp;
        ASSERT_NO_FATAL_FAILURE(structure::testing::WriteTestHouse(QString::fromUtf8(house.source), tp.dataPath()));
        Hooks() = StructHooks{};
        QList<int> errors;
        base::SetReporter([&](int n) {
            errors << n;
            return base::TrapAnswer::Leave;
        });
        platform::ScriptedMsgBoxes boxes;
        std::unique_ptr<MDIKForm> main(KozoMain({tp.dataPath() + QString::fromUtf8(house.code)}));
        ASSERT_TRUE(main);
        structure::testing::InstallStructuralPlans();
        const char* exts[] = {"K1", "K2", "K3", "K4", "K5", "K6"};
        int built = 0;
        for (int kind = 1; kind <= 6; ++kind) {
            SCOPED_TRACE(exts[kind - 1]);
            const QString file = tp.dataPath() + house.code + "." + exts[kind - 1];
            main->StartKind(kind);
            ASSERT_EQ(StructDrawState, kind);
            // A file of 60 records left by an earlier, larger drawing: its
            // tail holds elements deleted since and must not outlive the save.
            testing_support::WriteAll(file, QByteArray(60 * 256, '\x11'));
            boxes.answer(platform::MsgResult::OK);  // 保存して作図を終了します。
            main->Fmenu12_Click();
            ASSERT_EQ(StructDrawState, 99);
            EXPECT_EQ(StructFileRequest, 0);
            EXPECT_EQ(CurrentFloor, 1);
            QProcess py;
            py.start(QStringLiteral("/usr/bin/python3"),
                     {testing_support::SourceFile(QStringLiteral("structure/storage/tests/check_struct.py")), file,
                      QString::fromLatin1(exts[kind - 1]), tp.dataPath() + house.code + ".M1"});
            ASSERT_TRUE(py.waitForFinished(20000));
            EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
            const QStringList lines =
                QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const QByteArray first = testing_support::ReadAll(file);

            int total = 0;
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String("floor "))) total += line.section(QLatin1Char(' '), 3, 3).toInt();
            built += total > 0;

            // Opened again, the stored drawing stays (No to the new-drawing
            // question, asked when a drawing is stored, never for the
            // equipment plans).
            if (kind <= 4 && total > 0) boxes.answer(platform::MsgResult::No);
            main->StartKind(kind);
            ASSERT_EQ(StructDrawState, kind);
            for (const QString& line : lines) {
                const QStringList w = line.split(QLatin1Char(' '));
                if (w[0] != QLatin1String("floor")) continue;
                const int f = w[1].toInt(), present = w[3].toInt();
                int counter = 0;
                switch (kind) {
                case 1: counter = static_cast<int>(FoundationCount); break;
                case 2: counter = SillFramingCount; break;
                case 3: counter = ColumnCount(f); break;
                case 4: counter = RoofFramingCount(f); break;
                default: counter = EquipmentCount(f); break;
                }
                EXPECT_EQ(counter, present + 1) << "floor " << f;
            }
            boxes.answer(platform::MsgResult::OK);
            main->Fmenu12_Click();
            ASSERT_EQ(StructDrawState, 99);
            EXPECT_EQ(testing_support::ReadAll(file), first);
        }
        EXPECT_EQ(built, house.withElements);
        // The project's entry (added by the first save when the design
        // program left none) records the six drawings and today's date.
        const RawEntry entry = House1Entry(tp.dataPath() + "MPLNDAT.IDX", house.code);
        EXPECT_EQ(entry.flags.mid(11, 6), QByteArray(6, '1'));
        EXPECT_EQ(entry.floors, house.indexFloors);
        EXPECT_EQ(entry.further, 1);
        EXPECT_EQ(entry.module, 1820);
        EXPECT_EQ(entry.date, QDate::currentDate().toString(QStringLiteral("yyMMdd")).toLatin1());
        EXPECT_TRUE(errors.isEmpty()) << errors.size();
        PaletteClose();
        SakuzClose();
        main.reset();
        Hooks() = StructHooks{};
        base::SetReporter({});
    }
}
