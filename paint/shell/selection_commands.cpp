// The main window's commands on the selection and the current layer: the
// region pop-up LDmenu, the edit menu's copy, paste, cancel and clearing
// commands, and the enabling of 貼り付け when the edit menu opens.
#include "paint/canvas/mqpsaku.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "platform/ui/option_group.h"

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>

namespace paint {

namespace {

// The literals are Japanese text in UTF-8, so they are decoded as such whatever the system's code
// page.
QString Str(const char* s) { return QString::fromUtf8(s); }

// Both carry full alpha, the form of an opaque QRgb.
constexpr QRgb White = 0xFFFFFFFFu, Black = 0xFF000000u;
constexpr int Hourglass = 11;

// Gives the layer's name for the question in ClearLayer. Layer 1 has no case of its own: whatever
// is not 0 or 2 is named as the building layer.
QString LayerName(int layer) {
    switch (layer) {
    case 0: return Str("背景");
    case 2: return Str("前景");
    default: return Str("建物");
    }
}

// The display's pointer kept and set to the hourglass while a command runs.
class DisplayPointerLock {
public:
    // The initialiser list reads the old pointer before the body overwrites it; the other way
    // round, the hourglass itself would be kept and put back.
    explicit DisplayPointerLock(MqpSaku& c) : c_(c), kept_(c.Lead1MousePointer) { c.Lead1MousePointer = Hourglass; }
    // Runs on every way out of the scope, an exception included. The canvas is held by reference,
    // so it must outlive the lock.
    ~DisplayPointerLock() { c_.Lead1MousePointer = kept_; }
    // A copy would put the pointer back a second time, perhaps after another command had set it.
    DisplayPointerLock(const DisplayPointerLock&) = delete;
    DisplayPointerLock& operator=(const DisplayPointerLock&) = delete;

private:
    MqpSaku& c_;
    int kept_;
};

}  // namespace

// ---- Menus ----------------------------------------------------------------------------------

void MDIPForm::buildEditMenu() {
    EditCopy = MainEdit->addAction(Str("コピー(&C)"));
    connect(EditCopy, &QAction::triggered, this, [this] { EditCopy_Click(); });
    EditPaste = MainEdit->addAction(Str("貼り付け(&P)"));
    connect(EditPaste, &QAction::triggered, this, [this] { EditPaste_Click(); });
    CanRgn = MainEdit->addAction(Str("選択範囲の取消(&T)"));
    connect(CanRgn, &QAction::triggered, this, [this] { CanRgn_Click(); });
    MainEdit->addSeparator();
    QMenu* clsAll = MainEdit->addMenu(Str("描画面の消去(&A)"));
    ClsABL = clsAll->addAction(Str("黒以外の全消去(&B)"));
    connect(ClsABL, &QAction::triggered, this, [this] { ClsABL_Click(); });
    ClsAAL = clsAll->addAction(Str("描画面の全消去(&S)"));
    connect(ClsAAL, &QAction::triggered, this, [this] { ClsAAL_Click(); });
    QMenu* clsHan = MainEdit->addMenu(Str("範囲内の消去(&S)"));
    ClsHan1 = clsHan->addAction(Str("黒以外の範囲消去(&B)"));
    connect(ClsHan1, &QAction::triggered, this, [this] { ClsHan1_Click(); });
    ClsHan2 = clsHan->addAction(Str("範囲内の全消去(&S)"));
    connect(ClsHan2, &QAction::triggered, this, [this] { ClsHan2_Click(); });
    // The clipboard can change while the menu is closed, also through other programs, so the state
    // of 貼り付け is worked out each time the menu is about to open.
    connect(MainEdit, &QMenu::aboutToShow, this, [this] { MainEdit_Click(); });
}

void MDIPForm::buildRegionMenu() {
    LDmenu = new QMenu(this);
    LDmenu11 = LDmenu->addMenu(Str("貼付位置の決定"));
    LDmenu111[0] = LDmenu11->addAction(Str("描画面の前面に貼付"));
    LDmenu111[1] = LDmenu11->addAction(Str("描画面の背面に貼付"));
    // The index is captured by value, since the loop variable is gone by the time an entry is
    // chosen. 0 pastes in front, 1 behind.
    for (int i = 0; i < 2; ++i) connect(LDmenu111[size_t(i)], &QAction::triggered, this, [this, i] { LDmenu111_Click(i); });
    LDmenu12 = LDmenu->addAction(Str("キャンセル"));
    connect(LDmenu12, &QAction::triggered, this, [this] { LDmenu12_Click(); });
    LDmenu13 = LDmenu->addAction(Str("範囲のコピー"));
    connect(LDmenu13, &QAction::triggered, this, [this] { LDmenu13_Click(); });
    LDmenu14 = LDmenu->addAction(Str("範囲内の消去"));
    connect(LDmenu14, &QAction::triggered, this, [this] { LDmenu14_Click(); });
    LDA1 = LDmenu->addSeparator();
    LDmenu22 = LDmenu->addMenu(Str("範囲の回転"));
    // Counts along with the labels and becomes the index handed on to RotateCase_Click: 0 to 2 are
    // the fixed turns, 3 asks for an angle. The order of the labels therefore must not change
    // alone.
    int i = 0;
    for (const char* c : {"&90度-時計まわり", "&180度-時計まわり", "&270度-時計まわり", "角度指定(&A)"}) {
        LDmenu221[size_t(i)] = LDmenu22->addAction(Str(c));
        connect(LDmenu221[size_t(i)], &QAction::triggered, this, [this, i] { LDmenu221_Click(i); });
        ++i;
    }
    LDmenu23 = LDmenu->addAction(Str("範囲の傾き"));
    connect(LDmenu23, &QAction::triggered, this, [this] { LDmenu23_Click(); });
    LDA2 = LDmenu->addSeparator();
    LDmenu31 = LDmenu->addAction(Str("範囲の作業面クリア"));
    connect(LDmenu31, &QAction::triggered, this, [this] { LDmenu31_Click(); });
}

// Fits the pop-up to the tool. Tools 3 and 5 keep just the placing submenu and cancel; tool 4 also
// keeps copy, rotation and shear but loses erasing and clearing the work surface; other tools show
// everything. Each separator goes with the entries below it.
void MDIPForm::SetRegionMenuItems(int tool) {
    const bool hatchOrText = tool == 3 || tool == 5, part = tool == 4;
    // A submenu is shown or hidden through its menuAction; setVisible on the QMenu itself would
    // open or close the pop-up window.
    LDmenu11->menuAction()->setVisible(true);
    LDmenu12->setVisible(true);
    LDmenu13->setVisible(!hatchOrText);
    LDmenu14->setVisible(!hatchOrText && !part);
    LDA1->setVisible(!hatchOrText);
    LDmenu22->menuAction()->setVisible(!hatchOrText);
    LDmenu23->setVisible(!hatchOrText);
    LDA2->setVisible(!hatchOrText && !part);
    LDmenu31->setVisible(!hatchOrText && !part);
}

void MDIPForm::MainEdit_Click() {
    const QClipboard* cb = QGuiApplication::clipboard();
    EditPaste->setEnabled(cb && !cb->image().isNull());
}

// Edge enhancement needs more than 8 bits a pixel: a layer of 24 bits enables it, one of 8 bits or
// a missing canvas disables it.
void MDIPForm::MainImage_Click() {
    const MqpSaku* c = ActiveCanvas();
    ImageEdge->setEnabled(c && c->LeadS[size_t(PaintLayer)].bits() > 8);
}

// PaintTool is set last, so it ends at 1 whatever the button group does on its change, and also
// when there is no group.
void MDIPForm::SelectRegionTool() {
    if (Option1Group) Option1Group->setValue(0, true);
    PaintTool = 1;
}

// ---- Region pop-up --------------------------------------------------------------------------

void MDIPForm::LDmenu111_Click(int index) {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    platform::BusyPointer busy;
    {
        DisplayPointerLock lock(*c);
        // The hatching being placed goes onto the work surface first.
        if (PlaceState == 1) c->HachIn();
        if (PaintTool == 4) PlaceState = 0;
        // The piece is put down before CancelRegion drops the region it belongs to.
        if (index == 0) c->FloCopy();
        else c->FloCopy2();
        PumpPaintEvents();
        c->CancelRegion();
        PumpPaintEvents();
        SelectRegionTool();
        c->DspRst();
    }
}

// Gives up the placement: unlike LDmenu111_Click it calls neither FloCopy nor FloCopy2 before the
// region goes.
void MDIPForm::LDmenu12_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    platform::BusyPointer busy;
    c->CancelRegion();
    c->DspRst();
    SelectRegionTool();
}

