// The project, save and exit commands of the main window.
#include "base/numbers.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/form_version.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include "design/project_ui/form_file.h"
#include "design/project_ui/form_kihon.h"

namespace design {

namespace {

// The palettes of the plan modes 0..4.
const char* const PlanPalettes[5] = {"FormHeim", "FormHeya", "FormTategu", "FormKigo", "FormYane"};

// Lets the commands below name windows by plain literals, including the entries of PlanPalettes.
void Unload(const char* name) { UnloadWindow(QString::fromUtf8(name)); }

// The range test protects the array index, so other modes may be passed and do nothing. Mode 3 has
// two windows to close, as planModeCommand loads FormKicg beside its palette.
void ClosePlanPalette(int mode) {
    if (mode < 0 || mode > 4) return;
    Unload(PlanPalettes[mode]);
    if (mode == 3) Unload("FormKicg");
}

// Skips a hook that is not set. Hooks that a command cannot do without are tested by the command
// itself before it changes anything.
void Call(const ShellHooks::Proc& p) {
    if (p) p();
}

// The face editors keep the face (1-4) in the floor word while they are
// open; once they close the word names a floor again, floor 1 as after the
// start, and the face label goes from the read-out.
void LeaveFaceEditor(MDIHForm& main) {
    CurrentFloor = 1;
    main.SetReadout(5, QString());
}

// Starts a program of the program folder with the project; errors end the
// command silently.
void StartWithProject(const QString& program) {
    const QString arg = ProjectLaunchArg();
    // Both strings use empty to mean "not available": a program that was not found, or a project
    // without folder or valid code. Callers may therefore pass a failed lookup straight in.
    if (program.isEmpty() || arg.isEmpty()) return;
    try {
        platform::StartProgram(program, {arg});
    } catch (...) {
    }
}

void ShowFormKihon() {
    // A free function has no window of its own, so the main form becomes the parent. The call
    // returns once the dialog is closed, and the save question can then show the changed folder
    // and code.
    FormKihon dialog(MainForm());
    platform::ShowModal(dialog);
}

}  // namespace

QString ProjectLaunchArg() {
    const QString folder = FolderList(1);
    if (folder.isEmpty() || ProjectCode.isEmpty() || !base::IsValidProjectCode(ProjectCode)) return {};
    // Joined as they are, with no separator added: "D:\PLAN\" and code "X1" would give
    // "D:\PLAN\X1", so the folder entry has to end in its separator.
    return folder + ProjectCode;
}

// The empty result doubles as the test for "nothing to save": modes 7 to 9, the output modes and
// 99 fall through to it, and Fmenu12_Click then returns without asking.
QString SaveDrawingName(int editMode, int drawingKind) {
    if (editMode >= 0 && editMode <= 4) return QStringLiteral("平面図");
    switch (editMode) {
    case 5: return QStringLiteral("立面図");
    case 6: return QStringLiteral("展開図");
    case 10:
        switch (drawingKind) {
        case 4: return QStringLiteral("外観パース");
        case 5: return QStringLiteral("鳥瞰図");
        case 6: return QStringLiteral("内観パース");
        default: return QStringLiteral("着色図");
        }
    case 11: return QStringLiteral("敷地図");
    case 12: return QStringLiteral("配置図");
    case 20: return QStringLiteral("平面詳細図");
    case 21: return QStringLiteral("矩計詳細図");
    default: return {};
    }
}

// Must cover the same modes as SaveDrawingName, because the save command checks just the name. In
// mode 10 the result is built from the old drawing kind, times 100 plus 8: kind 5 gives 508, and
// kinds other than 4 to 6 give 1008.
int SaveKind(int editMode, int drawingKind) {
    if (editMode >= 0 && editMode <= 4) return 100;
    switch (editMode) {
    case 5: return 300;
    case 6: return 900;
    case 10:
        switch (drawingKind) {
        case 4: return 408;
        case 5: return 508;
        case 6: return 608;
        default: return 1008;
        }
    case 11: return 700;
    case 12: return 800;
    case 20: return 1100;
    case 21: return 1200;
    default: return 0;
    }
}

void EmptyPlanTables() {
    using B = base::Bounds;
    // As large as the plan, annotation and room input fill them, whether or
    // not a plan file is read into them next.
    PlanElementTable.ReDim(std::array<B, 3>{B{1, 9}, B{1, 5}, B{1, PlanElementCapacity}});
    // The second dimension is the floor, 1 to 5, and the third the row, up to the table's
    // capacity.
    SymbolElementTable.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{1, SymbolElementCapacity}});
    RoomTable.ReDim(std::array<B, 3>{B{1, 8}, B{1, 5}, B{1, RoomCapacity}});
    DrawingParams.ReDim(std::array<B, 2>{B{1, 1}, B{1, 15}});
    RoofPlanData.lines.ReDim(std::array<B, 3>{B{1, 1}, B{1, 10}, B{1, 2}});
    RoofPlanData.faces.ReDim(std::array<B, 3>{B{1, 1}, B{1, 9}, B{1, 2}});
    FaceDrawingTable.ReDim(std::array<B, 3>{B{1, 4}, B{1, 5}, B{1, 2}});
    DrawingLineList.ReDim(std::array<B, 2>{B{1, 5}, B{1, 2}});
    RoofPlanNext.ReDim(std::array<B, 3>{B{0, 1}, B{0, 1}, B{0, 3}});
    FaceNext.ReDim(std::array<B, 1>{B{0, 4}});
    PlanElementNext.ReDim(std::array<B, 2>{B{1, 1}, B{1, 5}});
    SymbolElementNext.ReDim(std::array<B, 2>{B{1, 1}, B{1, 5}});
    RoomNext.ReDim(std::array<B, 1>{B{1, 5}});
    FloorAreaTable.ReDim(std::array<B, 1>{B{1, 5}});
    for (int floor = 1; floor <= 5; ++floor) {
        // A next index of 1 means that the floor holds no rows yet: the first new element goes
        // into row 1. The indexes have to be reset together with the tables, or they would point
        // past rows that no longer exist.
        PlanElementNext(1, floor) = 1;
        SymbolElementNext(1, floor) = 1;
        RoomNext(floor) = 1;
        FloorAreaTable(floor) = 0.0f;
    }
    // The bounds start at 0, but the roof and face indexes in use start at 1, so the entries at 0
    // are not set here.
    for (int k = 1; k <= 3; ++k) RoofPlanNext(1, 1, k) = 1;
    for (int k = 1; k <= 4; ++k) FaceNext(k) = 1;
    DrawingLineNext = 1;
}

