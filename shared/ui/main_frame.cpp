#include "shared/ui/main_frame.h"

#include "platform/fonts.h"
#include "platform/twips.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace shared {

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
    for (size_t g = 0; g < groups.size(); ++g) {
        const CommandGroup& grp = groups[g];
        const int n = grp.last - grp.first + 1;
        frames[g] = new QGroupBox(QString::fromUtf8(grp.caption), parent);
        platform::PlaceTwips(frames[g], grp.left, grp.top, 1815, 300 + n * 360 + 135);
        for (int i = grp.first; i <= grp.last; ++i) {
            buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), frames[g]);
            platform::PlaceTwips(buttons[i], 120, 300 + (i - grp.first) * 360, 1575, 375);
        }
    }
}

}  // namespace shared
