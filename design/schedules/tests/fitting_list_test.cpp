// The fitting list: rows scanned from the plan in memory, the texts of the
// three units, the list file, the CSV (read back by Python's csv module) and
// the window with its unit toggle, export and print (to a PDF).
#include "design/schedules/fitting_list.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/schedules/form_hirosu.h"
#include "design/state.h"
#include "platform/file_dialog.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/text_printer.h"
#include "shared/tests/pdf_text.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtGui/QResizeEvent>
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <sys/stat.h>

namespace design::schedules {
namespace {

class FittingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShapePlanTables();
        for (int f = 1; f <= MaxFloors; ++f) PlanElementNext(1, f) = 1;
        ProjectSettings(9) = 2;
        ModuleSize = 1820;
        FolderList(1) = folder.dataPath();
        ProjectCode = QStringLiteral("ABC");
    }
    // Appends an element to floor f: end points in field units and fields 5-8.
    void Add(int f, int x1, int y1, int x2, int y2, int f5, int f6, int f7, int f8) {
        const int e = PlanElementNext(1, f);
        const int v[8] = {x1, y1, x2, y2, f5, f6, f7, f8};
        for (int k = 0; k < 8; ++k) PlanElementTable(k + 1, f, e) = int16_t(v[k]);
        PlanElementNext(1, f) = int16_t(e + 1);
    }
    QString Data(const char* name) const { return folder.dataPath() + QLatin1String(name); }

    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
};

// Runs Python's csv reader over a CP932 file and returns its rows joined by "|" and "\n".
QString PythonCsv(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv,sys\n"
                            "with open(sys.argv[1], encoding='cp932', newline='') as f:\n"
                            "    raw = f.read()\n"
                            "assert '\\n' not in raw.replace('\\r\\n', '')\n"
                            "import io\n"
                            "for row in csv.reader(io.StringIO(raw)):\n"
                            "    sys.stdout.buffer.write(('|'.join(row) + '\\n').encode('utf-8'))\n"),
             path});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Readers of outside files (the fitting library, the schedule) under the sanitizer pass.
class ScheduleFiles : public FittingListTest {};

TEST_F(FittingListTest, ListFileLineOfAnExteriorSlidingWindow) {
    Add(1, 0, 0, 960, 0, 1, 0, 0, 0);             // a wall: no fitting
    Add(1, 0, 0, 0, 960, 2, 2000, 2000, 2000);    // fitting 1
    Add(1, 0, 0, 960, 0, 6, 0, 900, 1800);        // fitting 2
    Add(1, 0, 960, 960, 960, 5, 102, 1100, 1800); // fitting 3: slot 2, room side digit 1
    const auto rows = ScanFittings({});
    ASSERT_EQ(rows.size(), 3u);
    const QByteArray file = FittingListFile(rows);
    const QList<QByteArray> lines = file.split('\n');
    // CP932 bytes of the third line.
    QByteArray expected = "1,3,\"";
    EXPECT_TRUE(file.endsWith("\r\n"));
    EXPECT_EQ(rows[2].kind, QStringLiteral("片引戸"));
    EXPECT_EQ(rows[2].accessories, QStringLiteral("網戸 "));
    QFile::remove(Data("x.S3"));
    testing_support::WriteAll(Data("x.S3"), file);
    const QString text = PythonCsv(Data("x.S3"));
    EXPECT_EQ(text.split(u'\n')[2], QStringLiteral("1|3|片引戸|外部|片引戸|1820|1100|1800|網戸 "));
    EXPECT_TRUE(lines[2].startsWith(expected));
    EXPECT_TRUE(lines[2].contains(",1820,1100,1800,"));
}

