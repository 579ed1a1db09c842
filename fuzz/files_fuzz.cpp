// libFuzzer targets of the readers of the suite's own files (TLV_FUZZ_FILES
// names one of the functions below). The input is written to a file in a
// temporary program folder and read as that kind of file; every input must
// end the read, completed or refused with a run-time error, without a fault.
#include "base/paths.h"
#include "base/run_error.h"
#include "cg3d/settings/cg_settings.h"
#include "design/detail/generator/hs_work.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/plan_file.h"
#include "design/output/face_plot.h"
#include "design/output/site_plot.h"
#include "platform/imaging/picture_files.h"
#include "shared/dxf3d/dxf3d_reader.h"
#include "shared/env_settings.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "structure/output/kz_plot.h"
#include "structure/storage/roof_data_file.h"
#include "structure/takeoff/takeoff_rows.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// Runs one read; a refusal by a run-time error is an answer, not a fault.
void Quietly(const std::function<void()>& read) {
    try {
        read();
    } catch (const base::RunError&) {
    }
}

// Structural drawings ".K1".."K7" through the readers of the structural
// output, and the take-off's list text.
void StructuralDrawings(const QString& path, const QByteArray& bytes) {
    int16_t module = 0;
    Quietly([&] { structure::KzKisoLoad(path, module); });
    module = 0;
    Quietly([&] { structure::KzSillLoad(path, module); });
    for (int floors = 1; floors <= 3; floors += 2) {
        module = 0;
        Quietly([&] { structure::KzColLoad(path, floors, module); });
        module = 0;
        Quietly([&] { structure::KzRoofLoad(path, floors, module); });
        Quietly([&] { structure::KzSetubiLoad(path, floors); });
    }
    Quietly([&] { structure::ReadListRows(bytes); });
    Quietly([&] { structure::ReadListRows(bytes, true); });
}

void RoofData(const QString& path, const QByteArray&) {
    Quietly([&] { structure::ReadRoofData(path); });
}

// The settings files: the shared environment file, the 3D program's
// options and colours, and its folder settings.
void Settings(const QString& path, const QByteArray& bytes) {
    const QString env = shared::EnvSettingsPath();
    QFile f(env);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
        f.close();
        Quietly([] { shared::ReadEnvSettings(); });
    }
    cg3d::CgOptionsTable options = cg3d::DefaultCgOptions();
    cg3d::CgColorsTable colors = cg3d::DefaultCgColors();
    Quietly([&] { cg3d::ReadCgSettingsFile(path, options, colors); });
    Quietly([&] { cg3d::ReadFolderValues(path); });
    Quietly([&] { cg3d::LoadFolderSettings(path, base::ProgramFolder()); });
}

void TextureSettings(const QString& path, const QByteArray&) {
    cg3d::TextureTableT table;
    Quietly([&] { cg3d::ReadTextureSetFile(path, table); });
    Quietly([&] { cg3d::ReadTextureSetFile(path, table, base::ProgramFolder()); });
    Quietly([&] { cg3d::LoadStartupTextures(path, table, base::ProgramFolder()); });
}

void Dxf3d(const QString& path, const QByteArray&) {
    Quietly([&] { shared::dxf3d::ScanFaces(path); });
    Quietly([&] {
        shared::dxf3d::WalkFaces(path, [](const shared::dxf3d::Face& f) {
            std::array<shared::dxf3d::Edge, 4> e{};
            shared::dxf3d::PlanEdges(f, e);
        });
    });
}

void SymbolLibraries(const QString&, const QByteArray& bytes) {
    using namespace shared::symlib;
    for (int l = 0; l < LibCount; ++l) {
        Quietly([&] {
            const SymbolLibrary lib = SymbolLibrary::FromBytes(Lib(l), bytes);
            if (!lib.hasNames()) return;
            for (int n = 0; n <= 120; ++n) {
                lib.shortName(n);
                lib.fullName(n);
                if (lib.hasBlock(n)) lib.elements(n);
            }
        });
    }
}

// Pictures of every kind the paint program opens, the document among them.
void Pictures(const QString& path, const QByteArray&) {
    using namespace platform::imaging;
    SniffPicture(path);
    const int pages = PageCount(path);
    QSize size;
    for (int p = 1; p <= std::min(pages, 4); ++p) {
        PictureInfo(path, p, size);
        QImage img;
        LoadPicture(path, p, img);
    }
}

// The design program's face, detail, line and site drawings.
void DesignDrawings(const QString& path, const QByteArray&) {
    design::ShapeFaceTable(4, 1500);
    Quietly([&] { design::MenRead(path); });
    design::ShapeFaceTable(5, 5000);
    Quietly([&] { design::MenRead(path, true); });
    design::ShapeFaceTable(1, 15000);
    Quietly([&] { design::MenRead(path); });
    Quietly([&] { design::LineRead(path); });
    Quietly([&] { design::ReadSitePlanFile(path); });
    Quietly([&] { design::FaceFileRead(path); });
    Quietly([&] { design::LineListRead(path); });
    Quietly([&] { design::SiteFileRead(path); });
    Quietly([&] { design::plan_detail::ReadHsLines(path); });
    Quietly([&] { design::plan_detail::ReadHsElements(path); });
}

// The design program's plan, roof plan and CG-part files.
void DesignPlan(const QString& path, const QByteArray&) {
    Quietly([&] { design::PlanRead(path); });
    Quietly([&] { design::YaneRead(path); });
    Quietly([&] { design::CgRead(path); });
}

struct Folder {
    QTemporaryDir dir;
    Folder() {
        if (!dir.isValid()) std::abort();
        base::SetProgramFolderOverride(dir.path() + u'/');
        QDir(dir.path()).mkpath(QStringLiteral("DATA3"));
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Pictures and fonts need a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    static const QString path = folder.dir.filePath(QStringLiteral("DATA3/FUZZ.DAT"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(bytes);
    f.close();
    TLV_FUZZ_FILES(path, bytes);
    return 0;
}
