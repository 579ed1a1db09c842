/*
 * Turns what is typed in the panel palette and the DXF import dialog into stored values, without
 * touching a window. Height entries pass one 16-bit parser and land in CgPanelHeights, where slots
 * 1 and 2 are the tops and 3 and 4 the matching bottoms. For models, a DxfInfo travels between the
 * work file and the panel parameters, while sizes and footprints are worked out on plain arrays.
 * Unusable input shows in the return value, not as an exception.
 */
#include "design/cgpanels/cg_panel_rules.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/text_file.h"
#include "design/state.h"
#include "shared/dxf3d/dxf3d_reader.h"

#include <cmath>

namespace design {

int CgFloorLevel(int floor) {
    if (floor <= 1) return ProjectSettings(1);
    return ProjectSettings(1) + ProjectSettings(floor);
}

namespace {

// The number of a box as a 16-bit value; nothing when outside.
std::optional<int> Box16(const QString& text) {
    double v = 0;
    try {
        v = base::Val(text);
    } catch (const base::RunError&) {
        return std::nullopt;
    }
    // The wide test keeps the cast below in range; the exact test follows the rounding. 32767.5
    // passes here, rounds to 32768 and is refused, while -32768.5 rounds to -32768 and is kept.
    if (!std::isfinite(v) || v < -32768.5 || v > 32767.5) return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < -32768 || r > 32767) return std::nullopt;
    return static_cast<int>(r);
}

bool In16(long long v) { return v >= -32768 && v <= 32767; }

}  // namespace

CgEntry CgEnterHeight(int box, const QString& text, int kindOption, bool floorBase, int floorLevel) {
    if (text.isEmpty()) return CgEntry::Empty;
    const std::optional<int> v = Box16(text);
    if (!v) return CgEntry::Refused;
    // The sum is tested again, because two fitting numbers can leave the range: 32000 typed over a
    // level of 1000 gives 33000 and is refused.
    const long long b = *v + (floorBase ? floorLevel : 0);
    if (!In16(b)) return CgEntry::Refused;
    const auto s = static_cast<int16_t>(b);
    switch (box) {
    case 0:
        if (b < CgPanelHeights(3)) return CgEntry::Refused;
        CgPanelHeights(1) = s;
        break;
    case 1:
        if (b < CgPanelHeights(4)) return CgEntry::Refused;
        CgPanelHeights(2) = s;
        break;
    // With a top of 2000, a bottom of 2500 is refused for the vertical kind, while the horizontal
    // kind first lifts the top to 2500 so that the pair stays in order.
    case 2:
        if (kindOption == CgVertical) {
            if (CgPanelHeights(1) < b) return CgEntry::Refused;
        } else if (kindOption == CgHorizontal) {
            if (CgPanelHeights(1) < b) CgPanelHeights(1) = s;
        }
        CgPanelHeights(3) = s;
        break;
    // Here each kind but the vertical one lifts the top, not just the horizontal kind.
    case 3:
        if (kindOption == CgVertical) {
            if (CgPanelHeights(2) < b) return CgEntry::Refused;
        } else if (CgPanelHeights(2) < b) {
            CgPanelHeights(2) = s;
        }
        CgPanelHeights(4) = s;
        break;
    default:
        return CgEntry::Refused;
    }
    return CgEntry::Stored;
}

// Undoes the addition of CgEnterHeight, so both need the same base and level: a stored 3400 over a
// level of 400 shows as 3000.
std::array<QString, 4> CgHeightTexts(bool floorBase, int floorLevel) {
    std::array<QString, 4> t;
    for (int i = 0; i < 4; ++i)
        t[static_cast<size_t>(i)] = QString::number(CgPanelHeights(i + 1) - (floorBase ? floorLevel : 0));
    return t;
}

bool CgFixWidth(int box, QString& text) {
    // The rounded value decides: 0.5 becomes 0 and is replaced, while 0.6 counts as 1 and its text
    // stays as typed.
    const std::optional<int> v = Box16(text);
    if (v && *v > 0) return false;
    text = box == 5 ? QStringLiteral("1") : QStringLiteral("25");
    return true;
}

float CgColumnBand(const QString& sizeText, int moduleSize) {
    if (moduleSize == 0) return 0;
    double v = 0;
    try {
        v = base::Val(sizeText);
    } catch (const base::RunError&) {
        return 0;
    }
    // A size of 500 with a module of 1000 gives 48 * 500 / 1000 = 24.
    return static_cast<float>(48.0 * v / moduleSize);
}

// ---- "DXFInfo.tmp" ------------------------------------------------------------

