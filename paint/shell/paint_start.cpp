#include "paint/shell/paint_start.h"

#include "paint/shell/mdipform.h"
#include "paint/shell/mqpver.h"
#include "paint/state.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QWindow>

namespace paint {

StartClock& SplashClock() {
    static StartClock clock = [] {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        StartClock c;
        c.now = [timer] { return timer->elapsed(); };
        c.sleep = [](qint64 ms) {
            if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
        };
        return c;
    }();
    return clock;
}

qint64 WaitSplash(const StartClock& clock, qint64 started, qint64 holdMs) {
    qint64 waited = 0;
    for (;;) {
        const qint64 elapsed = clock.now() - started;
        if (elapsed >= holdMs || elapsed < 0) break;
        clock.sleep(holdMs - elapsed);
        waited += holdMs - elapsed;
    }
    return waited;
}

QString LaunchArgOf(const QStringList& arguments) { return arguments.mid(1).join(u' '); }

std::unique_ptr<MDIPForm> PaintStart(const QStringList& arguments) {
    PaintLaunchArg = LaunchArgOf(arguments);
    const StartClock& clock = SplashClock();
    const qint64 started = clock.now();

    auto logo = std::make_unique<MqpLogo>();
    logo->Form_Load();
    logo->show();
    // Let the splash be mapped and painted once (bounded, in case the
    // display never exposes it).
    QElapsedTimer mapping;
    mapping.start();
    while (logo->windowHandle() && !logo->windowHandle()->isExposed() && mapping.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    logo->repaint();
    PumpPaintEvents();

    auto main = std::make_unique<MDIPForm>();
    main->MDIForm_Load();
    main->show();
    // The splash stays in front of the main window while it holds.
    logo->raise();
    logo->repaint();
    PumpPaintEvents();

    WaitSplash(clock, started, SplashHoldMs);  // handles no window events
    logo->hide();
    logo.reset();
    // Started from another program (the design program's ドルセル起動), the
    // main window comes to the front once the splash is gone instead of
    // staying behind the window the user clicked in.
    main->raise();
    main->activateWindow();
    PumpPaintEvents();

    if (!PaintLaunchArg.isEmpty()) main->FilLOAD2(PaintLaunchArg);
    return main;
}

}  // namespace paint
