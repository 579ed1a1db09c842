// The two stages of the elevation generator. See ritu.h.
#include "design/elevation/ritu.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/ritu_click.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"

#include <QtCore/QStringList>
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/plan_draw/bay_groups.h"
#include "shared/roof_kinds/roof_corner_lines.h"
#include "shared/roof_kinds/roof_kinds.h"

#include <QtWidgets/QMdiSubWindow>

namespace design::elevation {

// Generates the four elevation drawings from the loaded design in two stages that share the one
// StageData held here. RituNew reloads the design, asks about ridge tiles and has StageFromDesign
// copy plan and roof into that data, setting ready last. RituSaku runs only on ready data:
// BuildFaces takes each face through FaceSceneBeforePass, the hidden-line pass and EmitFace, and
// the result goes into FaceDrawingTable, levelled across the faces. It then empties the plan model
// and the stage data, so another run has to begin with RituNew. Heights grow downwards: a smaller
// z is a higher point.
StageData& Stage() {
    static StageData data;
    return data;
}

namespace {

FormRnew* PreviewWindow() { return qobject_cast<FormRnew*>(FindWindow(QStringLiteral("FormRnew"))); }

void ClosePreview() {
    // Set ahead of the unload, so that whatever runs while the window closes already finds the
    // closing confirmed.
    CloseConfirmed = 1;
    if (FindWindow(QStringLiteral("FormRnew"))) UnloadWindow(QStringLiteral("FormRnew"));
}

}  // namespace

// The counters hold the next free number, so next - 1 rows are in use, clamped to the table's
// upper bound: a counter of 41 over a table of 30 rows copies 30. An unshaped table gives none.
// Row 0 stays blank, so the copy keeps the design's numbers from 1.
RoofPlanCopy CopyRoof() {
    RoofPlanCopy r;
    r.lineNext = RoofPlanNext(1, 1, 1);
    r.faceNext = RoofPlanNext(1, 1, 2);
    r.faceNumberNext = RoofPlanNext(1, 1, 3);
    const int lineHi = RoofPlanData.lines.size() ? RoofPlanData.lines.bounds()[2].hi : 0;
    const int faceHi = RoofPlanData.faces.size() ? RoofPlanData.faces.bounds()[2].hi : 0;
    const int nl = std::clamp(r.lineNext - 1, 0, lineHi);
    const int nf = std::clamp(r.faceNext - 1, 0, faceHi);
    r.lines.assign(nl + 1, {});
    for (int n = 1; n <= nl; ++n)
        for (int f = 1; f <= 10; ++f) r.lines[n][f] = RoofPlanData.lines(1, f, n);
    r.faces.assign(nf + 1, {});
    for (int n = 1; n <= nf; ++n)
        for (int f = 1; f <= 9; ++f) r.faces[n][f] = RoofPlanData.faces(1, f, n);
    // Set to match the rows copied, so that a loop up to lineNext or faceNext stays inside the
    // vectors even where the design's counter was clamped.
    r.lineNext = nl + 1;
    r.faceNext = nf + 1;
    // The corners two lean-tos turn on a hip at the storey above, as the 3D
    // model and the roof data build them.
    std::vector<shared::RoofLineFields> records(static_cast<size_t>(nl));
    for (int n = 1; n <= nl; ++n)
        for (int f = 1; f <= 9; ++f) records[size_t(n - 1)][size_t(f - 1)] = r.lines[n][f];
    std::vector<shared::TurnedRoofCorner> turned;
    if (shared::TurnRoofLineCorners(records, size_t(std::max(0, lineHi - nl)), &turned)) {
        r.lines.resize(records.size() + 1);
        for (size_t n = 1; n <= records.size(); ++n)
            for (int f = 1; f <= 9; ++f) r.lines[n][f] = records[n - 1][size_t(f - 1)];
        r.lineNext = int(records.size()) + 1;
    }
    // And the faces' tile lines with them: none left standing over the
    // lower slope at such a corner, the lower slope's run on to the hip.
    if (!turned.empty()) {
        std::vector<shared::RoofLineFields> tiles(static_cast<size_t>(nf));
        for (int n = 1; n <= nf; ++n)
            for (int f = 1; f <= 9; ++f) tiles[size_t(n - 1)][size_t(f - 1)] = r.faces[n][f];
        if (shared::TurnRoofTileCorners(tiles, turned, size_t(std::max(0, faceHi - nf)))) {
            r.faces.resize(tiles.size() + 1);
            for (size_t n = 1; n <= tiles.size(); ++n)
                for (int f = 1; f <= 9; ++f) r.faces[n][f] = tiles[n - 1][size_t(f - 1)];
            r.faceNext = int(tiles.size()) + 1;
        }
    }
    return r;
}

// Entry r of the result belongs to roof line r; entry 0 and lines that are not judged stay empty.
// Use the result with the same roof copy it was made from.
RidgeWallStretchList LoadedRidgeWallStretches(const RoofPlanCopy& roof) {
    RidgeWallStretchList out(roof.lines.size());
    const int last = int(roof.lines.size()) - 1;
    const std::vector<shared::RoofLineFields> records =
        shared::RoofLinesOf(last, [&roof](int f, int r) { return roof.lines[size_t(r)][size_t(f)]; });
    // Ridges, and verges (a verge's stretch along the wall of the storey
    // above gets no board).
    const auto judged = [](const shared::RoofLineFields& l) {
        // Code 13 passes by its last digit 3, and 102 and 107 by their last two digits, while 12
        // and 17 fail: the tens digit matters for 2 and 7 but not for 3. Zero and negative codes
        // are no candidates.
        return l[6] > 0 && (l[6] % 10 == 3 || l[6] % 100 == 2 || l[6] % 100 == 7);
    };
    bool any = false;
    for (const shared::RoofLineFields& l : records) any = any || judged(l);
    if (!any) return out;
    const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
        ModuleSize, [](int k) { return int(ProjectSettings(k)); }, PlanElementTable,
        [](int f) { return PlanElementNext.InBounds(1, f) ? int(PlanElementNext(1, f)) : 1; }, RoomTable,
        [](int f) { return RoomNext.InBounds(f) ? int(RoomNext(f)) : 1; });
    for (int r = 1; r <= last; ++r)
        if (judged(records[size_t(r - 1)]))
            out[size_t(r)] = shared::RoofLineWallStretches(records, r, plan);
    return out;
}

