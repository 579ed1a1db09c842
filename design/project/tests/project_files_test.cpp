// Project files: record layouts, writers, readers, loader, saver and index.
#include "base/bytes.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/plan_file.h"
#include "design/project/project_index.h"
#include "design/project/records.h"
#include "design/project/room_order.h"
#include "design/project/zumen_load.h"
#include "design/project/zumen_save.h"
#include "design/roof/roof_edit.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <csignal>
#include <cstdio>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace design;
using testing_support::Hex;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        FolderList(1) = tp.dataPath();
        ProjectCode = QStringLiteral("AB");
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Ignore;
        });
        ShapePlanTables();
    }
    void TearDown() override { base::SetReporter({}); }
    QString file(const char* ext) const { return tp.dataPath() + "AB" + ext; }
    int16_t word(const QByteArray& b, int record, int w) const { return base::GetI16(b, (record - 1) * 256 + 2 * w); }
    void addPlan(int f, std::initializer_list<int> v) {
        const int i = PlanElementNext(1, f);
        int k = 1;
        for (int x : v) PlanElementTable(k++, f, i) = static_cast<int16_t>(x);
        PlanElementNext(1, f) = static_cast<int16_t>(i + 1);
    }
    void addFace(int f, int count) {
        for (int i = 1; i <= count; ++i) {
            FaceDrawingTable(f, 1, i) = static_cast<int16_t>(i);
            FaceDrawingTable(f, 2, i) = static_cast<int16_t>(10 * f);
            FaceDrawingTable(f, 3, i) = static_cast<int16_t>(i + 5);
            FaceDrawingTable(f, 4, i) = static_cast<int16_t>(10 * f + 3);
            FaceDrawingTable(f, 5, i) = 1;
        }
        FaceNext(f) = static_cast<int16_t>(count + 1);
    }
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> m;
        for (const QString& n : QDir(tp.dataPath()).entryList(QDir::Files)) m[n] = ReadAll(tp.dataPath() + n);
        return m;
    }
    testing_support::TempProgramFolder tp;
    QList<int> errors;
};

TEST(Records, ElementAndLineBlocksPackAtTheirOffsets) {
    ElementBlockRecord e;
    e.slot[1][4] = 0x0102;   // slot 2 value 5 at byte 18 + 8
    e.slot[13][8] = -1;      // slot 14 value 9 at byte 250
    QByteArray b = e.pack();
    ASSERT_EQ(b.size(), 256);
    EXPECT_EQ(b.mid(26, 2), Hex("02 01"));
    EXPECT_EQ(b.mid(250, 6), Hex("ff ff 00 00 00 00"));
    EXPECT_EQ(ElementBlockRecord::unpack(b).slot, e.slot);
    LineBlockRecord l;
    l.entry[24][4] = 7;  // entry 25 value 5 at byte 248
    b = l.pack();
    EXPECT_EQ(b.mid(248, 8), Hex("07 00 00 00 00 00 00 00"));
    EXPECT_EQ(LineBlockRecord::unpack(b).entry, l.entry);
}

TEST(Records, IndexEntryRoundTripsByteForByte) {
    const QByteArray raw =
        Hex("31 41 42 20 20 20 20 03 02 1c 07 01 00 32 34 30 35 31 37"
            "31 31 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30");
    ASSERT_EQ(raw.size(), 42);
    const ProjectIndexEntry e = ProjectIndexEntry::unpack(raw);
    EXPECT_TRUE(e.isInUse());
    EXPECT_EQ(e.codeText(), "AB");
    EXPECT_EQ(e.floorCount, 3);
    EXPECT_EQ(e.structureCode, 2);
    EXPECT_EQ(e.module, 1820);
    EXPECT_EQ(e.scaleCode, 1);
    EXPECT_TRUE(e.flag(1) && e.flag(2) && !e.flag(3));
    EXPECT_EQ(e.pack(), raw);
    const IndexRowCells c = IndexRowText(e, 13);
    EXPECT_EQ(c.number, "13");
    EXPECT_EQ(c.code, "AB    ");
    EXPECT_EQ(c.structure, QString::fromUtf8("2×4"));
    EXPECT_EQ(c.module, "1820mm");
    EXPECT_EQ(c.date, "2024/05/17");
    EXPECT_EQ(c.marks[0], QString::fromUtf8("★"));
    EXPECT_EQ(c.marks[2], "");
}

TEST(Records, IndexCellRules) {
    ProjectIndexEntry e;
    e.floorCount = 7;
    e.structureCode = 0;
    e.setFlag(21, true);
    IndexRowCells c = IndexRowText(e, 1);
    EXPECT_EQ(c.floors, "0");
    EXPECT_EQ(c.structure, QString::fromUtf8("木造"));
    for (const auto& m : c.marks) EXPECT_TRUE(m.isEmpty());
    e.setFlag(12, true);
    EXPECT_FALSE(IndexRowText(e, 1).marks[11].isEmpty());
    EXPECT_EQ(IndexDateText("490101"), "2049/01/01");
    EXPECT_EQ(IndexDateText("500101"), "1950/01/01");
}

