// The plot sender: the hand-over file and the outside programs, and the serial
// send line by line to a pseudo-terminal standing in for the plotter.
#include "shared/plot_sender/plot_sender.h"

#include "base/paths.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/serial_port.h"

#include <QtCore/QFile>
#include <QtWidgets/QPushButton>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace shared::plot_sender {
namespace {

using testing_support::ReadAll;
using testing_support::TempProgramFolder;
using testing_support::WriteAll;

// Fills the lines the sender reads; the port and the command set are what the tests vary. The
// relative folder "BMP" is why a hand-over with project code "ABC" names "BMP/ABCBM.BMP".
EnvSettings Settings(const char* port, const QString& type) {
    EnvSettings env;
    env[env::BmpFolder] = QStringLiteral("BMP");
    env[env::Port] = QString::fromLatin1(port);
    env[env::CommandSet] = type;
    env[env::Paper] = QStringLiteral("A3");
    env[env::BaudRate] = QStringLiteral("9600");
    env[env::DataBits] = QStringLiteral("8");
    env[env::Parity] = QStringLiteral("なし");
    env[env::StopBits] = QStringLiteral("1");
    env[env::FlowControl] = QStringLiteral("なし");
    return env;
}

// The outside programs are found under their names without ".EXE", so the tests pass "Qplot" and
// "TLVPLOT". The file is made executable, as a real program would be.
void MakeProgram(const TempProgramFolder& tmp, const char* name) {
    const QString path = tmp.file(QString::fromLatin1(name));
    WriteAll(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Records each program start in paths and answers true for it. The hook holds a pointer to this
// object, so the object must stay where it is and outlive the Prout calls; the destructor takes
// the hook away again.
class Starts {
public:
    Starts() {
        platform::SetStartHook([this](const QString& p, const QStringList&) {
            paths << p;
            return true;
        });
    }
    ~Starts() { platform::SetStartHook({}); }
    QStringList paths;
};

TEST(PlotSenderFiles, SerialSettingsAndPortTreatment) {
    EnvSettings env = Settings("COM2", "HP-GL");
    EXPECT_EQ(SerialSettingsText(env), QStringLiteral("9600,N,8,1"));
    // The parity word becomes one letter: "なし" gives N, "偶数" gives E.
    env[env::Parity] = QStringLiteral("偶数");
    env[env::FlowControl] = QStringLiteral("ﾊｰﾄﾞｳｪｱ");
    EXPECT_EQ(SerialSettingsText(env), QStringLiteral("9600,E,8,1"));
    EXPECT_EQ(HandshakingOf(env), 2);
    env[env::FlowControl] = QStringLiteral("Xon/Xoff");
    EXPECT_EQ(HandshakingOf(env), 1);
    // The fourth character decides here: "9" is outside "1".."4" and becomes "1". "LPT" is first
    // padded to "LPT ", and its blank becomes "1" in the same way. "XYZ" has neither prefix, so
    // the whole name is replaced.
    EXPECT_EQ(OutputPort("COM9"), QStringLiteral("COM1"));
    EXPECT_EQ(OutputPort("LPT"), QStringLiteral("LPT1"));
    EXPECT_EQ(OutputPort("XYZ"), QStringLiteral("COM1"));
    // An unknown command set is not treated like an empty one: "x" gives HP-GL, while an empty
    // line under the same Installation presets gives the printer.
    EXPECT_EQ(HandOverFrom(Settings("COM1", "x"), "A").commandType, QStringLiteral("HP-GL"));
    EnvSettings noFolder = Settings("COM1", "HP-GL");
    noFolder[env::BmpFolder].clear();
    // A missing folder line is the default BMP folder.
    EXPECT_EQ(HandOverFrom(noFolder, "ABC").bitmapPath, EnvDefault(env::BmpFolder) + QStringLiteral("ABCBM.BMP"));
    // The paper follows the same split: the unknown "B4" gives A1, while an empty line takes the
    // Installation preset A3.
    noFolder[env::Paper] = QStringLiteral("B4");
    EXPECT_EQ(HandOverFrom(noFolder, "ABC").paper, QStringLiteral("A1"));
}

TEST(PlotSenderFiles, ParallelPortAndPrinterHandOverToOutsidePrograms) {
    TempProgramFolder tmp;
    MakeProgram(tmp, "Qplot");
    MakeProgram(tmp, "TLVPLOT");
    WriteAll(tmp.file("PLOTOUT.GL"), "DF;\r\n");
    Starts starts;
    WriteEnvSettings(Settings("LPT2", QStringLiteral("GP-GL")));
    // No serial port is set in the options: both sends in this test go to outside programs, which
    // need none.
    SenderOptions o;
    o.projectCode = QStringLiteral("ABC");
    Prout(o);
    EXPECT_EQ(ReadAll(tmp.file("PLOTOUT.TXT")), QByteArray("LPT2\r\nGP-GL\r\nBMP/ABCBM.BMP\r\nA3\r\n"));
    EXPECT_EQ(starts.paths, QStringList{tmp.file("Qplot")});
    // The plot file must survive the hand-over, because the outside program still has to read it.
    // Only the serial send removes it.
    EXPECT_TRUE(QFile::exists(tmp.file("PLOTOUT.GL")));
    // The printer choice wins over a serial port.
    WriteEnvSettings(Settings("COM1", QStringLiteral("プリンタ")));
    Prout(o);
    // The hand-over file is Shift-JIS, so it is decoded before the comparison. The full-width
    // "プリンタ" of the settings is written there in half-width letters.
    EXPECT_EQ(base::FromSjis(ReadAll(tmp.file("PLOTOUT.TXT"))),
              QStringLiteral("COM1\r\nﾌﾟﾘﾝﾀ\r\nBMP/ABCBM.BMP\r\nA3\r\n"));
    EXPECT_EQ(starts.paths.last(), tmp.file("TLVPLOT"));
}

// No program file is made in the folder, so Prout must show one message box with one beep and
// start nothing. The program name from the options appears in both the title and the text.
TEST(PlotSenderFiles, MissingOutsideProgramIsReported) {
    TempProgramFolder tmp;
    Starts starts;
    WriteEnvSettings(Settings("LPT1", QStringLiteral("HP-GL")));
    platform::ScriptedMsgBoxes boxes;
    SenderOptions o;
    o.programName = QStringLiteral("構造");
    Prout(o);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("構造 システム異常情報"));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("構造 のプログラムが一部見あたりませんので\r\n")));
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_TRUE(starts.paths.isEmpty());
}

