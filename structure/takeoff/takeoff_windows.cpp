/*
 * Asks for the input of a take-off run, shows its progress and lists, prints or exports its
 * result. The confirmation reads the areas from the roof data header, writes the corrected ones
 * back to that file and leaves the choices in PickPointList.y[1] to y[4]. The global
 * StructDrawState tells how it ended: 1 while open and after acceptance, 0 after a cancel, 99
 * without roof data. One modeless progress window is held by a QPointer, and the result window
 * works from the final list on disk. InstallTakeoff puts these behind the main window's hooks,
 * through which a run reaches them.
 */
#include "structure/takeoff/takeoff_windows.h"
#include "structure/takeoff/timber/timber_counts.h"
#include "structure/takeoff/finishes/finishes_run.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/text_file.h"
#include "platform/busy.h"
#include "platform/file_dialog.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/text_printer.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/file_names.h"
#include "shared/print_columns.h"
#include "shared/ui/grid_widths.h"
#include "shared/ui/ui_helpers.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/roof_data_file.h"
#include "structure/takeoff/fork_suryo.h"
#include "structure/takeoff/roof_exterior/yane_syukei.h"
#include "structure/takeoff/siyo_seiri.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/takeoff_run.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <cmath>

namespace structure {

namespace {


// Does nothing without a main window, so the dialogs can also be opened on their own.
void ShowStartPanel() {
    if (MDIKForm* main = MainForm()) main->ShowButtonPanel(true);
}

// Positions and sizes are in twips. The frame becomes the parent of the controls made in it, so
// their positions count from the frame's corner, not the window's.
QGroupBox* MakeFrame(QWidget* parent, const QString& caption, const QColor& colour, int left, int top, int width,
                     int height) {
    auto* f = platform::MakeAt<QGroupBox>(parent, left, top, width, height);
    f->setTitle(caption);
    f->setAutoFillBackground(true);
    shared::SetBackColor(f, colour);
    return f;
}

// The text of an area in tenths, "####0.0".
QString AreaText(int tenths) { return base::Format(tenths / 10.0, QStringLiteral("####0.0")); }

// Whether the project's file `path` holds anything. An empty one (a program
// that opened a missing file for random access leaves one) holds no drawing
// and is deleted, so that none stays behind.
bool HasContent(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (info.size() > 0) return true;
    // Qt follows a link for the size but removes the link itself, so a linked empty file is
    // reported as empty and left in place.
    if (!info.isSymLink()) QFile::remove(path);
    return false;
}

}  // namespace

// ---- the confirmation -------------------------------------------------------

TakeoffAreas NormalisedAreas(TakeoffAreas a) {
    // Works on parts[1] to parts[n]; index 0 is not touched. With a total of 1000 and parts 600,
    // 300, 200 and -50, the last becomes 0, the sum 1100 exceeds the total, and the result is
    // 1000, 0, 0, 0. With a total of 1200 the parts stay and the total drops to 1100.
    auto settle = [](int16_t& total, int16_t* parts, int n) {
        // Four parts of up to 32767 add up to more than 16 bits hold, so the sum needs the wider
        // type.
        long long sum = 0;
        for (int k = 1; k <= n; ++k) {
            if (parts[k] < 0) parts[k] = 0;
            sum += parts[k];
        }
        if (total < sum) {
            parts[1] = total;
            for (int k = 2; k <= n; ++k) parts[k] = 0;
        }
        // Summed again because the parts may just have been replaced. The result fits 16 bits:
        // either the parts did not exceed the 16-bit total, or part 1 now is that total.
        sum = 0;
        for (int k = 1; k <= n; ++k) sum += parts[k];
        total = base::I16(sum);
    };
    settle(a.roofTotal, a.roof.data(), 4);
    settle(a.wallTotal, a.wall.data(), 3);
    return a;
}

// Builds the controls and connects the buttons first, since Form_Load at the end fills them.
// Form_Load may refuse, so a caller has to ask refused() before showing the window.
ForkYGsu::ForkYGsu(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("屋根・外壁面積確認"));
    shared::MakeFixedToolWindow(this);
    platform::SizeTwips(this, 6330, 4380);
    setAutoFillBackground(true);
    shared::SetBackColor(this, QColor(222, 222, 222));
    const QColor green(206, 255, 206), blue(206, 206, 255);