// Runs when the site plan (mode 11) ends, by save or by cancel. On the save path it has to come
// after the save has succeeded, since the tables still hold the drawing until then.
void RestoreBorrowedTables() {
    using B = base::Bounds;
    RoofPlanData.faces.ReDim(std::array<B, 3>{B{1, 1}, B{1, 9}, B{1, 2}});
    FaceNext.ReDim(std::array<B, 1>{B{1, 4}});
    DrawingLineList.ReDim(std::array<B, 2>{B{1, 5}, B{1, 2}});
    FaceDrawingTable.ReDim(std::array<B, 3>{B{1, 4}, B{1, 5}, B{1, 2}});
    // The bounds 0 to 0 leave one element in each work array, which gives back the space the site
    // plan used.
    for (auto* t : {&WorkIntA, &WorkIntB, &WorkIntC}) t->ReDim(std::array<B, 1>{B{0, 0}});
    for (auto* t : {&WorkSngA, &WorkSngB}) t->ReDim(std::array<B, 1>{B{0, 0}});
}

// ---- Project choice ----------------------------------------------------------------

void MDIHForm::Fmenu1_Click() {
    ShowStartPanel(false);
    // The cursor hook runs and the pick step goes back to 0 before the dialog opens, so no
    // half-made pick carries over into the project chosen there.
    Call(Hooks().SakuzCroff);
    PickState.pickStep = 0;
    FormFile dialog(this);
    platform::ShowModal(dialog);
}

// ---- Save and end ------------------------------------------------------------------

namespace {
// The plan save may wait several seconds for the project index: the window
// shows the busy pointer meanwhile (clicks and keys wait), and the pointer
// before it comes back however the save ends.
bool SaveUnderBusyPointer() {
    platform::BusyPointer busy;
    // The hook is called without a test, so each command that gets here has to check ZumenSave
    // first, as Fmenu12, Fmenu15 and Fmenu17 do.
    return Hooks().ZumenSave();
}
}  // namespace

