/*
 * Turns a run-time error number into a message box, and the button pressed into what the failing
 * procedure does next. Each reporter ends in Report, which takes text and buttons from a constant
 * table through RowFor and then calls AfterReport for the pointer and the main window. The ErrDsp
 * functions return the answer as a number, while ReporterOf wraps the same call as a
 * base::Reporter. The only shared state that changes is the main-window hook, empty until
 * SetMainWindowEnabler fills it.
 */
#include "shared/errdsp.h"

#include "base/named_failure.h"
#include "base/numbers.h"
#include "platform/busy.h"
#include "platform/msgbox.h"

#include <QtCore/QDir>
#include <QtCore/QString>
#include <initializer_list>

namespace shared {
namespace {

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

std::function<void()> g_enableMainWindow;

struct ErrorRow {
    // Refers to an array it does not own; the rows are namespace constants, so their arrays last
    // as long as the program.
    std::initializer_list<int> numbers;
    const char* message;
    MsgButtons buttons;
    int defaultButton;
    MsgIcon icon;
    // Set on the rows with a lone OK button and clear on those that offer Retry.
    bool appendNumber;
};

// The error message table. Some messages end in the full-width "。", others
// in the half-width "｡"; they are kept as written.
const ErrorRow kRows[] = {
    {{6, 11}, "データに間違いがあります。データの内容を確認して下さい。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{7, 14, 28, 322, 735, 31001}, "メモリまたはテンポラリ領域が不足しています｡", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{52}, "ファイル名に誤りがあります。確認して下さい。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{53}, "ファイルまたはプログラムが見つかりません。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{57}, "デバイス I/O エラーです。", MsgButtons::AbortRetryIgnore, 2, MsgIcon::Exclamation, false},
    {{61}, "ディスクの空き容量が不足しています｡", MsgButtons::RetryCancel, 1, MsgIcon::Exclamation, false},
    {{62}, "ファイルにこれ以上データがありません｡", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{68, 71}, "ディスク・デバイスが準備されていません｡", MsgButtons::RetryCancel, 1, MsgIcon::Exclamation, false},
    {{70}, "書き込みできません｡", MsgButtons::RetryCancel, 1, MsgIcon::Exclamation, false},
    {{76}, "指定されたパスが存在しないか、不正です。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{31036}, "ファイルへの書き込み中にエラーが発生しました｡", MsgButtons::AbortRetryIgnore, 2, MsgIcon::Exclamation, false},
    {{31037}, "ファイルの読み込み中にエラーが発生しました｡", MsgButtons::AbortRetryIgnore, 2, MsgIcon::Exclamation, false},
    // Every other number a program of the suite raises has its own text, so
    // that no box shows a bare error code.
    {{5}, "処理の呼び出しまたは引数が不正です。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{9}, "表の範囲外の要素を参照しました。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{13}, "データの型が一致しません。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{63}, "レコード番号が不正です。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{75}, "ファイルにアクセスできません。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{91, 438, 445}, "この操作は実行できません。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{380}, "設定値が不正です。環境設定の内容を確認して下さい。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{482}, "プリンタでエラーが発生しました。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{8002}, "出力ポートが見つかりません。環境設定の出力ポートを確認して下さい。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{8005}, "出力ポートは他で使用中です。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{8012}, "出力ポートが開かれていません。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{20001}, "メモリまたはテンポラリ領域が不足しています｡", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{20011, 20013, 20027}, "画像の大きさまたは形式が不正です。", MsgButtons::OK, 1, MsgIcon::Stop, true},
    {{20150}, "処理が中止されました。", MsgButtons::OK, 1, MsgIcon::Stop, true},
};
// A number no procedure raises today still gets a line of text.
const ErrorRow kOtherRow = {{}, "予期しないエラーが発生しました。", MsgButtons::OK, 1, MsgIcon::Stop, true};

// The first row listing the number wins, so a number entered twice would use the earlier row. The
// result refers to a constant and stays valid.
const ErrorRow& RowFor(int n) {
    for (const ErrorRow& row : kRows)
        for (int k : row.numbers)
            if (k == n) return row;
    return kOtherRow;
}

void AfterReport(const ErrDspVariant& v) {
    if (platform::CurrentPointer() == platform::Pointer::Hourglass)
        platform::SetPointer(platform::Pointer::ArrowHourglass);
    // Calling an empty std::function throws, so the hook is tested as well as the flag.
    if (v.enableMainWindow && g_enableMainWindow) g_enableMainWindow();
}

// The reporter for any int error number.
int16_t Report(int n, const ErrDspVariant& v = {}) {
    // This value survives only when the box is skipped for a silent subscript error; otherwise the
    // button decides.
    int16_t answer = 2;
    if (n != base::err::Subscript || !v.silentSubscript) {
        const ErrorRow& row = RowFor(n);
        platform::Beep();
        // Only the wording changes; buttons, icon and number still come from the table row.
        const bool folder = v.folderMessage && n == base::err::PathNotFound;
        QString text = (folder ? QStringLiteral("指定されたフォルダが存在しないか、不正です。")
                               : QString::fromUtf8(row.message)) +
                       QStringLiteral("\r\n");
        // The message already ends in a line break, so the number starts its own line. The file
        // line below adds a break only if the number was written.
        if (row.appendNumber) text += QStringLiteral("エラーコード = ") + base::Str(double(n));
        // A lock file that keeps the change from being made is named, so
        // that the user can see what to remove.
        if (const QString file = base::FileNamedByFailure(); !file.isEmpty())
            text += (row.appendNumber ? QStringLiteral("\r\n") : QString()) + QStringLiteral("ファイル: ") +
                    QDir::toNativeSeparators(file);
        if (const QString holder = base::HolderNamedByFailure(); !holder.isEmpty())
            text += QStringLiteral("\r\nロックしているもの: ") + holder;
        const MsgResult r = platform::MsgBox(text, row.buttons, row.icon, row.defaultButton,
                                             QStringLiteral("エラー確認"));
        // OK, Cancel and Abort all become 0. For error 57, Abort gives 0, Retry 1 and Ignore 2.
        answer = r == MsgResult::Retry ? 1 : r == MsgResult::Ignore ? 2 : 0;
    }
    // Runs after a silent subscript error too, so the pointer and window are handled even when no
    // box appeared.
    AfterReport(v);
    return answer;
}

}  // namespace

int16_t ErrDsp(int16_t errorNumber) { return Report(errorNumber); }

// Looks at the table alone, so error 76 gives the path text here even for programs whose box shows
// the folder text.
QString ErrorText(int errorNumber) { return QString::fromUtf8(RowFor(errorNumber).message); }

int16_t ErrDspWith(int errorNumber, const ErrDspVariant& variant) { return Report(errorNumber, variant); }

base::Reporter ReporterOf(const ErrDspVariant& variant) {
    // The variant is captured by value, so the reporter may outlive the object it was made from.
    return [variant](int errorNumber) {
        switch (Report(errorNumber, variant)) {
        case 1: return base::TrapAnswer::Retry;
        case 2: return base::TrapAnswer::Ignore;
        default: return base::TrapAnswer::Leave;
        }
    };
}

base::Reporter ErrDspReporter() { return ReporterOf(ErrDspVariant{}); }

namespace {
// Values follow the field order of ErrDspVariant: subscript errors are shown, the window is
// enabled, and the folder text keeps its default of off.
constexpr ErrDspVariant kStructural{false, true};
}  // namespace

int16_t ErrDspK(int16_t errorNumber) { return Report(errorNumber, kStructural); }

base::Reporter ErrDspKReporter() { return ReporterOf(kStructural); }

namespace {
constexpr ErrDspVariant kCg3d{true, true, true};
}  // namespace

int16_t ErrDsp3D(int16_t errorNumber) { return Report(errorNumber, kCg3d); }

base::Reporter ErrDsp3DReporter() { return ReporterOf(kCg3d); }

// Replaces the earlier hook; passing an empty function turns the call off.
void SetMainWindowEnabler(std::function<void()> f) { g_enableMainWindow = std::move(f); }

}  // namespace shared
