#pragma once
// Modal dialogs. Every modal dialog goes through ShowModal, so tests can fill
// and close dialogs with a ScriptedDialogs instead of waiting for a person.
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <functional>

class QDialog;

namespace platform {

// Runs the dialog modally and returns dialog.result() (QDialog::Accepted or
// QDialog::Rejected, or the code given to done()).
int ShowModal(QDialog& dialog);

// Test script: while one is installed ShowModal does not block. The dialog is
// shown without modality (tests run on the offscreen platform), then the next
// queued callback fills its controls and closes it with accept()/reject() or
// by clicking its buttons. A dialog still open afterwards (or with no queued
// callback) is rejected and hidden. Each shown dialog's window title is recorded.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void onShow(std::function<void(QDialog&)> fill);
    QStringList shownTitles() const { return titles_; }
    int pending() const { return int(fills_.size()); }

private:
    friend int ShowModal(QDialog&);
    QList<std::function<void(QDialog&)>> fills_;
    QStringList titles_;
    ScriptedDialogs* outer_ = nullptr;
};

}  // namespace platform
