/*
 * Lays out the navigation panel, turns its clicks into motions of the view window and runs the
 * scene build. A direction click is looked up by number in MotionButtons, compared with the shared
 * MotionState, and then passed to the view as Step followed by bbb. Command1_Click saves the pose,
 * shows the settings dialog and, when CgState is 9, runs CGSAKU. The motion controls stay hidden
 * until a build succeeds, and g_building keeps a second build out while events are processed.
 */
#include "cg3d/view/form3dmenu.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/form_bild.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/form3d.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace cg3d {

namespace {
Form3dmenu* g_panel = nullptr;
bool g_building = false;
}  // namespace

Form3dmenu* NavPanel() { return g_panel; }
void SetNavPanel(Form3dmenu* panel) { g_panel = panel; }
bool BuildRunning() { return g_building; }

// Buttons with the same state value count as the same motion for the toggle in Direction_Click.
// The stop buttons 13, 14 and 15 are not listed. The constructor passes its own captions, so a
// changed caption has to be changed in both places.
const std::array<MotionButton, 14>& MotionButtons() {
    static const std::array<MotionButton, 14> buttons = {{
        {4, "↑", 1, Motion::dwdsp},
        {5, "←", 2, Motion::ridsp},
        {2, "→", 3, Motion::lfdsp},
        {3, "↓", 4, Motion::updsp},
        {12, "／", 1, Motion::dwdspss},
        {18, "／", 1, Motion::dwdspss},
        {16, "＼", 1, Motion::dwdsprr},
        {17, "＼", 1, Motion::dwdsprr},
        {6, "↑", 5, Motion::lfdsp2},
        {7, "←", 6, Motion::updsp2},
        {8, "→", 7, Motion::dwdsp2},
        {9, "↓", 8, Motion::ridsp2},
        {10, "前進", 9, Motion::lfdsp3},
        {11, "後退", 10, Motion::ridsp3},
    }};
    return buttons;
}

Form3dmenu::Form3dmenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form3dmenu"));
    // The view is looked up at each click, so the panel may be created before the view window and
    // survives its replacement.
    view = [] { return ViewWindow(); };
    setMouseTracking(true);
    const auto button = [this](QWidget* parent, int n, const QString& caption, int l, int t, int w, int h) {
        auto* b = new QPushButton(caption, parent);
        platform::PlaceTwips(b, l, t, w, h);
        b->setMouseTracking(true);
        // Stored by button number, so slots 0 and 1 stay null.
        Command[size_t(n)] = b;
        return b;
    };
    Command1 = new QPushButton(QStringLiteral("3D表示"), this);
    // Positions are in twips, 1/1440 inch: 975 by 300 is 65 by 20 pixels at 96 dpi.
    platform::PlaceTwips(Command1, 240, 20, 975, 300);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Label1 = new QLabel(QStringLiteral("移動速度"), this);
    platform::PlaceTwips(Label1, 120, 480, 735, 210);
    Combo1 = new QComboBox(this);
    platform::PlaceTwips(Combo1, 960, 400, 510, 300);
    for (int i = 1; i <= 9; ++i) Combo1->addItem(QString::number(i));
    // Both radio buttons have the panel as parent, which makes Qt treat them as one exclusive
    // pair.
    Option1[0] = new QRadioButton(QStringLiteral("建物回転"), this);
    platform::PlaceTwips(Option1[0], 240, 760, 1095, 240);
    Option1[1] = new QRadioButton(QStringLiteral("視点回転"), this);
    platform::PlaceTwips(Option1[1], 240, 1000, 1095, 240);
    Option1[0]->setChecked(true);
    // The two frames must exist before their buttons, which take them as parent and are placed
    // relative to them.
    Frame1 = new QGroupBox(QStringLiteral("回転"), this);
    platform::PlaceTwips(Frame1, 120, 1260, 1335, 1455);
    Frame2 = new QGroupBox(QStringLiteral("並行移動"), this);
    platform::PlaceTwips(Frame2, 120, 2760, 1335, 1455);
    button(Frame1, 4, QStringLiteral("↑"), 480, 240, 375, 375);
    button(Frame1, 5, QStringLiteral("←"), 105, 600, 375, 375);
    button(Frame1, 13, QStringLiteral("■"), 480, 600, 375, 375);
    button(Frame1, 2, QStringLiteral("→"), 855, 600, 375, 375);
    button(Frame1, 3, QStringLiteral("↓"), 480, 960, 375, 375);
    button(Frame1, 12, QStringLiteral("／"), 180, 300, 300, 300);
    button(Frame1, 16, QStringLiteral("＼"), 860, 300, 300, 300);
    button(Frame1, 17, QStringLiteral("＼"), 180, 980, 300, 300);
    button(Frame1, 18, QStringLiteral("／"), 860, 960, 300, 300);
    button(Frame2, 6, QStringLiteral("↑"), 480, 240, 375, 375);
    button(Frame2, 7, QStringLiteral("←"), 105, 600, 375, 375);
    button(Frame2, 14, QStringLiteral("■"), 480, 600, 375, 375);
    button(Frame2, 8, QStringLiteral("→"), 855, 600, 375, 375);
    button(Frame2, 9, QStringLiteral("↓"), 480, 960, 375, 375);
    button(this, 10, QStringLiteral("前進"), 480, 4240, 735, 375);
    button(this, 15, QStringLiteral("停止"), 480, 4600, 735, 375);
    button(this, 11, QStringLiteral("後退"), 480, 4960, 735, 375);
    // Runs after all the buttons are made, since connecting needs the pointers in Command. The
    // lambda keeps only the number, and Direction_Click finds the entry again.
    for (const MotionButton& b : MotionButtons()) {
        const int n = b.command;
        connect(Command[size_t(n)], &QPushButton::clicked, this, [this, n] { Direction_Click(n); });
    }
    for (int n : {13, 14, 15}) connect(Command[size_t(n)], &QPushButton::clicked, this, [this] { Stop_Click(); });
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command[10]),
                       static_cast<QWidget*>(Command[11]), static_cast<QWidget*>(Frame1),
                       static_cast<QWidget*>(Frame2), static_cast<QWidget*>(this)}) {
        // With mouse tracking, move events arrive without a pressed button, which eventFilter
        // needs to show hints while the pointer only hovers.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    Form_Load();
}

