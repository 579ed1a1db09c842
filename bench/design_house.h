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

inline void LoadTiledDesignHouse(const testing_support::TempProgramFolder& pf, int side,
                                 const char* file = "full_house.txt") {
    QFile f(testing_support::SourceFile(QStringLiteral("tools/projgen/houses/") + QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("house description missing");
    const projgen::House one = projgen::ParseHouse(QString::fromUtf8(f.readAll()));
    const projgen::House house = projgen::TileHouse(one, side, side);
    projgen::WriteHouse(house, pf.dataPath());
    design::ResetStartState();
    design::FolderList(1) = pf.dataPath();
    design::ProjectCode = house.code;
    design::DrawingKind = 0;
    design::ZumenLoad();
    design::ModuleSize = design::ProjectSettings(10);
}

}  // namespace bench_support