TEST_F(FittingListTest, KindClassAndNameRules) {
    struct Case {
        int f5, f6, f7, f8;
        const char *kind, *cls, *name, *acc;
        int height;
    } cases[] = {
        {2, 0, 2000, 1900, "2枚引違", "外部", "2枚引違", "", 2000},     // panel digit 0 reads two panels
        {302, 2000, 1100, 1800, "出窓2枚引違", "外部", "出窓2枚引違", "", 1100},
        {2, 3000, 1100, 1800, "3枚引違", "外部", "3枚引違", "", 1100},
        {4, 0, -2000, -1900, "ドア", "内部", "ドア", "", 2000},
        {4, 20000, 2000, 2000, "両開ドア", "外部", "両開ドア", "", 2000},
        {7, 5, 2000, 2000, "ｼｬｯﾀｰ", "外部", "ｼｬｯﾀｰ", "00010", 2000},
        {11, 0, 0, 0, "折戸", "未定", "", "", 0},
        {11, 0, 1, 0, "折戸", "未定", "折戸", "", 0},
        {6, 44, 2000, 2000, "ﾌｨｯｸｽ", "外部", "玄関袖", "", 2000},
        {5, 37, 1800, 1800, "片引戸", "外部", "片引戸", "10002", 1800},
        {5, 90, 2000, 2000, "片引戸", "外部", "玄関戸", "", 2000},
        {5, 3, -2000, -1800, "片引戸", "内部", "和襖", "", 2000},
    };
    FittingNames names;
    names[90] = QStringLiteral("玄関戸");
    names[3] = QStringLiteral("和襖");
    for (const Case& c : cases) Add(1, 0, 0, 960, 0, c.f5, c.f6, c.f7, c.f8);
    const auto rows = ScanFittings(names);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].no, int(i) + 1);
        EXPECT_EQ(rows[i].kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(rows[i].cls, QString::fromUtf8(c.cls));
        EXPECT_EQ(rows[i].name, QString::fromUtf8(c.name));
        EXPECT_EQ(rows[i].accessories, AccessoryText(QString::fromUtf8(c.acc)));
        EXPECT_EQ(rows[i].height, c.height);
    }
    EXPECT_EQ(AccessoryText(QStringLiteral("10020")), QStringLiteral("網戸 雨戸"));
    EXPECT_EQ(AccessoryText(QStringLiteral("10002")), QStringLiteral("網戸 "));
    EXPECT_EQ(AccessoryText(QStringLiteral("11160")), QStringLiteral("網戸 面格子 手摺り ｼｬｯﾀｰ雨戸"));
    EXPECT_EQ(AccessoryText(QStringLiteral("00050")), QStringLiteral("連結雨戸"));
}

// The width is the opening's length scaled to mm, then rounded (halves to
// even): an oblique opening is listed as wide as it is, not from its length
// rounded to whole canvas units first.
TEST_F(FittingListTest, WidthFromTheLengthHalvesToEven) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2, module, width;
    } cases[] = {
        {"one module across", 0, 0, 960, 0, 1820, 1820},
        {"one module down", 0, 960, 0, 0, 1820, 1820},
        {"half a module", 0, 0, 480, 0, 1820, 910},
        // 3-4-5 diagonal of 2.5 units: 1820 / 96 x 2.5 = 47.40 (not 2 units, 38).
        {"3-4-5 of 2.5 units", 0, 0, 15, 20, 1820, 47},
        {"3-4-5 of 3.5 units", 0, 0, 21, 28, 1820, 66},  // 66.35 (not 4 units, 76)
        // A 2:1 window one module along and half across: 53.67 units =
        // 1017.4 mm (rounded to 54 units first it was listed 1024).
        {"2:1 window", 0, 0, 480, 240, 1820, 1017},
        {"2:1 door two modules", 0, 0, 960, 480, 1820, 2035},
        {"2:1 window at 1910", 0, 0, 480, 240, 1910, 1068},
        {"45 degrees", 0, 0, 480, 480, 1820, 1287},
    };
    for (const Case& c : cases) EXPECT_EQ(FittingWidth(c.x1, c.y1, c.x2, c.y2, c.module), c.width) << c.what;
}

