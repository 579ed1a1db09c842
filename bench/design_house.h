#pragma once
// The design program's benchmarks on generated houses: a fixture house of
// tools/projgen tiled `side` x `side`, written into the data folder and
// loaded as the program loads a project.
#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QFile>

#include <stdexcept>

namespace bench_support {

// A house description of tools/projgen/houses; with numberFaces its roof
// rings numbered as faces (projgen::NumberRoofRings), so that the roof
// reaches the elevations.
inline projgen::House DesignHouse(const char* file, bool numberFaces = false) {
    QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("house description missing");
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(f.readAll()));
    return numberFaces ? projgen::NumberRoofRings(one) : one;
}

// The house written into the data folder and loaded as the program loads a project.
inline void LoadDesignHouse(const testing_support::TempProgramFolder& pf, const projgen::House& house) {
    projgen::WriteHouse(house, pf.dataPath());
    design::ResetStartState();
    design::FolderList(1) = pf.dataPath();
    design::ProjectCode = house.code;
    design::DrawingKind = 0;
    design::ZumenLoad();
    design::ModuleSize = design::ProjectSettings(10);
}

inline void LoadTiledDesignHouse(const testing_support::TempProgramFolder& pf, int side,
                                 const char* file = "full_house.txt", bool numberFaces = false) {
    LoadDesignHouse(pf, projgen::TileHouse(DesignHouse(file, numberFaces), side, side));
}

}  // namespace bench_support
