/*
 * Each question sounds the beep before its message box and turns the answer into a bool, so any
 * answer but the confirming button counts as no.
 */
#include "shared/plot/layout_questions.h"

#include "platform/msgbox.h"

namespace shared::plot {

bool ConfirmLayoutEnd(bool paper, const QString& conversion) {
    platform::Beep();
    // A paper run ignores conversion; otherwise it begins both question and title, as in
    // "DXF･SXF変換" and "DXF･SXFファイル変換".
    const QString word = paper ? QStringLiteral("作図") : conversion + QStringLiteral("変換");
    return platform::MsgBox(word + QStringLiteral("を終了してよろしいですか？"), platform::MsgButtons::YesNo,
                            platform::MsgIcon::None, 1,
                            paper ? QStringLiteral("用紙に印刷") : conversion + QStringLiteral("ファイル変換")) ==
           platform::MsgResult::Yes;
}

bool ConfirmLayoutReset() {
    platform::Beep();
    return platform::MsgBox(QStringLiteral("配置した内容は無効になります。"), platform::MsgButtons::OKCancel,
                            platform::MsgIcon::None, 1, QStringLiteral("設定変更確認")) == platform::MsgResult::OK;
}

}  // namespace shared::plot
