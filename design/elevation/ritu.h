#pragma once
// The elevation generator: the first stage RituNew (reload, roof check,
// ridge-tile question, roof faces and roof lines, exterior filter) and the
// second stage RituSaku (four faces with hidden lines removed into
// FaceDrawingTable, then the question whether to edit).
#include "design/elevation/elevation_work.h"

namespace design::elevation {

// What the first stage hands to the second: the generator's own copies.
struct StageData {
    bool ready = false;
    int nosiFlag = 0;       // 0 = ridge tiles drawn
    int roofLevelMany = 0;  // ten or more level roof-face lines
    RoofWork roof;
    PlanCopy plan;
};
StageData& Stage();

// Copies of the loaded design tables (within their bounds), as the first
// stage takes them.
RoofPlanCopy CopyRoof();
PlanCopy CopyPlan(int floors);

// The first stage's work on the loaded design, after the questions: the
// plan and roof plan copied into `data`, roof faces chained and roof lines
// merged (ridge tiles by data.nosiFlag), exterior walls and porch outlines of
// each floor; data.ready when done. False when a step was left.
bool StageFromDesign(StageData& data, int floors, base::Trap& trap);
// The wall stretches of every ridge of the roof plan copied from the loaded
// design (RidgeWallStretchList), judged against the loaded plan.
RidgeWallStretchList LoadedRidgeWallStretches(const RoofPlanCopy& roof);

void RituNew();
void RituSaku();

// The hidden-line policy of a face as the faces are built: kinds above 108
// drawn as 102, the marks of a ridge end or a hip end after it, and each
// line that stayed visible handed to `shown`.
hl::Policy FacePassPolicy(const std::function<void(const hl::Line&)>& shown = {});
// One face's scene up to its hidden-line pass: the stage's lines and
// polygons turned to the face, their planes, the wall scan and the planes
// of the polygons it added. False when the trap was left.
bool FaceSceneBeforePass(const StageData& data, int face, hl::Scene& scene, base::Trap* trap,
                         int* outOfRange = nullptr);

// The four faces built from the stage data (no windows, no questions);
// topZ is the highest point that any of the four faces emitted, or -2970
// when none emitted anything higher: the faces are aligned by it.
struct BuiltFaces {
    std::array<FaceOutput, 5> faces;  // 1..4
    int16_t topZ = -2970;
    // Plan elements left out of a face (counted per face) because their
    // face coordinates leave 16 bits.
    int outOfRange = 0;
    // Lines the faces' full element tables could not take (all four faces).
    int tableFull = 0;
};
// One message naming what the faces left out (none when nothing was).
void ReportFacesLeftOut(const BuiltFaces& built);
BuiltFaces BuildFaces(const StageData& data, base::Trap* trap,
                      const std::function<void(int face, double x1, double y1, double x2, double y2)>& preview = {});

// The plan model left empty after a generator's run: the plan tables and
// counters of every floor and the roof plan's counters say empty, so the
// design is read again from its files before it is shown or edited.
void EmptyPlanModel();

// Hands the generators to the face editor. Called once at start.
void RegisterElevation();

}  // namespace design::elevation
