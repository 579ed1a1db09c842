#pragma once
// Parts the perspective and bird's-eye palettes are built of.
class QGroupBox;
class QSlider;
class QWidget;

namespace design {

// The palettes' grey background, on the palette or on one of its controls.
void GreyBack(QWidget* w);

// A framed slider: the caption in bold over the frame, the slider across it,
// and up to three texts under it (left, middle and right; an empty one is
// left out). Twips for the frame's top and width.
struct SliderFrameSpec {
    const char* caption;
    int top, width, min, max, value, tick;
    const char* ends[3];
};

// Builds the frame on `palette`, whose event filter watches the slider.
// Returns the slider; `frame` receives the frame.
QSlider* AddSliderFrame(QWidget* palette, const SliderFrameSpec& spec, QGroupBox*& frame);

}  // namespace design
