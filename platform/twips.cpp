/*
 * Converts between twips and pixels and applies twip geometry to widgets, ignoring a null widget.
 */
#include "platform/twips.h"

#include <QtWidgets/QWidget>
#include <cmath>

namespace platform {

// Rounds to nearest on both sides of zero: -8 gives -1, where integer division would give 0.
int Px(int twips) { return int(std::lround(double(twips) / TwipsPerPixel)); }
int Tw(int pixels) { return pixels * TwipsPerPixel; }

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    if (!w) return;
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void SizeTwips(QWidget* w, int width, int height) {
    if (!w) return;
    w->resize(Px(width), Px(height));
}

}  // namespace platform
