// rstblgen: the readable, parametric source of the section-detail template
// parts (data/rstbl/rstbl.txt) -> one "<code>.R" file per part code that the
// section-detail dialog can ask for, in the output folder.
//
// Source lines (fields separated by blanks, expressions without blanks):
//   [roof] / [storey]         starts the template of the roof parts Y<t><r><p>
//                             or of the storey parts F2<t><a><s> and F1<t><a><s>
//   set NAME EXPR             a derived variable
//   line X1 Y1 X2 Y2 [KIND]   a line, kind 1 unless given (2 dotted, 3 dash-dot)
//   arc CX CY R START END     an arc, angles in degrees counter-clockwise
//   text X Y WORDS            a caption, one kind-11 entry per character
//   ?EXPR followed by any of these: only when EXPR is not 0
// Expressions: integers, variables, + - * / ( ), == < > (1 or 0).
// Variables: roof  type (0, 1), cover (0 瓦葺き, 1 カラーベスト, 2 瓦棒),
//                  pitch (2..10, 寸 per 尺);
//            storey type, floor (2, 1), top (0 or 2760), room (0 和室, 1 洋室),
//                  size (0..9, the fitting list), width (mm of the fitting),
//                  transom (1 for 欄間), bay (1 for 出窓).
// Values are millimetres, y down; a storey is 2760 mm high, the second
// floor from 0 to 2760 and the first from 2760 to 5520, the roof above 0.
// Records: 256 bytes, 25 entries of five little-endian int16, no header.
#include "base/sjis.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using Vars = QMap<QString, long>;

class Expr {
public:
    Expr(const QString& text, const Vars& vars) : s_(text), vars_(vars) {}
    long eval() {
        const long v = compare();
        if (i_ != s_.size()) fail();
        return v;
    }

private:
    [[noreturn]] void fail() { throw std::runtime_error(("bad expression: " + s_).toStdString()); }
    bool eat(const QString& op) {
        if (s_.mid(i_, op.size()) == op) {
            i_ += op.size();
            return true;
        }
        return false;
    }
    long compare() {
        long a = sum();
        for (;;) {
            if (eat("==")) a = a == sum();
            else if (eat("<")) a = a < sum();
            else if (eat(">")) a = a > sum();
            else return a;
        }
    }
    long sum() {
        long a = product();
        for (;;) {
            if (eat("+")) a += product();
            else if (eat("-")) a -= product();
            else return a;
        }
    }
    long product() {
        long a = unary();
        for (;;) {
            if (eat("*")) {
                a *= unary();
            } else if (eat("/")) {
                const long b = unary();
                if (b == 0) fail();
                a /= b;
            } else {
                return a;
            }
        }
    }
    long unary() {
        if (eat("-")) return -unary();
        if (eat("(")) {
            const long v = compare();
            if (!eat(")")) fail();
            return v;
        }
        const int start = i_;
        if (i_ < s_.size() && s_[i_].isDigit()) {
            while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
            return s_.mid(start, i_ - start).toLong();
        }
        while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == '_')) ++i_;
        const QString name = s_.mid(start, i_ - start);
        if (name.isEmpty() || !vars_.contains(name)) fail();
        return vars_.value(name);
    }
    QString s_;
    const Vars& vars_;
    int i_ = 0;
};

long Eval(const QString& e, const Vars& v) { return Expr(e, v).eval(); }

int16_t Check16(long v) {
    if (v < -32768 || v > 32767) throw std::runtime_error("value outside 16 bits");
    return static_cast<int16_t>(v);
}

// Shift_JIS code of one character -> its JIS X 0208 code.
int SjisToJis(int sjis) {
    int s1 = (sjis >> 8) & 0xFF, s2 = sjis & 0xFF;
    if (s1 == 0) return s2;
    s1 -= s1 >= 0xE0 ? 0xB0 : 0x70;
    int j1 = s1 * 2, j2;
    if (s2 >= 0x9F) {
        j2 = s2 - 0x7E;
    } else {
        j1 -= 1;
        j2 = s2 - 0x1F - (s2 >= 0x80 ? 1 : 0);
    }
    return (j1 << 8) | j2;
}

using Entry = std::array<int16_t, 5>;

