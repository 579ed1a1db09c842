/*
 * Shows how far a build has come, without knowing anything of the build itself. progress() hands
 * out a set of callbacks that write to the labels and the bar. They hold a pointer to this window,
 * so it must outlive the build that calls them.
 */
#include "cg3d/shell/form_bild.h"

#include "platform/fonts.h"
#include "platform/twips.h"
#include "shared/ui/ui_helpers.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include <cmath>

namespace cg3d {

FormBild::FormBild(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormBild"));
    setWindowTitle(QStringLiteral("３Ｄ－ＣＧ作成中"));
    platform::SizeTwips(this, 3450, 1035);
    shared::MakeFixedToolWindow(this);
    Label1 = new QLabel(this);
    platform::PlaceTwips(Label1, 120, 120, 3255, 375);
    Label1->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    Label2 = new QLabel(this);
    platform::PlaceTwips(Label2, 240, 480, 2895, 255);
    ProgressBar = new QProgressBar(this);
    platform::PlaceTwips(ProgressBar, 120, 720, 3255, 255);
    ProgressBar->setTextVisible(false);
}

void FormBild::Form_Load() {
    shared::CentreOnScreen(this);
    Label1->clear();
    Label2->clear();
}

BuildProgress FormBild::progress() {
    BuildProgress p;
    // A caption with the name of a long model file loses the middle of the
    // name; the whole caption is the label's tool tip.
    p.caption = [this](const QString& t) {
        // The text is cut to the label's present width, and the tool tip is set only when
        // something was cut.
        const QString shown = Label1->fontMetrics().elidedText(t, Qt::ElideMiddle, Label1->contentsRect().width());
        Label1->setText(shown);
        Label1->setToolTip(shown == t ? QString() : t);
    };
    p.count = [this](const QString& t) { Label2->setText(t); };
    p.bar = [this](float mn, float mx, float v) {
        // The range is set before the value, because QProgressBar ignores a value outside its
        // range. The bar takes whole numbers, so 2.5 becomes 3.
        ProgressBar->setRange(int(std::lround(mn)), int(std::lround(mx)));
        ProgressBar->setValue(int(std::lround(v)));
    };
    p.position = [this](float v) { ProgressBar->setValue(int(std::lround(v))); };
    return p;
}

}  // namespace cg3d
