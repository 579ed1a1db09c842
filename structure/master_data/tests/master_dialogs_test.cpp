// The master-data dialogs: what they show, what they refuse, and the bytes
// they write.
#include "base/record_file.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/controls.h"
#include "structure/master_data/master_dialogs.h"
#include "structure/master_data/master_files.h"
#include "structure/master_data/master_rules.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <cerrno>

using namespace structure;
using namespace structure::master;
using platform::MsgResult;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// Repeatable noise: seed 5 starts 5, 12, 19. As 7 is odd, 256 bytes in a row are all different, so
// a byte moved within a record shows up. The pattern repeats with every record.
QByteArray Pattern(int size, int seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

// The fatal assertion leaves only this helper, not the calling test. QFile::copy does not
// overwrite, so the file must not be in the folder yet.
void CopyShipped(const TempProgramFolder& folder, const char* name) {
    const QString n = QString::fromLatin1(name);
    ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + n, folder.file(n))) << name;
}

QStringList Texts(const ForkKpit& d) {
    QStringList out;
    for (QLineEdit* b : d.Text1) out << b->text();
    return out;
}

}  // namespace

TEST(MasterDialogRules, KpitValues) {
    // Shown values: fallbacks outside 30-999 (boxes 0-9) or not above 0 (10, 11).
    EXPECT_EQ(KpitShownValue(1, 2000), 300);  // slot 9 = 2000
    // 29 lies just below the accepted range, and box 6 has its own fallback.
    EXPECT_EQ(KpitShownValue(6, 29), 400);
    EXPECT_EQ(KpitShownValue(9, 0), 120);
    EXPECT_EQ(KpitShownValue(10, 0), 500);    // slot 5 = 0 -> 5.00
    // Boxes 10 and 11 hold hundredths, so the fallback 1500 stands for 15.00.
    EXPECT_EQ(KpitShownValue(11, -3), 1500);
    EXPECT_EQ(KpitShownValue(2, 455), 455);
    EXPECT_EQ(KpitText(10, 500), QStringLiteral("5.00"));
    EXPECT_EQ(KpitText(11, 1500), QStringLiteral("15.00"));
    const struct {
        int box;
        const char* text;
        // No accepted value is below 1, so -1 cannot be mistaken for one. 312.5 and 313.5 show
        // rounding half to even, down to 312 and up to 314; 0.015 is 1.5 hundredths and is stored
        // as 2.
        int stored;  // -1: refused
    } cases[] = {{0, "312.5", 312}, {0, "313.5", 314}, {3, "30", 30},      {3, "999", 999}, {3, "29", -1},
                 {3, "1000", -1},   {6, "", -1},       {10, "0.004", -1}, {10, "2.5", 250}, {10, "", -1},
                 {11, "300", 30000}, {11, "300.01", -1}, {11, "0.015", 2}, {10, "99999", -1}, {10, "0.01", 1},
                 {10, "1E9", -1},  {0, "1E9", -1}};
    for (const auto& c : cases) {
        const std::optional<int16_t> v = KpitInput(c.box, QString::fromLatin1(c.text));
        EXPECT_EQ(v ? int(*v) : -1, c.stored) << c.box << " " << c.text;
    }
    EXPECT_EQ(KpitMessage(7), QStringLiteral("基礎ベース巾は 30～999mm の範囲で入れて下さい。"));
    EXPECT_EQ(KpitMessage(4), QStringLiteral("ピッチの値は 30～999mm の範囲で入れて下さい。"));
}

TEST(MasterDialogRules, SectionValues) {
    // Unlike the boxes of ForkKpit, an empty text is accepted here and stores 0. The exponent
    // forms show that the value counts, not the length of the text: 1E3 is 1000, 1E10 is refused.
    const struct {
        const char* text;
        int stored;
    } cases[] = {{"105", 105}, {"104.5", 104}, {"105.5", 106}, {"", 0},     {"0", 0},
                 {"9999", 9999}, {"1E3", 1000}, {"1E10", -1},  {"9E99", -1}, {"-1", -1}};
    for (const auto& c : cases) {
        const std::optional<int16_t> v = SectionInput(QString::fromLatin1(c.text));
        EXPECT_EQ(v ? int(*v) : -1, c.stored) << c.text;
    }
    EXPECT_EQ(SectionText(0), QString());
    // Species is padded to 6 characters and grade to 5, so the label is 11 characters wide.
    EXPECT_EQ(MaterialText(QStringLiteral("杉"), QStringLiteral("一等")), QStringLiteral("杉     一等   "));
}

