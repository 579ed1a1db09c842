// The master data files: record codecs, entry arithmetic, the readers'
// accessors, the shipped files and their converter.
#include "base/record_file.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "structure/master_data/master_files.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

using namespace structure::master;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

// Returns everything the program printed, with error output merged in, so a failing check shows
// the tool's own message. A crash gives code -1, which can't be mistaken for the 0 and 1 the tests
// expect.
QString RunProcess(const QString& program, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    if (code) *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

}  // namespace

// Entries count from 1, members from 0. With 64-byte entries, four to a 256-byte record, entry 15
// has 14 before it: three full records and two entries, so record 4, byte 2 × 64 = 128.
TEST(MasterFilesReader, EntryAndMemberArithmetic) {
    // Species 2 begins at entry 15: the third entry of record 4.
    EXPECT_EQ(SpeciesGradeEntry(2, 1), 15);
    EXPECT_EQ(EntryRecord(15), 4);
    EXPECT_EQ(EntryOffset(15), 128);
    EXPECT_EQ(EntryRecord(141), 36);
    EXPECT_EQ(EntryRecord(160), 40);
    // Each species has 14 entries, so 28 is the last of species 2 and 140 the last of species 10.
    // Entries 0 and 141 belong to no species and give 0.
    EXPECT_EQ(SpeciesNumber(28), 2);
    EXPECT_EQ(SpeciesNumber(140), 10);
    EXPECT_EQ(SpeciesNumber(141), 0);
    EXPECT_EQ(SpeciesNumber(0), 0);
    EXPECT_EQ(GradeOfEntry(28), 14);
    // "柱" (member 5): record 2, third block; section record 16 at byte 60.
    EXPECT_EQ(MemberRecord(5), 2);
    // Blocks are 84 bytes, three to a record: member 5 = 1 × 3 + 2, so record 2, byte 2 × 84 =
    // 168.
    EXPECT_EQ(MemberOffset(5), 168);
    EXPECT_EQ(SectionRecord(5), 16);
    EXPECT_EQ(SectionOffset(5), 60);
    // The expected values fit 12-byte sections, 15 to a record from record 16 on: 34 = 2 × 15 + 4,
    // so record 18, byte 4 × 12 = 48.
    EXPECT_EQ(SectionRecord(34), 18);
    EXPECT_EQ(SectionOffset(34), 48);
    EXPECT_EQ(MemberCaption(5), QStringLiteral("柱"));
    EXPECT_EQ(MemberCaption(34), QStringLiteral("貫  材"));
}

TEST(MasterFilesReader, CodecsKeepTheBytesTheyDoNotUse) {
    QByteArray raw(64, '\0');
    // Bytes 1 to 64 all differ and none is zero, so a byte that is moved or cleared shows up.
    for (int i = 0; i < 64; ++i) raw[i] = char(i + 1);
    MaterialEntry e = MaterialEntry::unpack(raw);
    e.setName(QStringLiteral("杉"));
    e.setGrade(QStringLiteral("一等"));
    const QByteArray out = e.pack();
    EXPECT_EQ(out.left(4), raw.left(4));
    // Names are padded with blanks, not zeros: one full-width character takes two bytes, leaving
    // ten of the twelve. The grade field follows at byte 16 with ten bytes.
    EXPECT_EQ(out.mid(4, 12), base::ToSjis(QStringLiteral("杉")) + QByteArray(10, ' '));
    EXPECT_EQ(out.mid(16, 10), base::ToSjis(QStringLiteral("一等")) + QByteArray(6, ' '));
    EXPECT_EQ(out.mid(26), raw.mid(26));
    // Six full-width characters fill the 12-byte field exactly; a seventh is cut.
    e.setName(QStringLiteral("ホールダウン金"));
    EXPECT_EQ(e.nameField(), base::ToSjis(QStringLiteral("ホールダウン")));

    PitchFootingRecord k = PitchFootingRecord::unpack(QByteArray(256, '\x7f'));
    k.setSlot(9, 455);
    EXPECT_EQ(k.slot(9), 455);
    // 455 is 0x01C7, stored low byte first as c7 01. The 7f 7f behind it proves that setting a
    // slot writes two bytes and leaves its neighbours alone.
    EXPECT_EQ(k.pack().mid(32, 4), QByteArray::fromHex("c7017f7f"));
    EXPECT_EQ(k.pack().size(), 256);

    MemberBlock b;
    b.setEntry(15);
    b.setSpecies(QStringLiteral("桧"));
    EXPECT_EQ(b.pack().left(4), QByteArray::fromHex("0f00") + base::ToSjis(QStringLiteral("桧")));
    EXPECT_EQ(FieldText(b.gradeField(), 5), QStringLiteral("     "));  // zeros read as blanks
    // The width counts characters, not bytes: one character and five blanks make 6, although they
    // would take 7 bytes in Shift-JIS.
    EXPECT_EQ(FieldText(b.speciesField(), 6), QStringLiteral("桧     "));
}

