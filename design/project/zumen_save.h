#pragma once
// The drawing saver: writes the drawing selected by the hundreds of
// DrawingKind, marks it in the project index and releases its table.
namespace design {

// True only when every file of the drawing was written and marked in the
// index; after a failure the stored files are as they were and the tables
// keep what was entered (nothing is released).
bool ZumenSave();
// Index flag position of a save kind (1..12); 0 for any other kind.
int FlagOfSaveKind(int kind);

}  // namespace design
