#include "matrix/tests/house_matrix.h"

#include "base/testing/test_support.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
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
        {"hip_gable_faces", "tools/projgen/houses/matrix_hip_gable_faces.txt", "MXHGF1", {},
         "a 入母屋 entered face by face: hips up a module from every corner, gables set back a module from the end walls"},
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
// 14 (a lean-to's high edge against floor 3 running a module past it, open
// there), 15 (a wall piece past a roof step) and 31 (a round porch post at
// a porch hip's corner) keep a known fault each in view.
// 1010, 1084, 1178 and 1214 (the porch roof and an eave meeting on a wall,
// a partition on a hip's ridge line, a window across a room's seam, a line
// lost round the roofs) keep the faults of their classes in view; 10006 a
// stair up from a wall with a door at its foot, 10009 a ロの字 courtyard
// under a hip a part.
// 20001 and 20028 (stairs entered on both floors they join, the design
// program's save) keep the stair's room on the floor it arrives at in view,
// 20028 a 入母屋 entered face by face too; 20016 a ベランダ over the rooms
// below with no walls of its own, entered with the room tool, no roof under
// it; 20080 a T plan whose wing's ridge runs into the main ridge at its
// height; 22355 a porch post on a face in line with a cut corner's end. 1304 (a floor-1 lean-to's
// high edge running on over a wing's wall, the wing's own roof lower)
// keeps a wall asked up only to its own room's roof; 1323 (a wing's room
// under the main gable's verge, a porch hip under the wing's) its roof run
// on under the higher roof's overhang to the wall. 20022 and 20207 (a
// floor-1 wall running from under a ベランダ on under a lean-to, lower than
// the storey top at the ベランダ's edge, or higher over a window there) keep
// the 3D wall's pieces ending at the edge in view; 20231 (a porch's hip set
// against such a wall) and 20316 (a lone bay sash in the wall of the storey
// above) the corner check's judgement beside a carried stretch. 20244 (a
// porch hip whose back slope runs in under a gable's verge across its
// ridge) keeps the porch's roof running on under the verge, in 3D and in
// the roof data and its 軒樋.
constexpr long kFixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 18, 26, 31, 42, 49, 63, 1010, 1084, 1178, 1214, 1304, 1323,
                                10006, 10009, 20001, 20016, 20022, 20028, 20080, 20207, 20231, 20244, 20316, 22355};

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

// The classes of the known faults, as the entries name them.
constexpr const char* kBayFloorLine = "bay floor line";
constexpr const char* kPartitionOnRidge = "partition on a ridge line";
constexpr const char* kPorchAndEave = "porch roof and eave meeting on a wall";
constexpr const char* kSeamWindow = "interior elevation window on a seam";
constexpr const char* kHiddenLines = "hidden lines";
constexpr const char* kOverlapValleys = "valleys of roofs entered over each other differ in 3D and the roof data";

// The known faults: breaks seen today, each pinned to what it breaks and
// named by its class. When a mend lands, its pins hold nothing and the test
// fails ("nothing breaks at ...") until they are taken out.
static const std::vector<KnownFault> kKnownFaults = {
    {"HOUSE4", kFoundationLine, "elevations", {"face 3: the floor level line (z 5886) broken from x 3039 to 3103"},
     kBayFloorLine, "the floor level line broken where a porch post stands beside the bay group"},
    {"HOUSE4_judged", kFoundationLine, "elevations", {"face 3: the floor level line (z 5886) broken from x 3039 to 3103"},
     kBayFloorLine, "the floor level line broken where a porch post stands beside the bay group"},
};

std::vector<const KnownFault*> KnownFaultsOf(const char* house, const char* invariant, const std::string& generator) {
    std::vector<const KnownFault*> out;
    for (const KnownFault& k : kKnownFaults)
        if (std::strcmp(k.house, house) == 0 && std::strcmp(k.invariant, invariant) == 0 && generator == k.generator)
            out.push_back(&k);
    return out;
}

std::pair<const KnownFault*, const char*> KnownFaultOf(const std::vector<const KnownFault*>& entries, const std::string& brk) {
    for (const KnownFault* k : entries)
        for (const char* pin : k->pins)
            if (brk.find(pin) != std::string::npos) return {k, pin};
    return {nullptr, nullptr};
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

QStringList RunScript(const QString& script, const QStringList& args) {
    // Ended with the test program: its input closed, it is waited for.
    struct Server {
        std::unique_ptr<QProcess> p;
        ~Server() {
            if (!p || p->state() != QProcess::Running) return;
            p->closeWriteChannel();
            p->waitForFinished(30000);
        }
    };
    static Server keep;
    std::unique_ptr<QProcess>& server = keep.p;
    if (!server || server->state() != QProcess::Running) {
        server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->start(QStringLiteral("/usr/bin/python3"), {testing_support::SourceFile(QStringLiteral("matrix/tests/script_server.py"))});
        if (!server->waitForStarted(30000)) return {QStringLiteral("error python3 did not start")};
    }
    QStringList request{testing_support::SourceFile(script)};
    request += args;
    server->write((request.join(u'\t') + u'\n').toUtf8());
    QByteArray out;
    while (!out.endsWith("\x04\n") && !out.startsWith("\x04\n")) {
        if (!server->waitForReadyRead(300000)) return {QStringLiteral("error the script server stopped: ") + script};
        out += server->readAll();
    }
    out.chop(2);
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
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
    const bool needs3d = inv == kRoofOverWalls || inv == kOpeningsOpen || inv == kColumnsShown || inv == kWallsClosed ||
                         inv == kRoomsRoofed || inv == kRidgeCaps || inv == kHipCaps || inv == kRoofDataAs3d || inv == kTakeoffCounts;
    const bool needsStructure = inv == kColumnsShown || inv == kFootingsOpen || inv == kTakeoffCounts ||
                                inv == kPlotInFrame || inv == kSheetsDrawn || inv == kRoomsRoofed || inv == kRoofDataAs3d;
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
