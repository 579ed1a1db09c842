#pragma once
// The canvas window: one open picture as three layer bitmaps of one size and
// depth (background, building, foreground) under the display's work surface.
//
// Public operations (the main window calls them on its active canvas):
//   InitTheForm               ready the window for a new or opened picture
//   DatBack / DatRest         one-level undo of the current layer
//   DspRst                    redisplay after a change of a layer, the
//                             selection or the layer visibility
//   GoSei                     flatten the three layers into LEAD5
//   ScrInit, ViewSnap, ViewNormal, ViewFit, CheckViewMenu   the view
//   SaveBackground / RestoreBackground   the work surface under the region
//   SetLayerVisible           show or hide a layer (the layer check boxes)
// None of them catches errors: an imaging failure (base::RunError) goes to
// the calling command.
//
// Coordinates: bitmaps are in pixels; display coordinates (mouse positions,
// placement frames) are twips of the display, 15 to a pixel, so distances
// given in twips keep their sizes on the screen.
#include "paint/canvas/colouring.h"
#include "platform/imaging/bitmap.h"

#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QScrollBar;

namespace paint {

class CanvasView;

// View settings shared by the three layers and the display.
struct CanvasViewSettings {
    int sizeMode = 0;      // 0 normal, 3 fit
    double zoom = 100.0;   // PaintZoomFactor, percent (in fit mode the fitted scale)
    double normalZoom = 100.0;  // the zoom of the normal mode, kept while the fit mode shows the whole picture
    int dstLeft = 0;       // display origin in pixels (0 or negative when scrolled)
    int dstTop = 0;
    int dstWidth = 0;      // the picture's size on the screen
    int dstHeight = 0;
};

class MqpSaku : public QWidget {
    Q_OBJECT

public:
    explicit MqpSaku(QWidget* parent = nullptr);
    ~MqpSaku() override;

    // ---- Window events --------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    // False while PaintBusy (nothing shown).
    bool Form_QueryUnload();
    // The closing: asks about unsaved changes when `ask`; false when the user
    // keeps the window. Frees every bitmap and puts the main window back in
    // its no-canvas state.
    bool Form_Unload(bool ask = true);

    // ---- Public operations ------------------------------------------------------
    // Title: caption; loadFilename empty for a new canvas. 0 when ready, 20000
    // when the file's picture information cannot be read (a box is shown).
    std::int16_t InitTheForm(const QString& title, const QString& loadFilename = {}, int pageNumber = 0);
    void DatBack();
    void DatRest();
    void DspRst();
    void GoSei();
    void ScrInit();
    void ViewSnap();
    void ViewNormal();
    void ViewFit();
    void CheckViewMenu();
    void SaveBackground();
    void RestoreBackground();
    void SetLayerVisible(int layer, bool visible);
    // Drops the selection: the floating picture released, the region freed,
    // the whole work surface white, "保護領域" cleared and disabled. No redraw.
    void CancelRegion();

    // ---- The selection's piece (selection.cpp) -------------------------------
    // Commits the work surface's non-white pixels into the current layer in
    // front of its drawing / behind it; erases the current layer inside the
    // region / all but pure black inside it. Each takes the undo copy first
    // and does nothing without a region.
    void FloCopy();
    void FloCopy2();
    void FloCut();
    void FloCutB();
    // The region's pixels to the system clipboard (the rest of the bounding
    // box white): with the region tool the current layer's, else the work
    // surface's piece. Nothing without a region.
    void CrCopy();
    // The clipboard's picture as a new piece at the picture point shown at the
    // view's top-left corner, floating for placement with 部品呼出 (PlaceState
    // 2). False when the clipboard holds no picture (nothing changes).
    bool CrRest();
    // 範囲の作業面クリア: the work surface white inside the region; the region,
    // the layers and the tool stay; no redraw.
    void ClearWorkRegion();

    // ---- Transforms of the selection's piece (region_transform.cpp) ------------
    // Each lifts the piece (with the region tool, the current layer under the
    // region unless a piece already lies on the work surface; otherwise the
    // work surface's piece), transforms it with its shape, and lays it on the
    // work surface in a new region of the transformed shape, the outline
    // shown. The layers do not change and no undo copy is taken. Nothing
    // happens without a region. Angles in hundredths of a degree, clockwise.
    void ShearRegion(std::int16_t angle, bool bHorizontal);
    void RotateRegion(std::int32_t angle, bool bResizeRegion);
    void FlipRegion();
    void ReverseRegion();
    // The piece scaled to the new size (flag 1 resamples), its top-left corner
    // kept, or in placement (PlaceState 2) put at the placement frame's
    // top-left corner. Does not redraw: the caller does.
    void ResizeRegion(std::int16_t nNewWidth, std::int16_t nNewHeight, std::int16_t nResizeFlag);
    // The whole picture to a new size: the three layers, their undo copies
    // and the work surface, all or nothing (20001 when the memory cannot be
    // had, and nothing changes). The region is dropped. No redraw.
    void ResizePicture(int width, int height, int flag);

