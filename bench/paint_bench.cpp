// The paint program's composite (GoSei) of three 4000 x 3000 24-bit layers,
// against a plain per-pixel loop laying the non-white pixels of the upper
// layers over the background, in the same run; the colour adjustments against
// plain loops. The counter "ratio" is always ours over the baseline.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include "paint/canvas/layers.h"
#include "paint/canvas/region_rules.h"
#include "paint/import/import_rules.h"
#include "paint/import/mqpcad.h"
#include "paint/state.h"
#include "platform/imaging/adjust.h"
#include "platform/imaging/fill.h"
#include "platform/canvas.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#ifdef TLV_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 4000, kHeight = 3000;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Background: a gradient. Building: white with a drawn plan (about a fifth
// covered). Foreground: white with scattered trees.
std::array<platform::imaging::Bitmap, 3> Layers() {
    std::array<QImage, 3> img;
    for (QImage& i : img) {
        i = QImage(kWidth, kHeight, QImage::Format_RGB32);
        i.fill(Qt::white);
    }
    for (int y = 0; y < kHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img[0].scanLine(y));
        for (int x = 0; x < kWidth; ++x) row[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, 180);
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1), size(20, 200);
    {
        QPainter p(&img[1]);
        p.setPen(QPen(QColor(20, 20, 20), 3));
        p.setBrush(QColor(240, 230, 200));
        for (int i = 0; i < 400; ++i) p.drawRect(px(rng), py(rng), size(rng), size(rng));
    }
    {
        QPainter p(&img[2]);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 140, 60));
        for (int i = 0; i < 800; ++i) p.drawEllipse(QPoint(px(rng), py(rng)), size(rng) / 4, size(rng) / 4);
    }
    std::array<platform::imaging::Bitmap, 3> layers;
    for (size_t i = 0; i < 3; ++i) layers[i].setImage(img[i], 24);
    return layers;
}

// The same composite as a plain per-pixel loop: the background copied, then
// every pixel of the building and foreground layers that is not white.
double ComposeWithPlainLoop(const std::array<platform::imaging::Bitmap, 3>& layers, QImage& out) {
    const auto t0 = Clock::now();
    out = layers[0].image().copy();
    for (size_t i = 1; i <= 2; ++i) {
        const QImage& layer = layers[i].image();
        for (int y = 0; y < out.height(); ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x)
                if ((s[x] | 0xFF000000u) != 0xFFFFFFFFu) d[x] = s[x] | 0xFF000000u;
        }
    }
    return Seconds(t0, Clock::now());
}

