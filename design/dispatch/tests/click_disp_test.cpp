#include "design/dispatch/click_disp.h"

#include "design/shell/shell_hooks.h"
#include "design/shell/shell_state.h"
#include "design/state.h"

#include <gtest/gtest.h>

#include <optional>

namespace design {
namespace {

class ClickDispTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < InputProcCount; ++i)
            SetInputProc(static_cast<InputProc>(i), [this, i] { called = i; });
        PickState = PickRecord{};
        PickStateSaved = PickRecord{};
    }
    void TearDown() override {
        ClearInputProcs();
        Hooks() = ShellHooks{};
        EditMode = 99;
        DrawingKind = 0;
        PickState = PickRecord{};
        PickStateSaved = PickRecord{};
    }
    std::optional<int> called;
};

TEST_F(ClickDispTest, DispatchesByEditMode) {
    struct Case {
        int mode, kind;
        std::optional<InputProc> proc;
    };
    const Case cases[] = {
        {0, 0, InputProc::HeimInput},   {1, 0, InputProc::HeyaInput},  {2, 0, InputProc::TateguSet},
        {3, 0, InputProc::KigoInput},   {4, 0, InputProc::YaneInput},  {5, 0, InputProc::RituClick},
        {6, 9, InputProc::RituClick},   {6, 0, InputProc::TenkNew},    {6, 3, InputProc::TenkNew},
        {7, 0, InputProc::GaiPers},     {8, 0, InputProc::TyoDsp},     {9, 0, InputProc::NaiPers},
        {10, 0, InputProc::PersClick},  {11, 0, InputProc::SikiClick}, {12, 0, InputProc::HaiClick},
        {20, 0, InputProc::DetClick},   {21, 0, InputProc::DetClick},  {13, 0, std::nullopt},
        {15, 0, std::nullopt},          {19, 0, std::nullopt},         {22, 0, std::nullopt},
        {90, 0, std::nullopt},          {95, 0, std::nullopt},         {99, 0, std::nullopt},
        {-1, 0, std::nullopt},          {-32768, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " kind " << c.kind);
        called.reset();
        EditMode = static_cast<int16_t>(c.mode);
        DrawingKind = static_cast<int16_t>(c.kind);
        EXPECT_EQ(ClickTarget(c.mode, c.kind), c.proc);
        ClickDisp();
        if (c.proc)
            EXPECT_EQ(called, static_cast<int>(*c.proc));
        else
            EXPECT_FALSE(called.has_value());
    }
}

TEST_F(ClickDispTest, UnregisteredProcedureFallsBackToShellHookOrNothing) {
    ClearInputProcs();
    int heim = 0;
    Hooks().HeimInput = [&] { ++heim; };
    EditMode = 0;
    ClickDisp();
    EXPECT_EQ(heim, 1);
    EditMode = 1;  // no procedure anywhere: nothing happens
    ClickDisp();
    // A registered procedure wins over the shell's.
    int registered = 0;
    SetInputProc(InputProc::HeimInput, [&] { ++registered; });
    EditMode = 0;
    ClickDisp();
    EXPECT_EQ(heim, 1);
    EXPECT_EQ(registered, 1);
}

TEST_F(ClickDispTest, StepRestoreBeforeAnySaveClearsThePick) {
    PickState.subCommand = 5;
    PickState.pickStyle = 6;
    PickState.pickStep = 3;
    PickState.x[0] = 7;
    for (int i = 1; i <= 20; ++i) PickState.x[i] = PickState.y[i] = static_cast<float>(i);
    StepRestore();
    EXPECT_EQ(PickState.subCommand, 0);
    EXPECT_EQ(PickState.pickStyle, 0);
    EXPECT_EQ(PickState.pickStep, 0);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(PickState.x[i], 0.0f);
        EXPECT_EQ(PickState.y[i], 0.0f);
    }
    EXPECT_EQ(PickState.x[0], 7.0f);  // entry 0 is not copied
}

TEST_F(ClickDispTest, ZoomToolSavesAndRestoresTheInterruptedPick) {
    PickState.subCommand = 12;
    PickState.pickStyle = 6;
    PickState.pickStep = 4;
    for (int i = 1; i <= 20; ++i) {
        PickState.x[i] = 10.0f * i;
        PickState.y[i] = -5.0f * i;
    }
    const PickRecord before = PickState;
    PickStateSaveForZoom();
    EXPECT_EQ(PickState.subCommand, ZoomSubCommand);
    EXPECT_EQ(PickState.pickStyle, 2);
    // The box pick overwrites the points.
    PickState.pickStep = 1;
    PickState.x[1] = 999;
    StepRestoreIfZooming();
    EXPECT_EQ(PickState.subCommand, 12);
    EXPECT_EQ(PickState.pickStyle, 6);
    EXPECT_EQ(PickState.pickStep, 4);
    EXPECT_EQ(PickState.x, before.x);
    EXPECT_EQ(PickState.y, before.y);
    // Outside the zoom tool nothing is restored.
    PickState.subCommand = 3;
    StepRestoreIfZooming();
    EXPECT_EQ(PickState.subCommand, 3);
}

}  // namespace
}  // namespace design