    Frame1 = MakeFrame(this, QStringLiteral("面積（㎡）"), green, 120, 60, 2955, 1095);
    const char* areaLabels[2] = {"屋根面積", "外壁面積"};
    for (int i = 0; i < 2; ++i) {
        platform::MakeLabel(Frame1, QString::fromUtf8(areaLabels[i]), 180, 330 + 360 * i, 900, 255);
        Text1[i] = platform::MakeTextBox(Frame1, 1140, 300 + 360 * i, 1155, 315, 7);
        Text1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        platform::MakeLabel(Frame1, QStringLiteral("㎡"), 2370, 330 + 360 * i, 400, 255);
        // Sends the box's focus events through eventFilter, which runs the lost-focus check for
        // it.
        Text1[i]->installEventFilter(this);
    }

    Frame2 = MakeFrame(this, QStringLiteral("仕様設定"), green, 120, 1260, 2955, 1935);
    const char* comboLabels[3] = {"犬 走 り", "白蟻工事", "断熱材"};
    // The order of the items matters: Command1_Click stores the chosen index as the code. In the
    // first two lists 0 means 有り and 1 means 無し, while in the insulation list 0 means 無し, so a new
    // item belongs at the end.
    const QStringList lists[3] = {{QStringLiteral("有り"), QStringLiteral("無し")},
                                  {QStringLiteral("有り"), QStringLiteral("無し")},
                                  {QStringLiteral("無し"), QStringLiteral("外壁のみ"), QStringLiteral("天井･外壁"),
                                   QStringLiteral("天井･外壁･床下")}};
    for (int i = 0; i < 3; ++i) {
        platform::MakeLabel(Frame2, QString::fromUtf8(comboLabels[i]), 180, 330 + 390 * i, 900, 255);
        Combo1[i] = platform::MakeAt<QComboBox>(Frame2, 1140, 300 + 390 * i, 1680, 315);
        Combo1[i]->setEditable(false);  // the lists take only their items
        Combo1[i]->addItems(lists[i]);
    }
    platform::MakeLabel(Frame2, QStringLiteral("基準天井高"), 180, 1500, 960, 255);
    Text2 = platform::MakeTextBox(Frame2, 1140, 1470, 855, 315, 4);
    Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text2->installEventFilter(this);
    platform::MakeLabel(Frame2, QStringLiteral("mm"), 2070, 1500, 400, 255);

    Frame3 = MakeFrame(this, QStringLiteral("保存図面"), blue, 3255, 60, 2955, 3135);
    const char* drawings[8] = {"平  面  図", "屋根伏図", "基  礎  図", "土台伏図", "柱  伏  図", "小屋伏図",
                               "電気設備図", "給排水設備図"};
    for (int i = 0; i < 8; ++i) {
        platform::MakeLabel(Frame3, QString::fromUtf8(drawings[i]), 300, 330 + 345 * i, 1600, 255);
        Label4[i] = platform::MakeLabel(Frame3, QStringLiteral("×"), 2100, 330 + 345 * i, 500, 255);
    }

