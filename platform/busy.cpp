#include "platform/busy.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

namespace platform {
namespace {
Pointer g_pointer = Pointer::Default;
bool g_pushed = false;  // one override cursor of ours is on the stack
}  // namespace

void SetPointer(Pointer p) {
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

}  // namespace platform