TEST(MasterDialogFiles, KpitOnAMissingFileShowsFallbacksAndRegistersRecordOne) {
    TempProgramFolder folder;
    ForkKpit d;
    // With no file every slot reads 0, which is outside all the ranges, so each box shows its
    // fallback.
    EXPECT_EQ(Texts(d), (QStringList{"300", "300", "300", "300", "300", "300", "400", "120", "120", "120", "5.00", "15.00"}));
    EXPECT_FALSE(QFile::exists(PitchFootingPath()));  // opening creates nothing
    d.Text1[0]->setText(QStringLiteral("455"));
    // The handler is called directly, because setText alone moves no focus and the typed text
    // would not be checked.
    ASSERT_TRUE(d.Text1_LostFocus(0));
    d.Command1_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QByteArray f = ReadAll(PitchFootingPath());
    ASSERT_EQ(f.size(), 256);
    const PitchFootingRecord r = PitchFootingRecord::unpack(f);
    // Box 0 maps to slot 8. The untouched boxes below store the fallbacks they showed, not the
    // zeros they were loaded from.
    EXPECT_EQ(r.slot(8), 455);
    EXPECT_EQ(r.slot(9), 300);
    EXPECT_EQ(r.slot(1), 400);
    EXPECT_EQ(r.slot(5), 500);
    // No box maps to slot 7, so it keeps its zero.
    EXPECT_EQ(r.slot(7), 0);
    // Thirteen slots of 4 bytes end at byte 52; the other 204 bytes of the record stay zero.
    EXPECT_EQ(f.mid(52), QByteArray(204, '\0'));
}

TEST(MasterDialogFiles, KpitRefusesOutOfRangeAndKeepsTheStoredValue) {
    TempProgramFolder folder;
    PitchFootingRecord r;
    // Slot 9 feeds box 1 and slot 5 feeds box 10; both values are outside what their box may show.
    // The file has to be written before the dialog is built, which loads it.
    r.setSlot(9, 2000);
    r.setSlot(5, 0);
    WriteAll(PitchFootingPath(), r.pack());
    platform::ScriptedMsgBoxes boxes;
    ForkKpit d;
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("300"));
    EXPECT_EQ(d.Text1[10]->text(), QStringLiteral("5.00"));
    d.Text1[10]->setText(QStringLiteral("0.004"));
    // 0.004 is 0.4 hundredths and rounds to 0, below the smallest accepted value of 0.01.
    EXPECT_FALSE(d.Text1_LostFocus(10));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("入力確認"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("布基礎鉄筋量は 0.01～300.00㎏/㎡ の範囲で入れて下さい。"));
    // A refusal puts the last valid value back into the box.
    EXPECT_EQ(d.Text1[10]->text(), QStringLiteral("5.00"));
    d.Text1[10]->setText(QStringLiteral("2.5"));
    EXPECT_TRUE(d.Text1_LostFocus(10));
    // An accepted text is rewritten from the stored value, so 2.5 comes back with two decimals
    // while Value holds 250 hundredths.
    EXPECT_EQ(d.Text1[10]->text(), QStringLiteral("2.50"));
    EXPECT_EQ(d.Value[10], 250);
    d.Text1[6]->setText(QStringLiteral("1000"));
    EXPECT_FALSE(d.Text1_LostFocus(6));
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("基礎ベース高は 30～999mm の範囲で入れて下さい。"));
    EXPECT_EQ(d.Text1[6]->text(), QStringLiteral("400"));
    d.Text1[11]->setText(QString());
    EXPECT_FALSE(d.Text1_LostFocus(11));  // an empty rebar box is refused
    d.Text1[4]->setText(QStringLiteral("312.5"));
    EXPECT_TRUE(d.Text1_LostFocus(4));
    // The box shows the rounded number that will be stored, with the half going to the even 312.
    EXPECT_EQ(d.Text1[4]->text(), QStringLiteral("312"));
}

