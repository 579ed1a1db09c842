#include "structure/shell/hooks.h"

#include "platform/msgbox.h"

namespace structure {

StructHooks& Hooks() {
    static StructHooks hooks;
    return hooks;
}

void NotAvailable() {
    platform::MsgBox(QStringLiteral("この機能はまだ使用できません。"), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, 1, QStringLiteral("ＴＡＬＶＥＮ 構造"));
}

}  // namespace structure
