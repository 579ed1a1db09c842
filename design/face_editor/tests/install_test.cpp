// The face editor put into the program: "立面図作成" and "展開図作成" open a
// stored drawing, the palette and the drawing window edit it, the face
// menus step through the faces and "保存して作図終了" saves it; the saved
// file is read back by the loader and by an independent decoder.
#include "design/face_editor/install.h"

#include "base/bytes.h"
#include "base/testing/test_support.h"
#include "design/dispatch/click_disp.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/drawing_window/zoom.h"
#include "design/face_editor/face_windows.h"
#include "design/face_editor/ritu_click.h"
#include "design/face_editor/tests/decode_faces.h"
#include "design/program.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/symbols/form_muta.h"
#include "design/testing/entry_answer.h"
#include "design/testing/sakuz_click.h"
#include "platform/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/option_group.h"
#include "shared/entry_dialogs.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <array>
#include <vector>

namespace design::testing {
namespace {

using Elem = std::array<int16_t, 5>;
using Faces = std::array<std::vector<Elem>, 4>;

// A stored face drawing: header, then each face's elements 25 to a record.
QByteArray FaceFile(const Faces& faces, int16_t module) {
    QByteArray bytes(256, '\0');
    int record = 1;
    std::array<int16_t, 4> ends{};
    for (int f = 0; f < 4; ++f) {
        const int records = static_cast<int>(faces[f].size()) / 25 + 1;
        for (int r = 0; r < records; ++r) {
            QByteArray rec(256, '\0');
            for (int e = 0; e < 25; ++e) {
                const size_t i = static_cast<size_t>(r) * 25 + e;
                if (i >= faces[f].size()) break;
                for (int k = 0; k < 5; ++k) base::PutI16(rec, e * 10 + k * 2, faces[f][i][k]);
            }
            bytes += rec;
        }
        record += records;
        ends[f] = static_cast<int16_t>(record);
    }
    base::PutI16(bytes, 0, 1);
    for (int f = 0; f < 4; ++f) base::PutI16(bytes, 2 * (f + 1), ends[f]);
    base::PutI16(bytes, 10, 10);
    base::PutI16(bytes, 14, module);
    return bytes;
}

Faces LiveFaces() {
    Faces out;
    for (int f = 1; f <= 4; ++f)
        for (int i = 1; i < FaceNext(f); ++i) {
            if (FaceDrawingTable(f, 5, i) <= 0) continue;
            Elem e{};
            for (int k = 0; k < 5; ++k) e[k] = FaceDrawingTable(f, k + 1, i);
            out[f - 1].push_back(e);
        }
    return out;
}

QStringList Decoded(const QString& path) {
    return design::testing::DecodedFaces(path);
}

QStringList AsLines(const Faces& faces, int p1, int p2) {
    QStringList out{QStringLiteral("params %1 %2").arg(p1).arg(p2)};
    for (int f = 0; f < 4; ++f) {
        out << QStringLiteral("face %1 %2").arg(f + 1).arg(faces[f].size());
        for (const Elem& e : faces[f])
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3]).arg(e[4]);
    }
    return out;
}

// "ZEDARER.tlk" with symbol 1: a frame of 600 x 400 and one line on its
// bottom (an entry whose y2 is 0 is not read).
QByteArray SymbolLibrary() {
    QByteArray bytes(256 * 6, '\0');
    const int at = 4 * 256;  // record 5
    const int16_t v[2][5] = {{0, 0, 600, 400, 0}, {0, 400, 600, 400, 1}};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 5; ++k) base::PutI16(bytes, at + j * 10 + k * 2, v[j][k]);
    return bytes;
}

