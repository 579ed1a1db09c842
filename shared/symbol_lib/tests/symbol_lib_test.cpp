// The six symbol-library layouts, the reader and the source converter.
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/symbol_lib/symbol_source.h"

#include "base/bytes.h"
#include "base/paths.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "shared/file_names.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

namespace shared::symlib {
namespace {

// The expected records follow from dirRecords + (n - 1) * blockRecords + 1: fitting 81 starts at
// 11 + 80 * 5 + 1 = 412 and ends four records later at 416.
TEST(SymbolLibraryLayout, RecordArithmetic) {
    struct Case {
        Lib lib;
        int n, first, last;
    };
    const Case cases[] = {
        {Lib::PlanSymbols, 1, 5, 5},          {Lib::PlanSymbols, 60, 64, 64},
        {Lib::StandardAnnotation, 60, 595, 604}, {Lib::FlatAnnotation, 1, 5, 14},
        {Lib::Fittings, 81, 412, 416},        {Lib::Fittings, 1, 12, 16},
        {Lib::ElevationSymbols, 1, 5, 6},     {Lib::ElevationSymbols, 60, 123, 124},
        {Lib::DetailSymbols, 1, 12, 17},      {Lib::DetailSymbols, 99, 600, 605},
    };
    for (const Case& c : cases) {
        const Layout& l = LayoutOf(c.lib);
        EXPECT_EQ(l.firstRecord(c.n), c.first) << l.fileName << " " << c.n;
        EXPECT_EQ(l.lastRecord(c.n), c.last) << l.fileName << " " << c.n;
        // The slots of a record must fit its 256 bytes, as for plan symbols with 21 * 6 * 2 = 252.
        EXPECT_LE(l.elementsPerRecord * l.valuesPerElement * 2, 256);
        // ConvertSource limits elements by capacity but places them by block size, so the two must
        // agree, as in 10 * 18 = 180 for annotations.
        EXPECT_EQ(l.capacity, l.blockRecords * l.elementsPerRecord);
    }
    // The names follow the files' own spelling.
    EXPECT_STREQ(LayoutOf(Lib::PlanSymbols).fileName, names::PlanSymbolLib);
    EXPECT_STREQ(LayoutOf(Lib::StandardAnnotation).fileName, names::StandardAnnotationLib);
    EXPECT_STREQ(LayoutOf(Lib::FlatAnnotation).fileName, names::FlatAnnotationLib);
    EXPECT_STREQ(LayoutOf(Lib::Fittings).fileName, names::FittingLib);
    EXPECT_STREQ(LayoutOf(Lib::ElevationSymbols).fileName, names::ElevationSymbolLib);
    EXPECT_STREQ(LayoutOf(Lib::DetailSymbols).fileName, names::DetailSymbolLib);
    // Comparing addresses shows that the lookup returns the table row itself, and the lower-case
    // stem shows that case is ignored.
    EXPECT_EQ(LayoutByName(QStringLiteral("zudurov")), &LayoutOf(Lib::Fittings));
    EXPECT_EQ(LayoutByName(QStringLiteral("MuLDAT")), nullptr);
}

// Expected values come from tracing TurnArc by hand. At 90 degrees, code 1009 means an end of 4,
// which becomes 1575, is cut to 1570 and is stored as 2575, the same result as for code 1005.
TEST(SymbolLibraryLayout, ArcAnglesAndTurns) {
    EXPECT_DOUBLE_EQ(ArcEndAngle(1005 + 1234), 1.23);
    EXPECT_DOUBLE_EQ(ArcStartAngle(1571), 1.571);
    struct Case {
        int start, code, degrees, a, c;
    };
    const Case cases[] = {
        {0, 1005, 90, 1571, 2575},     {0, 1005, 180, 3142, 4145},   {0, 1005, 270, 4712, 5715},
        // A start past a full turn takes the end down with it, and back up when negative.
        {5000, 2005, 180, 1859, 5145}, {6000, 1005, 270, 4429, 5715},
        // Only hundredths of the end survive.
        {100, 1009, 90, 1671, 2575},
    };
    for (const Case& c : cases) {
        const ArcAngles t = TurnArc(c.start, c.code, c.degrees);
        EXPECT_EQ(t.start, c.a) << c.start << "/" << c.code << " at " << c.degrees;
        EXPECT_EQ(t.endCode, c.c) << c.start << "/" << c.code << " at " << c.degrees;
    }
}

// Covers both directions: a number and name joined into a choice text, and the number taken back
// from its first two characters. Text without a leading number gives 0, as empty text does.
TEST(SymbolLibraryLayout, ChoiceTexts) {
    EXPECT_EQ(ChoiceText(7, QStringLiteral("便所")), QStringLiteral("07便所      "));
    EXPECT_EQ(ChoiceText(60, QString()), QStringLiteral("60        "));
    EXPECT_EQ(ChoiceText(7, QStringLiteral("便所    "), false), QStringLiteral("07便所    "));
    EXPECT_EQ(ChoiceNumber(QStringLiteral("07便所")), 7);
    EXPECT_EQ(ChoiceNumber(QString()), 0);
    EXPECT_EQ(ChoiceNumber(QStringLiteral("ab")), 0);
}

// Zero-filled records have no used slot, so a test needs to set only the values it is about.
QByteArray Records(int n) { return QByteArray(n * 256, '\0'); }

TEST(SymbolLibraryReader, UsedSlotsInOrderAcrossRecords) {
    // ZEDARER symbol 2: records 7 and 8; slots 1, 3 used in record 7, slot 25 in record 8.
    QByteArray b = Records(8);
    // An elevation element is five 16-bit values, hence 10 bytes per slot; slot 25 of record 8
    // starts at 7 * 256 + 24 * 10 = 2032.
    auto put = [&](int record, int slot, std::array<int16_t, 5> v) {
        for (int f = 0; f < 5; ++f) base::PutI16(b, (record - 1) * 256 + (slot - 1) * 10 + f * 2, v[f]);
    };
    put(7, 1, {0, 0, 100, 100, 1});
    put(7, 2, {5, 5, 6, 0, 1});   // y2 0: unused
    put(7, 3, {1, 2, 3, 4, 11});
    put(8, 25, {9, 9, 40, 10, 2005});
    // Made after the puts, since the library takes its bytes as a value and would not see later
    // changes to b.
    const auto lib = SymbolLibrary::FromBytes(Lib::ElevationSymbols, b);
    ASSERT_TRUE(lib.hasBlock(2));
    const auto e = lib.elements(2);
    // Slot 2 is left out although its kind is 1, because the marker of this library is the fourth
    // value and that is 0 there. The result therefore holds slots 1 and 3 of record 7, then slot
    // 25 of record 8.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1][4], 11);
    EXPECT_EQ(e[2][4], 2005);
    // Symbol 3 would need records 9 and 10, and the data ends with record 8.
    EXPECT_FALSE(lib.hasBlock(3));
    EXPECT_TRUE(lib.elements(3).empty());
}

// Goes through the ways a library can fall short: no file, too few records for names, a part
// record at the end, numbers out of range, and a block whose later records do not exist.
TEST(SymbolLibraryReader, ShortTruncatedAndMissingFiles) {
    testing_support::TempProgramFolder folder;
    // Missing: reads empty and is not created.
    const SymbolLibrary missing(Lib::PlanSymbols);
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.recordCount(), 0);
    EXPECT_FALSE(missing.hasNames());
    EXPECT_TRUE(missing.nameBytes(1).isEmpty());
    EXPECT_TRUE(missing.elements(1).empty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("MUHDAT.tlk"))));

    struct Case {
        Lib lib;
        int records, namesFrom;
    };
    // Both sides of the limit are tested: the first number is one record too few to list names,
    // the second is just enough. The limit differs by library, and for elevation symbols it is the
    // directory size itself.
    const Case cases[] = {{Lib::PlanSymbols, 4, 5},  {Lib::Fittings, 10, 11}, {Lib::ElevationSymbols, 3, 4},
                          {Lib::DetailSymbols, 10, 11}, {Lib::StandardAnnotation, 4, 5}};
    for (const Case& c : cases) {
        const auto shortLib = SymbolLibrary::FromBytes(c.lib, Records(c.records));
        const auto enough = SymbolLibrary::FromBytes(c.lib, Records(c.namesFrom));
        EXPECT_FALSE(shortLib.hasNames()) << LayoutOf(c.lib).fileName;
        EXPECT_TRUE(enough.hasNames()) << LayoutOf(c.lib).fileName;
    }
    // A part record counts for nothing; a block cut inside is read as far as it goes.
    QByteArray plan = Records(5) + QByteArray(100, '\x01');
    // Byte 8 of record 5 is the fifth value of slot 1, the marker of plan symbols, so symbol 1
    // gets one used element.
    base::PutI16(plan, 4 * 256 + 8, 1);
    const auto cut = SymbolLibrary::FromBytes(Lib::PlanSymbols, plan);
    EXPECT_EQ(cut.recordCount(), 5);
    EXPECT_EQ(cut.elements(1).size(), 1u);
    // Symbol 2 would start in record 6, where just 100 bytes exist. Those bytes are nonzero and
    // would read as used slots, so an empty result shows that the part record is not read.
    EXPECT_TRUE(cut.elements(2).empty());
    EXPECT_TRUE(cut.elements(0).empty());
    EXPECT_TRUE(cut.elements(61).empty());
    EXPECT_TRUE(cut.nameBytes(61).isEmpty());
    EXPECT_EQ(cut.slot(6, 1), Element{});
    // A plan record has 21 slots, so slot 22 gives zeros instead of the bytes left at the end of
    // the record.
    EXPECT_EQ(cut.slot(5, 22), Element{});
    // Annotation blocks: each existing record is read, missing ones skipped.
    QByteArray ann = Records(6);
    // Byte 12 of record 6 is the seventh value of slot 1, the annotation marker. Symbol 1 owns
    // records 5 to 14, so its block is incomplete but still gives this one element.
    base::PutI16(ann, 5 * 256 + 12, 2);
    const auto partial = SymbolLibrary::FromBytes(Lib::StandardAnnotation, ann);
    EXPECT_FALSE(partial.hasBlock(1));
    EXPECT_EQ(partial.elements(1).size(), 1u);
}

