#pragma once
// The design program's side of the plot sender: its serial port, its
// progress window and its program name.
#include <functional>

namespace design {

// Called after each line of a serial send (tests).
std::function<void(int lineNumber)>& SendLineHook();

// Sends "PLOTOUT.GL" to the serial plotter or hands it, with "PLOTOUT.TXT",
// to the outside plot program (the layout window's Prout).
void SendPlotFile();

// Opens the environment settings dialog from the layout window; its closing
// reloads the plot settings and prepares the sheet anew.
void OpenPlotSettingsDialog();

}  // namespace design
