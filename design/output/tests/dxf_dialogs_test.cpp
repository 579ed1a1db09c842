// The DXF/SXF dialogs: format and line width, and the output path with the
// save dialog.
#include "design/output/dxf_dialogs.h"

#include "base/testing/test_support.h"
#include "platform/modal.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "shared/env_settings.h"

#include <gtest/gtest.h>

namespace design {
namespace {

// Runs the format dialog once. The script must be in place before AskDxfFormat, since its callback
// presses the buttons while the dialog is open. `option` counts from 0; `start` picks Command1
// over Command2.
void Choose(int option, const char* width, bool start) {
    platform::ScriptedDialogs script;
    script.onShow([=](QDialog& d) {
        auto& f = dynamic_cast<FormSXFst&>(d);
        f.OptionButtons[option]->click();
        f.Combo1->setCurrentText(QString::fromLatin1(width));
        (start ? f.Command1 : f.Command2)->click();
    });
    AskDxfFormat();
    // Shows that exactly one dialog opened, so the callback's clicks really took place.
    EXPECT_EQ(script.shownTitles(), QStringList{QStringLiteral("DXF・SXF変換")});
}

// The calls share DxfOutFormat and SxfLineWidth, so their order matters: the DXF case needs the 5
// left by the case before it.
TEST(DxfDialogs, FormatAndLineWidth) {
    Choose(1, "0.5", true);
    // The format is the option index plus one: index 1 gives 2.
    EXPECT_EQ(DxfOutFormat, 2);
    EXPECT_EQ(SxfLineWidth, 5);
    Choose(0, "1.4", true);  // DXF keeps the earlier width
    EXPECT_EQ(DxfOutFormat, 1);
    EXPECT_EQ(SxfLineWidth, 5);
    Choose(2, "2.0", true);
    EXPECT_EQ(DxfOutFormat, 3);
    // The stored width is not ten times the text: "0.5" gives 5, but "2.0" gives 9.
    EXPECT_EQ(SxfLineWidth, 9);
    Choose(2, "2.0", false);  // 中止
    EXPECT_EQ(DxfOutFormat, 0);
    EXPECT_EQ(SxfLineWidth, 0);
    {
        platform::ScriptedDialogs script;  // closed without a button: 中止
        // Starts from a format other than 0, the value the cancelled call above left behind.
        DxfOutFormat = 1;
        EXPECT_EQ(AskDxfFormat(), 0);
    }
    // The dialog opens on DXF and "0.13".
    FormSXFst f;
    EXPECT_TRUE(f.Option1.value(0));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("0.13"));
}

TEST(DxfDialogs, ProposedPath) {
    EXPECT_EQ(DxfProposedPath("/data/dxf", "ABC.dxf"), QStringLiteral("/data/dxf/ABC.dxf"));
    EXPECT_EQ(DxfProposedPath("/data/dxf/", "ABC.dxf"), QStringLiteral("/data/dxf/ABC.dxf"));
    // A bare drive gets no separator after its colon.
    EXPECT_EQ(DxfProposedPath("C:", "ABC.dxf"), QStringLiteral("C:ABC.dxf"));
    // A settings file without a DXF folder (a first run): the default folder.
    EXPECT_EQ(DxfProposedPath("", "ABC.dxf"), shared::EnvDefault(shared::env::DxfFolder) + QStringLiteral("ABC.dxf"));
}

// The save dialog chooses `name` in `folder` (empty: cancelled).
QString Browse(int format, const QString& folder, const QString& name) {
    DxfOutFormat = int16_t(format);
    platform::ScriptedDialogs script;
    // The callbacks are listed in the order the dialogs open: Command1 brings up the file dialog,
    // which the second one answers, and Command2 then closes the form.
    script.onShow([=](QDialog& d) {
        auto& f = dynamic_cast<FormSXsave&>(d);
        f.Command1->click();
        f.Command2->click();
    });
    script.onShow([=](QDialog& d) {
        auto& fd = dynamic_cast<QFileDialog&>(d);
        if (name.isEmpty()) return fd.reject();
        fd.selectFile(folder + name);
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // still reaches the file dialog's own version.
        static_cast<QDialog&>(fd).accept();
    });
    return AskDxfSavePath(folder + QStringLiteral("ABC.dxf"));
}

TEST(DxfDialogs, SaveDialogAddsTheExtension) {
    testing_support::TempProgramFolder tmp;
    const QString d = tmp.path();
    EXPECT_EQ(Browse(1, d, "plan"), d + "plan.dxf");
    EXPECT_EQ(Browse(1, d, "PLAN.DXF"), d + "PLAN.DXF");
    // An extension of the other format is kept and the right one appended; "PLAN.DXF" passes
    // unchanged because case is ignored.
    EXPECT_EQ(Browse(1, d, "plan.sfc"), d + "plan.sfc.dxf");
    EXPECT_EQ(Browse(2, d, "plan"), d + "plan.sfc");
    // A cancelled save dialog keeps the proposal.
    EXPECT_EQ(Browse(1, d, ""), d + "ABC.dxf");
}

TEST(DxfDialogs, SaveKeepsTheProposalAndCancelEmptiesIt) {
    DxfOutFormat = 1;
    {
        platform::ScriptedDialogs script;
        script.onShow([](QDialog& d) {
            auto& f = dynamic_cast<FormSXsave&>(d);
            EXPECT_EQ(f.Label1->text(), QStringLiteral("ＤＸＦ形式"));
            EXPECT_EQ(f.Text1->text(), QStringLiteral("/out/ABC.dxf"));
            f.Text1->setText(QStringLiteral("/typed/other.dxf"));  // not taken over
            f.Command2->click();
        });
        EXPECT_EQ(AskDxfSavePath("/out/ABC.dxf"), QStringLiteral("/out/ABC.dxf"));
    }
    platform::ScriptedDialogs script;
    script.onShow([](QDialog& d) { dynamic_cast<FormSXsave&>(d).Command3->click(); });
    // QString() compares equal to any empty string, so this does not tell null from empty.
    EXPECT_EQ(AskDxfSavePath("/out/ABC.dxf"), QString());
}

}  // namespace
}  // namespace design
