// A two-floor house entered by clicks alone, as a new user did (project
// HOUSE1: a two-floor block with a one-floor wing, hip roofs, a 和室, floor 2
// windows whose fittings were never set), with every drawing generated from
// it once. Each generator runs here on a copy of it, as the user ran it.
#include "base/testing/test_support.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/zoom.h"
#include "design/face_editor/face_windows.h"
#include "design/perspective/form_psz.h"
#include "design/perspective/pers_model.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/site/form_sikic.h"
#include "design/shell/shell_state.h"
#include "design/shell/tests/shell_fixture.h"
#include "design/state.h"
#include "design/testing/picks.h"
#include "design/testing/sakuz_click.h"
#include "design/plan_input/heim_input.h"
#include "platform/canvas.h"
#include "platform/twips.h"
#include "shared/plan_draw/tests/call_text.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>

namespace design::testing {
namespace {

class NewUserHouse : public ShellTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::CopyNewUserHouse(folder.dataPath()));
        for (const char* lib : {"ZUDUROV.tlk", "ZEDARER.tlk"})
            QFile::copy(testing_support::BuildProgramFolder() + lib, folder.file(QString::fromLatin1(lib)));
        ASSERT_NO_FATAL_FAILURE(StartWithProject(QStringLiteral("HOUSE1")));
        main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }
    // The texts of the boxes shown since `from`.
    QStringList Texts(int from) const {
        QStringList t;
        for (int i = from; i < boxes.shown().size(); ++i) t << boxes.shown()[i].text;
        return t;
    }
};

// Regenerating the elevations and declining the editor returns to the idle
// main window with its start panel, which later commands hide and show again.
TEST_F(NewUserHouse, ElevationRegeneratedAndDeclinedShowsTheStartPanel) {
    ASSERT_TRUE(main->StartPanelShown());
    boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
    boxes.answer(platform::MsgResult::Yes);  // のし瓦
    boxes.answer(platform::MsgResult::No);   // 修正作業へ移りますか？
    main->Fmenu3_Click();
    EXPECT_EQ(Texts(0), (QStringList{QStringLiteral("新規作成しますか？"), QStringLiteral("屋根の棟にのし瓦をのせますか？"),
                                     QStringLiteral("修正作業へ移りますか？")}));
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_FALSE(FindWindow(QStringLiteral("FormRnew")));
    EXPECT_GT(FaceNext(1), 20);

    // The stored elevation opened in the editor and left with 作図を中止する.
    boxes.answer(platform::MsgResult::No);  // 新規作成しますか？: the stored one
    main->Fmenu3_Click();
    EXPECT_EQ(EditMode, 5);
    EXPECT_FALSE(main->StartPanelShown());
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
}

// Back at the start panel no floor read-out stays, whichever drawing was
// open and however it ended: the roof plan and the plan detail, saved (保存
// 確認 はい) or left (作図を中止する はい). Before, " 1階" stayed.
TEST_F(NewUserHouse, NoFloorReadOutStaysAfterTheRoofPlanOrThePlanDetail) {
    struct Way {
        const char* what;
        void (MDIHForm::*open)();
        bool save;
        int mode;
    };
    for (const Way& w : {Way{"roof plan saved", &MDIHForm::Fmenu24_Click, true, 4},
                         Way{"roof plan left", &MDIHForm::Fmenu24_Click, false, 4},
                         Way{"plan detail saved", &MDIHForm::Fmenu111_Click, true, 20},
                         Way{"plan detail left", &MDIHForm::Fmenu111_Click, false, 20}}) {
        SCOPED_TRACE(w.what);
        boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？ (the plan detail asks)
        ((*main).*w.open)();
        ASSERT_EQ(EditMode, w.mode);
        EXPECT_FALSE(main->Readout(5).isEmpty());
        boxes.answer(platform::MsgResult::Yes);
        if (w.save) main->Fmenu12_Click();
        else main->Fmenu13_Click();
        ASSERT_EQ(EditMode, 99);
        EXPECT_TRUE(main->StartPanelShown());
        EXPECT_EQ(main->Readout(5), QString());
    }
}

