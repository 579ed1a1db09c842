/*
 * Builds the main window, drives its menu states and fits its child windows to the frame. The
 * constructor creates the controls and menus, and MDIForm_Load later restores the placement and
 * sets the starting values, so it needs a finished window. Start buttons and menu entries run the
 * same handler methods. Size and state changes lead to MDIForm_Resize, which uses the shared
 * OpenPalette and OpenCanvas numbers to find the windows to fit. Palettes switch the menus through
 * ZMset0 and ZMset1, and the shared CloseConfirmed flag carries one answer to the close question
 * through the closing of children and frame.
 */
#include "design/shell/mdihform.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "design/shell/commands.h"
#include "design/shell/form_version.h"
#include "design/shell/logo.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/shell/window_place.h"
#include "design/state.h"
#include "platform/fonts.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/ui/main_frame.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPixmap>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace design {

namespace {

// Set by the constructor and cleared by the destructor; the free functions below reach the window
// through MainForm() and cope with null.
MDIHForm* g_mainForm = nullptr;

// The frame's size in the normal state as designed (twips).
constexpr int DesignWidth = 12000;
// Both sizes go to ApplyWindowPlace in MDIForm_Load; the constructor itself starts the frame
// maximized.
constexpr int DesignHeight = 9000;

}  // namespace

MDIHForm* MainForm() { return g_mainForm; }

// Any nonzero CloseConfirmed counts as an earlier Yes. Because the answer stays in that shared
// flag, later windows in the same close get true without a second question.
bool ConfirmClose() {
    if (CloseConfirmed != 0) return true;
    platform::Beep();
    const auto r = platform::MsgBox(QStringLiteral("終了してよろしいですか？"), platform::MsgButtons::YesNo,
                                    platform::MsgIcon::Question, 2, QStringLiteral("ＴＡＬＶＥＮ の終了"));
    // Any result other than Yes refuses the close, and the flag stays 0 so the next attempt asks
    // again.
    if (r != platform::MsgResult::Yes) {
        CloseConfirmed = 0;
        return false;
    }
    CloseConfirmed = 1;
    return true;
}

// Handles two situations: a palette closed by itself, where the question is asked here, and a
// palette closed after a Yes was already given, where the question is skipped. OpenPalette is set
// to 0 here in the first situation only.
bool PaletteUnload(QAction* MDIHForm::*menu) {
    if (CloseConfirmed == 0) {
        if (!ConfirmClose()) return false;
        OpenPalette = 0;
        CloseConfirmed = 1;
    }
    // This is a second test and not an else, because the block above leaves the flag at 1. A fresh
    // Yes and an earlier one therefore both restore the menus; a flag value other than 0 or 1 lets
    // the palette close with the menus untouched.
    if (CloseConfirmed == 1) {
        if (MDIHForm* main = MainForm()) {
            // Two null tests: the first is for a caller that passes no menu member, the second for
            // a member whose action has not been created.
            if (menu && main->*menu) (main->*menu)->setChecked(false);
            main->ZMset1();
        }
    }
    return true;
}

// Unlike in PaletteUnload, menu must point to a real member here, since it is applied without a
// test. Without a main window nothing happens.
void PaletteLoadMenus(QAction* MDIHForm::*menu) {
    MDIHForm* main = MainForm();
    if (!main) return;
    // Must run before the loop: ZMset0 disables Fmenu2, which the loop then enables again. In the
    // other order the plan submenu would stay off while the palette is open.
    main->ZMset0();
    for (QAction* a : {main->Fmenu2, main->Fmenu12, main->Fmenu13, main->Emenu4, main->Vmenu2, main->Vmenu3,
                       main->Vmenu6, main->Vmenu7, main->Vmenu8})
        if (a) a->setEnabled(true);
    if (QAction* own = main->*menu) {
        // Apart from Fmenu21, buildMenus creates its entries without a check mark, so the entry is
        // made checkable before it is checked.
        own->setCheckable(true);
        own->setChecked(true);
    }
}

// LoadWindow supplies the widget, and a null result ends the call with nothing shown. The
// sub-window around the widget, if there is one, is what gets the borderless flag and the
// placement.
void ShowEditorPalette(const QString& name) {
    QWidget* w = LoadWindow(name);
    if (!w) return;
    MDIHForm* main = MainForm();
    QWidget* frame = w;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        frame = sub;
        // Changing window flags hides a widget in Qt. The flag is therefore set only when missing,
        // and ahead of the show calls below.
        if (!(sub->windowFlags() & Qt::FramelessWindowHint))
            sub->setWindowFlags(sub->windowFlags() | Qt::FramelessWindowHint);
    }
    // The height comes from PaletteHeightTw, so it can exceed the frame's height less 1590 when
    // the controls reach further down.
    if (main) main->PlaceChildTwips(w, 0, 0, 1590, main->PaletteHeightTw(w));
    // Frame and content are shown separately, since showing the sub-window does not bring back a
    // content widget that was hidden explicitly. Without a sub-window both calls go to the same
    // widget.
    frame->show();
    w->show();
}

