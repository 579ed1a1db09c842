/*
 * Shows a picture on a scaled sheet of the printer's paper and prints it at the width the margins
 * leave. PsizeSet reads the paper and printable area from the printer and fills the margins and
 * boxes in whole millimetres. A change in a margin box runs Text1_Change, which stores an
 * acceptable value and calls PCHG to lay out the sheet, fit the picture's height and work out the
 * bottom margin. Boxes written from code run the same handler, so setBox writes only a differing
 * text; that ends the chain of calls. Printing uses the stored margins, not the box texts.
 */
#include "shared/print/form_print.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "platform/busy.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/picture_files.h"
#include "platform/msgbox.h"
#include "platform/printer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <optional>

namespace shared {

namespace {

// Turns twips into pixels at 15 to the pixel and cuts the fraction: Px(1350) is 90, Px(640) is 42.
int Px(double twips) { return int(twips / 15.0); }

// Floats made whole numbers: nearest, halves to even.
int16_t Whole(double v) { return base::CInt(v); }

void Message(const QString& text, const QString& title) {
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::None, 1, title);
}

}  // namespace

// The row order is fixed, because PaperName picks rows by index and expects the sideways form
// right after the upright one. "Ａ３ノビ" at index 6 has no partner, so the later pairs start at the
// odd indexes 7, 9 and 11.
const std::array<PaperRow, 13>& PaperTable() {
    static const std::array<PaperRow, 13> rows{{
        {QStringLiteral("Ａ５(縦)"), 148, 210}, {QStringLiteral("Ａ５(横)"), 210, 148},
        {QStringLiteral("Ａ４(縦)"), 210, 297}, {QStringLiteral("Ａ４(横)"), 297, 210},
        {QStringLiteral("Ａ３(縦)"), 297, 420}, {QStringLiteral("Ａ３(横)"), 420, 297},
        {QStringLiteral("Ａ３ノビ"), 329, 483}, {QStringLiteral("Ａ２(縦)"), 420, 594},
        {QStringLiteral("Ａ２(横)"), 594, 420}, {QStringLiteral("Ｂ５(縦)"), 182, 257},
        {QStringLiteral("Ｂ５(横)"), 257, 182}, {QStringLiteral("Ｂ４(縦)"), 257, 364},
        {QStringLiteral("Ｂ４(横)"), 364, 257},
    }};
    return rows;
}

// Finds the name by the printer's paper code first, then by size. Orientation 1 takes the upright
// row and any other value the next one: A4 with orientation 2 gives row 3, "Ａ４(横)". A2 has no case
// of its own and is found only by its size, such as 420 by 594.
QString PaperName(int code, int orientation, int paperW, int paperH) {
    const auto& t = PaperTable();
    auto pick = [&](int upright) { return t[size_t(orientation == 1 ? upright : upright + 1)].name; };
    switch (code) {
    case platform::kPaperUser: return QStringLiteral("ユーザー");
    case platform::kPaperA5: return pick(0);
    case platform::kPaperA4:
    case platform::kPaperA4Small: return pick(2);
    case platform::kPaperA3: return pick(4);
    case platform::kPaperB5: return pick(9);
    case platform::kPaperB4: return pick(11);
    default: break;
    }
    for (const PaperRow& r : t)
        if (r.width == float(paperW) && r.height == float(paperH)) return r.name;
    return QStringLiteral("その他");
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    if (picture.isNull()) return;
    QPainter p(this);
    // The image is stretched to the whole widget, so its proportions are right only after PDdsp
    // has set the height.
    p.drawImage(rect(), picture);
}

