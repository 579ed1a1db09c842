/*
 * Converts the text form of a symbol library into its complete binary records. ConvertSource first
 * parses and checks the whole text, collecting symbols in a map, and stops at the first fault with
 * a line number and no bytes. Once the text has passed, it lays out the directory and the element
 * blocks with the same Layout arithmetic that the reader uses. KindFault holds the rules on
 * element kinds that differ between libraries.
 */
#include "shared/symbol_lib/symbol_source.h"

#include "base/bytes.h"
#include "base/sjis.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <map>
#include <vector>

namespace shared::symlib {

namespace {

constexpr int Rec = 256;

// Holds one parsed symbol until the whole text has been accepted; the first entry of elements is
// the frame.
struct SourceSymbol {
    QString name;
    std::vector<Element> elements;
};

// An end code is 1005 plus milliradians, so the accepted range 1005 to 7288 covers an end from
// zero to a full turn of 6283.
bool IsArcCode(int code) { return code >= 1005 && code <= 1005 + 6283; }

// Empty when the element's kind means something to the readers of `lib`.
QString KindFault(Lib lib, const Element& e, bool frame) {
    // Called after the marker check, so the value named by markerValue is already at least 1 here.
    switch (lib) {
        case Lib::PlanSymbols: {
            // The last two digits are the kind and the hundreds digit is a separate flag: 305 is
            // kind 5 with hundreds 3 and passes, while 105 is refused. Digits above the hundreds
            // are not examined.
            const int kind = e[4] % 100;
            const int hundreds = (e[4] / 100) % 10;
            if (kind < 1 || kind > 19) return QStringLiteral("plan kind %1 unknown").arg(e[4]);
            if (hundreds != 0 && hundreds != 3) return QStringLiteral("plan kind %1: hundreds digit").arg(e[4]);
            return {};
        }
        case Lib::StandardAnnotation:
        case Lib::FlatAnnotation: {
            // Kinds 5 and 6 are arcs, for which values 3, 4 and 5 hold radius, start and end code.
            const int kind = e[6];
            if (kind < 1 || kind > 6) return QStringLiteral("annotation kind %1 unknown").arg(kind);
            if (frame && kind > 4) return QStringLiteral("the frame cannot be an arc");
            if (!frame && kind >= 5) {
                if (e[2] <= 0) return QStringLiteral("arc radius must be positive");
                if (e[3] < 0 || e[3] > 6283) return QStringLiteral("arc start outside 0..6283");
                if (!IsArcCode(e[4])) return QStringLiteral("arc end code outside 1005..7288");
            }
            return {};
        }
        // Fittings have no kind value to check; the marker test in ConvertSource is the one rule
        // on their contents.
        case Lib::Fittings: return {};
        case Lib::ElevationSymbols:
        case Lib::DetailSymbols: {
            const int kind = e[4];
            // The fifth value serves two purposes: below 1000 it is a kind, from 1000 on it is an
            // arc's end code. Values 1000 to 1004 therefore fail as end codes.
            if (kind >= 1000) {
                if (frame) return QStringLiteral("the frame cannot be an arc");
                if (!IsArcCode(kind)) return QStringLiteral("arc end code %1 outside 1005..7288").arg(kind);
                if (e[2] <= 0) return QStringLiteral("arc radius must be positive");
                if (e[3] < 0 || e[3] > 6283) return QStringLiteral("arc start outside 0..6283");
                return {};
            }
            // Elevation symbols are placed as face-drawing elements (kinds 1-12).
            if (lib == Lib::ElevationSymbols) {
                if (kind >= 1 && kind <= 12) return {};
                return QStringLiteral("elevation kind %1 unknown").arg(kind);
            }
            if (kind < 1) return QStringLiteral("detail kind %1 unknown").arg(kind);
            return {};
        }
    }
    return {};
}

}  // namespace

ConvertResult ConvertSource(Lib lib, const QString& text) {
    const Layout& l = LayoutOf(lib);
    ConvertResult out;
    // A std::map leaves its entries in place when others are added, which keeps the pointer in
    // current valid. A container that moves its entries would break that.
    std::map<int, SourceSymbol> symbols;
    SourceSymbol* current = nullptr;
    // The minus sign is accepted so that a negative number gets the range message instead of the
    // syntax message. The name may be empty but cannot contain a quotation mark.
    static const QRegularExpression header(QStringLiteral("^symbol\\s+(-?\\d+)\\s+\"([^\"]*)\"\\s*$"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto fail = [&](int line, const QString& what) {
        out.error = QStringLiteral("line %1: %2").arg(line).arg(what);
        out.bytes.clear();
        return out;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // A line that begins with this word is taken as a header, so a misspelt header is reported
        // as such and not as a bad element.
        if (line.startsWith(QLatin1String("symbol"))) {
            const auto m = header.match(line);
            if (!m.hasMatch()) return fail(lineNo, QStringLiteral("expected: symbol n \"name\""));
            bool okNumber = false;
            const int n = m.captured(1).toInt(&okNumber);
            // okNumber is false when the digits overflow an int, which is reported as out of range
            // too.
            if (!okNumber || n < 1 || n > l.symbols)
                return fail(lineNo, QStringLiteral("symbol number outside 1..%1").arg(l.symbols));
            if (symbols.count(n)) return fail(lineNo, QStringLiteral("symbol %1 given twice").arg(n));
            const QString name = m.captured(2);
            const QByteArray sjis = base::ToSjis(name);
            // The name must survive conversion to Shift_JIS and back unchanged; otherwise the
            // reader would show a different name.
            if (base::FromSjis(sjis) != name)
                return fail(lineNo, QStringLiteral("name \"%1\" has no code page 932 form").arg(name));
            // The limit is in bytes, not characters: five kanji take 10 bytes and do not fit a
            // field of 8.
            if (sjis.size() > l.nameBytes)
                return fail(lineNo, QStringLiteral("name \"%1\" takes %2 bytes, the field holds %3")
                                        .arg(name)
                                        .arg(sjis.size())
                                        .arg(l.nameBytes));
            current = &symbols[n];
            current->name = name;
            continue;
        }
        if (!current) return fail(lineNo, QStringLiteral("element before the first symbol line"));
        const QStringList parts = line.split(blanks, Qt::SkipEmptyParts);
        // This check must precede the loop below, since it also keeps the index f inside the seven
        // values of an Element.
        if (parts.size() != l.valuesPerElement)
            return fail(lineNo, QStringLiteral("%1 values, the library has %2 per element")
                                    .arg(parts.size())
                                    .arg(l.valuesPerElement));
        Element e{};
        for (int f = 0; f < parts.size(); ++f) {
            bool okValue = false;
            const int v = parts[f].toInt(&okValue);
            if (!okValue || v < -32768 || v > 32767)
                return fail(lineNo, QStringLiteral("value %1 is not a 16-bit whole number").arg(parts[f]));
            e[f] = static_cast<int16_t>(v);
        }
        if (e[l.markerValue - 1] < 1)
            return fail(lineNo, QStringLiteral("value %1 (the used marker) must be at least 1").arg(l.markerValue));
        // Keeps a symbol inside its own block. A 22nd plan element would land in record
        // firstRecord + 21 / 21, the first record of the next symbol.
        if (int(current->elements.size()) >= l.capacity)
            return fail(lineNo, QStringLiteral("more than %1 elements in one symbol").arg(l.capacity));
        const QString kind = KindFault(lib, e, current->elements.empty());
        if (!kind.isEmpty()) return fail(lineNo, kind);
        current->elements.push_back(e);
    }

    // Zero fill makes every slot that is not written below read as unused, because its marker is
    // 0.
    QByteArray bytes(qsizetype(l.fullRecords()) * Rec, '\0');
    // Symbols absent from the source get a name field as well, filled with blanks instead of
    // zeros. Replacing exactly nameBytes bytes keeps the later offsets right.
    for (int n = 1; n <= l.symbols; ++n) {
        const int at = (l.nameRecord(n) - 1) * Rec + l.nameOffset(n);
        const auto it = symbols.find(n);
        const QByteArray name = base::FixedSjis(it == symbols.end() ? QString() : it->second.name, l.nameBytes);
        bytes.replace(at, l.nameBytes, name);
    }
    for (const auto& [n, s] : symbols) {
        for (int i = 0; i < int(s.elements.size()); ++i) {
            // Element index 25 of elevation symbol 2, with 25 slots to a record, goes to record 7
            // + 25 / 25 = 8, slot 1.
            const int record = l.firstRecord(n) + i / l.elementsPerRecord;
            const int at = (record - 1) * Rec + l.elementOffset(i % l.elementsPerRecord + 1);
            for (int f = 0; f < l.valuesPerElement; ++f) base::PutI16(bytes, at + f * 2, s.elements[i][f]);
        }
    }
    out.bytes = bytes;
    return out;
}

}  // namespace shared::symlib
