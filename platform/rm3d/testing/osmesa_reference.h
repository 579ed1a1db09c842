// An independent reference for the renderer: the same scene drawn by Mesa's
// software rasterizer (llvmpipe through OSMesa) with the fixed-function
// pipeline: the viewport's projection as a frustum, one-sided faces culled,
// Gouraud lighting by OpenGL (ambient, diffuse, a separate specular colour
// for faces with a material), bilinear repeating textures modulated by the
// lit colour, the decal colour as an alpha test, and translucent faces last,
// back to front, without depth writes.
#pragma once

#include <memory>

#include <QtGui/QImage>

#include "platform/rm3d/rm3d.h"

namespace platform::rm3d::testing {

class OsMesaReference {
public:
    OsMesaReference(int width, int height);
    ~OsMesaReference();
    bool ok() const;
    // Renders the scene as the viewport's camera sees it; RGB32, top row first.
    QImage render(const Viewport& viewport, const Frame& scene);
    // The drawing alone (finished with glFinish), and the picture drawn last.
    void draw(const Viewport& viewport, const Frame& scene);
    QImage image() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Share of pixels (0..1) on which the two images agree about being covered,
// that is differ from the background colour.
double CoverageAgreement(const QImage& a, const QImage& b, QRgb background);

}  // namespace platform::rm3d::testing
