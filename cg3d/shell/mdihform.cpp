/*
 * Drives the main frame of the 3D program through a CG run and back. CgState steers it:
 * Fmenu3_Click starts a run when it is 99, CGget sets it to 7, reads the settings and calls
 * CGopen, and Fmenu7_Click deletes the run's windows and puts 99 back. OpenRunWindows creates the
 * view and the panel as MDI children, and viewSub_ and panelSub_ point to them until they are
 * destroyed. closeEvent is the common way out: it asks unless ExitConfirmed is 1, saves the
 * placement, deletes the child windows and ends the event loop.
 */
#include "cg3d/shell/mdihform.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/settings/form_tsaku.h"
#include "cg3d/settings/form_txset.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/fork_prset.h"
#include "cg3d/shell/form_file.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/form3d.h"
#include "cg3d/view/form3dmenu.h"
#include "platform/fonts.h"
#include "platform/help.h"
#include "platform/imaging/bitmap.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/file_names.h"
#include "shared/form_version.h"
#include "shared/ui/main_frame.h"
#include "shared/window_place.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

namespace cg3d {

namespace {

// The frame constructed last; null before that and once that frame is destroyed, so MainForm() can
// return null.
MDIHForm* g_main = nullptr;
// Wide enough for the maker's name at the right of the prompt strip, and
// high enough for the navigation panel down to its 後退 button.
constexpr int DesignWidth = 9120;
constexpr int DesignHeight = 7020;

}  // namespace

MDIHForm* MainForm() { return g_main; }

QString MainCaption() {
    // The minor number is padded to two digits: version 3 with minor 5 reads "3.05", not "3.5".
    return QStringLiteral("ＶＩＳＫＡTL　　 Ver ") + base::Format(shared::VersionMajor, QStringLiteral("#0")) +
           QStringLiteral(".") + base::Format(shared::VersionMinor, QStringLiteral("00"));
}

QString MDIHForm::DecodeError(int code) { return platform::imaging::DecodeError(code); }

MDIHForm::MDIHForm(QWidget* parent) : QMainWindow(parent) {
    g_main = this;
    setObjectName(QStringLiteral("MDIHForm"));
    buildControls();
    buildMenus();
    setWindowTitle(QStringLiteral("ＶＩＳＫＡTL"));
}

MDIHForm::~MDIHForm() {
    // The child windows go while the members still exist, because their destroyed handlers write
    // viewSub_ and panelSub_.
    closeRunWindows();
    // A frame created later has taken over g_main and must stay registered.
    if (g_main == this) g_main = nullptr;
}

void MDIHForm::buildControls() {
    QVBoxLayout* layout = shared::CentralColumn(*this);
    QWidget* central = centralWidget();

    Picture2 = new QWidget(central);
    Picture2->setFixedHeight(platform::Px(348));
    Label2[0] = new QLabel(Picture2);
    platform::PlaceTwips(Label2[0], 60, 30, 1095, 285);
    Label2[0]->setFrameShape(QFrame::Box);
    Label2[0]->setAlignment(Qt::AlignCenter);
    Label5 = new QLabel(Picture2);
    // Left, top, width and height in twips. Label2[0] ends at 60 + 1095 = 1155, so the heights
    // text starts clear of it; resizeEvent widens this label later.
    platform::PlaceTwips(Label5, 1275, 30, 7500, 285);
    layout->addWidget(Picture2);

    mdiArea_ = new QMdiArea(central);
    mdiArea_->setBackground(QColor(128, 128, 128));
    // The stretch of 1 gives the MDI area the height that the two strips leave over.
    layout->addWidget(mdiArea_, 1);

    const shared::PromptStrip strip = shared::BuildPromptStrip(central, 5985, 6720, 2340);
    Picture1 = strip.strip;
    Msg = strip.msg;
    layout->addWidget(Picture1);
}

void MDIHForm::buildMenus() {
    auto act = [this](QMenu* menu, const char* text, std::function<void()> handler) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        // The handler is copied into the connection, so it outlives this function; the wrapper
        // drops the checked flag that triggered carries.
        connect(a, &QAction::triggered, this, [handler] { handler(); });
        return a;
    };
    QMenuBar* bar = menuBar();
    Fmenu = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    Fmenu1 = act(Fmenu, "ファイル名設定", [this] { Fmenu1_Click(); });
    A1 = Fmenu->addSeparator();
    Fmenu3 = act(Fmenu, "3D-CG作成", [this] { Fmenu3_Click(); });
    AA = Fmenu->addSeparator();
    // The scene entries look the view up at the moment of the click, so they do nothing without a
    // run and hold no pointer to a view already deleted.
    Fmenu6 = act(Fmenu, "Ｘファイル保存", [this] { if (Form3d* v = view()) v->CGsave(); });
    Fmenu9 = act(Fmenu, "STLファイル保存", [this] { if (Form3d* v = view()) v->STLsave(); });
    Fmenu8 = act(Fmenu, "3D-DXF書き出し", [this] { if (Form3d* v = view()) v->DXFsave(); });
    Fmenu4 = act(Fmenu, "シーンの保存", [this] { if (Form3d* v = view()) v->SeSave(); });
    Fmenu5 = act(Fmenu, "シーンの印刷", [this] { if (Form3d* v = view()) v->SePrint(); });
    Fmenu7 = act(Fmenu, "閉じる", [this] { Fmenu7_Click(); });
    A7 = Fmenu->addSeparator();
    Fmenu14 = act(Fmenu, "VISKAの終了", [this] { Fmenu14_Click(); });