void BM_GoSeiVsPlainLoop(benchmark::State& state) {
    auto layers = Layers();
    platform::imaging::Bitmap composite;
    QImage plain;
    double goSei = 0, loop = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        paint::ComposeLayers(composite, layers);
        goSei += Seconds(t0, Clock::now());
        loop += ComposeWithPlainLoop(layers, plain);
        benchmark::DoNotOptimize(composite.image().constBits());
        benchmark::DoNotOptimize(plain.constBits());
    }
    if (composite.image() != plain) state.SkipWithError("the plain loop composes another picture");
    state.counters["gosei_ms"] = 1000 * goSei / double(state.iterations());
    state.counters["plain_ms"] = 1000 * loop / double(state.iterations());
    state.counters["ratio"] = goSei / loop;
}
BENCHMARK(BM_GoSeiVsPlainLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The gradient fill of a 1000 x 707 picture, left to right (the fill's
// first style) and top to bottom, against a plain loop of the same formula
// that works out each distinct colour once and copies it: one row copied
// down, or one colour per row. Bytes checked equal.
QImage PlainGradient(QSize size, QRgb from, QRgb to, bool down) {
    QImage out(size, QImage::Format_RGB32);
    const auto mix = [&](double t) {
        auto ch = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        return qRgb(ch(qRed(from), qRed(to)), ch(qGreen(from), qGreen(to)), ch(qBlue(from), qBlue(to)));
    };
    const int w = size.width(), h = size.height();
    if (down) {
        for (int y = 0; y < h; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(y)), w, mix((y + 0.5) / h));
        return out;
    }
    QRgb* first = reinterpret_cast<QRgb*>(out.scanLine(0));
    for (int x = 0; x < w; ++x) first[x] = mix((x + 0.5) / w);
    for (int y = 1; y < h; ++y) std::copy_n(first, w, reinterpret_cast<QRgb*>(out.scanLine(y)));
    return out;
}

void BM_GradientVsPlainLoop(benchmark::State& state) {
    const bool down = state.range(0) == 1;
    const QSize size(1000, 707);
    const QRgb from = qRgb(20, 90, 200), to = qRgb(250, 240, 180);
    QImage ours, plain;
    double t = 0, loop = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours = platform::imaging::GradientFill(size, from, to, down ? 1002 : 1000);
        const auto t1 = Clock::now();
        plain = PlainGradient(size, from, to, down);
        const auto t2 = Clock::now();
        t += Seconds(t0, t1);
        loop += Seconds(t1, t2);
        benchmark::DoNotOptimize(ours.constBits());
        benchmark::DoNotOptimize(plain.constBits());
    }
    if (ours != plain) state.SkipWithError("the plain loop fills another picture");
    state.counters["fill_ms"] = 1000 * t / double(state.iterations());
    state.counters["plain_ms"] = 1000 * loop / double(state.iterations());
    state.counters["ratio"] = t / loop;
}
BENCHMARK(BM_GradientVsPlainLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The four centre-symmetric styles (circle, ellipse, square, diamond) of a
// 1000 x 707 picture, against a plain loop that works out the upper-left
// quarter by the same formula (its constant worked out once), rounds each
// channel inline (the whole part, plus one from a half up: std::lround of a
// value that is not negative) and mirrors the quarter across the middle
// lines into the rest. Bytes checked equal. Both sides are timed in the
// thread's processor time, so that other work on the machine does not tip
// the ratio.
QImage PlainMirroredGradient(QSize size, QRgb from, QRgb to, int style) {
    QImage out(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    const double longer = std::max(w, h), sx = w / longer, sy = h / longer;
    const double reach = std::hypot(0.5 * sx, 0.5 * sy);
    const auto ch = [](int a, int b, double t) {
        const double v = a + (b - a) * t;
        const int whole = int(v);
        return whole + (v - whole >= 0.5);
    };
    for (int y = 0; y < (h + 1) / 2; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double dv = (y + 0.5) / h - 0.5;
        for (int x = 0; x < (w + 1) / 2; ++x) {
            const double du = (x + 0.5) / w - 0.5;
            double t = 0;
            switch (style) {
            case 3000: t = std::hypot(du * sx, dv * sy) / reach; break;
            case 4000: t = std::hypot(du, dv) / 0.5; break;
            case 5000: t = std::max(std::fabs(du), std::fabs(dv)) / 0.5; break;
            default: t = (std::fabs(du) + std::fabs(dv)) / 1.0; break;
            }
            t = std::clamp(t, 0.0, 1.0);
            row[x] = qRgb(ch(qRed(from), qRed(to), t), ch(qGreen(from), qGreen(to), t), ch(qBlue(from), qBlue(to), t));
        }
        for (int x = (w + 1) / 2; x < w; ++x) row[x] = row[w - 1 - x];
    }
    for (int y = (h + 1) / 2; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(out.constScanLine(h - 1 - y)), w, reinterpret_cast<QRgb*>(out.scanLine(y)));
    return out;
}

void BM_SymmetricGradientVsMirroredLoop(benchmark::State& state) {
    const int style = int(state.range(0));
    const QSize size(1000, 707);
    const QRgb from = qRgb(20, 90, 200), to = qRgb(250, 240, 180);
    QImage ours, plain, every;
    double t = 0, loop = 0, eachPixel = 0;
    for (auto _ : state) {
        const auto t0 = bench_support::ThreadClock::now();
        ours = platform::imaging::GradientFill(size, from, to, style);
        const auto t1 = bench_support::ThreadClock::now();
        plain = PlainMirroredGradient(size, from, to, style);
        const auto t2 = bench_support::ThreadClock::now();
        every = platform::imaging::GradientFill(size, from, to, style, true);
        const auto t3 = bench_support::ThreadClock::now();
        t += bench_support::ThreadSeconds(t0, t1);
        loop += bench_support::ThreadSeconds(t1, t2);
        eachPixel += bench_support::ThreadSeconds(t2, t3);
        benchmark::DoNotOptimize(ours.constBits());
        benchmark::DoNotOptimize(plain.constBits());
    }
    if (ours != plain || ours != every) state.SkipWithError("the mirrored loop fills another picture");
    state.counters["fill_ms"] = 1000 * t / double(state.iterations());
    state.counters["plain_ms"] = 1000 * loop / double(state.iterations());
    state.counters["ratio"] = t / loop;
    // Every pixel worked out on its own, as the fill did before it mirrored.
    state.counters["every_pixel_ratio"] = eachPixel / loop;
}
BENCHMARK(BM_SymmetricGradientVsMirroredLoop)->Arg(3000)->Arg(4000)->Arg(5000)->Arg(5002)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ---- Colour adjustments and effects -------------------------------------------------

// Each adjustment of the colour and image menus on the three layers of a
// 1000 x 707 picture at 24 bits, against a plain loop over a QImage working
// the same formula in the same run (a lookup table where the formula is one
// per channel). The counter "ratio" is ours over the plain loop.
int Clamp255(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

template <class F>
void PlainPerPixel(QImage& img, F f) {
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) row[x] = f(row[x] | 0xFF000000u) | 0xFF000000u;
    }
}

template <class F>
void PlainLut(QImage& img, F f) {
    std::array<int, 256> lut;
    for (int i = 0; i < 256; ++i) lut[size_t(i)] = f(i);
    PlainPerPixel(img, [&](QRgb c) { return qRgb(lut[size_t(qRed(c))], lut[size_t(qGreen(c))], lut[size_t(qBlue(c))]); });
}

// A 3 x 3 neighbourhood into a fresh picture (edges repeated).
template <class F>
void PlainNeighbours(QImage& img, F f) {
    QImage out(img.size(), QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* rows[3];
        for (int dy = -1; dy <= 1; ++dy)
            rows[dy + 1] = reinterpret_cast<const QRgb*>(img.constScanLine(std::clamp(y + dy, 0, h - 1)));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) o[x] = f(rows, std::max(x - 1, 0), x, std::min(x + 1, w - 1)) | 0xFF000000u;
    }
    img = out;
}

