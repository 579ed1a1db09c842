/*
 * Writes a settings file and a texture set file with the program's writers, then reads both back
 * through the program's reader and through ReadCgSettingsIndependently. The second returns text
 * under short keys, a letter and an index, so the loops turn the program's numbers into text
 * before comparing. A mistake shared by writer and reader would survive a plain round trip, but
 * shows here.
 */
#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include "base/testing/test_support.h"
#include "cg3d/settings/tests/cg_settings_reader.h"
#include "cg3d/settings/cg_settings.h"

#include <map>

using namespace cg3d;
using testing_support::SourceFile;
using testing_support::TempProgramFolder;

TEST(CgSettingsIndependentReader, PythonAgreesWithTheReaderOfCgdAndCgt) {
    TempProgramFolder pf;
    CgOptionsTable o = DefaultCgOptions();
    o[16] = 3;
    o[27] = 1;
    CgColorsTable c = DefaultCgColors();
    c[13] = ColorFromBox(0x804020);
    const QString cgd = pf.dataPath() + QStringLiteral("AB12.CGD");
    WriteCgSettingsFile(cgd, o, c);
    CgOptionsTable ro{};
    CgColorsTable rc{};
    ReadCgSettingsFile(cgd, ro, rc);
    const auto py = cg3d::testing::ReadCgSettingsIndependently("cgd", cgd);
    // The counts are asserted first, because at() throws on a key that is absent.
    ASSERT_EQ(py.size(), size_t(CgOptionCount + CgColorCount));
    for (int i = 0; i < CgOptionCount; ++i) EXPECT_EQ(py.at(QStringLiteral("o%1").arg(i)), QString::number(ro[i])) << i;
    for (int i = 0; i < CgColorCount; ++i) {
        // The box value carries its first component in the lowest byte: 0x804020 splits into
        // "32,64,128".
        const int box = ColorToBox(rc[i]);
        EXPECT_EQ(py.at(QStringLiteral("c%1").arg(i)),
                  QStringLiteral("%1,%2,%3").arg(box % 256).arg((box / 256) % 256).arg(box / 65536))
            << i;
    }

    TextureTableT t;
    TxDefault(t, pf.path());
    // Entry 7 lies outside the program folder and has a non-ASCII name, and entry 171 is empty, so
    // both forms must survive the file.
    t.path[7] = QStringLiteral("/elsewhere/瓦.bmp");
    t.path[171].clear();
    for (int i = 0; i < TextureFlagCount; ++i) t.use[i] = int16_t(i % 3 == 0);
    const QString cgt = pf.dataPath() + QStringLiteral("AB12.CGT");
    WriteTextureSetFile(cgt, t, pf.path());
    const auto pt = cg3d::testing::ReadCgSettingsIndependently("cgt", cgt);
    ASSERT_EQ(pt.size(), size_t(TexturePathCount + TextureFlagCount));
    TextureTableT back;
    ReadTextureSetFile(cgt, back, pf.path());
    for (int i = 0; i < TextureFlagCount; ++i) EXPECT_EQ(pt.at(QStringLiteral("f%1").arg(i)), QString::number(back.use[i]));
    // Resolving and turning backslashes round brings the stored text to the form that back.path
    // holds.
    for (int i = 0; i < TexturePathCount; ++i) {
        // The stored form: "\" + the rest under the program folder, others as they are.
        EXPECT_EQ(ResolveProjectTexturePath(pt.at(QStringLiteral("p%1").arg(i)), pf.path()).replace(QLatin1Char('\\'), QLatin1Char('/')),
                  back.path[i])
            << i;
        EXPECT_EQ(back.path[i], t.path[i]) << i;
    }
    EXPECT_TRUE(pt.at(QStringLiteral("p0")).startsWith(QStringLiteral("\\CG部品\\")));
    EXPECT_EQ(pt.at(QStringLiteral("p7")), QStringLiteral("/elsewhere/瓦.bmp"));
}
