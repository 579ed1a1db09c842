#pragma once
// The drawing saver: writes the drawing selected by the hundreds of
// DrawingKind, marks it in the project index and releases its table.
namespace design {

void ZumenSave();
// Index flag position of a save kind (1..12); 0 for any other kind.
int FlagOfSaveKind(int kind);

}  // namespace design