int GreyOf(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000; }

struct Adjustment {
    const char* name;
    std::function<void(platform::imaging::Bitmap&)> ours;
    std::function<void(QImage&)> plain;
};

const std::vector<Adjustment>& Adjustments() {
    namespace im = platform::imaging;
    static const std::vector<Adjustment> list = {
        {"invert", [](im::Bitmap& b) { im::Invert(b); }, [](QImage& i) { PlainLut(i, [](int v) { return 255 - v; }); }},
        {"intensity", [](im::Bitmap& b) { im::Intensity(b, 250); },
         [](QImage& i) { PlainLut(i, [](int v) { return Clamp255(v * 1250.0 / 1000.0); }); }},
        {"contrast", [](im::Bitmap& b) { im::Contrast(b, -300); },
         [](QImage& i) { PlainLut(i, [](int v) { return Clamp255(128.0 + (v - 128.0) * 700.0 / 1000.0); }); }},
        {"gamma", [](im::Bitmap& b) { im::GammaCorrect(b, 150); },
         [](QImage& i) { PlainLut(i, [](int v) { return Clamp255(255.0 * std::pow(v / 255.0, 100.0 / 150)); }); }},
        {"saturation", [](im::Bitmap& b) { im::Saturation(b, 400); },
         [](QImage& i) {
             PlainPerPixel(i, [](QRgb c) {
                 const double g = GreyOf(c), k = 1.4;
                 return qRgb(Clamp255(g + (qRed(c) - g) * k), Clamp255(g + (qGreen(c) - g) * k), Clamp255(g + (qBlue(c) - g) * k));
             });
         }},
        {"hue", [](im::Bitmap& b) { im::Hue(b, 40); },
         [](QImage& i) {
             PlainPerPixel(i, [](QRgb c) {
                 const QColor q = QColor::fromRgb(c).toHsv();
                 if (q.hsvHue() < 0) return c;
                 return QColor::fromHsv((q.hsvHue() + 40) % 360, q.hsvSaturation(), q.value()).rgb();
             });
         }},
        {"equalize", [](im::Bitmap& b) { im::HistoEqualize(b); },
         [](QImage& i) {
             std::array<std::array<long, 256>, 3> hist{};
             PlainPerPixel(i, [&](QRgb c) {
                 ++hist[0][size_t(qRed(c))], ++hist[1][size_t(qGreen(c))], ++hist[2][size_t(qBlue(c))];
                 return c;
             });
             const long n = long(i.width()) * i.height();
             std::array<std::array<int, 256>, 3> lut{};
             for (size_t ch = 0; ch < 3; ++ch) {
                 long cdf = 0, low = 0;
                 for (long v : hist[ch])
                     if (v) {
                         low = v;
                         break;
                     }
                 for (size_t k = 0; k < 256; ++k) {
                     cdf += hist[ch][k];
                     lut[ch][k] = n == low ? int(k) : Clamp255(double(cdf - low) * 255.0 / double(n - low));
                 }
             }
             PlainPerPixel(i, [&](QRgb c) { return qRgb(lut[0][size_t(qRed(c))], lut[1][size_t(qGreen(c))], lut[2][size_t(qBlue(c))]); });
         }},
        {"noise", [](im::Bitmap& b) { im::AddNoise(b, 200, 0, 5); },
         [](QImage& i) {
             std::mt19937 gen(5);
             std::uniform_int_distribution<int> d(-51, 51);
             PlainPerPixel(i, [&](QRgb c) {
                 const int n = d(gen);
                 return qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
             });
         }},
        {"sharpen", [](im::Bitmap& b) { im::Sharpen(b, 500); },
         [](QImage& i) {
             PlainNeighbours(i, [](const QRgb* const* rows, int xl, int x, int xr) {
                 int sum[3] = {0, 0, 0};
                 for (int dy = 0; dy < 3; ++dy)
                     for (int xx : {xl, x, xr}) {
                         const QRgb c = rows[dy][xx];
                         sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
                     }
                 const QRgb c = rows[1][x];
                 const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
                 int o[3];
                 for (int k = 0; k < 3; ++k) o[k] = Clamp255(v[k] + (v[k] - sum[k] / 9.0) * 0.5 * 2.0);
                 return qRgb(o[0], o[1], o[2]);
             });
         }},
        {"edges", [](im::Bitmap& b) { im::EdgeDetect(b); },
         [](QImage& i) {
             PlainNeighbours(i, [](const QRgb* const* rows, int xl, int x, int xr) {
                 int s[3] = {0, 0, 0};
                 const int xs[3] = {xl, x, xr};
                 for (int dy = 0; dy < 3; ++dy)
                     for (int dx = 0; dx < 3; ++dx) {
                         const QRgb c = rows[dy][xs[dx]];
                         const int w = dy == 1 && dx == 1 ? 8 : -1;
                         s[0] += w * qRed(c), s[1] += w * qGreen(c), s[2] += w * qBlue(c);
                     }
                 return qRgb(Clamp255(s[0]), Clamp255(s[1]), Clamp255(s[2]));
             });
         }},
        {"emboss", [](im::Bitmap& b) { im::Emboss(b, 0, 300); },
         [](QImage& i) {
             PlainNeighbours(i, [](const QRgb* const* rows, int xl, int, int xr) {
                 const int g = Clamp255(128.0 + (GreyOf(rows[1][xr]) - GreyOf(rows[1][xl])) * 300 / 100.0);
                 return qRgb(g, g, g);
             });
         }},
        {"mosaic", [](im::Bitmap& b) { im::Mosaic(b, 8); },
         [](QImage& i) {
             for (int by = 0; by < i.height(); by += 8)
                 for (int bx = 0; bx < i.width(); bx += 8) {
                     const int ex = std::min(bx + 8, i.width()), ey = std::min(by + 8, i.height());
                     long r = 0, g = 0, bl = 0, n = 0;
                     for (int y = by; y < ey; ++y) {
                         const QRgb* row = reinterpret_cast<const QRgb*>(i.constScanLine(y));
                         for (int x = bx; x < ex; ++x) r += qRed(row[x]), g += qGreen(row[x]), bl += qBlue(row[x]), ++n;
                     }
                     const QRgb mean = qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n));
                     for (int y = by; y < ey; ++y) {
                         QRgb* row = reinterpret_cast<QRgb*>(i.scanLine(y));
                         for (int x = bx; x < ex; ++x) row[x] = mean;
                     }
                 }
         }},
    };
    return list;
}

