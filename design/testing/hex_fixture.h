#pragma once
// Hex fixtures of the design tests: the bytes of a drawing or index file
// written as hex pairs (16 a line), '#' starting a comment to the line end.
#include "base/testing/test_support.h"
#include "shared/tests/hex_fixture.h"
#include "shared/file_names.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace design::testing {

// The bytes of the hex fixture at `path` from the source tree's root; empty,
// and a failure, when it is missing.
using shared_test::HexFixture;

// Writes the small house of the plan-input fixtures into `dataFolder` as
// project "PLN1": its two drawing files and the project index.
inline void WriteSmallHouse(const QString& dataFolder) {
    const QString fx = QStringLiteral("design/plan_input/tests/fixtures/");
    testing_support::WriteAll(dataFolder + "PLN1.M1", HexFixture(fx + "small_house.M1.hex"));
    testing_support::WriteAll(dataFolder + "PLN1.M2", HexFixture(fx + "small_house.M2.hex"));
    testing_support::WriteAll(dataFolder + names::ProjectIndexFile, HexFixture(fx + "small_house.IDX.hex"));
}

}  // namespace design::testing
