#pragma once
// Message boxes and the beep. Every box in the suite goes through MsgBox, so
// tests can answer boxes with a ScriptedMsgBoxes and read back what was shown.
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace platform {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Stop, Question, Exclamation, Information };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Shows a modal message box. defaultButton 1..3 is the first..third button of
// the set (out of range: the first). An empty title means the application name.
MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK,
                 MsgIcon icon = MsgIcon::None, int defaultButton = 1,
                 const QString& title = {});

// The system beep (counted instead while a script is installed).
void Beep();

// The buttons of a set, in the order they appear (first = button 1).
QList<MsgResult> ButtonsOf(MsgButtons buttons);
// The Japanese caption of a button ("OK", "キャンセル", "中止", ...).
QString ButtonText(MsgResult button);

// The width a box needs for the window manager to show its whole title: the
// title in the interface's font with room for the title bar's buttons.
int TitleRoom(const QString& title);

struct ShownBox {
    QString text, title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;
    bool unanswered = false;  // no answer was queued: the default button was taken
    MsgResult result = MsgResult::OK;
};

// Test script: while one is installed no real box is shown. Each box takes the
// next queued answer; a box with no queued answer takes its default button.
// Scripts nest; the innermost one answers.
class ScriptedMsgBoxes {
public:
    ScriptedMsgBoxes();
    ~ScriptedMsgBoxes();
    ScriptedMsgBoxes(const ScriptedMsgBoxes&) = delete;
    ScriptedMsgBoxes& operator=(const ScriptedMsgBoxes&) = delete;

    void answer(MsgResult r);
    const QList<ShownBox>& shown() const { return shown_; }
    int beeps() const { return beeps_; }
    int pending() const { return int(answers_.size()); }
    // Called as each box is shown, before it is answered: what the windows
    // behind the box show can be read there.
    void onShow(std::function<void(const ShownBox&)> f) { onShow_ = std::move(f); }

private:
    friend MsgResult MsgBox(const QString&, MsgButtons, MsgIcon, int, const QString&);
    friend void Beep();
    QList<MsgResult> answers_;
    QList<ShownBox> shown_;
    int beeps_ = 0;
    std::function<void(const ShownBox&)> onShow_;
    ScriptedMsgBoxes* outer_ = nullptr;
};

}  // namespace platform