TEST_F(ProjectFiles, EmptyPlanOfNFloors) {
    for (int n : {3, 4, 5}) {
        ProjectSettings(9) = static_cast<int16_t>(n);
        EmptyPlanCounters();
        DrawingKind = 100;
        ZumenSave();
        const QByteArray m1 = ReadAll(file(".M1"));
        ASSERT_EQ(m1.size(), 256 * (1 + 3 * n)) << n;
        EXPECT_EQ(word(m1, 1, 0), 2);
        EXPECT_EQ(word(m1, 1, 9), n + 2);
        EXPECT_EQ(word(m1, 1, 18), 2 * n + 2);
        EXPECT_EQ(word(m1, 1, 45), 1820);
        EXPECT_EQ(word(m1, 1, 46), 10);
        EXPECT_EQ(m1.mid(256), QByteArray(256 * 3 * n, '\0'));
        const QByteArray m2 = ReadAll(file(".M2"));
        ASSERT_EQ(m2.size(), 3 * 256);
        EXPECT_EQ(word(m2, 1, 0), 1);
        EXPECT_EQ(word(m2, 1, 1), 2);
        EXPECT_EQ(word(m2, 1, 2), 3);
        QFile::remove(file(".M1"));
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(ReadAll(file(".CGK")), QByteArray());
}

TEST_F(ProjectFiles, TwoFloorProjectIsSavedWithThreeAndAreasAreSplit) {
    ProjectSettings(9) = 2;
    FloorAreaTable(1) = 12.9996f;
    FloorAreaTable(2) = 45.6789f;
    addPlan(1, {100, 200, 100, 200, 3});  // a column
    DrawingKind = 100;
    ZumenSave();
    EXPECT_EQ(ProjectSettings(9), 3);
    const QByteArray m1 = ReadAll(file(".M1"));
    EXPECT_EQ(word(m1, 1, 27), 13);
    EXPECT_EQ(word(m1, 1, 36), 0);
    EXPECT_EQ(word(m1, 1, 28), 45);
    EXPECT_EQ(word(m1, 1, 37), 679);
    EXPECT_EQ(word(m1, 1, 72), 100);
    EXPECT_EQ(word(m1, 1, 73), 100);
    EXPECT_EQ(word(m1, 1, 74), 200);
    EXPECT_EQ(word(m1, 1, 75), 200);
    const auto idx = ReadProjectIndex(tp.dataPath());
    ASSERT_EQ(idx.entries.size(), 1);
    EXPECT_TRUE(idx.entries[0].flag(1) && idx.entries[0].flag(2));
    EXPECT_EQ(idx.entries[0].floorCount, 2);
    EXPECT_EQ(idx.recordCount, 1);
}

// The index entry's floor count is the project's, as chosen in the basic
// settings: a one-storey house is listed with 1 after its plan saves, and a
// three-storey house keeps 3 through the saves of drawings without floors.
TEST_F(ProjectFiles, IndexEntryHoldsTheProjectsFloorCountThroughEverySave) {
    auto entryFloors = [&] {
        const auto idx = ReadProjectIndex(tp.dataPath());
        for (const auto& e : idx.entries)
            if (e.codeText() == ProjectCode) return int(e.floorCount);
        return -1;
    };
    auto house = [&](int floors) {
        for (int f = 1; f <= floors; ++f) {
            addPlan(f, {0, 0, 5000, 0, 1});
            addPlan(f, {5000, 0, 5000, 4000, 1});
            addPlan(f, {5000, 4000, 0, 4000, 1});
            addPlan(f, {0, 4000, 0, 0, 1});
        }
    };
    // One storey: the plan save raises the count in memory, the entry keeps 1.
    ProjectSettings(9) = 1;
    house(1);
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    EXPECT_EQ(ProjectSettings(9), 3);
    EXPECT_EQ(entryFloors(), 1);
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    EXPECT_EQ(entryFloors(), 1) << "a second plan save";
    ShapeLineList(LineListCapacity);
    DrawingLineList(5, 1) = 1;
    DrawingLineNext = 2;
    DrawingKind = 408;
    ASSERT_TRUE(ZumenSave());
    EXPECT_EQ(entryFloors(), 1) << "an exterior perspective";

    // Three storeys, then the drawings without floors.
    ProjectCode = QStringLiteral("CD");
    ShapePlanTables();
    ProjectSettings(9) = 3;
    house(3);
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    EXPECT_EQ(entryFloors(), 3);
    struct Save {
        const char* name;
        int kind;
        std::function<void()> prepare;
    } saves[] = {
        {"exterior perspective", 408,
         [] {
             ShapeLineList(LineListCapacity);
             for (int i = 1; i <= 3; ++i)
                 for (int k = 1; k <= 5; ++k) DrawingLineList(k, i) = static_cast<int16_t>(k == 5 ? 1 : i * 100 * k);
             DrawingLineNext = 4;
         }},
        {"site plan", 700,
         [] {
             ShapeLineList(LineListCapacity);
             DrawingLineList(5, 1) = 1;
             DrawingLineNext = 2;
             SiteSaveHeader = {};
         }},
        {"section detail", 1200,
         [this] {
             ShapeFaceTable(4, 1500);
             ShapeFaceNext(4);
             addFace(1, 20);
         }},
        {"elevation of four faces", 300,
         [this] {
             ShapeFaceTable(4, 1500);
             ShapeFaceNext(4);
             for (int f = 1; f <= 4; ++f) addFace(f, 10);
         }},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.name);
        s.prepare();
        DrawingKind = static_cast<int16_t>(s.kind);
        ASSERT_TRUE(ZumenSave());
        EXPECT_EQ(entryFloors(), 3);
    }
    // A count changed in the basic settings is written by the next plan save.
    for (int chosen : {2, 5}) {
        ProjectSettings(9) = static_cast<int16_t>(chosen);
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        EXPECT_EQ(entryFloors(), chosen);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ProjectFiles, PlanLoadTakesLiveElementsPackedAndConvertsJis) {
    ProjectSettings(9) = 3;
    addPlan(1, {0, 0, 100, 0, 1});     // wall
    addPlan(1, {5, 5, 5, 5, 1});       // degenerate wall: stored, dropped by the loader
    addPlan(1, {7, 7, 7, 7, 3});       // column with coinciding points: kept
    addPlan(1, {1, 2, 3, 4, 200});     // deleted
    addPlan(1, {1, 2, 3, 4, 103});     // live, kind 3
    SymbolElementTable(4, 1, 1) = 0x2422;
    SymbolElementTable(5, 1, 1) = 9;
    SymbolElementTable(5, 1, 2) = -3;
    SymbolElementNext(1, 1) = 3;
    RoomTable(5, 2, 1) = -2;
    RoomNext(2) = 2;
    DrawingKind = 100;
    ZumenSave();
    ResetStartState();
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("AB    ");
    DrawingKind = 0;
    ZumenLoad();
    EXPECT_EQ(ProjectCode, "AB");
    EXPECT_EQ(PlanElementNext(1, 1), 4);
    EXPECT_EQ(PlanElementTable(5, 1, 1), 1);
    EXPECT_EQ(PlanElementTable(5, 1, 2), 3);
    EXPECT_EQ(PlanElementTable(5, 1, 3), 103);
    EXPECT_EQ(PlanElementTable(5, 1, 0), 0);
    EXPECT_EQ(SymbolElementNext(1, 1), 2);  // -3 is live in memory but not stored
    EXPECT_EQ(static_cast<uint16_t>(SymbolElementTable(4, 1, 1)), 0x82A0);
    EXPECT_EQ(RoomNext(2), 2);
    EXPECT_EQ(PlanElementNext(1, 4), 1);
    EXPECT_FLOAT_EQ(PszZoomScale, 0.5f);
}

TEST_F(ProjectFiles, PlanHeaderFallbacks) {
    struct Case { int floors, module, wantFloors, wantModule; };
    for (const Case c : {Case{0, 1799, 3, 1820}, Case{6, 2011, 3, 1820}, Case{2, 1800, 2, 1800}, Case{5, 2010, 5, 2010}}) {
        QByteArray img(256 * 2, '\0');
        base::PutI16(img, 2 * 63, static_cast<int16_t>(c.floors));
        base::PutI16(img, 2 * 45, static_cast<int16_t>(c.module));
        base::PutI16(img, 2 * 27, 12);
        base::PutI16(img, 2 * 36, 345);
        WriteAll(file(".M1"), img);
        DrawingKind = 0;
        ZumenLoad();
        EXPECT_EQ(ProjectSettings(9), c.wantFloors);
        EXPECT_EQ(ModuleSize, c.wantModule);
        EXPECT_EQ(ProjectSettings(10), c.wantModule);
        EXPECT_FLOAT_EQ(FloorAreaTable(1), 12.345f);
    }
}

TEST_F(ProjectFiles, ElevationFacesGiveHeaderEnds) {
    ShapeFaceTable(4, 1500);
    ShapeFaceNext(4);
    const int counts[] = {30, 0, 10, 60};
    for (int f = 1; f <= 4; ++f) addFace(f, counts[f - 1]);
    FaceDrawingTable(3, 5, 1) = 11;  // one text character: its first point only
    DrawingParams(1, 1) = 77;
    DrawingParams(1, 2) = 88;
    DrawingKind = 300;
    ZumenSave();
    const QByteArray m3 = ReadAll(file(".M3"));
    ASSERT_EQ(m3.size(), 8 * 256);
    EXPECT_EQ(word(m3, 1, 0), 1);
    EXPECT_EQ(word(m3, 1, 1), 3);
    EXPECT_EQ(word(m3, 1, 2), 4);
    EXPECT_EQ(word(m3, 1, 3), 5);
    EXPECT_EQ(word(m3, 1, 4), 8);
    EXPECT_EQ(word(m3, 1, 5), 77);
    EXPECT_EQ(word(m3, 1, 7), 88);
    EXPECT_EQ(word(m3, 1, 10), 1);   // face 1 min x
    EXPECT_EQ(word(m3, 1, 11), 35);  // max x
    EXPECT_EQ(m3.mid(3 * 256, 256), QByteArray(256, '\0'));  // face 2: one empty record
    EXPECT_EQ(word(m3, 3, 25 * 5 - 1), 0);                  // entry 25 of record 3 is free (30 = 25 + 5)
    const auto idx = ReadProjectIndex(tp.dataPath());
    ASSERT_EQ(idx.entries.size(), 1);
    EXPECT_TRUE(idx.entries[0].flag(3));
    // The entry the save adds takes the project's floor count, not one
    // derived from the faces' content.
    EXPECT_EQ(idx.entries[0].floorCount, ProjectSettings(9));
    // Loading it back asks, and No keeps the stored drawing.
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::No);
    DrawingKind = 2;
    ZumenLoad();
    EXPECT_EQ(DrawingKind, 3);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8("新規作成しますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8("立面図作成"));
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown()[0].defaultButton, 2);
    EXPECT_GE(boxes.beeps(), 1);
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(FaceNext(f), counts[f - 1] + 1);
    EXPECT_EQ(FaceDrawingTable(4, 1, 60), 60);
}

TEST_F(ProjectFiles, LineListsAndSitePlan) {
    ShapeLineList(LineListCapacity);
    for (int i = 1; i <= 24; ++i) {
        for (int k = 1; k <= 4; ++k) DrawingLineList(k, i) = static_cast<int16_t>(i * k);
        DrawingLineList(5, i) = i == 24 ? 2 : 1;  // colour 2 does not count for the extents
    }
    DrawingLineNext = 25;
    DrawingKind = 408;
    ZumenSave();
    EXPECT_EQ(DrawingKind, 8);
    EXPECT_EQ(DrawingLineNext, 1);  // released
    const QByteArray m5 = ReadAll(file(".M5"));
    ASSERT_EQ(m5.size(), 3 * 256);
    EXPECT_EQ(word(m5, 1, 0), 2);
    EXPECT_EQ(word(m5, 1, 6), 3 * 23);  // max x over colour-1 lines
    EXPECT_TRUE(ReadProjectIndex(tp.dataPath()).entries[0].flag(5));
    EXPECT_TRUE(LineRead(file(".M5")));
    EXPECT_EQ(DrawingLineNext, 25);

    // A site plan of 30 lines, then one of 3: the file is rewritten whole.
    ShapeLineList(LineListCapacity);
    for (int i = 1; i <= 29; ++i) DrawingLineList(5, i) = 1;
    DrawingLineNext = 30;
    SiteSaveHeader = {};
    SiteSaveHeader[0] = 123;
    SiteSaveHeader[15] = 456;
    DrawingKind = 700;
    ZumenSave();
    QByteArray m8 = ReadAll(file(".M8"));
    EXPECT_EQ(m8.size(), 3 * 256);
    EXPECT_EQ(word(m8, 1, 0), 123);
    EXPECT_EQ(word(m8, 1, 15), 456);
    EXPECT_EQ(PlanElementNext(1, 3), 1);
    ShapeLineList(LineListCapacity);
    DrawingLineList(5, 1) = 1;
    DrawingLineNext = 4;
    ShapeFaceTable(4, 1500);
    DrawingKind = 700;
    ZumenSave();
    m8 = ReadAll(file(".M8"));
    EXPECT_EQ(m8.size(), 2 * 256);
    EXPECT_EQ(ReadSitePlanFile(file(".M8")).records.size(), 1);
}

