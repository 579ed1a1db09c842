/*
 * Converts text to and from CP932 bytes, and builds fixed-width fields, 16-bit character codes and
 * width changes on top. ToSjis and FromSjis return early for pure ASCII and otherwise pass UTF-8
 * through a per-thread Converter, whose loop hands each unconvertible sequence to a callback.
 * FitsSjis, SjisLength, FixedSjis and the two code functions rest on that pair. JisToSjis is plain
 * arithmetic, and the width functions work on UTF-16 units with two parallel kana tables, without
 * iconv.
 */
#include "base/sjis.h"

#include <cerrno>
#include <iconv.h>

namespace base {
namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        // iconv_open reports failure as -1, which is no descriptor and must not be closed.
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`; on an input sequence that cannot be converted calls
    // onBad(out, in, left), which appends a replacement and returns how many
    // input bytes to skip.
    template <typename OnBad>
    QByteArray run(const char* in, size_t left, OnBad onBad) {
        QByteArray out;
        // Without a descriptor the result is empty; no error is raised.
        if (!valid()) return out;
        // The descriptor is reused between calls, so it is put back into its initial state first.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(static_cast<qsizetype>(left * 2 + 16));
        size_t done = 0;
        char* src = const_cast<char*>(in);
        while (left > 0) {
            char* dst = out.data() + done;
            size_t room = static_cast<size_t>(out.size()) - done;
            // iconv moves src and dst and lowers left even when it stops early, so done is updated
            // before the error is looked at and the part already converted is kept.
            const size_t r = iconv(cd_, &src, &left, &dst, &room);
            done = static_cast<size_t>(dst - out.data());
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                // Growing may move the buffer, which is why dst is worked out again from done on
                // each pass.
                out.resize(out.size() * 2 + 16);
                continue;
            }
            // EILSEQ or EINVAL (an incomplete sequence at the end).
            out.resize(static_cast<qsizetype>(done));
            // The buffer now ends at the converted bytes, so the callback can simply append. It
            // must return 1 to left: 0 would repeat the same input for ever, and more than left
            // would wrap the unsigned count.
            const size_t skip = onBad(out, src, left, errno == EINVAL);
            done = static_cast<size_t>(out.size());
            out.resize(static_cast<qsizetype>(done + left * 2 + 16));
            src += skip;
            left -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(static_cast<qsizetype>(done));
        return out;
    }

private:
    iconv_t cd_;
};

Converter& ToCp932() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& FromCp932() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

bool IsAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// The high bits of the lead byte give the length: 0xE3 & 0xF0 is 0xE0, so 3. A stray continuation
// byte counts as 1, so a caller still moves on.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// The gap from 0xA0 to 0xDF is left out because half-width katakana are single bytes there.
bool IsLeadByte(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

QByteArray ToSjis(const QString& text) {
    // Empty text also leaves here.
    if (IsAscii(text)) return text.toLatin1();
    const QByteArray utf8 = text.toUtf8();
    return ToCp932().run(utf8.constData(), static_cast<size_t>(utf8.size()),
                         [](QByteArray& out, const char* src, size_t left, bool) -> size_t {
                             out.append('?');
                             // Skipping the whole UTF-8 character gives one "?" per character; a
                             // 4-byte one would otherwise give several.
                             const size_t n = Utf8SequenceLength(static_cast<unsigned char>(*src));
                             return n < left ? n : left;
                         });
}

bool FitsSjis(const QString& text) {
    if (IsAscii(text)) return true;
    // A "?" that was in the text from the start comes back as itself and does not count as a loss.
    return FromSjis(ToSjis(text)) == text;
}

QString FromSjis(const QByteArray& bytes) {
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return QString::fromLatin1(bytes);
    const QByteArray utf8 =
        FromCp932().run(bytes.constData(), static_cast<size_t>(bytes.size()),
                        [](QByteArray& out, const char* src, size_t left, bool incomplete) -> size_t {
                            out.append("\xEF\xBF\xBD");  // U+FFFD
                            // After a bad sequence only one byte is dropped, so the byte behind it
                            // can still be read as a character: 0x81 0x20 gives U+FFFD and a
                            // blank. An incomplete end is dropped whole.
                            return incomplete ? left : 1;
                        });
    return QString::fromUtf8(utf8);
}

int SjisLength(const QString& text) { return static_cast<int>(ToSjis(text).size()); }

QByteArray FixedSjis(const QString& text, int width, char pad) {
    if (width <= 0) return {};
    QByteArray s = ToSjis(text);
    if (s.size() > width) {
        // Cut before the character that would cross the width.
        int keep = 0;
        // The walk starts at the front because a trail byte can have the value of a lead byte.
        // With three double-byte characters and width 5, keep goes 2, 4 and stops, since 4 + 2 >
        // 5; the padding below then fills the fifth byte.
        while (keep < s.size()) {
            const int len = IsLeadByte(static_cast<unsigned char>(s[keep])) ? 2 : 1;
            if (keep + len > width) break;
            keep += len;
        }
        s.truncate(keep);
    }
    if (s.size() < width) s.append(QByteArray(width - s.size(), pad));
    return s;
}

int16_t SjisCode(const QString& oneChar) {
    if (oneChar.isEmpty()) return 0;
    // A surrogate pair is taken whole, since half of one is no character. Text after the first
    // character is ignored.
    const int n = (oneChar.size() > 1 && oneChar[0].isHighSurrogate()) ? 2 : 1;
    const QByteArray b = ToSjis(oneChar.left(n));
    if (b.isEmpty()) return 0;
    const auto b0 = static_cast<unsigned char>(b[0]);
    // "あ" is 0x82 0xA0, so 0x82A0 (33440), held as -32096.
    if (b.size() >= 2) return static_cast<int16_t>(static_cast<uint16_t>((b0 << 8) | static_cast<unsigned char>(b[1])));
    return static_cast<int16_t>(b0);
}

QString FromSjisCode(int16_t code) {
    // Going through the unsigned type undoes the sign: -32096 becomes 0x82A0 again.
    const auto u = static_cast<uint16_t>(code);
    if (u == 0) return {};
    if (u <= 0xFF) return FromSjis(QByteArray(1, static_cast<char>(u)));
    QByteArray b;
    b.append(static_cast<char>(u >> 8));
    b.append(static_cast<char>(u & 0xFF));
    return FromSjis(b);
}

// Two JIS rows share one lead byte; the odd row takes the lower trail bytes and the even row the
// upper ones. For 0x2422, s1 = 0x81 + 3 / 2 = 0x82 and s2 = 0x22 + 0x7E = 0xA0, giving 0x82A0.
void JisToSjis(int16_t& code) {
    const auto u = static_cast<uint16_t>(code);
    const int j1 = u >> 8;
    const int j2 = u & 0xFF;
    int s1;
    if ((j1 >= 0x21 && j1 <= 0x27) || (j1 >= 0x30 && j1 <= 0x5E))
        s1 = 0x81 + (j1 - 0x21) / 2;
    else if (j1 >= 0x5F && j1 <= 0x7C)
        s1 = 0xE0 + (j1 - 0x5F) / 2;
    else
        return;
    // The odd row steps over 0x7F, which is no trail byte: 0x5F gives 0x7E and 0x60 gives 0x80.
    int s2;
    if (j1 % 2 == 1)
        s2 = j2 < 0x60 ? j2 + 0x1F : j2 + 0x20;
    else
        s2 = j2 + 0x7E;
    // The low byte is not range-tested: keep 16 bits of the sum.
    code = static_cast<int16_t>(static_cast<uint16_t>((s1 * 256 + s2) & 0xFFFF));
}

// ---- Half-width <-> full-width ------------------------------------------

namespace {

// Half-width katakana U+FF61..U+FF9F and their full-width forms.
constexpr char16_t kHalfKana[] =
    u"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
// The order must match kHalfKana entry by entry, as both directions use one index for the two
// tables.
constexpr char16_t kFullKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
static_assert(sizeof(kHalfKana) == sizeof(kFullKana));
// The subtraction drops the terminating zero that sizeof counts.
constexpr int kKanaCount = static_cast<int>(sizeof(kHalfKana) / sizeof(char16_t)) - 1;
static_assert(kKanaCount == 0xFF9F - 0xFF61 + 1);

constexpr char16_t kVoicedMark = u'ﾞ';
constexpr char16_t kSemiVoicedMark = u'ﾟ';

bool TakesVoicedMark(char16_t full) {
    for (const char16_t* p = u"カキクケコサシスセソタチツテトハヒフヘホウ"; *p; ++p)
        if (*p == full) return true;
    return false;
}
bool TakesSemiVoicedMark(char16_t full) {
    for (const char16_t* p = u"ハヒフヘホ"; *p; ++p)
        if (*p == full) return true;
    return false;
}

}  // namespace

QString ToFullWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            out.append(QChar(0x3000));
        } else if (c >= 0x21 && c <= 0x7E) {
            // Both ranges run in the same order, so a fixed shift is enough: "A" 0x41 becomes
            // 0xFF21.
            out.append(QChar(static_cast<char16_t>(c - 0x21 + 0xFF01)));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            char16_t full = kFullKana[c - 0xFF61];
            // At the end of the text 0 stands in, which equals neither mark.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (next == kVoicedMark && TakesVoicedMark(full)) {
                // Unicode puts the voiced form right after the plain one (カ U+30AB, ガ U+30AC). ウ
                // is followed by ェ instead, so ヴ is named outright. The extra step of i consumes
                // the mark.
                full = full == u'ウ' ? u'ヴ' : static_cast<char16_t>(full + 1);
                ++i;
            } else if (next == kSemiVoicedMark && TakesSemiVoicedMark(full)) {
                // The semi-voiced form is two places on: ハ U+30CF, バ U+30D0, パ U+30D1.
                full = static_cast<char16_t>(full + 2);
                ++i;
            }
            out.append(QChar(full));
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

QString ToHalfWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == 0x3000) {
            out.append(QLatin1Char(' '));
            continue;
        }
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out.append(QChar(static_cast<char16_t>(c - 0xFF01 + 0x21)));
            continue;
        }
        bool done = false;
        // Each entry is tried as itself, then with its voiced and semi-voiced forms, so ガ is found
        // at カ and becomes two characters, ｶ and ﾞ. The result can therefore be longer than the
        // input.
        for (int k = 0; k < kKanaCount && !done; ++k) {
            const char16_t base = kFullKana[k];
            if (c == base) {
                out.append(QChar(kHalfKana[k]));
                done = true;
            } else if (TakesVoicedMark(base) && c == (base == u'ウ' ? u'ヴ' : base + 1)) {
                out.append(QChar(kHalfKana[k]));
                out.append(QChar(kVoicedMark));
                done = true;
            } else if (TakesSemiVoicedMark(base) && c == base + 2) {
                out.append(QChar(kHalfKana[k]));
                out.append(QChar(kSemiVoicedMark));
                done = true;
            }
        }
        // Characters with no half-width form here, such as kanji, stay as they are.
        if (!done) out.append(ch);
    }
    return out;
}

}  // namespace base
