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
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include "platform/msgbox.h"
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

// The lock's folder in a home folder of the test's own, as the user
// database would give it, for the scope.
struct LockHome {
    QTemporaryDir dir;
    LockHome() {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        testing_hooks::SetLockHome(QDir(dir.path()).canonicalPath());
    }
    ~LockHome() { testing_hooks::SetLockHome({}); }
    QString home() const { return QDir(dir.path()).canonicalPath(); }
    QString folder() const { return home() + "/.tlv-" + QString::number(::getuid()); }
};

// Whatever a name in the shared temporary folder, the runtime folder or the
// lock's own folder holds (a pipe, a link to a device, a folder with a file
// in it, a left lock file), a program starts: no wait, no spin, and no
// silent end while no other copy runs. Each start runs in a child with a
// time limit, so a hang fails.
TEST(SingleInstance, NothingPutInAFolderKeepsTheProgramFromStarting) {
    const QString name = "tlv-start-" + QString::number(QCoreApplication::applicationPid());
    const QString uid = QString::number(::getuid());
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> make;
        bool replaced;  // in the lock's own folder, replaced by the lock (else left, told, and the copy unguarded)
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
        QTemporaryDir shared, runtime;
        ASSERT_TRUE(shared.isValid() && runtime.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);  // as /tmp
        const int result = testing_support::RunGuarded(
            [&] {
                LockHome home;
                const EnvSet tests(LockFolderVariable, QByteArray());
                const EnvSet tmp("TMPDIR", QFile::encodeName(shared.path()));
                const EnvSet xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
                QString lockName;
                {
                    SingleInstance probe(name);
                    lockName = probe.lockPath();
                }
                ASSERT_TRUE(lockName.startsWith(home.folder() + "/"));
                // The names other places would take, and the lock's own name.
                ASSERT_TRUE(c.make(shared.filePath("tlv-" + uid)));
                ASSERT_TRUE(c.make(runtime.filePath(QFileInfo(lockName).fileName())));
                ASSERT_TRUE(c.make(lockName));
                platform::ScriptedMsgBoxes boxes;
                SingleInstance first(name);
                EXPECT_FALSE(first.alreadyRunning());
                SingleInstance second(name);
                EXPECT_EQ(second.alreadyRunning(), c.replaced);
                EXPECT_EQ(boxes.shown().size(), c.replaced ? 0 : 2) << "an unguarded copy is told in a box";
                if (!c.replaced) EXPECT_TRUE(boxes.shown()[0].text.contains(lockName));
            },
            5000);
        EXPECT_EQ(result, 0) << (result < 0 ? "hung" : "failed");
    }
}

// The lock is in one place whatever the environment a copy starts with (a
// desktop's, or a shell's without its runtime folder, temporary folder or
// home): a copy started with one sees a copy started with another.
TEST(SingleInstance, OnePlaceWhateverTheEnvironment) {
    const QString name = "tlv-env-" + QString::number(QCoreApplication::applicationPid());
    QTemporaryDir shared, runtime, otherHome;
    ASSERT_TRUE(shared.isValid() && runtime.isValid() && otherHome.isValid());
    LockHome home;
    const EnvSet tests(LockFolderVariable, QByteArray());
    struct Env {
        const char* what;
        QByteArray xdg, tmp, homeVar;
    };
    const QByteArray none;  // unset
    const std::vector<Env> envs = {
        {"a desktop's", QFile::encodeName(runtime.path()), QFile::encodeName(shared.path()), QFile::encodeName(home.home())},
        {"a bare shell's", none, none, none},
        {"another temporary folder only", none, QFile::encodeName(shared.path()), none},
        {"another home", none, none, QFile::encodeName(otherHome.path())},
    };
    for (const Env& a : envs)
        for (const Env& b : envs) {
            SCOPED_TRACE(std::string(a.what) + " then " + b.what);
            platform::ScriptedMsgBoxes boxes;
            std::unique_ptr<SingleInstance> first;
            {
                const EnvSet xdg("XDG_RUNTIME_DIR", a.xdg), tmp("TMPDIR", a.tmp), h("HOME", a.homeVar);
                first = std::make_unique<SingleInstance>(name);
            }
            ASSERT_FALSE(first->alreadyRunning());
            EXPECT_TRUE(first->lockPath().startsWith(home.folder() + "/"));
            const EnvSet xdg("XDG_RUNTIME_DIR", b.xdg), tmp("TMPDIR", b.tmp), h("HOME", b.homeVar);
            SingleInstance second(name);
            EXPECT_TRUE(second.alreadyRunning()) << "a second copy runs beside the first";
            EXPECT_EQ(second.lockPath(), first->lockPath());
            EXPECT_TRUE(boxes.shown().isEmpty());
        }
}