TEST_F(ProjectFiles, CgPartsCodeAndPathRule) {
    CgPartTable(9, 1, 1) = 2;
    CgPartTable(10, 1, 1) = -3;
    CgPartTable(1, 1, 1) = 1.5f;
    CgPartNames(1, 1) = ProgramFolder() + QString::fromUtf8("CG部品/外壁/a.bmp");
    CgPartTable(9, 2, 3000) = 7;
    CgPartNames(2, 3000) = QStringLiteral("/elsewhere/b.bmp");
    CgPartCount(1) = 1;
    CgPartCount(2) = 3000;
    CgPartTable(9, 3, 1) = 1;  // floor 3 count is 0: not written
    WriteCgPartsFile(file(".CGK"));
    const QByteArray text = ReadAll(file(".CGK"));
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("1,-32,1.5,")) << lines[0].constData();
    EXPECT_TRUE(lines[0].endsWith("\"\\CG\x95\x94\x95\x69\\\x8a\x4f\x95\xc7\\a.bmp\"\r")) << lines[0].constData();
    EXPECT_TRUE(lines[1].startsWith("2,7,")) << lines[1].constData();
    ShapeCgTables();
    CgRead(file(".CGK"));
    EXPECT_EQ(CgPartCount(1), 1);
    EXPECT_EQ(CgPartTable(9, 1, 1), 2);
    EXPECT_EQ(CgPartTable(10, 1, 1), -3);
    EXPECT_EQ(CgPartNames(1, 1), ProgramFolder() + QString::fromUtf8("CG部品/外壁/a.bmp"));
    EXPECT_EQ(CgPartCount(2), 1);
    EXPECT_EQ(CgPartTable(10, 2, 1), 0);  // code 7: field 10 stays 0
}

TEST_F(ProjectFiles, CgReadRules) {
    WriteAll(file(".CGK"), "1,12,0,0,0,0,0,0,0,0,\"x\"\r\n1,2,0,0,0,0,0,0,0,0,\"\"\r\n0,5,0,0,0,0,0,0,0,0,\"\"\r\n"
                           "1,-23,0,0,0,0,0,0,0,0,\"\"\r\n7,1,0,0,0,0,0,0,0,0,\"\"\r\n1,1,0,0,0,0,0,0,0,0,\"\"\r\n");
    CgRead(file(".CGK"));
    ASSERT_EQ(CgPartCount(1), 3);
    EXPECT_EQ(CgPartTable(9, 1, 1), 2);
    EXPECT_EQ(CgPartTable(10, 1, 1), 1);
    EXPECT_EQ(CgPartTable(10, 1, 2), 25);
    EXPECT_EQ(CgPartTable(6, 1, 2), 25);
    EXPECT_EQ(CgPartTable(9, 1, 3), 3);
    EXPECT_EQ(CgPartTable(10, 1, 3), -2);
}

TEST_F(ProjectFiles, IndexCompactionAndTheSeventhProject) {
    // Entries 1 and 3 in use, entry 2 free.
    auto entry = [](const char* code) {
        ProjectIndexEntry e;
        e.inUse = '1';
        e.code = ProjectKey(QString::fromLatin1(code));
        return e;
    };
    ProjectIndexRecord rec;
    rec.entries[0] = entry("P1");
    rec.entries[2] = entry("P3");
    WriteAll(tp.dataPath() + "MPLNDAT.IDX", rec.pack());
    ProjectCode = QStringLiteral("P3");
    DrawingKind = 200;
    ZumenSave();
    QByteArray idx = ReadAll(tp.dataPath() + "MPLNDAT.IDX");
    ASSERT_EQ(idx.size(), 256);
    EXPECT_EQ(idx.mid(1, 6), "P1    ");
    EXPECT_EQ(idx.mid(43, 6), "P3    ");
    EXPECT_EQ(idx.at(84), '0');
    EXPECT_EQ(idx.at(84 + 19 + 1), '0');
    EXPECT_EQ(idx.at(42 + 19 + 1), '1');  // flag 2 of P3

    for (const char* c : {"P4", "P5", "P6", "P7"}) {
        ProjectCode = QString::fromLatin1(c);
        DrawingKind = 200;
        ZumenSave();
    }
    idx = ReadAll(tp.dataPath() + "MPLNDAT.IDX");
    ASSERT_EQ(idx.size(), 256);
    EXPECT_EQ(idx.mid(210 + 1, 6), "P7    ");
    ProjectCode = QStringLiteral("P8");
    DrawingKind = 200;
    ZumenSave();
    idx = ReadAll(tp.dataPath() + "MPLNDAT.IDX");
    ASSERT_EQ(idx.size(), 512);
    EXPECT_EQ(idx.mid(257, 6), "P8    ");
    EXPECT_EQ(idx.mid(256 + 42, 42), ProjectIndexEntry::Free().pack());
    const IndexPage page = IdxList(tp.dataPath(), 0);
    EXPECT_EQ(page.countText, "7");
    EXPECT_EQ(page.rows[6].code, "P8    ");
    EXPECT_TRUE(page.rows[7].code.isEmpty());

    // Freeing and deleting P3's files; another project's files and other names stay.
    for (const char* ext : {".M1", ".K1", ".S1", ".SS"}) WriteAll(tp.dataPath() + "P3" + ext, "x");
    WriteAll(tp.dataPath() + "P1.M1", "x");
    EXPECT_TRUE(DeleteProjectFiles(tp.dataPath(), QStringLiteral("P3")));
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "P3.M1"));
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "P3.K1"));
    EXPECT_TRUE(QFile::exists(tp.dataPath() + "P3.SS"));
    EXPECT_TRUE(QFile::exists(tp.dataPath() + "P1.M1"));
    EXPECT_EQ(ReadProjectIndex(tp.dataPath()).entries.size(), 6);
    EXPECT_FALSE(DeleteProjectFiles(tp.dataPath(), QStringLiteral("../X")));
}

TEST_F(ProjectFiles, IndexListingSkipsBadCodesAndCreatesNothing) {
    EXPECT_EQ(IdxList(tp.dataPath(), 0).countText, "");
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "MPLNDAT.IDX"));
    ProjectIndexRecord rec;
    rec.entries[0].inUse = '1';
    rec.entries[0].code = "../   ";
    rec.entries[1].inUse = '1';
    rec.entries[1].code = "ab    ";
    rec.entries[2].inUse = '1';
    rec.entries[2].code = "OK    ";
    WriteAll(tp.dataPath() + "MPLNDAT.IDX", rec.pack() + QByteArray(44, 'z'));
    const auto listing = ReadProjectIndex(tp.dataPath());
    ASSERT_EQ(listing.entries.size(), 1);
    EXPECT_EQ(listing.entries[0].codeText(), "OK");
    EXPECT_THROW(IdxList(tp.dataPath() + "missing/", 0), base::RunError);
}

TEST_F(ProjectFiles, FailedWriteIsNeverMarked) {
    QDir(tp.dataPath()).mkdir("AB.M3");  // the drawing file cannot be written
    ShapeFaceTable(4, 1500);
    addFace(1, 3);
    DrawingKind = 300;
    ZumenSave();
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "MPLNDAT.IDX"));
    EXPECT_EQ(FaceNext(1), 4);  // the drawing stays in memory
}

// A drawing's save made while a restore holds the index lock (replacing the
// project's files) waits for it and lands after it: the drawing just saved
// is the one on the disk, marked, for each kind of drawing file. The
// restore is held until the save has put a file in place, or for as long
// as a save able to go on would take.
std::promise<void> g_saveSynced;
std::atomic<bool> g_saveSyncedSet{false};
TEST_F(ProjectFiles, ADrawingSaveDuringARestoreLandsAfterIt) {
    const struct {
        int kind;
        const char* ext;
        int flag;
    } cases[] = {{300, ".M3", 3}, {408, ".M5", 5}, {700, ".M8", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        QFile::remove(tp.dataPath() + "MPLNDAT.IDX");
        ShapeFaceTable(4, 1500);
        addFace(1, 3);
        ShapeLineList(LineListCapacity);
        DrawingLineList(5, 1) = 1;
        DrawingLineNext = 2;
        WriteAll(file(c.ext), "the user's older drawing");
        g_saveSynced = {};
        g_saveSyncedSet = false;
        std::future<void> synced = g_saveSynced.get_future();
        std::promise<void> held;
        std::thread restore([&] {
            base::FileLock lock(ProjectIndexPath(tp.dataPath()));
            held.set_value();
            synced.wait_for(std::chrono::milliseconds(1500));
            base::FileBatch batch;
            batch.stage(file(c.ext), "the backup's drawing");
            batch.commit();
        });
        held.get_future().wait();
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
            if (!g_saveSyncedSet.exchange(true)) g_saveSynced.set_value();
        });
        DrawingKind = static_cast<int16_t>(c.kind);
        const bool saved = ZumenSave();
        base::testing_hooks::SetFolderSyncObserver(nullptr);
        restore.join();
        EXPECT_TRUE(saved);
        EXPECT_TRUE(errors.isEmpty());
        const QByteArray now = ReadAll(file(c.ext));
        EXPECT_NE(now, QByteArray("the backup's drawing")) << "the restore undid the save";
        EXPECT_GE(now.size(), 512);
        const auto idx = ReadProjectIndex(tp.dataPath());
        ASSERT_EQ(idx.entries.size(), 1);
        EXPECT_TRUE(idx.entries[0].flag(c.flag));
    }
}

