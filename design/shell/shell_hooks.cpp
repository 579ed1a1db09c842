/*
 * Keeps one table from window name to factory and live window, beside the program's single set of
 * hooks. A name must be registered before LoadWindow can build its window; later loads return that
 * same widget until it is unloaded or destroyed.
 */
#include "design/shell/shell_hooks.h"

#include "design/shell/mdihform.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QWidget>

namespace design {

namespace {

struct WindowSlot {
    WindowFactory make;
    // Turns null by itself when the widget is destroyed elsewhere, so the next load builds a new
    // one.
    QPointer<QWidget> window;
};

QHash<QString, WindowSlot>& Windows() {
    static QHash<QString, WindowSlot> windows;
    return windows;
}

}  // namespace

ShellHooks& Hooks() {
    static ShellHooks hooks;
    return hooks;
}

// Registering a name again replaces its factory but keeps a window already loaded.
void RegisterWindow(const QString& name, WindowFactory make) { Windows()[name].make = std::move(make); }

bool HasWindow(const QString& name) {
    auto it = Windows().constFind(name);
    return it != Windows().constEnd() && it->make;
}

QWidget* FindWindow(const QString& name) {
    auto it = Windows().constFind(name);
    return it == Windows().constEnd() ? nullptr : it->window.data();
}

QWidget* LoadWindow(const QString& name) {
    auto it = Windows().find(name);
    if (it == Windows().end() || !it->make) return nullptr;
    if (it->window) return it->window;
    QWidget* w = it->make();
    if (!w) return nullptr;
    if (MDIHForm* main = MainForm()) main->AddChild(w);
    it->window = w;
    return w;
}

void UnloadWindow(const QString& name) {
    QWidget* w = FindWindow(name);
    if (!w) return;
    QWidget* frame = w;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame = sub;
    frame->hide();
    frame->close();
    // Unloaded whether or not its close handler agreed: the command that
    // closes it has already confirmed.
    Windows()[name].window = nullptr;
    // Deletion waits for the event loop, so a handler of this window can still finish.
    frame->deleteLater();
}

void ClearWindows() {
    for (auto& slot : Windows())
        if (slot.window) delete slot.window.data();
    Windows().clear();
}

}  // namespace design