    Command1 = platform::MakeButton(this, QStringLiteral("集計開始"), 120, 3420, 1935, 495);
    Command2 = platform::MakeButton(this, QStringLiteral("中　　止"), 2190, 3420, 1935, 495);
    Command3 = platform::MakeButton(this, QStringLiteral("既存内容"), 4260, 3420, 1935, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Form_Load();
}

// Runs once, from the constructor. Without usable roof data it returns early, with the boxes still
// empty and refused_ set; otherwise it fills the areas, the defaults, the marks of the saved
// drawings and the state of the 既存内容 button.
void ForkYGsu::Form_Load() {
    shared::CentreOnScreen(this);
    StructDrawState = 1;
    // 3. No roof data: the take-off cannot run.
    const QString path = RoofDataPath();
    const base::RecordFile file = path.isEmpty() ? base::RecordFile() : base::RecordFile(path);
    // The areas come from the header, so a file shorter than one record counts as no roof data,
    // just as a project without a path does.
    if (file.byteSize() < base::RecordFile::RecordSize) {
        platform::MsgBox(QStringLiteral("小屋伏図が作成されていません。"), platform::MsgButtons::OK,
                         platform::MsgIcon::None, 1, QStringLiteral("データ確認"));
        StructDrawState = 99;
        ShowStartPanel();
        // Read by ShowForkYGsu, which then never shows the window, and by eventFilter, which then
        // checks nothing.
        refused_ = true;
        return;
    }
    // 4-6. The areas of the header, settled.
    const RoofDataHeader h = ReadRoofData(file).header;
    TakeoffAreas a;
    a.roofTotal = h.roofAreaTenths();
    a.wallTotal = h.netWallAreaTenths();
    for (int k = 1; k <= 4; ++k) a.roof[k] = h.roofAreaPart(k);
    for (int k = 1; k <= 3; ++k) a.wall[k] = h.wallAreaPart(k);
    // Settled before display so that each total equals the sum of its parts from here on.
    // Text1_LostFocus keeps that rule when it changes part 1.
    areas_ = NormalisedAreas(a);
    // The boxes show and edit part 1 only. The remaining parts are not visible, but they count
    // toward the total and its limit.
    Text1[0]->setText(AreaText(areas_.roof[1]));
    Text1[1]->setText(AreaText(areas_.wall[1]));
    // 7. The defaults.
    Combo1[0]->setCurrentIndex(0);
    Combo1[1]->setCurrentIndex(0);
    Combo1[2]->setCurrentIndex(0);
    Text2->setText(QStringLiteral("2400"));
    // Also the height that Text2_LostFocus puts back after a refusal. The text of the box reaches
    // y[4] only through Command1_Click.
    PickPointList.y[4] = 2400;
    // 8. The saved drawings.
    const char* exts[8] = {names::ExtPlan,        names::ExtRoofPlan,    names::ExtStructure1, names::ExtStructure2,
                           names::ExtStructure3, names::ExtStructure4, names::ExtStructure5, names::ExtStructure6};
    for (int i = 0; i < 8; ++i) {
        // HasContent deletes an empty drawing file while testing it, so opening this window can
        // remove such leftovers from the project.
        const bool saved = HasContent(StructFilePath(QString::fromLatin1(exts[i])));
        Label4[i]->setText(saved ? QStringLiteral("○") : QStringLiteral("×"));
        Label4[i]->setStyleSheet(saved ? QStringLiteral("color: rgb(0, 128, 0);") : QStringLiteral("color: rgb(255, 0, 0);"));
    }
    // 9. The previous result.
    Command3->setEnabled(HasContent(FinalListPath()));
}

// Focus is set twice because the caller may be inside the box's own focus-out event: Qt would
// finish moving the focus to the next control afterwards. The timer of 0 ms repeats the request
// once that move is done. With the box as context, and the guard besides, nothing runs if the
// dialog has gone by then.
void ForkYGsu::refocus(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    QPointer<QLineEdit> guard = box;
    QTimer::singleShot(0, box, [guard] {
        if (guard) guard->setFocus(Qt::OtherFocusReason);
    });
}

// Checks box `index` (0 roof, 1 wall) and takes its value over into areas_. When the value is
// refused, areas_ stays unchanged and the old part 1 is shown again.
bool ForkYGsu::Text1_LostFocus(int index) {
    const double shown = base::CutDecimals(base::Val(Text1[index]->text()), 1);
    // Rounded because a decimal such as 123.4 has no exact binary form; times ten it must count as
    // exactly 1234 tenths.
    const double tenths = std::nearbyint(shown * 10);
    int16_t* parts = index == 0 ? areas_.roof.data() : areas_.wall.data();
    const int n = index == 0 ? 4 : 3;
    double sum = tenths;
    // Starts at part 2, as the typed value takes the place of part 1. The sum is kept in a double
    // so that it can pass 32767 and be tested before it is narrowed. If the hidden roof parts add
    // up to 500 tenths, the box can take at most 3226.7.
    for (int k = 2; k <= n; ++k) sum += parts[k];
    // An area is held in tenths of a square metre in 16 bits.
    if (std::fabs(tenths) > 32767 || std::fabs(sum) > 32767) {
        platform::MsgBox(QStringLiteral("面積は3276.7㎡以下で入力して下さい。"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("面積確認"));
        Text1[index]->setText(AreaText(parts[1]));
        refocus(Text1[index]);
        return false;
    }
    Text1[index]->setText(base::Format(shown, QStringLiteral("####0.0")));
    parts[1] = base::CInt(shown * 10);
    // The total follows part 1 at once, so both can be written to the roof data without another
    // pass through NormalisedAreas.
    if (index == 0)
        areas_.roofTotal = base::I16(int(sum));
    else
        areas_.wallTotal = base::I16(int(sum));
    return true;
}

// Both limits are allowed values: 1000 and 6000 pass, 999 and 6001 are refused. Only the text is
// tidied here; the height is not stored yet.
bool ForkYGsu::Text2_LostFocus() {
    const double v = base::Val(Text2->text());
    if (v < 1000 || v > 6000) {
        platform::MsgBox(QStringLiteral("基準天井高は1000～6000mmの範囲です。"), platform::MsgButtons::OK,
                         platform::MsgIcon::None, 1, QStringLiteral("基準天井高確認"));
        Text2->setText(base::Format(PickPointList.y[4], QStringLiteral("###0")));
        refocus(Text2);
        return false;
    }
    Text2->setText(base::Format(v, QStringLiteral("###0")));
    return true;
}

// Turns the loss of focus into a check of the box concerned. The event is passed on in each case,
// so the box still ends its own editing state.
bool ForkYGsu::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut && !checking_ && !refused_) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // A box or window coming up is not the user leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The message box and refocus move the focus themselves. The flag keeps those moves
            // from starting a second check while the first is still running.
            checking_ = true;
            if (watched == Text1[0]) Text1_LostFocus(0);
            if (watched == Text1[1]) Text1_LostFocus(1);
            if (watched == Text2) Text2_LostFocus();
            checking_ = false;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void ForkYGsu::Command1_Click() {
    // The boxes as their lost-focus checks leave them (a refused value stops here).
    checking_ = true;
    // The checks run again because the button can be pressed without a focus change, for example
    // by the Enter key. && stops at the first refused value, so at most one message appears and
    // that box gets the focus.
    const bool ok = Text1_LostFocus(0) && Text1_LostFocus(1) && Text2_LostFocus();
    checking_ = false;
    if (!ok) return;
    // The path is asked for anew and an empty one raises an error before anything is stored. The
    // areas are written next, and the choices reach PickPointList only after that.
    const QString path = RoofDataPath();
    if (path.isEmpty()) base::Raise(base::err::BadFileName);
    RoofDataWriteAreaSplit(path, areas_.roofTotal, areas_.wallTotal,
                           {areas_.roof[1], areas_.roof[2], areas_.roof[3], areas_.roof[4]},
                           {areas_.wall[1], areas_.wall[2], areas_.wall[3]});
    // Combo i goes to y[i + 1]: y[1] 犬走り, y[2] 白蟻工事, y[3] 断熱材. Choosing 外壁のみ, for instance, gives
    // y[3] = 1.
    for (int i = 0; i < 3; ++i) PickPointList.y[i + 1] = float(Combo1[i]->currentIndex());
    PickPointList.y[4] = float(base::Val(Text2->text()));
    accept();
}

// The state 0 marks the cancel. ShowForkYGsu relies on it to tell this button from a window closed
// in another way, so it has to be set before the dialog ends.
void ForkYGsu::Command2_Click() {
    StructDrawState = 0;
    PickPointList.y[4] = 0;
    reject();
    ShowStartPanel();
}

// Opened with false because the confirmation is still up behind it; the start panel must not
// return yet.
void ForkYGsu::Command3_Click() { ShowForkHirosu(this, false); }

// True says only that the window was shown, also after a cancel; whether the run goes on has to be
// read from StructDrawState.
bool ShowForkYGsu(QWidget* parent) {
    ForkYGsu d(parent);
    if (d.refused()) return false;
    // Closed otherwise than by its buttons (the Esc key): as "中　　止".
    if (platform::ShowModal(d) != QDialog::Accepted && StructDrawState != 0) d.Command2_Click();
    return true;
}

// ---- the progress window ----------------------------------------------------

namespace {
// A QPointer turns null by itself when the window is deleted, also when its parent deletes it, so
// the functions below never see a dangling pointer.
QPointer<ForkShu> g_progress;
}

ForkShu::ForkShu(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("数量自動集計"));
    shared::MakeFixedToolWindow(this);
    platform::SizeTwips(this, 4800, 2040);
    Label1 = platform::MakeLabel(this, QStringLiteral("集計中"), 0, 240, 4800, 600);
    Label1->setFont(platform::MakeFont(QStringLiteral("ＭＳ ゴシック"), 24));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = platform::MakeLabel(this, QString(), 0, 1020, 4800, 555);
    Label2->setFont(platform::MakeFont(QStringLiteral("ＭＳ ゴシック"), 20.25));
    Label2->setAlignment(Qt::AlignCenter);
    shared::CentreOnScreen(this);
    // The hourglass lasts as long as the object: the destructor restores the pointer however the
    // window goes away.
    platform::SetPointer(platform::Pointer::Hourglass);
}

