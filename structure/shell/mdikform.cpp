/*
 * Runs the main window of the structural program: builds its bars, panel and menus and turns
 * clicks into calls of the procedures in Hooks(). StructDrawState decides what may run: 99 is
 * idle, 1 to 6 an open drawing, 90 and 91 output, 0 a running quantity take-off. Commands that
 * start a drawing, an output or a take-off ask for 99 and a valid project and hide the button
 * panel before they change the state. ExitConfirmed is shared by the closing paths, so that a
 * confirmed exit is not asked about again.
 */
#include "structure/shell/mdikform.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/run_error.h"
#include "platform/fonts.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/errdsp.h"
#include "shared/file_names.h"
#include "shared/form_version.h"
#include "shared/logo.h"
#include "shared/ui/main_frame.h"
#include "shared/window_place.h"
#include "structure/shell/fork_prset.h"
#include "structure/shell/hooks.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/fork_file.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace structure {

namespace {

// Set by the constructor and cleared by the destructor; it owns nothing. MainForm() is null
// outside that span, so callers test it.
MDIKForm* g_mainForm = nullptr;

constexpr int DesignWidth = 9315;
constexpr int DesignHeight = 6390;

// Indexed by drawing kind 1 to 6, hence the empty entry 0.
const char* const kKindNames[7] = {"", "基礎図", "土台伏図", "柱伏図", "小屋伏図", "電気設備図", "給排水設備図"};
// Stems without 図, as Fmenu13_Click adds "図作成": kind 2 gives "土台伏図作成".
const char* const kAbortNames[7] = {"", "基礎", "土台伏", "柱伏", "小屋伏", "電気設備", "給排水設備"};

// The code becomes part of file names, so being set is not enough: it must also pass the check
// KozoMain uses.
bool HasProject() { return !ProjectCode.isEmpty() && base::IsValidProjectCode(ProjectCode); }

}  // namespace

MDIKForm* MainForm() { return g_mainForm; }

QString MainCaption() {
    return QStringLiteral("ＴＡＬＶＥＮ 構造   Ver ") + QString::number(shared::VersionMajor) + QStringLiteral(".") +
           base::Format(shared::VersionMinor, QStringLiteral("00"));
}

// A nonzero ExitConfirmed passes without a question. Any answer but Yes leaves it 0, so the next
// attempt asks again.
bool ConfirmClose() {
    if (ExitConfirmed != 0) return true;
    platform::Beep();
    const auto r = platform::MsgBox(QStringLiteral("終了してよろしいですか？"), platform::MsgButtons::YesNo,
                                    platform::MsgIcon::Question, 2, QStringLiteral("ＴＡＬＶＥＮ 構造 の終了"));
    if (r != platform::MsgResult::Yes) {
        ExitConfirmed = 0;
        return false;
    }
    ExitConfirmed = 1;
    return true;
}

MDIKForm::MDIKForm(QWidget* parent) : QMainWindow(parent) {
    g_mainForm = this;
    setObjectName(QStringLiteral("MDIKForm"));
    buildControls();
    buildMenus();
    setWindowTitle(MainCaption());
    setWindowState(Qt::WindowMaximized);
}

MDIKForm::~MDIKForm() {
    if (g_mainForm == this) g_mainForm = nullptr;
}

// ---- Construction ----

