/*
 * Runs the modal dialog that picks a DXF model, reads it in two passes, previews it and hands it
 * on with a rotation. DxfReadState steers it: 0 is idle, 1 reading, 2 a stop asked for. Since poll
 * lets events run during a read, buttons can be pressed while DxfLoad is still on the stack, so
 * their handlers and reject test the state first. DxfLoad fills ranges, sizes and views,
 * Text1_LostFocus adjusts the sizes, and Command3_Click alone confirms a new choice by writing the
 * files and the shared panel values.
 */
#include "design/cgpanels/form_dxf.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "design/cgpanels/cg_panel_rules.h"
#include "design/state.h"
#include "platform/busy.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "platform/ui/path_label.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"
#include "shared/file_names.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace design {

namespace {

QString InfoPath() { return base::ProgramFolder() + QString::fromLatin1(names::DxfInfoFile); }

QString Num(float v) { return base::CStr(v); }

}  // namespace

FormDXF::FormDXF(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("3DDXF選択"));
    // These flags leave the title bar without a close button. Escape still reaches reject, which
    // tests the read state.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The model's ranges ("X=-9999.99～9999.99") stand whole to the right of
    // the pictures.
    platform::SizeTwips(this, 5625, 3765);
    setFixedSize(size());
    // A path deeper than the box keeps its file name readable.
    Label7 = new platform::PathLabel(this);
    platform::PlaceTwips(Label7, 0, 0, 5535, 255);
    Label7->setFrameShape(QFrame::Box);
    platform::MakeLabel(this, QStringLiteral("正面"), 255, 360, 400, 210);
    Picture3 = platform::MakeAt<platform::CanvasView>(this, 0, 560, 850, 850);
    platform::MakeLabel(this, QStringLiteral("側面"), 240, 1440, 400, 210);
    Picture4 = platform::MakeAt<platform::CanvasView>(this, 0, 1680, 850, 850);
    Picture2 = platform::MakeAt<platform::CanvasView>(this, 1000, 360, 2115, 2115);
    const char* turns[4] = {"0度", "90度", "180度", "270度"};
    for (int i = 0; i < 4; ++i) {
        Picture1[static_cast<size_t>(i)] = platform::MakeAt<platform::CanvasView>(this, i * 840, 2520, 800, 800);
        Command3[static_cast<size_t>(i)] =
            platform::MakeButton(this, QString::fromUtf8(turns[i]), i * 840, 3360, 800, 300);
        connect(Command3[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    }
    Command1 = platform::MakeButton(this, QStringLiteral("DXF選択"), 3480, 360, 1455, 375);
    platform::MakeLabel(this, QStringLiteral("3DFACE数:"), 3360, 960, 960, 210);
    Label1 = platform::MakeLabel(this, QStringLiteral("0"), 4320, 960, 700, 210);
    platform::MakeLabel(this, QStringLiteral("取込サイズ"), 3720, 1200, 1000, 210);
    Label8 = platform::MakeLabel(this, QStringLiteral("X="), 3360, 1440, 2220, 210);
    Label9 = platform::MakeLabel(this, QStringLiteral("Y="), 3360, 2040, 2220, 210);
    Label10 = platform::MakeLabel(this, QStringLiteral("H="), 3360, 2640, 2220, 210);
    const char* axes[3] = {"X", "Y", "H"};
    for (int i = 0; i < 3; ++i) {
        platform::MakeLabel(this, QString::fromLatin1(axes[i]), 3600, 1720 + i * 620, 200, 210);
        auto& t = Text1[static_cast<size_t>(i)];
        t = platform::MakeTextBox(this, 3840, 1680 + i * 600, 735, 270);
        t->setAlignment(Qt::AlignRight);
        // The dialog watches the boxes for loss of focus, which eventFilter passes to
        // Text1_LostFocus.
        t->installEventFilter(this);
        platform::MakeLabel(this, QStringLiteral("mm"), 4635, 1800 + i * 600, 360, 210);
    }
    Command2 = platform::MakeButton(this, QStringLiteral("中  止"), 3480, 3240, 1335, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The order must be that of DxfViews: large plan, four turned plans, front, side. The canvases
    // belong to child widgets, so the pointers hold only as long as the dialog lives.
    views_.view = {&Picture2->canvas(),    &Picture1[0]->canvas(), &Picture1[1]->canvas(), &Picture1[2]->canvas(),
                   &Picture1[3]->canvas(), &Picture3->canvas(),    &Picture4->canvas()};
    for (platform::Canvas* c : views_.view) {
        c->SetBackColor(platform::RGB(255, 255, 255));
        c->Cls();
    }
    // Has to come last, because it fills the labels, boxes and views made above.
    Form_Load();
}

void FormDXF::Form_Load() {
    Label1->setText(QStringLiteral("0"));
    Label8->setText(QStringLiteral("X="));
    Label9->setText(QStringLiteral("Y="));
    Label10->setText(QStringLiteral("H="));
    Label7->clear();
    for (QLineEdit* t : Text1) t->setText(QStringLiteral("0"));
    for (QPushButton* b : Command3) b->setEnabled(false);
    // The last confirmed model; a missing file reads as empty and is not created.
    DxfInfo start;
    // The current parameters go in as start values, so a file that ends early does not reset the
    // ones it lacks.
    start.params = {DxfPanelParams(1), DxfPanelParams(2), DxfPanelParams(3), DxfPanelParams(4),
                    DxfPanelParams(5), DxfPanelParams(6), DxfPanelParams(7)};
    const DxfInfo info = ReadDxfInfo(InfoPath(), start);
    TakeDxfPanelValues(info);
    // More than seven numbers means the file goes on past the panel parameters. Ranges and sizes
    // are then taken as a group, and those beyond the end of a short file are 0.
    if (info.valuesRead > 7) {
        DxfXMin = info.xMin, DxfXMax = info.xMax, DxfYMin = info.yMin, DxfYMax = info.yMax;
        DxfHMin = info.hMin, DxfHMax = info.hMax;
        ImportSize = info.importSize;
        DxfSize = info.modelSize;
        DxfFaceCount = info.faceCount;
    }
    if (DxfPanelFile.isEmpty()) return;
    DxfFile = DxfPanelFile;
    DxfFolder = QFileInfo(DxfPanelFile).path();
    Label7->setText(DxfFile);
    showSizes();
    // Marked as filled by hand, since these ranges come from the work file and not from a scan;
    // showRanges prints only the axis name otherwise.
    shared::dxf3d::Range x{true, DxfXMin, DxfXMax}, y{true, DxfYMin, DxfYMax}, h{true, DxfHMin, DxfHMax};
    showRanges(DxfFaceCount, x, y, h);
    // Without all seven pictures the rotation buttons stay off until a model is read again.
    if (!views_.restore(base::ProgramFolder())) return;
    for (QPushButton* b : Command3) b->setEnabled(true);
}

void FormDXF::showRanges(int32_t count, const shared::dxf3d::Range& x, const shared::dxf3d::Range& y,
                         const shared::dxf3d::Range& h) {
    using shared::dxf3d::FloorHundredth;
    Label1->setText(QString::number(count));
    auto range = [](const char* axis, const shared::dxf3d::Range& r) {
        QString s = QString::fromLatin1(axis);
        if (r.any) s += Num(FloorHundredth(r.min)) + QStringLiteral("～") + Num(FloorHundredth(r.max));
        return s;
    };
    Label8->setText(range("X=", x));
    Label9->setText(range("Y=", y));
    Label10->setText(range("H=", h));
}

void FormDXF::showSizes() {
    for (int i = 0; i < 3; ++i) Text1[static_cast<size_t>(i)]->setText(Num(ImportSize[static_cast<size_t>(i)]));
}

bool FormDXF::poll() {
    // Events run on one call in 64, which keeps the dialog responsive without paying for it on
    // each call. A press of Command2 gets through here and sets the state to 2, which the next
    // line sees.
    if ((++lines_ & 63) == 0) QCoreApplication::processEvents();
    if (DxfReadState != 2) return true;
    const platform::MsgResult r = platform::MsgBox(QStringLiteral("読み取りを中止しますか?"), platform::MsgButtons::YesNo,
                                                   platform::MsgIcon::None, 1, QStringLiteral("中止確認"));
    if (r == platform::MsgResult::Yes) {
        // Yes returns the state to idle, and false asks the reader to stop.
        DxfReadState = 0;
        return false;
    }
    // No puts the state back to reading, so that a later press of Command2 brings the question up
    // again.
    DxfReadState = 1;
    return true;
}

void FormDXF::Command1_Click() {
    // A second choice while a model is read is ignored.
    if (DxfReadState != 0) return;
    // The default folder is used only while none is known; DxfLoad empties DxfFolder when no model
    // is confirmed, which leads back here.
    if (DxfFolder.isEmpty()) DxfFolder = base::ProgramFolder() + QStringLiteral("3DDXF");
    platform::FileRequest req;
    req.title = QStringLiteral("取込図面ﾌｧｲﾙ選択");
    req.folder = DxfFolder;
    req.filter = QStringLiteral("DXFﾌｧｲﾙ (*.dxf)|*.dxf|");
    const platform::FileChoice c = platform::OpenPictureFile(this, req);
    if (c.cancelled || c.path.isEmpty()) return;
    DxfLoad(c.path);
}

void FormDXF::DxfLoad(const QString& path) {
    // A path the project files cannot hold in Shift_JIS is refused.
    if (!base::FitsSjis(path)) {
        platform::MsgBox(QStringLiteral("ファイル名に使えない文字が含まれています。\n") + path, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
        return;
    }
    DxfFile = path;
    // The next file choice starts in the folder of the confirmed model, not in that of the file
    // being read.
    DxfFolder = DxfPanelFile.isEmpty() ? QString() : QFileInfo(DxfPanelFile).path();
    Label7->setText(DxfFile);
    // Off during the read, so that no rotation is chosen from a half-read model; finish turns them
    // on again.
    for (QPushButton* b : Command3) b->setEnabled(false);
    platform::BusyPointer busy;
    DxfReadState = 1;
    lines_ = 0;
    // The first pass only counts and measures. The views need the full extents before a face can
    // be drawn, hence a second pass over the same file further down.
    const shared::dxf3d::ScanResult r = shared::dxf3d::ScanFaces(
        DxfFile, [this] { return poll(); },
        [this](const shared::dxf3d::ScanResult& s) {
            // Counted in calls of poll, so the labels change only when that count is a multiple of
            // 256.
            if ((lines_ & 255) == 0) showRanges(s.faceCount, s.x, s.y, s.h);
        });
    // Each way out from here on has to call this: with the state left at 1, Command1_Click would
    // ignore further choices and the dialog could not be closed.
    auto finish = [this] {
        DxfReadState = 0;
        for (QPushButton* b : Command3) b->setEnabled(true);
    };
    DxfFaceCount = r.faceCount;
    if (r.outcome == shared::dxf3d::ScanResult::Outcome::NoFace) {
        finish();
        platform::MsgBox(QStringLiteral("選択されたDXFファイルには3DFACEが含まれていません。"), platform::MsgButtons::OK,
                         platform::MsgIcon::None, 1, QStringLiteral("確認"));
        return;
    }
    if (r.outcome != shared::dxf3d::ScanResult::Outcome::Faces) {
        finish();
        return;
    }
    showRanges(r.faceCount, r.x, r.y, r.h);
    DxfXMin = r.x.min, DxfXMax = r.x.max, DxfYMin = r.y.min, DxfYMax = r.y.max, DxfHMin = r.h.min, DxfHMax = r.h.max;
    DxfSize = {r.sizeX(), r.sizeY(), r.sizeH()};
    // A new model starts at its own size, which DxfRotation turns into a scale of 1.
    ImportSize = DxfSize;
    showSizes();
    // The order matters. loadCompanion leaves the plans it paints in pixel scale and settles
    // bmpMissing; prepare reads that flag and sets the model coordinates that drawFace relies on.
    views_.clear();
    views_.loadCompanion(DxfCompanionPath(DxfFile));
    if (DxfCompanionPath(DxfFile).isEmpty()) views_.bmpMissing = false;  // no picture tried, no white plans
    views_.prepare(DxfXMin, DxfXMax, DxfYMin, DxfYMax, DxfHMin, DxfHMax);
    const shared::dxf3d::WalkResult w = shared::dxf3d::WalkFaces(
        DxfFile, [this](const shared::dxf3d::Face& f) { views_.drawFace(f); }, [this] { return poll(); });
    DxfFaceCount = w.faceCount;
    Label1->setText(QString::number(DxfFaceCount));
    // The faces went into the canvases, so the widgets showing them are asked to repaint.
    for (platform::CanvasView* v : {Picture2, Picture1[0], Picture1[1], Picture1[2], Picture1[3], Picture3, Picture4})
        v->update();
    finish();
}

void FormDXF::Command2_Click() {
    if (DxfReadState == 1) {
        // Only leaves a mark. The question is put by poll inside the running read, and the dialog
        // stays open whatever the answer.
        DxfReadState = 2;
        return;
    }
    if (DxfReadState == 2) return;  // a stop is already asked for
    QDialog::reject();
}

void FormDXF::reject() {
    // No close box: only "中  止" closes, and not during a read.
    if (DxfReadState == 0) QDialog::reject();
}

void FormDXF::Text1_LostFocus(int index) {
    // An empty box counts as 0, which DxfEnterSize refuses; showSizes then puts the old number
    // back. After an accepted size it also shows the other axes, which may have followed in
    // proportion.
    const double v = Text1[static_cast<size_t>(index)]->text().isEmpty()
                         ? 0
                         : shared::dxf3d::LineNumber(Text1[static_cast<size_t>(index)]->text().toLatin1());
    DxfEnterSize(index, v, ImportSize, DxfSize);
    showSizes();
}

bool FormDXF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        for (int i = 0; i < 3; ++i)
            if (watched == Text1[static_cast<size_t>(i)]) Text1_LostFocus(i);
    // The event is passed on, so the text box still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

bool FormDXF::Command3_Click(int index) {
    if (DxfReadState != 0) return false;
    // A size still being typed counts.
    for (int i = 0; i < 3; ++i)
        if (Text1[static_cast<size_t>(i)]->hasFocus()) Text1_LostFocus(i);
    const std::optional<DxfTurn> t = DxfRotation(index, ImportSize, DxfSize, ModuleSize);
    if (!t) {
        platform::MsgBox(QStringLiteral("モデルの大きさが0のため取り込めません。"), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
        return false;
    }
    const QString folder = base::ProgramFolder();
    DxfInfo info;
    info.file = DxfFile;
    // The order is that of DxfPanelParams(1) to (7): rotation code, scale, the three minima, then
    // the footprint point. Readers of the work file depend on it too.
    info.params = {t->code, t->scale, DxfXMin, DxfYMin, DxfHMin, t->pointX, t->pointY};
    info.xMin = DxfXMin, info.xMax = DxfXMax, info.yMin = DxfYMin, info.yMax = DxfYMax;
    info.hMin = DxfHMin, info.hMax = DxfHMax;
    info.importSize = ImportSize;
    info.modelSize = DxfSize;
    info.faceCount = DxfFaceCount;
    // Pictures first, then the work file, and the shared values only after both succeed. A failure
    // therefore leaves DxfPanelFile, DxfPanelParams and PickState as they were and the dialog open
    // for another try.
    bool written = views_.save(folder);
    if (written) {
        try {
            WriteDxfInfo(folder + QString::fromLatin1(names::DxfInfoFile), info);
        } catch (const base::RunError&) {
            written = false;
        }
    }
    if (!written) {
        platform::MsgBox(QStringLiteral("モデルの情報を書き込めませんでした。\n") + folder, platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, 1, QStringLiteral("確認"));
        return false;
    }
    DxfPanelFile = DxfFile;
    for (int i = 0; i < 7; ++i) DxfPanelParams(i + 1) = info.params[static_cast<size_t>(i)];
    // The same footprint point as in parameters 6 and 7, put into slot 1 of the pick state.
    PickState.x[1] = t->pointX;
    PickState.y[1] = t->pointY;
    accept();
    return true;
}

// Returns nothing: the caller finds a confirmed model in DxfPanelFile, DxfPanelParams and
// PickState. A cancelled dialog leaves PickState unchanged, but opening it has already loaded the
// work file's values into the other two.
void OpenDxfDialog() {
    FormDXF dlg;
    platform::ShowModal(dlg);
}

}  // namespace design
