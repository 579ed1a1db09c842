// The 3-D program's model of a house of the matrix, built from the saved
// project with the default settings: every opening a hole with its fitting
// in it, every column built where the plan has it, and nothing built for a
// wall or a column above the roof over it.
#include "matrix/tests/house_matrix.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "cg3d/builders/bay_window.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/testing/scene_fixtures.h"
#include "cg3d/view/build_passes.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>

namespace matrix {

using namespace cg3d;

namespace {

bool IsColumn(int code) {
    const int kind = code % 100;
    return code != 0 && (kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17));
}

// The faces one element's call added to a builder.
struct Built {
    int floor, index;
    rm::MeshBuilderPtr builder;
    int from, to;
};

// Whether the segment a-b crosses face f of the builder (its fan of
// triangles).
bool SegmentCrossesFace(const rm::MeshBuilder& mb, int f, rm::Vec3 a, rm::Vec3 b) {
    const auto& face = mb.GetFace(f);
    std::vector<rm::Vec3> v;
    for (int k = 0; k < face.GetVertexCount(); ++k) v.push_back(mb.GetVertex(face.GetVertexIndex(k)));
    const auto sub = [](rm::Vec3 p, rm::Vec3 q) { return rm::Vec3{p.x - q.x, p.y - q.y, p.z - q.z}; };
    const auto cross = [](rm::Vec3 p, rm::Vec3 q) {
        return rm::Vec3{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
    };
    const auto dot = [](rm::Vec3 p, rm::Vec3 q) { return double(p.x) * q.x + double(p.y) * q.y + double(p.z) * q.z; };
    const rm::Vec3 d = sub(b, a);
    for (size_t k = 1; k + 1 < v.size(); ++k) {
        const rm::Vec3 e1 = sub(v[k], v[0]), e2 = sub(v[k + 1], v[0]), p = cross(d, e2);
        const double det = dot(e1, p);
        if (std::fabs(det) < 1e-12) continue;
        const rm::Vec3 s = sub(a, v[0]), q = cross(s, e1);
        const double u = dot(s, p) / det, w = dot(d, q) / det, t = dot(e2, q) / det;
        if (u >= 0 && w >= 0 && u + w <= 1 && t >= 0 && t <= 1) return true;
    }
    return false;
}

// The faces of the builder a segment crosses (the element calls that built
// them, as "floor/element").
std::string BuiltBy(const rm::MeshBuilder& mb, rm::Vec3 a, rm::Vec3 b, const std::vector<Built>& built) {
    std::string out;
    for (const Built& x : built) {
        if (x.builder.get() != &mb) continue;
        for (int f = x.from; f < x.to; ++f)
            if (SegmentCrossesFace(mb, f, a, b)) out += " " + std::to_string(x.floor) + "/" + std::to_string(x.index);
    }
    return out;
}

// Whether a plan point lies within a room of the floor above `floor` (or
// within a wall's thickness of one): a wall there carries that storey.
bool UnderUpperRoom(const CgModel& m, int floor, double x, double y, double pad = 60) {
    if (floor + 1 > std::min(m.floors(), 5)) return false;
    for (int r = 1; r < m.roomNext[size_t(floor + 1)]; ++r) {
        if (std::abs(int(m.RoomTable(5, floor + 1, r))) > 100) continue;
        const double a1 = std::min(m.RoomTable(1, floor + 1, r), m.RoomTable(3, floor + 1, r));
        const double a2 = std::max(m.RoomTable(1, floor + 1, r), m.RoomTable(3, floor + 1, r));
        const double b1 = std::min(m.RoomTable(2, floor + 1, r), m.RoomTable(4, floor + 1, r));
        const double b2 = std::max(m.RoomTable(2, floor + 1, r), m.RoomTable(4, floor + 1, r));
        if (x >= a1 - pad && x <= a2 + pad && y >= b1 - pad && y <= b2 + pad) return true;
    }
    return false;
}

// Whether a wall of the storey above (or a door or window in it) stands on
// the plan point, within 40 units of its line: that storey's walls stand on
// the wall under them there, whatever roof of the lower storey runs along it.
bool UnderUpperWall(const CgModel& m, int floor, double x, double y) {
    if (floor + 1 > std::min(m.floors(), 5)) return false;
    const auto& t = m.PlanElementTable;
    for (int e = 1; e < m.planNext[size_t(floor + 1)]; ++e) {
        const int code = t(5, floor + 1, e), kind = code % 100;
        // A bay window's members stand out beyond the wall; a bay sash no
        // group collects is a window in it.
        if (code == 0 || ((code / 100) % 10 == 3 && !LoneBayFitting(m, floor + 1, e)) ||
            !(kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11))
            continue;
        const double x1 = t(1, floor + 1, e), y1 = t(2, floor + 1, e), x2 = t(3, floor + 1, e), y2 = t(4, floor + 1, e);
        const double len = std::hypot(x2 - x1, y2 - y1);
        if (len == 0) continue;
        const double along = ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / len;
        const double off = std::fabs((x - x1) * (y2 - y1) - (y - y1) * (x2 - x1)) / len;
        if (off <= 40 && along >= -40 && along <= len + 40) return true;  // its ends' corners too
    }
    return false;
}

// Whether a plan point lies on a ベランダ of the storey above (within pad
// units of its box): a wall under a wall-less ベランダ carries its floor,
// which stands over the wall as the storey above does.
bool UnderUpperVeranda(const CgModel& m, int floor, double x, double y, double pad) {
    if (floor + 1 > std::min(m.floors(), 5)) return false;
    for (int r = 1; r < m.roomNext[size_t(floor + 1)]; ++r) {
        if (int(m.RoomTable(5, floor + 1, r)) != 18) continue;
        const double a1 = std::min(m.RoomTable(1, floor + 1, r), m.RoomTable(3, floor + 1, r));
        const double a2 = std::max(m.RoomTable(1, floor + 1, r), m.RoomTable(3, floor + 1, r));
        const double b1 = std::min(m.RoomTable(2, floor + 1, r), m.RoomTable(4, floor + 1, r));
        const double b2 = std::max(m.RoomTable(2, floor + 1, r), m.RoomTable(4, floor + 1, r));
        if (x >= a1 - pad && x <= a2 + pad && y >= b1 - pad && y <= b2 + pad) return true;
    }
    return false;
}

// The roof's faces as triangles, to find the heights where a vertical line
// meets them.
struct Triangles {
    std::vector<std::array<rm::Vec3, 3>> t;
    explicit Triangles(const rm::MeshBuilder* b) {
        if (!b) return;
        const rm::MeshBuilder& mb = *b;
        for (int f = 0; f < mb.GetFaceCount(); ++f) {
            const auto& face = mb.GetFace(f);
            for (int k = 1; k + 1 < face.GetVertexCount(); ++k)
                t.push_back({mb.GetVertex(face.GetVertexIndex(0)), mb.GetVertex(face.GetVertexIndex(k)),
                             mb.GetVertex(face.GetVertexIndex(k + 1))});
        }
    }
    // The heights (ascending, each once) where the vertical line at (x, z)
    // meets a face.
    std::vector<float> HeightsAt(float x, float z) const {
        std::vector<float> out;
        for (const auto& tr : t) {
            const double ax = tr[0].x, az = tr[0].z, bx = tr[1].x, bz = tr[1].z, cx = tr[2].x, cz = tr[2].z;
            const double det = (bz - cz) * (ax - cx) + (cx - bx) * (az - cz);
            if (std::fabs(det) < 1e-9) continue;  // an upright face
            const double l1 = ((bz - cz) * (x - cx) + (cx - bx) * (z - cz)) / det;
            const double l2 = ((cz - az) * (x - cx) + (ax - cx) * (z - cz)) / det;
            const double l3 = 1 - l1 - l2;
            if (l1 < -1e-6 || l2 < -1e-6 || l3 < -1e-6) continue;
            out.push_back(float(l1 * tr[0].y + l2 * tr[1].y + l3 * tr[2].y));
        }
        std::sort(out.begin(), out.end());
        std::vector<float> once;
        for (const float y : out)
            if (once.empty() || y - once.back() > 1e-3f) once.push_back(y);
        return once;
    }
};

// Whether a plan point lies inside an indoor room of the floor (a box or a
// triangle; outdoor rooms, ポーチ and ベランダ, and stair treads left out).
bool Indoors(const CgModel& m, int floor, double x, double y) {
    for (int r = 1; r < m.roomNext[size_t(floor)]; ++r) {
        const int type = m.RoomTable(5, floor, r);
        if (std::abs(type) > 100 || type == 6 || type == 18) continue;
        const double x1 = m.RoomTable(1, floor, r), y1 = m.RoomTable(2, floor, r);
        const double x2 = m.RoomTable(3, floor, r), y2 = m.RoomTable(4, floor, r);
        if (m.RoomTable(8, floor, r) >= 10000) {
            const double x3 = m.RoomTable(6, floor, r), y3 = m.RoomTable(7, floor, r);
            const auto side = [&](double ax, double ay, double bx, double by) { return (bx - ax) * (y - ay) - (by - ay) * (x - ax); };
            const double d1 = side(x1, y1, x2, y2), d2 = side(x2, y2, x3, y3), d3 = side(x3, y3, x1, y1);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
            continue;
        }
        if (x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) && y <= std::max(y1, y2)) return true;
    }
    return false;
}

std::string At(int floor, int e, const CgModel& m) {
    const auto& t = m.PlanElementTable;
    std::ostringstream s;
    // Its floor, kind and place, then its number (a known fault is pinned to
    // the place: the number moves when an element before it comes or goes).
    s << "floor " << floor << " kind " << t(5, floor, e) << " (" << t(1, floor, e) << ',' << t(2, floor, e) << ")-("
      << t(3, floor, e) << ',' << t(4, floor, e) << ") element " << e;
    return s.str();
}

}  // namespace