class FaceEditorInstall : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("EL1")));
        SnapPitch = 7;
    }
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        Generators() = FaceGenerators{};
        SnapPitch = 1;
        ShellTest::TearDown();
    }
    void click(double x, double y) {
        design::testing::ClickSakuz(x, y);
    }
    void answer(const QString& text) {
        design::testing::AnswerEntry(dialogs, text);
    }
    // Opens the stored drawing through the menu, answering No to "新規作成しますか？".
    void open(bool interior) {
        boxes.answer(platform::MsgResult::No);
        if (interior) main->Fmenu4_Click();
        else main->Fmenu3_Click();
    }
    // Edits face 1 with the palette's tools, then face 2 with one line.
    void edit() {
        FormRitu* p = RituPalette();
        ASSERT_TRUE(p);
        click(100, 100), click(300, 100);  // solid line
        p->Options1->setValue(1, true);
        click(100, 200), click(160, 150);  // horizontal hatching, 100 mm
        p->Options1->setValue(5, true);
        answer(QStringLiteral("窓A"));
        click(100, 300);  // text
        p->Options1->setValue(6, true);
        answer(QString());
        click(96, 400), click(192, 400), click(144, 430);  // dimension line
        p->Label3->setText(QStringLiteral("01ﾄﾞｱ"));
        p->Options1->setValue(11, true);
        EXPECT_EQ(PickState.subCommand, 18);
        EXPECT_EQ(PickState.pickStyle, 5);
        EXPECT_EQ(PickState.x[2], 60.0f);
        boxes.answer(platform::MsgResult::Yes);
        click(400, 300);  // symbol
        main->Vmenu4_Click();
        EXPECT_EQ(CurrentFloor, 2);
        p->Options1->setValue(0, true);
        click(10, 10), click(20, 20);
    }

    void roundTrip(bool interior, const char* ext) {
        const Faces before = LiveFaces();
        const QString path = folder.dataPath() + QStringLiteral("EL1") + QString::fromLatin1(ext);
        boxes.answer(platform::MsgResult::Yes);  // "保存確認"
        main->Fmenu12_Click();
        EXPECT_EQ(EditMode, 99);
        EXPECT_FALSE(RituPalette());
        EXPECT_EQ(Decoded(path), AsLines(before, 10, 1820));
        // Read back by the loader.
        boxes.answer(platform::MsgResult::No);
        DrawingKind = interior ? 3 : 2;
        ZumenLoad();
        EXPECT_EQ(DrawingKind, interior ? 9 : 3);
        EXPECT_EQ(LiveFaces(), before);
    }
};

TEST_F(FaceEditorInstall, ElevationEditedFaceByFaceAndSaved) {
    Faces stored;
    stored[0] = {{1000, 1000, 2000, 1000, 10}, {0, 4230, 5000, 4230, 1}};
    stored[1] = {{0, 0, 100, 100, 1}};
    testing_support::WriteAll(folder.dataPath() + QStringLiteral("EL1.M3"), FaceFile(stored, 0));
    testing_support::WriteAll(folder.file(QStringLiteral("ZEDARER.tlk")), SymbolLibrary());
    open(false);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("新規作成しますか？"));
    EXPECT_EQ(EditMode, 5);
    EXPECT_EQ(DrawingKind, 3);
    EXPECT_EQ(OpenPalette, 6);
    EXPECT_EQ(main->Readout(5), QStringLiteral(" 1面"));
    EXPECT_TRUE(main->Fmenu12->isEnabled());
    edit();
    EXPECT_EQ(main->Readout(5), QStringLiteral(" 2面"));
    EXPECT_EQ(main->Readout(1), QStringLiteral("1820"));  // a stored module of 0 is taken as 1820
    EXPECT_EQ(FaceDrawingTable(1, 1, 3), 1000);  // the first new line
    EXPECT_EQ(FaceDrawingTable(1, 3, 3), 3000);
    EXPECT_EQ(FaceDrawingTable(2, 5, 2), 1);
    const Faces edited = LiveFaces();
    // Hatching lines, characters, the dimension's figure and the symbol's line.
    int chars = 0, figures = 0;
    for (const Elem& e : edited[0]) {
        chars += e[4] == 11;
        figures += e[4] == 12;
    }
    EXPECT_EQ(chars, 2);
    EXPECT_EQ(figures, 1);
    EXPECT_EQ(edited[0].back(), (Elem{4000, 3000, 4600, 3000, 1}));
    // "前面へ移動" on face 1 and "次面へ移動" on face 4 do nothing.
    main->Vmenu5_Click();
    main->Vmenu5_Click();
    EXPECT_EQ(CurrentFloor, 1);
    roundTrip(false, ".M3");
}

