// The specification file ".S1": its records and its builder.
#include "base/record_file.h"
#include "base/sjis.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/master_data/master_files.h"
#include "structure/storage/spec_file.h"
#include "structure/takeoff/siyo_seiri.h"
#include "structure/takeoff/tests/takeoff_support.h"

#include <gtest/gtest.h>

using namespace structure;
using takeoff_test::Project;

namespace {

master::MemberMaterialTable ShippedMembers(const Project& p) {
    return master::MemberMaterialTable::FromFile(base::RecordFile(p.folder.file(QStringLiteral("ZAISET.K"))));
}

// The shipped "ZAISET.K" with member m's material entry changed.
void SetMemberEntry(const Project& p, int m, int entry) {
    base::RecordFile f(p.folder.file(QStringLiteral("ZAISET.K")));
    QByteArray r = f.record(master::MemberRecord(m));
    master::MemberBlock b = master::MemberBlock::unpack(r.mid(master::MemberOffset(m), master::MemberSize));
    b.setEntry(int16_t(entry));
    r.replace(master::MemberOffset(m), master::MemberSize, b.pack());
    f.setRecord(master::MemberRecord(m), r);
    f.commit();
}

SpecFile Built(const Project& p, const SpecChoices& c = {0, 0, 0, 2400}) {
    return SpecFile::FromBytes(BuildSpecFile(c, ShippedMembers(p), ProjectSettings(9)));
}

}  // namespace

TEST(SpecFileRecords, GroupLayoutsAndCodeOffsets) {
    // The four exterior codes of a record lie at bytes 34, 96, 158 and 220;
    // the six wood codes at 36, 76 .. 236; the notes are blanks.
    const QByteArray ext = ExteriorSpecRecord({SpecItem{base::ToSjis(QStringLiteral("瓦")), 0, 5},
                                               SpecItem{{}, 0, 6}, SpecItem{{}, 0, 7}, SpecItem{{}, 0, 8}});
    ASSERT_EQ(ext.size(), 256);
    EXPECT_EQ(ext.left(2), base::ToSjis(QStringLiteral("瓦")));
    EXPECT_EQ(ext.mid(2, 30), QByteArray(30, ' '));
    EXPECT_EQ(ext.mid(36, 26), QByteArray(26, ' '));
    EXPECT_EQ(ext.right(34), QByteArray(34, ' '));
    const QByteArray wood = WoodSpecRecord({SpecItem{{}, 0, 1}, {}, {}, {}, {}, SpecItem{{}, 0, 12}});
    ASSERT_EQ(wood.size(), 256);
    EXPECT_EQ(wood.right(18), QByteArray(18, ' '));
    QByteArray image = BasicInfoRecord() + BasicInfoRecord() + ext;
    for (int r = 4; r <= 7; ++r) image += ExteriorSpecRecord({});
    image += wood;
    const SpecFile s = SpecFile::FromBytes(image);
    EXPECT_EQ(s.records(), 8);
    EXPECT_EQ(s.exteriorCode(1), 5);
    EXPECT_EQ(s.exteriorCode(4), 8);
    EXPECT_EQ(s.woodCode(1), 1);
    EXPECT_EQ(s.woodCode(6), 12);
    EXPECT_EQ(s.woodCode(7), 0);  // record 9 is not there
    EXPECT_EQ(OtherSpecRecord().size(), 256);
    // A partial last record counts as absent.
    EXPECT_EQ(SpecFile::FromBytes(image.left(8 * 256 - 1)).woodCode(1), 0);
}

TEST(SpecBuilder, InteriorRecordsOfEachFloor) {
    // 9, 10 and 0 rooms: 2, 2 and 1 records.
    const struct {
        int rooms, records;
    } cases[] = {{9, 2}, {10, 2}, {0, 1}, {19, 3}, {21, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rooms);
        Project p;
        ProjectSettings(9) = 1;
        for (int i = 0; i < c.rooms; ++i) p.room(1, 0, 0, 960, 960, 3, 11 + i);
        const SpecFile s = Built(p);
        EXPECT_EQ(s.interiorEnd(1), 1 + c.records);
        EXPECT_EQ(s.records(), 21 + c.records);
        // The last record of the floor ends in an empty slot.
        EXPECT_EQ(s.room(21 + c.records, 10), RoomSpecSlot{});
        if (c.rooms > 0) {
            EXPECT_EQ(s.room(22, 1)[9], 11);
        }
    }
}

TEST(SpecBuilder, TwoFloorsAndTheRoomSlot) {
    Project p;
    ProjectSettings(9) = 2;
    for (int i = 0; i < 9; ++i) p.room(1, 0, 0, 960, 960, 3);
    p.room(2, 0, 0, 960, 960, 6);    // porch: not listed
    p.room(2, 0, 0, 960, 960, -3);   // listed, but no slot
    p.room(2, 100, 200, 300, 400, 2, 10012, 500, 600);  // triangle A2
    for (int i = 0; i < 24; ++i) p.room(2, 0, 0, 960, 960, 9);
    const SpecFile s = Built(p);
    // Floor 1 owns records 22-23, floor 2 records 24-26.
    EXPECT_EQ(s.interiorEnd(1), 3);
    EXPECT_EQ(s.interiorEnd(2), 6);
    for (int f = 3; f <= 5; ++f) EXPECT_EQ(s.interiorEnd(f), 0);
    EXPECT_EQ(s.records(), 26);
    EXPECT_EQ(s.room(24, 1), (RoomSpecSlot{100, 200, 300, 400, 2, 1, 1, 1, 2400, 10012, 500, 600}));
    EXPECT_EQ(s.room(24, 2), (RoomSpecSlot{0, 0, 960, 960, 9, 1, 1, 1, 2400, 11, 0, 0}));
    EXPECT_EQ(s.room(26, 5)[4], 9);
    EXPECT_EQ(s.room(26, 6), RoomSpecSlot{});
}