MDIHForm::MDIHForm(QWidget* parent) : QMainWindow(parent) {
    // Registered before the controls are built, so code that runs during construction already gets
    // this window from MainForm().
    g_mainForm = this;
    buildControls();
    buildMenus();
    setWindowState(Qt::WindowMaximized);
}

MDIHForm::~MDIHForm() {
    // The test keeps the registration of another instance that was created after this one.
    if (g_mainForm == this) g_mainForm = nullptr;
}

// ---- Construction ---------------------------------------------------------------

void MDIHForm::buildControls() {
    // The column is requested first and centralWidget() read after it; the strips, the start panel
    // and the MDI area all become children of that widget.
    QVBoxLayout* layout = shared::CentralColumn(*this);
    QWidget* central = centralWidget();

    // Read-out strip
    Picture2 = new QWidget(central);
    Picture2->setFixedHeight(platform::Px(348));
    // The two numbers are left edge and width in twips, and the strip is laid out as a chain: this
    // label ends at 60 + 1095 = 1155 and the next starts at 1215. Widening one item means moving
    // those to its right.
    Label2[0] = shared::ReadoutLabel(Picture2, 60, 1095);
    Label2[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label2[5] = shared::ReadoutLabel(Picture2, 1215, 2175);
    Label2[5]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1[9] = shared::CaptionLabel(Picture2, QStringLiteral("ﾋﾟｯﾁ"), 3450, 480);
    Combo1 = shared::PitchCombo(Picture2, 3930, 900);
    Label1[1] = shared::CaptionLabel(Picture2, QStringLiteral("ﾓｼﾞｭｰﾙ"), 4920, 720);
    Label2[1] = shared::ReadoutLabel(Picture2, 5640, 615);
    Label1[2] = shared::CaptionLabel(Picture2, QStringLiteral("mm"), 6270, 360);
    Label1[3] = shared::CaptionLabel(Picture2, QStringLiteral("X"), 6660, 240);
    Label2[2] = shared::ReadoutLabel(Picture2, 6900, 1035);
    Label1[4] = shared::CaptionLabel(Picture2, QStringLiteral("mm"), 7950, 360);
    Label1[5] = shared::CaptionLabel(Picture2, QStringLiteral("Y"), 8340, 240);
    Label2[3] = shared::ReadoutLabel(Picture2, 8580, 1035);
    Label1[6] = shared::CaptionLabel(Picture2, QStringLiteral("mm"), 9630, 360);
    Label1[7] = shared::CaptionLabel(Picture2, QStringLiteral("T"), 10020, 240);
    Label2[4] = shared::ReadoutLabel(Picture2, 10260, 1035);
    Label1[8] = shared::CaptionLabel(Picture2, QStringLiteral("mm"), 11310, 360);
    // activated fires on a choice by the user, not on setCurrentIndex. Code that sets the box
    // itself must therefore write SnapPitch too, as MDIForm_Load and SetSnapPitchBox do.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int) { Combo1_Click(); });
    layout->addWidget(Picture2);

    // Start panel
    Picture3 = new QWidget(central);
    // The fixed height keeps the layout from squeezing the panel. While the panel is hidden it
    // takes no room, and the MDI area grows into its place.
    Picture3->setFixedHeight(platform::Px(6495));
    Image1 = new QLabel(Picture3);
    platform::PlaceTwips(Image1, 120, 120, 3030, 660);
    Image1->setFrameShape(QFrame::Box);
    // Two pixels less in each direction leave room for the one-pixel box line on both sides.
    Image1->setPixmap(MakeLogo(platform::Px(3030) - 2, platform::Px(660) - 2));
    Label5 = new QLabel(Picture3);
    platform::PlaceTwips(Label5, 120, 840, 6000, 285);
    Label5->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));
    // Button 0 stands outside the groups and stays enabled, because setting the file name is the
    // step that must be possible before a project exists.
    Command1[0] = new QPushButton(QStringLiteral("ファイル名設定"), Picture3);
    platform::PlaceTwips(Command1[0], 120, 1200, 2055, 375);

    // Each row holds title, first and last button index, left and top. The ranges 1-5, 6-14,
    // 15-17, 18-20 and 21-23 cover buttons 1 to 23 without gap or overlap, and the left edges are
    // 1935 twips apart.
    const shared::CommandGroup groups[5] = {
        {"平面図作成", 1, 5, 120, 1740},    {"その他図面", 6, 14, 2055, 1740},
        {"機能", 15, 17, 3990, 1740},       {"用紙への出力", 18, 20, 5925, 1740},
        {"DXF･SXF変換", 21, 23, 7860, 1740},
    };
    // The position in this list is the button index, so the order must match the handler table in
    // Command1_Click. A caption moved here alone would start the wrong command.
    const char* captions[24] = {"ファイル名設定", "部屋割付設定", "図面入力",       "建具設定",
                                "記号入力",       "屋根伏図入力", "立面図作成",     "展開図作成",
                                "外観パース作成", "鳥瞰図作成",   "内観パース作成", "敷地図作成",
                                "配置図作成",     "平面詳細図作成", "矩計詳細図作成", "3D-CG作成",
                                "構造図作成",     "ドルセル起動", "標準図面出力",   "平面詳細図出力",
                                "矩計詳細図出力", "標準図面変換", "平面詳細図変換", "矩計詳細図変換"};
    // Fills Frame1 and Command1 through the raw array pointers, so it must come before the loops
    // that use buttons 1 to 23.
    shared::BuildCommandGroups(Picture3, groups, captions, Frame1.data(), Command1.data());
    // These stay off until SetProjectEntriesEnabled turns them on.
    for (int i = 1; i < 24; ++i) Command1[i]->setEnabled(false);
    for (int i = 0; i < 24; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    layout->addWidget(Picture3);

    // The area of the palettes and drawing windows
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setBackground(QColor(128, 128, 128));
    // A palette taller than the area (an 800 x 600 screen) is scrolled to.
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The stretch factor gives the area all the height that the fixed-height strip and panel
    // leave.
    layout->addWidget(mdiArea_, 1);

    // Prompt strip, at the foot of the frame over the area's bottom rows
    // (placePromptStrip).
    const shared::PromptStrip strip = shared::BuildPromptStrip(central, 6390, 7200, 2400);
    // The strip is not put into the layout: it overlaps the MDI area, and placePromptStrip sets
    // its geometry.
    Picture1 = strip.strip;
    Label4 = strip.caption;
    Msg = strip.msg;
    Label3 = strip.maker;
    // The strip lies over the MDI area, so it has to paint its own background or the area would
    // show through.
    Picture1->setAutoFillBackground(true);
    // The filters report size changes of the central widget and the area, which is how the strip
    // follows the window. AddChild adds the same filter to its sub-windows.
    central->installEventFilter(this);
    mdiArea_->installEventFilter(this);
}

