// 開く, 標準形式で保存, 一般的なﾌｧｲﾙで保存 and 画像ﾌｧｲﾙを背景面へ.
#include "paint/files/files.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/picture_files.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"
#include "platform/ui/file_dialog.h"
#include "shared/errdsp.h"

#include <QtCore/QFileInfo>
#include <algorithm>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

namespace paint {

namespace img = platform::imaging;

const std::array<OpenFilterRow, 14> OpenFilterTable = {{
    {"標準形式 & BMP(*.tlp;*.bmp)", "*.tlp;*.bmp"},
    {"Windows & OS/2(*.bmp)", "*.bmp"},
    {"Windows Metafile(*.wmf)", "*.wmf"},
    {"JPEG(*.jpg;*.jff;*.jtf)", "*.jpg;*.jff;*.jtf"},
    {"PostScript Raster(*.eps)", "*.eps"},
    {"TIFF(*.tif)", "*.tif"},
    {"Macintosh PICTURE(*.pct)", "*.pct"},
    {"MacPaint(*.mac)", "*.mac"},
    {"Photoshop 3.0形式(*.psd)", "*.psd"},
    {"CALS(*.cal)", "*.cal"},
    {"GEM Image(*.img)", "*.img"},
    {"Photo CD(*.pcd)", "*.pcd"},
    {"PCX(*.pcx)", "*.pcx"},
    {"TGA(*.tga)", "*.tga"},
}};

const std::array<SaveFormatRow, 6> SaveFormatTable = {{
    {img::format::Pcx, ".pcx"},
    {img::format::Tga, ".tga"},
    {img::format::Jpeg, ".jpg"},
    {img::format::Tiff, ".tif"},
    {img::format::Pict, ".pic"},
    {img::format::Psd, ".psd"},
}};

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
constexpr QRgb White = 0xFFFFFFFFu;
constexpr int Hourglass = 11;

// The seven formats of the general save, with the depths each offers.
QList<platform::SaveFormatOption> GeneralSaveFormats() {
    return {
        {img::format::Bmp, U("Windows BMP"), QStringLiteral("*.bmp"), {24, 8, 4, 1}, false},
        {img::format::Pcx, U("PCX"), QStringLiteral("*.pcx"), {24}, false},
        {img::format::Tga, U("TGA"), QStringLiteral("*.tga"), {24}, false},
        {img::format::Jpeg, U("JPEG"), QStringLiteral("*.jpg"), {24}, true},
        {img::format::Tiff, U("TIFF"), QStringLiteral("*.tif"), {24, 16, 8, 4, 1}, false, true},
        {img::format::Pict, U("Macintosh PICT"), QStringLiteral("*.pic"), {24}, false},
        {img::format::Psd, U("Photoshop 3.0形式"), QStringLiteral("*.psd"), {24}, false},
    };
}

QString Description(const base::RunError& e) {
    const QString t = img::DecodeError(e.number());
    return t.isEmpty() ? e.detail() : t;
}

void Box(const QString& text, const char* title) {
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::None, 1, U(title));
}

// The name is fixed (its extension) only after the dialog has closed, so the
// dialog cannot ask about the file that will be written: a file of the fixed
// name is replaced only after the user's Yes here (No, the default, goes
// back to the dialog).
bool MayReplace(const QString& name, const char* title) { return platform::MayReplaceFile(name, U(title)); }

// Gives the display's pointer back on every way out of a command.
class KeepPointer {
public:
    explicit KeepPointer(MqpSaku& c) : c_(c), kept_(c.Lead1MousePointer) {}
    ~KeepPointer() { c_.Lead1MousePointer = kept_; }
    KeepPointer(const KeepPointer&) = delete;
    KeepPointer& operator=(const KeepPointer&) = delete;

private:
    MqpSaku& c_;
    int kept_;
};

// A layer of the open: a page of the file at 24 bits, of the building
// layer's size when one is given; 0 or the error number.
int LoadLayer(img::Bitmap& layer, const QString& path, int page, const QSize& size = {}) {
    QImage picture;
    const int n = img::LoadPicture(path, page, picture);
    if (n != 0) return n;
    if (size.isValid() && picture.size() != size) return img::err::BadSize;
    layer.setImage(picture, 24);
    return 0;
}

}  // namespace

QString SaveExtension(int formatCode) {
    for (const SaveFormatRow& r : SaveFormatTable)
        if (r.code == formatCode) return QString::fromLatin1(r.extension);
    return QStringLiteral(".bmp");
}

QString OpenFilterText() {
    QString t;
    for (const OpenFilterRow& r : OpenFilterTable) t += U(r.name) + u'|' + U(r.pattern) + u'|';
    return t;
}

