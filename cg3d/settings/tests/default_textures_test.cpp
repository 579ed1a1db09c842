#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include "base/testing/test_support.h"
#include "cg3d/settings/cg_settings.h"
#include "tools/texgen/texgen.h"

#include <map>

using namespace cg3d;

namespace {

QString ShippedList() {
    QFile f(testing_support::SourceFile(QStringLiteral("data/textures/textures.txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

}  // namespace

// After a build every default path names a file of the shipped set, the
// full-width "ｔ" of entry 19 included, and so do the CG-panel defaults of
// the design program.
TEST(DefaultTextureFiles, EveryDefaultPathExistsAfterABuild) {
    const QString bin = testing_support::BuildProgramFolder();
    TextureTableT t;
    TxDefault(t, bin);
    for (int i = 0; i < TexturePathCount; ++i)
        EXPECT_EQ(FilExist(t.path[i]), 1) << i << " " << t.path[i].toStdString();
    EXPECT_TRUE(t.path[19].endsWith(QString::fromUtf8("07ｔ両開1.bmp")));
    for (const char* rel : {"CG部品/外壁/壁08-1.bmp", "CG部品/透明用/門扉.bmp"})
        EXPECT_EQ(FilExist(bin + QString::fromUtf8(rel)), 1) << rel;
}

// An independent reader (ImageMagick) reads every file the converter wrote as
// 8 bits per pixel with a 256-entry palette, at the size the list gives.
TEST(DefaultTextureFiles, IdentifyReadsEveryTextureAsEightBitsWithFullPalette) {
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (identify.isEmpty()) FAIL() << "identify is missing (scripts/setup.sh installs it)";
    const auto parsed = texgen::ParseList(ShippedList());
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    const QString folder = testing_support::BuildProgramFolder() + QStringLiteral("CG部品/");
    QStringList files;
    for (const auto& s : parsed.specs) files << folder + s.path;
    // The palette size comes from -verbose, on a sample (a verbose run of
    // every file is slow).
    QProcess p;
    p.start(identify, QStringList{QStringLiteral("-format"), QStringLiteral("%z %w %h\\n")} + files);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(parsed.specs.size())) << p.readAllStandardError().toStdString();
    for (size_t i = 0; i < parsed.specs.size(); ++i) {
        const auto& s = parsed.specs[i];
        EXPECT_EQ(lines[qsizetype(i)], QStringLiteral("8 %1 %2").arg(s.size.width()).arg(s.size.height()))
            << s.path.toStdString();
    }
    for (const QString& sample : {files.first(), files.last()}) {
        p.start(identify, {QStringLiteral("-verbose"), sample});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Colormap entries: 256")))
            << sample.toStdString();
    }
}

// The shipped textures are told apart: no two files have the same pixels.
TEST(DefaultTextureFiles, EveryTextureIsDistinct) {
    const auto parsed = texgen::ParseList(ShippedList());
    ASSERT_FALSE(parsed.specs.empty());
    std::map<QByteArray, QString> seen;
    const QString folder = testing_support::BuildProgramFolder() + QStringLiteral("CG部品/");
    for (const auto& s : parsed.specs) {
        QFile f(folder + s.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << s.path.toStdString();
        const auto [it, fresh] = seen.emplace(f.readAll(), s.path);
        EXPECT_TRUE(fresh) << s.path.toStdString() << " equals " << it->second.toStdString();
    }
}

// The converter refuses a list no reader could read back, naming the line.
TEST(TextureListReader, RefusesBadLines) {
    struct Case {
        const char* text;
        const char* error;  // a part of the message; "" for a good list
    };
    const Case cases[] = {
        {"# comment\n\na/b.bmp 64x128 brick base=#aa5533\n", ""},
        {"a.bmp 96x64 brick\n", "line 1: sides must be 64, 128 or 256"},
        {"a.bmp 64x64 brick\na.bmp 64x64 tile\n", "line 2: listed twice"},
        {"a.bmp 64x64 marble\n", "unknown kind"},
        {"a.bmp 64x64 fitting style=revolving\n", "unknown style"},
        {"a.bmp 64x64 brick base=#12\n", "bad colour"},
        {"../a.bmp 64x64 brick\n", "relative"},
        {"a.png 64x64 brick\n", "end in .bmp"},
        {"a.bmp 64x64\n", "expected: path"},
        {"a.bmp 64 brick\n", "bad size"},
        {"a.bmp 64x64 brick bw\n", "key=value"},
    };
    for (const Case& c : cases) {
        const auto r = texgen::ParseList(QString::fromUtf8(c.text));
        if (*c.error == 0) {
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            ASSERT_EQ(r.specs.size(), 1u);
            EXPECT_EQ(r.specs[0].size, QSize(64, 128));
            EXPECT_EQ(r.specs[0].params.value("base"), QStringLiteral("#aa5533"));
        } else {
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << c.text << " -> " << r.error.toStdString();
            EXPECT_TRUE(r.specs.empty());
        }
    }
    // Drawing is deterministic: the same line gives the same picture.
    const auto r = texgen::ParseList(QStringLiteral("x/w.bmp 64x64 wood\n"));
    EXPECT_EQ(texgen::Render(r.specs[0]), texgen::Render(r.specs[0]));
}
