/*
 * Maps a help file's name to an HTML page in the program's help folder, falling back to
 * index.html, opens it and remembers its path. One entry point also tells the user why nothing
 * opened.
 */
#include "platform/help.h"

#include "base/paths.h"
#include "platform/msgbox.h"
#include "platform/process.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace platform {
namespace {
QString g_open;
}

QString HelpPage(const QString& helpFileName) {
    const QDir help(QDir(base::ProgramFolder()).filePath(QStringLiteral("help")));
    // Only the file's own name counts; a folder part is dropped.
    QString name = helpFileName;
    // section() below splits at slashes only: C:\docs\Draw.hlp becomes Draw.hlp, its stem Draw,
    // and the page Draw.html.
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    const QString stem = QFileInfo(name).completeBaseName();
    if (!stem.isEmpty() && stem != QStringLiteral("..") && stem != u'.') {
        const QFileInfo page(help.filePath(stem + QStringLiteral(".html")));
        if (page.isFile()) return page.absoluteFilePath();
    }
    const QFileInfo index(help.filePath(QStringLiteral("index.html")));
    return index.isFile() ? index.absoluteFilePath() : QString();
}

bool ShowHelp(const QString& helpFileName) {
    const QString page = HelpPage(helpFileName);
    if (page.isEmpty()) return false;
    if (!OpenDocument(page)) return false;
    // Set only after a successful opening, so a failure keeps the earlier page.
    g_open = page;
    return true;
}

bool ShowHelpOrSay(const QString& helpFileName) {
    // Looked up here first because ShowHelp returns false both for a missing page and for a failed
    // opening, which get different messages.
    const QString page = HelpPage(helpFileName);
    if (page.isEmpty()) {
        MsgBox(QStringLiteral("ヘルプファイルが見つかりません。\n\n") +
                   QDir(base::ProgramFolder()).filePath(QStringLiteral("help")),
               MsgButtons::OK, MsgIcon::Exclamation, 1, QStringLiteral("ヘルプ"));
        return false;
    }
    if (ShowHelp(helpFileName)) return true;
    MsgBox(QStringLiteral("ヘルプを表示できません。\nヘルプのページを開くブラウザが見つかりません。\n\n") + page,
           MsgButtons::OK, MsgIcon::Exclamation, 1, QStringLiteral("ヘルプ"));
    return false;
}

void CloseHelp() { g_open.clear(); }
QString OpenHelpPage() { return g_open; }

}  // namespace platform
