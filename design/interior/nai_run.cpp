#include "design/interior/nai_run.h"

#include "design/interior/nai_hidden.h"

#include "design/birdseye/furniture.h"
#include "design/birdseye/kept_furniture.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/birdseye/form_tnew.h"
#include "design/birdseye/tyo_run.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/pers_run.h"
#include "design/project/design_model.h"
#include "design/shell/commands.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cstdlib>

namespace design {

namespace {

void Call(const ShellHooks::Proc& p) {
    if (p) p();
}

struct Sliders {
    int zoom = 30;
    int16_t eyeHeight = 5325;
};

Sliders ReadSliders() {
    Sliders s;
    if (FormTnew* t = TnewPalette()) {
        s.zoom = interior::NaiZoom(t->Slider1[0]->value());
        s.eyeHeight = interior::NaiEyeHeight(t->Slider1[1]->value());
    }
    return s;
}

// The lock of a long step; the unlock runs on every way out, the error
// reporter's included.
struct Locked {
    Locked() {
        TyoLock();
        platform::SetPointer(platform::Pointer::Hourglass);
    }
    ~Locked() { NaiUnlock(); }
};

// Whether the projected picture holds a line of the room, not only the near
// frame (the last model edges): an eye closer to the wall it looks at than
// the near plane sees nothing of it.
bool Drawn(const interior::NaiWork& m) {
    const int room = std::max(0, m.edgeNext - 1 - (m.framed ? interior::kFrameSlots : 0));
    for (int i = 0; i < room && i < static_cast<int>(m.screen.size()); ++i)
        if (m.screen[size_t(i)][6] != 0) return true;
    return false;
}

void AskForEye();

// A picture with no line in it is never left white without a word: the user
// is told over the plan and picks the eye and the direction again.
void TellNothingDrawn() {
    platform::SetPointer(platform::Pointer::Default);
    AskForEye();
    platform::MsgBox(QStringLiteral("この視点からは描ける線がありません。視点と見る方向を指示し直して下さい。"),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("内観パース"));
}

void Redraw(base::Trap& trap, const Sliders& s) {
    if (PlanViewShown == 1) NaiView();
    {
        Locked lock;
        FormPSZ* psz = PszWindow();
        trap.step([&] { interior::NaiDraw(InteriorWork, s.zoom, s.eyeHeight, psz ? &psz->canvas() : nullptr); });
        if (psz) psz->crossShown = 0;
    }
    PickState.subCommand = 1;
    PickState.pickStyle = 0;
    if (!trap.left() && InteriorWork.edgeNext > 1 && !Drawn(InteriorWork)) TellNothingDrawn();
}

// Why a new eye and direction gave nothing to draw.
enum class NoRoom { None, EyeOnWall, OutsideRooms, NoWallInView };

// The model of a new eye and direction (NaiModel). No room wall found means
// either an eye standing on a wall line (nothing filled around it) or no
// wall in the view at all: an eye outside the house looking away from it.
NoRoom NaiModel(base::Trap& trap) {
    if (PlanViewShown == 1) NaiView();
    FormPSZ* psz = PszWindow();
    platform::Canvas* preview = psz ? &psz->canvas() : nullptr;
    if (preview) preview->Cls();
    if (psz) psz->crossShown = 0;
    const tyo::FloorInput in = tyo::CurrentFloorInput();
    NoRoom why = NoRoom::None;
    trap.step([&] {
        platform::Canvas search;
        interior::NaiBuilder b(InteriorWork, in, preview);
        if (!b.Build(search))
            why = b.room.eyeOnWall         ? NoRoom::EyeOnWall
                  : b.room.eyeOutsideRooms ? NoRoom::OutsideRooms
                                           : NoRoom::NoWallInView;
    });
    if (InteriorWork.droppedEdges > 0 || InteriorWork.droppedFaces > 0)
        platform::MsgBox(QStringLiteral("視点から遠く、座標が扱える範囲を超える線 %1 本、面 %2 枚は描けません。")
                             .arg(InteriorWork.droppedEdges)
                             .arg(InteriorWork.droppedFaces),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("内観パース"));
    DrawingKind = 3;
    return why;
}

// The first pick of a new eye again, on the plan, with "視点位置変更" selected.
void AskForEye() {
    if (FormTnew* t = TnewPalette()) {
        t->Option1[0]->setChecked(true);
        t->Option1_Click(0);
    }
    if (PlanViewShown == 0) NaiView();
    PickState.subCommand = 3;
    PickState.pickStep = 0;
    PickState.pickStyle = 1;
    NaiMsg();
}

void NewEye(base::Trap& trap, const Sliders& s) {
    platform::SetPointer(platform::Pointer::Hourglass);
    if (FormTnew* t = TnewPalette()) t->Option1[0]->setChecked(false);
    QCoreApplication::processEvents();
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!trap.step([&] {
            x1 = base::CInt(PickState.x[1] * 10.0);
            y1 = base::CInt(PickState.y[1] * 10.0);
            x2 = base::CInt(CursorPos.x * 10.0);
            y2 = base::CInt(CursorPos.y * 10.0);
        })) {
        platform::SetPointer(platform::Pointer::Default);
        return;
    }
    if (!interior::NaiPickAccepted(x1, y1, x2, y2)) {
        // The direction picked at the eye itself gives no direction: say so
        // and take the eye again.
        platform::SetPointer(platform::Pointer::Default);
        AskForEye();
        platform::MsgBox(QStringLiteral("見る方向が視点と同じ位置です。視点と見る方向を離して指示して下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                         QStringLiteral("内観パース新規作成"));
        return;
    }
    auto& v = InteriorWork.view;
    v[1] = x1, v[2] = y1, v[3] = s.eyeHeight, v[4] = x2, v[5] = y2, v[7] = static_cast<int16_t>(s.zoom);
    if (const NoRoom why = NaiModel(trap); why != NoRoom::None) {
        // Nothing to show: a click snaps to the lattice point at or beyond
        // the mouse, so one just before a wall lands on its line; an eye in
        // an open courtyard stands in no room; an eye outside the house
        // looking away has no wall in view. Say which over
        // the plan and take the eye again, rather than an empty picture.
        platform::SetPointer(platform::Pointer::Default);
        AskForEye();
        platform::MsgBox(why == NoRoom::EyeOnWall      ? QStringLiteral("視点が壁の上にあります。部屋の内側を指示して下さい。")
                         : why == NoRoom::OutsideRooms ? QStringLiteral("視点が部屋の外にあります。部屋の内側を指示して下さい。")
                                                       : QStringLiteral("見る方向に部屋の壁がありません。部屋の内側を指示して下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                         QStringLiteral("内観パース新規作成"));
        return;
    }
    PickState.subCommand = 0;
    Redraw(trap, s);
}

void HandOver(base::Trap& trap) {
    if (!trap.step([] { NaiToEdit(InteriorWork); })) return;
    InteriorWork.Reset();
    TyoClose();
    DrawingKind = 6;
    EditMode = 10;
    PickState.subCommand = 0;
    PersEdit();
}

void Abandon() {
    // The furniture lives in the plan's annotation table, and an abandoned
    // view leaves it there: the next plan save writes it and the plan
    // outputs show it. Say so when the view changed any.
    const tyo::FurnitureChange kept = tyo::FurnitureChangedInView();
    InteriorWork.Reset();
    TyoClose();
    DrawingKind = 0;
    BackToIdle();
    tyo::TellKeptFurniture(kept, QStringLiteral("内観パース新規作成"));
}

}  // namespace

int NaiToEdit(const interior::NaiWork& m) {
    using B = base::Bounds;
    DrawingLineList.ReDim(std::array<B, 2>{B{1, 5}, B{1, LineListCapacity}});
    const int ex = m.view[1];
    int n = 1, leftOut = 0;
    // Every projected edge, the pieces a hidden-line pass appended included.
    for (int i = 0; i < static_cast<int>(m.screen.size()); ++i) {
        const interior::Edge& e = m.screen[i];
        if (e[6] == 0) continue;
        if (std::abs(e[0] - e[3]) < 5 && std::abs(e[2] - e[5]) < 5) continue;
        int16_t x1 = base::I16(static_cast<long long>(e[0]) + 5360 - ex), y1 = base::I16(e[2] - 1500LL);
        int16_t x2 = base::I16(static_cast<long long>(e[3]) + 5360 - ex), y2 = base::I16(e[5] - 1500LL);
        if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
        else if (x1 == x2 && y1 > y2) std::swap(y1, y2);
        if (n > LineListCapacity) {
            ++leftOut;  // the hidden-line pass can leave more pieces than the list holds
            continue;
        }
        const int16_t v[5] = {x1, y1, x2, y2, 1};
        for (int k = 0; k < 5; ++k) DrawingLineList(k + 1, n) = v[k];
        ++n;
    }
    DrawingLineNext = static_cast<int16_t>(n);
    pers::HandOverLeftOut(leftOut, QStringLiteral("内観パース新規作成"));
    return n - 1;
}

QString NaiMsgText(int step, int pickStep) {
    const bool first = pickStep == 0;
    QString part;
    switch (step) {
        case 3: part = QStringLiteral("室内を見る") + (first ? QStringLiteral("位置") : QStringLiteral("方向")); break;
        case 4: part = QStringLiteral("什器の対角の") + (first ? QStringLiteral("始点") : QStringLiteral("終点")); break;
        case 5: part = QStringLiteral("選択した記号の入力位置"); break;
        case 6: part = QStringLiteral("削除する什器") + (first ? QStringLiteral("始点") : QStringLiteral("終点")); break;
        default: return QString();
    }
    return QStringLiteral("◎") + part + QStringLiteral("を指示して下さい｡");
}

void NaiMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(NaiMsgText(PickState.subCommand, PickState.pickStep));
}

void NaiView() { TyoView(); }

void NaiUnlock() { TyoUnlock(); }

void NaiNew() {
    base::Trap trap;
    trap.step([] {
        DrawingKind = 0;
        Call(Hooks().ZumenLoad);
    });
    if (trap.left()) return;
    TyoRecordPlan();
    ModuleSize = ProjectSettings.InBounds(10) && ProjectSettings(10) > 0 ? ProjectSettings(10) : ModuleSize;
    trap.step([] { ZoomScale = 0; });
    trap.step([] {
        if (Hooks().SakuzOpen)
            Hooks().SakuzOpen();
        else
            SakuzOpen();
    });
    trap.step([] { TyoShowPalette(); });
    trap.step([] { Call(Hooks().PlanReDsp); });
    trap.step([] {
        PszOpen();
        if (FormPSZ* p = PszWindow()) {
            if (auto* sub = p->parentWidget()) sub->hide();
            p->hide();
        }
    });
    if (trap.left()) return;
    InteriorWork.Reset();
    PlanViewShown = 1;
    PickState.subCommand = 0;
    NaiPers();
}

void NaiPers() {
    base::Trap trap;
    const Sliders s = ReadSliders();
    switch (PickState.subCommand) {
        case 0:
            InteriorWork.screen.clear();
            if (FormTnew* t = TnewPalette()) {
                t->Option1[0]->setChecked(true);
                t->Option1_Click(0);
            }
            PickState.subCommand = 3;
            PickState.pickStep = 0;
            PickState.pickStyle = 1;
            break;
        case 1: Redraw(trap, s); break;
        case 2: {
            if (PlanViewShown == 1) NaiView();
            FormPSZ* psz = PszWindow();
            platform::Canvas* canvas = psz ? &psz->canvas() : nullptr;
            if (!trap.step([&] { interior::NaiDraw(InteriorWork, s.zoom, s.eyeHeight, canvas); })) break;
            bool nothing = false;
            {
                Locked lock;
                trap.step([&] { interior::NaiHidden(InteriorWork, s.zoom, s.eyeHeight, canvas); });
                if (psz) psz->crossShown = 0;
                // A pass that leaves no line of a picture that had some gives
                // the picture back as drawn, and says so.
                if (!trap.left() && InteriorWork.edgeNext > 1 && !Drawn(InteriorWork)) {
                    nothing = true;
                    trap.step([&] { interior::NaiDraw(InteriorWork, s.zoom, s.eyeHeight, canvas); });
                }
            }
            if (nothing && Drawn(InteriorWork))
                platform::MsgBox(QStringLiteral("隠線消去で残る線がありません。隠線消去の前の図を表示します。"),
                                 platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("内観パース"));
            else if (nothing)
                TellNothingDrawn();
            break;
        }
        case 3: NewEye(trap, s); break;
        case 4: trap.step([] { tyo::FurnitureBoxEntry(tyo::InteriorFurniture); }); break;
        case 6: trap.step([] { tyo::FurnitureDelete(6); }); break;
        case 5:
        case 9: trap.step([] { tyo::RegisteredFurnitureStep(tyo::InteriorFurniture); }); break;
        case 7: HandOver(trap); break;
        case 8: Abandon(); break;
        default: break;
    }
}

void RegisterInterior() {
    ShellHooks& h = Hooks();
    h.NaiPers = [] { NaiPers(); };
    SetInputProc(InputProc::NaiPers, [] { NaiPers(); });
    SetPromptHook(PromptProc::NaiMsg, [] { NaiMsg(); });
}

}  // namespace design