// A roof-line kind the user sets by hand (種類変更: the new-user house's
// first eave made a wall line) stays through the tidy-up after the next pick,
// the plan save and the next opening, which judges every other stored kind;
// the file marks it in the line's record. A line the builder stored again
// in that slot is judged as before.
TEST_F(ProjectFiles, ARoofLineKindSetByHandStaysThroughTidyUpSaveAndOpening) {
    ASSERT_TRUE(testing_support::CopyNewUserHouse(tp.dataPath()));
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(RoofPlanData.lines(1, 7, 1), 101);
    SetRoofLineKind(1, 6);
    YaneSeiri();
    EXPECT_EQ(RoofPlanData.lines(1, 7, 1), 106) << "the tidy-up judged the user's kind again";
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    const QByteArray m2 = ReadAll(tp.dataPath() + "HOUSE1.M2");
    EXPECT_EQ(base::GetI16(m2, 256 + 252), 1);  // slot 1 of the first roof-line record
    EXPECT_EQ(base::GetI16(m2, 2 * 256 + 252), 0);
    DrawingKind = 0;
    ZumenLoad();
    EXPECT_EQ(RoofPlanData.lines(1, 7, 1), 106) << "the opening judged the user's kind again";
    EXPECT_EQ(RoofPlanData.lines(1, RoofLineHandSetField, 1), 1);
    EXPECT_TRUE(errors.isEmpty());

    // Without the mark, the stored 6 on the eave is judged back, as a kind an
    // older tidy-up wrote.
    QByteArray unmarked = m2;
    base::PutI16(unmarked, 256 + 252, 0);
    WriteAll(tp.dataPath() + "HOUSE1.M2", unmarked);
    ZumenLoad();
    EXPECT_NE(RoofPlanData.lines(1, 7, 1), 106);
    EXPECT_EQ(RoofPlanData.lines(1, RoofLineHandSetField, 1), 0);
}

// A large plan, its roof plan and CG parts; `g` makes two different generations.
void FillLargeProject(int g) {
    ShapePlanTables();
    ShapeCgTables();
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    ProjectSettings(9) = 3;
    PszZoomScale = 0;
    for (int f = 1; f <= 3; ++f) {
        for (int i = 1; i <= 3000; ++i) {
            const int16_t v[9] = {static_cast<int16_t>(i), static_cast<int16_t>(f + g), static_cast<int16_t>(i + 7),
                                  static_cast<int16_t>(f + 9), 1, static_cast<int16_t>(g), 0, 0, 0};
            for (int k = 0; k < 9; ++k) PlanElementTable(k + 1, f, i) = v[k];
        }
        PlanElementNext(1, f) = 3001;
        for (int i = 1; i <= 4000; ++i) {
            SymbolElementTable(1, f, i) = static_cast<int16_t>(i + g);
            SymbolElementTable(5, f, i) = 1;
        }
        SymbolElementNext(1, f) = 4001;
        for (int i = 1; i <= 1000; ++i) {
            RoomTable(5, f, i) = 1;
            RoomTable(1, f, i) = static_cast<int16_t>(g);
        }
        RoomNext(f) = 1001;
        for (int i = 1; i <= 1500; ++i) {
            CgPartTable(9, f, i) = 1;
            CgPartTable(1, f, i) = static_cast<float>(i) + 0.25f * static_cast<float>(g);
            CgPartNames(f, i) = QStringLiteral("/part%1.bmp").arg(i);
        }
        CgPartCount(f) = 1500;
    }
    for (int i = 1; i <= RoofLineCapacity; ++i) {
        RoofPlanData.lines(1, 7, i) = 1;
        RoofPlanData.lines(1, 1, i) = static_cast<int16_t>(i + g);
    }
    RoofPlanNext(1, 1, 1) = RoofLineCapacity + 1;
}

// A save killed at any instant leaves the project whole: the plan, roof plan
// and CG parts all of one save. The test runs itself again as the saving
// process (with TLV_KILLED_SAVE_FOLDER set), which saves the two generations
// in turn until it is killed.
TEST_F(ProjectFiles, KilledSavesLeaveTheProjectWhole) {
    const QByteArray childFolder = qgetenv("TLV_KILLED_SAVE_FOLDER");
    if (!childFolder.isEmpty()) {
        FolderList(1) = QString::fromLocal8Bit(childFolder);
        for (int round = 0;; ++round) {
            FillLargeProject(1 - round % 2);
            DrawingKind = 100;
            ZumenSave();
            if (round == 0) {
                std::fputs("saving\n", stdout);
                std::fflush(stdout);
            }
        }
    }
    const char* exts[] = {".M1", ".M2", ".CGK"};
    QMap<QString, QByteArray> gen[2];
    const QString other = tp.path() + "OTHER/";
    ASSERT_TRUE(QDir().mkpath(other));
    for (int g : {1, 0}) {  // generation 0 ends in the data folder: the old project
        FolderList(1) = g == 1 ? other : tp.dataPath();
        FillLargeProject(g);
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        for (const char* e : exts) gen[g][e] = ReadAll(FolderList(1) + "AB" + e);
    }
    ASSERT_NE(gen[0][".M1"], gen[1][".M1"]);
    ASSERT_NE(gen[0][".CGK"], gen[1][".CGK"]);
    ASSERT_GT(gen[0][".M1"].size(), 400000);

    int sawTemporary = 0;
    for (int round = 0; round < 20; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TLV_KILLED_SAVE_FOLDER", tp.dataPath());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ProjectFiles.KilledSavesLeaveTheProjectWhole"});
        ASSERT_TRUE(child.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        while (!child.readAllStandardOutput().contains("saving") && t.elapsed() < 20000)
            child.waitForReadyRead(100);
        std::this_thread::sleep_for(std::chrono::microseconds(1500 * round));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        const QStringList temps = QDir(tp.dataPath()).entryList({".*.tmp*"}, QDir::Files | QDir::Hidden);
        sawTemporary += temps.isEmpty() ? 0 : 1;
        // What the next load reads (it finishes a save killed among its renames).
        FolderList(1) = tp.dataPath();
        DrawingKind = 0;
        ZumenLoad();
        QMap<QString, QByteArray> now;
        for (const char* e : exts) now[e] = ReadAll(tp.dataPath() + "AB" + e);
        QString which;
        for (const char* e : exts)
            which += QStringLiteral(" %1:%2").arg(e).arg(now[e] == gen[0][e] ? "0" : now[e] == gen[1][e] ? "1" : "?");
        EXPECT_TRUE(now == gen[0] || now == gen[1]) << "round " << round << ": a mixed project" << which.toStdString();
    }
    // The next save removes what the killed saves left.
    FolderList(1) = tp.dataPath();
    FillLargeProject(0);
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    EXPECT_EQ(QDir(tp.dataPath()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList{});
    for (const char* e : exts) EXPECT_EQ(ReadAll(tp.dataPath() + "AB" + e), gen[0][e]) << e;
    RecordProperty("kills_that_left_temporaries", sawTemporary);
}

// Only for the test below: the process id of the killed save, which an
// unrelated program has been given again while it runs.
qint64 g_reusedSavePid = 0;
bool g_reusedSavePidRuns = false;

// The design program's save killed once its list of renames is in place,
// its process id given to an unrelated program before the next opening: the
// opening finishes the killed save, and once that program ends nothing of
// it comes back over the user's later save.
TEST_F(ProjectFiles, SaveKilledWhileItsProcessIdIsReusedNeverReplacesALaterSave) {
    const char* exts[] = {".M1", ".M2", ".CGK"};
    const auto project = [&] {
        QMap<QString, QByteArray> now;
        for (const char* e : exts) now[e] = ReadAll(file(e));
        return now;
    };
    QMap<QString, QByteArray> gen[2];
    for (int g : {1, 0}) {
        FillLargeProject(g);
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        gen[g] = project();
    }
    ASSERT_NE(gen[0], gen[1]);
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) { ::_exit(0); });
        FillLargeProject(1);
        DrawingKind = 100;
        ZumenSave();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(project(), gen[0]);
    g_reusedSavePid = killed;
    g_reusedSavePidRuns = true;
    base::testing_hooks::SetProcessRuns([](qint64 pid) { return pid == g_reusedSavePid && g_reusedSavePidRuns; });
    DrawingKind = 0;
    ZumenLoad();
    EXPECT_EQ(project(), gen[1]);  // the killed save was the user's last
    FillLargeProject(0);
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    g_reusedSavePidRuns = false;
    DrawingKind = 0;
    ZumenLoad();
    base::testing_hooks::SetProcessRuns(nullptr);
    EXPECT_EQ(project(), gen[0]);
    EXPECT_EQ(QDir(tp.dataPath()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList{});
}

