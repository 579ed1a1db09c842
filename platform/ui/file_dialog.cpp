/*
 * Shows a file dialog for opening or saving pictures and returns the choice as a FileChoice. The
 * constructor turns the request into dialog settings and adds rows for the page, bit depth,
 * quality and page mode as needed. While the dialog is open, formatChanged keeps the save rows in
 * step with the selected filter. Run shows it modally and then calls choice, which reads the
 * controls, so the dialog must still exist at that point.
 */
#include "platform/ui/file_dialog.h"

#include "platform/modal.h"
#include "platform/ui/file_dialog_columns.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

namespace platform {

// Takes pairs of description and patterns separated by bars: "Bitmap|*.bmp;*.dib" becomes "Bitmap
// (*.bmp *.dib)". A last part without a partner is ignored.
QStringList NameFilters(const QString& filterText) {
    QStringList out;
    const QStringList parts = filterText.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Text ending in two bars yields an empty pair, which would show as a blank filter.
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << parts[i] + QStringLiteral(" (") + patterns.trimmed() + u')';
    }
    return out;
}

PictureFileDialog::PictureFileDialog(QWidget* owner, const FileRequest& request, bool save,
                                     const QList<SaveFormatOption>& formats)
    : QFileDialog(owner, request.title), formats_(formats) {
    // The extra rows go into the grid layout of Qt's own dialog, which a native dialog does not
    // offer.
    setOption(QFileDialog::DontUseNativeDialog, true);
    FitFileDialogColumns(*this);
    // The callers fix the chosen name (extension) after the dialog, so a
    // question here would be about another file than the one written.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.folder.isEmpty()) {
        // A start folder that is gone: its nearest folder that exists.
        QString folder = request.folder;
        // Climbs one level at a time: for /a/b/c with only /a left, it stops at /a. The path of a
        // root is the root itself, which ends the loop when nothing exists.
        while (!QFileInfo(folder).isDir()) {
            const QString up = QFileInfo(folder).path();
            if (up == folder) break;
            folder = up;
        }
        setDirectory(folder);
    }
    QStringList filters;
    if (!formats_.isEmpty()) {
        // The filters are added in the order of formats_, because formatChanged and choice use the
        // index of the selected filter to find the format.
        for (const SaveFormatOption& f : formats_) filters << f.name + QStringLiteral(" (") + f.pattern + u')';
    } else {
        filters = NameFilters(request.filter);
    }
    if (!filters.isEmpty()) setNameFilters(filters);
    if (!request.preset.isEmpty()) selectFile(request.preset);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto addRow = [&](const QString& label, QWidget* w) {
        // If the layout is not a grid no row is added, but the control still exists as a child of
        // the dialog and can be read.
        if (!grid) return;
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(w, row, 1);
    };
    if (request.pageChoice && !save) {
        Page = new QSpinBox(this);
        Page->setObjectName(QStringLiteral("pageNumber"));
        Page->setRange(1, 65535);
        addRow(QStringLiteral("ページ:"), Page);
    }
    if (!formats_.isEmpty()) {
        Bits = new QComboBox(this);
        Bits->setObjectName(QStringLiteral("bitsPerPixel"));
        Quality = new QSpinBox(this);
        Quality->setObjectName(QStringLiteral("quality"));
        Quality->setRange(2, 255);
        Quality->setValue(2);
        addRow(QStringLiteral("ﾋﾞｯﾄ数:"), Bits);
        addRow(QStringLiteral("品質係数:"), Quality);
        PageMode = new QComboBox(this);
        PageMode->setObjectName(QStringLiteral("pageMode"));
        PageMode->addItems({QStringLiteral("上書き"), QStringLiteral("ページの追加")});
        addRow(QStringLiteral("ページ:"), PageMode);
        connect(this, &QFileDialog::filterSelected, this, [this] { formatChanged(); });
        // The signal comes only when the filter changes, so the first format's values are filled
        // in by hand.
        formatChanged();
    }
}

void PictureFileDialog::formatChanged() {
    const int i = int(nameFilters().indexOf(selectedNameFilter()));
    // Bits exists only when formats were given, and Quality and PageMode are created together with
    // it, so this one check covers all three.
    if (!Bits || i < 0 || i >= formats_.size()) return;
    const SaveFormatOption& f = formats_[i];
    Bits->clear();
    // The number is stored as item data, so choice reads the depth without parsing the label.
    for (int b : f.bits) Bits->addItem(QString::number(b) + QStringLiteral(" ﾋﾞｯﾄ"), b);
    Quality->setEnabled(f.quality);
    // A format that cannot hold several pages goes back to the first entry, overwrite, before the
    // box is disabled, so an earlier "add page" does not stay on show.
    if (!f.pages) PageMode->setCurrentIndex(0);
    PageMode->setEnabled(f.pages);
}

FileChoice PictureFileDialog::choice() const {
    FileChoice c;
    // Until the dialog is accepted and a file is known, the FileChoice goes back with its
    // defaults; cancelled is cleared only after both checks.
    if (result() != QDialog::Accepted) return c;
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return c;
    c.cancelled = false;
    c.path = files.first();
    if (Page) c.page = Page->value();
    if (!formats_.isEmpty()) {
        const int i = int(nameFilters().indexOf(selectedNameFilter()));
        if (i >= 0 && i < formats_.size()) c.format = formats_[i].code;
        if (Bits && Bits->currentIndex() >= 0) c.bits = Bits->currentData().toInt();
        // A disabled control does not apply to the chosen format, so its value is left out of the
        // result.
        if (Quality && Quality->isEnabled()) c.quality = Quality->value();
        if (PageMode && PageMode->isEnabled()) c.append = PageMode->currentIndex() == 1;
    }
    return c;
}

// Ends the dialog from code. Calling done directly skips the checks in QFileDialog's accept, such
// as whether the file exists, while choice still sees an accepted result.
void PictureFileDialog::chooseAndAccept(const QString& path) {
    selectFile(path);
    done(QDialog::Accepted);
}

namespace {
FileChoice Run(PictureFileDialog& d) {
    // The return value is not needed, as choice asks the dialog for its result.
    ShowModal(d);
    return d.choice();
}
}  // namespace

FileChoice OpenPictureFile(QWidget* owner, const FileRequest& request) {
    PictureFileDialog d(owner, request, false);
    return Run(d);
}

FileChoice SavePictureFile(QWidget* owner, const FileRequest& request) {
    PictureFileDialog d(owner, request, true);
    return Run(d);
}

// When formats is not empty the filters come from it, and request.filter is not used.
FileChoice SavePictureFile(QWidget* owner, const FileRequest& request, const QList<SaveFormatOption>& formats) {
    PictureFileDialog d(owner, request, true, formats);
    return Run(d);
}

}  // namespace platform
