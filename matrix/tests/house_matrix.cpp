#include "matrix/tests/house_matrix.h"

#include "base/testing/test_support.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

namespace matrix {

// Half a module is 480 plan units. "walls" boxes lie on the outer walls'
// centre lines, "eaves" boxes half a module beyond them (the eaves outline).
namespace {

// The fixed rows.
std::vector<House> FixedHouses() {
    return {
        {"through_gable4_walls", "tools/projgen/houses/matrix_through.txt", "MXTHR1",
         {{1, 1, 0, 0, 3840, 2880, 4}},
         "walls drawn through their openings, gable 4 over the wall box, a partition at both eaves' middles, "
         "lowered entrance door, bay as a sash alone, plain posts (fields 6/7 zero) in walls and free"},
        {"through_gable4_eaves", "tools/projgen/houses/matrix_through.txt", "MXTHR1",
         {{1, 1, -480, -480, 4320, 3360, 4}},
         "the same, gable 4 over the eaves outline"},
        {"through_hip5_walls", "tools/projgen/houses/matrix_through.txt", "MXTHR1",
         {{1, 0, 0, 0, 3840, 2880, 5}},
         "the same, hip 5 over the wall box"},
        {"through_hip5_eaves", "tools/projgen/houses/matrix_through.txt", "MXTHR1",
         {{1, 0, -480, -480, 4320, 3360, 5}},
         "the same, hip 5 over the eaves outline"},
        {"split_gable5_walls", "tools/projgen/houses/matrix_split.txt", "MXSPL1",
         {{1, 1, 0, 0, 3840, 2880, 5}},
         "walls split at their openings, gable 5 over the wall box, no wall at an eave's middle, bay as a group, "
         "round steel column free, round RC column in a wall (diameter alone)"},
        {"split_hip4_eaves", "tools/projgen/houses/matrix_split.txt", "MXSPL1",
         {{1, 0, -480, -480, 4320, 3360, 4}},
         "the same, hip 4 over the eaves outline"},
        {"setback_porch", "tools/projgen/houses/matrix_setback.txt", "MXSET1",
         {{2, 0, -480, -480, 5280, 3360, 5}, {1, 0, 0, 2880, 4800, 3840, 4}, {1, 0, 2880, 3840, 4800, 4800, 4}},
         "two storeys, floor 2 set back a module from the south, walls drawn through, hip 5 over floor 2's eaves "
         "outline, hip 4 over floor 1's strip (its north eave under floor 2's wall), a porch hip on a free post "
         "under its eave corner, a free round RC column"},
        {"HOUSE1", "design/shell/tests/fixtures/new_user_house", "HOUSE1", {},
         "hand-entered: walls drawn through, plain posts, lowered entrance door, roofs dragged over the walls"},
        {"HOUSE2", "design/shell/tests/fixtures/l_shaped_house", "HOUSE2", {},
         "hand-entered: L, floor 2 over a wing, hip and gable dragged over the walls, bay as a sash alone"},
        {"HOUSE2_judged", "design/shell/tests/fixtures/l_shaped_house", "HOUSE2", {},
         "the same, its roof plan judged again (a roof line picked and saved)", true},
        {"HOUSE4", "matrix/tests/fixtures/wing_house", "HOUSE4", {},
         "hand-entered: two storeys over an L, a one-storey wing with its gable against the main block's wall, "
         "roofs dragged over the eaves outline, a bay group on a wall drawn through it, porch posts round and plain, "
         "one on the wing's eave line, a lowered entrance door"},
        {"HOUSE4_judged", "matrix/tests/fixtures/wing_house", "HOUSE4", {},
         "the same, its roof plan judged again", true},
    };
}

// The random houses the matrix runs by default: a fixed set that fits the
// test command's few minutes.
// Seeds 13 (a recessed ベランダ, a 吹抜), 26 (three storeys, a cut corner
// on walls split at their openings), 42 (a lean-to by 軒基準 on three
// storeys), 49 (a ベランダ over lean-tos) and 63 (a porch hip whose eave
// stands above the wing roof it meets) fill in the shapes the first ones
// lack; 18, a hip over a wall passing it before another roof's verge
// crosses it (the wall cut at both, closed up to the roof between).
constexpr long kFixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 18, 26, 42, 49, 63};

}  // namespace

