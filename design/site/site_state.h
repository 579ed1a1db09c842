#pragma once
// The site plan in memory (EditMode 11): the boundary polygon with its side
// lengths, the division lines and vertex measurements that fix its shape, the
// north marks, the building outline and the areas. The site plan owns these
// tables; it borrows no design table. Every entry of the site plan reloads
// them from the site file (".M8").
//
// Indexes start at 1 (index 0 of every table is unused). Coordinates are
// PlanCoord (tenths of a canvas unit, 96 canvas units to a module); lengths
// in SiteLengthTable are PlanCoord tenths as single floats.
#include "base/table.h"

#include <cstdint>

namespace design {

// Capacities of the site tables.
inline constexpr int SiteVertexCapacity = 100;
inline constexpr int SiteMarkCapacity = 10;
inline constexpr int SiteLineCapacity = 100;
inline constexpr int SiteBuildingCapacity = 1100;
inline constexpr int SiteRecordCapacity = 5000;
// Boundary input takes at most this many picks, the closing one included.
inline constexpr int SiteMaxPicks = 18;

struct SitePlan {
    // 1 pick tolerance, 2 vertex count n, 3 sides, 4 shape fixed, 5 vertex
    // entries, 6 side lengths entered, 7 vertex distance entered, 8 boundary
    // closed, 9 and 10 work flags, 11 clearing the boundary clears the
    // dimension tables, 12 north marks, 13 side-length records loaded, 14 line
    // records, 15 building rows.
    base::Table<int16_t, 1> SiteStatus;
    // (1, k) x, (2, k) y of vertex k; row n + 1 repeats vertex 1.
    base::Table<int16_t, 2> SiteVertexTable;
    // (1, k) side k, (2, d) line record d, (3, k) chord of vertex entry k,
    // (4, v) interior angle at v (after solving: direction of side v).
    base::Table<float, 2> SiteLengthTable;
    // Line record d: (1, d), (2, d) its vertices. Vertex record v: (3, k)
    // vertex of entry k, (4, v) lines at v, (5, v) ends a line, (6, v) angle
    // known from a division line, (7, v) angle measured, (8..10, v) work marks.
    base::Table<int16_t, 2> SiteDivisionTable;
    // (v, j): the j-th line record that ends at vertex v.
    base::Table<int16_t, 2> SiteVertexLinks;
    // (1, k), (2, k) centre; (5, k), (6, k) first end; (4, k) x, (3, k) y of the head.
    base::Table<int16_t, 2> NorthMarkTable;
    // (1..4, k) the row's values, (5, k) style 1 line, 2 circle, 3 roof line,
    // 0 empty; (6, k) work cell.
    base::Table<int16_t, 2> SiteBuildingLines;
    // 1 entered area, 2 computed area, 3 shown area, 4 building area, 5 the
    // carried header value, 6 and 7 centre of the building outline.
    base::Table<float, 1> SiteValues;
    // Distance along both sides of the vertex-angle tool (PlanCoord), valid
    // while SiteStatus(7) = 1.
    double VertexDistance = 0;
};

// The open site plan.
inline SitePlan Site;

// Re-dimensions every site table, all zero.
void SiteTablesReDim();
// Re-dimensions (clears) the dimension tables: SiteDivisionTable,
// SiteVertexLinks and SiteLengthTable.
void SiteDimensionTablesReDim();
// Boundary cleared (loading of fewer than three vertices, site delete):
// cell 1 = 40, cells 2, 3, 4, 14 and 5 to 10 = 0, and the dimension tables
// cleared when cell 11 is 1.
void SiteBoundaryClear();

// pi as every site computation takes it.
inline constexpr double SitePi = 3.14159;

}  // namespace design
