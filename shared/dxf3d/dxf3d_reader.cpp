// 3-D DXF import: line source, line numbers, face scan and face walk.
#include "shared/dxf3d/dxf3d_reader.h"

#include "base/record_file.h"


#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace shared::dxf3d {

namespace {

// Turns DXF text into faces in two independent passes over the same path. LineSource cuts the file
// into lines, Reader polls for a stop before each one, and LineNumber decides whether a line acts
// as a group code or a value. ScanFaces counts faces and widens the ranges, while WalkFaces
// collects layer colours and hands out finished faces. Both passes depend on staying in step with
// the code/value alternation, so an extra or a missing read shifts the meaning of the lines after
// it. A stop travels as a StopRead exception from Reader up to the pass, which keeps its partial
// result.
constexpr qsizetype kChunk = 1 << 16;
const QByteArray kEnd = QByteArrayLiteral("XX");
const QByteArray kFace = QByteArrayLiteral("3DFACE");
const QByteArray kLayer = QByteArrayLiteral("LAYER");

// Characters of a Shift_JIS text: a lead byte and its trail count as one.
qsizetype SjisChars(const QByteArray& b) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < b.size(); ++i, ++n) {
        const auto c = static_cast<unsigned char>(b[i]);
        // The bound check keeps a lead byte that ends the text from stepping past it; it then
        // counts as one character on its own.
        if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < b.size()) ++i;
    }
    return n;
}

// Thrown by Reader::next() and caught in both passes, so the nested read loops need no stop checks
// of their own.
struct StopRead {};

}  // namespace

// Squeezes out blanks first, then copies only the accepted characters into num, so strtod never
// sees a trailing part such as the "DFACE" of "3DFACE". Words such as "nan" or "inf" have no
// digits and give 0.
double LineNumber(const QByteArray& line) {
    std::string s;
    // Only a starting size: a very long line still grows the string, but short code lines need no
    // regrowth.
    s.reserve(static_cast<size_t>(std::min<qsizetype>(line.size(), 64)));
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            num.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            num.push_back(c);
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point also ends here, before any exponent is looked at.
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        const size_t first = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - first < 12) exp.push_back(s[j++]);
        // An exponent counts only with at least one digit, so "2e" stays 2. The loop above stops
        // at 12 exponent digits, which is already far past the range of a double.
        if (j > first) num += exp;
    }
    return std::strtod(num.c_str(), nullptr);  // ±HUGE_VAL past the double range
}

// ---- Line source -----------------------------------------------------------

bool LineSource::open(const QString& path) {
    close();
    if (!base::OpenRegularFile(file_, path)) return false;  // never held up by a pipe
    bool got = false;
    const QByteArray first = readCrLine(&got);
    // readCrLine() returns the same result for a read error as for the end of the file, so the
    // error state has to be asked for separately.
    if (file_.error() != QFileDevice::NoError) return false;
    // The byte count is a cheap first test, as there are never more characters than bytes. The
    // character count then decides: 200 double-byte characters are 400 bytes but only 200
    // characters, so the file stays in CR mode.
    if (got && first.size() > kLfModeLength && SjisChars(first) > kLfModeLength) {
        lfMode_ = true;
        lfText_ = first;
        lfPos_ = 0;
        // From here on lines come from lfText_ alone, and rewind() only resets a position.
        // Whatever follows the first CR in the file is not read.
        file_.close();
        return true;
    }
    return rewind();
}

void LineSource::close() {
    if (file_.isOpen()) file_.close();
    buffer_.clear();
    bufferPos_ = 0;
    lfMode_ = false;
    lfText_.clear();
    lfPos_ = 0;
    ended_ = false;
}

bool LineSource::rewind() {
    ended_ = false;
    if (lfMode_) {
        lfPos_ = 0;
        return true;
    }
    // The buffer must be dropped together with the seek, or next() would first deliver leftovers
    // from the old position.
    buffer_.clear();
    bufferPos_ = 0;
    return file_.isOpen() && file_.seek(0);
}

