/*
 * Shows and edits a project's code, folder and basic building data. The constructor builds the
 * controls, Form_Load puts the shared state into them, and the validators are attached last. While
 * the dialog is open, accepted numbers go straight into ModuleSize and ProjectSettings, and the
 * floor list writes ProjectSettings(9) when it loses the focus. Command1_Click checks the code and
 * the folder before it stores them together with the structure and the project's floor count. Both
 * buttons end in closeWindow, which does not take back values the fields have already stored.
 */
#include "design/project_ui/form_kihon.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/project_code.h"
#include "base/run_error.h"
#include "design/project/project_index.h"
#include "design/project_ui/dir_list.h"
#include "design/project_ui/ui_helpers.h"
#include "design/shell/mdihform.h"
#include "design/state.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/code_combo.h"
#include "platform/ui/focus_validator.h"
#include "platform/ui/folder_chooser.h"
#include "platform/ui/key_filter.h"
#include "shared/routines.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace design {

using namespace project_ui;

namespace {

const QColor FormColor(222, 222, 222);
const QColor FrameColor(206, 206, 255);
const QString Caption = QStringLiteral("基本設定");

// True when `code` already names a project in `folder`: the index lists it,
// or one of its files is there.
bool ProjectNamed(const QString& folder, const QString& code) {
    // The index and the files are asked separately because either can know a project the other
    // does not: a listed project may have lost its files, and a file may lie there without an
    // index entry. One match is enough.
    try {
        for (const ProjectIndexEntry& e : ReadProjectIndex(folder).entries)
            if (e.isInUse() && e.codeText() == code) return true;
    } catch (const base::RunError&) {
        // An index that cannot be read: the files still tell.
    }
    for (const QString& ext : ProjectFileExtensions())
        if (QFileInfo::exists(base::JoinPath(folder, code + ext))) return true;
    return false;
}

QLineEdit* Box(QWidget* parent, int left, int top, int width, int maxLength) {
    auto* b = new QLineEdit(parent);
    platform::PlaceTwips(b, left, top, width, 300);
    b->setMaxLength(maxLength);
    return b;
}

// Blank text is refused before Val, which would read it as 0, a value inside the foundation range
// of -5000 to 5000. On refusal out is untouched, so the caller's stored value survives. The limits
// must fit in 16 bits because of CInt; both ends are accepted, so with 50 to 400 the entry 400
// passes and 401 does not.
bool InRange(const QString& text, double lo, double hi, int16_t& out) {
    if (text.trimmed().isEmpty()) return false;
    const double v = base::Val(text);
    if (v < lo || v > hi) return false;
    out = base::CInt(v);
    return true;
}

void Prompt(const QString& text) {
    if (MDIHForm* main = MainForm()) main->SetPrompt(text);
    PromptCache.clear();
}

}  // namespace