// Floors up to MaxFloors are copied whatever `floors` says; that number is only stored. The eaves
// of floor 1 come from setting 2 and those of floor 5 from setting 6.
PlanCopy CopyPlan(int floors) {
    PlanCopy p;
    p.floors = floors;
    p.module = ModuleSize;
    p.foundation = ProjectSettings(1);
    for (int f = 1; f <= 5; ++f) p.eaves[f] = ProjectSettings(f + 1);
    const int elemHi = PlanElementTable.size() ? PlanElementTable.bounds()[2].hi : 0;
    const int roomHi = RoomTable.size() ? RoomTable.bounds()[2].hi : 0;
    for (int f = 1; f <= MaxFloors; ++f) {
        const int ne = std::clamp(int(PlanElementNext(1, f)) - 1, 0, elemHi);
        p.elements[f].assign(ne + 1, {});
        for (int e = 1; e <= ne; ++e)
            for (int k = 1; k <= 9; ++k) p.elements[f][e][k] = PlanElementTable(k, f, e);
        // A bay sash standing alone, with nothing of a bay window joined to it,
        // is an opening of its kind.
        const std::vector<bool> lone =
            shared::IsolatedBayFittings(ne, [&](int k, int e) { return int(p.elements[f][e][k]); });
        // The remainder drops the hundreds, so 203 becomes 3. This waits until the whole floor is
        // copied, because standing alone depends on the other elements.
        for (int e = 1; e <= ne; ++e)
            if (lone[size_t(e)]) p.elements[f][e][5] = int16_t(p.elements[f][e][5] % 100);
        const int nr = std::clamp(int(RoomNext(f)) - 1, 0, roomHi);
        p.rooms[f].assign(nr + 1, {});
        for (int r = 1; r <= nr; ++r)
            for (int k = 1; k <= 8; ++k) p.rooms[f][r][k] = RoomTable(k, f, r);
    }
    return p;
}

