#pragma once
// The opening drawing kernel of the perspectives: the frame, sashes, leaves,
// panels, shutters, shutter boxes, storm-shutter boxes and grilles of one
// opening in its wall plane, as edges handed to a sink.
//
// One kernel serves the exterior perspective, the bird's-eye view and the
// interior perspective; what differs between them is in OpeningParams.
// Plan coordinates are model units; z runs downwards (a larger z is lower).
#include <array>
#include <functional>
#include <vector>

namespace design::pers {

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
};

// The exterior's parameters; the bird's-eye and interior views use their own.
inline constexpr OpeningParams ExteriorOpeningParams{};
// The bird's-eye view: whole-unit steps and no accessories of sliding fittings.
inline constexpr OpeningParams BirdsEyeOpeningParams{20, 1, 60, 0.05, true, true, false};
// The interior perspective: as the bird's-eye view, the slats running one unit
// further down (the first at or below the foot - 61 is the last).
inline constexpr OpeningParams InteriorOpeningParams{20, 1, 61, 0.05, true, true, false};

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
    // An outline of zero width or height draws nothing.
    void DrawRegistered(const std::vector<std::array<int, 4>>& elements, int mirror);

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
bool IsShutterBoxType(int t);
bool IsStormShutterType(int t);
bool IsGrilleType(int t);

}  // namespace design::pers
