/*
 * Lets the user edit the stored environment settings, then writes them and starts the design
 * program. FormPRW builds its controls, fills them line by line from the repaired settings, and on
 * 設定 gathers them again under the same line numbers. DirListBox shows one folder with its parents
 * and subfolders; releasing the mouse over it copies its folder into whichever of the three folder
 * boxes the option buttons select. Work that may raise an error runs mostly as steps of a trap
 * that reports through ErrDspU.
 */
#include "launcher/form_prw.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "launcher/errdspu.h"
#include "launcher/launch_start.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "shared/env_settings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QFocusEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace launcher {

namespace {

const QColor FormBack(222, 222, 222);
const QColor FrameBack(206, 206, 255);
const QColor ComFrameBack(206, 255, 206);

// Sets the Button role as well as Window, and turns on background filling, without which a child
// widget would let its parent's colour show through.
void SetBack(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QGroupBox* MakeFrame(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* frame = platform::MakeAt<QGroupBox>(parent, left, top, width, height);
    frame->setTitle(caption);
    return frame;
}

// The drive a folder lies on (the longest root that begins it).
QString DriveOf(const QString& folder) {
    QString best;
    for (const QFileInfo& d : QDir::drives()) {
        // The slash stops a root from matching half a name: with roots "/" and "/mnt/a/", the
        // folder "/mnt/ab/" gives "/" and "/mnt/a/x/" gives "/mnt/a/". Callers therefore pass the
        // folder with its slash too; no match gives an empty text.
        const QString root = base::WithTrailingSlash(d.absoluteFilePath());
        if (folder.startsWith(root) && root.size() > best.size()) best = root;
    }
    return best;
}

// Counts the named parts of a path: "/" is 0, "/home/a" is 2. Cleaning first keeps doubled slashes
// and ".." from counting.
int Depth(const QString& path) { return int(QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts).size()); }

}  // namespace

// ---------------------------------------------------------------- DirListBox

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The error is caught here because an exception must not leave a slot and pass through Qt's
    // event handling. setPath raises before it changes anything, so the rows remain valid.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        try {
            setPath(item->data(Qt::UserRole).toString());
        } catch (const base::RunError&) {
            // A folder that went away in the meantime: the list stays where it was.
        }
    });
}

// Checks first and changes afterwards: an empty, missing or non-folder path raises PathNotFound
// with path_ and the rows untouched. path_ is kept absolute and cleaned, which fill needs to
// recognise it among the parents.
void DirListBox::setPath(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) base::Raise(base::err::PathNotFound, folder);
    path_ = QDir::cleanPath(info.absoluteFilePath());
    fill();
}

void DirListBox::fill() {
    clear();
    // Climbs from path_ until cdUp fails at the root, prepending each folder, so that "/home/a"
    // gives "/", "/home", "/home/a" from top to bottom.
    QStringList chain;
    QDir dir(path_);
    chain.prepend(dir.absolutePath());
    while (dir.cdUp()) chain.prepend(dir.absolutePath());
    int row = 0;
    for (const QString& p : chain) {
        // The root has no file name and would otherwise be a blank row.
        const QString name = p == QStringLiteral("/") ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(QString(Depth(p) * 2, u' ') + name, this);
        // The row's text is only an indented name, so the full path is kept as data for the double
        // click. The list owns the item, having been given as its parent.
        item->setData(Qt::UserRole, p);
        if (p == path_) setCurrentRow(row);
        ++row;
    }
    const QStringList subs = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // One level deeper than the open folder: for "/home/a" its own row is indented by 4 spaces and
    // its subfolders by 6.
    const int indent = (Depth(path_) + 1) * 2;
    for (const QString& s : subs) {
        auto* item = new QListWidgetItem(QString(indent, u' ') + s, this);
        item->setData(Qt::UserRole, QDir(path_).filePath(s));
    }
}

// The signal follows the base class's handling, so listeners see the finished selection. A single
// click only selects a row and leaves path_ alone; a double click has already called setPath when
// its second release arrives here.
void DirListBox::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    emit MouseUp();
}