TEST(MasterDialogFiles, KpitKeysAndEnter) {
    TempProgramFolder folder;
    ForkKpit d;
    d.show();
    // Qt gives keyboard focus only within the active window, so the hasFocus checks below need the
    // dialog shown and activated.
    QApplication::setActiveWindow(&d);
    // The handler returns the key to let it through or 0 to swallow it. A minus sign is swallowed
    // as well, so no negative number can be typed.
    EXPECT_EQ(d.Text1_KeyPress(0, 'a'), 0);
    EXPECT_EQ(d.Text1_KeyPress(0, '-'), 0);
    EXPECT_EQ(d.Text1_KeyPress(0, '7'), '7');
    EXPECT_EQ(d.Text1_KeyPress(0, '.'), '.');
    // Code 8 is Backspace and must pass, or the text could not be corrected.
    EXPECT_EQ(d.Text1_KeyPress(0, 8), 8);
    // Enter is swallowed and moves the focus on to the next box instead.
    EXPECT_EQ(d.Text1_KeyPress(2, 13), 0);
    EXPECT_TRUE(d.Text1[3]->hasFocus());
    EXPECT_EQ(d.Text1_KeyPress(3, 13), 0);  // box 3 goes to 設定登録, not box 4
    EXPECT_TRUE(d.Command1->hasFocus());
    d.hide();
}

TEST(MasterDialogFiles, KpitRoundTripKeepsEveryByteAndAFailedWriteStays) {
    TempProgramFolder folder;
    // Two records of noise: the second one belongs to no box and must survive the write of record
    // 1.
    QByteArray image = Pattern(512, 3);
    PitchFootingRecord r = PitchFootingRecord::unpack(image.left(256));
    // All values lie within the range of their box; otherwise the dialog would show a fallback and
    // registering would change the file. The 0 only holds the place of slot 7, which the loop
    // skips so that its noise stays.
    const int16_t values[13] = {400, 450, 150, 150, 500, 1500, 0, 303, 455, 303, 455, 455, 455};
    for (int k = 1; k <= 13; ++k)
        if (k != 7) r.setSlot(k, values[k - 1]);
    image.replace(0, 256, r.pack());
    WriteAll(PitchFootingPath(), image);
    {
        ForkKpit d;
        d.Command1_Click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Covers the unused halves of the slots, slot 7, the rest of record 1 and all of record 2.
    EXPECT_EQ(ReadAll(PitchFootingPath()), image);

    platform::ScriptedMsgBoxes boxes;
    // The answers are used in order: the first failure is retried, the second gives up.
    boxes.answer(MsgResult::Retry);
    boxes.answer(MsgResult::Abort);
    ForkKpit d;
    // Slot 8 holds 303, so a write that got through would differ from the image compared at the
    // end.
    d.Text1[0]->setText(QStringLiteral("300"));
    d.Text1_LostFocus(0);
    base::testing_hooks::SetWriteFailure(ENOSPC);
    d.Command1_Click();
    // The simulated disk-full error is switched off again so that it does not reach later writes.
    base::testing_hooks::SetWriteFailure(0);
    EXPECT_NE(d.result(), QDialog::Accepted);  // the dialog stays
    ASSERT_EQ(boxes.shown().size(), 2);         // retried once, then left
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("エラー確認"));
    // Both failed attempts must leave the earlier file whole, not cut short or half written.
    EXPECT_EQ(ReadAll(PitchFootingPath()), image);
}

