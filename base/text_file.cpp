/*
 * Reads a Shift_JIS text file whole into one decoded string and moves a single position through
 * it, and builds output text in memory until it is encoded and handed on. Field reads and line
 * reads share that position, so they may be mixed: one starts where the last stopped. Field reads
 * all go through tryInputText; inputText only turns its end-of-text result into an error. On the
 * writing side calls just append, and no file is touched before a commit.
 */
#include "base/text_file.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"

namespace base {
namespace {

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

TextReader::TextReader(const QString& path) {
    const QByteArray bytes = ReadFileBytes(path, &exists_);
    text_ = FromSjis(bytes);
}

TextReader TextReader::FromBytes(const QByteArray& sjisBytes) {
    TextReader r;
    r.exists_ = true;
    r.text_ = FromSjis(sjisBytes);
    return r;
}

bool TextReader::atEnd() const { return pos_ >= text_.size(); }

// Consumes one line end (CR LF, CR or LF) at the position, if there is one.
static void SkipLineEnd(const QString& t, qsizetype& pos) {
    if (pos < t.size() && t[pos] == u'\r') {
        ++pos;
        if (pos < t.size() && t[pos] == u'\n') ++pos;
    } else if (pos < t.size() && t[pos] == u'\n') {
        ++pos;
    }
}

namespace {

// out = text.mid(from, n), in the room out already has when it is its own.
void Assign(QString& out, const QString& text, qsizetype from, qsizetype n) {
    // An empty field has nothing to copy, so it takes what mid gives for zero characters.
    if (n == 0) return void(out = text.mid(from, 0));
    // If out still shares its text with a copy, such as the one ReadAllValues has just appended,
    // resize and data detach it first, so the stored value stays as it was.
    out.resize(n);
    std::copy_n(text.constData() + from, n, out.data());
}

}  // namespace

// For the text "A,B"x, 12 and a CR LF, the first call gives A,B (the x is dropped, the comma
// consumed) and the second gives 12. The end is tested before blanks are skipped, so trailing
// blanks alone still give one empty value.
bool TextReader::tryInputText(QString& out) {
    if (atEnd()) return false;
    const qsizetype n = text_.size();
    while (pos_ < n && IsBlank(text_[pos_])) ++pos_;
    if (pos_ < n && text_[pos_] == u'"') {
        // A quoted value runs to the closing quote; anything after it up to the
        // next comma or line end is dropped.
        const qsizetype start = ++pos_;
        // A quote left open ends at the line end, so one damaged value does
        // not swallow the rest of the file.
        qsizetype close = start;
        while (close < n && text_[close] != u'"' && !IsLineEnd(text_[close])) ++close;
        Assign(out, text_, start, close - start);
        // Only a closing quote is stepped over. A line end stays unread here, so that the code at
        // the bottom consumes it exactly once.
        pos_ = close < n && text_[close] == u'"' ? close + 1 : close;
        while (pos_ < n && text_[pos_] != u',' && !IsLineEnd(text_[pos_])) ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < n && text_[pos_] != u',' && !IsLineEnd(text_[pos_])) ++pos_;
        // Trimming moves only end; pos_ must stay on the separator for the step below.
        qsizetype end = pos_;
        while (end > start && IsBlank(text_[end - 1])) --end;
        Assign(out, text_, start, end - start);
    }
    // Just one separator is consumed. Two commas in a row therefore give an empty value between
    // them, while a comma as the very last character leaves the reader at its end, with no further
    // value.
    if (pos_ < n && text_[pos_] == u',')
        ++pos_;
    else
        SkipLineEnd(text_, pos_);
    return true;
}

QString TextReader::inputText() {
    QString value;
    if (!tryInputText(value)) Raise(err::PastEndOfFile);
    return value;
}

double TextReader::inputNumber() { return Val(inputText()); }

// After a field that ended at a comma this gives the remainder of that line, blanks and quotes
// included. An empty line gives an empty string, not an error.
QString TextReader::lineInput() {
    if (atEnd()) Raise(err::PastEndOfFile);
    const qsizetype start = pos_;
    while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
    QString line = text_.mid(start, pos_ - start);
    SkipLineEnd(text_, pos_);
    return line;
}

// ---- Writer -----------------------------------------------------------------

void TextWriter::writeLine(const std::vector<TextValue>& values) {
    // The comma goes in front of every value but the first, so no line ends in one, and an empty
    // list writes a bare line end.
    bool first = true;
    for (const TextValue& v : values) {
        if (!first) text_.append(u',');
        first = false;
        if (const auto* s = std::get_if<QString>(&v)) {
            // The quotes keep commas and outer blanks inside a text from being split off or
            // trimmed by tryInputText.
            text_.append(u'"');
            text_.append(*s);
            text_.append(u'"');
        } else if (const auto* i = std::get_if<int>(&v)) {
            text_.append(WriteForm(*i));
        } else if (const auto* f = std::get_if<float>(&v)) {
            text_.append(WriteForm(*f));
        } else if (const auto* d = std::get_if<double>(&v)) {
            text_.append(WriteForm(*d));
        }
    }
    newLine();
}

void TextWriter::printLine(const QString& text) {
    text_.append(text);
    newLine();
}

void TextWriter::print(const QString& text) { text_.append(text); }

void TextWriter::newLine() { text_.append(QStringLiteral("\r\n")); }

QByteArray TextWriter::bytes() const { return ToSjis(text_); }

void TextWriter::commit(const QString& path) const { WriteFileAtomic(path, bytes()); }

// The text is encoded at this call, so anything appended afterwards is not part of what was
// staged.
void TextWriter::commit(const QString& path, FileBatch& batch) const { batch.stage(path, bytes()); }

QByteArray SjisLines(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& l : lines) size += l.size() + 2;
    QByteArray out;
    // The extra eighth leaves room for characters that need two bytes: 800 units reserve 900
    // bytes. It is only a guess at the size; out still grows if it falls short.
    out.reserve(size + size / 8);
    for (const QString& l : lines) {
        const char16_t* c = reinterpret_cast<const char16_t*>(l.constData());
        const qsizetype n = l.size();
        qsizetype i = 0;
        while (i < n && c[i] < 0x80) ++i;
        // A line wholly below 0x80 needs one byte a character and is narrowed in place. A single
        // higher unit sends the whole line through ToSjis.
        if (i == n) {
            const qsizetype at = out.size();
            out.resize(at + n);
            char* d = out.data() + at;
            for (qsizetype k = 0; k < n; ++k) d[k] = static_cast<char>(c[k]);
        } else {
            out += ToSjis(l);
        }
        out += "\r\n";
    }
    return out;
}

QStringList ReadAllValues(const QString& path, bool* exists) {
    TextReader reader(path);
    // A missing file and an empty one both give an empty list; this flag is what tells them apart.
    if (exists) *exists = reader.exists();
    QStringList values;
    QString v;
    while (reader.tryInputText(v)) values.append(v);
    return values;
}

}  // namespace base
