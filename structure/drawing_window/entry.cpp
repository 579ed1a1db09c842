#include "structure/drawing_window/entry.h"

#include "platform/modal.h"
#include "shared/dialog_value.h"
#include "shared/entry_dialogs.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace structure {

namespace {

// The main window takes no input while the entry is open; the wait is the
// modal loop of the dialog, with no borrowed counter.
template <typename Dialog>
void RunEntry(bool focusAtFive, const QString& caption = {}, bool noCancel = false) {
    MDIKForm* main = MainForm();
    if (main) main->setEnabled(false);
    shared::DialogValue = EntryText;
    {
        Dialog dialog(main);
        if (focusAtFive)
            QObject::connect(dialog.Text1, &QLineEdit::textChanged, &dialog, [&dialog](const QString& text) {
                if (text.size() >= 5) dialog.Command1->setFocus(Qt::OtherFocusReason);
            });
        shared::DialogValue.clear();  // closing any other way than the buttons leaves it empty
        dialog.Text1->setText(EntryText);
        if (!caption.isEmpty()) dialog.setWindowTitle(caption);
        if (noCancel) dialog.Command2->hide();
        platform::ShowModal(dialog);
        EntryText = dialog.result() == QDialog::Accepted ? shared::DialogValue : QString();
    }
    if (main) main->setEnabled(true);
    QCoreApplication::processEvents();
}

}  // namespace

void MojinInK() { RunEntry<shared::FormMojin>(false); }

void SojinInK() { RunEntry<shared::FormSojin>(true); }

void SojinInK(const QString& caption, bool noCancel) { RunEntry<shared::FormSojin>(true, caption, noCancel); }

}  // namespace structure