TEST(MasterDialogFiles, ZaishuFromNothingWritesFortyRecords) {
    TempProgramFolder folder;
    ForkZaishu d;
    for (QLineEdit* b : d.Text1) EXPECT_TRUE(b->text().isEmpty());
    EXPECT_FALSE(QFile::exists(MaterialNamePath()));
    // The limits count characters: six double-byte characters fill the 12-byte name and five fill
    // the 10-byte grade.
    EXPECT_EQ(d.Text1[0]->maxLength(), 6);
    EXPECT_EQ(d.Text1[10]->maxLength(), 5);
    d.Text1[0]->setText(QStringLiteral("杉"));
    d.Text1[1]->setText(QStringLiteral("米ヒバ集成材"));  // six full-width characters
    d.Text1[10]->setText(QStringLiteral("一等"));
    // Boxes 0-9 are the species, 10-23 the grades and from 24 on the other materials, so this is
    // grade 14 and the next box is other material 1.
    d.Text1[23]->setText(QStringLiteral("白太"));
    d.Text1[24]->setText(QStringLiteral("構造用合板"));
    d.Command1_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QByteArray f = ReadAll(MaterialNamePath());
    ASSERT_EQ(f.size(), 40 * 256);
    const MaterialNameTable t = MaterialNameTable::Read();
    // Species 2 fills entries 15-28: the last two entries of record 4 through record 7.
    for (int n = 1; n <= 140; ++n) {
        // Each species name must appear in all 14 of its entries. The second name fills its 12
        // bytes exactly and needs no padding; species left empty are stored as blanks, not zeros.
        const QByteArray name = t.entry(n).nameField();
        EXPECT_EQ(name, SpeciesOfEntry(n) == 1   ? base::FixedSjis(QStringLiteral("杉"), 12)
                        : SpeciesOfEntry(n) == 2 ? base::ToSjis(QStringLiteral("米ヒバ集成材"))
                                                 : QByteArray(12, ' '))
            << n;
    }
    // Entry 15 worked out by hand: record 4, third entry at byte 128, name from byte 4 of the
    // entry. This checks the layout without the reader's own arithmetic.
    EXPECT_EQ(f.mid(3 * 256 + 128 + 4, 12), base::ToSjis(QStringLiteral("米ヒバ集成材")));
    EXPECT_EQ(t.grade(1), QStringLiteral("一等"));
    EXPECT_EQ(t.entry(15).gradeField(), base::FixedSjis(QStringLiteral("一等"), 10));
    // Entry 28 is species 2 with grade 14, which shows that the grades are repeated for every
    // species.
    EXPECT_EQ(t.entry(28).gradeField(), base::FixedSjis(QStringLiteral("白太"), 10));
    EXPECT_EQ(t.otherMaterial(1), QStringLiteral("構造用合板"));
    // Other materials have no grade, so the field is blank.
    EXPECT_EQ(t.entry(141).gradeField(), QByteArray(10, ' '));
    for (int n = 1; n <= 160; ++n) {
        EXPECT_EQ(t.entry(n).longCm(), 0);
        EXPECT_EQ(t.entry(n).value(), 0);
    }
    // The stored length is 0, so the fallback of 400 cm applies, times 10 for millimetres.
    EXPECT_EQ(t.longLengthMm(1), 4000);
}

TEST(MasterDialogFiles, ZaishuExtendsFromZerosAndRoundTripsTheShippedFile) {
    TempProgramFolder folder;
    // 33 records of noise: records 34-40 start from zeros, not from record 33.
    WriteAll(MaterialNamePath(), Pattern(33 * 256, 5));
    {
        ForkZaishu d;
        d.Command1_Click();
    }
    const QByteArray f = ReadAll(MaterialNamePath());
    ASSERT_EQ(f.size(), 40 * 256);
    const MaterialNameTable t = MaterialNameTable::Read();
    // Entry 136 is the last of record 34, the first record the file did not have; entry 160 ends
    // record 40.
    EXPECT_EQ(t.entry(136).longCm(), 0);   // record 34
    EXPECT_EQ(t.entry(160).value(), 0);
    // The first 4 bytes of an entry belong to no field, so zeros here show that the new record did
    // not start as a copy of the noise before it.
    EXPECT_EQ(f.mid(33 * 256, 4), QByteArray(4, '\0'));
    EXPECT_EQ(f.mid(0, 4), Pattern(4, 5));  // kept where the file had them

    // The newer folder now serves as the program folder, so MaterialNamePath() below leads to the
    // copied file.
    TempProgramFolder shipped;
    CopyShipped(shipped, "ZAI01.K");
    const QByteArray before = ReadAll(MaterialNamePath());
    ForkZaishu d;
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("杉"));
    EXPECT_EQ(d.Text1[9]->text(), QStringLiteral("欅"));
    EXPECT_EQ(d.Text1[10]->text(), QStringLiteral("一等"));
    EXPECT_EQ(d.Text1[24]->text(), QStringLiteral("構造用合板"));
    d.Command1_Click();
    // The shipped file already has the padding and repeated names the dialog writes, so
    // registering it unchanged gives the same bytes.
    EXPECT_EQ(ReadAll(MaterialNamePath()), before);
}

