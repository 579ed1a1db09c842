// Sill merging, compaction and cutting to stock lengths, and the drawer.
#include "platform/canvas.h"
#include "shared/plan_draw/tests/call_text.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/tables.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace structure;

namespace {

class Sill : public ::testing::Test {
protected:
    void SetUp() override { AllocateTable(StructTable::SillFraming); }
    static int add(int x1, int y1, int x2, int y2, int kind = 1, int code = 0) {
        const int n = SillFramingCount;
        const int v[6] = {x1, y1, x2, y2, kind, code};
        for (int k = 1; k <= 6; ++k) SillFramingTable(k, n) = static_cast<int16_t>(v[k - 1]);
        SillFramingCount = static_cast<int16_t>(n + 1);
        return n;
    }
    static QStringList rows() {
        QStringList out;
        for (int i = 1; i < SillFramingCount; ++i) {
            QStringList v;
            for (int k = 1; k <= 6; ++k) v << QString::number(SillFramingTable(k, i));
            out << v.join(' ');
        }
        return out;
    }
    SillStock stock{4000, 3000};
};

}  // namespace

TEST_F(Sill, LengthsAndStock) {
    EXPECT_EQ(SillLengthMm(3840, 1820), 7280);
    EXPECT_EQ(SillMmToTenths(3968, 1820), 2093);
    EXPECT_EQ(CheckedStock({32, 3000}).longMm, 4000);
    EXPECT_EQ(CheckedStock({33, 3000}).longMm, 33);
}

TEST_F(Sill, Merging) {
    add(0, 0, 960, 0);
    add(0, 0, 960, 0);  // identical
    DodaiPack(stock, 1820);
    EXPECT_EQ(SillFramingCount, 2);
    SetUp();
    add(0, 0, 960, 0);
    add(980, 0, 1920, 0);  // 20 apart
    DodaiMerge();
    EXPECT_EQ(rows(), (QStringList{"0 0 1920 0 1 0", "980 0 1920 0 0 0"}));
    SetUp();
    add(0, 0, 960, 0);
    add(0, 1, 960, 1);  // parallel, 1 apart
    add(480, -480, 480, 480);  // crossing
    DodaiMerge();
    EXPECT_EQ(rows(), (QStringList{"0 0 960 0 1 0", "0 1 960 1 1 0", "480 -480 480 480 1 0"}));
    SetUp();
    add(0, 0, 960, 0);
    add(1920, 0, 480, 0);  // overlapping, stored the other way
    DodaiMerge();
    EXPECT_EQ(rows().first(), "0 0 1920 0 1 0");
}

TEST_F(Sill, PackDropsAndCompacts) {
    add(0, 0, 4, 4);          // point-like sill
    add(0, 0, 4, 4, 3);       // point-like brace
    add(0, 0, 4, 4, 9);       // a line of kind 9 stays
    add(0, 0, 960, 0, 2);
    SillFramingTable(5, 3) = 9;
    add(100, 100, 200, 100, 0);  // deleted
    add(0, 500, 0, 900, 16);
    DodaiPack(stock, 1820);
    EXPECT_EQ(rows(), (QStringList{"0 0 4 4 9 0", "0 0 960 0 2 0", "0 500 0 900 16 0"}));
}

TEST_F(Sill, CuttingToStock) {
    add(0, 0, 3840, 0);
    EXPECT_TRUE(DodaiCut(stock, 1820));
    EXPECT_EQ(rows(), (QStringList{"2093 0 3840 0 1 1101", "0 0 2093 0 1 10011"}));
    // Classes by need: above 3090 class 1, above 2090 class 2, else uncut.
    struct Case {
        int tenths, code;
    } cases[] = {{1600, 11001}, {1550, 11002}, {1100, 11002}, {1040, 0}};
    for (const Case& c : cases) {
        SetUp();
        add(0, 0, c.tenths, 0);
        DodaiCut(stock, 1820);
        EXPECT_EQ(SillFramingTable(6, 1), c.code) << c.tenths;
    }
    // 2093 tenths: the first piece covers it whole, a point-like last piece follows.
    SetUp();
    add(0, 0, 2093, 0);
    DodaiCut(stock, 1820);
    EXPECT_EQ(rows(), (QStringList{"2093 0 2093 0 1 0", "0 0 2093 0 1 10011"}));
    DodaiPack(stock, 1820);
    EXPECT_EQ(rows(), (QStringList{"0 0 2093 0 1 10011"}));
}

