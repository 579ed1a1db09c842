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
#include <unistd.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <csignal>
#include <vector>
#include <functional>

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

// Sets an environment variable for the scope (unset again when it was).
struct EnvSet {
    EnvSet(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~EnvSet() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Whatever a name in the shared temporary folder or in the lock's own folder
// holds (a pipe, a link to a device, a folder with a file in it, a left lock
// file), a program starts: no wait, no spin, and no silent end while no other
// copy runs. Each start runs in a child with a time limit, so a hang fails.
TEST(SingleInstance, NothingPutInAFolderKeepsTheProgramFromStarting) {
    const QString name = "tlv-start-" + QString::number(QCoreApplication::applicationPid());
    const QString uid = QString::number(::getuid());
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> make;
        bool replaced;  // in the lock's own folder, replaced by the lock (else left, and the copy unguarded)
    };
    const std::vector<Case> cases = {
        {"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0666) == 0; }, true},
        {"link to /dev/zero",
         [](const QString& p) { return ::symlink("/dev/zero", QFile::encodeName(p).constData()) == 0; }, true},
        {"folder with a file",
         [](const QString& p) { return QDir().mkpath(p) && QFile(p + "/x").open(QIODevice::WriteOnly); }, false},
        {"left lock file",
         [](const QString& p) {
             testing_support::WriteAll(p, "999999999\nx\nhost\n");
             return true;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir shared, runtime, home;
        ASSERT_TRUE(shared.isValid() && runtime.isValid() && home.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);  // as /tmp
        // The names a lock of a shared folder would take, and the lock's own name.
        ASSERT_TRUE(c.make(shared.filePath(name + "-" + uid + ".lock")));
        ASSERT_TRUE(c.make(shared.filePath("tlv-" + uid)));
        ASSERT_TRUE(c.make(runtime.filePath(name + "-" + uid + ".lck")));
        const int result = testing_support::RunGuarded(
            [&] {
                const EnvSet tests(LockFolderVariable, QByteArray());
                const EnvSet tmp("TMPDIR", QFile::encodeName(shared.path()));
                const EnvSet homeSet("HOME", QFile::encodeName(home.path()));
                for (const QByteArray& rt : {QFile::encodeName(runtime.path()), QByteArray()}) {
                    const EnvSet xdg("XDG_RUNTIME_DIR", rt);
                    SingleInstance first(name);
                    EXPECT_FALSE(first.alreadyRunning());
                    if (!rt.isNull()) {
                        // In the user's runtime folder, and a second copy sees the first.
                        EXPECT_TRUE(first.lockPath().startsWith(runtime.path() + "/"));
                        SingleInstance second(name);
                        EXPECT_EQ(second.alreadyRunning(), c.replaced);
                    }
                }
            },
            5000);
        EXPECT_EQ(result, 0) << (result < 0 ? "hung" : "failed");
    }
}

// A runtime folder others may write is not used; the program still starts
// and a second copy still sees the first (in a folder of the user's own).
TEST(SingleInstance, RuntimeFolderOthersMayWriteIsNotUsed) {
    const QString name = "tlv-open-" + QString::number(QCoreApplication::applicationPid());
    QTemporaryDir shared, runtime;
    ASSERT_TRUE(shared.isValid() && runtime.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
    const EnvSet tests(LockFolderVariable, QByteArray());
    const EnvSet tmp("TMPDIR", QFile::encodeName(shared.path()));
    const EnvSet xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    {
        SingleInstance first(name);
        EXPECT_FALSE(first.alreadyRunning());
        EXPECT_TRUE(first.lockPath().startsWith(shared.path() + "/tlv-"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(first.lockPath()).path()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        SingleInstance second(name);
        EXPECT_TRUE(second.alreadyRunning());
    }
    // A folder of that name others may write is not used either: the lock
    // is kept in a folder of the user's own in the home folder; without one
    // the copy runs without the lock rather than not at all.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.filePath("tlv-" + QString::number(::getuid()))).constData(), 0777), 0);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        const EnvSet homeSet("HOME", QFile::encodeName(home.path()));
        SingleInstance inHome(name);
        EXPECT_FALSE(inHome.alreadyRunning());
        EXPECT_TRUE(inHome.lockPath().startsWith(QDir(home.path()).canonicalPath() + "/.tlv-"));
    }
    const EnvSet noHome("HOME", QByteArray());
    SingleInstance unguarded(name);
    EXPECT_FALSE(unguarded.alreadyRunning());
    EXPECT_TRUE(unguarded.lockPath().isEmpty());
}

// Whatever holds the temporary folder's name of the user's lock folder (a
// pipe, a file, a link to a folder elsewhere, another user's folder), with
// no runtime folder to use: the lock is kept in a folder of the user's own
// in the home folder, made 0700, and a second copy sees the first.
TEST(SingleInstance, ATakenTemporaryFolderNameMovesTheLockToTheHomeFolder) {
    const QString name = "tlv-home-" + QString::number(QCoreApplication::applicationPid());
    const QString uid = QString::number(::getuid());
    const std::vector<std::pair<const char*, std::function<bool(const QString&, const QString&)>>> cases = {
        {"pipe", [](const QString& p, const QString&) { return ::mkfifo(QFile::encodeName(p).constData(), 0666) == 0; }},
        {"file", [](const QString& p, const QString&) { return QFile(p).open(QIODevice::WriteOnly); }},
        {"link to a folder",
         [](const QString& p, const QString& elsewhere) {
             return ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(p).constData()) == 0;
         }},
        {"another user's folder",
         [](const QString& p, const QString&) {
             return ::mkdir(QFile::encodeName(p).constData(), 0700) == 0 &&
                    ::chown(QFile::encodeName(p).constData(), ::getuid() + 1, ::getgid()) == 0;
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        QTemporaryDir shared, home, elsewhere;
        ASSERT_TRUE(shared.isValid() && home.isValid() && elsewhere.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        if (!make(shared.filePath("tlv-" + uid), elsewhere.path())) {
            ASSERT_NE(::getuid(), 0u) << "could not be made";
            continue;  // another user's folder: only where the tests may give a folder away
        }
        const EnvSet tests(LockFolderVariable, QByteArray());
        const EnvSet tmp("TMPDIR", QFile::encodeName(shared.path()));
        const EnvSet xdg("XDG_RUNTIME_DIR", QByteArray());
        const EnvSet homeSet("HOME", QFile::encodeName(home.path()));
        SingleInstance first(name);
        EXPECT_FALSE(first.alreadyRunning());
        const QString folder = QFileInfo(first.lockPath()).path();
        EXPECT_EQ(folder, QDir(home.path()).canonicalPath() + "/.tlv-" + uid);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        SingleInstance second(name);
        EXPECT_TRUE(second.alreadyRunning()) << "a second copy runs beside the first";
    }
}

// A copy that runs in another process holds the lock until it ends.
TEST(SingleInstance, CopyRunningInAnotherProcessIsSeenUntilItEnds) {
    const QString name = "tlv-other-" + QString::number(QCoreApplication::applicationPid());
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held(name);
        const char c = held.alreadyRunning() ? 'n' : 'y';
        (void)!::write(ready[1], &c, 1);
        char x;
        (void)!::read(done[0], &x, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(SingleInstance(name).alreadyRunning());
    ::kill(child, SIGKILL);  // ends without letting go of anything itself
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(SingleInstance(name).alreadyRunning());
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}