void MDIKForm::buildControls() {
    QVBoxLayout* layout = shared::CentralColumn(*this);
    QWidget* central = centralWidget();

    // Top bar
    Picture2 = new QWidget(central);
    Picture2->setFixedHeight(platform::Px(348));
    // A code of six capitals and the drawing names of every floor whole.
    Label2[0] = shared::ReadoutLabel(Picture2, 45, 1110);
    Label2[0]->setAlignment(Qt::AlignCenter);
    // The drawing name starts with its own blank, so it takes no indent of
    // the box's; the room saved and some of the pitch caption's stay after
    // the longest name, so that its end shows ("給排水設備" has no 図 to cut).
    Label2[5] = shared::ReadoutLabel(Picture2, 1185, 1455);
    Label2[5]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label2[5]->setIndent(0);
    // The read-outs fit the window's design width of 9315 twips: six digits
    // in each of X, Y and T, with a gap between each "mm" and the next letter.
    Label1[0] = shared::CaptionLabel(Picture2, QStringLiteral("ﾋﾟｯﾁ"), 2640, 390);
    Combo1 = shared::PitchCombo(Picture2, 3030, 840);
    Label1[1] = shared::CaptionLabel(Picture2, QStringLiteral("ﾓｼﾞｭｰﾙ"), 3885, 570);
    Label2[1] = shared::ReadoutLabel(Picture2, 4470, 540);
    Label1[2] = shared::CaptionLabel(Picture2, QStringLiteral("mm"), 5010, 330);
    // One pass sets a caption, a read-out and a unit. For T, i = 2, left is 5400 + 2640 = 8040,
    // the caption is Label1[7], the read-out Label2[4] and the unit Label1[8]; the unit ends at
    // 8040 + 915 + 330 = 9285, inside the design width of 9315.
    for (int i = 0; i < 3; ++i) {
        const int left = 5400 + 1320 * i;
        Label1[size_t(3 + 2 * i)] = shared::CaptionLabel(Picture2, QString(QChar(u"XYT"[i])), left, 165);
        Label2[size_t(2 + i)] = shared::ReadoutLabel(Picture2, left + 165, 765);
        // The unit right after its read-out, a blank's width clear of the
        // next letter.
        Label1[size_t(4 + 2 * i)] = shared::CaptionLabel(Picture2, QStringLiteral("mm"), left + 915, 330);
        Label1[size_t(4 + 2 * i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int) { Combo1_Click(); });
    layout->addWidget(Picture2);

    // Button panel
    Picture3 = new QWidget(central);
    Picture3->setFixedHeight(platform::Px(4200));
    Image1 = new QLabel(Picture3);
    platform::PlaceTwips(Image1, 120, 120, 3030, 660);
    Image1->setFrameShape(QFrame::Box);
    Image1->setPixmap(shared::MakeLogo(platform::Px(3030) - 2, platform::Px(660) - 2));
    const shared::CommandGroup groups[4] = {{"構造図作成", 1, 6, 120, 900},
                                            {"機能", 7, 7, 2055, 900},
                                            {"用紙への出力", 8, 8, 3990, 900},
                                            {"DXF･SXF変換", 9, 9, 5925, 900}};
    const char* captions[10] = {"",         "基礎図作成",   "土台伏図作成", "柱伏図作成",   "小屋伏図作成",
                                "電気設備図作成", "給排水設備図作成", "数量自動集計", "構造図面出力", "構造図面変換"};
    shared::BuildCommandGroups(Picture3, groups, captions, Frame1.data(), Command1.data());
    for (int i = 1; i <= 9; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    layout->addWidget(Picture3);

    mdiArea_ = new QMdiArea(central);
    mdiArea_->setBackground(QColor(128, 128, 128));
    // A palette taller than the area (a small screen) is scrolled to.
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The stretch of 1 gives this area the height the bars and the panel leave, so it grows when
    // the panel is hidden.
    layout->addWidget(mdiArea_, 1);

    // Bottom bar
    const shared::PromptStrip strip = shared::BuildPromptStrip(central, 5985, 6720, 2340);
    Picture1 = strip.strip;
    Label4 = strip.caption;
    Msg = strip.msg;
    Label3 = strip.maker;
    layout->addWidget(Picture1);
}

void MDIKForm::buildMenus() {
    // The inner lambda drops the checked flag that triggered carries, and holds its own copy of
    // the handler, as the connection outlives this call.
    auto act = [this](QMenu* menu, const char* text, std::function<void()> handler) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        connect(a, &QAction::triggered, this, [handler] { handler(); });
        return a;
    };
    QMenuBar* bar = menuBar();
    Fmenu = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    Fmenu1 = act(Fmenu, "ファイル名設定", [this] { Fmenu1_Click(); });
    Fmenu->addSeparator();
    Fmenu3 = act(Fmenu, "基礎図作成", [this] { StartKind(1); });
    Fmenu4 = act(Fmenu, "土台伏図作成", [this] { StartKind(2); });
    Fmenu5 = act(Fmenu, "柱伏図作成", [this] { StartKind(3); });
    Fmenu6 = act(Fmenu, "小屋伏図作成", [this] { StartKind(4); });
    Fmenu7 = act(Fmenu, "電気設備図作成", [this] { StartKind(5); });
    Fmenu8 = act(Fmenu, "給排水設備図作成", [this] { StartKind(6); });
    Fmenu->addSeparator();
    Fmenu12 = act(Fmenu, "保存して作図終了", [this] { Fmenu12_Click(); });
    Fmenu13 = act(Fmenu, "作図を中止する", [this] { Fmenu13_Click(); });
    Fmenu->addSeparator();
    Fmenu21 = act(Fmenu, "数量自動集計", [this] { Fmenu21_Click(); });
    Fmenu->addSeparator();
    Fmenu14 = act(Fmenu, "TALVEN構造の終了", [this] { Fmenu14_Click(); });

    Emenu = bar->addMenu(QStringLiteral("編集(&E)"));
    Emenu1 = act(Emenu, "数量の確認", [this] { Emenu1_Click(); });
    Emenu->addSeparator();
    Emenu4 = act(Emenu, "作図画面ＢＭＰ編集", [this] { Emenu4_Click(); });

    Vmenu = bar->addMenu(QStringLiteral("表示(&V)"));
    const char* views[9] = {"", "平面図表示", "上階柱表示", "　柱　表　示", "下階柱表示",
                            "基礎表示", "屋根表示", "上階へ移動", "下階へ移動"};
    for (int i = 1; i <= 8; ++i) {
        if (i == 2 || i == 7) Vmenu->addSeparator();
        VmenuN[i] = act(Vmenu, views[i], [this, i] { Vmenu_Click(i); });
    }

    Pmenu = bar->addMenu(QStringLiteral("出力(&P)"));
    QMenu* paper = Pmenu->addMenu(QStringLiteral("用紙への出力"));
    // The submenu's own action is kept, since switching it covers the whole submenu; Pmenu11 and
    // Pmenu21 are not switched one by one.
    Pmenu1 = paper->menuAction();
    Pmenu11 = act(paper, "構造図面出力", [this] { Pmenu11_Click(); });
    QMenu* dxf = Pmenu->addMenu(QStringLiteral("DXF･SXFﾌｧｲﾙ変換"));
    Pmenu2 = dxf->menuAction();
    Pmenu21 = act(dxf, "構造図面DXF･SXF変換", [this] { Pmenu21_Click(); });

    Smenu = bar->addMenu(QStringLiteral("設定(&S)"));
    Smenu1 = act(Smenu, "環境設定", [this] { Smenu1_Click(); });
    Smenu->addSeparator();
    Smenu2 = act(Smenu, "基本ピッチ・基礎サイズ設定", [this] { Smenu_Click(2); });
    Smenu3 = act(Smenu, "材種名登録", [this] { Smenu_Click(3); });
    Smenu4 = act(Smenu, "材種・等級・寸法設定", [this] { Smenu_Click(4); });

    Hmenu = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    Hmenu1 = act(Hmenu, "操作・機能説明", [this] { Hmenu1_Click(); });
    Hmenu->addSeparator();
    Hmenu2 = act(Hmenu, "バージョン情報", [this] { Hmenu2_Click(); });
}

// ---- Load ----

void MDIKForm::MDIForm_Load() {
    // 1-4. The placement file; values out of range are not applied.
    shared::ApplyWindowPlace(*this, shared::LoadWindowPlace(names::StructureWindowPlaceFile), DesignWidth, DesignHeight);
    // 5-7. Help file, caption, pitch, drawing name, floor.
    HelpFilePath = base::ProgramFolder() + QStringLiteral("TALVEN-KZ.chm");
    setWindowTitle(MainCaption());
    Combo1->setCurrentIndex(1);
    // Set by hand, because the combo's activated signal comes from the user's choices only, not
    // from setCurrentIndex.
    SnapPitch = 1;
    Label2[5]->clear();
    CurrentFloor = 1;
}

// ---- Menu states ----

void MDIKForm::ZMset0() {
    for (QAction* a : {Fmenu1, Fmenu3, Fmenu4, Fmenu5, Fmenu6, Fmenu7, Fmenu8, Fmenu21, Fmenu14, Pmenu1, Pmenu2})
        a->setEnabled(false);
    Msg->clear();
}

// Menus of the idle state: what starts work is enabled, what needs an open drawing (save, abort,
// quantities, bitmap, views) is disabled. No project is asked for here; the start, output and
// take-off commands test that themselves.
void MDIKForm::ZMset1() {
    for (QAction* a : {Fmenu1, Fmenu3, Fmenu4, Fmenu5, Fmenu6, Fmenu7, Fmenu8, Fmenu21, Fmenu14, Pmenu1, Pmenu2})
        a->setEnabled(true);
    for (QAction* a : {Fmenu12, Fmenu13, Emenu1, Emenu4}) a->setEnabled(false);
    for (int i = 1; i <= 8; ++i) VmenuN[i]->setEnabled(false);
    Msg->clear();
}

// Fmenu1 and Fmenu14 are left out, so that a project can still be picked or the program ended.
void MDIKForm::SetNoProjectMenus() {
    for (QAction* a : {Fmenu3, Fmenu4, Fmenu5, Fmenu6, Fmenu7, Fmenu8, Fmenu21, Fmenu12, Fmenu13, Emenu1, Emenu4,
                       Pmenu1, Pmenu2})
        a->setEnabled(false);
    for (int i = 1; i <= 8; ++i) VmenuN[i]->setEnabled(false);
    setEnabled(true);
}

// Works on the titles in the menu bar, so the entries below keep their own states. The help menu
// is not among them and stays as it is.
void MDIKForm::SetTopMenusEnabled(bool enabled) {
    for (QMenu* m : {Fmenu, Emenu, Vmenu, Pmenu, Smenu}) m->menuAction()->setEnabled(enabled);
}

// The titles come back in any case, the entries only for a valid project in the idle state. While
// a drawing is open its entries are not touched.
void MDIKForm::SetProjectMenus() {
    SetTopMenusEnabled(true);
    if (!HasProject() || StructDrawState != 99) return;
    for (QAction* a : {Fmenu3, Fmenu4, Fmenu5, Fmenu6, Fmenu7, Fmenu8, Fmenu21, Pmenu1, Pmenu2}) a->setEnabled(true);
}

void MDIKForm::ShowButtonPanel(bool visible) { Picture3->setVisible(visible); }
// isHidden instead of isVisible, because the latter is also false while the main window itself is
// not shown.
bool MDIKForm::ButtonPanelShown() const { return !Picture3->isHidden(); }
void MDIKForm::SetPrompt(const QString& text) { Msg->setText(text); }
QString MDIKForm::Prompt() const { return Msg->text(); }

// ---- Commands ----

void MDIKForm::Combo1_Click() { SnapPitch = static_cast<int16_t>(Combo1->currentIndex()); }

void MDIKForm::Command1_Click(int index) {
    // The panel's commands need a project (without one they would name files
    // of an empty code).
    if (!HasProject() || StructDrawState != 99) return;
    if (index >= 1 && index <= 6) return StartKind(index);
    if (index == 7) return Fmenu21_Click();
    if (index == 8) return Pmenu11_Click();
    if (index == 9) return Pmenu21_Click();
}

void MDIKForm::Fmenu1_Click() {
    if (Hooks().Croff && DrawWinOpen) Hooks().Croff();
    StructToolCode.step = 0;
    ShowForkFile(this);
}

// All tests come before the first change, so a refused start leaves panel, caption and state as
// they were. The state is set before start() runs, so the start procedure already finds its own
// kind there.
void MDIKForm::StartKind(int kind) {
    if (StructDrawState != 99 || kind < 1 || kind > 6) return;
    if (!HasProject()) return;
    const auto& start = Hooks().Start[kind];
    if (!start) return;
    ShowButtonPanel(false);
    if (kind == 1) Label2[5]->setText(QStringLiteral("基礎図"));
    if (kind == 2) Label2[5]->setText(QStringLiteral("土台伏図"));
    if (kind >= 3) CurrentFloor = 1;
    if (kind == 3) Label2[5]->setText(QStringLiteral(" ") + QString::number(CurrentFloor) + QStringLiteral("階 柱伏図"));
    StructDrawState = static_cast<int16_t>(kind);
    start();
}

void MDIKForm::Fmenu12_Click() {
    const int kind = StructDrawState;
    if (kind < 1 || kind > 6) return;
    platform::Beep();
    const QString text = QStringLiteral("保存場所   ") + DataFolder() + QStringLiteral("\r\n") +
                         QStringLiteral("ファイル名 ") + ProjectCode + QStringLiteral("\r\n") +
                         QStringLiteral("   保存して作図を終了します。");
    if (platform::MsgBox(text, platform::MsgButtons::OKCancel, platform::MsgIcon::None, 1,
                         QString::fromUtf8(kKindNames[kind]) + QStringLiteral("保存確認")) != platform::MsgResult::OK)
        return;
    // ConfirmClose asks nothing while this is 1, so the closing further down passes without a
    // second question; a failed save takes it back.
    ExitConfirmed = 1;
    // Cleared just before saving, so that the test below speaks of this save and no earlier one.
    DrawingSaveFailed = false;
    // The column plan is saved directly by KozoSave; the other kinds save through their own
    // command processor, called with code 19.
    if (kind == 3) {
        StructFileRequest = 400;
        KozoSave();
    } else if (Hooks().Cmd[kind]) {
        StructToolCode.code = 19;
        Hooks().Cmd[kind]();
        QCoreApplication::processEvents();
    }
    if (DrawingSaveFailed) {
        // The file was not written: back to the drawing with everything entered.
        ExitConfirmed = 0;
        return;
    }
    if (Hooks().CloseDrawing[kind]) Hooks().CloseDrawing[kind]();
    Label2[5]->clear();  // the drawing's name goes with the drawing
    // Changed after CloseDrawing has been called, which thus still finds the kind in the state.
    StructDrawState = 99;
    ShowButtonPanel(true);
    if (StructDrawState == 99) ZoomScale = 1.0f;
}

void MDIKForm::Fmenu13_Click() {
    const int kind = StructDrawState;
    if (kind < 1 || kind > 6) return;
    platform::Beep();
    if (platform::MsgBox(QStringLiteral("作図内容を保存せず終了してよろしいですか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, 1,
                         QString::fromUtf8(kAbortNames[kind]) + QStringLiteral("図作成")) != platform::MsgResult::Yes)
        return;
    ExitConfirmed = 1;
    if (Hooks().CloseDrawing[kind]) Hooks().CloseDrawing[kind]();
    Label2[5]->clear();  // the drawing's name goes with the drawing
    StructDrawState = 99;
    ZoomScale = 1.0f;
    StructToolCode.code = 0;
    ShowButtonPanel(true);
}

// Asks nothing itself. endProgram sets ended_, so a close event that follows skips the questions
// and a second saving of the placement.
void MDIKForm::Fmenu14_Click() {
    savePlacement();
    ExitConfirmed = 1;
    endProgram();
}

void MDIKForm::Fmenu21_Click() {
    if (StructDrawState != 99 || !HasProject()) return;
    StructHooks& h = Hooks();
    if (!h.TakeoffConfirm || !h.SiyoSeiri || !h.KozoSyukei || !h.YaneSyukei || !h.SonotaSyukei) return;
    ShowButtonPanel(false);
    try {
        // 1-2. The confirmation; 中止 leaves the state 0, a refusal 99.
        if (!h.TakeoffConfirm()) {
            StructDrawState = 99;
            ShowButtonPanel(true);  // after a refusal the panel comes back
            return;
        }
        QCoreApplication::processEvents();
        if (StructDrawState == 0) {
            StructDrawState = 99;
            return;
        }
        // The calculation holds the window's thread, so events are run by hand here for the new
        // text to be painted.
        auto text = [&](const char* t) {
            if (h.ProgressText) h.ProgressText(QString::fromUtf8(t));
            QCoreApplication::processEvents();
        };
        if (h.ProgressShow) h.ProgressShow();
        QCoreApplication::processEvents();
        // State 0 bars the commands that ask for 99: a click let in by processEvents cannot start
        // a drawing, an output or a second take-off.
        StructDrawState = 0;
        StructFileRequest = 0;
        h.SiyoSeiri();
        // Set again so that KozoLoad starts from 0 whatever SiyoSeiri left there.
        StructFileRequest = 0;
        KozoLoad();
        text("構造図集計中");
        h.KozoSyukei();
        text("屋根材集計中");
        h.YaneSyukei();
        text("その他集計中");
        h.SonotaSyukei();
        // The progress window goes before the result, which is modal and holds the code here until
        // it is closed; only then does the state return to 99.
        if (h.ProgressClose) h.ProgressClose();
        if (h.ShowTakeoffResult) h.ShowTakeoffResult();
        StructDrawState = 99;
    } catch (const base::RunError& e) {
        // The run ends at the failing step with one report; the program goes
        // back to idle, and the final list of the last run is kept.
        if (h.ProgressClose) h.ProgressClose();
        shared::ErrDspK(static_cast<int16_t>(e.number()));
        StructDrawState = 99;
        ShowButtonPanel(true);
    }
}

// Borrows the command processor of the open drawing: code 18 takes the place of the current tool
// code, the list is shown, and the saved copy is put back, so the tool in use goes on where it
// was.
void MDIKForm::Emenu1_Click() {
    const int kind = StructDrawState;
    if (kind < 1 || kind > 6) return;
    if (!Hooks().Cmd[kind] || !Hooks().ShowQuantityList) return;
    const ToolCode kept = StructToolCode;
    if (Hooks().Croff) Hooks().Croff();
    StructToolCode.code = 18;
    Hooks().Cmd[kind]();
    Hooks().ShowQuantityList();
    StructToolCode = kept;
    platform::Beep();
}

void MDIKForm::Emenu4_Click() {
    if (!Hooks().BmpSaku) return;
    if (Hooks().Croff) Hooks().Croff();
    StructToolCode.step = 0;
    Hooks().BmpSaku();
}

void MDIKForm::Vmenu_Click(int entry) {
    if (!Hooks().ViewCommand) return;
    Hooks().ViewCommand(entry);
}

// The state is 90 for paper and 91 for DXF/SXF. It is set before OutputStart runs, and an empty
// entry returns before anything is changed.
void MDIKForm::outputCommand(int state) {
    if (StructDrawState != 99 || !HasProject()) return;
    if (!Hooks().OutputStart) return;
    ShowButtonPanel(false);
    StructDrawState = static_cast<int16_t>(state);
    Hooks().OutputStart(state);
}

void MDIKForm::Pmenu11_Click() { outputCommand(90); }
void MDIKForm::Pmenu21_Click() { outputCommand(91); }

void MDIKForm::Smenu1_Click() { ShowForkPRset(this); }

void MDIKForm::Smenu_Click(int entry) {
    // The range test comes first, as MasterDialog has just five entries, of which 2 to 4 are used.
    if (entry < 2 || entry > 4 || !Hooks().MasterDialog[entry]) return;
    Hooks().MasterDialog[entry]();
}

void MDIKForm::Hmenu1_Click() { platform::ShowHelpOrSay(QStringLiteral("TALVEN-KZ.chm")); }

void MDIKForm::Hmenu2_Click() {
    shared::frmAbout dialog(this);
    platform::ShowModal(dialog);
}

// ---- Resize and close ----

void MDIKForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) MDIForm_Resize();
}

void MDIKForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

// The guard matters because both the restoring and KeepMinimumFrame can bring a new resize or
// state event while this one runs; the inner call then returns at once.
void MDIKForm::MDIForm_Resize() {
    const platform::ReentryGuard guard(inResize_);
    if (!guard) return;
    if (windowState() & Qt::WindowMinimized) {
        // Takes away the minimized bit alone, so a window that was maximized keeps that state.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        return;
    }
    if (StructPalette == 0 && DrawWinOpen == 0) return;
    shared::KeepMinimumFrame(*this, 6000, 5000);
    if (Hooks().FitChildWindows) Hooks().FitChildWindows();
}

// Closing goes in a fixed order: child windows, question, placement, end. A refusal by a child or
// by the user ignores the event before anything is saved. With ended_ set the steps before the end
// are skipped.
void MDIKForm::closeEvent(QCloseEvent* event) {
    platform::CloseHelp();
    if (!ended_) {
        // The child windows close first and ask while nothing is confirmed.
        for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
            // A child that refuses stops the whole closing, and ExitConfirmed goes back to 0 so
            // that the next attempt asks again.
            if (!sub->close()) {
                ExitConfirmed = 0;
                event->ignore();
                return;
            }
        }
        if (!ConfirmClose()) {
            event->ignore();
            return;
        }
        savePlacement();
    }
    event->accept();
    endProgram();
}

void MDIKForm::savePlacement() { shared::SaveWindowPlace(names::StructureWindowPlaceFile, *this); }

// ended_ comes first, so that a close event raised while the program ends is let through. exit(0)
// is called only inside a running event loop, as Qt ignores it otherwise.
void MDIKForm::endProgram() {
    ended_ = true;
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

}  // namespace structure