QString DirPart(const QString& path) {
    const qsizetype at = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (at + 1 > 3) return path.left(at).trimmed();
    return path.trimmed();
}

bool DocumentNameRefused(const QString& name) {
    return name.isEmpty() || name.endsWith(u':') || name.endsWith(u'\\') || name.endsWith(u'/');
}

namespace {
QString DropExtension(const QString& name) {
    if (name.size() >= 4 && name[name.size() - 4] == u'.') return name.left(name.size() - 4);
    return name;
}
}  // namespace

QString DocumentName(const QString& name) { return DropExtension(DropExtension(name)) + QStringLiteral(".tlp"); }

QString GeneralSaveName(const QString& name, int formatCode) { return DropExtension(name) + SaveExtension(formatCode); }

BackgroundFit FitBackground(const QSize& layer, const QSize& picture) {
    BackgroundFit f;
    if (layer.isEmpty() || picture.isEmpty()) return f;
    float p = float(layer.width()) / float(picture.width());
    if (float(picture.height()) * p < float(layer.height())) p = float(layer.height()) / float(picture.height());
    f.factor = p;
    f.size = QSize(base::CLng(double(float(picture.width()) * p)), base::CLng(double(float(picture.height()) * p)));
    f.offset = QPoint(base::CLng((f.size.width() - layer.width()) / 2.0), base::CLng((f.size.height() - layer.height()) / 2.0));
    return f;
}

QString LayerLoadMessage(const QString& path, int number) {
    return U("ﾌｧｲﾙ '") + path + U("' でｴﾗｰが発生しました。 '") + QString::number(number) + U("', ") +
           img::DecodeError(number) + u'.';
}

QString DamagedFileMessage(const QString& path, int pages) {
    if (pages > 0)
        return U("標準形式ﾌｧｲﾙ '") + path + U("' は壊れています（4 ページのうち ") + QString::number(pages) +
               U(" ページしかありません）。\r\n読めた 1 ページ目の画像を建物面に開きました。");
    return img::CutPictureMessage(path);
}

QString SaveFailMessage(int number) {
    return U("ｴﾗｰ '") + QString::number(number) + U(", ") + img::DecodeError(number) + U("' が発生しました。");
}

QString RaisedMessage(int number, const QString& description) {
    return U("ｴﾗｰ: '") + QString::number(number) + U("' - ") + description + u'.';
}

QString SaveRaisedMessage(int number, const QString& path) {
    const QString own = img::DecodeError(number);
    if (!own.isEmpty()) return RaisedMessage(number, own);
    // The number with its own text whole on the first line (a box of one
    // long line broke it inside a word), the file on a line of its own.
    QString why = shared::ErrorText(number);
    while (why.endsWith(u'。') || why.endsWith(u'｡')) why.chop(1);
    return RaisedMessage(number, why) + U("\r\n保存先: ") + path;
}

// The file the open canvas stands for: the picture or document it was opened
// from, or the document it was last saved as (its caption); none for a new
// canvas. Both saves propose it, in its folder; a new canvas gets no name, in
// the folder of the last file opened or saved.
FileProposal SaveProposal(const QString& caption, const QString& folder) {
    if (caption.isEmpty() || caption == QStringLiteral("無題")) return {folder, QString()};
    return {DirPart(caption), caption};
}

// ---- 開く -----------------------------------------------------------------------------

void MDIPForm::FileOpen_Click() {
    if (!FileDialogs.filterBuilt) {
        FileDialogs.filter = OpenFilterText();
        FileDialogs.filterBuilt = true;
        FileDialogs.pcdResolution = 3;
    }
    platform::FileRequest request;
    request.title = U("ﾌｧｲﾙを開く");
    request.folder = PictureFolder;
    request.preset = PictureFile;
    request.filter = FileDialogs.filter;
    request.pageChoice = true;
    const platform::FileChoice choice = platform::OpenPictureFile(this, request);
    if (choice.cancelled) return;
    PictureFolder = DirPart(choice.path);
    PictureFile = choice.path;
    PaintBits = 24;
    FileDialogs.page = choice.page;
    OpenPicture(choice.path, choice.page);
}

void MDIPForm::FilLOAD2(const QString& path) {
    if (Hooks().FilLOAD2) {
        Hooks().FilLOAD2(path);
        return;
    }
    PictureFolder = DirPart(path);
    PictureFile = path;
    PaintBits = 24;
    OpenPicture(path, 1);
}

