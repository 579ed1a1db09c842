// The drawing surface: a persistent raster image with a user coordinate
// system and exact, antialias-free pixel rules.
//
// Colours are held as the classic 32-bit colour value 0x00BBGGRR (red in the
// low byte), so that literals such as 0xCCCCCC, RGB(r, g, b) and QBColor(i)
// compare equal to what Point() reads back.
//
// Coordinate mapping (user -> pixel): px = floor((x - ScaleLeft) * W / ScaleWidth + 0.5),
// py = floor((y - ScaleTop) * H / ScaleHeight + 0.5), W x H being the image size
// in pixels. A negative ScaleHeight makes y grow upwards. Lengths such as a
// circle's radius are measured in horizontal units and drawn as true pixel
// circles.
//
// Lines are drawn with Bresenham's rule in whole pixels and include both end
// points. Styled lines (dash, dot, ...) use fixed pixel patterns whose phase
// continues when a line starts where the previous one ended. Styles apply to
// width-1 lines and box outlines only; wider lines, circles and arcs are
// always solid. Fill styles are solid or transparent. Every figure touches each
// of its pixels once, so drawing the same figure twice in not-xor or invert
// mode restores the image exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace platform {

using Color = int32_t;  // 0x00BBGGRR

// Passed as a colour argument: draw in the canvas's ForeColor.
inline constexpr Color UseForeColor = -1;

// The standard 16-colour palette (0 black ... 15 bright white). Raises
// run-time error 5 for an index outside 0..15.
Color QBColor(int index);
// A colour from its red, green and blue parts (each clamped to 0..255).
Color RGB(int red, int green, int blue);
// Conversions to and from Qt's 0xAARRGGBB.
uint32_t ToQRgb(Color c);
Color FromQRgb(uint32_t rgb);

namespace draw_mode {
inline constexpr int Invert = 6;      // destination inverted, pen ignored
inline constexpr int NotXorPen = 10;  // NOT (pen XOR destination)
inline constexpr int CopyPen = 13;    // pen colour
}  // namespace draw_mode

namespace draw_style {
inline constexpr int Solid = 0;
inline constexpr int Dash = 1;
inline constexpr int Dot = 2;
inline constexpr int DashDot = 3;
inline constexpr int DashDotDot = 4;
inline constexpr int Transparent = 5;  // nothing is drawn
}  // namespace draw_style

namespace fill_style {
inline constexpr int Solid = 0;
inline constexpr int Transparent = 1;
}  // namespace fill_style

// One recorded call, coordinates in user units as passed by the caller.
// op is one of "Line" (x1 y1 x2 y2), "LineTo" (x1 y1 x2 y2, the start being
// the current point), "Box" (x1 y1 x2 y2), "BoxF" (x1 y1 x2 y2),
// "PSet" (x y), "Circle" (x y r aspect), "Arc" (x y r start end aspect),
// "Print" (x y; text), "Cls" (), "FloodFill" (px py border; pixels),
// "CopyRect" (sx sy w h dx dy; pixels), "PaintPicture" (x y w h).
// color is the colour actually used (ForeColor resolved), or the fill colour
// for "FloodFill".
struct CanvasCall {
    QString op;
    std::vector<double> args;
    Color color = 0;
    int drawMode = draw_mode::CopyPen;
    int drawStyle = draw_style::Solid;
    int drawWidth = 1;
    QString text;
};

class Canvas {
public:
    explicit Canvas(int widthPx = 1, int heightPx = 1);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // --- surface -----------------------------------------------------------
    int WidthPx() const { return image_.width(); }
    int HeightPx() const { return image_.height(); }
    // New size in pixels (at least 1 x 1). The drawing keeps its top-left
    // part; new area is BackColor. The user scale keeps its four values.
    void Resize(int widthPx, int heightPx);
    const QImage& image() const;  // ends a run of texts first

