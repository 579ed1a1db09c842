/*
 * Runs the tool palette of the layout plan and the canvas click that uses it. The option handlers
 * turn a tool, line kind or hatch pattern into PickState's sub-command and pick style and set its
 * step back to 0. HaiClick reads that state together with the cursor position, converts the picks
 * to plan coordinates and stores the resulting elements on face 1 through LayoutStore, drawing
 * them as they are stored. HaiPromptText words the prompt from the same sub-command and step, so
 * the numbers used by the handlers, the prompt switch and the click switch must agree.
 * RegisterLayoutPlan hands the window and these procedures to the shell.
 */
#include "design/layout/form_haich.h"

#include "base/numbers.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/face_editor/face_tools.h"
#include "design/layout/layout_plan.h"
#include "design/plan_input/plan_tables.h"
#include "design/project/design_model.h"
#include "design/shell/shell_state.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "design/annotation/kigo_input.h"
#include "design/annotation/kigo_rules.h"
#include "shared/dialog_value.h"
#include "shared/three_point_arc/three_point_arc.h"
#include "shared/routines.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"
#include "shared/ui/ui_helpers.h"

#include <algorithm>

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace design {

namespace {

// Set by the constructor and cleared by the destructor, so it is null while no palette exists and
// callers of HaichPalette must test it.
FormHaich* g_palette = nullptr;

// Does nothing while the drawing window has not set its hook.
void Croff() {
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

// Switches to sub-command s with pick style p; the tool already active keeps
// the pick in progress.
void SwitchTool(int s, int p) {
    auto& k = PickState;
    if (k.subCommand == s) return;
    // Runs before the fields change, while PickState still describes the pick being given up.
    Croff();
    k.pickStyle = static_cast<int16_t>(p);
    k.subCommand = static_cast<int16_t>(s);
    k.pickStep = 0;
}

}  // namespace

FormHaich* HaichPalette() { return g_palette; }

// Steps count from 0. Two-step tools treat every step other than 0 as the second pick, while the
// arc (5) and the dimension line (11) tell three steps apart. Sub-commands 0 to 2, the plain
// lines, share the default branch.
QString HaiPromptText(int s, int step) {
    const char* start = step == 0 ? "始点" : "終点";
    QString part;
    switch (s) {
    case 3: case 6: case 7: case 8: case 9:
        part = QStringLiteral("表示領域の対角の") + QString::fromUtf8(start); break;
    case 4: part = QStringLiteral("円の") + (step == 0 ? QStringLiteral("中心点") : QStringLiteral("外周点")); break;
    case 5:
        part = QStringLiteral("円弧の") + (step == 0   ? QStringLiteral("始点")
                                           : step == 1 ? QStringLiteral("終点")
                                                       : QStringLiteral("中間点"));
        break;
    case 10: part = QStringLiteral("文字を表示させる左側の下端"); break;
    case 11:
        part = step == 0   ? QStringLiteral("寸法線の始点")
               : step == 1 ? QStringLiteral("寸法線の終点")
                           : QStringLiteral("引出線を延ばす位置");
        break;
    case 12: part = QStringLiteral("寸法を表示する") + (step == 0 ? QStringLiteral("位置の中心の下端") : QStringLiteral("方向")); break;
    case 13: part = QStringLiteral("削除する線"); break;
    case 14: part = QStringLiteral("削除する領域の対角の") + QString::fromUtf8(start); break;
    case 15: part = QStringLiteral("切り取る領域の対角の") + QString::fromUtf8(start); break;
    default: part = QStringLiteral("線の") + QString::fromUtf8(start); break;
    }
    return QStringLiteral("◎") + part + QStringLiteral("を指示して下さい｡");
}

void HaiMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(HaiPromptText(PickState.subCommand, PickState.pickStep));
}

FormHaich::FormHaich(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("配置図作成"));
    setCursor(Qt::ArrowCursor);
    platform::SizeTwips(this, 1605, 5610);
    Options1 = new platform::OptionGroup(this);
    Options2 = new platform::OptionGroup(this);
    Options3 = new platform::OptionGroup(this);
    // The position in this table is the index Option1_Click receives, so the order must match its
    // sub table. The uneven tops leave room for Frame2 under the first button and Frame1 under the
    // second.
    static const char* const tools[8] = {"装飾線入力", "ハッチング入力", "文字入力", "寸法線入力",
                                         "寸法文字入力", "削除（一点）", "削除（範囲）", "面切取り"};
    static const int tops[8] = {0, 1680, 3480, 3840, 4200, 4560, 4920, 5280};
    for (int i = 0; i < 8; ++i) {
        Option1[i] = platform::MakeAt<QRadioButton>(this, 0, tops[i], 1605, 300);
        Option1[i]->setText(QString::fromUtf8(tools[i]));
        Options1->add(i, Option1[i]);
    }
    Frame2 = platform::MakeAt<QGroupBox>(this, 120, 330, 1365, 1290);
    Frame2->setTitle(QStringLiteral("種類"));
    // The kinds are pictured by their own lines and shapes (drawn in code).
    static const char* const kinds[6] = {"──", "‥‥", "－・", "□", "○", "◠"};
    // Two columns apart, the right one clear of the frame's right line.
    for (int i = 0; i < 6; ++i) {
        // The remainder picks the column and the quotient the row: i = 3 lies at 60 + 660 = 720
        // across and 270 + 330 = 600 down. The index doubles as the sub-command of the line kind.
        Option2[i] = platform::MakeAt<QRadioButton>(Frame2, 60 + 660 * (i % 2), 270 + 330 * (i / 2), 600, 300);
        Option2[i]->setText(QString::fromUtf8(kinds[i]));
        Options2->add(i, Option2[i]);
    }
    Frame1 = platform::MakeAt<QGroupBox>(this, 120, 2010, 1365, 1410);
    Frame1->setTitle(QStringLiteral("種類"));
    static const char* const swatches[4] = {"≡", "Ⅲ", "＼", "／"};
    for (int i = 0; i < 4; ++i) {
        Option3[i] = platform::MakeAt<QRadioButton>(Frame1, 90 + 630 * (i % 2), 270 + 330 * (i / 2), 600, 300);
        Option3[i]->setText(QString::fromUtf8(swatches[i]));
        Options3->add(i, Option3[i]);
    }
    Label1 = platform::MakeLabel(Frame1, QStringLiteral("間隔"), 90, 1000, 450, 255);
    Text1 = platform::MakeTextBox(Frame1, 525, 960, 465, 300, 3);
    Text1->setText(QStringLiteral("100"));
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the digits pass (the backward delete edits as usual).
    Text1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Text1));
    // Focus changes reach Text1_GotFocus and Text1_LostFocus through eventFilter.
    Text1->installEventFilter(this);
    Label2 = platform::MakeLabel(Frame1, QStringLiteral("mm"), 990, 1000, 360, 255);
    connect(Options1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    connect(Options2, &platform::OptionGroup::Click, this, [this](int i) { Option2_Click(i); });
    connect(Options3, &platform::OptionGroup::Click, this, [this](int i) { Option3_Click(i); });
    g_palette = this;
    // Comes last because it colours the buttons and frames and sets the groups built above.
    Form_Load();
}

