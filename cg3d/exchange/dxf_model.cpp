/*
 * Goes through 3-D DXF model files once, line by line, and turns their 3DFACE entries into
 * two-sided mesh faces placed on the plan. DxfPanelStep starts a floor: DXFbild walks its parts,
 * works out a placement for each model and hands the file to DxfModelRead, which gathers placed
 * and coloured faces in a working builder. That builder is merged into s.GroupMeshBuilder, and the
 * group ends in w.Fitting. A layer's colour reaches only faces that come after it in the file.
 */
#include "cg3d/exchange/dxf_model.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "shared/dxf3d/dxf3d_reader.h"
#include "shared/routines.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace cg3d {

namespace {

const QByteArray kEnd = QByteArrayLiteral("XX");
const QByteArray kLayer = QByteArrayLiteral("LAYER");
const QByteArray kFace = QByteArrayLiteral("3DFACE");
constexpr int kMaxLayers = 256;
constexpr int kMergeEvery = 500;

}  // namespace

DxfPlacement DxfPlacementOf(const CgModel& m, int floor, int index) {
    const auto F = [&](int f) { return double(m.CgPartTable(f, floor, index)); };
    DxfPlacement p;
    const double f5 = F(5);
    // The range test comes before the conversion, because casting a non-finite or huge double to
    // an integer is undefined. Such a code reads as 0, which gives rotation 0 and scale 0.
    const long long code = std::isfinite(f5) && std::fabs(f5) < 2e9 ? (long long)std::nearbyint(f5) : 0;
    // One number carries two values: 10500 splits into rotation 1 and 500 tenths, a scale of 50.0.
    // With a module of 960, k is 1 and S becomes 50.
    const long long r = code / 10000;
    p.rotation = (r >= 0 && r <= 2) ? int(r) : 3;
    const double scale = double(code % 10000) / 10.0;
    p.k = 960.0 / double(m.ModuleSize);
    p.S = scale * p.k;
    p.rx = F(6) / 10;
    p.ry = F(7) / 10;
    p.rz = F(8) / 10;
    p.ax = F(1);
    p.ay = F(2);
    p.bx = F(3);
    p.by = F(4);
    p.b = F(10) * p.k;
    return p;
}

// The rotation code pins the reference point to a corner of the part: 0 to (ax, by), 1 to (bx,
// by), 2 to (bx, ay), the rest to (ax, ay). With code 1, bx 2000, by 3000, dx 100 and dy 0, the
// result is plan point (2000, 2900): the drawing's x now runs along plan y.
std::array<float, 3> PlaceDxfCorner(const DxfPlacement& p, double x, double y, double z, PlanCentreT centre) {
    const double dx = x - p.rx * p.S, dy = -y - p.ry * p.S;
    double px = 0, py = 0;
    switch (p.rotation) {
    case 0: px = p.ax + dx; py = p.by - dy; break;
    case 1: px = p.bx - dy; py = p.by - dx; break;
    case 2: px = p.bx - dx; py = p.ay + dy; break;
    default: px = p.ax + dy; py = p.ay + dx; break;
    }
    const double h = z - p.rz * p.S + p.b;
    return {float(px / 100 - centre.X), float(h / 100), float(-py / 100 - centre.Z)};
}

bool DxfColorNumber(double value, int16_t& out) {
    if (!std::isfinite(value)) return false;
    const double r = std::nearbyint(value);
    // Tested after rounding and before the cast: 32767.5 rounds to 32768 and is refused, leaving
    // out untouched.
    if (r < -32768 || r > 32767) return false;
    out = static_cast<int16_t>(r);
    return true;
}