ForkShu::~ForkShu() { platform::SetPointer(platform::Pointer::Default); }

void ProgressShow(QWidget* parent) {
    // An earlier window has to go first. Deleted after the new one was made, its destructor would
    // take away the new window's hourglass.
    ProgressClose();
    g_progress = new ForkShu(parent);
    g_progress->show();
}

void ProgressText(const QString& text) {
    if (!g_progress) return;
    g_progress->Label2->setText(text);
    // Painted at once, because a run busy counting does not return to the event loop, where an
    // ordinary update would wait.
    g_progress->repaint();
}

// Deleting null does nothing, so a close without an open window is allowed, as ProgressShow needs
// for the first run.
void ProgressClose() { delete g_progress.data(); }

ForkShu* Progress() { return g_progress.data(); }

// ---- the result window ------------------------------------------------------

QByteArray TakeoffCsv(const QByteArray& finalList) {
    base::TextWriter out;
    // The last two headings, 単価 and 金額, get no values from the rows below.
    out.writeLine({QStringLiteral("種"), QStringLiteral("名称・材種"), QStringLiteral("規格・等級"), QStringLiteral("寸法"),
                   QStringLiteral("数量"), QStringLiteral("単位"), QStringLiteral("単価"), QStringLiteral("金額")});
    // Kind and quantity are turned from text into numbers for the CSV; the other four values stay
    // text.
    for (const ListRow& r : ReadListRows(finalList))
        out.writeLine({int(base::CInt(base::Val(r.kind))), r.name, r.spec, r.size, base::Val(r.quantity), r.unit});
    return out.bytes();
}

