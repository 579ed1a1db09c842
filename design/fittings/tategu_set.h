#pragma once
// Fitting setting (EditMode 2): the input procedure that a click on the plan
// canvas goes to, its step prompt, and the redraws of one opening.
#include <QtCore/QString>

#include <array>
#include <functional>

namespace platform {
class Canvas;
}

namespace design {

// What the fitting palette FormTategu holds for the input procedure; the
// palette keeps it current, and it has the palette's start values while none
// is open.
struct TateguPaletteValues {
    std::array<QString, 2> mm{QStringLiteral("1800"), QStringLiteral("1800")};  // Text2(0), Text2(1)
    std::array<int, 7> checks{};    // Check1(0..6) values (1 = ticked)
    std::array<QString, 2> labels;  // Label5(0), Label5(1)
};
inline TateguPaletteValues TateguValues;

// Opens the registered-fitting chooser for Label5(index), as a click on the
// label does; the palette registers it.
void SetFittingChooser(std::function<void(int index)> open);

// The input procedure: one whole command per click, by the sub-command of
// PickState (0 external fitting, 1 internal, 2 entrance door, 3 side panel).
void TateguSet();
// Writes the step prompt of the current category into the prompt line.
void TateguMsg();

// The redraws of the opening whose index stands in the pick step, on the plan
// window's canvas (when open) or on `cv`: in its state colour, highlighted,
// and the highlight taken off again (the canvas under it comes back).
void TateguDsp();
void TateguHilite();
void TateguErase();
void TateguDsp(platform::Canvas& cv, int element);
void TateguHilite(platform::Canvas& cv, int element);
void TateguErase(platform::Canvas& cv, int element);

}  // namespace design
