/*
 * Builds the CG palette and turns its clicks into the state from which parts are picked and
 * placed. PickState carries the active command, pick step and band, CgPanelPalette gets a copy of
 * the boxes and ticks through syncValues, and CgPanelTexture and CgPanelHeights hold the picture
 * and the heights. A new kind runs from Option3_Click through applyKind, which lays out the boxes,
 * to armKindBand, which sets the band, and ends in Option1_Click, which starts input. Code that
 * sets options without wanting their handlers blocks the signals and calls the needed steps
 * itself. RegisterCgPanels must run before a palette is built, because the constructor looks at
 * the list opener.
 */
#include "design/cgpanels/form_kicg.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "design/annotation/form_kigo.h"
#include "design/annotation/kigo_edit.h"
#include "design/annotation/kigo_input.h"
#include "design/cgpanels/cg_panel_rules.h"
#include "design/cgpanels/form_dxf.h"
#include "design/cgpanels/form_kici.h"
#include "base/sjis.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_hooks.h"
#include "design/state.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/picture_files.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/option_group.h"
#include "shared/file_names.h"
#include "shared/ui/ui_helpers.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <vector>

namespace design {

namespace {

// Set by the constructor and emptied on an accepted close or on destruction, so callers of
// KicgPalette() have to expect nullptr.
FormKicg* g_palette = nullptr;

// The function object is created on the first call, so a setter may run at any time during
// start-up. The reference lets the setter and the callers share the same object.
std::function<void()>& DxfOpener() {
    static std::function<void()> open;
    return open;
}

std::function<void()>& ListOpener() {
    static std::function<void()> open;
    return open;
}

// Does nothing while the hook is unset, so the handlers can call it without a test of their own.
void Croff() {
    if (Hooks().SakuzCroff) Hooks().SakuzCroff();
}

const QColor Grey(222, 222, 222), Green(206, 255, 206);
// Pixels between a kind option's circle and its caption.
constexpr int KindSpacing = 2;
const QString ErrorTitle = QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み");

// Inside an MDI area the palette is wrapped in a sub-window. Hiding just the widget would leave
// that frame on screen, so the wrapper is returned when there is one and the widget itself
// otherwise.
QWidget* FrameOf(QWidget* w) {
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : w;
}

// Pick style of each kind option.
int StyleOf(int kind) {
    // The result goes into PickState.pickStyle. Both kinds with style 5 also need a band size,
    // which armKindBand supplies; the flat column falls under the default, 1.
    switch (kind) {
    case CgVertical: return 1;
    case CgHorizontal: return 3;
    case CgTriangle: return 3;
    case CgDxfModel: return 5;
    case CgColumnUp: return 5;
    default: return 1;
    }
}

// The code is compared exactly with 0, 1 and 2, and whatever else it holds selects the fourth
// picture. A code of 1 gives DxfPreviewBmp1, a code of 3 gives DxfPreviewBmp3.
QString PreviewName(float code) {
    const char* names[4] = {names::DxfPreviewBmp0, names::DxfPreviewBmp1, names::DxfPreviewBmp2, names::DxfPreviewBmp3};
    const int i = code == 0 ? 0 : code == 1 ? 1 : code == 2 ? 2 : 3;
    return base::ProgramFolder() + QString::fromLatin1(names[i]);
}

}  // namespace

FormKicg* KicgPalette() { return g_palette; }

void SetDxfDialogOpener(std::function<void()> open) { DxfOpener() = std::move(open); }
void SetCgPanelListOpener(std::function<void()> open) { ListOpener() = std::move(open); }

FormKicg::FormKicg(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("CG記号"));
    platform::SizeTwips(this, 1590, 8250);
    setCursor(Qt::ArrowCursor);
    Command1 = platform::MakeButton(this, QStringLiteral("図面記号"), 240, 0, 1095, 375);