DxfReadStats DxfModelRead(SceneModel& s, const QString& path, const DxfPlacement& p, rm::MeshBuilder& result,
                          const BuildProgress& progress) {
    DxfReadStats st;
    // An empty or missing file gives no faces; it is left as it is.
    if (path.isEmpty() || !base::FileExists(path) || base::FileLength(path) <= 0) return st;
    shared::dxf3d::LineSource src;
    if (!src.open(path)) return st;
    if (!src.lfMode()) src.next();  // the first line is not looked at again
    Dx7D3drmSupport& dx = s.wrapper();
    rm::MeshBuilderPtr working = dx.CreateMeshBuilder();
    std::array<QByteArray, kMaxLayers> layerName;
    std::array<int16_t, kMaxLayers> layerColor{};
    int layers = 0;
    // The colour number outlives a face; it is used only while the flag is set.
    static int16_t colour = 0;
    const CgColor furniture = CgColorTable[5];
    // The fresh working builder keeps faces from being added twice. The call at the end of the
    // file runs even with nothing pending, so 1200 faces make three merges.
    const auto merge = [&] {
        result.AddMeshBuilder(*working, 0);
        working = dx.CreateMeshBuilder();
        ++st.merges;
    };
    const auto value = [&] { return shared::dxf3d::LineNumber(src.next()); };
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const auto emitFace = [&](const std::array<double, 4>& x, const std::array<double, 4>& y,
                          const std::array<double, 4>& z, bool flagged) {
        ++st.faces;
        if (progress.count) {
            progress.count(QString::number(st.faces));
            QCoreApplication::processEvents();
        }
        rm::MeshBuilderPtr face = dx.CreateMeshBuilder();
        std::array<std::array<float, 3>, 4> c;
        for (size_t i = 0; i < 4; ++i) c[i] = PlaceDxfCorner(p, x[i], y[i], z[i], s.PlanCentre);
        for (size_t i = 0; i < 3; ++i) face->AddVertex(c[i][0], c[i][1], c[i][2]);
        // A triangle comes with its third corner repeated as the fourth, so equal placed corners
        // give three vertices. Both windings are added to show the face from either side.
        if (c[3] != c[2]) {
            face->AddVertex(c[3][0], c[3][1], c[3][2]);
            dx.AddFace(*face, {0, 1, 2, 3});
            dx.AddFace(*face, {3, 2, 1, 0});
        } else {
            dx.AddFace(*face, {0, 1, 2});
            dx.AddFace(*face, {2, 1, 0});
        }
        face->GenerateNormals(0, 0);
        if (flagged) {
            const shared::dxf3d::Rgb rgb = shared::dxf3d::DxfColorRgb(colour);
            face->SetColorRGB(float(rgb[0] / 255.0), float(rgb[1] / 255.0), float(rgb[2] / 255.0));
        } else {
            face->SetColorRGB(furniture.r, furniture.g, furniture.b);
        }
        working->AddMeshBuilder(*face, 0);
    };

    QByteArray line = src.next();
    for (;;) {
        // A layer is recorded only when code 62 directly follows its name; otherwise layers does
        // not advance and the next layer reuses the slot.
        if (line == kLayer) {
            line = src.next();
            if (shared::dxf3d::LineNumber(line) == 2) {
                const QByteArray name = src.next();
                const int c = layers;
                if (c < kMaxLayers) layerName[size_t(c)] = name;
                line = src.next();
                if (shared::dxf3d::LineNumber(line) == 62) {
                    line = src.next();
                    int16_t n = 0;
                    const bool fits = DxfColorNumber(shared::dxf3d::LineNumber(line), n);
                    if (c < kMaxLayers) {
                        layerColor[size_t(c)] = fits ? n : int16_t(0);
                        layers = c + 1;
                    }
                }
            }
        }
        // The layer block may have moved line on, so both tests below look at the latest line
        // read.
        if (line == kEnd) break;
        if (line == kFace) {
            std::array<double, 4> x{}, y{}, z{};
            bool flagged = false;
            bool done = false;
            for (;;) {
                const QByteArray code = src.next();
                if (code == kEnd) {
                    done = true;
                    break;
                }
                const double n = shared::dxf3d::LineNumber(code);
                // Code 0 opens the next entity. The read at the foot of the outer loop then
                // fetches that entity's name, so a 3DFACE that follows directly is not missed.
                if (n == 0 || n == 2 || !std::isfinite(n)) break;
                if (n == 62) {
                    int16_t c = 0;
                    if (DxfColorNumber(value(), c)) colour = c;
                    flagged = true;
                } else if (n == 8) {
                    const QByteArray name = src.next();
                    // The face's own colour wins over its layer's: a 62 already read blocks this
                    // lookup, and a later one overwrites its result.
                    if (!flagged && layers > 0) {
                        for (int i = 0; i < layers; ++i) {
                            if (layerName[size_t(i)] == name) {
                                colour = layerColor[size_t(i)];
                                flagged = true;
                                break;
                            }
                        }
                    }
                } else if (n >= 10 && n <= 13 && n == std::floor(n)) {
                    // The code's last digit is the corner: 12 fills x[2]. The whole-number test
                    // sends 12.5 to the skipping branch instead of cutting it down to an index.
                    x[size_t(n - 10)] = finite(value()) * p.S;
                } else if (n >= 20 && n <= 23 && n == std::floor(n)) {
                    y[size_t(n - 20)] = -finite(value()) * p.S;
                } else if (n >= 30 && n <= 32 && n == std::floor(n)) {
                    z[size_t(n - 30)] = finite(value()) * p.S;
                } else if (n == 33) {
                    z[3] = finite(value()) * p.S;
                    try {
                        emitFace(x, y, z, flagged);
                    } catch (const base::RunError&) {
                        // A failing mesh operation leaves the face out.
                    }
                    if (st.faces % kMergeEvery == 0) merge();
                    x = {};
                    y = {};
                    z = {};
                    flagged = false;
                } else {
                    // The value of an unused code must be consumed too, or it would be taken for
                    // the next code.
                    src.next();
                }
            }
            if (done) break;
        }
        line = src.next();
    }
    merge();
    st.layers = layers;
    return st;
}

