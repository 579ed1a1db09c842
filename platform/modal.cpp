#include "platform/modal.h"

#include <QtWidgets/QDialog>

namespace platform {
namespace {
ScriptedDialogs* g_script = nullptr;
}

int ShowModal(QDialog& dialog) {
    if (!g_script) return dialog.exec();

    // Scripted: the dialog is shown without modality (tests run on the
    // offscreen platform, so nothing appears), so that its show and focus
    // handling run as they would for a person; the queued callback then
    // fills and closes it. A dialog left open is rejected.
    ScriptedDialogs* script = g_script;
    script->titles_.append(dialog.windowTitle());
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!script->fills_.isEmpty()) {
        auto fill = script->fills_.takeFirst();
        fill(dialog);
    }
    if (dialog.isVisible()) dialog.reject();
    // A dialog that refuses to be rejected (no close box) is still taken down.
    if (dialog.isVisible()) dialog.hide();
    return dialog.result();
}

ScriptedDialogs::ScriptedDialogs() : outer_(g_script) { g_script = this; }
ScriptedDialogs::~ScriptedDialogs() { g_script = outer_; }
void ScriptedDialogs::onShow(std::function<void(QDialog&)> fill) { fills_.append(std::move(fill)); }

}  // namespace platform
