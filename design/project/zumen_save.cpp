#include "design/project/zumen_save.h"

#include "base/paths.h"
#include "base/project_code.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/plan_file.h"
#include "design/project/plan_save.h"
#include "design/project/project_index.h"
#include "design/project/room_order.h"
#include "design/project/zumen_load.h"
#include "design/state.h"

#include <QtCore/QFileInfo>

#include <optional>

namespace design {

int FlagOfSaveKind(int kind) {
    if (kind >= 1 && kind <= 3) return kind;
    if (kind >= 4 && kind <= 8) return kind + 1;
    switch (kind) {
    case 9: return 4;
    case 10: return 20;
    case 11: return 10;
    case 12: return 11;
    default: return 0;
    }
}

namespace {

struct SaveWork {
    DrawingExtents extents{};
    std::array<int16_t, 11> recordEnd{};
};

// The project's floor count in its index entry is the one chosen in the
// basic settings, never one derived from a drawing's content: the choosers
// list it and the basic settings propose it. A drawing's save keeps the
// entry's count. The plan save writes the count it found before raising a
// count below 3 to 3; a 3 there may be such a raise from an earlier save (the
// plan header keeps the raised count), so it is written only into an entry
// the save adds, and an entry that exists keeps its count.
// Where that 3 may be a raise, the project's own count (ProjectFloorCount,
// from its entry or the basic settings) is written when it is known.
IndexUpdateData IndexDataOf(int kind, int floorsBeforeRaise) {
    IndexUpdateData d;
    d.flagPosition = FlagOfSaveKind(kind);
    const int floors = floorsBeforeRaise;
    const bool chosen = floors >= 1 && floors <= MaxFloors;
    const bool ownKnown = ProjectFloorCount >= 1 && ProjectFloorCount <= MaxFloors;
    d.floorCount = chosen ? floors : 3;
    d.keepFloorCount = kind != 1 || !chosen || floors == 3;
    if (ownKnown && (!chosen || floors == 3)) {
        d.floorCount = ProjectFloorCount;
        d.keepFloorCount = kind != 1;
    }
    d.structureCode = ProjectSettings(7) & 0xFF;
    d.module = ModuleSize;
    return d;
}

void IdxUpdate(int kind) { UpdateProjectIndex(FolderList(1), ProjectCode, IndexDataOf(kind, ProjectSettings(9))); }

const char* ExtensionOfKind(int kind) {
    switch (kind) {
    case 3: return ".M3";
    case 4: return ".M5";
    case 5: return ".M6";
    case 6: return ".M7";
    case 7: return ".M8";
    case 8: return ".M9";
    case 9: return ".M4";
    case 10: return ".M0";
    case 11: return ".HS";
    case 12: return ".RS";
    default: return "";
    }
}

void CheckProject() {
    if (!base::IsValidProjectCode(ProjectCode)) base::Raise(base::err::BadFileName, ProjectCode);
    const QString folder = base::NormalizeSeparators(FolderList(1));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) base::Raise(base::err::PathNotFound, FolderList(1));
}

}  // namespace