TEST(SpecBuilder, PorchAndBalconyOnlyGiveOneEmptyRecord) {
    Project p;
    ProjectSettings(9) = 1;
    p.room(1, 0, 0, 960, 960, 6);
    p.room(1, 0, 0, 960, 960, 18);
    const SpecFile s = Built(p);
    EXPECT_EQ(s.interiorEnd(1), 2);
    EXPECT_EQ(s.room(22, 1), RoomSpecSlot{});
}

TEST(SpecBuilder, ChoicesAndMaterials) {
    Project p;
    SpecFile s = Built(p);
    // The defaults "有り", "有り", "無し", 2400.
    EXPECT_EQ(s.exteriorCode(14), 2);
    EXPECT_EQ(s.exteriorCode(15), 2);
    EXPECT_EQ(s.exteriorCode(16), 1);
    EXPECT_EQ(s.exteriorCode(1), 1);
    EXPECT_EQ(s.exteriorCode(17), 0);
    EXPECT_EQ(base::FromSjis(s.exteriorText(1)).trimmed(), QStringLiteral("無筋コンクリート布基礎"));
    EXPECT_EQ(base::FromSjis(s.exteriorText(13)).trimmed(), QStringLiteral("瓦"));
    // Item 9: the member "破　風" (entry 3, 杉).
    EXPECT_EQ(s.exteriorCode(9), 3);
    EXPECT_EQ(base::FromSjis(s.exteriorText(9)).trimmed(), QStringLiteral("杉"));
    // "無し" for 犬走り and "天井･外壁･床下" for 断熱材.
    s = Built(p, {1, 0, 3, 2400});
    EXPECT_EQ(s.exteriorCode(14), 1);
    EXPECT_EQ(s.exteriorCode(15), 2);
    EXPECT_EQ(s.exteriorCode(16), 4);
    // Wood items: species and grade for 1-7, species alone for 8-12.
    EXPECT_EQ(s.woodCode(1), 15);  // 土　台: 桧 一等
    EXPECT_EQ(base::FromSjis(s.woodText(1)).simplified(), QStringLiteral("桧 一等"));
    EXPECT_EQ(base::FromSjis(s.woodText(8)).trimmed(), QStringLiteral("桧"));
    EXPECT_EQ(s.woodCode(13), 1);
    EXPECT_EQ(base::FromSjis(s.woodText(15)).trimmed(), QStringLiteral("無  し"));
    EXPECT_EQ(s.woodCode(16), 0);
    // "敷  居" is entry 2 of record 9 of "ZAISET.K" (member 25).
    SetMemberEntry(p, 25, 45);
    SetMemberEntry(p, 26, 60);
    EXPECT_EQ(Built(p).woodCode(5), 46);  // 45 is species 4, grade 3: raised to 4
    // Entry 30 (species 3, grade 2): 柱 32, 土台 30; entry 15: 柱 18.
    SetMemberEntry(p, 5, 30);
    SetMemberEntry(p, 0, 30);
    s = Built(p);
    EXPECT_EQ(s.woodCode(2), 32);
    EXPECT_EQ(s.woodCode(1), 30);
    SetMemberEntry(p, 5, 15);
    EXPECT_EQ(Built(p).woodCode(2), 18);
    EXPECT_EQ(RaisedGradeEntry(18), 18);
    EXPECT_EQ(RaisedGradeEntry(141), 144);
}

TEST(SpecBuilder, WithoutMasterDataTheCodesAreZero) {
    Project p;
    QFile::remove(p.folder.file(QStringLiteral("ZAISET.K")));
    const SpecFile s = Built(p);
    EXPECT_EQ(s.woodCode(1), 0);
    EXPECT_EQ(s.exteriorCode(9), 0);
    EXPECT_EQ(s.woodText(1), QByteArray(36, ' '));
    EXPECT_FALSE(QFile::exists(p.folder.file(QStringLiteral("ZAISET.K"))));
}

TEST(SpecBuilderFiles, SiyoSeiriWritesTheWholeFileAndClearsTheChoices) {
    Project p;
    ProjectSettings(9) = 1;
    PickPointList.y[1] = 1;
    PickPointList.y[3] = 2;
    PickPointList.y[4] = 2399.5f;
    // A stale, longer file of an earlier run.
    testing_support::WriteAll(p.data(QStringLiteral(".S1")), QByteArray(40 * 256, 'x'));
    QStringList stages;
    SiyoSeiri();
    const QByteArray first = testing_support::ReadAll(p.data(QStringLiteral(".S1")));
    const SpecFile s = SpecFile::FromBytes(first);
    // No plan: one floor without rooms.
    EXPECT_EQ(s.records(), 22);
    EXPECT_EQ(s.exteriorCode(14), 1);
    EXPECT_EQ(s.exteriorCode(16), 3);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(PickPointList.y[k], 0.0f);
    // A second run with the same choices writes the same bytes.
    PickPointList.y[1] = 1;
    PickPointList.y[3] = 2;
    PickPointList.y[4] = 2399.5f;
    SiyoSeiri();
    EXPECT_EQ(testing_support::ReadAll(p.data(QStringLiteral(".S1"))), first);
}