TEST_F(FaceEditorInstall, InteriorElevationLettersAndSmallDots) {
    Faces stored;
    stored[0] = {{5600, 4230, 3000, 4230, 1}};
    testing_support::WriteAll(folder.dataPath() + QStringLiteral("EL1.M4"), FaceFile(stored, 1820));
    open(true);
    EXPECT_EQ(EditMode, 6);
    EXPECT_EQ(DrawingKind, 9);
    EXPECT_EQ(main->Readout(5), QStringLiteral("B面"));
    FormRitu* p = RituPalette();
    ASSERT_TRUE(p);
    p->Options1->setValue(6, true);
    answer(QString());
    click(96, 400), click(192, 400), click(144, 430);
    EXPECT_EQ(FaceDrawingTable(1, 3, 2), 10);  // dot radius in an interior elevation
    main->Vmenu4_Click();
    EXPECT_EQ(main->Readout(5), QStringLiteral("C面"));
    roundTrip(true, ".M4");
}

TEST_F(FaceEditorInstall, NewDrawingWithoutItsGeneratorStaysIdle) {
    Generators() = FaceGenerators{};  // the program registers the elevation's; taken out here
    main->Fmenu3_Click();  // no stored elevation
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(EditMode, 99);
    EXPECT_FALSE(RituPalette());
    // With a generator registered it is called.
    int calls = 0;
    Generators().RituNew = [&] {
        ++calls;
        DrawingKind = 0;
    };
    Generators().RituSaku = [&] { ++calls; };
    main->Fmenu3_Click();
    EXPECT_EQ(calls, 1);  // DrawingKind 0: no generation
    EditMode = 99;
    Generators().RituNew = [&] {
        ++calls;
        DrawingKind = 1;
    };
    main->Fmenu3_Click();
    EXPECT_EQ(calls, 3);  // RituNew, then RituSaku
}

}  // namespace
}  // namespace design::testing

namespace design::testing {
namespace {

TEST_F(FaceEditorInstall, NewInteriorElevationStartsTheRoomPick) {
    Generators().roomPick = true;
    main->Fmenu4_Click();  // no stored interior elevation: the plan is loaded, the room pick starts
    EXPECT_EQ(EditMode, 6);
    EXPECT_NE(DrawingKind, 9);
    QWidget* tenk = FindWindow(QStringLiteral("FormTenk"));
    ASSERT_TRUE(tenk);
    EXPECT_TRUE(tenk->isVisible());
    EXPECT_EQ(OpenPalette, 10);
    EXPECT_EQ(PickState.pickStyle, 0);
    EXPECT_EQ(main->Readout(5), QStringLiteral(" 1階 0.00㎡"));
    TenkMsg();
    EXPECT_EQ(main->Prompt(), QStringLiteral("◎展開図を作成する部屋を指示して下さい｡"));
    // Closing it by itself asks first; "いいえ" keeps it.
    boxes.answer(platform::MsgResult::No);
    EXPECT_FALSE(tenk->close());
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("終了してよろしいですか？"));
    // "作図を中止する" closes it without a further question.
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
}

TEST_F(FaceEditorInstall, PreviewWindowHasFourScaledCanvases) {
    auto* rnew = qobject_cast<FormRnew*>(LoadWindow(QStringLiteral("FormRnew")));
    ASSERT_TRUE(rnew);
    EXPECT_EQ(rnew->windowTitle(), QStringLiteral("立面図新規作成"));
    for (platform::CanvasView* v : rnew->Picture1) {
        const platform::Canvas& c = v->canvas();
        EXPECT_EQ(c.ScaleLeft(), -568);
        EXPECT_EQ(c.ScaleTop(), -369);
        EXPECT_EQ(c.ScaleWidth(), 1640 + 568);
        EXPECT_EQ(c.ScaleHeight(), 1070 + 369);
    }
    CloseConfirmed = 1;
}

}  // namespace
}  // namespace design::testing

