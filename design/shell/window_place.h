#pragma once
// The design program's placement file "TLMA.siz" (reader and writer in shared/).
#include "shared/file_names.h"
#include "shared/window_place.h"

namespace design {
using shared::WindowPlace;

inline QString WindowPlacePath() { return shared::WindowPlacePath(names::DesignWindowPlaceFile); }
inline void ReadWindowPlaceFile(WindowPlace& place) { shared::ReadWindowPlaceFile(names::DesignWindowPlaceFile, place); }
inline void WriteWindowPlaceFile(int state, int top, int left, int height, int width) {
    shared::WriteWindowPlaceFile(names::DesignWindowPlaceFile, state, top, left, height, width);
}
}  // namespace design
