// The windows of the take-off: the confirmation "屋根・外壁面積確認", the
// result "集計数量" with its print and CSV, and the whole run from the main
// window on the sample project (the golden final list).
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "base/text_file.h"
#include "platform/busy.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/text_printer.h"
#include "structure/drawing_window/pick_state.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/storage/roof_data_file.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/roof_framing/koya.h"
#include "structure/takeoff/takeoff_windows.h"
#include "structure/takeoff/tests/takeoff_support.h"
#include "shared/tests/hex_fixture.h"
#include "shared/tests/pdf_text.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

using namespace structure;
using platform::MsgResult;
using takeoff_test::Project;
using takeoff_test::Record;

namespace {

using shared_test::HexFixture;

// A roof data header: totals (2, 1), (2, 2), roof parts (4, 1..4), wall parts (5, 1..3).
QByteArray RoofHeader(int roof, int wall, std::array<int, 4> roofParts, std::array<int, 3> wallParts) {
    // Record takes word indexes, so word 9 lies at byte 18. Word 11 is no area: it is read back
    // through moduleSize(), which lets a test see that a rewrite of the areas leaves it alone.
    QByteArray r = Record({{9, roof}, {10, wall}, {11, 1820}});
    // Part k + 1 goes to word 27 + k, so the four roof parts fill bytes 54 to 61.
    for (int k = 0; k < 4; ++k) base::PutI16(r, 2 * (27 + k), int16_t(roofParts[k]));
    // The three wall parts fill words 36 to 38, bytes 72 to 77.
    for (int k = 0; k < 3; ++k) base::PutI16(r, 2 * (36 + k), int16_t(wallParts[k]));
    return r;
}

// Reads the CSV with Python's own csv module, so that the quoting is judged by a reader other than
// the program's. Each row comes back as its field count and then its fields, all joined by "|": a
// row of three fields a, b, c gives "3|a|b|c". The count shows an extra or missing field that the
// joined text alone could hide. Bytes that do not decode as cp932 raise an error in Python, which
// ends it with a nonzero exit code.
QString PythonCsv(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv,sys\n"
                            "with open(sys.argv[1], encoding='cp932', newline='') as f:\n"
                            "    for row in csv.reader(f):\n"
                            "        sys.stdout.buffer.write(('%d|' % len(row) + '|'.join(row) + '\\n').encode('utf-8'))\n"),
             path});
    p.waitForFinished();
    // EXPECT and not ASSERT, since an ASSERT cannot stand in a function that returns a value. The
    // text on standard error gives Python's reason.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return QString::fromUtf8(p.readAllStandardOutput());
}

using shared_test::PdfPages;
using shared_test::PdfText;

// Gives each test its own project folder together with scripted answers for message boxes and
// dialogs. Project makes no ".K7", so a test that needs roof data writes it with roof() before it
// builds a window.
class TakeoffWindowFiles : public ::testing::Test {
protected:
    // The choices made in the confirmation live in this global and outlast the window, so a test
    // must not start with those of the one before.
    void SetUp() override { PickPointList = {}; }
    // The output path is set on the class and not on a window, so without this a later test would
    // go on printing into a folder that is gone.
    void TearDown() override { platform::TextPrinter::SetPrintToFile({}); }
    void roof(const QByteArray& header) { testing_support::WriteAll(p.data(QStringLiteral(".K7")), header); }
    Project p;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
};

}  // namespace

// The parts must not add up to more than their total. If they do, part 1 takes the whole total and
// the others become 0. Index 0 of both arrays is unused, so part k stands at index k.
TEST(TakeoffAreas, Normalised) {
    TakeoffAreas a;
    // Areas are whole tenths: 1200 is shown as 120.0. The roof parts add up to 1400, which is
    // above the total of 1200.
    a.roofTotal = 1200, a.roof = {0, 500, 400, 300, 200};
    a.wallTotal = 900, a.wall = {0, -50, 400, 500};
    a = NormalisedAreas(a);
    EXPECT_EQ(a.roofTotal, 1200);
    // 1200 is below 500 + 400 + 300 + 200, so the split is given up and the total itself stays.
    EXPECT_EQ(a.roof, (std::array<int16_t, 5>{0, 1200, 0, 0, 0}));
    // The negative part becomes 0 first: 900 is not below 0 + 400 + 500.
    EXPECT_EQ(a.wallTotal, 900);
    // 0 + 400 + 500 equals the total, and an equal sum keeps its split.
    EXPECT_EQ(a.wall, (std::array<int16_t, 4>{0, 0, 400, 500}));
}

