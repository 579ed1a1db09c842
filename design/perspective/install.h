#pragma once
namespace design {
// Registers the perspective windows, the entry, the exterior step routine,
// the editor's click routine and its symbol chooser answer.
void RegisterPerspective();
}  // namespace design