std::vector<Entry> Build(const QStringList& lines, const Vars& given) {
    Vars vars = given;
    std::vector<Entry> out;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith('?')) {
            const int sp = line.indexOf(' ');
            if (sp < 0) throw std::runtime_error("condition without a statement");
            if (Eval(line.mid(1, sp - 1), vars) == 0) continue;
            line = line.mid(sp + 1).trimmed();
        }
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        auto at = [&](int i) { return Eval(f.value(i), vars); };
        if (f[0] == "set" && f.size() == 3) {
            vars[f[1]] = at(2);
        } else if (f[0] == "line" && (f.size() == 5 || f.size() == 6)) {
            out.push_back({Check16(at(1)), Check16(at(2)), Check16(at(3)), Check16(at(4)),
                           Check16(f.size() == 6 ? at(5) : 1)});
        } else if (f[0] == "arc" && f.size() == 6) {
            const double k = 3.14159 / 180.0;
            const long start = std::lround(at(4) * k * 1000);
            const long end = std::lround(at(5) * k * 1000);
            out.push_back({Check16(at(1)), Check16(at(2)), Check16(at(3)), Check16(start),
                           Check16(1005 + 10 * (end / 10))});
        } else if (f[0] == "text" && f.size() >= 4) {
            const QString words = f.mid(3).join(' ');
            for (int i = 0; i < words.size(); ++i) {
                const int code = static_cast<uint16_t>(base::SjisCode(words.mid(i, 1)));
                out.push_back({Check16(at(1)), Check16(at(2)), Check16(i),
                               static_cast<int16_t>(SjisToJis(code)), 11});
            }
        } else {
            throw std::runtime_error(("bad line: " + line).toStdString());
        }
    }
    return out;
}

void Write(const QString& path, const std::vector<Entry>& entries) {
    QByteArray bytes;
    for (size_t i = 0; i < entries.size(); i += 25) {
        QByteArray rec(256, '\0');
        for (size_t e = i; e < entries.size() && e < i + 25; ++e) {
            for (int v = 0; v < 5; ++v) {
                const auto u = static_cast<uint16_t>(entries[e][v]);
                rec[int((e - i) * 10 + v * 2)] = static_cast<char>(u & 0xFF);
                rec[int((e - i) * 10 + v * 2 + 1)] = static_cast<char>(u >> 8);
            }
        }
        bytes += rec;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error(("cannot write " + path).toStdString());
    }
}

QString Hex(int d) { return QString::number(d, 16).toUpper(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rstblgen SOURCE OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        QFile src(QString::fromLocal8Bit(argv[1]));
        if (!src.open(QIODevice::ReadOnly | QIODevice::Text)) throw std::runtime_error("cannot read the source");
        QMap<QString, QStringList> sections;
        QString current;
        for (const QString& raw : QString::fromUtf8(src.readAll()).split('\n')) {
            QString line = raw;
            const int hash = line.indexOf('#');
            if (hash >= 0) line = line.left(hash);
            line = line.trimmed();
            if (line.isEmpty()) continue;
            if (line.startsWith('[') && line.endsWith(']')) {
                current = line.mid(1, line.size() - 2);
                continue;
            }
            if (current.isEmpty()) throw std::runtime_error("statement before a section");
            sections[current] << line;
        }
        if (!sections.contains("roof") || !sections.contains("storey")) {
            throw std::runtime_error("the source needs [roof] and [storey]");
        }
        const QString outDir = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(outDir);
        const int widths[10] = {600, 750, 900, 1200, 1500, 1800, 2200, 2200, 900, 1200};
        for (int t = 0; t < 2; ++t) {
            for (int r = 0; r < 3; ++r) {
                for (int p = 0; p < 9; ++p) {
                    const Vars v{{"type", t}, {"cover", r}, {"pitch", p + 2}};
                    Write(outDir + "/Y" + Hex(t) + Hex(r) + Hex(p) + ".R", Build(sections["roof"], v));
                }
            }
            for (int floor = 2; floor >= 1; --floor) {
                for (int a = 0; a < 2; ++a) {
                    for (int s = 0; s < 10; ++s) {
                        const Vars v{{"type", t},           {"floor", floor},    {"top", floor == 2 ? 0 : 2760},
                                     {"room", a},           {"size", s},         {"width", widths[s]},
                                     {"transom", s == 7},   {"bay", s >= 8}};
                        Write(outDir + "/F" + QString::number(floor) + Hex(t) + Hex(a) + Hex(s) + ".R",
                              Build(sections["storey"], v));
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rstblgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
