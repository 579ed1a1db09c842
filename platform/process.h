#pragma once
// Starting programs and opening documents and web pages. Programs are started
// with an argument list, never through a shell, and the current folder of
// this process is never changed.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

namespace platform {

// Starts a program detached. False when the file is missing or the start failed.
// A working folder, when given, is the started program's current folder (this
// process's own stays as it is).
bool StartProgram(const QString& path, const QStringList& args = {}, const QString& workingFolder = {});

// Maps a suite program named by an ".EXE" file name ("TLVWSXKZ.EXE",
// "TlvWINSX.EXE", any case) to its executable in the program folder (the name
// without the extension; exact case first, then a case-insensitive match).
// "" when no such executable exists.
QString SuiteProgram(const QString& exeFileName);

// Opens a file with the desktop's viewer. False when missing or it failed.
bool OpenDocument(const QString& path);

// Opens a web page. Only http and https addresses are opened.
bool OpenUrl(const QString& url);

// Test hook: when set, StartProgram/OpenDocument/OpenUrl call it instead of
// starting anything (OpenDocument/OpenUrl pass the file or address as path and
// no arguments). An empty function removes it.
using StartHook = std::function<bool(const QString& path, const QStringList& args)>;
void SetStartHook(StartHook hook);

}  // namespace platform
