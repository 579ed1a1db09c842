// Seeds of the fuzz targets whose files no fixture holds, written by the
// programs' own writers (scripts/fuzz.sh runs it before fuzzing):
//
//   fuzz_seeds <seed folder> <master data folder> <plan ".M1"> <house folder>
//
// Each target's seeds go to <seed folder>/<target>/. The master data folder
// holds the converted "ZAISET.K" the take-off choices are built with and the
// "KSIZE.K" of the roof data generation, and the plan gives the choices their
// rooms. The house folder holds the descriptions of tools/projgen: each
// house's roof data is generated as the structural program generates it.
#include "base/paths.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "cg3d/settings/cg_settings.h"
#include "design/cgpanels/cg_panel_rules.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/picture_files.h"
#include "shared/dxf/dxf_work.h"
#include "shared/env_settings.h"
#include "shared/window_place.h"
#include "structure/master_data/master_files.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/shell/state.h"
#include "structure/storage/drawing_files.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/siyo_seiri.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QString g_out;

[[noreturn]] void Fail(const QString& what) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", qPrintable(what));
    std::exit(1);
}

QString Seed(const char* target, const QString& name) {
    const QString dir = g_out + u'/' + QLatin1String(target);
    if (!QDir().mkpath(dir)) Fail(QStringLiteral("cannot make ") + dir);
    return dir + u'/' + name;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail(QStringLiteral("cannot write ") + path);
}

void Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) Fail(QStringLiteral("cannot copy ") + from);
}

// The settings files as the programs write them, from a program folder of
// their own.
void Settings(const QString& programFolder) {
    shared::EnvSettings env;
    for (int line = 1; line <= shared::env::LineCount; ++line) env[line] = shared::EnvDefault(line);
    shared::WriteEnvSettings(env);
    Copy(shared::EnvSettingsPath(), Seed("settings_fuzz", QStringLiteral("env.isu")));

    Write(Seed("settings_fuzz", QStringLiteral("cgset.ini")),
          cg3d::CgSettingsFileBytes(cg3d::DefaultCgOptions(), cg3d::DefaultCgColors()));

    const QString folders = programFolder + QStringLiteral("Mucgset.isu");
    cg3d::WriteFolderSettings(folders, {programFolder + QStringLiteral("DATA3\\"), programFolder + QStringLiteral("BMP\\")});
    Copy(folders, Seed("settings_fuzz", QStringLiteral("Mucgset.isu")));

    shared::WriteWindowPlaceFile("TLMA.siz", 2, 120, 240, 7200, 9600);
    Copy(shared::WindowPlacePath("TLMA.siz"), Seed("settings_fuzz", QStringLiteral("TLMA.siz")));
}

// The texture set file in its default and its project form.
void Textures(const QString& programFolder) {
    cg3d::TextureTableT table;
    cg3d::TxDefault(table, programFolder);
    Write(Seed("texture_settings_fuzz", QStringLiteral("default.txs")), cg3d::TextureSetFileBytes(table));
    Write(Seed("texture_settings_fuzz", QStringLiteral("project.txs")),
          cg3d::TextureSetFileBytes(table, programFolder));
}