    Smenu = bar->addMenu(QStringLiteral("設定(&S)"));
    Smenu1 = act(Smenu, "環境設定", [this] { Smenu1_Click(); });
    Smenu2 = act(Smenu, "ﾃｸｽﾁｬ設定", [this] { Smenu2_Click(); });

    Tmenu = bar->addMenu(QStringLiteral("ツール(&G)"));
    Tmenu1 = act(Tmenu, "壁・屋根等用ﾃｸｽﾁｬ変換", [this] { TextureTool_Click(0); });
    Tmenu2 = act(Tmenu, "建具用ﾃｸｽﾁｬ変換", [this] { TextureTool_Click(1); });
    Tmenu->addSeparator();
    Tmenu3 = act(Tmenu, "Xﾌｧｲﾙﾋﾞｭｰﾜの起動", [this] { Tmenu3_Click(); });

    Hmenu = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    Hmenu1 = act(Hmenu, "操作・機能説明", [this] { Hmenu1_Click(); });
    Hmenu->addSeparator();
    Hmenu4 = act(Hmenu, "DirectXダウンロード", [this] { Hmenu4_Click(); });
    Hmenu->addSeparator();
    Hmenu2 = act(Hmenu, "バージョン情報", [this] { Hmenu2_Click(); });
}

void MDIHForm::MDIForm_Load() {
    shared::ApplyWindowPlace(*this, shared::LoadWindowPlace(names::Cg3dWindowPlaceFile), DesignWidth, DesignHeight, QPoint(2280, 630));
    Label5->setVisible(false);
    AA->setVisible(false);
    setWindowTitle(MainCaption());
    // The strip stays empty and hidden until Fmenu3_Click shows it and CGget writes the heights.
    Label5->clear();
    CurrentFloor = 1;
}

void MDIHForm::SetNoProjectMenus() {
    AA->setVisible(false);
    Fmenu3->setEnabled(false);
    for (QAction* a : {Fmenu4, Fmenu5, Fmenu6, Fmenu9, Fmenu8, Fmenu7}) a->setVisible(false);
    setEnabled(true);
}

void MDIHForm::ShowSceneEntries(bool visible) {
    AA->setVisible(visible);
    for (QAction* a : {Fmenu7, Fmenu6, Fmenu9, Fmenu8, Fmenu4, Fmenu5}) {
        a->setVisible(visible);
        // Enabled even when being hidden, so an entry greyed in the meantime is usable when it is
        // next shown.
        a->setEnabled(true);
    }
}