TEST(MasterFilesReader, MissingAndShortFilesHoldNoRecords) {
    TempProgramFolder folder;
    EXPECT_FALSE(PitchFootingSettings::Read().present());
    const MaterialNameTable names = MaterialNameTable::Read();
    EXPECT_EQ(names.recordCount(), 0);
    // With no file the lengths fall back to 4000 and 3000 mm, so callers get a usable stock length
    // instead of zero.
    EXPECT_EQ(names.longLengthMm(1), 4000);
    EXPECT_EQ(names.shortLengthMm(1), 3000);
    EXPECT_FALSE(MemberMaterialTable::Read().complete());
    // Reading never creates a file.
    EXPECT_FALSE(QFile::exists(PitchFootingPath()));
    EXPECT_FALSE(QFile::exists(MaterialNamePath()));
    EXPECT_FALSE(QFile::exists(MemberMaterialPath()));

    // A partial record counts as absent.
    WriteAll(PitchFootingPath(), QByteArray(255, '\1'));
    // 255 bytes is one short of the single 256-byte record.
    EXPECT_FALSE(PitchFootingSettings::Read().present());

    // 17 records of "ZAISET.K" are ignored by the take-off, 18 accepted.
    QByteArray set(17 * 256, '\0');
    set[256 + 168] = 1;  // 柱 (record 2, third block): entry 1
    WriteAll(MemberMaterialPath(), set);
    MemberMaterialTable t = MemberMaterialTable::Read();
    // An incomplete table still answers: member 5 reads normally below. The accessors don't
    // refuse, so a caller that needs the whole file has to ask complete() itself.
    EXPECT_FALSE(t.complete());
    EXPECT_EQ(t.materialEntry(5), 1);
    EXPECT_EQ(t.section(34).width(), 0);  // record 18 absent: zeros
    // The eighteenth record holds the section of member 34, the last one, which is why 17 records
    // are not enough.
    set.append(QByteArray(256, '\0'));
    WriteAll(MemberMaterialPath(), set);
    EXPECT_TRUE(MemberMaterialTable::Read().complete());
}

TEST(MasterFilesReader, NamesAndUnsetLengthsByEntry) {
    TempProgramFolder folder;
    QByteArray image(40 * 256, '\0');
    // Entry 15 goes to (4 - 1) × 256 + 128 = 896. Replacing 64 bytes by 64 keeps the image at 40
    // records; a pack() of another size would shift every later entry.
    auto put = [&](int n, const MaterialEntry& e) { image.replace((EntryRecord(n) - 1) * 256 + EntryOffset(n), 64, e.pack()); };
    MaterialEntry s2;
    // The blanks around the name are there on purpose: species() has to strip them.
    s2.setName(QStringLiteral(" 桧 "));
    s2.setGrade(QStringLiteral("一等"));
    // Lengths are stored in centimetres and read in millimetres, so 600 comes back as 6000.
    s2.setLengths(600, 400);
    put(15, s2);
    MaterialEntry g3;
    // Grade 3 is looked up in entry 3, among the entries of species 1, and needs no name there.
    // Species 2 takes its name from its own first entry, 15.
    g3.setGrade(QStringLiteral("上小節"));
    put(3, g3);
    MaterialEntry other;
    other.setName(QStringLiteral("石膏ボード"));
    // Other materials follow the 140 species entries, so number 2 is entry 142.
    put(142, other);
    WriteAll(MaterialNamePath(), image);
    const MaterialNameTable t = MaterialNameTable::Read();
    EXPECT_EQ(t.recordCount(), 40);
    EXPECT_EQ(t.species(2), QStringLiteral("桧"));
    // Entry 1 was left as zeros, which reads as an empty name.
    EXPECT_EQ(t.species(1), QString());
    EXPECT_EQ(t.grade(3), QStringLiteral("上小節"));
    EXPECT_EQ(t.otherMaterial(2), QStringLiteral("石膏ボード"));
    EXPECT_EQ(t.longLengthMm(15), 6000);
    EXPECT_EQ(t.shortLengthMm(15), 4000);
    EXPECT_EQ(t.longLengthMm(16), 4000);  // not set
    // 0 and 161 lie just outside the 1 to 160 range; both must give a blank entry rather than
    // bytes from beyond the table.
    EXPECT_EQ(t.entry(0).pack(), QByteArray(64, '\0'));
    EXPECT_EQ(t.entry(161).pack(), QByteArray(64, '\0'));
}

