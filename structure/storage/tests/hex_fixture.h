#pragma once
// The bytes of an annotated hex fixture of the structural tests: '#' starts
// a comment to the line end; `folder` is relative to the source tree.
#include "base/testing/test_support.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace structure_test {

inline QByteArray HexFixture(const char* folder, const char* name) {
    QFile f(testing_support::SourceFile(QString::fromLatin1(folder) + QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    QByteArray hex;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype hash = line.indexOf('#');
        hex += (hash < 0 ? line : line.left(hash)) + ' ';
    }
    return testing_support::Hex(hex.constData());
}

}  // namespace structure_test
