#include "launcher/launch_start.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "launcher/errdspu.h"
#include "launcher/form_logo.h"
#include "launcher/form_prw.h"
#include "launcher/kigo_recover.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "platform/single_instance.h"
#include "shared/env_settings.h"
#include "shared/file_names.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QWindow>
#include <QtCore/QThread>
#include <memory>

namespace launcher {

bool SettingsUnset() { return base::FileLength(shared::EnvSettingsPath()) == 0; }

bool StartDesignProgram() {
    const QString program = platform::SuiteProgram(QStringLiteral("TlvWinSX.EXE"));
    if (program.isEmpty()) return false;
    return platform::StartProgram(program);
}

int LaunchStart() {
    platform::SingleInstance instance(QString::fromUtf8(names::LauncherProgram));
    if (instance.alreadyRunning()) return 0;

    // The hold is measured on a monotonic clock, so midnight or a clock change
    // does not stretch it.
    QElapsedTimer started;
    started.start();

    std::unique_ptr<FormLogo> logo;
    auto closeLogo = [&] {
        if (!logo) return;
        logo->hide();
        logo.reset();
    };

    base::Trap trap(ErrDspUReporter());
    trap.step([&] {
        logo = std::make_unique<FormLogo>();
        logo->Form_Load();
        logo->show();
        // The hold below handles no events: let the window be mapped and
        // painted first (bounded, in case the display never exposes it).
        QElapsedTimer mapping;
        mapping.start();
        while (logo->windowHandle() && !logo->windowHandle()->isExposed() && mapping.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        logo->repaint();
        QCoreApplication::processEvents();
    });
    trap.step([&] {
        if (base::ProgramFolder().isEmpty()) base::Raise(base::err::PathNotFound);
    });
    if (trap.left()) {
        closeLogo();
        return 0;
    }

    KigoRecover();

    // The wait handles no window events.
    const qint64 remaining = SplashHoldMs - started.elapsed();
    if (remaining > 0) QThread::msleep(static_cast<unsigned long>(remaining));

    if (SettingsUnset()) {
        // First run: the settings are entered before the design program starts.
        closeLogo();
        FormPRW dialog;
        platform::ShowModal(dialog);
        return 0;
    }

    // A missing or failed start is passed over without a message.
    StartDesignProgram();
    QCoreApplication::processEvents();
    closeLogo();
    return 0;
}

}  // namespace launcher
