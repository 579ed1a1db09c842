#pragma once
// Helpers of the finishes count's tests: plan elements, a specification file
// with chosen exterior and wood values, a fitting library, and the rows a
// run wrote.
#include "base/bytes.h"
#include "base/sjis.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/finishes_run.h"
#include "structure/takeoff/tests/takeoff_support.h"

#include <QtCore/QStringList>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace finishes_test {

// Adds a plan element (fields 1-9) to a floor.
inline void Element(int floor, std::array<int, 9> f) {
    const int i = structure::PlanElementCount(floor);
    for (int k = 0; k < 9; ++k) structure::PlanElementTable(k + 1, floor, i) = int16_t(f[std::size_t(k)]);
    structure::PlanElementCount(floor) = int16_t(i + 1);
}

// A specification file of `records` records with exterior items and wood
// values (item, value) set.
inline void Spec(const takeoff_test::Project& p, std::initializer_list<std::pair<int, int>> exterior,
                 std::initializer_list<std::pair<int, int>> wood = {}, int records = 10) {
    QByteArray image(256 * records, '\0');
    for (const auto& [n, v] : exterior)
        base::PutI16(image, 256 * (structure::ExteriorRecord(n) - 1) + structure::ExteriorOffset(n) + 34, int16_t(v));
    for (const auto& [n, v] : wood)
        base::PutI16(image, 256 * (structure::WoodRecord(n) - 1) + structure::WoodOffset(n) + 36, int16_t(v));
    testing_support::WriteAll(p.data(QStringLiteral(".S1")), image);
}

// A fitting library of `bytes` bytes with names (number, Shift_JIS bytes).
inline void FittingLibrary(const takeoff_test::Project& p, std::initializer_list<std::pair<int, QString>> names,
                           int bytes = 11 * 256) {
    QByteArray image(bytes, '\0');
    for (int n = 1; n <= 99 && (n - 1) / 9 * 256 + 28 * 9 <= bytes; ++n) {
        const int at = (n - 1) / 9 * 256 + (n - 1) % 9 * 28;
        for (int k = 0; k < 28 && at + k < bytes; ++k) image[at + k] = ' ';
    }
    for (const auto& [n, name] : names) {
        const QByteArray sjis = base::ToSjis(name);
        const int at = (n - 1) / 9 * 256 + (n - 1) % 9 * 28;
        for (int k = 0; k < sjis.size() && k < 28 && at + k < bytes; ++k) image[at + k] = sjis[k];
    }
    testing_support::WriteAll(p.folder.file(QStringLiteral("ZUDUROV.tlk")), image);
}

// "kind|name|spec|size|quantity|unit" of every row a run wrote.
inline QStringList Rows(const structure::FinishesRun& run) {
    QStringList out;
    for (const structure::ListRow& r : structure::ReadListRows(run.rows.lines().bytes()))
        out << r.kind + u'|' + r.name + u'|' + r.spec + u'|' + r.size + u'|' + r.quantity + u'|' + r.unit;
    return out;
}

// Compares row lists line by line (readable failures).
inline void ExpectRows(const QStringList& got, const QStringList& want) {
    EXPECT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i)
        EXPECT_EQ(got.value(i).toStdString(), want.value(i).toStdString()) << "row " << i;
}

}  // namespace finishes_test
