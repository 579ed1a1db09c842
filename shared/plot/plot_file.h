#pragma once
// The plotter command file of every paper run ("PLOTOUT.GL"): HP-GL or GP-GL
// commands, one statement a line, Shift_JIS, CR LF.
//
// A line is the concatenation of its items: texts as they are, numbers in the
// print form of base (a blank or minus before, a blank after, no 0 before a
// point), and zone items that pad the line with blanks to the start of the
// next 14-column print zone. The design program's standard and detail runs
// and the structural program's runs all write through this one writer; what
// differs between them is the command set (PlotSettings).
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

class QFile;

namespace shared::dxf {
class DxfSink;
}

namespace shared::plot {

// End-of-text, the terminator of labels and of GP-GL move, draw and arc lines.
inline constexpr char16_t Etx = u'\x03';
inline const QString EtxText = QString(QChar(Etx));

// What a run plots with.
struct PlotSettings {
    int16_t paper = 1;        // 1 A1, 2 A2, 3 A3, 4 A4
    int16_t commandSet = 2;   // 2 HP-GL (also for the printer), 1 GP-GL (any value but 2)
    int16_t origin = 2;       // 2 lower-left corner, 1 sheet centre (HP-GL only)
    int16_t stepFactor = 1;   // 1 for a 0.1 mm plotter step, 4 for 0.025 mm (GP-GL only)
    bool hpgl() const { return commandSet == 2; }
};

// The plot area of a paper in user units of 0.1 mm (A4: 2680 x 1870).
struct PlotArea {
    int width = 0, height = 0;
};
PlotArea PlotAreaOf(int paper);

// The plotter reaches only its plot area, which on a layout's sheet preview
// (130, 60)-(550, 355), y down, begins at the paper's margins from the
// sheet's lower-left corner (A3: 10 and 5 units, else 6 and 6). A frame of
// w x h preview units placed with its top-left at (x, y) that would pass an
// edge of the area, or come nearer than `margin` mm on paper (what the
// drawing's texts and faces stand past its frame), is moved in where it
// fits; a frame larger than the area stays where it was put on that axis.
// `factor` is the paper's preview units per millimetre.
//
// The frames placed before it (`others`, top-left corner and size) are kept
// clear of: a frame that must be moved in goes to the place nearest to where
// it was put, inside the area, where it covers none of the frames it did not
// cover there, nor comes nearer to them than the margin or than it was put
// (the user may lay one frame over another; the move does not).
// When there is no such place it is moved in all the same and `covers` says
// so, for the caller to tell the user.
//
// `area`, when given, is the area to keep the frame in instead of the
// paper's plot area, from the same lower-left corner (a DXF sheet's
// drawing area where it is smaller).
struct SheetBox {
    double x = 0, y = 0, w = 0, h = 0;
};
struct FrameInArea {
    int16_t x = 0, y = 0;
    bool inside = false;  // the frame lies inside the plot area
    bool covers = false;  // moved in over a frame it did not cover where it was put
};
FrameInArea KeepFrameInPlotArea(int16_t x, int16_t y, double w, double h, int paper, double factor,
                                double margin, const std::vector<SheetBox>& others = {}, PlotArea area = {});
// What the layout windows say when a frame moved into the plot area covers
// another frame, and the title of the box.
QString FrameCoversText();
QString FrameCoversTitle();

// One item of a line.
struct Zone {};  // to the start of the next 14-column print zone
using PlotItem = std::variant<QString, const char*, int, float, double, Zone>;

// The text of one line (without its CR LF) made of the items.
QString LineText(const std::vector<PlotItem>& items);

class PlotFile {
public:
    explicit PlotFile(const PlotSettings& settings = {});
    ~PlotFile();
    PlotFile(const PlotFile&) = delete;
    PlotFile& operator=(const PlotFile&) = delete;

    const PlotSettings& settings() const { return settings_; }
    void setSettings(const PlotSettings& s) { settings_ = s; }

    // Creates the file anew (an earlier content is replaced). RunError on failure.
    void Open(const QString& path);
    bool IsOpen() const;
    // Closes the file when it is open. RunError when the last bytes could not be written.
    void Close();

    // Writes one line of items, then CR LF. Lines are gathered in a buffer
    // that goes to the file when it fills and at Close (or when the writer
    // goes away), so after a failure the file holds the lines written so far.
    void Line(const std::vector<PlotItem>& items);
    // Writes a fixed text and CR LF.
    void Text(const QString& text);

