#pragma once
// The detail view of the toolkit's file dialog with its columns (size, type,
// date) as wide as their texts.
class QFileDialog;

namespace platform {

// From now on, each time the dialog lists a folder, widens the size, type
// and date columns to their longest text (the name column keeps its width).
void FitFileDialogColumns(QFileDialog& dialog);

}  // namespace platform
