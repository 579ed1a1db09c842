#pragma once
// Test helper: a hidden-line dump compared with its reviewed golden text and
// checked by the independent depth-sampling script depth_oracle.py.
#include "base/testing/test_support.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <array>
#include <cstdio>
#include <string>

namespace shared::hidden_line::testing_oracle {

// Compares dump with the golden file (rewritten when TLV_UPDATE_GOLDEN is
// set) and returns the oracle's counts {kept, kept_bad, lost, lost_bad}; all
// -1 when python3 is missing.
inline std::array<int, 4> CheckDump(const std::string& dump, const char* golden, double tolerance) {
    QFile g(testing_support::SourceFile(golden));
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN") && g.open(QIODevice::WriteOnly)) {
        g.write(dump.data(), static_cast<qint64>(dump.size()));
        g.close();
    }
    EXPECT_TRUE(g.open(QIODevice::ReadOnly)) << golden;
    EXPECT_EQ(g.readAll().toStdString(), dump) << golden;
    std::array<int, 4> r{-1, -1, -1, -1};
    if (!QFile::exists("/usr/bin/python3")) {
        ADD_FAILURE() << "python3 is missing (scripts/setup.sh installs it)";
        return r;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("dump.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return r;
    f.write(dump.data(), static_cast<qint64>(dump.size()));
    f.close();
    QProcess py;
    py.start("/usr/bin/python3", {testing_support::SourceFile("shared/hidden_line/tests/depth_oracle.py"), path,
                                  QString::number(tolerance)});
    if (!py.waitForFinished(120000)) return r;
    const QString out = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    std::fprintf(stderr, "%s: %s\n", golden, qPrintable(out));
    const QStringList parts = out.split(' ');
    if (parts.size() != 4) {
        ADD_FAILURE() << out.toStdString() << py.readAllStandardError().toStdString();
        return r;
    }
    for (int i = 0; i < 4; ++i) r[i] = parts[i].section('=', 1).toInt();
    return r;
}

}  // namespace shared::hidden_line::testing_oracle
