/*
 * Shows a narrow page of radio buttons that choose which species or size the next picks on the
 * column plan will set. Each button maps to a tool code in the shared StructToolCode, which the
 * column code reads both to act on a pick and to decide between the mark view and the ordinary
 * drawing. Opening replaces the column palette with this page and redraws the floor in the mark
 * view; the return button undoes that in reverse. One file-wide pointer tracks the open page.
 */
#include "structure/columns/fork_hasir2.h"

#include "platform/canvas.h"
#include "platform/twips.h"
#include "platform/ui/option_group.h"
#include "structure/columns/hasira.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace structure {

namespace {

// Set by the constructor, and cleared by SpeciesPageClose or the destructor, whichever comes
// first.
ForkHasir2* g_page = nullptr;

// Style sheets take the colour as text: species 1, with RGB 15, 10, 226, becomes #0f0ae2.
QString CssColour(platform::Color c) { return QColor::fromRgb(platform::ToQRgb(c)).name(); }

}  // namespace

ForkHasir2* SpeciesPage() { return g_page; }

ForkHasir2::ForkHasir2(QWidget* parent) : QWidget(parent) {
    g_page = this;
    setObjectName(QStringLiteral("ForkHasir2"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(222, 222, 222));
    setPalette(pal);
    Option1 = new platform::OptionGroup(this);
    int top = 120;
    for (int i = 0; i < 16; ++i) {
        QString caption;
        if (i < 10) caption = StructStringTable(i + 2);
        else if (i < 15) caption = QStringList{"３．５寸", "４．０寸", "４．５寸", "５．０寸", "５．５寸"}[i - 10];
        else caption = QStringLiteral("設定解除");
        auto* b = new QRadioButton(caption, this);
        // A species name of the material file takes up to five full-width
        // characters; its colour box stands in the room to its right.
        platform::PlaceTwips(b, 60, top, i < 10 ? 1215 : i < 15 ? 1050 : 1440, 300);
        Option1->add(i, b);
        if (i < 10) {
            Label1[i] = new QLabel(this);
            Label1[i]->setStyleSheet(QStringLiteral("background:%1; border:1px solid black;")
                                         .arg(CssColour(SpeciesColour(i + 1))));
            platform::PlaceTwips(Label1[i], 1290, top + 45, 240, 210);
        } else if (i < 15) {
            // The size's square: ３．５寸 in the default line colour, the
            // larger sizes in colours 10 to 13.
            static const int sideTw[5] = {165, 255, 260, 260, 260};
            // The square is centred in the 300 twip row: a side of 165 starts 67 twips below the
            // row's top.
            const int side = sideTw[i - 10];
            auto* ring = new QLabel(this);
            ring->setStyleSheet(QStringLiteral("background:transparent; border:2px solid %1;")
                                    .arg(CssColour(platform::QBColor(i == 10 ? 0 : i - 1))));
            platform::PlaceTwips(ring, 1170, top + (300 - side) / 2, side, side);
        }
        // The wider step after options 9 and 14 sets the three groups apart. Option 10 starts at
        // 3510, option 15 at 5250, and the button below ends up at 5640.
        top += i == 9 || i == 14 ? 420 : 330;
    }
    Command1 = new QPushButton(QStringLiteral("戻　　る"), this);
    platform::PlaceTwips(Command1, 120, top + 60, 1320, 375);
    connect(Option1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Comes last because it selects an option, which needs the group filled and its click
    // connected.
    Form_Load();
}

ForkHasir2::~ForkHasir2() {
    // A page closed through its frame is destroyed later, when a new page may already be
    // registered; the test keeps the old one from clearing the new one's pointer.
    if (g_page == this) g_page = nullptr;
}

void ForkHasir2::Form_Load() {
    ExitConfirmed = 0;
    StructPalette = 5;
    if (MDIKForm* main = MainForm()) {
        main->ZMset0();
        for (QAction* a : {main->Emenu1, main->Emenu4}) a->setEnabled(true);
        // The plan, the other floors' columns and the floor moves stay at
        // hand: the settings apply to the columns of the floor shown.
        for (int v : {1, 2, 4, 7, 8}) main->VmenuN[size_t(v)]->setEnabled(true);
        // Saving and leaving wait for the column page.
        for (QAction* a : {main->Fmenu12, main->Fmenu13}) a->setEnabled(false);
    }
    // Option 0 stands for tool 21, which SpeciesPageOpen has already set, so a click raised here
    // returns early and leaves the pick state alone.
    Option1->setValue(0, true);
}

void ForkHasir2::Option1_Click(int index) {
    // Done before the comparison below, which must see the tool code as StepRestore leaves it.
    if (StructToolCode.code == ZoomToolCode) StepRestore();
    // Options 0 to 15 give tools 21 to 36, so option 12 is tool 33. Choosing the current tool
    // again returns early and keeps its pick step.
    const int tool = 21 + index;
    if (tool == StructToolCode.code) return;
    if (ForkSakuz* w = SakuzWindow()) w->Croff();
    StructToolCode.step = 0;
    StructToolCode.inputType = 0;
    StructToolCode.code = static_cast<int16_t>(tool);
}

void ForkHasir2::Command1_Click() {
    StructToolCode.code = 0;
    SpeciesPageClose();
    PaletteOpen(PaletteKind::Hasir);
    // HasiraReDsp draws the mark view for tools 21 to 36, so the code must be 0 by the time it
    // runs.
    StructToolCode.code = 0;
    StructToolCode.step = 0;
    StructToolCode.inputType = 0;
    // The ordinary redraw does not reset the drawing itself, unlike HasiraMarkReDsp, so the marks
    // have to go first.
    if (ForkSakuz* w = SakuzWindow()) w->DspInit();
    HasiraReDsp();
}

void SpeciesPageOpen() {
    if (ForkSakuz* w = SakuzWindow()) w->Croff();
    StructToolCode.code = 21;
    PaletteClose();
    SpeciesPageClose();
    auto* page = new ForkHasir2();
    QWidget* frame = page;
    if (MDIKForm* main = MainForm()) {
        QMdiSubWindow* sub = main->MdiArea()->addSubWindow(page, Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        frame = sub;
        platform::PlaceTwips(sub, 0, 0, 1590, std::max(1500, platform::Tw(main->height()) - 1590));
    } else {
        platform::PlaceTwips(page, 0, 0, 1590, 7000);
    }
    frame->show();
    page->show();
    // Set again with step and input type, so that picking starts from tool 21, step 0, whatever
    // the calls above left there.
    StructToolCode.code = 21;
    StructToolCode.step = 0;
    StructToolCode.inputType = 0;
    HasiraMarkReDsp();
}

void SpeciesPageClose() {
    ForkHasir2* page = g_page;
    if (!page) return;
    // Cleared before the page goes, so SpeciesPage answers nullptr from here on and a second close
    // does nothing.
    g_page = nullptr;
    StructPalette = 0;
    QWidget* frame = page;
    // addSubWindow makes the subwindow the page's parent, and deleting that frame deletes the page
    // with it. It is hidden at once because deleteLater waits for the event loop, which lets the
    // return button's click handler finish first.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(page->parentWidget())) frame = sub;
    frame->hide();
    if (frame != page) frame->deleteLater();
    else delete page;
}

}  // namespace structure
