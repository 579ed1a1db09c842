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
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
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
// column in view, the date's last digits included, without scrolling: also
// when the list is long enough to need its vertical scroll bar, which takes
// its width from the columns after they were measured.
TEST(ToolkitTranslation, FolderTypeJapaneseAndColumnsInView) {
    for (const int files : {1, 60}) {
        SCOPED_TRACE(files);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DXF")));
        for (int i = 0; i < files; ++i) {
            QFile file(dir.filePath(QStringLiteral("図面%1.dxf").arg(i)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QFileDialog d(nullptr, QString(), dir.path());
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.setViewMode(QFileDialog::Detail);
        platform::FitFileDialogColumns(d);
        d.show();
        QTreeView* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(tree);
        const QAbstractItemModel* m = tree->model();
        for (int wait = 0; wait < 50 && m->rowCount(tree->rootIndex()) < files + 1; ++wait) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        ASSERT_EQ(m->rowCount(tree->rootIndex()), files + 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(tree->verticalScrollBar()->isVisible(), files > 1);
        const QHeaderView* header = tree->header();
        const int typeColumn = 2;  // name, size, type, date
        int last = -1;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c)) last = c;
        ASSERT_FALSE(header->isSectionHidden(typeColumn));
        for (int r = 0; r < files + 1; ++r) {
            const QString type = m->index(r, typeColumn, tree->rootIndex()).data().toString();
            EXPECT_NE(type, QStringLiteral("Folder"));
            if (m->index(r, 0, tree->rootIndex()).data().toString() == QStringLiteral("DXF")) {
                EXPECT_EQ(type, QStringLiteral("フォルダ"));
            }
            // The date whole in its column.
            EXPECT_LE(tree->sizeHintForIndex(m->index(r, last, tree->rootIndex())).width(), header->sectionSize(last));
        }
        EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), tree->viewport()->width());
    }
}

// Every text of a window and its controls, tab names and tool tips included.
QStringList WindowTexts(const QWidget& w) {
    QStringList texts = LabelTexts(w);
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) texts << b->text() << b->toolTip();
    for (const QGroupBox* g : w.findChildren<QGroupBox*>()) texts << g->title();
    for (const QTabWidget* t : w.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    for (const QWidget* c : w.findChildren<QWidget*>()) texts << c->toolTip();
    return texts;
}

// The texts with an English word in them (a name in capitals, as PDF, aside).
QStringList English(const QStringList& texts) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z][a-z]{2,}"));
    QStringList english;
    for (const QString& t : texts)
        if (word.match(t).hasMatch()) english << t;
    return english;
}

// The print dialog with its options shown, and the properties dialog it
// opens, read Japanese throughout.
TEST(ToolkitTranslation, PrintDialogReadsJapanese) {
    QPrinter printer;
    QPrintDialog d(&printer);
    d.show();
    QCoreApplication::processEvents();
    QAbstractButton* options = nullptr;
    QAbstractButton* properties = nullptr;
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
        if (b->text().startsWith(QStringLiteral("オプション"))) options = b;
        if (b->text().startsWith(QStringLiteral("プロパティ"))) properties = b;
    }
    ASSERT_TRUE(options);
    options->click();
    QCoreApplication::processEvents();
    const QStringList texts = WindowTexts(d);
    EXPECT_TRUE(texts.contains(QStringLiteral("両面印刷"))) << texts.join('|').toStdString();
    EXPECT_TRUE(English(texts).isEmpty()) << English(texts).join('|').toStdString();
    // The properties dialog is modal: read while it is up, then closed.
    ASSERT_TRUE(properties);
    ASSERT_TRUE(properties->isEnabled());
    QStringList propertyTexts;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || dialog == &d || !dialog->isVisible()) continue;
            propertyTexts += WindowTexts(*dialog);
            dialog->reject();
        }
    });
    properties->click();
    EXPECT_FALSE(propertyTexts.isEmpty());
    EXPECT_TRUE(English(propertyTexts).isEmpty()) << English(propertyTexts).join('|').toStdString();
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
