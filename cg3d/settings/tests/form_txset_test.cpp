/*
 * Checks how list positions map to texture entries, how fitting names and outlines are read from a
 * library file, and how the texture dialog edits the table. Libraries are built in memory as bytes
 * and, for the dialog tests, written to a temporary program folder before a dialog is constructed.
 * The tests share the global TextureTable, so each dialog test fills it again with self-naming
 * paths; an expected "p121" then tells which entry was reached. Edits go through the dialog's
 * widgets and click handlers, and results are read from the table, the settings file or recorded
 * canvas calls.
 */
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>

#include "base/testing/test_support.h"
#include "cg3d/settings/cg_settings.h"
#include "cg3d/settings/form3ddef.h"
#include "cg3d/settings/form_txset.h"
#include "cg3d/settings/texture_lists.h"
#include "cg3d/shell/cg_main.h"
#include "cg3d/shell/mdihform.h"
#include "cg3d/shell/state.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <map>
#include <vector>

using namespace cg3d;
using shared::symlib::Lib;
using shared::symlib::SymbolLibrary;
using testing_support::TempProgramFolder;

namespace {

using Outline = std::vector<std::array<int16_t, 4>>;

// A fitting library of `records` records: names in the directory (9 entries
// of 28 bytes a record), outlines in the five records of each fitting.
QByteArray FittingLibrary(int records, const std::map<int, QByteArray>& names = {},
                          const std::map<int, Outline>& outlines = {}) {
    QByteArray b(records * 256, '\0');
    for (const auto& [n, name] : names) {
        // Numbers start at 1, and nine 28-byte entries use 252 of a record's 256 bytes, so an
        // entry never crosses a record. Number 81 lands at 8 * 256 + 8 * 28 = 2272.
        const int at = ((n - 1) / 9) * 256 + ((n - 1) % 9) * 28;
        if (at + name.size() <= b.size()) std::copy(name.begin(), name.end(), b.begin() + at);
    }
    for (const auto& [n, elements] : outlines)
        for (size_t k = 0; k < elements.size(); ++k) {
            // The directory takes the first 11 records, then each fitting has five. Fitting 3
            // starts at record 21 counted from 0, byte 5376. A record holds 30 elements of 8
            // bytes; element 30 moves on to the next one.
            const int at = (5 * (n - 1) + 11 + int(k / 30)) * 256 + int(k % 30) * 8;
            for (int v = 0; v < 4; ++v) {
                // Values past the end are dropped rather than growing the buffer, so a test can
                // ask for a library that is too short.
                if (at + 2 * v + 1 >= b.size()) continue;
                // Each value is a 16-bit integer, low byte first.
                b[at + 2 * v] = char(elements[k][size_t(v)] & 0xFF);
                b[at + 2 * v + 1] = char((elements[k][size_t(v)] >> 8) & 0xFF);
            }
        }
    return b;
}

// A table whose entries name themselves ("p0" .. "p172"), every flag 1.
void NamedTable() {
    for (int i = 0; i < TexturePathCount; ++i) TextureTable.path[size_t(i)] = QStringLiteral("p%1").arg(i);
    TextureTable.use.fill(1);
}

}  // namespace

TEST(TextureLists, ListPositionsGiveTheirEntries) {
    struct Case {
        int p;
        std::array<int, 3> entries;
    };
    // Positions 0 to 7 take three entries each from 112 + 3p, so 3 gives 121 to 123. Position 8
    // breaks the pattern and jumps to 170, and positions outside 0 to 8 give -1 three times.
    for (const Case& c : {Case{0, {112, 113, 114}}, Case{3, {121, 122, 123}}, Case{7, {133, 134, 135}},
                          Case{8, {170, 171, 172}}, Case{-1, {-1, -1, -1}}, Case{9, {-1, -1, -1}}})
        EXPECT_EQ(ExteriorEntries(c.p), c.entries) << c.p;
    // First and last positions pin each list's range: 19 entrance entries from 93, 80 interior
    // ones from 13, and the floor list ending at 169, just before the last exterior group.
    EXPECT_EQ(ListEntry(EntranceList, 0), 93);
    EXPECT_EQ(ListEntry(EntranceList, 18), 111);
    EXPECT_EQ(ListEntry(InteriorList, 0), 13);
    EXPECT_EQ(ListEntry(InteriorList, 79), 92);
    EXPECT_EQ(ListEntry(InnerWallList, 15), 151);
    EXPECT_EQ(ListEntry(FloorList, 17), 169);
    EXPECT_EQ(ListEntry(FloorList, -1), -1);
    EXPECT_EQ(InnerWallRoomNames().size(), 16);
    EXPECT_EQ(InnerWallRoomNames()[14], QStringLiteral("店補"));
    EXPECT_EQ(FloorRoomNames().size(), 18);
    EXPECT_EQ(ExteriorKindNames().size(), 9);
}