TEST_F(TakeoffWindowFiles, NoRoofDataRefusesAndCreatesNothing) {
    // Building the confirmation window sets this state to 1, so a 99 that is still there shows
    // that the refusal leaves the state as it found it.
    StructDrawState = 99;
    EXPECT_FALSE(ShowForkYGsu(nullptr));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("小屋伏図が作成されていません。"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("データ確認"));
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(dialogs.shownTitles().isEmpty());
    // Opening a file to look into it can create it, so the check for roof data has to leave no
    // empty ".K7" behind.
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".K7"))));
    // An empty file is no roof data either, and stays as it is.
    roof({});
    EXPECT_FALSE(ShowForkYGsu(nullptr));
    EXPECT_TRUE(QFile::exists(p.data(QStringLiteral(".K7"))));
}

// Follows the areas from the header through the window and back to the file. The header has the
// same numbers as the Normalised test, so the window must show and save the corrected parts and
// not the stored ones. The second record, filled with 'e', stands for the data that the rewrite
// must not touch.
TEST_F(TakeoffWindowFiles, AreasAreShownAndWrittenBack) {
    const QByteArray header = RoofHeader(1200, 900, {500, 400, 300, 200}, {-50, 400, 500});
    roof(header + QByteArray(256, 'e'));
    ForkYGsu d;
    EXPECT_EQ(StructDrawState, 1);
    // Roof part 1 was stored as 500 but has taken over the total of 1200 tenths, hence 120.0 and
    // not 50.0.
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("120.0"));
    // The stored -50 of wall part 1 has become 0.
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("0.0"));
    EXPECT_EQ(d.Text2->text(), QStringLiteral("2400"));
    EXPECT_EQ(d.Combo1[2]->currentText(), QStringLiteral("無し"));
    // The default height is in the shared choices as soon as the window is built, before any
    // button is pressed.
    EXPECT_EQ(PickPointList.y[4], 2400.0f);
    // Combo1[k] ends up in y[k + 1] as the index of the chosen entry. Combo1[1] is left alone to
    // show that an untouched box gives 0.
    d.Combo1[0]->setCurrentIndex(1);
    d.Combo1[2]->setCurrentIndex(3);
    d.Command1_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(StructDrawState, 1);
    const QByteArray after = testing_support::ReadAll(p.data(QStringLiteral(".K7")));
    // The header is read again from the disk, so these checks see what was saved and not what the
    // window holds.
    const RoofDataHeader h = ReadRoofData(base::RecordFile(p.data(QStringLiteral(".K7")))).header;
    EXPECT_EQ(h.roofAreaTenths(), 1200);
    // Parts 2 to 4 must be written as 0 as well. If only the total and part 1 were saved, the file
    // would still hold a split that is larger than its total.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(h.roofAreaPart(k), k == 1 ? 1200 : 0);
    EXPECT_EQ(h.netWallAreaTenths(), 900);
    EXPECT_EQ(h.wallAreaPart(1), 0);
    EXPECT_EQ(h.wallAreaPart(3), 500);
    EXPECT_EQ(h.moduleSize(), 1820);
    EXPECT_EQ(after.mid(256), QByteArray(256, 'e'));  // the rest of the file as it was
    EXPECT_EQ(PickPointList.y[1], 1.0f);
    EXPECT_EQ(PickPointList.y[2], 0.0f);
    EXPECT_EQ(PickPointList.y[3], 3.0f);
    EXPECT_EQ(PickPointList.y[4], 2400.0f);
}

// Each LostFocus handler returns true when it takes the value. When it refuses, it returns false,
// shows a message and puts the last accepted text back. The parts here add up to exactly 1400, so
// the window starts with all four as stored.
TEST_F(TakeoffWindowFiles, AreaAndCeilingChecks) {
    roof(RoofHeader(1400, 0, {500, 400, 300, 200}, {0, 0, 0}));
    ForkYGsu d;
    // 123.45 is cut to 123.4; the total takes parts 2-4 as they are.
    d.Text1[0]->setText(QStringLiteral("123.45"));
    EXPECT_TRUE(d.Text1_LostFocus(0));
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("123.4"));
    EXPECT_EQ(d.areas().roof[1], 1234);
    // Editing part 1 makes the total anew from all parts: 1234 + 400 + 300 + 200 = 2134.
    EXPECT_EQ(d.areas().roofTotal, 1234 + 900);
    // No area beyond 16 bits of tenths: refused, the value before is back.
    d.Text1[0]->setText(QStringLiteral("4000"));
    // 4000 is 40000 tenths, and a signed 16-bit word ends at 32767.
    EXPECT_FALSE(d.Text1_LostFocus(0));
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("123.4"));
    EXPECT_EQ(d.areas().roof[1], 1234);
    d.Text1[0]->setText(QStringLiteral("3276.7"));
    // 3276.7 is 32767 tenths and would fit alone, but the total would be 32767 + 900 = 33667.
    EXPECT_FALSE(d.Text1_LostFocus(0));  // with parts 2-4 the total is too large
    // One message for each of the two refusals; the accepted 123.45 gave none.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("面積確認"));
    d.Text1[1]->setText(QStringLiteral("3276.7"));
    // The same 3276.7 passes for the wall, because the other wall parts are 0 and the total is
    // exactly 32767.
    EXPECT_TRUE(d.Text1_LostFocus(1));
    d.Text1[1]->setText(QStringLiteral("-12.36"));
    EXPECT_TRUE(d.Text1_LostFocus(1));  // a negative area stays as entered
    // -12.36 is -123.6 tenths and goes down to -124. Cutting towards zero would give -123.
    EXPECT_EQ(d.areas().wall[1], -124);
    // The reference ceiling height.
    for (const char* bad : {"999", "6001"}) {
        // 999 and 6001 lie one step outside the range. The text goes back to 2400 each time, as
        // neither value was accepted.
        d.Text2->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(d.Text2_LostFocus());
        EXPECT_EQ(d.Text2->text(), QStringLiteral("2400"));
        EXPECT_EQ(boxes.shown().last().text, QStringLiteral("基準天井高は1000～6000mmの範囲です。"));
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("基準天井高確認"));
    }
    // Both ends of the range belong to it.
    for (const char* good : {"1000", "6000"}) {
        d.Text2->setText(QString::fromLatin1(good));
        EXPECT_TRUE(d.Text2_LostFocus());
    }
    // A refused value stops "集計開始".
    const QByteArray before = testing_support::ReadAll(p.data(QStringLiteral(".K7")));
    d.Text2->setText(QStringLiteral("500"));
    // No LostFocus call comes before this one, so the button has to check the height itself before
    // it writes anything.
    d.Command1_Click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(testing_support::ReadAll(p.data(QStringLiteral(".K7"))), before);
}

