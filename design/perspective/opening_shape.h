#pragma once
// The opening drawing kernel of the perspectives: the frame, sashes, leaves,
// panels, shutters, shutter boxes, storm-shutter boxes and grilles of one
// opening in its wall plane, as edges handed to a sink.
//
// One kernel serves the exterior perspective, the bird's-eye view and the
// interior perspective; what differs between them is in OpeningParams.
// Plan coordinates are model units; z runs downwards (a larger z is lower).
#include "shared/geometry/box_grid.h"

#include <array>
#include <functional>
#include <vector>

namespace design::pers {

// How a view measures the slope of a slanting opening and of its partner
// parts when it joins them: rise over run (single precision), rise or run over
// the longer of the two lengths, or rise over the run's length.
enum class JoinSlopeRule { Rise, DominantAxis, RiseOverRunLength };

// What the callers of the kernel do differently.
struct OpeningParams {
    double frameInset = 20;        // the frame's width (the u vector's length)
    double shutterFootInset = 1;   // the shutter's inner frame rises this much from the foot
    double slatEndMargin = 60;     // slats stop after the first at or below BOT - this
    double joinSlopeTolerance = 0.05;  // a slanting partner part joins below this slope difference
    bool roundHalfLength = true;   // the panel door's half length taken to whole units
    // Whole units along the element: the length asked for and each component
    // of the vector rounded half to even (the bird's-eye model stores 16-bit
    // positions).
    bool roundAlong = false;
    // Shutter boxes, storm-shutter boxes and grilles drawn with sliding
    // fittings (the head and sill then stand 20 outside the frame).
    bool slidingAccessories = true;
    // The four-pane sash's step of one and a half panes taken to whole units
    // (component by component) before it is added.
    bool roundPaneStep = false;
    JoinSlopeRule joinSlope = JoinSlopeRule::Rise;
    // A registered drawing placed about its centre and the opening's middle
    // (across and in height) taken to whole units, halves to even.
    bool roundRegisteredCentre = false;
};

// The exterior's parameters; the bird's-eye and interior views use their own.
inline constexpr OpeningParams ExteriorOpeningParams{};
// The bird's-eye view: whole-unit steps, no accessories of sliding fittings,
// the slope of a join by the longer axis, a registered drawing about whole-unit
// centres.
inline constexpr OpeningParams BirdsEyeOpeningParams{20,   1,    60,    0.05, true,
                                                     true, false, true, JoinSlopeRule::DominantAxis, true};
// The interior perspective: as the bird's-eye view (the last slat the first
// at or below the outer foot - 61), joins within a slope of 0.1 measured over
// the run's length.
inline constexpr OpeningParams InteriorOpeningParams{20,   1,    60,    0.1, true,
                                                     true, false, true, JoinSlopeRule::RiseOverRunLength};

struct PlanPt {
    double x = 0, y = 0;
};

class OpeningShape {
public:
    using EdgeSink = std::function<void(double x1, double y1, double z1, double x2, double y2, double z2)>;
    OpeningShape(EdgeSink sink, OpeningParams params = ExteriorOpeningParams)
        : sink_(std::move(sink)), p_(params) {}

    // GaiOpenHgt: type, heights and the vertical extent from fields 6-8.
    void OpenHgt(int field6, int field7, int field8, double floorLevel, int module);
    // The element's direction and the opening's ends in the wall (pulled in by
    // the half thickness h at both ends).
    void Place(double ex1, double ey1, double ex2, double ey2, double halfThickness);
    // GaiAlong: a vector of length d along the element (single precision).
    PlanPt Along(double d) const;
    // The built-in shape of a kind (2 sliding, 4 hinged, 5 single sliding,
    // 6 fixed, 7 shutter, 11 folding); nothing for other kinds.
    void DrawBuiltIn(int kind);
    // A registered drawing (elements x1 y1 x2 y2, element 1 the outline)
    // stretched over P-Q and OT-OB; mirrored left for right when mirror is 1.
    // An outline of zero width or height draws nothing. False when no line
    // was drawn: the caller then draws the opening by its kind.
    bool DrawRegistered(const std::vector<std::array<int, 4>>& elements, int mirror);

