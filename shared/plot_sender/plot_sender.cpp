/*
 * Sends a finished plot to its device. Prout turns the environment settings into a HandOver,
 * writes it to the plotter information file, and then either starts an outside program for
 * printers and LPT ports or sends the command file line by line to a serial port. While it sends,
 * a progress window is up and events are let through after each line, so that its stop button or
 * CommEvent can set PlotSendStop, which the loop looks at before the next line.
 */
#include "shared/plot_sender/plot_sender.h"

#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "platform/busy.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/serial_port.h"
#include "platform/twips.h"
#include "shared/file_names.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace shared::plot_sender {

namespace {

// Becomes null by itself when Prout deletes the window, so ProgressWindow gives null between two
// plots.
QPointer<FormPlsub> g_progress;

QString InProgramFolder(const char* name) { return base::ProgramFolder() + QString::fromLatin1(name); }

// Lines of a text file as "Line Input" reads them: CR, LF or CR LF end a line.
QStringList LinesOf(const QByteArray& bytes) {
    // The bytes are cut before they are decoded, which works because neither byte of a two-byte
    // Shift_JIS character can be CR or LF.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines << base::FromSjis(bytes.mid(start, i - start));
        // Takes CR LF as one end; without this each such pair would add an empty line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without an end still counts, while an end at the very end of the file adds no
    // empty line.
    if (start < bytes.size()) lines << base::FromSjis(bytes.mid(start));
    return lines;
}

void MissingProgram(const QString& programName) {
    platform::Beep();
    platform::MsgBox(programName + QStringLiteral(" のプログラムが一部見あたりませんので\r\n") +
                         QStringLiteral("出力ができません。セットアップをやり直すことをお勧めします。"),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1,
                     programName + QStringLiteral(" システム異常情報"));
}

}  // namespace

// Always gives COM or LPT with a digit from 1 to 4. The padding makes sure that there is a fourth
// character to look at: "LPT" becomes "LPT1", "COM7" becomes "COM1", and an empty text becomes
// "COM1".
QString OutputPort(const QString& stored) {
    QString port = (stored + QStringLiteral("    ")).left(4);
    if (!port.startsWith(QStringLiteral("COM")) && !port.startsWith(QStringLiteral("LPT"))) port = QStringLiteral("COM1");
    if (port[3] < QLatin1Char('1') || port[3] > QLatin1Char('4')) port[3] = QLatin1Char('1');
    return port;
}

HandOver HandOverFrom(const EnvSettings& loaded, const QString& projectCode, EnvPresets presets) {
    // A line the file lacks takes the sending program's preset.
    const EnvSettings env = WithEnvDefaults(loaded, presets);
    HandOver h;
    h.port = OutputPort(env[env::Port]);
    QString type = env[env::CommandSet];
    if (type != QStringLiteral("HP-GL") && type != QStringLiteral("GP-GL") && type != QStringLiteral("プリンタ"))
        type = QStringLiteral("HP-GL");
    const bool printer = type == QStringLiteral("プリンタ");
    // The file carries the printer's name in half-width katakana, unlike the setting, which is
    // full width.
    h.commandType = printer ? QStringLiteral("ﾌﾟﾘﾝﾀ") : type;
    QString folder = env[env::BmpFolder];
    // An empty folder gets no slash, since that would point to the root; the bitmap path is then
    // the bare file name.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    h.bitmapPath = folder + projectCode + QStringLiteral("BM.BMP");
    h.paper = env[env::Paper];
    if (h.paper != QStringLiteral("A1") && h.paper != QStringLiteral("A2") && h.paper != QStringLiteral("A3") &&
        h.paper != QStringLiteral("A4"))
        h.paper = QStringLiteral("A1");
    // A printer goes to the outside program whatever its port is, a plotter only on an LPT port.
    // HP-GL on COM2 is therefore sent by Prout itself.
    h.outsideProgram = printer || h.port.startsWith(QStringLiteral("LPT"));
    if (h.outsideProgram) h.program = QString::fromLatin1(printer ? names::PlotProgram : names::PlotProgram2);
    return h;
}

QString SerialSettingsText(const EnvSettings& env, EnvPresets presets) {
    // Each line as the program's settings dialog shows it (an empty or
    // unknown value is its preset), so that the port accepts any settings
    // the dialog shows as valid.
    const auto shown = [&](int line) {
        return EnvChoices(line).contains(env[line]) ? env[line] : EnvPreset(line, presets);
    };
    const QString parity = shown(env::Parity);
    const QString letter = parity == QStringLiteral("偶数")   ? QStringLiteral("E")
                           : parity == QStringLiteral("奇数") ? QStringLiteral("O")
                                                              : QStringLiteral("N");
    // Baud rate, parity letter, data bits and stop bits, joined by commas: 9600, 偶数, 8 and 1 would
    // give "9600,E,8,1".
    return shown(env::BaudRate) + u',' + letter + u',' + shown(env::DataBits) + u',' + shown(env::StopBits);
}

// Any other text, an empty one included, means no handshaking.
int HandshakingOf(const EnvSettings& env) {
    const QString flow = env[env::FlowControl];
    if (flow == QStringLiteral("Xon/Xoff")) return 1;
    if (flow == QStringLiteral("ﾊｰﾄﾞｳｪｱ")) return 2;
    return 0;
}