    // ---- The hatching tool (tool_pending.cpp) ------------------------------------
    // HachInt opens the pending frame (PlaceState 1): the region's box as
    // shown, else (30, 30)-(2000, 2000) twips; HachDsp draws the frame and
    // the pattern's preview on the invert overlay (twice restores the
    // screen); HachIn lays outline and pattern into the work surface,
    // clipped to the frame and to a region already there, and leaves the
    // frame's region set for the paste. Settings come from the palette.
    void HachInt();
    void HachDsp();
    void HachIn();

    // ---- The parts tool (tool_pending.cpp) ---------------------------------------
    // BuhinFl asks for a part picture and lays its first page on the work
    // surface at the picture point shown at the view's top left, in a
    // rectangular region, pending (PlaceState 2) with its frame drawn. No
    // choice returns to 範囲選択; an unreadable file shows "ｴﾗｰ: ﾌｧｲﾙの読み込み"
    // and does the same. BuhinDsp draws the frame and its eight handles on
    // the invert overlay (a second call erases them).
    void BuhinFl();
    // The placing of BuhinFl once a file is chosen; false (and nothing
    // pending) when it cannot be read.
    bool PlacePart(const QString& file);
    void BuhinDsp();

    // ---- The text tool (tool_pending.cpp) ----------------------------------------
    // TextIn asks for the text (LastText offered), draws it and lays its glyphs
    // on the work surface at the picture point shown at the view's top left,
    // in a rectangular region with its outline shown. Cancel, an empty text
    // or one drawn only in white place nothing and return to 範囲選択.
    void TextIn();
    QString LastText;

    // ---- Colouring (colouring.cpp) -----------------------------------------------
    // ShapDsp takes the main window's colouring settings and runs PapDsp: the
    // current layer inside the region filled (undo copy first; ColorBehind 1
    // keeps the layer's non-white pixels on top and is cleared), the view
    // back in normal size at its zoom and place, redrawn. The work surface
    // and the region are left as they were. Nothing without a region.
    void ShapDsp(const ColouringSettings& settings);
    void PapDsp();

    // ---- The floating picture (region_tool.cpp) --------------------------------
    // A lifted piece: the bitmap of the region's bounding box with the
    // region's shape as its own region, shown at FloatRect while FloatShown.
    // MakeFloat lifts the work surface's pixels inside the region (nothing
    // without a region) and places FloatRect over the region through the view.
    void MakeFloat();
    // The drop (left button up while FloatDrag): the picture pushed back into
    // the display rectangle, the region moved under it, the work surface's
    // pixels there kept in the save buffer Lead2, the piece laid on the work
    // surface, the floating picture released, the outline shown.
    void DropFloat();
    // The region of the work surface from a mask (combine mode as Bitmap).
    void SetRegionMask(const std::vector<std::uint8_t>& mask, int mode);
    platform::imaging::Bitmap Float;
    bool FloatShown = false;
    // True while the piece also lies on the work surface under the region
    // (after a drop or a paste): the next lift or drop takes it off there.
    bool FloatOnWork = false;
    // The region's outline on the screen: 0 hidden, 2 shown.
    int RgnFrameType = 0;
    // The display's own marking: 0 none, 1 rectangle, 2 ellipse, 4 freehand.
    int MarkingMode = 0;
    // The polygon being built: its vertices in bitmap pixels (each one pixel
    // right of and below its click), at most 255 from the mouse.
    std::int16_t PolygonSize = 0;
    std::vector<QPointF> Polygon;
    // Leaving the region tool (by its button, a box that implies another tool
    // or a paste) drops an unfinished polygon: its vertices, and the edges and
    // rubber band it left on the screen. A finished region stays.
    void DropOpenPolygon();
    bool LayerVisible(int layer) const { return layerVisible_[size_t(layer)]; }

    // Scroll bar changes.
    void HScroll1_Change();
    void VScroll1_Change();

    // ---- Imaging controls -------------------------------------------------------
    std::array<platform::imaging::Bitmap, 3> LeadS;  // background, building, foreground
    platform::imaging::Bitmap Lead1;                 // work surface (display)
    std::array<platform::imaging::Bitmap, 3> LeadB;  // undo copies
    platform::imaging::Bitmap LEAD5;                 // composite
    platform::imaging::Bitmap Lead2, Lead3, Lead4;   // work bitmaps
    // The pointer of the display: 0 default, 11 hourglass (the mouse handlers
    // ignore events while it is 11).
    int Lead1MousePointer = 0;
    CanvasViewSettings View;

    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QWidget* Picture1 = nullptr;  // right strip holding VScroll1
    QWidget* Picture2 = nullptr;  // bottom strip holding HScroll1
    CanvasView* Display = nullptr;

    // ---- Form variables ---------------------------------------------------------
    QString FileName;
    std::int16_t ViewFactor = 1;
    std::int16_t DrawObject = 0;
    std::int16_t ZoomPercent = 100;
    bool FloatDrag = false;
    float DragX = 0, DragY = 0, BandX0 = 0, BandY0 = 0, BandX1 = 0, BandY1 = 0;

    // The screen picture as last composed by DspRst (the picture's size).
    const QImage& ScreenImage() const { return screen_; }
    // What the window shows at a point of its client area (pixels), for the
    // view: the composed screen through the view settings, else the back colour.
    QRgb ShownPixel(const QPoint& client) const;