std::vector<long> MatrixSeeds(bool* fromEnvironment) {
    std::vector<long> seeds;
    const char* env = std::getenv("MATRIX_SEEDS");
    if (fromEnvironment) *fromEnvironment = env && *env;
    if (!env || !*env) return {std::begin(kFixedSeeds), std::end(kFixedSeeds)};
    for (const QString& part : QString::fromLatin1(env).split(u',', Qt::SkipEmptyParts)) {
        const QStringList range = part.trimmed().split(u'-');
        const long a = range.value(0).toLong(), b = range.size() > 1 ? range[1].toLong() : a;
        for (long x = a; x <= b; ++x) seeds.push_back(x);
    }
    return seeds;
}

const std::vector<House>& Houses() {
    static const std::vector<House> houses = [] {
        bool chosen = false;
        const std::vector<long> seeds = MatrixSeeds(&chosen);
        std::vector<House> out = chosen ? std::vector<House>{} : FixedHouses();
        // The random rows' names, codes and shapes live as long as the table.
        static std::deque<std::string> text;
        for (const long seed : seeds) {
            const projgen::RandomHouse r = projgen::MakeRandomHouse(uint32_t(seed));
            House h{};
            h.name = text.emplace_back("seed_" + std::to_string(seed)).c_str();
            h.source = "";
            h.code = text.emplace_back(r.code.toStdString()).c_str();
            for (const projgen::RandomRoof& b : r.roofs) h.roofs.push_back({b.floor, b.form, b.ax, b.ay, b.bx, b.by, b.pitch, b.eave});
            h.shape = text.emplace_back(r.shape.toStdString()).c_str();
            h.seed = seed;
            out.push_back(h);
        }
        return out;
    }();
    return houses;
}

