// DXFﾌｧｲﾙを建物面へ and JW-CADﾌｧｲﾙを建物面へ: a drawing becomes the picture
// of the building layer.
#include "base/run_error.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/files/files.h"
#include "paint/import/mqpcad.h"
#include "paint/shell/mdipform.h"
#include "paint/state.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/picture_files.h"
#include "platform/msgbox.h"
#include "platform/ui/file_dialog.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>

namespace paint {

namespace img = platform::imaging;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
constexpr QRgb White = 0xFFFFFFFFu;
constexpr int ArrowHourglass = 13;

void Box(const QString& text) {
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::None, 1, U(ReadErrorTitle));
}

}  // namespace

// Index 0 picks a DXF file, another index a JW-CAD one. The chosen drawing is read onto the import
// window, saved to the work file, loaded into LEAD5, and its centre, cut to the layer's size,
// replaces the building layer. The pointer is put back on each way out: nothing to draw, finished,
// and a caught RunError.
void MDIPForm::FileAdd2_Click(int index) {
    MqpSaku* c = ActiveCanvas();
    if (!c) return;
    const int keptPointer = c->Lead1MousePointer;
    ReadOutcome outcome = ReadOutcome::Completed;
    try {
        platform::FileRequest request;
        request.title = U("取込図面ﾌｧｲﾙ選択");
        if (index == 0) {
            request.filter = U("DXFﾌｧｲﾙ (*.dxf)|*.dxf|");
            request.folder = DxfImportFolder;
        } else {
            request.filter = U("JW-CADﾌｧｲﾙ (*.jww;*.jwc)|*.jww;*.jwc|JW-CAD(DOS)ﾌｧｲﾙ (*.jwc)|*.jwc|"
                               "JW-CAD(Win)ﾌｧｲﾙ (*.jww)|*.jww|");
            request.folder = JwImportFolder;
        }
        c->Lead1MousePointer = ArrowHourglass;
        const platform::FileChoice choice = platform::OpenPictureFile(this, request);
        // Raised, not returned, so that a cancelled dialog shares the catch block that restores
        // the pointer; that block shows no box for this number.
        if (choice.cancelled) base::Raise(img::err::Cancelled);
        if (index == 0) {
            // CadRead takes the path from this shared state, not from an argument, so it must be
            // stored before the read.
            DxfImportFolder = DirPart(choice.path);
            DxfImportFile = choice.path;
        } else {
            JwImportFolder = DirPart(choice.path);
            JwImportFile = choice.path;
        }
        // A reference: setImage further down writes into the layer itself.
        img::Bitmap& building = c->LeadS[LayerBuilding];
        const QSize layer = building.size();
        const QSize work = ImportWorkSize(layer);
        c->LEAD5.free();
        c->LEAD5.create(work.width(), work.height(), PaintBits);
        c->LEAD5.fill(White);

        // On the stack, so a return or an exception below destroys the window too.
        MqpCad cad(this);
        cad.Form_Load();
        // The size must be set before CadRead, because the readers fit their scale to the
        // surface's pixels.
        cad.Picture1->setSurfaceSize(work.width(), work.height());

        // Application-modal while it reads: a canvas closed in the middle of a
        // read would be used after it is gone.
        cad.setWindowModality(Qt::ApplicationModal);
        cad.show();
        cad.PlaceSurface();
        PumpPaintEvents();

        // Cleared before the read: a 1 left by an earlier stop would end this one at its first
        // check.
        ImportCancel = 0;
        cad.Reading = true;
        outcome = CadRead(index, cad);
        cad.Reading = false;
        cad.hide();
        if (outcome == ReadOutcome::Nothing) {
            // Nothing to put in the layer: it stays as it was, without a work file.
            c->LEAD5.free();
            MOUSEDEFAULT();
            c->Lead1MousePointer = keptPointer;
            Box(U(ImportNothingText));
            return;
        }
        // The save comes before the undo slots are touched, so error 57 leaves both them and the
        // layer as they were.
        if (!cad.Form_Unload()) base::Raise(57);

        // Undo: the building layer as it was.
        c->LeadB[LayerBackground].free();
        c->LeadB[LayerForeground].free();
        img::Bitmap before = building;
        before.freeRgn();
        c->LeadB[LayerBuilding] = std::move(before);
        SetUndoEnabled(true);

        // A stopped read leaves the layer alone. A failed one passes here, so the part already
        // drawn still goes in.
        if (ImportCancel == 0) {
            c->DspRst();
            PaintDirty = 1;
            QImage picture;
            if (const int n = img::LoadPicture(ImportWorkFile(), 1, picture)) base::Raise(n);
            c->LEAD5.setImage(picture, PaintBits);
            QFile::remove(ImportWorkFile());
            const QPoint from = ImportSourceOffset(c->LEAD5.size(), layer);
            QImage cut(layer, QImage::Format_RGB32);
            if (cut.isNull()) base::Raise(img::err::NoMemory);
            cut.fill(White);
            {
                // The inner block ends the painter before the cut picture is handed to the layer.
                QPainter p(&cut);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                // The negative offset centres the cut: a 1000 x 707 work picture over a 1000 x 600
                // layer gives 53.5, rounded to 54, so row 54 lands on row 0.
                p.drawImage(QPoint(-from.x(), -from.y()), c->LEAD5.image());
            }
            building.setImage(cut, building.bits());
            c->LEAD5.free();
            c->DspRst();
        }
        MOUSEDEFAULT();
        c->Lead1MousePointer = keptPointer;
    } catch (const base::RunError& e) {
        MOUSEDEFAULT();
        c->Lead1MousePointer = keptPointer;
        if (e.number() != img::err::Cancelled) {
            const QString t = img::DecodeError(e.number());
            Box(RaisedMessage(e.number(), t.isEmpty() ? e.detail() : t));
        }
        return;
    }
    // The picture as far as it could be read is in the layer: say so.
    if (outcome == ReadOutcome::Failed && ImportCancel == 0) Box(U(ImportPartialText));
}

}  // namespace paint
