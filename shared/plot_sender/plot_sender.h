#pragma once
// Getting a written "PLOTOUT.GL" onto paper: the hand-over file "PLOTOUT.TXT"
// for an outside plot program (the printer choice, a parallel port), or a
// send of the file line by line to a plotter on a serial port, with the
// progress window FormPlsub and its stop button.
#include "shared/env_settings.h"

#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform {
class SerialPort;
}

namespace shared::plot_sender {

// 0 while a serial send may go on; set by the stop button and by an error event.
inline int16_t PlotSendStop = 0;

// The output port as the sender treats it: padded with blanks to 4 characters
// and cut; "COM1" unless it starts with "COM" or "LPT"; a fourth character
// outside "1".."4" becomes "1".
QString OutputPort(const QString& stored);

// The four lines of "PLOTOUT.TXT" and the choice between the outside program
// and the serial send.
struct HandOver {
    QString port, commandType, bitmapPath, paper;
    bool outsideProgram = false;  // a parallel port or the printer choice
    QString program;              // "TLVPLOT.EXE" (printer) or "Qplot.EXE"
};
// Lines the file lacks take the presets of the sending program.
HandOver HandOverFrom(const EnvSettings& env, const QString& projectCode,
                      EnvPresets presets = EnvPresets::Installation);
// The serial settings text ("9600,N,8,1") and handshaking code of the settings;
// the text is built from the values the sending program's settings dialog
// shows (an empty or unknown value is its preset).
QString SerialSettingsText(const EnvSettings& env, EnvPresets presets = EnvPresets::Installation);
int HandshakingOf(const EnvSettings& env);

struct SenderOptions {
    QString programName = QStringLiteral("ＴＡＬＶＥＮ");  // in the missing-program message
    QString projectCode;
    EnvPresets presets = EnvPresets::Installation;  // for the lines the settings file lacks
    platform::SerialPort* port = nullptr;  // the caller's serial port
    QWidget* parent = nullptr;             // of the progress window
    // Called after each line was written, before the window events run (tests).
    std::function<void(int lineNumber)> afterLine;
};

// The whole send (the layout window's Prout).
void Prout(const SenderOptions& options);

// The serial port's event: an error event (10 and above, but 1010, the full
// output buffer) stops the send after the current line with a message.
void CommEvent(int event);

// The progress window of a serial send.
class FormPlsub : public QWidget {
    Q_OBJECT

public:
    explicit FormPlsub(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command1 = nullptr;

    void Form_Load();
    void Command1_Click();
};

// The progress window of the send in progress, or nullptr.
FormPlsub* ProgressWindow();

}  // namespace shared::plot_sender
