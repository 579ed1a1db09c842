/*
 * Reads symbol libraries made of 256-byte records, using a table of layouts to find names and
 * elements. LayoutOf or LayoutByName picks the table row; a SymbolLibrary keeps a pointer to that
 * row beside the file's bytes, and its methods compute record and byte offsets from the two.
 * Out-of-range requests give empty or zero results instead of errors. Separate helpers turn arc
 * angle pairs and convert between symbol numbers and choice texts.
 */
#include "shared/symbol_lib/symbol_lib.h"

#include "base/bytes.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/record_file.h"
#include "base/sjis.h"

namespace shared::symlib {

namespace {

constexpr int Rec = 256;

// file, stem, backup, dir records, entries/record, entry bytes, name bytes,
// symbols, block records, elements/record, values/element, marker, capacity, names from
const Layout Layouts[LibCount] = {
    {Lib::PlanSymbols, "MUHDAT.tlk", "MUHDAT", true, 4, 15, 17, 8, 60, 1, 21, 6, 5, 21, 5},
    {Lib::StandardAnnotation, "MULPDAT.tlk", "MULPDAT", false, 4, 15, 17, 8, 60, 10, 18, 7, 7, 180, 5},
    {Lib::FlatAnnotation, "MULFDAT.tlk", "MULFDAT", false, 4, 15, 17, 8, 60, 10, 18, 7, 7, 180, 5},
    {Lib::Fittings, "ZUDUROV.tlk", "ZUDUROV", true, 11, 9, 28, 28, 99, 5, 30, 4, 4, 150, 11},
    {Lib::ElevationSymbols, "ZEDARER.tlk", "ZEDARER", true, 4, 15, 17, 8, 60, 2, 25, 5, 4, 50, 4},
    {Lib::DetailSymbols, "MUHSDAT.tlk", "MUHSDAT", false, 11, 9, 28, 28, 99, 6, 25, 5, 5, 150, 11},
};

}  // namespace

// The enum value is the table index, so the rows of Layouts must stay in the order of Lib;
// Fittings, for example, has value 3 and must be the fourth row.
const Layout& LayoutOf(Lib lib) { return Layouts[static_cast<int>(lib)]; }

const Layout* LayoutByName(const QString& stemOrFileName) {
    for (const Layout& l : Layouts) {
        if (stemOrFileName.compare(QLatin1String(l.stem), Qt::CaseInsensitive) == 0 ||
            stemOrFileName.compare(QLatin1String(l.fileName), Qt::CaseInsensitive) == 0)
            return &l;
    }
    return nullptr;
}

double ArcStartAngle(int startValue) { return startValue / 1000.0; }
// Both divisions by ten are on integers, so the last digit is dropped: 2239 gives 223, then 123,
// then 1.23 radians.
double ArcEndAngle(int endCode) { return (endCode / 10 - 100) / 100.0; }

ArcAngles TurnArc(int startValue, int endCode, int degrees) {
    // The rounded quarter turns are 1571, 3142 and 4712 milliradians for 90, 180 and 270 degrees.
    const int d = base::CInt(degrees / 90.0 * 1.570795 * 1000.0);
    int a = base::I16(static_cast<long long>(startValue) + d);
    int e = base::I16(static_cast<long long>(endCode) - 1005 + d);
    // Both angles drop by a full turn together, even if just one exceeds it, and a negative result
    // is lifted again below. Start 5000 with code 2005 turned by 180 gives 8142 and 4142, then
    // 1859 and -2141, and finally 1859 and 4142. A value of exactly 6283 stays.
    if (a > 6283 || e > 6283) {
        a = base::I16(static_cast<long long>(a) - 6283);
        e = base::I16(static_cast<long long>(e) - 6283);
    }
    if (a < 0) a = base::I16(static_cast<long long>(a) + 6283);
    if (e < 0) e = base::I16(static_cast<long long>(e) + 6283);
    ArcAngles out;
    out.start = static_cast<int16_t>(a);
    // 4142 is cut to 4140 and stored as 5145, so the code ends in 5 again.
    out.endCode = base::I16(static_cast<long long>(e / 10) * 10 + 1005);
    return out;
}

// The layout pointer refers to the static table, so copies of a library can share it without
// owning it.
SymbolLibrary::SymbolLibrary(const Layout* layout, QByteArray bytes, bool exists)
    : layout_(layout), bytes_(std::move(bytes)), exists_(exists) {}

SymbolLibrary::SymbolLibrary(Lib lib, const QString& folder)
    : SymbolLibrary(FromFile(lib, (folder.isEmpty() ? base::ProgramFolder() : base::WithTrailingSlash(folder)) +
                                      QLatin1String(LayoutOf(lib).fileName))) {}

SymbolLibrary SymbolLibrary::FromFile(Lib lib, const QString& path) {
    bool exists = false;
    QByteArray bytes = base::ReadFileBytes(path, &exists);
    return SymbolLibrary(&LayoutOf(lib), std::move(bytes), exists);
}

SymbolLibrary SymbolLibrary::FromBytes(Lib lib, QByteArray bytes) {
    return SymbolLibrary(&LayoutOf(lib), std::move(bytes), true);
}

// Symbol 81 of the fittings has its name in record 80 / 9 + 1 = 9 at offset (80 % 9) * 28 = 224.
// The check against dirRecords keeps element records from being read as names.
QByteArray SymbolLibrary::nameBytes(int n) const {
    const Layout& l = *layout_;
    if (n < 1 || n > l.symbols) return {};
    const int r = l.nameRecord(n);
    if (r > l.dirRecords || r > recordCount()) return {};
    return bytes_.mid(qsizetype(r - 1) * Rec + l.nameOffset(n), l.nameBytes);
}

QString SymbolLibrary::shortName(int n) const { return base::FromSjis(nameBytes(n).left(8)); }

QString SymbolLibrary::fullName(int n) const { return base::FromSjis(nameBytes(n)); }

bool SymbolLibrary::hasBlock(int n) const {
    return n >= 1 && n <= layout_->symbols && recordCount() >= layout_->recordsNeeded(n);
}

Element SymbolLibrary::slot(int record, int j) const {
    Element e{};
    const Layout& l = *layout_;
    if (record < 1 || record > recordCount() || j < 1 || j > l.elementsPerRecord) return e;
    const int at = (record - 1) * Rec + l.elementOffset(j);
    for (int f = 0; f < l.valuesPerElement; ++f) e[f] = base::GetI16(bytes_, at + f * 2);
    return e;
}

// The result is compacted: empty slots are left out, so an index into it is not a slot number. A
// block that is cut short still gives its existing records, even where hasBlock is false.
std::vector<Element> SymbolLibrary::elements(int n) const {
    std::vector<Element> out;
    const Layout& l = *layout_;
    if (n < 1 || n > l.symbols) return out;
    for (int r = l.firstRecord(n); r <= l.lastRecord(n) && r <= recordCount(); ++r) {
        for (int j = 1; j <= l.elementsPerRecord; ++j) {
            const Element e = slot(r, j);
            if (e[l.markerValue - 1] >= 1) out.push_back(e);
        }
    }
    return out;
}

QString ChoiceText(int shownNumber, const QString& shortName, bool padTo8) {
    QString name = shortName;
    // Padding counts characters, not Shift_JIS bytes, so a name of two kanji gets six blanks.
    if (padTo8 && name.size() < 8) name += QString(8 - name.size(), QLatin1Char(' '));
    return base::Format(shownNumber, QStringLiteral("00")) + name;
}

int ChoiceNumber(const QString& text) {
    if (text.isEmpty()) return 0;
    const double v = base::Val(text.left(2));
    // The range test comes first so that CInt is given only values that fit 16 bits.
    if (v < -32768 || v > 32767) return 0;
    return base::CInt(v);
}

}  // namespace shared::symlib
