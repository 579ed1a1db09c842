/*
 * Runs the window in which perspective pictures are shown, picked in, zoomed and exported. A mouse
 * move snaps the pointer into the shared CursorPos and redraws the cross-hair and rubber band; a
 * click then takes CursorPos, not its own coordinates, as a pick point, and a finished pick goes
 * either to Zoom or to ClickDisp. EditMode decides which drawing routine repaints the canvas.
 * PszZoomScale is 0 while the picture is fitted and above 0 while zoomed, and the buttons and
 * scroll bars depend on it. The export draws on a separate canvas, so its file does not depend on
 * the zoom on screen.
 */
#include "design/perspective/form_psz.h"

#include "base/record_file.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/bmp_saku.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/perspective/pers_edit.h"
#include "design/perspective/pers_run.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "shared/env_settings.h"

#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace design {

namespace {
// Palette numbers for platform::QBColor. These lines are drawn with NotXorPen, so the colour seen
// also depends on what lies beneath.
constexpr int CrossColor = 12;
constexpr int BandColor = 4;

// A hook may be unset; the call is then skipped and nothing is drawn.
void CallHook(const ShellHooks::Proc& p) {
    if (p) p();
}
}  // namespace

// Gives null when the window is not open or is of another class, so callers must check.
FormPSZ* PszWindow() { return qobject_cast<FormPSZ*>(FindWindow(QStringLiteral("FormPSZ"))); }

FormPSZ::FormPSZ(QWidget* parent) : shared::DrawingFrame(parent, 250, "Picture1") {
    setObjectName(QStringLiteral("FormPSZ"));
    setWindowTitle(QStringLiteral("パース作成"));
    Picture1 = Picture3;
    // Nothing to scroll until a zoom: the bars as fresh ones are, at 0.
    for (QScrollBar* s : {HScroll1, VScroll1}) {
        // Changing range or value would otherwise signal the scroll handlers, which move the
        // canvas.
        QSignalBlocker block(s);
        s->setRange(0, 0);
        s->setPageStep(10);
    }
    SetStripSizesTw(300, 300);
    platform::PlaceTwips(this, 1590, 0, 9000, 6600);
    Fit();
    Form_Load();
}

FormPSZ::~FormPSZ() {
    // The marker is cleared only while it still names this window, so a value set by another one
    // survives.
    if (OpenCanvas == 2) OpenCanvas = 0;
}

void FormPSZ::Form_Load() {
    OpenCanvas = 2;
    CloseConfirmed = 0;
    PszZoomScale = 0.0f;
}

bool FormPSZ::Form_Unload() {
    // Once the user has agreed, CloseConfirmed stays 1 and a second close request passes without
    // asking again. A refusal returns false, and closeEvent then keeps the window open.
    if (CloseConfirmed == 0) {
        if (!ConfirmClose()) return false;
        OpenCanvas = 0;
        CloseConfirmed = 1;
    }
    return true;
}

