/*
 * Asks for the export format and then for the file to save to, and can offer to open the result.
 * The dialogs pass their answers through the shared variables DxfOutFormat, SxfLineWidth and
 * DxfOutPath, not through the modal result; format 0 or an empty path means cancelled. The format
 * has to be set before the save dialog is built, because its label, file filter and extension
 * depend on it.
 */
#include "shared/dxf/dxf_dialogs.h"

#include "shared/env_settings.h"

#include "platform/file_dialog.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/twips.h"
#include "platform/ui/path_label.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace shared::dxf {

namespace {

// The position in this list plus one is the width code, so reordering it changes the codes.
const char* const Widths[9] = {"0.13", "0.18", "0.25", "0.35", "0.5", "0.7", "1.0", "1.4", "2.0"};

// Uses the widget's present size, so the size must be set before this is called.
void Centre(QWidget* w) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        w->move(s.x() + (s.width() - w->width()) / 2, s.y() + (s.height() - w->height()) / 2);
    }
}

}  // namespace

QString DxfFormatText(int format) {
    switch (format) {
    case 1: return QStringLiteral("ＤＸＦ形式");
    case 2: return QStringLiteral("ＳＸＦ形式（黒背景用）");
    case 3: return QStringLiteral("ＳＸＦ形式（白背景用）");
    default: return {};
    }
}

// Compares the exact text: "0.25" is third and gives 3, while "1" does not match "1.0" and gives
// 0, as does any text outside the list.
int16_t SxfWidthCode(const QString& text) {
    for (int i = 0; i < 9; ++i)
        if (text == QLatin1String(Widths[i])) return static_cast<int16_t>(i + 1);
    return 0;
}

QString DxfProposedPath(const QString& folder, const QString& fileName) {
    // No folder in the settings (a first run): the installation's DXF folder,
    // never the folder the program happened to be started from.
    QString f = folder.isEmpty() ? shared::EnvDefault(shared::env::DxfFolder) : folder;
    // "D:/out" gets a slash before the file name; "D:/out/" and "D:" are joined as they are. If
    // the default folder is empty too, the bare file name is returned.
    if (!f.isEmpty() && !f.endsWith(u'/') && !f.endsWith(u'\\') && !f.endsWith(u':')) f += u'/';
    return f + fileName;
}

// ---- FormSXFst ----

FormSXFst::FormSXFst(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormSXFst"));
    setWindowTitle(QStringLiteral("DXF・SXF変換"));
    for (int i = 0; i < 3; ++i) {
        OptionButtons[i] = new QRadioButton(DxfFormatText(i + 1), this);
        platform::PlaceTwips(OptionButtons[i], 240, 240 + 360 * i, 3600, 300);
        // Options count from 0 and formats from 1, so option i stands for format i + 1.
        Option1.add(i, OptionButtons[i]);
    }
    Frame1 = new QGroupBox(QStringLiteral("SXF線幅"), this);
    platform::PlaceTwips(Frame1, 240, 1380, 3600, 720);
    Combo1 = new QComboBox(Frame1);
    for (const char* w : Widths) Combo1->addItem(QString::fromLatin1(w));
    platform::PlaceTwips(Combo1, 240, 300, 1200, 300);
    Command1 = new QPushButton(QStringLiteral("開始"), this);
    platform::PlaceTwips(Command1, 600, 2280, 1200, 390);
    Command2 = new QPushButton(QStringLiteral("中止"), this);
    platform::PlaceTwips(Command2, 2280, 2280, 1200, 390);
    platform::SizeTwips(this, 4080, 2940);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Comes last because it centres by the final size and sets controls that must already exist.
    Form_Load();
}

void FormSXFst::Form_Load() {
    Centre(this);
    Option1.setValue(0, true);
    Combo1->setCurrentIndex(0);
}

void FormSXFst::Command1_Click() {
    // Format 3 is also the answer when no option is set.
    DxfOutFormat = Option1.value(0) ? 1 : Option1.value(1) ? 2 : 3;
    // The width is read for the two SXF formats only; with DXF the variable keeps its earlier
    // value.
    if (DxfOutFormat >= 2) SxfLineWidth = SxfWidthCode(Combo1->currentText());
    accept();
}

// Zeroes both results, since the caller looks at DxfOutFormat to learn of a cancel. The base
// class's reject is named outright because the override below leads back here and would recurse.
void FormSXFst::Command2_Click() {
    DxfOutFormat = 0;
    SxfLineWidth = 0;
    QDialog::reject();
}