// The prompt strip lies along the foot of the frame, over the bottom rows of
// the area of the palettes and drawing windows. A palette at the area's left
// edge that reaches down into those rows (the CG panel palette, taller than
// the area left above the strip on an 800 x 600 screen) keeps them: the strip
// then starts at the palette's right edge, so that no control of the palette
// lies under it. The drawing window, the frame's height less 1590 twips,
// always ends above it.
void MDIHForm::placePromptStrip() {
    QWidget* central = centralWidget();
    // Events can ask for a placement when parts of the window do not exist, so there is nothing to
    // do until all three are there.
    if (!central || !Picture1 || !mdiArea_) return;
    const int h = Picture1->height();
    const int top = central->height() - h;
    const QWidget* viewport = mdiArea_->viewport();
    int left = 0;
    for (const QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        // Hidden windows and windows that start right of the area's left edge do not push the
        // strip aside.
        if (!sub->isVisible() || sub->x() > 0) continue;
        // Mapped to the central widget's coordinates, because the strip is placed in those and not
        // in the area's.
        const QRect r(sub->mapTo(central, QPoint(0, 0)), sub->size());
        // QRect's right() and bottom() are the last pixels inside, hence the + 1. Example: central
        // 1000 x 600 and strip height 26 give top 574; a palette 106 wide at x 0 whose bottom is
        // 590 gives left 106 and a strip 894 wide, while a bottom of 573 changes nothing. A window
        // as wide as the viewport is left out, as it would leave the strip no room.
        if (r.bottom() >= top && r.right() + 1 < viewport->width()) left = std::max(left, r.right() + 1);
    }
    Picture1->setGeometry(left, top, std::max(1, central->width() - left), h);
    // Strip and area are siblings that overlap, so the strip must be raised to stay visible.
    Picture1->raise();
}

