#pragma once
// What the three drawing readers (DXF, JW-CAD DOS, JW-CAD for Windows) share:
// the work bitmap's size, the JW-CAD paper table, the angle rule, and the
// drawer that applies the surface conventions (scale, black pen, line with
// its end point, circle, ellipse and arc, the count and the stop flag).
//
// The readers take outside files: every offset and count is checked against
// the file before it is read, and a value that is not a finite number within
// the single-precision range is a failure, never drawn.
#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <cstdint>

namespace platform {
class Canvas;
}

namespace paint {

// ---- Window rules ---------------------------------------------------------------

// The work bitmap for a building layer of `layer` pixels: the smallest
// landscape rectangle of the proportion 1.414 : 1 that covers it, computed in
// single precision and rounded to whole pixels (a half to the even one).
QSize ImportWorkSize(const QSize& layer);
// The point of the work bitmap that lands on the layer's corner: half of the
// difference, rounded a half to the even one.
QPoint ImportSourceOffset(const QSize& work, const QSize& layer);

// The JW-CAD paper for a code (millimetres); any value other than exactly
// 0 .. 4, or no value, gives 297 x 210.
struct JwPaper {
    float width = 297;
    float height = 210;
};
JwPaper JwPaperSize(double code, bool present = true);

// The angle rule: degrees become a whole number (a half to the even one),
// reduced into 0 .. 359. False when the value is not finite or too large.
bool WholeDegrees(double degrees, int& out);
// Whole degrees into radians as the drawings expect them (3.14159).
double AngleRadians(int degrees);

// The kind a chosen JW-CAD file goes to: true for the DOS reader (".jwc" in
// any capitalisation), false for the Windows reader.
bool IsJwcFile(const QString& path);

// ---- Readers ---------------------------------------------------------------------

enum class ReadOutcome {
    Completed,  // the file was read to its end
    Cancelled,  // the user stopped the read (ImportCancel)
    Failed,     // the file could not be read to its end; what was drawn stays
    Nothing,    // the file was read but holds nothing to draw; nothing was drawn
};

// What a reader draws on and reports to: the import window, or a test.
class ImportTarget {
public:
    virtual ~ImportTarget() = default;
    virtual platform::Canvas& Surface() = 0;
    virtual void ShowPath(const QString& path) = 0;
    // Takes the count of drawn elements, shows it (a window may show it and
    // the picture only now and then) and lets pending events run once.
    virtual void ShowCount(std::int32_t count) = 0;
    // The reader is done: the last count and the picture as they stand are shown.
    virtual void ShowEnd() {}
    // True once the user has asked to stop.
    virtual bool CancelRequested() = 0;
};

// Thrown inside a reader on a failure; the reader's entry catches it.
struct ImportFailure {};

// The surface conventions every reader follows.
class ImportDrawer {
public:
    explicit ImportDrawer(ImportTarget& target);
    // Maps the drawing rectangle onto the whole surface: x-left / x-right the
    // smaller / larger x, the larger y at the top. Throws ImportFailure for a
    // zero width or height or a value that is not a finite float.
    // With OneScale the rectangle is widened about its centre to the
    // surface's shape (where that moves an edge by a pixel or more), so
    // that x and y take one scale and circles stay round on their lines.
    enum Fit { Stretch, OneScale };
    void SetScale(double xa, double ya, double xb, double yb, Fit fit = Stretch);
    // A line with its end point painted as well.
    void Line(double x1, double y1, double x2, double y2);
    // A whole circle or ellipse (aspect: vertical over horizontal semi-axis).
    void Ellipse(double cx, double cy, double r, double aspect = 1.0);
    // An arc counter-clockwise from `startDeg` to `endDeg` (degrees, any
    // value): each end goes through the angle rule; equal ends draw the whole
    // figure. Never draws a radius.
    void Arc(double cx, double cy, double r, double startDeg, double endDeg, double aspect = 1.0);
    // After a drawn element: the count grows and is shown (events run).
    void Step();
    bool Cancelled() { return target_.CancelRequested(); }
    std::int32_t Count() const { return count_; }

    // Throws ImportFailure unless v is a finite value within the float range.
    static double Checked(double v);

private:
    void pen();
    ImportTarget& target_;
    platform::Canvas& surface_;
    std::int32_t count_ = 0;
};

// The readers: each reads its file and draws on the target; none raises.
ReadOutcome ReadDxf(const QString& path, ImportTarget& target);
ReadOutcome ReadJwc(const QString& path, ImportTarget& target);
ReadOutcome ReadJww(const QString& path, ImportTarget& target);

// The longest DXF line kept; the rest of a longer line is passed over.
inline constexpr int DxfLineLimit = 2048;

}  // namespace paint