// The name takes 2 * 2 + 10 = 14 bytes, so 14 blanks fill its field of 28. The short name ends
// after 8 bytes, which is two kanji and four letters.
TEST(SymbolLibraryReader, NamesAsStored) {
    const auto r = ConvertSource(Lib::DetailSymbols, QStringLiteral("symbol 10 \"便器ABCDEFGHIJ\"\n"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const auto lib = SymbolLibrary::FromBytes(Lib::DetailSymbols, r.bytes);
    EXPECT_EQ(lib.nameBytes(10).size(), 28);
    EXPECT_EQ(lib.shortName(10), QStringLiteral("便器ABCD"));
    EXPECT_EQ(lib.fullName(10), QStringLiteral("便器ABCDEFGHIJ") + QString(14, QLatin1Char(' ')));
    // Symbol 11 is not in the source, yet its field holds blanks instead of zeros.
    EXPECT_EQ(lib.shortName(11), QString(8, QLatin1Char(' ')));
    // Eleven directory records and 99 blocks of 6 make 605, however few symbols the source names.
    EXPECT_EQ(r.bytes.size(), 605 * 256);
}

TEST(SymbolLibrarySource, RefusesWhatNoReaderCouldReadBack) {
    struct Case {
        Lib lib;
        const char* text;
        const char* fault;  // part of the message
    };
    // Each text breaks one rule, and the fragment beside it shows that the intended check refused
    // it. Where the fault is in a later element, the first is a valid frame. The elevation arc
    // starting at 0 fails on the marker, since there the start is the marker value; the detail arc
    // may start at 0 and fails on its end code, as 8000 exceeds 7288.
    const Case cases[] = {
        {Lib::PlanSymbols, "symbol 1 \"便所便所便\"\n", "takes 10 bytes"},
        {Lib::PlanSymbols, "symbol 61 \"x\"\n", "outside 1..60"},
        {Lib::PlanSymbols, "symbol 1 \"a\"\nsymbol 1 \"b\"\n", "twice"},
        {Lib::PlanSymbols, "symbol 1 \"a\"\n0 0 10 10 0 0\n", "used marker"},
        {Lib::PlanSymbols, "symbol 1 \"a\"\n0 0 10 10 20 0\n", "unknown"},
        {Lib::PlanSymbols, "symbol 1 \"a\"\n0 0 10 10 1\n", "5 values"},
        {Lib::PlanSymbols, "symbol 1 \"a\"\n0 0 40000 10 1 0\n", "16-bit"},
        {Lib::PlanSymbols, "0 0 10 10 1 0\n", "before the first symbol"},
        {Lib::ElevationSymbols, "symbol 1 \"a\"\n0 1 9 9 1\n0 0 40 0 2005\n", "used marker"},
        {Lib::ElevationSymbols, "symbol 1 \"a\"\n0 1 9 9 1\n0 0 9 9 13\n", "unknown"},
        {Lib::Fittings, "symbol 1 \"a\"\n0 0 900 0\n", "used marker"},
        {Lib::StandardAnnotation, "symbol 1 \"a\"\n0 0 0 9 9 0 9\n", "unknown"},
        {Lib::DetailSymbols, "symbol 1 \"a\"\n0 0 9 9 1\n0 0 9 0 999999\n", "16-bit"},
        {Lib::DetailSymbols, "symbol 1 \"a\"\n0 0 9 9 1\n0 0 9 0 8000\n", "end code"},
        {Lib::DetailSymbols, "symbol 1 \"\xe2\x91\xa0\xf0\x9f\x98\x80\"\n", "code page 932"},
    };
    for (const Case& c : cases) {
        const auto r = ConvertSource(c.lib, QString::fromUtf8(c.text));
        EXPECT_FALSE(r.ok()) << c.text;
        // A refused source must not leave partial records that a caller could write out.
        EXPECT_TRUE(r.bytes.isEmpty());
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.fault))) << r.error.toStdString();
    }
    // 21 elements fit a plan symbol, the 22nd does not.
    QString text = QStringLiteral("symbol 1 \"a\"\n");
    for (int i = 0; i < 21; ++i) text += QStringLiteral("0 0 10 10 1 0\n");
    EXPECT_TRUE(ConvertSource(Lib::PlanSymbols, text).ok());
    // Extends the accepted text by a single line, so the capacity limit is the one thing that can
    // make it fail.
    text += QStringLiteral("0 0 10 10 1 0\n");
    EXPECT_TRUE(ConvertSource(Lib::PlanSymbols, text).error.contains(QStringLiteral("more than 21")));
}