// ---- Serial send ----------------------------------------------------------------------

class Pty {
public:
    // Opens a terminal pair: the test reads the master end, and the serial port opens the slave
    // end by its path.
    Pty() {
        char name[256] = {};
        // A failure leaves master at -1, which ok() reports and SetUp turns into a failed test.
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave, &t);
        // Raw mode keeps the terminal from echoing, holding back or translating bytes, so the test
        // sees just what the sender wrote.
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        // Without non-blocking reads, drain() would hang on its last read, once nothing is
        // waiting.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        // The variable maps the port name COM3 to this terminal's path; the port settings of this
        // fixture therefore have to name COM3.
        qputenv("TLV_COM3", name);
    }
    ~Pty() {
        // The environment belongs to the whole process, so the mapping is removed before the
        // terminal it names goes away.
        qunsetenv("TLV_COM3");
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    bool ok() const { return master >= 0; }
    // Takes whatever has arrived so far and returns at once. The loop ends when read gives 0 or,
    // with nothing waiting, -1.
    QByteArray drain() {
        QByteArray got;
        char buf[4096];
        for (;;) {
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, n);
        }
        return got;
    }
    int master = -1, slave = -1;
};

// A serial send of 30 lines with the port, the terminal and the files set up. The member order
// matters: tmp comes first, so the files land in a temporary folder, and port comes after pty, so
// it is destroyed before the terminal closes.
class SerialSend : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        WriteEnvSettings(Settings("COM3", QStringLiteral("HP-GL")));
        QByteArray file;
        for (int i = 1; i <= 30; ++i) file += "PD " + QByteArray::number(i) + " , 0 ;\r\n";
        WriteAll(tmp.file("PLOTOUT.GL"), file);
        // The flag is global and a stopped send leaves it at 1, so each test has to start from 0.
        PlotSendStop = 0;
        options.port = &port;
        // The port's events reach the sender through this connection, made here on the caller's
        // side; without it RaiseEvent would not stop a send.
        QObject::connect(&port, &platform::SerialPort::OnComm, [](int e) { CommEvent(e); });
        options.afterLine = [this](int n) {
            // Draining after each line makes perLine[n - 1] hold the bytes of line n alone. It
            // comes before onLine, so a line at which a test stops the send is still counted.
            perLine << pty.drain();
            if (onLine) onLine(n);
        };
    }
    TempProgramFolder tmp;
    Pty pty;
    platform::SerialPort port;
    SenderOptions options;
    QList<QByteArray> perLine;
    std::function<void(int)> onLine;
};

