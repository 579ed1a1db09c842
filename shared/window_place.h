#pragma once
// A main window's placement file in the program folder ("TLMA.siz" of the
// design program, "TLKZ.siz" of the structural program): five
// decimal values, one a line: window state (0 normal, 1 minimized,
// 2 maximized), top, left, height and width in twips.
#include <QtCore/QPoint>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace shared {

struct WindowPlace {
    std::optional<int16_t> state;   // kept only when 0..2
    std::optional<int16_t> top;     // kept as read
    std::optional<int16_t> left;    // kept as read
    std::optional<int16_t> height;  // kept only when above 0
    std::optional<int16_t> width;   // kept only when above 0
};

// The placement file `fileName` in the program folder.
QString WindowPlacePath(const char* fileName);

// Creates the file empty when it is missing, then reads up to five values
// into `place`. A value that is not a number raises error 13 and one outside
// the 16-bit range error 6; the values before it are already in `place`.
void ReadWindowPlaceFile(const char* fileName, WindowPlace& place);

// Replaces the file with the five values.
void WriteWindowPlaceFile(const char* fileName, int state, int top, int left, int height, int width);

// Reads the placement file under a trap: a bad value is reported and the
// values before it count.
WindowPlace LoadWindowPlace(const char* fileName);

// Puts a main window where the file says: state 0 at the stored place and
// size (without a stored size at the designed size, at `defaultTopLeft` when
// one is given), 1 minimized at the designed size, 2 maximized. Sizes in
// twips.
void ApplyWindowPlace(QWidget& window, const WindowPlace& place, int designWidth, int designHeight,
                      std::optional<QPoint> defaultTopLeft = std::nullopt);

// Writes the window's state, frame corner and inner size; an error while
// exiting is never reported.
void SaveWindowPlace(const char* fileName, const QWidget& window);

// Keeps a normal (neither maximized nor full-screen) main window's frame at
// least `minWidth` x `minHeight` twips, snapped back once the window system
// has finished the resize.
void KeepMinimumFrame(QWidget& window, int minWidth, int minHeight);

}  // namespace shared