// A project folder received from elsewhere may hold a list of renames that
// names files outside it: neither opening the project nor saving into it
// moves any file; the list goes.
TEST_F(ProjectFiles, ARenameListReceivedWithAProjectMovesNothing) {
    const QString home = tp.path() + "home/";
    ASSERT_TRUE(QDir().mkpath(home));
    WriteAll(home + ".bashrc", "rc");
    WriteAll(home + "precious.txt", "mine");
    WriteAll(tp.dataPath() + "payload.txt", "evil");
    const QByteArray d = QFile::encodeName(QDir(tp.dataPath()).absolutePath()) + '/';
    const QByteArray h = QFile::encodeName(QDir(home).absolutePath()) + '/';
    const QString list = tp.dataPath() + ".tlvsave.2147483000_0";
    WriteAll(list, d + "payload.txt\t" + h + ".bashrc\n" + h + "precious.txt\t" + d + "got.txt\n");
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    const auto kept = [&](const char* by) {
        EXPECT_EQ(ReadAll(home + ".bashrc"), QByteArray("rc")) << by;
        EXPECT_EQ(ReadAll(home + "precious.txt"), QByteArray("mine")) << by;
        EXPECT_EQ(ReadAll(tp.dataPath() + "payload.txt"), QByteArray("evil")) << by;
        EXPECT_FALSE(QFile::exists(tp.dataPath() + "got.txt")) << by;
        EXPECT_FALSE(QFile::exists(list)) << by;  // its process gone: removed, never run
    };
    kept("save");
    ResetStartState();
    FolderList(1) = tp.dataPath();
    ProjectCode = QStringLiteral("AB");
    DrawingKind = 0;
    ZumenLoad();
    kept("open");
}

// Four programs updating one index: every update lands, none gives up on the
// lock. The test runs itself four times as the writers (TLV_INDEX_WRITER set
// to the folder and a project code); each sets its twelve flags four times over.
TEST_F(ProjectFiles, FourIndexWritersAllLand) {
    const QString writer = QString::fromLocal8Bit(qgetenv("TLV_INDEX_WRITER"));
    if (!writer.isEmpty()) {
        const QStringList parts = writer.split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 2);
        for (int round = 0; round < 4; ++round)
            for (int flag = 1; flag <= 12; ++flag) {
                IndexUpdateData d;
                d.flagPosition = flag == 12 ? 20 : flag;
                UpdateProjectIndex(parts[0], parts[1], d);
            }
        return;
    }
    const QStringList codes{"W1", "W2", "W3", "W4"};
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& code : codes) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TLV_INDEX_WRITER", tp.dataPath() + "|" + code);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ProjectFiles.FourIndexWritersAllLand"});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().constData();
    }
    const IndexListing listing = ReadProjectIndex(tp.dataPath());
    QStringList found;
    for (const ProjectIndexEntry& e : listing.entries) {
        if (!e.isInUse()) continue;
        found << e.codeText();
        for (int flag : {1, 2, 3, 11, 20}) EXPECT_TRUE(e.flag(flag)) << e.codeText().toStdString() << " " << flag;
    }
    found.sort();
    EXPECT_EQ(found, codes);
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "MPLNDAT.IDX.lck"));
}

// The new-user house, loaded from a copy of its files into the tables.
void LoadNewUserHouse(const QString& copyTo) {
    QDir().mkpath(copyTo);
    const QString from = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house"));
    for (const char* ext : {".M1", ".M2", ".CGK"})
        WriteAll(copyTo + "HOUSE1" + ext, ReadAll(from + "/HOUSE1" + ext));
    FolderList(1) = copyTo;
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingKind = 0;
    ZumenLoad();
}

// A new project's first save that fails at any of its renames (the plan, the
// roof plan, the CG parts or the index entry) leaves either no project, or a
// whole one that the chooser lists once the save is finished: by the listing,
// or by the structural program's index update, which never writes over the
// entry. Killed at its index rename, the same.
TEST_F(ProjectFiles, CutFirstSaveLeavesNoProjectOrAWholeListedOne) {
    const QString clean = tp.path() + "CLEAN/";
    LoadNewUserHouse(tp.path() + "HOUSE/");
    QDir().mkpath(clean);
    FolderList(1) = clean;
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    const char* exts[] = {".M1", ".M2", ".CGK"};
    QMap<QString, QByteArray> saved;
    for (const char* e : exts) saved[e] = ReadAll(clean + "HOUSE1" + e);

    struct Case {
        int failing;       // the rename that fails: 1 .M1, 2 .M2, 3 .CGK, 4 the index
        const char* then;  // what looks into the folder next
        bool killed;       // the saving process dies there instead
    } cases[] = {{1, "list", false}, {2, "list", false},   {3, "list", false},
                 {4, "list", false}, {4, "structural", false}, {4, "list", true}, {2, "structural", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failing) + " " + c.then + (c.killed ? " killed" : ""));
        const QString d = tp.path() + QStringLiteral("D%1%2%3/").arg(c.failing).arg(c.then).arg(c.killed);
        QDir().mkpath(d);
        FolderList(1) = d;
        errors.clear();
        if (c.killed) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                base::SetReporter([](int) -> base::TrapAnswer { ::_exit(0); });
                base::testing_hooks::SetRenameFailure(EIO, c.failing);
                DrawingKind = 100;
                ZumenSave();
                ::_exit(1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not killed at the rename";
        } else {
            base::testing_hooks::SetRenameFailure(EIO, c.failing);
            DrawingKind = 100;
            EXPECT_FALSE(ZumenSave());
            base::testing_hooks::SetRenameFailure(0);
            EXPECT_EQ(errors, QList<int>{base::err::DeviceIO});
        }
        if (std::string(c.then) == "structural") {
            IndexUpdateData k;
            k.flagPosition = 12;
            UpdateProjectIndex(d, QStringLiteral("HOUSE1"), k);
        }
        const IndexPage page = IdxList(d, 0);
        if (c.failing == 1 && !c.killed) {
            EXPECT_EQ(page.countText, "");
            EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden), QStringList{});
            continue;
        }
        ASSERT_EQ(page.countText, "1");
        EXPECT_EQ(page.rows[0].code, "HOUSE1");
        EXPECT_EQ(page.rows[0].marks[0], QStringLiteral("★"));  // 平面図
        EXPECT_EQ(page.rows[0].marks[1], QStringLiteral("★"));  // 屋根伏
        EXPECT_EQ(page.rows[0].marks[11], std::string(c.then) == "structural" ? QStringLiteral("★") : QString());
        for (const char* e : exts) EXPECT_EQ(ReadAll(d + "HOUSE1" + e), saved[e]) << e;
        EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"HOUSE1.CGK", "HOUSE1.M1", "HOUSE1.M2", "MPLNDAT.IDX"}));
    }
}

// Only for the test below: the pipe through which the stopped save tells
// that its list of renames is in place.
int g_stoppedSaveFd = -1;

// A save left among its renames with its index, which another program is
// finishing at the moment the structural program updates the index (here a
// save stopped once its list is in place, ended a moment later): the update
// waits for it and keeps its entry.
TEST_F(ProjectFiles, IndexUpdateWaitsForASaveOfTheIndexBeingFinished) {
    const QString d = tp.dataPath();
    ProjectIndexRecord rec;
    rec.entries[0].inUse = '1';
    rec.entries[0].code = ProjectKey(QStringLiteral("AB"));
    rec.entries[0].setFlag(1, true);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        g_stoppedSaveFd = fds[1];
        base::testing_hooks::SetFolderSyncObserver([](const QByteArray&) {
            const char c = 'x';
            if (::write(g_stoppedSaveFd, &c, 1) == 1)
                for (;;) ::pause();
        });
        try {
            base::FileBatch batch;
            batch.stage(d + "AB.M1", "plan");
            batch.stage(d + "MPLNDAT.IDX", rec.pack());
            batch.commit();
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(fds[1]);
    char c = 0;
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
    ::close(fds[0]);
    std::thread ender([child] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    });
    IndexUpdateData k;
    k.flagPosition = 12;
    UpdateProjectIndex(d, QStringLiteral("AB"), k);
    ender.join();
    base::FinishInterruptedSaves(d);
    const IndexListing listing = ReadProjectIndex(d);
    ASSERT_EQ(listing.entries.size(), 1);
    EXPECT_TRUE(listing.entries[0].flag(1));
    EXPECT_TRUE(listing.entries[0].flag(12));
    EXPECT_EQ(ReadAll(d + "AB.M1"), QByteArray("plan"));
}

// A smaller house saved under the code of a larger one: its plan and roof
// plan files end with their own last records, byte for byte those of the
// same house saved into an empty folder.
TEST_F(ProjectFiles, ShorterSaveOverALongerProjectEndsAtItsLastRecord) {
    const QString fresh = tp.path() + "FRESH/", over = tp.path() + "OVER/";
    QDir().mkpath(fresh);
    QDir().mkpath(over);
    FillLargeProject(0);
    FolderList(1) = over;
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    const qint64 largePlan = QFileInfo(over + "HOUSE1.M1").size();
    for (const QString& folder : {fresh, over}) {
        LoadNewUserHouse(tp.path() + "HOUSE/");
        FolderList(1) = folder;
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
    }
    for (const char* e : {".M1", ".M2", ".CGK"})
        EXPECT_EQ(ReadAll(over + "HOUSE1" + e), ReadAll(fresh + "HOUSE1" + e)) << e;
    const QByteArray plan = ReadAll(over + "HOUSE1.M1"), roof = ReadAll(over + "HOUSE1.M2");
    ASSERT_LT(plan.size(), largePlan);
    // The header's last record: the room group of the top floor; the roof faces.
    EXPECT_EQ(plan.size(), 256 * word(plan, 1, 18 + word(plan, 1, 63) - 1));
    EXPECT_EQ(roof.size(), 256 * word(roof, 1, 2));
}