// ---------------------------------------------------------------- FormPRW

FormPRW::FormPRW(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("環境設定"));
    // The controls must exist before Form_Load, which writes the stored values straight into them.
    buildControls();
    Form_Load();
}

void FormPRW::buildControls() {
    platform::SizeTwips(this, WidthTwips - 90, HeightTwips - 345);
    setFixedSize(size());
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    const QFont plain = platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);

    // Data folders and the module of new projects.
    Frame2 = MakeFrame(this, QStringLiteral("データ設定"), 60, 60, 5370, 2520);
    Option1 = platform::MakeAt<QRadioButton>(Frame2, 120, 240, 2860, 255);
    Option1->setText(QStringLiteral("作図データ保存場所"));
    Text1 = platform::MakeTextBox(Frame2, 120, 500, 2760, 285);
    Option2 = platform::MakeAt<QRadioButton>(Frame2, 120, 840, 2860, 255);
    Option2->setText(QStringLiteral("DXF･SXFファイル保存場所"));
    Text2 = platform::MakeTextBox(Frame2, 120, 1100, 2760, 285);
    Option3 = platform::MakeAt<QRadioButton>(Frame2, 120, 1440, 2860, 255);
    Option3->setText(QStringLiteral("ＢＭＰファィル保存場所"));
    Text3 = platform::MakeTextBox(Frame2, 120, 1700, 2760, 285);
    // The folder boxes change only through the folder list.
    for (QLineEdit* t : {Text1, Text2, Text3}) t->setReadOnly(true);
    Drive1 = platform::MakeAt<QComboBox>(Frame2, 3000, 240, 2250, 300);
    for (const QFileInfo& d : QDir::drives()) Drive1->addItem(d.absoluteFilePath());
    Dir1 = platform::MakeAt<DirListBox>(Frame2, 3000, 600, 2250, 1385);
    Label1 = platform::MakeLabel(Frame2, QStringLiteral("モジュール初期値"), 120, 2130, 1500, 255);
    Text4 = platform::MakeTextBox(Frame2, 1680, 2085, 720, 300, 4);
    Text4->setAlignment(Qt::AlignRight);
    Text4->setText(QStringLiteral("1820"));
    // Only the digits and the key that deletes backwards are taken.
    Text4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Text4));
    // The validator keeps out other characters but not a number outside the range, nor an empty
    // field. Those are checked when the focus leaves, which the filter watches for.
    Text4->installEventFilter(this);
    Label3 = platform::MakeLabel(Frame2, QStringLiteral("mm (1800～2010mm)"), 2460, 2130, 2200, 255);

    // Plotter settings with the serial line inside.
    Frame1 = MakeFrame(this, QStringLiteral("プロッタ設定"), 60, 2640, 5370, 2040);
    const QStringList plotterLabels = {QStringLiteral("出力ポート"), QStringLiteral("コマンド種類"),
                                       QStringLiteral("原点位置"), QStringLiteral("ステップサイズ"),
                                       QStringLiteral("用紙サイズ")};
    // The position in the list is also the offset from env::Port, so labels, combos and settings
    // lines must keep one order: 0 port, 1 command kind, 2 origin, 3 step size, 4 paper.
    for (int i = 0; i < 5; ++i) {
        Label2[size_t(i)] = platform::MakeLabel(Frame1, plotterLabels[i], 120, 300 + i * 345, 1300, 255);
        QComboBox* c = platform::MakeAt<QComboBox>(Frame1, 1440, 260 + i * 345, 1140, 300);
        c->addItems(shared::EnvChoices(shared::env::Port + i));
        // activated is emitted for a user's choice only, not for setCurrentIndex; SetCombo1
        // therefore calls Combo1_Click itself.
        connect(c, &QComboBox::activated, this, [this, i](int) { Combo1_Click(i); });
        Combo1[size_t(i)] = c;
    }
    Frame3 = MakeFrame(Frame1, QStringLiteral("ＣＯＭポート設定"), 2640, 180, 2640, 1800);
    const QStringList comLabels = {QStringLiteral("転送速度"), QStringLiteral("データ長"),
                                   QStringLiteral("パリティ"), QStringLiteral("ｽﾄｯﾌﾟﾋﾞｯﾄ"),
                                   QStringLiteral("ﾌﾛｰ制御")};
    // The same pairing, counted from env::BaudRate. Nothing else depends on these choices, so no
    // signal is connected.
    for (int i = 0; i < 5; ++i) {
        Label7[size_t(i)] = platform::MakeLabel(Frame3, comLabels[i], 100, 270 + i * 300, 1000, 240);
        QComboBox* c = platform::MakeAt<QComboBox>(Frame3, 1120, 240 + i * 300, 1420, 290);
        c->addItems(shared::EnvChoices(shared::env::BaudRate + i));
        Combo2[size_t(i)] = c;
    }

    // The check box stands below the frame's top line, so that the whole
    // border shows.
    Frame4 = MakeFrame(this, QStringLiteral("画面表示設定"), 60, 4710, 5370, 600);
    Check1[1] = platform::MakeAt<QCheckBox>(Frame4, 120, 300, 5000, 255);
    Check1[1]->setText(QStringLiteral("最後の画面位置とサイズを保存する。"));

    Command1 = platform::MakeButton(this, QStringLiteral("設　　　定"), 240, 5340, 1560, 360);
    Command2 = platform::MakeButton(this, QStringLiteral("取　　　消"), 1980, 5340, 1560, 360);
    Command3 = platform::MakeButton(this, QStringLiteral("関連付け"), 3720, 5340, 1560, 360);

    // Fonts: bold captions of the two upper frames, a bold 設定 button.
    for (QGroupBox* f : {Frame1, Frame2}) {
        // A frame's font passes down to its children, so they are set back to the plain one. The
        // search is recursive: through Frame1 it also reaches the controls inside Frame3, while
        // Frame3 itself is left out to keep a bold caption.
        f->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
        for (QWidget* child : f->findChildren<QWidget*>())
            if (child != Frame3) child->setFont(plain);
    }
    Command1->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));

    // clicked is not emitted by setChecked, so checking Option1 at the end of this method does not
    // move the folder list.
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this](int) { Drive1_Change(); });
    connect(Dir1, &DirListBox::MouseUp, this, [this] { Dir1_MouseUp(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // The lists open on the current folder of the process.
    const QString here = QDir::currentPath();
    const int drive = Drive1->findText(DriveOf(base::WithTrailingSlash(here)));
    // currentIndexChanged also fires for changes made in code. Unblocked, this would run
    // Drive1_Change, which reports errors in a box; the list is set below without one.
    Drive1->blockSignals(true);
    if (drive >= 0) Drive1->setCurrentIndex(drive);
    Drive1->blockSignals(false);
    try {
        Dir1->setPath(here);
    } catch (const base::RunError&) {
    }
    Option1->setChecked(true);
}

// Selects a stored or required value and applies what follows from it, as if the user had chosen
// it. The text must match a choice exactly, including case; otherwise Subscript is raised and the
// selection stays.
void FormPRW::SetCombo1(int index, const QString& value) {
    QComboBox* c = Combo1.at(size_t(index));
    const int item = c->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item < 0) base::Raise(base::err::Subscript);
    c->setCurrentIndex(item);
    Combo1_Click(index);
}

void FormPRW::Form_Load() {
    base::Trap trap(ErrDspUReporter());
    // 1. Centre the window and set its colours.
    trap.step([&] {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            const int left = (platform::Tw(area.width()) - WidthTwips) / 2;
            const int top = (platform::Tw(area.height()) - HeightTwips) / 2;
            move(area.left() + platform::Px(left), area.top() + platform::Px(top));
        }
        SetBack(this, FormBack);
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame4, Option1, Option2, Option3, Check1[1]})
            SetBack(w, FrameBack);
        SetBack(Frame3, ComFrameBack);
    });
    // 2. A settings file that is still empty (or was missing) hides 取消.
    trap.step([&] {
        if (shared::TouchEnvSettings() == 0) Command2->hide();
    });
    // 3. The stored values; those the file lacks are empty.
    shared::EnvSettings stored;
    trap.step([&] { stored = shared::ReadEnvSettings(); });
    // 4. Each value, repaired where it must be, into its control, in line order.
    using namespace shared::env;
    QLineEdit* folderBoxes[] = {Text1, Text2, Text3};
    for (int line = 1; line <= LineCount; ++line) {
        trap.step([&] {
            const QString v = shared::RepairEnvValue(line, stored[line]);
            if (line <= BmpFolder) {
                folderBoxes[line - 1]->setText(v);
            } else if (line <= Paper) {
                // The port's line comes before the command kind's, so Frame3 first follows the
                // port and is then hidden if the kind is プリンタ.
                SetCombo1(line - Port, v);
            } else if (line <= FlowControl) {
                QComboBox* c = Combo2[size_t(line - BaudRate)];
                // An unknown value gives -1 and leaves the box without a selection, where
                // SetCombo1 would raise an error.
                c->setCurrentIndex(c->findText(v, Qt::MatchExactly | Qt::MatchCaseSensitive));
            } else if (line == Module) {
                Text4->setText(v);
            } else if (line == WindowPlace) {
                // The stored sense is inverted: 0 means checked. Command1_Click writes it the same
                // way.
                Check1[1]->setChecked(base::Val(v) == 0.0);
            }
        });
    }
}