void CommEvent(int event) {
    // Once a stop is set, further events are dropped. The flag is set before the box opens, so
    // events that arrive while it is up do not open a second one.
    if (PlotSendStop != 0 || event < 10 || event == 1010) return;
    PlotSendStop = 1;
    platform::Beep();
    platform::MsgBox(QStringLiteral("用紙への出力ポートにエラーが発生しました。\r\n") +
                         QStringLiteral("　環境設定のCOMﾎﾟｰﾄの設定内容と\r\n") +
                         QStringLiteral("     出力デバイスの接続を確認して下さい。\r\n") +
                         QStringLiteral("ERR=") + QString::number(event),
                     platform::MsgButtons::OK, platform::MsgIcon::Stop, 1, QStringLiteral("用紙への出力エラー"));
}

void Prout(const SenderOptions& o) {
    base::Trap trap;
    EnvSettings env;
    if (!trap.step([&] { env = WithEnvDefaults(ReadEnvSettings(), o.presets); })) return;
    const HandOver h = HandOverFrom(env, o.projectCode, o.presets);
    const QString info = InProgramFolder(names::PlotterInfoFile);
    const QString command = InProgramFolder(names::PlotterCommandFile);
    // Written for every kind of device and before anything is started, because the outside program
    // reads it as soon as it runs.
    if (!trap.step([&] {
            const QString text = h.port + QStringLiteral("\r\n") + h.commandType + QStringLiteral("\r\n") + h.bitmapPath +
                                 QStringLiteral("\r\n") + h.paper + QStringLiteral("\r\n");
            base::WriteFileAtomic(info, base::ToSjis(text));
        }))
        return;

    if (h.outsideProgram) {
        // The outside program finds both files in the program folder, its working folder.
        const QString path = platform::SuiteProgram(h.program);
        if (path.isEmpty()) return MissingProgram(o.programName);
        trap.step([&] {
            if (!platform::StartProgram(path, {}, base::ProgramFolder())) base::Raise(base::err::DeviceIO, path);
        });
        return;
    }

    // A serial plotter.
    PlotSendStop = 0;
    auto* progress = new FormPlsub(o.parent);
    g_progress = progress;
    progress->show();
    platform::SetPointer(platform::Pointer::ArrowHourglass);
    progress->ProgressBar1->setMinimum(0);
    platform::SerialPort* port = o.port;
    // Used at the end of the sending loop, after a stop as well as after the last line, so a
    // stopped plot loses both files. The failure exits further down do not use it and keep them.
    const auto cleanup = [&] {
        if (port) port->SetPortOpen(false);
        QFile::remove(info);
        QFile::remove(command);
        progress->hide();
        delete progress;
    };
    // The settings are made before the port is opened. Without a port object nothing is tried, and
    // the window goes away again.
    if (!port || !trap.step([&] {
            port->SetCommPort(h.port.right(1).toInt());
            port->SetSettings(SerialSettingsText(env, o.presets));
            port->SetHandshaking(HandshakingOf(env));
            port->SetPortOpen(true);
        })) {
        // Left: the port stays closed, both files stay.
        if (port) port->SetPortOpen(false);
        delete progress;
        return;
    }
    QByteArray bytes;
    if (!trap.step([&] {
            bool exists = false;
            bytes = base::ReadFileBytes(command, &exists);
            // A missing command file is raised as an error, so that it is not taken for an empty
            // plot.
            if (!exists) base::Raise(base::err::FileNotFound, command);
        })) {
        port->SetPortOpen(false);
        delete progress;
        return;
    }
    const QStringList lines = LinesOf(bytes);
    // The bar counts in int, so a larger file is held at INT_MAX.
    progress->ProgressBar1->setMaximum(static_cast<int>(std::min<qint64>(bytes.size(), INT_MAX)));
    qint64 sent = 0;
    int number = 0;
    for (const QString& line : lines) {
        progress->Label2->setText(line);
        // Counts characters plus two for the line end, so the sum can differ from the size in
        // bytes; the next line keeps it within the bar's maximum.
        sent += line.size() + 2;
        progress->ProgressBar1->setValue(static_cast<int>(std::min<qint64>(sent, progress->ProgressBar1->maximum())));
        // The line goes to the port without the CR LF that LinesOf took off.
        if (!trap.step([&] { port->Output(base::ToSjis(line)); })) {
            // Left: the port closes, both files stay.
            port->SetPortOpen(false);
            delete progress;
            return;
        }
        ++number;
        if (o.afterLine) o.afterLine(number);
        // Lets the stop button and the window's painting have their turn; without it a click would
        // not be seen until the whole plot was sent.
        QCoreApplication::processEvents();
        if (PlotSendStop != 0) break;
    }
    cleanup();
}

FormPlsub* ProgressWindow() { return g_progress.data(); }

FormPlsub::FormPlsub(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormPlsub"));
    setWindowTitle(QStringLiteral("プロッタ出力"));
    // Prout deletes the window itself, so closing it must not delete it as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Label1 = new QLabel(QStringLiteral("出力"), this);
    platform::PlaceTwips(Label1, 240, 240, 900, 285);
    Label2 = new QLabel(this);
    platform::PlaceTwips(Label2, 1200, 240, 3600, 285);
    ProgressBar1 = new QProgressBar(this);
    platform::PlaceTwips(ProgressBar1, 240, 720, 4560, 300);
    Command1 = new QPushButton(QStringLiteral("出  力  中  止"), this);
    platform::PlaceTwips(Command1, 1560, 1260, 1920, 420);
    platform::SizeTwips(this, 5040, 1980);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Comes last, as the centring needs the size set just above.
    Form_Load();
}

void FormPlsub::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

// Only sets the flag. The line being sent is finished, and the loop in Prout then leaves and
// clears up.
void FormPlsub::Command1_Click() {
    platform::Beep();
    if (platform::MsgBox(QStringLiteral("用紙への出力を中止しますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("用紙への出力中止確認")) ==
        platform::MsgResult::Yes)
        PlotSendStop = 1;
}

}  // namespace shared::plot_sender
