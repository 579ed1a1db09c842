#pragma once
// The suite's help: HTML pages in the "help" folder of the program folder,
// opened in the desktop's browser.
#include <QtCore/QString>

namespace platform {

// The page for a help file name: "TALVEN.chm" -> <program folder>/help/TALVEN.html
// when present, otherwise <program folder>/help/index.html. "" when neither exists.
QString HelpPage(const QString& helpFileName);

// Opens the page for a help file name. False when there is no page or it
// could not be opened.
bool ShowHelp(const QString& helpFileName);

// ShowHelp for a menu's help entry: when there is no page, or no browser
// opens it, a message box says so (with the page or the folder looked in).
// Returns what ShowHelp returned.
bool ShowHelpOrSay(const QString& helpFileName);

// Forgets the open help page. The page is shown by an outside browser, which
// this program cannot close; closing the program leaves it open.
void CloseHelp();

// The page last opened by ShowHelp ("" after CloseHelp).
QString OpenHelpPage();

}  // namespace platform