DxfInfo ReadDxfInfo(const QString& path, const DxfInfo& start) {
    DxfInfo info = start;
    info.valuesRead = 0;
    base::TextReader in(path);
    if (!in.exists() || in.atEnd()) return info;
    info.file = in.lineInput();
    // The pointers stand in the line order of the file, which must match WriteDxfInfo; a value
    // added in only one place shifts each one after it.
    std::array<float*, 19> singles{&info.params[0], &info.params[1], &info.params[2], &info.params[3],
                                   &info.params[4], &info.params[5], &info.params[6], &info.xMin,
                                   &info.xMax,      &info.yMin,      &info.yMax,      &info.hMin,
                                   &info.hMax,      &info.importSize[0], &info.importSize[1], &info.importSize[2],
                                   &info.modelSize[0], &info.modelSize[1], &info.modelSize[2]};
    for (float* f : singles) {
        if (in.atEnd()) return info;
        const QString line = in.lineInput();
        const double v = shared::dxf3d::LineNumber(line.toLatin1());
        // An unusable number keeps the start value but is still counted, so the lines after it
        // keep their places.
        if (std::isfinite(v) && std::fabs(v) < 3.0e38) *f = static_cast<float>(v);
        ++info.valuesRead;
    }
    if (in.atEnd()) return info;
    const double n = shared::dxf3d::LineNumber(in.lineInput().toLatin1());
    if (std::isfinite(n) && n >= 0 && n <= 2147483647.0) info.faceCount = static_cast<int32_t>(n);
    ++info.valuesRead;
    return info;
}

void WriteDxfInfo(const QString& path, const DxfInfo& info) {
    base::TextWriter out;
    out.printLine(info.file);
    for (float v : info.params) out.printLine(base::PrintForm(v));
    for (float v : {info.xMin, info.xMax, info.yMin, info.yMax, info.hMin, info.hMax}) out.printLine(base::PrintForm(v));
    for (float v : info.importSize) out.printLine(base::PrintForm(v));
    for (float v : info.modelSize) out.printLine(base::PrintForm(v));
    out.printLine(base::PrintForm(static_cast<double>(info.faceCount)));
    out.commit(path);
}

void TakeDxfPanelValues(const DxfInfo& info) {
    if (info.file.isEmpty() && info.valuesRead == 0) return;
    DxfPanelFile = info.file;
    // Only numbers really read are copied: a file that ends after three of them changes parameters
    // 1 to 3 and leaves 4 to 7 alone.
    for (int i = 0; i < std::min(7, info.valuesRead); ++i) DxfPanelParams(i + 1) = info.params[static_cast<size_t>(i)];
}

// ---- the import dialog's sizes ----------------------------------------------

bool DxfEnterSize(int axis, double value, std::array<float, 3>& importSize, const std::array<float, 3>& modelSize) {
    // The negated comparison also refuses NaN, which a plain test for 0 or less would let through.
    if (axis < 0 || axis > 2 || !(value > 0) || !std::isfinite(value) || value > 3.0e38) return false;
    const auto a = static_cast<size_t>(axis);
    importSize[a] = static_cast<float>(value);
    if (modelSize[a] == 0) return true;
    static const int order[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    for (int other : order[axis]) {
        const auto o = static_cast<size_t>(other);
        // With a model of 1000 by 500, typing 2000 for X gives Y = 500 * (2000 / 1000) = 1000.
        if (modelSize[o] != 0) importSize[o] = modelSize[o] * (importSize[a] / modelSize[a]);
    }
    return true;
}

std::optional<DxfTurn> DxfRotation(int index, const std::array<float, 3>& importSize,
                                   const std::array<float, 3>& modelSize, int moduleSize) {
    if (index < 0 || index > 3 || moduleSize == 0) return std::nullopt;
    DxfTurn t;
    if (modelSize[1] != 0) t.scale = importSize[1] / modelSize[1];
    else if (modelSize[0] != 0) t.scale = importSize[0] / modelSize[0];
    else if (modelSize[2] != 0) t.scale = importSize[2] / modelSize[2];
    else return std::nullopt;
    t.code = static_cast<float>(index);
    const float m = static_cast<float>(moduleSize);
    const float sx = importSize[0], sy = importSize[1];
    // One module is 96 canvas units. Quarter turns swap the two sizes, and the signs take the
    // point through the four quadrants: 2000 by 1000 with a module of 1000 gives (-192, 96) for
    // index 0 and (96, 192) for index 1.
    switch (index) {
    case 0: t.pointX = -sx * 96 / m; t.pointY = sy * 96 / m; break;
    case 1: t.pointX = sy * 96 / m; t.pointY = sx * 96 / m; break;
    case 2: t.pointX = sx * 96 / m; t.pointY = -sy * 96 / m; break;
    default: t.pointX = -sy * 96 / m; t.pointY = -sx * 96 / m; break;
    }
    return t;
}

}  // namespace design
