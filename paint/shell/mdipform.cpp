/*
 * Builds the main window's menus, top bar and tool palette, and keeps their enabled and visible
 * states in step with the canvas and with running commands. The constructor creates the controls,
 * and MDIForm_Load then sets the starting state and folders. A canvas passes through LoadCanvas,
 * ShowCanvas and OpenFinish, and leaves through UnloadCanvas. Menu handlers look it up with
 * ActiveCanvas on each call instead of keeping a pointer. PaintLayer, PaintTool, HatchKind and
 * PaintBusy are state words shared with the rest of the program, so a change to one usually needs
 * the matching control changed too.
 */
#include "paint/shell/mdipform.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/palette/palette.h"
#include "paint/shell/mqpver.h"
#include "paint/state.h"
#include "platform/busy.h"
#include "platform/help.h"
#include "platform/imaging/bitmap.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/option_group.h"
#include "shared/file_names.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace paint {

namespace {
// Set by the constructor and cleared by the destructor, so the free functions below can reach the
// window without being handed it.
MDIPForm* g_main = nullptr;

QString Str(const char* s) { return QString::fromUtf8(s); }

// Sets both Window and Button because different widget kinds paint from different roles. Without
// autoFillBackground a plain child widget would leave its background unpainted and the colour
// would not show.
void SetColour(QWidget* w, int r, int g, int b) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(r, g, b));
    pal.setColor(QPalette::Button, QColor(r, g, b));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

// The object is made on the first call and shared from then on, so a hook stays in force until it
// is overwritten.
PaintHooks& Hooks() {
    static PaintHooks hooks;
    return hooks;
}

MDIPForm* MainForm() { return g_main; }

void PumpPaintEvents() {
    // Excluded input stays queued and arrives when the normal event loop runs again. Without an
    // application object there is no queue, so the call does nothing.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// PaintTool is reset even when there is no window or no button group yet.
void ToolClear() {
    if (g_main && g_main->Option1Group) g_main->Option1Group->clearAll();
    PaintTool = 0;
}

// The minor number is padded to two digits, so 3 and 5 give 3.05, not 3.5.
QString MainCaption(int major, int minor) {
    return Str("DORSEL　Ver ") + base::Format(major, QStringLiteral("#0")) + u'.' +
           base::Format(minor, QStringLiteral("00"));
}

QString VersionLine(int major, int minor) {
    return Str("ﾊﾞｰｼﾞｮﾝ ") + QString::number(major) + u'.' + base::Format(minor, QStringLiteral("00"));
}

// The size text is computed from the dimensions, not measured from the bitmaps: 1000 x 707 at 24
// bits is 2121000 bytes, times 4 bitmaps over 1000 gives 8484.
std::array<QString, 5> StatusTexts(const QString& caption, int width, int height, int bits, double zoom) {
    std::array<QString, 5> t;
    t[0] = caption;
    t[1] = QString::number(width) + u'x' + QString::number(height);
    t[2] = QString::number(bits) + Str(" ﾋﾞｯﾄ");
    t[3] = QString::number(base::CInt(zoom)) + u'%';
    // Starting with double(bits) makes the whole product floating point. As int, 24 x 10000 x
    // 10000 = 2400000000 would overflow 32 bits.
    const double bytes = double(bits) * height * width / 8.0;
    const double kilo = double(base::CLng(bytes)) * 4.0 / 1000.0;
    // The shortest form drops needless decimals: 8484 prints without a point, while a 100 x 101
    // picture at 24 bits prints 121.2.
    t[4] = QString::number(kilo, 'f', QLocale::FloatingPointShortest) + Str(" Kbyt");
    return t;
}

// ---- Construction ------------------------------------------------------------------

MDIPForm::MDIPForm(QWidget* parent) : QMainWindow(parent) {
    // Registered before the controls are built, so MainForm() already answers while the builders
    // run.
    g_main = this;
    // Created without a parent; buildPalette puts it into the central layout, which gives it one.
    // For the same reason buildPalette must come after this line and after buildTopBar, which
    // makes Picture4.
    MdiArea = new QMdiArea;
    buildMenus();
    buildTopBar();
    buildPalette();
    platform::SizeTwips(this, 11580, 8070);
    // The free client area (not covered by a canvas) takes the focus when the
    // mouse moves over it.
    MdiArea->viewport()->setMouseTracking(true);
    MdiArea->viewport()->installEventFilter(this);
    // Qt also sends this signal with a null pointer when no subwindow is active any more, hence
    // the first test.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!sub) return;
        if (auto* canvas = qobject_cast<MqpSaku*>(sub->widget())) canvas->Form_Activate();
    });
}

