// A bay sash (出窓２枚戸, kind 302) placed alone on a wall drawn through it,
// with nothing of a bay window joined to it, in the interior elevations:
// the four faces of the room are those of the same house with the sash
// stored as an ordinary sliding window (kind 2), line for line. A bay
// window built as a group stays a bay window.
#include "design/interior_elevation/face_scan.h"
#include "design/interior_elevation/room_pick.h"
#include "design/interior_elevation/tests/develop_room.h"

#include "base/testing/test_support.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/state.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <vector>

namespace design::interior_elevation {
namespace {

// The four faces of the room under plan point (x, y) of floor 1.
FaceSet Develop(int x, int y) { return testing::DevelopRoomAt(1, x, y); }

// The faces with the plan as entered, and with its bay-marked elements of
// floor 1 stored as their kinds (field 5 mod 100).
std::pair<FaceSet, FaceSet> EnteredAndPlain(int x, int y, int* marked) {
    const FaceSet entered = Develop(x, y);
    std::vector<std::pair<int, int16_t>> kept;
    for (int e = 1; e < PlanElementNext(1, 1); ++e)
        if ((PlanElementTable(5, 1, e) / 100) % 10 == 3) {
            kept.push_back({e, PlanElementTable(5, 1, e)});
            PlanElementTable(5, 1, e) = int16_t(PlanElementTable(5, 1, e) % 100);
        }
    const FaceSet plain = Develop(x, y);
    for (const auto& [e, code] : kept) PlanElementTable(5, 1, e) = code;
    *marked = static_cast<int>(kept.size());
    return {entered, plain};
}

TEST(InteriorElevationLoneBaySash, DevelopedAsASlidingWindow) {
    const struct {
        const char* what;
        const char* source;  // a projgen listing, or a project folder
        const char* code;
        int x, y;    // a point of the room beside the sash
        bool group;  // a bay window built as a group
    } cases[] = {
        {"hand_gable_bay_alone", "tools/projgen/houses/hand_gable_bay_alone.txt", "HGBAYA", 1440, 1440, false},
        {"l_shaped_house", "design/shell/tests/fixtures/l_shaped_house", "HOUSE2", 2260, 1830, false},
        {"hand_gable_bay", "tools/projgen/houses/hand_gable_bay.txt", "HGBAY1", 1440, 1440, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempProgramFolder tp;
        const QString src = testing_support::SourceFile(QString::fromLatin1(c.source));
        if (src.endsWith(QStringLiteral(".txt"))) {
            projgen::GenerateProject(src, tp.dataPath());
        } else {
            for (const QString& name : QDir(src).entryList(QDir::Files)) {
                QFile::remove(tp.dataPath() + name);
                ASSERT_TRUE(QFile::copy(src + u'/' + name, tp.dataPath() + name));
                QFile(tp.dataPath() + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            }
        }
        ResetStartState();
        FolderList(1) = tp.dataPath();
        ProjectCode = QString::fromLatin1(c.code);
        DrawingKind = 0;
        ZumenLoad();
        ASSERT_GT(PlanElementNext(1, 1), 1);
        int marked = 0;
        const auto [entered, plain] = EnteredAndPlain(c.x, c.y, &marked);
        if (!c.group) ASSERT_EQ(marked, 1);
        size_t lines = 0;
        bool same = true;
        for (int f = 0; f < 4; ++f) {
            lines += entered.faces[size_t(f)].size();
            same = same && entered.faces[size_t(f)] == plain.faces[size_t(f)];
        }
        EXPECT_GT(lines, 40u);
        if (c.group) EXPECT_FALSE(same) << "the bay window is developed as plain walls";
        else EXPECT_TRUE(same) << "the bay sash alone is not developed as a sliding window";
    }
}

}  // namespace
}  // namespace design::interior_elevation
