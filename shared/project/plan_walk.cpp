#include "shared/project/plan_walk.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/record_file.h"

namespace shared {

float PlanFileHeader::floorArea(int floor) const {
    // The thousandths word holds -999..999 as the writer stores it; a larger
    // one is cut to that range, so that what loads can be saved again.
    const int thousandths = std::clamp<int>(w[35 + floor], -999, 999);
    return static_cast<float>(w[26 + floor]) + static_cast<float>(thousandths) / 1000.0f;
}

int16_t PlanFileHeader::module() const {
    const int m = w[45];
    return static_cast<int16_t>(m < 1800 || m > 2010 ? 1820 : m);
}

int16_t PlanFileHeader::setting(int k) const {
    const int16_t v = k <= 8 ? w[53 + k] : w[54 + k];
    if (k == 9 && (v < 1 || v > 5)) return 3;
    return v;
}

std::array<int16_t, 4> PlanFileHeader::floorExtent(int floor) const {
    const int b = 72 + 9 * (floor - 1);
    return {w[b], w[b + 1], w[b + 2], w[b + 3]};
}

int PlanFileRecords(const base::RecordFile& file) {
    return static_cast<int>(file.byteSize() / base::RecordFile::RecordSize);
}

bool ReadPlanHeader(const base::RecordFile& file, PlanFileHeader& header) {
    if (PlanFileRecords(file) < 2) return false;
    const QByteArray h = file.record(1);
    for (int i = 0; i < 126; ++i) header.w[i] = base::GetI16(h, 2 * i);
    return true;
}

const char* PlanFileBytes(const base::RecordFile& file) {
    static_assert(base::RecordFile::RecordSize == 256);
    return file.bytes().constData();
}

}  // namespace shared