    // --- user scale --------------------------------------------------------
    // Scale (x1, y1)-(x2, y2): top-left corner and bottom-right corner.
    void Scale(double x1, double y1, double x2, double y2);
    // Pixel scale: (0, 0)-(WidthPx, HeightPx). Put a user scale back with Scale
    // or the four setters.
    void ScalePixels();
    double ScaleLeft() const { return left_; }
    double ScaleTop() const { return top_; }
    double ScaleWidth() const { return width_; }
    double ScaleHeight() const { return height_; }
    void SetScaleLeft(double v);
    void SetScaleTop(double v);
    void SetScaleWidth(double v);   // 0 is refused (kept as before)
    void SetScaleHeight(double v);  // 0 is refused (kept as before)
    // Exact (unrounded) pixel position of a user coordinate and back.
    double ToPxX(double x) const { return (x - left_) * sx_; }
    double ToPxY(double y) const { return (y - top_) * sy_; }
    double FromPxX(double px) const { return left_ + px / sx_; }
    double FromPxY(double py) const { return top_ + py / sy_; }
    // The pixel a user coordinate falls on (the rounding rule above).
    int PixelX(double x) const;
    int PixelY(double y) const;

    // --- drawing state -----------------------------------------------------
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c) { foreColor_ = c; }
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c) { backColor_ = c; }  // takes effect at Cls
    Color FillColor() const { return fillColor_; }
    void SetFillColor(Color c) { fillColor_ = c; }
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int s) { fillStyle_ = s; }
    int DrawMode() const { return drawMode_; }
    void SetDrawMode(int m) { drawMode_ = m; }
    int DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int s);
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    double CurrentX() const { return curX_; }
    double CurrentY() const { return curY_; }
    void SetCurrentX(double x) { curX_ = x; }
    void SetCurrentY(double y) { curY_ = y; }

    QString FontName() const { return fontName_; }
    void SetFontName(const QString& name) { fontName_ = name; }
    double FontSize() const { return fontSize_; }  // points
    void SetFontSize(double pt) { fontSize_ = pt > 0 ? pt : fontSize_; }
    bool FontBold() const { return fontBold_; }
    void SetFontBold(bool b) { fontBold_ = b; }

    // --- figures (user units) -----------------------------------------------
    // Every figure leaves CurrentX/CurrentY at its last point (a circle or arc:
    // its centre; a box: its second corner).
    void Cls();  // whole image to BackColor; CurrentX/Y := 0
    void Line(double x1, double y1, double x2, double y2, Color c = UseForeColor);
    void LineTo(double x2, double y2, Color c = UseForeColor);  // from CurrentX/Y
    // Rectangle outline; with FillStyle solid its inside is FillColor first.
    void Box(double x1, double y1, double x2, double y2, Color c = UseForeColor);
    // Rectangle filled with c (outline included), in the current draw mode.
    void BoxF(double x1, double y1, double x2, double y2, Color c = UseForeColor);
    void PSet(double x, double y, Color c = UseForeColor);
    // Colour of the pixel under (x, y); -1 when it lies off the surface.
    Color Point(double x, double y) const;
    Color PointPx(int px, int py) const;
    // Sets one pixel to c as it is, in no draw mode and unrecorded: for a
    // figure that puts back pixels its own drawing changed. Nothing off the
    // surface.
    void PutPx(int px, int py, Color c);
    // Circle of radius r (horizontal units); with FillStyle solid its inside
    // is FillColor first. aspect = height / width of the
    // ellipse: below 1 r is the horizontal radius, above 1 the vertical one.
    void Circle(double x, double y, double r, Color c = UseForeColor, double aspect = 1.0);
    // Arc from start to end (radians, counter-clockwise as seen on the screen,
    // 0 pointing right). A negative angle draws the arc from its magnitude and
    // a radius from that end to the centre. start > end runs through 0.
    void Arc(double x, double y, double r, Color c, double start, double end,
             double aspect = 1.0);

    // --- text ----------------------------------------------------------------
    // Prints at CurrentX/CurrentY (the top-left of the text) in ForeColor with
    // a transparent background, without antialiasing; the draw mode does not
    // apply. The font name goes through the font mapping (fonts.h). With newLine CurrentX returns to ScaleLeft and
    // CurrentY moves down one line; otherwise CurrentX moves past the text.
    void Print(const QString& text, bool newLine = true);
    double TextWidth(const QString& text) const;   // user units
    double TextHeight(const QString& text) const;  // user units

    // --- pixels ----------------------------------------------------------------
    // Border flood fill with FillColor from pixel (px, py), 4-connected, up to
    // pixels of exactly the colour border. Nothing is filled (false) when
    // FillStyle is transparent, the seed is off the surface or the seed already
    // has the border colour. The draw mode does not apply.
    bool FloodFill(int px, int py, Color border);
    // Copies a w x h pixel rectangle of src (or of this canvas) to (dx, dy).
    void CopyRect(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
    // Draws an image stretched over the user-unit rectangle (x, y, w, h);
    // w or h below 0 means the image's own size in pixels.
    void PaintPicture(const QImage& picture, double x, double y, double w = -1, double h = -1);
    // Writes the image as a Windows bitmap, scaled to widthPx x heightPx
    // (nonpositive: the canvas's size). False when it could not be written.
    bool SaveBmp(const QString& path, int widthPx = 0, int heightPx = 0) const;

    // --- call recorder (tests) ---------------------------------------------------
    void startRecording();
    void stopRecording();
    bool recording() const { return recording_; }
    const std::vector<CanvasCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // Records the calls made on a canvas for the lifetime of the object.
    class Recorder {
    public:
        explicit Recorder(Canvas& canvas) : canvas_(canvas) {
            canvas_.clearCalls();
            canvas_.startRecording();
        }
        ~Recorder() { canvas_.stopRecording(); }
        const std::vector<CanvasCall>& calls() const { return canvas_.calls(); }
        void clear() { canvas_.clearCalls(); }

    private:
        Canvas& canvas_;
    };

    // Called after a change of the image (a view repaints itself). Once called,
    // the hook is not called again until ChangeShown() says the change was shown,
    // so a redraw of many figures asks its view for one update.
    void SetChangedHook(std::function<void()> hook) {
        changed_ = std::move(hook);
        changePending_ = false;
    }
    void ChangeShown() { changePending_ = false; }

private:
    void updateScaleFactors();
    void record(const char* op, std::vector<double> args, Color c, const QString& text = {});
    void notify() {
        if (changed_ && !changePending_) {
            changePending_ = true;
            changed_();
        }
    }
    struct TextCache;
    const TextCache& textCache() const;
    void endText() const;
    QImage& pixels();  // the image for drawing; ends a run of texts
    uint32_t pen(Color c) const;

    QImage image_;
    double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    double sx_ = 1, sy_ = 1;  // pixels per user unit (signed)
    Color foreColor_ = 0x000000;
    Color backColor_ = 0xFFFFFF;
    Color fillColor_ = 0x000000;
    int fillStyle_ = fill_style::Transparent;
    int drawMode_ = draw_mode::CopyPen;
    int drawStyle_ = draw_style::Solid;
    int drawWidth_ = 1;
    double curX_ = 0, curY_ = 0;
    QString fontName_ = QStringLiteral("ＭＳ ゴシック");
    double fontSize_ = 9;
    bool fontBold_ = false;

    // Pattern phase of styled lines: continues from the last end pixel.
    int stylePhase_ = 0;
    int lastEndPx_ = INT32_MIN, lastEndPy_ = INT32_MIN;

    bool recording_ = false;
    std::vector<CanvasCall> calls_;
    std::function<void()> changed_;
    bool changePending_ = false;
    mutable std::unique_ptr<TextCache> text_;  // font and metrics of the last text
    std::vector<uint64_t> fillSeen_;           // FloodFill's bitmap, all clear between fills
};

// A widget that shows a canvas at its own size and reports the mouse in user
// units. Resizing the widget resizes the canvas. Buttons: 1 left, 2 right,
// 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
class CanvasView : public QWidget {
    Q_OBJECT
public:
    explicit CanvasView(QWidget* parent = nullptr);
    ~CanvasView() override;
    // The canvas, sized to the widget's current size (also while the widget
    // is hidden and has not yet had a resize event).
    Canvas& canvas() {
        syncSize();
        return *canvas_;
    }
    const Canvas& canvas() const {
        syncSize();
        return *canvas_;
    }

signals:
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void syncSize() const;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace platform
