#pragma once
// The independent decoder of saved face drawings (decode_faces.py), as the
// elevation, interior-elevation and face-editor tests call it.
#include "base/testing/test_support.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace design::testing {

// The decoder's lines for the face drawing at `path`, with a failure when it fails.
inline QStringList DecodedFaces(const QString& path) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/face_editor/tests/decode_faces.py")), path});
    EXPECT_TRUE(py.waitForFinished(20000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(u'\n');
}

}  // namespace design::testing