    Options1 = new platform::OptionGroup(this);
    const char* captions1[3] = {"CGパネル入力", "パネル範囲削除", "パネル一点削除"};
    const int tops1[3] = {480, 5280, 7200};
    for (int i = 0; i < 3; ++i) {
        Option1[static_cast<size_t>(i)] = platform::MakeAt<QRadioButton>(this, 0, tops1[i], 1590, 240);
        Option1[static_cast<size_t>(i)]->setText(QString::fromUtf8(captions1[i]));
        Options1->add(i, Option1[static_cast<size_t>(i)]);
    }

    Frame1 = platform::MakeAt<QGroupBox>(this, 120, 720, 1455, 1335);
    Options3 = new platform::OptionGroup(this);
    struct KindPlace {
        const char* caption;
        int left, top;
    };
    // The position in this table is also the button's id in Options3, and so the kind number that
    // reaches Option3_Click. Reordering the rows would change what each button selects.
    const KindPlace kinds[6] = {{"垂直", 40, 160}, {"水平", 720, 160},  {"3DDXF", 40, 840},
                                {"柱縦", 40, 1080}, {"柱横", 720, 1080}, {"水平三角", 40, 600}};
    // Two kinds to a row in a frame 1455 wide: the circle sits closer to its
    // caption, so that the left caption ends a blank before the right
    // option's circle and the right one clear of the frame's line. The
    // first row stops just above the 透明パネル box.
    for (int i = 0; i < 6; ++i) {
        auto& o = Option3[static_cast<size_t>(i)];
        // "3DDXF" and "水平三角" stand alone in their rows and get the wide button; the other four
        // share a row in pairs.
        o = platform::MakeAt<QRadioButton>(Frame1, kinds[i].left, kinds[i].top, i == 5 || i == 2 ? 1300 : 680,
                                           kinds[i].top == 160 ? 210 : 240);
        o->setStyleSheet(QStringLiteral("QRadioButton { spacing: %1px; }").arg(KindSpacing));
        o->setText(QString::fromUtf8(kinds[i].caption));
        Options3->add(i, o);
    }
    Check1 = platform::MakeAt<QCheckBox>(Frame1, 180, 360, 1200, 240);
    Check1->setText(QStringLiteral("透明パネル"));

