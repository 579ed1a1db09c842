#pragma once
// The sill and floor framing plan ("土台伏図"): start, prompt, command
// processor, redraw and the store of one element.
#include "structure/common/quantity_list.h"
#include "structure/sill/dodai_table.h"

#include <QtCore/QString>
#include <array>
#include <vector>

namespace structure {

void DodaiStart();
// "◎" + phrase + "を指示して下さい。", or empty.
QString DodaiPromptText(int tool, int step);
void DodaiPrompt();
void DodaiCmd();
void DodaiReDsp();
void DodaiClose();
// Thrown by DodaiAdd after the capacity message: the command ends.
struct SillFull {};
// Stores one element (normalise: end points in order) and draws it; a sill
// drawn by hand is cut at once and the plan redrawn.
void DodaiAdd(int x1, int y1, int x2, int y2, int kind, bool normalise);

// Generation of a new plan: sills on the strip footings and around the
// ground-floor rooms, sleepers and joists in the rooms, then DodaiPack.
void DodaiGen();
// The sleepers and joists of one rectangular room (corners ordered).
void DodaiGenRoom(int x1, int y1, int x2, int y2, int type, int westernStep, int japaneseStep);

// The 16 rows of the sill list ("Work.TXT").
std::vector<QuantityLine> DodaiListLines(const std::array<int, 31>& totals, const std::array<SillStock, 6>& stocks);

void InstallSillPlan();

}  // namespace structure
