/*
 * Resets the shared program state and builds project file paths from it. A reset empties both the
 * folder list and the project code, so ProjectFile returns an empty string until both are set.
 */
#include "cg3d/shell/state.h"

#include "base/paths.h"

namespace cg3d {

void ResetProgramState() {
    CgState = 99;
    ExitConfirmed = 0;
    Form3dLoaded = 0;
    Form3dmenuLoaded = 0;
    MotionState = 0;
    ViewState3D = {};
    ViewStateKept = 0;
    FolderList = {};
    ProjectCode.clear();
    CommandTail.clear();
    CurrentFloor = 1;
    ChooserRow = 0;
    ChooserPageStart = 0;
    CgOptions = DefaultCgOptions();
    CgColorTable = DefaultCgColors();
    TextureTable = {};
    TextureMarks = {};
    PlanLoadMode = 0;
    RoofPieceAdded = 0;
    TexturePicturePath.clear();
    TexturePictureFolder = base::ProgramFolder();
    TextureSaveFolder = base::ProgramFolder();
}

QString ProjectFile(const char* extension) {
    // The code is trimmed and the extension brings its own dot: "AB12 " with ".M1" ends in
    // AB12.M1.
    if (ProjectCode.trimmed().isEmpty() || DataFolder().isEmpty()) return {};
    return base::WithTrailingSlash(DataFolder()) + ProjectCode.trimmed() + QString::fromLatin1(extension);
}

}  // namespace cg3d
