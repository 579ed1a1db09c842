// The shipped help pages: the contents page leads to every program's page,
// every link between the pages reaches a page that ships, and no page says a
// part of its program is still to come.
#include "base/testing/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <gtest/gtest.h>

TEST(HelpPages, ContentsLeadToEveryPageAndNoPageSaysNotYet) {
    const QDir dir(testing_support::SourceFile(QStringLiteral("data/program/help")));
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    // The design, structural, 3D and paint programs' pages and the contents.
    for (const char* name : {"index.html", "TALVEN.html", "TALVEN-KZ.html", "VISKA-TL.html", "TLVcc.html"})
        ASSERT_TRUE(pages.contains(QString::fromLatin1(name))) << name;
    const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)\""));
    QSet<QString> fromContents;
    for (const QString& name : pages) {
        const QString page = QString::fromUtf8(testing_support::ReadAll(dir.filePath(name)));
        ASSERT_FALSE(page.isEmpty()) << name.toStdString();
        for (const char* gone : {"順次使用できるようになります", "まだ使用できない", "まだ使用できません", "準備中"})
            EXPECT_FALSE(page.contains(QString::fromUtf8(gone))) << name.toStdString() << ": " << gone;
        auto links = href.globalMatch(page);
        while (links.hasNext()) {
            const QString target = links.next().captured(1);
            if (target.startsWith(QStringLiteral("http"))) continue;
            EXPECT_TRUE(pages.contains(target)) << name.toStdString() << " -> " << target.toStdString();
            if (name == QStringLiteral("index.html")) fromContents.insert(target);
        }
    }
    for (const QString& name : pages)
        if (name != QStringLiteral("index.html")) EXPECT_TRUE(fromContents.contains(name)) << name.toStdString();
}
