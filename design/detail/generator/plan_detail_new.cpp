/*
 * Runs the creation of a plan detail as a chain of three steps, each returning false to stop the
 * chain. The first opens the creation window and loads the plan, the second generates records in
 * memory and commits them to the work files, and the third reads those files back into
 * FaceDrawingTable. The work files and globals such as DrawingKind and CurrentFloor carry state
 * between the steps, so the order is fixed. A false result from any step leads to one shared
 * cleanup.
 */
#include "design/detail/generator/plan_detail_new.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "design/detail/detail_editor.h"
#include "design/detail/detail_input.h"
#include "design/detail/generator/form_hsnew.h"
#include "design/detail/generator/hs_gen.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "shared/file_names.h"

#include <QtCore/QFile>

#include <algorithm>

namespace design::plan_detail {

namespace {

const QString WindowName = QStringLiteral("FormHSnew");

void CloseCreationWindow() {
    CloseConfirmed = 1;
    if (FindWindow(WindowName)) UnloadWindow(WindowName);
}

}  // namespace

bool HsNewInit() {
    base::Trap trap;
    if (!trap.step([] {
            if (!HasWindow(WindowName)) RegisterWindow(WindowName, [] { return new FormHSnew; });
            auto* w = qobject_cast<FormHSnew*>(LoadWindow(WindowName));
            if (!w) return;
            MDIHForm* main = MainForm();
            QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
            // The boxes are laid out from the main window's size; its
            // position on the screen is not added (the window is a child of
            // the main window's own area).
            if (main) w->Layout(main->FrameWidthTw(), main->FrameHeightTw(), 0, 0);
            frame->showMaximized();
            w->show();
        }))
        return false;
    if (!trap.step([] {
            DrawingKind = 0;
            ZumenLoad();
        }))
        return false;
    if (!trap.step([] {
            ShapeFaceNext(5);
            ShapeRoofTables(1, 1);
            // The view starts on the floor given by setting 9, which HsLoad also uses as the floor
            // count; HsGen then resets it to 1.
            CurrentFloor = ProjectSettings(9);
        }))
        return false;
    return true;
}

bool HsGen() {
    CurrentFloor = 1;
    platform::Beep();
    // Answering No does not cancel: generation still runs, only without taking over the
    // annotation.
    const bool yes = platform::MsgBox(QStringLiteral("記号取り込みしますか？"), platform::MsgButtons::YesNo,
                                      platform::MsgIcon::None, 1, QStringLiteral("平面詳細図新規作成")) ==
                     platform::MsgResult::Yes;
    base::Trap trap;
    HsWorkFiles files;
    files.full = [](int floor) { ShowHsFloorFull(floor); };
    HsGenerator gen(CopyDesignPlan(), files);
    gen.takeOver = yes;
    gen.preview = [](int floor, int kind, int16_t a, int16_t b, int16_t c, int16_t d) {
        HsPreviewDraw(floor, kind, a, b, c, d);
    };
    if (!gen.run(trap)) return false;
    // Records reach the disk only here, so a run left earlier has written none. The extra
    // lastStepFailed test keeps HsLoad from reading files whose writing failed even though the
    // step returned true.
    if (!trap.step([&] { files.commit(base::ProgramFolder()); }) || trap.lastStepFailed()) return false;
    DrawingKind = 3;
    return true;
}

bool HsLoad() {
    base::Trap trap;
    DrawingKind = 3;
    HsBayTable bays;
    // A floor past its capacity is told once, by the bay windows or the loading.
    std::array<bool, 6> reported{};
    // Clamped to the floors the tables can hold: a setting of 0 gives 1, and 7 gives 5.
    const int floors = std::clamp<int>(ProjectSettings(9), 1, 5);
    if (!trap.step([&] {
            for (const auto& r : ReadHsElements(HsWorkPath(names::DetailWorkDmd))) {
                if (r[0] < 1 || r[0] > 5) continue;
                // Floors count from 1 but the table from 0, so floor 3 goes to index 2. Elements
                // past the capacity are dropped without a message.
                auto& list = bays[static_cast<size_t>(r[0] - 1)];
                if (static_cast<int>(list.size()) >= BayElementCapacity) continue;
                std::array<int16_t, 8> v{};
                std::copy(r.begin() + 1, r.end(), v.begin());
                list.push_back(v);
            }
            QFile::remove(HsWorkPath(names::DetailWorkDmd));
        }))
        return false;
    if (HsBayDetail) {
        if (!trap.step([&] {
                // Bay lines are gathered in memory and appended in one go, so an error raised
                // during the detailing leaves the detail file as it was.
                base::TextWriter extra;
                std::array<int, 6> counts{};
                counts.fill(1);
                const HsStoreFn store = [&](int floor, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int kind) {
                    if (floor < 1 || floor > 5) return;
                    HsPreviewDraw(floor, kind, x1, y1, x2, y2);
                    int& n = counts[static_cast<size_t>(floor)];
                    if (n > HsFloorCapacity) {
                        if (!reported[static_cast<size_t>(floor)]) ShowHsFloorFull(floor);
                        reported[static_cast<size_t>(floor)] = true;
                        return;
                    }
                    ++n;
                    // Only kinds 1 to 3 have their points ordered: (500, 0)-(100, 0) is stored as
                    // (100, 0)-(500, 0). Arc records hold angles in these fields, and swapping
                    // would corrupt them.
                    if (kind <= 3) {
                        if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
                        else if (x1 == x2 && y1 > y2) std::swap(y1, y2);
                    }
                    extra.printLine(HsRecordText({floor, x1, y1, x2, y2, kind}));
                };
                HsBayDetail(bays, floors, store);
                QFile f(HsWorkPath(names::DetailWorkHxs));
                if (!f.open(QIODevice::Append) || f.write(extra.bytes()) != extra.bytes().size())
                    base::Raise(base::err::DeviceIO, f.fileName());
            }))
            return false;
    }
    if (!trap.step([] { ShapeDetailTable(false); })) return false;
    // Detail lines load before the annotation, so when a floor fills up it is the annotation that
    // loses records first.
    for (const char* name : {names::DetailWorkHxs, names::DetailWorkKig}) {
        if (!trap.step([&] {
                for (const HsRecord& r : ReadHsLines(HsWorkPath(name))) {
                    const int f = r[0];
                    if (f < 1 || f > 5) continue;
                    // FaceNext is the next free position. At 5000 a record still fits and the
                    // value becomes 5001; the next record is dropped. This check also catches bay
                    // lines, whose own count ignored the lines already in the file.
                    if (FaceNext(f) > HsFloorCapacity) {
                        if (!reported[static_cast<size_t>(f)]) ShowHsFloorFull(f);
                        reported[static_cast<size_t>(f)] = true;
                        continue;
                    }
                    const int n = FaceNext(f);
                    for (int v = 1; v <= 5; ++v) FaceDrawingTable(f, v, n) = r[static_cast<size_t>(v)];
                    FaceNext(f) = static_cast<int16_t>(n + 1);
                }
                QFile::remove(HsWorkPath(name));
            }))
            return false;
    }
    DrawingKind = 3;
    // The window must stay open until here because the bay step draws its preview while storing.
    CloseCreationWindow();
    DetOpen();
    return true;
}

void PlanDetailAbandon() {
    RemoveHsWorkFiles();
    CloseCreationWindow();
    ShapeDetailTable(false);
    DetBackToIdle();
}

void PlanDetailCreate() {
    // Evaluation stops at the first false, so later steps never run on incomplete work files.
    if (!HsNewInit() || !HsGen() || !HsLoad()) PlanDetailAbandon();
}

}  // namespace design::plan_detail