FormHaich::~FormHaich() {
    // A palette built later may have taken the pointer over; it is cleared only when it still
    // names this one.
    if (g_palette == this) g_palette = nullptr;
}

void FormHaich::Form_Load() {
    CloseConfirmed = 0;
    OpenPalette = 8;
    if (MDIHForm* main = MainForm()) {
        main->ZMset0();
        for (QAction* a : {main->Fmenu12, main->Fmenu13, main->Emenu4})
            if (a) a->setEnabled(true);
    }
    const QColor grey(222, 222, 222), blue(206, 206, 255), green(206, 255, 206);
    shared::SetBackColor(this, grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, grey);
    shared::SetBackColor(Frame1, blue);
    for (QRadioButton* o : Option3) shared::SetBackColor(o, blue);
    shared::SetBackColor(Frame2, green);
    for (QRadioButton* o : Option2) shared::SetBackColor(o, green);
    if (CrossHairShown) Croff();
    {
        // The groups are silenced so that setting the first buttons does not run the click
        // handlers; the matching pick state is written directly below. Options3 is left alone, and
        // Option1_Click copes with no pattern being chosen.
        QSignalBlocker b1(Options1), b2(Options2);
        Options1->setValue(0, true);
        Options2->setValue(0, true);
    }
    // Sub-command 0 with style 1 is the plain line, in step with the two buttons just set.
    PickState.subCommand = 0;
    PickState.pickStyle = 1;
    PickState.pickStep = 0;
}

