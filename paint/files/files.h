#pragma once
// The canvas files: 開く (pictures and paint documents as a new canvas),
// 標準形式で保存 (the four-page paint document), 一般的なﾌｧｲﾙで保存 (the
// composite in a general format) and 画像ﾌｧｲﾙを背景面へ (a picture into the
// background layer). The commands themselves are members of MDIPForm
// (FileOpen_Click, FilLOAD2, FileSave_Click, FillSave2_Click, FileAdd1_Click);
// here are their tables and the rules a test can call directly.
#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <array>
#include <cstdint>

namespace paint {

// The 14 filters of the open dialog.
struct OpenFilterRow {
    const char* name;
    const char* pattern;
};
extern const std::array<OpenFilterRow, 14> OpenFilterTable;

// One row of the general save: the format code and the extension a saved
// name receives.
struct SaveFormatRow {
    int code;
    const char* extension;
};
extern const std::array<SaveFormatRow, 6> SaveFormatTable;
// ".bmp" for a code not in the table.
QString SaveExtension(int formatCode);

// The record of the file dialogs (kept for the run).
struct FileDialogRecord {
    bool filterBuilt = false;
    QString filter;
    std::int16_t pcdResolution = 0;
    std::int32_t page = 1;
    QString documentName;
    QString generalName;
};
inline FileDialogRecord FileDialogs;

// Texts of the dialogs and boxes.
inline constexpr const char* DocumentFilter = "標準形式(*.tlp)|*.tlp";
inline constexpr const char* BackgroundFilter =
    "BMP & JPEG(*.bmp;*.jpg;*.jff;*.jtf)|*.bmp;*.jpg;*.jff;*.jtf|Windows Metafile(*.wmf)|*.wmf|"
    "GEM Image(*.img)|*.img|Photo CD(*.pcd)|*.pcd|";
inline constexpr const char* ReadErrorTitle = "ｴﾗｰ: ﾌｧｲﾙの読み込み";
inline constexpr const char* SaveErrorTitle = "ｴﾗｰ: ﾌｧｲﾙの保存";

// The open filter text: every row's name, "|", pattern, "|".
QString OpenFilterText();

// The folder part of a path (the paint program's rule): the text before the
// last "\" or "/" when that stands after the third character, else the
// whole path; trimmed.
QString DirPart(const QString& path);

// What both saves propose: the folder and name of the file the canvas stands
// for (its caption: the file opened, or the document saved last), or no name
// in `folder` for a new canvas.
struct FileProposal {
    QString folder;
    QString name;
};
FileProposal SaveProposal(const QString& caption, const QString& folder);

// The document save's name: true when the dialog must be shown again (empty,
// or ending in ":", "\" or "/").
bool DocumentNameRefused(const QString& name);
// ".tlp" after removing up to two four-character extensions.
QString DocumentName(const QString& name);
// The general save's name: one four-character extension removed, the
// format's extension appended.
QString GeneralSaveName(const QString& name, int formatCode);

// The background import's fit: the factor (single precision) with which the
// picture covers the layer in both directions, the picture's new size and
// the point of it that lands on the layer's corner.
struct BackgroundFit {
    float factor = 0;
    QSize size;
    QPoint offset;
};
BackgroundFit FitBackground(const QSize& layer, const QSize& picture);

// Message texts.
QString LayerLoadMessage(const QString& path, int number);  // 開く: a layer failed
// 開く of a damaged file that still gave a picture: what is wrong and what
// was opened. `pages` is the count of a document's pages that could be found
// (0 for a plain picture cut short).
QString DamagedFileMessage(const QString& path, int pages);
QString SaveFailMessage(int number);                        // both saves
QString RaisedMessage(int number, const QString& description);
// A save's raised error: the imaging component's own text for its numbers;
// for a file error, that the file could not be written at `path`, and why.
QString SaveRaisedMessage(int number, const QString& path);

}  // namespace paint
