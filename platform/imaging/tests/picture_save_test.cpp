// Saving pictures and the paint document: whole or not at all, synced before
// the rename, no temporaries left behind, a full disk and a link out of the
// folder reported as the record saves report them.
#include "platform/imaging/bitmap.h"
#include "platform/imaging/picture_files.h"

#include "base/record_file.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>

using namespace platform::imaging;
using testing_support::ErrorOf;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

QImage Sample(QRgb c) {
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(c);
    img.setPixel(1, 1, 0xFF000000u);
    return img;
}

struct Document {
    Bitmap pages[4];
    explicit Document(QRgb c) {
        for (Bitmap& b : pages) b.setImage(Sample(c), 24);
    }
    std::array<const Bitmap*, 4> list() const { return {&pages[0], &pages[1], &pages[2], &pages[3]}; }
};

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The page count and size of a TIFF by libtiff's own tool.
QString TiffInfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/tiffinfo"), {path});
    EXPECT_TRUE(p.waitForFinished(10000)) << "tiffinfo is needed (libtiff-tools)";
    return QString::fromLatin1(p.readAllStandardOutput());
}

}  // namespace

TEST(PictureSaveFiles, DocumentIsAWholeTiffOfFourPages) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("house.tlp"));
    Document d(0xFFFF0000u);
    ASSERT_EQ(SaveDocument(doc, d.list(), 24), 0);
    const QString info = TiffInfo(doc);
    EXPECT_EQ(info.count(QStringLiteral("Image Width: 6 Image Length: 4")), 4) << info.toStdString();
    EXPECT_EQ(info.count(QStringLiteral("LZW")), 4);
    EXPECT_EQ(PageCount(doc), 4);
    QImage back;
    ASSERT_EQ(LoadPicture(doc, 3, back), 0);
    EXPECT_EQ(back.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(back.pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("house.tlp")});
}

TEST(PictureSaveFiles, FullDiskIsReportedAsSuchAndKeepsTheOldDocument) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("house.tlp"));
    Document old(0xFF00FF00u), now(0xFF0000FFu);
    ASSERT_EQ(SaveDocument(doc, old.list(), 24), 0);
    const QByteArray before = ReadAll(doc);
    for (const int fault : {ENOSPC, EDQUOT}) {
        base::testing_hooks::SetWriteFailure(fault);
        const int e = ErrorOf([&] { SaveDocument(doc, now.list(), 24); });
        base::testing_hooks::SetWriteFailure(0);
        EXPECT_EQ(e, base::err::DiskFull) << fault;
        EXPECT_EQ(ReadAll(doc), before);
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("house.tlp")});
    }
    // The general save the same way.
    base::testing_hooks::SetWriteFailure(ENOSPC);
    EXPECT_EQ(ErrorOf([&] { SavePicture(doc, Sample(0xFF0000FFu), format::Tiff, 24, 0); }), base::err::DiskFull);
    base::testing_hooks::SetWriteFailure(0);
    EXPECT_EQ(ReadAll(doc), before);
}