TEST(TextureListsLibrary, ItemsNeedElevenRecords) {
    // 80 interior and 19 entrance names make 99, which at nine a record fill exactly 11 records.
    // With ten, the lists stay empty instead of being partly filled.
    EXPECT_TRUE(ReadFittingItems(SymbolLibrary::FromBytes(Lib::Fittings, FittingLibrary(10))).interior.isEmpty());
    const auto items = ReadFittingItems(
        SymbolLibrary::FromBytes(Lib::Fittings, FittingLibrary(11, {{1, "DOOR-A  rest"}, {81, "GENKAN"}})));
    ASSERT_EQ(items.interior.size(), 80);
    ASSERT_EQ(items.entrance.size(), 19);
    // An item is its two-digit position in the list plus the first eight characters of the name,
    // so "rest" is cut off. Blank names still get an item, as number 80 shows below.
    EXPECT_EQ(items.interior[0], QStringLiteral("01DOOR-A  "));
    EXPECT_TRUE(items.interior[79].startsWith(QStringLiteral("80")));
    // Entrance names follow the interior ones in the directory, so name 81 is entrance item 1.
    EXPECT_TRUE(items.entrance[0].startsWith(QStringLiteral("01GENKAN")));
    EXPECT_TRUE(items.entrance[18].startsWith(QStringLiteral("19")));
}

