/*
 * Edits the shared TextureTable on eight pages of option pairs, path boxes and previews. Whether a
 * path is typed, picked or loaded, the change of the box text leads to Text1_Change, which
 * refreshes the preview. Boxes 0 to 12 belong to fixed table entries and are stored by
 * Command2_Click. Boxes 13 to 19 show the entry chosen in a list and are stored as soon as they
 * change, so a list has to move to its new position before the text of its box is replaced.
 */
#include "cg3d/settings/form_txset.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/settings/texture_lists.h"
#include "cg3d/shell/state.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/file_dialog.h"
#include "shared/file_names.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/texture_preview/fil_loadv.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>

namespace cg3d {

namespace {

using platform::PlaceTwips;

// In twips and common to the eight pages, which lie on top of each other. Rows have to fit the
// height: the fifth row of a page starts at 30 + 4 * 950 = 3830 and ends at 4730.
constexpr int PageWidth = 6615, PageHeight = 4815;

// The preview of each path box.
constexpr std::array<int, 20> PreviewOf = {7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 14, 1, 4, 5, 6, 2, 0, 3};

// A new library object is made for each call: once for the item names at load and again for each
// outline drawn.
shared::symlib::SymbolLibrary FittingLibrary() {
    // Read-only: a missing library reads as empty and is never created.
    return shared::symlib::SymbolLibrary(shared::symlib::Lib::Fittings, base::WithTrailingSlash(base::ProgramFolder()));
}

}  // namespace

// Controls come before values: Form_Load sets path boxes, and their change handler draws into
// previews that have to exist by then.
FormTXset::FormTXset(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("テクスチャ設定"));
    setFixedSize(platform::Px(6855), platform::Px(5910));
    buildControls();
    Form_Load();
}

FormTXset::~FormTXset() = default;

// Path boxes and previews are numbered differently: box 7 shows in LEAD1[15] and box 13 in
// LEAD1[1]. buildControls places most previews through the same table, but the exterior rows use 4
// + k directly, which has to match entries 14 to 16 of PreviewOf.
QLabel* FormTXset::preview(int i) const { return LEAD1[size_t(PreviewOf[size_t(i)])]; }