    Frame2 = platform::MakeAt<QGroupBox>(this, 120, 2040, 1455, 2715);
    {
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
        f.setPointSizeF(8.25);
        Frame2->setFont(f);
    }
    Label1 = platform::MakeLabel(Frame2, QStringLiteral("基準"), 120, 120, 450, 210);
    Options2 = new platform::OptionGroup(this);
    Option2[0] = platform::MakeAt<QRadioButton>(Frame2, 600, 120, 800, 220);
    Option2[0]->setText(QStringLiteral("床"));
    Option2[1] = platform::MakeAt<QRadioButton>(Frame2, 600, 360, 800, 220);
    Option2[1]->setText(QStringLiteral("地面"));
    Options2->add(0, Option2[0]);
    Options2->add(1, Option2[1]);
    const char* rowCaptions[5] = {"H 1", "H 2", "L 1", "L 2", "幅"};
    // The labels are separate members, so their addresses are listed in row order. Label3 comes
    // last because it names the width row.
    QLabel** rowLabels[5] = {&Label2, &Label6, &Label8, &Label9, &Label3};
    for (int r = 0; r < 5; ++r) {
        const int top = 600 + r * 240;
        *rowLabels[r] = platform::MakeLabel(Frame2, QString::fromUtf8(rowCaptions[r]), 120, top + 20, 450, 210);
        Label11[static_cast<size_t>(r)] = platform::MakeLabel(Frame2, QStringLiteral("mm"), 1080, top + 20, 345, 210);
    }
    for (int i = 0; i < 7; ++i) {
        // Boxes 4, 5 and 6 share the fifth row: min(i, 4) gives each of them the top 600 + 4 * 240
        // = 1560. applyKind and Check1_Click keep at most one of the three visible.
        const int top = 600 + std::min(i, 4) * 240;
        auto& t = Text1[static_cast<size_t>(i)];
        t = platform::MakeTextBox(Frame2, 540, top, 540, 240, 6);
        t->setAlignment(Qt::AlignRight);
        // Leaving a box is seen through eventFilter, which calls Text1_LostFocus, while each edit
        // reaches Text1_Change through the connection below.
        t->installEventFilter(this);
        connect(t, &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    }
    Label10 = platform::MakeLabel(Frame2, QStringLiteral("画像"), 120, 2040, 450, 210);
    // Three labels lie on the same spot, for texture, model and column colour. applyKind shows the
    // one that fits the kind.
    LEAD1 = platform::MakeAt<platform::ClickLabel>(Frame2, 600, 1840, 800, 800);
    Picture1 = platform::MakeAt<platform::ClickLabel>(Frame2, 600, 1840, 800, 800);
    Picture2 = platform::MakeAt<platform::ClickLabel>(Frame2, 600, 1840, 800, 800);
    for (platform::ClickLabel* l : {LEAD1, Picture1}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
    }
    Picture2->setAutoFillBackground(true);
    Picture1->hide();
    Picture2->hide();

    Command3 = platform::MakeButton(this, QStringLiteral("一覧・変更"), 240, 4800, 1215, 375);
    // Read once, here: an opener set after the palette is built would not enable the button.
    Command3->setEnabled(static_cast<bool>(ListOpener()));
    Frame3 = platform::MakeAt<QGroupBox>(this, 240, 5520, 1335, 1620);
    Frame3->setTitle(QStringLiteral("範囲削除対象"));
    const char* filters[5] = {"垂直", "水平", "水平三角", "3DDXF", "CG柱"};
    for (int i = 0; i < 5; ++i) {
        auto& c = Check2[static_cast<size_t>(i)];
        c = platform::MakeAt<QCheckBox>(Frame3, 120, 240 + i * 260, 1150, 240);
        c->setText(QString::fromUtf8(filters[i]));
        // clicked comes from the user and not from setChecked, so filling the ticks in Form_Load
        // does not switch the palette to range deletion.
        connect(c, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    }
    Command2 = platform::MakeButton(this, QStringLiteral("寸法線表示"), 240, 7440, 1215, 375);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Options1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    connect(Options2, &platform::OptionGroup::Click, this, [this](int i) { Option2_Click(i); });
    connect(Options3, &platform::OptionGroup::Click, this, [this](int i) { Option3_Click(i); });
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(LEAD1, &platform::ClickLabel::Click, this, [this] { LEAD1_Click(); });
    connect(Picture1, &platform::ClickLabel::Click, this, [this] { Picture1_Click(); });
    connect(Picture2, &platform::ClickLabel::Click, this, [this] { Picture2_Click(); });
    // Registered before Form_Load, so KicgPalette() already finds this palette while the start
    // values are being set.
    g_palette = this;
    Form_Load();
}

FormKicg::~FormKicg() {
    // The boxes are child widgets and are deleted by the base class after this body, so they still
    // exist here and can be detached.
    for (QLineEdit* t : Text1) t->removeEventFilter(this);
    if (g_palette == this) g_palette = nullptr;
}

// A negative selection counts as kind 0, "垂直", so callers can use the result without a check for
// "nothing chosen".
int FormKicg::kind() const { return std::max(0, Options3->selected()); }
// Tests against 1, "地面", so a group without a selection counts as floor based.
bool FormKicg::floorBase() const { return Options2->selected() != 1; }

void FormKicg::syncValues() {
    // Form_Load sets the controls one after another; copying in between would store a half-filled
    // palette.
    if (loading_) return;
    CgPanelPalette.kindOption = kind();
    CgPanelPalette.transparent = Check1->isChecked();
    CgPanelPalette.panelSize = Text1[4]->text();
    CgPanelPalette.clearSize = Text1[5]->text();
    CgPanelPalette.columnSize = Text1[6]->text();
    const QColor c = Picture2->palette().color(QPalette::Window);
    // Packs the colour with red in the lowest byte, then green, then blue. The start colour (204,
    // 153, 0) gives 204 + 153 * 256 + 0 = 39372.
    CgPanelPalette.colour = c.red() + c.green() * 256 + c.blue() * 65536;
    for (int i = 0; i < 5; ++i) CgPanelPalette.deleteFilter[static_cast<size_t>(i)] = Check2[static_cast<size_t>(i)]->isChecked();
}

void FormKicg::Form_Load() {
    loading_ = true;
    // Form_Unload tests this for 1, so a value left over from an earlier close must not survive
    // into the new palette.
    CloseConfirmed = 0;
    OpenPalette = 4;
    shared::SetBackColor(this, Grey);
    for (QRadioButton* o : Option1) shared::SetBackColor(o, Grey);
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3)})
        shared::SetBackColor(w, Green);
    for (QRadioButton* o : Option2) shared::SetBackColor(o, Green);
    // The kinds and 透明パネル lie on their frame's own colour and leave it to
    // show through, so that neither box's fill covers the other's text.
    std::vector<QWidget*> onFrame{Check1};
    onFrame.insert(onFrame.end(), Option3.begin(), Option3.end());
    for (QWidget* o : onFrame) {
        shared::SetBackColor(o, Green);
        o->setAutoFillBackground(false);
    }
    for (QCheckBox* c : Check2) shared::SetBackColor(c, Green);
    if (CrossHairShown) Croff();
    PickState.subCommand = 0;
    PickState.pickStyle = 1;
    PickState.pickStep = 0;
    // The heights must be in place before DspText writes them into the boxes further down.
    SetCgPanelHeightsForFloor();
    {
        // With the groups blocked, none of the option handlers runs during loading. What they
        // would have done for the layout is done by the direct calls at the end.
        const QSignalBlocker b1(Options1), b2(Options2), b3(Options3), b4(Check1);
        Options1->setValue(0, true);
        Options2->setValue(0, true);
        Options3->setValue(0, true);
        Check1->setChecked(false);
        for (QCheckBox* c : Check2) c->setChecked(true);
    }
    for (QLineEdit* t : Text1) {
        const QSignalBlocker b(t);
        t->clear();
    }
    {
        const QSignalBlocker b4(Text1[4]), b5(Text1[5]), b6(Text1[6]);
        Text1[4]->setText(QStringLiteral("25"));
        Text1[5]->setText(QStringLiteral("1"));
        Text1[6]->setText(QStringLiteral("90"));
    }
    CgPanelTexture = CgWallTexture;
    shared::SetBackColor(Picture2, QColor(204, 153, 0));
    // Has to come before syncValues, which returns at once while the flag is set.
    loading_ = false;
    applyKind(CgVertical);
    DspText();
    syncValues();
}

