// The DXF and SXF writers of the conversions on 200 000 mixed work records.
// BM_DxfVsPlainWriter: ours against a plain C++ writer of the same bytes,
// both written durably (temporary file, fdatasync, rename); "ratio" is ours
// over the plain writer. BM_SxfVsPlainWriter: the same for the SXF writer
// against a plain writer of the same ".sfc" bytes. BM_Ratios: ours against dxflib writing the same
// entities (its own bytes) for DXF and for SFC.
#include "shared/dxf/dxf_writer.h"
#include "shared/sxf/sxf_writer.h"

#include "bench/bench_support.h"
#include "bench/durable_write.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dl_dxf.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>

namespace {

using shared::dxf::WorkRecord;

// Times the DXF and SXF writers on one repeatable list of records, against hand-written writers
// and against dxflib. The list is built on first use and then reused, so every writer sees the
// same input. Each comparison with a plain writer first writes a file with our writer, cuts the
// fixed parts out of it, times both writers in turn and finally compares the two files, because
// the ratio means something only if their bytes agree. The plain writers repeat constants of the
// records, such as the texts, so the list and those writers must change together.
const std::vector<WorkRecord>& Records() {
    static const std::vector<WorkRecord> records = [] {
        std::vector<WorkRecord> r;
        r.reserve(200000);
        for (int i = 0; i < 200000; ++i) {
            // Whole, repeatable coordinates: x stays within -15000..14999 and y within
            // -10000..9999. Record 1000 gets x = 37000 % 30000 - 15000 = -8000 and y = 53000 %
            // 20000 - 10000 = 3000.
            const double x = (i * 37) % 30000 - 15000, y = (i * 53) % 20000 - 10000;
            // Eight records make one round, so the list holds 75 000 records of kind 1 and 25 000
            // each of kinds 2, 4, 5, 6 and 7. Record 0 has to stay a line, because FixedSxfFrame
            // finds the start of the records by the first line feature.
            switch (i % 8) {
            case 0:
            case 1:
            case 2: r.push_back({1, {x, y, x + 500.25, y + 120}, {}}); break;
            case 3: r.push_back({2, {x, y, x, y + 300}, {}}); break;
            case 4: r.push_back({4, {x, y, 70, 0, 0}, {}}); break;
            // The arc runs from 300 to 420 degrees, past the full turn, so that the SXF writers
            // have an end angle to bring back below 360.
            case 5: r.push_back({5, {x, y, 400, 300, 420}, {}}); break;
            case 6: r.push_back({6, {x, y, 90, 275, 0}, QStringLiteral("1820")}); break;
            default: r.push_back({7, {x, y, 275, 0, 0}, QStringLiteral("窓")}); break;
            }
        }
        return r;
    }();
    return records;
}

const shared::dxf::SheetSize A3{19500, 13600};

void OursDxf(const QString& path) { shared::dxf::WriteDxf(path, Records(), A3, shared::dxf::StandardDrawingFlavour()); }

void OursSfc(const QString& path) {
    shared::sxf::SxfParams p;
    p.sheet = A3;
    p.fileName = QStringLiteral("ABC___M.SFC");
    // A fixed time instead of the current one: the plain writer reuses a head taken from an
    // earlier file, and a changing stamp could make the final comparison fail.
    p.stamp = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    shared::sxf::WriteSxf(path, Records(), p, shared::sxf::StandardDrawingFlavour());
}

void Dxflib(const QString& path) {
    DL_Dxf dxf;
    // The writer object comes from the heap and belongs to this function, which closes and deletes
    // it at the end.
    DL_WriterA* dw = dxf.out(path.toLocal8Bit().constData(), DL_Codes::AC1009);
    dxf.writeHeader(*dw);
    // writeHeader leaves the HEADER section open, so it has to be ended before the entities begin.
    dw->sectionEnd();
    dw->sectionEntities();
    // Layers 1, 121 and 90 are the ones PlainDxf writes too; colour 256 and width -1 leave both to
    // the layer.
    const DL_Attributes solid("1", 256, -1, "BYLAYER", 1.0), dot("121", 256, -1, "DOT", 1.0), text("90", 256, -1, "BYLAYER", 1.0);
    for (const WorkRecord& r : Records()) {
        switch (r.kind) {
        case 1: dxf.writeLine(*dw, DL_LineData(r.v[0], r.v[1], 0, r.v[2], r.v[3], 0), solid); break;
        case 2: dxf.writeLine(*dw, DL_LineData(r.v[0], r.v[1], 0, r.v[2], r.v[3], 0), dot); break;
        case 4: dxf.writeCircle(*dw, DL_CircleData(r.v[0], r.v[1], 0, r.v[2]), solid); break;
        case 5: dxf.writeArc(*dw, DL_ArcData(r.v[0], r.v[1], 0, r.v[2], r.v[3], r.v[4]), solid); break;
        case 6:
            dxf.writeText(*dw,
                          DL_TextData(r.v[0], r.v[1], 0, r.v[0], r.v[1] + 400, 0, r.v[3], .727272, 0, 5, 0,
                                      r.text.toStdString(), "MONOTXT", r.v[2]),
                          text);
            break;
        default:
            dxf.writeText(*dw,
                          DL_TextData(r.v[0], r.v[1], 0, 0, 0, 0, r.v[2], 1, 0, 0, 0, r.text.toStdString(),
                                      "BIGFONT", 0),
                          text);
            break;
        }
    }
    dw->sectionEnd();
    dw->dxfEOF();
    dw->close();
    delete dw;
}

// ---- A plain C++ writer of the same bytes ---------------------------------------

// A number line of the benchmark's values (whole numbers and short
// fractions): blank or minus, the digits without a 0 before the point, a blank.
void PlainNumber(std::string& out, double v) {
    out += v < 0 ? '-' : ' ';
    char buf[32];
    // Gives the shortest digits that read back as the same value. This stays in plain notation
    // only because the values here are below 100000, which would itself come out as 1e+05.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v));
    const char* from = buf;
    // 0.25 becomes .25, while a lone 0 is kept because it is only one character long.
    if (r.ptr - buf > 1 && buf[0] == '0' && buf[1] == '.') ++from;
    out.append(from, size_t(r.ptr - from));
    out += " \r\n";
}

void PlainLine(std::string& out, const char* text) {
    out += text;
    out += "\r\n";
}

// The header and tables, written as one constant by a plain writer (taken
// from our own file once, outside the timing).
const std::string& FixedHead(const QString& ours) {
    // Read once: later calls return the first result whatever path they pass, so our file must
    // exist before the first call.
    static const std::string head = [&] {
        QFile f(ours);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        const qsizetype at = all.indexOf("ENTITIES\r\n");
        // The 10 is the length of "ENTITIES" with its line end, so the head stops exactly where
        // the first entity starts.
        return all.left(at + 10).toStdString();
    }();
    return head;
}

void PlainDxf(const QString& path, const std::string& head) {
    std::string out;
    // About 90 bytes a record are set aside up front, so that the plain writer loses little time
    // to growing the string.
    out.reserve(head.size() + Records().size() * 90);
    out += head;
    for (const WorkRecord& r : Records()) {
        // One group of the file: the code on its own line, then the value. The comma chains below
        // run from left to right, so the groups land in the order written.
        const auto num = [&](const char* code, double v) {
            PlainLine(out, code);
            PlainNumber(out, v);
        };
        switch (r.kind) {
        case 1:
        case 2:
            PlainLine(out, "  0"), PlainLine(out, "LINE"), PlainLine(out, "  8"), PlainLine(out, r.kind == 2 ? "121" : "1");
            if (r.kind == 2) PlainLine(out, "  6"), PlainLine(out, "DOT");
            num(" 10", r.v[0]), num(" 20", r.v[1]), num(" 11", r.v[2]), num(" 21", r.v[3]);
            break;
        case 4:
            PlainLine(out, "  0"), PlainLine(out, "CIRCLE"), PlainLine(out, "  8"), PlainLine(out, "1");
            num(" 10", r.v[0]), num(" 20", r.v[1]), num(" 40", r.v[2]);
            break;
        case 5:
            PlainLine(out, "  0"), PlainLine(out, "ARC"), PlainLine(out, "  8"), PlainLine(out, "1");
            // The end angle goes out as it stands, 420 here, unlike in PlainSfc.
            num(" 10", r.v[0]), num(" 20", r.v[1]), num(" 40", r.v[2]), num(" 50", r.v[3]), num(" 51", r.v[4]);
            break;
        case 6: {
            PlainLine(out, "  0"), PlainLine(out, "TEXT"), PlainLine(out, "  8"), PlainLine(out, "90");
            // Kind 6 keeps its height in v[3] and its angle in v[2]; kind 7 below has its height
            // in v[2] and writes no angle.
            num(" 10", r.v[0]), num(" 20", r.v[1]), num(" 40", r.v[3]);
            PlainLine(out, "  1"), PlainLine(out, "1820");
            num(" 50", r.v[2]);
            PlainLine(out, " 41"), PlainLine(out, ".727272"), PlainLine(out, "  7"), PlainLine(out, "MONOTXT");
            PlainLine(out, " 72"), PlainLine(out, "     5");
            // The second point lies 400 above the first, the same offset that Dxflib uses.
            num(" 11", r.v[0]), num(" 21", r.v[1] + 400);
            break;
        }
        default:
            PlainLine(out, "  0"), PlainLine(out, "TEXT"), PlainLine(out, "  8"), PlainLine(out, "90");
            num(" 10", r.v[0]), num(" 20", r.v[1]), num(" 40", r.v[2]);
            PlainLine(out, "  1"), PlainLine(out, "\x91\x8b");  // 窓 in Shift_JIS
            PlainLine(out, "  7"), PlainLine(out, "BIGFONT");
            break;
        }
    }
    out += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    // fromRawData does not copy the bytes, so the string has to outlive this call.
    bench_support::DurableWrite(path, QByteArray::fromRawData(out.data(), qsizetype(out.size())));
}

// ---- A plain C++ writer of the same SXF bytes -------------------------------

// A number inside a feature: blank or minus, 15 significant digits without
// a 0 before the point, in single quotes.
void PlainQuoted(std::string& out, double v) {
    out += v < 0 ? "'-" : "' ";
    char buf[32];
    // Fifteen digits drop the rounding noise that the division by 100 can leave in the last places
    // of a double, and trailing zeros are not written.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::general, 15);
    const char* from = buf;
    if (r.ptr - buf > 1 && buf[0] == '0' && buf[1] == '.') ++from;
    out.append(from, size_t(r.ptr - from));
    out += '\'';
}

// The fixed definitions before the records and the closing features after
// them, taken from our own file once, outside the timing; the number of the
// first record's instance.
struct SxfFrame {
    std::string head, tail;
    // Number of the first record's feature, from which PlainSfc counts on.
    int first = 0;
};
const SxfFrame& FixedSxfFrame(const QString& ours) {
    static const SxfFrame frame = [&] {
        QFile f(ours);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        SxfFrame s;
        const qsizetype first = all.indexOf(" = line_feature(");
        // Searches backwards from the first line feature to the mark that opens it; all before
        // that mark is the head.
        const qsizetype headEnd = all.lastIndexOf("/*SXF\r\n#", first);
        s.head = all.left(headEnd).toStdString();
        // The opening mark is 8 bytes long, so this takes just the digits between "#" and " = ".
        s.first = all.mid(headEnd + 8, first - headEnd - 8).toInt();
        const qsizetype sheet = all.indexOf(" = drawing_sheet_feature(");
        // The tail starts at the mark opening the sheet feature and runs to the end of the file.
        s.tail = all.mid(all.lastIndexOf("/*SXF\r\n#", sheet)).toStdString();
        return s;
    }();
    return frame;
}

void PlainSfc(const QString& path, const SxfFrame& frame) {
    std::string out;
    out.reserve(frame.head.size() + frame.tail.size() + Records().size() * 120);
    out += frame.head;
    const double W = A3.W, H = A3.H;
    int n = frame.first;
    char buf[32];
    for (const WorkRecord& r : Records()) {
        out += "/*SXF\r\n#";
        out.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, n).ptr - buf));
        out += " = ";
        // Moves the origin by the sheet's W and H and divides by 100: x = -15000 becomes (-15000 +
        // 19500) / 100 = 45, y = -10000 becomes 36.
        const auto xy = [&] {
            PlainQuoted(out, (r.v[0] + W) / 100);
            out += ',';
            PlainQuoted(out, (r.v[1] + H) / 100);
        };
        switch (r.kind) {
        case 1:
        case 2:
            out += r.kind == 1 ? "line_feature('1','1','1','1'," : "line_feature('2','6','18','1',";
            xy();
            out += ',';
            PlainQuoted(out, (r.v[2] + W) / 100);
            out += ',';
            PlainQuoted(out, (r.v[3] + H) / 100);
            out += ')';
            break;
        case 4:
            out += "circle_feature('2','7','1','1',";
            xy();
            out += ',';
            PlainQuoted(out, r.v[2] / 100);
            out += ')';
            break;
        case 5: {
            // Takes one turn off an end angle of 360 or more, so 420 becomes 60; rounding to nine
            // places removes what the subtraction may leave.
            const double end = r.v[4] >= 360 ? std::round((r.v[4] - 360) * 1e9) / 1e9 : r.v[4];
            out += "arc_feature('1','1','1','1',";
            xy();
            out += ',';
            PlainQuoted(out, r.v[2] / 100);
            out += ",'0',";
            PlainQuoted(out, r.v[3]);
            out += ',';
            PlainQuoted(out, end);
            out += ')';
            break;
        }
        case 6:
            out += "text_string_feature('3','1','1',\\'1820\\',";
            xy();
            out += ",'2.5000000',";
            PlainQuoted(out, 4 * 1.25);
            out += ",'0.000000','";
            // The angle always has six decimals and no leading blank, 90.000000 here, so
            // PlainQuoted cannot write it.
            out.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, r.v[2], std::chars_format::fixed, 6).ptr - buf));
            out += "','0.000000','1','1')";
            break;
        default:
            out += "text_string_feature('4','6','1',\\'\x91\x8b\\',";  // 窓 in Shift_JIS
            xy();
            out += ",'3.000000','3.000000','0.000000','0.000000','0.000000','1','1')";
            break;
        }
        out += "\r\nSXF*/\r\n";
        // Feature numbers go up in tens from one record to the next, which the comparison of the
        // bytes depends on.
        n += 10;
    }
    out += frame.tail;
    bench_support::DurableWrite(path, QByteArray::fromRawData(out.data(), qsizetype(out.size())));
}

