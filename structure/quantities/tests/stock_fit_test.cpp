// The stock fit kernel with the sill plan's sleeper profile.
#include "structure/quantities/stock_fit.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace structure;

namespace {

std::array<int, 2> Fit(std::initializer_list<int> lengths, StockFitProfile p = {1, 0.7}) {
    StockFit f(4000, 3000, 1820, p);
    for (int l : lengths) f.fit(l);
    f.finish();
    return {f.longPieces(), f.shortPieces()};
}

}  // namespace

TEST(StockFit, SleeperPieces) {
    EXPECT_EQ(Fit({95}), (std::array<int, 2>{2, 1}));   // two long and a half, which becomes a short one
    EXPECT_EQ(Fit({25}), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(Fit({8}), (std::array<int, 2>{0, 1}));    // a quarter piece, consolidated into a short one
    EXPECT_EQ(Fit({5}), (std::array<int, 2>{0, 1}));    // the final fit adds a quarter
    EXPECT_EQ(Fit({25, 5}), (std::array<int, 2>{0, 1}));  // the 5 dm offcut covers the demand
    EXPECT_EQ(Fit({15, 15}), (std::array<int, 2>{1, 0}));  // two halves make one long piece
    EXPECT_EQ(Fit({15, 8}), (std::array<int, 2>{0, 1}));  // a half and a quarter make one short piece
    EXPECT_EQ(Fit({}), (std::array<int, 2>{0, 0}));
}

TEST(StockFit, EveryLengthEndsWithOtherStock) {
    // With a long stock of 6 m and a short one of 1 m, 12 dm fits no window: it takes a long piece.
    StockFit f(6000, 1000, 1820, {0, 0.7});
    f.fit(12);
    f.finish();
    EXPECT_EQ(f.longPieces(), 1);
    StockFit zero(0, 0, 1820);
    zero.fit(30);
    zero.finish();
    EXPECT_GE(zero.longPieces(), 1);
}

TEST(StockFit, Braces) {
    EXPECT_EQ(BracePieces(7), (std::array<int, 2>{1, 1}));
    EXPECT_EQ(BracePieces(8), (std::array<int, 2>{2, 0}));
    EXPECT_EQ(BracePieces(2), (std::array<int, 2>{0, 1}));
    EXPECT_EQ(BracePieces(0), (std::array<int, 2>{0, 0}));
}
