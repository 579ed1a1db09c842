/*
 * Opens a plan or section detail drawing and builds a new section detail from seven choices.
 * EditMode (20 plan, 21 section) must be set before DetMenu, which tries the stored drawing first
 * and then branches to a new one. DrawingKind carries the result: 3 means a drawing is there, and
 * DetOpen then brings up window, palette and first sheet. FormRSnew passes its choices to RsBuild
 * and reports success through built(). Work that can fail runs in steps of base::Trap; a failed
 * step returns false and the steps after it are skipped.
 */
#include "design/detail/detail_editor.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "design/detail/detail_display.h"
#include "design/detail/detail_palette.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/controls.h"
#include "shared/file_names.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace design {

namespace {

// Decides by built() and not by the dialog's result, so every way of closing it without a finished
// build abandons the drawing.
void SectionDetailNew() {
    FormRSnew dialog(MainForm());
    platform::ShowModal(dialog);
    if (dialog.built()) {
        DetOpen();
        return;
    }
    // 作成中止 (or the dialog closed otherwise): the new drawing is abandoned.
    using B = base::Bounds;
    // The dimensions are sheet, field and element; the table goes back to 1 to 5 in each.
    FaceDrawingTable.ReDim(std::array<B, 3>{B{1, 5}, B{1, 5}, B{1, 5}});
    // The buttons set this themselves, but a dialog closed in another way passes only here, so it
    // is set again before going idle.
    CloseConfirmed = 1;
    DetBackToIdle();
}

}  // namespace

void DetBackToIdle() { BackToIdle(); }

void DetMenu() {
    base::Trap trap;
    const bool plan = EditMode == 20;
    if (!trap.step([&] {
            // DrawingKind works in both directions: 16 or 17 tells ZumenLoad which drawing is
            // wanted, and a value of 3 afterwards means it was loaded.
            DrawingKind = plan ? 16 : 17;
            ZumenLoad();
        }))
        return DetBackToIdle();
    if (DrawingKind == 3) {
        DetOpen();
        return;
    }
    if (!plan) {
        SectionDetailNew();
        return;
    }
    // PlanDetailNew can be unset; it is tested before the call, and without it the editor returns
    // to idle.
    if (!PlanDetailNew) return DetBackToIdle();
    PlanDetailNew();
}

// The order matters: the window must exist before the fit and the redraw, and the sheet must be
// set before it is drawn. A failure leaves the earlier steps in place.
void DetOpen() {
    base::Trap trap;
    if (!trap.step([] {
            if (Hooks().SakuzOpen) Hooks().SakuzOpen();
            // The section stands taller than the plan's opening view shows
            // (its roof was cut off at the top): it opens at its whole view.
            if (EditMode == 21)
                if (FormSakuz* form = SakuzWindow()) ZoomFit(*form);
        }))
        return;
    if (!trap.step([] { ShowEditorPalette(QStringLiteral("FormHSsk")); })) return;
    if (!trap.step([] {
            PickState.subCommand = 0;
            PickState.pickStyle = 2;
            PickState.pickStep = 0;
            CrossHairShown = 0;
            // DetReDsp draws the sheet named by CurrentFloor, so this has to come before it.
            CurrentFloor = 1;
        }))
        return;
    if (!trap.step([] { DetReDsp(); })) return;
    trap.step([] {
        // Only the plan shows a floor; for the section the empty text clears what the field showed
        // before.
        if (MDIHForm* main = MainForm())
            main->SetReadout(5, EditMode == 20 ? QStringLiteral(" 1階") : QString());
    });
}

// ---- FormRSnew ---------------------------------------------------------------------------

