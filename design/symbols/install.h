#pragma once
// Puts the registered-symbol library into the program: the plan palette's
// symbol chooser and opener, and the placement of tools 50 and 39.
// Called once at start.
namespace design::symbols {

void RegisterSymbolLibrary();

}  // namespace design::symbols