void RunCg3d(const House& h, HouseRun& run) {
    std::vector<int> errors;
    base::SetReporter([&](int n) {
        errors.push_back(n);
        return base::TrapAnswer::Leave;
    });
    ResetProgramState();
    UsedTextureList.clear();
    QWidget view;
    view.resize(320, 240);
    SceneModel scene;
    CgModel model;
    CgOptions[21] = 0;  // no ground
    CgOptions[23] = 1;  // colours only
    CgPlanLoad(model, run.data, QString::fromLatin1(h.code), run.programFolder);
    // The passes the 3-D window installs, by the window's own installer;
    // the roof reads the project again, as the window's build does.
    InstallBuildPasses({}, [&] { CgPlanLoad(model, run.data, QString::fromLatin1(h.code), run.programFolder); });
    rm::MeshBuilderPtr main, fitting, roof;
    std::vector<Built> built;
    const auto walls = Passes().wallsAndFittings;
    Passes().wallsAndFittings = [&](SceneModel& s, WorkBuilders& w, CgModel& m, int floor, int index) {
        main = w.Main, fitting = w.Fitting, roof = w.Roof;
        const int mainFrom = w.Main ? w.Main->GetFaceCount() : 0, fitFrom = w.Fitting ? w.Fitting->GetFaceCount() : 0;
        walls(s, w, m, floor, index);
        if (w.Main) built.push_back({floor, index, w.Main, mainFrom, w.Main->GetFaceCount()});
        if (w.Fitting) built.push_back({floor, index, w.Fitting, fitFrom, w.Fitting->GetFaceCount()});
    };
    const bool ok = CGbild(scene, &view, model, nullptr, {});
    Passes() = {};
    Finding& holes = run.at(kOpeningsOpen, "3D model");
    Finding& over = run.at(kRoofOverWalls, "3D model");
    Finding& columns = run.at(kColumnsShown, "3D model");
    if (!ok || !main || !fitting) {
        holes.breaks.push_back("no model built");
        base::SetReporter({});
        ResetProgramState();
        return;
    }
    const auto& ps = model.ProjectSettings;
    const auto& t = model.PlanElementTable;
    const int module = model.ModuleSize;
    // MATRIX_KEEP_MODEL=DIR keeps the walls' builder as 3-D DXF there
    // (<house>_walls.dxf), to look at beside the roof MATRIX_KEEP_ROOF keeps.
    if (const char* keep = std::getenv("MATRIX_KEEP_MODEL"))
        testing_support::WriteAll(QString::fromLocal8Bit(keep) + u'/' + QString::fromLatin1(h.name) + QStringLiteral("_walls.dxf"),
                                  Dxf3DText(main.get(), module));
    const auto sceneX = [&](double x) { return float(x / 100 - scene.PlanCentre.X); };
    const auto sceneZ = [&](double y) { return float(-y / 100 - scene.PlanCentre.Z); };
    const auto floorMm = [&](int floor) { return floor <= 1 ? double(ps[1]) : double(ps[1]) + double(ps[size_t(floor)]); };

    struct Through {
        int floor, e;
        rm::Vec3 a, b;
    };
    std::vector<Through> throughOpenings;
    // Openings: a short line straight through the wall at the opening's
    // middle meets no face of the walls and meets the fitting. It spans the
    // wall's depth and a little past either face (a skin across the window
    // at either face is met), not into the room, where a partition's end
    // or a stair step stands against the wall's inner face.
    const double across = double(SceneHeight(double(ps[8]) / 2, module)) + 0.025;
    for (int floor = 1; floor <= std::min(model.floors(), 5); ++floor) {
        std::vector<Seg> wallSegs;
        for (int e = 1; e < model.planNext[size_t(floor)]; ++e)
            if (IsWall(t(5, floor, e))) wallSegs.push_back({t(1, floor, e), t(2, floor, e), t(3, floor, e), t(4, floor, e)});
        for (int e = 1; e < model.planNext[size_t(floor)]; ++e) {
            if (!OpensAWall(t(5, floor, e), {t(1, floor, e), t(2, floor, e), t(3, floor, e), t(4, floor, e)}, wallSegs)) continue;
            ++holes.checked;
            int head = std::abs(int(t(8, floor, e))), height = std::abs(int(t(7, floor, e)));
            if (head == 0 && height == 0) head = height = 1800;
            const double mid = floorMm(floor) + (std::max(head - height, 0) + head) / 2.0;
            const double x1 = t(1, floor, e), y1 = t(2, floor, e), x2 = t(3, floor, e), y2 = t(4, floor, e);
            const double len = std::hypot(x2 - x1, y2 - y1);
            if (len == 0) continue;
            const float cx = sceneX((x1 + x2) / 2), cz = sceneZ((y1 + y2) / 2);
            const float nx = float((y2 - y1) / len * across), nz = float((x2 - x1) / len * across);
            const float cy = SceneHeight(mid, module);
            const rm::Vec3 a{cx - nx, cy, cz - nz}, b{cx + nx, cy, cz + nz};
            throughOpenings.push_back({floor, e, a, b});
            // Faces of the opening's own call (a leaf built with the walls'
            // builder) are its fitting; any other face of the walls' builder
            // in it is a wall.
            const QString own = QStringLiteral("%1/%2").arg(floor).arg(e);
            bool ownFace = false;
            std::string others;
            for (const QString& id : QString::fromStdString(BuiltBy(*main, a, b, built)).split(u' ', Qt::SkipEmptyParts)) {
                if (id == own) ownFace = true;
                else others += " " + id.toStdString();
            }
            if (!others.empty()) holes.breaks.push_back(At(floor, e, model) + ": a wall face stands in it, built by element(s)" + others);
            // The opening's middle lies on its pane's diagonal, where two
            // triangles meet: a line a little beside it is tried too.
            const float sx = float((x2 - x1) / len * 0.01), sz = float(-(y2 - y1) / len * 0.01);
            const rm::Vec3 a2{a.x + sx, a.y + 0.01f, a.z + sz}, b2{b.x + sx, b.y + 0.01f, b.z + sz};
            if (!ownFace && !cg3d_testing::SegmentHitsFace(*fitting, a, b) && !cg3d_testing::SegmentHitsFace(*fitting, a2, b2))
                holes.breaks.push_back(At(floor, e, model) + ": no fitting in it");
        }
    }

    // The model's exports as the user saves them (STL and ".x" of the
    // combined builder), read back by admesh and assimp: the same lines
    // through the openings cross no triangle but the fitting's (each corner
    // a corner of the fittings' builder or of the opening's own faces).
    {
        Finding& stl = run.at(kOpeningsOpen, "STL export");
        Finding& xf = run.at(kOpeningsOpen, ".x export");
        QTemporaryDir dir;
        const QString stlPath = dir.filePath(QStringLiteral("house.stl")), xPath = dir.filePath(QStringLiteral("house.x"));
        const QString segPath = dir.filePath(QStringLiteral("segments.txt"));
        if (!scene.CombinedBuilder) {
            stl.breaks.push_back("no combined model to export");
        } else {
            testing_support::WriteAll(stlPath, StlText(scene.CombinedBuilder.get(), module));
            scene.CombinedBuilder->Save(xPath, rm::XFormat::Text, 63);
            QByteArray segs;
            for (size_t i = 0; i < throughOpenings.size(); ++i) {
                const Through& o = throughOpenings[i];
                segs += QByteArray::number(qulonglong(i));
                for (const float v : {o.a.x, o.a.y, o.a.z, o.b.x, o.b.y, o.b.z}) segs += ' ' + QByteArray::number(v, 'g', 9);
                segs += '\n';
            }
            testing_support::WriteAll(segPath, segs);
            const QStringList out = RunScript(QStringLiteral("matrix/tests/export_hits.py"), {stlPath, xPath, QString::number(module), segPath});
            // The corners an opening's crossing may meet.
            std::vector<rm::Vec3> fit;
            for (int i = 0; i < fitting->GetVertexCount(); ++i) fit.push_back(fitting->GetVertex(i));
            const auto ownCorner = [&](const Through& o, double x, double y, double z) {
                const auto near = [&](rm::Vec3 v) { return std::fabs(v.x - x) < 0.02 && std::fabs(v.y - y) < 0.02 && std::fabs(v.z - z) < 0.02; };
                for (const rm::Vec3& v : fit)
                    if (near(v)) return true;
                for (const Built& b : built) {
                    if (b.floor != o.floor || b.index != o.e) continue;
                    for (int f = b.from; f < b.to; ++f) {
                        const auto& face = b.builder->GetFace(f);
                        for (int k = 0; k < face.GetVertexCount(); ++k)
                            if (near(b.builder->GetVertex(face.GetVertexIndex(k)))) return true;
                    }
                }
                return false;
            };
            int read = 0;
            std::set<std::pair<std::string, size_t>> reported;
            for (const QString& line : out) {
                const QStringList w = line.split(u' ');
                if (w.value(0) == QLatin1String("error")) {
                    stl.breaks.push_back(line.toStdString());
                    continue;
                }
                if (w.value(0) == QLatin1String("triangles")) {
                    read += w.value(2).toInt() > 0;
                    continue;
                }
                if (w.size() != 12 || w[0] != QLatin1String("hit")) continue;
                const size_t i = w[2].toULongLong();
                if (i >= throughOpenings.size()) continue;
                const Through& o = throughOpenings[i];
                bool own = true;
                for (int c = 0; c < 3; ++c) own = own && ownCorner(o, w[3 + 3 * c].toDouble(), w[4 + 3 * c].toDouble(), w[5 + 3 * c].toDouble());
                if (own || !reported.insert({w[1].toStdString(), i}).second) continue;
                (w[1] == QLatin1String("stl") ? stl : xf)
                    .breaks.push_back(At(o.floor, o.e, model) + ": a triangle not of its fitting stands in it");
            }
            if (read < 2) stl.breaks.push_back("the exports were not read: " + out.join(u'|').toStdString());
            stl.checked += int(throughOpenings.size());
            xf.checked += int(throughOpenings.size());
        }
    }

    // Columns: the column's own call built faces around its centre. A post
    // no wider than the wall standing on a wall's line is inside the wall,
    // which shows it.
    for (int floor = 1; floor <= std::min(model.floors(), 5); ++floor) {
        std::vector<Seg> wallSegs;
        for (int e = 1; e < model.planNext[size_t(floor)]; ++e)
            if (IsWall(t(5, floor, e))) wallSegs.push_back({t(1, floor, e), t(2, floor, e), t(3, floor, e), t(4, floor, e)});
        for (int e = 1; e < model.planNext[size_t(floor)]; ++e) {
            if (!IsColumn(t(5, floor, e))) continue;
            const int kind = t(5, floor, e) % 100;
            const int x = t(1, floor, e), y = t(2, floor, e);
            if (kind == 3 || kind == 9 || kind == 10) {
                bool inWall = false;
                for (const Seg& w : wallSegs)
                    inWall = inWall || (w.y1 == w.y2 && y == w.y1 && x >= std::min(w.x1, w.x2) && x <= std::max(w.x1, w.x2)) ||
                             (w.x1 == w.x2 && x == w.x1 && y >= std::min(w.y1, w.y2) && y <= std::max(w.y1, w.y2));
                if (inWall) continue;
            }
            ++columns.checked;
            const int size = std::max({150, std::abs(int(t(6, floor, e))), std::abs(int(t(7, floor, e)))});
            const float near = SceneHeight(size / 2.0 + 60, module) - SceneHeight(0, module);
            const float cx = sceneX(t(1, floor, e)), cz = sceneZ(t(2, floor, e));
            bool found = false;
            for (const Built& b : built) {
                if (b.floor != floor || b.index != e) continue;
                for (int f = b.from; f < b.to && !found; ++f) {
                    const auto& face = b.builder->GetFace(f);
                    for (int k = 0; k < face.GetVertexCount(); ++k) {
                        const rm::Vec3 v = b.builder->GetVertex(face.GetVertexIndex(k));
                        if (std::fabs(v.x - cx) < near && std::fabs(v.z - cz) < near) found = true;
                    }
                }
            }
            if (!found) columns.breaks.push_back(At(floor, e, model) + ": no column built at it");
        }
    }

    // Walls and columns: no corner of theirs stands above the top surface
    // of a roof over it between their floor and it (a vertical line from
    // 50 mm over the floor to 50 mm under the corner passes a roof's
    // underside and its top, or its one surface by more than a roof's
    // thickness). A column's corners are each taken at the column's top, so
    // a roof over any corner of it counts.
    const Triangles roofs(roof.get());
    const float tol = SceneHeight(50, module) - SceneHeight(0, module);
    const float thick = SceneHeight(300, module) - SceneHeight(0, module);
    if (roofs.t.empty()) over.notApplicable = "no roof";
    const auto above = [&](float x, float z, float base, float y) {
        int hits = 0;
        float first = 0;
        for (const float h : roofs.HeightsAt(x, z))
            if (h > base + tol && h < y - tol) first = hits++ == 0 ? h : first;
        return hits >= 2 || (hits == 1 && y - first > thick);
    };
    // No roof face over the floor at a plan point at all: a wall or post
    // standing there at its top stands beyond a roof's edge.
    const auto bare = [&](float x, float z, float base) {
        for (const float h : roofs.HeightsAt(x, z))
            if (h > base + tol) return false;
        return true;
    };
    for (const Built& b : built) {
        if (roofs.t.empty() || b.builder.get() != main.get()) continue;
        const int kind = t(5, b.floor, b.index) % 100;
        const bool column = IsColumn(t(5, b.floor, b.index));
        if (kind != 1 && !column) continue;
        const float base = SceneHeight(floorMm(b.floor), module);
        float top = -1e9f;
        for (int f = b.from; f < b.to; ++f) {
            const auto& face = b.builder->GetFace(f);
            for (int k = 0; k < face.GetVertexCount(); ++k) top = std::max(top, b.builder->GetVertex(face.GetVertexIndex(k)).y);
        }
        // A wall's line in scene terms: its unit along it.
        const double wx = t(3, b.floor, b.index) - t(1, b.floor, b.index), wy = t(4, b.floor, b.index) - t(2, b.floor, b.index);
        const double wl = std::hypot(wx, wy);
        const float ux = wl > 0 ? float(wx / wl) : 0, uz = wl > 0 ? float(-wy / wl) : 0;
        bool broke = false;
        for (int f = b.from; f < b.to && !broke; ++f) {
            const auto& face = b.builder->GetFace(f);
            // How far the face reaches along the wall: a wall is built in
            // pieces, each up to the roof over it.
            float lo = 1e9f, hi = -1e9f;
            for (int k = 0; k < face.GetVertexCount(); ++k) {
                const rm::Vec3 v = b.builder->GetVertex(face.GetVertexIndex(k));
                lo = std::min(lo, v.x * ux + v.z * uz), hi = std::max(hi, v.x * ux + v.z * uz);
            }
            for (int k = 0; k < face.GetVertexCount() && !broke; ++k) {
                const rm::Vec3 v = b.builder->GetVertex(face.GetVertexIndex(k));
                const float y = column ? top : v.y;
                if (y - tol <= base + tol) continue;
                // Carries the storey above: inside one of its rooms (a wall's
                // face on the room's side line) or under one of its walls.
                const double px = (v.x + scene.PlanCentre.X) * 100, py = -(v.z + scene.PlanCentre.Z) * 100;
                if (UnderUpperRoom(model, b.floor, px, py, 10) || UnderUpperWall(model, b.floor, px, py)) continue;
                // A wall's corner whose foot on the wall's line (within the
                // wall) lies on a ベランダ of the storey above: the wall
                // carries the ベランダ's floor, its outer face and end under
                // the slab's edge, up to that floor (not through it).
                if (!column && y <= SceneHeight(floorMm(b.floor + 1), module) + tol) {
                    const double x1 = t(1, b.floor, b.index), y1 = t(2, b.floor, b.index);
                    const double dx = t(3, b.floor, b.index) - x1, dy = t(4, b.floor, b.index) - y1;
                    const double l2 = dx * dx + dy * dy;
                    const double s = l2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / l2, 0.0, 1.0) : 0.0;
                    if (UnderUpperVeranda(model, b.floor, x1 + s * dx, y1 + s * dy, 10)) continue;
                }
                ++over.checked;
                // A wall's corner is taken on both faces of the wall: a lower
                // roof against the wall reaches into it from one side only.
                bool out = false;
                const char* why = "above the roof";
                if (column) {
                    out = above(v.x, v.z, base, y);
                    // Its centre: a post at a roof's corner stands half out of it.
                    if (!out && bare(sceneX(t(1, b.floor, b.index)), sceneZ(t(2, b.floor, b.index)), base))
                        out = true, why = "with no roof over the post";
                } else {
                    const float off = float((double(ps[8]) / 2 * 960 / module + 20) / 100);
                    const float nx = wl > 0 ? float(wy / wl) * off : 0, nz = wl > 0 ? float(wx / wl) * off : 0;
                    // Taken a little inside the wall's length too: its end
                    // face lies along the wall it meets. Not past the end of
                    // its own piece within the wall's line, though: the next
                    // piece stands under another roof.
                    const float at = v.x * ux + v.z * uz;
                    const float e1 = sceneX(t(1, b.floor, b.index)) * ux + sceneZ(t(2, b.floor, b.index)) * uz;
                    const float e2 = sceneX(t(3, b.floor, b.index)) * ux + sceneZ(t(4, b.floor, b.index)) * uz;
                    const bool inward = (e1 + e2) / 2 > at;
                    const float end = inward ? hi : lo;  // the face's end that way
                    float step = off;
                    if (end > std::min(e1, e2) + 0.01f && end < std::max(e1, e2) - 0.01f && std::fabs(end - at) < off) {
                        // The step would pass the piece's end into the next
                        // piece. Where another wall closes the way between
                        // them at the corner's height (a 入母屋's gable wall
                        // across the wall at its foot), the corner is judged
                        // within its own piece; where nothing does, the
                        // piece's end stands open over the next one.
                        const double fx = (v.x + scene.PlanCentre.X) * 100, fy = -(v.z + scene.PlanCentre.Z) * 100;
                        const double s = ((fx - t(1, b.floor, b.index)) * wx + (fy - t(2, b.floor, b.index)) * wy) / (wl * wl);
                        const float lx = sceneX(t(1, b.floor, b.index) + s * wx), lz = sceneZ(t(2, b.floor, b.index) + s * wy);
                        const float d = inward ? off : -off;
                        const rm::Vec3 from{lx, y - tol, lz}, to{lx + d * ux, y - tol, lz + d * uz};
                        bool closed = false;
                        for (int g = 0; g < main->GetFaceCount() && !closed; ++g)
                            closed = (g < b.from || g >= b.to) && SegmentCrossesFace(*main, g, from, to);
                        if (closed) step = std::fabs(end - at);
                    }
                    // The feet on the wall's line of the corner and of the
                    // point it is judged at.
                    const auto foot = [&](float x, float z, bool within) {
                        const double qx = (x + scene.PlanCentre.X) * 100, qy = -(z + scene.PlanCentre.Z) * 100;
                        double s0 = wl > 0 ? ((qx - t(1, b.floor, b.index)) * wx + (qy - t(2, b.floor, b.index)) * wy) / (wl * wl) : 0;
                        if (within) s0 = std::clamp(s0, 0.0, 1.0);
                        return std::pair{t(1, b.floor, b.index) + s0 * wx, t(2, b.floor, b.index) + s0 * wy};
                    };
                    float px = v.x + (inward ? step : -step) * ux, pz = v.z + (inward ? step : -step) * uz;
                    auto [lx, ly] = foot(px, pz, false);
                    // Stepped in under the storey above (past the edge of a
                    // ベランダ or a room of it the corner stands beside): the
                    // wall carries that storey there, where no roof need
                    // stand. Up to that floor, the corner is judged at its
                    // own foot on the wall's line: a roof over it there,
                    // none under its top. Higher, within its own piece.
                    const bool steppedUnder = wl > 0 && (UnderUpperVeranda(model, b.floor, lx, ly, 10) || UnderUpperRoom(model, b.floor, lx, ly, 10));
                    const bool carriedBeside = steppedUnder && y <= SceneHeight(floorMm(b.floor + 1), module) + tol;
                    if (steppedUnder && !carriedBeside && end > std::min(e1, e2) + 0.01f && end < std::max(e1, e2) - 0.01f) {
                        step = std::min(step, std::fabs(end - at));
                        px = v.x + (inward ? step : -step) * ux, pz = v.z + (inward ? step : -step) * uz;
                        std::tie(lx, ly) = foot(px, pz, false);
                    }
                    if (carriedBeside) {
                        // Beside the foot on either face: a roof under the
                        // top on one face only (its edge on the wall's line)
                        // counts where the other holds no room of the floor
                        // (a lower roof set against the wall from a porch
                        // does not).
                        const auto [ox, oy] = foot(v.x, v.z, true);
                        const float fx = sceneX(ox), fz = sceneZ(oy);
                        if (bare(fx, fz, base)) {
                            out = true, why = "with no roof over the wall";
                        } else {
                            const double in = double(ps[8]) / 2 * 960 / module + 20;
                            for (const int side : {1, -1}) {
                                const bool here = above(fx + side * nx, fz + side * nz, base, y);
                                const bool there = above(fx - side * nx, fz - side * nz, base, y);
                                const double rx = ox - side * wy / wl * in, ry = oy + side * wx / wl * in;  // the other face's side
                                if (here && (there || !Indoors(model, b.floor, rx, ry))) out = true;
                            }
                        }
                    } else {
                        out = above(px + nx, pz + nz, base, y) && above(px - nx, pz - nz, base, y);
                    }
                    // Its line: a wall whose outer half stands past a roof
                    // dragged over the walls has the roof over its line.
                    if (!out && wl > 0 && !carriedBeside) {
                        if (bare(sceneX(lx), sceneZ(ly), base)) out = true, why = "with no roof over the wall";
                        // Its rooms: a hole in the roof beside the wall (open
                        // over the room along it) is not covered by the roof
                        // that overhangs the wall's line. Just inside each
                        // room the wall bounds, the storey above or a roof.
                        const double in = double(ps[8]) / 2 * 960 / module + 60;
                        for (const int side : {1, -1}) {
                            if (out) break;
                            const double rx = lx + side * wy / wl * in, ry = ly - side * wx / wl * in;
                            if (!Indoors(model, b.floor, rx, ry) || UnderUpperRoom(model, b.floor, rx, ry, 10)) continue;
                            if (bare(sceneX(rx), sceneZ(ry), base)) out = true, why = "with no roof over the room beside it";
                        }
                    }
                }
                if (out) {
                    std::ostringstream s;
                    s << At(b.floor, b.index, model) << ": a corner at (" << std::lround((v.x + scene.PlanCentre.X) * 100)
                      << ',' << std::lround(-(v.z + scene.PlanCentre.Z) * 100) << ") height " << y << ' ' << why;
                    over.breaks.push_back(s.str());
                    broke = true;
                }
            }
        }
    }

    // Outer walls closed: at stations a quarter module apart along every
    // outer wall (an indoor room on one side only), off its ends and its
    // openings, a short line straight through the wall meets a face of the
    // walls' builder at every height from 100 mm over its floor to 100 mm
    // under the floor above (where a room of the storey above stands over
    // it) or the lowest roof face over it. A station with neither over it is
    // left.
    {
        Finding& closed = run.at(kWallsClosed, "3D model");
        const float mm100 = SceneHeight(100, module) - SceneHeight(0, module);
        const float step = SceneHeight(300, module) - SceneHeight(0, module);
        const float thickness = SceneHeight(400, module) - SceneHeight(0, module);
        for (int floor = 1; floor <= std::min(model.floors(), 5); ++floor) {
            // The openings with the heights they take out of the wall (mm
            // over the floor; a bay's whole wall height).
            struct Hole {
                Seg s;
                double sill, head;
            };
            std::vector<Hole> openings;
            for (int e = 1; e < model.planNext[size_t(floor)]; ++e) {
                const int code = t(5, floor, e), kind = code % 100;
                if (code == 0 || !(kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11 || kind == 18)) continue;
                int head = std::abs(int(t(8, floor, e))), height = std::abs(int(t(7, floor, e)));
                if (kind == 18 || (code / 100) % 10 == 3 || (head == 0 && height == 0)) head = 100000, height = 200000;
                openings.push_back({{t(1, floor, e), t(2, floor, e), t(3, floor, e), t(4, floor, e)}, double(head - height), double(head)});
            }
            for (int e = 1; e < model.planNext[size_t(floor)]; ++e) {
                if (!IsWall(t(5, floor, e))) continue;
                const double x1 = t(1, floor, e), y1 = t(2, floor, e), x2 = t(3, floor, e), y2 = t(4, floor, e);
                const double len = std::hypot(x2 - x1, y2 - y1);
                if (len < 120) continue;
                const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
                const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
                const bool a = Indoors(model, floor, mx - uy * 60, my + ux * 60), b = Indoors(model, floor, mx + uy * 60, my - ux * 60);
                if (a == b) continue;  // a partition, or a wall with no room
                std::string gap;
                for (double d = 120; d <= len - 120 && gap.empty(); d += 240) {
                    const double px = x1 + ux * d, py = y1 + uy * d;
                    // The heights the openings at the station leave open.
                    std::vector<std::pair<float, float>> open;
                    for (const Hole& h : openings) {
                        const Seg& o = h.s;
                        const double ol = std::hypot(o.x2 - o.x1, o.y2 - o.y1);
                        if (ol == 0) continue;
                        const double off = std::fabs(-(px - o.x1) * (o.y2 - o.y1) / ol + (py - o.y1) * (o.x2 - o.x1) / ol);
                        const double s = ((px - o.x1) * (o.x2 - o.x1) + (py - o.y1) * (o.y2 - o.y1)) / ol;
                        if (off <= 40 && s >= -60 && s <= ol + 60)
                            open.push_back({SceneHeight(floorMm(floor) + h.sill - 100, module), SceneHeight(floorMm(floor) + h.head + 100, module)});
                    }
                    const float cx = sceneX(px), cz = sceneZ(py);
                    const float base = SceneHeight(floorMm(floor), module);
                    float top = 0;
                    // The roofs over the station as slabs (faces less than a
                    // roof's thickness apart taken as one roof's skins): the
                    // wall is closed up to the highest one's underside, but
                    // for the roofs it passes under on the way (a lower roof
                    // against it, a hip face below a gable).
                    std::vector<std::pair<float, float>> slabs;
                    for (const float h : roofs.HeightsAt(cx, cz)) {
                        if (h <= base + mm100) continue;
                        if (!slabs.empty() && h - slabs.back().second < thickness) slabs.back().second = h;
                        else slabs.push_back({h, h});
                    }
                    // Near the storey above (within an eave's reach of its
                    // rooms), a roof from half way up that storey is its
                    // eave: the wall stops under its own storey's roofs.
                    if (UnderUpperRoom(model, floor, px, py, 600)) {
                        const float upper = SceneHeight((floorMm(floor + 1) + floorMm(floor + 2)) / 2, module);
                        std::erase_if(slabs, [&](const std::pair<float, float>& sl) { return sl.first > upper; });
                    }
                    // The wall's roof is the roof over its own room: a roof
                    // over the wall's line that goes no way into the room (a
                    // verge or a high edge of another block's roof reaching
                    // over the wall from outside) stands over open air beyond
                    // the wall's roof, and the wall is not asked up to it.
                    // The room's roof is the lowest one over a point just in
                    // from the wall's inner face; a slab over the line is that
                    // roof where it lies within the slope's rise between them.
                    if (!slabs.empty()) {
                        const double in = double(ps[8]) / 2 * 960 / module + 60;
                        const double sx = a ? -uy : uy, sy = a ? ux : -ux;  // towards the room
                        const float ix = sceneX(px + sx * in), iz = sceneZ(py + sy * in);
                        std::optional<float> room;
                        for (const float h : roofs.HeightsAt(ix, iz))
                            if (h > base + mm100) {
                                room = h;
                                break;
                            }
                        const float rise = float(in / 100 * 0.6) + thickness;
                        if (room)
                            while (slabs.size() > 1 && slabs.back().first > *room + rise) slabs.pop_back();
                    }
                    if (UnderUpperRoom(model, floor, px, py, 10) || UnderUpperWall(model, floor, px, py)) {
                        top = SceneHeight(floorMm(floor + 1), module);
                        slabs.clear();
                    } else if (!slabs.empty()) {
                        top = slabs.back().first;
                        slabs.pop_back();
                    } else {
                        // Neither a roof nor the storey above over it.
                        ++closed.checked;
                        std::ostringstream o;
                        o << At(floor, e, model) << ": no roof and no storey over it at (" << std::lround(px) << ','
                          << std::lround(py) << ')';
                        gap = o.str();
                        break;
                    }
                    const float nx = float(uy * across), nz = float(ux * across);
                    for (float y = base + mm100; y <= top - mm100 + 1e-4f; y += step) {
                        bool inOpening = false;
                        for (const auto& [lo, hi] : open) inOpening = inOpening || (y >= std::min(lo, hi) && y <= std::max(lo, hi));
                        for (const auto& [lo, hi] : slabs) inOpening = inOpening || (y >= lo - mm100 && y <= hi + mm100);
                        if (inOpening) continue;
                        ++closed.checked;
                        if (!cg3d_testing::SegmentHitsFace(*main, {cx - nx, y, cz - nz}, {cx + nx, y, cz + nz})) {
                            std::ostringstream o;
                            o << At(floor, e, model) << ": open at (" << std::lround(px) << ',' << std::lround(py)
                              << ") height " << y << " (its floor " << base << ", closed up to " << top << ')';
                            gap = o.str();
                            break;
                        }
                    }
                }
                if (!gap.empty()) closed.breaks.push_back(gap);
            }
        }
    }
    // Gable walls closed: at the foot of a gable set back from the walls (a
    // level roof line against a gable wall, kind 6, on no wall of its floor
    // or the floor above), the triangle between the roof below the foot
    // and the roof over the gable is closed: a short line across the foot's
    // middle, a third and two thirds of the way up from the lower roof's top
    // to the higher roof's underside, meets a face of the walls' builder.
    {
        Finding& closed = run.at(kWallsClosed, "3D model");
        const int last = std::max(0, model.roofCounters[0] - 1);
        for (int r = 1; r <= last; ++r) {
            const auto o = [&](int f) { return int(model.RoofOutline(f, r)); };
            if (o(7) <= 0 || o(7) % 100 != 6 || o(3) != o(6)) continue;
            const int floor = std::clamp(o(8) % 10, 1, 5);
            const double x1 = o(1), y1 = o(2), x2 = o(4), y2 = o(5), len = std::hypot(x2 - x1, y2 - y1);
            if (len < 240) continue;
            const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, nx = -(y2 - y1) / len, ny = (x2 - x1) / len;
            bool onWall = UnderUpperWall(model, floor, mx, my);
            for (int e = 1; e < model.planNext[size_t(floor)] && !onWall; ++e) {
                if (!IsWall(t(5, floor, e))) continue;
                const double ax = t(1, floor, e), ay = t(2, floor, e), bx = t(3, floor, e), by = t(4, floor, e);
                const double el = std::hypot(bx - ax, by - ay);
                if (el == 0) continue;
                const double off = std::fabs((mx - ax) * (by - ay) - (my - ay) * (bx - ax)) / el;
                const double along = ((mx - ax) * (bx - ax) + (my - ay) * (by - ay)) / el;
                onWall = off <= 60 && along >= 0 && along <= el;
            }
            // Beside the storey above, the roof over the foot is that storey's.
            if (onWall || UnderUpperRoom(model, floor, mx, my, 120)) continue;
            const auto top = [&](double px, double py) {
                const std::vector<float> hs = roofs.HeightsAt(sceneX(px), sceneZ(py));
                return hs.empty() ? -1e9f : hs.back();
            };
            // The gable's side: where the roof stands higher just past the foot.
            const double sense = top(mx + nx * 30, my + ny * 30) > top(mx - nx * 30, my - ny * 30) ? 1 : -1;
            const double ix = mx + sense * nx * 30, iy = my + sense * ny * 30, ox = mx - sense * nx * 30, oy = my - sense * ny * 30;
            const std::vector<float> below = roofs.HeightsAt(sceneX(ox), sceneZ(oy)), over = roofs.HeightsAt(sceneX(ix), sceneZ(iy));
            if (below.empty() || over.empty()) continue;
            const float lo = below.back();
            float hi = 0;
            for (const float hgt : over)
                if (hgt > lo + 0.5f) {
                    hi = hgt;
                    break;
                }
            if (hi <= lo + 1.5f) continue;  // no gable's height over the foot: another roof's eave
            ++closed.checked;
            for (const double part : {1.0 / 3, 2.0 / 3}) {
                const float y = float(lo + (hi - lo) * part);
                const rm::Vec3 a{sceneX(mx - nx * 60), y, sceneZ(my - ny * 60)}, b{sceneX(mx + nx * 60), y, sceneZ(my + ny * 60)};
                if (cg3d_testing::SegmentHitsFace(*main, a, b)) continue;
                std::ostringstream g;
                g << "the gable over roof line " << r << " (" << o(1) << ',' << o(2) << ")-(" << o(4) << ',' << o(5) << ") floor " << floor
                  << ": open at height " << y << " (the roof below at " << lo << ", the gable's roof at " << hi << ')';
                closed.breaks.push_back(g.str());
                break;
            }
        }
    }

    // Ridge caps: at stations a quarter, half and three quarters along every
    // level ridge (kind 3) off the rooms of the floor above. The roof's top
    // 80 units to either side of the line (past a cap's foot; the lowest
    // roof there and its skins) stands less than 0.6 under the ridge at any
    // pitch up to 6 寸; a cap stands more than 0.6 over that on the line, or
    // reaches 20 units past the line over a side with no roof.
    // Where a wall of the floor above runs along the line with that
    // storey's rooms beyond it, the ridge is a high edge against the wall:
    // no cap; elsewhere a cap.
    {
        Finding& caps = run.at(kRidgeCaps, "3D model");
        const int last = std::max(0, model.roofCounters[0] - 1);
        const auto local = [&](double px, double py) -> std::optional<float> {
            const std::vector<float> hs = roofs.HeightsAt(sceneX(px), sceneZ(py));
            if (hs.empty()) return std::nullopt;
            float top = hs.front();
            for (const float hgt : hs)
                if (hgt < hs.front() + 3) top = hgt;
            return top;
        };
        for (int r = 1; r <= last; ++r) {
            const auto o = [&](int f) { return int(model.RoofOutline(f, r)); };
            if (o(7) <= 0 || o(7) % 100 != 3 || o(3) != o(6)) continue;
            const int floor = std::clamp(o(8) % 10, 1, 5);
            if (CgOptions[size_t(floor - 1)] != 1 || CgOptions[26] != 1) continue;
            const double x1 = o(1), y1 = o(2), x2 = o(4), y2 = o(5), len = std::hypot(x2 - x1, y2 - y1);
            if (len < 480) continue;  // a porch hip's short ridge: its end faces lie within the probes
            const double nx = -(y2 - y1) / len, ny = (x2 - x1) / len;
            for (const double t : {0.25, 0.5, 0.75}) {
                const double px = x1 + t * (x2 - x1), py = y1 + t * (y2 - y1);
                if (UnderUpperRoom(model, floor, px + nx * 60, py + ny * 60, 0) && UnderUpperRoom(model, floor, px - nx * 60, py - ny * 60, 0))
                    continue;  // under the storey above: no roof
                // A side probe on a level line running into this one (a
                // wing's ridge as high as this ridge) reads the ridge's own
                // height there, not its side's: the side is read 80 units
                // along either way too (as far off that ridge as off this
                // one, the wing's slope there no higher than this side's),
                // its lowest roof taken.
                const auto side = [&](double sx, double sy) {
                    std::optional<float> low;
                    for (const double d : {0.0, -80.0, 80.0}) {
                        const auto h = local(sx + d * (x2 - x1) / len, sy + d * (y2 - y1) / len);
                        if (h && (!low || *h < *low)) low = h;
                    }
                    return low;
                };
                std::optional<float> a = side(px + nx * 80, py + ny * 80), b = side(px - nx * 80, py - ny * 80);
                if (!a && !b) continue;
                // A roof far above on one side (the storey above's eave) is no
                // side of this ridge.
                if (a && b && std::fabs(*a - *b) > 3) (*a > *b ? a : b).reset();
                // Against the storey above: its wall on the line, its rooms on
                // the side with no roof.
                const double sx = a ? -nx : nx, sy = a ? -ny : ny;  // towards the side with no roof, or either
                const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
                const bool against = (!a || !b) && UnderUpperWall(model, floor, px, py) &&
                                     UnderUpperRoom(model, floor, px + sx * 120, py + sy * 120, 0);
                // Judged clear of the storey above's ends: an exposed ridge
                // a quarter module from its rooms, a high edge with its wall
                // running a quarter module on either way.
                if (against && !(UnderUpperWall(model, floor, px + ux * 240, py + uy * 240) &&
                                 UnderUpperWall(model, floor, px - ux * 240, py - uy * 240)))
                    continue;
                if (!against && UnderUpperRoom(model, floor, px, py, 240)) continue;
                const float ridge = std::max(a.value_or(-1e9f), b.value_or(-1e9f));
                bool capped = false;
                for (const float hgt : roofs.HeightsAt(sceneX(px), sceneZ(py))) capped = capped || (hgt > ridge + 0.6f && hgt < ridge + 3);
                if (!a || !b)
                    for (const float hgt : roofs.HeightsAt(sceneX(px + sx * 20), sceneZ(py + sy * 20)))
                        capped = capped || (hgt > ridge - 0.5f && hgt < ridge + 3);
                if (!against && (!a || !b)) continue;  // a one-sided edge not against the storey above: not judged
                ++caps.checked;
                if (capped == !against) continue;
                std::ostringstream g;
                g << "roof line " << r << " (" << o(1) << ',' << o(2) << ")-(" << o(4) << ',' << o(5) << ") floor " << floor
                  << (against ? ": a cap along the wall of the storey above" : ": no cap on the exposed ridge") << " at (" << std::lround(px)
                  << ',' << std::lround(py) << ')';
                caps.breaks.push_back(g.str());
                break;
            }
        }
        if (caps.checked == 0 && caps.breaks.empty()) caps.notApplicable = "no level ridge";
    }

    // Rooms roofed: points a quarter module apart inside every room of
    // every floor (not a stair's treads, not ポーチ or ベランダ), 100 units in
    // from its sides; each under a roof face above its floor or inside a
    // room of the floor above (any room: a ベランダ or a stairwell there is
    // a floor over it). And no roof face between 100 mm and 2 m over a
    // room's floor at such a point: the lower roof stops at the storey
    // above, whatever room that is.
    {
        Finding& roofed = run.at(kRoomsRoofed, "3D model");
        const auto inRoom = [&](int floor, int r, double x, double y, double in) {
            const double x1 = model.RoomTable(1, floor, r), y1 = model.RoomTable(2, floor, r);
            const double x2 = model.RoomTable(3, floor, r), y2 = model.RoomTable(4, floor, r);
            if (model.RoomTable(8, floor, r) >= 10000) {
                const double x3 = model.RoomTable(6, floor, r), y3 = model.RoomTable(7, floor, r);
                const double area = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
                if (area == 0) return false;
                const auto side = [&](double ax, double ay, double bx, double by) {
                    const double l = std::hypot(bx - ax, by - ay);
                    return l == 0 ? 0.0 : ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / l * (area > 0 ? 1 : -1);
                };
                return side(x1, y1, x2, y2) >= in && side(x2, y2, x3, y3) >= in && side(x3, y3, x1, y1) >= in;
            }
            return x >= std::min(x1, x2) + in && x <= std::max(x1, x2) - in && y >= std::min(y1, y2) + in && y <= std::max(y1, y2) - in;
        };
        const int floors = std::min(model.floors(), 5);
        // The floors that have rooms (the saved floor count is 3 whatever
        // the house has).
        for (int floor = 1; floor <= floors; ++floor) {
            const bool above = floor + 1 <= floors;
            const float low = SceneHeight(floorMm(floor) + 100, module), high = SceneHeight(floorMm(floor) + 2000, module);
            for (int r = 1; r < model.roomNext[size_t(floor)]; ++r) {
                const int type = model.RoomTable(5, floor, r);
                if (std::abs(type) > 100 || type == 6 || type == 18) continue;
                const double x1 = std::min({model.RoomTable(1, floor, r), model.RoomTable(3, floor, r), model.RoomTable(8, floor, r) >= 10000 ? model.RoomTable(6, floor, r) : model.RoomTable(1, floor, r)});
                const double x2 = std::max({model.RoomTable(1, floor, r), model.RoomTable(3, floor, r), model.RoomTable(8, floor, r) >= 10000 ? model.RoomTable(6, floor, r) : model.RoomTable(1, floor, r)});
                const double y1 = std::min({model.RoomTable(2, floor, r), model.RoomTable(4, floor, r), model.RoomTable(8, floor, r) >= 10000 ? model.RoomTable(7, floor, r) : model.RoomTable(2, floor, r)});
                const double y2 = std::max({model.RoomTable(2, floor, r), model.RoomTable(4, floor, r), model.RoomTable(8, floor, r) >= 10000 ? model.RoomTable(7, floor, r) : model.RoomTable(2, floor, r)});
                std::string bare, inside;
                for (double y = y1 + 100; y <= y2 - 100; y += 240)
                    for (double x = x1 + 100; x <= x2 - 100; x += 240) {
                        if (!inRoom(floor, r, x, y, 100)) continue;
                        ++roofed.checked;
                        const std::vector<float> hs = roofs.HeightsAt(sceneX(x), sceneZ(y));
                        for (const float hgt : hs)
                            if (hgt > low && hgt < high && inside.empty()) {
                                std::ostringstream o;
                                o << "floor " << floor << " room " << r << " type " << type << ": a roof face at (" << std::lround(x)
                                  << ',' << std::lround(y) << ") height " << hgt << " inside the room";
                                inside = o.str();
                            }
                        bool over = false;
                        if (above)
                            for (int u = 1; u < model.roomNext[size_t(floor + 1)] && !over; ++u)
                                over = std::abs(int(model.RoomTable(5, floor + 1, u))) <= 100 && inRoom(floor + 1, u, x, y, -10);
                        for (const float hgt : hs) over = over || hgt > low;
                        if (!over && bare.empty()) {
                            std::ostringstream o;
                            o << "floor " << floor << " room " << r << " type " << type << " (" << std::lround(x1) << ','
                              << std::lround(y1) << ")-(" << std::lround(x2) << ',' << std::lround(y2)
                              << "): open to the sky at (" << std::lround(x) << ',' << std::lround(y) << ')';
                            bare = o.str();
                        }
                    }
                if (!bare.empty()) roofed.breaks.push_back(bare);
                if (!inside.empty()) roofed.breaks.push_back(inside);
            }
        }
        if (roofs.t.empty() && roofed.breaks.empty()) roofed.notApplicable = "no roof";
        run.noneIn(kRoomsRoofed, "3D model", "no room");
    }
    ReadRoofModel(h, run, model, roof.get(), scene.PlanCentre.X, scene.PlanCentre.Z);
    for (const char* g : {"3D model", "STL export", ".x export"}) run.noneIn(kOpeningsOpen, g, "no opening");
    run.noneIn(kColumnsShown, "3D model", "no column off the walls");
    run.noneIn(kWallsClosed, "3D model", "no outer wall under a roof or a storey");
    if (!errors.empty()) holes.breaks.push_back("run-time error reported: " + std::to_string(errors.front()));
    base::SetReporter({});
    ResetProgramState();
}

}  // namespace matrix
