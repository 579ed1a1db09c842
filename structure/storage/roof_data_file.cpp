#include "structure/storage/roof_data_file.h"

#include "base/numbers.h"
#include "shared/file_names.h"
#include "shared/project/project_index.h"

#include <QtCore/QFileInfo>
#include "structure/storage/drawing_files.h"

namespace structure {

RoofDataElement RoofData::element(const RoofDataRecord& r, int e) {
    RoofDataElement out;
    out.v = r.element[e - 1];
    return out;
}

std::vector<RoofDataElement> RoofData::elements() const {
    std::vector<RoofDataElement> out;
    for (const RoofDataRecord& r : records)
        for (int e = 1; e <= RoofDataElementsPerRecord; ++e) {
            const RoofDataElement el = element(r, e);
            if (el.present()) out.push_back(el);
        }
    return out;
}

RoofData ReadRoofData(const base::RecordFile& file) {
    RoofData d;
    const int whole = int(file.byteSize() / base::RecordFile::RecordSize);
    if (whole < 1) return d;
    d.header.block = RoofDataRecord::unpack(file.record(1));
    d.records.reserve(size_t(whole - 1));
    for (int r = 2; r <= whole; ++r) d.records.push_back(RoofDataRecord::unpack(file.record(r)));
    return d;
}

RoofData ReadRoofData(const QString& path) { return ReadRoofData(base::RecordFile(path)); }

QByteArray PackRoofData(const std::vector<RoofDataElement>& rows, int lastRow, const RoofDataTotals& totals) {
    auto row = [&](int i) -> const RoofDataElement* {
        return i >= 1 && i <= int(rows.size()) ? &rows[size_t(i - 1)] : nullptr;
    };
    QByteArray out;
    // Element records: record counter r, skipped absent rows s (never reset).
    const int n = lastRow;
    int r = 1, s = 0;
    for (;;) {
        RoofDataRecord block;
        for (int e = 1; e <= RoofDataElementsPerRecord;) {
            const int i = e + s + (r - 1) * RoofDataElementsPerRecord;
            const RoofDataElement* el = row(i);
            if (el && el->present()) {
                block.element[e - 1] = el->v;
                ++e;
            } else if (n > i) {
                ++s;  // an absent row among the rows: the next one takes its slot
            } else {
                break;  // the rest of the block stays absent
            }
        }
        out += block.pack();
        if (r < (n - s) / RoofDataElementsPerRecord + 1)
            ++r;
        else
            break;
    }
    RoofDataHeader h;
    h.at(1, 1) = base::I16(r);
    h.at(2, 1) = totals.roofAreaTenths;
    h.at(2, 2) = totals.netWallAreaTenths;
    h.at(2, 3) = totals.moduleSize;
    h.at(2, 4) = totals.groundWallLengthCm;
    for (int k = 1; k <= 9; ++k) h.at(6, k) = totals.openingWidthCounts[size_t(k)];
    h.at(4, 1) = totals.roofAreaTenths;
    h.at(5, 1) = totals.netWallAreaTenths;
    return h.block.pack() + out;
}

void RoofDataWrite(const QString& path, const std::vector<RoofDataElement>& rows, int lastRow,
                   const RoofDataTotals& totals) {
    // Under the data folder's index lock, as every save of a project's file.
    shared::SaveProjectFile(path, PackRoofData(rows, lastRow, totals));
}

bool RoofDataWriteAreaSplit(const QString& path, int16_t roofAreaTenths, int16_t netWallAreaTenths,
                            const std::array<int16_t, 4>& roofParts, const std::array<int16_t, 3>& wallParts) {
    // Read and written under the data folder's index lock, so that a restore
    // of the project never lands between the two.
    bool done = false;
    shared::SaveProjectFiles(QFileInfo(path).absolutePath(), QString(), nullptr, [&](base::FileBatch& batch) {
        base::RecordFile file(path);
        if (file.byteSize() < base::RecordFile::RecordSize) return;
        RoofDataHeader h;
        h.block = RoofDataRecord::unpack(file.record(1));
        h.at(2, 1) = roofAreaTenths;
        h.at(2, 2) = netWallAreaTenths;
        for (int k = 1; k <= 4; ++k) h.at(4, k) = roofParts[size_t(k - 1)];
        for (int k = 1; k <= 3; ++k) h.at(5, k) = wallParts[size_t(k - 1)];
        // Only the 252 bytes of the block change; bytes 252-255 keep theirs.
        QByteArray rec = file.record(1);
        rec.replace(0, 252, h.block.pack().left(252));
        file.setRecord(1, rec);
        file.commit(batch);
        done = true;
    });
    return done;
}

QString RoofDataPath() { return StructFilePath(QString::fromLatin1(names::ExtRoofData)); }

}  // namespace structure
