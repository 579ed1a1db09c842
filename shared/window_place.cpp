/*
 * Carries a main window's state, position and size from one run to the next through a small text
 * file of twips. Loading parses the lines in a fixed order into optional values, so a short or
 * broken file leaves the later ones unset, and applying puts defaults in their place. Saving
 * converts pixels back to twips and takes the frame's corner with the inner size, the same pair
 * that applying hands to move and resize. A separate helper holds the frame to a minimum size.
 */
#include "shared/window_place.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text_file.h"
#include "shared/file_names.h"
#include "platform/twips.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cerrno>

namespace shared {

namespace {

constexpr int TypeMismatch = 13;

// One value of the file as a 16-bit number (blanks around it are allowed).
int16_t ParseValue(const QString& text) {
    const QString t = text.trimmed();
    // A blank line counts as 0: as state it means normal, as height or width it is then dropped by
    // the reader.
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) base::Raise(TypeMismatch, t);
    return base::CInt(v);
}

}  // namespace

QString WindowPlacePath(const char* fileName) { return base::ProgramFolder() + QString::fromLatin1(fileName); }

void ReadWindowPlaceFile(const char* fileName, WindowPlace& place) {
    const QString path = WindowPlacePath(fileName);
    if (!QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) base::Raise(base::FileErrorFromErrno(errno, path), path);
        f.close();
    }
    base::TextReader in(path);
    QString text;
    for (int line = 1; line <= 5 && in.tryInputText(text); ++line) {
        const int16_t v = ParseValue(text);
        switch (line) {
        case 1:
            // A state such as 5 is passed over without an error, and the lines after it are still
            // read.
            if (v >= 0 && v <= 2) place.state = v;
            break;
        case 2: place.top = v; break;
        case 3: place.left = v; break;
        case 4:
            if (v > 0) place.height = v;
            break;
        case 5:
            if (v > 0) place.width = v;
            break;
        }
    }
}

void WriteWindowPlaceFile(const char* fileName, int state, int top, int left, int height, int width) {
    base::TextWriter out;
    // Kept within the 16-bit range the reader accepts (a frame wider than
    // 32767 twips would otherwise be refused at the next start).
    for (int v : {state, top, left, height, width})
        out.writeLine({base::TextValue(std::clamp(v, -32768, 32767))});
    out.commit(WindowPlacePath(fileName));
}

WindowPlace LoadWindowPlace(const char* fileName) {
    WindowPlace place;
    base::Trap trap;
    trap.step([&] {
        // The values are filled in by reference, so those read before an error survive it; the
        // reset makes the step start with none set.
        place = WindowPlace{};
        ReadWindowPlaceFile(fileName, place);
    });
    return place;
}

void ApplyWindowPlace(QWidget& window, const WindowPlace& place, int designWidth, int designHeight,
                      std::optional<QPoint> defaultTopLeft) {
    const int state = place.state.value_or(0);
    if (state == 0) {
        // Both sizes are needed: with a height but no width the stored corner is ignored too. A
        // missing top or left alone counts as 0.
        if (place.height && place.width) {
            window.move(platform::Px(place.left.value_or(0)), platform::Px(place.top.value_or(0)));
            window.resize(platform::Px(*place.width), platform::Px(*place.height));
        } else {
            if (defaultTopLeft) window.move(platform::Px(defaultTopLeft->x()), platform::Px(defaultTopLeft->y()));
            window.resize(platform::Px(designWidth), platform::Px(designHeight));
        }
        window.setWindowState(Qt::WindowNoState);
    } else if (state == 1) {
        // The size is set before minimizing so that the window has the designed size when it is
        // restored.
        window.resize(platform::Px(designWidth), platform::Px(designHeight));
        window.setWindowState(Qt::WindowMinimized);
    } else {
        window.setWindowState(Qt::WindowMaximized);
    }
}

void SaveWindowPlace(const char* fileName, const QWidget& window) {
    const Qt::WindowStates s = window.windowState();
    // Qt can report both flags at once; minimized is tested first and wins.
    const int state = (s & Qt::WindowMinimized) ? 1 : (s & Qt::WindowMaximized) ? 2 : 0;
    const QRect g = window.geometry();
    const QRect f = window.frameGeometry();
    try {
        WriteWindowPlaceFile(fileName, state, platform::Tw(f.top()), platform::Tw(f.left()), platform::Tw(g.height()),
                             platform::Tw(g.width()));
    } catch (const base::RunError&) {
    }
}

void KeepMinimumFrame(QWidget& window, int minWidth, int minHeight) {
    // The limits are for the frame, but resize takes the inner size, so the borders come off: a
    // 600 pixel minimum with 16 pixels of border leaves 584.
    const int minW = platform::Px(minWidth) - (window.frameGeometry().width() - window.width());
    const int minH = platform::Px(minHeight) - (window.frameGeometry().height() - window.height());
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    if (window.width() >= minW && window.height() >= minH) return;
    QWidget* w = &window;
    // The sizes are compared again when the timer fires, so a side that has grown meanwhile is not
    // shrunk. With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, w, [w, minW, minH] { w->resize(std::max(w->width(), minW), std::max(w->height(), minH)); });
}

}  // namespace shared