void MDIPForm::LDmenu13_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    platform::BusyPointer busy;
    c->CrCopy();
}

// Shared by the pop-up's erase entry and both range entries of the edit menu. The cut comes first,
// while the region still exists; then the region is dropped, the display renewed and the region
// tool selected.
void MDIPForm::eraseRegion(bool keepBlack) {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    platform::BusyPointer busy;
    if (keepBlack) c->FloCutB();
    else c->FloCut();
    c->CancelRegion();
    c->DspRst();
    SelectRegionTool();
}

void MDIPForm::LDmenu14_Click() { eraseRegion(false); }

void MDIPForm::LDmenu221_Click(int index) { RotateCase_Click(index); }

void MDIPForm::LDmenu23_Click() { ImageShear_Click(); }

// The region and the tool stay as they are, unlike after the erasing commands.
void MDIPForm::LDmenu31_Click() {
    if (MqpSaku* c = ActiveCanvas()) c->ClearWorkRegion();
}

// ---- Edit menu ---------------------------------------------------------------------------------

void MDIPForm::EditCopy_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    platform::BusyPointer busy;
    c->CrCopy();
}

void MDIPForm::EditPaste_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    const QClipboard* cb = QGuiApplication::clipboard();
    // Checked again here, because the clipboard may have changed since MainEdit_Click enabled the
    // entry.
    if (!cb || cb->image().isNull()) return;
    // Leaving the hatching or text tool drops its frame or text first, as a
    // tool change does, so the pasted picture stays in placement.
    if (PaintTool == 3 || PaintTool == 5) {
        PlaceState = 0;
        c->CancelRegion();
        PaintTool = 0;
    }
    // Opened after the early returns, so a paste with nothing to paste never enters the busy
    // state.
    BusyScope scope(*this);
    c->CrRest();
}

