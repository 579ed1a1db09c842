// The commands of the 3D view window that write the built scene: the STL,
// 3-D DXF and ".x" exports, and the picture commands.
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "cg3d/exchange/export_windows.h"
#include "cg3d/exchange/scene_files.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "cg3d/view/form3d.h"
#include "platform/busy.h"
#include "platform/file_dialog.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "shared/errdsp.h"
#include "shared/print/form_print.h"
#include "cg3d/shell/mdihform.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtWidgets/QLabel>

#include <cerrno>

namespace cg3d {

namespace {

// Writes the bytes beside the target and renames them over it, as the
// record saves do: a link that leads out of its folder is refused (70).
void WriteAtomically(const QString& path, const QByteArray& bytes) { base::WriteFileAtomic(path, bytes); }

// A file copy that replaces the target; a copy onto itself leaves the file as it is.
void CopyReplacing(const QString& from, const QString& to) {
    const QFileInfo src(from);
    if (!src.exists()) base::Raise(base::FileErrorFromErrno(ENOENT, from), from);
    const QFileInfo dst(to);
    if (dst.exists() && src.canonicalFilePath() == dst.canonicalFilePath()) return;
    bool exists = false;
    const QByteArray bytes = base::ReadFileBytes(from, &exists);  // a regular file only, never a pipe
    if (!exists) base::Raise(base::FileErrorFromErrno(ENOENT, from), from);
    WriteAtomically(to, bytes);
}

void Pump() { QCoreApplication::processEvents(); }

// The chosen name of an export's save dialog, or nothing when it ends there.
std::optional<QString> ChooseName(QWidget* parent, const QString& filter, const QString& proposed, const QString& pattern,
                                  Qt::CaseSensitivity cs) {
    const std::optional<QString> name = platform::SaveFileDialog(parent, filter, proposed);
    if (!name || name->isEmpty() || name->trimmed().compare(pattern, cs) == 0) return std::nullopt;
    return name;
}

}  // namespace

void Form3d::STLsave() {
    const auto name = ChooseName(this, QStringLiteral(".STL File (*.stl)"),
                                 base::ProgramFolder() + QStringLiteral("STL/") + ProjectCode + QStringLiteral("3D.stl"),
                                 QStringLiteral("*.stl"), Qt::CaseSensitive);
    if (!name) return;
    Formxbld win;
    win.Label1->setText(QStringLiteral("STLファイル保存"));
    win.Label2->setText(*name);
    win.Label3->setText(QStringLiteral("作成中"));
    win.Label4->clear();
    win.Label5->clear();
    win.show();
    platform::BusyPointer busy;
    Pump();
    base::Trap trap(shared::ErrDsp3DReporter());
    QByteArray text;
    const bool built = trap.step([&] {
        platform::ProgressPace pace;
        text = StlText(scene.CombinedBuilder.get(), Model().ModuleSize, [&](int i, int n) {
            if (!pace.Due(i, n)) return;
            win.Label3->setText(QString::number(i) + u'/' + QString::number(n));
            Pump();
        });
    });
    if (!built || trap.lastStepFailed()) return;
    trap.step([&] { WriteAtomically(*name, text); });
}

void Form3d::DXFsave() {
    const auto name = ChooseName(this, QStringLiteral(".DXF File (*.dxf)"),
                                 base::ProgramFolder() + QStringLiteral("DXF-3D/") + ProjectCode + QStringLiteral("3D.dxf"),
                                 QStringLiteral("*.dxf"), Qt::CaseSensitive);
    if (!name) return;
    Formxbld win;
    win.Label1->setText(QStringLiteral("3D-DXF書き出し"));
    win.Label2->setText(*name);
    win.Label3->setText(QStringLiteral("作成中"));
    win.show();
    platform::BusyPointer busy;
    Pump();
    base::Trap trap(shared::ErrDsp3DReporter());
    QByteArray text;
    const bool built = trap.step([&] {
        platform::ProgressPace pace;
        text = Dxf3DText(
            scene.CombinedBuilder.get(), Model().ModuleSize,
            [&](int i, int n) {
                if (!pace.Due(i, n)) return;
                win.Label3->setText(QString::number(i) + u'/' + QString::number(n));
                Pump();
            },
            [&](int d) { win.Label4->setText(QString::number(d)); });
    });
    if (!built || trap.lastStepFailed()) return;
    trap.step([&] { WriteAtomically(*name, text); });
}

void Form3d::CGsave() {
    const auto name = ChooseName(this, QStringLiteral(".X File (*.X)"),
                                 base::ProgramFolder() + QStringLiteral("XFile/") + ProjectCode + QStringLiteral(".x"),
                                 QStringLiteral("*.x"), Qt::CaseSensitive);
    if (!name) return;
    const QString path = *name;
    Formxbld win;
    win.Label2->setText(path);
    win.show();
    {
        FormXsv question(this);
        question.Label1->setText(path);
        platform::Beep();
        // Only "保　存" goes on: an answer kept from an earlier export never does.
        if (platform::ShowModal(question) != QDialog::Accepted) XSaveFormat = 0;
    }
    platform::BusyPointer busy;
    rm::XFormat form;
    if (XSaveFormat == 1.0f)
        form = rm::XFormat::Binary;
    else if (XSaveFormat == 2.0f)
        form = rm::XFormat::Text;
    else
        return;

    // A failed save is reported with its error number and ends the export.
    base::Trap trap(shared::ErrDsp3DReporter());
    const bool saved = trap.step([&] {
        if (!scene.CombinedBuilder) base::Raise(91);
        scene.CombinedBuilder->Save(path, form, 63);
    });
    if (!saved || trap.lastStepFailed()) return;

    const QString folder = base::DirPart(base::NormalizeSeparators(path));
    win.Label3->setText(QStringLiteral("テクスチャファイル保存"));
    // Only the pictures the build loaded are copied, each from the file it
    // loaded from, and only from inside the program and data folders.
    for (int i = 0; i < UsedTextureList.count && i < MaxLoadedTextures; ++i) {
        const QString& entry = UsedTextureList.names[size_t(i)];
        const rm::TexturePtr& loaded = scene.LoadedTextures[size_t(i)];
        if (entry.isEmpty() || !loaded) continue;
        const QString from = loaded->fileName().isEmpty() ? TextureFileOf(entry) : loaded->fileName();
        if (from.isEmpty() || !TextureFileAllowed(from)) continue;
        win.Label2->setText(entry);
        Pump();
        try {
            CopyReplacing(from, folder + u'/' + base::FilePart(base::NormalizeSeparators(entry)).trimmed());
        } catch (const base::RunError& e) {
            if (e.number() == 53 || e.number() == 76) continue;
            break;
        }
    }

    QString programFolder = base::ProgramFolder();
    programFolder.chop(1);
    if (folder != programFolder) {
        win.Label3->setText(QStringLiteral("Ｘファイルビューワのコピー保存"));
        bool copied = true;
        for (const char* f : {"TLXview.exe", "light1.tlx", "light2.tlx"}) {
            try {
                CopyReplacing(base::ProgramFolder() + QString::fromLatin1(f), folder + u'/' + QString::fromLatin1(f));
            } catch (const base::RunError&) {
                copied = false;
                break;
            }
        }
        if (copied) {
            platform::Beep();
            if (platform::MsgBox(QStringLiteral("Ｘファイルビューワを起動しますか？"), platform::MsgButtons::YesNo,
                                 platform::MsgIcon::None, 1, QStringLiteral("Ｘファイル保存完了")) ==
                platform::MsgResult::Yes) {
                // The outside viewer: started with an argument list, never through a shell.
                platform::StartProgram(folder + QStringLiteral("/TLXview.exe"), {path}, folder + u'/');
            }
        }
    }
}

void Form3d::SeSave() {
    try {
        QString file;
        for (;;) {
            // The dialog asks nothing about a file that exists: ".bmp" may be
            // appended to the name afterwards, and the question is about the
            // file that is written.
            const std::optional<QString> name =
                platform::SaveFileDialog(this, QStringLiteral("BMPファイル (*.bmp)"),
                                         FolderList[2] + ProjectCode + QStringLiteral(".bmp"), {}, false);
            if (!name) return;
            file = *name;
            FolderList[2] = base::DirPart(base::NormalizeSeparators(file)) + u'/';
            if (file.isEmpty()) return;
            if (file.right(4).compare(QStringLiteral(".bmp"), Qt::CaseInsensitive) != 0) file += QStringLiteral(".bmp");
            // No goes back to the dialog.
            if (platform::MayReplaceFile(file, QStringLiteral("シーンの保存"))) break;
        }
        repaint();
        Pump();
        if (scene.dx) scene.dx->SaveScene(file);
    } catch (const base::RunError&) {
        // Any other failure ends the command without a message.
    }
}

void Form3d::SePrint() {
    const QString work = base::ProgramFolder() + QStringLiteral("Work.bmp");
    repaint();
    Pump();
    if (scene.dx) scene.dx->SaveScene(work);
    {
        shared::FormPrint window(this);
        window.decodeError = [](int code) { return MDIHForm::DecodeError(code); };
        window.FilLOAD2(work);
        window.PDdsp();
        platform::ShowModal(window);
    }
    QFile::remove(work);
}

}  // namespace cg3d