// Watches without consuming: every event goes on to the base class. The filter sees an event
// before its target does, so most placements are queued until the target has handled it; a child
// just added or removed is then in its settled state.
bool MDIHForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::LayoutRequest:
            if (watched == centralWidget() || watched == mdiArea_ || qobject_cast<QMdiSubWindow*>(watched))
                QMetaObject::invokeMethod(this, [this] { placePromptStrip(); }, Qt::QueuedConnection);
            // On a resize the new size is already known, so the strip is also moved at once and
            // does not lag behind the frame. The queued call then corrects it after the layout has
            // run.
            if (event->type() == QEvent::Resize) placePromptStrip();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIHForm::buildMenus() {
    // Adds an entry and connects its handler; a null handler would give an entry that does
    // nothing.
    auto act = [this](QMenu* menu, const char* text, void (MDIHForm::*handler)()) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        if (handler) connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    // Returns the submenu's own action, so enabling or disabling Fmenu2, Fmenu11, Pmenu1 or Pmenu2
    // governs the whole submenu. The menu itself is handed out through out for adding the entries.
    auto sub = [](QMenu* menu, const char* text, QMenu** out) {
        QMenu* m = menu->addMenu(QString::fromUtf8(text));
        if (out) *out = m;
        return m->menuAction();
    };
    QMenuBar* bar = menuBar();

    Fmenu = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    Fmenu1 = act(Fmenu, "ファイル名設定", &MDIHForm::Fmenu1_Click);
    Fmenu->addSeparator();
    QMenu* plan = nullptr;
    Fmenu2 = sub(Fmenu, "平面図作成", &plan);
    Fmenu20 = act(plan, "部屋割付設定", &MDIHForm::Fmenu20_Click);
    Fmenu21 = act(plan, "図面入力", &MDIHForm::Fmenu21_Click);
    // Qt flips the mark of a checkable entry on a click before its handler runs, so the mark seen
    // in the handler is already the new one.
    Fmenu21->setCheckable(true);
    Fmenu22 = act(plan, "建具設定", &MDIHForm::Fmenu22_Click);
    Fmenu23 = act(plan, "記号入力", &MDIHForm::Fmenu23_Click);
    Fmenu24 = act(plan, "屋根伏図入力", &MDIHForm::Fmenu24_Click);
    Fmenu3 = act(Fmenu, "立面図作成", &MDIHForm::Fmenu3_Click);
    Fmenu4 = act(Fmenu, "展開図作成", &MDIHForm::Fmenu4_Click);
    Fmenu5 = act(Fmenu, "外観パース作成", &MDIHForm::Fmenu5_Click);
    Fmenu6 = act(Fmenu, "鳥瞰図作成", &MDIHForm::Fmenu6_Click);
    Fmenu7 = act(Fmenu, "内観パース作成", &MDIHForm::Fmenu7_Click);
    Fmenu8 = act(Fmenu, "敷地図作成", &MDIHForm::Fmenu8_Click);
    Fmenu9 = act(Fmenu, "配置図作成", &MDIHForm::Fmenu9_Click);
    Fmenu->addSeparator();
    Fmenu15 = act(Fmenu, "3D-CG作成", &MDIHForm::Fmenu15_Click);
    Fmenu16 = act(Fmenu, "構造図作成", &MDIHForm::Fmenu16_Click);
    Fmenu->addSeparator();
    QMenu* detail = nullptr;
    Fmenu11 = sub(Fmenu, "詳細図作成", &detail);
    Fmenu111 = act(detail, "平面詳細図作成", &MDIHForm::Fmenu111_Click);
    Fmenu112 = act(detail, "矩計詳細図作成", &MDIHForm::Fmenu112_Click);
    Fmenu->addSeparator();
    Fmenu17 = act(Fmenu, "上書き保存する", &MDIHForm::Fmenu17_Click);
    Fmenu12 = act(Fmenu, "保存して作図終了", &MDIHForm::Fmenu12_Click);
    Fmenu13 = act(Fmenu, "作図を中止する", &MDIHForm::Fmenu13_Click);
    Fmenu->addSeparator();
    Fmenu14 = act(Fmenu, "TALVENの終了", &MDIHForm::Fmenu14_Click);

    Emenu = bar->addMenu(QStringLiteral("編集(&E)"));
    Emenu1 = act(Emenu, "階複写", &MDIHForm::Emenu1_Click);
    Emenu->addSeparator();
    Emenu2 = act(Emenu, "Ｘ軸（左右）反転", &MDIHForm::Emenu2_Click);
    Emenu3 = act(Emenu, "Ｙ軸（上下）反転", &MDIHForm::Emenu3_Click);
    Emenu->addSeparator();
    Emenu4 = act(Emenu, "作図画面BMP編集", &MDIHForm::Emenu4_Click);

    Vmenu = bar->addMenu(QStringLiteral("表示(&V)"));
    Vmenu2 = act(Vmenu, "上階へ移動", &MDIHForm::Vmenu2_Click);
    Vmenu3 = act(Vmenu, "下階へ移動", &MDIHForm::Vmenu3_Click);
    Vmenu4 = act(Vmenu, "次面へ移動", &MDIHForm::Vmenu4_Click);
    Vmenu5 = act(Vmenu, "前面へ移動", &MDIHForm::Vmenu5_Click);
    Vmenu->addSeparator();
    Vmenu6 = act(Vmenu, "上階表示", &MDIHForm::Vmenu6_Click);
    Vmenu7 = act(Vmenu, "下階表示", &MDIHForm::Vmenu7_Click);
    Vmenu->addSeparator();
    Vmenu8 = act(Vmenu, "屋根表示", &MDIHForm::Vmenu8_Click);

    Pmenu = bar->addMenu(QStringLiteral("出力(&P)"));
    QMenu* paper = nullptr;
    Pmenu1 = sub(Pmenu, "用紙への出力", &paper);
    Pmenu11 = act(paper, "標準図面出力", &MDIHForm::Pmenu11_Click);
    Pmenu12 = act(paper, "平面詳細図出力", &MDIHForm::Pmenu12_Click);
    Pmenu13 = act(paper, "矩計詳細図出力", &MDIHForm::Pmenu13_Click);
    QMenu* dxf = nullptr;
    Pmenu2 = sub(Pmenu, "DXF･SXFﾌｧｲﾙ変換", &dxf);
    Pmenu21 = act(dxf, "標準図面DXF･SXF変換", &MDIHForm::Pmenu21_Click);
    Pmenu22 = act(dxf, "平面詳細図DXF･SXF変換", &MDIHForm::Pmenu22_Click);
    Pmenu23 = act(dxf, "矩計詳細図DXF･SXF変換", &MDIHForm::Pmenu23_Click);

    Smenu = bar->addMenu(QStringLiteral("ツール(&S)"));
    Smenu1 = act(Smenu, "環境設定", &MDIHForm::Smenu1_Click);
    Smenu->addSeparator();
    Smenu2 = act(Smenu, "登録記号作成", &MDIHForm::Smenu2_Click);
    Smenu3 = act(Smenu, "ドルセル起動", &MDIHForm::Smenu3_Click);
    Smenu->addSeparator();
    Smenu4 = act(Smenu, "ﾃﾞｰﾀ管理", &MDIHForm::Smenu4_Click);

    Hmenu = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    Hmenu1 = act(Hmenu, "操作・機能説明", &MDIHForm::Hmenu1_Click);
    Hmenu3 = act(Hmenu, "TALVENのHomePage", &MDIHForm::Hmenu3_Click);
    Hmenu->addSeparator();
    Hmenu2 = act(Hmenu, "バージョン情報", &MDIHForm::Hmenu2_Click);
}