void FormTXset::buildControls() {
    TabStrip1 = new QTabBar(this);
    PlaceTwips(TabStrip1, 0, 0, 6855, 420);
    // All eight tabs in one row across the window, as a tab strip shows them.
    TabStrip1->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    TabStrip1->setUsesScrollButtons(false);
    TabStrip1->setAutoFillBackground(true);
    TabStrip1->setExpanding(true);
    TabStrip1->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 4px; background: palette(button); border: 1px solid palette(mid);"
        " border-bottom: none; margin-right: 1px; }"
        "QTabBar::tab:selected { background: palette(window); font-weight: bold; }"));
    for (const char* t : {"外　壁", "内　壁", "　床", "地面・基礎", "屋  根", "玄関・勝手", "外部建具", "内部建具"})
        TabStrip1->addTab(QString::fromUtf8(t));
    // Made before the pages so that it lies behind them; Qt stacks later siblings on top.
    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::StyledPanel);
    PlaceTwips(border, 0, 420, 6855, 4995);
    // Tab k shows page k, so the order of the captions above and the Picture1 numbers used below
    // belong together.
    for (int k = 0; k < 8; ++k) {
        Picture1[k] = new QWidget(this);
        Picture1[k]->setObjectName(QStringLiteral("Picture1_%1").arg(k));
        PlaceTwips(Picture1[k], 120, 480, PageWidth, PageHeight);
    }
    const auto lead = [&](QWidget* parent, int j, int x, int y, int w, int h) {
        LEAD1[j] = new QLabel(parent);
        LEAD1[j]->setFrameShape(QFrame::Box);
        LEAD1[j]->setAlignment(Qt::AlignCenter);
        LEAD1[j]->setObjectName(QStringLiteral("LEAD1_%1").arg(j));
        PlaceTwips(LEAD1[j], x, y, w, h);
    };
    // From this connect on, any change of text calls Text1_Change, which needs the preview of the
    // box. No text is set before Form_Load, when all previews have been made.
    const auto path = [&](QWidget* parent, int i, int x, int y, int w) {
        Text1[i] = new QLineEdit(parent);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        PlaceTwips(Text1[i], x, y, w, 315);
        Command1[i] = new QPushButton(QStringLiteral("参照"), parent);
        PlaceTwips(Command1[i], x + w + 60, y, 660, 315);
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    };
    // Flag f owns buttons 2f (使用する) and 2f + 1 (使用しない), so flag 13 has buttons 26 and 27. The
    // loops that load and store the flags rely on this numbering.
    const auto pair = [&](QWidget* parent, int flag, int x, int y, bool across) {
        pairs_[flag] = new QButtonGroup(this);
        for (int k = 0; k < 2; ++k) {
            QRadioButton*& b = Option1[size_t(2 * flag + k)];
            b = new QRadioButton(k == 0 ? QStringLiteral("使用する") : QStringLiteral("使用しない"), parent);
            b->setObjectName(QStringLiteral("Option1_%1").arg(2 * flag + k));
            PlaceTwips(b, across ? x + k * 1320 : x, across ? y : y + k * 300, 1260, 270);
            pairs_[flag]->addButton(b);
        }
    };
    const auto frame = [&](QWidget* page, const char* caption, int y, int h) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), page);
        PlaceTwips(g, 60, y, 6480, h);
        return g;
    };
    // A row of one entry: option pair, path box with 参照, preview.
    const auto single = [&](QWidget* page, const char* caption, int k, int text, int flag) {
        QGroupBox* g = frame(page, caption, 30 + k * 950, 900);
        pair(g, flag, 120, 270, false);
        path(g, text, 1440, 420, 3180);
        lead(g, PreviewOf[size_t(text)], 5460, 150, 900, 720);
    };
    static const char* const walls[] = {"１階外壁", "2階外壁", "3階外壁", "4階外壁", "5階外壁"};
    static const char* const roofs[] = {"１階屋根", "2階屋根", "3階屋根", "4階屋根", "5階屋根"};
    // Outer walls take numbers 0 to 4 and roofs 7 to 11; 5, 6 and 12 follow on the ground page. On
    // these rows the path box, the option flag and the table entry share one number.
    for (int f = 0; f < 5; ++f) {
        single(Picture1[0], walls[f], f, f, f);
        single(Picture1[4], roofs[f], f, f + 7, f + 7);
    }
    single(Picture1[3], "地面", 0, 5, 5);
    single(Picture1[3], "基礎", 1, 6, 6);
    single(Picture1[3], "ポーチ", 2, 12, 12);

    // A row fed by a list: option pair, list, path box, preview and, for the
    // fittings, the outline.
    const auto listed = [&](QWidget* page, const char* caption, int flag, int x, int text, int outline) {
        // On the list pages flag and path box have separate numbers: inner walls use flag 16 with
        // box 18, floors 17 with 19, interior fittings 15 with 17. Only the entrance has 13 for
        // both.
        QGroupBox* g = frame(page, caption, 30, 4740);
        pair(g, flag, 240, 300, true);
        Combo1[x] = new QComboBox(g);
        Combo1[x]->setObjectName(QStringLiteral("Combo1_%1").arg(x));
        PlaceTwips(Combo1[x], 240, 720, 3300, 315);
        connect(Combo1[x], &QComboBox::activated, this, [this, x] { Combo1_Click(x); });
        // The exterior page needs three path boxes instead of one, so it passes -1 and adds its
        // own rows to the group box returned here.
        if (text < 0) return g;
        path(g, text, 240, 1200, 4860);
        lead(g, PreviewOf[size_t(text)], 240, 1680, 2880, 2880);
        if (outline >= 0) {
            Picture2[outline] = new platform::CanvasView(g);
            Picture2[outline]->setObjectName(QStringLiteral("Picture2_%1").arg(outline));
            PlaceTwips(Picture2[outline], 3360, 1680, 2880, 2880);
        }
        return g;
    };
    listed(Picture1[1], "内壁", 16, InnerWallList, 18, -1);
    listed(Picture1[2], "床", 17, FloorList, 19, -1);
    listed(Picture1[5], "玄関・勝手口", 13, EntranceList, 13, 0);
    listed(Picture1[7], "内部建具", 15, InteriorList, 17, 1);
    QGroupBox* ext = listed(Picture1[6], "外部建具", 14, ExteriorList, -1, -1);
    static const char* const heights[] = {"建具高　1800mm以上", "建具高　900mm以上1800mm未満", "建具高　900mm未満"};
    // The three rows share one list: box 14 + k shows entry k of those ExteriorEntries returns for
    // the chosen kind. The rows start at y = 1140, 2320 and 3500.
    for (int k = 0; k < 3; ++k) {
        const int y = 1140 + k * 1180;
        Label1[k] = new QLabel(QString::fromUtf8(heights[k]), ext);
        PlaceTwips(Label1[k], 240, y, 3600, 255);
        path(ext, 14 + k, 240, y + 300, 3900);
        lead(ext, 4 + k, 5040, y, 1200, 1080);
    }
    // These three lists do not depend on the fitting library. The interior and entrance lists are
    // filled from it in Form_Load.
    Combo1[ExteriorList]->addItems(ExteriorKindNames());
    Combo1[InnerWallList]->addItems(InnerWallRoomNames());
    Combo1[FloorList]->addItems(FloorRoomNames());

    Command2 = new QPushButton(QStringLiteral("設定登録"), this);
    PlaceTwips(Command2, 600, 5475, 1575, 375);
    Command3 = new QPushButton(QStringLiteral("中　　止"), this);
    PlaceTwips(Command3, 2640, 5475, 1575, 375);
    Command4 = new QPushButton(QStringLiteral("標準設定に戻す"), this);
    PlaceTwips(Command4, 4680, 5475, 1575, 375);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // Connected only now because the first addTab already signals a change of tab, at a time when
    // the pages do not exist.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
}

