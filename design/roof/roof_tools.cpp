/*
 * Carries out three roof picks: showing a line's settings, changing the kind of the shown line and
 * building a one-step roof. The shown line is held as a record number plus a copy of its fields,
 * and the kind change goes ahead only while the record still matches that copy. A one-step roof is
 * built face by face on a scratch copy of the tables, which is committed after the last face and
 * then drawn. RegisterRoofTools has to run before the input procedure can reach any of this
 * through its hooks.
 */
#include "design/roof/roof_tools.h"

#include "base/numbers.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/roof/form_yane.h"
#include "design/roof/form_ych.h"
#include "design/roof/roof_edit.h"
#include "design/roof/roof_state.h"
#include "design/roof/yane_input.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/sk_primitives.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <array>

namespace design {

namespace {

// The shown line as it was when shown: ends, heights, face number, floor
// and eaves values. Its kind may change (the kind change, the tidy-up pass)
// without making it another line.
std::array<int, 9> g_shown{};

std::array<int, 9> Snapshot(int r) {
    std::array<int, 9> s{};
    const auto& l = RoofPlanData.lines;
    if (!l.InBounds(1, 9, r)) return s;
    for (int f = 1; f <= 9; ++f) s[f - 1] = l(1, f, r);
    // Field 7 holds 100 * face + kind. Dividing drops the kind, so 706 and 701 both give 7 and a
    // changed kind still compares equal.
    s[6] /= 100;
    return s;
}

void EnableKindChange(bool on) {
    if (FormYane* palette = YanePalette()) palette->Command1->setEnabled(on);
}

}  // namespace

void ClearShownRoofLine() {
    ShownRoofLine = 0;
    ShownRoofLineKind = 0;
    g_shown = {};
    EnableKindChange(false);
}

// The counter names the next free record, so the last usable one is counter - 1. A zero field 7
// marks a deleted line.
bool ShownRoofLineValid() {
    if (ShownRoofLine <= 0 || !RoofPlanNext.InBounds(1, 1, 1) || ShownRoofLine > RoofPlanNext(1, 1, 1) - 1) return false;
    if (!RoofPlanData.lines.InBounds(1, 9, ShownRoofLine) || RoofPlanData.lines(1, 7, ShownRoofLine) == 0) return false;
    return Snapshot(ShownRoofLine) == g_shown;
}

void YaneNaiyoDsp(RoofPoint p) {
    const RoofLineHit hit = FindRoofLine(p, CurrentFloor);
    // A miss returns before the clear, so the line shown earlier stays selected.
    if (hit.table == 0) return;
    ClearShownRoofLine();
    const RoofLineSettings s = RoofLineSettingsOf(hit);
    // Tile lines (table 2) get their settings displayed too, but the button stays disabled for
    // them.
    if (hit.table == 1 && s.kind != 0) {
        ShownRoofLineKind = static_cast<int16_t>(s.kind);
        ShownRoofLine = static_cast<int16_t>(hit.record);
        g_shown = Snapshot(hit.record);
        EnableKindChange(true);
    }
    platform::Beep();
    if (FormYane* palette = YanePalette()) {
        const QString mm = QStringLiteral("######");
        palette->Label3[0]->setText(s.name);
        palette->Label3[1]->setText(base::Format(s.h1, mm));
        palette->Label3[2]->setText(base::Format(s.h2, mm));
        // The slope is shown as rise per 10 of run: 0.4 reads 4.0.
        palette->Label3[3]->setText(base::Format(s.slope * 10, QStringLiteral("#0.0")));
        palette->Label3[4]->setText(base::Format(s.eavesHeight, mm));
        palette->Label3[5]->setText(base::Format(s.eavesWidth, mm));
    }
}

void RoofKindChange() {
    // The shown line is a record number: once records have moved it names
    // another line, so the change is refused and the button disabled.
    if (!ShownRoofLineValid()) {
        ClearShownRoofLine();
        return;
    }
    FormYch dialog(MainForm());
    platform::ShowModal(dialog);
}

void OneStepRoofInput(RoofPoint p1, RoofPoint p2, const RoofPickValues& v, platform::Canvas* cv) {
    const std::vector<OneStepFace> faces = OneStepFaces(p1, p2, v.oneStepKind);
    if (faces.empty()) return;
    // Height codes fall as height rises, so adding lowers the level to the outer eaves edge. With
    // module 1820, width 910 and pitch 0.4 the term is 96 / 1820 * 910 * 10 * 0.4 = 192 codes.
    const float level = static_cast<float>(v.eavesHeightCode + 96.0 / ModuleSize * v.eavesWidthMm * 10.0 * v.pitch);
    RoofScratch scratch = TakeRoofScratch();
    const int linesFrom = scratch.next[1], tilesFrom = scratch.next[2];
    for (const OneStepFace& face : faces) {
        // Drawn before the build, so a hip refused at its third face leaves 4 + 4 + 3 = 11 outline
        // strokes on the canvas.
        if (cv) {
            cv->SetDrawMode(platform::draw_mode::CopyPen);
            for (size_t i = 0; i + 1 < face.xs.size(); ++i)
                shared::SkLine(*cv, 10.0 * face.xs[i], 10.0 * face.ys[i], 10.0 * face.xs[i + 1], 10.0 * face.ys[i + 1], 4);
        }
        RoofFaceInput in;
        in.xs = face.xs;
        in.ys = face.ys;
        in.refX = face.eavesX;
        in.refY = face.eavesY;
        in.level = level;
        in.mode = 0;
        in.pitch = v.pitch;
        in.eavesWidthMm = v.eavesWidthMm;
        in.eavesHeightMm = v.eavesHeightMm;
        in.tileDirection = v.tileDirection;
        in.floor = CurrentFloor;
        const RoofBuildResult res = YaneMenSaku(scratch, in);
        // A refused face refuses the whole roof: nothing of the pick is kept.
        if (res.outcome == RoofBuildOutcome::Full) {
            RoofCapacityMessage();
            PickState.pickStep = 0;
            return;
        }
        if (res.outcome == RoofBuildOutcome::NoReference) {
            platform::Beep();
            PickState.pickStep = 0;
            return;
        }
    }
    const int linesTo = scratch.next[1], tilesTo = scratch.next[2];
    // The commit comes before the drawing because the tile loop below reads the project's tables,
    // not the scratch.
    CommitRoofScratch(scratch);
    // A box too small for any face gets here with no new lines, and the flag stays unset.
    if (linesTo > linesFrom) LinesAddedFlag = 1;
    if (cv) {
        for (int i = linesFrom; i < linesTo; ++i) YaneLineDsp(*cv, i);
        cv->SetDrawMode(platform::draw_mode::CopyPen);
        auto& t = RoofPlanData.faces;
        for (int i = tilesFrom; i < tilesTo; ++i)
            cv->Line(t(1, 1, i) / 10.0, t(1, 2, i) / 10.0, t(1, 4, i) / 10.0, t(1, 5, i) / 10.0, platform::QBColor(0));
    }
    PickState.pickStep = 0;
}

void RegisterRoofTools() {
    RoofToolHooks& h = RoofHooks();
    h.naiyoDsp = [](const RoofPoint& p) { YaneNaiyoDsp(p); };
    h.yaneDel = [](const RoofPoint& p) { YaneDel(p, CurrentFloor, RoofCanvas()); };
    h.oneStep = [](const RoofPoint& a, const RoofPoint& b, const RoofPickValues& v) {
        OneStepRoofInput(a, b, v, RoofCanvas());
    };
    h.yaneSeiri = [] { YaneSeiri(); };
    // Closing the gaps renumbers records, so the shown number can't be kept.
    h.yaneTsume = [] {
        YaneTsume();
        ClearShownRoofLine();
    };
    h.kindChange = [] { RoofKindChange(); };
}

}  // namespace design
