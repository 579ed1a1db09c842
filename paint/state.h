#pragma once
// The paint program's shared state words, read and written by the main
// window, its dialogs and the canvas window.
#include <QtCore/QString>

#include <array>
#include <cstdint>

namespace paint {

// ---- Main window (start-up, palette, files) -------------------------------
inline std::int16_t PaintBusy = 0;    // set while a long command runs (StatusInit..StatusTerm)
inline std::int16_t PaintTool = 0;    // 0 none, 1 範囲選択 .. 8 範囲拡大
inline std::int16_t PaintLayer = 1;   // 0 background, 1 building, 2 foreground
inline std::int16_t RegionShape = 1;  // 1 四角 .. 5 自動
inline std::int16_t HatchKind = 3;    // 0..6
inline std::int16_t FillKind = 0;
inline std::int16_t GradationStyle = 1002;  // the gradation style number of the fill
inline std::int16_t ColorBehind = 0;  // one-shot: the next colouring goes behind the drawing
inline std::int16_t PaintDirty = 0;   // 1: unsaved changes
inline std::int16_t PaintBits = 0;    // bits per pixel of every bitmap made or loaded
inline std::int16_t ImportCancel = 0;

inline QString PaintLaunchArg;  // the command tail, opened after the splash
inline QString PictureFolder, PictureFile, HelpFile;
inline QString PartFolder, PatternFolder, BackgroundFolder, DxfImportFolder, JwImportFolder;
inline QString PartFile, PatternFile, BackgroundFile, DxfImportFile, JwImportFile;

// ---- Canvas ---------------------------------------------------------------
inline std::int16_t ViewReady = 0;   // 1 while the view is valid; the scroll bars act only then
inline std::int16_t PlaceState = 0;  // 0 nothing pending, 1 hatching frame, 2 part/paste/text
inline std::array<float, 4> PlaceFrameX{};  // pending frame, twips of the display
inline std::array<float, 4> PlaceFrameY{};
inline std::int16_t PlaceGrip = 0;

// Layer indexes.
inline constexpr int LayerBackground = 0;
inline constexpr int LayerBuilding = 1;
inline constexpr int LayerForeground = 2;

// Program version and title.
inline constexpr int VersionMajor = 3;
inline constexpr int VersionMinor = 91;
inline constexpr const char* ProgramTitle = "DORSEL";

}  // namespace paint