void FormTXset::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2 - platform::Px(100));
    }
    // Any use value but 1 counts as 使用しない: entry 3 ticks button 6 when in use, otherwise button 7.
    for (int i = 0; i <= 12; ++i) {
        Option1[size_t(TextureTable.use[size_t(i)] == 1 ? 2 * i : 2 * i + 1)]->setChecked(true);
        setPath(i, TextureTable.path[size_t(i)]);
    }
    // Only the flags are set here. The paths on the list pages depend on the selected item and
    // arrive through selectList below.
    for (int i = 13; i <= 17; ++i) Option1[size_t(TextureTable.use[size_t(i)] == 1 ? 2 * i : 2 * i + 1)]->setChecked(true);
    for (int k = 0; k < 8; ++k) Picture1[k]->setVisible(k == 0);
    const FittingItems items = ReadFittingItems(FittingLibrary());
    // Qt selects the first item when an empty combo box is filled. Without the reset to -1 below,
    // selectList(x, 0) would find item 0 already current and return without loading its path.
    Combo1[InteriorList]->addItems(items.interior);
    Combo1[EntranceList]->addItems(items.entrance);
    for (QComboBox* c : Combo1) c->setCurrentIndex(-1);  // nothing selected until the first selection below
    for (int x = 0; x <= 4; ++x) selectList(x, 0);
}

// The pages cover each other, so exactly the one with the number of the tab is shown.
void FormTXset::TabStrip1_Click() {
    const int page = TabStrip1->currentIndex();
    for (int k = 0; k < 8; ++k) Picture1[k]->setVisible(k == page);
}

// setCurrentIndex does not send activated, so the handler is called directly. A position outside
// the list is ignored, which covers a fitting list without items. The current position is ignored
// too, so reloading an item means moving away from it first.
void FormTXset::selectList(int x, int position) {
    QComboBox* c = Combo1[size_t(x)];
    if (position < 0 || position >= c->count() || c->currentIndex() == position) return;
    c->setCurrentIndex(position);
    Combo1_Click(x);
}

// Equal text is left alone, so neither Text1_Change nor the loading of the preview runs without
// need.
void FormTXset::setPath(int i, const QString& text) {
    if (Text1[size_t(i)]->text() != text) Text1[size_t(i)]->setText(text);
}

// Runs when the list already stands on p. The setPath calls make Text1_Change store each path, and
// with the new position current it goes back into the entry it was read from, not over the entry
// shown before.
void FormTXset::Combo1_Click(int x) {
    const int p = Combo1[size_t(x)]->currentIndex();
    if (p < 0) return;
    base::Trap trap;
    switch (x) {
    case ExteriorList: {
        const auto e = ExteriorEntries(p);
        // One kind fills three boxes. A step that fails ends the handler, and the boxes after it
        // keep their text.
        for (int k = 0; k < 3; ++k)
            if (!trap.step([&] { setPath(14 + k, TextureTable.path.at(size_t(e[size_t(k)]))); })) return;
        break;
    }
    case InnerWallList: trap.step([&] { setPath(18, TextureTable.path.at(size_t(ListEntry(x, p)))); }); break;
    case FloorList: trap.step([&] { setPath(19, TextureTable.path.at(size_t(ListEntry(x, p)))); }); break;
    case InteriorList:
        // The path comes first; if that step fails, the outline is not redrawn.
        if (!trap.step([&] { setPath(17, TextureTable.path.at(size_t(ListEntry(x, p)))); })) return;
        trap.step([&] { drawOutline(1, p + 1); });
        break;
    case EntranceList:
        if (!trap.step([&] { setPath(13, TextureTable.path.at(size_t(ListEntry(x, p)))); })) return;
        // Entrance outlines are numbered from 81 and interior ones from 1, so the third entrance
        // item, p = 2, is number 83, while the third interior item is number 3.
        trap.step([&] { drawOutline(0, p + 81); });
        break;
    default: break;
    }
}