// The test keeps an older window's destruction from unregistering a newer one that has taken its
// place.
MDIPForm::~MDIPForm() {
    if (g_main == this) g_main = nullptr;
}

// Creates each entry and ties it to its handler. The pointers are kept in members because later
// code switches the entries on, off or ticked. The lambdas drop the checked flag that triggered
// sends.
void MDIPForm::buildMenus() {
    QMenuBar* bar = menuBar();
    MainFile = bar->addMenu(Str("ﾌｧｲﾙ(&F)"));
    FileNew = MainFile->addAction(Str("新規作成(&N)"));
    connect(FileNew, &QAction::triggered, this, [this] { FileNew_Click(); });
    FileOpen = MainFile->addAction(Str("開く(&O)"));
    connect(FileOpen, &QAction::triggered, this, [this] { FileOpen_Click(); });
    FileClose = MainFile->addAction(Str("閉じる(&M)"));
    connect(FileClose, &QAction::triggered, this, [this] { FileClose_Click(); });
    FileSV = MainFile->addMenu(Str("保存(&S)"));
    FileSave = FileSV->addAction(Str("標準形式で保存(&P)"));
    connect(FileSave, &QAction::triggered, this, [this] { FileSave_Click(); });
    FillSave2 = FileSV->addAction(Str("一般的なﾌｧｲﾙで保存(&G)"));
    connect(FillSave2, &QAction::triggered, this, [this] { FillSave2_Click(); });
    MainFile->addSeparator();
    FileAdd = MainFile->addMenu(Str("ファイルの取込(&F)"));
    FileAdd1 = FileAdd->addAction(Str("画像ﾌｧｲﾙを背景面へ(&A)"));
    connect(FileAdd1, &QAction::triggered, this, [this] { FileAdd1_Click(); });
    FileAdd2[0] = FileAdd->addAction(Str("DXFﾌｧｲﾙを建物面へ(&C)"));
    FileAdd2[1] = FileAdd->addAction(Str("JW-CADﾌｧｲﾙを建物面へ(&D)"));
    // The index is captured by value, so each action keeps its own number after the loop variable
    // is gone.
    for (int i = 0; i < 2; ++i) connect(FileAdd2[i], &QAction::triggered, this, [this, i] { FileAdd2_Click(i); });
    MainFile->addSeparator();
    FilePrint = MainFile->addAction(Str("印刷(&P)"));
    connect(FilePrint, &QAction::triggered, this, [this] { FilePrint_Click(); });
    MainFile->addSeparator();
    FileExit = MainFile->addAction(Str("DORSEL終了(&X)"));
    connect(FileExit, &QAction::triggered, this, [this] { FileExit_Click(); });

    MainEdit = bar->addMenu(Str("編集(&E)"));
    ResDat = MainEdit->addAction(Str("元へ戻す(&R)"));
    // Nothing can be undone yet; SetUndoEnabled switches this entry later.
    ResDat->setEnabled(false);
    connect(ResDat, &QAction::triggered, this, [this] { ResDat_Click(); });
    MainEdit->addSeparator();
    buildEditMenu();

    MainView = bar->addMenu(Str("表示(&V)"));
    ViewRST = MainView->addAction(Str("全体の再表示(&H)"));
    connect(ViewRST, &QAction::triggered, this, [this] { ViewRST_Click(); });
    MainView->addSeparator();
    ViewNormal = MainView->addAction(Str("通常表示(&R)"));
    ViewNormal->setCheckable(true);
    connect(ViewNormal, &QAction::triggered, this, [this] { ViewNormal_Click(); });
    ViewFit = MainView->addAction(Str("全体表示(&I)"));
    ViewFit->setCheckable(true);
    connect(ViewFit, &QAction::triggered, this, [this] { ViewFit_Click(); });
    // Choosing a checkable entry flips its tick by itself, so the canvas is asked to set the ticks
    // again whenever the menu opens. This covers the pop-up from ppmenu8 too, since it shows the
    // same menu.
    connect(MainView, &QMenu::aboutToShow, this, [this] {
        if (MqpSaku* c = ActiveCanvas()) c->CheckViewMenu();
    });

    MainImage = bar->addMenu(Str("ｲﾒｰｼﾞ(&I)"));
    ImageFlip = MainImage->addAction(Str("上下の反転(&F)"));
    connect(ImageFlip, &QAction::triggered, this, [this] { ImageFlip_Click(); });
    ImageReverse = MainImage->addAction(Str("左右の反転(&R)"));
    connect(ImageReverse, &QAction::triggered, this, [this] { ImageReverse_Click(); });
    QMenu* rotate = MainImage->addMenu(Str("回転(&O)"));
    {
        int i = 0;
        // The order fixes the index passed to RotateCase_Click: 0 to 2 become 9000 x (index + 1),
        // so the second entry turns by 18000, and 3 asks for an angle.
        for (const char* c : {"&90度-時計まわり", "&180度-時計まわり", "&270度-時計まわり", "角度指定(&A)"}) {
            RotateCase[size_t(i)] = rotate->addAction(Str(c));
            connect(RotateCase[size_t(i)], &QAction::triggered, this, [this, i] { RotateCase_Click(i); });
            ++i;
        }
    }
    ImageShear = MainImage->addAction(Str("傾き(&S)"));
    connect(ImageShear, &QAction::triggered, this, [this] { ImageShear_Click(); });
    ImageResize = MainImage->addAction(Str("ﾘｻｲｽﾞ(&Z)"));
    connect(ImageResize, &QAction::triggered, this, [this] { ImageResize_Click(); });
    MainImage->addSeparator();
    QMenu* effects = MainImage->addMenu(Str("画像処理(&E)"));
    {
        const char* names[4] = {"ﾓｻﾞｲｸ(&M)", "ｼｬｰﾌﾟﾈｽ(&S)", "ﾉｲｽﾞ(&N)", "ｴﾝﾎﾞｽ(&B)"};
        // The effect code differs from the array slot: slot 1 sends 3 and slot 3 sends 5.
        // Reordering the names means reordering the codes with them.
        const int codes[4] = {1, 3, 4, 5};
        for (int k = 0; k < 4; ++k) {
            ImageEffects[size_t(k)] = effects->addAction(Str(names[k]));
            const int code = codes[k];
            connect(ImageEffects[size_t(k)], &QAction::triggered, this, [this, code] { Effects_Click(code); });
        }
    }
    effects->addSeparator();
    ImageEdge = effects->addAction(Str("ｴｯｼﾞの強調(&G)"));
    connect(ImageEdge, &QAction::triggered, this, [this] { EffectsEdgeEnhance_Click(); });
    connect(MainImage, &QMenu::aboutToShow, this, [this] { MainImage_Click(); });

    MainColor = bar->addMenu(Str("ｶﾗｰ(&C)"));
    // Takes a pointer to a void member function without arguments. It is captured by value because
    // the lambda's parameter is gone by the time the action fires.
    auto command = [this](const char* caption, void (MDIPForm::*run)()) {
        QAction* a = MainColor->addAction(Str(caption));
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return a;
    };
    ColorResolution = command("ｶﾗｰ階調(&R)", &MDIPForm::ColorResolution_Click);
    MainColor->addSeparator();
    ColorInvert = command("色の反転(&I)", &MDIPForm::ColorInvert_Click);
    int i = 0;
    // The order fixes the index given to ColorBrightness_Click. Slot 0 is also the entry that
    // Combo4_Click enables for layer 0 alone.
    for (const char* c : {"明るさ(&K)", "ｺﾝﾄﾗｽﾄ(&C)", "色相(&S)", "彩度(&B)"}) {
        ColorBrightness[size_t(i)] = MainColor->addAction(Str(c));
        connect(ColorBrightness[size_t(i)], &QAction::triggered, this, [this, i] { ColorBrightness_Click(i); });
        ++i;
    }
    ColorHistoEq = command("ｺﾝﾄﾗｽﾄの平均化(&Q)", &MDIPForm::ColorHistoEq_Click);
    ColorStretchIntensity = command("ｺﾝﾄﾗｽﾄの強調(&T)", &MDIPForm::ColorStretchIntensity_Click);
    ColorGamma = command("ｶﾞﾝﾏ補正(&M)", &MDIPForm::ColorGamma_Click);
    CountUniqueColors = command("使用色数(&E)", &MDIPForm::CountUniqueColors_Click);

    MainHelp = bar->addMenu(Str("ﾍﾙﾌﾟ(&H)"));
    Hmenu01 = MainHelp->addAction(Str("操作・機能説明(&V)"));
    connect(Hmenu01, &QAction::triggered, this, [this] { Hmenu01_Click(); });
    MainHelp->addSeparator();
    FileAbout = MainHelp->addAction(Str("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
    connect(FileAbout, &QAction::triggered, this, [this] { FileAbout_Click(); });

    // The region pop-up: never in the menu bar.
    buildRegionMenu();
}

// Controls are placed at fixed twip positions without a layout, so nothing moves aside when one
// grows.
void MDIPForm::buildTopBar() {
    Picture4 = new QWidget;
    Picture4->setFixedHeight(platform::Px(375));
    SetColour(Picture4, 240, 240, 240);

    Label5 = new QLabel(Str("描画"), Picture4);
    Label5->setAlignment(Qt::AlignCenter);
    platform::PlaceTwips(Label5, 3000, 75, 495, 255);
    Combo4 = new QComboBox(Picture4);
    // The item order is the layer numbering: Combo4_Click uses the chosen index directly as
    // PaintLayer, and Check1 follows the same order.
    Combo4->addItems({Str("背景面"), Str("建物面"), Str("前景面")});
    platform::PlaceTwips(Combo4, 3480, 0, 975, 315);
    Combo4->setEnabled(false);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so code that
    // sets the index must call Combo4_Click itself.
    connect(Combo4, &QComboBox::activated, this, [this] { Combo4_Click(); });
    const char* names[3] = {"背景", "建物", "前景"};
    const int lefts[3] = {4680, 5520, 6360};
    for (int i = 0; i < 3; ++i) {
        Check1[size_t(i)] = new QCheckBox(Str(names[i]), Picture4);
        // The third state gives the boxes their greyed look until CanvasLoaded ticks them.
        Check1[size_t(i)]->setTristate(true);
        Check1[size_t(i)]->setCheckState(Qt::PartiallyChecked);
        platform::PlaceTwips(Check1[size_t(i)], lefts[i], 80, 780, 240);
        // Uses clicked, so the setCheckState calls elsewhere in this class do not run the handler.
        connect(Check1[size_t(i)], &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
    }
    // Each field keeps a clear pixel between its longest read-out and its
    // frame, the tail of a "y" included.
    auto field = [this](int left, int top, int width) {
        auto* l = new QLabel(Picture4);
        l->setFrameShape(QFrame::Box);
        SetColour(l, 235, 254, 220);
        platform::PlaceTwips(l, left, top, width, 285);
        return l;
    };
    StatFileName = field(0, 15, 2775);
    // Each field ends just short of the next: this one starts at 7200 and is 1170 wide, so it ends
    // at 8370, 30 before the depth field. Widening one means moving those to its right.
    StatWidthHeight = field(7200, 0, 1170);
    StatBPP = field(8400, 0, 945);
    StatZoom = field(9360, 0, 690);
    StatSize = field(10080, 0, 1575);
}

// Copies the palette's pointers into the window's own members, so both names refer to the same
// widgets, then lays out the whole central area.
void MDIPForm::buildPalette() {
    Palette = new ToolPalette(this);
    Picture1 = Palette;
    Option1 = Palette->Option1;
    Option1Group = Palette->Option1Group;
    Picture2 = Palette->Picture2;
    // Top bar above; palette at the left of the MDI area.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Picture4);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(Picture1);
    // The stretch of 1 gives spare width to the MDI area, while the palette keeps its own.
    row->addWidget(MdiArea, 1);
    column->addLayout(row, 1);
    setCentralWidget(central);
}

// ---- Load -------------------------------------------------------------------------------

void MDIPForm::MDIForm_Load() {
    setWindowTitle(MainCaption(VersionMajor, VersionMinor));
    ColorBehind = 0;
    ClearStatus();
    PaintBusy = 0;
    // With no canvas open these menus have nothing to act on. CanvasUnloaded returns to the same
    // state.
    for (QMenu* m : {MainEdit, MainView, MainImage, MainColor}) m->menuAction()->setEnabled(false);
    for (QAction* a : {FileClose, FileSV->menuAction(), FileAdd->menuAction(), FilePrint}) a->setEnabled(false);
    Picture1->hide();
    if (QScreen* s = screen()) {
        const QRect g = s->availableGeometry();
        // Centres the window in the usable screen area: with 1920 free and a width of 800, x is
        // 560 from the left edge. The window is maximised next, so this position matters once it
        // is restored.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    const QString folder = base::ProgramFolder();
    PictureFolder = folder;
    HelpFile = QDir(folder).filePath(QString::fromUtf8(names::PaintHelpFile));
    PartFolder = QDir(folder).filePath(Str(names::PaintPartFolder));
    PatternFolder = QDir(folder).filePath(Str(names::PaintPatternFolder));
    BackgroundFolder = QDir(folder).filePath(Str(names::PaintBackgroundFolder));
    DxfImportFolder = JwImportFolder = folder;
    for (QString* s : {&PictureFile, &BackgroundFile, &PartFile, &PatternFile, &DxfImportFile, &JwImportFile}) s->clear();
    ColorBrightness[0]->setEnabled(false);
    RegionShape = 1;
    HatchKind = 3;
    // Must be a valid index from 0 to 2 before the first Combo4_Click, which reads it as the layer
    // being left. Layer 1 is the second item of Combo4.
    PaintLayer = 1;
}

// ---- Small operations ----------------------------------------------------------------------

void MDIPForm::PatDsp() {
    // The hook takes the palette's place here, whereas in Option1_Click and MenuItemsEnable it
    // runs in addition.
    if (Hooks().PatDsp) Hooks().PatDsp();
    else Palette->PatDsp();
}

void MDIPForm::ppmenu() {
    // The items are chosen before the branch, so the menu is up to date whether the hook or the
    // pop-up runs.
    SetRegionMenuItems(PaintTool);
    if (Hooks().ppmenu) Hooks().ppmenu();
    else LDmenu->popup(QCursor::pos());
}

void MDIPForm::ppmenu8() {
    if (Hooks().ppmenu8) Hooks().ppmenu8();
    else MainView->popup(QCursor::pos());
}

QString MDIPForm::DecodeError(int number) { return platform::imaging::DecodeError(number); }

void MDIPForm::MOUSEWAIT() {
    platform::SetPointer(platform::Pointer::Hourglass);
    // The work that follows blocks the event loop, so pending repaints are let through now.
    PumpPaintEvents();
}

void MDIPForm::MOUSEDEFAULT() {
    platform::SetPointer(platform::Pointer::Default);
    PumpPaintEvents();
}

// PaintBusy is a flag and not a count. Brackets must not nest, because the inner StatusTerm would
// end the outer one's protection.
void MDIPForm::StatusInit() {
    MenuItemsEnable(false);
    PaintBusy = 1;
}

void MDIPForm::StatusTerm() {
    // Cleared before the menus are touched, so a failure there cannot leave the program marked
    // busy.
    PaintBusy = 0;
    MenuItemsEnable(true);
}

void MDIPForm::StatusDsp() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    // Size and depth are read from the building layer whichever layer is current. Without a canvas
    // the old texts stay; ClearStatus is what blanks them.
    const platform::imaging::Bitmap& b = c->LeadS[LayerBuilding];
    const auto t = StatusTexts(c->windowTitle(), b.width(), b.height(), b.bits(), c->View.zoom);
    StatFileName->setText(t[0]);
    StatWidthHeight->setText(t[1]);
    StatBPP->setText(t[2]);
    StatZoom->setText(t[3]);
    StatSize->setText(t[4]);
}

void MDIPForm::ClearStatus() {
    for (QLabel* l : {StatFileName, StatWidthHeight, StatBPP, StatZoom, StatSize}) {
        l->clear();
        l->show();
    }
}

void MDIPForm::MenuItemsEnable(bool enable) {
    for (QMenu* m : {MainEdit, MainView, MainImage, MainColor}) m->menuAction()->setEnabled(enable);
    Picture1->setVisible(enable);
    // isVisibleTo asks whether the sample would show if the palette did, so the answer holds even
    // while the main window is hidden. HatchKind indexes seven samples and must stay within 0 to
    // 6.
    if (enable && !Picture2[size_t(HatchKind)]->isVisibleTo(Picture1)) Palette->ShowHatchSample();
    if (Hooks().MenuItemsEnable) Hooks().MenuItemsEnable(enable);
}

void MDIPForm::SetUndoEnabled(bool enabled) { ResDat->setEnabled(enabled); }

void MDIPForm::CheckViewMenu(int sizeMode) {
    ViewNormal->setChecked(sizeMode == 0);
    ViewFit->setChecked(sizeMode == 3);
}

// ---- Canvas life ----------------------------------------------------------------------------

MqpSaku* MDIPForm::ActiveCanvas() const {
    // Returns the first canvas in the area, focused or not, which is enough while one is open at a
    // time. A canvas counts as soon as LoadCanvas has added it, even before it is shown.
    for (QMdiSubWindow* sub : MdiArea->subWindowList())
        if (auto* c = qobject_cast<MqpSaku*>(sub->widget())) return c;
    return nullptr;
}

MqpSaku* MDIPForm::LoadCanvas() {
    auto* canvas = new MqpSaku;
    QMdiSubWindow* sub = MdiArea->addSubWindow(canvas, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Qt sets delete-on-close on subwindows it creates itself. It is turned off because
    // UnloadCanvas does the deleting, and a second delete would follow otherwise.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->hide();
    // Runs after the canvas is in the area, so ActiveCanvas can already find it during its load.
    canvas->Form_Load();
    return canvas;
}

void MDIPForm::ShowCanvas(MqpSaku* canvas) {
    // The canvas must come from LoadCanvas, which wraps it in a subwindow; that subwindow is the
    // parent used here.
    QWidget* sub = canvas->parentWidget();
    sub->showMaximized();
    canvas->show();
    MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(sub));
}

bool MDIPForm::UnloadCanvas(MqpSaku* canvas, bool ask) {
    // No canvas counts as closed, so the main window can close when nothing is open.
    if (!canvas) return true;
    // Either check can refuse, and nothing has been deleted by this function up to then. After a
    // true result the caller's canvas pointer is dead.
    if (!canvas->Form_QueryUnload()) return false;
    if (!canvas->Form_Unload(ask)) return false;
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(canvas->parentWidget());
    if (sub) {
        // Taken out of the area first so ActiveCanvas no longer finds it. Deleting the subwindow
        // then deletes the canvas, which is its child.
        MdiArea->removeSubWindow(sub);
        delete sub;
    } else {
        delete canvas;
    }
    return true;
}

void MDIPForm::CanvasLoaded() {
    Combo4->setEnabled(true);
    Combo4->setCurrentIndex(LayerBuilding);
    for (QCheckBox* c : Check1) c->setCheckState(Qt::Checked);
    // Setting the index above sends no activated signal, so the layer change is run by hand.
    Combo4_Click();
    // New and open stay off while a canvas exists, which keeps it to one at a time.
    FileNew->setEnabled(false);
    FileOpen->setEnabled(false);
    for (QAction* a : {FileClose, FileSV->menuAction(), FileAdd->menuAction(), FilePrint}) a->setEnabled(true);
}

void MDIPForm::CanvasUnloaded() {
    ClearStatus();
    Combo4->setEnabled(false);
    Picture1->hide();
    for (QMenu* m : {MainEdit, MainView, MainImage, MainColor}) m->menuAction()->setEnabled(false);
    FileNew->setEnabled(true);
    FileOpen->setEnabled(true);
    for (QAction* a : {FileClose, FileSV->menuAction(), FileAdd->menuAction(), FilePrint}) a->setEnabled(false);
}

// Call it once the layers hold their bitmaps, since it sets up scrolling, redraws and reads their
// size for the status line.
void MDIPForm::OpenFinish() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    c->ScrInit();
    c->DspRst();
    ViewReady = 1;
    StatusDsp();
    Option1Group->setValue(0, true);
    // The first button, index 0, goes with PaintTool 1, because ToolClear uses 0 for no tool.
    PaintTool = 1;
    MOUSEDEFAULT();
}

// ---- Commands ------------------------------------------------------------------------------------

bool MDIPForm::FileClose_Click() { return UnloadCanvas(ActiveCanvas()); }

// Goes through closeEvent, so the menu entry meets the same checks as closing the window.
void MDIPForm::FileExit_Click() { close(); }

void MDIPForm::Hmenu01_Click() { platform::ShowHelpOrSay(HelpFile); }

void MDIPForm::FileAbout_Click() {
    MqpVer box(this);
    box.Form_Load();
    platform::ShowModal(box);
}

void MDIPForm::ResDat_Click() {
    // With no canvas there is nothing to restore, so the entry switches itself off.
    if (MqpSaku* c = ActiveCanvas()) c->DatRest();
    else SetUndoEnabled(false);
}

void MDIPForm::ViewRST_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    // The pointer object lives to the end of the function and so covers the redraw.
    platform::BusyPointer busy;
    c->DspRst();
}

void MDIPForm::ViewNormal_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    c->ViewNormal();
    ViewReady = 1;
    c->DspRst();
}