// A drawing counts as saved when its file has content. The three cases are ".K1" with content,
// ".K2" empty and ".K3" absent. The empty ".S2" shows that the same rule decides whether there is
// a previous result to open.
TEST_F(TakeoffWindowFiles, SavedDrawingsAndThePreviousResult) {
    roof(RoofHeader(100, 100, {100, 0, 0, 0}, {100, 0, 0}));
    // Writes 512 bytes, a header and one empty element record, which is enough to count as saved.
    p.drawing(QStringLiteral(".K1"), Record());
    testing_support::WriteAll(p.data(QStringLiteral(".K2")), {});  // empty: not saved, and deleted
    testing_support::WriteAll(p.data(QStringLiteral(".S2")), {});
    {
        ForkYGsu d;
        EXPECT_EQ(d.Label4[2]->text(), QStringLiteral("○"));  // 基礎図
        EXPECT_EQ(d.Label4[3]->text(), QStringLiteral("×"));  // 土台伏図
        EXPECT_EQ(d.Label4[4]->text(), QStringLiteral("×"));  // 柱伏図
        EXPECT_EQ(d.Label4[0]->text(), QStringLiteral("×"));  // 平面図
        // The list file exists but is empty, so there is nothing to show.
        EXPECT_FALSE(d.Command3->isEnabled());
        // 中止: state 0, the ceiling choice 0, nothing written.
        d.Command2_Click();
        EXPECT_EQ(StructDrawState, 0);
        // Cancelling takes back the 2400 that building the window had put here.
        EXPECT_EQ(PickPointList.y[4], 0.0f);
    }
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".K2"))));
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".S2"))));
    // This file was absent from the start, and looking for it must not have made it.
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".K3"))));
    EXPECT_EQ(testing_support::ReadAll(p.data(QStringLiteral(".K7"))),
              RoofHeader(100, 100, {100, 0, 0, 0}, {100, 0, 0}));
    // A list with content: "既存内容" opens the result over the confirmation.
    testing_support::WriteAll(p.data(QStringLiteral(".S2")), "6,\"布基礎\",\"\",\"\",25.4,\"ｍ\"\r\n");
    ForkYGsu d;
    EXPECT_TRUE(d.Command3->isEnabled());
    // -1 stays if no dialog opens, so the check below cannot pass by accident.
    int rows = -1;
    // The handler waits for the next dialog to open. The row count has to be taken inside it,
    // while the result window still exists.
    dialogs.onShow([&](QDialog& w) {
        rows = static_cast<ForkHirosu&>(w).MSFlexGrid1->rowCount();
        w.accept();
    });
    d.Command3_Click();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(dialogs.shownTitles(), QStringList({"集計数量"}));
}