FormKihon::FormKihon(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Caption);
    MakeFixedToolWindow(this);
    setWindowFlag(Qt::Tool, true);
    platform::SizeTwips(this, 5400, 5280);
    SetBackColor(this, FormColor);
    setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    // From here to the end of the constructor this local type hides the string Caption, so the
    // window title has to be set above it.
    struct Caption {
        const char* text;
        int left, top, width;
    };
    const Caption captions[] = {{"ﾌｧｲﾙ名", 120, 150, 1080},   {"ﾓｼﾞｭｰﾙ", 120, 540, 1080},
                                {"mm", 2100, 540, 360},       {"建物構造", 120, 930, 1080},
                                {"作成階数", 120, 1320, 1080}, {"階", 2100, 1320, 360},
                                {"壁  厚", 120, 1710, 1080},  {"mm", 2100, 1710, 360},
                                {"基礎の高さ", 120, 2100, 1080}, {"mm", 2100, 2100, 360}};
    for (int i = 0; i < 10; ++i)
        Label1[i] = PlacedLabel(this, QString::fromUtf8(captions[i].text), captions[i].left,
                                captions[i].top, captions[i].width, 300);

    Text1 = Box(this, 1200, 150, 855, 6);
    Text2 = Box(this, 1200, 540, 855, 4);
    Combo2 = new platform::CodeCombo(this);
    platform::PlaceTwips(Combo2, 1200, 930, 1260, 300);
    // The order of the entries is part of the data: the position plus 1 is stored in
    // ProjectSettings(7), so 木造 is 1 and ＲＣ is 4. Inserting an entry in the middle would change
    // the structure of existing projects.
    for (const char* s : {"木造", "２×４", "鉄骨", "ＲＣ", "ＳＲＣ", "組積造"})
        Combo2->addItem(QString::fromUtf8(s));
    Combo1 = new platform::CodeCombo(this);
    platform::PlaceTwips(Combo1, 1200, 1320, 855, 300);
    for (const char* s : {"1", "2", "3", "4", "5"}) Combo1->addItem(QString::fromLatin1(s));
    Text3 = Box(this, 1200, 1710, 855, 3);
    Text4 = Box(this, 1200, 2100, 855, 5);

    Frame1 = new QGroupBox(QStringLiteral("各階の桁高（ｍｍ）"), this);
    platform::PlaceTwips(Frame1, 2640, 60, 2640, 2400);
    SetBackColor(Frame1, FrameColor);
    static const char* const floors[] = {"１階", "２階", "３階", "４階", "５階"};
    // Rows are 390 twips apart, from 360 for the first floor to 1920 for the fifth. Label2 holds
    // the floor name at i and its "mm" at i + 5, a pairing enableFloors relies on.
    for (int i = 0; i < 5; ++i) {
        const int top = 360 + 390 * i;
        Label2[i] = PlacedLabel(Frame1, QString::fromUtf8(floors[i]), 120, top, 600, 300);
        Text5[i] = Box(Frame1, 720, top, 1080, 6);
        Label2[i + 5] = PlacedLabel(Frame1, QStringLiteral("mm"), 1920, top, 480, 300);
    }

    Drive1 = new QPushButton(QStringLiteral("参照..."), this);
    platform::PlaceTwips(Drive1, 120, 2580, 1575, 300);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a field
    // would then press one. The same goes for the two buttons further down.
    Drive1->setAutoDefault(false);
    connect(Drive1, &QPushButton::clicked, this, [this] {
        const QString chosen = platform::ChooseFolder(this, QStringLiteral("図面データ保存場所"),
                                                      Dir1->path());
        if (!chosen.isEmpty()) Drive1_Change(chosen);
    });
    Text6 = new QLineEdit(this);
    platform::PlaceTwips(Text6, 1800, 2580, 3480, 300);
    Dir1 = new DirList(this);
    platform::PlaceTwips(Dir1, 120, 2940, 5160, 1500);
    connect(Dir1, &DirList::mouseReleased, this, [this] { Dir1_MouseUp(); });

    Command1 = new QPushButton(QStringLiteral("決　　　定"), this);
    Command2 = new QPushButton(QStringLiteral("中　　　止"), this);
    platform::PlaceTwips(Command1, 840, 4620, 1695, 495);
    platform::PlaceTwips(Command2, 2880, 4620, 1695, 495);
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Typing filters.
    new platform::KeyFilter(Text1, &FormKihon::CodeKeyAscii);
    for (QLineEdit* b : {Text2, Text3, Text4})
        platform::KeyFilter::AllowOnly(b, QStringLiteral("0123456789"));
    for (QLineEdit* b : Text5) platform::KeyFilter::AllowOnly(b, QStringLiteral("0123456789"));

    // These controls report to eventFilter, which shows their prompts and handles leaving Text1
    // and Combo1. Command1 is among them so that reaching it clears the last field's prompt.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text3, Text4, Combo1, Combo2,
                                                      Command1})
        w->installEventFilter(this);
    for (QLineEdit* b : Text5) b->installEventFilter(this);

    // Needs all the controls above to exist, since it fills them directly.
    Form_Load();

    // Lost-focus checks (after loading, so a refused entry gets the shown value
    // back): an accepted value is stored and shown as stored.
    valid2_ = new platform::FocusValidator(Text2, [this](const QString& t) {
        // InRange writes into the shared value itself through its reference, so acceptance and
        // storing are one step. Showing the stored number again also tidies the entry: "01820"
        // would not fit the four places, but "0105" typed as a height comes back as 105.
        if (!InRange(t, 1800, 2010, ModuleSize)) return false;
        Text2->setText(QString::number(ModuleSize));
        return true;
    });
    valid3_ = new platform::FocusValidator(Text3, [this](const QString& t) {
        if (!InRange(t, 50, 400, ProjectSettings(8))) return false;
        Text3->setText(QString::number(ProjectSettings(8)));
        return true;
    });
    valid4_ = new platform::FocusValidator(Text4, [this](const QString& t) {
        if (!InRange(t, -5000, 5000, ProjectSettings(1))) return false;
        Text4->setText(QString::number(ProjectSettings(1)));
        return true;
    });
    for (int i = 0; i < 5; ++i) {
        // ProjectSettings(2) to (6) hold the eaves heights of floors 1 to 5, so row i is stored at
        // i + 2 and compared with i + 1, the floor below. For the first floor that neighbour is
        // ProjectSettings(1), the foundation height. A height equal to the one below is accepted.
        valid5_[i] = new platform::FocusValidator(Text5[i], [this, i](const QString& t) {
            // An empty field counts as 0; an entry beyond 16 bits is refused.
            const double v = base::Val(t);
            if (v < ProjectSettings(i + 1) || v > 32767) return false;
            ProjectSettings(i + 2) = base::CInt(v);
            // Raises the floors above so that the heights never fall going up. With 3000, 6000,
            // 9000, 12000, 15000 and 10000 entered for the second floor, the third becomes 10000
            // and the upper two stay. For the fifth floor the loop does not run.
            for (int k = i + 3; k <= 6; ++k)
                if (ProjectSettings(k) < ProjectSettings(k - 1)) ProjectSettings(k) = ProjectSettings(k - 1);
            showEaves();
            return true;
        });
    }
}