// Collects one line across as many chunks as it takes. got tells an empty line (true) from the end
// of the file (false), since both return an empty array; a last line without a CR still counts as
// a line.
QByteArray LineSource::readCrLine(bool* got) {
    *got = false;
    QByteArray line;
    for (;;) {
        if (bufferPos_ >= buffer_.size()) {
            buffer_ = file_.read(kChunk);
            bufferPos_ = 0;
            if (buffer_.isEmpty()) return line;  // end of the file (or a read error)
        }
        *got = true;
        const qsizetype cr = buffer_.indexOf('\r', bufferPos_);
        if (cr < 0) {
            line.append(buffer_.constData() + bufferPos_, buffer_.size() - bufferPos_);
            bufferPos_ = buffer_.size();
            continue;
        }
        line.append(buffer_.constData() + bufferPos_, cr - bufferPos_);
        bufferPos_ = cr + 1;
        // A line feed right after the carriage return belongs to it.
        if (bufferPos_ >= buffer_.size()) {
            // The CR was the last byte of the chunk, so the next chunk is loaded to look for its
            // line feed. Without this, "a\r" followed by "\nb" would deliver "\nb" as the second
            // line.
            buffer_ = file_.read(kChunk);
            bufferPos_ = 0;
        }
        if (bufferPos_ < buffer_.size() && buffer_[bufferPos_] == '\n') ++bufferPos_;
        return line;
    }
}

QByteArray LineSource::next() {
    // The end is sticky: only rewind() or open() gets past it. A literal "XX" line leaves ended_
    // false, which is how atEnd() tells the two apart.
    if (ended_) return kEnd;
    if (lfMode_) {
        const qsizetype lf = lfText_.indexOf('\n', lfPos_);
        if (lf < 0) {
            ended_ = true;
            return kEnd;
        }
        QByteArray line = lfText_.mid(lfPos_, lf - lfPos_);
        lfPos_ = lf + 1;
        return line;
    }
    if (!file_.isOpen()) {
        ended_ = true;
        return kEnd;
    }
    bool got = false;
    QByteArray line = readCrLine(&got);
    if (!got) {
        ended_ = true;
        return kEnd;
    }
    return line;
}

// ---- Scan ------------------------------------------------------------------

void Range::take(double v) {
    if (!std::isfinite(v)) return;
    const float f = static_cast<float>(v);
    if (!std::isfinite(f)) return;  // beyond the single range
    if (!any) {
        any = true;
        min = max = f;
        return;
    }
    if (f < min) min = f;
    if (f > max) max = f;
}

float FloorHundredth(float v) {
    // Floors towards minus infinity, so negatives move away from zero: -12.345 becomes -1234.5,
    // then -1235, then -12.35.
    return std::floor(v * 100.0f) / 100.0f;
}

namespace {

// Lines with the stop poll before each one.
class Reader {
public:
    Reader(LineSource& src, const LinePoll& poll) : src_(src), poll_(poll) {}
    QByteArray next() {
        // An empty poll means reading cannot be stopped.
        if (poll_ && !poll_()) throw StopRead{};
        return src_.next();
    }
    // A value line: nothing at the end of the text.
    std::optional<double> value() {
        const QByteArray line = next();
        // Both tests are needed: a literal "XX" in a value position is an ordinary line that reads
        // as 0. Callers tell a missing value from a non-finite one by asking atEnd().
        if (line == kEnd && src_.atEnd()) return std::nullopt;
        const double v = LineNumber(line);
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }

private:
    // Held by reference, so the source and the poll must outlive the Reader.
    LineSource& src_;
    const LinePoll& poll_;
};

}  // namespace

