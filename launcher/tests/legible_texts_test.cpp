// Every text of every window of the setup launcher can be read whole: the
// start-up picture and the settings window, fresh and with stored settings
// (which show its lower frame).
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "launcher/form_logo.h"
#include "launcher/form_prw.h"
#include "platform/msgbox.h"
#include "platform/testing/text_fit.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using platform::testing::Describe;
using platform::testing::TextFitRules;
using platform::testing::WindowWalker;

namespace {

// The folder boxes hold paths of any length; the user scrolls them.
TextFitRules FolderBoxes(const launcher::FormPRW& f) {
    TextFitRules r;
    for (QLineEdit* box : {f.Text1, f.Text2, f.Text3}) r.cutByDesign.insert(box, QStringLiteral("folder path"));
    // The display-settings frame's one check box must leave its border showing.
    r.frameLines = true;
    return r;
}

TEST(LauncherLegibleTexts, EveryWindowShowsItsTextsWhole) {
    testing_support::TempProgramFolder pf;
    platform::ScriptedMsgBoxes boxes;
    WindowWalker texts;
    texts.inkOffFrames = true;
    // The folder list shows the user's folder names.
    texts.cutInEveryWindow<launcher::DirListBox>(platform::testing::FolderNames);
    {
        // As the program shows it; its picture is a drawing on a white ground.
        launcher::FormLogo logo;
        logo.Form_Load();
        TextFitRules r;
        r.drawings.insert(logo.Picture1);
        texts.Walk(&logo, r);
    }
    {
        // With its colours, as the program opens it.
        launcher::FormPRW fresh;
        fresh.Form_Load();
        texts.Walk(&fresh, FolderBoxes(fresh));
    }
    {
        QByteArray stored;
        for (const char* v : {"/srv/data/", "/srv/dxf/", "/srv/bmp/", "COM2", "HP-GL", "左下端", "0.025", "A1", "19200",
                              "7", "偶数", "1.5", "ﾊｰﾄﾞｳｪｱ", "1905", "1", "1"})
            stored += base::ToSjis(QStringLiteral("\"%1\"").arg(QString::fromUtf8(v))) + "\r\n";
        testing_support::WriteAll(pf.file("Muprset.isu"), stored);
        launcher::FormPRW withSettings;
        withSettings.Form_Load();
        texts.Walk(&withSettings, FolderBoxes(withSettings));
    }
    EXPECT_TRUE(texts.clipped.isEmpty()) << Describe(texts.clipped).toStdString();
    EXPECT_EQ(texts.walked.size(), 3);
}

}  // namespace
