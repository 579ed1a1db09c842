#include "base/paths.h"
#include "base/testing/test_support.h"
#include "platform/help.h"
#include "platform/process.h"
#include "platform/single_instance.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

using namespace platform;

namespace {
struct Call {
    QString path;
    QStringList args;
};

class Hooked {
public:
    explicit Hooked(bool answer = true) {
        SetStartHook([this, answer](const QString& p, const QStringList& a) {
            calls.append({p, a});
            return answer;
        });
    }
    ~Hooked() { SetStartHook({}); }
    QList<Call> calls;
};

void MakeExecutable(const QString& path, const QByteArray& body = "#!/bin/sh\nexit 0\n") {
    testing_support::WriteAll(path, body);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
}  // namespace

TEST(StartProgram, GoesThroughTheHook) {
    Hooked hook(false);
    EXPECT_FALSE(StartProgram("/x/TLVWSXKZ", {"AB12", "1"}));
    ASSERT_EQ(hook.calls.size(), 1);
    EXPECT_EQ(hook.calls[0].path, "/x/TLVWSXKZ");
    EXPECT_EQ(hook.calls[0].args, QStringList({"AB12", "1"}));
}

TEST(StartProgram, MissingOrNotExecutableFails) {
    QTemporaryDir dir;
    EXPECT_FALSE(StartProgram(dir.filePath("none")));
    EXPECT_FALSE(StartProgram(""));
    testing_support::WriteAll(dir.filePath("plain"), "x");
    EXPECT_FALSE(StartProgram(dir.filePath("plain")));
    EXPECT_FALSE(StartProgram(dir.path()));  // a folder
}

TEST(StartProgram, ArgumentsArriveWithoutAShell) {
    QTemporaryDir dir;
    const QString out = dir.filePath("args.txt");
    const QString script = dir.filePath("echo args");
    // Writes each argument on its own line, then renames into place so the
    // reader never sees a half-written file.
    MakeExecutable(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                           "pwd >> \"$0.tmp\"\nmv \"$0.tmp\" \"" + out.toUtf8() + "\"\n");
    const QString marker = dir.filePath("injected");
    const QStringList args = {"a b; touch " + marker, "$(touch " + marker + ")", "x"};
    ASSERT_TRUE(StartProgram(script, args));
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(out) && t.elapsed() < 10000) QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(out));
    const QStringList lines = QString::fromUtf8(testing_support::ReadAll(out)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 3), args);
    EXPECT_EQ(QFileInfo(lines[3]).canonicalFilePath(), QFileInfo(QDir::currentPath()).canonicalFilePath());
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(SuiteProgram, MapsExeNamesToProgramFolderExecutables) {
    testing_support::TempProgramFolder folder;
    MakeExecutable(folder.file("TLVWSXKZ"));
    MakeExecutable(folder.file("TlvWINSX"));
    MakeExecutable(folder.file("Tlw3DHS"));
    testing_support::WriteAll(folder.file("TlvPaint"), "not executable");
    QDir(folder.path()).mkdir("TlvSXLog");  // a folder, not a program
    const QString p = QFileInfo(folder.path()).absoluteFilePath();
    struct Case {
        const char* name;
        QString expected;
    };
    const Case cases[] = {
        {"TLVWSXKZ.EXE", QDir(p).filePath("TLVWSXKZ")},
        {"tlvwsxkz.exe", QDir(p).filePath("TLVWSXKZ")},
        {"TlvWINSX.EXE", QDir(p).filePath("TlvWINSX")},
        {"TLW3DHS.EXE", QDir(p).filePath("Tlw3DHS")},
        {"TLW3DH.EXE", ""},
        {"TLVPAINT.EXE", ""},
        {"TlvSXLog.EXE", ""},
        {"../TLVWSXKZ.EXE", ""},
        {"..\\TLVWSXKZ.EXE", ""},
        {".EXE", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString got = SuiteProgram(c.name);
        if (c.expected.isEmpty())
            EXPECT_TRUE(got.isEmpty()) << c.name << " gave " << got.toStdString();
        else
            EXPECT_EQ(QFileInfo(got).canonicalFilePath(), QFileInfo(c.expected).canonicalFilePath()) << c.name;
    }
}

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
    Hooked hook;
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.com/", true},       {"https://example.com/a?b=c", true},
        {"HTTPS://example.com", true},       {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},      {"ftp://example.com", false},
        {"", false},                         {"example.com", false},
        {"http://", false},
    };
    for (const Case& c : cases) {
        hook.calls.clear();
        EXPECT_EQ(OpenUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(hook.calls.size(), c.opened ? 1 : 0) << c.url;
    }
}

TEST(Help, OpensTheNamedPageOrTheIndex) {
    testing_support::TempProgramFolder folder;
    Hooked hook;
    EXPECT_FALSE(ShowHelp("TALVEN.chm"));  // no help pages at all
    EXPECT_TRUE(hook.calls.isEmpty());
    QDir(folder.path()).mkdir("help");
    testing_support::WriteAll(folder.file("help/index.html"), "<html/>");
    EXPECT_TRUE(ShowHelp("TALVEN.chm"));
    ASSERT_EQ(hook.calls.size(), 1);
    EXPECT_TRUE(hook.calls[0].path.endsWith("/help/index.html"));
    testing_support::WriteAll(folder.file("help/TALVEN.html"), "<html/>");
    EXPECT_TRUE(ShowHelp("TALVEN.chm"));
    EXPECT_TRUE(hook.calls.last().path.endsWith("/help/TALVEN.html"));
    EXPECT_EQ(OpenHelpPage(), hook.calls.last().path);
    // A folder part in the name cannot lead outside the help folder.
    EXPECT_TRUE(HelpPage("..\\..\\TALVEN.chm").endsWith("/help/TALVEN.html"));
    CloseHelp();
    EXPECT_TRUE(OpenHelpPage().isEmpty());
}

TEST(SingleInstance, SecondInstanceSeesTheFirst) {
    const QString name = "tlv-test-" + QString::number(QCoreApplication::applicationPid());
    {
        SingleInstance first(name);
        EXPECT_FALSE(first.alreadyRunning());
        SingleInstance second(name);
        EXPECT_TRUE(second.alreadyRunning());
    }
    SingleInstance again(name);
    EXPECT_FALSE(again.alreadyRunning());
}