Form3dmenu::~Form3dmenu() {
    // Leaves g_panel alone if another panel has been registered meanwhile.
    if (g_panel == this) g_panel = nullptr;
}

void Form3dmenu::Form_Load() {
    Form3dmenuLoaded = 1;
    // CGSAKU shows this same list after a successful build, so a control added here must be added
    // there too. The pad buttons hide and show with their frames, and Command1 stays visible so
    // that a build can be started.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                       static_cast<QWidget*>(Command[10]), static_cast<QWidget*>(Command[11]),
                       static_cast<QWidget*>(Command[15]), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Option1[0]),
                       static_cast<QWidget*>(Option1[1])})
        w->setVisible(false);
    Combo1->setCurrentText(QStringLiteral("5"));
}

void Form3dmenu::Direction_Click(int command) {
    Form3d* v = view ? view() : nullptr;
    for (const MotionButton& b : MotionButtons()) {
        if (b.command != command) continue;
        // A second click on the running motion stops it. With button 4 and MotionState 0, the
        // first click sets 1 and starts the motion, and the next one finds 1 and goes back to 0.
        // Another state simply replaces the running motion, since Step resets what the old one had
        // set.
        if (MotionState == b.state) {
            if (v) v->AnimaKill();
            MotionState = 0;
            return;
        }
        MotionState = static_cast<int16_t>(b.state);
        if (!v) return;
        // The box holds 1 to 9, so the preset "5" gives a speed of 0.05.
        const float speed = static_cast<float>(base::Val(Combo1->currentText()) / 100.0);
        // The motion is set before the timer starts, so the first tick already moves the right
        // way.
        v->Step(b.step, speed, Option1[0]->isChecked());
        v->bbb();
        return;
    }
}

void Form3dmenu::Stop_Click() {
    if (Form3d* v = view ? view() : nullptr) v->AnimaKill();
    // AnimaKill clears the state too; this covers the case where no view is open.
    MotionState = 0;
}

void Form3dmenu::Command1_Click() {
    // Clicks can still arrive during a build, because events are processed while it runs.
    if (g_building) return;
    // The pose has to be read here, while the old scene still exists; the rebuild replaces it.
    if (Form3d* v = view ? view() : nullptr) v->DSXYZ();
    ShowForm3Ddef();
    if (CgState == 9) {
        base::Trap trap;
        trap.step([this] { CGSAKU(); });
        // CGSAKU reports no result, so the state also becomes 7 when it returned without building
        // anything.
        CgState = 7;
    }
}

