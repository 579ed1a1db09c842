#pragma once
// Roof plan input (EditMode 4): the input procedure that acts on every
// completed pick of the plan window, its step prompt and the hooks of the
// roof tools and passes that plug into it.
#include <QtCore/QString>

#include <functional>

namespace platform {
class Canvas;
}

namespace design {

struct RoofPoint;

// The palette values one pick reads (texts as typed, list indexes).
struct RoofPaletteValues {
    QString eavesHeight;  // 桁高 (or eaves-tip height), mm above the foundation top
    QString eavesWidth;   // 軒出, mm
    QString pitch;        // 勾配, 寸
    QString ridgeHeight;  // 棟高, mm above the foundation top
    int tileDirection = 0;
    int oneStepKind = 0;
};
// The open palette's values; without a palette its load defaults.
RoofPaletteValues ReadRoofPalette();
// The per-pick values worked out from the palette.
struct RoofPickValues {
    int eavesHeightMm = 0;
    int eavesHeightCode = 0;
    int ridgeHeightMm = 0;
    float pitch = 0;
    int eavesWidthMm = 0;
    float eavesOffset = 0;
    int tileDirection = 0;
    int oneStepKind = 0;  // the one-step roof form (Combo3)
};
RoofPickValues RoofValues(const RoofPaletteValues& palette, int tool);

// The step prompt of a roof tool at a pick style and step.
QString YanePrompt(int tool, int style, int step);
// Writes the step prompt of the current tool into the main window's prompt line.
void YaneMsg();

// The input procedure of roof plan input.
void YaneInput();
// The drawing window's canvas, or nullptr.
platform::Canvas* RoofCanvas();
// The roof tables are full: the beep and the message.
void RoofCapacityMessage();

// The roof tools and passes that live in their own parts. Each is called
// only when set.
struct RoofToolHooks {
    std::function<void(const RoofPoint&)> naiyoDsp;                    // tool 7, line settings
    std::function<void(const RoofPoint&)> yaneDel;                     // tool 8, sets FaceDeletedFlag
    std::function<void(const RoofPoint&, const RoofPoint&, const RoofPickValues&)> oneStep;  // tool 9, the ordered box
    std::function<void()> yaneSeiri;                                   // pass after additions
    std::function<void()> yaneTsume;                                   // pass after a deletion
    std::function<void()> kindChange;                                  // the palette's 種類変更
};
RoofToolHooks& RoofHooks();

}  // namespace design
