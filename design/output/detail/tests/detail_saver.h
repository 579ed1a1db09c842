#pragma once
// Detail drawings for the detail output tests, saved by the project saver.
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/state.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <vector>

namespace design::testing {

using DetailElem = std::array<int16_t, 5>;

// Saves sheets 1..faces (the given sheets' elements, the rest empty) as a
// detail drawing at `path`.
inline void SaveDetail(const QString& path, int faces, const std::vector<std::vector<DetailElem>>& sheets) {
    ShapeFaceTable(faces, faces == 1 ? 15000 : 5000);
    ShapeFaceNext(faces);
    for (size_t s = 0; s < sheets.size(); ++s) {
        for (size_t i = 0; i < sheets[s].size(); ++i)
            for (int j = 0; j < 5; ++j) FaceDrawingTable(int(s) + 1, j + 1, int(i) + 1) = sheets[s][i][j];
        FaceNext(int(s) + 1) = int16_t(sheets[s].size() + 1);
    }
    DrawingExtents ext{};
    MenExtent(faces, ext);
    std::array<int16_t, 11> ends{};
    MenWrite(path, faces, ext, ends);
}

}  // namespace design::testing