// The grid shows quantities laid out for reading, while the CSV carries them as they stand in the
// list. cell() counts rows from 1 and columns from 0, and rowCount() leaves out the headings.
TEST_F(TakeoffWindowFiles, ResultGridAndCsv) {
    {
        // No list: an empty grid, and no file is made.
        ForkHirosu d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("集計数量"));
        EXPECT_EQ(d.MSFlexGrid1->rowCount(), 0);
        EXPECT_EQ(d.MSFlexGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("名 称・材 種"));
        EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".S2"))));
    }
    // The three quantities cover a whole number, a fraction and a value too small for two
    // decimals.
    testing_support::WriteAll(p.data(QStringLiteral(".S2")),
                              base::ToSjis(QStringLiteral("0,\"仮設電気\",\"\",\"\",3,\"式\"\r\n"
                                                          "7,\"柱\",\"杉 一等\",\"3.0m\",12.5,\"本\"\r\n"
                                                          "9,\"什器\",\"\",\"\",.004,\"ケ\"\r\n")));
    ForkHirosu d;
    ASSERT_EQ(d.MSFlexGrid1->rowCount(), 3);
    EXPECT_EQ(d.cell(1, 0), QStringLiteral("0"));
    // A whole number gets three blanks in the place of ".00", which keeps its digits in line with
    // those of 12.50.
    EXPECT_EQ(d.cell(1, 4), QStringLiteral("3   "));
    EXPECT_EQ(d.cell(2, 2), QStringLiteral("杉 一等"));
    EXPECT_EQ(d.cell(2, 4), QStringLiteral("12.50"));
    // .004 has nothing left at two decimals, so it is laid out as a whole 0.
    EXPECT_EQ(d.cell(3, 4), QStringLiteral("0   "));
    // Cancel: nothing written, nothing shown.
    dialogs.onShow([](QDialog& w) { w.reject(); });
    d.Command4_Click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(p.data(QStringLiteral(".csv"))));
    // The CSV: eight headings, then the six values of each row.
    QString title;
    dialogs.onShow([&](QDialog& w) {
        title = w.windowTitle();
        w.accept();  // the proposed name: data folder + code + ".csv"
    });
    d.Command4_Click();
    EXPECT_EQ(title, QStringLiteral("ＣＳＶファイル出力"));
    const QStringList lines = PythonCsv(p.data(QStringLiteral(".csv"))).split(u'\n', Qt::SkipEmptyParts);
    // One line of headings and three rows.
    ASSERT_EQ(lines.size(), 4);
    // The headings name eight columns, but the rows below have six values: the unit price and the
    // amount have a heading and no value.
    EXPECT_EQ(lines[0], QStringLiteral("8|種|名称・材種|規格・等級|寸法|数量|単位|単価|金額"));
    // 12.5 and not the 12.50 of the grid: the value comes from the list. In the same way the next
    // row keeps its .004, which the grid shows as 0.
    EXPECT_EQ(lines[2], QStringLiteral("6|7|柱|杉 一等|3.0m|12.5|本"));
    EXPECT_EQ(lines[3], QStringLiteral("6|9|什器|||.004|ケ"));
    // A file that cannot be written is reported, and no half file is left.
    const QString bad = p.folder.path() + "missing/ABC.csv";
    dialogs.onShow([&](QDialog& w) {
        // Unlike the accepted dialog before, this one must be given a name of its own, so it is
        // cast to reach selectFile().
        static_cast<QFileDialog&>(w).selectFile(bad);
        w.accept();
    });
    d.Command4_Click();
    // The cancelled and the successful export showed no message, so the single box belongs to this
    // failure.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ＣＳＶファイル出力"));
    EXPECT_FALSE(QFile::exists(bad));
}

// Prints a list that fills one page exactly and then one with a single row more, so that a page
// break one row early or late shows in the page count.
TEST_F(TakeoffWindowFiles, PrintPagesHeadsAndFrames) {
    // The number of rows that fit is measured with a trial print, since it can differ with the
    // fonts of the machine.
    const int perPage = shared_test::PrintedRowsPerPage(p.data(QStringLiteral("probe.pdf")), 9);
    // Stops here if the trial print gave nothing usable, as the page counts below would then mean
    // nothing.
    ASSERT_GT(perPage, 10);
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        QString list;
        // Only row 1 has a fraction. The text search below looks for it as 12.50, the form used in
        // the grid.
        for (int i = 1; i <= perPage + extra; ++i)
            list += QStringLiteral("6,\"布基礎%1\",\"\",\"\",%2,\"ｍ\"\r\n").arg(i).arg(i == 1 ? QStringLiteral("12.5") : QStringLiteral("3"));
        testing_support::WriteAll(p.data(QStringLiteral(".S2")), base::ToSjis(list));
        ForkHirosu d;
        // Each pass has a PDF of its own. With a shared name, the check after "No" would find the
        // file of the first pass.
        const QString pdf = p.data(extra ? QStringLiteral("two.pdf") : QStringLiteral("one.pdf"));
        platform::TextPrinter::SetPrintToFile(pdf);
        boxes.answer(MsgResult::No);
        d.Command2_Click();
        EXPECT_FALSE(QFile::exists(pdf));
        boxes.answer(MsgResult::Yes);
        d.Command2_Click();
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("集計数量明細の印刷"));
        EXPECT_EQ(PdfPages(pdf), 1 + extra);
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("<<< 集計数量明細 >>>")));
        EXPECT_TRUE(text.contains(QStringLiteral("ﾌｧｲﾙ名[ABC]")));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page +1\\b"))));
        // The second page number must appear with the extra row and must be missing without it.
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("Page +2\\b"))), extra == 1);
        // The patterns allow any number of blanks between columns, since text taken from a PDF
        // does not keep the exact spacing.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("6 +布基礎1 +12\\.50 +ｍ"))));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("種 +名 +称 .* 単位"))));
    }
}