namespace design::testing {
namespace {

TEST_F(FaceEditorInstall, SymbolChosenInTheChooser) {
    Faces stored;
    stored[0] = {{0, 4230, 5000, 4230, 1}};
    testing_support::WriteAll(folder.dataPath() + QStringLiteral("EL1.M3"), FaceFile(stored, 1820));
    testing_support::WriteAll(folder.file(QStringLiteral("ZEDARER.tlk")), SymbolLibrary());
    open(false);
    FormRitu* p = RituPalette();
    ASSERT_TRUE(p);
    // "登録記号入力" with no symbol chosen opens the chooser first.
    dialogs.onShow([](QDialog& d) {
        auto& muta = dynamic_cast<symbols::FormMuTa&>(d);
        muta.Text1->setText(QStringLiteral("01ﾄﾞｱ"));
        muta.Command1->click();
    });
    p->Options1->setValue(11, true);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(p->Label3->text(), QStringLiteral("01ﾄﾞｱ"));
    EXPECT_TRUE(p->Options1->value(11));
    EXPECT_EQ(PickState.subCommand, 18);
    EXPECT_EQ(PickState.pickStyle, 5);
    EXPECT_EQ(PickState.x[2], 60.0f);
    EXPECT_EQ(PickState.y[1], 40.0f);
    boxes.answer(platform::MsgResult::Yes);
    click(100, 100);
    EXPECT_EQ(FaceNext(1), 3);
    // Cancelled with no symbol: clicks place nothing.
    p->Label3->setText(QString());
    dialogs.onShow([](QDialog& d) { dynamic_cast<symbols::FormMuTa&>(d).Command2->click(); });
    p->Options1->setValue(0, true);
    p->Options1->setValue(11, true);
    EXPECT_EQ(PickState.subCommand, 18);
    click(100, 100);
    EXPECT_EQ(FaceNext(1), 3);
}

}  // namespace
}  // namespace design::testing

namespace design::testing {
namespace {

// The new-user house's stored elevations edited through the palette and the
// drawing window's clicks with the shipped symbol library; the saved file,
// read by the independent decoder, holds the stored elements as they were
// and after them the new ones worked out by hand.
class NewUserHouseFaceEdit : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(testing_support::CopyNewUserHouse(folder.dataPath()));
        ASSERT_TRUE(QFile::copy(testing_support::BuildProgramFolder() + QStringLiteral("ZEDARER.tlk"),
                                folder.file(QStringLiteral("ZEDARER.tlk"))));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HOUSE1")));
        SnapPitch = 7;  // picks as clicked, no snap
    }
    void TearDown() override {
        ClearInputProcs();
        ClearSakuzHooks();
        SnapPitch = 1;
        ShellTest::TearDown();
    }
    static void click(double x, double y) { ClickSakuz(x, y); }
};

