#pragma once
// The independent reader of the 3D settings files (read_cg_settings.py): its
// view of a written file, one value per key.
#include "base/testing/test_support.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <gtest/gtest.h>

#include <map>

namespace cg3d::testing {

inline std::map<QString, QString> ReadCgSettingsIndependently(const char* kind, const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {testing_support::SourceFile(QStringLiteral("cg3d/settings/tests/read_cg_settings.py")),
             QString::fromLatin1(kind), path});
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::map<QString, QString> out;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        out[line.left(eq)] = line.mid(eq + 1);
    }
    return out;
}

}  // namespace cg3d::testing
