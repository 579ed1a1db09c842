#pragma once
// The design program's error reporter: tells the user about a run-time
// failure and answers what the failing procedure does next.
#include "base/run_error.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>

namespace shared {

// Beeps and shows the message box for an error number (titled "エラー確認")
// and returns the answer: 0 leave, 1 retry (run the failing step again),
// 2 ignore (go on with the next step). Error 9 shows nothing and answers 2.
// Afterwards an hourglass pointer becomes the arrow with hourglass and the
// main window is enabled again.
int16_t ErrDsp(int16_t errorNumber);

// ErrDsp as the reporter of the step trap (0 Leave, 1 Retry, 2 Ignore). An
// error number outside 16 bits is shown with its full number on the
// "any other number" row.
base::Reporter ErrDspReporter();

// The launcher's variant of the reporter: the same table and box, but error 9
// is shown like any other number (OK box, answer 0) and no main window is
// enabled afterwards.
struct ErrDspVariant {
    bool silentSubscript = true;    // error 9: no beep, no box, answer 2
    bool enableMainWindow = true;   // call the main-window enabler after each report
    bool folderMessage = false;     // error 76 reads "指定されたフォルダが存在しないか、不正です。"
};
int16_t ErrDspWith(int errorNumber, const ErrDspVariant& variant);
base::Reporter ReporterOf(const ErrDspVariant& variant);

// The structural program's reporter: the same table, box, pointer and
// enabling, but error 9 is shown like any other number (OK box, answer 0).
int16_t ErrDspK(int16_t errorNumber);
base::Reporter ErrDspKReporter();

// The 3D program's reporter: the design program's, with its own text for
// error 76 (a folder that does not exist).
int16_t ErrDsp3D(int16_t errorNumber);
base::Reporter ErrDsp3DReporter();

// The reporter's text for an error number, as its box shows it (the text for
// any other number when the table has none).
QString ErrorText(int errorNumber);

// Hook that enables the main window after each report (set by the main window).
void SetMainWindowEnabler(std::function<void()> f);

}  // namespace shared
