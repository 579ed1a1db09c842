#pragma once
// Every fixed file name, folder name, extension and program name of the suite,
// spelled exactly as the files are named on disk. Readers and writers use these
// constants; nothing else spells a file name.

namespace names {

// Settings and window-placement files (program folder)
inline constexpr const char* EnvSettingsFile = "Muprset.isu";
inline constexpr const char* DesignWindowPlaceFile = "TLMA.siz";
inline constexpr const char* StructureWindowPlaceFile = "TLKZ.siz";
inline constexpr const char* Cg3dWindowPlaceFile = "TLCG.siz";
inline constexpr const char* CgDefaultOptionsFile = "Mucgkan.cgs";
inline constexpr const char* CgDefaultTexturesFile = "Mucgtset.isu";
inline constexpr const char* CgSettingsFile = "Mucgset.isu";

// Project index (data folder)
inline constexpr const char* ProjectIndexFile = "MPLNDAT.IDX";

// Symbol libraries (program folder), their backups, and master data
inline constexpr const char* PlanSymbolLib = "MUHDAT.tlk";
inline constexpr const char* StandardAnnotationLib = "MULPDAT.tlk";
inline constexpr const char* FlatAnnotationLib = "MULFDAT.tlk";
inline constexpr const char* FittingLib = "ZUDUROV.tlk";
inline constexpr const char* ElevationSymbolLib = "ZEDARER.tlk";
inline constexpr const char* DetailSymbolLib = "MUHSDAT.tlk";
inline constexpr const char* UnusedSymbolLib = "MuLDAT.tlk";
inline constexpr const char* ExtSymbolLib = ".tlk";
inline constexpr const char* ExtSymbolLibBackup = ".X";
inline constexpr const char* PitchMasterFile = "KSIZE.K";
inline constexpr const char* MaterialNameFile = "ZAI01.K";
inline constexpr const char* MemberMaterialFile = "ZAISET.K";

// Work and output files (program folder)
inline constexpr const char* PlotterCommandFile = "PLOTOUT.GL";
inline constexpr const char* PlotterInfoFile = "PLOTOUT.TXT";
inline constexpr const char* DxfWorkFile = "DXF.DUM";
inline constexpr const char* DetailWorkDmd = "DMH.DMD";
inline constexpr const char* DetailWorkKig = "DMH.KIG";
inline constexpr const char* DetailWorkHxs = "DMH.HXS";
inline constexpr const char* DxfInfoFile = "DXFInfo.tmp";
inline constexpr const char* DxfPreviewBmp = "DUM.BMP";
inline constexpr const char* DxfPreviewBmp0 = "DUM0.BMP";
inline constexpr const char* DxfPreviewBmp1 = "DUM1.BMP";
inline constexpr const char* DxfPreviewBmp2 = "DUM2.BMP";
inline constexpr const char* DxfPreviewBmp3 = "DUM3.BMP";
inline constexpr const char* DxfPreviewBmp4 = "DUM4.BMP";
inline constexpr const char* DxfPreviewBmp5 = "DUM5.BMP";
inline constexpr const char* QuantityWorkFile = "Work.TXT";
inline constexpr const char* ImportPictureFile = "WORK.BMP";
inline constexpr const char* RenderPrintFile = "Work.bmp";

// Help files (program folder)
inline constexpr const char* DesignHelpFile = "TALVEN.chm";
inline constexpr const char* StructureHelpFile = "TALVEN-KZ.chm";
inline constexpr const char* Cg3dHelpFile = "VISKA-TL.chm";
inline constexpr const char* PaintHelpFile = "TLVcc.chm";

// Folders (program folder), without a trailing separator
inline constexpr const char* BackupFolder = "Backup";
inline constexpr const char* SectionTemplateFolder = "RSTBL";
inline constexpr const char* CgTextureFolder = "CG部品";
inline constexpr const char* PaintPartFolder = "部品";          // the paint program's sample parts
inline constexpr const char* PaintPatternFolder = "ﾊﾟﾀｰﾝ";     // ... its pattern pictures
inline constexpr const char* PaintBackgroundFolder = "背景";  // ... its background pictures
inline constexpr const char* DefaultDataFolder = "DATA3";
inline constexpr const char* DefaultDxfFolder = "DXF";
inline constexpr const char* DefaultBmpFolder = "BMP";
inline constexpr const char* StructureDefaultDataFolder = "SAMPLE";  // the structural settings dialog's default

// Project files: data folder + project code + extension
inline constexpr const char* ExtPlan = ".M1";
inline constexpr const char* ExtRoofPlan = ".M2";
inline constexpr const char* ExtElevation = ".M3";
inline constexpr const char* ExtInteriorElevation = ".M4";
inline constexpr const char* ExtExteriorPerspective = ".M5";
inline constexpr const char* ExtBirdsEye = ".M6";
inline constexpr const char* ExtInteriorPerspective = ".M7";
inline constexpr const char* ExtSitePlan = ".M8";
inline constexpr const char* ExtLayoutPlan = ".M9";
inline constexpr const char* ExtBmpLayout = ".M0";
inline constexpr const char* ExtCgParts = ".CGK";
inline constexpr const char* ExtPlanDetail = ".HS";
inline constexpr const char* ExtSectionDetail = ".RS";
inline constexpr const char* ExtStructure1 = ".K1";
inline constexpr const char* ExtStructure2 = ".K2";
inline constexpr const char* ExtStructure3 = ".K3";
inline constexpr const char* ExtStructure4 = ".K4";
inline constexpr const char* ExtStructure5 = ".K5";
inline constexpr const char* ExtStructure6 = ".K6";
inline constexpr const char* ExtRoofData = ".K7";
inline constexpr const char* ExtTakeoffSpec = ".S1";
inline constexpr const char* ExtTakeoffList = ".SS";
inline constexpr const char* ExtTakeoffList2 = ".S2";
inline constexpr const char* ExtFittingList = ".S3";
inline constexpr const char* ExtRoomAreaList = ".S4";
inline constexpr const char* ExtCgOptions = ".CGD";
inline constexpr const char* ExtCgTextures = ".CGT";
inline constexpr const char* SuffixFittingCsv = "TG.csv";
inline constexpr const char* SuffixRoomAreaCsv = "RM.csv";
inline constexpr const char* ExtPaintDocument = ".tlp";

// The suite's programs (executables in the program folder)
inline constexpr const char* DesignProgram = "TlvWINSX";
inline constexpr const char* StructureProgram = "TLVWSXKZ";
inline constexpr const char* Cg3dProgram = "Tlw3DHS";
inline constexpr const char* PaintProgram = "TlvPaint";
inline constexpr const char* LauncherProgram = "TlvSXLog";

}  // namespace names
namespace names { inline constexpr const char* DrawingConverterProgram = "Jwconv.EXE"; }  // outside drawing converter
namespace names { inline constexpr const char* PlotProgram = "TLVPLOT.EXE"; }  // outside plot program
namespace names { inline constexpr const char* PlotProgram2 = "Qplot.EXE"; }  // outside plot program
namespace names { inline constexpr const char* RasterEditorL = "TLVPatL.EXE"; }  // outside raster editor, fall-back of the paint program
namespace names { inline constexpr const char* RasterEditorV = "TLVPatV.EXE"; }  // outside raster editor, second fall-back
namespace names { inline constexpr const char* SymbolEditorProgram = "TLVWksx.EXE"; }  // outside symbol editor
namespace names { inline constexpr const char* OldCg3dProgram = "TLW3DH.EXE"; }  // outside 3D program, fall-back of the 3D program
namespace names { inline constexpr const char* XViewerProgram = "TLXview.exe"; }  // outside viewer of ".x" files