TEST_F(Sill, CornerAndTeeJoints) {
    add(0, 0, 1920, 0);
    add(1920, 0, 1920, 1920);
    DodaiCut(stock, 1820);
    EXPECT_EQ(SillFramingTable(6, 1), 11001);
    EXPECT_EQ(SillFramingTable(6, 2), 1001);
    SetUp();
    add(0, 0, 1920, 0);
    add(960, 0, 960, 1400);  // ends inside the first: no flag there
    DodaiCut(stock, 1820);
    EXPECT_EQ(SillFramingTable(6, 2), 1002);
}

TEST_F(Sill, CutStaysWholeWhenThePiecesDoNotFit) {
    for (int i = 1; i <= 998; ++i) add(0, 10 * i, 100, 10 * i, 9);
    add(0, 0, 3840, 0);  // index 999: needs one more slot, 1000 is beyond the limit
    EXPECT_FALSE(DodaiCut(stock, 1820));
    EXPECT_EQ(SillFramingTable(6, 999), 0);
    EXPECT_EQ(SillFramingTable(3, 999), 3840);
    EXPECT_EQ(SillFramingCount, 1000);
}

TEST_F(Sill, Drawer) {
    auto draw = [this](int x1, int y1, int x2, int y2, int kind, int code) {
        SetUp();
        add(x1, y1, x2, y2, kind, code);
        platform::Canvas cv(600, 600);
        platform::Canvas::Recorder rec(cv);
        DodaiDraw(cv, 1);
        return plan_draw_testing::CallTexts(rec.calls());
    };
    EXPECT_EQ(draw(0, 0, 480, 0, 1, 0), QStringList{"Box(-2,-2,50,2) c2"});
    EXPECT_EQ(draw(0, 0, 480, 0, 1, 111),
              (QStringList{"Box(-2,-2,50,2) c2", "Line(0,-10,0,10) c0", "Line(48,-10,48,10) c0"}));
    EXPECT_EQ(draw(0, 0, 480, 0, 1, 101), (QStringList{"Box(-2,-2,50,2) c2", "Line(0,-10,0,10) c0"}));
    EXPECT_EQ(draw(0, 0, 480, 0, 1, 10011), (QStringList{"Box(-2,-2,50,2) c2", "Line(48,-10,48,10) c0"}));
    EXPECT_EQ(draw(0, 0, 0, 480, 1, 10011).last(), "Line(-10,48,10,48) c0");
    EXPECT_EQ(draw(0, 0, 480, 480, 1, 0).size(), 6);
    EXPECT_EQ(draw(0, 0, 480, 0, 2, 0), QStringList{"Line(0,0,48,0) c10"});
    EXPECT_EQ(draw(0, 0, 480, 0, 6, 0), QStringList{"Line(0,0,48,0) c9"});
    EXPECT_TRUE(draw(0, 0, 480, 0, 7, 0).isEmpty());
    EXPECT_TRUE(draw(0, 0, 480, 0, 14, 0).isEmpty());
}

#include "base/record_file.h"
#include "base/testing/test_support.h"
#include "structure/master_data/master_files.h"

#include <QtCore/QTemporaryDir>

namespace {

QByteArray Words(int records, std::initializer_list<std::tuple<int, int, int>> words) {
    QByteArray b(256 * records, '\0');
    for (auto [r, byte, v] : words) {
        b[256 * (r - 1) + byte] = char(v & 0xff);
        b[256 * (r - 1) + byte + 1] = char((v >> 8) & 0xff);
    }
    return b;
}

std::array<SillStock, 6> Load(const QTemporaryDir& dir, const QByteArray& spec, const QByteArray& zaiset,
                              const QByteArray& zai01) {
    auto file = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile::remove(path);
        if (!bytes.isNull()) testing_support::WriteAll(path, bytes);
        return base::RecordFile(path);
    };
    const base::RecordFile s = file("A.S1", spec);
    return DodaiStockLoad(s, master::MemberMaterialTable::FromFile(file("ZAISET.K", zaiset)),
                          master::MaterialNameTable::FromFile(file("ZAI01.K", zai01)));
}

}  // namespace

