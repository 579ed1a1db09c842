#pragma once
// Open and save dialogs for picture files, over Qt's own (non-native) file
// dialog and shown through ShowModal, so tests can script them.
//
// Filters are given as one text of "name|pattern|" pairs ("TIFF(*.tif)|*.tif|",
// patterns separated by ";"). A cancelled dialog is reported distinctly.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QFileDialog>

class QComboBox;
class QSpinBox;

namespace platform {

struct FileRequest {
    QString title;
    QString folder;  // start folder
    QString preset;  // preset name (a path or a bare name)
    QString filter;  // "name|pattern|..."
    bool pageChoice = false;  // open: offer the page of a multi-page file
};

struct FileChoice {
    bool cancelled = true;
    QString path;
    int page = 1;      // open with pageChoice
    int format = 0;    // general save: the format code chosen
    int bits = 24;     // general save: bits per pixel
    int quality = 0;   // general save: JPEG quality factor (2 best .. 255)
    bool append = false;  // general save: add a page to the file (multi-page formats)
};

// One format of the general save dialog.
struct SaveFormatOption {
    int code = 0;
    QString name;      // shown in the type list
    QString pattern;   // "*.jpg"
    QList<int> bits;   // depths offered, the first preselected
    bool quality = false;
    bool pages = false;  // multi-page: the page mode (overwrite or add a page) is offered
};

// "name|pattern|..." into the file dialog's name filters.
QStringList NameFilters(const QString& filterText);

// The dialog behind the three functions below; its extra controls have the
// object names "pageNumber", "bitsPerPixel", "quality" and "pageMode".
class PictureFileDialog : public QFileDialog {
public:
    PictureFileDialog(QWidget* owner, const FileRequest& request, bool save, const QList<SaveFormatOption>& formats = {});
    FileChoice choice() const;
    QSpinBox* Page = nullptr;
    QComboBox* Bits = nullptr;
    QSpinBox* Quality = nullptr;
    QComboBox* PageMode = nullptr;  // 0 overwrite, 1 add a page

    // For scripts: the path typed into the dialog and the dialog closed with OK.
    void chooseAndAccept(const QString& path);

private:
    void formatChanged();
    QList<SaveFormatOption> formats_;
};

FileChoice OpenPictureFile(QWidget* owner, const FileRequest& request);
FileChoice SavePictureFile(QWidget* owner, const FileRequest& request);
FileChoice SavePictureFile(QWidget* owner, const FileRequest& request, const QList<SaveFormatOption>& formats);

}  // namespace platform
