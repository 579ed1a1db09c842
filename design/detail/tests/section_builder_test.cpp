// The section-detail builder: part codes, unit conversion, the single-storey
// shift, line ordering, text codes and the capacity of the sheet.
#include "design/detail/section_builder.h"

#include "design/detail/detail_input.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "base/testing/test_support.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace design {
namespace {

using Entry = std::array<int, 5>;

// Writes entries 25 to a 256-byte record, without a header record.
void WritePart(const QString& path, const std::vector<Entry>& entries, int extraBytes = 0) {
    QByteArray out;
    for (size_t i = 0; i < entries.size(); i += 25) {
        QByteArray rec(256, '\0');
        for (size_t e = i; e < entries.size() && e < i + 25; ++e) {
            for (int v = 0; v < 5; ++v) {
                const auto u = static_cast<uint16_t>(static_cast<int16_t>(entries[e][v]));
                rec[(e - i) * 10 + v * 2] = static_cast<char>(u & 0xFF);
                rec[(e - i) * 10 + v * 2 + 1] = static_cast<char>(u >> 8);
            }
        }
        out += rec;
    }
    out += QByteArray(extraBytes, '\x7f');
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(out);
}

Entry Elem(int n) {
    Entry v{};
    for (int i = 0; i < 5; ++i) v[i] = FaceDrawingTable(1, i + 1, n);
    return v;
}

class SectionPartFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        ModuleSize = 1820;
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
    }
    QTemporaryDir dir;
    QString folder;
    platform::ScriptedMsgBoxes boxes;
};

TEST_F(SectionPartFiles, PartCodes) {
    EXPECT_EQ(SectionPartCodes({}), (QStringList{"Y000", "F2000", "F1000"}));
    EXPECT_EQ(SectionPartCodes({0, 0, 2, 0, 2, 1, 5}), (QStringList{"Y002", "F2002", "F1015"}));
    EXPECT_EQ(SectionPartCodes({1, 2, 8, 1, 9, 0, 0}), (QStringList{"Y128", "F2119", "F1100"}));
    // 平屋, カラーベスト, ５寸勾配, 和室, 出窓1200mm
    EXPECT_EQ(SectionPartCodes({2, 1, 3, 0, 0, 0, 9}), (QStringList{"Y013", "F1009"}));
}

TEST_F(SectionPartFiles, Conversion) {
    EXPECT_EQ(SectionToDrawingX(0, 1820), 840);
    EXPECT_EQ(SectionToDrawingY(0, 1820), 0);
    EXPECT_EQ(SectionToDrawingY(1820, 1820), 960);
    EXPECT_EQ(SectionToDrawingY(1, 1920), 0);  // 0.5 to even
    EXPECT_EQ(SectionToDrawingY(3, 1920), 2);  // 1.5 to even
}

TEST_F(SectionPartFiles, SingleStoreyShiftsTheRoofOnly) {
    WritePart(folder + "Y013.R", {{0, 0, 1820, 0, 1}, {100, 0, 0, 0, 0}, {0, -2760, 0, 0, 11}});
    WritePart(folder + "F1009.R", {{0, 0, 0, 1820, 1}});
    WritePart(folder + "F2000.R", {{0, 0, 0, 100, 1}});  // not read for a single storey
    EXPECT_EQ(RsBuildFrom({2, 1, 3, 0, 0, 0, 9}, folder), 3);
    EXPECT_EQ(Elem(1), (Entry{840, 1456, 1800, 1456, 1}));
    EXPECT_EQ(Elem(2), (Entry{840, 0, 0, 0, 11}));
    EXPECT_EQ(Elem(3), (Entry{840, 0, 840, 960, 1}));
    EXPECT_EQ(FaceNext(1), 4);
}

TEST_F(SectionPartFiles, LinesOrderedCirclesScaledTextsInShiftJis) {
    WritePart(folder + "Y000.R", {{1820, 0, 0, 100, 1},
                                  {0, 1820, 0, 0, -1},
                                  {0, 0, 1820, 629, 7284},
                                  {0, 0, 3, 0x2422, 11}});
    // A trailing partial record is ignored; a missing part adds nothing.
    WritePart(folder + "F1000.R", {{0, 0, 0, 0, 1}}, 100);
    EXPECT_EQ(RsBuildFrom({}, folder), 5);
    EXPECT_EQ(Elem(1), (Entry{840, 53, 1800, 0, 1}));
    EXPECT_EQ(Elem(2), (Entry{840, 0, 840, 960, -1}));
    EXPECT_EQ(Elem(3), (Entry{840, 0, 960, 629, 7284}));
    EXPECT_EQ(Elem(4), (Entry{840, 0, 3, static_cast<int16_t>(0x82A0), 11}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SectionPartFiles, EntriesPastTheSheetAreReportedOnce) {
    std::vector<Entry> many(15010, Entry{0, 0, 10, 0, 1});
    WritePart(folder + "Y000.R", many);
    EXPECT_EQ(RsBuildFrom({}, folder), 15000);
    EXPECT_EQ(FaceNext(1), 15001);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("データの最大容量に達しました。"));
}

// The parts we ship: every code the dialog can ask for exists, and each
// preset builds a drawing with lines, an arc and a caption.
TEST_F(SectionPartFiles, ShippedPartsCoverEveryChoice) {
    const QString shipped = testing_support::BuildProgramFolder() + QStringLiteral("RSTBL/");
    for (int t = 0; t < 3; ++t) {
        for (int r = 0; r < 3; ++r) {
            for (int p = 0; p < 9; ++p) {
                for (int s = 0; s < 10; ++s) {
                    for (const QString& code : SectionPartCodes({t, r, p, s % 2, s, 1 - s % 2, 9 - s})) {
                        ASSERT_TRUE(QFile::exists(shipped + code + ".R")) << code.toStdString();
                    }
                }
            }
        }
    }
    ASSERT_GT(RsBuildFrom({}, shipped), 40);
    int lines = 0, arcs = 0, texts = 0, minY = 32767, maxY = -32768;
    for (int n = 1; n < FaceNext(1); ++n) {
        const int kind = FaceDrawingTable(1, 5, n);
        lines += kind >= 1 && kind <= 3;
        arcs += kind > 1000;
        texts += kind == 11;
        if (kind >= 1 && kind <= 3) {
            EXPECT_LE(FaceDrawingTable(1, 1, n), FaceDrawingTable(1, 3, n));
            minY = std::min<int>(minY, FaceDrawingTable(1, 2, n));
            maxY = std::max<int>(maxY, FaceDrawingTable(1, 2, n));
        }
    }
    EXPECT_GT(lines, 30);
    EXPECT_GE(arcs, 2);
    EXPECT_GE(texts, 4);
    // Roof above 0, first-floor foundation below two storeys (5520 mm).
    EXPECT_LT(minY, 0);
    EXPECT_GT(maxY, SectionToDrawingY(5520, 1820));
}

}  // namespace
}  // namespace design
