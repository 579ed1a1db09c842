/*
 * Builds a floor's furniture and the gable walls of its hip-gable roofs as solid meshes and
 * collects them in the work builders' Main. HipGableAndFurniture drives both: it asks the two
 * finders where a higher ridge meets each roof line, splits the line at that point and raises a
 * sloping slab on each half that has a roof over it. Kigo then turns the plan symbols into
 * eight-cornered solids gathered in GroupMeshBuilder. WorkMeshBuilder holds one piece at a time,
 * so a piece has to be added to its collector before the next is begun.
 */
#include "cg3d/builders/furniture.h"

#include "base/numbers.h"
#include "cg3d/roof/roof_tables.h"
#include "cg3d/shell/plan_load.h"
#include "cg3d/shell/state.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <utility>

namespace cg3d {

void Kigo(SceneModel& s, const CgModel& m, int floor, const BuildProgress& progress) {
    const int n = m.symbolNext[size_t(floor)];
    if (n > 2) {
        if (progress.caption) progress.caption(QString::number(floor) + QStringLiteral("階の什器整理中"));
        if (progress.bar) progress.bar(1, float(n - 1), 1);
        QCoreApplication::processEvents();
    }
    Dx7D3drmSupport& dx = s.wrapper();
    // Made before any symbol is looked at, so a floor without furniture still leaves an empty
    // builder for the caller to add.
    s.GroupMeshBuilder = dx.CreateMeshBuilder();
    const auto& ps = m.ProjectSettings;
    const double k = 96.0 / double(m.ModuleSize);
    // Base level of the floor in canvas units; k turns millimetres into them. With k = 0.1, ps[1]
    // = 500 and ps[2] = 3000, floor 2 gives L = 350. A symbol height of 80 is 800 mm, or 80 canvas
    // units, so a below becomes (350 + 80) / 10 = 43 scene units.
    const double L = floor <= 1 ? k * double(ps[1]) : k * (double(ps[1]) + double(ps[size_t(floor)]));
    const CgColor colour = CgColorTable[5];
    for (int e = 1; e <= n - 1; ++e) {
        if (progress.count) progress.count(QString::number(e) + QLatin1Char('/') + QString::number(n - 1));
        if (progress.bar) progress.bar(1, float(n - 1), float(e));
        QCoreApplication::processEvents();
        const int kind = m.SymbolElementTable(5, floor, e);
        if (kind != 16 && kind != 14 && kind != 13) continue;
        float x1 = float(m.SymbolElementTable(1, floor, e) / 100.0 - s.PlanCentre.X);
        float z1 = float(-m.SymbolElementTable(2, floor, e) / 100.0 - s.PlanCentre.Z);
        float x2 = float(m.SymbolElementTable(3, floor, e) / 100.0 - s.PlanCentre.X);
        float z2 = float(-m.SymbolElementTable(4, floor, e) / 100.0 - s.PlanCentre.Z);
        const int16_t f6 = m.SymbolElementTable(6, floor, e), f7 = m.SymbolElementTable(7, floor, e);
        if (f6 == 0 && f7 == 0) continue;
        float a = float((L + k * base::I16(f6 * 10)) / 10);
        float b = float((L + k * base::I16(f7 * 10)) / 10);
        s.WorkMeshBuilder = dx.CreateMeshBuilder();
        rm::MeshBuilder& mb = *s.WorkMeshBuilder;
        const auto add = [&](double x, double y, double z) { mb.AddVertex(float(x), float(y), float(z)); };
        if (kind == 14) {
            for (float h : {b, a}) {
                add(x1, h, z1);
                add(x2, h, z1);
                add(x2, h, z2);
                add(x1, h, z2);
            }
        } else if (kind == 16) {
            // Equal heights would leave a board with no height and its side faces collapsed, so
            // the second edge is raised by 0.1: 43 and 43 become 43 and 43.1.
            if (a == b) b = float(double(b) + 0.1);
            for (float h : {a, b}) {
                add(x1 + 0.01, h, z1 - 0.01);
                add(x1 - 0.01, h, z1 + 0.01);
                add(x2 - 0.01, h, z2 + 0.01);
                add(x2 + 0.01, h, z2 - 0.01);
            }
        } else {
            // Puts the end with the larger x first, which the fixed corner offsets below count on.
            // The heights change places with the ends, so the bar keeps its slope.
            if (x2 > x1) {
                std::swap(x1, x2);
                std::swap(z1, z2);
                std::swap(a, b);
            }
            const double sg = z2 < z1 ? -1 : 1;
            for (double drop : {0.0, 0.1}) {
                add(x1 + 0.1, a - drop, z1 - 0.1 * sg);
                add(x1 - 0.1, a - drop, z1 - 0.1 * sg);
                add(x2 - 0.1, b - drop, z2 + 0.1 * sg);
                add(x2 + 0.1, b - drop, z2 + 0.1 * sg);
            }
        }
        // Corners 0 to 3 are one ring and 4 to 7 the other, corner n + 4 matching corner n. The
        // first two faces close the rings and the other four join them edge by edge, so each kind
        // above has to add exactly eight corners in this order.
        dx.AddFace2(mb, {0, 1, 2, 3});
        dx.AddFace2(mb, {4, 5, 6, 7});
        dx.AddFace2(mb, {4, 5, 1, 0});
        dx.AddFace2(mb, {5, 6, 2, 1});
        dx.AddFace2(mb, {6, 7, 3, 2});
        dx.AddFace2(mb, {7, 4, 0, 3});
        mb.GenerateNormals(0, 0);
        mb.SetColorRGB(colour.r, colour.g, colour.b);
        s.GroupMeshBuilder->AddMeshBuilder(mb, 0);
    }
}

// Takes the first match in table order and compares coordinates exactly, so both lines must run
// true to an axis. The end order counts too: a line along x has its smaller x first, a line along
// z its larger z first. Line i from (0, 500) to (1000, 500) at 3000 and ridge j from (400, 900) to
// (400, 100) at 4000 give the point (400, 500) with H = 4000.
HipGableCrossing FindHipGableCrossing(int floor, int i) {
    HipGableCrossing c;
    const int count = RoofEdgeStoreCount[size_t(floor)];
    const auto R = [&](int f, int line) { return RoofEdgeStore(floor, f, line); };
    const float xA = R(1, i), zA = R(2, i), xB = R(4, i), zB = R(5, i), h = R(3, i);
    for (int j = 1; j <= count; ++j) {
        if (j == i || R(7, j) != 3) continue;
        const float H = R(3, j);
        if (!(h < H)) continue;
        const float jxA = R(1, j), jzA = R(2, j), jxB = R(4, j), jzB = R(5, j);
        if (jzA != jzB || xA != xB) {
            if (jxA == jxB && zA == zB && jzB < zA && zA < jzA && xA < jxA && jxA < xB) {
                c = {true, jxA, zA, H};
                return c;
            }
        } else if (xA == xB && jzA == jzB && jxA < xA && xA < jxB && zB < jzA && jzA < zA) {
            c = {true, xA, jzA, H};
            return c;
        }
    }
    return c;
}

HipGableCrossing FindHipGableFoot(int floor, int i) {
    HipGableCrossing c;
    const int count = RoofEdgeStoreCount[size_t(floor)];
    const auto R = [&](int f, int line) { return RoofEdgeStore(floor, f, line); };
    const float xA = R(1, i), zA = R(2, i), xB = R(4, i), zB = R(5, i), h = R(3, i);
    // Only a level line of some length, parallel to an axis, can be a foot; a sloping, skewed or
    // zero-length one comes back as not found.
    if (R(6, i) != h || (xA != xB && zA != zB) || (xA == xB && zA == zB)) return c;
    const bool alongX = zA == zB;
    for (int j = 1; j <= count; ++j) {
        if (j == i || R(7, j) != 3 || R(3, j) != R(6, j) || !(h < R(3, j))) continue;
        const float jxA = R(1, j), jzA = R(2, j), jxB = R(4, j), jzB = R(5, j);
        // Square to the foot, one end on it strictly inside, the other off it.
        if (alongX ? jxA != jxB : jzA != jzB) continue;
        const float across = alongX ? jxA : jzA;  // where the ridge meets the foot's line
        const float lo = alongX ? std::min(xA, xB) : std::min(zA, zB), hi = alongX ? std::max(xA, xB) : std::max(zA, zB);
        if (!(lo < across && across < hi)) continue;
        const float at = alongX ? zA : xA;
        const float e1 = alongX ? jzA : jxA, e2 = alongX ? jzB : jxB;
        // Drops a ridge with both ends off the foot's line, which also leaves ridges running right
        // through it to FindHipGableCrossing. Unlike there, either end of the ridge may come
        // first.
        if ((e1 == at) == (e2 == at)) continue;
        c = alongX ? HipGableCrossing{true, across, zA, R(3, j)} : HipGableCrossing{true, xA, across, R(3, j)};
        return c;
    }
    return c;
}

void HipGableAndFurniture(SceneModel& s, WorkBuilders& w, CgModel& m, int floor, const BuildProgress& progress) {
    const int count = RoofEdgeStoreCount[size_t(floor)];
    const double k = 96.0 / double(m.ModuleSize);
    const auto& ps = m.ProjectSettings;
    if (CgOptions[size_t(floor - 1)] != 0 && count >= 1 && CgOptions[13] != 0) {
        // The walls pass's values of the floor: half wall thickness T and base level v.
        const float T = static_cast<float>(double(ps[8]) / 2 * k);
        const double B = floor <= 1 ? double(ps[1]) : double(ps[1]) + double(ps[size_t(floor)]);
        const double v = B * k;
        const CgColor colour = CgColorTable[12];
        for (int i = 1; i <= count; ++i) {
            BuildIndex = static_cast<int16_t>(i);
            const float kindOf = RoofEdgeStore(floor, 7, i);
            // Option 27 skips the walls but not the loop, so BuildIndex still steps through the
            // lines. Kind 3 tries the crossing first and the foot second; kind 6 can only be a
            // foot.
            if (CgOptions[27] != 0 || (kindOf != 3 && kindOf != 6)) continue;
            HipGableCrossing c = kindOf == 3 ? FindHipGableCrossing(floor, i) : HipGableCrossing{};
            // The same gable entered face by face: the ridge ends on the
            // gable's foot, between the hip face's top and the two long
            // faces' verges, which close it on the drawings.
            const bool byFaces = !c.found;
            if (byFaces) c = FindHipGableFoot(floor, i);
            if (!c.found) continue;
            const float h = RoofEdgeStore(floor, 3, i), H = c.H;
            float xA = RoofEdgeStore(floor, 1, i), zA = RoofEdgeStore(floor, 2, i);
            float xB = RoofEdgeStore(floor, 4, i), zB = RoofEdgeStore(floor, 5, i);
            // A slab takes its ends in the order the crossing finds them
            // (along x the first end west, along z the first end north).
            if (byFaces && (zA == zB ? xA > xB : zA < zB)) std::swap(xA, xB), std::swap(zA, zB);
            struct Half {
                float x1, z1, x2, z2;
                double r1, r2;  // relative heights at the ends, mm
            };
            // Heights count from 60 mm under the line, the level y puts the slab at further down.
            // For h = 3000 and H = 4000 the base is 2940, so 60 reaches 3000 at the outer end and
            // 1060 reaches 4000 at the ridge. Change the 60 in all three places or the slab leaves
            // the roof lines.
            const double atP = double(H) - double(h) + 60, atEnd = 60;
            for (const Half& half : {Half{c.px, c.pz, xB, zB, atP, atEnd}, Half{xA, zA, c.px, c.pz, atEnd, atP}}) {
                // Face by face, the long face's verge runs right over the
                // half's middle at the mid height: a roof at the foot's
                // height or above is asked for.
                const double q = YchkMen2((half.x1 + half.x2) / 2, (half.z1 + half.z2) / 2, byFaces ? h : (h + H) / 2);
                // Each half is tested on its own, so a gable with a roof over one side only keeps
                // that half.
                if (q == 0) continue;
                // Hip-gable walls belong to the roof and stand wholly above
                // the eaves: they take no wall-height limit.
                const double e1 = half.r1 * k, e2 = half.r2 * k;
                float a = float(e1 / 10), b = float(e2 / 10);
                Sikaku2(s, half.x1 / 10, half.x2 / 10, half.z1 / 10, half.z2 / 10, a, b, T / 10);
                s.WorkMeshBuilder->SetColorRGB(colour.r, colour.g, colour.b);
                const float y = float(((double(h) - 60 - B) * k + v) / 10);
                // With the ends ordered as above, x1 is the half's smaller x and z2 its smaller z,
                // so the slab is placed from that corner whichever axis it follows. B and v cancel
                // out, which leaves (h - 60) * k / 10.
                s.WorkMeshBuilder->Translate(half.x1 / 10 - s.PlanCentre.X, y, half.z2 / 10 - s.PlanCentre.Z);
                w.Main->AddMeshBuilder(*s.WorkMeshBuilder, 0);
            }
        }
        BuildIndex = static_cast<int16_t>(count + 1);
    }
    // Stands outside the roof conditions, so furniture is built on floors without roof lines too.
    // Kigo has to run first, as it replaces GroupMeshBuilder.
    if (CgOptions[17] == 1) {
        Kigo(s, m, floor, progress);
        w.Main->AddMeshBuilder(*s.GroupMeshBuilder, 0);
    }
}

}  // namespace cg3d