TEST(SillStockFiles, StockLengthsOfTheFiveMembers) {
    QTemporaryDir dir;
    // Entry 5 (record 2, slot 1): 450 / 350 cm; entry 10 (record 3, slot 2): 600 / 0.
    const QByteArray zai01 = Words(40, {{2, 46, 450}, {2, 48, 350}, {3, 64 + 46, 600}});
    // Sill 5, brace 10, sleeper 0; joists only with 6 and 7 records.
    const QByteArray zaiset = Words(5, {{1, 0, 5}, {1, 84, 10}, {1, 168, 0}});
    auto mm = [](const std::array<SillStock, 6>& s) {
        std::vector<int> v;
        for (int k = 1; k <= 5; ++k) v.push_back(s[k].longMm), v.push_back(s[k].shortMm);
        return v;
    };
    EXPECT_EQ(mm(Load(dir, {}, zaiset, zai01)),
              (std::vector<int>{4500, 3500, 4500, 3500, 6000, 3000, 6000, 3000, 6000, 3000}));
    // The ".S1" file's sill (record 8) and joists (record 9 byte 236) override.
    EXPECT_EQ(mm(Load(dir, Words(9, {{8, 36, 10}, {9, 236, 5}}), zaiset, zai01)),
              (std::vector<int>{6000, 3000, 6000, 3000, 6000, 3000, 4500, 3500, 4500, 3500}));
    // A sill number outside 1-200 or past "ZAI01.K" gives 4000 and 3000.
    EXPECT_EQ(mm(Load(dir, {}, Words(1, {{1, 0, 201}}), zai01))[0], 4000);
    EXPECT_EQ(mm(Load(dir, {}, Words(1, {{1, 0, 199}}), zai01))[1], 3000);
    EXPECT_EQ(mm(Load(dir, {}, zaiset, {})), (std::vector<int>{4000, 3000, 4000, 3000, 4000, 3000, 4000, 3000, 4000, 3000}));
    EXPECT_FALSE(QFile::exists(dir.filePath("A.S1")));
}

TEST(SillJoists, WindowsAndSteps) {
    EXPECT_EQ(JoistStep(300, 1820), 158);
    EXPECT_EQ(JoistStep(455, 1820), 240);
    auto xs = [](const std::vector<JoistLine>& v, bool horizontal) {
        std::vector<int> out;
        for (const JoistLine& l : v) out.push_back(horizontal ? l.y1 : l.x1);
        return out;
    };
    const auto vertical = NedaLines(0, 0, 1920, 960, 158, false);
    EXPECT_EQ(xs(vertical, false),
              (std::vector<int>{10, 1910, 168, 326, 484, 642, 800, 958, 1116, 1274, 1432, 1590, 1748, 1906}));
    EXPECT_EQ(vertical[2].y1, 0);
    EXPECT_EQ(vertical[2].y2, 960);
    EXPECT_EQ(xs(NedaLines(0, 0, 1920, 960, 158, true), true), (std::vector<int>{10, 950, 168, 326, 484, 642, 800}));
    // A window narrower than the step: no joist outside it.
    EXPECT_EQ(xs(NedaLines(0, 0, 100, 960, 158, false), false), (std::vector<int>{10, 90}));
    EXPECT_TRUE(NedaLines(0, 0, 1920, 960, 0, false).empty());
}

