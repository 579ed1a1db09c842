#pragma once
// The seven views of the 3-D DXF import dialog: the large plan, the four
// turned plans, the front and the side view. Their coordinate systems come
// from the model's extents; faces are drawn as edges in their DXF colour,
// and a companion picture stands in for the faces in the plan views.
#include "shared/dxf3d/dxf3d_reader.h"

#include <QtCore/QString>

#include <array>

namespace platform {
class Canvas;
}

namespace design {

// Index of the views: 0 Picture2, 1-4 Picture1(0)-(3), 5 Picture3, 6 Picture4.
struct DxfViews {
    std::array<platform::Canvas*, 7> view{};
    bool bmpMissing = true;

    // Clears every view.
    void clear();
    // DxfBmpLoad: the companion picture fitted into the plan views, turned
    // for the rotations; bmpMissing when it cannot be loaded.
    void loadCompanion(const QString& path);
    // The coordinate systems, white backgrounds, grey margins that make the
    // plan views square and the centring of the front and side views.
    void prepare(float xMin, float xMax, float yMin, float yMax, float hMin, float hMax);
    // One face: its edges in the plan views (only without a companion
    // picture), the front and the side view.
    void drawFace(const shared::dxf3d::Face& f);
    // "DUM.BMP" .. "DUM5.BMP" in the folder; false when one cannot be written.
    bool save(const QString& folder) const;
    // The pictures of a confirmed model back from those files; false when
    // one is missing.
    bool restore(const QString& folder);
};

// The file names of the seven previews, in view order.
std::array<QString, 7> DxfPreviewNames();

// The companion picture of a model: the path without its last three
// characters followed by "bmp", only for ".DXF" or ".dxf".
QString DxfCompanionPath(const QString& dxfPath);

}  // namespace design