void MDIPForm::CanRgn_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    c->CancelRegion();
    c->DspRst();
    SelectRegionTool();
}

void MDIPForm::ClsHan1_Click() { eraseRegion(true); }
void MDIPForm::ClsHan2_Click() { eraseRegion(false); }

namespace {

// Clears the whole current layer after the question; keepBlack leaves the
// pixels of pure black.
void ClearLayer(MDIPForm& main, bool keepBlack) {
    MqpSaku* c = main.ActiveCanvas();
    // A layer without a bitmap ends the command before any question is asked.
    if (!c || c->LeadS[size_t(PaintLayer)].isNull()) return;
    // Layer 2 with keepBlack, for example, asks 前景面の黒以外をすべて消去しますか？
    const QString text = LayerName(PaintLayer) +
                         (keepBlack ? Str("面の黒以外をすべて消去しますか？") : Str("面をすべて消去しますか？"));
    if (platform::MsgBox(text, platform::MsgButtons::YesNo, platform::MsgIcon::None, 1, Str("描画面の全消去")) !=
        platform::MsgResult::Yes)
        return;
    platform::BusyPointer busy;
    // The undo copy is taken after the Yes and before the first change: a refused question leaves
    // the previous undo copy alone, and a later one would hold the cleared layer.
    c->DatBack();
    platform::imaging::Bitmap& layer = c->LeadS[size_t(PaintLayer)];
    if (keepBlack) {
        // Selects the complement of black, so the fill turns every other colour white: 0xFF000000
        // stays, 0xFFFF0000 does not. The region is then freed, or later drawing on the layer
        // would stay confined to it.
        layer.setRgnColor(Black, platform::imaging::rgn::Complement);
        layer.fillRgn(White);
        layer.freeRgn();
    } else {
        layer.fill(White);
    }
    c->DspRst();
}

}  // namespace

void MDIPForm::ClsABL_Click() { ClearLayer(*this, true); }
void MDIPForm::ClsAAL_Click() { ClearLayer(*this, false); }

}  // namespace paint