// ---- Load ------------------------------------------------------------------------

void MDIHForm::MDIForm_Load() {
    // 1. The placement file. A bad value is reported; the values before it count.
    const WindowPlace place = shared::LoadWindowPlace(names::DesignWindowPlaceFile);
    // 2. Restore the placement, or keep the designed maximized frame.
    if (WindowPlaceOff == 0) {
        // The designed 12000 x 9000 twips are passed along with the loaded placement.
        shared::ApplyWindowPlace(*this, place, DesignWidth, DesignHeight);
    } else {
        setWindowState(Qt::WindowMaximized);
    }
    // 3-4. Help file and caption.
    setWindowTitle(QString::fromUtf8(ProgramTitle) + QStringLiteral("  ") +
                   base::Format(VersionMajor, QStringLiteral("#0")) + QStringLiteral(".") +
                   base::Format(VersionMinor, QStringLiteral("00")));
    // 5-6. Snap pitch "1/2"; floor read-out empty, floor 1.
    Combo1->setCurrentIndex(1);
    // Written by hand, because setCurrentIndex does not lead to Combo1_Click.
    SnapPitch = 1;
    Label2[5]->clear();
    CurrentFloor = 1;
    // 7. The structural program's entry only when its program is there.
    const QString structure = platform::SuiteProgram(QStringLiteral("TLVWSXKZ.EXE"));
    // An empty path and a file of length 0 both count as a missing program, and the menu entry is
    // hidden for either.
    if (structure.isEmpty() || base::FileLength(structure) == 0) {
        // An empty leftover is deleted; an empty path is tested first so that there is a file name
        // to remove.
        if (!structure.isEmpty()) QFile::remove(structure);
        Fmenu16->setVisible(false);
    }
    // ZMset0, ZMset1 and SetProjectEntriesEnabled do not touch Fmenu15 and Fmenu16, so this state
    // holds through their calls.
    Fmenu16->setEnabled(false);
    Fmenu15->setEnabled(false);
    // 8. The overwrite entry appears only in the plan modes.
    Fmenu17->setVisible(false);
    // 9. Project label.
    RefreshProjectLabel();
}