QString TempFile(const char* name) {
    // One folder for the whole run, made at the first call and removed at exit. The same name
    // gives the same path, so each round overwrites the file before it.
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

void BM_OurDxf(benchmark::State& state) {
    for (auto _ : state) OursDxf(TempFile("ours.dxf"));
    state.SetItemsProcessed(state.iterations() * 200000);
}
void BM_OurSfc(benchmark::State& state) {
    for (auto _ : state) OursSfc(TempFile("ours.sfc"));
    state.SetItemsProcessed(state.iterations() * 200000);
}
void BM_DxflibDxf(benchmark::State& state) {
    for (auto _ : state) Dxflib(TempFile("dxflib.dxf"));
    state.SetItemsProcessed(state.iterations() * 200000);
}
// Our DXF writer against the plain writer of the same bytes, durably
// written both; "ratio" is ours over the plain writer's time.
void BM_DxfVsPlainWriter(benchmark::State& state) {
    // Runs ahead of the timing for two reasons: FixedHead needs the file, and the record list gets
    // built here instead of inside the first timed round.
    OursDxf(TempFile("ours.dxf"));
    const std::string& head = FixedHead(TempFile("ours.dxf"));
    double ours = 0, plain = 0;
    for (auto _ : state) {
        ours += bench_support::Seconds([] { OursDxf(TempFile("ours.dxf")); });
        plain += bench_support::Seconds([&] { PlainDxf(TempFile("plain.dxf"), head); });
    }
    // Compares the files left by the last round; a difference marks the benchmark as failed.
    if (bench_support::ReadFresh(TempFile("ours.dxf")) != bench_support::ReadFresh(TempFile("plain.dxf")))
        state.SkipWithError("the plain writer wrote other bytes");
    state.counters["ours_ms"] = 1000 * ours / double(state.iterations());
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
    // Both sums cover the same number of rounds, so their quotient equals that of the averages.
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_DxfVsPlainWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

// Our SXF writer against the plain writer of the same bytes, durably
// written both; "ratio" is ours over the plain writer's time.
void BM_SxfVsPlainWriter(benchmark::State& state) {
    // As for DXF, this untimed write supplies the frame and builds the records.
    OursSfc(TempFile("ours.sfc"));
    const SxfFrame& frame = FixedSxfFrame(TempFile("ours.sfc"));
    double ours = 0, plain = 0;
    for (auto _ : state) {
        ours += bench_support::Seconds([] { OursSfc(TempFile("ours.sfc")); });
        plain += bench_support::Seconds([&] { PlainSfc(TempFile("plain.sfc"), frame); });
    }
    if (bench_support::ReadFresh(TempFile("ours.sfc")) != bench_support::ReadFresh(TempFile("plain.sfc")))
        state.SkipWithError("the plain writer wrote other bytes");
    state.counters["ours_ms"] = 1000 * ours / double(state.iterations());
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_SxfVsPlainWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Ratios(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double dxf = 0, sfc = 0, lib = 0;
    const auto time = [](const std::function<void()>& f) {
        const auto t0 = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    // The three writers take turns within each round, so that a slow spell of the machine is less
    // likely to fall on one of them alone.
    for (auto _ : state) {
        dxf += time([] { OursDxf(TempFile("ours.dxf")); });
        sfc += time([] { OursSfc(TempFile("ours.sfc")); });
        lib += time([] { Dxflib(TempFile("dxflib.dxf")); });
    }
    // Below 1 means that our writer took less time than dxflib.
    state.counters["dxf_over_dxflib"] = dxf / lib;
    state.counters["sfc_over_dxflib"] = sfc / lib;
}

BENCHMARK(BM_OurDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurSfc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxflibDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratios)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