void MDIPForm::ViewFit_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    c->ViewFit();
    c->DspRst();
}

// Hands the current-layer role from one box to another. Going from layer 1 to 0, box 1 becomes
// clickable and ticked again, then box 0 is ticked and locked so the layer being drawn on cannot
// be hidden. Choosing the same layer again ends with its box locked as before.
void MDIPForm::Combo4_Click() {
    QCheckBox* old = Check1[size_t(PaintLayer)];
    old->setEnabled(true);
    old->setCheckState(Qt::Checked);
    if (MqpSaku* c = ActiveCanvas()) c->SetLayerVisible(PaintLayer, true);
    // A combo box without a selection gives -1, which becomes layer 0 here so the array index
    // stays valid.
    PaintLayer = std::int16_t(std::max(0, Combo4->currentIndex()));
    QCheckBox* now = Check1[size_t(PaintLayer)];
    now->setCheckState(Qt::Checked);
    now->setEnabled(false);
    ColorBrightness[0]->setEnabled(PaintLayer == 0);
    if (MqpSaku* c = ActiveCanvas()) {
        c->SetLayerVisible(PaintLayer, true);
        // While a canvas is being loaded its layers have no bitmaps yet, so the redraw is skipped
        // until they do.
        if (!c->LeadS[0].isNull()) c->DspRst();
    }
}

