#pragma once
// Hex fixtures of the design tests: the bytes of a drawing or index file
// written as hex pairs (16 a line), '#' starting a comment to the line end.
#include "base/testing/test_support.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <gtest/gtest.h>

namespace design::testing {

// The bytes of the hex fixture at `path` from the source tree's root; empty,
// and a failure, when it is missing.
inline QByteArray HexFixture(const QString& path) {
    QFile f(testing_support::SourceFile(path));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << path.toStdString();
        return {};
    }
    QByteArray hex;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int hash = line.indexOf('#');
        hex += (hash < 0 ? line : line.left(hash)) + ' ';
    }
    return testing_support::Hex(hex.constData());
}

}  // namespace design::testing
