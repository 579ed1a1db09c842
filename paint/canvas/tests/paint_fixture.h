#pragma once
// A fresh paint main window per test, with the program's state words at
// their start values, message boxes and dialogs scripted, and a temporary
// program folder.
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "base/testing/test_support.h"
#include "paint/canvas/layers.h"
#include "paint/canvas/mqpsaku.h"
#include "paint/shell/mdipform.h"
#include "paint/shell/mqpnewf.h"
#include "paint/state.h"
#include "platform/busy.h"
#include "platform/modal.h"
#include "platform/msgbox.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <memory>

namespace paint::testing {

inline void ResetPaintState() {
    PaintBusy = PaintTool = PaintDirty = PaintBits = ColorBehind = ViewReady = PlaceState = 0;
    PaintLayer = 1;
    RegionShape = 1;
    HatchKind = 3;
    PlaceFrameX = {};
    PlaceFrameY = {};
    Hooks() = PaintHooks{};
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPaintState();
        main = std::make_unique<MDIPForm>();
        main->MDIForm_Load();
        main->resize(1000, 800);
        main->show();
    }
    void TearDown() override {
        PaintBusy = 0;
        PaintDirty = 0;
        main.reset();
        platform::SetPointer(platform::Pointer::Default);
        ResetPaintState();
    }

    // 新規作成 with the dialog filled by `fill` (after its load) and OK.
    MqpSaku* NewCanvas(const std::function<void(MqpNewF&)>& fill = {}) {
        dialogs.onShow([fill](QDialog& d) {
            auto& f = static_cast<MqpNewF&>(d);
            if (fill) fill(f);
            f.cmdOKCancel[0]->click();
        });
        main->FileNew_Click();
        return main->ActiveCanvas();
    }
    MqpSaku* NewCanvas(int width, int height, int bitsIndex = 2) {
        return NewCanvas([=](MqpNewF& f) {
            f.Check1->click();  // proportion off
            f.txtWidth->setText(QString::number(width));
            f.txtHeight->setText(QString::number(height));
            f.cboBitmapBits->setCurrentIndex(bitsIndex);
        });
    }

    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<MDIPForm> main;
};

}  // namespace paint::testing
