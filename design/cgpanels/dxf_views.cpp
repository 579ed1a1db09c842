/*
 * Draws a 3-D model into seven canvases and moves the pictures to and from bitmap files. A new
 * model needs clear, loadCompanion, prepare and then drawFace for each face, after which save can
 * store the result; restore paints stored pictures without those steps. The flag bmpMissing ties
 * them together: loadCompanion sets it, and prepare and drawFace read it to choose between white
 * plans with edges and the companion picture. A null canvas pointer is skipped throughout.
 */
#include "design/cgpanels/dxf_views.h"

#include "platform/canvas.h"
#include "platform/imaging/imaging.h"
#include "platform/twips.h"
#include "shared/file_names.h"

#include <cmath>

namespace design {

std::array<QString, 7> DxfPreviewNames() {
    return {QString::fromLatin1(names::DxfPreviewBmp),  QString::fromLatin1(names::DxfPreviewBmp0),
            QString::fromLatin1(names::DxfPreviewBmp1), QString::fromLatin1(names::DxfPreviewBmp2),
            QString::fromLatin1(names::DxfPreviewBmp3), QString::fromLatin1(names::DxfPreviewBmp4),
            QString::fromLatin1(names::DxfPreviewBmp5)};
}

QString DxfCompanionPath(const QString& dxfPath) {
    // Only these two spellings match, so "desk.Dxf" gives an empty path; "desk.dxf" gives
    // "desk.bmp", as the dot is kept.
    if (!dxfPath.endsWith(QStringLiteral(".DXF")) && !dxfPath.endsWith(QStringLiteral(".dxf"))) return {};
    return dxfPath.left(dxfPath.size() - 3) + QStringLiteral("bmp");
}

void DxfViews::clear() {
    for (platform::Canvas* c : view) {
        if (!c) continue;
        c->ScalePixels();
        c->Cls();
    }
}

namespace {

QSize Fit(const QImage& img, int sideTwips) {
    const float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    const float side = static_cast<float>(sideTwips);
    // The longer side takes the full length and the other follows the picture's ratio: 400 by 200
    // in 2115 twips becomes 2115 by 1057. The lower limit of one pixel below keeps a very thin
    // picture from vanishing.
    QSize tw = h >= w ? QSize(static_cast<int>(side / (h / w)), sideTwips) : QSize(sideTwips, static_cast<int>(side / (w / h)));
    return QSize(std::max(1, platform::Px(tw.width())), std::max(1, platform::Px(tw.height())));
}

void Paint(platform::Canvas* c, const QImage& img) {
    if (!c || img.isNull()) return;
    c->ScalePixels();
    c->PaintPicture(img, 0, 0, img.width(), img.height());
}

}  // namespace

void DxfViews::loadCompanion(const QString& path) {
    // Set before the early return, so that a picture that fails to load leaves the plans to be
    // drawn as edges.
    bmpMissing = true;
    QImage img;
    if (path.isEmpty() || !platform::imaging::Load24(path, img) || img.width() <= 0 || img.height() <= 0) return;
    const QImage large = platform::imaging::Resized(img, Fit(img, 2115));
    const QImage small = platform::imaging::Resized(img, Fit(img, 800));
    Paint(view[0], large);
    Paint(view[1], small);
    // Angles are in hundredths of a degree, so 18000 is a half turn. Views 2 and 4 get the quarter
    // turns, for which prepare swaps the axes.
    Paint(view[3], platform::imaging::Rotate(small, 18000, false));
    Paint(view[2], platform::imaging::Rotate(small, 27000, true));
    Paint(view[4], platform::imaging::Rotate(small, 9000, true));
    bmpMissing = false;
}

void DxfViews::prepare(float xMin, float xMax, float yMin, float yMax, float hMin, float hMax) {
    const platform::Color white = platform::QBColor(15), grey = platform::QBColor(7), black = platform::QBColor(0);
    struct Corners {
        double x1, y1, x2, y2;
    };
    // Each row gives the left, top, right and bottom of a view in model coordinates. The turning
    // lies in these corners, not in the points: view 3 runs both axes backwards, and views 2 and 4
    // put Y across and X upright, in opposite directions.
    std::array<Corners, 7> c = {{{xMin, yMax, xMax, yMin},
                                 {xMin, yMax, xMax, yMin},
                                 {yMax, xMax, yMin, xMin},
                                 {xMax, yMin, xMin, yMax},
                                 {yMin, xMin, yMax, xMax},
                                 {xMin, hMax, xMax, hMin},
                                 {yMax, hMax, yMin, hMin}}};
    auto scale = [&](int i) {
        if (view[static_cast<size_t>(i)])
            view[static_cast<size_t>(i)]->Scale(c[static_cast<size_t>(i)].x1, c[static_cast<size_t>(i)].y1,
                                                c[static_cast<size_t>(i)].x2, c[static_cast<size_t>(i)].y2);
    };
    for (int i = 0; i < 7; ++i) scale(i);
    for (int i = 0; i < 7; ++i) {
        // A loaded companion picture must not be painted over, so only the front and side views
        // get their white ground then.
        if (!view[static_cast<size_t>(i)] || (i < 5 && !bmpMissing)) continue;
        const Corners& k = c[static_cast<size_t>(i)];
        view[static_cast<size_t>(i)]->BoxF(k.x1, k.y1, k.x2, k.y2, white);
    }
    // Square plan views: the shorter extent lengthened, the margin grey.
    const float dx = std::fabs(xMax - xMin), dy = std::fabs(yMax - yMin);
    struct Margin {
        Corners scale, box, line;
    };
    std::array<Margin, 5> m{};
    bool square = false;
    if (dy > dx) {
        const double e = dy - dx;
        // With dx = 300 and dy = 500, e is 200 and the large plan runs from xMin to xMax + 200.
        // The box is the added strip and the line marks the model's border. In each view the strip
        // lies at the right or the bottom, so the model stays at the top left, where the companion
        // picture is painted too.
        const Margin plan{{xMin, yMax, xMax + e, yMin}, {xMax, yMax, xMax + e, yMin}, {xMax, yMax, xMax, yMin}};
        m = {plan, plan,
             Margin{{yMax, xMax, yMin, xMin - e}, {yMax, xMin - e, yMin, xMin}, {yMax, xMin, yMin, xMin}},
             Margin{{xMax, yMin, xMin - e, yMax}, {xMin - e, yMax, xMin, yMin}, {xMin, yMax, xMin, yMin}},
             Margin{{yMin, xMin, yMax, xMax + e}, {yMax, xMax, yMin, xMax + e}, {yMax, xMax, yMin, xMax}}};
        square = true;
    } else if (dy < dx) {
        const double e = dx - dy;
        const Margin plan{{xMin, yMax, xMax, yMin - e}, {xMin, yMin, xMax, yMin - e}, {xMin, yMin, xMax, yMin}};
        m = {plan, plan,
             Margin{{yMax, xMax, yMin - e, xMin}, {yMin, xMin, yMin - e, xMax}, {yMin, xMin, yMin, xMax}},
             Margin{{xMax, yMin, xMin, yMax + e}, {xMin, yMax + e, xMax, yMax}, {xMin, yMax, xMax, yMax}},
             Margin{{yMin, xMin, yMax + e, xMax}, {yMax + e, xMin, yMax, xMax}, {yMax, xMin, yMax, xMax}}};
        square = true;
    }
    if (square) {
        for (int i = 0; i < 5; ++i) {
            platform::Canvas* v = view[static_cast<size_t>(i)];
            if (!v) continue;
            const Margin& g = m[static_cast<size_t>(i)];
            // The new scale must be set before the strip is drawn, since the strip lies outside
            // the old one; drawFace then draws in it as well.
            v->Scale(g.scale.x1, g.scale.y1, g.scale.x2, g.scale.y2);
            v->BoxF(g.box.x1, g.box.y1, g.box.x2, g.box.y2, grey);
            v->Line(g.line.x1, g.line.y1, g.line.x2, g.line.y2, black);
        }
    }
    // Front and side views centred.
    const float dh = std::fabs(hMax - hMin);
    if (view[5]) {
        // With dh = 800 and dx = 400 the view gains 200 on either side. The white ground was
        // painted under the earlier scale and already fills the view, so no strip is needed. Equal
        // extents keep the first scale.
        if (dh > dx) view[5]->Scale(xMin - (dh - dx) / 2, hMax, xMax + (dh - dx) / 2, hMin);
        else if (dh < dx) view[5]->Scale(xMin, hMax + (dx - dh) / 2, xMax, hMin - (dx - dh) / 2);
    }
    if (view[6]) {
        if (dh > dy) view[6]->Scale(yMax + (dh - dy) / 2, hMax, yMin - (dh - dy) / 2, hMin);
        else if (dh < dy) view[6]->Scale(yMax, hMax + (dy - dh) / 2, yMin, hMin - (dy - dh) / 2);
    }
}

void DxfViews::drawFace(const shared::dxf3d::Face& f) {
    const shared::dxf3d::Rgb rgb = shared::dxf3d::GreyRule(f.color);
    const platform::Color col = platform::RGB(rgb[0], rgb[1], rgb[2]);
    auto X = [&](int i) { return static_cast<float>(f.x[static_cast<size_t>(i)]); };
    auto Y = [&](int i) { return static_cast<float>(f.y[static_cast<size_t>(i)]); };
    auto Z = [&](int i) { return static_cast<float>(f.z[static_cast<size_t>(i)]); };
    if (bmpMissing) {
        std::array<shared::dxf3d::Edge, 4> edges{};
        const int n = shared::dxf3d::PlanEdges(f, edges);
        for (int k = 0; k < n; ++k) {
            const int a = edges[static_cast<size_t>(k)].a, b = edges[static_cast<size_t>(k)].b;
            for (int v = 0; v < 5; ++v) {
                platform::Canvas* c = view[static_cast<size_t>(v)];
                if (!c) continue;
                // Views 2 and 4 have Y across, as set in prepare, so the coordinates are passed in
                // swapped order.
                if (v == 2 || v == 4) c->Line(Y(a), X(a), Y(b), X(b), col);
                else c->Line(X(a), Y(a), X(b), Y(b), col);
            }
        }
    }
    // The front and side views take the outline of all four corners and do not depend on
    // bmpMissing, because the companion picture covers only the plans.
    static const int ring[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
    for (const auto& r : ring) {
        if (view[5]) view[5]->Line(X(r[0]), Z(r[0]), X(r[1]), Z(r[1]), col);
        if (view[6]) view[6]->Line(Y(r[0]), Z(r[0]), Y(r[1]), Z(r[1]), col);
    }
}

bool DxfViews::save(const QString& folder) const {
    const std::array<QString, 7> names = DxfPreviewNames();
    for (int i = 0; i < 7; ++i) {
        const platform::Canvas* c = view[static_cast<size_t>(i)];
        if (!c) continue;
        // Stops at the first failure; pictures written before it stay in the folder.
        if (!c->SaveBmp(folder + names[static_cast<size_t>(i)])) return false;
    }
    return true;
}

bool DxfViews::restore(const QString& folder) {
    const std::array<QString, 7> names = DxfPreviewNames();
    for (int i = 0; i < 7; ++i) {
        QImage img;
        if (!platform::imaging::Load24(folder + names[static_cast<size_t>(i)], img)) return false;
        // Paint leaves the view in pixel scale, so prepare has to run again before faces can be
        // drawn. Views painted before a missing file keep their pictures.
        Paint(view[static_cast<size_t>(i)], img);
    }
    return true;
}

}  // namespace design
