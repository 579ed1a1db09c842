// The 3-D program's model of a house of the matrix, built from the saved
// project with the default settings: every opening a hole with its fitting
// in it, every column built where the plan has it, and nothing built for a
// wall or a column above the roof over it.
#include "matrix/tests/house_matrix.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/builders/floor_pass.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/testing/scene_fixtures.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The faces of the builder a segment crosses (the element calls that built
// them, as "floor/element").
std::string BuiltBy(const rm::MeshBuilder& mb, rm::Vec3 a, rm::Vec3 b, const std::vector<Built>& built) {
    std::string out;
    for (const Built& x : built) {
        if (x.builder.get() != &mb) continue;
        for (int f = x.from; f < x.to; ++f) {
            const auto& face = mb.GetFace(f);
            std::vector<rm::Vec3> v;
            for (int k = 0; k < face.GetVertexCount(); ++k) v.push_back(mb.GetVertex(face.GetVertexIndex(k)));
            // fan test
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
                if (u >= 0 && w >= 0 && u + w <= 1 && t >= 0 && t <= 1) {
                    out += " " + std::to_string(x.floor) + "/" + std::to_string(x.index);
                    break;
                }
            }
        }
    }
    return out;
}

// Whether a plan point lies within a room of the floor above `floor` (or
// within a wall's thickness of one): a wall there carries that storey.
bool UnderUpperRoom(const CgModel& m, int floor, double x, double y) {
    if (floor + 1 > std::min(m.floors(), 5)) return false;
    const double pad = 60;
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

std::string At(int floor, int e, const CgModel& m) {
    const auto& t = m.PlanElementTable;
    std::ostringstream s;
    s << "floor " << floor << " element " << e << " kind " << t(5, floor, e) << " (" << t(1, floor, e) << ','
      << t(2, floor, e) << ")-(" << t(3, floor, e) << ',' << t(4, floor, e) << ')';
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
    InstallHousePasses();
    InstallRoofPass({});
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
    const auto sceneX = [&](double x) { return float(x / 100 - scene.PlanCentre.X); };
    const auto sceneZ = [&](double y) { return float(-y / 100 - scene.PlanCentre.Z); };
    const auto floorMm = [&](int floor) { return floor <= 1 ? double(ps[1]) : double(ps[1]) + double(ps[size_t(floor)]); };

    struct Through {
        int floor, e;
        rm::Vec3 a, b;
    };
    std::vector<Through> throughOpenings;
    // Openings: a short line straight through the wall at the opening's
    // middle meets no face of the walls and meets the fitting.
    const double across = 3 * double(SceneHeight(double(ps[8]) / 2, module));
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
            if (!ownFace && !cg3d_testing::SegmentHitsFace(*fitting, a, b))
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
            QProcess py;
            py.start(QStringLiteral("/usr/bin/python3"),
                     {testing_support::SourceFile(QStringLiteral("matrix/tests/export_hits.py")), stlPath, xPath,
                      QString::number(module), segPath});
            py.waitForFinished(300000);
            const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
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

    // Walls and columns: no corner of theirs stands higher than a roof face
    // between their floor and that corner (a vertical line from 50 mm over
    // the floor to 50 mm under the corner meets no roof face).
    if (roof && roof->GetFaceCount() > 0) {
        const float tol = SceneHeight(50, module) - SceneHeight(0, module);
        for (const Built& b : built) {
            if (b.builder.get() != main.get()) continue;
            const int kind = t(5, b.floor, b.index) % 100;
            if (kind != 1 && !IsColumn(t(5, b.floor, b.index))) continue;
            const float base = SceneHeight(floorMm(b.floor), module);
            bool broke = false;
            for (int f = b.from; f < b.to && !broke; ++f) {
                const auto& face = b.builder->GetFace(f);
                for (int k = 0; k < face.GetVertexCount() && !broke; ++k) {
                    const rm::Vec3 v = b.builder->GetVertex(face.GetVertexIndex(k));
                    if (v.y - tol <= base + tol) continue;
                    if (UnderUpperRoom(model, b.floor, (v.x + scene.PlanCentre.X) * 100, -(v.z + scene.PlanCentre.Z) * 100))
                        continue;  // carries the storey above
                    ++over.checked;
                    if (cg3d_testing::SegmentHitsFace(*roof, {v.x, base + tol, v.z}, {v.x, v.y - tol, v.z})) {
                        std::ostringstream s;
                        s << At(b.floor, b.index, model) << ": a corner at (" << std::lround((v.x + scene.PlanCentre.X) * 100)
                          << ',' << std::lround(-(v.z + scene.PlanCentre.Z) * 100) << ") height " << v.y << " above the roof";
                        over.breaks.push_back(s.str());
                        broke = true;
                    }
                }
            }
        }
    }
    if (!errors.empty()) holes.breaks.push_back("run-time error reported: " + std::to_string(errors.front()));
    base::SetReporter({});
    ResetProgramState();
}

}  // namespace matrix
