#pragma once
// Repair of emptied symbol libraries from their backup copies.

namespace launcher {

// For each library of the repair list ("ZuDUROV", "ZeDARER", "MuLDAT",
// "MuHDAT", names compared without regard to case): a library that is
// missing or empty is replaced by its non-empty ".X" backup, which the
// repair uses up; an empty backup is deleted; a library with data is left
// alone together with its backup. Nothing is shown; a failure for one name
// abandons that name and goes on with the next. No file is ever created.
void KigoRecover();

}  // namespace launcher