void FormKicg::SetCgPanelHeightsForFloor() {
    const int f = CurrentFloor;
    const int level = CgFloorLevel(f);
    // The slot number is one above the floor and stops at 15: floor 2 reads slot 3, floor 14 and
    // those above it read slot 15. The sum is formed in long long, so it cannot overflow before
    // base::I16 takes it.
    const long long top = static_cast<long long>(ProjectSettings(1)) + ProjectSettings(std::min(f + 1, 15));
    // Heights 1 and 2 start out equal, and so do 3 and 4, which both take the floor level.
    CgPanelHeights(1) = CgPanelHeights(2) = base::I16(top);
    CgPanelHeights(3) = CgPanelHeights(4) = base::I16(static_cast<long long>(level));
}

bool FormKicg::Form_Unload() {
    // A refusal by PaletteUnload is passed on as false, and closeEvent then ignores the close.
    // cgPaletteActive is cleared just for a close with CloseConfirmed at 1.
    if (!PaletteUnload(&MDIHForm::Fmenu23)) return false;
    if (CloseConfirmed == 1) {
        PlanSwitches.cgPaletteActive = 0;
    }
    return true;
}

void FormKicg::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    // A closed widget can live on until it is deleted. Emptying the pointer now keeps
    // KicgPalette() from handing it out; the comparison protects a newer palette that has taken
    // its place.
    if (g_palette == this) g_palette = nullptr;
}

