/*
 * Gives the in-memory design tables their bounds and resets their counters and the program state
 * around them. The small Shape1, Shape2 and Shape3 helpers wrap ReDim, and the public functions
 * use them to size the plan, roof, CG, face and line tables. ResetStartState restores the start
 * values and then calls ResetDesignModel, which also runs once during static initialisation so
 * that the tables have bounds from the start. The next-free counters read 1 for an empty table,
 * while CgPartCount is a plain count and starts at 0.
 */
#include "design/project/design_model.h"

#include "design/project/zumen_load.h"
#include "design/state.h"

#include <array>

namespace design {

namespace {
using B = base::Bounds;

template <typename T>
void Shape3(base::Table<T, 3>& t, B a, B b, B c) {
    t.ReDim(std::array<B, 3>{a, b, c});
}
template <typename T>
void Shape2(base::Table<T, 2>& t, B a, B b) {
    t.ReDim(std::array<B, 2>{a, b});
}
template <typename T>
void Shape1(base::Table<T, 1>& t, B a) {
    t.ReDim(std::array<B, 1>{a});
}
}  // namespace

// Element 0 is addressable here, unlike in the start-up shapes of ResetDesignModel, which begin at
// 1. The counters are not touched, so the caller has to set them separately.
void ShapePlanTables() {
    Shape3(PlanElementTable, {1, 9}, {1, MaxFloors}, {0, PlanElementCapacity});
    Shape3(SymbolElementTable, {1, 8}, {1, MaxFloors}, {0, SymbolElementCapacity});
    Shape3(RoomTable, {1, 8}, {1, MaxFloors}, {0, RoomCapacity});
}

void ShapeRoofTables(int lines, int faces) {
    Shape3(RoofPlanData.lines, {1, 1}, {1, 10}, {1, lines});
    Shape3(RoofPlanData.faces, {1, 1}, {1, 9}, {1, faces});
    // The counter table is reshaped only when it does not hold its three entries, so the third
    // counter survives a roof reset; the first two restart at 1 each time.
    if (RoofPlanNext.size() != 3) {
        Shape3(RoofPlanNext, {1, 1}, {1, 1}, {1, 3});
        RoofPlanNext(1, 1, 3) = 1;
    }
    RoofPlanNext(1, 1, 1) = 1;
    RoofPlanNext(1, 1, 2) = 1;
}

void ShapeFaceTable(int faces, int elements) {
    Shape3(FaceDrawingTable, {1, faces}, {1, 5}, {1, elements});
}

void ShapeFaceNext(int faces) {
    Shape1(FaceNext, {1, faces});
    for (int f = 1; f <= faces; ++f) FaceNext(f) = 1;
}

void ShapeLineList(int lines) {
    Shape2(DrawingLineList, {1, 5}, {1, lines});
    DrawingLineNext = 1;
}

// FaceNext is left as it is and may count past these small bounds, so code walking the table must
// check InBounds.
void ReleaseFaceTable() { Shape3(FaceDrawingTable, {0, 4}, {0, 5}, {0, 2}); }

void ShapeCgTables() {
    Shape3(CgPartTable, {1, 10}, {1, MaxFloors}, {0, CgPartCapacity});
    Shape2(CgPartNames, {1, MaxFloors}, {0, CgPartCapacity});
    Shape1(CgPartCount, {1, MaxFloors});
}

// Only the counters change: old elements stay in the tables but fall outside the counted range.
// The counter tables must already have their bounds.
void EmptyPlanCounters() {
    for (int f = 1; f <= MaxFloors; ++f) {
        PlanElementNext(1, f) = 1;
        SymbolElementNext(1, f) = 1;
        RoomNext(f) = 1;
    }
}

void ResetDesignModel() {
    ShapeCgTables();
    Shape2(PlanElementNext, {1, 1}, {1, MaxFloors});
    Shape2(SymbolElementNext, {1, 1}, {1, MaxFloors});
    Shape1(RoomNext, {1, MaxFloors});
    Shape1(FloorAreaTable, {1, MaxFloors});
    EmptyPlanCounters();
    Shape3(PlanElementTable, {1, 9}, {1, MaxFloors}, {1, PlanElementCapacity});
    Shape3(SymbolElementTable, {1, 8}, {1, MaxFloors}, {1, SymbolElementCapacity});
    Shape3(RoomTable, {1, 8}, {1, MaxFloors}, {1, RoomCapacity});
    Shape2(DrawingParams, {1, 1}, {1, 15});
    Shape3(RoofPlanData.lines, {1, 1}, {1, 10}, {1, 2});
    Shape3(RoofPlanData.faces, {1, 1}, {1, 9}, {1, 2});
    ShapeFaceTable(4, 2);
    ShapeLineList(2);
    Shape3(RoofPlanNext, {1, 1}, {1, 1}, {1, 3});
    // Unlike ShapeRoofTables, this restarts the third counter as well.
    for (int k = 1; k <= 3; ++k) RoofPlanNext(1, 1, k) = 1;
    ShapeFaceNext(4);
}

void ResetStartState() {
    FolderList = detail::Table1<QString>(1, 10);
    ProjectCode.clear();
    ProjectSettings = detail::StartProjectSettings();
    ModuleSize = 1820;
    ProjectFloorCount = 0;
    WindowPlaceOff = 0;
    EditMode = 99;
    DrawingKind = 0;
    CurrentFloor = 1;
    ZoomScale = 1.0f;
    PszZoomScale = 0.0f;
    SnapPitch = 1;
    PickState = PickRecord{};
    PromptCache.clear();
    CloseConfirmed = 0;
    OpenPalette = 0;
    OpenCanvas = 0;
    CgWallTexture = ProgramFolder() + QString::fromUtf8(CgWallTextureName);
    CgClearTexture = ProgramFolder() + QString::fromUtf8(CgClearTextureName);
    // Copies the path built above, so it must follow that assignment.
    CgPanelTexture = CgWallTexture;
    CgPanelHeights = detail::Table1<int16_t>(1, 4);
    DxfPanelFile.clear();
    DxfPanelParams = detail::Table1<float>(1, 7);
    WorkIntA = detail::Table1<int16_t>(1, 10);
    WorkIntB = {};
    WorkIntC = {};
    WorkSngA = {};
    WorkSngB = {};
    ResetDesignModel();
    DropHeldAnnotations();
}

namespace {
// The design tables start in their start-up shapes.
const bool startShapes = (ResetDesignModel(), true);
}  // namespace

}  // namespace design
