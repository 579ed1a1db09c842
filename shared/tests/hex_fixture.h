#pragma once
// The bytes of an annotated hex fixture: '#' starts a comment to the line
// end; `path` is relative to the source tree. A missing file fails the test
// and gives no bytes.
#include "base/testing/test_support.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <gtest/gtest.h>

namespace shared_test {

inline QByteArray HexFixture(const QString& path) {
    QFile f(testing_support::SourceFile(path));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << path.toStdString();
        return {};
    }
    QByteArray hex;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype hash = line.indexOf('#');
        hex += (hash < 0 ? line : line.left(hash)) + ' ';
    }
    return testing_support::Hex(hex.constData());
}

}  // namespace shared_test