// ---- Menu states -----------------------------------------------------------------

void MDIHForm::ZMset0() {
    // The exit entry Fmenu14 is switched off along with the others; ZMset1 turns it on again.
    for (QAction* a : {Fmenu1, Fmenu2, Fmenu3, Fmenu4, Fmenu5, Fmenu6, Fmenu7, Fmenu8, Fmenu9, Fmenu14, Pmenu1,
                       Pmenu2, Fmenu11})
        a->setEnabled(false);
    Msg->clear();
    // The cached prompt is emptied together with the visible line so that the two agree.
    PromptCache.clear();
}

void MDIHForm::ZMset1() {
    // Enables the entries without looking at ProjectCode. The start buttons are not changed here;
    // SetProjectEntriesEnabled handles those.
    for (QAction* a : {Fmenu1, Fmenu2, Fmenu3, Fmenu4, Fmenu5, Fmenu6, Fmenu7, Fmenu8, Fmenu9}) a->setEnabled(true);
    Fmenu12->setEnabled(false);
    Fmenu13->setEnabled(false);
    Fmenu14->setEnabled(true);
    for (QAction* a : {Emenu1, Emenu2, Emenu3, Emenu4, Vmenu2, Vmenu3, Vmenu4, Vmenu5, Vmenu6, Vmenu7, Vmenu8})
        a->setEnabled(false);
    for (QAction* a : {Pmenu1, Pmenu2, Fmenu11}) a->setEnabled(true);
    Msg->clear();
    PromptCache.clear();
}

// ---- Helpers for the other windows -------------------------------------------------

void MDIHForm::ShowStartPanel(bool visible) { Picture3->setVisible(visible); }

// The two shared values are reset even when no main window exists. The menus are not part of this
// step; they return to idle through ZMset1.
void BackToIdle() {
    EditMode = 99;
    ZoomScale = 1.0f;
    if (MDIHForm* main = MainForm()) {
        main->SetReadout(5, QString());
        main->ShowStartPanel(true);
    }
}

// Asks whether the panel itself was hidden. isVisible() would also be false whenever the frame is
// not on screen.
bool MDIHForm::StartPanelShown() const { return !Picture3->isHidden(); }

void MDIHForm::SetReadout(int index, const QString& text) {
    // An index outside 0 to 5 is ignored, and Readout answers it with an empty string, the same as
    // for an empty label.
    if (index >= 0 && index < int(Label2.size())) Label2[index]->setText(text);
}

QString MDIHForm::Readout(int index) const {
    return index >= 0 && index < int(Label2.size()) ? Label2[index]->text() : QString();
}

void MDIHForm::RefreshProjectReadouts() {
    // Label2[5] is left alone here; BackToIdle clears that one.
    Label2[0]->setText(ProjectCode);
    Label2[1]->setText(QString::number(ModuleSize));
    // The X, Y and T read-outs measured the drawing of the project before.
    for (int i = 2; i <= 4; ++i) Label2[i]->clear();
}

void MDIHForm::RefreshProjectLabel() {
    Label5->setText(ProjectCode.isEmpty() ? QStringLiteral("※最初にファイル名を設定して下さい。")
                                          : QStringLiteral("ファイル名：") + ProjectCode);
}

// Changes the visible line and leaves PromptCache as it is.
void MDIHForm::SetPrompt(const QString& text) { Msg->setText(text); }

QString MDIHForm::Prompt() const { return Msg->text(); }

