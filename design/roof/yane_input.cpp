/*
 * Turns finished clicks of the roof tools into changes of the roof plan. YaneInput reads the
 * palette, converts the picked points to tenths of a canvas unit, puts them in order and acts on
 * the tool number. The outline tools 3 to 5 need two calls, with PickState carrying the corners
 * and the style going from 6 to 7 in between. BuildFace works on a scratch copy and commits it
 * only when the face was built. Flags raised along the way decide which follow-up hook runs at the
 * end, and each stage runs inside an error trap.
 */
#include "design/roof/yane_input.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/roof/form_yane.h"
#include "design/roof/roof_geometry.h"
#include "design/roof/roof_state.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/sk_primitives.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <utility>

namespace design {

// Gives null while there is no drawing window. Callers must allow for that: the tables still
// change, only the drawing is left out.
platform::Canvas* RoofCanvas() {
    FormSakuz* form = SakuzWindow();
    return form ? &form->canvas() : nullptr;
}

void RoofCapacityMessage() {
    platform::Beep();
    platform::MsgBox(QStringLiteral("データの最大容量に達しましたので、一度保存して終って下さい｡"),
                     platform::MsgButtons::OK, platform::MsgIcon::None, 1, QStringLiteral("屋根伏図入力"));
}

namespace {

// Error 9 passes in silence; every other error goes to the program's reporter.
base::Reporter RoofReporter() {
    return [](int error) {
        if (error == base::err::Subscript) return base::TrapAnswer::Ignore;
        // The program's reporter is looked up when an error occurs, not when the trap is made.
        // With none set the answer is Leave.
        const base::Reporter& r = base::CurrentReporter();
        return r ? r(error) : base::TrapAnswer::Leave;
    };
}

// Plan coordinates are whole tenths of a canvas unit, so 12.3 becomes 123.
RoofPoint Tenths(float x, float y) { return {base::CInt(x * 10.0), base::CInt(y * 10.0)}; }

// The outline of the polyline pick, drawn solid in colour 4.
void DrawOutline(platform::Canvas* cv) {
    if (!cv) return;
    cv->SetDrawMode(platform::draw_mode::CopyPen);
    // Points are one-based and at most 20 are used. The loop joins k to k + 1, so five points give
    // four segments and a single point gives none.
    const int n = std::min<int>(PickState.pickStep, 20);
    for (int k = 1; k < n; ++k)
        cv->Line(PickState.x[k], PickState.y[k], PickState.x[k + 1], PickState.y[k + 1], platform::QBColor(4));
}

// One face from the outline in PickState, built on a copy of the roof tables
// and committed whole. False when the pick must end at once.
bool BuildFace(const RoofPickValues& v, float level, int mode) {
    RoofFaceInput in;
    const int n = std::min<int>(PickState.pickStep, 20);
    for (int i = 1; i <= n; ++i) {
        in.xs.push_back(PickState.x[i]);
        in.ys.push_back(PickState.y[i]);
    }
    // The cursor is the reference pick for tools 3 to 5. For tool 6 it is simply where the outline
    // ended.
    in.refX = CursorPos.x;
    in.refY = CursorPos.y;
    in.level = level;
    in.mode = mode;
    in.pitch = v.pitch;
    in.eavesWidthMm = v.eavesWidthMm;
    in.eavesHeightMm = v.eavesHeightMm;
    in.tileDirection = v.tileDirection;
    in.floor = CurrentFloor;
    // Every outcome except Built returns before the commit, so a refused face leaves the real
    // tables as they were.
    RoofScratch scratch = TakeRoofScratch();
    const RoofBuildResult res = YaneMenSaku(scratch, in);
    switch (res.outcome) {
        case RoofBuildOutcome::Full: RoofCapacityMessage(); return false;
        // The step and style are left alone, so the outline stays and the user can pick another
        // reference edge. False makes YaneInput skip the follow-up passes.
        case RoofBuildOutcome::NoReference: return false;
        case RoofBuildOutcome::TooFew:
        case RoofBuildOutcome::NotClosed:
            // Nothing stored: the next click starts a new outline.
            PickState.pickStep = 0;
            if (PickState.pickStyle == 7) PickState.pickStyle = 6;
            return true;
        case RoofBuildOutcome::Built: break;
    }
    CommitRoofScratch(scratch);
    // The From and To indexes form a half-open range, so equal values mean that no line was added.
    // The flag then stays 0 and no tidying pass follows.
    if (res.linesTo > res.linesFrom) {
        LinesAddedFlag = 1;
        if (PickState.pickStyle == 7) PickState.pickStyle = 6;
    }
    if (platform::Canvas* cv = RoofCanvas()) {
        for (int i = res.linesFrom; i < res.linesTo; ++i) YaneLineDsp(*cv, i);
        cv->SetDrawMode(platform::draw_mode::CopyPen);
        // The tiles are read back from the committed table, so this must come after the commit.
        // Columns 1, 2 and 4, 5 are the two ends in tenths, hence the division by 10.
        auto& t = RoofPlanData.faces;
        for (int i = res.tilesFrom; i < res.tilesTo; ++i)
            cv->Line(t(1, 1, i) / 10.0, t(1, 2, i) / 10.0, t(1, 4, i) / 10.0, t(1, 5, i) / 10.0, platform::QBColor(0));
    }
    PickState.pickStep = 0;
    return true;
}

}  // namespace

// One shared set of hooks, created on the first call. Entries may be empty, and YaneInput checks
// each before calling it.
RoofToolHooks& RoofHooks() {
    static RoofToolHooks hooks;
    return hooks;
}

RoofPaletteValues ReadRoofPalette() {
    RoofPaletteValues v;
    if (FormYane* p = YanePalette()) {
        v.eavesHeight = p->Text1[0]->text();
        v.eavesWidth = p->Text1[1]->text();
        v.pitch = p->Text1[2]->text();
        v.ridgeHeight = p->Text1[3]->text();
        // Qt reports -1 when nothing is selected in a combo box; the limit turns that into the
        // first choice.
        v.tileDirection = std::max(0, p->Combo1->currentIndex());
        v.oneStepKind = std::max(0, p->Combo3->currentIndex());
        return v;
    }
    // Without a palette the defaults come from the settings. Floor 1 reads index 2, since index 1
    // holds the base height that RoofValues adds later.
    const int eaves = ProjectSettings.InBounds(CurrentFloor + 1) ? ProjectSettings(CurrentFloor + 1) : 0;
    v.eavesHeight = v.ridgeHeight = QString::number(eaves);
    v.eavesWidth = QString::number(base::CInt(ModuleSize / 2.0));
    v.pitch = QStringLiteral("4.0");
    return v;
}

RoofPickValues RoofValues(const RoofPaletteValues& p, int tool) {
    RoofPickValues v;
    const double base = ProjectSettings(1);
    v.eavesHeightMm = base::CInt(base::Val(p.eavesHeight) + base);
    v.eavesHeightCode = RoofHeightCode(v.eavesHeightMm, ModuleSize);
    v.pitch = static_cast<float>(base::Val(p.pitch) / 10.0);
    // For tools 4 and 5 the picked line is used with a nominal width of 1 mm whatever the palette
    // says. The offset below is worked out from this value, not from the field.
    v.eavesWidthMm = (tool == 4 || tool == 5) ? 1 : base::CInt(base::Val(p.eavesWidth));
    v.eavesOffset = EavesOffset(v.eavesWidthMm, ModuleSize);
    v.ridgeHeightMm = base::CInt(base::Val(p.ridgeHeight) + base);
    v.tileDirection = p.tileDirection;
    v.oneStepKind = p.oneStepKind;
    return v;
}

QString YanePrompt(int tool, int style, int step) {
    QString text;
    switch (tool) {
        case 0: text = QStringLiteral("軒の対角の") + (step == 0 ? QStringLiteral("始点") : QStringLiteral("終点")); break;
        case 1:
        case 2: text = QStringLiteral("線の") + (step == 0 ? QStringLiteral("始点") : QStringLiteral("終点")); break;
        case 7: text = QStringLiteral("設定内容を表示する線"); break;
        case 8: text = QStringLiteral("削除する屋根面の線"); break;
        default:
            // Style is tested before step, because in style 7 the step still holds the outline's
            // point count. Otherwise the step counts the points so far, and step 3 asks for point
            // 4.
            if (style == 7)
                text = tool == 4 ? QStringLiteral("棟の線") : QStringLiteral("軒先の線");
            else if (step == 0)
                text = QStringLiteral("屋根の線の始点");
            else if (step == 1)
                text = QStringLiteral("屋根の線の２点目");
            else
                text = QStringLiteral("屋根の線の") + base::Str(step + 1) + QStringLiteral("点目");
            break;
    }
    return QStringLiteral("◎") + text + QStringLiteral("を指示して下さい｡");
}

void YaneMsg() {
    if (MDIHForm* main = MainForm())
        main->SetPrompt(YanePrompt(PickState.subCommand, PickState.pickStyle, PickState.pickStep));
}

// Handles one completed pick. An error that ends the first step stops the pick before any tool
// runs, and the follow-up passes run only after the tool's own step has gone through.
void YaneInput() {
    base::Trap trap(RoofReporter());
    const int tool = PickState.subCommand;
    const int style = PickState.pickStyle;
    RoofPickValues v;
    RoofPoint p1, p2;
    bool ended = false;
    // The per-pick values, the picked points in PlanCoord, ordered.
    if (!trap.step([&] {
            v = RoofValues(ReadRoofPalette(), tool);
            // Both flags are cleared before the tool runs, so that a pass is triggered only by
            // this pick. FaceDeletedFlag is not reset after its pass, so it relies on this line.
            FaceDeletedFlag = 0;
            LinesAddedFlag = 0;
            if (style == 0) {
                p1 = Tenths(CursorPos.x, CursorPos.y);
            } else if (style == 1 || style == 2) {
                p1 = Tenths(PickState.x[1], PickState.y[1]);
                p2 = Tenths(CursorPos.x, CursorPos.y);
            }
            if (style == 1) {
                // A level line is ordered left to right and an upright one top to bottom. An
                // oblique line swaps whole points to keep its slope: (960, 0) to (0, 480) becomes
                // (0, 480) to (960, 0).
                if (p1.y == p2.y && p1.x > p2.x) std::swap(p1.x, p2.x);
                else if (p1.x == p2.x && p1.y > p2.y) std::swap(p1.y, p2.y);
                else if (p1.x != p2.x && p1.y != p2.y && p1.x > p2.x) std::swap(p1, p2);
            } else if (style == 2) {
                // A box only needs its extremes, so each axis is sorted alone: (3000, 2000) and
                // (1000, 1000) become (1000, 1000) and (3000, 2000).
                if (p1.x > p2.x) std::swap(p1.x, p2.x);
                if (p1.y > p2.y) std::swap(p1.y, p2.y);
            }
        }))
        return;
    platform::Canvas* cv = RoofCanvas();
    const RoofToolHooks& hooks = RoofHooks();
    trap.step([&] {
        switch (tool) {
            case 0: EavesRange(p1, p2, v.eavesOffset, cv); break;
            case 1: EavesLines(p1, p2, v.eavesOffset, cv); break;
            case 2: SketchLine(p1, p2, cv); break;
            case 3:
            case 4:
            case 5:
                if (style == 6) {
                    DrawOutline(cv);
                    // The step is kept, as the next call, made for the reference pick, reads the
                    // corners from PickState again.
                    PickState.pickStyle = 7;
                } else if (style == 7) {
                    float level;
                    // A greater height gives a smaller number. With a module of 1820, a ridge at
                    // 5500 mm gives (615 - 290.1) * 10, about 3249. The eaves case instead starts
                    // from the height code and adds the fall over the eaves width: 4304 for 3500
                    // mm plus about 142 for 600 mm at pitch 0.45.
                    if (tool == 4)
                        level = static_cast<float>((615.0 - static_cast<double>(v.ridgeHeightMm) / ModuleSize * 96.0) * 10.0);
                    else
                        level = static_cast<float>(v.eavesHeightCode +
                                                   96.0 / ModuleSize * v.eavesWidthMm * 10.0 * v.pitch);
                    ended = !BuildFace(v, level, tool == 4 ? 1 : 0);
                }
                break;
            case 6:
                if (style == 6) {
                    ended = !BuildFace(v, static_cast<float>(v.eavesHeightCode), 2);
                    // Tool 6 drops its outline whatever the outcome, even when BuildFace returned
                    // false and left the step as it was.
                    PickState.pickStep = 0;
                }
                break;
            case 7:
                if (hooks.naiyoDsp) hooks.naiyoDsp(p1);
                break;
            case 8:
                if (hooks.yaneDel) hooks.yaneDel(p1);
                break;
            case 9:
                if (hooks.oneStep) hooks.oneStep(p1, p2, v);
                break;
            default: break;
        }
    });
    // A pick that ended early or left the trap gets no passes, even if a flag was raised.
    if (ended || trap.left()) return;
    if (LinesAddedFlag == 1) {
        if (!trap.step([&] {
                if (hooks.yaneSeiri) hooks.yaneSeiri();
                // The flag is cleared only after the hook has returned, and inside the same step.
                // If that step fails, the pick ends here and the pass for deleted faces is skipped
                // as well.
                LinesAddedFlag = 0;
            }))
            return;
    }
    if (FaceDeletedFlag == 1) trap.step([&] {
        if (hooks.yaneTsume) hooks.yaneTsume();
    });
}

}  // namespace design