TEST_F(ProjectFiles, SaveLoadSaveGivesIdenticalBytes) {
    ProjectSettings(9) = 3;
    for (int f = 1; f <= 3; ++f)
        for (int i = 0; i < 20 + f; ++i) addPlan(f, {i * 10, f, i * 10 + 5, f + 7, 1 + (i % 2), f, i, 0, 9});
    for (int i = 1; i <= 15; ++i) {
        SymbolElementTable(1, 2, i) = static_cast<int16_t>(i);
        SymbolElementTable(5, 2, i) = 1;
        RoomTable(5, 1, i) = static_cast<int16_t>(1 + i % 3);
        RoomTable(8, 1, i) = static_cast<int16_t>(i);  // no letter key: the order is kept
    }
    SymbolElementNext(1, 2) = 16;
    RoomNext(1) = 16;
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    for (int i = 1; i <= 15; ++i) {
        RoofPlanData.lines(1, 7, i) = 1;
        RoofPlanData.lines(1, 1, i) = static_cast<int16_t>(i);
    }
    RoofPlanData.faces(1, 7, 2) = 4;  // element 1 deleted: stored closed up
    RoofPlanNext(1, 1, 1) = 16;
    RoofPlanNext(1, 1, 2) = 3;
    RoofPlanNext(1, 1, 3) = 9;
    PszZoomScale = 2;
    CgPartTable(9, 1, 1) = 4;
    CgPartTable(10, 1, 1) = 2;
    CgPartTable(6, 1, 1) = 3;
    CgPartCount(1) = 1;
    DrawingKind = 100;
    ZumenSave();
    const auto first = snapshot();
    EXPECT_EQ(word(first["AB.M2"], 1, 3), 20);
    EXPECT_EQ(word(first["AB.M2"], 1, 1), 3);  // 15 roof lines: two records
    DrawingKind = 0;
    ZumenLoad();
    EXPECT_FLOAT_EQ(PszZoomScale, 2.0f);
    EXPECT_EQ(RoofPlanNext(1, 1, 2), 2);
    EXPECT_EQ(RoofPlanData.faces(1, 7, 1), 4);
    EXPECT_EQ(RoofPlanNext(1, 1, 3), 9);
    DrawingKind = 100;
    ZumenSave();
    auto second = snapshot();
    for (auto it = first.begin(); it != first.end(); ++it)
        if (it.key() != "MPLNDAT.IDX") {
            EXPECT_EQ(second[it.key()], it.value()) << it.key().toStdString();
        }

    // An independent reader decodes the saved plan and index.
    const QString py = QStandardPaths::findExecutable("python3");
    if (py.isEmpty()) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    QProcess proc;
    proc.start(py, {testing_support::SourceFile("design/project/tests/decode_plan.py"), file(".M1"),
                    tp.dataPath() + "MPLNDAT.IDX"});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
    const QList<QByteArray> out = proc.readAllStandardOutput().trimmed().split('\n');
    QStringList expect;
    expect << QStringLiteral("floors 3 module %1").arg(ModuleSize);
    for (int f = 1; f <= 3; ++f)
        expect << QStringLiteral("floor %1 plan %2 symbols %3 rooms %4")
                      .arg(f)
                      .arg(PlanElementNext(1, f) - 1)
                      .arg(SymbolElementNext(1, f) - 1)
                      .arg(RoomNext(f) - 1);
    long long sum = 0;
    for (int f = 1; f <= 3; ++f)
        for (int i = 1; i < PlanElementNext(1, f); ++i)
            for (int k = 1; k <= 9; ++k) sum += PlanElementTable(k, f, i);
    expect << QStringLiteral("plansum %1").arg(sum);
    expect << QStringLiteral("index AB 1 1");
    QStringList got;
    for (const auto& l : out) got << QString::fromUtf8(l).trimmed();
    EXPECT_EQ(got, expect);
}

// Each generated drawing of the new-user house, read back and saved again
// unchanged, is rewritten byte for byte; an outside reader works the header
// out from the records, and the index entry gets the drawing's flag, the
// floor count 2 (the highest face with content, 4, is above the three floors
// the plan save keeps) and today's date, the rest of the entry as it was.
TEST_F(ProjectFiles, NewUserHouseDrawingsSaveAsTheyWereRead) {
    const QString from = testing_support::SourceFile(QStringLiteral("design/shell/tests/fixtures/new_user_house/"));
    const QString d = tp.path() + "HOUSE/";
    QDir().mkpath(d);
    for (const QString& n : QDir(from).entryList(QDir::Files)) WriteAll(d + n, ReadAll(from + n));
    FolderList(1) = d;
    ProjectCode = QStringLiteral("HOUSE1");
    DrawingKind = 0;
    ZumenLoad();
    ASSERT_EQ(ProjectSettings(9), 3);  // the plan save raised the two floors the user chose
    const QString py = QStandardPaths::findExecutable("python3");
    if (py.isEmpty()) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    // The plan saved again, walls split as after the user's input: the same
    // three files (the save that stored them split the walls already); the
    // header keeps the three floors, the index the two floors that hold content.
    DrawingParams(1, 15) = 1;
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    for (const char* e : {".M1", ".M2", ".CGK"}) EXPECT_EQ(ReadAll(d + "HOUSE1" + e), ReadAll(from + "HOUSE1" + e)) << e;
    EXPECT_EQ(word(ReadAll(d + "HOUSE1.M1"), 1, 63), 3);
    {
        QProcess proc;
        proc.start(py, {testing_support::SourceFile("design/project/tests/plan_split.py"), from + "HOUSE1.M1", d + "HOUSE1.M1"});
        ASSERT_TRUE(proc.waitForFinished(60000));
        EXPECT_EQ(proc.readAllStandardOutput().trimmed(), QByteArray("ok 0 0")) << proc.readAllStandardError().constData();
    }
    struct Case {
        int loadKind, saveKind;
        const char *ext, *mode, *expect;
        int flag;
    } cases[] = {{2, 300, ".M3", "faces", "ok 229 133 193 227", 3},
                 {3, 900, ".M4", "faces", "ok 27 7 11 26", 4},
                 {6, 408, ".M5", "lines", "ok 198", 5}};
    const auto before = ReadProjectIndex(d);
    ASSERT_EQ(before.entries.size(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QByteArray old = ReadAll(d + "HOUSE1" + c.ext);
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);  // keep the stored drawing
        DrawingKind = static_cast<int16_t>(c.loadKind);
        ZumenLoad();
        DrawingKind = static_cast<int16_t>(c.saveKind);
        ASSERT_TRUE(ZumenSave());
        const QByteArray now = ReadAll(d + "HOUSE1" + c.ext);
        EXPECT_EQ(now.size(), old.size());
        for (int r = 0; r < std::min(now.size(), old.size()) / 256; ++r)
            EXPECT_EQ(now.mid(256 * r, 256), old.mid(256 * r, 256)) << "record " << r + 1;
        QProcess proc;
        QStringList args{testing_support::SourceFile("design/project/tests/check_drawing.py"), QString::fromLatin1(c.mode),
                         d + "HOUSE1" + c.ext};
        if (std::string(c.mode) == "faces") args << "4";
        proc.start(py, args);
        ASSERT_TRUE(proc.waitForFinished(30000));
        EXPECT_EQ(proc.exitCode(), 0);
        EXPECT_EQ(proc.readAllStandardOutput().trimmed(), QByteArray(c.expect));
        const auto idx = ReadProjectIndex(d);
        ASSERT_EQ(idx.entries.size(), 1);
        const auto& e = idx.entries[0];
        EXPECT_TRUE(e.flag(c.flag));
        EXPECT_EQ(e.floorCount, 2);
        EXPECT_EQ(e.structureCode, 1);
        EXPECT_EQ(e.module, 1820);
        EXPECT_EQ(e.scaleCode, 1);
        EXPECT_EQ(e.savedDate, QDate::currentDate().toString(QStringLiteral("yyMMdd")).toLatin1());
        EXPECT_EQ(e.drawingFlags, before.entries[0].drawingFlags);  // flags 1-5 and 8 were set already
    }
    // The site plan as the site module hands it over: its lines and header.
    const SitePlanData site = ReadSitePlanFile(from + "HOUSE1.M8");
    ShapeLineList(LineListCapacity);
    int n = 0;
    for (const LineBlockRecord& rec : site.records)
        for (const auto& v : rec.entry) {
            ++n;
            for (int k = 0; k < 5; ++k) DrawingLineList(k + 1, n) = v[k];
        }
    DrawingLineNext = static_cast<int16_t>(52 + 1);
    for (int w = 0; w < 16; ++w) SiteSaveHeader[w] = site.params[w];
    DrawingKind = 700;
    ASSERT_TRUE(ZumenSave());
    EXPECT_EQ(ReadAll(d + "HOUSE1.M8"), ReadAll(from + "HOUSE1.M8"));
    QProcess proc;
    proc.start(py, {testing_support::SourceFile("design/project/tests/check_drawing.py"), "site", d + "HOUSE1.M8"});
    ASSERT_TRUE(proc.waitForFinished(30000));
    EXPECT_EQ(proc.readAllStandardOutput().trimmed(), QByteArray("ok 52"));
    EXPECT_EQ(ReadProjectIndex(d).entries[0].floorCount, 2);
    EXPECT_EQ(PlanElementNext(1, 1), 1);  // the plan counters are emptied
    EXPECT_TRUE(errors.isEmpty());
}