void MDIHForm::SetProjectEntriesEnabled(bool enabled) {
    // Fmenu1, Fmenu14 and button 0 are left out, so that a file name can be set and the program
    // ended with no project. Buttons 15 and 16 follow this call, while their menu entries do not.
    for (QAction* a : {Fmenu2, Fmenu3, Fmenu4, Fmenu5, Fmenu6, Fmenu7, Fmenu8, Fmenu9, Fmenu11, Pmenu1, Pmenu2})
        a->setEnabled(enabled);
    for (int i = 1; i <= 23; ++i) Command1[i]->setEnabled(enabled);
}

void MDIHForm::SetSnapPitchBox(int index) {
    Combo1->setCurrentIndex(index);
    // Needed because selecting an item from code does not emit the signal that runs Combo1_Click.
    SnapPitch = static_cast<int16_t>(index);
}

// Accepts either a finished sub-window or a plain widget, which the area wraps in a new one. The
// returned sub-window is the frame to move, size and close.
QMdiSubWindow* MDIHForm::AddChild(QWidget* window) {
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window);
    if (sub) {
        mdiArea_->addSubWindow(sub);
    } else {
        sub = mdiArea_->addSubWindow(window);
    }
    // Closing destroys the sub-window together with the widget inside it, so pointers to either
    // must not be used after a close.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The prompt strip makes way for a palette that reaches down beside it.
    sub->installEventFilter(this);
    // No toolkit logo in the window's corner (or in the menu bar once it is
    // maximised): the program's windows carry no icon.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    sub->setWindowIcon(QIcon(blank));
    return sub;
}

void MDIHForm::PlaceChildTwips(QWidget* child, int left, int top, int width, int height) {
    QWidget* frame = child;
    // For a wrapped child the surrounding sub-window is moved, so the given size includes its
    // border and title bar, if it has them.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) frame = sub;
    platform::PlaceTwips(frame, left, top, width, height);
}

// Uses the outer geometry, including the title bar and borders drawn by the window system.
int MDIHForm::FrameWidthTw() const { return platform::Tw(frameGeometry().width()); }

int MDIHForm::PaletteHeightTw(const QWidget* palette) const {
    // The lowest edge of the visible children plus a margin of 60 twips; a null palette counts as
    // 0. Example: with a frame height of 9000 the first value is 7410; controls ending at 7000
    // give 7060 and 7410 wins, controls ending at 8000 give 8060 and that wins.
    const int controls = palette ? platform::Tw(palette->childrenRect().bottom() + 1) + 60 : 0;
    return std::max(FrameHeightTw() - 1590, controls);
}

int MDIHForm::FrameHeightTw() const { return platform::Tw(frameGeometry().height()); }

// ---- Events ----------------------------------------------------------------------

void MDIHForm::Combo1_Click() { SnapPitch = static_cast<int16_t>(Combo1->currentIndex()); }

void MDIHForm::Command1_Click(int index) {
    using Handler = void (MDIHForm::*)();
    // Indexed by button number in the same order as the captions in buildControls; for instance 17
    // carries the caption ドルセル起動 and runs Smenu3_Click.
    static const Handler handlers[24] = {
        &MDIHForm::Fmenu1_Click,   &MDIHForm::Fmenu20_Click,  &MDIHForm::Fmenu21_Click,
        &MDIHForm::Fmenu22_Click,  &MDIHForm::Fmenu23_Click,  &MDIHForm::Fmenu24_Click,
        &MDIHForm::Fmenu3_Click,   &MDIHForm::Fmenu4_Click,   &MDIHForm::Fmenu5_Click,
        &MDIHForm::Fmenu6_Click,   &MDIHForm::Fmenu7_Click,   &MDIHForm::Fmenu8_Click,
        &MDIHForm::Fmenu9_Click,   &MDIHForm::Fmenu111_Click, &MDIHForm::Fmenu112_Click,
        &MDIHForm::Fmenu15_Click,  &MDIHForm::Fmenu16_Click,  &MDIHForm::Smenu3_Click,
        &MDIHForm::Pmenu11_Click,  &MDIHForm::Pmenu12_Click,  &MDIHForm::Pmenu13_Click,
        &MDIHForm::Pmenu21_Click,  &MDIHForm::Pmenu22_Click,  &MDIHForm::Pmenu23_Click,
    };
    if (index < 0 || index >= 24) return;
    const Handler handler = handlers[index];
    (this->*handler)();
}

// A change of window state, such as minimizing, need not come with a resize event, so it is passed
// to MDIForm_Resize as well.
void MDIHForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) MDIForm_Resize();
}

void MDIHForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