bool FormKicg::eventFilter(QObject* watched, QEvent* event) {
    // The event is watched, not consumed: it goes on to the base class below. The result of
    // Text1_LostFocus is not needed here, since a refusal has already put the focus back.
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 7; ++i)
            if (watched == Text1[static_cast<size_t>(i)]) Text1_LostFocus(i);
    }
    return QWidget::eventFilter(watched, event);
}

void FormKicg::KigoInitd() {
    // With no texture path the thumbnail keeps what it showed before.
    if (!CgPanelTexture.isEmpty()) loadThumbnail(CgPanelTexture);
}

// Returns true when the picture could be read and is shown. On failure the user gets the message,
// the old thumbnail stays, and LEAD1_Click relies on the false to keep the old texture as well.
// Both ways the focus goes to the first command.
bool FormKicg::loadThumbnail(const QString& path) {
    QImage img;
    const int code = platform::imaging::LoadPicture(path, 1, img);
    if (code != 0) {
        platform::MsgBox(QStringLiteral("ﾌｧｲﾙ '") + path + QStringLiteral("' でｴﾗｰが発生しました。 '") +
                             QString::number(code) + QStringLiteral("', ") + platform::imaging::DecodeError(code) +
                             QStringLiteral("."),
                         platform::MsgButtons::OK, platform::MsgIcon::None, 1, ErrorTitle);
        Option1[0]->setFocus();
        return false;
    }
    const QSize box(platform::Px(800), platform::Px(800));
    // The proportions are kept, so a picture twice as wide as high fills the width of the box and
    // half its height.
    LEAD1->setPixmap(QPixmap::fromImage(img.scaled(box, Qt::KeepAspectRatio)));
    Option1[0]->setFocus();
    return true;
}

void FormKicg::DspText() {
    const std::array<QString, 4> t = CgHeightTexts(floorBase(), CgFloorLevel(CurrentFloor));
    for (int i = 0; i < 4; ++i) {
        // Without the blocker each setText would run Text1_Change and copy the palette values
        // again for every box.
        const QSignalBlocker b(Text1[static_cast<size_t>(i)]);
        Text1[static_cast<size_t>(i)]->setText(t[static_cast<size_t>(i)]);
    }
}

// Sets the pick style for the chosen kind and, for the upright column and the model, the band's
// size. Other kinds leave the old x and y values standing, as they use a different style.
void FormKicg::armKindBand() {
    const int k = kind();
    PickState.pickStyle = static_cast<int16_t>(StyleOf(k));
    if (k == CgColumnUp) {
        // An upright column has the same size in both directions, so one value derived from the
        // size box fills all four numbers.
        const float s = CgColumnBand(Text1[6]->text(), ModuleSize);
        PickState.x[1] = PickState.y[1] = PickState.x[2] = PickState.y[2] = s;
    } else if (k == CgDxfModel) {
        PickState.x[1] = DxfPanelParams(6);
        PickState.y[1] = DxfPanelParams(7);
        PickState.x[2] = PickState.y[2] = 0;
    }
}

// Changes the command held in subCommand: 17 for input, 18 for range deletion, 19 for single
// deletion. Choosing the command that is already active does not reset pickStep, so a pick under
// way goes on.
void FormKicg::Option1_Click(int index) {
    StepRestoreIfZooming();
    if (index == 0) {
        const int before = PickState.subCommand;
        // Croff runs before armKindBand, while PickState still describes the old command.
        if (before != 17) Croff();
        // Done even when input is already active, because Option3_Click comes here after a change
        // of kind and the band must follow it.
        armKindBand();
        if (before != 17) {
            PickState.subCommand = 17;
            PickState.pickStep = 0;
        }
    } else if (index == 1 && PickState.subCommand != 18) {
        Croff();
        PickState.subCommand = 18;
        PickState.pickStyle = 2;
        PickState.pickStep = 0;
    } else if (index == 2 && PickState.subCommand != 19) {
        Croff();
        PickState.subCommand = 19;
        PickState.pickStyle = 0;
        PickState.pickStep = 0;
    }
    syncValues();
    KigoMsg();
}

