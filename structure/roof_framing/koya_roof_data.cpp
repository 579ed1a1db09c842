/*
 * Fills the roof framing tables from stored roof data and works out the stock lengths used for
 * counting pieces. The copy reads the file once, then goes through its elements floor by floor and
 * hands each accepted one to the koya_table store functions. The stock load picks a material
 * number per class, looks up its lengths and fills gaps with defaults. The overloads without file
 * arguments open the project's own files and pass them on.
 */
#include "structure/roof_framing/koya_roof_data.h"

#include "base/record_file.h"
#include "shared/file_names.h"
#include "structure/master_data/master_files.h"
#include "structure/roof_framing/koya_table.h"
#include "structure/shell/state.h"
#include "structure/storage/roof_data_file.h"
#include "structure/storage/spec_file.h"

namespace structure {

namespace {

// The line kind of a roof data element kind 1-12.
int LineKind(int k) {
    if (k == 2 || k == 3 || k == 11) return koya_kind::DashedLine;
    if (k == 4 || k == 5 || k == 12) return koya_kind::DashDotLine;
    return koya_kind::SolidLine;
}

}  // namespace

bool KoyaRoofDataCopy(const base::RecordFile& roofData, int floors) {
    const RoofData data = ReadRoofData(roofData);
    if (data.records.empty()) return true;
    const std::vector<RoofDataElement> elements = data.elements();
    for (int f = 1; f <= floors; ++f) {
        // This shared state is left at the last floor handled, also when the copy stops early.
        CurrentFloor = static_cast<int16_t>(f);
        for (const RoofDataElement& v : elements) {
            const int kind = v.kind();
            if (v.floor() != f || kind > roof_kind::Strut || kind == roof_kind::Rafter) continue;
            // A strut has one point and zeros for the second. It is stored plain because ordering
            // the ends would swap a point with positive x into the second place.
            const int stored = kind == roof_kind::Strut
                                   ? KoyaStorePlain(f, {0, v(1), v(2), 0, 0, koya_kind::Strut, 0, 0})
                                   : KoyaStoreOrdered(f, {0, v(1), v(2), v(4), v(5), LineKind(kind), 0, 0});
            // A store result of 0 means the floor stayed full even after compaction; elements
            // already copied remain.
            if (!stored) return false;
        }
    }
    return true;
}

bool KoyaRoofDataCopy(int floors) {
    const base::RecordFile file(DataFolder() + ProjectCode + QString::fromLatin1(names::ExtRoofData));
    return KoyaRoofDataCopy(file, floors);
}

std::array<RoofStock, 5> KoyaStockLoad(const base::RecordFile& spec, const master::MemberMaterialTable& members,
                                       const master::MaterialNameTable& names) {
    // Member entry e of record r is block 3(r - 1) + e - 1.
    std::array<int, 5> code{};
    // Record 2 entry 1 is block 3 * 1 + 0 = 3. A class whose record is absent keeps code 0.
    if (members.recordCount() >= 2) code[1] = members.materialEntry(3), code[2] = members.materialEntry(4);
    if (members.recordCount() >= 6) code[3] = members.materialEntry(17);
    if (members.recordCount() >= 7) code[4] = members.materialEntry(19);
    // The specification's beam (wood item 3, record 8) and upper-floor joists
    // (wood item 12, record 9), as the take-off's roof count reads them.
    const SpecFile s = SpecFile::FromFile(spec);
    if (s.records() >= 8 && s.woodCode(3) > 0) code[1] = s.woodCode(3);
    if (s.records() >= 9 && s.woodCode(12) >= 1) code[3] = code[4] = s.woodCode(12);
    std::array<RoofStock, 5> out{};
    // Declared outside the loop so that a class without a usable code inherits the lengths before
    // it: if class 1 ends with 500 and 300, class 2 with code 0 also gets 5000 and 3000 mm.
    int lng = 0, shrt = 0;
    for (int k = 1; k <= 4; ++k) {
        const int c = code[k];
        if (c >= 1 && c <= 200) {
            const bool present = names.hasRecord(master::EntryRecord(c));
            const master::MaterialEntry e = names.entry(c);
            lng = present ? e.longCm() : 0;
            shrt = present ? e.shortCm() : 0;
        }
        // Each length defaults on its own, and the default is carried on to the next class too.
        if (lng == 0) lng = 400;
        if (shrt == 0) shrt = 300;
        out[k] = {lng * 10, shrt * 10};
    }
    return out;
}

std::array<RoofStock, 5> KoyaStockLoad() {
    const base::RecordFile spec(DataFolder() + ProjectCode + QString::fromLatin1(names::ExtTakeoffSpec));
    return KoyaStockLoad(spec, master::MemberMaterialTable::Read(), master::MaterialNameTable::Read());
}

}  // namespace structure
