/*
 * Trims and splits text and paths, swaps values, and runs modal input dialogs. The dialogs share
 * DialogValue with the caller: the two numeric routines strip its blanks beforehand and turn an
 * empty result into "0", while the text one leaves it alone. The number input first runs the hook
 * kept in g_croff.
 */
#include "shared/routines.h"

#include "platform/modal.h"
#include "shared/entry_dialogs.h"

#include <QtCore/QVariant>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <utility>

namespace shared {
namespace {
std::function<void()> g_croff;

QString TrimBlanks(const QString& s) {
    // For a text of blanks only, b reaches e and the result is empty.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ') ++b;
    while (e > b && s.at(e - 1) == u' ') --e;
    return s.mid(b, e - b);
}

QString WithoutBlanks(QString s) {
    s.remove(u' ');
    return s;
}
}  // namespace

void SwapInt(int16_t& a, int16_t& b) { std::swap(a, b); }
void SwapVar(QVariant& a, QVariant& b) { a.swap(b); }

QString NulTrim(const QString& text) {
    const qsizetype p = text.indexOf(QChar(u'\0'));
    // Cutting comes first, so blanks just before the code-0 character are trimmed too.
    return TrimBlanks(p >= 0 ? text.left(p) : text);
}

QString DirPart(const QString& path) {
    const qsizetype p = path.lastIndexOf(u'\\');  // 0-based; position p + 1
    // "C:\a" has p = 2 and gives "C:".
    if (p + 1 > 2) return TrimBlanks(path.left(p));
    return TrimBlanks(path);
}

QString PathFname(const QString& path) {
    qsizetype p = -1;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path[i] == QLatin1Char('\\') || path[i] == QLatin1Char('/')) p = i;
    // p is 0-based: "past position 2" means an index of 2 or more.
    const QString name = p >= 2 ? path.mid(p + 1) : path;
    // Unlike TrimBlanks, trimmed() also strips tabs and other white space.
    return name.trimmed();
}

void SetCroffHook(std::function<void()> hook) { g_croff = std::move(hook); }

void MojiInput() {
    FormMojin dlg(QApplication::activeWindow());
    platform::ShowModal(dlg);
}

void SunpoInput() {
    if (!DialogValue.isEmpty()) DialogValue = WithoutBlanks(DialogValue);
    {
        FormSojin dlg(QApplication::activeWindow());
        platform::ShowModal(dlg);
    }
    if (DialogValue.isEmpty()) DialogValue = QStringLiteral("0");
}

bool SuchiInput(const QString& caption, const QString& label1, const QString& label2,
                const QString& label3) {
    if (!DialogValue.isEmpty()) DialogValue = WithoutBlanks(DialogValue);
    // Calling an empty std::function throws, hence the test.
    if (g_croff) g_croff();
    bool ok = false;
    {
        FormSuin dlg(QApplication::activeWindow());
        dlg.setWindowTitle(caption);
        dlg.Label1->setText(label1);
        dlg.Label2->setText(label2);
        dlg.Label3->setText(label3);
        ok = platform::ShowModal(dlg) == QDialog::Accepted;
    }
    if (DialogValue.isEmpty()) DialogValue = QStringLiteral("0");
    // "0" may also be a typed entry, so only this result tells 中止 apart.
    return ok;
}

}  // namespace shared