namespace {

constexpr int ResultColumns = 6;
// In twips, one entry per column of the grid; Form_Load converts them to pixels. This table, the
// alignments and the cells have to keep the same column order.
const int ResultWidth[ResultColumns] = {400, 3000, 1500, 1400, 700, 600};
const Qt::Alignment ResultAlign[ResultColumns] = {
    Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
    Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter};

// Read anew at each use, so the CSV comes from the file and not from the formatted texts in the
// grid.
QByteArray FinalListBytesOnDisk() {
    const QString path = FinalListPath();
    if (path.isEmpty()) return {};
    return base::ReadFileBytes(path);
}

}  // namespace

ForkHirosu::ForkHirosu(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("集計数量"));
    shared::MakeFixedToolWindow(this);
    platform::SizeTwips(this, 7965, 4605);
    MSFlexGrid1 = platform::MakeAt<QTableWidget>(this, 0, 120, 7935, 3855);
    MSFlexGrid1->setColumnCount(ResultColumns);
    shared::SetListGridLook(MSFlexGrid1);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Command1 = platform::MakeButton(this, QStringLiteral("閉じる"), 240, 4080, 1575, 420);
    Command2 = platform::MakeButton(this, QStringLiteral("印　　刷"), 2160, 4080, 1575, 420);
    Command3 = platform::MakeButton(this, QStringLiteral("ﾌﾟﾘﾝﾀ選択"), 4080, 4080, 1575, 420);
    Command4 = platform::MakeButton(this, QStringLiteral("ﾌｧｲﾙ出力"), 6000, 4080, 1575, 420);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    Form_Load();
}

