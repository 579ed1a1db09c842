/*
 * Checks reading and writing of comma-separated text files. TextReader takes single values or
 * whole lines from a file or from bytes in memory; TextWriter collects its output in memory until
 * commit puts it into a file. Text is Shift_JIS on disk, so expected bytes outside ASCII are given
 * through Hex. The last test joins both halves by reading back what was committed.
 */
#include "base/run_error.h"
#include "base/text_file.h"
#include "base/testing/test_support.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using testing_support::ErrorOf;
using testing_support::Hex;
using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Relies on tryInputText returning false at the end of the data, where inputText would raise an
// error.
QStringList AllTexts(const QByteArray& bytes) {
    auto r = base::TextReader::FromBytes(bytes);
    QStringList out;
    QString v;
    while (r.tryInputText(v)) out.append(v);
    return out;
}


// A comma promises another value, so "a,", though nothing follows it, gives "a" and an empty one.
// A line end after a value only closes it, so the final CR LF adds nothing.
TEST(TextReader, InputFollowsTheQuotedValueRules) {
    struct Case {
        QByteArray bytes;
        QStringList values;
    } cases[] = {
        {"\"abc\",12\r\n", {"abc", "12"}},
        {"  x y  ,\t z \r\n", {"x y", "z"}},                 // unquoted values trimmed
        {"\"a,b\" junk,c\n", {"a,b", "c"}},                  // junk after the quote dropped
        {"\"  keep  \"\r\n", {"  keep  "}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},              // CR, LF and CR LF end lines
        {"\"\"\r\n\"\"\r\n", {"", ""}},
        {"a,\r\n", {"a", ""}},
        {"\r\n\r\nx", {"", "", "x"}},                        // an empty line is an empty value
        {"\"open\r\nnext\r\n", {"open", "next"}},            // a quote left open ends at the line end
        {"", {}},
        // Shift_JIS on disk, including a trail byte 0x5C
        {Hex("22 8db689ba925b 22 0d0a 22 cab0c4deb3aab1 22 2c 955c 0d0a"), {U("左下端"), U("ﾊｰﾄﾞｳｪｱ"), U("表")}},
    };
    for (const auto& c : cases) EXPECT_EQ(AllTexts(c.bytes), c.values) << c.bytes.toHex().toStdString();
}

TEST(TextReader, NumbersLinesAndTheEnd) {
    // The first line serves four number reads: spaces and quotes around a number do not matter,
    // and "abc" counts as 0. The second is read whole, so its comma and quotes stay in the text.
    auto r = base::TextReader::FromBytes("12, -3.5 ,\"7\",abc\r\nfirst, \"line\"\r\n\r\nlast");
    EXPECT_EQ(r.inputNumber(), 12.0);
    EXPECT_EQ(r.inputNumber(), -3.5);
    EXPECT_EQ(r.inputNumber(), 7.0);
    EXPECT_EQ(r.inputNumber(), 0.0);
    EXPECT_EQ(r.lineInput(), QString("first, \"line\""));
    EXPECT_EQ(r.lineInput(), QString());
    // The empty line just read is not the end, since "last" still follows without a line end of
    // its own.
    EXPECT_FALSE(r.atEnd());
    EXPECT_EQ(r.lineInput(), QString("last"));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(ErrorOf([&] { r.lineInput(); }), base::err::PastEndOfFile);
    EXPECT_EQ(ErrorOf([&] { r.inputText(); }), base::err::PastEndOfFile);
    QString v = "unchanged";
    EXPECT_FALSE(r.tryInputText(v));

    // A value read by Input leaves the reader at the start of the next line.
    auto s = base::TextReader::FromBytes("\"a\"\r\nrest of it\r\n");
    EXPECT_EQ(s.inputText(), QString("a"));
    EXPECT_EQ(s.lineInput(), QString("rest of it"));
    EXPECT_TRUE(s.atEnd());
}

TEST(TextReader, MissingFileIsNeverCreated) {
    TempProgramFolder pf;
    const QString path = pf.path() + "Muprset.isu";
    // Opening a missing file raises no error; the reader acts as an empty one, and exists() tells
    // the two apart.
    base::TextReader r(path);
    EXPECT_FALSE(r.exists());
    EXPECT_TRUE(r.atEnd());
    // Starts as true so that the check below proves ReadAllValues has set it.
    bool exists = true;
    EXPECT_TRUE(base::ReadAllValues(path, &exists).isEmpty());
    EXPECT_FALSE(exists);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TextWriter, WriteAndPrintForms) {
    base::TextWriter w;
    // Text is quoted and numbers are not. 0.5f loses its leading zero and becomes .5, and a null
    // string is written as an empty pair of quotes. print, used below, adds neither quotes nor a
    // line end.
    w.writeLine({U("左下端"), 1820, 0.5f, -2.25, QString()});
    w.print("A");
    w.print(U("ｱ"));
    w.newLine();
    w.printLine(U("表"));
    EXPECT_EQ(w.bytes(), QByteArray("\"") + Hex("8db689ba925b") + "\",1820,.5,-2.25,\"\"\r\nA" + Hex("b1") +
                             "\r\n" + Hex("955c") + "\r\n");
}

TEST(TextWriter, CommitRoundTripsThroughTheReader) {
    TempProgramFolder pf;
    const QString path = pf.path() + "Muprset.isu";
    const QStringList settings = {pf.dataPath(), "", U("プリンタ"), U("左下端"), "0.025", "1820", U("ﾊｰﾄﾞｳｪｱ"), "0"};
    base::TextWriter w;
    for (const QString& s : settings) w.writeLine({s});
    w.commit(path);
    const QByteArray onDisk = ReadAll(path);
    EXPECT_TRUE(onDisk.contains(Hex("22 8376838a8393835e 22 0d0a")));
    // This count and the next agree only if each setting has one line and no LF stands without its
    // CR.
    EXPECT_EQ(onDisk.count('\n'), settings.size());
    EXPECT_EQ(onDisk.count("\r\n"), settings.size());
    bool exists = false;
    EXPECT_EQ(base::ReadAllValues(path, &exists), settings);
    EXPECT_TRUE(exists);

    // Rewriting replaces the whole file.
    base::TextWriter shorter;
    // Much shorter than the first version, so any old bytes left behind the new text would show.
    shorter.writeLine({QString("x")});
    shorter.commit(path);
    EXPECT_EQ(ReadAll(path), QByteArray("\"x\"\r\n"));
}

}  // namespace