void FormPSZ::closeEvent(QCloseEvent* event) {
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

void FormPSZ::Fit() {
    const platform::Pointer before = platform::CurrentPointer();
    platform::SetPointer(platform::Pointer::Hourglass);
    setEnabled(false);
    PszZoomScale = 0.0f;
    const int F = WindowWidthTw();
    int width = FittedCanvasWidthTw(F), height = FittedCanvasHeightTw(F);
    // The whole picture frame stands in the window: nothing scrolls before a
    // zoom, so a window lower than the canvas of its width gets a canvas of the
    // same proportions fitted to its height.
    const int room = WindowHeightTw() - 250;
    if (height > room && room > 0) {
        // The canvas keeps a height of 0.7 times its width: a height of 3360 allows a width of at
        // most 3360 / 0.7 = 4800. The smaller width wins, so the canvas does not grow past the
        // fitted one.
        height = shared::Multiple48(room);
        width = std::min(width, shared::Multiple48(height / 0.7));
    }
    SetCanvasTw(0, 250, width, height);
    for (QScrollBar* s : {HScroll1, VScroll1}) {
        QSignalBlocker block(s);
        s->setRange(0, 0);
        s->setValue(0);
    }
    const CanvasBox& v = PictureLimits;
    // Shows the full picture area again, undoing the coordinate box that a zoom has set.
    canvas().Scale(v.left, v.top, v.right, v.bottom);
    platform::SetPointer(before);
    setEnabled(true);
}

void PszOpen() {
    auto* form = qobject_cast<FormPSZ*>(LoadWindow(QStringLiteral("FormPSZ")));
    if (!form) return;
    PszZoomScale = 0.0f;
    form->crossShown = 1;
    if (MDIHForm* main = MainForm()) {
        // The flag is set only when missing because setWindowFlags hides a widget; the show()
        // calls at the end bring the window back.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            if (!(sub->windowFlags() & Qt::FramelessWindowHint))
                sub->setWindowFlags(sub->windowFlags() | Qt::FramelessWindowHint);
        main->PlaceChildTwips(form, 1590, 0, main->FrameWidthTw() - 1780, main->FrameHeightTw() - 1590);
    }
    // Must follow the placing, since Fit measures the window's present size.
    form->Fit();
    // Nothing of a cross-hair stands on the fresh canvas.
    form->crossShown = 0;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->show();
    form->show();
}

void FormPSZ::Zoom() {
    const platform::Pointer before = platform::CurrentPointer();
    base::Trap trap;
    ZoomResult zoom;
    // Read before the first step, which makes PszZoomScale positive. The second step needs to know
    // whether the canvas still has its fitted size.
    bool wasFitted = PszZoomScale == 0.0f;
    trap.step([&] {
        const platform::Canvas& c = canvas();
        // The box spans the first picked corner and the present cursor position. The canvas
        // proportions are passed along with the limits of the picture area.
        zoom = ComputeZoomBox(ZoomWindowKind::Picture, PickState.x[1], PickState.y[1], CursorPos.x, CursorPos.y,
                              c.ScaleLeft(), c.ScaleTop(), CanvasWidthTw() / CanvasHeightTw(), PictureLimits);
        // Both values count as zoomed, since the other methods just test for more than 0.
        PszZoomScale = zoom.atLimits ? 1.0f : 2.0f;
    });
    trap.step([&] {
        // Only the first zoom doubles the canvas. Zooming again from there keeps the size and
        // changes the coordinate box alone, so the canvas does not grow with every zoom.
        const double w = wasFitted ? CanvasWidthTw() * 2 : CanvasWidthTw(), h = wasFitted ? CanvasHeightTw() * 2 : CanvasHeightTw();
        for (QScrollBar* s : {HScroll1, VScroll1}) {
            QSignalBlocker block(s);
            s->setRange(0, 100);
            s->setPageStep(100);
            s->setValue(50);
        }
        // Bar position 50 shows the middle: a fitted width of 6000 becomes 12000, and the left
        // edge moves to -(12000 / 200) x 50 = -3000, leaving 3000 hidden on either side.
        SetCanvasTw(-(w / 200) * 50, 250 - (h / 200) * 50, w, h);
        canvas().Scale(zoom.box.left, zoom.box.top, zoom.box.right, zoom.box.bottom);
    });
    trap.step([&] { RedrawByMode(); });
    // Brings back the pick that Command2_Click put aside. It comes after the redraw, which may
    // itself change subCommand.
    trap.step([&] { StepRestore(); });
    platform::SetPointer(before);
}

void FormPSZ::RedrawByMode() {
    switch (EditMode) {
        case 7:
        case 9: {
            // subCommand serves as an argument to the hook: 1 here for a repaint, 0 from
            // Command3_Click. The user's own value is put back afterwards.
            const int16_t saved = PickState.subCommand;
            PickState.subCommand = 1;
            CallHook(EditMode == 7 ? Hooks().GaiPers : Hooks().NaiPers);
            PickState.subCommand = saved;
            break;
        }
        case 8:
            PickState.subCommand = 1;
            CallHook(Hooks().TyoDsp);
            break;
        case 10: PersReDsp(); break;
        default: break;
    }
}

// ---- Public operations ---------------------------------------------------------------------

void FormPSZ::draw(const std::vector<Figure>& figures) {
    platform::Canvas& c = canvas();
    for (const Figure& f : figures) {
        if (f.box)
            c.Box(f.a, f.b, f.c, f.d, platform::QBColor(f.color));
        else
            c.Line(f.a, f.b, f.c, f.d, platform::QBColor(f.color));
    }
}

void FormPSZ::Croff() {
    platform::Canvas& c = canvas();
    // Drawing the same lines a second time with NotXorPen restores the pixels below them, so
    // erasing needs exactly the figures drawn last.
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    // Without this test, lines that are not on the canvas would be drawn instead of erased.
    if (crossShown == 1) draw(cross_);
    cross_.clear();
    crossShown = 0;
    // The band must go while pickStep is still above 0, before the reset below. Mode 6 keeps its
    // pick step.
    if (PickState.pickStep > 0) draw(band_);
    band_.clear();
    if (EditMode != 6) PickState.pickStep = 0;
    c.SetDrawMode(platform::draw_mode::CopyPen);
}

void FormPSZ::DspInit() {
    platform::Canvas& c = canvas();
    c.Cls();
    c.SetDrawMode(platform::draw_mode::CopyPen);
    c.SetDrawStyle(0);
    PickState.pickStep = 0;
    crossShown = 0;
    // The cleared canvas no longer shows these lines, so they are forgotten, not erased; drawing
    // them once more would make them appear.
    cross_.clear();
    band_.clear();
}

void FormPSZ::ReDsp() {
    PszZoomScale = 0.0f;
    // Fit comes first because the redraw uses the size and coordinate box it sets.
    Fit();
    RedrawByMode();
}

// ---- Buttons and scroll bars ---------------------------------------------------------------

void FormPSZ::Command1_Click() {
    // A zoom pick still in progress is given up, and the command it interrupted returns.
    if (PickState.subCommand == ZoomSubCommand) StepRestore();
    if (PszZoomScale > 0) {
        PszZoomScale = 0.0f;
        Fit();
        RedrawByMode();
    }
}

void FormPSZ::Command2_Click() {
    // The pick in progress is kept for after the zoom; sub-command 88, style 2.
    PickStateSaveForZoom();
    if (PszZoomScale > 0)
        RedrawByMode();
    else
        Croff();
    // Set last, because the redraw above changes subCommand and Croff may reset the pick step.
    // Style 2 makes the rubber band a box.
    PickState.subCommand = ZoomSubCommand;
    PickState.pickStyle = 2;
}

void FormPSZ::Command3_Click() {
    const platform::Pointer before = platform::CurrentPointer();
    platform::SetPointer(platform::Pointer::Hourglass);
    setEnabled(false);
    if (PickState.subCommand == ZoomSubCommand) StepRestore();
    switch (EditMode) {
        case 7:
        case 9: {
            // Leaves just the switch, so the pointer and the enabled state are still restored
            // below.
            if (EditMode == 9 && PlanViewShown != 0) break;
            const int16_t saved = PickState.subCommand;
            // 0 where RedrawByMode passes 1; otherwise the same hooks run.
            PickState.subCommand = 0;
            CallHook(EditMode == 7 ? Hooks().GaiPers : Hooks().NaiPers);
            PickState.subCommand = saved;
            break;
        }
        case 8:
            PickState.subCommand = 0;
            CallHook(Hooks().TyoDsp);
            break;
        case 10: PersReDsp(); break;
        default: break;
    }
    platform::SetPointer(before);
    setEnabled(true);
}

void FormPSZ::HScroll1_Change() {
    // The bar runs from 0 to 100, so its far end shifts the canvas by half its width: 12000 wide
    // gives -6000. While fitted, the bars move nothing.
    if (PszZoomScale > 0) SetCanvasTw(-(CanvasWidthTw() / 200) * HScroll1->value(), CanvasTopTw(), CanvasWidthTw(), CanvasHeightTw());
}

void FormPSZ::VScroll1_Change() {
    if (PszZoomScale > 0)
        SetCanvasTw(CanvasLeftTw(), 250 - (CanvasHeightTw() / 200) * VScroll1->value(), CanvasWidthTw(), CanvasHeightTw());
}

// ---- Pointer input ----------------------------------------------------------------------------

double FormPSZ::SnapPsz(double v, double origin, int pitch) {
    // A pitch of 0 or less means no grid, and it also keeps the division below from a zero
    // divisor.
    if (pitch <= 0) return v;
    return origin + static_cast<double>(pitch) * static_cast<double>(base::IDiv(v - origin + pitch - 1, pitch));
}

void FormPSZ::buildPrompt() {
    switch (EditMode) {
        case 7: GaiMsg(); break;
        case 8: CallPrompt(PromptProc::TyoMsg); break;
        case 9: CallPrompt(PromptProc::NaiMsg); break;
        case 10: PersMsg(); break;
        default: break;
    }
}

void FormPSZ::Picture1_MouseMove(int, int, double x, double y) {
    if (platform::IsBusy()) return;
    if (platform::CurrentPointer() != platform::Pointer::Default) platform::SetPointer(platform::Pointer::Default);
    MDIHForm* main = MainForm();
    if (PickState.subCommand == ZoomSubCommand) {
        if (main)
            main->SetPrompt(QStringLiteral("◎拡大表示領域の") +
                            (PickState.pickStep == 0 ? QStringLiteral("始") : QStringLiteral("終")) +
                            QStringLiteral("点を指示して下さい。"));
        // Emptied so that the command's own prompt is built again on the first move after the zoom
        // pick.
        PromptCache.clear();
    } else if (PromptCache.isEmpty()) {
        buildPrompt();
        if (main) PromptCache = main->Prompt();
        // A blank stands for a prompt that came out empty; otherwise it would be built again on
        // every move. The next click clears the cache.
        if (PromptCache.isEmpty()) PromptCache = QStringLiteral(" ");  // built for this click
    }
    platform::Canvas& c = canvas();
    c.SetDrawMode(platform::draw_mode::NotXorPen);
    // The old lines must be erased before CursorPos and the figure lists change, as the second
    // drawing has to match the first.
    if (crossShown == 1) draw(cross_);
    cross_.clear();
    if (PickState.pickStep > 0) draw(band_);
    band_.clear();

    const int pitch = FormSakuz::CurrentPitch();
    // The grid starts at the canvas's left and top edges, so after a zoom it is counted from the
    // zoomed box.
    CursorPos.x = static_cast<float>(SnapPsz(x, c.ScaleLeft(), pitch));
    CursorPos.y = static_cast<float>(SnapPsz(y, c.ScaleTop(), pitch));
    const float X = CursorPos.x, Y = CursorPos.y;
    const auto& p = PickState;
    cross_ = {{false, c.ScaleLeft(), Y, c.ScaleLeft() + c.ScaleWidth(), Y, CrossColor},
              {false, X, c.ScaleTop(), X, c.ScaleTop() + c.ScaleHeight(), CrossColor}};
    // Style 5 carries a box round the cursor, with the pick fields used as distances: x[1] = 100
    // and x[2] = 200 at X = 1000 give 900 to 1200.
    if (p.pickStyle == 5) cross_.push_back({true, X - p.x[1], Y - p.y[1], X + p.x[2], Y + p.y[2], BandColor});
    draw(cross_);
    // No band is drawn while the cursor is on the first point. The list then stays empty, and the
    // next erase has nothing to draw.
    if (p.pickStep > 0 && (p.x[1] != X || p.y[1] != Y)) {
        if (p.pickStyle == 1) band_ = {{false, p.x[1], p.y[1], X, Y, BandColor}};
        if (p.pickStyle == 2) band_ = {{true, p.x[1], p.y[1], X, Y, BandColor}};
        draw(band_);
    }
    c.SetDrawMode(platform::draw_mode::CopyPen);
    if (main) {
        QString rx, ry, rt;
        FormSakuz::Readouts(rx, ry, rt);
        main->SetReadout(2, rx);
        main->SetReadout(3, ry);
        main->SetReadout(4, rt);
    }
    crossShown = 1;
}

void FormPSZ::Picture1_MouseDown(int button, int, double, double) {
    if (platform::IsBusy()) return;
    auto& p = PickState;
    if (button == 1) {
        switch (p.pickStyle) {
            case 0:
            case 5:
                // The cross-hair goes before the command draws, so that its lines are not left
                // mixed into the new picture.
                Croff();
                ClickDisp();
                break;
            case 1:
            case 2:
                if (p.pickStep == 0) {
                    p.x[1] = CursorPos.x;
                    p.y[1] = CursorPos.y;
                    p.pickStep = 1;
                } else if (CursorPos.x != p.x[1] || CursorPos.y != p.y[1]) {
                    // Croff resets the pick step outside mode 6 but leaves x[1] and y[1], which
                    // Zoom reads as its first corner.
                    Croff();
                    if (p.subCommand == ZoomSubCommand)
                        Zoom();
                    else
                        ClickDisp();
                } else {
                    // A second click on the same point spans nothing; it is refused, and the pick
                    // keeps waiting for another point.
                    platform::Beep();
                }
                break;
            default: break;
        }
    } else if (p.pickStep > 0) {
        // Another button abandons a pick that has its first point; without one it has no effect on
        // the pick.
        platform::Beep();
        Croff();
    }
    PromptCache.clear();
}

// ---- Picture export ------------------------------------------------------------------------

bool FormPSZ::PACALL(const QString& path) { return PaintLaunch(path); }

void FormPSZ::BmpSaku() {
    base::Trap trap;
    QString folder;
    // 1. The BMP folder of the settings, else the data folder.
    trap.step([&] {
        const shared::EnvSettings env = shared::ReadEnvSettings();
        folder = env[shared::env::BmpFolder].trimmed();
        if (folder.isEmpty()) folder = FolderList(1).trimmed();
    });
    if (trap.left()) return;
    // A stored folder may use "\" and may be relative to the program folder.
    const QString name = PersPictureName(ProjectCode, DrawingKind);
    // Without any folder the bare file name is used, so the picture goes to the current directory.
    const QString path = folder.isEmpty() ? name : base::JoinPath(base::ResolveStoredPath(folder), name);
    // 2. The question.
    platform::Beep();
    if (platform::MsgBox(QStringLiteral("ペイント用ファィルを作成しますか。\n") + QStringLiteral("ファイル名：") + path +
                             QStringLiteral("\n"),
                         platform::MsgButtons::YesNo, platform::MsgIcon::None, 1,
                         QStringLiteral("ＢＭＰファイル作成")) != platform::MsgResult::Yes)
        return;
    // 3, 4. An existing picture: replaced, or opened as it is.
    bool draw = true;
    // An empty file counts as no picture, so it is overwritten without the second question.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() > 0) {
        platform::Beep();
        const auto r = platform::MsgBox(QStringLiteral("既に") + path + QStringLiteral("が存在します。\n") +
                                            QStringLiteral("新規作成しますか？\n") +
                                            QStringLiteral("  （ はい を選ぶと新しい内容で上書き保存されます。）"),
                                        platform::MsgButtons::YesNo, platform::MsgIcon::None, 2,
                                        QStringLiteral("作成確認"));
        draw = r == platform::MsgResult::Yes;
    }
    // A kept picture counts as saved from the start, so answering No still leads to the paint
    // program.
    bool saved = !draw;
    if (draw) {
        // 5-8. The drawing on a picture of the chosen size, in the fixed frame.
        platform::SetPointer(platform::Pointer::Hourglass);
        const PictureSize size = RegionPictureSize(PersPictureSizeIndex());
        trap.step([&] {
            // Drawn on a canvas of its own with the full picture limits, so window size and zoom
            // do not affect the file.
            platform::Canvas picture(size.width, size.height);
            picture.SetBackColor(platform::QBColor(15));
            picture.Scale(PictureLimits.left, PictureLimits.top, PictureLimits.right, PictureLimits.bottom);
            pers::PersReDsp(picture);
            base::WriteFileAtomic(path, BmpBytes(picture.image()));
            // Reached only when drawing and writing both succeeded; an error before it leaves
            // `saved` false, and the paint program is not started.
            saved = true;
        });
        // A separate trap, so that trouble while repainting the window does not count against the
        // picture already written.
        base::Trap restore;
        restore.step([&] {
            Fit();
            PersReDsp();
        });
    }
    // 9. The paint program, on a picture that is there.
    if (saved && !trap.left()) {
        base::Trap launch([](int number) {
            // A missing paint program is passed over without a message. Other errors go to the
            // current reporter, or end the step when none is set.
            if (number == base::err::FileNotFound) return base::TrapAnswer::Ignore;
            const base::Reporter& r = base::CurrentReporter();
            return r ? r(number) : base::TrapAnswer::Leave;
        });
        launch.step([&] { PACALL(QFileInfo(path).absoluteFilePath()); });
    }
    platform::SetPointer(platform::Pointer::Default);
}

}  // namespace design
