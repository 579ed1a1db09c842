#pragma once

namespace design {

// The CG panel palette, its list and the 3-D DXF import dialog.
void RegisterCgPanels();

}  // namespace design
