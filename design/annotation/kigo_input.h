#pragma once
// Annotation input (EditMode 3): the input procedure that acts on every
// completed pick of the plan window, its step prompt, the values of the
// annotation palette that it reads at each pick, and the places where the
// editing tools (deletion, cut-out, registered symbols, CG panels: tools
// 13-19 and 50) plug in.
#include "design/annotation/kigo_rules.h"
#include "design/rooms/room_rules.h"

#include <QtCore/QString>

#include <functional>
#include <vector>

namespace base {
class Trap;
}

namespace design {

// What the annotation palette FormKigo holds for the input procedure; the
// palette keeps it current, and it has the palette's start values while
// none is open.
struct KigoPaletteValues {
    QString pitchText = QStringLiteral("100");  // Text1 "間隔" (mm)
};
inline KigoPaletteValues KigoValues;

// The picks of one call in plan coordinates: P1 and P2 by the pick style (a
// box already ordered for the hatching and the deletion by box) and the
// clicked point.
struct KigoPicks {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int cx = 0, cy = 0;
};

// A tool of annotation input that is not a drawing command of this folder
// (13-19, 50). It runs inside KigoInput after the common steps; it stores
// through KigoStore and redraws through the plan display.
using KigoTool = std::function<void(base::Trap& trap, const KigoPicks& picks)>;
// Registers (or with an empty function removes) the tool of a code; codes
// without a tool do nothing.
void SetKigoTool(int tool, KigoTool run);
void ClearKigoTools();

// Stores the elements of one command on CurrentFloor and draws each at once,
// or, when the floor cannot take all of them, shows the "確認" box and
// stores nothing. False when nothing was stored.
bool KigoStore(base::Trap& trap, const std::vector<MarkElem>& elems);
// The same for the elements of a registered symbol (fields 1-7, and 8 where
// the element says so).
bool KigoStore(base::Trap& trap, const std::vector<KigoSymbolElem>& elems);

// The input procedure: one whole command per completed pick, by the tool in
// the sub-command of PickState.
void KigoInput();
// Writes the step prompt of the current tool into the main window's prompt line.
void KigoMsg();

// Asks for a text (MojiInput); false when it is empty or holds a character
// that code page 932 cannot store (said in a message). Annotation, layout,
// face and detail input ask alike.
bool TextAsked(QString& text);

}  // namespace design
