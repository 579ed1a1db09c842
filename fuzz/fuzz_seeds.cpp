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

#include <cerrno>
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

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

// Run-length BMPs (8 and 4 bits a pixel) as other programs write them, each
// leaving pixels to the reader: a picture ended early, a jump over pixels,
// a row ended short, and a whole one in absolute runs.
QByteArray RunLengthBmp(int bits, int width, int height, const QByteArray& runs) {
    const int colours = bits == 8 ? 256 : 16;
    const auto le = [](QByteArray& b, quint32 v, int n) {
        for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 0xff);
    };
    QByteArray b = "BM";
    const quint32 offset = 14 + 40 + colours * 4;
    le(b, offset + runs.size(), 4);
    le(b, 0, 4);
    le(b, offset, 4);
    le(b, 40, 4);
    le(b, width, 4);
    le(b, height, 4);
    le(b, 1, 2);
    le(b, bits, 2);
    le(b, bits == 8 ? 1 : 2, 4);  // the run-length compression of its size
    le(b, runs.size(), 4);
    le(b, 2835, 4);
    le(b, 2835, 4);
    le(b, colours, 4);
    le(b, 0, 4);
    for (int i = 0; i < colours; ++i) le(b, (i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (i * 53 % 256), 4);
    return b + runs;
}

void RunLengthPictures() {
    struct Kind {
        const char* name;
        int bits;
        QByteArray runs;
    };
    const Kind kinds[] = {
        {"rle8_early_end.bmp", 8, QByteArray::fromHex("0801" "0000" "0302" "0001")},
        {"rle8_jump.bmp", 8, QByteArray::fromHex("0403" "00020201" "0205" "0000" "0806" "0000" "0807" "0001")},
        {"rle8_short_rows.bmp", 8, QByteArray::fromHex("0209" "0000" "080a" "0000" "010b" "0000" "080c" "0001")},
        {"rle8_absolute.bmp", 8, QByteArray::fromHex("0008" "0102030405060708" "0000" "0004" "09" "0a" "0b" "0c" "0404" "0000" "0811" "0000" "0812" "0001")},
        {"rle4_early_end.bmp", 4, QByteArray::fromHex("0812" "0000" "0334" "0001")},
        {"rle4_jump_absolute.bmp", 4, QByteArray::fromHex("0004" "1234" "00020101" "0256" "0000" "0878" "0000" "089a" "0001")},
    };
    for (const Kind& k : kinds) Write(Seed("picture_fuzz", QLatin1String(k.name)), RunLengthBmp(k.bits, 8, 4, k.runs));
}

// Lists of renames a batch left in its folder when a rename after its first
// failed: a plan and a roof plan replaced and a file removed, or a removal
// alone. Spelt for save_list_fuzz: "{D}" for the folder's real path,
// "{I:<name>}" for each identity, the writer a gone one.
void SaveLists() {
    struct Variant {
        const char* name;
        QStringList staged;
        QStringList removed;
        int failingRename;
    };
    const Variant variants[] = {
        {"plan_roof_removal.lst", {"FUZZ.M1", "FUZZ.M2"}, {"FUZZ.CGK"}, 2},
        {"removal_between.lst", {"FUZZ.M1", "FUZZ.M2"}, {"FUZZ.S1", "FUZZ.K1"}, 2},
        {"index_last.lst", {"FUZZ.M1", "FUZZ.M2", "FUZZ.CGK", "MPLNDAT.IDX"}, {}, 3},
    };
    for (const Variant& v : variants) {
        QTemporaryDir dir;
        if (!dir.isValid()) Fail(QStringLiteral("no temporary folder"));
        const QString folder = QFileInfo(dir.path()).canonicalFilePath() + u'/';
        for (const QStringList& names : {v.staged, v.removed})
            for (const QString& n : names) Write(folder + n, "old " + n.toLatin1());
        QByteArray list;
        {
            base::FileBatch batch;
            for (const QString& n : v.staged) batch.stage(folder + n, "new " + n.toLatin1());
            for (const QString& n : v.removed) batch.remove(folder + n);
            base::testing_hooks::SetRenameFailure(EIO, v.failingRename);
            try {
                batch.commit();
            } catch (const base::RunError&) {
            }
            base::testing_hooks::SetRenameFailure(0);
            for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral(".tlvsave.*")}, QDir::Files | QDir::Hidden))
                list = ReadAll(f.filePath());
        }
        if (list.isEmpty()) Fail(QStringLiteral("no list of renames left for ") + QLatin1String(v.name));
        const QByteArray real = QFile::encodeName(folder.chopped(1));
        const QByteArray mine = "tmp" + QByteArray::number(QCoreApplication::applicationPid()) + '_';
        QList<QByteArray> lines = list.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QList<QByteArray> f = lines[i].split('\t');
            if (f.size() != 2 && f.size() != 4) continue;
            const int names = f.size() / 2;
            for (int k = 0; k < names; ++k) {
                f[k].replace(real, "{D}");
                f[k].replace(mine, "tmp2147483000_");
                f[names + k] = "{I:" + f[k].mid(f[k].lastIndexOf('/') + 1) + '}';
            }
            lines[i] = f.join('\t');
        }
        Write(Seed("save_list_fuzz", QLatin1String(v.name)), lines.join('\n'));
    }
}

// What may hold a lock file's name, for lock_name_fuzz: a lock file as the lock writes it, held or not, dated
// ahead, behind or now, with its rights taken away; and each thing that is
// no lock file.
void LockNames() {
    QTemporaryDir dir;
    if (!dir.isValid()) Fail(QStringLiteral("no temporary folder"));
    QByteArray made;
    {
        base::FileLock lock(dir.filePath(QStringLiteral("MPLNDAT.IDX")), 0);
        if (!lock.locked()) Fail(QStringLiteral("no lock file made"));
        made = ReadAll(lock.lockPath());
    }
    const auto seed = [](int kind, int flags, qint32 shift, const QByteArray& content) {
        QByteArray b;
        b += char(kind);
        b += char(flags);
        b += QByteArray(reinterpret_cast<const char*>(&shift), 4);
        return b + content;
    };
    struct Case {
        const char* name;
        int kind, flags;
        qint32 shift;
        QByteArray content;
    };
    const Case cases[] = {
        {"free", 0, 0, 0, {}},
        {"left_lock", 1, 0, 0, made},
        {"held_lock", 1, 1, 0, made},
        {"lock_dated_ahead", 1, 4, 7200, made},
        {"held_lock_dated_ahead", 1, 5, 86400, made},
        {"lock_dated_behind", 1, 4, -120, made},
        {"empty_lock", 1, 0, 0, {}},
        {"empty_lock_dated_ahead", 1, 4, 3600, {}},
        {"other_machine", 1, 4, 600, "4242\nTlvWINSX\nother-pc\n"},
        {"unreadable_lock", 1, 2, 0, made},
        {"pipe", 2, 0, 0, {}},
        {"link_outside", 3, 0, 0, {}},
        {"link_to_dev_zero", 4, 0, 0, {}},
        {"dangling_link", 5, 0, 0, {}},
        {"empty_folder", 6, 0, 0, {}},
        {"folder_with_a_file", 7, 0, 0, "x"},
        {"socket", 8, 0, 0, {}},
    };
    for (const Case& c : cases)
        Write(Seed("lock_name_fuzz", QLatin1String(c.name)), seed(c.kind, c.flags, c.shift, c.content));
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
    RunLengthPictures();
    SaveLists();
    LockNames();
    return 0;
}