// Values outside their range are replaced in the shared state itself, not just in the field, so
// the validators and Command1_Click start from valid numbers. The values are loaded in separate
// trap steps.
void FormKihon::Form_Load() {
    CentreOnScreen(this);
    base::Trap trap;
    trap.step([&] {
        const QString folder = FolderList(1);
        if (!folder.isEmpty()) {
            // The folder list takes the data folder without its final separator.
            const bool separator = folder.endsWith(u'/') || folder.endsWith(u'\\');
            Dir1->setPath(separator ? folder.left(folder.size() - 1) : folder);
            Text6->setText(Dir1->path());
        }
    });
    trap.step([&] { Text1->setText(ProjectCode); });
    trap.step([&] {
        if (ModuleSize < 1800 || ModuleSize > 2010) ModuleSize = 1820;
        Text2->setText(QString::number(ModuleSize));
    });
    trap.step([&] {
        if (ProjectSettings(8) < 50 || ProjectSettings(8) > 400) ProjectSettings(8) = 105;
        Text3->setText(QString::number(ProjectSettings(8)));
    });
    trap.step([&] {
        // The count must be put in range before it is used as a list position, which is the count
        // minus 1. shownFloors_ remembers what was shown, so that Command1_Click can tell a
        // changed choice from an untouched one.
        if (ProjectSettings(9) < 1 || ProjectSettings(9) > 5) ProjectSettings(9) = 3;
        Combo1->setCurrentIndex(ProjectSettings(9) - 1);
        shownFloors_ = ProjectSettings(9);
    });
    trap.step([&] {
        if (ProjectSettings(1) < -5000 || ProjectSettings(1) > 5000) ProjectSettings(1) = 500;
        Text4->setText(QString::number(ProjectSettings(1)));
    });
    trap.step([&] {
        if (ProjectSettings(7) < 1 || ProjectSettings(7) > 6) ProjectSettings(7) = 1;
        Combo2->setCurrentIndex(ProjectSettings(7) - 1);
    });
    trap.step([&] {
        // Five zeros mean no heights have been set yet, and they become 3000, 6000, 9000, 12000
        // and 15000.
        bool allZero = true;
        for (int k = 2; k <= 6; ++k) allZero = allZero && ProjectSettings(k) == 0;
        if (allZero)
            for (int k = 2; k <= 6; ++k) ProjectSettings(k) = static_cast<int16_t>((k - 1) * 3000);
        // The first floor is settled before the loop, because each later floor is compared with
        // the one below it. For example 0, 2500, 6000 becomes 3000, 3000, 6000.
        if (ProjectSettings(2) == 0) ProjectSettings(2) = 3000;
        for (int k = 3; k <= 6; ++k)
            if (ProjectSettings(k) < ProjectSettings(k - 1)) ProjectSettings(k) = ProjectSettings(k - 1);
        showEaves();
    });
    // Comes after the step that puts the floor count in range, as it reads that count.
    trap.step([&] { enableFloors(ProjectSettings(9)); });
}

