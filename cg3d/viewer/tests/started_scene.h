#pragma once
// A scene object started on a window of its own, for the tests of the 3-D
// support class.
#include "cg3d/viewer/dx7d3drm_support.h"

#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace cg3d_test {

struct StartedScene {
    QWidget window;
    cg3d::Dx7D3drmSupport dx;
    StartedScene(int w, int h) {
        window.resize(w, h);
        EXPECT_TRUE(dx.Init(&window));
    }
};

}  // namespace cg3d_test
