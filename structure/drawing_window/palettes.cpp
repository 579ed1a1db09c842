/*
 * Builds the tool palette for each of the six drawing kinds and turns its clicks into the tool
 * state that the drawing window picks with. The option tables drive everything: build makes a
 * button per row, OptionTool maps the chosen row and its sub-choice to a tool and an input type,
 * and apply writes these to StructToolCode. Form_Load sets the starting tool and the menus. One
 * palette is open at a time, held in g_palette; PaletteOpen closes the previous one before it
 * creates the next.
 */
#include "structure/drawing_window/palettes.h"

#include "base/numbers.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/focus_validator.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/option_group.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>

namespace structure {

namespace {

// Set by the constructor and cleared by PaletteClose, or by the destructor when it still points at
// the palette being destroyed. It does not own the palette.
ForkPalette* g_palette = nullptr;

// The small mark beside a member option or a decorative-line style, in the
// member's colour: a line, a box (flat, with end ticks, with a letter, half,
// or a bordered square), a triangle, a trapezoid, a circle or an oval ring, a
// dotted or dash-dot line, a half circle.
class Legend : public QWidget {
public:
    enum Kind {
        Line,
        FlatBox,
        TickedBox,
        Triangle,
        Trapezoid,
        LetterBox,
        Circle,
        Oval,
        HalfFlat,
        HalfUpright,
        BorderedSquare,
        DottedLine,
        DashDotLine,
        HalfCircle
    };
    Legend(QWidget* parent, Kind kind, int colour, const QString& letter = {}, int tickColour = 0)
        : QWidget(parent), kind_(kind), colour_(colour), tickColour_(tickColour), letter_(letter) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor c = Colour(colour_);
        // One less than the widget's size, because a rectangle outlined with a one-pixel pen
        // covers one pixel more than its given width and height.
        const int w = width() - 1, h = height() - 1;
        // A filled figure with a black outline.
        auto outlined = [&](const QPolygon& shape) {
            p.setPen(Qt::black);
            p.setBrush(c);
            p.drawPolygon(shape);
        };
        // A line across the middle, drawn dash by dash (pixel runs, so that
        // the pattern is the same on every screen).
        auto pattern = [&](std::initializer_list<int> runs) {
            p.setPen(c);
            int x = 0;
            // The runs alternate between drawn and skipped, and the flag carries over into the
            // next repetition. A pattern therefore needs an even number of runs, each above zero:
            // {6, 2, 1, 2} draws 6, skips 2, draws 1, skips 2, and repeats every 11 pixels.
            bool on = true;
            while (x <= w)
                for (int run : runs) {
                    if (on && x <= w) p.drawLine(x, h / 2, std::min(w, x + run - 1), h / 2);
                    x += run;
                    on = !on;
                }
        };
        switch (kind_) {
            case Line: p.setPen(QPen(c, 2)); p.drawLine(0, h / 2, w, h / 2); break;
            case FlatBox: p.fillRect(0, h / 3, w, h / 3, c); p.setPen(Qt::black); p.drawRect(0, h / 3, w, h / 3); break;
            case TickedBox: {
                // The box is drawn in three pixels from both sides, which leaves room for the
                // two-pixel ticks just outside it.
                const int left = 3, right = w - 3;
                p.fillRect(left, h / 3, right - left, h / 3, c);
                p.setPen(Qt::black);
                p.drawRect(left, h / 3, right - left, h / 3);
                p.setPen(QPen(Colour(tickColour_), 2, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(left - 1, 0, left - 1, h);
                p.drawLine(right + 1, 0, right + 1, h);
                break;
            }
            case Triangle: {
                // The side is limited by half the width as well as the height, so the figure stays
                // inside a narrow mark and is centred across it.
                const int side = std::min(w / 2, h), left = (w - side) / 2;
                outlined(QPolygon({QPoint(left + side / 2, 0), QPoint(left + side, h), QPoint(left, h)}));
                break;
            }
            case Trapezoid: {
                const int side = std::min(w / 2 + h / 2, w), left = (w - side) / 2, inset = side / 4;
                outlined(QPolygon({QPoint(left + inset, h / 6), QPoint(left + side - inset, h / 6),
                                   QPoint(left + side, h - h / 6), QPoint(left, h - h / 6)}));
                break;
            }
            case LetterBox:
                p.fillRect(w / 4, 0, h, h, c);
                p.setPen(Qt::black);
                p.drawRect(w / 4, 0, h, h);
                p.drawText(QRect(w / 4, 0, h, h), Qt::AlignCenter, letter_);
                break;
            case Circle: p.setPen(QPen(c, 1)); p.drawEllipse(w / 4, 0, h, h); break;
            case Oval: p.setPen(QPen(c, 2)); p.drawEllipse(QRect(w / 4 - h / 4, 1, h + h / 2, h - 1)); break;
            case HalfFlat: p.fillRect(w / 4, h / 4, h, h / 2, c); p.setPen(Qt::black); p.drawRect(w / 4, h / 4, h, h / 2); break;
            case HalfUpright: p.fillRect(w / 4 + h / 4, 0, h / 2, h, c); p.setPen(Qt::black); p.drawRect(w / 4 + h / 4, 0, h / 2, h); break;
            case BorderedSquare: p.setPen(QPen(c, 2)); p.drawRect(w / 4 + 1, 1, h - 2, h - 2); break;
            case DottedLine: pattern({1, 2}); break;
            case DashDotLine: pattern({6, 2, 1, 2}); break;
            case HalfCircle: {
                // The upper half of a circle of diameter d, its chord left open.
                const int d = std::min(w, 2 * h - 2), left = (w - d) / 2;
                // With w = 17 and h = 13, d is min(17, 24) = 17, so the arc starts at the left
                // edge, 2 pixels down. Qt counts angles in sixteenths of a degree, anticlockwise
                // from the right, hence 180 * 16 for the upper half.
                p.setPen(c);
                p.drawArc(QRect(left, (h - d / 2) / 2, d, d), 0, 180 * 16);
                break;
            }
        }
    }

private:
    static QColor Colour(int index) { return QColor::fromRgb(platform::ToQRgb(platform::QBColor(index))); }

    Kind kind_;
    int colour_;
    int tickColour_;
    QString letter_;
};

// Ties a mark to an option by the option's index, not by its position in the list.
struct LegendSpec {
    int option;
    Legend::Kind kind;
    int colour;
    const char* letter;
    int tick = 0;  // the colour of a ticked box's end ticks
};

// Options without a row here, such as text input and the deletions, get no mark, and their button
// keeps its full width. Kinds that reach the default have no marks at all.
std::vector<LegendSpec> Legends(PaletteKind k) {
    switch (k) {
        case PaletteKind::Dodai:
            return {{0, Legend::FlatBox, 2, ""}, {1, Legend::Line, 10, ""}, {2, Legend::Line, 14, ""},
                    {3, Legend::Line, 9, ""},    {4, Legend::Line, 12, ""}, {5, Legend::Line, 13, ""}};
        case PaletteKind::Koya:
            return {{0, Legend::TickedBox, 2, "", 9}, {1, Legend::Triangle, 2, ""}, {2, Legend::Trapezoid, 10, ""},
                    {3, Legend::Line, 14, ""},     {4, Legend::Line, 12, ""},     {5, Legend::Line, 13, ""},
                    {13, Legend::Oval, 13, ""}};
        case PaletteKind::Hasir:
            return {{0, Legend::LetterBox, 11, "N"}, {1, Legend::LetterBox, 11, "0"}, {2, Legend::LetterBox, 11, "1"},
                    {3, Legend::LetterBox, 11, "2"}, {4, Legend::LetterBox, 11, "3"}, {5, Legend::LetterBox, 11, "4"},
                    {6, Legend::LetterBox, 11, "G"}, {7, Legend::HalfFlat, 13, ""},   {8, Legend::HalfUpright, 13, ""},
                    {9, Legend::Circle, 0, ""},      {10, Legend::LetterBox, 11, "T"}, {11, Legend::BorderedSquare, 2, ""},
                    {12, Legend::LetterBox, 11, "S"}};
        case PaletteKind::Haisui:
            return {{1, Legend::Line, 13, ""}, {2, Legend::Line, 12, ""}, {3, Legend::Line, 9, ""}, {4, Legend::Line, 14, ""}};
        default: return {};
    }
}

// Each row holds the option index, the caption, the tool code and the input type. Rows appear in
// list order. The line input row shows tool 7 only; codes 8 and 9 come from its line style in
// OptionTool, which is why the next row starts at 10.
const std::vector<PaletteOption> kKiso = {
    {0, "布  基  礎", 0, 1},    {1, "ｺﾝｸﾘｰﾄB基礎", 1, 1}, {2, "独立基礎", 2, 0},    {3, "ｱﾝｶｰﾎﾞﾙﾄ", 3, 0},
    {4, "換  気  孔", 4, 0},    {5, "土間ｺﾝｸﾘｰﾄ", 5, 6},  {6, "束　　  石", 6, 0},  {7, "線入力", 7, 1},
    {8, "寸法線入力", 10, 3},   {9, "寸法文字入力", 11, 1}, {10, "文字入力", 12, 0}, {11, "削除（一点）", 13, 0},
    {12, "削除（範囲）", 14, 2}};
// Line input takes tools 6 to 8 here, one for each line style.
const std::vector<PaletteOption> kDodai = {
    {0, "土    台", 0, 1},      {1, "大    引", 1, 1},      {2, "火    打", 2, 1},    {3, "根太掛", 3, 1},
    {4, "洋根太", 4, 2},        {5, "和根太", 5, 2},        {6, "線入力", 6, 1},      {7, "寸法線入力", 10, 3},
    {8, "寸法文字入力", 11, 1}, {9, "文字入力", 12, 0},     {10, "削除（一点）", 13, 0}, {11, "削除（範囲）", 14, 2}};
// There are no sub-choices in this list, so the tool code equals the option index in every row.
const std::vector<PaletteOption> kHasir = {
    {0, "一等並柱", 0, 0},  {1, "一 等 柱", 1, 0},  {2, "一方無地", 2, 0},     {3, "二方無地", 3, 0},
    {4, "三方無地", 4, 0},  {5, "四方無地", 5, 0},  {6, "玄 関 柱", 6, 0},     {7, "横半割柱", 7, 0},
    {8, "縦半割柱", 8, 0},  {9, "通 し 柱", 9, 0},  {10, "床  柱", 10, 0},     {11, "４ ｍ 柱", 11, 0},
    {12, "鉄  骨", 12, 0},  {13, "文字入力", 13, 0}, {14, "削除（一点）", 14, 0}, {15, "削除（範囲）", 15, 2}};
// Index 13 stands between 5 and 6 on purpose of display order: code must look options up by index,
// never by position. Line input takes tools 6 to 8, so the next row's tool is 9.
const std::vector<PaletteOption> kKoya = {
    {0, "桁", 0, 1},         {1, "梁丸太", 1, 1},       {2, "受　梁", 2, 1},       {3, "火　打", 3, 1},
    {4, "洋根太", 4, 2},     {5, "和根太", 5, 2},       {13, "小屋束", 15, 0},     {6, "線入力", 6, 1},
    {7, "桁寸法", 9, 1},     {8, "寸法線入力", 10, 3},  {9, "寸法文字入力", 11, 1}, {10, "文字入力", 12, 0},
    {11, "削除（一点）", 13, 0}, {12, "削除（範囲）", 14, 2}};
// Option 8 stands for tools 8 to 12, one for each decorative style, so the following row continues
// at 13.
const std::vector<PaletteOption> kDenki = {
    {0, "分　電　盤", 0, 0},  {1, "コンセント", 1, 1},  {2, "スイッチ", 2, 0},      {3, "天井照明", 3, 0},
    {4, "壁照明", 4, 1},      {5, "チャイム", 5, 0},    {6, "電話", 6, 0},          {7, "テレビ", 7, 0},
    {8, "装飾線入力", 8, 1},  {9, "寸法線入力", 13, 3}, {10, "寸法文字入力", 14, 1}, {11, "文字入力", 15, 0},
    {12, "削除（一点）", 16, 0}, {13, "削除（範囲）", 17, 2}};
// Option 0 stands for tools 0 to 3, chosen by the fixture combo, so the first pipe has tool 4.
// Option 5 covers tools 8 to 12 through the decorative style.
const std::vector<PaletteOption> kHaisui = {
    {0, "給排設備入力", 0, 0}, {1, "給水管", 4, 1},       {2, "給湯管", 5, 1},         {3, "排水管", 6, 1},
    {4, "汚水管", 7, 1},       {5, "装飾線入力", 8, 1},   {6, "寸法線入力", 13, 3},     {7, "寸法文字入力", 14, 1},
    {8, "文字入力", 15, 0},    {9, "削除（一点）", 16, 0}, {10, "削除（範囲）", 17, 2}};

// The option index of the line-style, decorative-style and fixture sub-choices.
int LineOption(PaletteKind k) { return k == PaletteKind::Kiso ? 7 : 6; }
// These indexes must match the rows of the option tables; moving a row to another index means
// changing them too.
int DecorOption(PaletteKind k) { return k == PaletteKind::Denki ? 8 : 5; }
bool HasLineStyle(PaletteKind k) { return k == PaletteKind::Kiso || k == PaletteKind::Dodai || k == PaletteKind::Koya; }
bool HasDecor(PaletteKind k) { return k == PaletteKind::Denki || k == PaletteKind::Haisui; }
// For these kinds build puts the pitch frame below option 5, a number written out there.
bool HasPitch(PaletteKind k) { return k == PaletteKind::Dodai || k == PaletteKind::Koya; }

}  // namespace

const std::vector<PaletteOption>& PaletteOptions(PaletteKind kind) {
    switch (kind) {
        case PaletteKind::Kiso: return kKiso;
        case PaletteKind::Dodai: return kDodai;
        case PaletteKind::Hasir: return kHasir;
        case PaletteKind::Koya: return kKoya;
        case PaletteKind::Denki: return kDenki;
        case PaletteKind::Haisui: break;
    }
    return kHaisui;
}

// The value kept in StructPalette while the palette is open, where 0 means that none is. It is a
// separate numbering from PaletteDrawState.
int PaletteNumber(PaletteKind kind) {
    switch (kind) {
        case PaletteKind::Kiso: return 6;
        case PaletteKind::Dodai: return 2;
        case PaletteKind::Hasir: return 4;
        case PaletteKind::Koya: return 7;
        case PaletteKind::Denki: return 1;
        case PaletteKind::Haisui: break;
    }
    return 3;
}

// Follows the order of the enumerators, so reordering PaletteKind changes the draw states.
int PaletteDrawState(PaletteKind kind) { return static_cast<int>(kind) + 1; }

// Sub-choices are tested before the table, since the table row knows only the first of their
// tools. Foundation option 7 with line style 2 gives tool 9, input type 1; roof option 6 with
// style 1 gives tool 7. A combo without a selection (-1) counts as the first entry.
ToolChoice OptionTool(PaletteKind kind, int optionIndex, int lineStyle, int decorStyle, int fixture) {
    if (HasLineStyle(kind) && optionIndex == LineOption(kind)) {
        const int base = kind == PaletteKind::Kiso ? 7 : 6;
        return {base + std::max(0, lineStyle), 1};
    }
    if (HasDecor(kind) && optionIndex == DecorOption(kind)) {
        static const ToolChoice decor[5] = {{8, 1}, {9, 1}, {10, 1}, {11, 4}, {12, 3}};
        return decor[std::clamp(decorStyle, 0, 4)];
    }
    if (kind == PaletteKind::Haisui && optionIndex == 0) return {std::clamp(fixture, 0, 3), 0};
    for (const PaletteOption& o : PaletteOptions(kind))
        if (o.index == optionIndex) return {o.tool, o.inputType};
    // An unknown index returns the current tool, which apply then treats as no change.
    return {StructToolCode.code, StructToolCode.inputType};
}

// Returns the text to show, or nothing when the entry is empty or out of range. The range is
// tested before rounding, so 29.6 is refused although it would round to 30, and 999.4 is refused
// too.
std::optional<QString> PitchBoxText(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const double v = base::Val(text);
    if (v < 30 || v > 999) return std::nullopt;
    return base::Format(static_cast<double>(base::CInt(v)), QStringLiteral("##0"));
}

ForkPalette* PaletteWindow() { return g_palette; }

// build must come before Form_Load, which selects entries in the controls that build creates.
ForkPalette::ForkPalette(PaletteKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    g_palette = this;
    setObjectName(QStringLiteral("ForkPalette"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(222, 222, 222));
    setPalette(pal);
    build();
    Form_Load();
}

ForkPalette::~ForkPalette() {
    // A palette whose deletion was deferred may die after its successor has registered; the test
    // keeps the successor's pointer.
    if (g_palette == this) g_palette = nullptr;
}

void ForkPalette::build() {
    Option1 = new platform::OptionGroup(this);
    connect(Option1, &platform::OptionGroup::Click, this, [this](int i) { Option1_Click(i); });
    // Running position in twips. Each button takes 330, and a sub-choice control goes directly
    // below its option. For the foundation, option 7 stands at 120 + 7 * 330 = 2430, its line
    // style combo at 2760, and the next button at 3120.
    int top = 120;
    const QColor frameColour(206, 206, 255);
    // Makes a titled box at the current position and moves that position past it, so the next
    // button follows 60 twips below.
    auto frame = [&](const QString& title, int height) {
        auto* box = new QGroupBox(title, this);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, frameColour);
        box->setPalette(p);
        platform::PlaceTwips(box, 60, top, 1440, height);
        top += height + 60;
        return box;
    };
    for (const PaletteOption& o : PaletteOptions(kind_)) {
        auto* b = new QRadioButton(QString::fromUtf8(o.caption), this);
        platform::PlaceTwips(b, 60, top, 1440, 300);
        for (const LegendSpec& l : Legends(kind_))
            if (l.option == o.index) {
                // The button is cut to end at 60 + 1050 = 1110, where the mark begins. An offset
                // of 45 centres the 210 high mark on the 300 high row.
                b->resize(platform::Px(1050), b->height());
                auto* mark = new Legend(this, l.kind, l.colour, QString::fromUtf8(l.letter), l.tick);
                platform::PlaceTwips(mark, 1110, top + 45, 420, 210);
            }
        Option1->add(o.index, b);
        top += 330;
        if (HasLineStyle(kind_) && o.index == LineOption(kind_)) {
            Combo2 = new platform::CodeCombo(this);
            Combo2->addItems({QStringLiteral("実  線"), QStringLiteral("破  線"), QStringLiteral("一点鎖線")});
            platform::PlaceTwips(Combo2, 240, top, 1200, 300);
            connect(Combo2, &platform::CodeCombo::Click, this, [this] { Combo2_Click(); });
            top += 360;
        }
        if (HasDecor(kind_) && o.index == DecorOption(kind_)) {
            QGroupBox* box = frame(QStringLiteral("種類"), 1560);
            Option2 = new platform::OptionGroup(this);
            const char* names[5] = {"実線", "点線", "一点鎖線", "円", "円弧"};
            const Legend::Kind marks[5] = {Legend::Line, Legend::DottedLine, Legend::DashDotLine, Legend::Circle,
                                           Legend::HalfCircle};
            for (int i = 0; i < 5; ++i) {
                // The box is the parent, and Qt makes radio buttons exclusive among siblings by
                // default, so choosing a style does not clear the tool option.
                auto* r = new QRadioButton(QString::fromUtf8(names[i]), box);
                platform::PlaceTwips(r, 90, 240 + i * 250, 1020, 240);
                Option2->add(i, r);
                auto* mark = new Legend(box, marks[i], 0);
                platform::PlaceTwips(mark, 1125, 255 + i * 250, 270, 210);
            }
            connect(Option2, &platform::OptionGroup::Click, this, [this](int i) { Option2_Click(i); });
        }
        if (kind_ == PaletteKind::Haisui && o.index == 0) {
            Combo1 = new platform::CodeCombo(this);
            Combo1->addItems({QStringLiteral("給水口"), QStringLiteral("排水口"), QStringLiteral("雑排桝"),
                              QStringLiteral("汚水桝")});
            platform::PlaceTwips(Combo1, 240, top, 1200, 300);
            connect(Combo1, &platform::CodeCombo::Click, this, [this] { Combo1_Click(); });
            top += 360;
        }
        if (kind_ == PaletteKind::Koya && o.index == 7) {
            // The same member serves as the fixture combo of the drainage palette. No click
            // handler is connected here, so picking a size does not switch the tool.
            Combo1 = new platform::CodeCombo(this);
            for (const char* s : {"105", "120", "150", "180", "210", "240", "270", "300", "330", "360", "任意"})
                Combo1->addItem(QString::fromUtf8(s));
            platform::PlaceTwips(Combo1, 240, top, 1200, 300);
            top += 360;
        }
        if (HasPitch(kind_) && o.index == 5) {
            QGroupBox* box = frame(QStringLiteral("根太設定"), 840);
            auto* label = new QLabel(QStringLiteral("間隔"), box);
            platform::PlaceTwips(label, 60, 260, 400, 240);
            Text1 = new QLineEdit(box);
            Text1->setMaxLength(4);
            platform::PlaceTwips(Text1, 450, 230, 555, 280);
            auto* unit = new QLabel(QStringLiteral("mm"), box);
            platform::PlaceTwips(unit, 1020, 260, 345, 240);
            Combo3 = new platform::CodeCombo(box);
            Combo3->addItems({QStringLiteral("縦方向"), QStringLiteral("横方向")});
            platform::PlaceTwips(Combo3, 60, 510, 1300, 300);
            // Lets through the digits and backspace (8) and returns 0 for other keys, so a sign or
            // a decimal point yields nothing.
            new platform::KeyFilter(Text1, [](int k) { return (k == 8 || (k >= '0' && k <= '9')) ? k : 0; });
            new platform::FocusValidator(Text1, [this](const QString& text) {
                const std::optional<QString> shown = PitchBoxText(text);
                if (shown) {
                    Text1->setText(*shown);
                    return true;
                }
                platform::Beep();
                platform::MsgBox(QStringLiteral("根太間隔は 30～999mm の範囲で入れて下さい。"), platform::MsgButtons::OK,
                                 platform::MsgIcon::Exclamation, 1, QStringLiteral("入力確認"));
                // The bad entry is replaced by 300 before returning, so the box holds a value in
                // range on this path as well.
                Text1->setText(QStringLiteral("300"));
                Text1->setFocus();
                return true;
            });
        }
    }
    if (kind_ == PaletteKind::Kiso || kind_ == PaletteKind::Hasir) {
        Command1 = new QPushButton(kind_ == PaletteKind::Kiso ? QStringLiteral("土間コン削除") : QStringLiteral("材種設定"),
                                   this);
        platform::PlaceTwips(Command1, 120, top + 60, 1320, 375);
        connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    }
}

int ForkPalette::selectedOption() const { return Option1->selected(); }

// Puts the shared state, the menus and the controls in their starting position for this kind.
// Controls that a kind does not have are null and skipped.
void ForkPalette::Form_Load() {
    ExitConfirmed = 0;
    StructPalette = static_cast<int16_t>(PaletteNumber(kind_));
    if (MDIKForm* main = MainForm()) {
        main->ZMset0();
        for (QAction* a : {main->Fmenu12, main->Fmenu13, main->Emenu1, main->Emenu4}) a->setEnabled(true);
        std::vector<int> views;
        // Lists the view entries to enable for the kind. Others are not touched here and stay as
        // ZMset0 left them.
        switch (kind_) {
            case PaletteKind::Kiso: views = {1, 3}; break;
            case PaletteKind::Dodai: views = {1, 3, 5}; break;
            case PaletteKind::Hasir: views = {1, 2, 4, 7, 8}; break;
            case PaletteKind::Koya: views = {1, 2, 6, 7, 8}; break;
            case PaletteKind::Denki:
            case PaletteKind::Haisui: views = {7, 8}; break;
        }
        for (int v : views) main->VmenuN[v]->setEnabled(true);
    }
    if (Combo2) Combo2->setCurrentIndex(0);
    if (Combo3) Combo3->setCurrentIndex(0);
    if (Text1) Text1->setText(QStringLiteral("300"));
    // Entry 7 of the roof list is "300"; the fixture list starts at its first entry.
    if (Combo1) Combo1->setCurrentIndex(kind_ == PaletteKind::Koya ? 7 : 0);
    if (Option2) {
        Option2->clearAll();
        Option2->setValue(0, true);
    }
    Option1->clearAll();
    Option1->setValue(0, true);
    // Croff depends on the current input type, so it runs before the tool state is overwritten.
    if (CrossHairShown == 1)
        if (ForkSakuz* w = SakuzWindow()) w->Croff();
    // Written directly instead of through apply, which returns early when the code is already 0
    // and would then keep the input type of the previous palette.
    StructToolCode.code = 0;
    StructToolCode.step = 0;
    StructToolCode.inputType = static_cast<int16_t>(PaletteOptions(kind_).front().inputType);
}

// Makes a choice the current tool. Choosing the same tool again changes nothing, so a pick in
// progress goes on. Otherwise Croff comes first, while the old input type still tells it how to
// end the pick, and the new tool starts at step 0.
void ForkPalette::apply(const ToolChoice& choice) {
    if (choice.tool == StructToolCode.code) return;
    if (ForkSakuz* w = SakuzWindow()) w->Croff();
    StructToolCode.inputType = static_cast<int16_t>(choice.inputType);
    StructToolCode.step = 0;
    StructToolCode.code = static_cast<int16_t>(choice.tool);
    // Input type 4 belongs to the circle style, tool 11; clearing this entry keeps an earlier
    // pick's value from carrying over.
    if (choice.inputType == 4) PickPointList.x[2] = 0;
}

// Collects the sub-choices and applies the resulting tool. StepRestore comes first while zooming,
// so that apply does not compare the choice with the zoom code. A sub-choice control that the
// palette lacks counts as 0.
void ForkPalette::Option1_Click(int index) {
    if (StructToolCode.code == ZoomToolCode) StepRestore();
    const int line = Combo2 ? Combo2->currentIndex() : 0;
    const int decor = Option2 ? std::max(0, Option2->selected()) : 0;
    const int fixture = (kind_ == PaletteKind::Haisui && Combo1) ? Combo1->currentIndex() : 0;
    apply(OptionTool(kind_, index, line, decor, fixture));
}

// Choosing a style also selects its tool option. The style itself is read again from Option2 in
// Option1_Click, so the argument is not needed. Should setValue raise a click of its own, the
// second call finds the tool already set and ends in apply.
void ForkPalette::Option2_Click(int) {
    const int option = DecorOption(kind_);
    Option1->setValue(option, true);
    Option1_Click(option);
}

void ForkPalette::Combo1_Click() {
    if (kind_ != PaletteKind::Haisui) return;
    Option1->setValue(0, true);
    Option1_Click(0);
}

// Choosing a line style switches to line input even when another tool was active: entry 2 on the
// foundation palette selects option 7 and tool 9.
void ForkPalette::Combo2_Click() {
    const int option = LineOption(kind_);
    Option1->setValue(option, true);
    Option1_Click(option);
}

void ForkPalette::Command1_Click() {
    if (kind_ == PaletteKind::Hasir) {
        if (SpeciesPageHook) SpeciesPageHook();
        return;
    }
    // The slab deletion of the foundation plan.
    const auto& cmd = Hooks().Cmd[1];
    // Tested before any state changes, so without a registered command the current pick is left
    // alone.
    if (!cmd) return;
    const int16_t kept = StructToolCode.code;
    if (ForkSakuz* w = SakuzWindow()) w->Croff();
    StructToolCode.step = 0;
    StructToolCode.code = 15;
    cmd();
    // Only the code is put back, so the earlier tool stays selected but its pick is not resumed.
    // The command sees code 15 only while it runs.
    StructToolCode.code = kept;
}

// A refused close leaves the palette and the shared state as they were. PaletteClose repeats the
// same reset, because deleting a widget sends no close event; keep the two in step.
void ForkPalette::closeEvent(QCloseEvent* event) {
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    StructPalette = 0;
    if (MDIKForm* main = MainForm()) main->ZMset1();
    event->accept();
}

// The largest of a minimum, the room in the main window and the space the controls need. A main
// window 10000 high leaves 8410; controls ending at 9000 raise that to 9060. QRect's bottom is the
// last row inside, hence the + 1. A null palette counts as having no controls.
int PaletteHeightTw(const QWidget* palette, int mainHeightTw) {
    const int controls = palette ? platform::Tw(palette->childrenRect().bottom() + 1) + 60 : 0;
    return std::max({1500, mainHeightTw - 1590, controls});
}

ForkPalette* PaletteOpen(PaletteKind kind) {
    // Must come before the constructor: closing resets StructPalette to 0 and calls ZMset1, which
    // would undo what the new palette's Form_Load sets.
    PaletteClose();
    auto* palette = new ForkPalette(kind);
    QWidget* frame = palette;
    if (MDIKForm* main = MainForm()) {
        QMdiSubWindow* sub = main->MdiArea()->addSubWindow(palette, Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        frame = sub;
        // The height is taken after construction, when the controls already have their places.
        platform::PlaceTwips(sub, 0, 0, 1590, PaletteHeightTw(palette, platform::Tw(main->height())));
    } else {
        platform::PlaceTwips(palette, 0, 0, 1590, 7000);
    }
    frame->show();
    palette->show();
    return palette;
}

// Closes without asking, unlike closeEvent, and does nothing when no palette is open.
void PaletteClose() {
    ForkPalette* palette = g_palette;
    if (!palette) return;
    // Cleared first, so PaletteWindow no longer returns this palette during the reset or while its
    // deletion is pending.
    g_palette = nullptr;
    StructPalette = 0;
    if (MDIKForm* main = MainForm()) main->ZMset1();
    QWidget* frame = palette;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(palette->parentWidget())) frame = sub;
    frame->hide();
    // The subwindow goes, with the palette inside it, once control is back in the event loop; a
    // palette without a frame is destroyed at once. In both cases the caller must drop its
    // pointer.
    if (frame != palette)
        frame->deleteLater();
    else
        delete palette;
}

}  // namespace structure
