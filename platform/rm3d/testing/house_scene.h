// A generated three-floor house for the renderer's tests and benchmark:
// textured brick walls with glazed window openings (translucent glass),
// wooden floors and ceilings, partitions, lattice railings with a decal
// colour, shiny furniture (boxes and 24-sided cylinders) and a tiled gable
// roof; about 20 000 triangles, lit by an ambient and a directional light.
#pragma once

#include <memory>

#include "platform/rm3d/rm3d.h"

namespace platform::rm3d::testing {

struct HouseScene {
    Root root;
    FramePtr scene;
    FramePtr camera;
    FramePtr house;
    DevicePtr device;
    ViewportPtr viewport;
    int triangles = 0;  // as a fan of each face
    void render() {
        viewport->Clear(3);
        viewport->Render(*scene);
    }
};

std::unique_ptr<HouseScene> MakeHouseScene(int width, int height);

// Triangles of every visual under the frame (a face of n corners counts n - 2).
int TriangleCount(const Frame& frame);

}  // namespace platform::rm3d::testing
