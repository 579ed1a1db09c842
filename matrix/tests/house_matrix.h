#pragma once
// The house matrix: the shapes users enter as a table of houses, each house
// generated once into its own data folder and run through every generator
// the first time an invariant asks for it; each generator's outputs are
// checked against the invariants that hold for any house and kept as
// findings (what was checked, what broke), shared by the invariant tests.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace matrix {

// A one-step roof entered as the roof palette enters it: a box dragged from
// a to b (plan units from the plan's north-west wall corner) on `floor`,
// form 0 寄せ棟, 1 切妻横分割, 2 切妻縦分割, pitch in 寸; form 3 a lean-to
// entered by 軒基準: the box's four corners picked, then the middle of its
// eave side (0 north, 1 east, 2 south, 3 west) at the palette's defaults.
struct RoofBox {
    int floor, form;
    int ax, ay, bx, by;
    int pitch;
    int eave = 0;
};

// A row of the matrix: a generated house (tools/projgen/houses/<file>) or a
// hand-entered project (a folder of the source tree), the roofs entered over
// it, and what it holds.
struct House {
    const char* name;    // the row's name in test output and in the fault table
    const char* source;  // a description ".txt" or a project folder
    const char* code;    // the project code
    std::vector<RoofBox> roofs;
    const char* shape;   // the shape in a few words
    // The roof plan judged again before the programs read it, as a roof
    // line picked and saved judges it (the roof plan's tidy-up run over the
    // stored lines, then the plan saved).
    bool judgedAgain = false;
    // A random house (tools/projgen/random_house.h) of this seed, written in
    // place of `source`.
    long seed = -1;
};

// The seeds of the random houses the matrix runs: MATRIX_SEEDS ("1-40",
// "3,17,29" or both mixed) runs those alone, without the fixed rows;
// unset, the fixed seeds beside the fixed rows.
std::vector<long> MatrixSeeds(bool* fromEnvironment = nullptr);

const std::vector<House>& Houses();

// What one generator showed of one invariant on one house: how many things
// it checked, and the breaks it found (each a line saying what and where).
struct Finding {
    int checked = 0;
    std::vector<std::string> breaks;
    // Why the generator does not apply to this house (nothing of what it
    // checks is there); empty when it applies, and then it must check
    // something.
    std::string notApplicable;
};

// The invariants.
inline constexpr const char* kRoofOverWalls = "no wall above its roof";
inline constexpr const char* kOpeningsOpen = "every opening a gap and a hole";
inline constexpr const char* kColumnsShown = "every column shown";
inline constexpr const char* kHiddenTrue = "no line hidden without a face";
inline constexpr const char* kEavesKind = "eaves kind 1 unless a wall rises";
inline constexpr const char* kPlotInFrame = "every plotted point in its frame";
inline constexpr const char* kFootingsOpen = "footings open under doorways";
inline constexpr const char* kFoundationLine = "foundation line unbroken but under lowered doors";
inline constexpr const char* kTakeoffCounts = "take-off rows equal the drawings";
inline constexpr const char* kWallsClosed = "every wall closed up to its roof or the floor above";
inline constexpr const char* kSheetsDrawn = "every sheet of every floor draws something";
inline constexpr const char* kRidgeCaps = "a cap on every exposed level ridge, none along the storey above";
inline constexpr const char* kRoomsRoofed = "every room under a roof or the floor above, no roof in a room";
inline constexpr const char* kRoofDataAs3d = "the roof data's lines and area those of the 3D roof";
inline constexpr const char* kHipCaps = "a cap on every exposed hip, none where it is covered";
inline constexpr const char* kRoofFolds = "hips and sloping ridges convex, valleys concave, hips down to an eave corner";

// The findings of every generator of a house for an invariant, by generator
// name; the house is generated and its generators run on the first call.
const std::map<std::string, Finding>& Findings(int house, const char* invariant);

