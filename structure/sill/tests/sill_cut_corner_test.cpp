// The first sill plan and the first roof framing of tools/projgen's
// three-storey house, whose north-east corner is cut at 45 degrees with a
// triangular 洗面 in the cut and whose floor 2 has a recessed ベランダ, read
// back from the saved files by outside readers. The triangle gets its three
// sills and no sleepers or joists; the balcony of the upper floor gives no
// joists to the framing under it; every box room beside them keeps its
// joists inside its own box.
#include "base/testing/test_support.h"
#include "structure/drawing_window/tests/sample_plan_fixture.h"
#include "structure/foundation/kiso.h"
#include "structure/roof_framing/koya.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/storage/tables.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace structure;

namespace {

// The numbers of each line a reader prints.
std::vector<std::vector<int>> ReaderRows(const char* reader, const QStringList& args) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{testing_support::SourceFile(QString::fromLatin1(reader))} + args);
    std::vector<std::vector<int>> rows;
    if (!py.waitForFinished(20000) || py.exitCode() != 0) {
        ADD_FAILURE() << reader << ": " << py.readAllStandardError().toStdString();
        return rows;
    }
    for (const QString& line : QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        std::vector<int> v;
        for (const QString& w : line.split(' ', Qt::SkipEmptyParts)) v.push_back(w.toInt());
        rows.push_back(v);
    }
    return rows;
}

struct Pt {
    double x, y;
};

double Cross(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Whether the segment a-b passes through the open inside of a region, by
// points along it (ends included).
template <class Inside>
bool Crosses(Pt a, Pt b, Inside inside) {
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        if (inside(Pt{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t})) return true;
    }
    return false;
}

// Whether p lies on the segment a-b.
bool OnSegment(Pt p, Pt a, Pt b) {
    return std::abs(Cross(a, b, p)) < 1e-6 && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
           p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

struct Box {
    int x1, y1, x2, y2, type;
    bool holds(Pt a, Pt b) const {
        auto in = [&](Pt p) {
            return p.x >= std::min(x1, x2) && p.x <= std::max(x1, x2) && p.y >= std::min(y1, y2) && p.y <= std::max(y1, y2);
        };
        return in(a) && in(b);
    }
    bool openInside(Pt p) const {
        return p.x > std::min(x1, x2) && p.x < std::max(x1, x2) && p.y > std::min(y1, y2) && p.y < std::max(y1, y2);
    }
};

class FramingOfACutCorner : public kz_plan_test::SamplePlanTest {
protected:
    void SetUp() override {
        Hooks() = StructHooks{};
        base::SetReporter([this](int n) {
            errors.append(n);
            return base::TrapAnswer::Leave;
        });
        projgen::GenerateProject(
            testing_support::SourceFile(QStringLiteral("tools/projgen/houses/three_storey_corner.txt")), tp.dataPath());
        main.reset(KozoMain({tp.dataPath() + "CORN03"}));
        ASSERT_TRUE(main);
        InstallDrawingWindow();
        InstallFoundationPlan();
        InstallSillPlan();
        InstallRoofFramingPlan();
    }
    // Opens the drawing kind (generated from the plan) and saves it as it stands.
    void generateAndSave(int kind) {
        main->StartKind(kind);
        ASSERT_EQ(StructDrawState, kind);
        boxes.answer(platform::MsgResult::OK);  // 保存して作図を終了します。
        main->Fmenu12_Click();
        ASSERT_EQ(StructDrawState, 99);
    }
    // The box rooms of a floor, and its triangle (corners in order).
    std::vector<Box> boxRooms(int floor) const {
        std::vector<Box> out;
        for (int r = 1; r < RoomCount(floor); ++r)
            if (std::abs(RoomTable(5, floor, r)) <= 100 && RoomTable(5, floor, r) != 0 && RoomTable(8, floor, r) < 10000)
                out.push_back({RoomTable(1, floor, r), RoomTable(2, floor, r), RoomTable(3, floor, r),
                               RoomTable(4, floor, r), RoomTable(5, floor, r)});
        return out;
    }
    std::vector<Pt> triangle(int floor) const {
        for (int r = 1; r < RoomCount(floor); ++r)
            if (RoomTable(5, floor, r) != 0 && std::abs(RoomTable(5, floor, r)) <= 100 && RoomTable(8, floor, r) >= 10000)
                return {{double(RoomTable(1, floor, r)), double(RoomTable(2, floor, r))},
                        {double(RoomTable(3, floor, r)), double(RoomTable(4, floor, r))},
                        {double(RoomTable(6, floor, r)), double(RoomTable(7, floor, r))}};
        return {};
    }
};

}  // namespace