// Generated houses in the shape a user enters them (walls drawn on through
// their openings, plain columns as the plan input stores them), read and
// saved with the wall-edit flag set: an outside reader removes the doubled
// columns and splits the walls itself and finds the same plan elements.
// A roof plan file with each roof line's kind taken out of its field 7
// (the face number kept): the roof-line block runs from record 2 to the
// record in header word 1.
QByteArray WithoutRoofLineKinds(QByteArray m2) {
    if (m2.size() < 512) return m2;
    const auto word = [&m2](int at) {
        return int16_t(uint16_t(uint8_t(m2[at]) | (uint8_t(m2[at + 1]) << 8)));
    };
    const int last = std::min<int>(word(2), int(m2.size() / 256));
    for (int r = 2; r <= last; ++r)
        for (int s = 0; s < 14; ++s) {
            const int at = (r - 1) * 256 + 18 * s + 12;
            const int16_t f7 = word(at);
            if (f7 <= 0) continue;
            const int16_t face = int16_t(f7 / 100 * 100);
            m2[at] = char(face & 0xff);
            m2[at + 1] = char((face >> 8) & 0xff);
        }
    return m2;
}

TEST_F(ProjectFiles, GeneratedHousesSavedWithTheWallEditFlag) {
    const QString py = QStandardPaths::findExecutable("python3");
    if (py.isEmpty()) FAIL() << "python3 is missing (scripts/setup.sh installs it)";
    struct Case {
        const char *house, *code, *expect;
    } cases[] = {{"l_hand_windows", "LHWIN1", "ok 0 0"}, {"full_house", "FULL01", "ok 4 0"},
                 {"three_floor", "FULL03", "ok 7 0"}, {"dense_house", "DENS01", "ok 4 0"},
                 {"bay_house", "BAY001", "ok 0 0"}, {"two_storey", "TEST01", "ok 2 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.house);
        const QString d = tp.path() + c.house + "/";
        QDir().mkpath(d);
        projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/%1.txt").arg(c.house)), d);
        const QString plan = d + c.code + ".M1";
        WriteAll(d + "before", ReadAll(plan));
        for (const char* e : {".M2", ".CGK"})
            if (QFile::exists(d + c.code + e)) WriteAll(d + "gen" + e, ReadAll(d + c.code + e));
        ResetStartState();
        ShapePlanTables();
        FolderList(1) = d;
        ProjectCode = QString::fromLatin1(c.code);
        DrawingKind = 0;
        ZumenLoad();
        DrawingParams(1, 15) = 1;
        DrawingKind = 100;
        ASSERT_TRUE(ZumenSave());
        EXPECT_EQ(DrawingParams(1, 15), 0);
        QProcess proc;
        proc.start(py, {testing_support::SourceFile("design/project/tests/plan_split.py"), d + "before", plan});
        ASSERT_TRUE(proc.waitForFinished(60000));
        EXPECT_EQ(proc.readAllStandardOutput().trimmed(), QByteArray(c.expect)) << proc.readAllStandardError().constData();
        // The roof plan and the CG parts (their names under the program
        // folder read in whole and written back from the "\" again) as generated.
        for (const char* e : {".M2", ".CGK"}) {
            const QByteArray generated = ReadAll(d + "gen" + e);
            if (std::string(e) == ".M2") {
                // The generator leaves header words 0 and 3 at 0; the save writes 1 and the scale.
                // The roof lines' kinds are judged against the plan when
                // the project is opened, so only their faces are compared.
                if (!generated.isEmpty())
                    EXPECT_EQ(WithoutRoofLineKinds(ReadAll(d + c.code + e)).mid(256),
                              WithoutRoofLineKinds(generated).mid(256));
                continue;
            }
            // Read back, a part whose code holds no size (field 10 = 0) gets
            // the size 25 unless it is a model (7), so it is written as 25 x 10 + kind.
            QStringList want = base::FromSjis(generated).split(QStringLiteral("\r\n"));
            for (QString& line : want) {
                QStringList items = line.split(QLatin1Char(','));
                if (items.size() < 2) continue;
                const int code = items[1].toInt();
                if (code % 10 != 7 && code / 10 == 0) items[1] = QString::number(250 + code % 10);
                line = items.join(QLatin1Char(','));
            }
            EXPECT_EQ(base::FromSjis(ReadAll(d + c.code + e)).toStdString(), want.join(QStringLiteral("\r\n")).toStdString());
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ProjectFiles, BadFilesLoadSafelyAndStayUntouched) {
    const char* exts[] = {".M1", ".M2", ".M3", ".M4", ".M5", ".M6", ".M7", ".M9", ".HS", ".RS", ".CGK"};
    QByteArray lying(3 * 256, '\0');
    for (int w = 0; w < 128; ++w) base::PutI16(lying, 2 * w, 32767);
    for (int w = 128; w < 3 * 128; ++w) base::PutI16(lying, 2 * w, static_cast<int16_t>(w % 7 ? 11 : -5));
    const QByteArray contents[] = {QByteArray(), QByteArray(100, '\x01'), QByteArray(256, '\x7f'), lying,
                                   lying.left(600)};
    for (const QByteArray& c : contents) {
        for (const char* e : exts) WriteAll(file(e), c);
        const auto before = snapshot();
        for (int kind : {0, 2, 3, 6, 8, 9, 13, 16, 17}) {
            platform::ScriptedMsgBoxes boxes;
            DrawingKind = static_cast<int16_t>(kind);
            ZumenLoad();
        }
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "MPLNDAT.IDX"));
}

// Values the writer would refuse are cut or refused by the readers, so that
// what loads can be saved: a thousandths word of 1000 or more in the floor
// areas, a ".CGK" number beyond the single-precision range.
TEST_F(ProjectFiles, BadValuesLoadSaveAndReload) {
    addPlan(1, {0, 0, 100, 0, 1, 0, 0, 0, 0});
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    QByteArray m1 = ReadAll(file(".M1"));
    const struct {
        int whole, thousandths;
        float area;
    } cases[] = {{12, 1000, 12.999f}, {32767, 32767, 32767.999f}, {-3, -5000, -3.999f}, {7, 250, 7.25f}};
    for (const auto& c : cases) {
        base::PutI16(m1, 2 * (26 + 1), static_cast<int16_t>(c.whole));
        base::PutI16(m1, 2 * (35 + 1), static_cast<int16_t>(c.thousandths));
        WriteAll(file(".M1"), m1);
        DrawingKind = 0;
        ZumenLoad();
        EXPECT_FLOAT_EQ(FloorAreaTable(1), c.area) << c.thousandths;
        DrawingKind = 100;
        EXPECT_TRUE(ZumenSave()) << c.thousandths;
        DrawingKind = 0;
        ZumenLoad();
        EXPECT_FLOAT_EQ(FloorAreaTable(1), c.area) << c.thousandths;
        EXPECT_EQ(PlanElementNext(1, 1), 2);
    }
    EXPECT_TRUE(errors.isEmpty());

    // The part before the huge number stays; the reading ends there.
    for (const char* huge : {"1E+300", "-1E+39", "1E+400"}) {
        WriteAll(file(".CGK"), QByteArray("1,2,1.5,0,0,0,0,0,0,0,\"\"\r\n1,2,") + huge +
                                   ",0,0,0,0,0,0,0,\"\"\r\n1,2,3,0,0,0,0,0,0,0,\"\"\r\n");
        DrawingKind = 0;
        ZumenLoad();
        EXPECT_EQ(CgPartCount(1), 1) << huge;
        DrawingKind = 100;
        EXPECT_TRUE(ZumenSave()) << huge;
        EXPECT_TRUE(ReadAll(file(".CGK")).startsWith("1,252,1.5,")) << huge;  // field 10 taken as 25
        DrawingKind = 0;
        ZumenLoad();
        EXPECT_EQ(CgPartCount(1), 1) << huge;
        EXPECT_FLOAT_EQ(CgPartTable(1, 1, 1), 1.5f);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A stored file with an empty slot before its last element: the count after
// loading runs past that element, so the next save keeps it (roof plan, line
// list).
TEST_F(ProjectFiles, EmptySlotsBeforeTheLastElementAreNotLost) {
    // Roof plan: three lines, the first slot emptied in the file.
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    for (int i = 1; i <= 3; ++i) {
        RoofPlanData.lines(1, 7, i) = 1;
        RoofPlanData.lines(1, 1, i) = static_cast<int16_t>(100 * i);
    }
    RoofPlanNext(1, 1, 1) = 4;
    WriteRoofPlanFile(file(".M2"));
    QByteArray m2 = ReadAll(file(".M2"));
    base::PutI16(m2, 256 + 12, 0);  // slot 1, field 7
    WriteAll(file(".M2"), m2);
    YaneRead(file(".M2"));
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 4);
    WriteRoofPlanFile(file(".M2"));
    YaneRead(file(".M2"));
    EXPECT_EQ(RoofPlanNext(1, 1, 1), 3);  // stored closed up
    EXPECT_EQ(RoofPlanData.lines(1, 1, 1), 200);
    EXPECT_EQ(RoofPlanData.lines(1, 1, 2), 300);

    // Line list: three lines, the first entry emptied.
    ShapeLineList(LineListCapacity);
    for (int i = 1; i <= 3; ++i) {
        DrawingLineList(1, i) = static_cast<int16_t>(10 * i);
        DrawingLineList(5, i) = 1;
    }
    DrawingLineNext = 4;
    DrawingExtents ext{};
    LineWrite(file(".M5"), ext);
    QByteArray m5 = ReadAll(file(".M5"));
    base::PutI16(m5, 256 + 8, 0);  // entry 1, value 5
    WriteAll(file(".M5"), m5);
    ASSERT_TRUE(LineRead(file(".M5")));
    EXPECT_EQ(DrawingLineNext, 4);
    LineWrite(file(".M5"), ext);
    ASSERT_TRUE(LineRead(file(".M5")));
    ASSERT_GE(DrawingLineNext, 3);
    QList<int> kept;
    for (int i = 1; i < DrawingLineNext; ++i)
        if (DrawingLineList(5, i) > 0) kept << DrawingLineList(1, i);
    EXPECT_EQ(kept, (QList<int>{20, 30}));
}

// A new project (no plan file) gets tables as large as the input fills:
// element 3010, annotation 4510 and room 1010 can be entered.
TEST_F(ProjectFiles, NewProjectTablesHoldWhatTheInputFills) {
    using B = base::Bounds;
    for (bool withPlan : {false, true}) {
        QFile::remove(file(".M1"));
        if (withPlan) {
            addPlan(1, {0, 0, 100, 0, 1, 0, 0, 0, 0});
            DrawingKind = 100;
            ASSERT_TRUE(ZumenSave());
        }
        // As the plan start and the overwrite empty them before loading.
        PlanElementTable.ReDim(std::array<B, 3>{B{1, 9}, B{1, 5}, B{1, 3000}});
        SymbolElementTable.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{1, 4000}});
        RoomTable.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{1, 1000}});
        DrawingKind = 0;
        ZumenLoad();
        EXPECT_GE(PlanElementTable.UBound(3), 3010) << withPlan;
        EXPECT_GE(SymbolElementTable.UBound(3), 4510) << withPlan;
        EXPECT_GE(RoomTable.UBound(3), 1010) << withPlan;
        EXPECT_EQ(PlanElementNext(1, 1), withPlan ? 2 : 1);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A save never writes through a link that leads out of the data folder, nor
// replaces a project file made read-only: it reports the error, writes none
// of the drawing's files and says it failed.
TEST_F(ProjectFiles, SaveRefusesLinksOutOfTheFolderAndReadOnlyFiles) {
    addPlan(1, {0, 0, 100, 0, 1, 0, 0, 0, 0});
    const QString outside = tp.path() + "outside.M2";
    WriteAll(outside, "not a project file");
    ASSERT_TRUE(QFile::link(outside, file(".M2")));
    DrawingKind = 100;
    EXPECT_FALSE(ZumenSave());
    EXPECT_EQ(errors, QList<int>{70});
    EXPECT_EQ(ReadAll(outside), QByteArray("not a project file"));
    EXPECT_FALSE(QFile::exists(file(".M1")));
    EXPECT_FALSE(QFile::exists(tp.dataPath() + "MPLNDAT.IDX"));

    QFile::remove(file(".M2"));
    errors.clear();
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    const QByteArray m1 = ReadAll(file(".M1"));
    ASSERT_TRUE(QFile::setPermissions(file(".M1"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    addPlan(1, {0, 50, 100, 50, 1, 0, 0, 0, 0});
    DrawingKind = 100;
    EXPECT_FALSE(ZumenSave());
    EXPECT_EQ(errors, QList<int>{75});
    EXPECT_EQ(ReadAll(file(".M1")), m1);
}

TEST_F(ProjectFiles, PlanDetailFifthFaceRoundTrips) {
    ShapeFaceTable(5, 5000);
    ShapeFaceNext(5);
    addFace(1, 2);
    addFace(4, 25);
    addFace(5, 30);
    DrawingKind = 1100;
    ZumenSave();
    EXPECT_EQ(FaceDrawingTable.UBound(3), 2);  // released
    platform::ScriptedMsgBoxes boxes;
    boxes.answer(platform::MsgResult::No);
    DrawingKind = 16;
    ZumenLoad();
    EXPECT_EQ(DrawingKind, 3);
    EXPECT_EQ(FaceNext(4), 26);
    EXPECT_EQ(FaceNext(5), 31);
    EXPECT_EQ(FaceDrawingTable(5, 1, 30), 30);
}

TEST_F(ProjectFiles, RoomOrdering) {
    ProjectSettings(9) = 3;
    struct R { int type, code; };
    const R rooms[] = {{3, 11}, {2, 21}, {2, 12}};
    for (int i = 0; i < 3; ++i) {
        RoomTable(5, 1, i + 1) = static_cast<int16_t>(rooms[i].type);
        RoomTable(8, 1, i + 1) = static_cast<int16_t>(rooms[i].code);
    }
    RoomNext(1) = 4;
    const R keys[] = {{1, 31}, {1, 21}, {1, 10011}};  // "C1", "B1", "A1" (triangular)
    for (int i = 0; i < 3; ++i) {
        RoomTable(5, 2, i + 1) = static_cast<int16_t>(keys[i].type);
        RoomTable(8, 2, i + 1) = static_cast<int16_t>(keys[i].code);
    }
    RoomNext(2) = 4;
    HeyaSort();
    EXPECT_EQ(RoomTable(8, 1, 1), 12);
    EXPECT_EQ(RoomTable(8, 1, 2), 21);
    EXPECT_EQ(RoomTable(8, 1, 3), 11);
    EXPECT_EQ(RoomTable(8, 2, 1), 21);
    EXPECT_EQ(RoomTable(8, 2, 2), 10011);
    EXPECT_EQ(RoomTable(8, 2, 3), 31);
    EXPECT_EQ(RoomKey(1, 10), "A/");
    EXPECT_EQ(RoomKey(22, 11), "00");
}

TEST_F(ProjectFiles, WallSplitAndColumnDedup) {
    ProjectSettings(9) = 3;
    addPlan(1, {0, 0, 1000, 0, 1, 6, 7, 8});
    addPlan(1, {500, -100, 500, 100, 1});
    addPlan(1, {100, 100, 100, 100, 3});
    addPlan(1, {120, 110, 120, 110, 3});
    DrawingParams(1, 15) = 1;
    DrawingKind = 100;
    ZumenSave();
    EXPECT_EQ(DrawingParams(1, 15), 0);
    EXPECT_EQ(PlanElementTable(3, 1, 1), 500);
    EXPECT_EQ(PlanElementTable(4, 1, 1), 0);
    EXPECT_EQ(PlanElementNext(1, 1), 7);
    EXPECT_EQ(PlanElementTable(1, 1, 5), 500);
    EXPECT_EQ(PlanElementTable(3, 1, 5), 1000);
    EXPECT_EQ(PlanElementTable(6, 1, 5), 6);
    EXPECT_EQ(PlanElementTable(5, 1, 4), 0);  // the later column is removed
    EXPECT_EQ(PlanElementTable(5, 1, 3), 3);
}

}  // namespace

namespace {

// Six houses in a data folder whose index is then cut to 200 bytes (four
// whole entries): the plan save of a new project writes every house back
// into the index beside it, read here byte by byte.
TEST_F(ProjectFiles, APlanSaveOverAnIndexCutShortKeepsEveryProjectOfTheFolder) {
    const QString d = tp.dataPath();
    const QStringList houses = {"P1", "P2", "P3", "P4", "P5", "P6"};
    for (const QString& code : houses)
        projgen::WriteHouse(projgen::ParseHouse("code " + code + "\nfloors 2\nfloor 1\nwall 0 0 4800 0\n"), d);
    const QString index = ProjectIndexPath(d);
    WriteAll(index, ReadAll(index).left(200));
    ProjectSettings(9) = 2;
    addPlan(1, {0, 0, 5000, 0, 1});
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    EXPECT_TRUE(errors.isEmpty());
    const QByteArray written = ReadAll(index);
    ASSERT_EQ(written.size(), 256 * 2);
    QStringList codes;
    for (int r = 0; r < 2; ++r)
        for (int e = 0; e < 6; ++e)
            if (written[256 * r + 42 * e] == '1') codes << QString::fromLatin1(written.mid(256 * r + 42 * e + 1, 6)).trimmed();
    EXPECT_EQ(codes, houses + QStringList{"AB"});
    EXPECT_EQ(written.mid(256 + 1, 6), QByteArray("AB    "));  // record 2's first entry
    EXPECT_EQ(written[256 + 7], char(2));                      // with the project's own floor count
}

}  // namespace