void MDIPForm::OpenPicture(const QString& path, int page) {
    MqpSaku* canvas = LoadCanvas();
    try {
        if (canvas->InitTheForm(path, path, page) != 0) {
            UnloadCanvas(canvas, false);
            return;
        }
        ShowCanvas(canvas);
        PatDsp();
        MOUSEWAIT();
        const bool document = img::PageCount(path) == 4;
        if (document) img::RemoveLeftTemporaries(path);
        img::Bitmap& building = canvas->LeadS[LayerBuilding];
        img::Bitmap& background = canvas->LeadS[LayerBackground];
        img::Bitmap& foreground = canvas->LeadS[LayerForeground];
        // A plain picture fills the building layer from the page chosen (the
        // window was sized to it); a document from its page 2.
        const int buildingError = LoadLayer(building, path, document ? 2 : std::max(1, page));
        PaintDirty = document ? 0 : 1;
        PaintBits = 24;
        if (buildingError != 0) {
            // Nothing to work on: the canvas goes after the message.
            MOUSEDEFAULT();
            Box(LayerLoadMessage(path, buildingError), ReadErrorTitle);
            PaintDirty = 0;
            UnloadCanvas(canvas, false);
            return;
        }
        const QSize size = building.size();
        int firstError = 0;
        auto layerFrom = [&](img::Bitmap& layer, int docPage) {
            int n = 0;
            if (document) n = LoadLayer(layer, path, docPage, size);
            if (!document || n != 0) {
                // A plain picture's layer, and a document's layer that
                // failed: white, of the building layer's size.
                layer.create(size.width(), size.height(), 24);
                layer.fill(White);
            }
            if (n != 0 && firstError == 0) firstError = n;
        };
        layerFrom(background, 3);
        layerFrom(foreground, 4);
        canvas->Lead1.create(size.width(), size.height(), PaintBits);
        canvas->Lead1.fill(White);
        PaintBits = std::int16_t(canvas->Lead1.bits());
        if (firstError != 0) Box(LayerLoadMessage(path, firstError), ReadErrorTitle);
        OpenFinish();
        // A document cut short has lost pages; a picture cut short was
        // filled in by the decoder: either way the user is told.
        const bool documentName = path.endsWith(QStringLiteral(".tlp"), Qt::CaseInsensitive);
        if (documentName && !document)
            Box(DamagedFileMessage(path, std::max(1, img::PageCount(path))), ReadErrorTitle);
        else if (!document && img::PictureCutShort(path))
            Box(DamagedFileMessage(path, 0), ReadErrorTitle);
    } catch (const base::RunError& e) {
        MOUSEDEFAULT();
        PaintDirty = 0;
        UnloadCanvas(canvas, false);
        Box(RaisedMessage(e.number(), Description(e)), ReadErrorTitle);
    }
}

// ---- 標準形式で保存 ---------------------------------------------------------------------

void MDIPForm::FileSave_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    KeepPointer keep(*c);
    QString name;
    for (;;) {
        platform::FileRequest request;
        request.title = U("標準形式ﾌｧｲﾙの保存");
        const FileProposal proposal = SaveProposal(c->windowTitle(), PictureFolder);
        request.folder = proposal.folder;
        request.preset = proposal.name;
        request.filter = U(DocumentFilter);
        const platform::FileChoice choice = platform::SavePictureFile(this, request);
        if (choice.cancelled) return;
        name = choice.path;
        FileDialogs.documentName = name;
        PictureFolder = DirPart(name);
        if (DocumentNameRefused(name)) continue;
        name = DocumentName(name);
        if (MayReplace(name, "標準形式ﾌｧｲﾙの保存")) break;
    }
    // The document keeps its name unless the file is written under the new one.
    const QString before = c->windowTitle();
    const auto keepName = [&] {
        c->setWindowTitle(before);
        StatFileName->setText(c->windowTitle());
    };
    c->setWindowTitle(name);
    StatFileName->setText(c->windowTitle());
    c->Lead1MousePointer = Hourglass;
    try {
        c->GoSei();
        const int bits = c->Lead1.bits();
        const int n = img::SaveDocument(name, {&c->LEAD5, &c->LeadS[LayerBuilding], &c->LeadS[LayerBackground],
                                               &c->LeadS[LayerForeground]},
                                        bits);
        if (n == 0) PaintDirty = 0;
        c->LEAD5.free();
        if (n != 0) {
            keepName();
            Box(SaveFailMessage(n), SaveErrorTitle);
        }
    } catch (const base::RunError& e) {
        c->LEAD5.free();
        MOUSEDEFAULT();
        keepName();
        Box(SaveRaisedMessage(e.number(), name), SaveErrorTitle);
    }
}

// ---- 一般的なﾌｧｲﾙで保存 -----------------------------------------------------------------