    // The working values (model units).
    int type = 0, field6 = 0;
    double hgt = 0, inh = 0, ot = 0, ob = 0, top = 0, bot = 0;
    PlanPt P, Q, u;
    double len = 0;
    double dx = 0, dy = 0, elemLen = 0;

    // Helpers for the shapes (public for the bay-window and registered passes).
    void Rect();
    void Vertical(PlanPt at, double a, double b) { sink_(at.x, at.y, a, at.x, at.y, b); }
    void Level(PlanPt a, PlanPt b, double z) { sink_(a.x, a.y, z, b.x, b.y, z); }

private:
    void Hikichigai();
    void Ranma();
    void Sash();
    void Fix();
    void Shutter();
    void Katabiki();
    void Door();
    void DoorLeaf();
    void PanelDoor();
    void Panels(double ph, int n, double ts);
    void ShutterBox();
    void Tobukuro();
    void Koshi();

    EdgeSink sink_;
    OpeningParams p_;
};

inline PlanPt operator+(PlanPt a, PlanPt b) { return {a.x + b.x, a.y + b.y}; }
inline PlanPt operator-(PlanPt a, PlanPt b) { return {a.x - b.x, a.y - b.y}; }
inline PlanPt operator*(double k, PlanPt a) { return {k * a.x, k * a.y}; }

// Type 44: a part joined to a registered fitting beside it.
inline constexpr int JoinedPartType = 44;

// One plan element as the join reads it: its end points and field 6.
struct JoinPart {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int field6 = 0;
};
// The ends of an opening with a registered fitting of number 80 or more moved
// over the type-44 parts on its line that touch them (an end within 40 units
// in x and y of the part's other end), in element order, so that parts chain.
// part(k, out) gives element k (1 .. count) and false for one to pass over
// (the opening itself). Returns the mirror flag: the hand digit of the last
// part joined, 0 without one.
int JoinPartnerParts(double& x1, double& y1, double& x2, double& y2, int count,
                     const std::function<bool(int, JoinPart&)>& part, const OpeningParams& params);
// Whether the type-44 element `self` is a part that the registered fitting
// of an entrance opening beside it (entrance(k) true: an opening of number
// 80 or more with a positive height) takes in by the join above. The same
// type marks the entrance door on the lowered entrance floor: with no such
// neighbour it is an opening of its own, drawn by its kind.
bool TakenInByRegisteredFitting(int self, int count, const std::function<bool(int, JoinPart&)>& part,
                                const std::function<bool(int)>& entrance, const OpeningParams& params);

// How near (in x and in y, exclusive) an end must lie to a part's other end
// to join it.
inline constexpr double kJoinReach = 40;

// The type-44 parts and the entrance openings (codes of 80 or more) of a
// floor filed by their ends (part(k, out) as above, for k = 1 .. count; an
// element it passes over is not filed), so that the two joins below try
// only the elements with an end near the ends they join instead of every
// element of the floor. With the same count and part, and an entrance test
// that holds for no code below 80, they give what the joins above give.
class JoinFiling {
public:
    JoinFiling(int count, const std::function<bool(int, JoinPart&)>& part);
    int count() const { return count_; }
    // The parts whose first (second) end lies within kJoinReach of (x, y) or
    // on its edge, ascending and each once.
    void PartsStartingNear(double x, double y, std::vector<int>& out) const;
    void PartsEndingNear(double x, double y, std::vector<int>& out) const;
    // The same of the entrance openings.
    void EntrancesStartingNear(double x, double y, std::vector<int>& out) const;
    void EntrancesEndingNear(double x, double y, std::vector<int>& out) const;

private:
    int count_ = 0;
    shared::geometry::BoxGrid partStarts_{128}, partEnds_{128}, entranceStarts_{128}, entranceEnds_{128};
};
int JoinPartnerParts(double& x1, double& y1, double& x2, double& y2, const JoinFiling& filed,
                     const std::function<bool(int, JoinPart&)>& part, const OpeningParams& params);
bool TakenInByRegisteredFitting(int self, const JoinFiling& filed, const std::function<bool(int, JoinPart&)>& part,
                                const std::function<bool(int)>& entrance, const OpeningParams& params);
bool IsShutterBoxType(int t);
bool IsStormShutterType(int t);
bool IsGrilleType(int t);

}  // namespace design::pers