void FormKihon::showEaves() {
    for (int i = 0; i < 5; ++i) Text5[i]->setText(QString::number(ProjectSettings(i + 2)));
}

// Greys the rows above the floor count. With 3 floors, rows 0 to 2 stay open and 3 and 4 are
// disabled; their heights are kept and still take part in the raising of upper floors.
void FormKihon::enableFloors(int floors) {
    for (int i = 0; i < 5; ++i) {
        const bool on = i < floors;
        Label2[i]->setEnabled(on);
        Label2[i + 5]->setEnabled(on);
        Text5[i]->setEnabled(on);
    }
}

// Small letters are turned into capitals by their distance from 'a': 'c' is 99 and gives 67, 'C'.
// Code 8 is backspace and must pass, or typing errors could not be erased.
int FormKihon::CodeKeyAscii(int k) {
    if (k == '\\' || k == '.') return 0;
    if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
    if (k == 8 || (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')) return k;
    if (k >= 0xFF61 && k <= 0xFF9F) return k;  // half-width katakana
    return 0;
}

// Looser than the typing filter: it keeps everything from '.' up to U+FF9F, and the final decision
// is left to IsValidProjectCode in Command1_Click. The cut to six comes before the dropping, so
// "ab-cdef" is first "ab-cde" and then "ABCDE".
QString FormKihon::RebuildCode(const QString& text) {
    QString out;
    for (QChar c : text.left(6)) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z') out += QChar(char16_t(u - 'a' + 'A'));
        else if (u >= u'.' && u <= 0xFF9F) out += c;
    }
    return out;
}

void FormKihon::Text1_LostFocus() {
    QString t = Text1->text().left(6);
    // The open project's own code is left as it is, without rebuilding, so merely passing through
    // the field cannot rename the project. ProjectCode itself is not written until 決定.
    if (t == ProjectCode || t.isEmpty()) {
        if (t != Text1->text()) Text1->setText(t);
        return;
    }
    Text1->setText(RebuildCode(t));
}

// The field is set from the stored value whatever the result, so after a refusal it shows the last
// accepted number. The other numeric checks below work the same way.
bool FormKihon::Text2_LostFocus() {
    const bool ok = valid2_->validate();
    Text2->setText(QString::number(ModuleSize));
    return ok;
}

bool FormKihon::Text3_LostFocus() {
    const bool ok = valid3_->validate();
    Text3->setText(QString::number(ProjectSettings(8)));
    return ok;
}

bool FormKihon::Text4_LostFocus() {
    const bool ok = valid4_->validate();
    Text4->setText(QString::number(ProjectSettings(1)));
    return ok;
}

bool FormKihon::Text5_LostFocus(int index) {
    const bool ok = valid5_[index]->validate();
    showEaves();
    return ok;
}

void FormKihon::Combo1_LostFocus() {
    // Stores the count shown in this dialog. ProjectFloorCount, the project's own count, is left
    // for Command1_Click to decide.
    ProjectSettings(9) = static_cast<int16_t>(Combo1->currentIndex() + 1);
    enableFloors(ProjectSettings(9));
}

// All checks come before the first assignment, so a refused code or folder leaves the project's
// code, folder and floor count as they were and the dialog open.
void FormKihon::Command1_Click() {
    const QString typed = Text1->text();
    if (typed.isEmpty() || typed == QStringLiteral("      ")) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("ファイル名を6文字以内で入れて下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
        return;
    }
    // The code is capitalised again here, so the result does not depend on Text1 having lost the
    // focus first.
    const QString code = shared::NulTrim(base::UpperProjectCode(typed));
    if (!base::IsValidProjectCode(code)) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("※ファイル名は半角の英字・数字・ｶﾀｶﾅで6文字以内で入れて下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
        Text1->setFocus();
        return;
    }
    // This folder and the current one further down go through the same normalising, so a missing
    // last separator alone does not count as a new place.
    const QString folder = WithSeparator(base::NormalizeSeparators(Text6->text().trimmed()));
    if (!base::IsAbsolutePath(folder)) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("※保存場所のフォルダを指定して下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
        Text6->setFocus();
        return;
    }
    // A new project, or a new name for the open one, never takes over a
    // project that is already there (its plan would be opened and then
    // overwritten by the next save).
    const QString current = WithSeparator(base::NormalizeSeparators(FolderList(1).trimmed()));
    // An open project that keeps its code and folder skips the name check, as it would otherwise
    // find itself in the index and be refused.
    const bool renamed = ProjectCode.isEmpty() || code != ProjectCode || folder != current;
    if (renamed && ProjectNamed(folder, code)) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("※ファイル名「") + code +
                             QStringLiteral("」は、この保存場所で既に使われています。\n"
                                            "別のファイル名を入れて下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, Caption);
        Text1->setFocus();
        return;
    }
    // The project's own floor count: the one chosen here for a new project
    // or when changed; an open project shown with the count its plan keeps
    // (raised to 3 by its saves) keeps the count it has.
    const int floors = Combo1->currentIndex() + 1;
    // For example, a project with a floor count of 2 shown as 3 keeps 2 if the list is left at 3,
    // and gets 4 if 4 is chosen. A count outside 1 to 5 is replaced in any case.
    if (ProjectCode.isEmpty() || floors != shownFloors_ || ProjectFloorCount < 1 || ProjectFloorCount > 5)
        ProjectFloorCount = static_cast<int16_t>(floors);
    FolderList(1) = folder;
    ProjectCode = code;
    MDIHForm* main = MainForm();
    if (main) main->RefreshProjectReadouts();
    ProjectSettings(7) = static_cast<int16_t>(Combo2->currentIndex() + 1);
    CurrentFloor = 1;
    // The code must be stored before this call, because Form_Unload reads it to decide whether the
    // project entries of the main window are enabled.
    closeWindow(QDialog::Accepted);
    if (main) main->RefreshProjectLabel();
}

void FormKihon::Command2_Click() { closeWindow(QDialog::Rejected); }

// QDialog turns both Escape and the window's close box into reject(), so these ways out also reach
// closeWindow and Form_Unload.
void FormKihon::reject() { Command2_Click(); }

void FormKihon::closeWindow(int result) {
    QDialog::done(result);
    // The prompts were the fields'; none of them is left to answer.
    Prompt(QString());
    Form_Unload();
}

void FormKihon::Form_Unload() {
    // The start panel and the project entries are touched in edit mode 99 alone. With no project
    // code, as after 中止 without an open project, the entries are disabled.
    if (EditMode != 99) return;
    if (MDIHForm* main = MainForm()) {
        main->SetProjectEntriesEnabled(!ProjectCode.isEmpty());
        main->ShowStartPanel(true);
    }
}

void FormKihon::Drive1_Change(const QString& folder) {
    base::Trap trap;
    // The folder text follows only when the list has taken the folder; if that step fails, the old
    // text stays.
    if (trap.step([&] { Dir1->setPath(folder); })) Text6->setText(WithSeparator(Dir1->path()));
}

void FormKihon::Dir1_MouseUp() { Text6->setText(WithSeparator(Dir1->path())); }

bool FormKihon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == Text1) Prompt(QStringLiteral("ﾌｧｲﾙ名を半角で６文字以内で入れて下さい。"));
        else if (watched == Text2) Prompt(QStringLiteral("モジュール(1800～2010mm)を入れて下さい。"));
        else if (watched == Text3) Prompt(QStringLiteral("壁厚(50～400mm)を入れて下さい。"));
        else if (watched == Text4) Prompt(QStringLiteral("基礎の高さ(0～5000mm)を入れて下さい。"));
        else if (watched == Combo1) Prompt(QStringLiteral("作成する階数を選択して下さい。"));
        else if (watched == Combo2) Prompt(QStringLiteral("建物の構造を選択して下さい。"));
        else if (watched == Command1) Prompt(QString());
        else
            for (int i = 0; i < 5; ++i)
                if (watched == Text5[i])
                    Prompt(u' ' + QString::number(i + 1) +
                           QStringLiteral("階の桁高（基礎上端から）を入れて下さい。"));
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a drop-down list or switching to another window also takes the focus away, but
        // the user has not finished with the field then, so the entry is not processed yet. The
        // numeric fields are left to their validators.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == Text1) Text1_LostFocus();
            else if (watched == Combo1) Combo1_LostFocus();
        }
    }
    // The filter only watches; the event goes on to the control, which needs it for its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

}  // namespace design