TEST_F(FittingListTest, SizeTextsAndCsvNumbers) {
    EXPECT_EQ(SizeText(1820, 0, true), QStringLiteral("1,820mm"));
    EXPECT_EQ(SizeText(1820, 1), QStringLiteral("6.0尺"));
    EXPECT_EQ(SizeText(1820, 2), QStringLiteral("1.820ｍ"));
    EXPECT_EQ(SizeText(0, 0), QStringLiteral("mm"));
    EXPECT_EQ(SizeText(0, 1), QStringLiteral("尺"));
    EXPECT_EQ(SizeText(0, 2), QStringLiteral("ｍ"));
    EXPECT_FLOAT_EQ(CsvSize(1820, 1), 6.0f);
    EXPECT_FLOAT_EQ(CsvSize(1850, 1), 6.1f);
    EXPECT_FLOAT_EQ(CsvSize(1820, 2), 1.82f);
    EXPECT_EQ(UnitButtonCaption(0), QStringLiteral("尺表示"));
    EXPECT_EQ(UnitButtonCaption(2), QStringLiteral("mm表示"));

    std::vector<GridRow> rows{{"1", "1", "片引戸", "外部", "片引戸", "網戸 ", {1820, 910, 0}}};
    for (int mode = 0; mode < 3; ++mode) {
        testing_support::WriteAll(Data("t.csv"), FittingCsv(rows, mode));
        const QStringList lines = PythonCsv(Data("t.csv")).split(u'\n');
        const QString u = UnitWord(mode);
        EXPECT_EQ(lines[0], QStringLiteral("階|No|種    類|分類|名    称|建具巾%1|建具高%1|内法高%1|付  属  品").arg(u));
        const char* sizes[] = {"1820|910|0", "6|3|0", "1.82|0.91|0"};
        EXPECT_EQ(lines[1], QStringLiteral("1|1|片引戸|外部|片引戸|%1|網戸 ").arg(QLatin1String(sizes[mode])));
    }
}

TEST_F(ScheduleFiles, LibraryNamesNeedElevenRecordsAndAreNeverCreated) {
    const QString lib = folder.file(QStringLiteral("ZUDUROV.tlk"));
    EXPECT_TRUE(ReadFittingNames(lib)[1].isEmpty());
    EXPECT_FALSE(QFile::exists(lib));
    QByteArray bytes(256 * 11, '\0');
    bytes.replace(28 * 1, 4, "ABCD");          // name 2 of record 1
    bytes.replace(256 * 10 + 28 * 8, 2, "ZZ");  // name 99: record 11, entry 9
    testing_support::WriteAll(lib, bytes);
    const auto names = ReadFittingNames(lib);
    EXPECT_EQ(names[2], QStringLiteral("ABCD"));
    EXPECT_EQ(names[99], QStringLiteral("ZZ"));
    testing_support::WriteAll(lib, bytes.left(256 * 10));
    EXPECT_TRUE(ReadFittingNames(lib)[2].isEmpty());
}

TEST_F(FittingListTest, WindowWithoutFittingsKeepsFifteenRowsAndTogglesBack) {
    FormHirosu form;
    EXPECT_EQ(form.MSFlexGrid1->rowCount(), 15);
    EXPECT_TRUE(QFile::exists(Data("ABC.S3")));
    EXPECT_EQ(testing_support::ReadAll(Data("ABC.S3")), QByteArray());
    EXPECT_TRUE(QFile::exists(Data("ABC.S4")));
    form.Command5_Click();
    EXPECT_EQ(form.cell(1, 5), QStringLiteral("尺"));
    EXPECT_EQ(form.Command5->text(), QStringLiteral("ｍ表示"));
}

// Maximised (or drawn larger) the list's grid takes what the window gains
// and the buttons keep to the bottom edge, below the grid; back at its
// designed size everything stands where it was designed.
TEST_F(FittingListTest, TheGridGrowsWithTheWindow) {
    FormHirosu form;
    const QSize design = form.size();
    const QRect grid = form.MSFlexGrid1->geometry();
    const QPoint close = form.Command1->pos();
    for (const QSize grown : {QSize(design.width() * 2, design.height() * 3), QSize(design.width() + 1, design.height()),
                              QSize(design.width(), design.height() + 200)}) {
        SCOPED_TRACE(testing::Message() << grown.width() << "x" << grown.height());
        form.resize(grown);
        QResizeEvent e(grown, design);
        QCoreApplication::sendEvent(&form, &e);
        EXPECT_EQ(form.MSFlexGrid1->width(), grid.width() + grown.width() - design.width());
        EXPECT_EQ(form.MSFlexGrid1->height(), grid.height() + grown.height() - design.height());
        for (QPushButton* b : {form.Command1, form.Command2, form.Command3, form.Command4, form.Command5}) {
            EXPECT_GE(b->y(), form.MSFlexGrid1->geometry().bottom());
            EXPECT_LE(b->geometry().bottom(), grown.height());
        }
        EXPECT_EQ(form.Command1->y(), close.y() + grown.height() - design.height());
    }
    form.resize(design);
    QResizeEvent back(design, design);
    QCoreApplication::sendEvent(&form, &back);
    EXPECT_EQ(form.MSFlexGrid1->geometry(), grid);
    EXPECT_EQ(form.Command1->pos(), close);
}