TEST_F(SerialSend, LinesGoOutWithoutLineEndsAndBothFilesGo) {
    platform::ScriptedMsgBoxes boxes;
    Prout(options);
    ASSERT_EQ(perLine.size(), 30);
    // The CR LF of the file is dropped, but the blanks inside the line are kept.
    EXPECT_EQ(perLine[0], QByteArray("PD 1 , 0 ;"));
    EXPECT_EQ(perLine[29], QByteArray("PD 30 , 0 ;"));
    EXPECT_FALSE(QFile::exists(tmp.file("PLOTOUT.GL")));
    EXPECT_FALSE(QFile::exists(tmp.file("PLOTOUT.TXT")));
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Lines the file lacks take the sending program's presets: the
// installation's for the design program, the structural program's own
// (COM1, HP-GL, A1, 2400 baud; no folder) for it.
TEST(PlotSenderFiles, EmptyLinesTakeTheSendingProgramsPresets) {
    TempProgramFolder tmp;
    const EnvSettings empty;
    struct Case {
        EnvPresets presets;
        QString port, commandType, bitmapPath, paper, serial;
        bool outside;
    } cases[] = {
        {EnvPresets::Installation, "LPT1", QStringLiteral("ﾌﾟﾘﾝﾀ"), tmp.file("BMP/ABCBM.BMP"), "A3", "9600,N,8,1", true},
        {EnvPresets::Structural, "COM1", "HP-GL", "ABCBM.BMP", "A1", "2400,N,8,1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.presets));
        // The settings hold no lines at all, so each field shows a preset. For the Structural case
        // the folder is empty too, and the bitmap path is the bare file name.
        const HandOver h = HandOverFrom(empty, "ABC", c.presets);
        EXPECT_EQ(h.port, c.port);
        EXPECT_EQ(h.commandType, c.commandType);
        EXPECT_EQ(h.bitmapPath, c.bitmapPath);
        EXPECT_EQ(h.paper, c.paper);
        EXPECT_EQ(h.outsideProgram, c.outside);
        EXPECT_EQ(SerialSettingsText(empty, c.presets), c.serial);
        // Values no dialog offers are sent as that dialog shows them.
        EnvSettings odd;
        odd[env::BaudRate] = QStringLiteral("38400");
        odd[env::DataBits] = QStringLiteral("9");
        odd[env::StopBits] = QStringLiteral("3");
        EXPECT_EQ(SerialSettingsText(odd, c.presets), c.serial);
    }
}

// A settings file that names only the serial port and the command set (the
// other lines empty, as the structural dialog or a hand edit may leave them):
// the line settings are the defaults the dialogs show, the port opens and
// every line goes out, with no error.
TEST_F(SerialSend, EmptyLineSettingsTakeTheDialogDefaults) {
    EnvSettings bare;
    bare[env::Port] = QStringLiteral("COM3");
    bare[env::CommandSet] = QStringLiteral("HP-GL");
    WriteEnvSettingsLines1To14(bare);
    EXPECT_EQ(SerialSettingsText(ReadEnvSettings()), QStringLiteral("9600,N,8,1"));
    // Values no dialog offers are shown, and sent, as the dialog's default.
    bare[env::BaudRate] = QStringLiteral("38400");
    bare[env::StopBits] = QStringLiteral("3");
    EXPECT_EQ(SerialSettingsText(bare), QStringLiteral("9600,N,8,1"));
    QList<int> errors;
    // The reporter refers to the local list errors, so it has to be removed before the test ends.
    base::SetReporter([&](int n) {
        errors << n;
        return base::TrapAnswer::Leave;
    });
    platform::ScriptedMsgBoxes boxes;
    Prout(options);
    base::SetReporter({});
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
    EXPECT_EQ(perLine.size(), 30);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(tmp.file("PLOTOUT.GL")));
}

// Settings that are missing altogether (a first run creates the file empty)
// choose what the settings dialogs show: the printer through the outside
// program, A3.
TEST(PlotSenderFiles, AnEmptySettingsFileHandsOverToThePrinterProgram) {
    TempProgramFolder tmp;
    MakeProgram(tmp, "TLVPLOT");
    WriteAll(tmp.file("PLOTOUT.GL"), "DF;\r\n");
    Starts starts;
    platform::ScriptedMsgBoxes boxes;
    SenderOptions o;
    o.projectCode = QStringLiteral("ABC");
    Prout(o);
    // The test writes no settings itself: the file appears during Prout. The preset folder lies in
    // the program folder, so the bitmap path below is a full one, unlike the relative "BMP/" of
    // the other tests.
    EXPECT_TRUE(QFile::exists(tmp.file("Muprset.isu")));
    EXPECT_EQ(base::FromSjis(ReadAll(tmp.file("PLOTOUT.TXT"))),
              QStringLiteral("LPT1\r\nﾌﾟﾘﾝﾀ\r\n") + tmp.file("BMP/ABCBM.BMP") + QStringLiteral("\r\nA3\r\n"));
    EXPECT_EQ(starts.paths, QStringList{tmp.file("TLVPLOT")});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SerialSend, StopButtonAfterLineTen) {
    platform::ScriptedMsgBoxes boxes;
    // The answers are used up in the order they are queued, one for each click.
    boxes.answer(platform::MsgResult::No);   // line 5: goes on
    boxes.answer(platform::MsgResult::Yes);  // line 10: stops
    onLine = [](int n) {
        // The click runs its handler, question included, before afterLine returns, so the answer
        // is known before the next line would be sent.
        if (n == 5 || n == 10) ProgressWindow()->Command1->click();
    };
    Prout(options);
    EXPECT_EQ(perLine.size(), 10);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("用紙への出力中止確認"));
    EXPECT_EQ(PlotSendStop, 1);
    // A send the user stops removes both files, just as a complete one does; a port that fails to
    // open leaves them.
    EXPECT_FALSE(QFile::exists(tmp.file("PLOTOUT.GL")));
    EXPECT_FALSE(QFile::exists(tmp.file("PLOTOUT.TXT")));
}