void Form3dmenu::CGSAKU() {
    // One build at a time: the progress protocol lets events run, and a second
    // build would replace the scene under the first.
    if (g_building) return;
    g_building = true;
    // Clears the flag on each way out, the early return and exceptions included. It is declared
    // before the busy pointer and the progress window, so it is destroyed after them and the flag
    // holds until both are gone.
    struct Done {
        ~Done() { g_building = false; }
    } done;
    platform::BusyPointer busy;
    FormBild bild(parentWidget() ? parentWidget()->window() : nullptr);
    bild.Form_Load();
    bild.show();
    // Lets the progress window paint before the long build begins.
    QCoreApplication::processEvents();
    Form3d* v = view ? view() : nullptr;
    bool built = false;
    int overLimit = 0;
    QStringList leftOut;
    if (v) {
        built = v->CGbild(bild.progress());
        // Copied out of the scene here, so the messages below need neither the view nor the scene.
        overLimit = v->scene.texturesOverLimit;
        leftOut = v->scene.texturesLeftOut;
    }
    bild.hide();
    // Also taken when there is no view. The controls then keep the visibility they had, so a
    // failed first build leaves them hidden.
    if (!built) return;
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                       static_cast<QWidget*>(Command[10]), static_cast<QWidget*>(Command[11]),
                       static_cast<QWidget*>(Command[15]), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Option1[0]),
                       static_cast<QWidget*>(Option1[1])})
        w->setVisible(true);
    EnableSceneMenus();
    if (overLimit > 0) {
        platform::MsgBox(QStringLiteral("使用できるテクスチャは171種類までです。\r\n"
                                        "それを超えたテクスチャの部分は色で表示しました。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, 1,
                         QStringLiteral("３Ｄ－ＣＧ作成"));
    }
    if (!leftOut.isEmpty()) {
        // The first ten names, one a line, then how many more.
        QString names = leftOut.mid(0, 10).join(QStringLiteral("\r\n"));
        // With 12 names, ten are listed and the last line says 2 more.
        if (leftOut.size() > 10) names += QStringLiteral("\r\n（ほか%1件）").arg(leftOut.size() - 10);
        platform::MsgBox(QStringLiteral("プログラムとデータのフォルダの外にあるテクスチャは使用しません。\r\n"
                                        "次のテクスチャの部分は色で表示しました。\r\n\r\n") + names,
                         platform::MsgButtons::OK, platform::MsgIcon::Information, 1,
                         QStringLiteral("３Ｄ－ＣＧ作成"));
    }
}

void Form3dmenu::Hint(const QString& text) { SetPrompt(text); }

bool Form3dmenu::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        if (o == Command1) Hint(QStringLiteral("ＣＧを再度作成します。"));
        else if (o == Command[10]) Hint(QStringLiteral("前進してＣＧに近づきます。"));
        else if (o == Command[11]) Hint(QStringLiteral("後退してＣＧから離れます。"));
        else if (o == Frame1) Hint(QStringLiteral("ＣＧの回転方向指定。"));
        else if (o == Frame2) Hint(QStringLiteral("ＣＧの平行移動方向指定。"));
        else if (o == this) Hint(QString());
    }
    // The event goes on to its widget as usual; the filter only watches.
    return QWidget::eventFilter(o, e);
}

void Form3dmenu::closeEvent(QCloseEvent* e) {
    // The view's closeEvent tests the same flag, so after a yes here it closes without asking
    // again.
    if (ExitConfirmed == 0) {
        platform::Beep();
        const auto r = platform::MsgBox(QStringLiteral("終了してよろしいですか？"), platform::MsgButtons::YesNo,
                                        platform::MsgIcon::Question, 2, QStringLiteral("VISKA の終了"));
        if (r != platform::MsgResult::Yes) {
            ExitConfirmed = 0;
            e->ignore();
            return;
        }
        Form3dmenuLoaded = 0;
        ExitConfirmed = 1;
    }
    // Stops a running motion even when the exit was already confirmed elsewhere.
    if (Form3d* v = view ? view() : nullptr) v->AnimaKill();
    e->accept();
}

}  // namespace cg3d
