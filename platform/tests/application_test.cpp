// The application object: a run-time error an event handler lets out is
// told through the program's reporter, and the event loop goes on.
#include "platform/application.h"

#include "base/run_error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

namespace {

class Failing : public QObject {
public:
    int number = base::err::PermissionDenied;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) base::Raise(number, QStringLiteral("/data/ABC.S4"));
        return QObject::event(e);
    }
};

TEST(ApplicationEvents, ARunErrorOutOfAHandlerIsReportedAndTheLoopGoesOn) {
    QList<int> reported;
    base::SetReporter([&](int n) {
        reported.append(n);
        return base::TrapAnswer::Leave;
    });
    Failing target;
    for (const int number : {base::err::PermissionDenied, base::err::PathFileAccess, base::err::DiskFull}) {
        SCOPED_TRACE(number);
        reported.clear();
        target.number = number;
        // Sent at once and posted through the event loop, as a click is.
        QEvent sent(QEvent::User);
        bool handled = true;
        EXPECT_NO_THROW(handled = QCoreApplication::sendEvent(&target, &sent));
        EXPECT_FALSE(handled);
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        EXPECT_NO_THROW(QCoreApplication::sendPostedEvents(&target));
        EXPECT_EQ(reported, (QList<int>{number, number}));
    }
    // Other events still reach it.
    QEvent other(QEvent::Type(QEvent::User + 1));
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&target, &other));
    base::SetReporter({});
}

}  // namespace