TEST_F(SerialSend, ErrorEventStopsWithItsNumber) {
    platform::ScriptedMsgBoxes boxes;
    onLine = [this](int n) {
        // Three kinds of event: 1010 is the exception among the errors, 5 is below the error range
        // that starts at 10, and 1004 stops the send. The line just written still counts, which
        // gives 7 lines.
        if (n == 3) port.RaiseEvent(1010);  // output buffer full: ignored
        if (n == 4) port.RaiseEvent(5);     // a communication event
        if (n == 7) port.RaiseEvent(1004);
    };
    Prout(options);
    EXPECT_EQ(perLine.size(), 7);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("用紙への出力エラー"));
    EXPECT_EQ(boxes.shown()[0].icon, platform::MsgIcon::Stop);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("\r\nERR=1004")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("\r\n　環境設定のCOMﾎﾟｰﾄの設定内容と\r\n")));
}

TEST_F(SerialSend, PortFailuresAreReportedAndTheFilesStay) {
    QList<int> reported;
    // The reporter in force is kept and put back at the end, because the new one refers to the
    // local list reported.
    const base::Reporter previous = base::CurrentReporter();
    base::SetReporter([&](int e) {
        reported << e;
        return base::TrapAnswer::Leave;
    });
    // A port that is not there: reported, and both files stay for a retry.
    qputenv("TLV_COM3", "/nonexistent/tty");
    Prout(options);
    EXPECT_EQ(reported, (QList<int>{8002}));
    EXPECT_TRUE(QFile::exists(tmp.file("PLOTOUT.GL")));
    EXPECT_TRUE(QFile::exists(tmp.file("PLOTOUT.TXT")));
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_FALSE(port.PortOpen());
    base::SetReporter(previous);
}

}  // namespace
}  // namespace shared::plot_sender
