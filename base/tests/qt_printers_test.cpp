#include <gtest/gtest.h>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

// A failing row shows a QString and a QStringList as their Japanese text,
// also inside the containers and pairs GoogleTest prints element by element.
TEST(QtPrinters, StringsAndListsPrintAsTheirText) {
    struct Case {
        std::string printed, expected;
    };
    const Case cases[] = {
        {testing::PrintToString(QStringLiteral("エラーコード = 6")), "\"エラーコード = 6\""},
        {testing::PrintToString(QString()), "\"\""},
        {testing::PrintToString(QStringList{QStringLiteral("1階"), QStringLiteral("2/2")}), "{ \"1階\", \"2/2\" }"},
        {testing::PrintToString(QStringList{}), "{}"},
        {testing::PrintToString(std::vector<QString>{QStringLiteral("立面図")}), "{ \"立面図\" }"},
        {testing::PrintToString(std::pair<int, QString>{3, QStringLiteral("外観パース")}), "(3, \"外観パース\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.printed, c.expected);
}