TEST(SillJoists, DeletionHits) {
    const SillRecord sleeper{0, 0, 0, 960, 0, 2, 0};
    EXPECT_TRUE(SillPointHit(sleeper, 975, 10));   // within 20 of its end
    EXPECT_FALSE(SillPointHit(sleeper, 985, 10));
    const SillRecord brace{0, 100, 100, 400, 400, 3, 0};
    EXPECT_TRUE(SillWindowHit(brace, 0, 0, 500, 500));
    EXPECT_FALSE(SillWindowHit(brace, 0, 0, 300, 300));
    const SillRecord text{0, 100, 500, 0, -30000, 13, 0};
    EXPECT_TRUE(SillPointHit(text, 200, 400));
    EXPECT_TRUE(SillWindowHit(text, 100, 350, 250, 500));
    EXPECT_FALSE(SillWindowHit(text, 100, 350, 240, 500));
}

// Merging on each line and asking the ends only of the sills around them give
// the table of asking every sill: random plans of sills on a lattice (in line
// touching, overlapping, with gaps, stored either way, meeting at corners and
// tees), slanted and short ones, point-like ones, other kinds, sills already
// cut, and plans so full that some sills cannot be cut.
TEST_F(Sill, IndexedPackGivesTheTableOfAskingEverySill) {
    unsigned seed = 11;
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    const auto table = [] {
        std::vector<int16_t> v;
        for (int i = 1; i <= SillFramingTable.UBound(2); ++i)
            for (int k = 1; k <= 6; ++k) v.push_back(SillFramingTable(k, i));
        v.push_back(SillFramingCount);
        return v;
    };
    // The first element (and field) where two tables differ, or -1.
    const auto differ = [](const std::vector<int16_t>& a, const std::vector<int16_t>& b) -> std::string {
        for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
            if (a[k] != b[k])
                return "element " + std::to_string(k / 6 + 1) + " field " + std::to_string(k % 6 + 1) + ": " +
                       std::to_string(a[k]) + " against " + std::to_string(b[k]);
        return a.size() == b.size() ? "" : "sizes";
    };
    int merged = 0, cut = 0, full = 0;
    for (int round = 0; round < 60; ++round) {
        SetUp();
        const int members = 20 + round * 17;
        if (round % 10 == 9)  // a plan nearly full of other lines
            while (SillFramingCount < 985) add(0, 5 * SillFramingCount, 100, 5 * SillFramingCount, 9);
        for (int i = 1; i <= members && SillFramingCount <= SillElementLimit; ++i) {
            int x1 = next(10) * 480 + (next(5) == 0 ? next(61) - 30 : 0), y1 = next(10) * 480;
            int x2 = x1, y2 = y1;
            switch (next(7)) {
            case 0: x2 += 480 * (1 + next(8)); break;
            case 1: y2 += 480 * (1 + next(8)); break;
            case 2: x2 -= 480 * (1 + next(4)) + next(3) * 10; break;     // reversed, sometimes a gap
            case 3: x2 += 480 * (1 + next(3)), y2 += 480 * (next(2) ? 1 : -1) * (1 + next(2)); break;  // slanted
            case 4: x2 += next(9), y2 += next(9); break;                  // short or point-like
            case 5: y2 -= 480 * (1 + next(5)); break;
            default: x2 += 240 * (1 + next(20)), x1 += 240 * next(2); break;
            }
            const int r = next(20);
            const int kind = r == 0 ? 0 : r == 1 ? 2 : r == 2 ? 9 : r == 3 ? 16 : 1;
            const int code = next(15) == 0 ? 11001 + next(2) : 0;  // already cut
            add(x1, y1, x2, y2, kind, code);
        }
        const std::vector<int16_t> start = table();
        const auto restore = [&] {
            for (int i = 1; i <= SillFramingTable.UBound(2); ++i)
                for (int k = 1; k <= 6; ++k) SillFramingTable(k, i) = start[std::size_t((i - 1) * 6 + k - 1)];
            SillFramingCount = start.back();
        };
        DodaiMerge(true);
        const std::vector<int16_t> mergedAll = table();
        restore();
        DodaiMerge();
        ASSERT_EQ(differ(table(), mergedAll), "") << round;
        for (int i = 1; i < SillFramingCount; ++i) merged += start[std::size_t((i - 1) * 6 + 4)] == 1 && SillFramingTable(5, i) == 0;
        restore();
        const bool storedAll = DodaiPack(stock, 1820, true);
        const std::vector<int16_t> packedAll = table();
        restore();
        EXPECT_EQ(DodaiPack(stock, 1820), storedAll) << round;
        ASSERT_EQ(differ(table(), packedAll), "") << round;
        full += !storedAll;
        for (int i = 1; i < SillFramingCount; ++i) cut += SillFramingTable(6, i) / 100 % 10 == 1;
    }
    // The plans did merge, cut and overflow.
    EXPECT_GT(merged, 100);
    EXPECT_GT(cut, 100);
    EXPECT_GT(full, 0);
}