Form3d* MDIHForm::view() const { return viewSub_ ? qobject_cast<Form3d*>(viewSub_->widget()) : nullptr; }
Form3dmenu* MDIHForm::panel() const { return panelSub_ ? qobject_cast<Form3dmenu*>(panelSub_->widget()) : nullptr; }

// Can be called again during a run: windows that exist are kept and only placed and shown again,
// and Form_Load runs just for a newly created view.
void MDIHForm::OpenRunWindows() {
    if (!viewSub_) {
        auto* v = new Form3d;
        viewSub_ = mdiArea_->addSubWindow(v, Qt::FramelessWindowHint);
        viewSub_->setAttribute(Qt::WA_DeleteOnClose);
        // With WA_DeleteOnClose a child can vanish by its own closing; this keeps viewSub_ and the
        // registered view window from dangling.
        connect(viewSub_, &QObject::destroyed, this, [this] {
            viewSub_ = nullptr;
            SetViewWindow(nullptr);
        });
        // The view is registered before Form_Load, so code reached from there already finds it.
        SetViewWindow(v);
        v->Form_Load();
    }
    // Form3dRect works in twips, so the frame size is converted to twips and the result back to
    // pixels; std::max keeps a very small frame from giving an empty window.
    const QRect r = Form3dRect(platform::Tw(width()), platform::Tw(height()));
    viewSub_->setGeometry(platform::Px(r.left()), platform::Px(r.top()), std::max(1, platform::Px(r.width())),
                          std::max(1, platform::Px(r.height())));
    viewSub_->show();
    if (!panelSub_) {
        auto* p = new Form3dmenu;
        panelSub_ = mdiArea_->addSubWindow(p, Qt::FramelessWindowHint);
        panelSub_->setAttribute(Qt::WA_DeleteOnClose);
        connect(panelSub_, &QObject::destroyed, this, [this] {
            panelSub_ = nullptr;
            SetNavPanel(nullptr);
        });
        SetNavPanel(p);
    }
    // The panel is 1590 twips wide and ends 1590 twips short of the frame height: a frame 7020
    // high gives a panel 5430 high.
    panelSub_->setGeometry(0, 0, platform::Px(1590), std::max(1, platform::Px(platform::Tw(height()) - 1590)));
    panelSub_->show();
}

// Deletes the windows instead of closing them, so no close event is sent and no child can ask or
// refuse. Without a run it does nothing.
void MDIHForm::closeRunWindows() {
    // AnimaKill comes first, while both the panel and the view still exist; Release likewise has
    // to precede the deletion of the view.
    if (Form3d* v = view()) v->AnimaKill();
    if (panelSub_) {
        panelSub_->hide();
        delete panelSub_;
        panelSub_ = nullptr;
        SetNavPanel(nullptr);
    }
    if (viewSub_) {
        if (Form3d* v = view()) v->Release();
        viewSub_->hide();
        delete viewSub_;
        viewSub_ = nullptr;
        SetViewWindow(nullptr);
    }
}

void MDIHForm::Fmenu1_Click() {
    ChooserRow = 0;
    FormFile dialog(this);
    platform::ShowModal(dialog);
}

void MDIHForm::Fmenu3_Click() {
    // A run (7) or the texture tool (0 or 1) holds another value, so the entry does nothing then.
    if (CgState != 99) return;
    ShowSceneEntries(true);
    Label5->setVisible(true);
    CGget();
}