void MDIHForm::Fmenu12_Click() {
    const QString name = SaveDrawingName(EditMode, DrawingKind);
    if (name.isEmpty()) return;
    if (!Hooks().ZumenSave) return;
    // Asks again after each No, because the dialog opened by No can change the folder and code;
    // the text is rebuilt each time round to show the new ones. Yes goes on to save, and any other
    // answer leaves with nothing changed.
    for (;;) {
        platform::Beep();
        const QString text = QStringLiteral("保存場所   ") + FolderList(1) + QStringLiteral("\r\n") +
                             QStringLiteral("ファイル名 ") + ProjectCode + QStringLiteral("\r\n") +
                             QStringLiteral("このまま保存する場合は「はい」変更する場合は「いいえ」。");
        const auto r = platform::MsgBox(text, platform::MsgButtons::YesNoCancel, platform::MsgIcon::None, 1,
                                        name + QStringLiteral("保存確認"));
        if (r == platform::MsgResult::Yes) break;
        if (r != platform::MsgResult::No) return;
        ShowFormKihon();
    }
    // The drawing closes only after a save that wrote every file: after a
    // failure (reported by the save) it stays open with its tables as they were.
    const int16_t closeBefore = CloseConfirmed;
    const int16_t kindBefore = DrawingKind;
    const int16_t subCommandBefore = PickState.subCommand;
    // The branches and the clean-up work from this copy, since EditMode is already 99 when the
    // tables are restored further down.
    const int mode = EditMode;
    // Undoes what was set up for the save: the kind, the tool and the close flag, and for a plan
    // the overwrite entry. EditMode needs no undoing, as it changes after a successful save.
    const auto failed = [&] {
        DrawingKind = kindBefore;
        PickState.subCommand = subCommandBefore;
        CloseConfirmed = closeBefore;
        if (mode >= 0 && mode <= 4) Fmenu17->setVisible(true);
    };
    CloseConfirmed = 1;
    // The save hook takes no argument and finds the kind in DrawingKind. The right side still
    // reads the old value, which mode 10 needs: kind 4 becomes 408.
    DrawingKind = static_cast<int16_t>(SaveKind(mode, DrawingKind));
    if (mode >= 0 && mode <= 4) {
        // The overwrite entry disappears before the save begins, and the failure path brings it
        // back.
        Fmenu17->setVisible(false);
        if (!SaveUnderBusyPointer()) return failed();
        // Windows are unloaded after the save has returned true, here and in the other branches,
        // so a failed save finds them still open.
        ClosePlanPalette(mode);
        Unload("FormSakuz");
    } else if (mode == 5 || mode == 6) {
        if (!SaveUnderBusyPointer()) return failed();
        Unload("FormRitu");
        Unload("FormSakuz");
        // CurrentFloor still holds a face, 1 to 4, during the save and is turned back into a floor
        // afterwards.
        LeaveFaceEditor(*this);
    } else if (mode == 10) {
        if (!SaveUnderBusyPointer()) return failed();
        Unload("FormPsaku");
        Unload("FormPSZ");
    } else if (mode == 11) {
        // The site plan prepares its drawing for storing first.
        PickState.subCommand = 16;
        Call(Hooks().SikiClick);
        // Set a second time, so that the save gets the site plan's kind whatever SikiClick left in
        // the word.
        DrawingKind = 700;
        if (!SaveUnderBusyPointer()) return failed();
        Unload("FormSikic");
        Unload("FormSakuz");
    } else if (mode == 12) {
        if (!SaveUnderBusyPointer()) return failed();
        Unload("FormHaich");
        Unload("FormSakuz");
    } else if (mode == 20 || mode == 21) {
        if (!SaveUnderBusyPointer()) return failed();
        Unload("FormHSsk");
        Unload("FormSakuz");
    }
    EditMode = 99;
    if (mode == 11) RestoreBorrowedTables();
    if (mode == 20 || mode == 21) {
        using B = base::Bounds;
        // The detail drawings need two of the tables put back, in the same shapes that
        // RestoreBorrowedTables gives them; the others are left alone.
        FaceDrawingTable.ReDim(std::array<B, 3>{B{1, 4}, B{1, 5}, B{1, 2}});
        FaceNext.ReDim(std::array<B, 1>{B{1, 4}});
    }
    // Back at the start panel no drawing is open: no floor read-out stays.
    SetReadout(5, QString());
    ShowStartPanel(true);
    if (EditMode == 99) ZoomScale = 1.0f;
}