ScanResult ScanFaces(const QString& path, const LinePoll& poll, const ScanProgress& progress) {
    ScanResult r;
    LineSource src;
    if (!src.open(path)) return r;
    r.lfMode = src.lfMode();
    Reader in(src, poll);
    try {
        // In CR mode a "3DFACE" on the very first line is therefore not found; in line-feed mode
        // the first line is searched too.
        if (!src.lfMode()) in.next();  // the first line is passed over
        QByteArray line;
        do {  // search for the first face
            line = in.next();
            if (line == kEnd) break;
        } while (line != kFace);
        if (line == kFace) {
            in.next();  // the line after "3DFACE"
            for (;;) {
                line = in.next();
                if (line == kEnd) break;
                const double n = LineNumber(line);
                // No value is read for these codes; the next line is examined as a code itself.
                // After "0" / "LINE", the word reads as 0 and is passed over the same way, while a
                // "3DFACE" there reaches the test below, since it reads as 3.
                if (n == 0 || n == 2) continue;
                if (line == kFace) {
                    in.next();
                    continue;
                }
                Range* range = nullptr;
                if (n == 10) {
                    // The outcome is still at its initial Failed, so a plain return reports the
                    // failure and the count cannot overflow.
                    if (r.faceCount == std::numeric_limits<int32_t>::max()) return r;  // Failed
                    ++r.faceCount;
                    range = &r.x;
                } else if (n == 11 || n == 12 || n == 13) {
                    range = &r.x;
                } else if (n >= 20 && n <= 23 && n == std::floor(n)) {
                    range = &r.y;
                } else if (n >= 30 && n <= 33 && n == std::floor(n)) {
                    range = &r.h;
                }
                // Read even for codes without a range, to keep the pairs in step.
                const std::optional<double> v = in.value();
                if (range && v) range->take(*v);
                if (range && progress) progress(r);
                // A non-finite value is skipped and the scan goes on; only a missing one ends it.
                if (!v && src.atEnd()) break;
            }
        }
    } catch (const StopRead&) {
        r.outcome = ScanResult::Outcome::Stopped;
        return r;
    }
    r.outcome = r.faceCount > 0 ? ScanResult::Outcome::Faces : ScanResult::Outcome::NoFace;
    return r;
}

// ---- Walk ------------------------------------------------------------------

