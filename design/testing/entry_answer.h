#pragma once
// Answers to the text-entry dialog for the input procedures' tests.
#include "platform/modal.h"
#include "shared/entry_dialogs.h"

#include <QtCore/QString>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace design::testing {

// Scripts the next text-entry dialog: its text becomes `text` (a null text
// keeps the one proposed), then OK.
inline void AnswerEntry(platform::ScriptedDialogs& dialogs, const QString& text) {
    dialogs.onShow([text](QDialog& d) {
        auto& e = dynamic_cast<shared::EntryDialog&>(d);
        if (!text.isNull()) e.Text1->setText(text);
        e.Command1->click();
    });
}

}  // namespace design::testing
