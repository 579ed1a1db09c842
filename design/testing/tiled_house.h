#pragma once
// A random house of tools/projgen tiled n x n, written into the data folder
// and opened as 図面入力 opens it: a plan as large as the tables allow.
#include "design/testing/open_project.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

namespace design::testing {

inline void OpenTiledRandomHouse(const QString& dataFolder, uint32_t seed, int n) {
    const projgen::House house = projgen::TileHouse(projgen::ParseHouse(projgen::MakeRandomHouse(seed).description), n, n);
    projgen::WriteHouse(house, dataFolder);
    OpenProject(dataFolder, house.code);
}

}  // namespace design::testing