void FormKicg::Option2_Click(int) {
    Croff();
    armKindBand();
    // With 17 stored first, an Option1_Click set off by the setValue below finds input already
    // active and does not restart it.
    PickState.subCommand = 17;
    PickState.pickStep = 0;
    DspText();
    Options1->setValue(0, true);
}

// Lays out the frame for a kind: shows its boxes, labels and thumbnail and picks the texture. An
// upright column, for example, keeps Text1 0, 2 and 6, a flat one 2, 3 and 6, and a model just box
// 2, labelled "下端". It stores nothing in CgPanelPalette, so callers follow it with syncValues.
void FormKicg::applyKind(int k) {
    // Taken before a triangle clears the tick, which is why the texture choice below tests for the
    // triangle again.
    const bool clear = Check1->isChecked();
    auto show = [](QWidget* w, bool on) { w->setVisible(on); };
    const bool panel = k == CgVertical || k == CgHorizontal || k == CgTriangle;
    const bool column = k == CgColumnUp || k == CgColumnFlat;
    show(LEAD1, panel);
    show(Picture1, k == CgDxfModel);
    show(Picture2, column);
    if (k == CgTriangle) {
        const QSignalBlocker b(Check1);
        Check1->setChecked(false);
    }
    // For columns and models the box is disabled but keeps its tick, so a return to "垂直" finds
    // "透明パネル" as it was left.
    Check1->setEnabled(k == CgVertical || k == CgHorizontal);
    const bool width = (k == CgVertical || k == CgHorizontal);
    show(Text1[0], k == CgVertical || k == CgColumnUp);
    show(Text1[1], k == CgVertical);
    show(Text1[2], true);
    show(Text1[3], panel || k == CgColumnFlat);
    // Normal and transparent panels have separate width boxes. With "垂直" ticked transparent, box 5
    // shows and box 4 is hidden, and each keeps its own text.
    show(Text1[4], width && !Check1->isChecked());
    show(Text1[5], width && Check1->isChecked());
    show(Text1[6], column);
    show(Label11[0], k == CgVertical || k == CgColumnUp);
    show(Label11[1], k == CgVertical);
    show(Label11[2], true);
    show(Label11[3], panel || k == CgColumnFlat);
    show(Label11[4], width || column);
    show(Label2, k == CgVertical || k == CgColumnUp);
    show(Label6, k == CgVertical);
    show(Label8, true);
    show(Label9, panel || k == CgColumnFlat);
    show(Label3, k != CgDxfModel);
    Label8->setText(k == CgDxfModel ? QStringLiteral("下端") : column ? QStringLiteral("L 1") : QStringLiteral("Ｌ１"));
    Label3->setText(k == CgHorizontal ? QStringLiteral("厚み") : k == CgTriangle ? QString() : QStringLiteral("幅"));
    Label10->setText(k == CgDxfModel ? QStringLiteral("DXF") : column ? QStringLiteral("色") : QStringLiteral("画像"));
    // A model is neither panel nor column, so it leaves CgPanelTexture as it is.
    if (panel) CgPanelTexture = clear && k != CgTriangle ? CgClearTexture : CgWallTexture;
    if (column) CgPanelTexture = CgWallTexture;
}

// The layout must be switched before a model is chosen, and the band armed after it, because
// armKindBand takes its size from DxfPanelParams.
void FormKicg::Option3_Click(int index) {
    Croff();
    PickState.pickStep = 0;
    applyKind(index);
    if (index == CgDxfModel) {
        Option1[0]->setFocus();
        chooseModel(false);
        // chooseModel has by then moved the group to "垂直", and that change has its own Click.
        // Going on with index still at the model would do the work for the wrong kind.
        if (kind() != CgDxfModel) return;  // no model: back to "垂直"
    }
    armKindBand();
    DspText();
    syncValues();
    // When input is already chosen, setValue would bring no change, so the handler is called
    // directly to refresh the band and the message.
    if (!Options1->value(0)) Options1->setValue(0, true);
    else Option1_Click(0);
}