// Three 1000 x 707 layers: a gradient, a drawn plan, scattered trees.
std::array<platform::imaging::Bitmap, 3> SmallLayers() {
    auto big = Layers();
    std::array<platform::imaging::Bitmap, 3> small;
    for (size_t i = 0; i < 3; ++i) small[i].setImage(big[i].image().copy(0, 0, 1000, 707), 24);
    return small;
}

void BM_AdjustVsPlainLoop(benchmark::State& state) {
    const Adjustment& a = Adjustments()[size_t(state.range(0))];
    state.SetLabel(a.name);
    static const auto source = SmallLayers();
    // Both sides keep their pictures from one round to the next, as the
    // program keeps its layers, and each lets go of its own last picture as
    // it takes the next: the program frees the old undo copy just before the
    // layer shares its pixels with the new one. Ours shares the source's
    // pixels, as after the undo copy, and pays for its own pixels on the
    // first write; the plain loop works on a copy made before its clock.
    std::array<platform::imaging::Bitmap, 3> layers;
    std::array<QImage, 3> plainLayers;
    double ours = 0, plain = 0;
    bool same = true;
    for (auto _ : state) {
        for (size_t k = 0; k < source.size(); ++k) {
            platform::imaging::Bitmap& b = layers[k];
            QImage& img = plainLayers[k];
            img = QImage();
            img = source[k].image().copy();
            b = source[k];
            const auto t0 = Clock::now();
            a.ours(b);
            const auto t1 = Clock::now();
            a.plain(img);
            const auto t2 = Clock::now();
            ours += Seconds(t0, t1);
            plain += Seconds(t1, t2);
            same = same && b.image() == img;
        }
    }
    if (!same) state.SkipWithError("the plain loop makes another picture");
    state.counters["ours_ms"] = 1000 * ours / double(state.iterations());
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_AdjustVsPlainLoop)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

