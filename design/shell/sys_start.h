#pragma once
// Start-up of the design program.
namespace design {

class MDIHForm;

// Gives the global state its start values, reads the environment settings,
// shows the main window and leaves the program idle with the drawing entries
// disabled. Returns the main window, or nullptr when an error answered with
// "leave" ended start-up before the window was shown (the program then ends).
// The caller has already made sure that no other copy runs.
MDIHForm* SysStart();

}  // namespace design