FormPrint::FormPrint(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormPrint"));
    setWindowTitle(QStringLiteral(" 印 刷　 ＆　 印刷プレビュー"));
    // 0.7 of the screen, in its middle.
    QRect screen(0, 0, 1280, 1024);
    // Without a primary screen the size above stands in, which gives a window of 896 by 716
    // pixels.
    if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
    const int w = int(screen.width() * 0.7), h = int(screen.height() * 0.7);
    setFixedSize(w, h);
    move(screen.x() + (screen.width() - w) / 2, screen.y() + (screen.height() - h) / 2);

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    QPalette pal = Picture2->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Picture2->setPalette(pal);
    Picture2->move(Px(120), Px(120));
    // As a child of the paper, the picture is placed relative to the sheet's corner and cut off at
    // its edges.
    LEAD1 = new PreviewPicture(Picture2);

    Picture1 = new QWidget(this);
    Picture1->setGeometry(w - Px(1350), 0, Px(1350), h);
    auto button = [&](const QString& text, int t, int bh) {
        auto* b = new QPushButton(text, Picture1);
        b->setGeometry(Px(120), Px(t), Px(1095), Px(bh));
        b->setCursor(Qt::PointingHandCursor);
        // A QDialog's buttons would otherwise answer the Enter key pressed in a margin box, and
        // could start a print.
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button(QStringLiteral("印   刷"), 120, 375);
    Command4 = button(QStringLiteral("閉 じ る"), 600, 375);
    Command3 = button(QStringLiteral("プリンタ\n用紙選択"), 1080, 615);  // the caption wraps after プリンタ
    Label5 = new QLabel(Picture1);
    Label5->setGeometry(Px(120), Px(1800), Px(1095), Px(495));
    Label5->setWordWrap(true);

    auto* frame2 = new QGroupBox(QStringLiteral("用紙ｻｲｽﾞ"), Picture1);
    // Both frames as wide as the panel allows, so that each "mm" stays clear
    // of the frame's right edge.
    frame2->setGeometry(Px(120), Px(2280), Px(1200), Px(1335));
    Label6 = new QLabel(frame2);
    Label6->setGeometry(Px(60), Px(240), Px(1020), Px(255));
    const char* sizeCaptions[2] = {"横", "縦"};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromUtf8(sizeCaptions[i]), frame2);
        l->setGeometry(Px(60), Px(600 + 360 * i), Px(240), Px(270));
        Text2[size_t(i)] = new QLineEdit(frame2);
        Text2[size_t(i)]->setGeometry(Px(300), Px(600 + 360 * i), Px(495), Px(270));
        Text2[size_t(i)]->setReadOnly(true);
        auto* mm = new QLabel(QStringLiteral("mm"), frame2);
        mm->setGeometry(Px(820), Px(600 + 360 * i), Px(360), Px(270));
    }

    auto* frame1 = new QGroupBox(QStringLiteral("余白"), Picture1);
    frame1->setGeometry(Px(120), Px(3720), Px(1200), Px(1695));
    const char* marginCaptions[4] = {"上", "左", "右", "下"};
    // This order is the index used throughout: 0 top, 1 left, 2 right, 3 bottom.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(marginCaptions[i]), frame1);
        l->setGeometry(Px(60), Px(300 + 330 * i), Px(240), Px(270));
        QLineEdit* box = new QLineEdit(QStringLiteral("0"), frame1);
        // Three digits whole and unscrolled, the cursor after them: a
        // margin of up to 999 mm.
        box->setGeometry(Px(300), Px(300 + 330 * i), Px(465), Px(270));
        auto* mm = new QLabel(QStringLiteral("mm"), frame1);
        mm->setGeometry(Px(780), Px(300 + 330 * i), Px(345), Px(270));
        Text1[size_t(i)] = box;
        // The bottom margin is a result of PCHG, not an input. The other three need the event
        // filter to notice when the focus leaves them.
        if (i == 3) {
            box->setReadOnly(true);
        } else {
            box->installEventFilter(this);
        }
        // textChanged also fires for setText from code, so writing a box runs Text1_Change as
        // typing does.
        connect(box, &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    }

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // Has to come last: filling the boxes runs their handlers, which use the paper, the picture
    // and the side panel.
    PsizeSet();
}

FormPrint::~FormPrint() = default;

QString FormPrint::decode(int code) const {
    return decodeError ? decodeError(code) : platform::imaging::DecodeError(code);
}

void FormPrint::setBox(QLineEdit* box, int value) {
    const QString text = QString::number(value);
    if (box->text() != text) box->setText(text);  // a change runs the box's change handling
}

// Takes over the current printer's paper and sets the margins back to the smallest the printer
// allows. All members are set before the first box is written, because each write may run PCHG,
// which reads them.
void FormPrint::PsizeSet() {
    platform::Printer& printer = platform::Printer::Current();
    Label5->setText(printer.DeviceName());
    Command1->setEnabled(printer.Available());
    QSizeF page = printer.PageSizeMm(), printable = printer.PrintableSizeMm();
    if (!printer.Available() || page.width() <= 0 || page.height() <= 0) {
        // Without a printer the preview still shows the picture, on upright A4.
        page = printable = QSizeF(210, 297);
    }
    MmPerTwip = float(25.4 / 1440.0);
    // The unprintable border is taken as equal on both sides: paper 210 wide with 200 printable
    // gives 5. Halves go to even, so 2.5 gives 2 and 3.5 gives 4.
    MinMarginX = Whole((page.width() - printable.width()) / 2);
    MinMarginY = Whole((page.height() - printable.height()) / 2);
    MarginL = MarginR = MinMarginX;
    MarginT = MarginB = MinMarginY;
    PaperW = Whole(page.width());
    PaperH = Whole(page.height());
    setBox(Text1[1], MarginL);
    setBox(Text1[0], MarginT);
    setBox(Text1[2], MarginR);
    setBox(Text1[3], MarginB);
    setBox(Text2[0], PaperW);
    setBox(Text2[1], PaperH);
    Label6->setText(printer.Available() ? PaperName(printer.PaperSize(), printer.Orientation(), PaperW, PaperH)
                                        : QString());
    // Boxes whose text did not change ran no handler, so the layout is done here in any case.
    layoutPaper();
}