// ---- DXF import -------------------------------------------------------------------

// `lines` LINEs on the extents 0,0 - 1000,707.
QString DxfFile(const QTemporaryDir& dir, int lines) {
    const QString path = dir.filePath(QStringLiteral("lines.dxf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    QByteArray text = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$EXTMIN\r\n10\r\n0\r\n20\r\n0\r\n9\r\n$EXTMAX\r\n"
                      "10\r\n1000\r\n20\r\n707\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(0, 1000), y(0, 707);
    for (int i = 0; i < lines; ++i) {
        text += "0\r\nLINE\r\n8\r\n0\r\n";
        for (const char* code : {"10", "20", "30", "11", "21", "31"}) {
            const char c = code[0] == '3' ? 'z' : code[1];
            const double v = c == 'z' ? 0 : (code[0] == '1' ? x(rng) : y(rng));
            text += QByteArray(code) + "\r\n" + QByteArray::number(v, 'f', 4) + "\r\n";
        }
    }
    text += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    f.write(text);
    return path;
}

#ifdef TLV_HAVE_DXFLIB
struct LineCounter : DL_CreationAdapter {
    long lines = 0;
    void addLine(const DL_LineData&) override { ++lines; }
};
#endif

// The drawing import as the user waits for it: the import window shown as
// the program shows it, the reader drawing on its surface, the window
// showing the count and the picture and pumping events as it does in the
// program (on the offscreen platform, or on a display with
// QT_QPA_PLATFORM=xcb), until it shows where the read ended; against dxflib
// reading the same file. The argument is the count of lines.
void BM_DxfImportVsDxflib(benchmark::State& state) {
    const int lines = int(state.range(0));
    QTemporaryDir dir;
    const QString path = DxfFile(dir, lines);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        paint::MqpCad cad;
        cad.Form_Load();
        cad.Picture1->setSurfaceSize(1414, 1000);
        cad.setWindowModality(Qt::ApplicationModal);
        cad.show();
        cad.PlaceSurface();
        QCoreApplication::processEvents();
        paint::ImportCancel = 0;
        paint::DxfImportFile = path;
        auto t0 = Clock::now();
        const paint::ReadOutcome r = paint::CadRead(0, cad);
        auto t1 = Clock::now();
        if (r != paint::ReadOutcome::Completed || cad.Label1->text() != QString::number(lines))
            state.SkipWithError("import incomplete");
        ours += Seconds(t0, t1);
        cad.hide();
#ifdef TLV_HAVE_DXFLIB
        LineCounter counter;
        DL_Dxf dxf;
        t0 = Clock::now();
        dxf.in(path.toStdString(), &counter);
        t1 = Clock::now();
        if (counter.lines != lines) state.SkipWithError("dxflib count");
        theirs += Seconds(t0, t1);
#endif
    }
    state.counters["import_ms"] = 1000 * ours / double(state.iterations());
    state.counters["dxflib_parse_ms"] = 1000 * theirs / double(state.iterations());
    if (theirs > 0) state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_DxfImportVsDxflib)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain selection: a scan-line flood over the non-white pixels from the
// click, each run of open pixels above or below a filled run one seed,
// marking the pixels of the click's colour. Returns how many it marked.
size_t PlainSelect(const QImage& img, QPoint p, std::vector<std::uint8_t>& mask, std::vector<std::uint8_t>& seen) {
    const int w = img.width(), h = img.height();
    mask.assign(size_t(w) * size_t(h), 0);
    seen.assign(mask.size(), 0);
    const QRgb white = 0xFFFFFFFFu;
    const QRgb c = reinterpret_cast<const QRgb*>(img.constScanLine(p.y()))[p.x()] | 0xFF000000u;
    size_t marked = 0;
    std::vector<QPoint> stack{p};
    while (!stack.empty()) {
        const QPoint s = stack.back();
        stack.pop_back();
        const int y = s.y();
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* seenRow = seen.data() + size_t(y) * size_t(w);
        if (seenRow[s.x()]) continue;
        int l = s.x(), r = s.x();
        while (l > 0 && !seenRow[l - 1] && (row[l - 1] | 0xFF000000u) != white) --l;
        while (r + 1 < w && !seenRow[r + 1] && (row[r + 1] | 0xFF000000u) != white) ++r;
        std::uint8_t* maskRow = mask.data() + size_t(y) * size_t(w);
        for (int x = l; x <= r; ++x) {
            seenRow[x] = 1;
            const bool same = (row[x] | 0xFF000000u) == c;
            maskRow[x] = same;
            marked += same;
        }
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h) continue;
            const QRgb* nrow = reinterpret_cast<const QRgb*>(img.constScanLine(ny));
            const std::uint8_t* nseen = seen.data() + size_t(ny) * size_t(w);
            bool open = false;
            for (int x = l; x <= r; ++x) {
                const bool fillable = !nseen[x] && (nrow[x] | 0xFF000000u) != white;
                if (fillable && !open) stack.emplace_back(x, ny);
                open = fillable;
            }
        }
    }
    return marked;
}

