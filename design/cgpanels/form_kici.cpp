/*
 * Three modal dialogs that list, change, move and delete the CG parts of the current floor. The
 * list shows five part numbers at a time and opens the change dialog for one of them, which can in
 * turn open the move dialog. The dialogs keep no edited copy of a part: values are read from the
 * part tables, and CgApplyChange, CgMovePart and CgDeletePart are called to alter them. Afterwards
 * the list reads its page again and the plan is redrawn. CgPanelTexture is shared state that
 * carries the picture path from loading or choosing it to applying the change.
 */
#include "design/cgpanels/form_kici.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "design/cgpanels/cg_list_rules.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/zoom.h"
#include "design/plan_display/plan_display.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/picture_files.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"

#include <QtCore/QFileInfo>
#include <QtGui/QPixmap>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace design {

namespace {

const QString ErrorTitle = QStringLiteral("ｴﾗｰ: ﾌｧｲﾙの読み込み");

// The palette entry is also where Formkicisy keeps a column's colour: Command1_Click reads it back
// from Picture2. Without autoFillBackground a child label would not paint its own Window colour.
void Fill(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Red sits in the lowest byte. For example 39372 is 153 * 256 + 204, giving red 204, green 153,
// blue 0. Command1_Click of the change dialog packs the colour the same way.
QColor ColourOf(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Loads a thumbnail into the label; the message of a failed load. False then.
// A picture the project names is read only from where the plan display reads
// it; one elsewhere counts as missing.
bool PicLoad(QLabel* l, const QString& path, int turn, bool projectNamed = true) {
    QImage img;
    const int code = projectNamed && !CgPictureAllowed(path) ? platform::imaging::err::FileNotFound
                                                             : platform::imaging::LoadPicture(path, 1, img);
    if (code != 0) {
        // The label is emptied first, so no earlier picture stands behind the message.
        l->clear();
        platform::MsgBox(QStringLiteral("ﾌｧｲﾙ '") + path + QStringLiteral("' でｴﾗｰが発生しました。 '") +
                             QString::number(code) + QStringLiteral("', ") + platform::imaging::DecodeError(code) +
                             QStringLiteral("."),
                         platform::MsgButtons::OK, platform::MsgIcon::None, 1, ErrorTitle);
        return false;
    }
    // A turn of 0 skips both the conversion to 32-bit RGB and the rotation.
    if (turn != 0) img = platform::imaging::Rotate(img.convertToFormat(QImage::Format_RGB32), turn, turn != 18000);
    // The picture is fitted inside the label without distortion: 200 x 100 in a label of 60 x 60
    // becomes 60 x 30. The label must therefore have its final size before this call.
    l->setPixmap(QPixmap::fromImage(img.scaled(l->size(), Qt::KeepAspectRatio)));
    return true;
}

// Draws the plan with the tables as they are now, so callers change the part first. With the
// drawing window open its canvas is drawn directly, and update() then schedules the repaint that
// shows it; otherwise the redraw goes through CallRedraw.
void Redraw() {
    if (FormSakuz* w = SakuzWindow()) {
        PlanReDsp(w->canvas());
        w->update();
    } else {
        CallRedraw(RedrawProc::PlanReDsp);
    }
}

}  // namespace

// ---- list ------------------------------------------------------------------

Formkici::Formkici(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("CGパネル一覧・変更"));
    // With these flags the title bar has no close button, so the dialog is left by its own button
    // or the Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Each column holds its longest value whole: part numbers to 2999,
    // coordinates of a moved part (seven digits with sign and point),
    // sizes of six characters; each heading stands a blank clear of the next.
    platform::SizeTwips(this, 7800, 3720);
    // Columns 2 to 11 come in pairs with the same left edge: X stands above Y and H above L, so
    // one part takes two text lines.
    const int lefts[13] = {120, 690, 1650, 1650, 2685, 2685, 3720, 3720, 4755, 4755, 5565, 5565, 6375};
    const int widths[13] = {555, 945, 1020, 1020, 1020, 1020, 1020, 1020, 795, 795, 795, 795, 780};
    const char* head1[13] = {"No.", "種類", "座標X1", "", "座標X2", "", "座標X3", "", "H1(mm)", "", "H2(mm)", "", "幅"};
    const char* head2[13] = {"", "", "", "      Y1", "", "      Y2", "", "      Y3", "", "L1(mm)", "", "L2(mm)", ""};
    // Column 1 is odd too but belongs on the upper line, hence the lower limit of 2; columns 3, 5,
    // 7, 9 and 11 go below.
    auto secondLine = [](int c) { return c >= 2 && c % 2 == 1; };  // Y values and L heights
    for (int c = 0; c < 13; ++c) {
        const int top = secondLine(c) ? 240 : 0;
        QLabel* h = platform::MakeLabel(this, QString::fromUtf8(secondLine(c) ? head2[c] : head1[c]), lefts[c], top,
                                        widths[c], 240);
        Fill(h, c == 0 ? QColor(192, 255, 192) : top == 0 ? QColor(255, 255, 192) : palette().color(QPalette::Base));
    }
    // Row and Command5 are indexed by i and leave index 0 null, while LEAD1 and Picture1 use i -
    // 1. Row 5 starts at 720 + 4 * 480 = 2640 and ends at 3120, just clear of the buttons at 3240.
    for (int i = 1; i <= 5; ++i) {
        const int top = 720 + (i - 1) * 480;
        for (int c = 0; c < 13; ++c) {
            QLabel* l = platform::MakeLabel(this, QString(), lefts[c], top + (secondLine(c) ? 240 : 0), widths[c], 240);
            l->setFrameShape(QFrame::Box);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Fill(l, c == 0 ? QColor(192, 255, 192) : secondLine(c) ? palette().color(QPalette::Base) : QColor(255, 255, 192));
            Row[static_cast<size_t>(i)][static_cast<size_t>(c)] = l;
        }
        Command5[static_cast<size_t>(i)] = platform::MakeButton(this, QStringLiteral("変更"), 6375, top + 240, 780, 240);
        // The row number is captured by value because the connection outlives the loop.
        connect(Command5[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
        // Thumbnail and colour box lie on the same spot; KiciPage shows at most one of them.
        LEAD1[static_cast<size_t>(i - 1)] = platform::MakeLabel(this, QString(), 7185, top, 495, 495);
        Picture1[static_cast<size_t>(i - 1)] = platform::MakeLabel(this, QString(), 7185, top, 495, 495);
    }
    Command1 = platform::MakeButton(this, QStringLiteral("先頭"), 240, 3240, 855, 375);
    Command2 = platform::MakeButton(this, QStringLiteral("前へ"), 1200, 3240, 855, 375);
    Command3 = platform::MakeButton(this, QStringLiteral("次へ"), 2160, 3240, 855, 375);
    Command4 = platform::MakeButton(this, QStringLiteral("閉じる"), 6375, 3240, 1095, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { accept(); });
    pageStart = 0;
    KiciPage();
}

// Rebuilds all five rows from the tables, so it can be called after a page turn and equally after
// a part was changed or deleted.
void Formkici::KiciPage() {
    const CgListPage page = CgPageOf(CurrentFloor, pageStart);
    for (int i = 1; i <= 5; ++i) {
        const CgListRow& r = page.rows[static_cast<size_t>(i - 1)];
        auto& labels = Row[static_cast<size_t>(i)];
        // Clearing comes before the test for a blank row; otherwise a deleted part's row would
        // keep the texts of the page shown before.
        for (QLabel* l : labels) l->clear();
        QLabel* thumb = LEAD1[static_cast<size_t>(i - 1)];
        QLabel* box = Picture1[static_cast<size_t>(i - 1)];
        thumb->clear();
        thumb->hide();
        box->hide();
        // A blank row has part number 0. Its button is disabled, so Command5_Click is not reached
        // for a deleted part or for a row past the last one.
        Command5[static_cast<size_t>(i)]->setEnabled(r.part != 0);
        if (r.part == 0) continue;
        labels[0]->setText(QString::number(r.part));
        labels[1]->setText(CgKindName(r.kind));
        // The values start at X1, two places after number and kind: value 6 (H1) goes to label 8
        // and value 10 (幅) to label 12.
        for (int c = 0; c < 11; ++c) labels[static_cast<size_t>(c + 2)]->setText(r.values[static_cast<size_t>(c)]);
        if (r.colourBox) {
            Fill(box, ColourOf(r.colour));
            box->show();
        } else {
            thumb->show();
            // The result is not needed: a failed load shows its message, leaves this thumbnail
            // empty, and the loop goes on with the next row.
            PicLoad(thumb, r.picture, r.turn);
        }
    }
    // The page rules decide which buttons work. Command3_Click adds 5 without a limit of its own
    // and relies on this one being disabled on the last page.
    Command3->setEnabled(page.next);
    Command1->setEnabled(page.first);
    Command2->setEnabled(page.previous);
}

void Formkici::Command1_Click() {
    pageStart = 0;
    KiciPage();
}

void Formkici::Command2_Click() {
    // The start moves in steps of 5 from 0 and is held at 0 or above.
    pageStart = std::max(0, pageStart - 5);
    KiciPage();
}

void Formkici::Command3_Click() {
    pageStart += 5;
    KiciPage();
}

// Row and part number correspond directly because deleted parts keep their row: with pageStart 5,
// row 2 is part 7. The page is rebuilt whatever the dialog returns, since a move made inside it is
// stored at once and stays even if the change is then cancelled.
void Formkici::Command5_Click(int row) {
    Formkicisy dlg(pageStart + row, this);
    platform::ShowModal(dlg);
    KiciPage();
}

void OpenCgPanelList() {
    Formkici list;
    platform::ShowModal(list);
}

// ---- change ----------------------------------------------------------------

Formkicisy::Formkicisy(int partNumber, QWidget* parent) : QDialog(parent), part(partNumber) {
    setWindowTitle(QStringLiteral("CGパネル変更"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Wide enough that a point of two coordinates of a moved part (seven
    // digits with sign and point) stands whole beside the picture, each
    // coordinate caption a blank clear of the "mm" before it and of its value.
    platform::SizeTwips(this, 5490, 2385);
    platform::MakeLabel(this, QStringLiteral("No."), 60, 60, 375, 240);
    Label1 = platform::MakeLabel(this, QString(), 480, 60, 495, 240);
    platform::MakeLabel(this, QStringLiteral("種類"), 1080, 60, 495, 240);
    Label2 = platform::MakeLabel(this, QString(), 1560, 60, 975, 240);
    platform::MakeLabel(this, QStringLiteral("高さ"), 60, 360, 495, 240);
    QLabel* note = platform::MakeLabel(this, QStringLiteral("※高さは地面から"), 600, 360, 1500, 240);
    note->setStyleSheet(QStringLiteral("color: red; font-size: 7pt;"));
    const char* names[5] = {"H1", "L1", "H2", "L2", "幅"};
    for (int i = 0; i < 5; ++i) {
        const int top = 620 + i * 300;
        platform::MakeLabel(this, QString::fromUtf8(names[i]), 60, top + 30, 375, 240);
        auto& t = Text1[static_cast<size_t>(i)];
        t = platform::MakeTextBox(this, 480, top, 735, 270, 6);
        t->setAlignment(Qt::AlignRight);
        platform::MakeLabel(this, QStringLiteral("mm"), 1260, top + 30, 360, 240);
    }
    for (int i = 0; i < 3; ++i) {
        // Indices 0 to 2 are the captions and 3 to 5 the values, so caption i belongs to value i +
        // 3.
        Label7[static_cast<size_t>(i)] =
            platform::MakeLabel(this, QStringLiteral("座標%1").arg(i + 1), 1680, 620 + i * 300, 480, 240);
        Label7[static_cast<size_t>(i + 3)] = platform::MakeLabel(this, QString(), 2235, 620 + i * 300, 1905, 240);
    }
    // Picture and colour box share one place, and each has its own click handler; the kind of the
    // part decides below which one is visible.
    LEAD1 = platform::MakeAt<platform::ClickLabel>(this, 4200, 360, 1215, 1215);
    LEAD1->setFrameShape(QFrame::Box);
    LEAD1->setAlignment(Qt::AlignCenter);
    Picture2 = platform::MakeAt<platform::ClickLabel>(this, 4200, 360, 1215, 1215);
    Command1 = platform::MakeButton(this, QStringLiteral("摘要"), 1620, 1680, 615, 375);
    Command2 = platform::MakeButton(this, QStringLiteral("中止"), 2280, 1680, 615, 375);
    Command3 = platform::MakeButton(this, QStringLiteral("移動"), 2940, 1680, 615, 375);
    Command4 = platform::MakeButton(this, QStringLiteral("削除"), 3600, 1680, 615, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(LEAD1, &platform::ClickLabel::Click, this, [this] { LEAD1_Click(); });
    connect(Picture2, &platform::ClickLabel::Click, this, [this] { Picture2_Click(); });

    // Load.
    const int f = CurrentFloor;
    // The part is drawn on the open plan while the dialog is up; the full redraw in done() follows
    // when it closes.
    if (FormSakuz* w = SakuzWindow()) {
        CGPartDsp2(w->canvas(), part);
        w->update();
    }
    Label1->setText(QString::number(part));
    // The kind is read once and kept, because the later clicks choose their fields and handlers by
    // it.
    kind = CgPartKind(f, part);
    // Kinds 5 and 6 hold a colour number as text in the name field, where the other kinds hold a
    // file path.
    const bool column = kind == 5 || kind == 6;
    LEAD1->setVisible(!column);
    Picture2->setVisible(column);
    Label7[2]->setVisible(kind == 8);
    Label7[5]->setVisible(kind == 8);
    auto v = [&](int field) { return base::CStr(CgPartTable(field, f, part)); };
    auto point = [&](int fx, int fy) { return v(fx) + QStringLiteral(",") + v(fy); };
    // Hides the boxes with the given indices. They are never filled, so Command1_Click passes
    // their texts on empty.
    auto show = [&](std::initializer_list<int> hidden) {
        for (int i : hidden) Text1[static_cast<size_t>(i)]->hide();
    };
    Label7[3]->setText(point(1, 2));
    Label7[4]->setText(point(3, 4));
    const QString name = CgPartNames(f, part);
    switch (kind) {
    case 1: case 3:
        // The boxes run H1, L1, H2, L2 but the table holds H1, H2, L1, L2 in fields 5 to 8, so the
        // middle two cross over. Fields 3000, 3000, 500, 500 show as 3000, 500, 3000, 500.
        Text1[0]->setText(v(5)), Text1[1]->setText(v(7)), Text1[2]->setText(v(6)), Text1[3]->setText(v(8));
        Text1[4]->setText(v(10));
        break;
    case 2: case 4: case 6:
        // Only L1, L2 and 幅 can be entered for these kinds, so fields 5 and 6 are not shown.
        show({0, 2});
        Text1[1]->setText(v(7)), Text1[3]->setText(v(8)), Text1[4]->setText(v(10));
        break;
    case 5:
        show({2, 3});
        Label7[1]->hide(), Label7[4]->hide();
        Text1[0]->setText(v(5)), Text1[1]->setText(v(7)), Text1[4]->setText(v(10));
        // An upright column is shown by one point, the middle of its two X values with the first
        // Y: X 1000 and 1100 give 1050.
        Label7[3]->setText(base::CStr((CgPartTable(1, f, part) + CgPartTable(3, f, part)) / 2) + QStringLiteral(",") + v(2));
        break;
    case 7:
        show({0, 2, 3, 4});
        // For a 3-D model the L1 box stands for field 10, the only value that can be changed here.
        Text1[1]->setText(v(10));
        break;
    case 8:
        show({0, 2, 4});
        // A horizontal triangle keeps its two heights in fields 5 and 6, since 7 and 8 are taken
        // by its third point.
        Text1[1]->setText(v(5)), Text1[3]->setText(v(6));
        Label7[5]->setText(point(7, 8));
        break;
    default:
        break;
    }
    if (column) {
        double c = 0;
        try {
            // If the text raises an error, c stays 0 and the box becomes black.
            c = base::Val(name);
        } catch (const base::RunError&) {
        }
        // The range is tested before the cast because converting a double that does not fit an int
        // is undefined. 16777215 still counts as a colour, 16777216 gives black.
        Fill(Picture2, ColourOf(std::isfinite(c) && c >= 0 && c <= 0xFFFFFF ? static_cast<int>(c) : 0));
    } else if (kind == 7) {
        // The rotation code comes from field 5: 10005 gives code 1 and thus a turn of 27000.
        const int code = CgDxfTurnCode(CgPartTable(5, f, part));
        // The preview lies beside the model under the same name: "/m/門柱.dxf" becomes "/m/門柱.bmp".
        // The lower limit of 0 matters for names under four characters, as left() returns the
        // whole string for a negative length.
        PicLoad(LEAD1, name.left(std::max<qsizetype>(0, name.size() - 4)) + QStringLiteral(".bmp"),
                code == 1 ? 27000 : code == 2 ? 18000 : code == 3 ? 9000 : 0);
    } else if (kind >= 1 && kind <= 8) {
        // Set even when the picture then fails to load, so applying a change without choosing a
        // new picture writes the old name back.
        CgPanelTexture = name;
        PicLoad(LEAD1, name, 0);
    }
    Label2->setText(CgKindName(kind));
}

void Formkicisy::Command1_Click() {
    std::array<QString, 5> boxes;
    // All five texts are handed over, hidden boxes included; CgApplyChange picks the ones that
    // belong to the kind.
    for (int i = 0; i < 5; ++i) boxes[static_cast<size_t>(i)] = Text1[static_cast<size_t>(i)]->text();
    QString file = CgPanelTexture;
    if (kind == 5 || kind == 6) {
        // The chosen colour exists only in the palette of Picture2. Red 204, green 153 and blue 0
        // give 204 + 153 * 256 = 39372, the inverse of ColourOf.
        const QColor c = Picture2->palette().color(QPalette::Window);
        file = CgColourText(c.red() + c.green() * 256 + c.blue() * 65536);
    }
    CgApplyChange(CurrentFloor, part, kind, boxes, file, ModuleSize);
    // Comes after the change is stored, because accept() runs done(), which redraws the plan from
    // the tables.
    accept();
}

void Formkicisy::Command3_Click() {
    Formkicimv mv(part, this);
    platform::ShowModal(mv);
    // A move redraws the whole plan, so the part is drawn over it again at its present place.
    if (FormSakuz* w = SakuzWindow()) {
        CGPartDsp2(w->canvas(), part);
        w->update();
    }
}

void Formkicisy::Command4_Click() {
    platform::Beep();
    if (platform::MsgBox(QStringLiteral("削除してよろしいですか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, 2, QStringLiteral("CGパネル削除確認")) != platform::MsgResult::Yes)
        return;
    // Deleting sets the kind to 0 and leaves the count alone, so the numbers of the later parts do
    // not shift.
    CgDeletePart(CurrentFloor, part);
    accept();
}

void Formkicisy::LEAD1_Click() {
    if (kind == 7) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("3DDXFのファイルは変更出来ません"), platform::MsgButtons::OK,
                         platform::MsgIcon::None, 1, QStringLiteral("変更不可"));
        return;
    }
    platform::FileRequest req;
    req.title = QStringLiteral("テクスチャ画像選択");
    req.preset = CgPanelTexture;
    req.folder = QFileInfo(CgPanelTexture).absolutePath();
    req.filter = QStringLiteral("Windows BMP(*.bmp)|*.bmp|");
    const platform::FileChoice c = platform::OpenPictureFile(this, req);
    // Leaving here keeps both the shown picture and CgPanelTexture.
    if (c.cancelled || c.path.isEmpty()) return;
    // The name is tested before loading: one that does not fit Shift-JIS is refused even if the
    // picture itself could be read.
    if (!base::FitsSjis(c.path)) {
        platform::MsgBox(QStringLiteral("ファイル名に使えない文字が含まれています。\n") + c.path, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, ErrorTitle);
        return;
    }
    // A picture that cannot be loaded is not taken: its message stays.
    if (!PicLoad(LEAD1, c.path, 0, false)) return;
    // A picture cut short was opened with what it holds: the user is told.
    if (platform::imaging::PictureCutShort(c.path))
        platform::MsgBox(platform::imaging::CutPictureMessage(c.path), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                         ErrorTitle);
    // Taken only after a successful load. The part itself gets the new name when Command1_Click
    // applies it, so cancelling the dialog leaves the part's picture unchanged.
    CgPanelTexture = c.path;
}

void Formkicisy::Picture2_Click() {
    QColorDialog dlg(Picture2->palette().color(QPalette::Window), this);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    // The colour goes only into the box and reaches the part with Command1_Click.
    if (platform::ShowModal(dlg) == QDialog::Accepted) Fill(Picture2, dlg.selectedColor());
}

// QDialog sends accept(), reject() and the Escape key through done(), so this one override redraws
// the plan however the dialog is closed.
void Formkicisy::done(int r) {
    QDialog::done(r);
    Redraw();
}

// ---- move ------------------------------------------------------------------

Formkicimv::Formkicimv(int partNumber, QWidget* parent) : QDialog(parent), part(partNumber) {
    setWindowTitle(QStringLiteral("配置位置移動"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::SizeTwips(this, 3240, 1920);
    Fill(this, QColor(192, 255, 192));
    platform::MakeLabel(this, QStringLiteral("移動寸法"), 1080, 480, 900, 240);
    Text1 = platform::MakeTextBox(this, 1080, 720, 735, 270, 6);
    Text1->setAlignment(Qt::AlignRight);
    Text1->setText(QStringLiteral("0"));
    platform::MakeLabel(this, QStringLiteral("mm"), 1860, 750, 360, 240);
    Command1[0] = platform::MakeButton(this, QStringLiteral("上移動\n↑"), 1080, 0, 735, 450);
    Command1[1] = platform::MakeButton(this, QStringLiteral("左移動←"), 0, 720, 1000, 300);
    Command1[2] = platform::MakeButton(this, QStringLiteral("→右移動"), 2220, 720, 1000, 300);
    Command1[3] = platform::MakeButton(this, QStringLiteral("↓\n下移動"), 1080, 1080, 735, 450);
    Command2 = platform::MakeButton(this, QStringLiteral("中止"), 2400, 1500, 735, 375);
    // The button index is the direction that CgMovePart receives, so the order up, left, right,
    // down must stay.
    for (int i = 0; i < 4; ++i)
        connect(Command1[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
}

// One click makes one move and closes the dialog. A text that raises an error counts as distance
// 0. Redraw is called here because this dialog does not override done(), so cancelling draws
// nothing.
void Formkicimv::Command1_Click(int index) {
    double v = 0;
    try {
        v = base::Val(Text1->text());
    } catch (const base::RunError&) {
    }
    CgMovePart(CurrentFloor, part, index, v, ModuleSize);
    Redraw();
    accept();
}

}  // namespace design
