#pragma once
// Quoted-value text files: settings, lists and work files, Shift_JIS.
//
// Reading follows the classic "Input #" rules: values are separated by commas
// or line ends; a value in double quotes is taken up to the closing quote;
// an unquoted value ends at a comma or line end and is trimmed. "Line Input #"
// reads a whole line. CR, LF and CR LF all end a line.
// Writing follows "Write #" (texts quoted, numbers bare, separated by commas)
// and "Print #" (texts as they are, numbers in print form); lines end in CR LF.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <variant>
#include <vector>

namespace base {

class TextReader {
public:
    // Reads the whole file. A missing file gives an empty reader with
    // exists() false; nothing is ever created here.
    explicit TextReader(const QString& path);
    static TextReader FromBytes(const QByteArray& sjisBytes);

    bool exists() const { return exists_; }
    bool atEnd() const;           // EOF(): no byte is left to read
    // Next value as text ("Input #" into a string variable). Past the end: error 62.
    QString inputText();
    // Next value as a number ("Input #" into a number variable): Val of the field.
    double inputNumber();
    // The rest of the current line ("Line Input #"). Past the end: error 62.
    QString lineInput();
    // Like inputText, but returns false at the end instead of raising.
    bool tryInputText(QString& out);

private:
    TextReader() = default;
    QString text_;
    qsizetype pos_ = 0;
    bool exists_ = false;
};

class FileBatch;

using TextValue = std::variant<QString, int, float, double>;

class TextWriter {
public:
    TextWriter() = default;
    // "Write #" of one line of values.
    void writeLine(const std::vector<TextValue>& values);
    // "Print #" of texts and numbers glued as they are given, then CR LF.
    void printLine(const QString& text);
    void print(const QString& text);  // no line end
    void newLine();
    const QString& text() const { return text_; }
    QByteArray bytes() const;         // Shift_JIS
    // Writes the file atomically (RunError on failure, old file kept).
    void commit(const QString& path) const;
    // Stages the file in a batch of files written as one unit.
    void commit(const QString& path, FileBatch& batch) const;

private:
    QString text_;
};

// The Shift_JIS bytes of the lines, each ended by CR LF (the bytes a
// TextWriter printing them line by line gives), without going through one
// text of the whole file.
QByteArray SjisLines(const QStringList& lines);

// Reads every value of a file at once (settings files): a missing file gives an empty list.
QStringList ReadAllValues(const QString& path, bool* exists = nullptr);

}  // namespace base
