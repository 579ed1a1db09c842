#pragma once
// The site plan's tables and its file (".M8"): loading the stored records into
// the tables, building the records and the header words for the save, and
// the number forms of the file (two-word decimals, lengths in millimetres).
#include "design/project/drawing_files.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>

namespace design {

// Two-word decimal: whole part and hundredths (cut down as SiteAreaText cuts,
// so that a value read back from two words gives the same two words, or the
// nearest with `nearest`); the whole part must fit 16 bits (error 6).
std::array<int16_t, 2> TwoWordDecimal(float value, bool nearest);
// A two-word decimal read back: whole + hundredths / 100.
float FromTwoWords(int whole, int hundredths);
// A length typed in mm as a PlanCoord length, in single floats as the
// length tools compute it.
float MmToPlanSingle(float mm);
// A PlanCoord length as the nearest whole millimetres: thousands and remainder.
std::array<int16_t, 2> LengthWords(float planLength);
// Thousands and remainder read back as a PlanCoord length.
float LengthFromWords(int thousands, int remainder);
// The area as the palette shows it: cut down to hundredths, "###0.00".
QString SiteAreaText(float area);

// Fills every site table from a stored site plan (an absent one gives an
// empty plan). Counts past a table are not read.
void SiteLoadRecords(const SitePlanData& data);
// Builds the site records into DrawingLineList (5 x 5000) and DrawingLineNext.
void SikiRecSet();
// Save preparation: the records (SikiRecSet) and the 16 header words of the
// site file; sets SiteValues(4) from floor 1 when it is 0.
std::array<int16_t, 16> SikiSavePrep();

}  // namespace design