    // ---- The frame of the file ----
    // The header by paper, command set and origin (HP-GL: DF, IP, SC, PA and
    // SP1; GP-GL: "J1" and ETX). The design's A4 window and scaling lines end
    // without ";"; `closedA4` ends them with it as every other paper's
    // (the structural runs).
    void Header(bool closedA4 = false);
    // End of plot: "PU0,0;SP0;PG;" or "H".
    void GlPlotEnd();

    // ---- One-command procedures ----
    void GlLtCode(int code);   // line type by code 0..8 (anything else writes nothing)
    void GlPenUp();
    void GlLtChain();
    void GlLtDot();
    void GlLtScale(int16_t n);
    void GlDir0();
    void GlDir90();
    void GlDir180();
    void GlLtSolid();
    void GlLtDot25();
    void GlLtDash();
    void GlPenSel();
    void GlLtChain5();
    void GlDirReset();

    // ---- Pen primitives ----
    // Pen parameters P1..P6 (index 0 unused) and the plotted segment, in plot
    // units of 0.1 mm; a caller fills them, then calls a primitive, which
    // leaves them unchanged.
    std::array<int16_t, 7> P{};
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // Move with the pen up to (P1, P2).
    void GlPenMove();
    // One stroke with the pen down from (P1, P2) to (P3, P4).
    void GlPenLine();
    // The segment entries: move to (X1, Y1); stroke (X1, Y1)-(X2, Y2).
    void GlSegMove();
    void GlSegLine();
    // Conveniences that fill the pen parameters first.
    void GlPenMove(int x, int y);
    void GlPenLine(int x1, int y1, int x2, int y2);

    // One circle or arc about (P1, P2) with the radii P3, P4, from the angle
    // P5 to P6 (tenths of a degree, P6 not below P5); the pen already stands
    // at the centre. GP-GL: one "W" line; HP-GL: a pen-up move to the start
    // point and "PD;AA" with the sweep in whole degrees (P6 is left holding
    // the sweep, as the HP-GL form computes it in place).
    void GlArc();
    // The arc feed: fills P1..P6 and calls GlArc.
    void GlArcFeed(int cx, int cy, int r1, int r2, int a1, int a2);

    // ---- Run writers (labels, sizes, directions, moves) ----
    // GP-GL line pitch ("B" n, command set 1 only); nothing outside 0..16383.
    void GlLtPitch(int n);
    // Character sizes: small .16 / sz (GP-GL 23 / sz x g), large .24 / sz (35 / sz x g).
    void GlCharSizeS(double sz);
    void GlCharSizeL(double sz);
    // Any character size: "SI" cm / sz twice and "ES0;" (GP-GL "S" and "Q"
    // gpBase / sz x step).
    void GlCharSize(double cm, double gpBase, double sz);
    // Character direction from an angle in radians, or in tenths of a degree
    // (nothing for -32768).
    void GlDirRad(double a);
    void GlDirTenth(int16_t t);
    // A label: a number in the number form, or a text as it stands.
    void GlLabel(long long value);
    void GlLabel(const QString& text);
    // Pen-up move to a point (GlPenMove) and pen-down draw to a point.
    void GlMoveTo(int x, int y);
    void GlDrawTo(int x, int y);

private:
    // A GP-GL coordinate: the value times the step factor, checked as 16 bits.
    int16_t gp(int16_t v) const;
    void writeRaw(const QString& text);

    // A line is put together in the buffer item by item: begin() marks its
    // start, put() adds an item's bytes, end() adds CR LF (and hands the
    // buffer to the file when it is full). A failure in between drops the
    // part of the line already put.
    qsizetype begin();
    void put(const char* ascii, qsizetype size);
    template <std::size_t N>
    void put(const char (&ascii)[N]) {
        put(ascii, qsizetype(N - 1));
    }
    void put(int value);
    void put(double value);
    void end(qsizetype start);
    // One line of literal texts and numbers.
    template <class... T>
    void line(const T&... items);
    // The items of one line into the buffer (the form of LineText, in
    // Shift_JIS bytes).
    void putItems(const std::vector<PlotItem>& items);

    PlotSettings settings_;
    // Writes the buffer to the file; RunError when it cannot be written.
    void flushBuffer();
    std::unique_ptr<QFile> file_;
    QString path_;
    std::unique_ptr<dxf::DxfSink> buffer_;
};

}  // namespace shared::plot