TEST(MasterDialogFiles, ZaisetRoundTripAndThePickerCarriesTheEntry) {
    TempProgramFolder folder;
    CopyShipped(folder, "ZAISET.K");
    CopyShipped(folder, "ZAI01.K");
    const QByteArray before = ReadAll(MemberMaterialPath());
    {
        ForkZaiset d;
        EXPECT_EQ(d.Label1[5]->text(), QStringLiteral("柱"));
        // The label keeps the padding blanks of both fields, so the comparison includes them.
        EXPECT_EQ(d.Label2[5]->text(), QStringLiteral("杉     一等   "));
        EXPECT_EQ(d.Text1[5]->text(), QStringLiteral("105"));
        d.Command1_Click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // An unchanged registration must also keep the bytes of the blocks and sections that no field
    // covers.
    EXPECT_EQ(ReadAll(MemberMaterialPath()), before);

    // "柱" takes 桧 特一等 (entry 16) through the picker.
    ForkZaiset d;
    platform::ScriptedDialogs dialogs;
    // The handler has to be in place before Label2_Click, which opens the picker and waits for it.
    // The cast to a reference throws if any other dialog appears.
    dialogs.onShow([](QDialog& dlg) {
        auto& picker = dynamic_cast<ForkZaisen&>(dlg);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("材種・等級変更選択"));
        EXPECT_EQ(picker.Label1->text(), QStringLiteral("柱"));
        EXPECT_EQ(picker.Label3->text(), QStringLiteral("杉     一等   "));
        EXPECT_EQ(picker.Combo1->count(), 160);
        EXPECT_EQ(picker.Combo1->currentIndex(), 0);
        // The list index is the entry number less 1: index 15 is entry 16, species 2 with grade 2.
        picker.Combo1->setCurrentIndex(15);
        picker.Command1->click();
    });
    d.Label2_Click(5);
    EXPECT_EQ(d.Label2[5]->text(), QStringLiteral("桧     特一等  "));
    d.Text2[5]->setText(QStringLiteral("120.5"));
    // The last argument tells the height (true) from the width (false). 120.5 rounds to the even
    // 120.
    EXPECT_TRUE(d.Size_LostFocus(d.Text2[5], 5, true));
    EXPECT_EQ(d.Text2[5]->text(), QStringLiteral("120"));
    d.Command1_Click();
    const QByteArray after = ReadAll(MemberMaterialPath());
    ASSERT_EQ(after.size(), before.size());
    const MemberMaterialTable t = MemberMaterialTable::Read();
    EXPECT_EQ(t.materialEntry(5), 16);
    EXPECT_EQ(t.species(5), QStringLiteral("桧     "));
    EXPECT_EQ(t.grade(5), QStringLiteral("特一等  "));
    EXPECT_EQ(t.section(5).height(), 120);
    EXPECT_EQ(t.section(5).width(), 105);
    // Nothing else changed: the other members keep their entries and names.
    QByteArray expected = before;
    // Member 5 is the third block of record 2, hence byte 256 + 168.
    MemberBlock b = MemberBlock::unpack(before.mid(256 + 168, 84));
    b.setEntry(16);
    b.setSpecies(QStringLiteral("桧     "));
    b.setGrade(QStringLiteral("特一等  "));
    expected.replace(256 + 168, 84, b.pack());
    // Section 5 lies in record 16 at 5 × 12 = 60. Starting from the old bytes keeps the 8 bytes of
    // the slot behind width and height.
    SectionSlot s = SectionSlot::unpack(before.mid(15 * 256 + 60, 12));
    s.setSize(105, 120);
    expected.replace(15 * 256 + 60, 12, s.pack());
    // Comparing the whole file finds a change to any other member, not just to the fields read
    // above.
    EXPECT_EQ(after, expected);
}