// A click moves a tristate box from clear to greyed, from greyed to ticked and from ticked to
// clear. Since greyed is turned into ticked at once, a single click on a clear box shows its layer
// again.
void MDIPForm::Check1_Click(int index) {
    QCheckBox* box = Check1[size_t(index)];
    // A click on a greyed box ticks it; the box cycles only between ticked and clear.
    if (box->checkState() == Qt::PartiallyChecked) box->setCheckState(Qt::Checked);
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    c->SetLayerVisible(index, box->checkState() != Qt::Unchecked);
    c->DspRst();
}

void MDIPForm::Option1_Click(int index) {
    Palette->Option1_Click(index);
    if (Hooks().Option1Click) Hooks().Option1Click(index);
}

// ---- Closing ----------------------------------------------------------------------------------

bool MDIPForm::MDIForm_QueryUnload() {
    // A running command may still be using the canvas, so closing is refused before the canvas is
    // asked anything.
    if (PaintBusy != 0) return false;
    return UnloadCanvas(ActiveCanvas());
}

void MDIPForm::MDIForm_Unload() {
    platform::CloseHelp();
    unloaded_ = true;
    // Ends the event loop explicitly, whatever other windows are still open.
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

// A refusal ignores the event and leaves the window open. The unload part runs only after the
// canvas has agreed to close.
void MDIPForm::closeEvent(QCloseEvent* e) {
    if (!MDIForm_QueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    MDIForm_Unload();
}

bool MDIPForm::eventFilter(QObject* watched, QEvent* e) {
    // The active-window test keeps a passing mouse from moving the focus while another window is
    // in use. The event goes on to the base class and is not swallowed.
    if (watched == MdiArea->viewport() && e->type() == QEvent::MouseMove && isActiveWindow()) setFocus();
    return QMainWindow::eventFilter(watched, e);
}

void MDIPForm::mouseMoveEvent(QMouseEvent* e) {
    setFocus();
    QMainWindow::mouseMoveEvent(e);
}

// ---- Busy bracket -----------------------------------------------------------------------------

BusyScope::BusyScope(MDIPForm& form) : form_(form) {
    try {
        form_.StatusInit();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the flag has to be cleared here
        // before the error goes on.
        PaintBusy = 0;
        throw;
    }
}

BusyScope::~BusyScope() {
    // An exception leaving a destructor would end the program, so it stops here. When a command
    // inside the scope fails, this runs before the caller's catch block, so in ImageResize_Click
    // the menus are restored before the message box appears.
    try {
        form_.StatusTerm();
    } catch (...) {
        PaintBusy = 0;  // the menus may stay off, but the program can close
    }
}

}  // namespace paint