TEST_F(FittingListTest, WindowTogglesUnitsAndExportsBothCsvFiles) {
    Add(1, 0, 960, 960, 960, 5, 102, 1100, 1800);
    Add(2, 0, 0, 0, 1920, 2, 2000, -2000, -1850);
    FormHirosu form;
    ASSERT_EQ(form.MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(form.cell(1, 5), QStringLiteral("1,820mm"));
    EXPECT_EQ(form.cell(2, 5), QStringLiteral("3,640mm"));
    form.Command5_Click();
    EXPECT_EQ(form.cell(1, 5), QStringLiteral("6.0尺"));
    form.Command5_Click();
    EXPECT_EQ(form.cell(1, 5), QStringLiteral("1.820ｍ"));
    EXPECT_EQ(form.Command5->text(), QStringLiteral("mm表示"));
    form.Command5_Click();
    EXPECT_EQ(form.cell(1, 5), QStringLiteral("1,820mm"));
    EXPECT_EQ(form.cell(2, 7), QStringLiteral("1,850mm"));
    form.Command5_Click();  // shaku

    // Cancel writes nothing.
    dialogs.onShow([](QDialog& d) { d.reject(); });
    form.Command4_Click();
    EXPECT_FALSE(QFile::exists(Data("ABCTG.csv")));
    EXPECT_FALSE(QFile::exists(Data("ABCRM.csv")));

    QString title;
    dialogs.onShow([&](QDialog& d) {
        title = d.windowTitle();
        d.accept();
    });
    form.Command4_Click();
    EXPECT_EQ(title, QStringLiteral("ＣＳＶファイル出力"));
    const QStringList tg = PythonCsv(Data("ABCTG.csv")).split(u'\n');
    EXPECT_EQ(tg[0], QStringLiteral("階|No|種    類|分類|名    称|建具巾尺|建具高尺|内法高尺|付  属  品"));
    EXPECT_EQ(tg[1], QStringLiteral("1|1|片引戸|外部|片引戸|6|3.6|5.9|網戸 "));
    EXPECT_EQ(tg[2], QStringLiteral("2|1|2枚引違|内部|2枚引違|12|6.6|6.1|"));
    // The room CSV carries the schedule's lines after its header.
    const QStringList rm = PythonCsv(Data("ABCRM.csv")).split(u'\n');
    EXPECT_EQ(rm[0], QStringLiteral("種|室名・室番|階||面積|単位"));
}

TEST_F(FittingListTest, PrinterChoiceCancelledChangesNothing) {
    FormHirosu form;
    QString title;
    dialogs.onShow([&](QDialog& d) {
        title = d.metaObject()->className();
        d.reject();
    });
    form.Command3_Click();
    EXPECT_EQ(title, QStringLiteral("QPrintDialog"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FittingListTest, FailedExportIsReportedAndLeavesNoHalfFile) {
    Add(1, 0, 960, 960, 960, 5, 102, 1100, 1800);
    FormHirosu form;
    const QString bad = folder.path() + "missing/ABCTG.csv";
    dialogs.onShow([&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(bad);
        d.accept();
    });
    form.Command4_Click();
    EXPECT_FALSE(QFile::exists(bad));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ＣＳＶファイル出力"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(bad));
    EXPECT_FALSE(QFile::exists(Data("ABCRM.csv")));
}

// Ends the test program, failed, when it is still alive after ten seconds.
class ExportWatch {
public:
    ExportWatch()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(10), [this] { return over_; })) {
                  std::fputs("the export never ended\n", stderr);
                  std::_Exit(1);
              }
          }) {}
    ~ExportWatch() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            over_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread thread_;
};

