#pragma once
// A serial port in the words of a classic serial-communication control: a
// port number, a settings text ("9600,N,8,1"), a handshaking code, opening
// and closing, output of a text, and numbered events for errors.
//
// Port n is the device /dev/ttyS(n - 1), unless the environment variable
// TLV_COMn names another device (a USB adapter, a pseudo-terminal in tests).
//
// Failures of the properties and of opening raise run-time errors with the
// control's numbers:
//   380  a settings text that is not speed, parity (N, E, O, M, S), data bits
//        (5 to 8) and stop bits (1, 1.5, 2) joined by commas, or a
//        handshaking code other than 0, 1, 2;
//   8002 a port number below 1, or a device that does not exist;
//   8005 a device that exists but cannot be opened (in use, no permission);
//   8012 output while the port is closed.
// Errors during output arrive as OnComm events (never as exceptions):
//   1002 the output waited longer than OutputTimeoutMs (the peer holds the
//        line: a clear-to-send or Xon timeout);
//   1007 the device went away or refused the bytes (a lost line).
// Events below 10 are communication events; this layer raises none.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class QSerialPort;

namespace platform {

class SerialPort : public QObject {
    Q_OBJECT

public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // The device of port n.
    static QString DeviceOf(int portNumber);

    int CommPort() const { return commPort_; }
    void SetCommPort(int n);
    QString Settings() const { return settings_; }
    void SetSettings(const QString& text);  // checked at once (error 380)
    int Handshaking() const { return handshaking_; }
    void SetHandshaking(int code);  // 0 none, 1 Xon/Xoff, 2 request to send

    bool PortOpen() const;
    void SetPortOpen(bool open);

    // Writes the bytes and waits until the device has taken them, so that a
    // caller can show progress and stop per output.
    void Output(const QByteArray& bytes);

    int OutputTimeoutMs = 30000;

    // Raises an event as the device would (tests and the error mapping).
    void RaiseEvent(int event) { emit OnComm(event); }

signals:
    void OnComm(int event);

private:
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int handshaking_ = 0;
    std::unique_ptr<QSerialPort> port_;
};

}  // namespace platform
