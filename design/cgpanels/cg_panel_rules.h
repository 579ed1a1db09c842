#pragma once
// The store rules of the CG panel palette and of the 3-D DXF import dialog,
// without any window: heights as entered against the floor level, the width
// boxes, the column band, the work file "DXFInfo.tmp", the import sizes kept
// in proportion and the footprint of a chosen rotation.
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>

namespace design {

// The kind options of the palette (Option3 indexes).
enum CgKindOption { CgVertical = 0, CgHorizontal = 1, CgDxfModel = 2, CgColumnUp = 3, CgColumnFlat = 4, CgTriangle = 5 };

// The floor level of a floor: the foundation height on floor 1, plus the
// floor's own height value on floors 2-5.
int CgFloorLevel(int floor);

enum class CgEntry { Empty, Stored, Refused };
// A height typed into box 0-3 (H1, H2, L1, L2), rounded half to even, plus
// the floor level when the base is the floor; stored into CgPanelHeights by
// the rules of the kind. A value or sum beyond 16 bits is refused like a top
// below its bottom.
CgEntry CgEnterHeight(int box, const QString& text, int kindOption, bool floorBase, int floorLevel);
// The four height boxes' texts: the stored heights, less the floor level
// when the base is the floor.
std::array<QString, 4> CgHeightTexts(bool floorBase, int floorLevel);
// A width box (4 opaque, 5 transparent) of 0 or less, or beyond 16 bits,
// gets its start value "25" or "1"; true when the text was replaced.
bool CgFixWidth(int box, QString& text);
// The half size of the vertical-column band in canvas units.
float CgColumnBand(const QString& sizeText, int moduleSize);

// ---- "DXFInfo.tmp" ------------------------------------------------------------

struct DxfInfo {
    QString file;                    // line 1
    std::array<float, 7> params{};   // lines 2-8: DxfPanelParams(1)-(7)
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0, hMin = 0, hMax = 0;
    std::array<float, 3> importSize{};  // X, Y, H (mm)
    std::array<float, 3> modelSize{};
    int32_t faceCount = 0;
    int valuesRead = 0;              // numbers read after line 1 (0-20)
};

// Reads the file; a missing or empty file reads as empty (file empty, no
// values) and is not created. Values past a short file's end keep `start`'s.
DxfInfo ReadDxfInfo(const QString& path, const DxfInfo& start = {});
// Writes the 21 lines in the print form, atomically (RunError on failure,
// the old file kept).
void WriteDxfInfo(const QString& path, const DxfInfo& info);
// Copies line 1 and lines 2-8 into DxfPanelFile and DxfPanelParams (when the
// file was not empty).
void TakeDxfPanelValues(const DxfInfo& info);

// ---- the import dialog's sizes ----------------------------------------------

// A size typed for an axis (0 X, 1 Y, 2 H): taken when above 0, and the other
// axes whose model size is not 0 follow in proportion (only when the edited
// axis has a model size). False when refused.
bool DxfEnterSize(int axis, double value, std::array<float, 3>& importSize, const std::array<float, 3>& modelSize);

struct DxfTurn {
    float code = 0, scale = 0;
    float pointX = 0, pointY = 0;  // footprint in canvas units
};
// The values of a rotation button (0-3): the scale is import Y over model Y,
// else from X, else from H; none when all three model sizes are 0.
std::optional<DxfTurn> DxfRotation(int index, const std::array<float, 3>& importSize,
                                   const std::array<float, 3>& modelSize, int moduleSize);

}  // namespace design
