// The three choosers and the placement of plan symbols, on libraries written
// into a temporary program folder.
#include "design/symbols/form_muhs.h"
#include "design/symbols/form_muki.h"
#include "design/symbols/form_muta.h"
#include "design/symbols/install.h"
#include "design/symbols/symbol_input.h"
#include "design/symbols/symbol_opener.h"

#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "design/plan_input/form_heim.h"
#include "design/plan_input/heim_input.h"
#include "design/project/design_model.h"
#include "design/project/zumen_save.h"
#include "design/shell/commands.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"
#include "shared/symbol_lib/symbol_source.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace design::symbols {
namespace {

using shared::symlib::Lib;
using shared::symlib::LayoutOf;

class SymbolLibraryChooser : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartState();
        EmptyPlanTables();
        ShapePlanTables();
        RegisterSymbolLibrary();
        errors.clear();
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
    }
    void TearDown() override {
        base::SetReporter({});
        EditMode = 99;
        // Other suites of this executable run plan input without the library.
        SetHeimSymbolChooser({});
        SetRegisteredSymbolInput({});
        SetSymbolOpener(0, {});
    }
    QString path(Lib lib) const { return folder.file(QString::fromUtf8(LayoutOf(lib).fileName)); }
    void write(Lib lib, const QString& source) {
        const auto r = shared::symlib::ConvertSource(lib, source);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        testing_support::WriteAll(path(lib), r.bytes);
    }
    // The shipped source of a library.
    void writeShipped(Lib lib) {
        QFile f(testing_support::SourceFile(QStringLiteral("data/symbols/") + LayoutOf(lib).stem +
                                            QStringLiteral(".txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        write(lib, QString::fromUtf8(f.readAll()));
    }
    void writeZeros(Lib lib, int records) { testing_support::WriteAll(path(lib), QByteArray(records * 256, '\0')); }

    static std::vector<platform::CanvasCall> Of(const std::vector<platform::CanvasCall>& calls, const char* op) {
        std::vector<platform::CanvasCall> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

    testing_support::TempProgramFolder folder;
    QList<int> errors;
};

TEST_F(SymbolLibraryChooser, PlanChooserListsPreviewsAndHandsBack) {
    platform::ScriptedMsgBoxes boxes;
    EditMode = 0;
    {
        writeZeros(Lib::PlanSymbols, 4);
        FormMuKi form;
        form.Form_Load();
        EXPECT_EQ(form.List1->count(), 0);
    }
    write(Lib::PlanSymbols, QStringLiteral("symbol 1 \"便所\"\n0 0 480 240 1 0\n0 0 480 0 1 0\n"
                                           "symbol 7 \"\"\n0 0 960 960 1 0\n"));
    FormHeim palette;
    FormMuKi form;
    form.Form_Load();
    ASSERT_EQ(form.List1->count(), 60);
    EXPECT_EQ(form.List1->item(0)->text(), QStringLiteral("01便所    "));
    EXPECT_EQ(form.List1->item(6)->text(), QStringLiteral("07        "));  // blanks as read
    std::array<std::unique_ptr<platform::Canvas::Recorder>, 4> rec;
    for (int i = 0; i < 4; ++i) rec[i] = std::make_unique<platform::Canvas::Recorder>(form.box(i));
    form.List1->setCurrentRow(0);
    form.List1_Click();
    EXPECT_EQ(form.Text1->text(), QStringLiteral("01便所    "));
    // Box 0 shows the symbol as stored, box 1 turned once: the yellow frame 48 x 24, then 24 x 48.
    const auto frame0 = Of(rec[0]->calls(), "Box"), frame1 = Of(rec[1]->calls(), "Box");
    ASSERT_FALSE(frame0.empty());
    ASSERT_FALSE(frame1.empty());
    EXPECT_EQ(frame0[0].args, (std::vector<double>{0, 0, 48, 24}));
    EXPECT_EQ(frame0[0].color, platform::QBColor(14));
    EXPECT_EQ(frame1[0].args, (std::vector<double>{0, 0, 24, 48}));
    EXPECT_EQ(form.box(0).ScaleWidth(), 88);
    // The wall in box 1 runs down the left edge: a band of half width 2.6 (105 mm walls).
    ASSERT_GE(frame1.size(), 2u);
    EXPECT_EQ(frame1[1].args, (std::vector<double>{-3, -3, 3, 51}));
    // A symbol with no element leaves the previews empty.
    for (auto& r : rec) r->clear();
    form.List1->setCurrentRow(20);
    form.List1_Click();
    for (auto& r : rec) EXPECT_TRUE(Of(r->calls(), "Box").empty());
    // "９０度" writes the turn and the text; closing switches the option on,
    // which prepares the footprint of the turned symbol.
    form.List1->setCurrentRow(0);
    form.List1_Click();
    form.Command1[1]->click();
    form.Form_Unload();
    EXPECT_EQ(palette.Label6->text(), QStringLiteral("01便所    "));
    EXPECT_EQ(palette.Label7->text(), QStringLiteral("90"));
    EXPECT_TRUE(palette.Options->value(5));
    EXPECT_EQ(PickState.subCommand, 39);
    EXPECT_EQ(PickState.pickStyle, 5);
    EXPECT_EQ(PickState.x[1], 24.0f);
    EXPECT_EQ(PickState.y[1], 48.0f);
    EXPECT_TRUE(errors.isEmpty());
}

// The shipped entrance symbol: the preview "as stored" shows its round column
// and its round concrete column where they stand, and so do the turned ones.
TEST_F(SymbolLibraryChooser, PlanPreviewsKeepRoundColumnsInPlace) {
    ASSERT_NO_FATAL_FAILURE(writeShipped(Lib::PlanSymbols));
    EditMode = 0;
    FormMuKi form;
    form.Form_Load();
    ASSERT_GE(form.List1->count(), 5);
    ASSERT_TRUE(form.List1->item(4)->text().startsWith(QStringLiteral("05玄関")));
    std::array<std::unique_ptr<platform::Canvas::Recorder>, 4> rec;
    for (int i = 0; i < 4; ++i) rec[i] = std::make_unique<platform::Canvas::Recorder>(form.box(i));
    form.List1->setCurrentRow(4);
    form.List1_Click();
    // Frame 192 x 144; the columns at (24, 24) and (168, 24) as stored, turned
    // by (x, y) -> (y, 192 - x) each quarter turn.
    const std::array<std::array<double, 4>, 4> centres{{{24, 24, 168, 24},
                                                         {24, 168, 24, 24},
                                                         {168, 120, 24, 120},
                                                         {120, 24, 120, 168}}};
    for (int box = 0; box < 4; ++box) {
        SCOPED_TRACE(box);
        const auto circles = Of(rec[box]->calls(), "Circle");
        ASSERT_EQ(circles.size(), 3u);  // the round column's two circles, the filled one
        EXPECT_EQ(circles[0].args[0], centres[box][0]);
        EXPECT_EQ(circles[0].args[1], centres[box][1]);
        EXPECT_EQ(circles[2].args[0], centres[box][2]);
        EXPECT_EQ(circles[2].args[1], centres[box][3]);
    }
}

TEST_F(SymbolLibraryChooser, ChoosingAgainWhileTool39StaysPreparesAgain) {
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    EditMode = 0;
    write(Lib::PlanSymbols, QStringLiteral("symbol 1 \"a\"\n0 0 480 240 1 0\nsymbol 2 \"b\"\n0 0 960 480 1 0\n"));
    FormHeim palette;
    // The option with an empty label opens the chooser: symbol 1 at 0 degrees.
    dialogs.onShow([](QDialog& d) {
        auto& f = static_cast<FormMuKi&>(d);
        f.List1->setCurrentRow(0);
        f.List1_Click();
        f.Command1[0]->click();
    });
    palette.Options->setValue(5, true);
    EXPECT_EQ(dialogs.shownTitles(), QStringList{QStringLiteral("登録記号呼出")});
    EXPECT_EQ(PickState.subCommand, 39);
    EXPECT_EQ(PickState.x[2], 48.0f);
    EXPECT_EQ(PickState.y[1], 24.0f);
    // Symbol 2 at 270 through the label while tool 39 stays.
    dialogs.onShow([](QDialog& d) {
        auto& f = static_cast<FormMuKi&>(d);
        f.List1->setCurrentRow(1);
        f.List1_Click();
        f.Command1[3]->click();
    });
    palette.Label6_Click();
    EXPECT_EQ(palette.Label7->text(), QStringLiteral("270"));
    EXPECT_EQ(PickState.subCommand, 39);
    EXPECT_EQ(PickState.x[2], 48.0f);
    EXPECT_EQ(PickState.y[2], 96.0f);
    EXPECT_EQ(PickState.y[1], 0.0f);
    // Cancel with a choice in the label switches the option back on.
    dialogs.onShow([](QDialog& d) { static_cast<FormMuKi&>(d).Command2->click(); });
    palette.Label6_Click();
    EXPECT_TRUE(palette.Options->value(5));
    EXPECT_EQ(palette.Label7->text(), QStringLiteral("270"));
}

TEST_F(SymbolLibraryChooser, AnnotationChooserScalesAndTurns) {
    EditMode = 8;
    writeShipped(Lib::StandardAnnotation);
    FormMuKi form;
    form.Form_Load();
    ASSERT_EQ(form.List1->count(), 60);
    EXPECT_EQ(form.List1->item(3)->text(), QStringLiteral("04流し台  "));
    platform::Canvas::Recorder rec0(form.box(0));
    platform::Canvas::Recorder rec1(form.box(1));
    form.List1->setCurrentRow(3);
    form.List1_Click();
    // 1200 x 325 tenths at a module of 1820: 2000 / 1820 x 48 / 50 scales them to 126.6 x 34.3 units.
    const auto frames = Of(rec0.calls(), "Box");
    ASSERT_GE(frames.size(), 3u);
    EXPECT_NEAR(frames[0].args[2], 126.6, 0.05);
    EXPECT_NEAR(frames[0].args[3], 34.3, 0.05);
    EXPECT_EQ(frames[1].color, platform::RGB(7, 0, 0));
    EXPECT_EQ(Of(rec0.calls(), "Arc").size(), 1u);
    EXPECT_NEAR(Of(rec1.calls(), "Box")[0].args[2], 34.3, 0.05);
    // A symbol with no element shows one yellow point at the origin.
    rec0.clear();
    form.List1->setCurrentRow(59);
    form.List1_Click();
    ASSERT_EQ(Of(rec0.calls(), "Box").size(), 1u);
    EXPECT_EQ(Of(rec0.calls(), "Box")[0].args, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(form.box(0).ScaleLeft(), -20);
    EXPECT_EQ(form.box(0).ScaleWidth(), 40);
    // Another mode lists nothing and the turn buttons only close.
    EditMode = 5;
    FormMuKi other;
    other.Form_Load();
    EXPECT_EQ(other.List1->count(), 0);
}

TEST_F(SymbolLibraryChooser, FittingChooserListsGroupsAndReadsTheirBlocks) {
    EditMode = 2;
    PickState.subCommand = 1;
    writeZeros(Lib::Fittings, 10);
    {
        FormMuTa form;
        form.Form_Load();
        EXPECT_EQ(form.List1->count(), 0);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("内部建具選択"));
    }
    writeZeros(Lib::Fittings, 11);
    {
        FormMuTa form;
        form.Form_Load();
        EXPECT_EQ(form.List1->count(), 80);
        // No block: the preview is a magenta point at the origin.
        platform::Canvas::Recorder rec(form.box());
        form.List1->setCurrentRow(79);
        form.List1_Click();
        EXPECT_EQ(form.Text1->text(), QStringLiteral("80") + QString(8, QChar(0)));
        ASSERT_EQ(rec.calls().size(), 2u);  // Cls, the frame
        EXPECT_EQ(rec.calls()[1].args, (std::vector<double>{0, 0, 0, 0}));
        EXPECT_EQ(rec.calls()[1].color, platform::QBColor(5));
    }
    writeShipped(Lib::Fittings);
    PickState.subCommand = 2;
    bool opened = false;
    QString result = QStringLiteral("old");
    SymbolOpener fitting;
    fitting.result = [&] { return result; };
    fitting.setResult = [&](const QString& t) { result = t; };
    fitting.switchOn = [&] { opened = true; };
    SetSymbolOpener(2, fitting);
    FormMuTa form;
    form.Form_Load();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("玄関戸勝手口選択"));
    ASSERT_EQ(form.List1->count(), 19);
    EXPECT_EQ(form.List1->item(0)->text(), QStringLiteral("01玄関ドア    "));
    platform::Canvas::Recorder rec(form.box());
    form.List1->setCurrentRow(0);
    form.List1_Click();
    const auto boxes = Of(rec.calls(), "Box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args, (std::vector<double>{0, 0, 100, 220}));
    EXPECT_EQ(Of(rec.calls(), "Line").size(), 9u);
    EXPECT_EQ(form.box().ScaleWidth(), 260);
    form.Command1_Click();
    form.Form_Unload();
    EXPECT_EQ(result, QStringLiteral("01玄関ドア    "));
    EXPECT_TRUE(opened);
    SetSymbolOpener(2, {});
}

TEST_F(SymbolLibraryChooser, ElevationAndDetailChoosers) {
    EditMode = 5;
    writeZeros(Lib::ElevationSymbols, 3);
    {
        FormMuTa form;
        form.Form_Load();
        EXPECT_EQ(form.List1->count(), 0);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("登録記号"));
    }
    writeShipped(Lib::ElevationSymbols);
    {
        FormMuTa form;
        form.Form_Load();
        ASSERT_EQ(form.List1->count(), 60);
        platform::Canvas::Recorder rec(form.box());
        form.List1->setCurrentRow(1);  // 樹木: an arc and two lines
        form.List1_Click();
        ASSERT_EQ(Of(rec.calls(), "Arc").size(), 1u);
        EXPECT_DOUBLE_EQ(Of(rec.calls(), "Arc")[0].args[2], 40.0);
        EXPECT_EQ(Of(rec.calls(), "Line").size(), 2u);
    }
    writeZeros(Lib::DetailSymbols, 11);
    {
        FormMuHs form;
        form.Form_Load();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("平面詳細記号選択"));
        ASSERT_EQ(form.List1->count(), 99);
        EXPECT_EQ(form.List1->item(98)->text(), QStringLiteral("99") + QString(8, QChar(0)));
        platform::Canvas::Recorder rec(form.box(2));
        form.List1->setCurrentRow(0);
        form.List1_Click();
        ASSERT_EQ(Of(rec.calls(), "Circle").size(), 1u);
        EXPECT_EQ(Of(rec.calls(), "Circle")[0].color, platform::QBColor(12));
        EXPECT_EQ(Of(rec.calls(), "Box")[0].args, (std::vector<double>{0, 0, 0, 0}));
    }
    writeShipped(Lib::DetailSymbols);
    QString result, turn;
    SymbolOpener detail;
    detail.result = [&] { return result; };
    detail.setResult = [&](const QString& t) { result = t; };
    detail.setTurn = [&](const QString& t) { turn = t; };
    SetSymbolOpener(DetailEditMode, detail);
    FormMuHs form;
    form.Form_Load();
    std::array<std::unique_ptr<platform::Canvas::Recorder>, 4> rec;
    for (int i = 0; i < 4; ++i) rec[i] = std::make_unique<platform::Canvas::Recorder>(form.box(i));
    form.List1->setCurrentRow(1);  // 洗面器: a half circle from pi to 2 pi
    form.List1_Click();
    const double starts[4] = {3.142, 4.713, 0.001, 1.571};
    for (int i = 0; i < 4; ++i) {
        const auto arcs = Of(rec[i]->calls(), "Arc");
        ASSERT_EQ(arcs.size(), 1u) << i;
        EXPECT_NEAR(arcs[0].args[3], starts[i], 1e-9) << i;
    }
    // Previews 1 and 3 exchange the coordinates: the 60 x 45 frame stands 45 x 60.
    EXPECT_EQ(Of(rec[1]->calls(), "Box")[0].args, (std::vector<double>{0, 0, 45, 60}));
    EXPECT_EQ(form.box(1).ScaleHeight(), -64);
    form.Command1[2]->click();
    EXPECT_EQ(result, QStringLiteral("02洗面器     "));
    EXPECT_EQ(turn, QStringLiteral("180"));
    SetSymbolOpener(DetailEditMode, {});
}

TEST_F(SymbolLibraryChooser, MissingLibrariesListNothingAndStayMissing) {
    for (int mode : {0, 2, 3, 5}) {
        EditMode = static_cast<int16_t>(mode);
        FormMuKi ki;
        ki.Form_Load();
        EXPECT_EQ(ki.List1->count(), 0);
        FormMuTa ta;
        ta.Form_Load();
        EXPECT_EQ(ta.List1->count(), 0);
    }
    FormMuHs hs;
    hs.Form_Load();
    EXPECT_EQ(hs.List1->count(), 0);
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.tlk")}).isEmpty());
    // A library that lies about its length: a cut record, names but no blocks.
    testing_support::WriteAll(path(Lib::DetailSymbols), QByteArray(11 * 256 + 100, '\x7f'));
    FormMuHs cut;
    cut.Form_Load();
    ASSERT_EQ(cut.List1->count(), 99);
    cut.List1->setCurrentRow(98);
    cut.List1_Click();
    EXPECT_TRUE(errors.isEmpty());
}

// ---- placement ----------------------------------------------------------------------------

class SymbolInputFiles : public SymbolLibraryChooser {
protected:
    void SetUp() override {
        SymbolLibraryChooser::SetUp();
        EditMode = 0;
        CurrentFloor = 1;
        palette = std::make_unique<FormHeim>();
    }
    void TearDown() override {
        palette.reset();
        SymbolLibraryChooser::TearDown();
    }
    // Tool 50 then one click of tool 39 at (x, y).
    void Place(const QString& label, const QString& turn, float x, float y) {
        palette->Label6->setText(label);
        palette->Label7->setText(turn);
        PickState.subCommand = 50;
        HeimInput();
        PickState.subCommand = 39;
        PickState.pickStyle = 5;
        CursorPos.x = x;
        CursorPos.y = y;
        PickState.pickStep = 1;
        HeimInput();
    }
    static std::array<int, 9> Get(int i) {
        std::array<int, 9> f{};
        for (int k = 0; k < 9; ++k) f[k] = PlanElementTable(k + 1, 1, i);
        return f;
    }
    std::unique_ptr<FormHeim> palette;
};

TEST_F(SymbolInputFiles, PlacesTurnedSymbolsWithEndColumns) {
    write(Lib::PlanSymbols, QStringLiteral("symbol 3 \"壁\"\n0 0 480 240 1 0\n0 0 480 0 1 0\n0 240 480 240 19 0\n"
                                           "symbol 4 \"枠\"\n0 0 480 240 1 0\n"));
    platform::ScriptedMsgBoxes boxes;
    Place(QStringLiteral("03壁"), QStringLiteral("90"), 100, 200);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("選んだ記号を入れますか？"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("登録記号入力"));
    // At 90 the footprint is 24 x 48 left of and above the cursor: origin (76, 152).
    ASSERT_EQ(PlanElementNext(1, 1), 4);
    EXPECT_EQ(Get(1), (std::array<int, 9>{760, 1520, 760, 2000, 1, 0, 0, 0, 3}));
    EXPECT_EQ(Get(2), (std::array<int, 9>{760, 1520, 0, 0, 3, 0, 0, 0, 0}));
    EXPECT_EQ(Get(3), (std::array<int, 9>{760, 2000, 0, 0, 3, 0, 0, 0, 0}));
    ASSERT_EQ(SymbolElementNext(1, 1), 2);
    EXPECT_EQ(SymbolElementTable(1, 1, 1), 760 + 240);
    EXPECT_EQ(SymbolElementTable(5, 1, 1), 1);
    EXPECT_EQ(DrawingParams(1, 15), 1);
    EXPECT_EQ(PickState.pickStep, 0);
    // Another structure: the wall alone. No: nothing.
    ProjectSettings(7) = 2;
    Place(QStringLiteral("03壁"), QStringLiteral("0"), 0, 100);
    EXPECT_EQ(PlanElementNext(1, 1), 5);
    EXPECT_EQ(Get(4), (std::array<int, 9>{0, 760, 480, 760, 1, 0, 0, 0, 3}));
    boxes.answer(platform::MsgResult::No);
    Place(QStringLiteral("03壁"), QStringLiteral("0"), 0, 100);
    EXPECT_EQ(PlanElementNext(1, 1), 5);
    // A frame-only symbol asks and places nothing.
    const int shown = boxes.shown().size();
    Place(QStringLiteral("04枠"), QStringLiteral("0"), 0, 100);
    EXPECT_EQ(boxes.shown().size(), shown + 1);
    EXPECT_EQ(PlanElementNext(1, 1), 5);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SymbolInputFiles, LabelNumberAndEmptySymbols) {
    // Only record 11 (symbol 7) holds anything.
    write(Lib::PlanSymbols, QStringLiteral("symbol 7 \"七\"\n0 0 960 960 1 0\n0 0 0 0 3 0\n"));
    platform::ScriptedMsgBoxes boxes;
    Place(QStringLiteral("07七      "), QStringLiteral("0"), 0, 96);
    EXPECT_EQ(PlanElementNext(1, 1), 2);
    EXPECT_EQ(Get(1)[4], 3);
    // Symbol 60 of a short library, and a missing one: the message, no footprint.
    const QByteArray shortLib = testing_support::ReadAll(path(Lib::PlanSymbols)).left(20 * 256);
    testing_support::WriteAll(path(Lib::PlanSymbols), shortLib);
    boxes.answer(platform::MsgResult::OK);
    palette->Label6->setText(QStringLiteral("60"));
    PickState.subCommand = 50;
    PickState.x[2] = 5;
    HeimInput();
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("内容が登録されていません｡"));
    EXPECT_EQ(PickState.x[2], 0.0f);
    QFile::remove(path(Lib::PlanSymbols));
    const int before = boxes.shown().size();
    Place(QStringLiteral("07"), QStringLiteral("0"), 0, 96);
    EXPECT_EQ(boxes.shown().size(), before + 2);
    EXPECT_FALSE(QFile::exists(path(Lib::PlanSymbols)));
    // Out of range or empty labels do nothing.
    Place(QStringLiteral("61"), QStringLiteral("0"), 0, 96);
    Place(QString(), QStringLiteral("0"), 0, 96);
    EXPECT_EQ(boxes.shown().size(), before + 2);
    EXPECT_EQ(PlanElementNext(1, 1), 2);
}