// The interior elevation of the 和室: every face is closed by its frame, the
// wall with the unset sliding door included.
TEST_F(NewUserHouse, InteriorElevationOfTheWashitsuHasFourFramedFaces) {
    boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
    main->Fmenu4_Click();
    ASSERT_EQ(EditMode, 6);
    boxes.answer(platform::MsgResult::No);  // 修正作業へ移りますか？
    QString previewTitle;
    boxes.onShow([&](const platform::ShownBox&) {
        if (QWidget* w = FindWindow(QStringLiteral("FormRnew"))) previewTitle = w->windowTitle();
    });
    ASSERT_NO_FATAL_FAILURE(ClickSakuz(-16, 207));
    boxes.onShow({});
    // The preview window is the one of both generators; here its caption
    // (and so the main window's title) says what is being made.
    EXPECT_EQ(previewTitle, QStringLiteral("展開図新規作成"));
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    for (int face = 1; face <= 4; ++face) {
        SCOPED_TRACE(face);
        // The frame: a floor line at 4230 and a ceiling line, each across the
        // whole face, and the two wall edges between them.
        int floorW = 0, ceilW = 0, ceilZ = 0;
        std::vector<int> edges;
        for (int i = 1; i < FaceNext(face); ++i) {
            const int x1 = FaceDrawingTable(face, 1, i), y1 = FaceDrawingTable(face, 2, i);
            const int x2 = FaceDrawingTable(face, 3, i), y2 = FaceDrawingTable(face, 4, i);
            if (y1 == y2 && y1 == 4230) floorW = std::max(floorW, std::abs(x1 - x2));
            if (y1 == y2 && y1 < 4230 && std::abs(x1 - x2) >= floorW - 100 && std::abs(x1 - x2) > ceilW) {
                ceilW = std::abs(x1 - x2);
                ceilZ = y1;
            }
            if (x1 == x2 && std::max(y1, y2) == 4230) edges.push_back(x1);
        }
        EXPECT_GE(floorW, 1300) << "the 和室 is 1920 x 1440 tenths, less the walls";
        EXPECT_EQ(ceilW, floorW);
        EXPECT_LT(ceilZ, 4230 - 1000);
        ASSERT_GE(edges.size(), 2u);
        const auto [lo, hi] = std::minmax_element(edges.begin(), edges.end());
        EXPECT_EQ(*hi - *lo, floorW);
    }
}

// The face editors keep the face in the floor word: after the elevation
// edited through its four faces and saved, and the interior elevation of the
// 和室 likewise, the floor word names floor 1 again and the face label is
// gone, so that the bird's-eye view builds floor 1 of the house (it refused
// the house, on "floor 4", with "必要な図面がまだ入っていません") and the
// exterior perspective shows no face label.
TEST_F(NewUserHouse, BirdsEyeAfterTheFaceEditorsBuildsFloorOne) {
    const auto editThroughFourFacesAndSave = [&] {
        for (int k = 0; k < 3; ++k) main->Vmenu4_Click();
        ASSERT_EQ(CurrentFloor, 4);
        boxes.answer(platform::MsgResult::Yes);  // 保存確認
        main->Fmenu12_Click();
        ASSERT_EQ(EditMode, 99);
        EXPECT_EQ(CurrentFloor, 1);
        EXPECT_EQ(main->Readout(5), QString());
    };
    const auto birdsEyeBuildsFloorOne = [&] {
        const int before = int(boxes.shown().size());
        main->Fmenu6_Click();  // no bird's-eye view stored: nothing asked
        ASSERT_EQ(EditMode, 8);
        for (const QString& t : Texts(before)) EXPECT_FALSE(t.startsWith(QStringLiteral("必要な図面"))) << qPrintable(t);
        EXPECT_EQ(DrawingKind, 3);
        EXPECT_TRUE(main->Readout(5).contains(QStringLiteral(" 1階 "))) << qPrintable(main->Readout(5));
        boxes.answer(platform::MsgResult::Yes);
        main->Fmenu13_Click();
        ASSERT_EQ(EditMode, 99);
    };
    {
        SCOPED_TRACE("elevation");
        boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
        boxes.answer(platform::MsgResult::Yes);  // のし瓦
        boxes.answer(platform::MsgResult::Yes);  // 修正作業へ移りますか？
        main->Fmenu3_Click();
        ASSERT_EQ(EditMode, 5);
        ASSERT_NO_FATAL_FAILURE(editThroughFourFacesAndSave());
        ASSERT_NO_FATAL_FAILURE(birdsEyeBuildsFloorOne());
    }
    {
        SCOPED_TRACE("interior elevation");
        ASSERT_EQ(boxes.pending(), 0);
        boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
        main->Fmenu4_Click();
        ASSERT_EQ(EditMode, 6);
        boxes.answer(platform::MsgResult::Yes);  // 修正作業へ移りますか？
        ASSERT_NO_FATAL_FAILURE(ClickSakuz(-16, 207));
        ASSERT_EQ(EditMode, 6);
        ASSERT_EQ(main->Readout(5), QStringLiteral("B面"));
        ASSERT_NO_FATAL_FAILURE(editThroughFourFacesAndSave());
        // The exterior perspective shows no face label of the editor before.
        boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
        main->Fmenu5_Click();
        ASSERT_EQ(EditMode, 7);
        EXPECT_FALSE(main->Readout(5).contains(QStringLiteral("面"))) << qPrintable(main->Readout(5));
        boxes.answer(platform::MsgResult::Yes);
        main->Fmenu13_Click();
        ASSERT_EQ(EditMode, 99);
        ASSERT_NO_FATAL_FAILURE(birdsEyeBuildsFloorOne());
    }
}