TEST(MasterFilesReader, ShippedFilesMatchTheirSourceByAnIndependentDecoder) {
    const QString bin = testing_support::BuildProgramFolder();
    ASSERT_TRUE(QFile::exists(bin + QStringLiteral("ZAISET.K"))) << "build tlv_data first";
    // The script gets the source folder and the built folder and decodes the files without the C++
    // codecs, so a mistake shared by converter and reader can't hide itself.
    const QString out = RunProcess(
        QStringLiteral("/usr/bin/python3"),
        {testing_support::SourceFile(QStringLiteral("structure/master_data/tests/check_master.py")),
         testing_support::SourceFile(QStringLiteral("data/master")), bin});
    EXPECT_EQ(out.trimmed(), QStringLiteral("OK"));

    // And through the accessors the drawings and the take-off use.
    TempProgramFolder folder;
    // The readers take their files from the program folder, so the built ones are copied into the
    // temporary one first.
    for (const char* f : {"KSIZE.K", "ZAI01.K", "ZAISET.K"})
        QFile::copy(bin + QString::fromLatin1(f), folder.file(QString::fromLatin1(f)));
    const PitchFootingSettings k = PitchFootingSettings::Read();
    ASSERT_TRUE(k.present());
    EXPECT_EQ(k.slot(JoistGroundBoard), 303);
    EXPECT_EQ(k.slot(JoistGroundTatami), 455);
    const MaterialNameTable names = MaterialNameTable::Read();
    const MemberMaterialTable members = MemberMaterialTable::Read();
    ASSERT_TRUE(members.complete());
    EXPECT_EQ(names.species(1), QStringLiteral("杉"));
    EXPECT_EQ(names.species(10), QStringLiteral("欅"));
    EXPECT_EQ(names.grade(1), QStringLiteral("一等"));
    EXPECT_EQ(names.otherMaterial(1), QStringLiteral("構造用合板"));
    // 土台: 桧 一等 105 × 105 with 6 m and 4 m stock; 柱: 杉 105 × 105.
    EXPECT_EQ(members.species(0), QStringLiteral("桧     "));
    EXPECT_EQ(SpeciesNumber(members.materialEntry(0)), 2);
    EXPECT_EQ(names.longLengthMm(members.materialEntry(0)), 6000);
    EXPECT_EQ(members.section(0).width(), 105);
    EXPECT_EQ(SpeciesNumber(members.materialEntry(5)), 1);
    EXPECT_EQ(members.section(5).height(), 105);
    EXPECT_EQ(names.longLengthMm(members.materialEntry(5)), 4000);
    EXPECT_TRUE(names.hasSpeciesList());
    // speciesHead() gives raw Shift-JIS bytes: three full-width characters are six bytes, and four
    // blanks fill it to ten.
    EXPECT_EQ(names.speciesHead(7), base::ToSjis(QStringLiteral("米ヒバ")) + QByteArray(4, ' '));
    EXPECT_EQ(names.entryName(members.materialEntry(6)), QStringLiteral("杉"));
    EXPECT_EQ(names.entryGrade(members.materialEntry(6)), QStringLiteral("特一等"));
    EXPECT_EQ(names.entryName(142), QStringLiteral("石膏ボード"));
    // An entry past the species range has a name but no grade, so the grade is empty.
    EXPECT_EQ(names.entryGrade(142), QString());
}

TEST(MasterFilesReader, ConverterRefusesWhatNoReaderCouldReadBack) {
    const QString tool = testing_support::BuildProgramFolder() + QStringLiteral("../tools/masterconv");
    ASSERT_TRUE(QFile::exists(tool));
    TempProgramFolder folder;
    const QString src = folder.file(QStringLiteral("KSIZE.txt"));
    const QString out = folder.file(QStringLiteral("KSIZE.K"));
    struct Case {
        const char* kind;
        QByteArray text;
        int code;
    };
    QByteArray ksize;
    // A complete table needs all 13 slots, each given once.
    for (int k = 1; k <= 13; ++k) ksize += QByteArray::number(k) + "\t300\n";
    QByteArray zaiset = QString::fromUtf8("0\t土　台\t15\t桧\t一等\t105\t105\n").toUtf8();
    // The initialisers run in order, and replace() changes ksize itself. The cases that need the
    // full table must therefore stay above the one that removes slot 13.
    const Case cases[] = {
        {"KSIZE", ksize, 0},
        {"KSIZE", ksize + "9\t455\n", 1},                         // slot twice
        {"KSIZE", ksize.replace("13\t300\n", ""), 1},             // slot missing
        {"KSIZE", QByteArray("1\t40000\n"), 1},                   // past 16 bits
        {"ZAISET", zaiset, 1},                                   // 34 members missing
        {"ZAI01", QString::fromUtf8("1\tホールダウン金\t一等\t400\t300\t0\n").toUtf8(), 1},  // 14 bytes
        {"ZAI01", QString::fromUtf8("1\t杉\t\u00e9\t400\t300\t0\n").toUtf8(), 1},      // not CP932
    };
    for (const Case& c : cases) {
        WriteAll(src, c.text);
        // Any output of the previous case is removed first, so a file found afterwards was written
        // by this run.
        QFile::remove(out);
        int code = -1;
        const QString msg = RunProcess(tool, {QString::fromLatin1(c.kind), src, out}, &code);
        EXPECT_EQ(code, c.code) << c.text.constData() << msg.toStdString();
        // A refusal must leave no output file behind, not just return 1.
        EXPECT_EQ(QFile::exists(out), c.code == 0);
    }
}