void FormKicg::showModelThumbnail() {
    QImage img;
    // The file test comes first, so no preview is loaded without a model. If loading fails the
    // label is cleared, and the picture of an earlier model does not linger.
    if (!DxfPanelFile.isEmpty() && platform::imaging::LoadPicture(PreviewName(DxfPanelParams(1)), 1, img) == 0)
        Picture1->setPixmap(QPixmap::fromImage(img.scaled(platform::Px(800), platform::Px(800), Qt::KeepAspectRatio)));
    else
        Picture1->clear();
}

// With always false the values saved in the info file are taken first, and the dialog opens just
// if they leave DxfPanelFile empty. With always true the file is not read and the dialog opens at
// once. Without an opener the dialog is skipped.
void FormKicg::chooseModel(bool always) {
    if (!always) {
        const DxfInfo info = ReadDxfInfo(base::ProgramFolder() + QString::fromLatin1(names::DxfInfoFile));
        TakeDxfPanelValues(info);
    }
    if ((always || DxfPanelFile.isEmpty()) && DxfOpener()) DxfOpener()();
    // Picture1_Click does not call armKindBand itself, so a newly chosen model gets its band size
    // here.
    PickState.x[1] = DxfPanelParams(6);
    PickState.y[1] = DxfPanelParams(7);
    PickState.x[2] = PickState.y[2] = 0;
    if (!DxfPanelFile.isEmpty()) {
        showModelThumbnail();
    } else {
        Options3->setValue(CgVertical, true);
    }
}

void FormKicg::Picture1_Click() {
    Croff();
    chooseModel(true);
    if (!Options1->value(0)) Options1->setValue(0, true);
}

void FormKicg::Check1_Click() {
    const bool clear = Check1->isChecked();
    Text1[5]->setVisible(clear);
    Text1[4]->setVisible(!clear);
    // Each state has its own remembered picture, so the tick switches between two textures. The
    // path must be set before KigoInitd, which loads the thumbnail from it.
    CgPanelTexture = clear ? CgClearTexture : CgWallTexture;
    syncValues();
    KigoInitd();
}

void FormKicg::Check2_Click() {
    syncValues();
    // Touching a filter also selects "パネル範囲削除", the command the filters belong to.
    if (!Options1->value(1)) Options1->setValue(1, true);
}

void FormKicg::Text1_Change(int index) {
    syncValues();
    // Values are copied on every edit, but the band changes just for a non-empty column size while
    // an upright column is being input. While the box is empty the band keeps its last size.
    if (index != 6 || Text1[6]->text().isEmpty() || kind() != CgColumnUp || !Options1->value(0)) return;
    Croff();
    const float s = CgColumnBand(Text1[6]->text(), ModuleSize);
    PickState.x[1] = PickState.y[1] = PickState.x[2] = PickState.y[2] = s;
    // The band is drawn again at the new size by the next cursor move.
}

// Checks a box when it is left. Heights go through CgEnterHeight, widths through CgFixWidth, and
// the column size, index 6, is copied without a check.
bool FormKicg::Text1_LostFocus(int index) {
    QLineEdit* box = Text1[static_cast<size_t>(index)];
    bool ok = true;
    if (index <= 3) {
        if (CgEnterHeight(index, box->text(), kind(), floorBase(), CgFloorLevel(CurrentFloor)) == CgEntry::Refused) {
            ok = false;
        }
        // Runs after a refusal too, so the boxes go back to the stored heights and a rejected
        // entry does not stay visible.
        DspText();
    } else if (index == 4 || index == 5) {
        QString t = box->text();
        // True means the text had to be altered: the corrected text goes into the box and the
        // focus returns, so the user sees the change.
        if (CgFixWidth(index, t)) {
            box->setText(t);
            ok = false;
        }
    }
    if (!ok) box->setFocus();
    syncValues();
    return ok;
}

