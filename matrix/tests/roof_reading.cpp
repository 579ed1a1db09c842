// The roof as a user gets it, read back from what the programs write: the
// 3-D program's roof exported as 3-D DXF and measured by an outside reader
// (matrix/tests/roof_faces.py: the slab tops, the lines where two of them
// meet, their free edges and what stands over those lines), the roof data
// file (".K7") read from its bytes, and the take-off list (".S2") as text.
// The roof data's lines and area must be the 3-D roof's, the take-off's
// roof rows sums of the same roof made here, and every exposed hip of the
// 3-D roof capped, none where the roof plan's hip lies covered.
#include "matrix/tests/house_matrix.h"

#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/shell/plan_load.h"
#include "shared/file_names.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace matrix {

namespace {

struct Line3 {
    int kind = 0;  // a crease's 3, 4, 5; a free edge's 0 low, 1 high, 2 sloped
    std::array<double, 3> a{}, b{};  // plan units, mm over the ground
    bool hidden = false;
    double plan(int module) const { return std::hypot(b[0] - a[0], b[1] - a[1]) * module / 960; }
    double sloped(int module) const { return std::hypot(plan(module), b[2] - a[2]); }
};

// What the reader measured on one house's 3-D roof.
struct RoofReading {
    int module = 1820;
    double area = 0, soffit = 0;  // m²
    std::optional<double> boards;  // the soffit boards' area as the 3-D program builds them, m²
    std::vector<Line3> creases, free;
    std::vector<Line3> gutters;  // the stretches of the low free edges no face of the top lies over
};

std::map<std::string, RoofReading>& Readings() {
    static std::map<std::string, RoofReading> r;
    return r;
}

std::array<double, 3> Point(const QStringList& w, int at) { return {w[at].toDouble(), w[at + 1].toDouble(), w[at + 2].toDouble()}; }

// The parts of the line (a, b), `len` plan units long, that the lines run
// along within `off` units of it, as (from, to) along it, sorted.
std::vector<std::pair<double, double>> PartsAlong(std::array<double, 2> a, std::array<double, 2> b, double len,
                                                  const std::vector<std::array<double, 4>>& lines, double off) {
    const double ux = (b[0] - a[0]) / len, uy = (b[1] - a[1]) / len;
    std::vector<std::pair<double, double>> parts;
    for (const auto& l : lines) {
        const double d1 = -uy * (l[0] - a[0]) + ux * (l[1] - a[1]), d2 = -uy * (l[2] - a[0]) + ux * (l[3] - a[1]);
        if (std::fabs(d1) > off || std::fabs(d2) > off) continue;
        double s = ux * (l[0] - a[0]) + uy * (l[1] - a[1]), t = ux * (l[2] - a[0]) + uy * (l[3] - a[1]);
        if (s > t) std::swap(s, t);
        s = std::max(s, 0.0), t = std::min(t, len);
        if (t > s) parts.push_back({s, t});
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

// The length of the line (a, b) (plan units) the lines cover together, where
// they run along it within `off` units of it; and the parts of it, in plan
// units along it, each covered by one of them.
double CoveredAlong(std::array<double, 2> a, std::array<double, 2> b, const std::vector<std::array<double, 4>>& lines, double off) {
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (len < 1e-9) return 0;
    const std::vector<std::pair<double, double>> parts = PartsAlong(a, b, len, lines, off);
    double covered = 0, end = 0;
    for (const auto& [s, t] : parts) {
        if (t <= end) continue;
        covered += t - std::max(s, end);
        end = t;
    }
    return covered;
}

// The stretches of the line (a, b) (plan units) none of the lines runs
// along within `off` units, each `least` units or longer, as (from, to)
// along it.
std::vector<std::pair<double, double>> OpenAlong(std::array<double, 2> a, std::array<double, 2> b,
                                                 const std::vector<std::array<double, 4>>& lines, double off, double least) {
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    std::vector<std::pair<double, double>> open;
    if (len < 1e-9) return open;
    const std::vector<std::pair<double, double>> parts = PartsAlong(a, b, len, lines, off);
    double end = 0;
    for (const auto& [s, t] : parts) {
        if (s - end >= least) open.push_back({end, s});
        end = std::max(end, t);
    }
    if (len - end >= least) open.push_back({end, len});
    return open;
}

std::vector<std::array<double, 4>> Plan(const std::vector<Line3>& lines) {
    std::vector<std::array<double, 4>> out;
    for (const Line3& l : lines) out.push_back({l.a[0], l.a[1], l.b[0], l.b[1]});
    return out;
}

std::string Where(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    std::ostringstream o;
    o << '(' << std::lround(a[0]) << ',' << std::lround(a[1]) << ")-(" << std::lround(b[0]) << ',' << std::lround(b[1]) << ')';
    return o.str();
}

// How far a line of the roof data and the 3-D roof's may differ in length
// (mm): a wall's half thickness, where a line ends at a wall.
constexpr double kLineTolerance = 60;

// The stretches of a level high edge of the 3-D roof no wall line of the
// roof data runs along (a lean-to's high edge where it runs on past the
// wall of the storey above: its ridge there), 20 units or longer; one face
// may run along the wall and past it in one edge. An edge that runs in
// under a roof of its storey (a face of the top over it or standing higher
// beside it) is no ridge: it is capped by nothing, the roof over it is the
// roof.
std::vector<Line3> HighEdgeInTheOpen(const Line3& edge, const std::vector<Line3>& wallLines) {
    std::vector<Line3> out;
    if (edge.hidden) return out;
    const double len = std::hypot(edge.b[0] - edge.a[0], edge.b[1] - edge.a[1]);
    for (const auto& [s, t] : OpenAlong({edge.a[0], edge.a[1]}, {edge.b[0], edge.b[1]}, Plan(wallLines), 12, 20)) {
        Line3 piece = edge;
        for (int k = 0; k < 3; ++k) {
            piece.a[size_t(k)] = edge.a[size_t(k)] + (edge.b[size_t(k)] - edge.a[size_t(k)]) * s / len;
            piece.b[size_t(k)] = edge.a[size_t(k)] + (edge.b[size_t(k)] - edge.a[size_t(k)]) * t / len;
        }
        out.push_back(piece);
    }
    return out;
}

const char* KindName(int kind) {
    return kind == 1 ? "eaves" : kind == 3 ? "ridge" : kind == 4 ? "hip" : kind == 5 ? "valley" : "wall line";
}

}  // namespace

void ReadRoofModel(const House& h, HouseRun& run, const cg3d::CgModel& model, const platform::rm3d::MeshBuilder* roof, float centreX,
                   float centreZ) {
    Finding& caps = run.at(kHipCaps, "3D export");
    RoofReading& reading = Readings()[run.data.toStdString()];
    reading = {};
    reading.module = model.ModuleSize;
    if (!roof || roof->GetFaceCount() == 0) {
        caps.notApplicable = "no roof";
        return;
    }
    const QString dxf = run.data + QStringLiteral("roof3d.dxf"), queries = run.data + QStringLiteral("roof3d_hips.txt");
    testing_support::WriteAll(dxf, cg3d::Dxf3DText(roof, model.ModuleSize));
    // The roof plan's hips, at the heights of their underside.
    struct Hip {
        int line;
        std::array<double, 3> a, b;
    };
    std::vector<Hip> hips;
    QByteArray q;
    const int last = std::max(0, model.roofCounters[0] - 1);
    const double mm = model.ModuleSize / 960.0;
    for (int r = 1; r <= last; ++r) {
        const auto o = [&](int f) { return int(model.RoofOutline(f, r)); };
        if (o(7) <= 0 || o(7) % 100 != 4) continue;
        const Hip hp{r, {double(o(1)), double(o(2)), (6150 - o(3)) * mm}, {double(o(4)), double(o(5)), (6150 - o(6)) * mm}};
        hips.push_back(hp);
        q += QByteArray::number(hp.a[0]) + ' ' + QByteArray::number(hp.a[1]) + ' ' + QByteArray::number(hp.a[2]) + ' ' +
             QByteArray::number(hp.b[0]) + ' ' + QByteArray::number(hp.b[1]) + ' ' + QByteArray::number(hp.b[2]) + '\n';
    }
    testing_support::WriteAll(queries, q);
    // MATRIX_KEEP_ROOF=DIR keeps the export, the hips asked about and the
    // reader's arguments there, to run the reader on them by hand.
    if (const char* keep = std::getenv("MATRIX_KEEP_ROOF")) {
        QFile::copy(dxf, QString::fromLatin1(keep) + u'/' + QString::fromLatin1(h.name) + QStringLiteral(".dxf"));
        QFile::copy(queries, QString::fromLatin1(keep) + u'/' + QString::fromLatin1(h.name) + QStringLiteral(".txt"));
        testing_support::WriteAll(QString::fromLatin1(keep) + u'/' + QString::fromLatin1(h.name) + QStringLiteral(".args"),
                                  QByteArray::number(model.ModuleSize) + ' ' + QByteArray::number(double(centreX), 'g', 9) + ' ' +
                                      QByteArray::number(double(centreZ), 'g', 9));
    }
    // The soffit boards, as the 3-D program builds them with its soffit
    // option on (the build the matrix makes leaves them out): the roof
    // plan read afresh, as the roof pass reads it, its soffits built alone
    // and exported, their level faces measured by the reader.
    {
        cg3d::CgModel fresh;
        cg3d::CgPlanLoad(fresh, run.data, QString::fromLatin1(h.code), run.programFolder);
        QWidget view;
        view.resize(160, 120);
        cg3d::SceneModel scene;
        scene.PlanCentre = {centreX, centreZ};
        if (scene.wrapper().Init(&view)) {
            scene.GroupMeshBuilder = scene.wrapper().CreateMeshBuilder();
            cg3d::YaneUra(scene, fresh);
            const QString soffits = run.data + QStringLiteral("soffit3d.dxf");
            testing_support::WriteAll(soffits, cg3d::Dxf3DText(scene.GroupMeshBuilder.get(), model.ModuleSize));
            if (const char* keep = std::getenv("MATRIX_KEEP_ROOF"))
                QFile::copy(soffits, QString::fromLatin1(keep) + u'/' + QString::fromLatin1(h.name) + QStringLiteral("_soffit.dxf"));
            for (const QString& line : RunScript(QStringLiteral("matrix/tests/roof_faces.py"), {QStringLiteral("--boards"), soffits})) {
                const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
                if (w.size() == 2 && w[0] == QLatin1String("boards")) reading.boards = w[1].toDouble();
            }
        }
    }
    const QStringList out = RunScript(QStringLiteral("matrix/tests/roof_faces.py"),
                                      {dxf, QString::number(model.ModuleSize), QString::number(double(centreX), 'g', 9),
                                       QString::number(double(centreZ), 'g', 9), queries});
    std::map<std::pair<int, int>, int> queried;  // (hip, station) -> capped
    std::vector<std::pair<size_t, bool>> crossCaps;
    std::map<int, std::vector<std::pair<double, int>>> creaseCaps, lineCaps;  // crease, whole line -> (t, capped)
    std::vector<Line3> wholeLines;  // the ridges and hips, their creases joined along one line
    for (const QString& line : out) {
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.value(0) == QLatin1String("error")) {
            caps.breaks.push_back("the roof's DXF not read: " + line.toStdString());
            return;
        }
        if (w.value(0) == QLatin1String("area") && w.size() == 2) reading.area = w[1].toDouble();
        else if (w.value(0) == QLatin1String("soffit") && w.size() == 2) reading.soffit = w[1].toDouble();
        else if (w.value(0) == QLatin1String("crease") && w.size() == 8) reading.creases.push_back({w[1].toInt(), Point(w, 2), Point(w, 5)});
        else if (w.value(0) == QLatin1String("line") && w.size() == 8) wholeLines.push_back({w[1].toInt(), Point(w, 2), Point(w, 5)});
        else if (w.value(0) == QLatin1String("free") && w.size() == 9) {
            Line3 l{w[1] == QLatin1String("low") ? 0 : w[1] == QLatin1String("high") ? 1 : 2, Point(w, 2), Point(w, 5)};
            l.hidden = w[8] == QLatin1String("1");
            reading.free.push_back(l);
        } else if (w.value(0) == QLatin1String("gutter") && w.size() == 7)
            reading.gutters.push_back({0, Point(w, 1), Point(w, 4)});
        else if (w.value(0) == QLatin1String("cap") && w.size() == 5)
            creaseCaps[w[2].toInt()].push_back({w[3].toDouble(), w[4].toInt()});
        else if (w.value(0) == QLatin1String("linecap") && w.size() == 5)
            lineCaps[w[2].toInt()].push_back({w[3].toDouble(), w[4].toInt()});
        else if (w.value(0) == QLatin1String("query") && w.size() == 4)
            queried[{w[1].toInt(), int(std::lround(w[2].toDouble() * 4))}] = w[3].toInt();
    }
    if (reading.area <= 0) {
        caps.notApplicable = "no roof slab in the export";
        return;
    }
    // Every hip of the 3-D roof (a sloping convex line where two slab tops
    // meet, 200 units or more) capped at a quarter, half and three quarters,
    // each piece of it between the lines meeting it and the hip whole. A
    // cap ends short of the hip's ends (at the eaves' corner some 100
    // units): on a piece of a longer hip, a station that near the whole
    // hip's end is not judged.
    constexpr double kCapEnd = 120;  // plan units
    const auto wholeOf = [&](const Line3& c) -> const Line3* {
        for (const Line3& l : wholeLines) {
            if (l.kind != c.kind) continue;
            const double dx = l.b[0] - l.a[0], dy = l.b[1] - l.a[1], len = std::hypot(dx, dy);
            if (len < 1) continue;
            const auto off = [&](const std::array<double, 3>& p) { return std::abs((p[0] - l.a[0]) * dy - (p[1] - l.a[1]) * dx) / len; };
            const auto at = [&](const std::array<double, 3>& p) { return ((p[0] - l.a[0]) * dx + (p[1] - l.a[1]) * dy) / len; };
            if (off(c.a) <= 1 && off(c.b) <= 1 && std::min(at(c.a), at(c.b)) >= -1 && std::max(at(c.a), at(c.b)) <= len + 1) return &l;
        }
        return nullptr;
    };
    const auto judge = [&](const Line3& c, const std::vector<std::pair<double, int>>& stations, const Line3* whole) {
        if (c.kind != 4 || std::hypot(c.b[0] - c.a[0], c.b[1] - c.a[1]) < 200) return;
        ++caps.checked;
        for (const auto& [t, capped] : stations) {
            if (capped) continue;
            if (whole) {
                const double x = c.a[0] + t * (c.b[0] - c.a[0]), y = c.a[1] + t * (c.b[1] - c.a[1]);
                const double nearEnd = std::min(std::hypot(x - whole->a[0], y - whole->a[1]), std::hypot(x - whole->b[0], y - whole->b[1]));
                if (nearEnd < kCapEnd) continue;
            }
            std::ostringstream o;
            o << "the hip " << Where(c.a, c.b) << " of the 3D roof: no cap at " << t << " along it";
            caps.breaks.push_back(o.str());
            break;
        }
    };
    for (const auto& [i, stations] : creaseCaps) {
        const Line3& c = reading.creases[size_t(i)];
        const Line3* whole = wholeOf(c);
        const bool piece = whole && whole->plan(model.ModuleSize) > c.plan(model.ModuleSize) + 1;
        judge(c, stations, piece ? whole : nullptr);
    }
    for (const auto& [i, stations] : lineCaps) {
        if (size_t(i) >= wholeLines.size()) continue;
        const Line3& l = wholeLines[size_t(i)];
        bool split = false;  // the hip whole is judged above when it is one piece
        for (const Line3& c : reading.creases) split = split || (wholeOf(c) == &l && c.plan(model.ModuleSize) + 1 < l.plan(model.ModuleSize));
        if (split) judge(l, stations, nullptr);
    }
    // No cap over a stretch of a roof-plan hip where the 3-D roof has no
    // hip (the storey above or a higher roof covers it), 150 units or more
    // from any hip of the 3-D roof.
    const auto hipLines = [&] {
        std::vector<Line3> v;
        for (const Line3& c : reading.creases)
            if (c.kind == 4) v.push_back(c);
        return v;
    }();
    for (size_t i = 0; i < hips.size(); ++i) {
        const Hip& hp = hips[i];
        for (int k = 1; k <= 3; ++k) {
            const double t = k / 4.0, x = hp.a[0] + t * (hp.b[0] - hp.a[0]), y = hp.a[1] + t * (hp.b[1] - hp.a[1]);
            double nearest = 1e9;
            for (const Line3& c : hipLines) {
                const double dx = c.b[0] - c.a[0], dy = c.b[1] - c.a[1], l2 = dx * dx + dy * dy;
                const double s = l2 == 0 ? 0 : std::clamp(((x - c.a[0]) * dx + (y - c.a[1]) * dy) / l2, 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(c.a[0] + s * dx - x, c.a[1] + s * dy - y));
            }
            if (nearest < 150) continue;
            ++caps.checked;
            const auto it = queried.find({int(i), k});
            if (it != queried.end() && it->second) {
                std::ostringstream o;
                o << "roof line " << hp.line << ' ' << Where(hp.a, hp.b) << ": a cap at " << t
                  << " along it, where the 3D roof has no hip (covered)";
                caps.breaks.push_back(o.str());
            }
        }
    }
    if (caps.checked == 0 && caps.breaks.empty()) caps.notApplicable = "no hip";
    (void)h;
}

void CompareRoofData(const House& h, HouseRun& run, const QString& takeoffList) {
    Finding& lines = run.at(kRoofDataAs3d, "roof data");
    Finding& rows = run.at(kTakeoffCounts, "take-off roof rows");
    const auto found = Readings().find(run.data.toStdString());
    if (found == Readings().end() || found->second.area <= 0) {
        lines.notApplicable = rows.notApplicable = "no 3D roof read";
        return;
    }
    const RoofReading& m = found->second;
    const QString k7 = run.data + QString::fromLatin1(h.code) + QString::fromLatin1(names::ExtRoofData);
    if (!QFile::exists(k7)) {
        lines.breaks.push_back("no roof data written for a house with a roof");
        return;
    }
    const auto elements = RoofDataElements(k7);
    const int module = m.module;
    const double mm = module / 960.0;
    // A roof data line: plan units, heights in mm from the height code.
    const auto asLine = [&](const std::array<int16_t, 9>& e) {
        return Line3{e[6], {double(e[0]), double(e[1]), (6150 - e[2]) * mm}, {double(e[3]), double(e[4]), (6150 - e[5]) * mm}};
    };
    // The lines of the 3-D roof of one kind along each roof data line of
    // that kind cover it to within kLineTolerance, and the roof data's lines of the
    // kind cover each such line of the 3-D roof (a ridge, hip or valley 20
    // units or longer); a wall line (6, 7) lies along the 3-D roof's free
    // outline. Along: within 12 units in plan.
    std::map<int, std::vector<Line3>> data;
    for (const auto& e : elements)
        if (e[6] >= 3 && e[6] <= 7) data[e[6] == 7 ? 6 : e[6]].push_back(asLine(e));
    // Of the 3-D roof: where two slab tops meet at a level concave line
    // (two eaves at one height side by side) the roof data has a valley or
    // its eaves (1); a ridge may be a level high edge in the open too (a
    // lean-to's high edge past the wall of the storey above, capped as a
    // ridge).
    std::map<int, std::vector<Line3>> model;
    for (const Line3& c : m.creases) model[c.kind].push_back(c);
    std::vector<Line3> valleysOrEaves = data[5];
    for (const auto& e : elements)
        if (e[6] == 1) valleysOrEaves.push_back(asLine(e));
    std::vector<Line3> ridgesInTheOpen = model[3];
    for (const Line3& l : m.free)
        if (l.kind == 1)
            for (const Line3& open : HighEdgeInTheOpen(l, data[6])) ridgesInTheOpen.push_back(open);
    model[6] = m.free;
    for (const int kind : {3, 4, 5, 6}) {
        const auto modelPlan = Plan(kind == 3 ? ridgesInTheOpen : model[kind]);
        for (const Line3& l : data[kind]) {
            const double len = l.plan(module);
            if (len < 20 * mm) continue;
            ++lines.checked;
            const double covered = CoveredAlong({l.a[0], l.a[1]}, {l.b[0], l.b[1]}, modelPlan, 12) * mm;
            if (len - covered <= kLineTolerance) continue;
            std::ostringstream o;
            o << "roof data " << KindName(kind) << ' ' << Where(l.a, l.b) << ' ' << std::lround(len) << " mm in plan: the 3D roof's "
              << (kind == 6 ? "free outline" : KindName(kind)) << " along it " << std::lround(covered) << " mm";
            for (const int other : {3, 4, 5})
                if (other != kind) {
                    const double c = CoveredAlong({l.a[0], l.a[1]}, {l.b[0], l.b[1]}, Plan(model[other]), 12) * mm;
                    if (c > 30) o << ", its " << KindName(other) << ' ' << std::lround(c) << " mm";
                }
            lines.breaks.push_back(o.str());
        }
        if (kind == 6) continue;
        const auto dataPlan = Plan(data[kind]), levelValleyPlan = Plan(valleysOrEaves);
        for (const Line3& c : model[kind]) {
            const double len = c.plan(module);
            if (len < 20 * mm) continue;
            ++lines.checked;
            const bool level = kind == 5 && std::fabs(c.b[2] - c.a[2]) < 1;
            const double covered = CoveredAlong({c.a[0], c.a[1]}, {c.b[0], c.b[1]}, level ? levelValleyPlan : dataPlan, 12) * mm;
            if (len - covered <= kLineTolerance) continue;
            std::ostringstream o;
            o << "the 3D roof's " << KindName(kind) << ' ' << Where(c.a, c.b) << ' ' << std::lround(len) << " mm in plan: roof data "
              << KindName(kind) << " along it " << std::lround(covered) << " mm";
            for (const int other : {3, 4, 5, 6})
                if (other != kind) {
                    const double d = CoveredAlong({c.a[0], c.a[1]}, {c.b[0], c.b[1]}, Plan(data[other]), 12) * mm;
                    if (d > 30) o << ", its " << KindName(other) << ' ' << std::lround(d) << " mm";
                }
            lines.breaks.push_back(o.str());
        }
    }
    // The 3-D roof's free outline in the open (no slab top over it) is the
    // roof data's outline there: a level low edge its eaves (1), a level
    // high edge a ridge (3, a lean-to's high edge in the open), a sloping
    // edge a verge (2), or any of them a wall line (6, 7) where the roof
    // stops at a wall.
    for (const Line3& l : m.free) {
        const double len = l.plan(module);
        if (l.hidden || len < 20 * mm) continue;
        std::vector<Line3> along;
        for (const auto& e : elements)
            if (e[6] == (l.kind == 0 ? 1 : l.kind == 1 ? 3 : 2) || e[6] == 6 || e[6] == 7) along.push_back(asLine(e));
        ++lines.checked;
        const double covered = CoveredAlong({l.a[0], l.a[1]}, {l.b[0], l.b[1]}, Plan(along), 12) * mm;
        if (len - covered <= kLineTolerance) continue;
        std::ostringstream o;
        o << "the 3D roof's " << (l.kind == 0 ? "low" : l.kind == 1 ? "high" : "sloping") << " edge " << Where(l.a, l.b) << ' '
          << std::lround(len) << " mm in plan: roof data " << (l.kind == 0 ? "eaves" : l.kind == 1 ? "ridge" : "verge")
          << " or wall line along it " << std::lround(covered) << " mm";
        lines.breaks.push_back(o.str());
    }
    // The roof data's roof area (header word 10, tenths of m²) the 3-D
    // roof's slab tops: within 1 % and 0.5 m².
    const QByteArray head = testing_support::ReadAll(k7).left(256);
    if (head.size() == 256) {
        const double stored = int16_t(uint8_t(head[18]) | (uint8_t(head[19]) << 8)) / 10.0;
        ++lines.checked;
        if (std::fabs(stored - m.area) > std::max(0.5, m.area * 0.01)) {
            std::ostringstream o;
            o << "the roof data's roof area " << stored << " m², the 3D roof's slab tops " << std::lround(m.area * 100) / 100.0 << " m²";
            lines.breaks.push_back(o.str());
        }
    }

    // The take-off's rows of the roof's lines, each the 3-D roof's own sum
    // (m, one decimal kept, the rest dropped: within 0.1 m and 30 mm a
    // line): 棟瓦 the ridges in plan (the high edges in the open with
    // them), 隅棟 the hips and 谷板金 the valleys along their slope.
    if (const char* keep = std::getenv("MATRIX_KEEP_ROOF")) {
        QFile::copy(takeoffList, QString::fromLatin1(keep) + u'/' + QString::fromLatin1(h.name) + QStringLiteral(".S2"));
        QFile::copy(k7, QString::fromLatin1(keep) + u'/' + QString::fromLatin1(h.name) + QStringLiteral(".K7"));
    }
    const QStringList list = base::FromSjis(testing_support::ReadAll(takeoffList)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const auto row = [&](const QString& name) -> std::optional<double> {
        for (const QString& r : list) {
            const QStringList f = r.split(u',');
            if (f.size() >= 5 && f[1] == u'"' + name + u'"') return f[4].toDouble();
        }
        return std::nullopt;
    };
    // The timber rows of a member: sticks and their stock length in metres
    // (the last figure of the size).
    const auto sticks = [&](const QString& word) {
        std::pair<int, double> n{0, 0};
        for (const QString& r : list) {
            const QStringList f = r.split(u',');
            if (f.size() < 6 || !f[1].startsWith(u'"' + word + u':')) continue;
            const int count = f[4].toInt();
            n.first += count;
            n.second += count * f[3].section(u'×', -1).remove(u'"').trimmed().toDouble();
        }
        return n;
    };
    if (list.isEmpty()) {
        rows.notApplicable = "no take-off list";
        return;
    }
    const auto sum = [&](const std::vector<Line3>& v, bool sloped) {
        double s = 0;
        for (const Line3& l : v) s += sloped ? l.sloped(module) : l.plan(module);
        return s / 1000;
    };
    // A level valley is flashed where the roof data has a valley there;
    // where it has two eaves side by side, it is their gutter.
    std::vector<Line3> valleys;
    for (const Line3& c : model[5]) {
        const double len = std::hypot(c.b[0] - c.a[0], c.b[1] - c.a[1]);
        if (std::fabs(c.b[2] - c.a[2]) >= 1 || CoveredAlong({c.a[0], c.a[1]}, {c.b[0], c.b[1]}, Plan(data[5]), 12) > len / 2)
            valleys.push_back(c);
    }
    const struct {
        const char* name;
        double model;
        size_t pieces;
    } sums[] = {
        {"棟瓦", sum(ridgesInTheOpen, false), data[3].size()},
        {"隅棟", sum(model[4], true), data[4].size()},
        {"谷板金", sum(valleys, true), data[5].size()},
    };
    // A roofing with its own ridge pieces lists none of the three.
    const bool lineRows = row(QStringLiteral("棟瓦")) || row(QStringLiteral("隅棟")) || row(QStringLiteral("谷板金"));
    for (const auto& s : sums) {
        std::optional<double> listed = row(QString::fromUtf8(s.name));
        if (!listed && lineRows) listed = 0;
        if (!listed) continue;
        ++rows.checked;
        if (std::fabs(*listed - s.model) <= 0.1 + 0.03 * double(std::max<size_t>(s.pieces, 1)) + 1e-9) continue;
        std::ostringstream o;
        o << s.name << " listed " << *listed << " m, the 3D roof's " << std::lround(s.model * 100) / 100.0 << " m";
        rows.breaks.push_back(o.str());
    }
    // 軒樋: the 3-D roof's level low edges (the free outline a face rises
    // from) where no slab top lies over them, beside a higher roof or not,
    // in plan, less where a wall of the storey above stands along them
    // (the roof data's wall lines: the roof stops at the wall, no gutter).
    {
        // (A level wall line at the edge's height: the slab's top stands
        // about 150 mm over the roof data's height, which is its
        // underside; a floor's eaves over its own walls lie in plan on
        // the wall line of the roof below, a storey lower.)
        double gutter = 0;
        for (const Line3& l : m.gutters) {
            std::vector<Line3> walls;
            for (const auto& e : elements)
                if (e[6] == 6 && std::fabs(l.a[2] - asLine(e).a[2] - 150) < 100) walls.push_back(asLine(e));
            const double len = std::hypot(l.b[0] - l.a[0], l.b[1] - l.a[1]);
            gutter += (len - CoveredAlong({l.a[0], l.a[1]}, {l.b[0], l.b[1]}, Plan(walls), 12)) * mm / 1000;
        }
        // A level valley (two eaves at one height side by side) where the
        // roof data keeps eaves, not a valley: the gutter between them.
        std::vector<Line3> eavesLines;
        for (const auto& e : elements)
            if (e[6] == 1) eavesLines.push_back(asLine(e));
        for (const Line3& c : model[5])
            if (std::fabs(c.b[2] - c.a[2]) < 1 &&
                CoveredAlong({c.a[0], c.a[1]}, {c.b[0], c.b[1]}, Plan(data[5]), 12) <= std::hypot(c.b[0] - c.a[0], c.b[1] - c.a[1]) / 2)
                gutter += CoveredAlong({c.a[0], c.a[1]}, {c.b[0], c.b[1]}, Plan(eavesLines), 12) * mm / 1000;
        size_t eaves = 0;
        for (const auto& e : elements) eaves += e[6] == 1;
        if (const std::optional<double> listed = row(QStringLiteral("軒樋"))) {
            ++rows.checked;
            if (std::fabs(*listed - gutter) > 0.1 + 0.03 * double(std::max<size_t>(eaves, 1)) + 1e-9) {
                std::ostringstream o;
                o << "軒樋 listed " << *listed << " m, the 3D roof's low edges in the open " << std::lround(gutter * 100) / 100.0 << " m";
                rows.breaks.push_back(o.str());
            }
        }
    }
    // 軒天 (or the 軒裏 it is listed under where the eaves are boarded with
    // the walls): the 3-D soffit boards' area, within 2 % and 0.2 m².
    if (m.boards) {
        std::optional<double> listed = row(QStringLiteral("軒天"));
        if (!listed) listed = row(QStringLiteral("軒裏"));
        ++rows.checked;
        if (std::fabs(listed.value_or(0) - *m.boards) > std::max(0.2, 0.02 * *m.boards)) {
            std::ostringstream o;
            o << "軒天 listed " << listed.value_or(0) << " m², the 3D soffit boards " << std::lround(*m.boards * 100) / 100.0 << " m²";
            rows.breaks.push_back(o.str());
        }
    }
    // The rafters, purlins and struts listed are sticks enough for the
    // roof data's own (kinds 13, 11, 14, read from its bytes): a rafter is
    // cut from sticks of its own, at least one each, their stock as long as
    // the rafters together; the purlins' stock as long as the purlins in
    // plan; a stick of struts for every 4 m of struts.
    {
        int rafters = 0;
        double rafterLength = 0, purlinLength = 0, strutLength = 0;
        for (const auto& e : elements) {
            const Line3 l = asLine(e);
            if (e[6] == 13) ++rafters, rafterLength += l.sloped(module) / 1000;
            if (e[6] == 11) purlinLength += l.plan(module) / 1000;
            if (e[6] == 14) strutLength += std::abs(int(e[2]) - int(e[3])) * mm / 1000;  // its top and foot
        }
        const auto rafterSticks = sticks(QStringLiteral("屋根垂木")), purlinSticks = sticks(QStringLiteral("母屋"));
        const auto strutSticks = sticks(QStringLiteral("小屋束"));
        const struct {
            const char* name;
            std::pair<int, double> listed;
            int pieces;
            double length;
        } timber[] = {{"屋根垂木", rafterSticks, rafters, rafterLength},
                      {"母屋", purlinSticks, 0, purlinLength},
                      {"小屋束", strutSticks, 0, strutLength}};
        for (const auto& t : timber) {
            if (t.length <= 0 && t.listed.first == 0) continue;
            ++rows.checked;
            if (t.listed.first >= t.pieces && t.listed.second + 1e-6 >= t.length && (t.length > 0) == (t.listed.first > 0)) continue;
            std::ostringstream o;
            o << t.name << " listed " << t.listed.first << " sticks, " << t.listed.second << " m; the roof data's " << t.pieces
              << " pieces " << std::lround(t.length * 100) / 100.0 << " m";
            rows.breaks.push_back(o.str());
        }
    }
    if (rows.checked == 0) rows.notApplicable = "no roof line rows";
}

}  // namespace matrix

// ---- the reader itself ----------------------------------------------------

namespace matrix {
namespace {

// A roof slab's top in plan units (x, y) and mm over the ground (z), written
// as 3-D DXF with its underside 150 mm below, as the export writes a slab,
// for module 1820 and the plan's centre at the origin.
struct Slab {
    std::array<std::array<double, 3>, 4> corners;
};

QByteArray SlabsDxf(const std::vector<Slab>& slabs) {
    QByteArray d = "0\nSECTION\n2\nENTITIES\n";
    for (const Slab& s : slabs)
        for (const double drop : {0.0, 150.0}) {
            d += "0\n3DFACE\n8\n2\n";
            for (int i = 0; i < 4; ++i) {
                const auto& c = s.corners[size_t(i)];
                d += QByteArray::number(10 + i) + '\n' + QByteArray::number(c[0] / 100 * 1820 / 96, 'f', 6) + '\n';
                d += QByteArray::number(20 + i) + '\n' + QByteArray::number(-c[1] / 100 * 1820 / 96, 'f', 6) + '\n';
                d += QByteArray::number(30 + i) + '\n' + QByteArray::number((c[2] - drop) / 10, 'f', 6) + '\n';
            }
        }
    return d + "0\nENDSEC\n0\nEOF\n";
}

// What the reader says of the line x1 y1 - x2 y2 (plan units, either way
// round, within a unit): the words before the points of each line of its
// output on it, and after them for free edges.
std::vector<std::string> ReadAbout(const std::vector<Slab>& slabs, std::array<double, 4> line) {
    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("roof.dxf"));
    testing_support::WriteAll(dxf, SlabsDxf(slabs));
    std::vector<std::string> said;
    for (const QString& out : RunScript(QStringLiteral("matrix/tests/roof_faces.py"), {dxf, QStringLiteral("1820"), QStringLiteral("0"), QStringLiteral("0")})) {
        const QStringList w = out.split(u' ', Qt::SkipEmptyParts);
        const int at = w.value(0) == QLatin1String("gutter") ? 1 : w.value(0) == QLatin1String("free") || w.value(0) == QLatin1String("crease") ? 2 : -1;
        if (at < 0 || w.size() < at + 6) continue;
        const double x1 = w[at].toDouble(), y1 = w[at + 1].toDouble(), x2 = w[at + 3].toDouble(), y2 = w[at + 4].toDouble();
        const auto near = [](double a, double b, double c, double d) { return std::fabs(a - c) <= 1 && std::fabs(b - d) <= 1; };
        const bool along = (near(x1, y1, line[0], line[1]) && near(x2, y2, line[2], line[3])) ||
                           (near(x1, y1, line[2], line[3]) && near(x2, y2, line[0], line[1]));
        if (!along) continue;
        std::string s = w.mid(0, at).join(u' ').toStdString();
        if (w[0] == QLatin1String("free")) s += ' ' + w.value(at + 6).toStdString();
        said.push_back(s);
    }
    std::sort(said.begin(), said.end());
    return said;
}

// A face rising north from a low edge (0,0)-(1000,0) at 3000 mm, pitch 10/10.
const Slab kSteep{{{{0, 0, 3000}, {1000, 0, 3000}, {1000, -500, 3000 + 500 * 1820.0 / 960}, {0, -500, 3000 + 500 * 1820.0 / 960}}}};

TEST(RoofReader, LowEdgesAndValleysAsTheRoofStands) {
    const struct {
        const char* what;
        std::vector<Slab> slabs;
        std::array<double, 4> line;
        std::vector<std::string> said;
    } cases[] = {
        {"two faces falling to a level valley, one drawn with its end a hair out of true",
         {{{{{0, 0, 4000}, {1000, 0, 3000}, {1000, 1000, 3000}, {0, 1000, 4000}}}},
          {{{{1000, 1000, 3000}, {2000, 1000, 4000}, {2000, 0, 4000}, {1000.05, 0, 3000}}}}},
         {1000, 0, 1000, 1000},
         {"crease 5"}},
        {"a steep face's low edge in the open: its own rise hides nothing", {kSteep}, {0, 0, 1000, 0}, {"free low 0", "gutter"}},
        {"the same under a roof a storey higher",
         {kSteep, {{{{-200, 200, 7000}, {1200, 200, 7000}, {1200, -700, 7300}, {-200, -700, 7300}}}}},
         {0, 0, 1000, 0},
         {"free low 0", "gutter"}},
        {"a face of the same plane cut off higher up, where another roof would meet it: no eaves",
         {{{{{0, 0, 3000}, {500, 0, 3000}, {500, -500, 3000 + 500 * 1820.0 / 960}, {0, -500, 3000 + 500 * 1820.0 / 960}}}},
          {{{{500, -200, 3000 + 200 * 1820.0 / 960}, {1000, -200, 3000 + 200 * 1820.0 / 960}, {1000, -500, 3000 + 500 * 1820.0 / 960},
             {500, -500, 3000 + 500 * 1820.0 / 960}}}}},
         {500, -200, 1000, -200},
         {"free low 0"}},
        {"the same under a roof entered over it, 300 mm higher",
         {kSteep, {{{{-200, 200, 3300}, {1200, 200, 3300}, {1200, -200, 3500}, {-200, -200, 3500}}}}},
         {0, 0, 1000, 0},
         {"free low 1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadAbout(c.slabs, c.line), c.said) << c.what;
}

// The reader's roof area (m²) over the slabs.
double ReadArea(const std::vector<Slab>& slabs) {
    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("roof.dxf"));
    testing_support::WriteAll(dxf, SlabsDxf(slabs));
    for (const QString& out : RunScript(QStringLiteral("matrix/tests/roof_faces.py"), {dxf, QStringLiteral("1820"), QStringLiteral("0"), QStringLiteral("0")}))
        if (out.startsWith(QLatin1String("area "))) return out.mid(5).toDouble();
    return -1;
}

// A lower gable (pitch 10/10, eaves 3000 mm on y 0 and -1000, ridge on y
// -500) with a higher slab over its west end (x -200 .. 300): a roof of
// its storey (eaves 1100 mm higher: the lower roof runs on under its
// overhang) hides what lies under it, the ridge there no ridge and that
// slab counted once; a roof a storey higher (eaves 3100 mm higher) hides
// nothing, what lies under its eaves is roof.
TEST(RoofReader, ARoofOfItsStoreyOverALowerOneHidesItAStoreyHigherNone) {
    const double rise = 500 * 1820.0 / 960, unit = 1.82 / 960;
    const Slab north{{{{0, 0, 3000}, {1000, 0, 3000}, {1000, -500, 3000 + rise}, {0, -500, 3000 + rise}}}};
    const Slab south{{{{0, -500, 3000 + rise}, {1000, -500, 3000 + rise}, {1000, -1000, 3000}, {0, -1000, 3000}}}};
    const auto over = [](double eaves) {
        return Slab{{{{300, 200, eaves}, {300, -1200, eaves}, {-200, -1200, eaves + 200}, {-200, 200, eaves + 200}}}};
    };
    // The slabs' sloped areas (m²): the gable's faces at 10/10, the higher
    // slab rising 200 mm over 500 units.
    const double face = 1000 * 500 * unit * unit * std::sqrt(2.0);
    const double upper = 500 * 1400 * unit * unit * std::hypot(1.0, 200 / (500 * 1820.0 / 960));
    const struct {
        const char* what;
        double eaves;
        std::array<double, 4> ridge;  // the gable's ridge as the reader finds it
        double area;
    } cases[] = {
        {"a roof of its storey over it", 4100, {300, -500, 1000, -500}, 2 * face * 0.7 + upper},
        {"a roof a storey higher over it", 6100, {0, -500, 1000, -500}, 2 * face + upper},
    };
    for (const auto& c : cases) {
        const std::vector<Slab> slabs{north, south, over(c.eaves)};
        EXPECT_EQ(ReadAbout(slabs, c.ridge), std::vector<std::string>{"crease 3"}) << c.what;
        EXPECT_NEAR(ReadArea(slabs), c.area, 0.01) << c.what;
    }
}

// A lean-to's level high edge, one face's edge, counted as a ridge where no
// wall line of the roof data runs along it: where it runs on past the wall
// of the storey above under that storey's overhang (its cap there), the
// stretch past the wall alone, however long the rest along the wall; none
// where it runs in under a roof of its storey.
TEST(RoofReader, ALeanTosHighEdgeIsARidgeOnlyPastTheWall) {
    const struct {
        const char* what;
        std::vector<Line3> walls;
        std::vector<std::array<double, 2>> ridges;  // x from, to along y 1350
        bool hidden = false;
    } cases[] = {
        {"past the wall at its west end", {{6, {292, 1350, 2230}, {6080, 1350, 2230}}}, {{-160, 292}}},
        {"past the wall at both ends, the wall line in two pieces",
         {{6, {3000, 1350, 2230}, {5900, 1350, 2230}}, {6, {300, 1350, 2230}, {3000, 1350, 2230}}},
         {{-160, 300}, {5900, 6080}}},
        {"along the wall only a short stretch", {{6, {5900, 1350, 2230}, {6080, 1350, 2230}}}, {{-160, 5900}}},
        {"along the wall whole (within a wall's half thickness)", {{6, {-150, 1345, 2230}, {6070, 1345, 2230}}}, {}},
        {"a wall line of another face, off the edge", {{6, {-160, 1450, 2230}, {6080, 1450, 2230}}}, {{-160, 6080}}},
        {"a wall line on the same line beyond either end", {{6, {-900, 1350, 2230}, {-300, 1350, 2230}}, {6, {6500, 1350, 2230}, {7000, 1350, 2230}}},
         {{-160, 6080}}},
        {"in under a higher roof of its storey (a porch's top edge under a gable's face)", {}, {}, true},
    };
    for (const auto& c : cases) {
        const Line3 edge{1, {-160, 1350, 2230}, {6080, 1350, 2230}, c.hidden};
        std::vector<std::array<double, 2>> got;
        for (const Line3& l : HighEdgeInTheOpen(edge, c.walls)) {
            EXPECT_NEAR(l.a[1], 1350, 1e-9) << c.what;
            EXPECT_NEAR(l.a[2], 2230, 1e-9) << c.what;
            got.push_back({std::round(l.a[0]), std::round(l.b[0])});
        }
        EXPECT_EQ(got, c.ridges) << c.what;
    }
}

}  // namespace
}  // namespace matrix
