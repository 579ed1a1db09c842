#pragma once
// The finishes count of the quantity take-off (SonotaSyukei), the last
// counting step: the fitting rows, the trims of the openings, the rooms and
// the porch floor, the studs and the interior trims; it ends the take-off by
// building the final list from the work list.
//
// The run shares the structural count's state (row writer, members, material
// lookup); its own state follows.
#include "structure/takeoff/finishes/room_finishes.h"
#include "structure/takeoff/geometry/box_grid.h"
#include "structure/takeoff/takeoff_run.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace structure {

struct FinishesRun : KozoRun {
    // Exterior items 1-20 are KozoRun::exteriorCodes; the wood values 1-18
    // (WoodSpec) are KozoRun::woodCodes, read by the opening trims.
    std::array<QString, 31> roomKindName{};  // RoomKindName by RoomType 1-30
    // TrimStockLength 1-4 (400, 300, 200, 100 cm) and 5 (any other, 500):
    // 0 until a material lookup of the run finds its entry.
    std::array<int16_t, 6> trimStock{};
    std::array<int16_t, 5> stockCount{};     // StockPieceCount 1-4
    // The rooms: the room-finish specification with its defaults by type,
    // the whole-house trim totals of the room measures, StudCount 1-3, and
    // the text ".S1" keeps beside wood item 15 (the name of the last trim row).
    RoomSpecTable roomSpec;
    FinishTotals finishTotals;
    std::array<int, 4> studCount{};
    QString woodText15;
};

// Stages that come with their own code (room-finish specification, rooms per
// floor, studs, interior trims); an empty hook is passed over.
struct FinishesStageHooks {
    std::function<void(FinishesRun&)> RoomSpec, Rooms, Studs, InteriorTrims;
};
FinishesStageHooks& FinishesStages();
// Puts the room, stud and interior trim stages on their hooks.
void InstallRoomStages();
// Stage 9: the interior trim rows (kind 2) from the trim totals and the studs.
void InteriorTrimRows(FinishesRun& run);

// The start of the run: unit words, floor count, structural counters reset,
// member materials, row class 8, exterior items of a ".S1" of 7 records or more.
void FinishesSetup(FinishesRun& run);
// RoomKindName: 1-21 "押入" .. "その他", 22-30 empty.
void RoomKindNames(FinishesRun& run);
// The porch floor row (kind 1, "ポーチ土間", ㎡): the porch rooms' areas, each
// cut to tenths (a triangular porch by its triangle), when exterior item 12
// is chosen.
double PorchArea(int floors);
void PorchFloorRow(FinishesRun& run);

// ---- fittings ------------------------------------------------------------------
// FittingNameTable 1-99 of "ZUDUROV.tlk" in the program folder: the first 8
// bytes of each name field, padded with blanks to 8 characters; all empty
// when the library holds fewer than 11 records. Never creates the file.
std::array<QString, 100> FittingNameTable();
// FittingAccCodeTable: the option code of number n, "00000" outside 1-44.
QString FittingAccCode(int n);
// The accessory words of an option code, in their order.
QString AccessoryWords(const QString& code);
// The width in mm of a fitting of span `sixths` (sixths of a module):
// L x 0.303 x ModuleSize / 2 into 16 bits (error 6 beyond).
int16_t FittingWidth(double sixths, int moduleSize);
// One row per fitting with a fitting number (two for an exterior sliding
// sash with a handrail); Kind is 5 afterwards.
void FittingTakeoff(FinishesRun& run);

// ---- opening trims -------------------------------------------------------------
struct OpeningTallies {
    // [width cm 0-600][class 1-5]; widths 30-600 are used.
    std::array<std::array<int16_t, 6>, 601> plain{}, fitted{};
    std::array<int16_t, 601> casing{};   // piece length 0-600 cm
    std::array<int16_t, 11> wide{};      // WideOpeningCount by class
};
// The class of a plain opening (rows of the class table): kind, field 6,
// field 7 and the side room types A and B; 5 for a bath opening.
int PlainOpeningClass(int kind, int field6, int field7, int a, int b);
// Opening width in cm, 30-600.
int OpeningWidthCm(double length, bool fitted, int moduleSize);
// The survey of every opening of floors 1..floors.
void OpeningSurvey(int floors, OpeningTallies& t);

// The registered fittings (openings of fitting number 80 or more, with a
// height) among elements 1..count of floor f, filed by their first and by
// their second ends, so that a side piece asks only those ending near it.
struct RegisteredFittingEnds {
    RegisteredFittingEnds(int f, int count);
    // The elements (ascending, each once) whose first end lies within 40
    // units (on both axes) of (x2, y2) or whose second end lies so near
    // (x1, y1).
    void Near(int x1, int y1, int x2, int y2, std::vector<int>& out) const;
    std::vector<int> element;
    std::optional<BoxGrid> first, second;
};
// Whether element `e` of floor `f` (type code 44) is a side piece that a
// registered fitting (number 80 or more, an opening on the same wall line)
// spreads over: one of its ends lies within 40 units of the piece's far end.
// The same code marks the entrance door standing on the lowered entrance
// floor; with no such neighbour it is an opening of its own, counted by its
// kind as the same door with another code is. With `near` (the floor's
// fittings filed) only the fittings ending near the piece are tried, with
// the same answer as trying elements 1..count.
bool SidePieceOfShape(int f, int e, int count, const RegisteredFittingEnds* near = nullptr);

// The lookup of a material entry: RowClass 1, Selection e; for e other than
// 0 the entry of "ZAI01.K" (species word and grade of the run), and when it
// is found the trim stock lengths become 400, 300, 200, 100 (500).
void TrimMaterialLookup(FinishesRun& run, int e);
// Packs n pieces of p cm into StockPieceCount.
void StockPack(FinishesRun& run, int p, int n);
// One trim row of a stick of c cm: word + species, grade, section a × b × c/100.
void TrimRow(FinishesRun& run, const QString& word, const QString& species, const QString& grade, int a, int b,
             int c);
// The rows of head jambs, window stools, sills, hanging posts and casings
// (kind 5); reads the wood values of ".S1" first.
void OpeningTrimRows(FinishesRun& run, const OpeningTallies& t);

// The whole step: set-up, the stages in their order, the rows appended to the
// work list, the final list built and the work list deleted.
void SonotaSyukei();
// Puts SonotaSyukei on the take-off command's hook.
void InstallFinishes();

}  // namespace structure
