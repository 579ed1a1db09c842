// libFuzzer targets of the readers of the suite's own files (TLV_FUZZ_FILES
// names one of the functions below). The input is written to a file in a
// temporary program folder and read as that kind of file; every input must
// end the read, completed or refused with a run-time error, without a fault.
//
// The loaders of a whole project read several files at once: their input is
// the files' bytes joined by PartMark (scripts/fuzz.sh joins seed files so),
// each part written to the file of its place in the loader's list. An input
// without the mark is written to every file of the list.
#include "base/paths.h"
#include "base/project_code.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "cg3d/exchange/dxf_model.h"
#include "cg3d/scene/scene_build.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/settings/texture_lists.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"
#include "design/cgpanels/cg_panel_rules.h"
#include "design/detail/generator/hs_work.h"
#include "design/project/design_model.h"
#include "design/project/drawing_files.h"
#include "design/project/plan_file.h"
#include "design/project/zumen_load.h"
#include "design/project_ui/form_data.h"
#include "design/roof/roof_edit.h"
#include "design/state.h"
#include "design/output/face_plot.h"
#include "design/output/site_plot.h"
#include "design/schedules/fitting_list.h"
#include "platform/imaging/picture_files.h"
#include "platform/msgbox.h"
#include "shared/dxf/dxf_work.h"
#include "shared/dxf3d/dxf3d_reader.h"
#include "shared/env_settings.h"
#include "shared/project/project_index.h"
#include "shared/project/records.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/window_place.h"
#include "structure/master_data/master_files.h"
#include "structure/output/kz_plot.h"
#include "structure/roof_framing/koya_roof_data.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai_table.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/roof_data_file.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/finishes/room_finishes.h"
#include "structure/takeoff/fork_suryo.h"
#include "structure/takeoff/takeoff_rows.h"
#include "structure/takeoff/takeoff_run.h"
#include "structure/takeoff/timber/timber_counts.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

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

// The temporary program folder with the drawings' data folder "DATA3/" in it.
QString ProgramFolder() { return base::ProgramFolder(); }
QString DataFolder() { return base::ProgramFolder() + QStringLiteral("DATA3/"); }
// The project code of the files a loader reads.
const QString Code = QStringLiteral("FUZZ");

constexpr char PartMark[] = "\n--tlv-fuzz-part--\n";

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes);
}

// Writes the input as the files of `paths` (see PartMark); the files past the
// last part are removed, so nothing of an earlier input is read.
void PlaceFiles(const QByteArray& bytes, const QStringList& paths) {
    QList<QByteArray> parts;
    const QByteArray mark(PartMark);
    for (qsizetype from = 0;;) {
        const qsizetype at = bytes.indexOf(mark, from);
        if (at < 0) {
            parts.append(bytes.mid(from));
            break;
        }
        parts.append(bytes.mid(from, at - from));
        from = at + mark.size();
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (parts.size() == 1) WriteFile(paths[i], bytes);
        else if (i < parts.size()) WriteFile(paths[i], parts[i]);
        else QFile::remove(paths[i]);
    }
}

// The project files code + each extension in the data folder.
QStringList ProjectFiles(std::initializer_list<const char*> extensions) {
    QStringList out;
    for (const char* e : extensions) out.append(DataFolder() + Code + QLatin1String(e));
    return out;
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
    // The work file of the structural DXF output.
    Quietly([&] { shared::dxf::ReadWorkFile(path); });
    Quietly([&] { shared::dxf::ReadWorkFile(path, false); });
}

// The structural program's opening of a project: the design's plan, the
// drawing files ".K1".."K7" and the take-off choices ".S1", opened as each
// kind of drawing (the question of a new drawing answered no, then yes).
void StructuralLoad(const QString&, const QByteArray& bytes) {
    PlaceFiles(bytes, ProjectFiles({".M1", ".K1", ".K2", ".K3", ".K4", ".K5", ".K6", ".K7", ".S1"}));
    for (const platform::MsgResult answer : {platform::MsgResult::No, platform::MsgResult::Yes}) {
        structure::ResetStartState();
        structure::InitTables();
        structure::StructStringTable(1) = DataFolder();
        structure::ProjectCode = Code;
        Quietly([] { structure::KozoPlanRead(); });
        for (const int code : {0, 2, 3, 4, 5, 7, 8}) {
            platform::ScriptedMsgBoxes boxes;
            boxes.answer(answer);
            structure::StructFileRequest = static_cast<int16_t>(code);
            Quietly([] { structure::KozoLoad(); });
        }
    }
}

