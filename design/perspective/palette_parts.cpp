/*
 * Builds the parts of a palette from Qt widgets: a grey background, and a group box holding a
 * slider with up to three labels, all placed in twips. Qt's parent links carry ownership: the
 * palette owns the frame, and the frame owns the slider and labels.
 */
#include "design/perspective/palette_parts.h"

#include "platform/twips.h"

#include <QtGui/QFont>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

namespace design {

void GreyBack(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(222, 222, 222));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QSlider* AddSliderFrame(QWidget* palette, const SliderFrameSpec& s, QGroupBox*& frame) {
    QFont font(QStringLiteral("IPAPGothic"), 9);
    font.setBold(true);
    frame = new QGroupBox(QString::fromUtf8(s.caption), palette);
    frame->setFont(font);
    platform::PlaceTwips(frame, 0, s.top, s.width, 855);
    auto* slider = new QSlider(Qt::Horizontal, frame);
    // The range goes in before the value, because QSlider clamps a value to the range it has at
    // that moment.
    slider->setRange(s.min, s.max);
    slider->setValue(s.value);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickInterval(s.tick);
    slider->setTickPosition(QSlider::TicksBelow);
    platform::PlaceTwips(slider, 40, 240, 1480, 255);
    slider->installEventFilter(palette);
    // End texts under the slider: left, middle and right aligned.
    const int lefts[3] = {40, 530, 1020};
    const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int k = 0; k < 3; ++k) {
        // The first character is read straight away, so an unused text must be an empty string,
        // not null.
        if (!*s.ends[k]) continue;
        auto* l = new QLabel(QString::fromUtf8(s.ends[k]), frame);
        l->setAlignment(aligns[k] | Qt::AlignVCenter);
        platform::PlaceTwips(l, lefts[k], 540, 500, 240);
    }
    return slider;
}

}  // namespace design
