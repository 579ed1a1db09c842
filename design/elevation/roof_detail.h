#pragma once
// The details of the roof lines in the first stage of the elevation: the
// segment and quad emitters, the fascia under an eave, the ridge with its tile
// courses and end pieces, the hip with its tiles and end line, and the verge
// board with the face under the verge (moved into its roof face by EdgeInset).
#include "design/elevation/elevation_work.h"

namespace design::elevation {

struct P3 {
    double x = 0, y = 0, z = 0;
};

// The state of the roof-line pass: the segment list, the polygon pool and
// the values the detail steps read.
struct RoofDetailRun {
    RoofWork& work;
    std::vector<std::array<int16_t, 7>> segs = std::vector<std::array<int16_t, 7>>(1);  // RoofSegList, 1..
    int nosiFlag = 0;  // 0: ridge tiles drawn
    int roofLevelMany = 0;
    int module = 1820;
    // For the verge: the loaded roof lines, their faces and kinds, the line in work.
    const RoofPlanCopy* roof = nullptr;
    const std::vector<int16_t>* lineFace = nullptr;
    const std::vector<int16_t>* lineKind = nullptr;
    int curLine = 0;
    // The plan whose walls the face under a verge stands on (null: the
    // face stands at the verge moved in by its stored overhang alone).
    const PlanCopy* plan = nullptr;
    // The chained lines ordered by face, then by number, for
    // NeighbourLineFind (null: it goes over the whole table).
    const std::vector<int>* faceLines = nullptr;
    // NeighbourLineFind's results (kept between calls).
    P3 linePt1, linePt2;
    int nbKind = 0;

    explicit RoofDetailRun(RoofWork& w) : work(w) {}
    int segNext() const { return int(segs.size()); }
};

// RoofSegAppend: every value rounded half to even to 16 bits, ordered by x;
// nothing after index 1499.
void RoofSegAppend(RoofDetailRun& run, P3 a, P3 b, int code);
// RoofQuadAppend: a quad at the next polygon; nothing past polygon 200.
void RoofQuadAppend(RoofDetailRun& run, P3 a, P3 b, P3 c, P3 d);
// DtlZCopy: the line in plan at the given heights.
void DtlZCopy(RoofDetailRun& run, P3 p1, P3 p2, double z1, double z2, int code);

struct SlopeOff {
    double ox = 0, oy = 0, oz = 0, r = 0;
};
SlopeOff SlopeOffset(double h, double dx, double dy, double dz);

// The fascia under an eave hangs this far below the roof's line: the roof's
// underside there, under which a post stands.
constexpr int kFasciaDepth = 40;
void HanaDetail(RoofDetailRun& run, P3 p1, P3 p2);
void MuneDetail(RoofDetailRun& run, P3 p1, P3 p2);
void SumiDetail(RoofDetailRun& run, P3 p1, P3 p2);
// `walls`, given and not empty, holds the stretches [t0, t1] of the verge
// along the wall of the storey above: its board is drawn only off them.
void HafuDetail(RoofDetailRun& run, P3 p1, P3 p2, const std::vector<std::pair<double, double>>* walls = nullptr);

// EdgeAngle: the direction of (dx, dy), 0 up to 2 pi, with pi = 3.14159.
double EdgeAngle(double dx, double dy);
// EdgeInset: the line moved by `inset` at right angles into polygon p of the
// pool; unchanged when it is no edge of it (or an end is no vertex).
void EdgeInset(const RoofWork& work, int p, float& x1, float& y1, float& x2, float& y2, double inset);

// NeighbourLineFind: the lowest-numbered other chained line of the face that
// meets the point (end 2 first); sets linePt1 (its far end), linePt2, nbKind.
// Looks only at the face's lines when the run has them listed.
bool NeighbourLineFind(RoofDetailRun& run, int16_t px, int16_t py, int16_t pz, int face);
// The list NeighbourLineFind reads: the lines it could take (within the
// table and both vectors), ordered by face, then by number.
std::vector<int> FaceLineList(const RoofDetailRun& run);

}  // namespace design::elevation
