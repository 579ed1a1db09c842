/*
 * Builds the dialogs that edit the fixed-record master files. Each constructor creates its
 * controls and calls Form_Load last, which copies the stored data into them. In the two dialogs
 * with numeric boxes, checks on leaving a box move accepted numbers into Value or Members, and
 * Command1_Click saves from there; ForkZaishu saves straight from its boxes. Saving puts the shown
 * fields into the existing records and commits once at the end. ForkZaisen writes no file: it
 * hands its choice to ForkZaiset through SetMaterial.
 */
#include "structure/master_data/master_dialogs.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/controls.h"
#include "platform/ui/focus_validator.h"
#include "platform/ui/key_filter.h"
#include "shared/errdsp.h"
#include "shared/routines.h"
#include "shared/ui/ui_helpers.h"
#include "structure/master_data/master_rules.h"

#include <QtCore/QEvent>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace structure {

namespace m = master;
using shared::PlacedLabel;
using shared::SetBackColor;

namespace {

const QColor FormColor(222, 222, 222);
const QColor WoodFrameColor(206, 255, 206);
const QColor OtherFrameColor(206, 206, 255);
const QColor Yellow(255, 255, 0);  // standard colour 14
const QColor White(255, 255, 255); // standard colour 15

// Commits a master file; a failure goes to ErrDspK, whose retry writes
// again. False when the file was not written.
bool CommitReported(base::RecordFile& file) {
    // An answer of 1 from ErrDspK goes round the loop for another commit of the same pending
    // records; any other answer gives up. Exceptions other than RunError are not caught here.
    for (;;) {
        try {
            file.commit();
            return true;
        } catch (const base::RunError& e) {
            if (shared::ErrDspK(static_cast<int16_t>(e.number())) != 1) return false;
        }
    }
}

// The background of a text box (its base colour).
void SetBoxColor(QLineEdit* b, const QColor& c) {
    // The palette is copied, changed and set again because palette() gives read-only access. Only
    // the Base role changes, so the text keeps its colour.
    QPalette p = b->palette();
    p.setColor(QPalette::Base, c);
    b->setPalette(p);
}

QLineEdit* Box(QWidget* parent, int left, int top, int width, int height, int maxLength) {
    QLineEdit* b = platform::MakeTextBox(parent, left, top, width, height, maxLength);
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

}  // namespace

// ---------------------------------------------------------------- ForkKpit

ForkKpit::ForkKpit(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("基本ピッチ・基礎サイズ設定"));
    shared::MakeFixedToolWindow(this);
    platform::SizeTwips(this, 5715, 3045);
    // The position of a caption is the box index that KpitSlot, KpitInput and KpitText work by.
    // Reordering the captions alone would put a value under the wrong name. The last two, 10 and
    // 11, are weights; the rest are in millimetres.
    static const char* const labels[12] = {
        "１階洋根太ピッチ", "１階和根太ピッチ", "上階洋根太ピッチ", "上階和根太ピッチ", "垂木ピッチ", "化粧垂木ピッチ",
        "基礎ベース高", "基礎ベース幅", "基礎ベース＋間厚", "割　　栗　　厚", "布基礎鉄筋量", "基礎ベース鉄筋量"};
    // Two columns of six boxes, filled downwards: i = 7 gives column 1, row 1, so x = 2940 and y =
    // 510.
    for (int i = 0; i < 12; ++i) {
        const int col = i / 6, row = i % 6;
        const int x = 120 + col * 2820, y = 150 + row * 360;
        Label1[i] = PlacedLabel(this, QString::fromUtf8(labels[i]), x, y, 1620, 300);
        // A weight "99.99" shows whole from its first digit, unscrolled.
        Text1[i] = i >= 10 ? Box(this, x + 1600, y, 630, 300, 5) : Box(this, x + 1640, y, 590, 300, 4);
        PlacedLabel(this, i >= 10 ? QStringLiteral("㎏/㎡") : QStringLiteral("mm"), x + 2230, y, 560, 300);
        platform::KeyFilter* keys = new platform::KeyFilter(Text1[i], [this, i](int k) { return Text1_KeyPress(i, k); });
        (void)keys;
        // The validator is kept in valid_ because Command1_Click has to run it by hand for the box
        // that still has the focus.
        valid_[i] = new platform::FocusValidator(Text1[i], [this, i](const QString&) { return Text1_LostFocus(i); });
    }
    Command1 = platform::MakeButton(this, QStringLiteral("設定登録"), 1200, 2400, 1400, 420);
    Command2 = platform::MakeButton(this, QStringLiteral("中　　止"), 3100, 2400, 1400, 420);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void ForkKpit::Form_Load() {
    shared::CentreOnScreen(this);
    const base::RecordFile file(m::PitchFootingPath());
    // A file without one whole record gives a default record, so the dialog still opens with
    // something to show.
    const m::PitchFootingRecord rec = m::WholeRecords(file) >= 1 ? m::PitchFootingRecord::unpack(file.record(1))
                                                                  : m::PitchFootingRecord{};
    for (int i = 0; i < 12; ++i) {
        // The boxes are not in the order of the record: KpitSlot gives the slot of each box.
        // Command1_Click writes through the same mapping, and the two must stay in step or values
        // would change places on saving.
        Value[i] = m::KpitShownValue(i, rec.slot(m::KpitSlot(i)));
        Text1[i]->setText(m::KpitText(i, Value[i]));
    }
}

// The returned code is the key that goes through to the box, and 0 swallows it. Enter is swallowed
// as well, after moving the focus.
int ForkKpit::Text1_KeyPress(int index, int keyAscii) {
    if (keyAscii == 13) {
        if (index <= 2) Text1[index + 1]->setFocus(Qt::TabFocusReason);
        else Command1->setFocus(Qt::TabFocusReason);
        return 0;
    }
    // Code 8 is backspace. The point is let through in every box and a minus sign in none; whether
    // the whole text makes a valid number is left to KpitInput when the box is left.
    if (keyAscii == 8 || keyAscii == '.' || (keyAscii >= '0' && keyAscii <= '9')) return keyAscii;
    return 0;
}

// Value changes only when KpitInput accepts the text, so it holds the last good number throughout.
bool ForkKpit::Text1_LostFocus(int index) {
    const std::optional<int16_t> v = m::KpitInput(index, Text1[index]->text());
    if (!v) {
        // The validator beeps and puts the focus back.
        platform::MsgBox(m::KpitMessage(index), platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                         QStringLiteral("入力確認"));
        // Value still has the number from before the edit, so the refused text is replaced by it.
        Text1[index]->setText(m::KpitText(index, Value[index]));
        return false;
    }
    Value[index] = *v;
    // Value is a whole number, so a weight with decimals needs KpitText to turn it back into text.
    // A length prints directly, with at least one digit, so 0 shows as "0".
    Text1[index]->setText(index >= 10 ? m::KpitText(index, *v) : base::Format(*v, QStringLiteral("##0")));
    return true;
}

void ForkKpit::Command1_Click() {
    // The box being left is checked first; a refused value keeps the dialog open.
    for (int i = 0; i < 12; ++i)
        if (Text1[i]->hasFocus() && !valid_[i]->validate()) return;
    base::RecordFile file(m::PitchFootingPath());
    // A missing or empty file gets its record 1 (the bytes not shown are 0).
    m::PitchFootingRecord rec = m::PitchFootingRecord::unpack(file.record(1));
    // Only the twelve shown slots are replaced in the record just read; the others go back
    // unchanged.
    for (int i = 0; i < 12; ++i) rec.setSlot(m::KpitSlot(i), Value[i]);
    file.setRecord(1, rec.pack());
    // Without accept() the dialog stays open with its values, so the user can press the button
    // again.
    if (!CommitReported(file)) return;
    accept();
}

// -------------------------------------------------------------- ForkZaishu

ForkZaishu::ForkZaishu(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("材種名登録"));
    shared::MakeFixedToolWindow(this);
    SetBackColor(this, FormColor);
    platform::SizeTwips(this, 8535, 5955);
    Frame1 = platform::MakeAt<QGroupBox>(this, 120, 60, 2040, 4860);
    Frame1->setTitle(QStringLiteral("木材材種"));
    Frame2 = platform::MakeAt<QGroupBox>(this, 2280, 60, 1920, 5160);
    Frame2->setTitle(QStringLiteral("木材等級"));
    Frame3 = platform::MakeAt<QGroupBox>(this, 4320, 60, 4080, 4860);
    Frame3->setTitle(QStringLiteral("その他の材種"));
    SetBackColor(Frame1, WoodFrameColor);
    SetBackColor(Frame2, WoodFrameColor);
    SetBackColor(Frame3, OtherFrameColor);
    // All names share the one array Text1: species at 0 to 9, grades from 10 and other materials
    // from 24. Form_Load and Command1_Click rely on these offsets.
    for (int i = 0; i < 10; ++i) {
        PlacedLabel(Frame1, QString::number(i + 1), 120, 300 + i * 450, 360, 300, Qt::AlignRight | Qt::AlignVCenter);
        Text1[i] = platform::MakeTextBox(Frame1, 540, 300 + i * 450, 1380, 330, 6);
    }
    // The fourteen grades are labelled by letter, from A for g = 0 to N for g = 13.
    for (int g = 0; g < 14; ++g) {
        PlacedLabel(Frame2, QString(QChar(u'A' + g)), 120, 270 + g * 345, 300, 300, Qt::AlignRight | Qt::AlignVCenter);
        Text1[10 + g] = platform::MakeTextBox(Frame2, 480, 270 + g * 345, 1320, 315, 5);
    }
    // Two columns of ten: k = 12 gives column 1, row 2, and its box is Text1[36].
    for (int k = 0; k < 20; ++k) {
        const int col = k / 10, row = k % 10;
        PlacedLabel(Frame3, QString::number(k + 1), 120 + col * 1980, 300 + row * 450, 420, 300,
                    Qt::AlignRight | Qt::AlignVCenter);
        Text1[24 + k] = platform::MakeTextBox(Frame3, 600 + col * 1980, 300 + row * 450, 1380, 330, 6);
    }
    Command1 = platform::MakeButton(this, QStringLiteral("登    録"), 4800, 5100, 1500, 450);
    Command2 = platform::MakeButton(this, QStringLiteral("中　　止"), 6720, 5100, 1500, 450);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void ForkZaishu::Form_Load() {
    shared::CentreOnScreen(this);
    const m::MaterialNameTable t = m::MaterialNameTable::Read();
    // Loaded stays empty too in this case, so every name typed afterwards is checked when
    // registering.
    if (t.recordCount() < 32) return;  // a shorter file leaves the boxes empty
    // Species, grades and other materials are each numbered from 1, which is why the offsets are
    // one less than the first box: grade 1 goes to Text1[10] and other material 1 to Text1[24].
    for (int s = 1; s <= m::SpeciesCount; ++s) Text1[s - 1]->setText(t.species(s));
    for (int g = 1; g <= m::GradeCount; ++g) Text1[9 + g]->setText(t.grade(g));
    // Other materials are read where the file holds them (entries past the end are empty).
    for (int k = 1; k <= m::OtherMaterialCount; ++k) Text1[23 + k]->setText(t.otherMaterial(k));
    // The text is taken back from the boxes, not from the table, so that a box nobody touched
    // compares equal later even if it altered the text it was given.
    for (size_t i = 0; i < Text1.size(); ++i) Loaded[i] = Text1[i]->text();
}

void ForkZaishu::Command1_Click() {
    // A name typed that the take-off lists could not hold is refused before
    // anything is written; its box gets the focus. A name the file already
    // held is kept as it was (the take-off writes it in a form that reads back).
    for (size_t i = 0; i < Text1.size(); ++i) {
        QLineEdit* box = Text1[i];
        // An unchanged name is skipped before the check, so an old name that would now be refused
        // does not block saving the others.
        if (box->text() == Loaded[i] || !m::MaterialNameRefused(box->text())) continue;
        platform::MsgBox(m::MaterialNameMessage(box->text()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("入力確認"));
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return;
    }
    base::RecordFile file(m::MaterialNamePath());
    for (int r = 1; r <= m::MaterialRecords; ++r) {
        // A record beyond the end starts from zeros.
        QByteArray rec = r <= m::WholeRecords(file) ? file.record(r) : QByteArray(m::RecordSize, '\0');
        // A record holds four entries of 64 bytes.
        for (int g = 0; g < 4; ++g) {
            // Entries are numbered from 1 straight through the records: record 36, group 0 gives 4
            // * 35 + 1 = 141, the first of the other materials.
            const int n = 4 * (r - 1) + g + 1;
            m::MaterialEntry e = m::MaterialEntry::unpack(rec.mid(64 * g, 64));
            if (n <= 140) {
                // The first 140 entries are the pairs of 10 species and 14 grades. One box
                // therefore feeds many entries, and a changed species name is written to each
                // entry of that species.
                e.setName(Text1[m::SpeciesOfEntry(n) - 1]->text());
                e.setGrade(Text1[9 + m::GradeOfEntry(n)]->text());
            } else {
                // Entry 141 takes Text1[24]. These materials have no grade box, so their grade is
                // cleared.
                e.setName(Text1[23 + (n - 140)]->text());
                e.setGrade(QString());
            }
            // The packed entry has to be 64 bytes long again, or the entries after it in the
            // record would shift.
            rec.replace(64 * g, 64, e.pack());
        }
        file.setRecord(r, rec);
    }
    if (!CommitReported(file)) return;
    accept();
}

// -------------------------------------------------------------- ForkZaiset

ForkZaiset::ForkZaiset(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("材種・等級・寸法設定"));
    shared::MakeFixedToolWindow(this);
    SetBackColor(this, FormColor);
    platform::SizeTwips(this, 11280, 6960);
    for (int col = 0; col < 2; ++col) {
        const int x = 120 + col * 5580;
        PlacedLabel(this, QStringLiteral("名   称"), x, 60, 1200, 300, Qt::AlignCenter);
        PlacedLabel(this, QStringLiteral("材　　種　・　等　　級"), x + 1260, 60, 2040, 300, Qt::AlignCenter);
        PlacedLabel(this, QStringLiteral("寸　　　法"), x + 3360, 60, 1980, 300, Qt::AlignCenter);
    }
    // The first 18 members fill the left column and the rest the right one: i = 20 gives row 2 of
    // column 1, so x = 5700 and y = 1060.
    for (int i = 0; i < m::MemberCount; ++i) {
        const int col = i < 18 ? 0 : 1, row = i < 18 ? i : i - 18;
        const int x = 120 + col * 5580, y = 420 + row * 320;
        Label1[i] = PlacedLabel(this, m::MemberCaption(i), x, y, 1200, 290);
        // Six characters of species and five of grade, all full-width.
        Label2[i] = platform::MakeAt<platform::ClickLabel>(this, x + 1260, y, 2070, 290);
        SetBackColor(Label2[i], White);
        connect(Label2[i], &platform::ClickLabel::Click, this, [this, i] { Label2_Click(i); });
        // The blanks of the caption lie under the two boxes: a fixed-pitch
        // font gives them the width of the boxes.
        PlacedLabel(this, QStringLiteral("      mm ×      mm"), x + 3360, y, 1980, 290)
            ->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // Four digits (up to 9999 mm) in each box, whole and unscrolled.
        Text1[i] = Box(this, x + 3360, y, 540, 290, 4);
        Text2[i] = Box(this, x + 4470, y, 540, 290, 4);
        // Width and height boxes are set up alike. The flag captured by the validator tells
        // Size_LostFocus which of the member's two sizes to store.
        for (QLineEdit* b : {Text1[i], Text2[i]}) {
            b->setFrame(false);
            SetBoxColor(b, White);
            const bool height = b == Text2[i];
            auto* v = new platform::FocusValidator(b, [this, b, i, height](const QString&) {
                return Size_LostFocus(b, i, height);
            });
            (void)v;
            // The dialog watches its own boxes; eventFilter changes their colour as the focus
            // comes and goes.
            b->installEventFilter(this);
        }
    }
    Command1 = platform::MakeButton(this, QStringLiteral("設定登録"), 3600, 6300, 1500, 450);
    Command2 = platform::MakeButton(this, QStringLiteral("中　　止"), 6000, 6300, 1500, 450);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void ForkZaiset::Form_Load() {
    shared::CentreOnScreen(this);
    const m::MemberMaterialTable t = m::MemberMaterialTable::Read();
    for (int i = 0; i < m::MemberCount; ++i) {
        // The entry number is not loaded and stays 0, which tells Command1_Click to leave the
        // stored one alone until the user picks another.
        Member& mb = Members[i];
        mb.species = t.species(i);
        mb.grade = t.grade(i);
        mb.width = t.section(i).width();
        mb.height = t.section(i).height();
        Label2[i]->setText(m::MaterialText(mb.species, mb.grade));
        Text1[i]->setText(m::SectionText(mb.width));
        Text2[i]->setText(m::SectionText(mb.height));
    }
}

bool ForkZaiset::eventFilter(QObject* watched, QEvent* e) {
    if (auto* b = qobject_cast<QLineEdit*>(watched)) {
        if (e->type() == QEvent::FocusIn) SetBoxColor(b, Yellow);
        else if (e->type() == QEvent::FocusOut) SetBoxColor(b, White);
    }
    // The focus event is only observed. Passing it on lets the box handle it as usual.
    return QDialog::eventFilter(watched, e);
}

bool ForkZaiset::Size_LostFocus(QLineEdit* box, int i, bool height) {
    const std::optional<int16_t> v = m::SectionInput(box->text());
    // A reference to the chosen field lets the rest of the method read the old size and store the
    // new one without asking again which box it is.
    int16_t& stored = height ? Members[i].height : Members[i].width;
    if (!v) {
        platform::MsgBox(QStringLiteral("寸法は 0～9999mm の範囲で入れて下さい。"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("入力確認"));
        // Nothing has been stored yet, so this puts back the last accepted size.
        box->setText(m::SectionText(stored));
        return false;
    }
    stored = *v;
    box->setText(m::SectionText(stored));
    return true;
}

// The label is yellow while the picker is open. ShowModal returns when the picker closes, and by
// then SetMaterial may have replaced the label's text.
void ForkZaiset::Label2_Click(int i) {
    SetBackColor(Label2[i], Yellow);
    ForkZaisen picker(this, i, m::MemberCaption(i), Label2[i]->text());
    platform::ShowModal(picker);
    // The label is the source here whether the picker was confirmed or cancelled; after a cancel
    // the same text is simply split again. The split is by position: characters 0 to 5 are the
    // species and 6 to 10 the grade.
    const QString text = m::MaterialText(Label2[i]->text().left(6), Label2[i]->text().mid(6, 5));
    Members[i].species = text.left(6);
    Members[i].grade = text.mid(6, 5);
    SetBackColor(Label2[i], White);
}

void ForkZaiset::SetMaterial(int i, const QString& text, int entry) {
    // The index comes back from the picker as a number read from text, so it is checked before it
    // is used on the arrays.
    if (i < 0 || i >= m::MemberCount) return;
    Label2[i]->setText(text);
    // Only the label and the entry number are set here. Label2_Click fills in species and grade
    // from the label once the picker has closed.
    Members[i].entry = static_cast<int16_t>(entry);
}

void ForkZaiset::Command1_Click() {
    // A size box being left is checked first.
    for (int i = 0; i < m::MemberCount; ++i)
        for (QLineEdit* b : {Text1[i], Text2[i]})
            if (b->hasFocus() && !Size_LostFocus(b, i, b == Text2[i])) {
                // Size_LostFocus is called directly here, not through the validator, so the beep
                // has to be made by hand.
                platform::Beep();
                return;
            }
    base::RecordFile file(m::MemberMaterialPath());
    // Records 1 to 12 hold the materials, three blocks of 84 bytes each, which is room for 36
    // members: record 5, block 1 is member 3 * 4 + 1 = 13.
    for (int r = 1; r <= 12; ++r) {
        QByteArray rec = file.record(r);
        for (int g = 0; g < 3; ++g) {
            const int i = 3 * (r - 1) + g;
            if (i >= m::MemberCount) break;
            m::MemberBlock b = m::MemberBlock::unpack(rec.mid(84 * g, 84));
            b.setSpecies(Members[i].species);
            b.setGrade(Members[i].grade);
            // An entry of 0 means that nothing was picked for this member, so the number in the
            // file stays.
            if (Members[i].entry > 0) b.setEntry(Members[i].entry);
            rec.replace(84 * g, 84, b.pack());
        }
        file.setRecord(r, rec);
    }
    // The sizes are in a second run of records, fifteen slots of 12 bytes each. Slot 2 of the
    // second of these records belongs to member 15 + 2 = 17.
    for (int r = m::SectionFirstRecord; r <= m::MemberRecords; ++r) {
        QByteArray rec = file.record(r);
        for (int k = 0; k < 15; ++k) {
            const int i = 15 * (r - m::SectionFirstRecord) + k;
            // The last record can have more slots than there are members left; the spare ones are
            // written back as read.
            if (i >= m::MemberCount) break;
            m::SectionSlot s = m::SectionSlot::unpack(rec.mid(12 * k, 12));
            s.setSize(Members[i].width, Members[i].height);
            rec.replace(12 * k, 12, s.pack());
        }
        file.setRecord(r, rec);
    }
    // Both runs of records are set before this single commit, so materials and sizes are saved
    // together.
    if (!CommitReported(file)) return;
    accept();
}

// -------------------------------------------------------------- ForkZaisen

ForkZaisen::ForkZaisen(ForkZaiset* owner, int member, const QString& caption, const QString& current)
    : QDialog(owner), owner_(owner) {
    setWindowTitle(QStringLiteral("材種・等級変更選択"));
    shared::MakeFixedToolWindow(this);
    SetBackColor(this, FormColor);
    platform::SizeTwips(this, 4200, 2520);
    Label1 = PlacedLabel(this, caption, 240, 120, 3720, 330, Qt::AlignCenter);
    Label2 = PlacedLabel(this, QStringLiteral("変更前"), 240, 600, 900, 330);
    Label3 = PlacedLabel(this, current, 1200, 600, 2400, 330);
    SetBackColor(Label3, QColor(255, 255, 255));
    Label4 = PlacedLabel(this, QStringLiteral("変更後"), 240, 1080, 900, 330);
    // The list cannot be typed into, so the current text is one of the loaded entries.
    Combo1 = platform::MakeAt<QComboBox>(this, 1200, 1050, 2400, 360);
    Combo1->setEditable(false);
    // The hidden label carries the member index as text until Command1_Click turns it back into a
    // number for SetMaterial.
    Text1 = new QLabel(QString::number(member), this);
    Text1->setVisible(false);
    Command1 = platform::MakeButton(this, QStringLiteral("変更"), 600, 1740, 1200, 420);
    Command2 = platform::MakeButton(this, QStringLiteral("取消"), 2280, 1740, 1200, 420);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void ForkZaisen::Form_Load() {
    const m::MaterialNameTable t = m::MaterialNameTable::Read();
    // With too few records the list still gets its full number of items, all of them blank.
    const bool full = t.recordCount() >= m::MaterialRecords;
    // Blank entries are added too, because Command1_Click takes the list index plus 1 as the entry
    // number. Leaving one out would shift every entry after it.
    for (int n = 1; n <= m::EntryCount; ++n) {
        QString text;
        if (full) {
            const m::MaterialEntry e = t.entry(n);
            // The name is laid out in 6 characters and the grade in 5, the same positions at which
            // Label2_Click splits the text again.
            text = m::FieldText(e.nameField(), 6) + m::FieldText(e.gradeField(), 5);
        }
        Combo1->addItem(text);
    }
    // The list opens on entry 1 whatever the member has now; the present material is shown beside
    // it in Label3.
    Combo1->setCurrentIndex(0);
}

void ForkZaisen::Command1_Click() {
    // An entry stored before such names were refused is shown as stored but
    // cannot be given to a member.
    if (m::MaterialNameRefused(Combo1->currentText())) {
        // The item's text is laid out to fixed widths, so the blanks around it are trimmed for the
        // message. The picker stays open afterwards for another choice.
        platform::MsgBox(m::MaterialNameMessage(Combo1->currentText().trimmed()) +
                             QStringLiteral("\r\n材種名登録で名前を直して下さい。"),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, QStringLiteral("入力確認"));
        return;
    }
    const int member = Text1->text().toInt();
    // List positions start at 0 and entries at 1. The owner is told before accept(), so its label
    // is already up to date when ShowModal returns in Label2_Click.
    if (owner_) owner_->SetMaterial(member, Combo1->currentText(), Combo1->currentIndex() + 1);
    accept();
}

// ---------------------------------------------------------------- showing

void ShowForkKpit(QWidget* parent) {
    // The dialog lives on the stack and is destroyed when this function returns, so values that
    // were not registered are lost with it.
    ForkKpit d(parent);
    platform::ShowModal(d);
}
void ShowForkZaishu(QWidget* parent) {
    ForkZaishu d(parent);
    platform::ShowModal(d);
}
void ShowForkZaiset(QWidget* parent) {
    ForkZaiset d(parent);
    platform::ShowModal(d);
}

}  // namespace structure