FormRSnew::FormRSnew(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("矩計詳細新規作成"));
    // Wide enough for the window manager to show the whole title; the rows
    // and buttons stand in the middle.
    platform::SizeTwips(this, 3300, 3240);
    static const char* const captions[7] = {"建物タイプ", "屋根種類",     "屋根勾配",    "２Ｆ部屋種類",
                                            "２Ｆ建具寸法", "１Ｆ部屋種類", "１Ｆ建具寸法"};
    // The position of an entry, not its text, is what choices() hands on: "900mm" is 2. Inserting
    // or reordering entries changes what a choice means to the build.
    const QStringList sizes = {QStringLiteral("600mm"),  QStringLiteral("750mm"),     QStringLiteral("900mm"),
                               QStringLiteral("1200mm"), QStringLiteral("1500mm"),    QStringLiteral("1800mm"),
                               QStringLiteral("2200mm"), QStringLiteral("欄間2200mm"), QStringLiteral("出窓900mm"),
                               QStringLiteral("出窓1200mm")};
    const QStringList rooms = {QStringLiteral("和室"), QStringLiteral("洋室")};
    const std::array<QStringList, 7> entries = {
        QStringList{QStringLiteral("総２階"), QStringLiteral("下屋付き２階"), QStringLiteral("平屋")},
        QStringList{QStringLiteral("瓦葺き"), QStringLiteral("カラーベスト"), QStringLiteral("瓦棒")},
        QStringList{QStringLiteral("２寸勾配"), QStringLiteral("３寸勾配"), QStringLiteral("４寸勾配"),
                    QStringLiteral("５寸勾配"), QStringLiteral("６寸勾配"), QStringLiteral("７寸勾配"),
                    QStringLiteral("８寸勾配"), QStringLiteral("９寸勾配"), QStringLiteral("１０寸勾配")},
        rooms, sizes, rooms, sizes};
    // Pointers to the members let one loop fill all seven; this order must match the captions and
    // the entries.
    std::array<platform::CodeCombo**, 7> combos = {&Combo1, &Combo2, &Combo3, &Combo4, &Combo5, &Combo6, &Combo7};
    for (int i = 0; i < 7; ++i) {
        // Rows are 360 twips apart, so the seventh starts at 120 + 6 x 360 = 2280 and ends at
        // 2580, above the buttons at 2700.
        const int top = 120 + i * 360;
        Label1[i] = platform::MakeLabel(this, QString::fromUtf8(captions[i]), 210, top + 45, 1080, 240);
        *combos[i] = platform::MakeAt<platform::CodeCombo>(this, 1350, top, 1590, 300);
        (*combos[i])->addItems(entries[i]);
    }
    Command1 = platform::MakeButton(this, QStringLiteral("作成開始"), 450, 2700, 1080, 375);
    Command2 = platform::MakeButton(this, QStringLiteral("作成中止"), 1770, 2700, 1080, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Comes last because it selects an entry in each box, which needs the boxes made and filled.
    Form_Load();
}

void FormRSnew::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the dialog in the area left free by taskbars; r.x() and r.y() matter where that
        // area does not start at 0.
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    for (platform::CodeCombo* c : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7}) c->setCurrentIndex(0);
}

SectionChoices FormRSnew::choices() const {
    SectionChoices c;
    c.type = Combo1->currentIndex();
    c.roof = Combo2->currentIndex();
    c.pitch = Combo3->currentIndex();
    // Upper floor first, as the boxes stand: Combo4 and Combo5 are ２Ｆ, Combo6 and Combo7 are １Ｆ.
    c.room2 = Combo4->currentIndex();
    c.size2 = Combo5->currentIndex();
    c.room1 = Combo6->currentIndex();
    c.size1 = Combo7->currentIndex();
    return c;
}

void FormRSnew::Command1_Click() {
    if (!RsBuild(choices())) return;  // the dialog stays open with its choices
    built_ = true;
    CloseConfirmed = 1;
    // The same value DetMenu takes as a loaded drawing. It is set only after the build succeeded,
    // so a failed one leaves DrawingKind alone.
    DrawingKind = 3;
    accept();
}

void FormRSnew::Command2_Click() {
    built_ = false;
    CloseConfirmed = 1;
    reject();
}

// An error raised while building from the templates ends in the trap and comes back as false,
// which keeps the dialog open.
bool RsBuild(const SectionChoices& choices) {
    base::Trap trap;
    const QString folder = base::ProgramFolder() + QString::fromUtf8(names::SectionTemplateFolder) +
                           QStringLiteral("/");
    return trap.step([&] { RsBuildFrom(choices, folder); });
}

}  // namespace design
