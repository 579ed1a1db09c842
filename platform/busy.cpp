/*
 * Keeps at most one override cursor of its own on Qt's cursor stack and remembers the wanted shape
 * beside it. BusyPointer changes and restores the shape through SetPointer, so nested ones must
 * end in reverse order. ProgressPace is independent and reads a steady clock.
 */
#include "platform/busy.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include <chrono>

namespace platform {
namespace {
Pointer g_pointer = Pointer::Default;
bool g_pushed = false;  // one override cursor of ours is on the stack
}  // namespace

void SetPointer(Pointer p) {
    // The shape is stored before the application check, so IsBusy answers even without a GUI.
    g_pointer = p;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (g_pushed) {
        QGuiApplication::restoreOverrideCursor();
        g_pushed = false;
    }
    if (p == Pointer::Default) return;
    QGuiApplication::setOverrideCursor(QCursor(p == Pointer::Hourglass ? Qt::WaitCursor : Qt::BusyCursor));
    g_pushed = true;
}

Pointer CurrentPointer() { return g_pointer; }
bool IsBusy() { return g_pointer == Pointer::Hourglass; }

BusyPointer::BusyPointer(Pointer p) : previous_(g_pointer) { SetPointer(p); }
BusyPointer::~BusyPointer() { SetPointer(previous_); }

namespace {
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

ProgressPace::ProgressPace(int intervalMs) : intervalNs_(int64_t(intervalMs) * 1000000) {}

bool ProgressPace::Due(int i, int n) {
    const int64_t now = NowNs();
    // While shown_ is still false the call is due, whatever i is.
    if (shown_ && i != n && now - lastNs_ < intervalNs_) return false;
    shown_ = true;
    lastNs_ = now;
    return true;
}

}  // namespace platform