// The first stage's work on the loaded design: the plan and roof plan
// copied, the roof faces chained and their lines merged (with data.nosiFlag),
// the exterior walls and porch outlines of each floor. False when a step was
// left.
bool StageFromDesign(StageData& data, int floors, base::Trap& trap) {
    RoofPlanCopy roof;
    if (!trap.step([&] {
            roof = CopyRoof();
            data.plan = CopyPlan(floors);
        }))
        return false;
    int level = 1;
    for (int n = 1; n < roof.faceNext; ++n) {
        // Equal heights in fields 3 and 6 make a line level. Since level starts at 1, the tenth
        // such line brings it to 11 and sets the flag.
        if (roof.faces[n][7] != 0 && roof.faces[n][3] == roof.faces[n][6]) ++level;
        if (level > 10) {
            data.roofLevelMany = 1;
            break;
        }
    }
    data.roof.roofFaceMark = roof.faceNumberNext - 1;
    std::vector<int16_t> lineFace, lineKind;
    RidgeWallStretchList ridgeWalls;
    if (!trap.step([&] { ridgeWalls = LoadedRidgeWallStretches(roof); })) return false;
    if (!trap.step([&] { RoofFaceChain(roof, data.roof, lineFace, lineKind); })) return false;
    data.roof.roofFaceNext = roof.faceNumberNext;
    if (!trap.step([&] {
            RoofLineMerge(roof, data.roof, lineFace, lineKind, data.nosiFlag, data.roofLevelMany, data.plan.module,
                          false, &ridgeWalls, &data.plan);
        }))
        return false;
    for (int f = 1; f <= std::min(floors, 5); ++f)
        if (!trap.step([&] { ExteriorFilter(data.plan, f); })) return false;
    for (int f = 1; f <= std::min(floors, 5); ++f)
        if (!trap.step([&] { PorchOutlines(data.plan, f); })) return false;
    data.ready = true;
    return true;
}

void RituNew() {
    StageData& data = Stage();
    // Emptied first, so that the early returns below leave ready false and RituSaku does nothing.
    data = StageData{};
    base::Trap trap;
    if (!trap.step([] {
            QWidget* w = LoadWindow(QStringLiteral("FormRnew"));
            // This return leaves only the step: without a preview window the generator still goes
            // on to load the design.
            if (!w) return;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->showMaximized();
            else w->show();
        }))
        return;
    if (!trap.step([] {
            DrawingKind = 0;
            ZumenLoad();
        }))
        return;
    int floors = 3;
    if (!trap.step([&] {
            ModuleSize = ProjectSettings(10);
            floors = ProjectSettings(9) == 0 ? 3 : ProjectSettings(9);
        }))
        return;
    // The counter is the next free number, so a value below 5 means fewer than four roof lines; 4
    // stands for three.
    if (RoofPlanNext(1, 1, 1) < 5) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("必要な図面がまだ入っていませんので終ります。"), platform::MsgButtons::OK,
                         platform::MsgIcon::None, 1, QStringLiteral("立面図新規作成"));
        DrawingKind = 0;
        ClosePreview();
        BackToIdle();
        return;
    }
    platform::Beep();
    // Yes is stored as 0: the roof details draw the tiles only while the flag is 0.
    data.nosiFlag = platform::MsgBox(QStringLiteral("屋根の棟にのし瓦をのせますか？"), platform::MsgButtons::YesNo,
                                     platform::MsgIcon::None, 1,
                                     QStringLiteral("立面図新規作成の屋根確認")) == platform::MsgResult::Yes
                        ? 0
                        : 1;
    if (!StageFromDesign(data, floors, trap)) return;
    DrawingKind = 1;
}

