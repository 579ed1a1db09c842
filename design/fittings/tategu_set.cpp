/*
 * Carries out a click in fitting setting: it reads the palette's values, finds the opening, asks
 * the user and writes fields 6 to 8 of the plan element. Around the question the opening is
 * highlighted and then erased, and at the end it is drawn again in the colour of its state,
 * whether or not anything was written. The redraws without arguments take the element from
 * PickState.pickStep, so WithStep has to set it before each of them. Highlight and erase share one
 * saved copy of the canvas. The steps run through one base::Trap.
 */
#include "design/fittings/tategu_set.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/fittings/fitting_rules.h"
#include "design/plan_display/plan_display.h"
#include "design/plan_display/plan_display_detail.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/fitting_code.h"
#include "shared/plan_draw/plan_draw.h"

#include <QtCore/QCoreApplication>

#include <memory>
#include <optional>

namespace design {

namespace {

namespace fc = shared::fitting;
using fittings::FittingInput;
using fittings::PlanFields;

// A static inside the function is built on first use, so the chooser can be registered at any
// point of the start.
std::function<void(int)>& Chooser() {
    static std::function<void(int)> open;
    return open;
}

platform::Canvas* PlanCanvas() {
    FormSakuz* form = SakuzWindow();
    return form ? &form->canvas() : nullptr;
}

// The canvas as it was before the highlight, put back by the erase.
struct SavedUnder {
    std::unique_ptr<platform::Canvas> image;
    // Not owned; it is only compared with the canvas being erased, to tell whether the image
    // belongs to it.
    const platform::Canvas* source = nullptr;
};
SavedUnder& Saved() {
    static SavedUnder s;
    return s;
}

// Draws one opening in QBColor `colour` with the plan's opening drawers.
void DrawOpening(platform::Canvas& cv, int element, int colour) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const double a = shared::HalfWallThickness(ModuleSize, ProjectSettings(8));
    const PlanFields f = fittings::ReadFields(CurrentFloor, element);
    // Plan fields count tenths of a canvas unit: 1234 is drawn at 123. The rounding is done for
    // each end on its own.
    shared::ElemPoints p{base::CInt(f[1] / 10.0), base::CInt(f[2] / 10.0), base::CInt(f[3] / 10.0),
                         base::CInt(f[4] / 10.0)};
    const int f6 = f[6], f7 = f[7];
    shared::PlanDrawProfile profile;
    profile.fittingMark = PickState.subCommand != kBitmapSubCommand;
    // The same kinds that IsFittingOpening accepts; for other kinds nothing is drawn.
    switch (f[5] % 100) {
        case 2: shared::HikiDsp(cv, p.x1, p.y1, p.x2, p.y2, f6, f7, a, colour, profile); break;
        case 4: shared::DoorDsp(cv, p, f6, a, colour, colour); break;
        case 5: shared::KatabikiDsp(cv, p.x1, p.y1, p.x2, p.y2, f6, a, colour); break;
        case 6: shared::FixDsp(cv, p.x1, p.y1, p.x2, p.y2, a, colour); break;
        case 7: shared::ShutterDsp(cv, p.x1, p.y1, p.x2, p.y2, a, colour); break;
        case 11: shared::OridoDsp(cv, p.x1, p.y1, p.x2, p.y2, f6, ModuleSize, colour, colour); break;
        default: break;
    }
}

// The running number the fitting plan prints beside an opening.
int OpeningNumber(int element) {
    // Counts the openings up to and including this element, so the number follows from the table
    // order and shifts when an earlier opening is added or removed.
    int n = 0;
    for (int i = 1; i <= element; ++i)
        if (shared::IsOpeningKind(PlanElementTable(5, CurrentFloor, i) % 100)) ++n;
    return n;
}

// Row 0 of the palette is the fitting height, row 1 the inner height. The checks follow the order
// of the palette's accessory boxes, so a change of order there has to be made here too.
FittingInput ReadInput() {
    FittingInput in;
    in.subCommand = PickState.subCommand;
    in.height = base::Val(TateguValues.mm[0]);
    in.innerHeight = base::Val(TateguValues.mm[1]);
    fc::Accessories a;
    const auto& c = TateguValues.checks;
    a.screen = c[0] == 1;
    a.grille = c[1] == 1;
    a.handrail = c[2] == 1;
    a.leftShutter = c[3] == 1;
    a.rightShutter = c[4] == 1;
    a.linkedShutter = c[5] == 1;
    a.rollerShutter = c[6] == 1;
    in.paletteCode = fc::PaletteCode(a);
    in.internalLabel = TateguValues.labels[0];
    in.entranceLabel = TateguValues.labels[1];
    return in;
}

void Write(int element, const fittings::FittingWrite& w) {
    const int floor = CurrentFloor;
    PlanElementTable(6, floor, element) = w.f6;
    PlanElementTable(7, floor, element) = w.f7;
    PlanElementTable(8, floor, element) = w.f8;
}

void BeepTwice() {
    platform::Beep();
    platform::Beep();
}

// Runs a redraw with the opening's index in the pick step.
void WithStep(int element, void (*redraw)(), bool keepIndex = false) {
    // The erase passes keepIndex, so the index stays set through the write that follows, until the
    // last redraw clears it.
    PickState.pickStep = static_cast<int16_t>(element);
    redraw();
    if (!keepIndex) PickState.pickStep = 0;
}

QString Title() { return QString::fromUtf8(fittings::FittingTitle); }

// External fitting and entrance side panel.
void SetExternal(base::Trap& trap, int element, const FittingInput& in) {
    trap.step([] { BeepTwice(); });
    trap.step([&] { WithStep(element, &TateguHilite); });
    // Starts as Cancel, so that nothing is written if the step ends without an answer.
    platform::MsgResult answer = platform::MsgResult::Cancel;
    trap.step([&] {
        answer = platform::MsgBox(fittings::SetQuestion(in.subCommand), platform::MsgButtons::OKCancel,
                                  platform::MsgIcon::Question, 1, Title());
    });
    // Has to come before the write: without a saved image the erase redraws the opening from its
    // fields, and only the old ones give the shape that was highlighted.
    trap.step([&] { WithStep(element, &TateguErase, true); });
    bool refused = false;
    if (answer == platform::MsgResult::OK) {
        trap.step([&] {
            // Read after the question has been answered, so the write builds on the fields as they
            // stand then.
            const PlanFields f = fittings::ReadFields(CurrentFloor, element);
            if (in.subCommand == 3) {
                Write(element, fittings::SidePanelWrite(f, in.height, in.innerHeight));
                return;
            }
            const int side = fittings::RoomSideAt(CurrentFloor, fittings::RoomSideTestPoint(f));
            const auto w = fittings::ExternalWrite(f, in.paletteCode, side, in.height, in.innerHeight);
            if (w) Write(element, *w);
            else refused = true;
        });
    }
    if (refused) {
        // The accessories have no code: say so instead of the beeps of a setting.
        trap.step([&] {
            platform::MsgBox(QString::fromUtf8(fittings::AccessoryNotice), platform::MsgButtons::OK,
                             platform::MsgIcon::Exclamation, 1, Title());
        });
    } else {
        trap.step([] { BeepTwice(); });
    }
    // Also runs after Cancel or a refused code, since the erase may have drawn the opening in
    // colour 15 or removed its number.
    trap.step([&] { WithStep(element, &TateguDsp); });
}

// Registered internal fitting and entrance or back door.
void SetRegistered(base::Trap& trap, int element, const FittingInput& in) {
    const bool entrance = in.subCommand == 2;
    // The sub-command picks the label, so the two categories keep separate choices.
    const QString label = entrance ? in.entranceLabel : in.internalLabel;
    if (entrance && label.trimmed().isEmpty()) {
        // No door chosen yet: nothing is written, the chooser opens.
        if (Chooser()) trap.step([] { Chooser()(1); });
        return;
    }
    const int number = fittings::LabelNumber(label, entrance);
    fittings::FittingNames names;
    // If the library gives no names, all entries stay empty, and the question shows a blank for a
    // numbered fitting.
    trap.step([&] { names = fittings::ReadFittingNames(); });
    QString current;
    trap.step([&] { current = fittings::CurrentSettingName(fittings::ReadFields(CurrentFloor, element), names); });
    trap.step([&] { WithStep(element, &TateguHilite); });
    trap.step([] { platform::Beep(); });
    platform::MsgResult answer = platform::MsgResult::Cancel;
    trap.step([&] {
        answer = platform::MsgBox(fittings::RegisteredQuestion(current, in.height, in.innerHeight),
                                  platform::MsgButtons::OKCancel, platform::MsgIcon::Question, 1, Title());
    });
    trap.step([&] { WithStep(element, &TateguErase, true); });
    if (answer == platform::MsgResult::OK) {
        // Asked only for an entrance door, and only after OK. With ProjectSettings(1) at 120, Yes
        // lowers the inner height by 40, so 1800 is stored from 1760; No leaves it at 1800.
        int lowering = 0;
        if (entrance)
            trap.step([&] {
                const auto yes = platform::MsgBox(QString::fromUtf8(fittings::LowerQuestion),
                                                  platform::MsgButtons::YesNo, platform::MsgIcon::Question, 1,
                                                  Title());
                lowering = yes == platform::MsgResult::Yes ? ProjectSettings(1) - 80 : 0;
            });
        trap.step([&] {
            const PlanFields f = fittings::ReadFields(CurrentFloor, element);
            Write(element, fittings::RegisteredWrite(f, number, entrance, in.height, in.innerHeight, lowering));
        });
    }
    trap.step([] { platform::Beep(); });
    trap.step([&] { WithStep(element, &TateguDsp); });
}

}  // namespace