// Every library the build ships, decoded by an independent Python reader,
// agrees with this reader.
TEST(SymbolLibraryFiles, BuiltLibrariesAgreeWithIndependentReader) {
    const QString bin = testing_support::BuildProgramFolder();
    // Counting from 0 works because the Lib values are consecutive and in table order.
    for (int i = 0; i < LibCount; ++i) {
        const Layout& l = LayoutOf(static_cast<Lib>(i));
        const QString path = bin + QLatin1String(l.fileName);
        // ASSERT ends the test at the first missing library, since nothing after it could be
        // compared.
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {testing_support::SourceFile(QStringLiteral("shared/symbol_lib/tests/decode_tlk.py")), path});
        ASSERT_TRUE(py.waitForFinished(20000));
        ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        const QString expected = QString::fromUtf8(py.readAllStandardOutput());
        const auto lib = SymbolLibrary::FromFile(l.lib, path);
        EXPECT_EQ(lib.recordCount(), l.fullRecords());
        // One line per symbol: number, short name without trailing blanks, element count and the
        // sum of the element values. The script has to print the same format, because the two
        // texts are compared whole.
        QString mine;
        for (int n = 1; n <= l.symbols; ++n) {
            QString name = lib.shortName(n);
            while (name.endsWith(QLatin1Char(' '))) name.chop(1);
            const auto e = lib.elements(n);
            // The sum makes a wrong offset or a misread value show up without listing every
            // number. Adding all seven values is harmless for shorter elements, as their unused
            // values are 0.
            long long sum = 0;
            for (const Element& v : e)
                for (int16_t x : v) sum += x;
            // Symbols with neither a name nor an element are left out on this side, so the script
            // must leave them out too.
            if (!name.isEmpty() || !e.empty())
                mine += QStringLiteral("%1|%2|%3|%4\n").arg(n).arg(name).arg(e.size()).arg(sum);
        }
        EXPECT_EQ(mine, expected) << l.fileName;
        // Two empty texts would agree as well, so an empty library has to fail separately.
        EXPECT_FALSE(mine.isEmpty()) << l.fileName;
        if (l.hasBackup) {
            // The backup must match the library byte for byte, not just decode to the same
            // symbols.
            EXPECT_EQ(testing_support::ReadAll(bin + QLatin1String(l.stem) + QLatin1String(names::ExtSymbolLibBackup)),
                      testing_support::ReadAll(path))
                << l.stem;
        }
    }
    // The sample content the choosers and plan input rely on.
    const auto fit = SymbolLibrary::FromFile(Lib::Fittings, bin + QLatin1String(names::FittingLib));
    // Names are padded with blanks, so the text is trimmed before it is tested for being empty.
    for (int n = 1; n <= 99; ++n) EXPECT_NE(fit.shortName(n).trimmed(), QString()) << n;
    const auto plan = SymbolLibrary::FromFile(Lib::PlanSymbols, bin + QLatin1String(names::PlanSymbolLib));
    // Marks the kinds found across all plan symbols; the hundreds digit is ignored, so 305 counts
    // as kind 5. The clamp keeps the index inside the array.
    std::array<bool, 20> kinds{};
    for (int n = 1; n <= 60; ++n)
        for (const Element& e : plan.elements(n)) kinds[std::clamp(e[4] % 100, 0, 19)] = true;
    // Starts at 1 because index 0 collects values that are not kinds.
    for (int k = 1; k <= 19; ++k) EXPECT_TRUE(kinds[k]) << "plan kind " << k;
}

}  // namespace
}  // namespace shared::symlib