WalkResult WalkFaces(const QString& path, const std::function<void(const Face&)>& onFace, const LinePoll& poll,
                     const std::function<void(int32_t)>& onCount) {
    WalkResult r;
    LineSource src;
    if (!src.open(path)) return r;
    Reader in(src, poll);

    constexpr int kMaxLayers = 256;
    std::array<QByteArray, kMaxLayers> layerName;
    std::array<int, kMaxLayers> layerColor{};
    int layers = 0;
    Face face;
    bool colorGiven = false;
    const Rgb kDefault{230, 192, 128};

    enum class Step { LineScan, FaceStart, Check, Dispatch, End };
    Step step = Step::LineScan;
    QByteArray line;
    auto setValue = [&](double& target) {
        const std::optional<double> v = in.value();
        if (v) target = *v;
        // False only when the text has ended. A non-finite value leaves the target as it was and
        // the walk continues.
        return v.has_value() || !src.atEnd();
    };
    try {
        while (step != Step::End) {
            switch (step) {
            case Step::LineScan:
                line = in.next();
                if (line == kLayer) {
                    line = in.next();
                    if (LineNumber(line) == 2) {
                        const QByteArray name = in.next();
                        // The name goes into the next free slot, but the slot is kept only when a
                        // 62 follows directly. Otherwise the next named layer overwrites it. Past
                        // 256 layers the lines are still read, just not stored.
                        if (layers < kMaxLayers) layerName[static_cast<size_t>(layers)] = name;
                        line = in.next();
                    }
                    if (LineNumber(line) == 62) {
                        line = in.next();
                        const double c = LineNumber(line);
                        if (layers < kMaxLayers) {
                            // The magnitude test comes before the cast, because converting a
                            // double outside the int range is undefined. 999 marks a colour that a
                            // face must not take.
                            layerColor[static_cast<size_t>(layers)] =
                                std::isfinite(c) && std::fabs(c) < 1e9 ? static_cast<int>(std::nearbyint(c)) : 999;
                            ++layers;
                        }
                    }
                }
                // Tests the last line read, which may come from inside the layer entry, so an end
                // mark or "3DFACE" found there is not lost.
                if (line == kEnd) step = Step::End;
                else if (line == kFace) step = Step::FaceStart;
                break;
            case Step::FaceStart:
                line = in.next();
                colorGiven = false;
                face.color = kDefault;
                step = Step::Check;
                break;
            case Step::Check: {
                if (line == kEnd) {
                    step = Step::End;
                    break;
                }
                const double n = LineNumber(line);
                if (n == 0 || n == 2) {
                    step = Step::LineScan;
                } else if (n == 5 || n == 6) {
                    in.next();
                    // Going back to FaceStart, not to Check, fetches the next code line.
                    step = Step::FaceStart;
                } else if (n == 62) {
                    const std::optional<double> v = in.value();
                    face.color = DxfSetColor(v ? *v : 0);
                    colorGiven = true;
                    face.x = {};
                    face.y = {};
                    line = in.next();
                    step = Step::Dispatch;
                } else {
                    step = Step::Dispatch;
                }
                break;
            }
            case Step::Dispatch: {
                if (line == kEnd) {
                    step = Step::End;
                    break;
                }
                if (line == kFace) {
                    step = Step::FaceStart;
                    break;
                }
                const double n = LineNumber(line);
                if (n == 62) {
                    // line still holds the 62, and Check needs it to recognise the group, so
                    // nothing is read here.
                    step = Step::Check;
                    break;
                }
                // Fractions and large or infinite numbers become -1 and fall to the default case,
                // which skips their value. The bound also keeps the cast in range.
                const int code = n == std::floor(n) && std::fabs(n) < 1000 ? static_cast<int>(n) : -1;
                bool more = true;
                switch (code) {
                case 8: {
                    const QByteArray name = in.next();
                    // A colour from a 62 outranks the layer. The flag is cleared only in
                    // FaceStart, so it carries over to later faces when their "3DFACE" is consumed
                    // as the value of a 0 group.
                    if (!colorGiven && layers > 0) {
                        for (int i = 0; i < layers; ++i) {
                            if (layerName[static_cast<size_t>(i)] == name) {
                                if (layerColor[static_cast<size_t>(i)] < 999)
                                    face.color = DxfSetColor(layerColor[static_cast<size_t>(i)]);
                                // The first layer with a matching name decides, even when its
                                // colour is unusable and the face keeps the colour it had.
                                break;
                            }
                        }
                    }
                    break;
                }
                case 10:
                    if (r.faceCount == std::numeric_limits<int32_t>::max()) return r;  // Failed
                    // Counted at code 10 but delivered at code 33, so faceCount can exceed the
                    // number of onFace calls when a face is cut short.
                    ++r.faceCount;
                    if (onCount) onCount(r.faceCount);
                    more = setValue(face.x[0]);
                    break;
                case 11: case 12: case 13: more = setValue(face.x[static_cast<size_t>(code - 10)]); break;
                case 20: case 21: case 22: case 23: more = setValue(face.y[static_cast<size_t>(code - 20)]); break;
                case 30: case 31: case 32: more = setValue(face.z[static_cast<size_t>(code - 30)]); break;
                case 33:
                    more = setValue(face.z[3]);
                    // A 33 with its value missing at the end of the text delivers no face.
                    if (more && onFace) onFace(face);
                    break;
                default:
                    in.next();
                    break;
                }
                if (!more) {
                    step = Step::End;
                    break;
                }
                line = in.next();
                break;
            }
            case Step::End:
                break;
            }
        }
    } catch (const StopRead&) {
        r.outcome = WalkResult::Outcome::Stopped;
        r.layers = layers;
        return r;
    }
    r.outcome = WalkResult::Outcome::Done;
    r.layers = layers;
    return r;
}

// Compares x and y exactly and ignores z, so a vertical face collapses: corners (0,0), (1,0),
// (1,0), (0,0) give only the edges 0-1 and 2-3. Entries of out past the returned count are left
// untouched.
int PlanEdges(const Face& f, std::array<Edge, 4>& out) {
    auto differ = [&](int a, int b) {
        return f.x[static_cast<size_t>(a)] != f.x[static_cast<size_t>(b)] ||
               f.y[static_cast<size_t>(a)] != f.y[static_cast<size_t>(b)];
    };
    int n = 0;
    if (differ(0, 1)) out[static_cast<size_t>(n++)] = {0, 1};
    if (differ(1, 2)) out[static_cast<size_t>(n++)] = {1, 2};
    // Equal last corners mean a triangle, closed from corner 2 straight to 0. With (0,0), (10,0),
    // (10,10), (10,10) the result is 0-1, 1-2, 2-0.
    if (!differ(2, 3)) {
        if (differ(2, 0)) out[static_cast<size_t>(n++)] = {2, 0};
    } else {
        out[static_cast<size_t>(n++)] = {2, 3};
        if (differ(3, 0)) out[static_cast<size_t>(n++)] = {3, 0};
    }
    return n;
}

}  // namespace shared::dxf3d
