/*
 * Builds the project's specification file as one byte image in memory and stages it for saving.
 * The last function drives the run: it copies the window's choices out of the shared pick list,
 * loads the plan, has the image built from the global room tables and the member materials, and
 * finally zeroes the choices. The image has 20 records of general, exterior, wood and further
 * items, then an index record, then the room records floor by floor. The plan must be loaded
 * before the build, because room tables and floor count are read from global state.
 */
#include "structure/takeoff/siyo_seiri.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/master_data/master_files.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/takeoff_run.h"
#include "shared/project/project_index.h"

#include <algorithm>
#include <vector>

namespace structure {

namespace {

QByteArray Sjis(const char* utf8) { return base::ToSjis(QString::fromUtf8(utf8)); }

// Members of "ZAISET.K" (counted from 0) of the wood items 1-12.
constexpr int WoodMembers[12] = {0, 5, 3, 24, 25, 27, 6, 2, 7, 21, 10, 16};
// The member "破　風" of exterior item 9.
constexpr int BargeBoardMember = 12;

}  // namespace

SpecChoices TakeoffChoices() {
    const PointList& p = PickPointList;
    return {p.y[1], p.y[2], p.y[3], p.y[4]};
}

// Zeroes the ceiling height along with the three list positions, so the window must fill all four
// entries again before another run.
void ClearTakeoffChoices() {
    for (int k = 1; k <= 4; ++k) PickPointList.y[k] = 0;
}

// Entries run in blocks of 14 grades, counted from 1. Entry 16 is grade 2 of the second block and
// becomes 1 * 14 + 4 = 18; entry 20 (grade 6) and entry 0 come back unchanged.
int RaisedGradeEntry(int entry) {
    const int grade = int(base::Mod(entry - 1, 14)) + 1;
    if (grade >= 1 && grade <= 3) return int(base::IDiv(entry - 1, 14)) * 14 + 4;
    return entry;
}

// Negative types down to -99 pass here; BuildSpecFile drops them with its own test for types below
// 1.
bool ListedRoomType(int type) {
    if (type == 0 || type == 6 || type == 18 || type == 19 || type == 22) return false;
    return type >= -99 && type <= 99;
}

std::array<SpecItem, SpecExteriorItems + 1> ExteriorItems(const SpecChoices& c,
                                                          const master::MemberMaterialTable& members) {
    std::array<SpecItem, SpecExteriorItems + 1> item{};
    item[1].text = Sjis("無筋コンクリート布基礎");
    item[5].text = Sjis("瓦");
    item[7].text = Sjis("塩ビ丸型");
    item[10].text = Sjis("シルバーサッシ");
    item[8].text = item[13].text = item[5].text;
    // Sets a default code that item 9 then replaces with its material entry, so this loop has to
    // run first.
    for (int n = 1; n <= 13; ++n) item[n].code = 1;
    const master::MemberBlock barge = members.member(BargeBoardMember);
    item[9].text = barge.speciesField();
    item[9].code = barge.entry();
    item[14].code = c.dogWalk == 0 ? 2 : 1;
    item[15].code = c.termite == 0 ? 2 : 1;
    // List positions 0 to 3 become codes 1 to 4; any other value also gives 4.
    item[16].code = c.insulation == 0 ? 1 : c.insulation == 1 ? 2 : c.insulation == 2 ? 3 : 4;
    return item;
}

std::array<SpecItem, SpecWoodItems + 1> WoodItems(const master::MemberMaterialTable& members) {
    std::array<SpecItem, SpecWoodItems + 1> item{};
    for (int n = 1; n <= 12; ++n) {
        const master::MemberBlock m = members.member(WoodMembers[n - 1]);
        item[n].code = m.entry();
        item[n].text = m.speciesField();
        if (n <= 7) item[n].text += m.gradeField();
    }
    // Only the code is raised; the text set above still shows the grade the member table holds.
    for (int n : {2, 4, 5, 6, 7}) item[n].code = base::I16(RaisedGradeEntry(item[n].code));
    item[13].text = item[14].text = Sjis("３．５寸角");
    item[15].text = Sjis("無  し");
    item[13].code = item[14].code = item[15].code = 1;
    return item;
}

QByteArray BuildSpecFile(const SpecChoices& c, const master::MemberMaterialTable& members, int floors,
                         const std::function<void(const QString&)>& stage) {
    auto show = [&](const char* text) {
        if (stage) stage(QString::fromUtf8(text));
    };
    std::vector<QByteArray> records;  // records 1.. in order
    // 1. Basic information.
    records.push_back(BasicInfoRecord());
    records.push_back(BasicInfoRecord());
    show("基本情報整理中");
    // 2. Exterior items.
    const auto ext = ExteriorItems(c, members);
    show("外部仕様整理中");
    for (int r = 0; r < 5; ++r)
        records.push_back(ExteriorSpecRecord({ext[4 * r + 1], ext[4 * r + 2], ext[4 * r + 3], ext[4 * r + 4]}));
    // 3. Wood items.
    const auto wood = WoodItems(members);
    show("木部仕様整理中");
    for (int r = 0; r < 3; ++r)
        records.push_back(WoodSpecRecord(
            {wood[6 * r + 1], wood[6 * r + 2], wood[6 * r + 3], wood[6 * r + 4], wood[6 * r + 5], wood[6 * r + 6]}));
    // 5 (its records stand before the interior ones). Further items.
    for (int r = 0; r < 10; ++r) records.push_back(OtherSpecRecord());
    // 4. Rooms of every floor, ten slots a record.
    show("内部仕様整理中");
    const int16_t ceiling = base::CInt(double(c.ceiling));
    floors = std::clamp(floors, 0, MaxFloors);
    std::array<int16_t, 5> ends{};
    int P = 1;
    // Held apart because the index record precedes the room records in the file but can be filled
    // only once every floor is counted.
    std::vector<QByteArray> interior;
    for (int f = 1; f <= floors; ++f) {
        std::vector<RoomSpecSlot> listed;
        for (int i = 1; i < RoomCount(f); ++i) {
            const int type = RoomTable(5, f, i);
            if (!ListedRoomType(type) || type < 1) continue;
            RoomSpecSlot s{};
            for (int k = 0; k < 5; ++k) s[k] = RoomTable(k + 1, f, i);
            s[5] = s[6] = s[7] = 1;
            s[8] = ceiling;
            s[9] = RoomTable(8, f, i);
            // Fields 6 and 7 hold the third corner, copied only when field 8 marks a triangle;
            // otherwise slots 10 and 11 stay 0.
            if (s[9] >= 10000) s[10] = RoomTable(6, f, i), s[11] = RoomTable(7, f, i);
            listed.push_back(s);
        }
        const int count = InteriorRecordsOf(int(listed.size()));
        for (int j = 0; j < count; ++j) {
            std::array<RoomSpecSlot, RoomSlotsPerRecord> rec{};
            for (int s = 0; s < RoomSlotsPerRecord; ++s)
                if (std::size_t(10 * j + s) < listed.size()) rec[s] = listed[10 * j + s];
            interior.push_back(InteriorSpecRecord(rec));
        }
        P += count;
        // P starts at 1, so floors taking 2 and 1 records store 3 and 4; floors beyond the plan's
        // count keep 0.
        ends[f - 1] = base::I16(P);
    }
    records.push_back(InteriorIndexRecord(ends));
    show("その他仕様整理中");
    QByteArray image;
    for (const QByteArray& r : records) image += r;
    for (const QByteArray& r : interior) image += r;
    return image;
}

void SiyoSeiri() {
    if (DataFolder().isEmpty()) base::Raise(base::err::BadFileName);
    const SpecChoices choices = TakeoffChoices();
    // The project is read, and its specification written from it, under the
    // data folder's index lock, as every save of a project's file is: a
    // restore of the project lands whole before or after, never between the
    // read and the write.
    shared::SaveProjectFiles(DataFolder(), QString(), nullptr, [&](base::FileBatch& batch) {
        StructFileRequest = 0;
        KozoLoad();
        const QString path = SpecFilePath();
        if (path.isEmpty()) base::Raise(base::err::BadFileName);
        batch.stage(path, BuildSpecFile(choices, master::MemberMaterialTable::Read(), ProjectSettings(9), TakeoffStage));
    });
    // Reached only when the save succeeds; an error raised above leaves the choices in the pick
    // list.
    ClearTakeoffChoices();
}

}  // namespace structure