// The first picture of the exterior perspective stands whole in its window.
TEST_F(NewUserHouse, ExteriorPerspectiveFitsTheWindow) {
    boxes.answer(platform::MsgResult::Yes);  // 新規作成しますか？
    main->Fmenu5_Click();
    ASSERT_EQ(EditMode, 7);
    FormPSZ* psz = PszWindow();
    ASSERT_TRUE(psz);
    // The window as the main window of the trial's screen (1600 x 1000) places
    // it, wider than high, and its picture drawn afresh.
    main->PlaceChildTwips(psz, 1590, 0, 24000 - 1780, 15000 - 1590);
    QCoreApplication::processEvents();
    psz->ReDsp();
    // The canvas lies inside the window's drawing area.
    EXPECT_LE(psz->CanvasTopTw() + psz->CanvasHeightTw(), psz->WindowHeightTw());
    EXPECT_LE(psz->CanvasLeftTw() + psz->CanvasWidthTw(), psz->WindowWidthTw() - 300 + 1);
    // Every black pixel of the picture lies inside the part of the canvas that
    // the window shows, a margin from its edges: the foot of the walls is not
    // cut off.
    const QImage img = psz->canvas().image();
    const int shown = std::min(img.height(), psz->height() - platform::Px(psz->CanvasTopTw()));
    int top = img.height(), bottom = -1, left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0);
    EXPECT_GT(top, 2);
    EXPECT_LT(bottom, shown - 3);
    EXPECT_GT(left, 2);
    EXPECT_LT(right, img.width() - 3);
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
}

// The site of the house, 12740 x 9100 with four sides: the area computed from
// the boundary when it was entered is stored with the site and shown when the
// site plan is opened; while the boundary is being entered the shown area
// waits for the shape to be fixed.
TEST_F(NewUserHouse, SiteAreaShownWithTheStoredSite) {
    main->Fmenu8_Click();
    ASSERT_EQ(EditMode, 11);
    ASSERT_TRUE(SikicPalette());
    EXPECT_EQ(SikicPalette()->Label1->text(), QStringLiteral("115.93"));  // 12.74 m x 9.10 m = 115.934 m²
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
}

// Saving the plan without an edit writes back the plan and the roof plan as
// they were stored, whether it stays open ("上書き保存する", which reads the
// files back into the tables) or ends ("保存して作図終了").
TEST_F(NewUserHouse, SavingTheUneditedPlanWritesItBackAsStored) {
    const auto bytes = [this](const char* ext) {
        return testing_support::ReadAll(folder.dataPath() + QStringLiteral("HOUSE1") + QString::fromLatin1(ext));
    };
    const QByteArray m1 = bytes(".M1"), m2 = bytes(".M2"), cgk = bytes(".CGK");
    ASSERT_FALSE(m1.isEmpty());
    ASSERT_FALSE(m2.isEmpty());
    main->Fmenu24_Click();  // roof plan
    ASSERT_EQ(EditMode, 4);
    CurrentFloor = 2;
    const auto tables = [] {
        QByteArray t;
        const auto add = [&t](const auto& a) {
            t += QByteArray(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(a.size() * sizeof(*a.data())));
        };
        add(PlanElementTable);
        add(SymbolElementTable);
        add(RoomTable);
        add(PlanElementNext);
        add(SymbolElementNext);
        add(RoomNext);
        add(RoofPlanData.lines);
        add(RoofPlanData.faces);
        add(RoofPlanNext);
        return t;
    };
    const QByteArray before = tables();
    // The files go, so that what is read afterwards is what the save wrote.
    const auto removeStored = [this] {
        for (const char* ext : {".M1", ".M2"})
            ASSERT_TRUE(QFile::remove(folder.dataPath() + QStringLiteral("HOUSE1") + QString::fromLatin1(ext)));
    };
    ASSERT_NO_FATAL_FAILURE(removeStored());
    boxes.answer(platform::MsgResult::Yes);  // 上書き保存しますか？
    main->Fmenu17_Click();
    EXPECT_EQ(EditMode, 4);
    EXPECT_EQ(CurrentFloor, 2);
    EXPECT_EQ(bytes(".M1"), m1);
    EXPECT_EQ(bytes(".M2"), m2);
    EXPECT_EQ(bytes(".CGK"), cgk);
    EXPECT_EQ(tables(), before);

    ASSERT_NO_FATAL_FAILURE(removeStored());
    boxes.answer(platform::MsgResult::Yes);  // 平面図保存確認
    main->Fmenu12_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_TRUE(main->StartPanelShown());
    EXPECT_EQ(bytes(".M1"), m1);
    EXPECT_EQ(bytes(".M2"), m2);
}