TEST(TextureListsLibrary, OutlineIsShiftedAndScaledByTheFrame) {
    const Outline elements = {{100, 200, 1330, 650}, {100, 200, 700, 650}, {5, 5, 5, 0} /* y2 0: unused */};
    // 26 records end exactly after fitting 3's block (21 to 25), which leaves fitting 4 wholly
    // outside the file for the check further down.
    const auto lib = SymbolLibrary::FromBytes(Lib::Fittings, FittingLibrary(11 + 5 * 3, {}, {{3, elements}}));
    const FittingOutlineT o = FittingOutline(lib, 3);
    // The width 1330 - 100 = 1230 gives s = 123 at a tenth. The frame reaches 20 beyond 0 and s at
    // the sides and 15 at top and bottom.
    EXPECT_EQ(o.s, 123);
    EXPECT_EQ(o.left(), -20);
    EXPECT_EQ(o.right(), 143);
    EXPECT_EQ(o.top(), -15);
    EXPECT_EQ(o.bottom(), 138);
    ASSERT_EQ(o.elements.size(), 2u);
    // Elements are corner pairs moved so that the first one's corner (100, 200) becomes the
    // origin; they stay unscaled here.
    EXPECT_EQ(o.elements[0], (std::array<int, 4>{0, 0, 1230, 450}));
    EXPECT_EQ(o.elements[1], (std::array<int, 4>{0, 0, 600, 450}));
    // A library too short for the fitting's block: one element of zeros.
    const FittingOutlineT none = FittingOutline(lib, 4);
    ASSERT_EQ(none.elements.size(), 1u);
    EXPECT_EQ(none.elements[0], (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(none.s, 0);
}

class TextureDialog : public ::testing::Test {
protected:
    TempProgramFolder pf;
    void SetUp() override {
        NamedTable();
        // 506 records give all 99 fittings their block. Fitting 2 has an outer box, a box over its
        // left half and, as both x values are 615, a vertical line down the middle.
        testing_support::WriteAll(pf.file(QStringLiteral("ZUDUROV.tlk")),
                                  FittingLibrary(11 + 5 * 99, {{2, "FLUSH"}},
                                                 {{2, {{0, 0, 1230, 450}, {0, 0, 615, 450}, {615, 0, 615, 450}}}}));
    }
};

TEST_F(TextureDialog, OpensOnTheTableAndListsShowTheirEntries) {
    // Flag 3 is off so that both states show: buttons 2i and 2i + 1 stand for flag i on and off,
    // hence button 7 here and button 0 for flag 0.
    TextureTable.use[3] = 0;
    FormTXset d;
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("p0"));
    EXPECT_EQ(d.Text1[7]->text(), QStringLiteral("p7"));
    EXPECT_EQ(d.Text1[12]->text(), QStringLiteral("p12"));
    EXPECT_TRUE(d.Option1[7]->isChecked());
    EXPECT_TRUE(d.Option1[0]->isChecked());
    // Rows 13 to 19 show the selected entry of a list, and every list opens at position 0.
    EXPECT_EQ(d.Text1[13]->text(), QStringLiteral("p93"));
    EXPECT_EQ(d.Text1[17]->text(), QStringLiteral("p13"));
    EXPECT_EQ(d.Text1[18]->text(), QStringLiteral("p136"));
    EXPECT_EQ(d.Text1[19]->text(), QStringLiteral("p152"));
    EXPECT_EQ(d.Combo1[InteriorList]->count(), 80);
    EXPECT_EQ(d.Combo1[EntranceList]->count(), 19);
    struct Case {
        int position;
        const char* rows[3];
    };
    for (const Case& c : {Case{8, {"p170", "p171", "p172"}}, Case{3, {"p121", "p122", "p123"}}}) {
        d.selectList(ExteriorList, c.position);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(d.Text1[size_t(14 + k)]->text(), QString::fromUtf8(c.rows[k]));
    }
    // Other rows keep their own selection.
    EXPECT_EQ(d.Text1[17]->text(), QStringLiteral("p13"));
}

TEST_F(TextureDialog, TypedListPathLandsInTheSelectedEntryAtOnce) {
    FormTXset d;
    d.selectList(FloorList, 2);
    d.Text1[19]->setText(QStringLiteral("typed"));
    // Floor position 2 is entry 152 + 2 = 154. The path is stored with no button pressed, and
    // moving to position 3 must not carry the text along.
    EXPECT_EQ(TextureTable.path[154], QStringLiteral("typed"));
    d.selectList(FloorList, 3);
    EXPECT_EQ(d.Text1[19]->text(), QStringLiteral("p155"));
    EXPECT_EQ(TextureTable.path[154], QStringLiteral("typed"));
    // A shutter row writes 170-172.
    d.selectList(ExteriorList, 8);
    d.Text1[15]->setText(QStringLiteral("s"));
    EXPECT_EQ(TextureTable.path[171], QStringLiteral("s"));
}

TEST_F(TextureDialog, CancelKeepsListRowsButNotWallRowsOrFlags) {
    {
        FormTXset d;
        d.Text1[0]->setText(QStringLiteral("edited wall"));
        d.Option1[1]->setChecked(true);
        d.selectList(InteriorList, 4);
        d.Text1[17]->setText(QStringLiteral("edited door"));
        // Cancel drops the wall path and the flag, but the list path, already stored in entry 13 +
        // 4 = 17, stays.
        d.Command3_Click();
    }
    EXPECT_EQ(TextureTable.path[0], QStringLiteral("p0"));
    EXPECT_EQ(TextureTable.use[0], 1);
    EXPECT_EQ(TextureTable.path[17], QStringLiteral("edited door"));
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("Mucgtset.isu"))));
    {
        FormTXset d;
        d.Text1[0]->setText(QStringLiteral("edited wall"));
        d.Option1[1]->setChecked(true);
        d.Command2_Click();
    }
    EXPECT_EQ(TextureTable.path[0], QStringLiteral("edited wall"));
    EXPECT_EQ(TextureTable.use[0], 0);
    TextureTableT back;
    // Read into a separate table, so the checks see the file and not memory. Entry 17 is there
    // because the cancelled dialog left it in the table that the second dialog saved.
    ReadTextureSetFile(pf.file(QStringLiteral("Mucgtset.isu")), back);
    EXPECT_EQ(back.path[0], QStringLiteral("edited wall"));
    EXPECT_EQ(back.path[17], QStringLiteral("edited door"));
    EXPECT_EQ(back.use[0], 0);
}

TEST_F(TextureDialog, DefaultsThenCancelLeaveDefaultsInMemoryOnly) {
    TextureTable.use[16] = 0;
    FormTXset d;
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::No);
        d.Command4_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("標準設定に戻しますか？"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("テクスチャ設定"));
        EXPECT_EQ(boxes.shown()[0].defaultButton, 2);
        EXPECT_EQ(boxes.beeps(), 1);
    }
    EXPECT_EQ(TextureTable.path[0], QStringLiteral("p0"));
    {
        platform::ScriptedMsgBoxes boxes;
        boxes.answer(platform::MsgResult::Yes);
        d.Command4_Click();
    }
    // Confirmed defaults go straight into the global table, so cancelling afterwards does not
    // bring back the old paths or flag 16, and no file is written.
    d.Command3_Click();
    TextureTableT defaults;
    TxDefault(defaults, pf.path());
    EXPECT_EQ(TextureTable.path, defaults.path);
    for (int16_t f : TextureTable.use) EXPECT_EQ(f, 1);
    EXPECT_EQ(d.Text1[17]->text(), defaults.path[13]);  // list rows refreshed at position 0
    EXPECT_EQ(d.Text1[14]->text(), defaults.path[112]);
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("Mucgtset.isu"))));
}