DxfReadStats DXFbild(SceneModel& s, const CgModel& m, int floor, const BuildProgress& progress) {
    DxfReadStats total;
    const int n = m.cgPartCount[size_t(floor)];
    if (n < 1) return total;
    Dx7D3drmSupport& dx = s.wrapper();
    s.GroupMeshBuilder = dx.CreateMeshBuilder();
    if (progress.caption) progress.caption(QString::number(floor) + QStringLiteral("階3DDXF確認中"));
    if (progress.bar) progress.bar(1, float(n + 1), 1);
    // Slot 0 is visited as well, hence n + 1 bar steps: with n = 3 the bar runs from 1 to 4.
    for (int p = 0; p <= n && p <= MaxCgParts; ++p) {
        BuildIndex = static_cast<int16_t>(p);
        if (progress.bar) progress.bar(1, float(n + 1), float(p + 1));
        QCoreApplication::processEvents();
        if (m.CgPartTable(9, floor, p) != 7) continue;
        const QString path = base::NormalizeSeparators(m.CgPartNames(floor, p));
        const DxfPlacement place = DxfPlacementOf(m, floor, p);
        if (progress.caption)
            progress.caption(QString::number(floor) + QStringLiteral("階 ") + shared::PathFname(path) +
                             QStringLiteral(" 取込中"));
        QCoreApplication::processEvents();
        try {
            const DxfReadStats st = DxfModelRead(s, path, place, *s.GroupMeshBuilder, progress);
            // Reached only after a complete read, so a model that fails midway adds no counts
            // although its merged faces stay.
            total.faces += st.faces;
            total.merges += st.merges;
            total.layers += st.layers;
        } catch (const base::RunError&) {
            // A model that cannot be read adds what was merged before the fault.
        }
    }
    BuildIndex = static_cast<int16_t>(std::min(n, MaxCgParts) + 1);
    return total;
}

void DxfPanelStep(SceneModel& s, WorkBuilders& w, const CgModel& m, int floor, const BuildProgress& progress) {
    if (CgOptions[22] != 1) return;
    // Needed although DXFbild tests the same count: it would return without a new builder, and the
    // line below would add a group left from earlier work.
    if (m.cgPartCount[size_t(floor)] <= 0) return;
    DXFbild(s, m, floor, progress);
    w.Fitting->AddMeshBuilder(*s.GroupMeshBuilder, 0);
}

}  // namespace cg3d
