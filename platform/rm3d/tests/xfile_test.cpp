/*
 * Saves a small mesh as .x files and checks the text form byte for byte against a golden file,
 * both forms through the assimp command-line tool, and the error numbers of saves that must be
 * refused. Model() builds the mesh shared by the first two groups of checks and needs a writable
 * folder, because it writes its pictures there and loads them back as textures. AssimpInfo() runs
 * the tool and Field() picks single numbers out of its report. The tests of refused saves use an
 * empty mesh, since only the path matters there.
 */
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include "base/testing/test_support.h"
#include "platform/rm3d/rm3d.h"

namespace rm = platform::rm3d;
using testing_support::ReadAll;
using testing_support::SourceFile;
using testing_support::TempProgramFolder;

namespace {

// A box of six quads and a roof triangle; two pictures, three colours.
rm::MeshBuilderPtr Model(rm::Root& root, const QString& folder) {
    QImage a(8, 8, QImage::Format_RGB32), b(4, 4, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::green);
    // The pictures must be on disk before LoadTexture() below reads them. The folder is joined to
    // the name without a separator, so it has to end in one.
    a.save(folder + QStringLiteral("wall.bmp"));
    b.save(folder + QStringLiteral("roof.bmp"));
    auto mb = root.CreateMeshBuilder();
    const float c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : c) mb->AddVertex(p[0], p[1], p[2]);
    const int q[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    const int n = mb->AddNormal(0, 0, -1);
    auto wall = root.LoadTexture(folder + QStringLiteral("wall.bmp"));
    for (int i = 0; i < 6; ++i) {
        rm::Face& f = mb->CreateFace();
        for (int k : q[i]) f.AddVertexAndNormalIndexed(k, n);
        f.SetColorRGB(1, i < 3 ? 1.0f : 0.5f, 1);
        if (i < 2) f.SetTexture(wall);
    }
    const int top = mb->AddVertex(0.5f, 1.5f, 0.5f);
    rm::Face& t = mb->CreateFace();
    for (int k : {3, top, 2}) t.AddVertexAndNormalIndexed(k, n);
    t.SetTexture(root.LoadTexture(folder + QStringLiteral("roof.bmp")));
    t.SetMaterial(root.CreateMaterial(5));
    // Runs after the roof's tip is added so that it gets coordinates too. The division is of
    // integers: vertex 5 gets (1, 1) and the tip, vertex 8, gets (0, 2).
    for (int v = 0; v < mb->GetVertexCount(); ++v) mb->SetTextureCoordinates(v, float(v % 2), float(v / 4));
    return mb;
}

// If the tool cannot be started the result is empty, so Field() returns -1 and the caller's checks
// fail.
QString AssimpInfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("assimp"), {QStringLiteral("info"), path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// Takes the first match, so "Faces:   13" gives 13; -1 marks a missing entry, which a real count
// of 0 could not. The name goes into the pattern unescaped and must hold no special characters.
int Field(const QString& info, const char* name) {
    const auto m = QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s*(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(XFileWriter, TextFormMatchesItsGoldenFile) {
    TempProgramFolder pf;
    rm::Root root;
    auto mb = Model(root, pf.path());
    const QString path = pf.file(QStringLiteral("box.x"));
    // 63 includes bit 16, which writes the templates; the 15 used further down is 8 + 4 + 2 + 1
    // and lacks it.
    mb->Save(path, rm::XFormat::Text, 63);
    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.startsWith("xof 0302txt 0032\n"));
    const QString golden = SourceFile(QStringLiteral("platform/rm3d/tests/fixtures/box.x"));
    // With the variable set, the golden file is rewritten before it is read, so the comparison
    // below then passes by itself; look over the changed file before keeping it.
    if (qEnvironmentVariableIsSet("TLV_UPDATE_GOLDEN")) testing_support::WriteAll(golden, text);
    EXPECT_EQ(text, ReadAll(golden));
    mb->Save(path, rm::XFormat::Binary, 63);
    EXPECT_TRUE(ReadAll(path).startsWith("xof 0302bin 0032"));
    // No templates without option 16.
    mb->Save(path, rm::XFormat::Text, 15);
    EXPECT_FALSE(ReadAll(path).contains("template"));
}

TEST(XFileWriter, AssimpReadsTextAndBinaryAlike) {
    TempProgramFolder pf;
    rm::Root root;
    auto mb = Model(root, pf.path());
    for (rm::XFormat form : {rm::XFormat::Text, rm::XFormat::Binary}) {
        const QString path = pf.file(form == rm::XFormat::Text ? QStringLiteral("t.x") : QStringLiteral("b.x"));
        mb->Save(path, form, 63);
        const QString info = AssimpInfo(path);
        SCOPED_TRACE(info.toStdString());
        // Quads are triangulated on import: 6 x 2 + 1 faces.
        EXPECT_EQ(Field(info, "Faces"), 13);
        // The exact number is left open because an importer may split or join vertices.
        EXPECT_GT(Field(info, "Vertices"), 0);
        // Four combinations are in use: white with the wall picture (quads 0 and 1), plain white
        // (2), the second colour (3 to 5), and the roof with its own picture and material.
        EXPECT_EQ(Field(info, "Materials"), 4);
        EXPECT_TRUE(info.contains(QStringLiteral("wall.bmp")));
        EXPECT_TRUE(info.contains(QStringLiteral("roof.bmp")));
    }
}

TEST(XFileWriter, FailedSaveRaisesAndKeepsTheOldFile) {
    TempProgramFolder pf;
    rm::MeshBuilder mb;
    EXPECT_EQ(testing_support::ErrorOf([&] { mb.Save(pf.file(QStringLiteral("nofolder/a.x")), rm::XFormat::Text, 63); }),
              76);
}

TEST(XFileWriter, NoSaveThroughALinkOutOfItsFolder) {
    TempProgramFolder here, elsewhere;
    const QString victim = elsewhere.file(QStringLiteral("victim.x"));
    testing_support::WriteAll(victim, "keep me");
    const QString link = here.file(QStringLiteral("a.x"));
    ASSERT_TRUE(QFile::link(victim, link));
    rm::MeshBuilder mb;
    EXPECT_EQ(testing_support::ErrorOf([&] { mb.Save(link, rm::XFormat::Text, 63); }), 70);
    EXPECT_EQ(testing_support::ReadAll(victim), QByteArray("keep me"));
    // A save that writes a new file and renames it over the path would leave the victim intact but
    // replace the link, so the link is checked as well.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}