// ---- Cancel ------------------------------------------------------------------------

void MDIHForm::Fmenu13_Click() {
    const int mode = EditMode;
    QString title;
    // The default question is about losing changes to a drawing. Modes 7 to 9, and mode 6 while it
    // is still being created, replace it with the question about giving up a new one.
    QString message = QStringLiteral("作図内容を保存せず終了してよろしいですか？");
    const QString newOne = QStringLiteral("新規作成を中止してよろしいですか？");
    if (mode >= 0 && mode <= 4) {
        title = QStringLiteral("平面図作成");
    } else {
        switch (mode) {
        case 5: title = QStringLiteral("立面図作成"); break;
        case 6:
            // In mode 6 the state of the save entry tells the two stages apart: enabled for a
            // drawing that can be saved, disabled while a new one is being set up. The same test
            // later picks the window to unload.
            if (Fmenu12->isEnabled()) {
                title = QStringLiteral("展開図作成");
            } else {
                title = QStringLiteral("展開図新規作成");
                message = newOne;
            }
            break;
        case 7: title = QStringLiteral("外観パース") + QStringLiteral("新規作成"); message = newOne; break;
        case 8: title = QStringLiteral("鳥瞰図") + QStringLiteral("新規作成"); message = newOne; break;
        case 9: title = QStringLiteral("内観パース") + QStringLiteral("新規作成"); message = newOne; break;
        case 10:
            title = (DrawingKind == 4   ? QStringLiteral("外観パース")
                     : DrawingKind == 5 ? QStringLiteral("鳥瞰図")
                                        : QStringLiteral("内観パース")) +
                    QStringLiteral("作成");
            break;
        case 11: title = QStringLiteral("敷地図作成"); break;
        case 12: title = QStringLiteral("配置図作成"); break;
        case 20: title = QStringLiteral("平面詳細図作成"); break;
        case 21: title = QStringLiteral("矩計詳細図作成"); break;
        // Modes without a drawing to abandon, such as 99 and the output modes, leave before the
        // question.
        default: return;
        }
    }
    // The generators abandon through their own step routines.
    if ((mode == 7 && !Hooks().GaiPers) || (mode == 8 && !Hooks().TyoDsp) || (mode == 9 && !Hooks().NaiPers)) return;
    platform::Beep();
    const auto r = platform::MsgBox(message, platform::MsgButtons::YesNo, platform::MsgIcon::None, 1, title);
    if (r != platform::MsgResult::Yes) return;
    // Set after the user has agreed, so that a No leaves the close flag as it was.
    CloseConfirmed = 1;
    if (mode >= 0 && mode <= 4) {
        Fmenu17->setVisible(false);
        ClosePlanPalette(mode);
        Unload("FormSakuz");
    } else if (mode == 5) {
        Unload("FormRitu");
        Unload("FormSakuz");
        LeaveFaceEditor(*this);
    } else if (mode == 6) {
        // FormRitu is the editor and FormTenk the window for creating a new drawing; just one of
        // them belongs to the current stage.
        Unload(Fmenu12->isEnabled() ? "FormRitu" : "FormTenk");
        Unload("FormSakuz");
        LeaveFaceEditor(*this);
    } else if (mode == 7) {
        // The generators are told to give up through the tool word, so it must be set before the
        // call: 4 for GaiPers, and 8 for TyoDsp and NaiPers.
        PickState.subCommand = 4;
        Hooks().GaiPers();
    } else if (mode == 8) {
        PickState.subCommand = 8;
        Hooks().TyoDsp();
    } else if (mode == 9) {
        PickState.subCommand = 8;
        Hooks().NaiPers();
    } else if (mode == 10) {
        Unload("FormPsaku");
        Unload("FormPSZ");
    } else if (mode == 11) {
        Unload("FormSikic");
        Unload("FormSakuz");
        RestoreBorrowedTables();
    } else if (mode == 12) {
        Unload("FormHaich");
        Unload("FormSakuz");
    } else if (mode == 20 || mode == 21) {
        Unload("FormHSsk");
        Unload("FormSakuz");
    }
    SetReadout(5, QString());
    ShowStartPanel(true);
    EditMode = 99;
    ZoomScale = 1.0f;
    // Clears the 4 or 8 that told a generator to stop, so that the next drawing does not start
    // with it as its tool.
    PickState.subCommand = 0;
}

