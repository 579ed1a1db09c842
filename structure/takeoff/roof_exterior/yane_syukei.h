#pragma once
// The roof and exterior count of the quantity take-off (YaneSyukei): roof
// framing timber cut into stock sticks, roof areas, ridge, hip and valley
// lengths, the boards along eaves and gables, abutment strips and
// flashings, soffit and gutters, the foundation skirting and apron, the
// exterior walls, the eaves underside, the wall material, the sprayed
// finish and the insulation. Every row is of kind 7.
#include "structure/storage/roof_data_file.h"
#include "structure/takeoff/roof_exterior/roof_stock.h"
#include "structure/takeoff/takeoff_rows.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace structure {

// The roof data file holds at most this many elements for the count.
inline constexpr int RoofElementLimit = 2000;

// What the count reads before its groups.
struct YaneInputs {
    // "ZAISET.K": sections (width, height in mm) of members 1-50, and the
    // species (":" and up to six characters, ":" alone when blank) and grade
    // (up to five characters) of members 1-35, read anew each run.
    std::array<int16_t, 51> width{}, height{};
    std::array<QString, 51> species{}, grade{};
    // Exterior items 1-20 of ".S1" (0 = nothing chosen).
    std::array<int16_t, 21> exterior{};
    // The ".K7" header values (all 0 without roof data).
    int16_t roofAreaTotal = 0, wallAreaTotal = 0;  // 0.1 m²
    int16_t perimeter = 0;                          // cm
    std::array<int16_t, 10> partCode{};             // 1-9, modulo 61
    std::array<int16_t, 5> roofPart{}, wallPart{};  // 1-4, 0.1 m²
    // The present elements, packed in file order (at most RoofElementLimit).
    std::vector<RoofDataElement> elements;
    // From the loaded plan.
    int moduleSize = 1820;         // mm
    int foundationHeight = 0;      // mm
    int floors = 3;                // the floor count of the lump rows
    std::array<float, 6> floorArea{};  // floors 1-5, m²
    // The wall lines of the loaded plan by floor (1-5), ends in PlanCoord
    // (x1, y1, x2, y2): the walls and the openings in them, without the
    // bay-window pieces, the hanging and waist walls and the columns.
    std::array<std::vector<std::array<int16_t, 4>>, 6> walls;
    // The faces of the roof plan: their outlines in plan (PlanCoord
    // corners in order), the corners' heights (plan units, higher up; none
    // given: the face is taken as no other face's cover) and the floor each
    // roofs (the units digit of its lines' overhang value). Empty without a
    // roof plan.
    struct RoofFace {
        int floor = 1;
        std::vector<std::array<double, 2>> outline;
        std::vector<double> heights;
    };
    std::vector<RoofFace> faces;
    // For each element (as `elements`; missing ones 0), the share of its
    // length that runs along a wall: a verge's stretches against the wall
    // of the storey above (the roof meets the wall there), judged on the
    // roof plan's records as every program judges a roof line along its
    // length. Empty without a roof plan.
    std::vector<double> alongWall;
    // The room rows of the loaded plan by floor (1-5): fields 1-8 (box
    // corners, type, third corner, the triangle flag), index 0 unused.
    std::array<std::vector<std::array<int16_t, 9>>, 6> rooms;
};

// The soffit area in m²: each roof face in plan less what the rooms of its
// floor and of the floors above stand over (outside the walls, out of the
// storey above) and what a higher face of its floor covers, summed over
// the faces. The eaves outline is counted once,
// corners included, and a porch's roof over its porch whole.
double SoffitArea(const YaneInputs& in);

// The timber member whose sticks are being listed.
struct RoofTimber {
    QString word, species, grade;
    int16_t width = 0, height = 0;
    bool batten = false;  // " △ " in place of the height
};

// The state of one run.
struct YaneRun {
    explicit YaneRun(YaneInputs in) : in(std::move(in)) { rows.row.kind = 7; }
    YaneInputs in;
    TakeoffRowWriter rows{true};
    RoofTimber timber;
    // Stick counters of the groups.
    StickCounts purlins{}, struts{}, ridgeBeams{}, hipRafters{}, valleyRafters{}, rafters{};
    StickCounts eaves{}, gables{}, rainCut{};
    int16_t strutTotal = 0;                                // cm
    double ridgeTotal = 0, hipTotal = 0, valleyTotal = 0;  // cm
    double eavesTotal = 0, abutmentTotal = 0;              // cm
    double soffitArea = 0, undersideArea = 0;              // m²
    double mainWallArea = 0;                               // m²
};

// Plan and sloped length of an element in cm for a module in mm.
double RoofPlanLength(const RoofDataElement& e, int moduleSize);
double RoofSlopedLength(const RoofDataElement& e, int moduleSize);

// The soffit depth of an eaves or verge line in mm, averaged along it (the
// soffit of roof data without a roof plan): the overhang the line stores, or less where
// a wall of its floor or of a floor above runs along it nearer than that.
// A roof edge that lies on a wall line has no soffit there. Without such
// walls it is the stored overhang (value 8 \ 10).
double SoffitDepth(const YaneInputs& in, const RoofDataElement& e);

// The size text of a roof timber row: the take-off's wood size text with
// the stick length in metres in the number-to-text form, or, for the tile
// batten, " △ " in place of the height.
QString RoofTimberSize(int width, int height, int lengthCm, bool batten);

// Reading: "ZAISET.K" from the program folder, the project's ".K7", ".S1"
// and the roof plan's faces (never created or deleted; a missing file reads
// as empty), and the plan values of the loaded project.
YaneInputs YaneRead();

// The ten groups, in their order.
void RoofFramingRows(YaneRun& run);   // 1 母屋 .. 屋根垂木
void RoofAreaRows(YaneRun& run);      // 2 玄関屋根 .. 屋根面積
void RoofLineRows(YaneRun& run);      // 3 隅棟, 棟瓦, 谷板金
void RoofEdgeRows(YaneRun& run);      // 4 鼻隠し or 瓦　座 .. 昇り淀 or 面戸板
void AbutmentRows(YaneRun& run);      // 5 雨切ぬき, 壁のし瓦, 水切板金
void SoffitGutterRows(YaneRun& run);  // 6 軒天, 軒樋
void FoundationRows(YaneRun& run);    // 7 基礎巾木, 犬走り
void WallAreaRows(YaneRun& run);      // 8 外壁面積
void UndersideRows(YaneRun& run);     // 9 軒下地, 軒裏
void WallFinishRows(YaneRun& run);    // 10 外壁材, リシン吹付, 断熱材
// All ten groups on a run.
void YaneCount(YaneRun& run);

// The count of the take-off command: reads, counts and appends the rows to
// the project's work list.
void YaneSyukei();

}  // namespace structure
