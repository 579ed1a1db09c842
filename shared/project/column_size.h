#pragma once
// The plan size of a column that carries its own sizes (kinds 12-17), as
// every drawing built from the plan reads it.

namespace shared {

// Depth along y in mm of a sized column (kinds 12-17) from its fields 6 and 7;
// its width along x is field 6. Plan input stores a round column (kinds 15
// and 17) with its diameter in field 6 and field 7 left 0: such a column is
// as deep as it is wide, as the plan draws it, not a plate. A second size
// given in field 7 is kept.
inline int SizedColumnDepth(int kind, int field6, int field7) {
    return (kind == 15 || kind == 17) && field7 == 0 ? field6 : field7;
}

}  // namespace shared