// The quantity take-off's readers of the drawing files, the take-off
// choices ".S1" and the quantity list, and of the master data in the
// program folder.
void Takeoff(const QString&, const QByteArray& bytes) {
    using namespace structure;
    QStringList files = ProjectFiles({".K2", ".K3", ".K4", ".K5", ".K6", ".S1"});
    for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K", "Work.TXT"})
        files.append(ProgramFolder() + QLatin1String(name));
    PlaceFiles(bytes, files);
    ResetStartState();
    InitTables();
    StructStringTable(1) = DataFolder();
    ProjectCode = Code;
    Quietly([] { SillSummaryRead(); });
    Quietly([] { SetubiTallyRead(QStringLiteral("K5")); });
    Quietly([] { SetubiTallyRead(QStringLiteral("K6")); });
    for (int floors = 1; floors <= 5; floors += 2) {
        Quietly([&] { ColumnK3Read(floors); });
        Quietly([&] { KoyaK4Read(floors); });
        Quietly([&] { RoomSpecRead(SpecFile::Read(), floors); });
    }
    KozoRun run;
    Quietly([&] { MemberMaterialsRead(run); });
    Quietly([&] {
        for (const int n : {0, 1, 14, 140, 141, master::EntryCount, master::EntryCount + 1, -1})
            MaterialLookup(run, n);
    });
    Quietly([] {
        const master::PitchFootingSettings pitch = master::PitchFootingSettings::Read();
        for (int k = 1; k <= master::PitchSlotCount; ++k) pitch.slot(k);
    });
    Quietly([] {
        const master::MaterialNameTable names = master::MaterialNameTable::Read();
        for (int n = 0; n <= master::EntryCount + 1; ++n) {
            names.entryName(n);
            names.entryGrade(n);
            names.longLengthMm(n);
            names.shortLengthMm(n);
        }
        for (int k = 0; k <= master::OtherMaterialCount + 1; ++k) names.otherMaterial(k);
        for (int s = 0; s <= master::SpeciesCount + 1; ++s) names.species(s);
        for (int g = 0; g <= master::GradeCount + 1; ++g) names.grade(g);
    });
    Quietly([] {
        const master::MemberMaterialTable members = master::MemberMaterialTable::Read();
        for (int m = 0; m < master::MemberSlotCount; ++m) {
            members.species(m);
            members.grade(m);
            members.section(m).width();
        }
    });
    Quietly([] { DodaiStockLoad(); });
    Quietly([] { KoyaStockLoad(); });
    Quietly([] { ReadQuantityRows(); });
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
    // A main window's placement file.
    WriteFile(shared::WindowPlacePath("FUZZ.siz"), bytes);
    shared::WindowPlace place;
    Quietly([&] { shared::ReadWindowPlaceFile("FUZZ.siz", place); });
}

void TextureSettings(const QString& path, const QByteArray& bytes) {
    cg3d::TextureTableT table;
    Quietly([&] { cg3d::ReadTextureSetFile(path, table); });
    Quietly([&] { cg3d::ReadTextureSetFile(path, table, base::ProgramFolder()); });
    Quietly([&] { cg3d::LoadStartupTextures(path, table, base::ProgramFolder()); });
    // A project's own file over the default one.
    Quietly([&] { cg3d::LoadProjectTextures(path, path, table, base::ProgramFolder()); });
    // The fitting lists from the fitting library.
    Quietly([&] {
        cg3d::ReadFittingItems(shared::symlib::SymbolLibrary::FromBytes(shared::symlib::Lib::Fittings, bytes));
    });
}

// The 3D program's scene, made once, for its 3-D DXF model reader.
struct DxfScene {
    QWidget view;
    cg3d::SceneModel scene;
    cg3d::WorkBuilders work;
    cg3d::CgModel model;
    bool ready = false;
    DxfScene() {
        view.resize(64, 48);
        model.ProjectSettings[9] = 1;
        ready = cg3d::SceneSetUp(scene, work, &view, model, {});
    }
};