TEST(MasterDialogFiles, ZaisetCancelDiscardsAndAShortNameFileListsEmptyTexts) {
    TempProgramFolder folder;
    // One record short of the 40 a full name file has; the picker must then list empty texts, not
    // the noise in the records that exist.
    WriteAll(MaterialNamePath(), Pattern(39 * 256, 9));
    ForkZaiset d;
    EXPECT_FALSE(QFile::exists(MemberMaterialPath()));
    // Without a member file the fields are zeros, which read as 6 + 5 blanks.
    EXPECT_EQ(d.Label2[0]->text(), QString(11, QLatin1Char(' ')));
    EXPECT_EQ(d.Text1[0]->text(), QString());
    platform::ScriptedDialogs dialogs;
    dialogs.onShow([](QDialog& dlg) {
        auto& picker = dynamic_cast<ForkZaisen&>(dlg);
        ASSERT_EQ(picker.Combo1->count(), 160);
        for (int i = 0; i < 160; ++i) EXPECT_TRUE(picker.Combo1->itemText(i).isEmpty()) << i;
        // An item without text can still be picked, and index 3 gives entry 4.
        picker.Combo1->setCurrentIndex(3);
        picker.Command1->click();
    });
    d.Label2_Click(0);
    EXPECT_EQ(d.Label2[0]->text(), QString());  // blanked
    // The label is empty, but the stored species keeps its full width of 6 blanks.
    EXPECT_EQ(d.Members[0].species, QString(6, QLatin1Char(' ')));
    EXPECT_EQ(d.Members[0].entry, 4);
    dialogs.onShow([](QDialog& dlg) { dynamic_cast<ForkZaisen&>(dlg).Command2->click(); });
    // A marker text that matches no material, so any rewrite of the label would show.
    d.Label2[1]->setText(QStringLiteral("xx"));
    d.Label2_Click(1);  // 取消 keeps the label
    EXPECT_EQ(d.Label2[1]->text(), QStringLiteral("xx"));
    // A size box is yellow while it has the focus.
    d.show();
    // The colour follows the focus, which needs an active window.
    QApplication::setActiveWindow(&d);
    d.Text1[2]->setFocus();
    EXPECT_EQ(d.Text1[2]->palette().color(QPalette::Base), QColor(255, 255, 0));
    d.Text2[2]->setFocus();
    EXPECT_EQ(d.Text1[2]->palette().color(QPalette::Base), QColor(255, 255, 255));
    d.Command2->click();
    EXPECT_FALSE(QFile::exists(MemberMaterialPath()));  // 中　　止 writes nothing

    // Registered from nothing: 18 records, accepted by the take-off's reader.
    ForkZaiset fresh;
    // Member 34 is the last one with a caption, so this also checks the end of the section range
    // in use.
    fresh.Text1[34]->setText(QStringLiteral("15"));
    fresh.Size_LostFocus(fresh.Text1[34], 34, false);
    platform::ScriptedMsgBoxes boxes;
    fresh.Text2[34]->setText(QStringLiteral("1E10"));
    EXPECT_FALSE(fresh.Size_LostFocus(fresh.Text2[34], 34, true));
    EXPECT_EQ(boxes.shown().size(), 1);
    // The refused height falls back to the stored 0, which is shown as an empty box.
    EXPECT_EQ(fresh.Text2[34]->text(), QString());
    fresh.Command1_Click();
    EXPECT_EQ(ReadAll(MemberMaterialPath()).size(), 18 * 256);
    const MemberMaterialTable t = MemberMaterialTable::Read();
    EXPECT_TRUE(t.complete());
    EXPECT_EQ(t.section(34).width(), 15);
    // The entry picked for member 0 in the first dialog was discarded with it and does not reach
    // this one.
    EXPECT_EQ(t.materialEntry(0), 0);
    // Records 13-15 hold members 36-44, which have no caption, so they are written as zeros.
    EXPECT_EQ(ReadAll(MemberMaterialPath()).mid(12 * 256, 3 * 256), QByteArray(3 * 256, '\0'));
}

// Names the take-off lists could not write and read back: a double quote
// (alone or before a comma), a control character, a character code page 932
// lacks.
namespace {
const QString kBadNames[] = {QStringLiteral("A\"B"), QStringLiteral("A\",B"), QStringLiteral("A\tB"),
                             QStringLiteral("A한B")};
}  // namespace

TEST(MasterDialogRules, NamesTheListsCannotHold) {
    for (const QString& bad : kBadNames) EXPECT_TRUE(MaterialNameRefused(bad)) << bad.toStdString();
    // A comma alone is harmless; only the quote breaks a quoted text. Half-width katakana and
    // signs such as ㎡ and № exist in code page 932, and an empty name has to pass because boxes
    // may be left blank.
    for (const QString& good : {QStringLiteral("杉"), QStringLiteral("A,B"), QStringLiteral("ﾋﾊﾞ 1"),
                                QStringLiteral("㎡№"), QString()})
        EXPECT_FALSE(MaterialNameRefused(good)) << good.toStdString();
}