// Rows count from 1 here but from 0 in the table widget, whose heading is no row. A position
// without an item, row 0 included, gives an empty text.
QString ForkHirosu::cell(int row, int column) const {
    const QTableWidgetItem* it = MSFlexGrid1->item(row - 1, column);
    return it ? it->text() : QString();
}

void ForkHirosu::Form_Load() {
    shared::CentreOnScreen(this);
    MSFlexGrid1->setHorizontalHeaderLabels({QStringLiteral("種"), QStringLiteral("名 称・材 種"),
                                            QStringLiteral("規 格・等 級"), QStringLiteral("  寸  法"),
                                            QStringLiteral("数  量"), QStringLiteral("単位")});
    for (int c = 0; c < ResultColumns; ++c) {
        MSFlexGrid1->setColumnWidth(c, platform::Px(ResultWidth[c]));
        MSFlexGrid1->horizontalHeaderItem(c)->setTextAlignment(ResultAlign[c]);
    }
    // A missing or unreadable list shows an empty grid.
    std::vector<ListRow> rows;
    try {
        rows = ReadListRows(FinalListBytesOnDisk());
    } catch (const base::RunError&) {
    }
    MSFlexGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const ListRow& row = rows[r];
        // Only the quantity is reformatted; the print takes its texts from these cells and so
        // shows the same form.
        const QString cells[ResultColumns] = {row.kind, row.name, row.spec, row.size,
                                              QuantityText(base::Val(row.quantity)), row.unit};
        for (int c = 0; c < ResultColumns; ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            it->setTextAlignment(ResultAlign[c]);
            MSFlexGrid1->setItem(r, c, it);
        }
    }
    // Quantities of five digits and long names stay whole.
    shared::WidenColumnsToCells(MSFlexGrid1);
}

void ForkHirosu::Command1_Click() { accept(); }