    // ---- Mouse on the display -------------------------------------------------
    // The three events of the display: button 1 left, 2 right, 4 middle (for a
    // move the sum of the buttons held, 0 none); shift the sum of 1 Shift,
    // 2 Ctrl, 4 Alt; x, y in twips of the display. The frame (mouse_frame.cpp)
    // drops every event under the hourglass and routes the rest by button and
    // PaintTool to the branch of the tool, each in a file of its own.
    void Lead1_MouseDown(int button, int shift, float x, float y);
    void Lead1_MouseMove(int button, int shift, float x, float y);
    void Lead1_MouseUp(int button, int shift, float x, float y);
    // The pointer the display shows over the picture: 0 default, 2 cross-hair,
    // 5 four-way move.
    int Lead1Cursor = 0;
    // The floating picture's display rectangle, twips (moved by the drag).
    QRectF FloatRect;

    // Screen-only figures (rubber bands, frames): drawn in invert mode on an
    // overlay of the display, so the same figure drawn twice leaves the screen
    // as it was. DspRst clears the overlay. Points in twips of the display;
    // penWidth in display pixels (0 the thinnest). A figure of no extent on
    // the screen draws nothing.
    void InvertFigure(int kind, QPointF a, QPointF b, int penWidth);
    const QImage& Overlay() const { return overlay_; }
    // Shows the layers again after a stroke went into a bitmap (no pointer
    // change, the overlay kept).
    void RefreshScreen();
    // The bitmap pixel under a display point (twips), floored.
    QPoint TwipsToPixel(float x, float y) const;
    // The bitmap the strokes go to: the work surface while it holds a region,
    // else the current layer.
    platform::imaging::Bitmap& StrokeTarget();

    // Client area in pixels (the window's inner size).
    QSize ClientSize() const { return size(); }

    // Bitmap pixel <-> display twips through the view.
    QPointF BitmapToDisplayTwips(const QPointF& bitmap) const;
    QPointF DisplayTwipsToBitmap(const QPointF& twips) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // ---- Tool branches (one file each) ----------------------------------------
    // 装飾線 (tool_line.cpp)
    void LineDown(float x, float y);
    void LineMove(int button, float x, float y);
    void LineUp(int button, float x, float y);
    // 消しゴム and 範囲拡大 (tool_eraser_zoom.cpp)
    void EraserDown(float x, float y);
    void EraserMove(int button, float x, float y);
    void EraserUp(int button, float x, float y);
    void ZoomDown(float x, float y);
    void ZoomMove(int button, float x, float y);
    void ZoomUp(int button, float x, float y);
    // 色吸取 (tool_pick.cpp)
    void PickDown(float x, float y);
    // 範囲選択, ハッチング, 部品呼出, 文字入力: the branches their own work
    // fills in (tool_pending.cpp).
    void RegionDown(int shift, float x, float y);
    void RegionUp(int button, int shift, float x, float y);
    void RegionPointer(int shift, float x, float y);
    void MarkMove(int button, float x, float y);
    void LiftRegion(float x, float y);
    void PolygonVertex(float x, float y);
    void AutoSelect(float x, float y);
    void ClosePolygon(int mode);
    // FloatRect for the floating picture with its top-left at a bitmap pixel.
    void placeFloatRect(QPoint at);
    // A picture (pasted or a part) becomes the piece Lead4, its region on the
    // work picture at the pixel under the view's top-left corner; returns that pixel.
    QPoint regionAtViewCorner(const QImage& picture);
    void PolygonRight(float x, float y);
    void HatchDown(float x, float y);
    void HatchMove(int button, float x, float y);
    void HatchPointer(float x, float y);
    void PartDown(float x, float y);
    void PartMove(int button, float x, float y);
    void PartUp(int button, float x, float y);
    void PartPointer(float x, float y);
    void PartFrameFromRegion();
    void TextDown(int shift, float x, float y);
    void TextPointer(int shift, float x, float y);
    // The floating picture's drag (the frame's own step).
    void FloatMove(int button, float x, float y);
    // Copies the current layer under the region onto the work surface / the
    // work surface under the region into the current layer (then whitens it).
    void LayerToWork();
    void WorkToLayer();
    void setCursorShape(int shape);
    // The common steps of the region transforms: `transform` works on Lead3.
    void transformRegion(const std::function<void(platform::imaging::Bitmap&)>& transform, bool resize);
    QImage overlay_;
    ColouringSettings colouring_;
    QPointF markStart_, markLast_;   // marking: press and last point (twips)
    std::vector<QPointF> markPath_;  // freehand path (twips)

    void placeScrollBars();
    void applyZoom();  // display size from the zoom in normal mode
    std::array<bool, 3> layerVisible_{true, true, true};
    QImage screen_;
    bool inScrollInit_ = false;
};

// The display widget: paints the composed screen at the view's origin and scale.
class CanvasView : public QWidget {
    Q_OBJECT
public:
    explicit CanvasView(MqpSaku* canvas);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    MqpSaku* canvas_;
};

}  // namespace paint
