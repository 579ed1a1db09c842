// The mouse branches of 範囲選択 (region), ハッチング (hatch frame),
// 部品呼出 (part) and 文字入力 (text). The frame routes to them already;
// each is filled in by the work that builds its tool. Until then a press
// does nothing and the pointer is the cross-hair.
#include "paint/canvas/mqpsaku.h"
#include "paint/palette/palette.h"
#include "paint/shell/mdipform.h"

#include <QtWidgets/QCheckBox>

namespace paint {

void MqpSaku::CancelRegion() {
    if (Lead1.hasRgn()) {
        Lead1.fillRgn(0xFFFFFFFFu);
        Lead1.freeRgn();
    }
    FloatDrag = false;
    if (MDIPForm* main = MainForm(); main && main->Palette) {
        main->Palette->Check2->setChecked(false);
        main->Palette->Check2->setEnabled(false);
    }
}

void MqpSaku::RegionDown(int, float, float) {}
void MqpSaku::RegionUp(int, int, float, float) {}
// Tools 0, 1, 2, 6, 7, 8 without a button: the cross-hair.
void MqpSaku::RegionPointer(float, float) { setCursorShape(2); }
void MqpSaku::PolygonRight(float, float) {}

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