// A runtime folder others may write is not used: the lock stays in the
// home folder's, made 0700, and a second copy still sees the first.
TEST(SingleInstance, RuntimeFolderOthersMayWriteIsNotUsed) {
    const QString name = "tlv-open-" + QString::number(QCoreApplication::applicationPid());
    QTemporaryDir shared, runtime;
    ASSERT_TRUE(shared.isValid() && runtime.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
    LockHome home;
    const EnvSet tests(LockFolderVariable, QByteArray());
    const EnvSet tmp("TMPDIR", QFile::encodeName(shared.path()));
    const EnvSet xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    SingleInstance first(name);
    EXPECT_FALSE(first.alreadyRunning());
    EXPECT_EQ(QFileInfo(first.lockPath()).path(), home.folder());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    SingleInstance second(name);
    EXPECT_TRUE(second.alreadyRunning());
    EXPECT_TRUE(QDir(runtime.path()).isEmpty());
}

// Whatever holds the name of the lock's folder in the home folder: a name
// that is only a name (a pipe, a socket, a link, an empty file) gives way to
// the folder, and the user's own folder others may write is made private
// again; in each of those a second copy sees the first. What cannot be
// mended (another user's folder, a file with contents) is named in a box,
// and the copy runs; the name is left as it was.
TEST(SingleInstance, ABrokenNameOfTheLockFolderIsMendedOrNamedInABox) {
    const QString name = "tlv-home-" + QString::number(QCoreApplication::applicationPid());
    struct Case {
        const char* what;
        std::function<bool(const QString& p, const QString& elsewhere)> make;
        bool mended;
    };
    const std::vector<Case> cases = {
        {"pipe", [](const QString& p, const QString&) { return ::mkfifo(QFile::encodeName(p).constData(), 0666) == 0; }, true},
        {"socket",
         [](const QString& p, const QString&) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr {};
             addr.sun_family = AF_UNIX;
             const QByteArray n = QFile::encodeName(p);
             if (fd < 0 || n.size() >= int(sizeof addr.sun_path)) return false;
             std::memcpy(addr.sun_path, n.constData(), size_t(n.size()));
             const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
             ::close(fd);
             return ok;
         },
         true},
        {"empty file", [](const QString& p, const QString&) { return QFile(p).open(QIODevice::WriteOnly); }, true},
        {"link to a folder elsewhere",
         [](const QString& p, const QString& elsewhere) {
             return ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(p).constData()) == 0;
         },
         true},
        {"dangling link",
         [](const QString& p, const QString&) { return ::symlink("/nowhere/at/all", QFile::encodeName(p).constData()) == 0; }, true},
        {"the user's own folder others may write",
         [](const QString& p, const QString&) {
             return ::mkdir(QFile::encodeName(p).constData(), 0700) == 0 && ::chmod(QFile::encodeName(p).constData(), 0777) == 0;
         },
         true},
        {"a file with contents",
         [](const QString& p, const QString&) {
             testing_support::WriteAll(p, "the user's own notes");
             return true;
         },
         false},
        {"another user's folder",
         [](const QString& p, const QString&) {
             return ::mkdir(QFile::encodeName(p).constData(), 0700) == 0 &&
                    ::chown(QFile::encodeName(p).constData(), ::getuid() + 1, ::getgid()) == 0;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockHome home;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(home.dir.isValid() && elsewhere.isValid());
        if (!c.make(home.folder(), elsewhere.path())) {
            ASSERT_NE(::getuid(), 0u) << "could not be made";
            continue;  // another user's folder: only where the tests may give a folder away
        }
        const EnvSet tests(LockFolderVariable, QByteArray());
        platform::ScriptedMsgBoxes boxes;
        SingleInstance first(name);
        EXPECT_FALSE(first.alreadyRunning());
        SingleInstance second(name);
        if (c.mended) {
            EXPECT_TRUE(second.alreadyRunning()) << "a second copy runs beside the first";
            EXPECT_EQ(QFileInfo(first.lockPath()).path(), home.folder());
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(home.folder()).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0700u);
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "written through the link";
        } else {
            EXPECT_FALSE(second.alreadyRunning());
            EXPECT_TRUE(first.lockPath().isEmpty());
            ASSERT_EQ(boxes.shown().size(), 2);
            EXPECT_TRUE(boxes.shown()[0].text.contains(home.folder())) << boxes.shown()[0].text.toStdString();
            EXPECT_FALSE(first.problem().isEmpty());
        }
        if (QByteArray(c.what) == "a file with contents") EXPECT_EQ(testing_support::ReadAll(home.folder()), "the user's own notes");
        if (QByteArray(c.what) == "another user's folder") ::rmdir(QFile::encodeName(home.folder()).constData());
    }
}

// A home folder that others may write, or none at all: the copy runs
// unguarded and says so in a box naming the home folder.
TEST(SingleInstance, AHomeFolderThatCannotHoldTheLockIsNamedInABox) {
    const QString name = "tlv-nohome-" + QString::number(QCoreApplication::applicationPid());
    const EnvSet tests(LockFolderVariable, QByteArray());
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "others may write it" : "not there");
        LockHome home;
        const QString path = exists ? home.home() : home.home() + "/gone";
        if (exists) ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
        testing_hooks::SetLockHome(path);
        platform::ScriptedMsgBoxes boxes;
        SingleInstance copy(name);
        EXPECT_FALSE(copy.alreadyRunning());
        EXPECT_TRUE(copy.lockPath().isEmpty());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains(path));
        EXPECT_FALSE(QFileInfo::exists(path + "/.tlv-" + QString::number(::getuid())));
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
