/*
 * Keeps a port number, a settings text and a handshaking code as plain values, and turns them into
 * a configured QSerialPort only when the port is opened. A settings text is parsed twice, once to
 * reject a bad one when it is set and again on opening to get the values. Settings or handshaking
 * changed while the port is open therefore wait for the next opening. Output needs an open port
 * and blocks until the bytes are written or a wait fails.
 */
#include "platform/serial_port.h"

#include "base/run_error.h"

#include <QtCore/QFileInfo>
#include <QtSerialPort/QSerialPort>

namespace platform {

namespace {

constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPortNumber = 8002;
constexpr int PortAlreadyOpen = 8005;
constexpr int PortNotOpen = 8012;

struct LineSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Blanks around each part and a lower-case parity letter are accepted, so " 9600, n, 8, 1" reads
// like "9600,N,8,1".
LineSettings Parse(const QString& text) {
    const QStringList parts = text.split(u',');
    // Checked first because parts[0] to parts[3] are indexed below without further tests.
    if (parts.size() != 4) base::Raise(InvalidPropertyValue, text);
    LineSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0) base::Raise(InvalidPropertyValue, text);
    const QString parity = parts[1].trimmed().toUpper();
    if (parity == u'N') s.parity = QSerialPort::NoParity;
    else if (parity == u'E') s.parity = QSerialPort::EvenParity;
    else if (parity == u'O') s.parity = QSerialPort::OddParity;
    else if (parity == u'M') s.parity = QSerialPort::MarkParity;
    else if (parity == u'S') s.parity = QSerialPort::SpaceParity;
    else base::Raise(InvalidPropertyValue, text);
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) base::Raise(InvalidPropertyValue, text);
    // The cast works because the Qt enumerators Data5 to Data8 have the values 5 to 8.
    s.dataBits = static_cast<QSerialPort::DataBits>(bits);
    const QString stop = parts[3].trimmed();
    if (stop == QStringLiteral("1")) s.stopBits = QSerialPort::OneStop;
    else if (stop == QStringLiteral("1.5")) s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QStringLiteral("2")) s.stopBits = QSerialPort::TwoStop;
    else base::Raise(InvalidPropertyValue, text);
    return s;
}

}  // namespace

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}

SerialPort::~SerialPort() {
    if (port_) port_->close();
}

// With n = 3 the variable is TLV_COM3 and the fallback /dev/ttyS2. A variable set to an empty text
// counts as unset.
QString SerialPort::DeviceOf(int n) {
    const QByteArray named = qgetenv(QStringLiteral("TLV_COM%1").arg(n).toLatin1().constData());
    if (!named.isEmpty()) return QString::fromLocal8Bit(named);
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void SerialPort::SetCommPort(int n) {
    if (n < 1) base::Raise(InvalidPortNumber);
    if (PortOpen()) base::Raise(PortAlreadyOpen);
    commPort_ = n;
}

void SerialPort::SetSettings(const QString& text) {
    // Called for its check alone, ahead of the assignment; the result is dropped.
    Parse(text);
    settings_ = text;
}

void SerialPort::SetHandshaking(int code) {
    if (code < 0 || code > 2) base::Raise(InvalidPropertyValue);
    handshaking_ = code;
}

bool SerialPort::PortOpen() const { return port_ && port_->isOpen(); }

void SerialPort::SetPortOpen(bool open) {
    if (!open) {
        if (port_) port_->close();
        port_.reset();
        return;
    }
    if (PortOpen()) base::Raise(PortAlreadyOpen);
    const QString device = DeviceOf(commPort_);
    // Tested before opening so that a missing device gets its own error number rather than the one
    // for a failed open.
    if (!QFileInfo::exists(device)) base::Raise(InvalidPortNumber, device);
    const LineSettings s = Parse(settings_);
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    if (!port->open(QIODevice::ReadWrite)) base::Raise(PortAlreadyOpen, device + QStringLiteral(": ") + port->errorString());
    port->setBaudRate(s.baud);
    port->setParity(s.parity);
    port->setDataBits(s.dataBits);
    port->setStopBits(s.stopBits);
    port->setFlowControl(handshaking_ == 1   ? QSerialPort::SoftwareControl
                         : handshaking_ == 2 ? QSerialPort::HardwareControl
                                             : QSerialPort::NoFlowControl);
    // The member takes the port last, once it is open and configured.
    port_ = std::move(port);
}

void SerialPort::Output(const QByteArray& bytes) {
    if (!PortOpen()) base::Raise(PortNotOpen);
    if (port_->write(bytes) != bytes.size()) {
        emit OnComm(1007);
        return;
    }
    while (port_ && port_->bytesToWrite() > 0) {
        // The timeout limits each wait, not the whole output, so a long text that keeps moving may
        // take longer in total.
        if (!port_->waitForBytesWritten(OutputTimeoutMs)) {
            // Read before clearError(), which resets it to NoError.
            const auto error = port_->error();
            port_->clearError();
            emit OnComm(error == QSerialPort::TimeoutError ? 1002 : 1007);
            return;
        }
    }
}

}  // namespace platform