// Hands PrintRuledList a description of the page: the question to ask, the frame, and one function
// each for the heading and for a row. The row function reads the grid through cell, so its row
// numbers have to start at 1.
void ForkHirosu::Command2_Click() {
    shared::RuledList list;
    list.question = QStringLiteral("集計数量の明細を印刷しますか。");
    list.caption = QStringLiteral("集計数量明細の印刷");
    list.questionIcon = true;
    list.rows = MSFlexGrid1->rowCount();
    list.frameWidth = 47;
    list.columns = {0.0, 2.0, 21.0, 39.0, 43.5, 47.0};
    list.head = [](shared::PrintColumns& out, int page) {
        // The doubled title fills the first two lines.
        out.printDoubled(QStringLiteral("     <<< 集計数量明細 >>>"));
        out.newLine();
        out.print(QStringLiteral("ﾌｧｲﾙ名[") + ProjectCode + QStringLiteral("] "));
        out.printAt(85, shared::PrintDate());
        out.printAt(90, QStringLiteral("Page ") + base::Str(page));
        out.newLine();
        out.newLine();
        out.print(QStringLiteral(" 種   名  称 ・ 材  種"));
        out.printAt(50, QStringLiteral("  規  格 ・ 等  級"));
        out.printAt(75, QStringLiteral("寸   法"));
        out.printAt(90, QStringLiteral(" 数  量    単位"));
        out.newLine();
    };
    list.row = [this](shared::PrintColumns& out, int r) {
        // Only the last character of the kind is printed, which keeps this narrow field one
        // character wide.
        out.print(QStringLiteral("  ") + cell(r, 0).right(1) + QStringLiteral("   ") + cell(r, 1));
        out.printAt(50, cell(r, 2));
        out.printAt(70, cell(r, 3));
        // Set by its end, not its start, so the decimals line up: QuantityText gives 12 three
        // trailing blanks in place of a point and two decimals, and both "12   " and "12.50" end
        // in column 97.
        out.printEndingAt(97, cell(r, 4));
        out.printAt(100, cell(r, 5));
    };
    shared::PrintRuledList(list);
}

void ForkHirosu::Command3_Click() { platform::TextPrinter::Setup(this); }

void ForkHirosu::Command4_Click() {
    const QString folder = DataFolder();
    const auto chosen = platform::SaveFileDialog(this, QStringLiteral("ＣＳＶファイル  (*.csv)"),
                                                 base::JoinPath(folder, ProjectCode + QStringLiteral(".csv")),
                                                 QStringLiteral("ＣＳＶファイル出力"));
    if (!chosen) return;  // cancel: silent
    // Covers reading the list as well as writing the CSV, so a RunError from either ends in the
    // same message.
    try {
        base::WriteFileAtomic(*chosen, TakeoffCsv(FinalListBytesOnDisk()));
    } catch (const base::RunError&) {
        // The old file, if any, stays whole: the file is written whole or not at all.
        platform::MsgBox(QStringLiteral("ファイルに出力できません。\n") + *chosen, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("ＣＳＶファイル出力"));
    }
}

// ShowModal returns only after the window has closed, so the panel cannot appear beneath an open
// result.
void ShowForkHirosu(QWidget* parent, bool lastStep) {
    ForkHirosu d(parent);
    platform::ShowModal(d);
    // However it closed, the run is over: the start panel comes back.
    if (lastStep) ShowStartPanel();
}

// ---- the hooks ----------------------------------------------------------------

void InstallTakeoff() {
    // The entries call MainForm() when they run, not now, so each dialog gets the main window of
    // that moment as its parent.
    StructHooks& h = Hooks();
    h.TakeoffConfirm = [] { return ShowForkYGsu(MainForm()); };
    h.ProgressShow = [] { ProgressShow(MainForm()); };
    h.ProgressText = [](const QString& text) { ProgressText(text); };
    h.ProgressClose = [] { ProgressClose(); };
    h.SiyoSeiri = [] { SiyoSeiri(); };
    h.KozoSyukei = [] { KozoSyukei(); };
    InstallTimberCounts();
    h.YaneSyukei = [] { YaneSyukei(); };
    // The finishes count ends the take-off with the final list.
    if (!h.SonotaSyukei) InstallFinishes();
    // This entry is the end of a run, hence true; the 既存内容 button opens the same window with
    // false.
    h.ShowTakeoffResult = [] { ShowForkHirosu(MainForm(), true); };
}

}  // namespace structure