// Keeps the dependent controls in line with the port (index 0) and the command kind (index 1);
// other indexes change nothing. For プリンタ, the port, origin and step size are disabled, while the
// paper size and the kind itself remain usable.
void FormPRW::Combo1_Click(int index) {
    const auto setPlotterLists = [&](bool on) {
        for (int i : {0, 2, 3}) {
            Combo1[size_t(i)]->setEnabled(on);
            Label2[size_t(i)]->setEnabled(on);
        }
    };
    const auto frameRule = [&] {
        Frame3->setVisible(Combo1[0]->currentText().startsWith(QLatin1String("COM")));
    };
    if (index == 1) {
        if (Combo1[1]->currentText() == QStringLiteral("プリンタ")) {
            setPlotterLists(false);
            // This calls back into Combo1_Click with index 2, which does nothing, so the recursion
            // ends there.
            SetCombo1(2, QStringLiteral("中央"));
            Frame3->hide();
        } else {
            setPlotterLists(true);
            // Switching back from プリンタ must judge the port again, because Frame3 was hidden
            // whatever the port was.
            frameRule();
        }
    } else if (index == 0) {
        frameRule();
    }
}

// Brings the drive and folder lists to the folder in the given box. An empty box leaves both where
// they are.
void FormPRW::optionClick(QLineEdit* box) {
    const QString folder = box->text();
    if (folder.isEmpty()) return;
    base::Trap trap([](int number) {
        // A folder that does not exist is passed over without a message.
        if (number == base::err::PathNotFound) return base::TrapAnswer::Ignore;
        return ErrDspUReporter()(number);
    });
    trap.step([&] {
        const int drive = Drive1->findText(DriveOf(base::WithTrailingSlash(folder)));
        // Changing the index runs Drive1_Change at once, which puts the list on another folder;
        // setPath must therefore come after it. The test for -1 keeps an unmatched drive from
        // clearing the selection.
        if (drive >= 0 && drive != Drive1->currentIndex()) Drive1->setCurrentIndex(drive);
    });
    trap.step([&] { Dir1->setPath(folder); });
}