TEST_F(NewUserHouseFaceEdit, RectangleArcAndSymbolAtTheNextFaceAreSavedAsWorkedByHand) {
    const QString path = folder.dataPath() + QStringLiteral("HOUSE1.M3");
    const QStringList stored = Decoded(path);
    ASSERT_EQ(stored.value(0), QStringLiteral("params 1 1820"));
    boxes.answer(platform::MsgResult::No);  // "新規作成しますか？": edit the stored one
    main->Fmenu3_Click();
    FormRitu* p = RituPalette();
    ASSERT_TRUE(p);
    ASSERT_EQ(CurrentFloor, 1);

    // Rectangle, corners given lower right first; picks are tenths rounded
    // half to even (120.25 -> 1202, 250.75 -> 2508).
    p->Options2->setValue(3, true);
    EXPECT_EQ(PickState.subCommand, 3);
    EXPECT_EQ(PickState.pickStyle, 2);
    click(120.25, 250.75), click(60.5, 180);
    // Arc through three points on a circle about (2500, 1500) of radius 500:
    // the left end, the top and a point at 135 degrees. The chord slopes, so
    // its ends are turned by whole degrees: centre (2493, 1491), radius 492,
    // from pi/2 (the top) on to 3.16 (the left end).
    p->Options2->setValue(5, true);
    EXPECT_EQ(PickState.subCommand, 5);
    EXPECT_EQ(PickState.pickStyle, 3);
    click(200, 150), click(250, 100), click(214.6, 114.6);
    // A level chord given right end first: the half circle above it.
    click(300, 100), click(200, 100), click(250, 50);

    // "次面へ移動", then symbol 1 of the shipped library ("窓": a frame of
    // 1200 x 1000 from (0, 10), a box and a dotted middle line) by a click at
    // (400.5, 350): width 120 and height 100 canvas units, offset (4005, 2500).
    main->Vmenu4_Click();
    ASSERT_EQ(CurrentFloor, 2);
    p->Label3->setText(QStringLiteral("01窓"));
    p->Options1->setValue(11, true);
    EXPECT_EQ(PickState.subCommand, 18);
    EXPECT_EQ(PickState.x[2], 120.0f);
    EXPECT_EQ(PickState.y[1], 100.0f);
    boxes.answer(platform::MsgResult::Yes);
    click(400.5, 350);
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("選択した登録記号を入れますか？"));

    boxes.answer(platform::MsgResult::Yes);  // "保存確認"
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);

    // The stored elements, then the new ones of faces 1 and 2.
    const QStringList added1{
        QStringLiteral("605 1800 1202 1800 1"), QStringLiteral("1202 1800 1202 2508 1"),
        QStringLiteral("605 2508 1202 2508 1"), QStringLiteral("605 1800 605 2508 1"),
        QStringLiteral("2493 1491 492 1571 4165"), QStringLiteral("2500 1000 500 0 4145")};
    const QStringList added2{
        QStringLiteral("4105 2600 5105 2600 1"), QStringLiteral("4105 2600 4105 3400 1"),
        QStringLiteral("5105 2600 5105 3400 1"), QStringLiteral("4105 3400 5105 3400 1"),
        QStringLiteral("4605 2600 4605 3400 2")};
    QStringList expected;
    int face = 0;
    for (const QString& line : stored) {
        if (line.startsWith(QStringLiteral("face "))) {
            // The previous face's new elements go before the next face's header.
            if (face == 1) expected += added1;
            if (face == 2) expected += added2;
            ++face;
            const QStringList w = line.split(u' ');
            const int n = w[2].toInt() + (face == 1 ? added1.size() : face == 2 ? added2.size() : 0);
            expected << QStringLiteral("face %1 %2").arg(face).arg(n);
            continue;
        }
        expected << line;
    }
    EXPECT_EQ(Decoded(path), expected);
}


// The interior elevation of the 和室: a circle whose radius the drawing
// window's rubber band takes from the second click (the larger of its two
// distances from the centre), and a dash-dot line given right end first, on
// face 3 (C面).
TEST_F(NewUserHouseFaceEdit, InteriorCircleAndLineOnTheThirdFace) {
    const QString path = folder.dataPath() + QStringLiteral("HOUSE1.M4");
    const QStringList stored = Decoded(path);
    boxes.answer(platform::MsgResult::No);
    main->Fmenu4_Click();
    FormRitu* p = RituPalette();
    ASSERT_TRUE(p);
    EXPECT_EQ(DrawingKind, 9);
    main->Vmenu4_Click();
    main->Vmenu4_Click();
    ASSERT_EQ(CurrentFloor, 3);
    p->Options2->setValue(4, true);
    click(300, 200), click(312.5, 205);
    p->Options2->setValue(2, true);
    click(350, 120), click(250, 80);
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu12_Click();
    const QStringList added{QStringLiteral("3000 2000 125 0 7284"), QStringLiteral("2500 800 3500 1200 3")};
    QStringList expected;
    int face = 0;
    for (const QString& line : stored) {
        if (line.startsWith(QStringLiteral("face "))) {
            if (face == 3) expected += added;
            ++face;
            expected << QStringLiteral("face %1 %2").arg(face).arg(line.split(u' ')[2].toInt() + (face == 3 ? 2 : 0));
            continue;
        }
        expected << line;
    }
    EXPECT_EQ(Decoded(path), expected);
}

}  // namespace
}  // namespace design::testing
