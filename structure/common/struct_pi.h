#pragma once
// π as the structural program computes with it: the five-digit value that
// every angle of its drawings, plots, DXF output and take-off is worked with,
// so that the stored and plotted figures stay those of its worked examples.
namespace structure {

inline constexpr double StructPi = 3.14159;

}  // namespace structure