// The merge asks a sill only of the sills of its line within its reach
// along it: rows of many sills on long lines (along x, along y, and slanting
// up and down, gently and steeply), in line with gaps of 29 to 31 and
// overlapping, stored either way, among them sills spanning 30 or less in x
// (which measure their reach in y, and along the x axis meet every sill of
// their line) and point-like ones, in any order: the same table as trying
// every sill, and every sill still stored the way trying every sill turns
// it.
TEST_F(Sill, MergeAskingTheSillsWithinReachGivesTheTableOfAskingEverySill) {
    unsigned seed = 139;
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    const auto table = [] {
        std::vector<int16_t> v;
        for (int i = 1; i < SillFramingCount; ++i)
            for (int k = 1; k <= 6; ++k) v.push_back(SillFramingTable(k, i));
        return v;
    };
    // Directions: along x, along y, up and down at 1 in 2, 2 in 1, 1 in 40, 40 in 1.
    static const int ways[][2] = {{1, 0}, {0, 1}, {2, 1}, {2, -1}, {1, 2}, {1, -2}, {40, 1}, {40, -1}, {1, 40}, {1, -40}};
    int merged = 0, turned = 0;
    for (int round = 0; round < 40; ++round) {
        SetUp();
        struct Piece {
            int x1, y1, x2, y2, kind;
        };
        std::vector<Piece> pieces;
        for (int row = 0, rows = 2 + next(6); row < rows; ++row) {
            const int* w = ways[next(int(std::size(ways)))];
            const int x0 = 480 * next(8), y0 = 480 * next(8);
            // Steps along the line in whole multiples of its direction.
            const int unit = std::max(std::abs(w[0]), std::abs(w[1]));
            int t = 0;
            for (int k = 0, count = 3 + next(18); k < count; ++k) {
                int len = next(6) == 0 ? 1 + next(40 / unit + 1) : (200 + next(900)) / unit + 1;
                if (next(12) == 0) len = 0;  // point-like
                const int gap = next(3) == 0 ? (29 + next(3)) / unit : next(2) ? -(next(300) / unit) : (next(600) / unit);
                Piece p{x0 + w[0] * t, y0 + w[1] * t, x0 + w[0] * (t + len), y0 + w[1] * (t + len),
                        next(15) == 0 ? 9 : 1};
                if (next(2)) std::swap(p.x1, p.x2), std::swap(p.y1, p.y2);
                pieces.push_back(p);
                t += len + gap;
            }
        }
        for (std::size_t k = pieces.size(); k > 1; --k) std::swap(pieces[k - 1], pieces[std::size_t(next(int(k)))]);
        for (const Piece& p : pieces) add(p.x1, p.y1, p.x2, p.y2, p.kind);
        const std::vector<int16_t> start = table();
        const auto restore = [&] {
            for (int i = 1; i < SillFramingCount; ++i)
                for (int k = 1; k <= 6; ++k) SillFramingTable(k, i) = start[std::size_t((i - 1) * 6 + k - 1)];
        };
        DodaiMerge(true);
        const std::vector<int16_t> all = table();
        restore();
        DodaiMerge();
        ASSERT_EQ(table(), all) << round;
        for (std::size_t k = 0; k < start.size(); k += 6) {
            merged += start[k + 4] == 1 && all[k + 4] == 0;
            turned += all[k + 4] == 1 && all[k] == start[k + 2] && all[k + 2] == start[k] && start[k] != start[k + 2];
        }
    }
    // The rows did merge, and sills that merged nothing were turned.
    EXPECT_GT(merged, 300);
    EXPECT_GT(turned, 100);
}