void MDIPForm::FillSave2_Click() {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    platform::FileChoice choice;
    QString name;
    for (;;) {
        platform::FileRequest request;
        request.title = U("ﾌｧｲﾙの保存");
        const FileProposal proposal = SaveProposal(c->windowTitle(), PictureFolder);
        request.folder = proposal.folder;
        request.preset = proposal.name;
        choice = platform::SavePictureFile(this, request, GeneralSaveFormats());
        if (choice.cancelled) return;
        FileDialogs.generalName = choice.path;
        PictureFolder = DirPart(choice.path);
        name = GeneralSaveName(choice.path, choice.format);
        // A page added to a file keeps what the file holds.
        if (choice.append || MayReplace(name, "ﾌｧｲﾙの保存")) break;
    }
    try {
        c->GoSei();
        const int n = img::SavePicture(name, c->LEAD5.image(), choice.format, choice.bits, choice.quality, choice.append);
        c->LEAD5.free();
        if (n != 0) Box(SaveFailMessage(n), SaveErrorTitle);
        // A name whose extension was not the chosen format's was saved under
        // the format's own: say where the picture went.
        else if (QFileInfo(name).fileName() != QFileInfo(choice.path).fileName())
            platform::MsgBox(U("選択したﾌｧｲﾙの種類に合わせて '") + QFileInfo(name).fileName() +
                                 U("' として保存しました。\r\n保存先: ") + QFileInfo(name).absolutePath(),
                             platform::MsgButtons::OK, platform::MsgIcon::Information, 1, U("ﾌｧｲﾙの保存"));
    } catch (const base::RunError& e) {
        c->LEAD5.free();
        MOUSEDEFAULT();
        Box(SaveRaisedMessage(e.number(), name), SaveErrorTitle);
    }
}

// ---- 画像ﾌｧｲﾙを背景面へ -------------------------------------------------------------------

void MDIPForm::FileAdd1_Click() {
    ToolClear();
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    KeepPointer keep(*c);
    auto showAgain = [&] {
        MOUSEDEFAULT();
        if (!c->Display->isVisible()) {
            c->Display->show();
            PumpPaintEvents();
        }
    };
    try {
        platform::FileRequest request;
        request.title = U("背景画像選択");
        request.folder = BackgroundFolder;
        request.filter = U(BackgroundFilter);
        c->Lead1MousePointer = Hourglass;
        MOUSEWAIT();
        const platform::FileChoice choice = platform::OpenPictureFile(this, request);
        if (choice.cancelled) base::Raise(img::err::Cancelled);
        BackgroundFile = choice.path;
        BackgroundFolder = DirPart(choice.path);
        // A selection goes with whatever floats on it; nothing is left
        // being placed either.
        if (c->Lead1.hasRgn()) {
            c->CancelRegion();
            PlaceState = 0;
        }
        if (Check1[LayerBackground]->checkState() != Qt::Checked) {
            Check1[LayerBackground]->setCheckState(Qt::Checked);
            Check1_Click(LayerBackground);
        }
        c->Display->hide();
        PumpPaintEvents();
        QImage picture;
        if (const int n = img::LoadPicture(choice.path, 1, picture)) base::Raise(n);
        c->Lead4.setImage(picture, PaintBits);
        RegionShape = 1;
        img::Bitmap& background = c->LeadS[LayerBackground];
        const QSize layer = background.size();
        const BackgroundFit fit = FitBackground(layer, c->Lead4.size());
        const QImage resized = c->Lead4.image().scaled(fit.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (resized.isNull()) base::Raise(img::err::NoMemory);
        // Undo: the earlier background.
        c->LeadB[LayerBuilding].free();
        c->LeadB[LayerForeground].free();
        img::Bitmap before = background;
        before.freeRgn();
        c->LeadB[LayerBackground] = before;
        SetUndoEnabled(true);
        PaintDirty = 1;
        // The middle of the picture over the whole layer.
        QImage cut(layer, QImage::Format_RGB32);
        if (cut.isNull()) base::Raise(img::err::NoMemory);
        cut.fill(White);
        {
            QPainter p(&cut);
            p.drawImage(QPoint(-fit.offset.x(), -fit.offset.y()), resized);
        }
        background.setImage(cut, background.bits());
        // The earlier drawing lies on the picture, white counting as transparent.
        c->Lead4 = std::move(before);
        c->Lead4.setRgnColor(White, img::rgn::Complement);
        if (!c->Lead4.region().isEmpty()) {
            const QRect box = c->Lead4.rgnBounds();
            img::Combine288(background, box, c->Lead4, box.topLeft());
        }
        c->Lead4.free();
        showAgain();
        c->DspRst();
    } catch (const base::RunError& e) {
        c->Lead4.free();
        showAgain();
        if (e.number() != img::err::Cancelled) Box(RaisedMessage(e.number(), Description(e)), ReadErrorTitle);
    }
}

}  // namespace paint
