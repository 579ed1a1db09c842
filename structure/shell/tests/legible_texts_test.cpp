// Every text of every window of the structural program can be read whole:
// the main window at its default size and at a 1024 x 768 screen, and each
// palette, dialog and drawing window as the program opens it.
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/testing/text_fit.h"
#include "shared/ui/dir_list.h"
#include "shared/ui/testing/chooser_longest.h"
#include "shared/ui/testing/drawing_dialogs.h"
#include "structure/columns/fork_hasir2.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/palettes.h"
#include "structure/master_data/master_dialogs.h"
#include "structure/output/fork_plot.h"
#include "structure/shell/fork_prset.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/storage/fork_file.h"
#include "structure/takeoff/fork_suryo.h"
#include "structure/takeoff/takeoff_windows.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <memory>

using namespace structure;
using platform::testing::Describe;
using platform::testing::TextFitRules;
using platform::testing::WindowWalker;

namespace {

class StructLegibleTexts : public ::testing::Test, protected WindowWalker {
protected:
    void SetUp() override {
        Hooks() = StructHooks{};
        base::SetReporter([](int) { return base::TrapAnswer::Leave; });
        QDir().mkpath(folder.dataPath());
        cutInEveryWindow<shared::DirList>(platform::testing::FolderNames);
    }
    void TearDown() override {
        main.reset();
        Hooks() = StructHooks{};
        base::SetReporter({});
    }

    testing_support::TempProgramFolder folder;
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<MDIKForm> main;
};

TEST_F(StructLegibleTexts, EveryWindowShowsItsTextsWhole) {
    main.reset(KozoMain({folder.dataPath() + "ABC"}));
    ASSERT_TRUE(main);
    // The prompt line shows the running command's prompts, which may be
    // longer than the line; it cuts them at its right end like the status
    // line it stands for.
    TextFitRules mainRules;
    mainRules.cutByDesign.insert(main->Msg, QStringLiteral("prompt line"));
    main->show();
    Walk(main.get(), mainRules);
    // Each drawing palette beside the plan, at the main window's default
    // size (9315 x 6390 twips), then on a 1024 x 768 screen.
    for (PaletteKind k : {PaletteKind::Kiso, PaletteKind::Dodai, PaletteKind::Hasir, PaletteKind::Koya,
                          PaletteKind::Denki, PaletteKind::Haisui}) {
        main->setWindowState(Qt::WindowNoState);
        main->resize(platform::Px(9315), platform::Px(6390));
        QCoreApplication::processEvents();
        PaletteOpen(k);
        QCoreApplication::processEvents();
        Walk(main.get(), mainRules);
    }
    main->resize(1024, 768);
    Walk(main.get(), mainRules);
    PaletteClose();

    {
        // Pitches and sizes up to four digits; the rebar weights as "15.00".
        ForkKpit kpit;
        kpit.Form_Load();
        TextFitRules r;
        for (int i = 0; i < 12; ++i)
            r.longest.insert(kpit.Text1[size_t(i)], {i >= 10 ? QStringLiteral("15.00") : QStringLiteral("9999")});
        Walk(&kpit, r);
    }
    Open<ForkZaishu>();
    {
        ForkZaiset zaiset;
        zaiset.Form_Load();
        Walk(&zaiset);
        for (int member = 1; member <= 3; ++member) {
            ForkZaisen zaisen(&zaiset, member, QStringLiteral("材種選択"), QString());
            zaisen.Form_Load();
            Walk(&zaisen);
        }
    }
    {
        // The folder boxes hold paths of any length; the user scrolls them.
        ForkPRset prset;
        prset.Form_Load();
        TextFitRules r;
        for (QLineEdit* box : {prset.Text1, prset.Text2, prset.Text3}) r.cutByDesign.insert(box, QStringLiteral("folder path"));
        Walk(&prset, r);
    }
    Open<ForkSuryo>();
    Open<ForkYGsu>();
    Open<ForkShu>();
    Open<ForkHirosu>();
    Open<ForkPlot>();
    {
        ForkFile file;
        file.Form_Load();
        TextFitRules r;
        r.cutByDesign.insert(file.Text1, QStringLiteral("folder path"));
        // The cells with the longest texts a project index gives them.
        shared::testing::ChooserLongestTexts(file, r, true);
        Walk(&file, r);
    }
    for (PaletteKind k : {PaletteKind::Kiso, PaletteKind::Dodai, PaletteKind::Hasir, PaletteKind::Koya,
                          PaletteKind::Denki, PaletteKind::Haisui})
        Open<ForkPalette>(k);
    Open<ForkHasir2>();
    Open<ForkSakuz>();
    shared::testing::WalkSharedDrawingDialogs(*this);

    EXPECT_TRUE(clipped.isEmpty()) << Describe(clipped).toStdString();
    EXPECT_GE(walked.size(), 25);
}

}  // namespace