// `shown` is copied into the policy, but what it refers to must outlive the pass. It may be empty:
// then only the marks are made.
hl::Policy FacePassPolicy(const std::function<void(const hl::Line&)>& shown) {
    hl::Policy pol = ElevationPolicy();
    pol.beforeLine = [](hl::Scene& s, int i) {
        if (s.lines[i].kind > 108) s.lines[i].kind = 102;
    };
    pol.afterLine = [shown](hl::Scene& s, int i) {
        if (s.lines[i].kind == 2 || s.lines[i].kind == 3) LineMarks(s, i);
        if (shown) shown(s.lines[i]);
    };
    return pol;
}

bool FaceSceneBeforePass(const StageData& data, int face, hl::Scene& scene, base::Trap* trap, int* outOfRange) {
    FaceContext ctx;
    ctx.face = face;
    ctx.stagePolyEnd = std::max(data.roof.polyNext, 1);
    ctx.markPolyMax = data.roof.roofFaceMark;
    ctx.markLineStart = data.roof.markedLineStart;
    ctx.roofPolyTo = data.roof.roofFaceNext - 1;
    // With a trap, a step that returns false still lets the work go on unless the trap was left.
    // Without one the body runs bare and an exception reaches the caller.
    auto step = [&](const std::function<void()>& body) { return trap ? trap->step(body) || !trap->left() : (body(), true); };
    int roofOut = 0;
    if (!step([&] { ctx.lineDrop = LoadFace(face, data.roof, scene, &roofOut); })) return false;
    if (outOfRange) *outOfRange += roofOut;
    ctx.lineLoaded = scene.lineNext;
    if (!step([&] { FacePlanePass(scene, ctx, 1); })) return false;
    const int out = FaceWallScan(scene, ctx, data.plan, trap);
    if (outOfRange) *outOfRange += out;
    if (trap && trap->left()) return false;
    // The wall scan has added polygons after the stage's own, and these need planes too. With
    // polyNext 41 the stage owns 1 to 40 and this pass starts at 40; the max keeps the start at 1
    // for an empty stage.
    return step([&] { FacePlanePass(scene, ctx, std::max(ctx.stagePolyEnd - 1, 1)); });
}

// On a stop the result comes back unfinished, so a caller that passes a trap must ask trap->left()
// before using the faces.
BuiltFaces BuildFaces(const StageData& data, base::Trap* trap,
                      const std::function<void(int, double, double, double, double)>& preview) {
    BuiltFaces built;
    // Declared outside the loop, so it is not reset between faces and the order 1 to 4 is part of
    // the result.
    int16_t kind100Z = 0;
    for (int face = 1; face <= 4; ++face) {
        const hl::Policy pol = FacePassPolicy([&](const hl::Line& L) {
            if (preview) preview(face, L.h1 / 10.0, L.z1 / 10.0, L.h2 / 10.0, L.z2 / 10.0);
        });
        hl::Scene scene(pol);
        if (!FaceSceneBeforePass(data, face, scene, trap, &built.outOfRange)) return built;
        if (!hl::HiddenLinePass(scene, trap)) return built;
        // A smaller z is higher, so the minimum is kept: -3100 on one face and -2980 on another
        // give topZ -3100.
        int16_t top = -2970;
        std::vector<std::array<int16_t, 4>> band;
        auto step = [&](const std::function<void()>& body) { return trap ? trap->step(body) || !trap->left() : (body(), true); };
        if (!step([&] { EmitFace(scene, built.faces[face], top, kind100Z, &band); })) return built;
        built.outOfRange += built.faces[face].outOfRange;
        built.tableFull += built.faces[face].tableFull;
        if (preview)
            for (const auto& b : band) preview(face, b[0] / 10.0, b[1] / 10.0, b[2] / 10.0, b[3] / 10.0);
        built.topZ = std::min(built.topZ, top);
    }
    return built;
}