// Breaks known because of a fault being mended elsewhere, pinned to what
// they break: each of `pins` is a piece of a break's text (the element,
// corner, line or view it names) and the entry holds only the breaks of its
// cell that contain one of them, so another break of the same generator on
// the house still fails. The invariant test expects every pin to hold a
// break (and fails once one holds none, so that it is taken out). `kind`
// names the fault's class.
struct KnownFault {
    const char* house;
    const char* invariant;
    const char* generator;
    std::vector<const char*> pins;
    const char* kind;
    const char* fault;
};
// The entries of one cell.
std::vector<const KnownFault*> KnownFaultsOf(const char* house, const char* invariant, const std::string& generator);
// The entry of the cell with a pin in the break's text, and that pin; or none.
std::pair<const KnownFault*, const char*> KnownFaultOf(const std::vector<const KnownFault*>& entries, const std::string& brk);

// A plan segment (plan units).
struct Seg {
    int x1, y1, x2, y2;
};
// Whether a plan element is an opening the walls must open for: a window or
// door, or a bay fitting lying on a wall's line (a bay sash entered alone on
// the wall, which no bay group collects).
bool OpensAWall(int code, Seg s, const std::vector<Seg>& walls);
// Whether a plan element code is a wall (not a bay wall).
inline bool IsWall(int code) { return code % 100 == 1 && (code / 100) % 10 != 3; }

// The depth sampling of a hidden-line dump (faces, the edges before the
// pass, the pieces kept): {kept samples, kept behind a face, lost samples,
// lost with no face in front}, as shared/hidden_line/tests/depth_oracle.py
// counts them.
std::array<int, 4> DepthOracle(const std::string& dump, double tolerance);

// A reader script of the tests (a path in the source tree) run with its
// arguments: the lines it printed. The scripts run one after another in one
// Python process kept for the whole run (matrix/tests/script_server.py), so
// their libraries load once; a script that fails prints "error ...".
QStringList RunScript(const QString& script, const QStringList& args);

// ---- the stages (one per program), each filling the findings of a house ----

struct HouseRun;
void RunDesign(const House& h, HouseRun& run);
void RunCg3d(const House& h, HouseRun& run);
void RunStructure(const House& h, HouseRun& run);

// The 3-D roof exported as 3-D DXF beside the house and read back by the
// outside reader (roof_reading.cpp): its hips' caps judged; what it read
// kept for CompareRoofData.
}  // namespace matrix
namespace platform::rm3d {
class MeshBuilder;
}
namespace cg3d {
struct CgModel;
}
namespace matrix {
void ReadRoofModel(const House& h, HouseRun& run, const cg3d::CgModel& model, const platform::rm3d::MeshBuilder* roof, float centreX,
                   float centreZ);
// The roof data (".K7") and the take-off list's roof rows against the 3-D
// roof ReadRoofModel read.
void CompareRoofData(const House& h, HouseRun& run, const QString& takeoffList);
// The roof data file (".K7") as the roof framing plan's start made it, read
// from its bytes: 256-byte records of 14 elements of nine 16-bit Integers,
// record 1 the header; an element's kind is Integer 7, its floor the units
// digit of Integer 8 (structure_stage.cpp).
std::vector<std::array<int16_t, 9>> RoofDataElements(const QString& path);

struct HouseRun {
    QString programFolder;  // the shared program folder
    QString data;           // this house's data folder (with '/')
    bool design = false, cg3d = false, structure = false;
    std::map<std::string, std::map<std::string, Finding>> findings;  // invariant -> generator -> finding
    Finding& at(const char* invariant, const char* generator) { return findings[invariant][generator]; }
    // For a generator whose checks count the plan's own things (its
    // openings, its columns): nothing checked means the house has none.
    void noneIn(const char* invariant, const char* generator, const char* reason) {
        Finding& f = at(invariant, generator);
        if (f.checked == 0 && f.breaks.empty()) f.notApplicable = reason;
    }
};

}  // namespace matrix