// ---- Intermediate save and overwrite -------------------------------------------------

bool MDIHForm::IntermediateSave() {
    // Mode and floor are kept because the drawing is loaded again below, and the user should come
    // back to the same place whatever the load sets.
    const int16_t mode = EditMode;
    const int16_t floor = CurrentFloor;
    // The same kind that SaveKind gives for the plan modes 0 to 4. It goes back to 0 on both ways
    // out.
    DrawingKind = 100;
    // After a failed save the tables are what the user entered: they are
    // neither emptied nor replaced by the stored (older) drawing.
    if (!SaveUnderBusyPointer()) {
        DrawingKind = 0;
        return false;
    }
    // The tables are emptied and filled again from the files just written. The order matters:
    // emptying before a successful save would lose the user's work. ZumenLoad has to be set as
    // well, or the plan would stay empty, so the callers test it.
    EmptyPlanTables();
    DrawingKind = 0;
    Call(Hooks().ZumenLoad);
    // A pick begun before the reload is dropped rather than continued on the freshly loaded
    // tables.
    PickState.pickStep = 0;
    PickState.y[2] = 0.0f;
    CurrentFloor = floor;
    EditMode = mode;
    // As in planModeCommand, the work data of mode 4 is prepared before the redraw.
    if (EditMode == 4) Call(Hooks().YaneWkInit);
    if (EditMode != 3) Call(Hooks().PlanReDsp);
    return true;
}

void MDIHForm::Fmenu17_Click() {
    if (EditMode < 0 || EditMode > 4) return;
    if (!Hooks().ZumenSave || !Hooks().ZumenLoad) return;
    platform::Beep();
    const auto r = platform::MsgBox(QStringLiteral("上書き保存しますか？"), platform::MsgButtons::YesNo,
                                    platform::MsgIcon::None, 1, QStringLiteral("上書き保存確認"));
    // The result is not needed here: after a failure, which the save reports itself, the plan
    // simply stays open as it was.
    if (r == platform::MsgResult::Yes) IntermediateSave();
}

// ---- Sibling programs --------------------------------------------------------------

void MDIHForm::Fmenu15_Click() {
    if (FolderList(1).isEmpty() || ProjectCode.isEmpty()) return;
    // An open plan is stored first so that the 3D program sees its latest state; with another mode
    // open the program starts on what is already stored.
    if (EditMode >= 0 && EditMode <= 4) {
        if (!Hooks().ZumenSave || !Hooks().ZumenLoad) return;
        // The 3D program reads the stored files: not after a failed save.
        if (!IntermediateSave()) return;
    }
    QString program = platform::SuiteProgram(QStringLiteral("TLW3DHS.EXE"));
    // The first program counts as present only when its file is not empty; otherwise the second is
    // looked up. If that is not found either, the empty name makes StartWithProject do nothing.
    if (program.isEmpty() || base::FileLength(program) == 0)
        program = platform::SuiteProgram(QStringLiteral("TLW3DH.EXE"));
    StartWithProject(program);
}

void MDIHForm::Fmenu16_Click() {
    if (FolderList(1).isEmpty() || ProjectCode.isEmpty()) return;
    // Unlike the 3D command, this one does not store an open plan first, so the program gets the
    // project as last saved.
    StartWithProject(platform::SuiteProgram(QStringLiteral("TLVWSXKZ.EXE")));
}

// ---- Exit --------------------------------------------------------------------------

void MDIHForm::Fmenu14_Click() {
    // The placement is stored on the first exit command alone; choosing exit again does not write
    // it a second time.
    if (!exiting_) {
        exiting_ = true;
        savePlacement();
    }
    // Has to be set before close(), which can run the window's close handling at once.
    CloseConfirmed = 1;
    close();
}

}  // namespace design