bool FormHaich::Form_Unload() { return PaletteUnload(nullptr); }

// A false result from Form_Unload refuses the close and the palette stays open.
void FormHaich::closeEvent(QCloseEvent* event) {
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

bool FormHaich::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1) {
        if (event->type() == QEvent::FocusIn) Text1_GotFocus();
        if (event->type() == QEvent::FocusOut) Text1_LostFocus();
    }
    // The events are passed on after the handlers have run, so the text box still does its own
    // focus work.
    return QWidget::eventFilter(watched, event);
}

void FormHaich::Option1_Click(int index) {
    StepRestoreIfZooming();
    // Pairs of sub-command and pick style by button index; button 3, for example, gives
    // sub-command 11 with style 3. The first two rows are placeholders, because those tools take
    // their sub-command from the chosen kind or pattern.
    static const int sub[8][2] = {{0, 0}, {0, 0}, {10, 0}, {11, 3}, {12, 1}, {13, 0}, {14, 2}, {15, 2}};
    if (index == 0) {
        // Pick style by line kind: 1 for the three lines, 2 for the box, 4 for the circle and 3
        // for the arc. Option2_Click holds the same mapping, and the two must be changed together.
        static const int style[6] = {1, 1, 1, 2, 4, 3};
        int kind = Options2->selected();
        // With no usable selection the plain line is taken, which also keeps the index inside the
        // style table.
        if (kind < 0 || kind > 5) kind = 0;
        SwitchTool(kind, style[kind]);
    } else if (index == 1) {
        // Starts from the fourth pattern, so 9 results both when that one is chosen and when none
        // is; the loop replaces it with 6, 7 or 8 for the first three.
        int s = 9;
        for (int i = 0; i < 3; ++i)
            if (Options3->value(i)) s = 6 + i;
        SwitchTool(s, 2);
    } else if (index >= 2 && index <= 7) {
        SwitchTool(sub[index][0], sub[index][1]);
    }
    // Written even when the tool did not change, so the prompt again shows the step of a pick in
    // progress.
    HaiMsg();
}

void FormHaich::Option2_Click(int index) {
    const int style = index == 3 ? 2 : index == 4 ? 4 : index == 5 ? 3 : 1;
    auto& k = PickState;
    // PickState is changed before the tool button is moved below. An Option1_Click(0) raised by
    // that move then finds the sub-command already equal to the kind, and SwitchTool leaves it as
    // it is.
    if (index != k.subCommand) {
        Croff();
        if (style == 4) k.x[2] = 0;  // the rubber circle's radius
        k.pickStyle = static_cast<int16_t>(style);
        k.pickStep = 0;
        k.subCommand = static_cast<int16_t>(index);
    }
    if (!Options1->value(0)) {
        Options1->setValue(0, true);
    } else {
        HaiMsg();
    }
}

void FormHaich::Option3_Click(int index) {
    // Patterns 0 to 3 are sub-commands 6 to 9, the numbers LayoutHatchLines expects. As in
    // Option2_Click, the state is set before the tool button moves.
    const int s = index + 6;
    if (s != PickState.subCommand) {
        Croff();
        PickState.pickStyle = 2;
        PickState.pickStep = 0;
        PickState.subCommand = static_cast<int16_t>(s);
    }
    if (!Options1->value(1)) {
        Options1->setValue(1, true);
    } else {
        HaiMsg();
    }
}

void FormHaich::Text1_GotFocus() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QStringLiteral("線の間隔サイズ(10～500mm)を入れて下さい。"));
    PromptCache.clear();
}

void FormHaich::Text1_LostFocus() {
    double v = base::Val(Text1->text());
    // The validator limits the length but not the range, so 7 or 999 can still be typed; both
    // become 50 here.
    if (v > 500 || v < 10) {
        platform::Beep();
        v = 50;
        // Queued because the focus is still moving away while this handler runs. Text1 is the
        // context object, so the call is dropped if the box is destroyed first.
        QMetaObject::invokeMethod(Text1, [t = Text1] { t->setFocus(); }, Qt::QueuedConnection);
    }
    Text1->setText(base::Format(v, QStringLiteral("###")));
}

