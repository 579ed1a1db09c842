#include "launcher/errdspu.h"

#include "platform/busy.h"
#include "platform/msgbox.h"

#include <QtCore/QString>

namespace launcher {

namespace {

enum class BoxClass { Ok, AbortRetryIgnore, RetryCancel };

struct ErrorRow {
    QString message;
    BoxClass kind = BoxClass::Ok;
};

ErrorRow RowOf(int number) {
    switch (number) {
    case 6:
    case 11: return {QStringLiteral("データに間違いがあります。データの内容を確認して下さい。"), BoxClass::Ok};
    case 7:
    case 14:
    case 28:
    case 322:
    case 735:
    case 31001: return {QStringLiteral("メモリまたはテンポラリ領域が不足しています｡"), BoxClass::Ok};
    case 52: return {QStringLiteral("ファイル名に誤りがあります。確認して下さい。"), BoxClass::Ok};
    case 53: return {QStringLiteral("ファイルまたはプログラムが見つかりません。"), BoxClass::Ok};
    case 57: return {QStringLiteral("デバイス I/O エラーです。"), BoxClass::AbortRetryIgnore};
    case 61: return {QStringLiteral("ディスクの空き容量が不足しています｡"), BoxClass::RetryCancel};
    case 62: return {QStringLiteral("ファイルにこれ以上データがありません｡"), BoxClass::Ok};
    case 68:
    case 71: return {QStringLiteral("ディスク・デバイスが準備されていません｡"), BoxClass::RetryCancel};
    case 70: return {QStringLiteral("書き込みできません｡"), BoxClass::RetryCancel};
    case 76: return {QStringLiteral("指定されたパスが存在しないか、不正です。"), BoxClass::Ok};
    case 31036: return {QStringLiteral("ファイルへの書き込み中にエラーが発生しました｡"), BoxClass::AbortRetryIgnore};
    case 31037: return {QStringLiteral("ファイルの読み込み中にエラーが発生しました｡"), BoxClass::AbortRetryIgnore};
    default: return {QString(), BoxClass::Ok};
    }
}

int16_t Answer(platform::MsgResult r) {
    if (r == platform::MsgResult::Retry) return 1;
    if (r == platform::MsgResult::Ignore) return 2;
    return 0;
}

// The error code line: "エラーコード = " and the number with a leading blank
// when it is not negative.
QString CodeLine(int number) {
    return QStringLiteral("エラーコード = ") + (number >= 0 ? QStringLiteral(" ") : QString()) +
           QString::number(number);
}

int16_t Show(int number) {
    platform::Beep();
    const ErrorRow row = RowOf(number);
    const QString title = QStringLiteral("エラー確認");
    platform::MsgResult r = platform::MsgResult::OK;
    switch (row.kind) {
    case BoxClass::AbortRetryIgnore:
        r = platform::MsgBox(row.message + QStringLiteral("\r\n"), platform::MsgButtons::AbortRetryIgnore,
                             platform::MsgIcon::Exclamation, 2, title);
        break;
    case BoxClass::RetryCancel:
        r = platform::MsgBox(row.message + QStringLiteral("\r\n"), platform::MsgButtons::RetryCancel,
                             platform::MsgIcon::Exclamation, 1, title);
        break;
    case BoxClass::Ok:
        r = platform::MsgBox(row.message + QStringLiteral("\r\n") + CodeLine(number), platform::MsgButtons::OK,
                             platform::MsgIcon::Stop, 1, title);
        break;
    }
    if (platform::CurrentPointer() == platform::Pointer::Hourglass)
        platform::SetPointer(platform::Pointer::ArrowHourglass);
    return Answer(r);
}

}  // namespace

int16_t ErrDspU(int16_t errorNumber) { return Show(errorNumber); }

base::Reporter ErrDspUReporter() {
    return [](int number) {
        // Numbers outside 16 bits have no row of their own: shown with their full number.
        const int16_t a = Show(number);
        return a == 1 ? base::TrapAnswer::Retry : a == 2 ? base::TrapAnswer::Ignore : base::TrapAnswer::Leave;
    };
}

}  // namespace launcher
