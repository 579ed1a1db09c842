// The toolkit's own dialogs speak Japanese like the rest of the interface:
// the application every program starts with loads the toolkit's translation.
#include "platform/application.h"
#include "platform/ui/file_dialog_columns.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>
#include <gtest/gtest.h>

namespace {

QStringList LabelTexts(const QWidget& w) {
    QStringList texts;
    for (const QLabel* l : w.findChildren<QLabel*>()) texts << l->text();
    return texts;
}

TEST(ToolkitTranslation, FileDialogReadsJapanese) {
    // The test executables start with the same application object as the programs.
    ASSERT_NE(dynamic_cast<platform::Application*>(QCoreApplication::instance()), nullptr);
    QTemporaryDir dir;
    QFileDialog d(nullptr, QString(), dir.path());
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setViewMode(QFileDialog::Detail);
    platform::FitFileDialogColumns(d);
    d.show();
    QCoreApplication::processEvents();
    const QString all = LabelTexts(d).join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("ファイル名"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("ファイルの種類"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("File name"))) << all.toStdString();
    // The detail view's headings are Japanese and whole.
    QTreeView* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(tree);
    const QHeaderView* header = tree->header();
    const QAbstractItemModel* m = tree->model();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const QString text = m->headerData(c, Qt::Horizontal).toString();
        EXPECT_FALSE(text == QStringLiteral("Name") || text == QStringLiteral("Type") ||
                     text == QStringLiteral("Date Modified") || text == QStringLiteral("Size"))
            << text.toStdString();
        const int need = header->fontMetrics().horizontalAdvance(text) +
                         2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        EXPECT_LE(need, header->sectionSize(c)) << text.toStdString();
    }
    // A file's row: every column's text whole (the date in the Japanese form).
    QFile file(dir.filePath(QStringLiteral("図面.dxf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (int wait = 0; wait < 50 && m->rowCount(tree->rootIndex()) == 0; ++wait) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    ASSERT_EQ(m->rowCount(tree->rootIndex()), 1);
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const QModelIndex i = m->index(0, c, tree->rootIndex());
        EXPECT_LE(tree->sizeHintForIndex(i).width(), header->sectionSize(c)) << i.data().toString().toStdString();
    }
    // The 種類 column names a file's and a folder's kind in Japanese too.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("物件")));
    for (int wait = 0; wait < 50 && m->rowCount(tree->rootIndex()) < 2; ++wait) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    ASSERT_EQ(m->rowCount(tree->rootIndex()), 2);
    QStringList kinds;
    for (int r = 0; r < 2; ++r) kinds << m->index(r, 2, tree->rootIndex()).data().toString();
    EXPECT_TRUE(kinds.contains(QStringLiteral("フォルダ"))) << kinds.join('|').toStdString();
    for (const QString& k : kinds)
        EXPECT_FALSE(k.contains(QStringLiteral("Folder")) || k.contains(QStringLiteral("File"))) << k.toStdString();
}

// A folder's type reads Japanese, and a listing of short names leaves every
// column in view, the date's last digits included, without scrolling.
TEST(ToolkitTranslation, FolderTypeJapaneseAndColumnsInView) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DXF")));
    QFile file(dir.filePath(QStringLiteral("図面.dxf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFileDialog d(nullptr, QString(), dir.path());
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setViewMode(QFileDialog::Detail);
    platform::FitFileDialogColumns(d);
    d.show();
    QTreeView* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(tree);
    const QAbstractItemModel* m = tree->model();
    for (int wait = 0; wait < 50 && m->rowCount(tree->rootIndex()) < 2; ++wait) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    ASSERT_EQ(m->rowCount(tree->rootIndex()), 2);
    QCoreApplication::processEvents();
    const QHeaderView* header = tree->header();
    const int typeColumn = 2;  // name, size, type, date
    int last = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c)) last = c;
    ASSERT_FALSE(header->isSectionHidden(typeColumn));
    for (int r = 0; r < 2; ++r) {
        const QString type = m->index(r, typeColumn, tree->rootIndex()).data().toString();
        EXPECT_NE(type, QStringLiteral("Folder"));
        if (m->index(r, 0, tree->rootIndex()).data().toString() == QStringLiteral("DXF"))
            EXPECT_EQ(type, QStringLiteral("フォルダ"));
    }
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), tree->viewport()->width());
}

TEST(ToolkitTranslation, ColourDialogReadsJapanese) {
    QColorDialog d;
    d.setOption(QColorDialog::DontUseNativeDialog, true);
    d.show();
    QCoreApplication::processEvents();
    const QString all = LabelTexts(d).join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("色相"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Hu&e"))) << all.toStdString();
}

}  // namespace