void MDIHForm::MDIForm_Resize() {
    // The steps below change window sizes and process events, both of which can bring a resize
    // back in here. The guard makes such a nested call return at once.
    const platform::ReentryGuard guard(inResize_);
    if (!guard) return;

    // 1. The main window is never left minimized.
    if (windowState() & Qt::WindowMinimized) {
        // Clears just the minimized bit, so a frame that was maximized before comes back
        // maximized.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        return;
    }
    // 2. Nothing to fit without a child window.
    if (OpenPalette == 0 && OpenCanvas == 0) return;
    // 3. With one the frame keeps at least 6000 x 5000 twips (snapped back
    // once the window system has finished the resize).
    shared::KeepMinimumFrame(*this, 6000, 5000);
    // 4. The open palette takes the frame's height.
    static const char* const palettes[14] = {nullptr,     "FormHeim",  "FormHeya",  "FormTategu", "FormKigo",
                                             "FormYane",  "FormRitu",  "FormGnew",  "FormHaich",  "FormSikic",
                                             "FormTenk",  "FormTnew",  "FormPsaku", "FormHSsk"};
    // OpenPalette is the index into the table; 0 means no palette, which is why entry 0 is null
    // and the test starts at 1.
    if (OpenPalette >= 1 && OpenPalette <= 13) {
        if (QWidget* p = FindWindow(QString::fromUtf8(palettes[OpenPalette]))) {
            QWidget* frame = p;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget())) frame = sub;
            // Only the height follows the frame; the palette keeps its width. The lower bound of 1
            // keeps the size valid.
            frame->resize(frame->width(), std::max(1, platform::Px(PaletteHeightTw(p))));
        }
    }
    // 5. The drawing window takes the rest, then fits its scroll bars and redraws.
    if (OpenCanvas == 1 || OpenCanvas == 2) {
        const QString name = OpenCanvas == 1 ? QStringLiteral("FormSakuz") : QStringLiteral("FormPSZ");
        if (QWidget* c = FindWindow(name)) {
            QWidget* frame = c;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(c->parentWidget())) frame = sub;
            // A frame of 12000 x 9000 twips gives a drawing window of 10220 x 7410. The 1780 taken
            // from the width is the palette's 1590 plus 190 more.
            frame->resize(std::max(1, platform::Px(FrameWidthTw() - 1780)),
                          std::max(1, platform::Px(FrameHeightTw() - 1590)));
            // Lets the pending resize and layout events reach the drawing window before the hook
            // works with its new size.
            QCoreApplication::processEvents();
            const auto& fit = OpenCanvas == 1 ? Hooks().SakuzResized : Hooks().PszResized;
            // The hook is optional; without one the window is resized and nothing more is done.
            if (fit) fit();
        }
    }
}

// ---- Closing -----------------------------------------------------------------------

void MDIHForm::closeAllChildren(bool* refused) {
    *refused = false;
    // Works on a copy of the list, since closing a sub-window changes the area's own list during
    // the loop.
    const auto subs = mdiArea_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        // The first refusal ends the loop. Children closed before it stay closed.
        if (!sub->close()) {
            *refused = true;
            return;
        }
    }
}

void MDIHForm::closeEvent(QCloseEvent* event) {
    // 1. Help pages shown by an outside browser cannot be closed; forget them.
    platform::CloseHelp();
    // The child windows close first; each asks while nothing is confirmed, so
    // the user is asked once. A No anywhere cancels the whole close.
    bool refused = false;
    // With a palette open, its Yes sets CloseConfirmed to 1 and the frame's ConfirmClose below
    // passes silently; if no child has asked, that call puts the question itself.
    closeAllChildren(&refused);
    if (refused) {
        // Takes back a Yes that another child may have received before the refusal, so the next
        // attempt to close asks again.
        CloseConfirmed = 0;
        event->ignore();
        return;
    }
    // 2. The frame's own question when the close box was used.
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    // 3. The exit command: placement, then the end of the program.
    if (!exiting_) {
        // Marks the exit as under way, so a second close event does not save the placement again.
        exiting_ = true;
        savePlacement();
        CloseConfirmed = 1;
    }
    event->accept();
    endProgram();
}

void MDIHForm::savePlacement() {
    // The same switch that skips restoring in MDIForm_Load also skips saving, so the stored
    // placement stays unchanged while it is on.
    if (WindowPlaceOff != 0) return;
    shared::SaveWindowPlace(names::DesignWindowPlaceFile, *this);
}

void MDIHForm::endProgram() {
    // Asks for the end of the event loop only if one is running in this thread. The call returns
    // at once, and the loop ends after the current handler is done.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

}  // namespace design