// A project whose room-area schedule ".S4" is a pipe, a device or a file
// that cannot be read as a schedule: the export ends at once with the
// message that the schedule could not be read (never waiting on the pipe or
// reading the device without end), the fitting CSV written, the room CSV
// left alone.
TEST_F(FittingListTest, ScheduleThatCannotBeReadIsReportedAsSuch) {
    Add(1, 0, 960, 960, 960, 5, 102, 1100, 1800);
    const QString schedule = Data("ABC.S4");
    struct Case {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(schedule).constData(), 0644) == 0; }},
        {"a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), schedule); }},
        {"a folder", [&] { return QDir().mkpath(schedule); }},
        {"a line cut short", [&] {
             testing_support::WriteAll(schedule, "1,\"A\",2,\"\",.25,\"B\"\r\n3,\"C\"\r\n");
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Data("ABCTG.csv"));
        testing_support::WriteAll(Data("ABCRM.csv"), "old rooms");
        platform::ScriptedMsgBoxes shown;  // this case's boxes
        FormHirosu form;  // its loading writes the schedule anew
        QFile::remove(schedule);
        ASSERT_TRUE(c.make());
        // An export that waits on the pipe or reads the device without end
        // ends the test program, failed, instead of holding it up.
        ExportWatch watch;
        dialogs.onShow([](QDialog& d) { d.accept(); });
        form.Command4_Click();
        ASSERT_EQ(shown.shown().size(), 1);
        EXPECT_EQ(shown.shown()[0].title, QStringLiteral("ＣＳＶファイル出力"));
        EXPECT_EQ(shown.shown()[0].text, QStringLiteral("室面積表ファイルを読み込めません。\n") + schedule);
        EXPECT_TRUE(QFile::exists(Data("ABCTG.csv")));
        EXPECT_EQ(testing_support::ReadAll(Data("ABCRM.csv")), QByteArray("old rooms"));
        QFile::remove(schedule);
        QDir().rmdir(schedule);
    }
}

TEST_F(ScheduleFiles, RoomCsvCopiesTheScheduleAndIsEmptyWithoutIt) {
    EXPECT_TRUE(RoomAreaCsv({}, false).isEmpty());
    testing_support::WriteAll(Data("s.S4"), RoomAreaCsv(QByteArray("1,\"A\",2,\"\",.25,\"B\"\r\n3,\"C\",1,\"\",12.5,\"D\"\r\n"), true));
    const QStringList rm = PythonCsv(Data("s.S4")).split(u'\n');
    EXPECT_EQ(rm[1], QStringLiteral("1|A|2||0.25|B"));
    EXPECT_EQ(rm[2], QStringLiteral("3|C|1||12.5|D"));
}

// Pages of a PDF and its text, by poppler's pdfinfo and pdftotext.
using shared_test::PdfPages;
using shared_test::PdfText;

TEST_F(FittingListTest, PrintFillsWholePagesWithoutATrailingEmptyOne) {
    // Rows per page, measured as the print measures them.
    const int perPage = shared_test::PrintedRowsPerPage(Data("probe.pdf"), 9);
    ASSERT_GT(perPage, 10);
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        PlanElementNext(1, 1) = 1;
        for (int i = 0; i < perPage + extra; ++i) Add(1, 0, 0, 960, 0, 5, 2, 1100, 1800);
        FormHirosu form;
        const QString pdf = Data(extra ? "two.pdf" : "one.pdf");
        platform::TextPrinter::SetPrintToFile(pdf);
        boxes.answer(platform::MsgResult::No);
        form.Command2_Click();
        EXPECT_FALSE(QFile::exists(pdf));
        boxes.answer(platform::MsgResult::Yes);
        form.Command2_Click();
        EXPECT_EQ(PdfPages(pdf), 1 + extra);
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("<<< 建具設定リスト >>>")));
        EXPECT_TRUE(text.contains(QStringLiteral("ﾌｧｲﾙ名[ABC]")));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page +1\\b"))));
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("Page +2\\b"))), extra == 1);
        EXPECT_TRUE(text.contains(QStringLiteral("1,820mm")));
    }
    platform::TextPrinter::SetPrintToFile({});
}

}  // namespace
}  // namespace design::schedules
