// The mouse branches of ハッチング (hatch frame), 部品呼出 (part) and
// 文字入力 (text). The frame routes to them already;
// each is filled in by the work that builds its tool. Until then a press
// does nothing and the pointer is the cross-hair.
#include "paint/canvas/mqpsaku.h"

namespace paint {

void MqpSaku::HatchDown(float, float) {}
void MqpSaku::HatchMove(int, float, float) {}
void MqpSaku::HatchPointer(float, float) {}

void MqpSaku::PartDown(float, float) {}
void MqpSaku::PartMove(int, float, float) {}
void MqpSaku::PartUp(int, float, float) {}
void MqpSaku::PartPointer(float, float) {}

void MqpSaku::TextDown(float, float) {}
void MqpSaku::TextPointer(float, float) {}

}  // namespace paint