namespace {

// Stores a layout element and draws it; a full layout says so and refuses.
bool StoreAndDraw(LayoutElement e) {
    if (!LayoutStore(e)) {
        platform::Beep();
        platform::MsgBox(QString::fromUtf8(LayoutFullText), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                         QString());
        return false;
    }
    // LayoutStore has already moved FaceNext(1) past the new element, which therefore sits one
    // below it.
    HaiElm(FaceNext(1) - 1);
    return true;
}

// Elements hold 16-bit values, so plan coordinates are narrowed here before they are stored.
int16_t W(int v) { return base::I16(v); }

// Asks for the dimension number (the default padded to five characters) and
// stores it; an empty or non-positive entry stores nothing.
void DimNumberEntry(const QString& def, int x, int y, int orientation) {
    // DialogValue carries the default into the dialog and the entry back out, so it must be set
    // before SunpoInput and read after it.
    shared::DialogValue = (def + QStringLiteral("     ")).left(5);
    shared::SunpoInput();
    if (const auto e = LayoutDimNumber(shared::DialogValue, x, y, orientation)) StoreAndDraw(*e);
}

}  // namespace

void HaiClick() {
    // The layout is face 1: the face editor's delete rule works on it for
    // the duration of the click, and the current floor is given back after.
    struct FaceOne {
        // The member initialiser saves the floor before the constructor body overwrites it. The
        // destructor restores it on the early returns and on exceptions as well.
        int16_t floor = CurrentFloor;
        FaceOne() { CurrentFloor = 1; }
        ~FaceOne() { CurrentFloor = floor; }
    } face;
    base::Trap trap;
    if (!trap.step([] {
            // A module below 1600 is replaced by 1820 before ModuleSize is taken from it; the
            // hatch spacing and the default dimension below both depend on ModuleSize.
            if (DrawingParams(1, 2) < 1600) DrawingParams(1, 2) = 1820;
            ModuleSize = DrawingParams(1, 2);
            if (MDIHForm* main = MainForm()) main->SetReadout(1, QString::number(ModuleSize));
        }))
        return;
    const int tool = PickState.subCommand;
    const int style = PickState.pickStyle;
    FacePicks p;
    if (!trap.step([&] {
            p.cx = ToPlanCoord(CursorPos.x);
            p.cy = ToPlanCoord(CursorPos.y);
            // Styles 1, 2 and 4 take the first point from the stored pick and the second from the
            // cursor. Style 3 has two stored picks, and the cursor is its third point. Style 0
            // works from the cursor alone.
            if (style == 1 || style == 2 || style == 4 || style == 3) {
                p.x1 = ToPlanCoord(PickState.x[1]);
                p.y1 = ToPlanCoord(PickState.y[1]);
                p.x2 = style == 3 ? ToPlanCoord(PickState.x[2]) : p.cx;
                p.y2 = style == 3 ? ToPlanCoord(PickState.y[2]) : p.cy;
            } else {
                p.x1 = p.cx;
                p.y1 = p.cy;
            }
        }))
        return;
    try {
        switch (tool) {
        case 0: case 1: case 2:
            trap.step([&] {
                LineOrder(p.x1, p.y1, p.x2, p.y2);
                // Sub-commands 0, 1 and 2 become element kinds 1, 2 and 3.
                StoreAndDraw({W(p.x1), W(p.y1), W(p.x2), W(p.y2), static_cast<int16_t>(tool + 1)});
            });
            break;
        case 3:
            trap.step([&] {
                BoxOrder(p.x1, p.y1, p.x2, p.y2);
                // The box has no element kind of its own: it is stored as four separate lines. If
                // the layout fills up part way, the sides already stored remain.
                const LayoutElement sides[4] = {{W(p.x1), W(p.y1), W(p.x2), W(p.y1), 1},
                                                {W(p.x2), W(p.y1), W(p.x2), W(p.y2), 1},
                                                {W(p.x1), W(p.y2), W(p.x2), W(p.y2), 1},
                                                {W(p.x1), W(p.y1), W(p.x1), W(p.y2), 1}};
                for (const LayoutElement& e : sides)
                    if (!StoreAndDraw(e)) break;
            });
            break;
        case 4:
            trap.step([&] {
                // The radius is kept in PickState.x[2] at a tenth of plan units, so 45 there gives
                // 450. A circle element holds centre, radius and 0 with kind 7284.
                const int r = base::CInt(static_cast<double>(PickState.x[2]) * 10);
                StoreAndDraw({W(p.x1), W(p.y1), W(r), 0, 7284});
                // Cleared so that the next circle does not start from this radius.
                PickState.x[2] = 0;
            });
            break;
        case 5:
            trap.step([&] {
                // The layout's arc follows the face editor's rules (whole
                // degrees, radius cap 30000, end code cut to ten).
                const auto arc = shared::EnkoSet(p.x1, p.y1, p.x2, p.y2, p.cx, p.cy, shared::FaceArcPolicy);
                if (!arc) {
                    platform::Beep();
                    return;
                }
                StoreAndDraw({W(arc->cx), W(arc->cy), W(arc->radius), W(arc->start), W(arc->kind)});
            });
            break;
        case 6: case 7: case 8: case 9:
            trap.step([&] {
                BoxOrder(p.x1, p.y1, p.x2, p.y2);
                const QString typed = HaichPalette() ? HaichPalette()->Text1->text() : QStringLiteral("100");
                // One module is 960 plan units. With a module of 1820, a spacing of 100 mm is 100
                // / 1820 * 960, about 52.7 units before CInt. Without a palette 100 is used.
                const int sp = base::CInt(base::Val(typed) / ModuleSize * 960);
                // A spacing below one unit would fill the face with one line.
                if (sp < 1) {
                    platform::Beep();
                    return;
                }
                for (const LayoutElement& e : LayoutHatchLines(tool, p.x1, p.y1, p.x2, p.y2, sp))
                    if (!StoreAndDraw(e)) return;
            });
            break;
        case 10:
            trap.step([&] {
                QString text;
                if (!TextAsked(text)) return;
                int x = p.x1;
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const QString ch = text.mid(i, 1);
                    if (ch == QStringLiteral("　") || ch == QStringLiteral(" ")) continue;
                    const int c = base::SjisCode(ch);
                    // Codes 1 to 255 advance by half a cell, 75 units, and the others by 150. From
                    // x = 1000, a half-width letter puts the next character at 1075, and a
                    // full-width one after it moves on to 1225.
                    const int w = (c <= 0 || c >= 256) ? 1 : 2;
                    // Each character is an element of its own, with its lower left point, its code
                    // in the fourth value and kind 11.
                    if (!StoreAndDraw({W(x), W(p.y1), 0, static_cast<int16_t>(c), 11})) return;
                    x = base::CInt(150.0 / w + x);
                }
            });
            break;
        case 11:
            trap.step([&] {
                LineOrder(p.x1, p.y1, p.x2, p.y2);
                const bool vertical = p.x1 == p.x2;
                const int length = vertical ? p.y2 - p.y1 : p.x2 - p.x1;
                // The dimension is built from plain elements: a circle of radius 20 at both ends,
                // the line, then two extension lines reaching to the third pick. A refusal stops
                // the sequence, keeps what was stored and skips the number dialog.
                if (!StoreAndDraw({W(p.x1), W(p.y1), 20, 0, 7284})) return;
                if (!StoreAndDraw({W(p.x2), W(p.y2), 20, 0, 7284})) return;
                if (!StoreAndDraw({W(p.x1), W(p.y1), W(p.x2), W(p.y2), 1})) return;
                int nx, ny;
                if (vertical) {
                    if (!StoreAndDraw({W(p.x1), W(p.y1), W(p.cx), W(p.y1), 1})) return;
                    if (!StoreAndDraw({W(p.x1), W(p.y2), W(p.cx), W(p.y2), 1})) return;
                    nx = p.x1;
                    ny = base::CInt((p.y2 + p.y1) / 2.0);
                } else {
                    if (!StoreAndDraw({W(p.x1), W(p.y1), W(p.x1), W(p.cy), 1})) return;
                    if (!StoreAndDraw({W(p.x2), W(p.y1), W(p.x2), W(p.cy), 1})) return;
                    // The number is placed at the middle of the line: ends at 960 and 2880 put it
                    // at 1920.
                    nx = base::CInt((p.x2 + p.x1) / 2.0);
                    ny = p.y1;
                }
                DimNumberEntry(LayoutDimDefault(length, ModuleSize), nx, ny, vertical ? 1 : 2);
            });
            break;
        case 12:
            trap.step([&] {
                // The second pick gives just a direction. From (1000, 1000) to (1500, 1100) the
                // move is 500 across against 100 down, so the orientation is 2; a tie gives 1.
                const int orientation = std::abs(p.x2 - p.x1) > std::abs(p.y2 - p.y1) ? 2 : 1;
                DimNumberEntry(QString(), p.x1, p.y1, orientation);
            });
            break;
        case 13:
            trap.step([&] { PointDelete(p.cx, p.cy); });
            // Stands outside the trapped step, so the redraw does not depend on the delete having
            // run to its end.
            HaiReDsp();
            break;
        case 14:
            trap.step([&] {
                BoxOrder(p.x1, p.y1, p.x2, p.y2);
                // FaceNext(1) is the next free slot, so the last used one is one below; the
                // table's own bound caps it.
                const int count = std::min<int>(FaceNext(1) - 1, FaceDrawingTable.UBound(3));
                for (int i = 1; i <= count; ++i) {
                    const LayoutElement e = {FaceDrawingTable(1, 1, i), FaceDrawingTable(1, 2, i),
                                             FaceDrawingTable(1, 3, i), FaceDrawingTable(1, 4, i),
                                             FaceDrawingTable(1, 5, i)};
                    if (e[4] == 0 || !LayoutInBox(e, p.x1, p.y1, p.x2, p.y2)) continue;
                    // Deleting sets the kind to 0 and leaves the slot where it is. FaceNext(1) is
                    // not lowered, so the other elements keep their numbers.
                    FaceDrawingTable(1, 5, i) = 0;
                    platform::Beep();
                }
            });
            HaiReDsp();
            break;
        case 15:
            // The cut-out: the face editor's cut on face 1, the outer piece of
            // a line cut in two through the layout's store and its message.
            trap.step([&] {
                // FaceFull is caught inside the step so that HaiReDsp still follows; the outer
                // handler would skip the redraw and leave the partly cut plan undrawn.
                try {
                    CutOutPolicy policy;
                    policy.storePiece = [](const shared::FaceElem& piece) {
                        LayoutElement e = piece;
                        // Puts the left end first, or the smaller y on a vertical line: (500, 100)
                        // to (200, 300) becomes (200, 300) to (500, 100). Both coordinates must be
                        // swapped together.
                        if (e[0] > e[2]) {
                            std::swap(e[0], e[2]);
                            std::swap(e[1], e[3]);
                        } else if (e[0] == e[2] && e[1] > e[3]) {
                            std::swap(e[1], e[3]);
                        }
                        if (LayoutStore(e)) return true;
                        platform::Beep();
                        platform::MsgBox(QString::fromUtf8(LayoutFullText), platform::MsgButtons::OK,
                                         platform::MsgIcon::None, 1, QString());
                        return false;
                    };
                    CutOut(p, policy);
                } catch (const FaceFull&) {
                    // The full layout has said so; the rest of the cut is left.
                }
            });
            HaiReDsp();
            break;
        default: break;
        }
    } catch (const FaceFull&) {
        // The capacity message has been shown; what was stored stays.
    }
    // Also reached after a full layout, since FaceFull is caught above.
    HaiMsg();
}

void RegisterLayoutPlan() {
    ShellHooks& h = Hooks();
    h.HaiStart = [] { HaiStart(); };
    // Registers a factory, not a window: building the palette is what sets g_palette and runs
    // Form_Load.
    RegisterWindow(QStringLiteral("FormHaich"), [] { return new FormHaich; });
    SetInputProc(InputProc::HaiClick, [] { HaiClick(); });
    SetRedrawHook(RedrawProc::HaiReDsp, [] { HaiReDsp(); });
    SetPromptHook(PromptProc::HaiMsg, [] { HaiMsg(); });
}

}  // namespace design
