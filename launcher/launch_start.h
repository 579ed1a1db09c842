#pragma once
// The launcher's start-up.
#include <QtCore/QtGlobal>

namespace launcher {

// How long the splash stays up after the start, in milliseconds (tests set 0).
inline qint64 SplashHoldMs = 5000;

// The launcher's entry procedure: one instance, the splash, the library
// repair, the splash hold, then the design program; returns the exit code.
// On a first run (no settings yet: "Muprset.isu" missing or empty) the
// settings dialog FormPRW takes the place of the direct start.
int LaunchStart();

// True while the installation has no settings yet: the settings file is
// missing or empty. Nothing is created by asking.
bool SettingsUnset();

// Starts the design program "TlvWinSX.EXE" of the program folder without an
// argument and without waiting. False when it is missing or did not start.
bool StartDesignProgram();

}  // namespace launcher