TEST_F(SymbolInputFiles, WholeSymbolOrNothingWhenTablesAreFull) {
    write(Lib::PlanSymbols, QStringLiteral("symbol 1 \"a\"\n0 0 480 240 1 0\n0 0 480 0 1 0\n0 0 480 240 19 0\n"));
    platform::ScriptedMsgBoxes boxes;
    PlanElementNext(1, 1) = 2999;
    Place(QStringLiteral("01"), QStringLiteral("0"), 0, 100);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("データの容量に達しました｡保存して終って下さい｡"));
    EXPECT_EQ(PlanElementNext(1, 1), 2999);
    EXPECT_EQ(SymbolElementNext(1, 1), 1);
    // Three free slots take the wall and its columns.
    PlanElementNext(1, 1) = 2998;
    Place(QStringLiteral("01"), QStringLiteral("0"), 0, 100);
    EXPECT_EQ(PlanElementNext(1, 1), 3001);
    // The annotation table full refuses the symbol too.
    PlanElementNext(1, 1) = 1;
    SymbolElementNext(1, 1) = 4501;
    Place(QStringLiteral("01"), QStringLiteral("0"), 0, 100);
    EXPECT_EQ(PlanElementNext(1, 1), 1);
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("平面図入力エラー"));
}

// Golden case: the shipped symbol 1 placed at 90 degrees in a wooden house,
// saved, and read back by the independent plan decoder. Placing stores ten
// plan elements (three walls, six end columns, the door turned with its hand
// flipped); the save keeps one of the two columns at each shared corner.
TEST_F(SymbolInputFiles, PlacedSymbolSavedAndDecoded) {
    writeShipped(Lib::PlanSymbols);
    FolderList(1) = folder.dataPath();
    ProjectCode = QStringLiteral("SYM1");
    platform::ScriptedMsgBoxes boxes;
    Place(QStringLiteral("01便所"), QStringLiteral("90"), 300, 300);
    ASSERT_EQ(PlanElementNext(1, 1), 11);
    DrawingKind = 100;
    ZumenSave();
    ASSERT_TRUE(errors.isEmpty());
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {testing_support::SourceFile(QStringLiteral("design/project/tests/decode_plan.py")),
              folder.dataPath() + QStringLiteral("SYM1.M1"), folder.dataPath() + QStringLiteral("MPLNDAT.IDX"),
              QStringLiteral("elements")});
    ASSERT_TRUE(py.waitForFinished(20000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QByteArray golden =
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("design/symbols/tests/fixtures/"
                                                                            "symbol1_at_90.txt")));
    EXPECT_EQ(py.readAllStandardOutput().toStdString(), golden.toStdString());
}

}  // namespace
}  // namespace design::symbols