// The known faults: cells that break today. Each entry is expected to
// break; when its mend lands, its test fails ("holds now") until the entry
// is taken out. Entries marked "new:" are faults the matrix itself found.
static const KnownFault kKnownFaults[] = {
    // Eaves stored as wall junctions by the old tidy-up in a stored project:
    // the tidy-up judges stored wall lines again the next time it runs (a
    // roof entered or edited and saved); the project as stored keeps them.
    // What follows in 3-D: every wall under a 6 line kept at the storey top.
    {"HOUSE2", kRoofOverWalls, "3D model", "floor 2's walls under the eaves stored 6 kept at the storey top"},
    // The cells the new rows and the random houses break today, each with
    // the fault it shows, named by the mend it waits for (kinds: eaves and
    // verges judged; wallraise: a wall face raised across an upper window;
    // plandetail: the plan detail's wall face through an opening; footing:
    // a footing across a partition's door; hiddenpers: the perspectives'
    // hidden-line losses; bay: the bay's floor line; jambs: jamb lines on
    // straight walls; roofcap: the ridge caps built along a roof's lines);
    // "left:" a case the mend of its kind (walls closed in
    // 3-D, posts under roofs) did not reach; "new:" the matrix found it.
    {"HOUSE2_judged", kRoofOverWalls, "3D model", "walls3d, left: a lower storey's hip dragged under the storey above is built inside the upper rooms, whose walls stand above it"},
    {"seed_1", kRoofOverWalls, "3D model", "walls3d, left: a lower storey's hip dragged under the storey above is built inside the upper rooms, whose walls stand above it"},
    {"seed_2", kRoofOverWalls, "3D model", "walls3d, left: a lower storey's hip dragged under the storey above is built inside the upper rooms, whose walls stand above it"},
    {"HOUSE4", kFoundationLine, "elevations", "bay: the floor level line missing under the bay group, and broken where a porch post stands"},
    {"HOUSE4_judged", kFoundationLine, "elevations", "bay: the floor level line missing under the bay group, and broken where a porch post stands"},
    {"seed_26", kRoofOverWalls, "3D model", "walls3d, left: a lower storey's hip dragged under the storey above is built inside the upper rooms, whose walls stand above it"},
    {"seed_14", kRoofOverWalls, "3D model", "roofcap, new: a lower storey's lean-to against the storey above, its high edge running on past the upper wall's end, keeps that edge as a ridge: its ridge cap is built across the upper wall and into the upper room, the wall standing above it"},
    {"seed_15", kRoofOverWalls, "3D model", "walls3d, new: where the roof over a wall steps down across it (a lean-to's high edge kept as a ridge over a lower lean-to, a lean-to's eave under a gable), the higher piece, built half a wall past the cut, stands over the lower roof"},
    {"seed_25", kRoofOverWalls, "3D model", "walls3d, new: where the roof over a wall steps down across it (a lean-to's high edge kept as a ridge over a lower lean-to, a lean-to's eave under a gable), the higher piece, built half a wall past the cut, stands over the lower roof; and a lower storey's lean-to against the storey above, its high edge running on past the upper wall's end, keeps that edge as a ridge: its ridge cap is built across the upper wall and into the upper room, the wall standing above it"},
    {"seed_36", kRoofOverWalls, "3D model", "walls3d, left: a lower storey's hip dragged under the storey above is built inside the upper rooms, whose walls stand above it"},
    {"seed_45", kRoofOverWalls, "3D model", "walls3d, left: a lower storey's hip dragged under the storey above is built inside the upper rooms, whose walls stand above it; and a lower storey's lean-to against the storey above, its high edge running on past the upper wall's end, keeps that edge as a ridge: its ridge cap is built across the upper wall and into the upper room, the wall standing above it"},
    {"seed_46", kRoofOverWalls, "3D model", "walls3d, left: a lower storey's hip dragged under the storey above is built inside the upper rooms, whose walls stand above it"},
    {"seed_53", kRoofOverWalls, "3D model", "walls3d, left: a lower storey's hip dragged under the storey above is built inside the upper rooms, whose walls stand above it; and a lower storey's lean-to against the storey above, its high edge running on past the upper wall's end, keeps that edge as a ridge: its ridge cap is built across the upper wall and into the upper room, the wall standing above it"},
    {"seed_58", kRoofOverWalls, "3D model", "walls3d, new: where the roof over a wall steps down across it (a lean-to's high edge kept as a ridge over a lower lean-to, a lean-to's eave under a gable), the higher piece, built half a wall past the cut, stands over the lower roof; and a lower storey's lean-to against the storey above, its high edge running on past the upper wall's end, keeps that edge as a ridge: its ridge cap is built across the upper wall and into the upper room, the wall standing above it"},
    {"seed_59", kRoofOverWalls, "3D model", "walls3d, new: where the roof over a wall steps down across it (a lean-to's high edge kept as a ridge over a lower lean-to, a lean-to's eave under a gable), the higher piece, built half a wall past the cut, stands over the lower roof; and a lower storey's lean-to against the storey above, its high edge running on past the upper wall's end, keeps that edge as a ridge: its ridge cap is built across the upper wall and into the upper room, the wall standing above it"},
    {"seed_61", kRoofOverWalls, "3D model", "roofcap, new: a lower storey's lean-to against the storey above, its high edge running on past the upper wall's end, keeps that edge as a ridge: its ridge cap is built across the upper wall and into the upper room, the wall standing above it"},
};

const KnownFault* KnownFaultOf(const char* house, const char* invariant, const std::string& generator) {
    for (const KnownFault& k : kKnownFaults)
        if (k.house && std::strcmp(k.house, house) == 0 && std::strcmp(k.invariant, invariant) == 0 &&
            generator == k.generator)
            return &k;
    return nullptr;
}

