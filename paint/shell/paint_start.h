#pragma once
// The paint program's start-up: one instance, the splash for at least five
// seconds (on a monotonic clock), the main window, then the file named on
// the command line.
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <functional>
#include <memory>

namespace paint {

class MDIPForm;

// The clock of the splash hold: milliseconds of a monotonic clock and a wait
// that handles no window events. Tests put in their own.
struct StartClock {
    std::function<qint64()> now;
    std::function<void(qint64 ms)> sleep;
};
StartClock& SplashClock();
inline qint64 SplashHoldMs = 5000;

// Waits until holdMs have passed since `started` (a reading of clock.now()).
// Returns the time waited.
qint64 WaitSplash(const StartClock& clock, qint64 started, qint64 holdMs);

// The command tail: the arguments after the program's name joined by one blank.
QString LaunchArgOf(const QStringList& arguments);

// The start-up after the instance check: splash, main window, hold, command
// tail. Returns the main window (owned by the caller).
std::unique_ptr<MDIPForm> PaintStart(const QStringList& arguments);

}  // namespace paint