bool ZumenSave() {
    int kind = DrawingKind / 100;
    DrawingKind = static_cast<int16_t>(DrawingKind % 100);
    if (FlagOfSaveKind(kind) == 0) return false;
    SaveWork work;
    base::Trap trap;
    if (!trap.step([] { CheckProject(); }) || trap.lastError() != 0) return false;
    const auto path = [](const char* ext) { return ProjectFilePath(QString::fromLatin1(ext)); };

    // A drawing is marked in the index only when its file was written.
    bool written = false;
    switch (kind) {
    case 1: {
        int floors = 0, floorsBeforeRaise = ProjectSettings(9);
        if (!trap.step([&] {
                HeyaSort();
                if (ProjectSettings(9) < 3) ProjectSettings(9) = 3;
                floors = std::min<int>(ProjectSettings(9), MaxFloors);
                if (DrawingParams(1, 15) == 1) {
                    WallSplit(floors);
                    DrawingParams(1, 15) = 0;
                }
                for (int f = 1; f <= floors; ++f) work.extents[f] = PlanFloorExtent(f);
            }))
            return false;
        // The plan, roof plan, CG parts and the project's index entry are one
        // unit: each is written to its temporary file, and they replace the
        // stored files only when all four are written; a step that failed (even
        // one ignored) keeps the old ones. So a new project is never left with
        // files the chooser does not list. The index lock is held from the
        // index's reading until the batch is done (declared before it).
        std::optional<base::FileLock> indexLock;
        base::FileBatch batch;
        bool planDone = false, roofDone = false, partsDone = false, indexDone = false;
        if (!trap.step([&] {
                WritePlanFile(path(".M1"), floors, work.extents, &batch);
                planDone = true;
            }))
            return false;
        if (!trap.step([&] {
                WriteRoofPlanFile(path(".M2"), &batch);
                roofDone = true;
            }))
            return false;
        if (!trap.step([&] {
                WriteCgPartsFile(path(".CGK"), &batch);
                partsDone = true;
            }))
            return false;
        if (!planDone || !roofDone || !partsDone) return false;
        // The plan and the roof plan are marked in one update.
        if (!trap.step([&] {
                if (!indexLock || !indexLock->locked()) indexLock.emplace(ProjectIndexPath(FolderList(1)));
                IndexUpdateData d = IndexDataOf(1, floorsBeforeRaise);
                d.alsoFlagPosition = FlagOfSaveKind(2);
                StageProjectIndexUpdate(FolderList(1), ProjectCode, d, *indexLock, batch);
                indexDone = true;
            }))
            return false;
        if (!indexDone) return false;
        if (!trap.step([&] {
                batch.commit();
                written = true;
            }))
            return false;
        if (!written) return false;
        // The plan file now holds the furniture a view left in memory.
        DropHeldAnnotations();
        return true;
    }
    case 2:
        // The roof plan is saved with the plan; its save only marks it.
        if (!trap.step([&] {
                IdxUpdate(kind);
                written = true;
            }) ||
            !written)
            return false;
        break;
    default: {
        // The drawing and its index entry are one batch, made under the
        // index lock (as a restore or a delete of the project holds it): a
        // save never lands in the middle of one, to be undone by it, and the
        // drawing is marked exactly when it is written. The file is read
        // (for the records past the drawing it keeps) under the lock too.
        const QString file = path(ExtensionOfKind(kind));
        if (file.isEmpty() || (kind < 3 || kind > 12)) return false;
        if (!trap.step([&] {
                const IndexUpdateData d = IndexDataOf(kind, ProjectSettings(9));
                shared::SaveProjectFiles(FolderList(1), ProjectCode, &d, [&](base::FileBatch& batch) {
                    switch (kind) {
                    case 4:
                    case 5:
                    case 6:
                    case 10: LineWrite(file, work.extents, &batch); break;
                    case 7: SikiWrite(file, SiteSaveHeader, &batch); break;
                    default: {
                        const int faces = FaceCountOfKind(kind);
                        MenExtent(faces, work.extents);
                        MenWrite(file, faces, work.extents, work.recordEnd, &batch);
                        break;
                    }
                    }
                });
                written = true;
            }))
            return false;
        if (!written) return false;  // a failed write is never marked nor released
        if (kind == 7) EmptyPlanCounters();
        break;
    }
    }

    switch (kind) {
    case 4:
    case 5:
    case 6:
    case 10:
        ShapeLineList(2);
        break;
    case 7:
        ShapeLineList(2);
        ReleaseFaceTable();
        DrawingLineList.ReDim(5, 2);  // values 0..5 x lines 0..2
        DrawingLineNext = 1;
        break;
    case 8:
    case 11:
    case 12:
        ReleaseFaceTable();
        for (int f = 1; f <= 4; ++f)
            if (FaceNext.InBounds(f)) FaceNext(f) = 1;
        break;
    default:
        break;
    }
    return true;
}

}  // namespace design