// Expects at least one element: the first is drawn as a box and the others as lines. Coordinates
// are divided by ten, so a stored 125 is drawn at 12.5. The scale is set before drawing because
// the coordinates are given in its units.
void FormTXset::drawOutline(int j, int n) {
    const FittingOutlineT o = FittingOutline(FittingLibrary(), n);
    platform::Canvas& c = Picture2[size_t(j)]->canvas();
    c.Cls();
    c.Scale(o.left(), o.top(), o.right(), o.bottom());
    c.SetDrawMode(platform::draw_mode::CopyPen);
    const auto& f = o.elements.front();
    c.Box(f[0] / 10.0, f[1] / 10.0, f[2] / 10.0, f[3] / 10.0, platform::QBColor(5));
    for (size_t k = 1; k < o.elements.size(); ++k) {
        const auto& e = o.elements[k];
        c.Line(e[0] / 10.0, e[1] / 10.0, e[2] / 10.0, e[3] / 10.0, 0x000000);
    }
    Picture2[size_t(j)]->update();
}

// Runs for typed text as well as for setPath. For boxes 0 to 12 entry stays -1, and their text
// waits in the box until Command2_Click. Boxes 13 to 19 are stored at once, since the next choice
// in the list replaces their text.
void FormTXset::Text1_Change(int i) {
    const QString text = Text1[size_t(i)]->text();
    int entry = -1;
    if (i == 13) entry = ListEntry(EntranceList, Combo1[EntranceList]->currentIndex());
    else if (i >= 14 && i <= 16) {
        // The position is tested before use because its entries are indexed directly; box 15 takes
        // the second of them (15 - 14 = 1).
        const int p = Combo1[ExteriorList]->currentIndex();
        entry = p < 0 ? -1 : ExteriorEntries(p)[size_t(i - 14)];
    } else if (i == 17) entry = ListEntry(InteriorList, Combo1[InteriorList]->currentIndex());
    else if (i == 18) entry = ListEntry(InnerWallList, Combo1[InnerWallList]->currentIndex());
    else if (i == 19) entry = ListEntry(FloorList, Combo1[FloorList]->currentIndex());
    // A list row without a selection writes no entry.
    if (entry >= 0) TextureTable.path[size_t(entry)] = text;
    shared::FilLOADV(text, *preview(i));
}

void FormTXset::Command1_Click(int i) {
    const QString current = Text1[size_t(i)]->text();
    platform::FileRequest request;
    request.title = QStringLiteral("テクスチャ画像選択");
    request.filter = QStringLiteral("Windows BMP(*.bmp)|*.bmp|");
    // A filled box opens the dialog in the folder of its file; an empty one falls back to the
    // program folder.
    if (!current.isEmpty()) {
        request.preset = current;
        request.folder = base::DirPart(current);
    } else {
        request.preset = request.folder = base::ProgramFolder();
    }
    const platform::FileChoice choice = platform::OpenPictureFile(this, request);
    if (choice.cancelled) return;
    // Goes through setPath so that a picked file is previewed and stored in the same way as typed
    // text. A cancelled dialog leaves the box as it was.
    setPath(i, choice.path);
}

// Collects what Text1_Change has not stored: flags 0 to 17 and the paths of boxes 0 to 12. The
// paths of the list pages are in TextureTable already. The dialog is accepted whether or not the
// write succeeds.
void FormTXset::Command2_Click() {
    for (int i = 0; i <= 17; ++i) TextureTable.use[size_t(i)] = Option1[size_t(2 * i)]->isChecked() ? 1 : 0;
    for (int i = 0; i <= 12; ++i) TextureTable.path[size_t(i)] = Text1[size_t(i)]->text();
    base::Trap trap;
    trap.step([] {
        WriteTextureSetFile(base::WithTrailingSlash(base::ProgramFolder()) + QString::fromUtf8(names::CgDefaultTexturesFile),
                            TextureTable);
    });
    accept();
}

void FormTXset::Command3_Click() { reject(); }

void FormTXset::Command4_Click() {
    platform::Beep();
    if (platform::MsgBox(QStringLiteral("標準設定に戻しますか？"), platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                         2, QStringLiteral("テクスチャ設定")) != platform::MsgResult::Yes)
        return;
    // The table is restored before any control is touched, because the path boxes and the lists
    // are refilled from it.
    TxDefault(TextureTable, base::ProgramFolder());
    TextureTable.use.fill(1);
    for (int i = 0; i <= 12; ++i) {
        Option1[size_t(2 * i)]->setChecked(true);
        setPath(i, TextureTable.path[size_t(i)]);
    }
    for (int i = 13; i <= 17; ++i) Option1[size_t(2 * i)]->setChecked(true);
    // selectList ignores the position a list already has, so a list standing on item 0 goes to
    // item 1 and back to reload its box. The list moves before the text changes, so old text is
    // not stored over a restored entry.
    for (int x = 0; x <= 4; ++x) selectList(x, 1);
    for (int x = 0; x <= 4; ++x) selectList(x, 0);
}

}  // namespace cg3d
