#pragma once
// The specification builder of the take-off run: writes the project's ".S1"
// from the confirmation choices, the member materials of "ZAISET.K" and the
// rooms of the plan.
#include "structure/storage/spec_file.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>

namespace structure {

namespace master {
class MemberMaterialTable;
}

// The choices of the confirmation window: list positions of "犬 走 り" and
// "白蟻工事" (0 "有り", 1 "無し") and "断熱材" (0 "無し" .. 3 "天井･外壁･床下"),
// and the reference ceiling height in mm.
struct SpecChoices {
    float dogWalk = 0, termite = 0, insulation = 0, ceiling = 0;
};
// The choices as the confirmation window leaves them in the pick list
// (Y entries 1-4), and setting them back to 0.
SpecChoices TakeoffChoices();
void ClearTakeoffChoices();

// Codes of the exterior items 1-20, texts as the builder makes them.
std::array<SpecItem, SpecExteriorItems + 1> ExteriorItems(const SpecChoices& c,
                                                          const master::MemberMaterialTable& members);
// Wood items 1-18 from the member materials.
std::array<SpecItem, SpecWoodItems + 1> WoodItems(const master::MemberMaterialTable& members);
// A material entry raised to grade position 4 when its grade position is 1-3.
int RaisedGradeEntry(int entry);
// Whether a room of this type is listed in the interior records.
bool ListedRoomType(int type);

// The whole file image from the choices, the member materials and the rooms
// of the plan tables (floors 1 to `floors`), showing each phase's text.
QByteArray BuildSpecFile(const SpecChoices& c, const master::MemberMaterialTable& members, int floors,
                         const std::function<void(const QString&)>& stage = {});

// The builder of the run: loads the plan, builds the file, writes it whole and
// atomically, and sets the choices back to 0.
void SiyoSeiri();

}  // namespace structure