void SetFittingChooser(std::function<void(int)> open) { Chooser() = std::move(open); }

void TateguSet() {
    base::Trap trap;
    FittingInput in;
    int X = 0, Y = 0;
    // Nothing has been drawn or written yet, so a failure here or in the search simply ends the
    // command.
    if (!trap.step([&] {
            in = ReadInput();
            // The cursor is in canvas units and the plan table in tenths of them: 123.4 becomes
            // 1234.
            X = base::CInt(static_cast<float>(CursorPos.x * 10.0f));
            Y = base::CInt(static_cast<float>(CursorPos.y * 10.0f));
        }))
        return;
    int element = 0;
    if (!trap.step([&] { element = fittings::FindOpening(CurrentFloor, X, Y); })) return;
    // A click that finds no opening is told by a beep, so that an opening
    // missed is not left unset unnoticed.
    if (element == 0) {
        platform::Beep();
        return;
    }
    if (in.subCommand == 0 || in.subCommand == 3) SetExternal(trap, element, in);
    else if (in.subCommand == 1 || in.subCommand == 2) SetRegistered(trap, element, in);
    // Clears the step whichever way the command ended, so the next click starts afresh.
    PickState.pickStep = 0;
}

void TateguMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(fittings::TateguPrompt(PickState.subCommand));
}