void MDIHForm::CGget() {
    ViewStateKept = 0;
    CgState = 7;
    const QString pf = base::ProgramFolder();
    const QString defaults = pf + QString::fromUtf8(names::CgDefaultOptionsFile);
    const QString textures = pf + QString::fromUtf8(names::CgDefaultTexturesFile);
    // Each file is read whole by the one reader; a bad value is reported and
    // the values before it are kept. No bare ".CGD"/".CGT" is read without a project.
    base::Trap trap;
    // The defaults go first and the project's own file second into the same tables, so what the
    // project sets wins. The results of the steps are not looked at: CGopen follows in either
    // case.
    trap.step([&] { ReadCgSettingsFile(defaults, CgOptions, CgColorTable); });
    const QString cgd = ProjectFile(names::ExtCgOptions);
    if (!cgd.isEmpty()) trap.step([&] { ReadCgSettingsFile(cgd, CgOptions, CgColorTable); });
    trap.step([&] { LoadProjectTextures(textures, ProjectFile(names::ExtCgTextures), TextureTable, pf); });
    CGopen();
    Fmenu1->setEnabled(false);
    Fmenu3->setEnabled(false);
    Fmenu14->setEnabled(false);
    ShowSceneEntries(true);
    Smenu->setEnabled(false);
    Smenu->menuAction()->setEnabled(false);
    const CgModel& m = Model();
    const Form3d* v = view();
    // Read after CGopen: a scene with a building frame supplies the foundation height it shows,
    // otherwise the project's own setting is used.
    const int foundation = v && v->scene.BuildingFrame ? v->scene.ShownFoundationHeight : m.ProjectSettings[1];
    // The pointer starts at item 1, so index 0 is the foundation height and index 1 the first
    // eaves height.
    Label5->setText(HeightsText(foundation, m.floors(), m.ProjectSettings.data() + 1, m.roomNext.data()));
}

// Undoes what CGget locked: the windows go first, then the idle state and the menus come back.
void MDIHForm::Fmenu7_Click() {
    ExitConfirmed = 1;
    closeRunWindows();
    CgState = 99;
    Fmenu1->setEnabled(true);
    Fmenu3->setEnabled(true);
    Fmenu14->setEnabled(true);
    ShowSceneEntries(false);
    Smenu->setEnabled(true);
    Smenu->menuAction()->setEnabled(true);
    Label5->setVisible(false);
    // With a command tail present, ending the run also ends the program, without a question.
    if (!CommandTail.isEmpty()) {
        ExitConfirmed = 1;
        close();
    }
}

void MDIHForm::Fmenu14_Click() {
    savePlacement();
    // Must be set before close(), since closeEvent asks while it is not 1.
    ExitConfirmed = 1;
    close();
}

void MDIHForm::TextureTool_Click(int mode) {
    const int16_t kept = CgState;
    CgState = int16_t(mode);
    {
        // The inner block destroys the tool before CgState is put back, so the tool sees its mode
        // for its whole life.
        FormTsaku tool(this);
        platform::ShowModal(tool);
    }
    CgState = kept;
}

void MDIHForm::Smenu2_Click() {
    FormTXset dialog(this);
    platform::ShowModal(dialog);
}

void MDIHForm::Smenu1_Click() {
    ForkPRset dialog(this);
    platform::ShowModal(dialog);
}

void MDIHForm::Tmenu3_Click() {
    // The outside viewer starts only when present; nothing is said otherwise.
    const QString folder = base::ProgramFolder() + QStringLiteral("XFile/");
    const QString exe = QString::fromLatin1(names::XViewerProgram);
    QString path = folder + exe;
    // The second try drops the extension: "Viewer.exe" is also looked for as "Viewer". A name
    // without a dot is simply tested again.
    if (!base::FileExists(path)) path = folder + exe.left(exe.lastIndexOf(QLatin1Char('.')));
    if (base::FileExists(path)) platform::StartProgram(path);
}

void MDIHForm::Hmenu1_Click() { platform::ShowHelpOrSay(QString::fromUtf8(names::Cg3dHelpFile)); }

void MDIHForm::Hmenu4_Click() {
    // Nothing is downloaded: the entry opens our help page, whose address is
    // kept here. Whether it opened is not looked at: no message either way.
    const QString page = platform::HelpPage(QString::fromLatin1(RuntimePageName));
    if (!page.isEmpty()) platform::OpenDocument(page);
}

