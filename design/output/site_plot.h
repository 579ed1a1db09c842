#pragma once
// The site plan on paper (slot 17, "敷地図"): the boundary with a small circle
// at every vertex, the diagonals, the length figures, the north arrow and the
// title block with the scale and the site area.
#include "design/output/face_plot.h"

#include <QtCore/QString>

#include <optional>

namespace design {

// The site plan as the sheet reads it: the header words and the elements of
// each kind in file order.
struct SitePlotData {
    std::array<int16_t, 17> header{};  // words 1..16 (index 0 unused)
    std::vector<PlotElement> vertices, north, edges, diagonals;
};
// Reads ".M8" at `path`; nullopt for a file of fewer than two records (left as
// it is). An element counts in its kind only when its kind is not below the
// largest kind met before it, as the saver writes them in ascending order.
std::optional<SitePlotData> SiteFileRead(const QString& path);

// Plots the site plan at `path` into slot 17.
void SikiPlot(shared::plot::PlotFile& out, const QString& path);
// Plots read site data with a slot transform.
void SikiPlotData(shared::plot::PlotFile& out, const SitePlotData& site, const SlotTransform& t);

// The direction in radians (0..2 pi, pi = 3.14159) of a vector in plot units;
// |dx| <= 10 counts as vertical.
double SheetDirAngle(int dx, int dy);
// The crossing of the ray from a through b with the circle (c, r) other than
// the start point; nullopt when the ray misses the circle.
struct PointF {
    double x = 0, y = 0;
};
std::optional<PointF> RayCircleFar(PointF a, PointF b, PointF c, double r);

// One length figure: direction, midpoint in canvas units, value in mm.
void SikiDimText(shared::plot::PlotFile& out, const SlotTransform& t, double theta, double mx, double my,
                 long long value);
// The title block.
void SikiTitle(shared::plot::PlotFile& out, const SlotTransform& t, const SitePlotData& site);
// The title cursor: a position in mm on paper, and the advance of a character.
struct TitleCursor {
    double cx = 0, cy = 0;
    double a = 4.0, hg = 4.3;  // advance and height, mm
    int o = 1;
    void advance(double d) { (o == 2 ? cy : cx) += d; }
};
// Plots a text at the cursor, character by character as traced strokes, then
// moves the pen to where the characters end.
void SikiGlyphStr(shared::plot::PlotFile& out, TitleCursor& cursor, const QString& text);
// The label text of a site area ("  123.45 ").
QString SiteAreaLabel(double area);

}  // namespace design