void Dxf3d(const QString& path, const QByteArray&) {
    static DxfScene s;
    if (s.ready) {
        for (const int rotation : {0, 1}) {
            cg3d::DxfPlacement p;
            p.k = 960.0 / 1820;
            p.S = p.k;
            p.rotation = rotation;
            auto result = s.scene.wrapper().CreateMeshBuilder();
            Quietly([&] { cg3d::DxfModelRead(s.scene, path, p, *result); });
        }
    }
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
// A TGA has no signature and is known by its name only, so the input is also
// read as one.
void Pictures(const QString& path, const QByteArray& bytes) {
    using namespace platform::imaging;
    const QString tga = DataFolder() + QStringLiteral("FUZZ.tga");
    WriteFile(tga, bytes);
    for (const QString& file : {path, tga}) {
        SniffPicture(file);
        const int pages = PageCount(file);
        QSize size;
        for (int p = 1; p <= std::min(pages, 4); ++p) {
            PictureInfo(file, p, size);
            QImage img;
            LoadPicture(file, p, img);
        }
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

// The design program's loader of a project's drawings, for every kind of
// drawing it opens (the question of a new drawing answered no, then yes),
// and the project index of the data folder.
void DesignLoad(const QString&, const QByteArray& bytes) {
    QStringList files =
        ProjectFiles({".M1", ".M2", ".CGK", ".M3", ".M4", ".M9", ".M5", ".M6", ".M7", ".HS", ".RS"});
    files.append(DataFolder() + QStringLiteral("MPLNDAT.IDX"));
    PlaceFiles(bytes, files);
    for (const platform::MsgResult answer : {platform::MsgResult::No, platform::MsgResult::Yes}) {
        for (const int kind : {0, 2, 3, 13, 6, 8, 9, 16, 17}) {
            design::ResetStartState();
            design::FolderList(1) = DataFolder();
            design::ProjectCode = Code;
            design::DrawingKind = static_cast<int16_t>(kind);
            platform::ScriptedMsgBoxes boxes;
            boxes.answer(answer);
            Quietly([] { design::ZumenLoad(); });
        }
    }
    Quietly([] { shared::ReadProjectIndex(DataFolder()); });
}

// The room-area schedule ".S4" as the fitting list's CSV export copies it
// into the room CSV.
void RoomAreaSchedule(const QString&, const QByteArray& bytes) {
    Quietly([&] { design::schedules::RoomAreaCsv(bytes, true); });
}

// The CG panel's information file of its last 3-D DXF import, over empty
// values and over values already set.
void DxfPanelInfo(const QString& path, const QByteArray&) {
    Quietly([&] { design::ReadDxfInfo(path); });
    design::DxfInfo start;
    start.file = QStringLiteral("/start.dxf");
    start.params = {1, 2, 3, 4, 5, 6, 7};
    start.faceCount = 9;
    Quietly([&] { design::ReadDxfInfo(path, start); });
}

// The 3D program's loader of a project: plan, roof plan and CG parts.
void CgPlan(const QString&, const QByteArray& bytes) {
    PlaceFiles(bytes, ProjectFiles({".M1", ".M2", ".CGK"}));
    cg3d::CgModel model;
    Quietly([&] { cg3d::CgPlanLoad(model, DataFolder(), Code, ProgramFolder()); });
}

// The roof plan's hand-set kinds (bytes 252-253 of its records) through
// every program's reader of them: the design program's, which judges the
// kinds it did not mark and writes the roof plan back (a written roof plan
// read and written again gives the same bytes, marks and all), the
// structural roof data's and the 3D program's. The input is the plan and
// the roof plan (see PartMark).
void RoofLineMarks(const QString&, const QByteArray& bytes) {
    const QStringList files = ProjectFiles({".M1", ".M2"});
    PlaceFiles(bytes, files);
    design::ResetStartState();
    design::FolderList(1) = DataFolder();
    design::ProjectCode = Code;
    Quietly([&] {
        design::PlanRead(files[0]);
        design::YaneRead(files[1]);
        design::JudgeStoredRoofKinds();
        const QString once = DataFolder() + QStringLiteral("ONCE.M2"), twice = DataFolder() + QStringLiteral("TWICE.M2");
        design::WriteRoofPlanFile(once);
        design::YaneRead(once);
        design::WriteRoofPlanFile(twice);
        QFile a(once), b(twice);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll()) std::abort();
    });
    structure::ResetStartState();
    structure::InitTables();
    structure::StructStringTable(1) = DataFolder();
    structure::ProjectCode = Code;
    structure::StructFileRequest = 0;
    Quietly([] { structure::KozoLoad(); });
    Quietly([&] {
        structure::roof_data::RoofDataRun run = structure::roof_data::RunFromProject();
        structure::roof_data::ReadRoofPlan(run, base::RecordFile(files[1]));
        structure::roof_data::JudgeRoofKinds(run);
    });
    PlaceFiles(bytes, ProjectFiles({".M1", ".M2", ".CGK"}));
    cg3d::CgModel model;
    Quietly([&] { cg3d::CgPlanLoad(model, DataFolder(), Code, ProgramFolder()); });
}

// The codes of the entries in use of an index's bytes.
QSet<QByteArray> CodesInUse(const QByteArray& index) {
    QSet<QByteArray> codes;
    for (qsizetype at = 0; at + shared::ProjectIndexEntry::Bytes <= index.size();) {
        const shared::ProjectIndexEntry e = shared::ProjectIndexEntry::unpack(index, int(at));
        if (e.isInUse()) codes.insert(e.code);
        at += (at % shared::RecordBytes) == 5 * shared::ProjectIndexEntry::Bytes ? shared::ProjectIndexEntry::Bytes + 4
                                                                                   : shared::ProjectIndexEntry::Bytes;
    }
    return codes;
}

// The index a backup or a restore leaves (the source's and the target's
// index, see PartMark; the target holds a plan of each of its projects whose
// floor count is odd), then listed and saved over: the merged index is whole
// records and lists every project the source's whole entries list, and a
// save into the folder keeps every project the listing showed.
void MergedIndexes(const QString&, const QByteArray& bytes) {
    const QString target = DataFolder();
    const QString source = DataFolder() + QStringLiteral("SOURCE.IDX"), own = DataFolder() + QStringLiteral("TARGET.IDX");
    PlaceFiles(bytes, {source, own});
    for (const QString& name : QDir(target).entryList({QStringLiteral("*.M1")}, QDir::Files)) QFile::remove(target + name);
    QFile f(own);
    const QByteArray targetIndex = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    const QByteArray whole = shared::WholeIndexImage(targetIndex);
    for (qsizetype r = 0; r < whole.size() / shared::RecordBytes; ++r)
        for (int k = 0; k < 6; ++k) {
            const auto e = shared::ProjectIndexEntry::unpack(whole, int(r * shared::RecordBytes + k * shared::ProjectIndexEntry::Bytes));
            if (e.isInUse() && (e.floorCount & 1) && base::IsValidProjectCode(e.codeText()))
                WriteFile(target + e.codeText() + QStringLiteral(".M1"), "plan");
        }
    QFile g(source);
    const QByteArray sourceIndex = g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
    g.close();
    const QByteArray merged = design::MergedIndex(sourceIndex, targetIndex, target);
    if (merged.size() % shared::RecordBytes != 0) std::abort();
    const QSet<QByteArray> mergedCodes = CodesInUse(merged);
    for (const QByteArray& code : CodesInUse(shared::WholeIndexImage(sourceIndex)))
        if (!mergedCodes.contains(code)) std::abort();
    WriteFile(shared::ProjectIndexPath(target), merged);
    QSet<QString> listed;
    Quietly([&] {
        for (const shared::ProjectIndexEntry& e : shared::ReadProjectIndex(target).entries) listed.insert(e.codeText());
    });
    (void)shared::CompactIndexSlots(merged);
    Quietly([&] {
        shared::IndexUpdateData data;
        shared::SaveProjectFiles(target, Code, &data, [](base::FileBatch&) {});
        QSet<QString> after;
        for (const shared::ProjectIndexEntry& e : shared::ReadProjectIndex(target).entries) after.insert(e.codeText());
        for (const QString& code : listed)
            if (!after.contains(code)) std::abort();
    });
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
    // Pictures, fonts and the 3D program's scene need an application; no
    // window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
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
