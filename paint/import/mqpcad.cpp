// The import window 図面ファイルの取込 and the dispatch to the readers.
#include "paint/import/mqpcad.h"

#include "base/paths.h"
#include "paint/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace paint {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// ---- ImportSurface ------------------------------------------------------------------

ImportSurface::ImportSurface(QWidget* parent) : QWidget(parent), canvas_(std::make_unique<platform::Canvas>(1, 1)) {
    // Qt does not clear the background, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_->SetBackColor(0xFFFFFF);
    canvas_->Cls();
}

ImportSurface::~ImportSurface() = default;

void ImportSurface::setSurfaceSize(int widthPx, int heightPx) {
    canvas_->Resize(std::max(1, widthPx), std::max(1, heightPx));
    canvas_->SetBackColor(0xFFFFFF);
    canvas_->Cls();
    // Before a reader sets its scale: 56.69275 across, 56.69225 down.
    canvas_->Scale(0, 0, 56.69275, 56.69225);
    // The widget takes the canvas's own size, so paintEvent can copy the picture pixel for pixel
    // from the corner.
    setFixedSize(canvas_->WidthPx(), canvas_->HeightPx());
}

void ImportSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, canvas_->image());
    canvas_->ChangeShown();
}

// ---- MqpCad ----------------------------------------------------------------------------

std::function<void(MqpCad&, std::int32_t)>& MqpCad::CountHook() {
    // One hook for the whole program, handed out by reference so that it can be assigned. It
    // starts empty, and ShowCount tests it before the call.
    static std::function<void(MqpCad&, std::int32_t)> hook;
    return hook;
}

// The window has a title but no close button, and its caller decides when it goes. The order is
// Form_Load, setSurfaceSize, PlaceSurface, CadRead, then Form_Unload while the picture still
// exists. The child widgets are freed by their Qt parents.
MqpCad::MqpCad(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(U("図面ファイルの取込"));
    setCursor(Qt::BusyCursor);  // arrow with hourglass
    Picture1 = new ImportSurface(this);
    Picture2 = new QWidget(this);
    Picture2->setAutoFillBackground(true);
    Label3 = new QLabel(Picture2);
    Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label3->setAutoFillBackground(true);
    QPalette pal = Label3->palette();
    pal.setColor(QPalette::Window, QColor(192, 255, 192));
    Label3->setPalette(pal);
    platform::PlaceTwips(Label3, 120, 20, 3375, 280);
    Label2 = new QLabel(U("読込数＝"), Picture2);
    Label2->setAlignment(Qt::AlignCenter);
    platform::PlaceTwips(Label2, 3840, 60, 855, 210);
    Label1 = new QLabel(QStringLiteral("0"), Picture2);
    platform::PlaceTwips(Label1, 4800, 60, 975, 210);
    Command1 = new QPushButton(U("読込中止"), Picture2);
    platform::PlaceTwips(Command1, 5760, 0, 975, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Picture1->move(0, platform::Px(360));
}

MqpCad::~MqpCad() = default;

void MqpCad::Form_Load() {
    // Used when there is no primary screen. A 1920 x 1080 screen gives a window of 1728 x 972 at
    // (96, 54).
    QSize screen(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry().size();
    const int w = int(screen.width() * 0.9), h = int(screen.height() * 0.9);
    resize(w, h);
    move((screen.width() - w) / 2, (screen.height() - h) / 2);
    Picture2->setGeometry(0, 0, w, platform::Px(375));
}

void MqpCad::PlaceSurface() {
    int left = 0, top = platform::Px(360);
    // A surface too wide for the window gets a negative left, which hides equal parts at both
    // sides: 2000 in 1728 starts at -136.
    if (Picture1->width() > width()) left = (width() - Picture1->width()) / 2;
    if (Picture1->height() > height()) top = (height() - Picture1->height()) / 2;
    Picture1->move(left, top);
    // A surface centred in height can slide under the bar; raising the bar keeps the stop button
    // in reach.
    Picture2->raise();
}

void MqpCad::Command1_Click() {
    // During a read the click arrives through processEvents in ShowCount, so the reader waits
    // until the question is answered. Yes only sets the flag; the reader stops at its next check.
    if (platform::MsgBox(U("図面ファイルの読込を中止しますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, 1, U("読込中止確認")) == platform::MsgResult::Yes)
        ImportCancel = 1;
}

// Saves the picture and nothing else: the window is neither hidden nor closed. False means the
// file was not written, and the caller raises an error for it.
bool MqpCad::Form_Unload() { return Picture1->canvas().SaveBmp(ImportWorkFile()); }

platform::Canvas& MqpCad::Surface() { return Picture1->canvas(); }

void MqpCad::ShowPath(const QString& path) { Label3->setText(path); }

void MqpCad::ShowNow() {
    Label1->setText(QString::number(count_));
    Picture1->update();
    // Restarts the interval that ShowCount measures.
    shown_.start();
}

void MqpCad::ShowCount(std::int32_t count) {
    // Stored even when nothing is shown, since ShowNow takes the number from here.
    count_ = count;
    // The timer is not valid before the first showing, so the first element appears at once. Later
    // ones wait until ShowEveryMs has passed, which spares a repaint for each element.
    if (!shown_.isValid() || shown_.elapsed() >= ShowEveryMs) ShowNow();
    // The window is application-modal while it reads: only 読込中止 takes input.
    QCoreApplication::processEvents();
    if (CountHook()) CountHook()(*this, count);
}

void MqpCad::ShowEnd() {
    // Shown whatever the timer says, or the elements since the last showing would be missing from
    // the label.
    ShowNow();
    QCoreApplication::processEvents();
}

bool MqpCad::CancelRequested() { return ImportCancel == 1; }

// Refuses a close request from the keyboard or the system too, so the window cannot be closed
// under a running reader. The caller's hide() does not pass through here.
void MqpCad::closeEvent(QCloseEvent* e) { e->ignore(); }

// A fixed name, shared by Form_Unload, which writes the file, and the menu command, which loads
// and then removes it.
QString ImportWorkFile() { return QDir(base::ProgramFolder()).filePath(QStringLiteral("WORK.BMP")); }

ReadOutcome CadRead(int kind, ImportTarget& target) {
    // The extension alone chooses between the two JW-CAD readers. Failures come back as an
    // outcome, so ShowEnd also runs after a stopped or failed read.
    const ReadOutcome outcome = kind == 0                   ? ReadDxf(DxfImportFile, target)
                                : IsJwcFile(JwImportFile) ? ReadJwc(JwImportFile, target)
                                                          : ReadJww(JwImportFile, target);
    target.ShowEnd();
    return outcome;
}

}  // namespace paint
