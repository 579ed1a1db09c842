#pragma once
// Test helpers of the take-off: a project folder with the shipped master
// data, hand-made drawing files and the plan tables ready for rooms.
#include "base/bytes.h"
#include "base/testing/test_support.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace takeoff_test {

// A 256-byte record with words set at word indexes.
inline QByteArray Record(std::initializer_list<std::pair<int, int>> words = {}) {
    QByteArray r(256, '\0');
    for (const auto& [index, value] : words) base::PutI16(r, 2 * index, int16_t(value));
    return r;
}

// The program state on tools/projgen's full house "FULL01", written into the
// data folder of `tp` with the shipped master data beside it.
inline void StartOnFullHouse(const testing_support::TempProgramFolder& tp) {
    structure::ResetStartState();
    structure::InitTables();
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), tp.file(QLatin1String(name))))
            << name;
    projgen::GenerateProject(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/full_house.txt")),
                             tp.dataPath());
    structure::StructStringTable(1) = tp.dataPath();
    structure::ProjectCode = QStringLiteral("FULL01");
}

class Project {
public:
    Project() {
        structure::ResetStartState();
        structure::InitTables();
        structure::AllocatePlanTables();
        structure::StructStringTable(1) = folder.dataPath();
        structure::ProjectCode = QStringLiteral("ABC");
        structure::ProjectSettings(9) = 2;
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), folder.file(QLatin1String(name)));
    }
    QString data(const QString& ext) const { return folder.dataPath() + QStringLiteral("ABC") + ext; }
    // A drawing file: the header record and one empty element record.
    void drawing(const QString& ext, const QByteArray& header) const {
        testing_support::WriteAll(data(ext), header + QByteArray(256, '\0'));
    }
    void room(int floor, int x1, int y1, int x2, int y2, int type, int code = 11, int x3 = 0, int y3 = 0) {
        const int i = structure::RoomCount(floor);
        const int v[8] = {x1, y1, x2, y2, type, x3, y3, code};
        for (int k = 0; k < 8; ++k) structure::RoomTable(k + 1, floor, i) = int16_t(v[k]);
        structure::RoomCount(floor) = int16_t(i + 1);
    }
    testing_support::TempProgramFolder folder;
};

}  // namespace takeoff_test