bool OpensAWall(int code, Seg s, const std::vector<Seg>& walls) {
    const int kind = code % 100;
    if (code == 0 || !(kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11)) return false;
    if ((code / 100) % 10 != 3) return true;
    for (const Seg& w : walls) {
        if (w.y1 == w.y2 && s.y1 == w.y1 && s.y2 == w.y1 && std::min(s.x1, s.x2) >= std::min(w.x1, w.x2) &&
            std::max(s.x1, s.x2) <= std::max(w.x1, w.x2))
            return true;
        if (w.x1 == w.x2 && s.x1 == w.x1 && s.x2 == w.x1 && std::min(s.y1, s.y2) >= std::min(w.y1, w.y2) &&
            std::max(s.y1, s.y2) <= std::max(w.y1, w.y2))
            return true;
    }
    return false;
}

namespace {

struct Matrix {
    testing_support::TempProgramFolder tp;
    std::vector<std::unique_ptr<HouseRun>> runs;
    bool libraries = false;  // the fittings' symbol library is there

    Matrix() {
        // The shipped master data and symbol libraries beside the houses.
        const QString bin = testing_support::BuildProgramFolder();
        for (const QString& name : QDir(bin).entryList({QStringLiteral("*.K"), QStringLiteral("*.tlk")}, QDir::Files))
            libraries = (QFile::copy(bin + name, tp.file(name)) && name == QLatin1String("MUHDAT.tlk")) || libraries;
        for (const House& h : Houses()) {
            auto run = std::make_unique<HouseRun>();
            run->programFolder = tp.path();
            run->data = tp.path() + QString::fromLatin1(h.name) + u'/';
            runs.push_back(std::move(run));
        }
        written.assign(runs.size(), false);
    }

    // A house's project is written into its data folder the first time one
    // of its cells is asked for (a shard of the matrix writes its own houses
    // alone).
    HouseRun& house(int i) {
        HouseRun& run = *runs[size_t(i)];
        if (written[size_t(i)]) return run;
        written[size_t(i)] = true;
        const House& h = Houses()[size_t(i)];
        QDir().mkpath(run.data);
        if (h.seed >= 0) {
            const projgen::RandomHouse r = projgen::MakeRandomHouse(uint32_t(h.seed));
            projgen::WriteHouse(projgen::ParseHouse(r.description), run.data);
            return run;
        }
        const QString source = testing_support::SourceFile(QString::fromLatin1(h.source));
        if (source.endsWith(QLatin1String(".txt"))) {
            projgen::GenerateProject(source, run.data);
        } else {
            for (const QString& name : QDir(source).entryList(QDir::Files)) {
                if (name.endsWith(QLatin1String(".md"))) continue;
                QFile::copy(source + u'/' + name, run.data + name);
                QFile(run.data + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            }
        }
        return run;
    }

private:
    std::vector<bool> written;
};

Matrix& TheMatrix() {
    static Matrix m;
    return m;
}

}  // namespace

const std::map<std::string, Finding>& Findings(int house, const char* invariant) {
    Matrix& m = TheMatrix();
    if (!m.libraries) {
        // Without the fittings' drawings every view draws its doors and
        // windows otherwise: no cell is judged.
        static std::map<std::string, Finding> none{{"program folder", {0, {"no symbol library (MUHDAT.tlk) in the program folder: build tlv_data"}, {}}}};
        return none;
    }
    HouseRun& run = m.house(house);
    const House& h = Houses()[size_t(house)];
    // The design program enters the roofs and saves them: it runs first.
    if (!run.design) {
        run.design = true;
        RunDesign(h, run);
    }
    const std::string inv = invariant;
    const bool needs3d = inv == kRoofOverWalls || inv == kOpeningsOpen || inv == kColumnsShown || inv == kWallsClosed;
    const bool needsStructure = inv == kColumnsShown || inv == kFootingsOpen || inv == kTakeoffCounts ||
                                inv == kPlotInFrame || inv == kSheetsDrawn;
    if (needs3d && !run.cg3d) {
        run.cg3d = true;
        RunCg3d(h, run);
    }
    if (needsStructure && !run.structure) {
        run.structure = true;
        RunStructure(h, run);
    }
    return run.findings[inv];
}

}  // namespace matrix