// What killed saves left goes at the next save into the folder or the
// document's opening; nothing else does.
TEST(PictureSaveFiles, TemporariesOfKilledSavesGoAtTheNextSaveOrOpen) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("DOC.tlp"));
    Document d(0xFFFFFFFFu);
    ASSERT_EQ(SaveDocument(doc, d.list(), 24), 0);
    const auto age = [](const QString& path, int seconds) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
    };
    // Of a process that is gone, of this document and of another file; one of
    // a live process; the user's own hidden files named like the document,
    // old and fresh, whatever their ending.
    const QStringList left{QStringLiteral(".DOC.tlp.tmp2147483000_0"), QStringLiteral(".OTHER.tlp.tmp2147483000_0"),
                           QStringLiteral(".DOC.tlp.tmp1_0"),          QStringLiteral(".DOC.tlp.backup"),
                           QStringLiteral(".DOC.tlp.aB3xY9"),          QStringLiteral(".DOC.tlp.Fresh1")};
    const auto leave = [&] {
        for (const QString& n : left) WriteAll(dir.filePath(n), "x");
        age(dir.filePath(QStringLiteral(".DOC.tlp.backup")), 3600);
        age(dir.filePath(QStringLiteral(".DOC.tlp.aB3xY9")), 3600);
    };
    struct Case {
        const char* by;
        std::function<void()> run;
        QStringList kept;
    } cases[] = {
        // A save clears the folder of what killed saves left, for any file.
        {"save", [&] { ASSERT_EQ(SaveDocument(doc, d.list(), 24), 0); },
         {QStringLiteral(".DOC.tlp.Fresh1"), QStringLiteral(".DOC.tlp.aB3xY9"), QStringLiteral(".DOC.tlp.backup"),
          QStringLiteral(".DOC.tlp.tmp1_0"), QStringLiteral("DOC.tlp")}},
        // The document's opening, those of the document only.
        {"open", [&] { RemoveLeftTemporaries(doc); },
         {QStringLiteral(".DOC.tlp.Fresh1"), QStringLiteral(".DOC.tlp.aB3xY9"), QStringLiteral(".DOC.tlp.backup"),
          QStringLiteral(".DOC.tlp.tmp1_0"), QStringLiteral(".OTHER.tlp.tmp2147483000_0"), QStringLiteral("DOC.tlp")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by);
        leave();
        c.run();
        EXPECT_EQ(Entries(dir.path()), c.kept);
        for (const QString& n : c.kept) QFile::remove(dir.filePath(n));
        ASSERT_EQ(SaveDocument(doc, d.list(), 24), 0);
    }
}

TEST(PictureSaveFiles, NoSaveWritesThroughALinkOutOfItsFolder) {
    QTemporaryDir here, elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    const QString link = here.filePath(QStringLiteral("out.pic"));
    const QString mine = here.filePath(QStringLiteral("mine.pic"));
    ASSERT_TRUE(QFile::link(victim, link));
    Document d(0xFF808080u);
    struct Case {
        const char* what;
        std::function<int(const QString&)> save;
    };
    const Case cases[] = {
        {"document", [&](const QString& p) { return SaveDocument(p, d.list(), 24); }},
        {"tiff", [&](const QString& p) { return SavePicture(p, Sample(0xFF00FF00u), format::Tiff, 8, 0); }},
        {"bmp", [&](const QString& p) { return SavePicture(p, Sample(0xFF00FF00u), format::Bmp, 24, 0); }},
        {"jpeg", [&](const QString& p) { return SavePicture(p, Sample(0xFF00FF00u), format::Jpeg, 24, 2); }},
        {"tga", [&](const QString& p) { return SavePicture(p, Sample(0xFF00FF00u), format::Tga, 24, 0); }},
        {"pcx", [&](const QString& p) { return SavePicture(p, Sample(0xFF00FF00u), format::Pcx, 24, 0); }},
        {"psd", [&](const QString& p) { return SavePicture(p, Sample(0xFF00FF00u), format::Psd, 24, 0); }},
        {"pict", [&](const QString& p) { return SavePicture(p, Sample(0xFF00FF00u), format::Pict, 24, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(victim, "keep me");
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(victim, link));
        EXPECT_EQ(ErrorOf([&] { c.save(link); }), base::err::PermissionDenied);
        EXPECT_EQ(ReadAll(victim), QByteArray("keep me"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // A link to a file in its own folder: that file is replaced.
        WriteAll(mine, "old");
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(mine, link));
        EXPECT_EQ(c.save(link), 0);
        EXPECT_NE(ReadAll(mine), QByteArray("old"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
    EXPECT_EQ(Entries(here.path()), (QStringList{QStringLiteral("mine.pic"), QStringLiteral("out.pic")}));
}
