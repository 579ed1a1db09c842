/*
 * Builds the shared parts of a main frame from twip measurements and returns them to the caller,
 * which keeps the pointers while the Qt parents own the widgets. CentralColumn supplies the column
 * layout, the small label and combo functions fill a read-out strip, and BuildPromptStrip and
 * BuildCommandGroups make whole units. Nothing is connected to a signal here and no strip is added
 * to a layout; both are left to the caller.
 */
#include "shared/ui/main_frame.h"

#include "platform/fonts.h"
#include "platform/twips.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace shared {

QVBoxLayout* CentralColumn(QMainWindow& frame) {
    auto* central = new QWidget(&frame);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The main window takes ownership and deletes a central widget set earlier, so a second call
    // would remove the first column with its strips.
    frame.setCentralWidget(central);
    central->setMinimumSize(1, 1);  // the frame may be made smaller than its strips
    return layout;
}

QLabel* ReadoutLabel(QWidget* parent, int left, int width) {
    auto* l = new QLabel(parent);
    platform::PlaceTwips(l, left, 30, width, 285);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    // A filled label paints its Window role, so the text-field colour is copied into that role.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    l->setPalette(pal);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* CaptionLabel(QWidget* parent, const QString& text, int left, int width) {
    auto* l = new QLabel(text, parent);
    platform::PlaceTwips(l, left, 60, width, 240);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QComboBox* PitchCombo(QWidget* parent, int left, int width) {
    auto* c = new QComboBox(parent);
    platform::PlaceTwips(c, left, 15, width, 315);
    // The first entry added to an empty combo becomes current, so the chooser starts at 1/1.
    c->addItems({QStringLiteral("1/1"), QStringLiteral("1/2"), QStringLiteral("1/4"), QStringLiteral("1/6"),
                 QStringLiteral("1/12"), QStringLiteral("1/24"), QStringLiteral("ﾌﾘｰ")});
    return c;
}

PromptStrip BuildPromptStrip(QWidget* parent, int msgWidth, int makerLeft, int makerWidth) {
    PromptStrip s;
    s.strip = new QWidget(parent);
    s.strip->setFixedHeight(platform::Px(372));
    s.caption = new QLabel(QStringLiteral("操作："), s.strip);
    platform::PlaceTwips(s.caption, 60, 60, 600, 255);
    s.msg = new QLineEdit(s.strip);
    platform::PlaceTwips(s.msg, 660, 45, msgWidth, 285);
    s.msg->setFrame(false);
    s.msg->setReadOnly(true);
    // A read-only line edit still accepts focus, so it is kept out of the tab order and off mouse
    // clicks here.
    s.msg->setFocusPolicy(Qt::NoFocus);
    s.maker = new QLabel(QStringLiteral("ＢＲＡＮＴＥＬ inc."), s.strip);
    platform::PlaceTwips(s.maker, makerLeft, 45, makerWidth, 285);
    s.maker->setFrameShape(QFrame::Box);
    s.maker->setAlignment(Qt::AlignCenter);
    QFont font = platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true);
    font.setItalic(true);
    s.maker->setFont(font);
    return s;
}

void BuildCommandGroups(QWidget* parent, std::span<const CommandGroup> groups, const char* const* captions,
                        QGroupBox** frames, QPushButton** buttons) {
    // `first` and `last` index the one `captions` and `buttons` array that all groups share, so
    // both must reach to the highest `last`; `frames` needs one slot per group.
    for (size_t g = 0; g < groups.size(); ++g) {
        const CommandGroup& grp = groups[g];
        const int n = grp.last - grp.first + 1;
        frames[g] = new QGroupBox(QString::fromUtf8(grp.caption), parent);
        // 300 twips for the title, 360 per button and 135 to finish: a group with first 4 and last
        // 6 has n = 3 and is 300 + 1080 + 135 = 1515 high.
        platform::PlaceTwips(frames[g], grp.left, grp.top, 1815, 300 + n * 360 + 135);
        for (int i = grp.first; i <= grp.last; ++i) {
            buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), frames[g]);
            // The buttons are 375 high but stand 360 apart, so neighbours overlap by 15 twips. The
            // last one ends 120 above the frame's foot, the same gap as at the left and right
            // (1815 - 120 - 1575). A change to one of these numbers needs the frame height above
            // changed with it.
            platform::PlaceTwips(buttons[i], 120, 300 + (i - grp.first) * 360, 1575, 375);
        }
    }
}

}  // namespace shared