// A small picture with some colours, for the picture writers.
QImage Picture() {
    QImage img(37, 23, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(2, 2, 20, 10, QColor(200, 30, 40));
    p.fillRect(10, 8, 25, 12, QColor(20, 160, 70));
    p.setPen(QColor(10, 20, 220));
    p.drawLine(0, 22, 36, 0);
    return img;
}

// The general picture save in each format the paint program writes and reads
// back, and the paint document.
void Pictures() {
    using namespace platform::imaging;
    const QImage img = Picture();
    struct Kind {
        const char* name;
        int format, bits;
    };
    const Kind kinds[] = {{"bits1.bmp", format::Bmp, 1},  {"bits4.bmp", format::Bmp, 4},
                          {"bits8.bmp", format::Bmp, 8},  {"bits24.bmp", format::Bmp, 24},
                          {"picture.jpg", format::Jpeg, 24}, {"bits8.tga", format::Tga, 8},
                          {"bits24.tga", format::Tga, 24},   {"bits8.tif", format::Tiff, 8},
                          {"bits24.tif", format::Tiff, 24}};
    for (const Kind& k : kinds) {
        const QString path = Seed("picture_fuzz", QLatin1String(k.name));
        QFile::remove(path);
        if (SavePicture(path, img, k.format, k.bits, 0) != 0) Fail(QStringLiteral("cannot save ") + path);
    }
    for (const int bits : {8, 24}) {
        std::array<Bitmap, 4> pages;
        for (Bitmap& b : pages) b.setImage(img, bits);
        const std::array<const Bitmap*, 4> order{&pages[0], &pages[1], &pages[2], &pages[3]};
        const QString path = Seed("picture_fuzz", QStringLiteral("document%1.tlp").arg(bits));
        QFile::remove(path);
        if (SaveDocument(path, order, bits) != 0) Fail(QStringLiteral("cannot save ") + path);
    }
}

// The take-off choices ".S1" of the plan, built as the take-off run builds it.
void TakeoffChoices(const QString& programFolder, const QString& masterFolder, const QString& plan) {
    using namespace structure;
    const QString data = programFolder + QStringLiteral("DATA3/");
    Copy(plan, data + QStringLiteral("SEED.M1"));
    ResetStartState();
    InitTables();
    StructStringTable(1) = data;
    ProjectCode = QStringLiteral("SEED");
    KozoPlanRead();
    const master::MemberMaterialTable members =
        master::MemberMaterialTable::FromFile(base::RecordFile(masterFolder + QStringLiteral("/ZAISET.K")));
    if (!members.complete()) Fail(QStringLiteral("no whole ZAISET.K in ") + masterFolder);
    SpecChoices choices;
    choices.insulation = 3;
    choices.ceiling = 2400;
    const QByteArray spec = BuildSpecFile(choices, members, ProjectSettings(9));
    Write(Seed("takeoff_fuzz", QStringLiteral("SEED.S1")), spec);
    Write(Seed("structural_load_fuzz", QStringLiteral("SEED.S1")), spec);
}

// The work file of the DXF output with a record of each kind.
void DxfWork() {
    shared::dxf::WorkWriter w(shared::dxf::PaperSheet(3));
    w.LineKind = 2;
    w.line(100, 200, 2500, 200);
    w.line(100, 200, 100, 1800);
    w.circle(1200, 900, 350.5);
    w.arc(1200, 900, 500, 0, 900);
    w.uprightText(300, 400, 900, 35, QStringLiteral("平面図 1/100"));
    w.charText(300, 600, 25, QStringLiteral("\"引用\", A"));
    Write(Seed("structural_drawings_fuzz", QStringLiteral("work.txt")), w.bytes());
}

// The roof data file ".K7" of each generated house, written by the roof data
// generation from the house's plan and roof plan.
void RoofData(const QString& programFolder, const QString& masterFolder, const QString& houseFolder) {
    using namespace structure;
    const QString data = programFolder + QStringLiteral("DATA3/");
    Copy(masterFolder + QStringLiteral("/KSIZE.K"), programFolder + QStringLiteral("KSIZE.K"));
    const QStringList houses = QDir(houseFolder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (houses.isEmpty()) Fail(QStringLiteral("no house in ") + houseFolder);
    QStringList failed;
    int written = 0;
    base::SetReporter([&](int e) {
        failed.append(QString::number(e));
        return base::TrapAnswer::Leave;
    });
    for (const QString& name : houses) {
        const QString description = houseFolder + u'/' + name;
        QString code;
        try {
            code = projgen::ParseHouse(QString::fromUtf8(base::ReadFileBytes(description))).code;
            projgen::GenerateProject(description, data);
        } catch (const base::RunError& e) {
            Fail(QStringLiteral("cannot generate %1: error %2").arg(name).arg(e.number()));
        }
        ResetStartState();
        InitTables();
        StructStringTable(1) = data;
        ProjectCode = code;
        failed.clear();
        const QString k7 = data + code + QStringLiteral(".K7");
        QFile::remove(k7);
        KozoPlanRead();
        roof_data::YaneDataGen();
        // A house the generation stops on gives no seed (its file may be an old one).
        if (!failed.isEmpty() || !QFile::exists(k7)) {
            std::fprintf(stderr, "fuzz_seeds: no roof data of %s (errors %s)\n", qPrintable(name),
                         qPrintable(failed.join(u' ')));
            QFile::remove(k7);
            continue;
        }
        Copy(k7, Seed("roof_data_fuzz", QFileInfo(name).completeBaseName() + QStringLiteral(".K7")));
        ++written;
    }
    base::SetReporter({});
    if (written == 0) Fail(QStringLiteral("no roof data from the houses of ") + houseFolder);
}

// The CG panel's information file of a 3-D DXF import.
void DxfInfo(const QString& programFolder) {
    design::DxfInfo info;
    info.file = programFolder + QStringLiteral("3DDXF/箱.dxf");
    info.params = {1, 2, -250, 100, 0, 48, 96};
    info.xMin = -250, info.xMax = 750, info.yMin = 100, info.yMax = 700, info.hMin = 0, info.hMax = 0.5f;
    info.importSize = {1820, 910, 400};
    info.modelSize = {1000, 600, 400};
    info.faceCount = 40000;
    const QString path = Seed("dxf_info_fuzz", QStringLiteral("DXFInfo.tmp"));
    QFile::remove(path);
    design::WriteDxfInfo(path, info);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5)
        Fail(QStringLiteral("usage: fuzz_seeds <seed folder> <master data folder> <plan .M1> <house folder>"));
    g_out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    if (!dir.isValid()) Fail(QStringLiteral("no temporary folder"));
    const QString programFolder = dir.path() + u'/';
    base::SetProgramFolderOverride(programFolder);
    QDir(dir.path()).mkpath(QStringLiteral("DATA3"));
    Settings(programFolder);
    Textures(programFolder);
    Pictures();
    DxfWork();
    TakeoffChoices(programFolder, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    RoofData(programFolder, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[4]));
    DxfInfo(programFolder);
    return 0;
}