TEST_F(TextureDialog, OutlineIsDrawnInMagentaAndBlack) {
    FormTXset d;
    platform::Canvas& c = d.Picture2[1]->canvas();
    // The recorder has to be attached before the selection changes, since that is what triggers
    // the drawing being checked.
    platform::Canvas::Recorder rec(c);
    d.selectList(InteriorList, 1);  // fitting 2
    EXPECT_EQ(c.ScaleLeft(), -20);
    EXPECT_EQ(c.ScaleTop(), -15);
    // The scale spans the frame: 143 + 20 = 163 wide and 138 + 15 = 153 high.
    EXPECT_EQ(c.ScaleWidth(), 163);
    EXPECT_EQ(c.ScaleHeight(), 153);
    std::vector<platform::CanvasCall> figures;
    for (const auto& call : rec.calls())
        if (call.op == QStringLiteral("Box") || call.op == QStringLiteral("Line")) figures.push_back(call);
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures[0].op, QStringLiteral("Box"));
    EXPECT_EQ(figures[0].color, platform::QBColor(5));
    EXPECT_EQ(figures[0].args, (std::vector<double>{0, 0, 123, 45}));
    EXPECT_EQ(figures[2].color, 0x000000u);
    // Drawing divides the library's units by ten, so x = 615 becomes 61.5.
    EXPECT_EQ(figures[2].args, (std::vector<double>{61.5, 0, 61.5, 45}));
}

TEST(TextureDialogLibrary, MissingLibraryOpensWithEmptyListsAndIsNotCreated) {
    TempProgramFolder pf;
    NamedTable();
    FormTXset d;
    EXPECT_EQ(d.Combo1[InteriorList]->count(), 0);
    EXPECT_EQ(d.Combo1[InteriorList]->currentIndex(), -1);
    EXPECT_TRUE(d.Text1[17]->text().isEmpty());
    // With no item selected there is no entry to write to, so typed text must leave all 80
    // interior paths as they were.
    d.Text1[17]->setText(QStringLiteral("typed"));
    d.selectList(InteriorList, 0);
    for (int i = 13; i <= 92; ++i) EXPECT_EQ(TextureTable.path[size_t(i)], QStringLiteral("p%1").arg(i));
    EXPECT_FALSE(QFile::exists(pf.file(QStringLiteral("ZUDUROV.tlk"))));
    // A ten-record library lists nothing either.
    testing_support::WriteAll(pf.file(QStringLiteral("ZUDUROV.tlk")), FittingLibrary(10));
    FormTXset d2;
    EXPECT_EQ(d2.Combo1[EntranceList]->count(), 0);
}

TEST_F(TextureDialog, OpenedFromTheBuildDialogAndTheMenu) {
    platform::ScriptedDialogs dialogs;
    platform::ScriptedMsgBoxes boxes;
    QList<int> pages;
    // One handler is queued for each expected showing, first from the build dialog and then from
    // the menu. Each closes the dialog through cancel; the cast to a reference throws if another
    // dialog appears.
    for (int k = 0; k < 2; ++k)
        dialogs.onShow([&](QDialog& d) {
            auto& tx = dynamic_cast<FormTXset&>(d);
            pages << tx.TabStrip1->count();
            tx.Command3_Click();
        });
    {
        Form3Ddef def;
        def.Command3_Click();
    }
    ExitConfirmed = 0;
    std::unique_ptr<MDIHForm> main(CgMain(QString()));
    ASSERT_TRUE(main);
    main->Smenu2->trigger();
    EXPECT_EQ(dialogs.shownTitles(), (QStringList{QStringLiteral("テクスチャ設定"), QStringLiteral("テクスチャ設定")}));
    EXPECT_EQ(pages, (QList<int>{8, 8}));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Set before the main form is destroyed; the program state is global and is reset last so that
    // later tests do not inherit it.
    ExitConfirmed = 1;
    main.reset();
    ResetProgramState();
}