// "作図画面BMP編集" on the plan of the house: a Windows bitmap of 24 bits, rows
// stored from the bottom and padded to four bytes, of the fitted canvas's
// size, with the plan's black ink in it.
TEST_F(NewUserHouse, ScreenBitmapOfThePlanIsAPlainBitmapOfTheFittedCanvas) {
    main->Fmenu21_Click();  // plan input
    ASSERT_EQ(EditMode, 0);
    FormSakuz* sakuz = SakuzWindow();
    ASSERT_TRUE(sakuz);
    const int wantW = platform::Px(FittedCanvasWidthTw(sakuz->WindowWidthTw()));
    const int wantH = platform::Px(FittedCanvasHeightTw(sakuz->WindowWidthTw()));
    boxes.answer(platform::MsgResult::Yes);  // ＢＭＰファィルを編集しますか。
    main->Emenu4_Click();
    const QByteArray b = testing_support::ReadAll(folder.dataPath() + QStringLiteral("無題.bmp"));
    ASSERT_GE(b.size(), 54);
    const auto u16 = [&b](int at) { return int(uchar(b[at])) | int(uchar(b[at + 1])) << 8; };
    const auto u32 = [&](int at) { return int(unsigned(u16(at)) | unsigned(u16(at + 2)) << 16); };
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(u32(2), b.size());
    const int offset = u32(10), w = u32(18), h = u32(22);
    EXPECT_GE(u32(14), 40);  // the information header
    EXPECT_EQ(w, wantW);
    EXPECT_EQ(h, wantH);     // positive: the bottom row first
    EXPECT_EQ(u16(26), 1);   // planes
    EXPECT_EQ(u16(28), 24);  // bits per pixel
    EXPECT_EQ(u32(30), 0);   // no compression
    const int stride = (w * 3 + 3) / 4 * 4;
    ASSERT_EQ(b.size(), offset + stride * h);
    // The rows read by hand agree with an outside reader, and show the plan.
    const QImage read(folder.dataPath() + QStringLiteral("無題.bmp"));
    ASSERT_EQ(read.size(), QSize(w, h));
    int black = 0, differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char* p = b.constData() + offset + (h - 1 - y) * stride + x * 3;
            const QRgb c = qRgb(uchar(p[2]), uchar(p[1]), uchar(p[0]));
            differ += (read.pixel(x, y) & 0xffffff) != (c & 0xffffff);
            black += c == qRgb(0, 0, 0);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(black, 500);
}

