/*
 * Fills the design tables from the open project's drawing files and turns DrawingKind from a
 * request into an answer for the caller. The loader trims and checks the project code, has
 * interrupted saves finished, then reads what the incoming kind selects; where a stored drawing is
 * found, the user chooses between it and a new one. Plan reads share one helper, which lays the
 * annotations a view left in memory over the table just read while folder and project code still
 * match.
 */
#include "design/project/zumen_load.h"

#include "base/paths.h"
#include "base/project_code.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/plan_file.h"
#include "design/roof/roof_edit.h"
#include "design/state.h"
#include "platform/msgbox.h"

#include <QtCore/QFileInfo>

namespace design {

QString ProjectFilePath(const QString& extension) { return base::JoinPath(FolderList(1), ProjectCode + extension); }

namespace {

// The question before a stored drawing is replaced: true = make it anew.
bool AskNew(const char* title) {
    platform::Beep();
    return platform::MsgBox(QStringLiteral("新規作成しますか？"), platform::MsgButtons::YesNo, platform::MsgIcon::None, 2,
                            QString::fromUtf8(title)) == platform::MsgResult::Yes;
}

// The project code and data folder must be usable before any path is built.
void CheckProject() {
    if (!base::IsValidProjectCode(ProjectCode)) base::Raise(base::err::BadFileName, ProjectCode);
    const QString folder = base::NormalizeSeparators(FolderList(1));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) base::Raise(base::err::PathNotFound, FolderList(1));
}

}  // namespace

namespace {

struct HeldAnnotations {
    QString folder, project;
    base::Table<int16_t, 3> symbols;
    base::Table<int16_t, 2> symbolNext;
    bool held = false;
};
HeldAnnotations& Held() {
    static HeldAnnotations h;
    return h;
}

// After a plan read: the annotation table a view left for this project.
void TakeHeldAnnotations() {
    HeldAnnotations& h = Held();
    if (!h.held) return;
    // The folder is compared in normalized form, as it was stored, so a different separator style
    // alone does not lose the annotations.
    if (h.folder != base::NormalizeSeparators(FolderList(1)) || h.project != ProjectCode) {
        DropHeldAnnotations();
        return;
    }
    // The held copy stays in place after this, so a second read of the same plan gets it again.
    SymbolElementTable = h.symbols;
    SymbolElementNext = h.symbolNext;
}

void ReadPlan(const QString& path) {
    // The plan must be read first: the held tables replace what it put into the annotation table.
    PlanRead(path);
    TakeHeldAnnotations();
}

}  // namespace

void HoldViewAnnotations() {
    HeldAnnotations& h = Held();
    h.folder = base::NormalizeSeparators(FolderList(1));
    h.project = ProjectCode;
    h.symbols = SymbolElementTable;
    h.symbolNext = SymbolElementNext;
    h.held = true;
}

// Assigning a fresh value clears the flag, the folder and project, and both table copies together.
void DropHeldAnnotations() { Held() = HeldAnnotations{}; }

bool HeldAnnotationsPending() { return Held().held; }

void ZumenLoad() {
    // Trailing spaces would end up inside every file name: "AB  " has last go from 3 to 1 and is
    // cut to 2 characters. A code of spaces only is left as it is for CheckProject to judge.
    int last = static_cast<int>(ProjectCode.size()) - 1;
    while (last >= 0 && ProjectCode[last] == QLatin1Char(' ')) --last;
    if (last >= 0) ProjectCode.truncate(last + 1);

    base::Trap trap;
    // The lastError test also stops the load when the step returned true although its check had
    // failed.
    if (!trap.step([] { CheckProject(); }) || trap.lastError() != 0) return;
    // A save killed while it put its files into place is finished first, so
    // the drawing read is one save's whole.
    base::FinishInterruptedSaves(base::NormalizeSeparators(FolderList(1)));

    const auto path = [](const char* ext) { return ProjectFilePath(QString::fromLatin1(ext)); };
    bool stored = false;
    switch (DrawingKind) {
    case 0:
        if (!trap.step([&] { ReadPlan(path(".M1")); })) return;
        if (!trap.step([&] {
                YaneRead(path(".M2"));
                JudgeStoredRoofKinds();
            }))
            return;
        CgRead(path(".CGK"));
        break;
    case 2:
    case 3:
    case 13: {
        const char* ext = DrawingKind == 2 ? ".M3" : DrawingKind == 3 ? ".M4" : ".M9";
        if (!trap.step([&] {
                ShapeFaceTable(4, 1500);
                stored = MenRead(path(ext));
            }))
            return;
        if (DrawingKind == 13) {
            // A next-free counter below 2 means face 1 holds nothing, so there is no question to
            // ask. Here 3 stands for making anew and 0 for editing, the reverse of the other
            // kinds.
            if (FaceNext(1) < 2) {
                DrawingKind = 3;
            } else if (AskNew("配置図作成")) {
                DrawingKind = 3;
                for (int f = 1; f <= 4; ++f) FaceNext(f) = 1;
            } else {
                DrawingKind = 0;
            }
            break;
        }
        // Noted before the next statement overwrites DrawingKind.
        const bool isInterior = DrawingKind == 3;
        // Nothing stored or a Yes gives 0; a No gives 9 for kind 3 and 3 for kind 2.
        DrawingKind = !stored ? 0 : AskNew(isInterior ? "展開図作成" : "立面図作成") ? 0 : (isInterior ? 9 : 3);
        if (isInterior && DrawingKind == 0) {
            if (!trap.step([&] { ReadPlan(path(".M1")); })) return;
            if (!trap.step([] { MenClear(); })) return;
        }
        break;
    }
    case 6:
    case 8:
    case 9: {
        const int kind = DrawingKind;
        const char* ext = kind == 6 ? ".M5" : kind == 8 ? ".M6" : ".M7";
        const char* title = kind == 6 ? "外観パース作成" : kind == 8 ? "鳥瞰図作成" : "内観パース作成";
        if (!trap.step([&] { stored = LineRead(path(ext)); })) return;
        bool readPlan = !stored;
        if (stored) {
            const bool anew = AskNew(title);
            DrawingKind = anew ? 0 : static_cast<int16_t>(kind == 6 ? 4 : kind == 8 ? 5 : 6);
            // With a stored drawing, kind 8 answered Yes gives 0 and reads the plan, answered No
            // gives 5 and does not. Kind 6 answered Yes gives 0 without a plan read; it reads the
            // plan only when nothing was stored.
            readPlan = anew && kind != 6;
        } else {
            DrawingKind = 0;
        }
        if (readPlan) {
            if (!trap.step([&] { ReadPlan(path(".M1")); })) return;
            if (!trap.step([] { MenClear(); })) return;
        }
        break;
    }
    case 16:
    case 17: {
        const bool detail = DrawingKind == 16;
        if (!trap.step([&] {
                if (detail) ShapeFaceTable(5, 5000);
                else ShapeFaceTable(1, 15000);
                ShapeFaceNext(5);
                stored = MenRead(path(detail ? ".HS" : ".RS"), detail);
            }))
            return;
        DrawingKind = !stored ? 0 : AskNew(detail ? "平面詳細図作成" : "矩計詳細図作成") ? 0 : 3;
        break;
    }
    default:
        break;
    }
}

}  // namespace design