// "材種名登録" refuses each such name in each of its three groups (species,
// grade, other material) with a message, stays open and writes nothing.
TEST(MasterDialogFiles, ZaishuRefusesNamesTheListsCannotHold) {
    TempProgramFolder folder;
    CopyShipped(folder, "ZAI01.K");
    const QByteArray before = ReadAll(MaterialNamePath());
    // One box from each group: species 1, grade 3 and other material 7.
    for (int box : {0, 12, 30}) {
        for (const QString& bad : kBadNames) {
            ForkZaishu d;
            d.Text1[box]->setText(bad);
            // Makes sure the edit field kept the character; had it been dropped or replaced, the
            // refusal below would test nothing.
            ASSERT_EQ(d.Text1[box]->text(), bad);
            platform::ScriptedMsgBoxes boxes;
            d.Command1_Click();
            ASSERT_EQ(boxes.shown().size(), 1) << box << " " << bad.toStdString();
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("入力確認"));
            // Only part of the message is compared, because it also quotes the name itself.
            EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("使用できない文字")));
            EXPECT_NE(d.result(), QDialog::Accepted);
            EXPECT_EQ(ReadAll(MaterialNamePath()), before);
        }
    }
}

// A master file written before such names were refused: "材種名登録" shows
// the names as stored; the picker of "材種・等級・寸法設定" lists them but does
// not give one to a member.
TEST(MasterDialogFiles, StoredNamesTheListsCannotHoldLoadAsStored) {
    TempProgramFolder folder;
    CopyShipped(folder, "ZAI01.K");
    CopyShipped(folder, "ZAISET.K");
    QByteArray f = ReadAll(MaterialNamePath());
    // Writes the bytes straight into the image, past the check of the dialog, blank-padded to the
    // 12-byte name field.
    const auto setName = [&](int n, const QByteArray& sjis) {
        const int at = (EntryRecord(n) - 1) * 256 + EntryOffset(n) + 4;
        f.replace(at, 12, (sjis + QByteArray(12, ' ')).left(12));
    };
    // A species name is stored in all 14 of its entries, so all are changed alike; otherwise
    // registering could not give back the same bytes.
    for (int g = 1; g <= GradeCount; ++g) {
        setName(SpeciesGradeEntry(1, g), "A\"B");
        setName(SpeciesGradeEntry(2, g), "A\",B");
        setName(SpeciesGradeEntry(3, g), "A\tB");
    }
    WriteAll(MaterialNamePath(), f);
    {
        ForkZaishu d;
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("A\"B"));
        EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("A\",B"));
        EXPECT_EQ(d.Text1[2]->text(), QStringLiteral("A\tB"));
        // Registering without touching them keeps them as they were.
        platform::ScriptedMsgBoxes boxes;
        d.Command1_Click();
        // Names that were not edited are not refused, so a file holding them can still be
        // registered.
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(ReadAll(MaterialNamePath()), f);
    }
    const QByteArray members = ReadAll(MemberMaterialPath());
    ForkZaiset d;
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMsgBoxes boxes;
    dialogs.onShow([](QDialog& dlg) {
        auto& picker = dynamic_cast<ForkZaisen&>(dlg);
        // The fourth character is the padding blank, which shows that the name appears at its
        // stored width with the quote unchanged.
        EXPECT_EQ(picker.Combo1->itemText(0).left(4), QStringLiteral("A\"B "));
        picker.Combo1->setCurrentIndex(14);  // species 2, grade 1: A",B
        picker.Command1->click();
        // The refused choice must not close the picker as accepted. It is then cancelled, because
        // Label2_Click waits until it closes.
        EXPECT_TRUE(picker.isVisible() || picker.result() != QDialog::Accepted);
        picker.Command2->click();
    });
    const QString label = d.Label2[5]->text();
    d.Label2_Click(5);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("入力確認"));
    EXPECT_EQ(d.Label2[5]->text(), label);
    // The member keeps entry 0 instead of taking entry 15, the one that was refused.
    EXPECT_EQ(d.Members[5].entry, 0);
    d.Command1_Click();
    // With the choice refused, registering writes the member file back byte for byte.
    EXPECT_EQ(ReadAll(MemberMaterialPath()), members);
}