// The plan of floor 1 as plan input draws it: each room a light-grey band of
// half a wall (105 mm at module 1820: 3 units) on either side of its edges
// around its colour, and the straight stair's 13 treads (rooms 6 to 18, their
// coordinates stored plus 10000 and signed by step) outlined in black over
// the stair's colour. The treads' west ends lie at x -12.4, a coordinate
// stored as -9876: a stored value below 10000 in magnitude is a negative
// coordinate.
TEST_F(NewUserHouse, PlanInputDrawsTheRoomsAndTheStairTreadsAsStored) {
    main->Fmenu21_Click();
    ASSERT_EQ(EditMode, 0);
    FormSakuz* form = SakuzWindow();
    ASSERT_TRUE(form);
    QStringList calls;
    {
        platform::Canvas::Recorder rec(form->canvas());
        Hooks().PlanReDsp();
        calls = plan_draw_testing::CallTexts(rec.calls());
    }
    // 和室 (-1120, 1350)-(800, 2790) and the stair (-160, 2790)-(320, 4230).
    const qsizetype washitsu = calls.indexOf(QStringLiteral("BoxF(-115,132,83,282) c7"));
    ASSERT_GE(washitsu, 0);
    EXPECT_EQ(calls.value(washitsu + 1), QStringLiteral("BoxF(-109,138,77,276) #99ffcc"));
    const qsizetype stair = calls.indexOf(QStringLiteral("BoxF(-13,282,29,420) #ceffce"));
    ASSERT_GE(stair, 0);
    EXPECT_EQ(calls.value(stair - 1), QStringLiteral("BoxF(-19,276,35,426) c7"));
    // Tread k runs from y 423 - 11.1 (k - 1) to 11.1 further north: its far
    // corners keep their tenths, the others are whole units.
    QStringList treads;
    for (qsizetype i = stair + 1; i + 3 < calls.size(); ++i)
        if (calls[i].startsWith(QStringLiteral("Line(28,")) && calls[i].endsWith(QStringLiteral(" c0")))
            treads << calls.mid(i, 4).join(QStringLiteral("; "));
    ASSERT_EQ(treads.size(), 13);
    EXPECT_EQ(treads.first(), QStringLiteral("Line(28,423,-12,423) c0; LineTo(-12,423,-12.4,412) c0; "
                                             "LineTo(-12.4,412,28,411.9) c0; LineTo(28,411.9,28,423) c0"));
    EXPECT_EQ(treads.last(), QStringLiteral("Line(28,290,-12,290) c0; LineTo(-12,290,-12.4,279) c0; "
                                            "LineTo(-12.4,279,28,278.7) c0; LineTo(28,278.7,28,290) c0"));
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
}

// Leaving the bird's-eye view on floor 2 by the menu's 終了 leaves the idle
// main window's start panel without the view's floor read-out (it said
// " 2階 0.00㎡" after it).
TEST_F(NewUserHouse, LeavingTheBirdsEyeClearsItsFloorReadout) {
    main->Fmenu6_Click();
    ASSERT_EQ(EditMode, 8);
    main->Vmenu2_Click();
    ASSERT_EQ(CurrentFloor, 2);
    ASSERT_TRUE(main->Readout(5).contains(QStringLiteral(" 2階 "))) << qPrintable(main->Readout(5));
    boxes.answer(platform::MsgResult::Yes);
    main->Fmenu13_Click();
    EXPECT_EQ(EditMode, 99);
    EXPECT_EQ(main->Readout(5), QString()) << qPrintable(main->Readout(5));
}

// 削除（範囲） in plan input of the 和室's east partition with its sliding
// door, of the 和室's north window and of the 洋室's east window (their
// fittings stored, so their tags are drawn): the plan shows afterwards what
// a redraw (再表示) shows, nothing of what was deleted left where the erasing
// strokes did not reach (two dark ticks at the door's jambs, one on each
// window's tag line, before).
TEST_F(NewUserHouse, RangeDeletionInPlanInputLeavesWhatARedrawShows) {
    main->Fmenu21_Click();
    ASSERT_EQ(EditMode, 0);
    FormSakuz* form = SakuzWindow();
    ASSERT_TRUE(form);
    platform::Canvas& cv = form->canvas();
    Hooks().PlanReDsp();
    struct Box {
        const char* what;
        float x1, y1, x2, y2;  // canvas units
    };
    const Box boxes[] = {
        {"the partition with its door", 75, 130, 85, 285},
        {"the 和室's north window", -70, 130, 35, 140},
        {"the 洋室's east window", 270, 180, 280, 235},
    };
    auto live = [] {
        int n = 0;
        for (int e = 1; e < PlanElementNext(1, 1); ++e) n += PlanElementTable(5, 1, e) != 0;
        return n;
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        const int before = live();
        PickState.pickStep = static_cast<int16_t>(SetPicks(41, 2, {{b.x1, b.y1}, {b.x2, b.y2}}));
        HeimInput();
        EXPECT_LT(live(), before);
        const QImage shown = cv.image().copy();
        Hooks().PlanReDsp();
        const QImage full = cv.image().copy();
        int differ = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (shown.pixel(x, y) != full.pixel(x, y) && ++differ <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " shown " << std::hex << shown.pixel(x, y)
                                  << " redrawn " << full.pixel(x, y) << std::dec;
        EXPECT_EQ(differ, 0);
    }
    this->boxes.answer(platform::MsgResult::No);
    main->Fmenu13_Click();
}

}  // namespace
}  // namespace design::testing
