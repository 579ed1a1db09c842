// The design program's help page says which data folder 環境設定 proposes:
// the one the dialog shows without a project is the program's own default,
// and the page names it and what the box shows while a project is open.
#include "design/project_ui/form_prset.h"
#include "design/project_ui/tests/project_ui_test_support.h"
#include "shared/file_names.h"

#include <QtWidgets/QLineEdit>

using namespace design;

namespace {

using DesignHelpPage = project_ui_test::ProjectUiTest;

TEST_F(DesignHelpPage, SaysWhichDataFolderTheSettingsPropose) {
    const QString page = QString::fromUtf8(
        testing_support::ReadAll(testing_support::SourceFile(QStringLiteral("data/program/help/TALVEN.html"))));
    ASSERT_FALSE(page.isEmpty());
    const QString folder = QString::fromUtf8(names::DefaultDataFolder);
    EXPECT_TRUE(page.contains(QStringLiteral("プログラムフォルダの「") + folder + QStringLiteral("」フォルダ")));
    EXPECT_TRUE(page.contains(
        QStringLiteral("「作図データ保存場所」の欄は、物件を開いているときはその物件のデータフォルダ")));
    EXPECT_TRUE(page.contains(QStringLiteral("出力の画面の「設定変更」でも同じ「環境設定」が開きます。")));

    // No settings yet and no project: the box shows the default the page names.
    FormPRset form;
    EXPECT_EQ(form.Text1->text(), program.path() + folder + QLatin1Char('/'));
}

}  // namespace
