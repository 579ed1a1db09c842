/*
 * Gathers the drawing of a plan detail as comma-separated integer records, one per line, in three
 * writers: two for lines and one for elements. Line records pass a floor check, a per-floor limit
 * and an ordering of their end points, while element records go straight through. Committing gives
 * the three writers their paths under a folder, and the readers turn such files back into
 * fixed-size records.
 */
#include "design/detail/generator/hs_work.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "platform/msgbox.h"
#include "shared/file_names.h"

#include <QtCore/QFile>

namespace design::plan_detail {

QString HsRecordText(const std::vector<int>& values) {
    QString s;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += QLatin1Char(',');
        s += base::PrintForm(values[i]);
    }
    return s;
}

HsWorkFiles::HsWorkFiles() { counts_.fill(1); }

// Both line files draw on the same count per floor. Counts start at 1 and the test is for greater
// than the capacity, so exactly HsFloorCapacity records fit; the next one is refused and calls the
// optional handler, once per floor.
bool HsWorkFiles::write(HsFile file, int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int kind) {
    if (floor < 1 || floor > 5) return false;
    int& n = counts_[static_cast<size_t>(floor)];
    if (n > HsFloorCapacity) {
        if (!reported_[static_cast<size_t>(floor)]) {
            reported_[static_cast<size_t>(floor)] = true;
            if (full) full(floor);
        }
        return false;
    }
    ++n;
    if (kind >= 1 && kind <= 3) {
        // Kinds 1 to 3 are stored left to right, and vertical ones with the smaller y first:
        // (5,2)-(1,9) becomes (1,9)-(5,2). Other kinds keep their values in the order given.
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (x1 == x2 && y1 > y2) std::swap(y1, y2);
    }
    (file == HsFile::Kig ? kig_ : hxs_).printLine(HsRecordText({floor, x1, y1, x2, y2, kind}));
    return true;
}

void HsWorkFiles::element(int floor, const std::array<int16_t, 8>& fields) {
    // The floor plus eight fields makes the nine values ReadHsElements expects on a line.
    std::vector<int> v{floor};
    for (int16_t f : fields) v.push_back(f);
    dmd_.printLine(HsRecordText(v));
}

void HsWorkFiles::commit(const QString& folder) const {
    kig_.commit(folder + QString::fromUtf8(names::DetailWorkKig));
    hxs_.commit(folder + QString::fromUtf8(names::DetailWorkHxs));
    dmd_.commit(folder + QString::fromUtf8(names::DetailWorkDmd));
}

QString HsWorkPath(const char* name) { return base::ProgramFolder() + QString::fromUtf8(name); }

void RemoveHsWorkFiles() {
    // A file that does not exist is no error here, as the result of the removal is ignored.
    for (const char* n : {names::DetailWorkDmd, names::DetailWorkHxs, names::DetailWorkKig}) QFile::remove(HsWorkPath(n));
}

namespace {

template <size_t N>
std::vector<std::array<int16_t, N>> ReadRecords(const QString& path) {
    std::vector<std::array<int16_t, N>> out;
    base::TextReader in(path);
    if (!in.exists()) base::Raise(base::err::FileNotFound, path);
    while (!in.atEnd()) {
        // One record a line: a short line ends the reading (a truncated file).
        const QStringList parts = in.lineInput().split(QLatin1Char(','));
        if (parts.size() == 1 && parts[0].trimmed().isEmpty()) continue;
        // Blank lines were skipped above, and values beyond the first N are ignored.
        if (parts.size() < static_cast<qsizetype>(N)) break;
        std::array<int16_t, N> r{};
        for (size_t i = 0; i < N; ++i) r[i] = base::CInt(base::Val(parts[static_cast<qsizetype>(i)].trimmed()));
        out.push_back(r);
    }
    return out;
}

}  // namespace

std::vector<HsRecord> ReadHsLines(const QString& path) { return ReadRecords<6>(path); }
std::vector<std::array<int16_t, 9>> ReadHsElements(const QString& path) { return ReadRecords<9>(path); }

void ShowHsFloorFull(int floor) {
    platform::MsgBox(QStringLiteral("%1階の平面詳細図の要素数が上限（%2）を超えました。\n超えた分の線は作図されません。")
                         .arg(floor)
                         .arg(HsFloorCapacity),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("平面詳細図新規作成"));
}

}  // namespace design::plan_detail
