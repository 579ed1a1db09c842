#pragma once
// Program-wide state of the 3D program. Start-up (CgMain) gives every value
// its start value through ResetProgramState().
#include "base/table.h"
#include "cg3d/settings/cg_settings.h"

#include <QtCore/QString>
#include <array>
#include <cstdint>

namespace cg3d {

// The state word: 99 idle, 7 a CG run is open, 9 a build requested, 0 or 1
// while the texture-conversion tool is open.
inline int16_t CgState = 99;
// 1: the exit question need not be asked (any more).
inline int16_t ExitConfirmed = 0;
// Loaded flags of the view window and of the navigation panel.
inline int16_t Form3dLoaded = 0;
inline int16_t Form3dmenuLoaded = 0;
// 0 no motion; 1-10 the motion started by a button of the navigation panel.
inline int16_t MotionState = 0;
// Stored placement: rows 0-2 the building frame (position, direction, up),
// rows 3-5 the camera; relative to the scene.
inline std::array<std::array<float, 3>, 6> ViewState3D{};
// 1 when ViewState3D holds a view the next build takes over.
inline int16_t ViewStateKept = 0;

// Items 1..10: (1) the data folder, (2) the scene folder, both with a
// trailing separator; the others unused.
inline std::array<QString, 11> FolderList;
// The current project's code; empty = none.
inline QString ProjectCode;
// The command tail as received (empty: started without a project).
inline QString CommandTail;
inline int16_t CurrentFloor = 1;
// The project chooser's selected row (0..11) and page start (0, 12, ...).
inline int16_t ChooserRow = 0;
inline int32_t ChooserPageStart = 0;

// Build options and colours, the texture table and the texture marks.
inline CgOptionsTable CgOptions = DefaultCgOptions();
inline CgColorsTable CgColorTable = DefaultCgColors();
inline TextureTableT TextureTable;
inline std::array<int16_t, TexturePathCount> TextureMarks{};

// The loader word of the plan load (2 while a build reloads the plan).
inline int16_t PlanLoadMode = 0;
// Set by the roof modeller when it has put a roof piece into GroupMeshBuilder.
inline int16_t RoofPieceAdded = 0;

// The texture-conversion tool's last picture, the folder of its pictures and
// of its saves (for the run of the program, stored nowhere).
inline QString TexturePicturePath;
inline QString TexturePictureFolder;
inline QString TextureSaveFolder;

// Start values of everything above (the model tables are reset by the plan load).
void ResetProgramState();

// The data folder (FolderList item 1).
inline const QString& DataFolder() { return FolderList[1]; }
// data folder + project code + extension; empty when no project is set.
QString ProjectFile(const char* extension);

}  // namespace cg3d
