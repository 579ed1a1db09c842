#pragma once
namespace design {

// Hangs the DXF/SXF conversion of the standard drawings on the layout window (EditMode 91).
void RegisterDxfOut();

}  // namespace design