TEST_F(TakeoffWindowFiles, PrinterChoiceCancelledOrPrintingToAFile) {
    testing_support::WriteAll(p.data(QStringLiteral(".S2")), "6,\"x\",\"\",\"\",1,\"m\"\r\n");
    ForkHirosu d;
    QString cls;
    dialogs.onShow([&](QDialog& w) {
        // The class name is taken inside the handler, because the dialog is gone once the click
        // returns. It shows that this is Qt's own print dialog.
        cls = QString::fromLatin1(w.metaObject()->className());
        w.reject();
    });
    d.Command3_Click();
    EXPECT_EQ(cls, QStringLiteral("QPrintDialog"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Without a printer the choice "Print to File (PDF)" serves the later jobs.
    const QString pdf = p.data(QStringLiteral("chosen.pdf"));
    dialogs.onShow([&](QDialog& w) {
        // The boxes are searched by the entry they offer, not by name. findText() gives -1 for a
        // box without that entry, and such a box stays as it is.
        for (QComboBox* c : w.findChildren<QComboBox*>()) {
            const int i = c->findText(QStringLiteral("Print to File (PDF)"));
            if (i >= 0) c->setCurrentIndex(i);
        }
        if (auto* file = w.findChild<QLineEdit*>(QStringLiteral("filename"))) file->setText(pdf);
        w.accept();
    });
    d.Command3_Click();
    boxes.answer(MsgResult::Yes);
    // No SetPrintToFile call comes before this, so the path can come only from the dialog accepted
    // above.
    d.Command2_Click();
    EXPECT_EQ(PdfPages(pdf), 1);
}

// The progress window is reached through Progress(), which is null while none is shown. Showing it
// also sets the hourglass, and closing it must undo both, or the pointer would stay busy after the
// run.
TEST(TakeoffProgress, StageTextsAndTheHourglass) {
    EXPECT_EQ(Progress(), nullptr);
    ProgressText(QStringLiteral("ignored"));  // no window: nothing happens
    ProgressShow(nullptr);
    ASSERT_NE(Progress(), nullptr);
    EXPECT_EQ(Progress()->windowTitle(), QStringLiteral("数量自動集計"));
    EXPECT_EQ(Progress()->Label1->text(), QStringLiteral("集計中"));
    EXPECT_TRUE(Progress()->Label2->text().isEmpty());
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Hourglass);
    ProgressText(QStringLiteral("基礎図集計中"));
    EXPECT_EQ(Progress()->Label2->text(), QStringLiteral("基礎図集計中"));
    ProgressClose();
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
}

// The whole take-off from the main window's command on the sample project.
class TakeoffRunFiles : public ::testing::Test {
protected:
    // The order matters: the master files, the plan and the drawings must be in the folder before
    // the main window opens the project, and the take-off is installed once that window exists.
    // The hooks and the error reporter are shared by the whole process, so they are set anew for
    // each test.
    void SetUp() override {
        Hooks() = StructHooks{};
        // Collects the error numbers so that a test can require that there were none.
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        QDir().mkpath(folder.dataPath());
        for (const char* name : {"KSIZE.K", "ZAISET.K", "ZAI01.K"})
            QFile::copy(testing_support::BuildProgramFolder() + QLatin1String(name), folder.file(QLatin1String(name)));
        const QString data = folder.dataPath();
        // The sample plan with brace marks.
        testing_support::WriteAll(data + "SAMPLE.M1", HexFixture(QStringLiteral("structure/takeoff/tests/fixtures/SAMPLE.M1.hex")));
        testing_support::WriteAll(data + "MPLNDAT.IDX", HexFixture(QStringLiteral("structure/tests/fixtures/SAMPLE.IDX.hex")));
        for (const char* ext : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"})
            testing_support::WriteAll(data + "SAMPLE." + ext,
                                      HexFixture(QStringLiteral("structure/takeoff/tests/fixtures/SAMPLE.%1.hex").arg(QLatin1String(ext))));
        // The project is named by its path without an extension. A null window would make the
        // tests crash later, so the set-up stops here.
        main.reset(KozoMain({data + "SAMPLE"}));
        ASSERT_TRUE(main);
        InstallTakeoff();
    }
    void TearDown() override {
        // The window is destroyed first, while the hooks and the reporter are still in place. The
        // reporter must then be cleared, because its lambda holds a pointer to this fixture.
        main.reset();
        Hooks() = StructHooks{};
        base::SetReporter({});
    }
    QString data(const char* ext) const { return folder.dataPath() + "SAMPLE" + QLatin1String(ext); }
    // Answers the confirmation: "無し" for 犬走り, then "集計開始".
    void confirm() {
        // Must be called before the menu command, which returns only after the dialogs are done.
        // Handlers are used in the order they were added, so one for the result window has to be
        // added after this.
        dialogs.onShow([](QDialog& d) {
            auto& y = static_cast<ForkYGsu&>(d);
            y.Combo1[0]->setCurrentIndex(1);
            y.Command1->click();
        });
    }
    testing_support::TempProgramFolder folder;
    std::unique_ptr<MDIKForm> main;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QList<int> errors;
};

TEST_F(TakeoffRunFiles, GoldenFinalList) {
    ASSERT_EQ(StructDrawState, 99);
    confirm();
    int rows = -1;
    // Starts as true, the value that fails, so the check below also fails if the result window
    // does not open.
    bool progressSeen = true;
    dialogs.onShow([&](QDialog& d) {
        rows = static_cast<ForkHirosu&>(d).MSFlexGrid1->rowCount();
        progressSeen = Progress() != nullptr;
        static_cast<ForkHirosu&>(d).Command1->click();
    });
    main->Fmenu21_Click();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(dialogs.shownTitles(), QStringList({"屋根・外壁面積確認", "集計数量"}));
    EXPECT_FALSE(progressSeen);  // the progress window closed before the result opened
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(main->ButtonPanelShown());
    EXPECT_EQ(platform::CurrentPointer(), platform::Pointer::Default);
    // The work list is removed when the final list is built from it; one that is still there would
    // mean an unfinished run.
    EXPECT_FALSE(QFile::exists(data(".SS")));
    // The specification file of the run: 犬走り "無し", two floors of rooms.
    const QByteArray spec = testing_support::ReadAll(data(".S1"));
    // Exterior items start at the third record, four to a record and 62 bytes apart, with the code
    // 34 bytes into the item. Item 14 is thus the second item of the sixth record, at byte 5 * 256
    // + 62 + 34 = 1376.
    EXPECT_EQ(base::GetI16(spec, 5 * 256 + 62 + 34), 1);  // exterior item 14
    // The final list against the hand-computed table.
    QStringList expected;
    QFile f(testing_support::SourceFile(QStringLiteral("structure/takeoff/tests/fixtures/SAMPLE.S2.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The table is UTF-8 with blank lines and "#" notes, which are skipped. The program's list is
    // Shift_JIS with CRLF and is decoded before the two are compared.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(u'#')) expected << line;
    const QString list = base::FromSjis(testing_support::ReadAll(data(".S2")));
    EXPECT_EQ(list.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);
    EXPECT_EQ(rows, expected.size());
}

// The sample with fitting numbers, a bath door and a triangular porch: the
// finishes count's rows in the final list.
TEST_F(TakeoffRunFiles, GoldenFinalListWithFittings) {
    // Replaces the plan after the project has been opened, so the expected rows depend on the run
    // taking the plan from the disk.
    testing_support::WriteAll(data(".M1"), HexFixture(QStringLiteral("structure/takeoff/tests/fixtures/FITTED.M1.hex")));
    // SetUp copies just the three ".K" files, so this one is added here.
    QFile::copy(testing_support::BuildProgramFolder() + "ZUDUROV.tlk", folder.file("ZUDUROV.tlk"));
    confirm();
    dialogs.onShow([&](QDialog& d) { static_cast<ForkHirosu&>(d).Command1->click(); });
    main->Fmenu21_Click();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(data(".SS")));
    QStringList expected;
    QFile f(testing_support::SourceFile(QStringLiteral("structure/takeoff/tests/fixtures/FITTED.S2.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(u'#')) expected << line;
    // The finishes count's kinds 1-5; the other counts' rows are the sample golden's.
    QStringList list;
    // The comma has to follow the first digit directly; otherwise a kind such as 10 would be taken
    // for kind 1.
    for (const QString& line : base::FromSjis(testing_support::ReadAll(data(".S2"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.size() > 1 && line[0] >= u'1' && line[0] <= u'5' && line[1] == u',') list << line;
    EXPECT_EQ(list.size(), expected.size());
    // Runs to the end of the longer list. value() gives an empty string past the end, so a missing
    // or extra row is shown as a difference and not read out of range.
    for (qsizetype i = 0; i < std::max(list.size(), expected.size()); ++i)
        EXPECT_EQ(list.value(i).toStdString(), expected.value(i).toStdString()) << "row " << i;
}

// The sample with 和室, 床の間, 仏間, plain and coded closets, a corridor,
// stairs on both floors, a 吹抜, a bath and a triangular room: the room
// finish rows (kind 1) and the interior trims (kind 2) of the final list.
TEST_F(TakeoffRunFiles, GoldenRoomFinishes) {
    // As with the fittings, the plan is exchanged before the command runs, and only the kinds that
    // this plan is meant to exercise are compared.
    testing_support::WriteAll(data(".M1"), HexFixture(QStringLiteral("structure/takeoff/tests/fixtures/ROOMS.M1.hex")));
    confirm();
    dialogs.onShow([&](QDialog& d) { static_cast<ForkHirosu&>(d).Command1->click(); });
    main->Fmenu21_Click();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(data(".SS")));
    QStringList expected;
    QFile f(testing_support::SourceFile(QStringLiteral("structure/takeoff/tests/fixtures/ROOMS.S2.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!line.isEmpty() && !line.startsWith(u'#')) expected << line;
    QStringList list;
    for (const QString& line : base::FromSjis(testing_support::ReadAll(data(".S2"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.startsWith(QStringLiteral("1,")) || line.startsWith(QStringLiteral("2,"))) list << line;
    EXPECT_EQ(list.size(), expected.size());
    for (qsizetype i = 0; i < std::max(list.size(), expected.size()); ++i)
        EXPECT_EQ(list.value(i).toStdString(), expected.value(i).toStdString()) << "row " << i;
}

// Master files written before the dialogs refused such names: species and
// grades holding a double quote (alone and before a comma), a tab, and bytes
// code page 932 does not define. The take-off ends without an error and
// writes a final list whose every line reads back as its six values.
TEST_F(TakeoffRunFiles, MaterialNamesTheListsCannotHoldStillGiveAListThatReadsBack) {
    // The last literal is split because "\x40B" would be read as one longer hex escape.
    const QByteArray bad[] = {"A\"B", "A\",B", "A\tB", "A\x85\x40" "B"};
    QByteArray members = testing_support::ReadAll(folder.file("ZAISET.K"));
    for (int m = 0; m < 35; ++m) {
        // Three members of 84 bytes share a 256-byte record: member 34 starts at 11 * 256 + 84 =
        // 2900.
        const int at = (m / 3) * 256 + 84 * (m % 3);
        // Padding and cutting to the field's width keeps the file's length, so all later members
        // stay at their offsets.
        members.replace(at + 2, 12, (bad[m % 4] + QByteArray(12, ' ')).left(12));
        // The index is one further than for the species, so a member gets two different bad texts.
        members.replace(at + 14, 10, (bad[(m + 1) % 4] + QByteArray(10, ' ')).left(10));
    }
    testing_support::WriteAll(folder.file("ZAISET.K"), members);
    QByteArray names = testing_support::ReadAll(folder.file("ZAI01.K"));
    for (int n = 1; n <= 160; ++n) {
        // Four names of 64 bytes share a record and n counts from 1: name 160 starts at 39 * 256 +
        // 192 = 10176.
        const int at = ((n - 1) / 4) * 256 + 64 * ((n - 1) % 4);
        names.replace(at + 4, 12, (bad[n % 4] + QByteArray(12, ' ')).left(12));
    }
    testing_support::WriteAll(folder.file("ZAI01.K"), names);
    confirm();
    dialogs.onShow([&](QDialog& d) { static_cast<ForkHirosu&>(d).Command1->click(); });
    main->Fmenu21_Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(dialogs.shownTitles(), QStringList({"屋根・外壁面積確認", "集計数量"}));
    const QByteArray list = testing_support::ReadAll(data(".S2"));
    const QList<QByteArray> lines = list.split('\n');
    int rows = 0;
    for (QByteArray line : lines) {
        if (line.isEmpty()) continue;
        // The list is split at the line feed alone, so each row must still end in its carriage
        // return. A row broken by a stray line feed would fail here.
        ASSERT_TRUE(line.endsWith('\r'));
        line.chop(1);
        // Kind, name, grade, size, quantity, unit: and nothing after them.
        base::TextReader r = base::TextReader::FromBytes(line);
        EXPECT_GE(r.inputNumber(), 0) << line.toStdString();
        // Takes name, grade, size and quantity; the quantity has no quotes but can be read as text
        // too. The call after the loop takes the unit.
        for (int k = 0; k < 4; ++k) r.inputText();
        r.inputText();
        EXPECT_TRUE(r.atEnd()) << line.toStdString();
        // Name, grade, size and unit are quoted, which makes eight marks. A quote kept from a
        // material name would add to them.
        EXPECT_EQ(line.count('"'), 8) << line.toStdString();
        ++rows;
    }
    // Without this an empty list would pass, as the loop would have nothing to check.
    EXPECT_GT(rows, 50);
    const QString text = base::FromSjis(list);
    // The double quote inside a name comes out as the full-width ”, while the comma can stay
    // because the field is quoted. The tab of the third text comes out as a blank.
    EXPECT_TRUE(text.contains(QStringLiteral(":A”,B"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(":A”B")));
    EXPECT_TRUE(text.contains(QStringLiteral(":A B")));
}

TEST_F(TakeoffRunFiles, FailureIsReportedOnceAndKeepsTheOldList) {
    testing_support::WriteAll(data(".S2"), "0,\"old\",\"\",\"\",1,\"式\"\r\n");
    QDir().mkpath(data(".SS"));  // the work list cannot be written
    confirm();
    main->Fmenu21_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("エラー確認"));
    // The run stopped before the result window, so the old list is not presented as the outcome of
    // this run.
    EXPECT_EQ(dialogs.shownTitles(), QStringList({"屋根・外壁面積確認"}));
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(main->ButtonPanelShown());
    // The final list is built from a finished work list, so a failure before that point leaves the
    // old one byte for byte.
    EXPECT_EQ(testing_support::ReadAll(data(".S2")), QByteArray("0,\"old\",\"\",\"\",1,\"式\"\r\n"));
}

// Closing the dialog without its cancel button must lead to the same end: state 99 and the button
// panel back. The specification is written only after the confirmation, so not even ".S1" may
// exist.
TEST_F(TakeoffRunFiles, EscapeOnTheConfirmationCancels) {
    dialogs.onShow([](QDialog& d) { d.reject(); });  // as the Esc key does
    main->Fmenu21_Click();
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(main->ButtonPanelShown());
    EXPECT_FALSE(QFile::exists(data(".S1")));
    EXPECT_FALSE(QFile::exists(data(".S2")));
}

// The house a new user entered, with its roof framing plan made and saved:
// the confirmation of 数量自動集計 finds the plan, the roof plan and the roof
// framing, and deletes the empty drawing files and the empty final list of
// the project that programs opening them for random access left behind, and
// nothing else.
class HandEnteredTakeoff : public kz_plan_test::SamplePlanTest {
protected:
    // Both parts are installed: the roof framing to make and save ".K4" and ".K7", and the
    // take-off for the menu command under test.
    void SetUp() override {
        StartOnHandEnteredHouse([] {
            InstallRoofFramingPlan();
            InstallTakeoff();
        });
    }
};

TEST_F(HandEnteredTakeoff, ConfirmationDeletesTheProjectsEmptyDrawingFilesAndList) {
    main->StartKind(4);
    ASSERT_EQ(StructDrawState, 4);
    // The answer is set before the command because the message box opens inside it.
    boxes.answer(MsgResult::OK);
    main->Fmenu12_Click();
    ASSERT_EQ(StructDrawState, 99);
    const QString data = tp.dataPath();
    // More than 256 bytes means that there are records after the header, so both files count as
    // saved drawings.
    ASSERT_GT(QFileInfo(data + "HOUSE1.K4").size(), 256);
    ASSERT_GT(QFileInfo(data + "HOUSE1.K7").size(), 256);
    // The first three must be deleted. The other two are just as empty but belong to another
    // project or have a further extension, so a deletion that matched names too loosely would
    // show.
    for (const char* name : {"HOUSE1.K1", "HOUSE1.K6", "HOUSE1.S2", "OTHER.K1", "HOUSE1.K7.bak"})
        testing_support::WriteAll(data + name, {});
    // Being empty is not reason enough for deletion: this file belongs to the project, is empty
    // and has to stay.
    ASSERT_EQ(QFileInfo(data + "HOUSE1.CGK").size(), 0);  // the house's own empty parts file
    QStringList marks;
    bool previous = true;
    dialogs.onShow([&](QDialog& d) {
        auto& y = static_cast<ForkYGsu&>(d);
        // The texts are copied while the dialog is open, as its labels do not outlive it.
        for (QLabel* l : y.Label4) marks << l->text();
        previous = y.Command3->isEnabled();
        y.Command2->click();  // 中　　止
    });
    main->Fmenu21_Click();
    EXPECT_EQ(dialogs.shownTitles(), QStringList({"屋根・外壁面積確認"}));
    // 平面図, 屋根伏図, 基礎図, 土台伏図, 柱伏図, 小屋伏図, 電気設備図, 給排水設備図.
    EXPECT_EQ(marks, (QStringList{"○", "○", "×", "×", "×", "○", "×", "×"}));
    EXPECT_FALSE(previous);
    for (const char* gone : {"HOUSE1.K1", "HOUSE1.K6", "HOUSE1.S2"}) EXPECT_FALSE(QFile::exists(data + gone)) << gone;
    for (const char* kept : {"HOUSE1.CGK", "OTHER.K1", "HOUSE1.K7.bak", "HOUSE1.M1", "HOUSE1.M2", "HOUSE1.K4", "HOUSE1.K7"})
        EXPECT_TRUE(QFile::exists(data + kept)) << kept;
    // The loop above created no ".K3", so one found here would have been made by the check itself.
    EXPECT_FALSE(QFile::exists(data + "HOUSE1.K3"));
    EXPECT_EQ(StructDrawState, 99);
    EXPECT_TRUE(errors.isEmpty());
}
