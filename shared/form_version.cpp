/*
 * Builds a fixed-size modal-style version box whose controls are laid out in twips. The
 * constructor creates the controls and then runs Form_Load, which fills in the title, version and
 * warning, so the labels must exist by then. The OK button closes the dialog as accepted.
 */
#include "shared/form_version.h"

#include "base/numbers.h"
#include "shared/logo.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace shared {

QString VersionText(int major, int minor) {
    // The padding keeps minor 5 apart from minor 50: 3.05 against 3.50.
    return QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QString::number(major) + QStringLiteral(".") +
           base::Format(minor, QStringLiteral("00"));
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    platform::SizeTwips(this, 6030, 4350);
    // Locks the size just set, so it has to follow SizeTwips.
    setFixedSize(size());

    // Each control gets the dialog as parent, which deletes it; the member pointers do not own
    // anything.
    Image1 = new QLabel(this);
    platform::PlaceTwips(Image1, 240, 240, 3855, 1125);
    Image1->setFrameShape(QFrame::Box);
    // The logo is two pixels smaller each way, leaving one pixel per side for the box frame.
    Image1->setPixmap(MakeLogo(platform::Px(3855) - 2, platform::Px(1125) - 2));

    // This text stands only until Form_Load replaces it with the full version.
    lblVersion = new QLabel(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this);
    platform::PlaceTwips(lblVersion, 240, 1560, 2400, 345);
    lblVersion->setFont(platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 11.25, true));

    lblDescription = new QLabel(QStringLiteral("ＢＲＡＮＴＥＬ　ｉｎｃ．"), this);
    platform::PlaceTwips(lblDescription, 2760, 1590, 3000, 285);
    QFont desc = platform::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true);
    // Italic is set on the local font before the label takes its copy; a later change to desc
    // would not reach the label.
    desc.setItalic(true);
    lblDescription->setFont(desc);
    lblDescription->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

    // Engraved separators: a grey line over a white one, below the version
    // line and above the warning text.
    const int lineTops[2] = {2040, 3180};
    for (int i = 0; i < 2; ++i) {
        // Even indices hold the grey lines, odd ones the white. For the first pair grey covers
        // 2040 to 2055 and white 2055 to 2085, so they touch without overlapping.
        Line1[2 * i] = new QFrame(this);
        platform::PlaceTwips(Line1[2 * i], 120, lineTops[i], 5790, 15);
        Line1[2 * i]->setStyleSheet(QStringLiteral("background: rgb(128, 128, 128);"));
        Line1[2 * i + 1] = new QFrame(this);
        platform::PlaceTwips(Line1[2 * i + 1], 120, lineTops[i] + 15, 5790, 30);
        Line1[2 * i + 1]->setStyleSheet(QStringLiteral("background: rgb(255, 255, 255);"));
    }

    lblDisclaimer = new QLabel(this);
    platform::PlaceTwips(lblDisclaimer, 240, 2160, 5550, 960);
    // The warning is one string without line breaks, so it needs wrapping to fit the label's
    // width.
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    platform::PlaceTwips(cmdOK, 4560, 3480, 1260, 375);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    Form_Load();
}

void frmAbout::Form_Load() {
    // ProgramTitle is a narrow string with full-width letters, hence the UTF-8 decoding before
    // joining.
    setWindowTitle(QString::fromUtf8(ProgramTitle) + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    lblVersion->setText(VersionText(VersionMajor, VersionMinor));
    lblDisclaimer->setText(QStringLiteral(
        "警告：このプログラムは著作権法および国際条約により保護されています。"
        "このプログラムの全部または一部を無断で複製したり、無断で配布したりすると、"
        "法律により罰せられることがあります。"));
}

// The OK button is both the default and the cancel button: Esc also ends
// the dialog through reject(), which closes it the same way.
void frmAbout::cmdOK_Click() { accept(); }

}  // namespace shared