void MDIHForm::Hmenu2_Click() {
    shared::frmAbout dialog(this);
    dialog.setWindowTitle(QStringLiteral("VISKATLのﾊﾞｰｼﾞｮﾝ情報"));
    platform::ShowModal(dialog);
}

void MDIHForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) MDIForm_Resize();
}

void MDIHForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The heights text runs to the strip's end: five floors need more than
    // the designed width, and the strip is as wide as the window.
    platform::PlaceTwips(Label5, 1275, 30, std::max(7500, platform::Tw(width()) - 1275 - 60), 285);
    MDIForm_Resize();
}

// Enforces a minimum frame size and fits the child windows to the frame. The guard turns away
// nested calls, which the state change below can cause through changeEvent.
void MDIHForm::MDIForm_Resize() {
    const platform::ReentryGuard guard(inResize_);
    if (!guard) return;
    const bool minimized = windowState() & Qt::WindowMinimized;
    int minW = 0, minH = 0;
    if (CgState == 7) {
        if (minimized) return;
        minW = 5000;
        minH = 4500;
    } else {
        // Outside a run a minimized frame is restored at once; during a run it may stay minimized.
        if (minimized) setWindowState(windowState() & ~Qt::WindowMinimized);
        if (Form3dmenuLoaded == 1 || Form3dLoaded == 1) {
            minW = 6000;
            minH = 5000;
        }
    }
    // A minimum of 0 means none applies. Maximized and full-screen frames are left alone, as their
    // size belongs to the window system.
    if (minW > 0 && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        (platform::Tw(width()) < minW || platform::Tw(height()) < minH)) {
        const int w = std::max(width(), platform::Px(minW)), h = std::max(height(), platform::Px(minH));
        // Deferred to the event loop so that the frame is not resized inside its own resize event.
        // In a run, 4000 by 6000 twips becomes 5000 by 6000: only the short side grows.
        QTimer::singleShot(0, this, [this, w, h] { resize(w, h); });
    }
    if (CgState == 7) {
        if (panelSub_ && Form3dmenuLoaded == 1)
            panelSub_->resize(panelSub_->width(), std::max(1, platform::Px(platform::Tw(height()) - 1590)));
        if (viewSub_ && Form3dLoaded == 1) {
            const QRect r = Form3dRect(platform::Tw(width()), platform::Tw(height()));
            // Only the size is taken here; the position set by OpenRunWindows stays.
            viewSub_->resize(std::max(1, platform::Px(r.width())), std::max(1, platform::Px(r.height())));
        }
    }
}

void MDIHForm::savePlacement() { shared::SaveWindowPlace(names::Cg3dWindowPlaceFile, *this); }

void MDIHForm::closeEvent(QCloseEvent* event) {
    platform::CloseHelp();
    if (!ended_ && ExitConfirmed != 1) {
        // The first child window that closes asks; without one, the frame asks.
        if (panelSub_ || viewSub_) {
            // The panel is asked before the view, and one consent is enough: the remaining window
            // is deleted below without a question.
            QMdiSubWindow* first = panelSub_ ? panelSub_ : viewSub_;
            if (!first->close()) {
                ExitConfirmed = 0;
                event->ignore();
                return;
            }
        } else {
            platform::Beep();
            const auto r = platform::MsgBox(QStringLiteral("終了してよろしいですか？"), platform::MsgButtons::YesNo,
                                            platform::MsgIcon::Question, 2, QStringLiteral("VISKA の終了"));
            if (r != platform::MsgResult::Yes) {
                // Any answer but Yes keeps the program open, and the 0 makes the next attempt ask
                // again.
                ExitConfirmed = 0;
                event->ignore();
                return;
            }
        }
        ExitConfirmed = 1;
    }
    if (!ended_) savePlacement();
    closeRunWindows();
    // A later close event then neither asks nor saves the placement a second time.
    ended_ = true;
    event->accept();
    // exit ends the running event loops of the thread even if other windows are open; at level 0
    // there is no loop to end.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

}  // namespace cg3d