// Esc reaches a dialog through reject, so it clears the results just as the cancel button does.
void FormSXFst::reject() { Command2_Click(); }

// ---- FormSXsave ----

FormSXsave::FormSXsave(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FormSXsave"));
    setWindowTitle(QStringLiteral("ファイル保存確認"));
    setCursor(Qt::ArrowCursor);
    Label2 = new QLabel(QStringLiteral("保存ファイル名"), this);
    platform::PlaceTwips(Label2, 240, 240, 1800, 285);
    Text1 = new platform::PathLabel(this);
    Text1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Text1->setBackgroundRole(QPalette::Base);
    Text1->setAutoFillBackground(true);
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Text1->setIndent(2);
    platform::PlaceTwips(Text1, 240, 540, 5400, 300);
    // A label has no clicked signal; the filter catches the mouse press so that a click on the
    // path opens the save dialog.
    Text1->installEventFilter(this);
    Command1 = new QPushButton(QStringLiteral("参照"), this);
    platform::PlaceTwips(Command1, 5760, 510, 900, 360);
    Label1 = new QLabel(this);
    platform::PlaceTwips(Label1, 240, 1020, 3600, 285);
    Command2 = new QPushButton(QStringLiteral("保存する"), this);
    platform::PlaceTwips(Command2, 1800, 1500, 1320, 390);
    Command3 = new QPushButton(QStringLiteral("中止する"), this);
    platform::PlaceTwips(Command3, 3360, 1500, 1320, 390);
    platform::SizeTwips(this, 6900, 2220);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Form_Load();
}

// Shows the values found at construction; later changes of the path are written to the label by
// SxBrowse.
void FormSXsave::Form_Load() {
    Centre(this);
    Text1->setText(DxfOutPath);
    Label1->setText(DxfFormatText(DxfOutFormat));
}

bool FormSXsave::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress) Text1_Click();
    return QDialog::eventFilter(watched, event);
}

void FormSXsave::Command1_Click() { SxBrowse(this); }
void FormSXsave::Text1_Click() { SxBrowse(this); }

// DxfOutPath changes only through the save dialog.
void FormSXsave::Command2_Click() { accept(); }

// The emptied path is what tells AskDxfSavePath's caller of the cancel.
void FormSXsave::Command3_Click() {
    DxfOutPath.clear();
    QDialog::reject();
}

void FormSXsave::reject() { Command3_Click(); }

// Lets the user pick another file and stores it in DxfOutPath; a cancel or an empty name leaves
// the old path standing. form may be null, in which case only the variable is updated.
void SxBrowse(FormSXsave* form) {
    const bool dxf = DxfOutFormat == 1;
    const QString filter = dxf ? QStringLiteral("DXFファイル (*.dxf)") : QStringLiteral("SXFファイル (*.sfc)");
    const std::optional<QString> chosen = platform::SaveFileDialog(form, filter, DxfOutPath);
    if (!chosen || chosen->isEmpty()) return;
    QString name = *chosen;
    const QString ext = dxf ? QStringLiteral(".dxf") : QStringLiteral(".sfc");
    // For DXF "plan" becomes "plan.dxf", "plan.DXF" stays, and "plan.sfc" becomes "plan.sfc.dxf".
    if (name.right(4).toLower() != ext) name += ext;
    DxfOutPath = name;
    if (form) form->Text1->setText(name);
}

int16_t AskDxfFormat(QWidget* parent) {
    FormSXFst dialog(parent);
    platform::ShowModal(dialog);
    return DxfOutFormat;
}

QString AskDxfSavePath(const QString& proposed, QWidget* parent) {
    // Must precede the dialog's construction, which copies the path into its label.
    DxfOutPath = proposed;
    FormSXsave dialog(parent);
    platform::ShowModal(dialog);
    return DxfOutPath;
}

void OfferToOpen(const QString& path) {
    const QString title = QStringLiteral("ファイルを開く");
    if (platform::MsgBox(QStringLiteral("保存したファイルを開きますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, 1, title) != platform::MsgResult::Yes)
        return;
    // A successful start ends here without a message; the box below appears only on failure.
    if (platform::OpenDocument(path)) return;
    // The desktop has no program for the file (or none could be started):
    // the file is written all the same.
    platform::MsgBox(QStringLiteral("ファイルを開けません。\nこのファイルを開くプログラムが見つかりません。\n"
                                    "ファイルは保存されています。\n\n") +
                         path,
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation, 1, title);
}

}  // namespace shared::dxf