void ReportFacesLeftOut(const BuiltFaces& built) {
    QStringList parts;
    if (built.outOfRange > 0)
        parts << QStringLiteral("立面の座標が扱える範囲を超えるため、描けない部材があります（各面の合計 %1 個）。\n"
                                "平面図を原点の近くへ移して作成し直してください。")
                     .arg(built.outOfRange);
    // QString::arg fills the lowest marker still open, so kFaceElements has to come before the
    // count of lines.
    if (built.tableFull > 0)
        parts << QStringLiteral("立面図の線が最大数（各面 %1 本）を超えたため、線 %2 本を描けませんでした。")
                     .arg(kFaceElements)
                     .arg(built.tableFull);
    if (parts.isEmpty()) return;
    platform::MsgBox(parts.join(QLatin1Char('\n')), platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                     QStringLiteral("立面図作成"));
}

void RituSaku() {
    StageData& data = Stage();
    if (!data.ready) return;
    base::Trap trap;
    FormRnew* form = PreviewWindow();
    auto preview = [form](int face, double x1, double y1, double x2, double y2) {
        if (!form) return;
        form->Picture1[face - 1]->canvas().Line(x1, y1, x2, y2, 0);
        form->Picture1[face - 1]->update();
    };
    ModuleSize = data.plan.module;
    ShapeFaceTable(4, kFaceElements);
    ShapeFaceNext(4);
    BuiltFaces built = BuildFaces(data, &trap, preview);
    // The stage data is still whole and ready here, so the second stage can be started again.
    if (trap.left()) return;
    // The faces, moved down together when the highest point of any face lies
    // above -2970: that point then lies at -2490. Worked out wide: an element
    // moved past 16 bits is left out (kind 0) and counted with the rest.
    const int shift = built.topZ < -2970 ? -2490 - int(built.topZ) : 0;
    for (int face = 1; face <= 4; ++face) {
        const FaceOutput& out = built.faces[face];
        for (int i = 1; i < out.next; ++i) {
            const auto& E = out.elements[i];
            // Fields 0 to 4 become columns 1 to 5, so E[1] and E[3] are the two heights and E[4]
            // is the kind.
            for (int k = 0; k < 5; ++k) FaceDrawingTable(face, k + 1, i) = E[k];
            if (E[4] >= 1 && shift != 0) {
                const int y1 = int(E[1]) + shift, y2 = int(E[3]) + shift;
                if (y1 < -32768 || y1 > 32767 || y2 < -32768 || y2 > 32767) {
                    // The element keeps its row, so the numbers after it and FaceNext still fit.
                    FaceDrawingTable(face, 5, i) = 0;
                    ++built.outOfRange;
                    continue;
                }
                FaceDrawingTable(face, 2, i) = static_cast<int16_t>(y1);
                FaceDrawingTable(face, 4, i) = static_cast<int16_t>(y2);
            }
        }
        FaceNext(face) = static_cast<int16_t>(out.next);
    }
    ReportFacesLeftOut(built);
    EmptyPlanModel();
    for (int k = 1; k <= 10; ++k) DrawingParams(1, k) = 0;
    DrawingParams(1, 1) = base::CInt(double(ZoomScale));
    DrawingParams(1, 2) = ModuleSize;
    data = StageData{};
    platform::Beep();
    const bool edit = platform::MsgBox(QStringLiteral("修正作業へ移りますか？"), platform::MsgButtons::YesNo,
                                       platform::MsgIcon::None, 1, QStringLiteral("立面図作成")) == platform::MsgResult::Yes;
    DrawingKind = edit ? 1 : 0;
    ClosePreview();
    if (edit) RituEdit();
    else BackToIdle();
}

void EmptyPlanModel() {
    ShapePlanTables();
    for (int f = 1; f <= MaxFloors; ++f) {
        // Entries count from 1, so a next number of 1 says there are none: CopyPlan would take
        // next - 1 = 0 rows.
        PlanElementNext(1, f) = 1;
        SymbolElementNext(1, f) = 1;
        RoomNext(f) = 1;
    }
    ShapeRoofTables(RoofLineCapacity, RoofFaceCapacity);
    RoofPlanNext(1, 1, 3) = 1;
}

void RegisterElevation() {
    Generators().RituNew = [] { RituNew(); };
    Generators().RituSaku = [] { RituSaku(); };
}

}  // namespace design::elevation