// Fits the sheet to the window's width when the paper lies sideways, otherwise to its height. In a
// window 716 high, upright A4 gets 716 - 42 = 674 pixels of height and int(210 / 297 * 674) = 476
// of width. The picture gets its place and width here but keeps its old height; PDdsp sets that.
void FormPrint::layoutPaper() {
    if (PaperW <= 0 || PaperH <= 0) {
        Picture2->resize(0, 0);
        return;
    }
    if (PaperH < PaperW) {
        const int pw = width() - Picture1->width() - Px(440);
        Picture2->resize(pw, int(pw / (double(PaperW) / PaperH)));
    } else {
        const int ph = height() - Px(640);
        Picture2->resize(int(double(PaperW) / PaperH * ph), ph);
    }
    // Pixels per millimetre on the sheet, about 2.27 in the A4 example; margins of 5 on both sides
    // leave the picture 453 pixels.
    const double s = double(Picture2->width()) / PaperW;
    LEAD1->setGeometry(int(s * MarginL), int(s * MarginT), std::max(1, int(Picture2->width() - s * (MarginL + MarginR))),
                       std::max(1, LEAD1->height()));
}

// The order is needed: layoutPaper gives the picture's width, PDdsp derives the height from it,
// and the bottom margin follows from both.
void FormPrint::PCHG() {
    if (PaperW <= 0 || PaperH <= 0) return;
    layoutPaper();
    PDdsp();
    // The bottom margin: what the picture leaves of the paper below it.
    const double printedW = PaperW - MarginL - MarginR;
    double bottom = PaperH - MarginT;
    // The screen height goes back to millimetres through the printed width. With 453 pixels for
    // 200 mm, a height of 300 pixels is about 132.5 mm; A4 with a top margin of 5 then leaves
    // 159.5, stored as 160.
    if (printedW > 0 && LEAD1->width() > 0) bottom -= LEAD1->height() / (LEAD1->width() / printedW);
    // A picture that runs past the end of the paper gives 0, not a negative margin.
    MarginB = bottom < 0 ? 0 : Whole(bottom);
    // A changed text runs PCHG once more through the box's handler; that pass finds the same value
    // and stops there.
    setBox(Text1[3], MarginB);
}

void FormPrint::PDdsp() {
    if (LEAD1->picture.isNull()) return;
    QCoreApplication::processEvents();
    const double ratio = double(LEAD1->picture.width()) / LEAD1->picture.height();
    // Keeps the picture's proportions: 800 by 400 at a width of 453 becomes 226 high. The height
    // never drops below 1, however flat the picture.
    LEAD1->resize(LEAD1->width(), std::max(1, int(LEAD1->width() / ratio)));
    LEAD1->update();
}