void FormKicg::LEAD1_Click() {
    platform::FileRequest req;
    req.title = QStringLiteral("テクスチャ画像選択");
    req.preset = CgPanelTexture;
    req.folder = QFileInfo(CgPanelTexture).absolutePath();
    req.filter = QStringLiteral("Windows BMP(*.bmp)|*.bmp|");
    const platform::FileChoice c = platform::OpenPictureFile(this, req);
    if (c.cancelled || c.path.isEmpty()) return;
    // The CG part file keeps the path in Shift_JIS: a path it cannot hold is refused.
    if (!base::FitsSjis(c.path)) {
        platform::MsgBox(QStringLiteral("ファイル名に使えない文字が含まれています。\n") + c.path, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, ErrorTitle);
        return;
    }
    // A picture that cannot be loaded is not taken: its message stays.
    if (!loadThumbnail(c.path)) return;
    // A picture cut short was opened with what it holds: the user is told.
    if (platform::imaging::PictureCutShort(c.path))
        platform::MsgBox(platform::imaging::CutPictureMessage(c.path), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                         ErrorTitle);
    CgPanelTexture = c.path;
    // Also remembered for the current state of "透明パネル", because applyKind and Check1_Click fetch
    // the texture from these two variables.
    if (Check1->isChecked()) CgClearTexture = c.path;
    else CgWallTexture = c.path;
}

void FormKicg::Picture2_Click() {
    QColorDialog dlg(Picture2->palette().color(QPalette::Window), this);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (platform::ShowModal(dlg) != QDialog::Accepted) return;
    // The label's background is the store for the column colour; syncValues reads it back from
    // there.
    shared::SetBackColor(Picture2, dlg.selectedColor());
    syncValues();
}

void FormKicg::Command1_Click() {
    Croff();
    // The palette is hidden, not closed, so its entries are still there when HandOver brings it
    // back into use.
    FrameOf(this)->hide();
    if (FormKigo* k = KigoPalette()) {
        k->Options1->setValue(0, true);
        k->Options2->setValue(0, true);
        FrameOf(k)->show();
        k->show();
    }
    // Written after the options of the other palette are set, so these values stand whatever those
    // changes led to.
    PickState.subCommand = 0;
    PickState.pickStyle = 1;
    PlanSwitches.cgPaletteActive = 0;
    // Comes last, so the redraw already sees cgPaletteActive at 0.
    CallRedraw(RedrawProc::PlanReDsp);
}

void FormKicg::Command2_Click() {
    if (FormSakuz* w = SakuzWindow()) {
        SunpoDsp(w->canvas());
        w->update();
    }
}

void FormKicg::Command3_Click() {
    if (!ListOpener()) return;
    const int16_t saved = PickState.pickStyle;
    // While the modal list is open the pick style is 0; the old one is put back afterwards.
    // subCommand and pickStep are not touched, so the command chosen before is still active.
    PickState.pickStyle = 0;
    Croff();
    ListOpener()();
    PickState.pickStyle = saved;
}

// The signals are blocked, so the handlers do not run and their layout and copying steps are
// called here. PickState is left alone. A tick in "透明パネル" survives, and applyKind then picks the
// transparent texture.
void FormKicg::HandOver() {
    {
        const QSignalBlocker b1(Options1), b3(Options3);
        Options1->setValue(0, true);
        Options3->setValue(CgVertical, true);
    }
    applyKind(CgVertical);
    DspText();
    syncValues();
    KigoInitd();
}

void RegisterCgPanels() {
    // The factory runs when the window is first asked for, by which time the openers below are set
    // and "一覧・変更" comes up enabled.
    RegisterWindow(QStringLiteral("FormKicg"), [] { return new FormKicg; });
    SetDxfDialogOpener([] { OpenDxfDialog(); });
    SetCgPanelListOpener([] { OpenCgPanelList(); });
    SetCgPaletteHandOver([] {
        if (FormKicg* p = KicgPalette()) p->HandOver();
    });
    // The four numbers are ignored, as DspText writes the stored heights. Options2 is blocked
    // because Option2_Click would set pickStep back to 0 and select input.
    Hooks().ShowCgPanelHeights = [](int, int, int, int) {
        if (FormKicg* p = KicgPalette()) {
            const QSignalBlocker b(p->Options2);
            p->Options2->setValue(0, true);
            p->DspText();
        }
    };
}

}  // namespace design