// Automatic selection by colour on the building layer (the click inside a
// large drawn area) against the plain selection above on the same picture
// from the same point, in the same run; the two must mark the same count.
// The counter "ratio" is selection time over the plain selection's time.
void BM_AutoSelectVsPlainFill(benchmark::State& state) {
    auto layers = Layers();
    QImage& building = const_cast<QImage&>(layers[1].image());
    {
        // One large joined drawing: a frame of walls across the picture.
        QPainter p(&building);
        p.setPen(QPen(QColor(20, 20, 20), 5));
        p.setBrush(QColor(240, 230, 200));
        p.drawRect(100, 100, kWidth - 200, kHeight - 200);
    }
    layers[1].setImage(building.copy(), 24);
    const QPoint click(102, 1500);
    std::vector<std::uint8_t> plainMask, plainSeen;
    double select = 0, plain = 0;
    size_t selected = 0, plainSelected = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const paint::PixelMask mask = paint::AutoSelectMask(layers[1], click);
        select += Seconds(t0, Clock::now());
        selected = size_t(paint::MaskCount(mask));
        const auto t1 = Clock::now();
        plainSelected = PlainSelect(layers[1].image(), click, plainMask, plainSeen);
        plain += Seconds(t1, Clock::now());
        benchmark::DoNotOptimize(mask.data());
        benchmark::DoNotOptimize(plainMask.data());
    }
    if (selected != plainSelected) state.SkipWithError("the plain selection marks another count");
    state.counters["select_ms"] = 1000 * select / double(state.iterations());
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
    state.counters["ratio"] = select / plain;
    state.counters["selected"] = double(selected);
}
BENCHMARK(BM_AutoSelectVsPlainFill)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarks<QApplication>(argc, argv); }
