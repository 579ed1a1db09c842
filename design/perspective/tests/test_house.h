#pragma once
// The perspective tests' house: the listing (fixtures/test_house.txt) read
// into the design tables in memory and saved as a project; and a count of
// the drawn (black) pixels of a view.
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_save.h"
#include "design/shell/commands.h"
#include "design/state.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtGui/QImage>

namespace design::pers_test {

inline void LoadTestHouse(const char* listing = "test_house.txt") {
    ResetStartState();
    EmptyPlanTables();
    ShapePlanTables();
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    QFile f(testing_support::SourceFile(QStringLiteral("design/perspective/tests/fixtures/") + listing));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("test house listing missing");
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList p = line.split(' ', Qt::SkipEmptyParts);
        auto v = [&](int i) { return static_cast<int16_t>(p[i].toInt()); };
        const QString tag = p[0];
        if (tag == "S") {
            ProjectSettings(v(1)) = v(2);
        } else if (tag == "W") {
            const int floor = v(1), e = PlanElementNext(1, floor);
            for (int k = 1; k <= 8 && k + 1 < p.size(); ++k) PlanElementTable(k, floor, e) = v(k + 1);
            PlanElementNext(1, floor) = static_cast<int16_t>(e + 1);
        } else if (tag == "R") {
            const int floor = v(1), r = RoomNext(floor);
            for (int k = 1; k <= 8; ++k) RoomTable(k, floor, r) = v(k + 1);
            RoomNext(floor) = static_cast<int16_t>(r + 1);
        } else if (tag == "L") {
            const int r = RoofPlanNext(1, 1, 1);
            for (int k = 1; k <= 9; ++k) RoofPlanData.lines(1, k, r) = v(k);
            RoofPlanNext(1, 1, 1) = static_cast<int16_t>(r + 1);
        } else if (tag == "T") {
            const int r = RoofPlanNext(1, 1, 2);
            for (int k = 1; k <= 6; ++k) RoofPlanData.faces(1, k, r) = v(k);
            RoofPlanData.faces(1, 7, r) = 1;
            RoofPlanNext(1, 1, 2) = static_cast<int16_t>(r + 1);
        } else if (tag == "F") {
            RoofPlanNext(1, 1, 3) = v(1);
        }
    }
    ModuleSize = ProjectSettings(10);
}

// Saves the house in the tables as the plan of project `code` in
// `dataFolder`, then empties the tables as a fresh start leaves them, with
// that folder and project chosen.
inline void SaveTestHouse(const QString& dataFolder, const QString& code) {
    FolderList(1) = dataFolder;
    ProjectCode = code;
    DrawingKind = 100;
    ASSERT_TRUE(ZumenSave());
    ResetStartState();
    EmptyPlanTables();
    FolderList(1) = dataFolder;
    ProjectCode = code;
}

// How many pixels of `img` are black.
inline int Blacks(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

}  // namespace design::pers_test