void FormPRW::Option1_Click() { optionClick(Text1); }
void FormPRW::Option2_Click() { optionClick(Text2); }
void FormPRW::Option3_Click() { optionClick(Text3); }

void FormPRW::Drive1_Change() {
    // The list moves to the current folder on the chosen drive.
    const QString drive = Drive1->currentText();
    const QString here = base::WithTrailingSlash(QDir::currentPath());
    // With the process in "C:/x/", choosing "C:/" opens "C:/x/" and choosing "D:/" opens "D:/".
    const QString target = here.startsWith(drive) ? here : drive;
    base::Trap trap(ErrDspUReporter());
    trap.step([&] { Dir1->setPath(target); });
}

void FormPRW::Dir1_MouseUp() {
    // The option buttons share one parent and so exclude each other, and Option1 is checked from
    // the start; Text3 is thus chosen only when Option3 is checked.
    QLineEdit* box = Option1->isChecked() ? Text1 : Option2->isChecked() ? Text2 : Text3;
    base::Trap trap(ErrDspUReporter());
    trap.step([&] {
        // A folder the settings file cannot hold is refused; the box keeps its value.
        const QString folder = base::WithTrailingSlash(Dir1->path());
        if (shared::AcceptEnvFolder(folder)) box->setText(folder);
    });
}

