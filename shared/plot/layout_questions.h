#pragma once
// The two questions of the layout windows of the design and structural
// programs, each with its beep.
#include <QtCore/QString>

namespace shared::plot {

// "作図を終了してよろしいですか？" for a paper run, or the same of the
// `conversion` ("DXF･SXF", "ＤＸＦ") followed by "変換"; true on Yes.
bool ConfirmLayoutEnd(bool paper, const QString& conversion);
// "配置した内容は無効になります。" before the output settings change; true on OK.
bool ConfirmLayoutReset();

}  // namespace shared::plot
