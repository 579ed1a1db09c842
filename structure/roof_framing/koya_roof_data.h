#pragma once
// The first framing of a new roof framing plan from the roof data (".K7"):
// its outline lines and roof struts copied floor by floor, and the stock
// lengths of the plan's four stock-length classes (1 beam, 2 roof brace,
// 3 upper-floor western joist, 4 upper-floor Japanese joist).
#include <array>

namespace base {
class RecordFile;
}

namespace structure {

namespace master {
class MemberMaterialTable;
class MaterialNameTable;
}  // namespace master

// Stock lengths of a class in mm.
struct RoofStock {
    int longMm = 4000;
    int shortMm = 3000;
};
// The roof framing plan's stock lengths as the last load gave them (1..4).
inline std::array<RoofStock, 5> RoofStockLengths{};

// Copies the lines (kinds 1-12 as solid, dashed or dash-dot lines) and the
// roof struts (kind 14) of the roof data onto floors 1..floors, each element
// on the floor of its units digit. A file of fewer than two records adds
// nothing and is left alone. False when a floor was full (the copy stops).
bool KoyaRoofDataCopy(const base::RecordFile& roofData, int floors);
// The same from the project's ".K7".
bool KoyaRoofDataCopy(int floors);

// The stock lengths of the four classes: material numbers from "ZAISET.K",
// overridden by the project's ".S1" (wood entry 3 for beams, wood entry 12
// for both joists), lengths from "ZAI01.K" (cm; unset 400 and 300). A number
// outside 1-200 keeps the previous class's lengths. No file is created.
std::array<RoofStock, 5> KoyaStockLoad(const base::RecordFile& spec, const master::MemberMaterialTable& members,
                                       const master::MaterialNameTable& names);
std::array<RoofStock, 5> KoyaStockLoad();

}  // namespace structure