bool FormPRW::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text4 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or a pop-up is no leaving of the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Text4_LostFocus();
    }
    // The event is passed on even after the check, so Text4 still does its own work on losing the
    // focus.
    return QDialog::eventFilter(watched, event);
}

void FormPRW::Text4_LostFocus() {
    const QString text = Text4->text();
    const double v = base::Val(text);
    // Both limits are allowed: 1800 and 2010 pass, 1799 and 2011 beep and take the focus back. The
    // text itself is left as typed.
    if (text.isEmpty() || v < 1800 || v > 2010) {
        platform::Beep();
        Text4->setFocus();
    }
}

void FormPRW::Command1_Click() {
    // Only folders the file can hold are stored; the dialog stays open.
    for (QLineEdit* box : {Text1, Text2, Text3})
        if (!shared::AcceptEnvFolder(box->text())) return;
    base::Trap trap(ErrDspUReporter());
    // 1. The 16 values as the controls hold them.
    shared::EnvSettings values;
    trap.step([&] {
        using namespace shared::env;
        values[DataFolder] = Text1->text();
        values[DxfFolder] = Text2->text();
        values[BmpFolder] = Text3->text();
        // The same offsets as in buildControls and Form_Load; changing one of the three alone
        // would store values under the wrong lines.
        for (int i = 0; i < 5; ++i) values[Port + i] = Combo1[size_t(i)]->currentText();
        for (int i = 0; i < 5; ++i) values[BaudRate + i] = Combo2[size_t(i)]->currentText();
        values[Module] = Text4->text();
        // No control shows this line, so it gets a fixed value.
        values[Reserved] = QStringLiteral("1");
        values[WindowPlace] = Check1[1]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    });
    // 2. The file anew; a leave keeps the dialog open with the values shown.
    if (!trap.step([&] { shared::WriteEnvSettings(values); })) return;
    // 3. Unload the dialog (the launcher ends with it).
    trap.step([&] {
        hide();
        done(QDialog::Accepted);
    });
    // 4. The design program.
    trap.step([&] {
        // A plain false is turned into an error, so that the trap reports the failed start to the
        // user, the dialog being hidden by now.
        if (!StartDesignProgram()) base::Raise(base::err::FileNotFound, QStringLiteral("TlvWinSX.EXE"));
    });
}

void FormPRW::Command2_Click() {
    // A settings file that is still empty goes away again: the next start
    // opens this dialog once more.
    try {
        // TouchEnvSettings answers 0 for an empty file; one with content is kept.
        if (shared::TouchEnvSettings() == 0) QFile::remove(shared::EnvSettingsPath());
    } catch (const base::RunError&) {
        // Nothing is written here, so there is nothing to report.
    }
    hide();
    done(QDialog::Rejected);
}

void FormPRW::Command3_Click() {
    // The outside drawing converter, when it is installed; a failure is passed over.
    QString converter = base::JoinPath(base::ProgramFolder(), QStringLiteral("Jwconv.EXE"));
    // The exact name in the program folder is tried first and must be an executable file;
    // otherwise SuiteProgram is asked, and an empty answer starts nothing.
    const QFileInfo exact(converter);
    if (!exact.isFile() || !exact.isExecutable()) converter = platform::SuiteProgram(QStringLiteral("Jwconv.EXE"));
    if (!converter.isEmpty()) platform::StartProgram(converter);
}

}  // namespace launcher