TEST_F(FramingOfACutCorner, TheTriangleHasItsSillsOnlyAndTheUpperBalconyNoJoists) {
    ASSERT_NO_FATAL_FAILURE(generateAndSave(1));
    ASSERT_NO_FATAL_FAILURE(generateAndSave(2));
    ASSERT_NO_FATAL_FAILURE(generateAndSave(4));

    // The sill plan: x1 y1 x2 y2 kind code.
    const auto sill = ReaderRows("structure/sill/tests/check_k2.py", {"--list", tp.dataPath() + "CORN03.K2"});
    const std::vector<Pt> tri = triangle(1);
    ASSERT_EQ(tri.size(), 3u);
    const double turn = Cross(tri[0], tri[1], tri[2]);
    auto inTriangle = [&](Pt p) {
        const double a = Cross(tri[0], tri[1], p) * turn, b = Cross(tri[1], tri[2], p) * turn,
                     c = Cross(tri[2], tri[0], p) * turn;
        return a > 1e-6 && b > 1e-6 && c > 1e-6;
    };
    for (int e = 0; e < 3; ++e) {
        const Pt a = tri[size_t(e)], b = tri[size_t((e + 1) % 3)], mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        bool sillThere = false;
        for (const auto& v : sill)
            if (v.size() == 6 && v[4] == 1 && OnSegment(mid, {double(v[0]), double(v[1])}, {double(v[2]), double(v[3])}))
                sillThere = true;
        EXPECT_TRUE(sillThere) << "no sill along the triangle's edge " << e;
    }
    int boxJoists = 0;
    const std::vector<Box> ground = boxRooms(1);
    for (const auto& v : sill) {
        if (v.size() != 6 || (v[4] != 2 && v[4] != 4 && v[4] != 5)) continue;
        const Pt a{double(v[0]), double(v[1])}, b{double(v[2]), double(v[3])};
        EXPECT_FALSE(Crosses(a, b, inTriangle)) << "kind " << v[4] << " through the triangle: " << v[0] << " " << v[1]
                                                << " " << v[2] << " " << v[3];
        bool inABox = false;
        for (const Box& r : ground) inABox = inABox || r.holds(a, b);
        EXPECT_TRUE(inABox) << "kind " << v[4] << " outside every box room: " << v[0] << " " << v[1];
        boxJoists += v[4] != 2;
    }
    // Every framed box room of the ground floor has its joists.
    for (const Box& r : ground) {
        if (r.type == 5 || r.type == 6 || r.type == 9 || r.type == 17 || r.type == 19) continue;
        int joists = 0;
        for (const auto& v : sill)
            if (v.size() == 6 && (v[4] == 4 || v[4] == 5) && r.holds({double(v[0]), double(v[1])}, {double(v[2]), double(v[3])}))
                ++joists;
        EXPECT_GE(joists, 3) << "room " << r.x1 << " " << r.y1 << " " << r.x2 << " " << r.y2;
    }
    EXPECT_GT(boxJoists, 0);

    // The roof framing: floor x1 y1 x2 y2 kind field6 field7. Under the floor-2
    // rooms (on floor 1) joists stand in every box room but the stairs, the
    // void and the balcony.
    const auto koya = ReaderRows("structure/roof_framing/tests/check_k4.py", {tp.dataPath() + "CORN03.K4"});
    ASSERT_FALSE(koya.empty());
    int balconies = 0;
    for (const Box& r : boxRooms(2)) {
        int joists = 0;
        for (const auto& v : koya)
            if (v.size() == 8 && v[0] == 1 && (v[5] == 4 || v[5] == 5) &&
                Crosses({double(v[1]), double(v[2])}, {double(v[3]), double(v[4])}, [&](Pt p) { return r.openInside(p); }))
                ++joists;
        const bool framed = r.type != 12 && r.type != 15 && r.type != 18;
        balconies += r.type == 18;
        if (framed) EXPECT_GE(joists, 3) << "room " << r.x1 << " " << r.y1 << " type " << r.type;
        else EXPECT_EQ(joists, 0) << "room " << r.x1 << " " << r.y1 << " type " << r.type;
    }
    EXPECT_EQ(balconies, 1);
    EXPECT_TRUE(errors.isEmpty());
}