void TateguDsp(platform::Canvas& cv, int element) {
    const int f7 = PlanElementTable(7, CurrentFloor, element);
    // The colour comes from field 7, so the redraw after a write shows the new state. The number
    // is drawn in 9 on an opening in colour 12 and in 12 otherwise, so the two always differ.
    const int colour = fc::StateColour(f7);
    DrawOpening(cv, element, colour);
    if (shared::IsOpeningKind(PlanElementTable(5, CurrentFloor, element) % 100)) {
        const PlanFields f = fittings::ReadFields(CurrentFloor, element);
        const shared::ElemPoints p{base::CInt(f[1] / 10.0), base::CInt(f[2] / 10.0), base::CInt(f[3] / 10.0),
                                   base::CInt(f[4] / 10.0)};
        plan_detail::PrintOpeningNumber(cv, p, OpeningNumber(element), colour == 12 ? 9 : 12);
    }
}

void TateguHilite(platform::Canvas& cv, int element) {
    // The whole canvas is copied before the opening is drawn over it. A second highlight without
    // an erase replaces the earlier copy.
    SavedUnder& s = Saved();
    s.image = std::make_unique<platform::Canvas>(cv.WidthPx(), cv.HeightPx());
    s.image->CopyRect(cv, 0, 0, cv.WidthPx(), cv.HeightPx(), 0, 0);
    s.source = &cv;
    DrawOpening(cv, element, 13);
}

void TateguErase(platform::Canvas& cv, int element) {
    SavedUnder& s = Saved();
    // The copy fits only the canvas it came from, at the size it had then. If the plan window was
    // resized in between, the opening is drawn over in colour 15 instead. Restoring also takes
    // away whatever else was drawn on that canvas since the highlight.
    if (s.image && s.source == &cv && s.image->WidthPx() == cv.WidthPx() && s.image->HeightPx() == cv.HeightPx()) {
        cv.CopyRect(*s.image, 0, 0, cv.WidthPx(), cv.HeightPx(), 0, 0);
    } else {
        DrawOpening(cv, element, 15);
    }
    // The copy serves once; keeping it would let a later erase bring back an outdated plan.
    s.image.reset();
    s.source = nullptr;
}

void TateguDsp() {
    if (platform::Canvas* cv = PlanCanvas()) TateguDsp(*cv, PickState.pickStep);
}

void TateguHilite() {
    if (platform::Canvas* cv = PlanCanvas()) TateguHilite(*cv, PickState.pickStep);
    // Lets pending paint events run, so the highlight can show before the question box comes up.
    QCoreApplication::processEvents();
}

void TateguErase() {
    if (platform::Canvas* cv = PlanCanvas()) TateguErase(*cv, PickState.pickStep);
    QCoreApplication::processEvents();
}

}  // namespace design