// Loading can fail in two ways, by a raised error or by a returned code. Both leave the earlier
// picture in place.
void FormPrint::FilLOAD2(const QString& FilPh) {
    QCoreApplication::processEvents();
    QImage image;
    int code = 0;
    try {
        code = platform::imaging::LoadPicture(FilPh, 1, image);
    } catch (const base::RunError& e) {
        // Error 20150 ends the load without a message.
        if (e.number() != 20150)
            Message(QStringLiteral("ｴﾗｰ: '") + QString::number(e.number()) + QStringLiteral("' - ") + e.detail() +
                        QStringLiteral("."),
                    QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
        return;
    }
    if (code != 0) {
        Message(QStringLiteral("ﾌｧｲﾙ '") + FilPh + QStringLiteral("' でｴﾗｰが発生しました。 '") + QString::number(code) +
                    QStringLiteral("', ") + decode(code) + QStringLiteral("."),
                QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み"));
        return;
    }
    // Only stored here; the height and the bottom margin are fitted by the next PCHG.
    LEAD1->picture = image;
}

// The lower limit is the printer's border. The top must stay under three quarters of the paper's
// height, 222.75 on upright A4. Left and right are each checked against the other's stored margin:
// on paper 210 wide with a right margin of 5, the left must be below 205. The bottom is refused,
// since it is calculated.
bool FormPrint::MarginAcceptable(int index, double value) const {
    switch (index) {
    case 0: return value >= MinMarginY && value < 0.75 * PaperH;
    case 1: return value >= MinMarginX && value < PaperW - MarginR;
    case 2: return value >= MinMarginX && value < PaperW - MarginL;
    default: return false;
    }
}

// Runs at each keystroke, so an unacceptable value is left in the box and only the stored margin
// stays as it was. With a minimum of 5, typing "12" passes through "1", which must not be
// corrected while the user is still typing.
void FormPrint::Text1_Change(int index) {
    if (index < 3) {
        double value = 0;
        try {
            value = base::Val(Text1[size_t(index)]->text());
        } catch (const base::RunError&) {
            value = -1;
        }
        if (MarginAcceptable(index, value)) {
            int16_t& m = index == 0 ? MarginT : index == 1 ? MarginL : MarginR;
            m = Whole(value);
        }
    }
    PCHG();
}

// Once the focus leaves, an unacceptable or unreadable text is replaced by the stored margin, so
// the box no longer shows a value that printing would not use.
void FormPrint::Text1_LostFocus(int index) {
    double value = -1;
    try {
        value = base::Val(Text1[size_t(index)]->text());
    } catch (const base::RunError&) {
    }
    if (!MarginAcceptable(index, value)) {
        const int16_t m = index == 0 ? MarginT : index == 1 ? MarginL : MarginR;
        setBox(Text1[size_t(index)], m);
    }
    PCHG();
}

bool FormPrint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 3; ++i)
            if (watched == Text1[size_t(i)]) Text1_LostFocus(i);
    }
    // The event is only watched, not consumed: the box still needs it for its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void FormPrint::Command1_Click() {
    platform::Printer& printer = platform::Printer::Current();
    int code = 0;
    {
        // Held in an optional so that the busy pointer can be ended before a message box waits for
        // the user. On the normal path the end of the block does this.
        std::optional<platform::BusyPointer> busy(std::in_place);
        try {
            if (LEAD1->picture.isNull()) base::Raise(482, QStringLiteral("印刷する画像がありません"));
            printer.StartDoc();
            const double wp = PaperW - MarginL - MarginR;
            // The height follows from the picture's proportions and is rounded to whole
            // millimetres: 800 by 600 at a width of 200 gives 150.
            const double hp = Whole(wp / (double(LEAD1->picture.width()) / LEAD1->picture.height()));
            // The position is counted from the corner of the printable area, so the printer's
            // border is taken off: a margin of 20 with a minimum of 5 gives 15.
            code = printer.DrawPicture(LEAD1->picture, MarginL - MinMarginX, MarginT - MinMarginY, wp, hp);
            printer.EndDoc();
        } catch (const base::RunError& e) {
            // An error raised after StartDoc would otherwise leave the document open.
            printer.EndDoc();
            busy.reset();
            Message(QStringLiteral("ｴﾗｰ: '") + QString::number(e.number()) + QStringLiteral("' - ") + e.detail() +
                        QStringLiteral("."),
                    QStringLiteral("ｴﾗｰ: 印刷"));
            return;
        }
    }
    // A returned code, unlike a raised error, is reported only after the document has been ended.
    if (code != 0)
        Message(QStringLiteral("ｴﾗｰ '") + QString::number(code) + QStringLiteral(", ") + decode(code) +
                    QStringLiteral("' が発生しました。"),
                QStringLiteral("ｴﾗｰ: 印刷"));
}

void FormPrint::Command3_Click() {
    platform::Printer& printer = platform::Printer::Current();
    if (!printer.Available()) {
        // No printer to choose from: the system would say so, and so do we.
        platform::MsgBox(QStringLiteral("プリンタが見つかりません。\nプリンタと用紙の選択画面を開けません。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("印刷"));
        return;
    }
    if (!printer.Setup(this)) return;  // cancelled: nothing changes
    // Margins typed before are lost here, because the new paper may have other limits. The picture
    // still has its old height after this call, so PDdsp has to follow and fit it to the new
    // width.
    PsizeSet();
    PDdsp();
}

void FormPrint::Command4_Click() { reject(); }

}  // namespace shared
