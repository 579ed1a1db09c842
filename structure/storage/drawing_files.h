#pragma once
// The structural drawing files code + ".K1" .. ".K6" in the data folder:
// their shapes, the block arithmetic, the extents, the opening (KozoLoad) and
// the saving (KozoSave).
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <functional>

namespace structure {

// One drawing kind as the files know it. The save kind is the save code
// divided by 100 (2 foundation .. 7 plumbing); its index flag is kind + 10.
struct KindFile {
    int saveKind;
    int openCode;       // StructFileRequest of the opening
    const char* ext;    // ".K1" .. ".K6"
    int elements;       // elements per record
    int values;         // values per element
    int presentValue;   // 1-based value that marks a present element
    bool perFloor;      // one block per floor
    const char* title;  // title of the new-drawing question
};
const KindFile* KindOfSave(int saveKind);
const KindFile* KindOfOpen(int openCode);

// Records of a block of `present` elements: (P + 1) / E + 1.
int BlockRecords(int present, int elementsPerRecord);

// Least X, greatest X, least Y, greatest Y.
struct Extent {
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0;
};
using FloorExtents = std::array<Extent, 6>;  // floors 1..5 (index 0 unused)

// The extents of the drawing in the tables (floor 1 only for the foundation
// and sill plans; floors above the floor count 0).
FloorExtents DrawingExtentsOf(int saveKind);
// The drawing file image of the tables: header, then the packed blocks.
QByteArray BuildDrawingFile(int saveKind, const FloorExtents& ext);
// The path of the project's file with `ext` (empty for a code that fails the check).
QString StructFilePath(const QString& ext);

// Opens the kind of StructFileRequest (0 plan only, 2, 3, 4, 5, 7, 8) into the
// tables; StructFileRequest comes back 0 for a new drawing, or the open code.
void KozoLoad();
// Saves the drawing of the save code in StructFileRequest (200 .. 700) and
// records it in the project index. Answers whether the drawing file was
// written; DrawingSaveFailed tells the same to callers that reach the save
// through a palette's command.
bool KozoSave();
// True after a save whose drawing file was not written (the user left the
// error box); the next save clears it.
inline bool DrawingSaveFailed = false;
// Reads the design's plan file of the project into the plan tables and the
// project values (nothing changes when there is no plan).
void KozoPlanRead();

// Shows the module in the main window's module field (set by the main window).
inline std::function<void(int16_t)> ShowModuleHook;

}  // namespace structure
