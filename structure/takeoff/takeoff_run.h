#pragma once
// The structural count run of the quantity take-off (KozoSyukei): the state
// its steps share, the fixed order of its steps and the steps of the
// foundation, the electrical and plumbing drawings and the fixture and lump
// items. The timber steps (sill and floor framing, columns, roof framing,
// braces) are hooks in their places of the order, filled by their own code.
#include "structure/takeoff/takeoff_rows.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <functional>

namespace structure {

// Writes a stage text into the progress window and lets it repaint (nothing
// when no progress window is shown).
void TakeoffStage(const QString& text);

// One member of "ZAISET.K" as the run reads it (members 1-50; 46-50 stay 0).
struct MemberMat {
    int16_t width = 0, height = 0, entry = 0;
};

// The state of one run, shared by its steps.
struct KozoRun {
    TakeoffRowWriter rows;
    int floors = 3;                          // the floor count, 3 when outside 1-5
    std::array<MemberMat, 51> member{};      // 1-50
    std::array<QString, 51> species{};       // ":" and six characters (members 1-35)
    std::array<QString, 51> grade{};
    std::array<int16_t, 21> exteriorCodes{}; // exterior items 1-20 (the foundation step's)
    // Handed on by the foundation step.
    int16_t termiteCode = 0;                 // exterior item 15
    int16_t postStones = 0;                  // ten times the number of post stones
    // Handed on by the sill count to the column, roof framing and brace counts.
    std::array<int16_t, 21> woodCodes{};     // wood items 1-18 of the specification (19, 20 stay 0)
    // The current stock pair in cm (long, short): 400 and 300 until a lookup
    // or the roof framing tally sets it, as for a material with unset lengths.
    int16_t stockLong = 400, stockShort = 300;
    QString speciesWord, gradeText;          // of the last material lookup
    std::array<int16_t, 5> firstFloorJoists{};  // 1-4: 洋根太 long, short, 和根太 long, short (x 10)
    // The stock lengths in cm (long, short) the sill plan cut its members to:
    // 1 sill, 2 sleeper and floor post, 3 angle brace, 4 joist and ledger,
    // 5 Japanese joist (0 until the sill count has read them).
    std::array<std::array<int, 2>, 6> sillPlanStockCm{};
};

// The run's floor count from the setting: 3 when it is outside 1-5.
int TakeoffFloors(int setting);

// Set-up: a new work list, the member materials and the exterior codes.
void KozoSetup(KozoRun& run);
// The structural drawing counters back to empty (columns, roof framing,
// equipment; with `withFoundation` the foundation and sill framing too).
void StructCountersReset(bool withFoundation);
// The member sizes, materials and names of "ZAISET.K" (filled anew each run:
// all 0 and empty when the file is short), species ":" + six characters.
void MemberMaterialsRead(KozoRun& run);
// The steps of the fixed order.
void KisoCount(KozoRun& run);
void SetubiCount(KozoRun& run);
void SonotaItems(KozoRun& run);

// The 30 tally slots (1-30) in the header of an electrical or plumbing
// drawing file ("K5" or "K6"); all 0 when the file holds no drawing.
std::array<int16_t, 31> SetubiTallyRead(const QString& ext);

// The timber steps, filled in by their subsystems; an empty hook is passed over.
struct TimberCountHooks {
    std::function<void(KozoRun&)> Dodai, Hasira, Koya, Brace;
};
TimberCountHooks& TimberCounts();

// The whole run: set-up, the steps in their order, the rows appended to the
// work list.
void KozoSyukei();

}  // namespace structure
