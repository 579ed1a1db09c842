#include "structure/takeoff/roof_exterior/yane_syukei.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "shared/file_names.h"
#include "shared/geometry/soffit_region.h"
#include "shared/roof_kinds/roof_kinds.h"
#include "structure/roof_framing/roof_data/roof_data_gen.h"
#include "structure/storage/drawing_files.h"
#include "structure/master_data/master_files.h"
#include "structure/shell/state.h"
#include "structure/storage/spec_file.h"
#include "structure/storage/tables.h"
#include "structure/takeoff/takeoff_run.h"
#include "structure/takeoff/timber/timber_row.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace structure {

// ---- lengths ----------------------------------------------------------------

double RoofPlanLength(const RoofDataElement& e, int moduleSize) {
    const double dx = double(e(4)) - e(1), dy = double(e(5)) - e(2);
    return std::sqrt(dx * dx + dy * dy) / 480 * (moduleSize / 20.0);
}

double RoofSlopedLength(const RoofDataElement& e, int moduleSize) {
    const double dx = double(e(4)) - e(1), dy = double(e(5)) - e(2);
    const double u = 480 / (moduleSize / 20.0);  // plan units in one cm
    const double p = std::sqrt(dx * dx + dy * dy) / u;
    const double h = std::fabs(double(e(6)) - e(3)) / u;
    return std::sqrt(p * p + h * h);
}

// ---- soffit depth ---------------------------------------------------------------

double SoffitDepth(const YaneInputs& in, const RoofDataElement& e) {
    const int overhang = e(8) / 10, floor = std::clamp(e(8) % 10, 1, MaxFloors);
    const double ax = e(1), ay = e(2), dx = double(e(4)) - e(1), dy = double(e(5)) - e(2);
    const double len = std::sqrt(dx * dx + dy * dy);
    if (overhang <= 0 || len == 0) return overhang;
    const double ux = dx / len, uy = dy / len;
    // Stretches of the line (as parts 0..1 of it) with a wall along them
    // nearer than the overhang, and how near in mm. A wall counts when both
    // its ends lie at one distance from the edge (within the plan's 15-unit
    // tolerance), so that it runs along it; a wall at distance d keeps the
    // edge's corners d deep beyond its own ends, as the overhang turns the
    // corner with it.
    constexpr double Tolerance = 15;
    struct Stretch {
        double from, to, depth;
    };
    std::vector<Stretch> near;
    // The walls of the edge's floor stand under it, those of the floors above beside it.
    for (int f = floor; f <= MaxFloors; ++f)
        for (const std::array<int16_t, 4>& w : in.walls[size_t(f)]) {
            const double x1 = w[0], y1 = w[1], x2 = w[2], y2 = w[3];
            const double d1 = ux * (y1 - ay) - uy * (x1 - ax), d2 = ux * (y2 - ay) - uy * (x2 - ax);
            if (std::fabs(d1 - d2) > Tolerance) continue;
            const double apart = std::fabs(d1 + d2) / 2;
            const double depth = apart <= Tolerance ? 0 : apart * in.moduleSize / 960;
            if (depth >= overhang) continue;
            const double t1 = (ux * (x1 - ax) + uy * (y1 - ay)) / len, t2 = (ux * (x2 - ax) + uy * (y2 - ay)) / len;
            const double reach = depth > 0 ? apart / len : 0;
            const double from = std::max(0.0, std::min(t1, t2) - reach), to = std::min(1.0, std::max(t1, t2) + reach);
            if (to > from) near.push_back({from, to, depth});
        }
    if (near.empty()) return overhang;
    std::vector<double> cuts = {0, 1};
    for (const Stretch& s : near) cuts.insert(cuts.end(), {s.from, s.to});
    std::sort(cuts.begin(), cuts.end());
    double shortfall = 0;  // the overhang times the parts of the line it does not reach
    for (size_t k = 1; k < cuts.size(); ++k) {
        const double a = cuts[k - 1], b = cuts[k], mid = (a + b) / 2;
        if (b <= a) continue;
        double depth = overhang;
        for (const Stretch& s : near)
            if (s.from <= mid && mid <= s.to) depth = std::min(depth, s.depth);
        shortfall += (b - a) * (overhang - depth);
    }
    return overhang - shortfall;
}

// ---- soffit area ----------------------------------------------------------------

double SoffitArea(const YaneInputs& in) {
    // One rule with the 3D soffits: each face less what stands over it.
    shared::geometry::SoffitRegion region;
    for (int f = 1; f <= MaxFloors; ++f) {
        for (const auto& r : in.rooms[size_t(f)]) region.AddRoom(f, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
        for (const auto& w : in.walls[size_t(f)]) region.AddWall(f, w[0], w[1], w[2], w[3]);
    }
    // Where faces of a floor overlap, each is counted as the roof stands.
    std::vector<int> numbers;
    for (const YaneInputs::RoofFace& face : in.faces) numbers.push_back(region.AddFace(face.floor, face.outline, face.heights));
    double units = 0;  // PlanCoord²
    for (const int k : numbers) units += region.FaceArea(k);
    const double mm = in.moduleSize / 960.0;
    return units * mm * mm / 1e6;
}

// ---- timber rows ------------------------------------------------------------

QString RoofTimberSize(int width, int height, int lengthCm, bool batten) {
    const QString length = base::Str(double(lengthCm) / 100);
    if (!batten) return TimberSize(width, height, length);
    return TimberDimension(width) + QStringLiteral("× △ ×") + length;
}

namespace {

// The timber row of stock length k for the current member: the take-off's
// wood row, or its tile-batten variant with " △ " for the height.
void TimberRowOf(YaneRun& run, int k) {
    const RoofTimber& t = run.timber;
    TakeoffRow& row = run.rows.row;
    row.unit = 21;
    const int length = StockLength[size_t(k)];
    if (!t.batten) {
        TimberRow(run.rows, t.word, t.species, t.grade, t.width, t.height, base::Str(double(length) / 100));
        return;
    }
    row.name = t.word + t.species;
    row.spec = t.grade;
    row.size = RoofTimberSize(t.width, 0, length, true);
    run.rows.write();
    row.spec.clear();
}

// One row per stock length 1 .. last that has sticks.
void ListSticks(YaneRun& run, const StickCounts& c, int last = 4) {
    for (int k = 1; k <= last; ++k) {
        if (c[size_t(k)] <= 0) continue;
        run.rows.row.quantity = c[size_t(k)];
        TimberRowOf(run, k);
    }
}

// The member's species and grade under an item word.
void Member(YaneRun& run, const char* word, int member) {
    run.timber.word = QString::fromUtf8(word);
    run.timber.species = run.in.species[size_t(member)];
    run.timber.grade = run.in.grade[size_t(member)];
}

// A default section, replaced by the member's when both its values are set.
void SectionOr(YaneRun& run, int width, int height, int member) {
    const int16_t w = run.in.width[size_t(member)], h = run.in.height[size_t(member)];
    const bool own = w != 0 && h != 0;
    run.timber.width = own ? w : int16_t(width);
    run.timber.height = own ? h : int16_t(height);
    run.timber.batten = false;
}

// The member's section as stored (0 included).
void StoredSection(YaneRun& run, int member) {
    run.timber.width = run.in.width[size_t(member)];
    run.timber.height = run.in.height[size_t(member)];
    run.timber.batten = false;
}

void Cut(StickCounts& counters, double length) { AddSticks(counters, CutStock(length).n); }

// An area or length row with an empty size.
void Put(YaneRun& run, const char* name, double quantity, int unit) {
    TakeoffRow& row = run.rows.row;
    row.name = QString::fromUtf8(name);
    row.size.clear();
    row.quantity = quantity;
    row.unit = unit;
    run.rows.write();
}

constexpr int UnitMetre = 8, UnitSquareMetre = 16;

// A total in cm as metres with one decimal, the rest dropped.
double Metres(double cm) { return base::CutDecimals(cm / 100, 1); }

}  // namespace

// ---- group 1: roof framing ----------------------------------------------------

void RoofFramingRows(YaneRun& run) {
    const int module = run.in.moduleSize;
    // Purlins and struts.
    for (const RoofDataElement& e : run.in.elements) {
        if (e.kind() == roof_kind::Strut)
            run.strutTotal = base::CInt(run.strutTotal + std::abs(int(e(3)) - int(e(4))) / 4.8 + 12);
        if (e.kind() == roof_kind::Purlin) Cut(run.purlins, JointAllowance(RoofPlanLength(e, module)));
    }
    StockCut struts = CutStock(run.strutTotal);
    if (struts.remainder > 91) struts.n[1] = base::I16(int(struts.n[1]) + 1);
    run.struts = struts.n;
    ReCutShortSticks(run.purlins);
    ExtraLongStick(run.purlins);
    SectionOr(run, 90, 90, 8);
    Member(run, "母屋", 8);
    ListSticks(run, run.purlins);
    run.timber.word = QStringLiteral("小屋束");
    ListSticks(run, run.struts);
    // Ridge beams.
    SectionOr(run, 90, 90, 10);
    // The ridge caps run along the ridges, the beams under those that stand
    // over the walls (a lean-to's high edge over the overhang has none).
    for (const RoofDataElement& e : run.in.elements) {
        if (e.kind() == roof_kind::Ridge) run.ridgeTotal += RoofPlanLength(e, module);
        if (e.kind() != roof_kind::RidgeBeam) continue;
        Cut(run.ridgeBeams, JointAllowance(RoofPlanLength(e, module)));
    }
    ReCutShortSticks(run.ridgeBeams);
    Member(run, "棟木", 10);
    ListSticks(run, run.ridgeBeams);
    // Hip and valley rafters.
    SectionOr(run, 90, 90, 9);
    for (const RoofDataElement& e : run.in.elements) {
        if (e.kind() != roof_kind::Hip && e.kind() != roof_kind::Valley) continue;
        const double s = RoofSlopedLength(e, module);
        const StickCounts n = CutStock(JointAllowance(s)).n;
        if (e.kind() == roof_kind::Valley) {
            AddSticks(run.valleyRafters, n);
            run.valleyTotal += s;
        } else {
            AddSticks(run.hipRafters, n);
            run.hipTotal += s;
        }
    }
    Member(run, "隅木", 9);
    ListSticks(run, run.hipRafters);
    run.timber.word = QStringLiteral("入隅木");
    ListSticks(run, run.valleyRafters);
    // Rafters: the exposed-rafter eaves take the exposed rafter's section.
    if (run.in.exterior[6] > 99)
        SectionOr(run, 75, 45, 12);
    else
        SectionOr(run, 45, 45, 11);
    // Every rafter is a piece: one shorter than the least length cut from
    // stock takes a stick of the shortest stock.
    for (const RoofDataElement& e : run.in.elements)
        if (e.kind() == roof_kind::Rafter) {
            const double s = RoofSlopedLength(e, module);
            if (s > 0) Cut(run.rafters, std::max(s, ShortestCut));
        }
    Member(run, "屋根垂木", 11);
    ListSticks(run, run.rafters);
}

// ---- group 2: roof areas ------------------------------------------------------

void RoofAreaRows(YaneRun& run) {
    const YaneInputs& in = run.in;
    if (in.exterior[13] != 0) Put(run, "玄関屋根", in.roofPart[2] / 10.0, UnitSquareMetre);
    if (in.partCode[4] != 0) Put(run, "屋根３", in.roofPart[4] / 10.0, UnitSquareMetre);
    if (in.partCode[3] != 0) Put(run, "屋根２", in.roofPart[3] / 10.0, UnitSquareMetre);
    const double main = (double(in.roofAreaTotal) - in.roofPart[2] - in.roofPart[3] - in.roofPart[4]) / 10;
    if (in.exterior[5] != 0) Put(run, "屋根面積", main, UnitSquareMetre);
}

// ---- group 3: ridge, hip and valley --------------------------------------------

void RoofLineRows(YaneRun& run) {
    const YaneInputs& in = run.in;
    const double main = (double(in.roofAreaTotal) - in.roofPart[2] - in.roofPart[3] - in.roofPart[4]) / 10;
    // A roofing above 20 on a main roof has its own ridge and hip pieces.
    if (in.exterior[5] != 0 && main != 0 && in.exterior[5] > 20) return;
    Put(run, "隅棟", Metres(run.hipTotal), UnitMetre);
    Put(run, "棟瓦", Metres(run.ridgeTotal), UnitMetre);
    Put(run, "谷板金", Metres(run.valleyTotal), UnitMetre);
}

// ---- group 4: eaves and gable boards ----------------------------------------------

void RoofEdgeRows(YaneRun& run) {
    const int module = run.in.moduleSize;
    const int e = run.in.exterior[6];
    // The soffit by area where the roof plan gives the faces; roof data of
    // its own by the lines' overhangs.
    const bool byArea = !run.in.faces.empty();
    if (byArea) run.soffitArea += SoffitArea(run.in);
    for (const RoofDataElement& el : run.in.elements) {
        if (el.kind() != roof_kind::Eaves) continue;
        const double L = RoofPlanLength(el, module);
        run.eavesTotal += L;
        if (!byArea) run.soffitArea += L * SoffitDepth(run.in, el) / 100000;
        if (L > 0) Cut(run.eaves, JointAllowance(L));
    }
    ReCutShortSticks(run.eaves);
    Member(run, e >= 100 ? "瓦　座" : "鼻隠し", 14);
    if (e >= 100) {
        run.timber.width = 45;
        run.timber.height = 0;
        run.timber.batten = true;
    } else {
        StoredSection(run, 14);
    }
    ListSticks(run, run.eaves);
    // The verge boards run along a verge's free part only: where it runs
    // along the wall of the storey above it is flashed instead (the same
    // share AbutmentRows counts).
    for (size_t i = 0; i < run.in.elements.size(); ++i) {
        const RoofDataElement& el = run.in.elements[i];
        if (el.kind() != roof_kind::Verge) continue;
        const double s = RoofSlopedLength(el, module);
        if (!byArea) run.soffitArea += s * SoffitDepth(run.in, el) / 100000;
        const double along = i < run.in.alongWall.size() ? std::clamp(run.in.alongWall[i], 0.0, 1.0) : 0.0;
        Cut(run.gables, JointAllowance(s * (1 - along)));
    }
    ReCutShortSticks(run.gables);
    SectionOr(run, 120, 21, 13);
    Member(run, "破風板", 13);
    ListSticks(run, run.gables);
    StoredSection(run, 15);
    Member(run, "広小舞", 15);
    ListSticks(run, run.eaves);
    if (e < 100) {
        StoredSection(run, 16);
        Member(run, "昇り淀", 16);
        ListSticks(run, run.gables);
    } else {
        run.timber.width = 24;
        run.timber.height = run.in.height[12];
        run.timber.batten = false;
        Member(run, "面戸板", 12);
        ListSticks(run, run.eaves);
    }
}

// ---- group 5: wall abutments ----------------------------------------------------

void AbutmentRows(YaneRun& run) {
    // A roof meets a wall along a level wall line and along a sloping one
    // (a verge under the storey above): both are flashed, by sloped length;
    // so is a verge's stretch along the wall of the storey above.
    const std::vector<RoofDataElement>& elements = run.in.elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        const RoofDataElement& el = elements[i];
        if (el.kind() == roof_kind::WallAbutment || el.kind() == roof_kind::RisingWall)
            run.abutmentTotal += RoofSlopedLength(el, run.in.moduleSize);
        else if (el.kind() == roof_kind::Verge && i < run.in.alongWall.size())
            run.abutmentTotal += RoofSlopedLength(el, run.in.moduleSize) * run.in.alongWall[i];
    }
    run.rainCut = CutStock(run.abutmentTotal).n;
    ExtraLongStick(run.rainCut);
    SectionOr(run, 90, 12, 35);
    Member(run, "雨切ぬき", 35);
    ListSticks(run, run.rainCut, 2);
    Put(run, "壁のし瓦", Metres(run.abutmentTotal), UnitMetre);
    Put(run, "水切板金", Metres(run.abutmentTotal), UnitMetre);
}

// ---- group 6: soffit and gutter ---------------------------------------------------

void SoffitGutterRows(YaneRun& run) {
    const int boarded = run.in.exterior[6] % 100;
    if (boarded == 14 || boarded == 15)
        run.undersideArea += run.soffitArea;
    else
        Put(run, "軒天", run.soffitArea, UnitSquareMetre);
    if (run.in.exterior[7] < 9) Put(run, "軒樋", Metres(run.eavesTotal), UnitMetre);
}

// ---- group 7: foundation skirting and apron ------------------------------------------

void FoundationRows(YaneRun& run) {
    const double perimeter = base::CutDecimals(run.in.perimeter / 100.0, 1);
    const double h = run.in.foundationHeight;
    Put(run, "基礎巾木", h > 0 ? perimeter * h / 1000 : 0.0, UnitSquareMetre);
    if (run.in.exterior[14] == 2) Put(run, "犬走り", perimeter - 3, UnitMetre);
}

// ---- group 8: exterior wall areas ---------------------------------------------------

void WallAreaRows(YaneRun& run) {
    const YaneInputs& in = run.in;
    if (in.partCode[8] != 0) Put(run, "外壁面積", in.wallPart[3] / 10.0, UnitSquareMetre);
    if (in.partCode[7] != 0) Put(run, "外壁面積", in.wallPart[2] / 10.0, UnitSquareMetre);
    run.mainWallArea = (double(in.wallAreaTotal) - in.wallPart[2] - in.wallPart[3]) / 10;
    if (in.exterior[3] != 0) Put(run, "外壁面積", run.mainWallArea, UnitSquareMetre);
}

// ---- group 9: eaves underside -------------------------------------------------------

void UndersideRows(YaneRun& run) {
    const int e = run.in.exterior[6];
    if (e > 13) {
        Put(run, "軒下地", run.undersideArea, UnitSquareMetre);
        Put(run, "軒裏", run.undersideArea, UnitSquareMetre);
    }
    if (e == 15) run.undersideArea = 0;
}

// ---- group 10: wall material, sprayed finish, insulation -------------------------------

void WallFinishRows(YaneRun& run) {
    const YaneInputs& in = run.in;
    const int material = in.exterior[4];
    if (material > 0 && material != 14 && material != 15)
        Put(run, "外壁材", run.mainWallArea + run.undersideArea, UnitSquareMetre);
    float A = 0;
    for (int f = 1; f <= in.floors && f <= MaxFloors; ++f) A += in.floorArea[size_t(f)];
    Put(run, "リシン吹付", FromSingle(A), UnitSquareMetre);
    const double walls = in.wallAreaTotal / 10.0;
    const double F = base::CInt(double(in.floorArea[1]));
    switch (in.exterior[16]) {
    case 2: Put(run, "断熱材", walls, UnitSquareMetre); break;
    case 3: Put(run, "断熱材", walls + F, UnitSquareMetre); break;
    case 4: Put(run, "断熱材", walls + 2 * F, UnitSquareMetre); break;
    default: break;
    }
}

void YaneCount(YaneRun& run) {
    run.rows.row.kind = 7;
    RoofFramingRows(run);
    RoofAreaRows(run);
    RoofLineRows(run);
    RoofEdgeRows(run);
    AbutmentRows(run);
    SoffitGutterRows(run);
    FoundationRows(run);
    WallAreaRows(run);
    UndersideRows(run);
    WallFinishRows(run);
}

// ---- reading --------------------------------------------------------------------

namespace {

// The share of each verge element's length along a wall: the stretches of
// the roof-plan verge record (kind 2 or 7 of its floor) whose line holds
// both its ends, as parts of the element; none for a record whose kind the
// user set by hand (`handSet`, 0-based as `lines`: it is what its kind
// says). Lines in the roof data's plan coordinates, which are the roof
// plan's.
std::vector<double> VergeWallShares(const std::vector<shared::RoofLineFields>& lines, const std::vector<bool>& handSet,
                                    const std::vector<RoofDataElement>& elements) {
    std::vector<double> share(elements.size(), 0.0);
    bool any = false;
    for (const RoofDataElement& el : elements) any = any || el.kind() == roof_kind::Verge;
    if (!any || lines.empty()) return share;
    const auto count = [](const base::Table<int16_t, 1>& c) {
        return [&c](int f) { return c.InBounds(f) ? int(c(f)) : 1; };
    };
    const shared::RoofKindPlan plan = shared::RoofKindPlanOf(
        ModuleSize, [](int k) { return ProjectSettings.InBounds(k) ? int(ProjectSettings(k)) : 0; }, PlanElementTable,
        count(PlanElementCount), RoomTable, count(RoomCount));
    const shared::RoofStretchFiling stretches(lines, plan);
    for (size_t i = 0; i < elements.size(); ++i) {
        const RoofDataElement& el = elements[i];
        if (el.kind() != roof_kind::Verge) continue;
        const double x1 = el(1), y1 = el(2), x2 = el(4), y2 = el(5), len = std::hypot(x2 - x1, y2 - y1);
        if (len < 1) continue;
        for (int r = 1; r <= int(lines.size()); ++r) {
            const shared::RoofLineFields& v = lines[size_t(r - 1)];
            const int kind = v[6] % 100;
            if (v[6] <= 0 || (kind != 2 && kind != 7) || v[7] % 10 != el.floor()) continue;
            const double ax = v[0], ay = v[1], ex = v[3] - ax, ey = v[4] - ay, rl = std::hypot(ex, ey);
            if (rl < 1) continue;
            double from = 0, to = 0;
            const auto along = [&](double x, double y, double& t) {
                t = ((x - ax) * ex + (y - ay) * ey) / (rl * rl);
                return std::abs(ex * (y - ay) - ey * (x - ax)) / rl <= 2 && t >= -2 / rl && t <= 1 + 2 / rl;
            };
            if (!along(x1, y1, from) || !along(x2, y2, to) || std::abs(to - from) * rl < 1) continue;
            if (size_t(r - 1) < handSet.size() && handSet[size_t(r - 1)]) break;
            // The record's stretches within the element, as parts of it.
            double covered = 0;
            for (const auto& [t0, t1] : stretches(r)) {
                const double s0 = std::max(t0, std::min(from, to)), s1 = std::min(t1, std::max(from, to));
                if (s1 > s0) covered += s1 - s0;
            }
            share[i] = std::clamp(covered / std::abs(to - from), 0.0, 1.0);
            break;
        }
    }
    return share;
}

}  // namespace

YaneInputs YaneRead() {
    YaneInputs in;
    // Member materials: only a whole "ZAISET.K" counts.
    const master::MemberMaterialTable table = master::MemberMaterialTable::Read();
    if (table.complete())
        for (int m = 1; m <= master::MemberSlotCount; ++m) {
            const master::MemberBlock b = table.member(m - 1);
            in.species[size_t(m)] = master::TakeoffFieldText(b.speciesField(), 6);
            in.grade[size_t(m)] = master::TakeoffFieldText(b.gradeField(), 5);
            const master::SectionSlot s = table.section(m - 1);
            in.width[size_t(m)] = s.width();
            in.height[size_t(m)] = s.height();
        }
    for (int m = 1; m <= master::MemberCount; ++m) {
        QString& species = in.species[size_t(m)];
        if (species == QStringLiteral("      ")) species.clear();
        species.prepend(QLatin1Char(':'));
        if (in.grade[size_t(m)] == QStringLiteral("     ")) in.grade[size_t(m)].clear();
    }
    // Roof data: a header and at least one element record, else no roof.
    const QString k7 = RoofDataPath();
    if (!k7.isEmpty()) {
        const RoofData data = ReadRoofData(k7);
        if (!data.records.empty()) {
            const RoofDataHeader& h = data.header;
            in.roofAreaTotal = h.roofAreaTenths();
            in.wallAreaTotal = h.netWallAreaTenths();
            in.perimeter = h.groundWallLengthCm();
            for (int p = 1; p <= 9; ++p) in.partCode[size_t(p)] = h.partCode(p);
            for (int k = 1; k <= 4; ++k) {
                in.roofPart[size_t(k)] = h.roofAreaPart(k);
                in.wallPart[size_t(k)] = h.wallAreaPart(k);
            }
            in.elements = data.elements();
            if (in.elements.size() > size_t(RoofElementLimit)) in.elements.resize(size_t(RoofElementLimit));
        }
    }
    // Exterior items from a specification file of at least 7 records.
    const SpecFile spec = SpecFile::Read();
    if (spec.records() >= 7)
        for (int n = 1; n <= SpecExteriorItems; ++n) in.exterior[size_t(n)] = spec.exteriorCode(n);
    // The plan.
    in.moduleSize = ModuleSize;
    in.foundationHeight = ProjectSettings(1);
    in.floors = TakeoffFloors(ProjectSettings(9));
    for (int f = 1; f <= MaxFloors; ++f)
        if (FloorAreaTable.InBounds(f)) in.floorArea[size_t(f)] = FloorAreaTable(f);
    // The roof plan's faces, joined as the roof data generation joins them;
    // a plan it cannot join reads as none.
    const QString roofPlan = StructFilePath(QString::fromLatin1(names::ExtRoofPlan));
    if (!roofPlan.isEmpty() && QFile::exists(roofPlan)) {
        try {
            roof_data::RoofDataRun plan;
            roof_data::ReadRoofPlan(plan, base::RecordFile(roofPlan));
            roof_data::FacePolygons(plan);
            for (int k = 1; k <= std::min(plan.faceNext - 1, roof_data::MaxFaces); ++k) {
                const int n = plan.faceVertexCount(k);
                if (n < 3) continue;
                YaneInputs::RoofFace face;
                face.floor = 0;
                for (int v = 1; v <= n; ++v) {
                    face.outline.push_back({double(plan.facePolygon(1, k, v)), double(plan.facePolygon(2, k, v))});
                    face.heights.push_back(-double(plan.facePolygon(3, k, v)));  // a smaller code lies higher
                    // The floor of its eaves, else of any edge that stores one.
                    const int floor = plan.facePolygon(5, k, v) % 10, kind = plan.facePolygon(4, k, v);
                    if (floor > 0 && (face.floor == 0 || kind == 1)) face.floor = floor;
                }
                face.floor = std::clamp(face.floor, 1, MaxFloors);
                in.faces.push_back(std::move(face));
            }
            // A plan whose lines the judging cannot take (values out of
            // range) leaves the verges as they are, the faces read.
            try {
                int last = 0;
                for (int r = 1; r <= roof_data::MaxRoofLines; ++r)
                    if (plan.roofLines(7, r) != 0) last = r;
                in.alongWall = VergeWallShares(
                    shared::RoofLinesOf(last, [&plan](int f, int r) { return plan.roofLines(f, r); }), plan.roofHandSet,
                    in.elements);
            } catch (const base::RunError&) {
                in.alongWall.clear();
            }
        } catch (const base::RunError&) {
            in.faces.clear();
            in.alongWall.clear();
        }
    }
    for (int f = 1; f <= MaxFloors; ++f) {
        if (!RoomCount.InBounds(f)) continue;
        for (int r = 1; r < RoomCount(f) && RoomTable.InBounds(8, f, r); ++r) {
            std::array<int16_t, 9> row{};
            for (int k = 1; k <= 8; ++k) row[size_t(k)] = RoomTable(k, f, r);
            in.rooms[size_t(f)].push_back(row);
        }
    }
    // The walls under and beside the roof edges: walls and the openings in
    // them; the bay-window pieces stand out below the eaves, hanging and
    // waist walls stop short of them.
    for (int f = 1; f <= MaxFloors; ++f) {
        if (!PlanElementCount.InBounds(f)) continue;
        for (int i = 1; i < PlanElementCount(f) && PlanElementTable.InBounds(5, f, i); ++i) {
            const int code = PlanElementTable(5, f, i), kind = code % 100;
            if (code < 1 || (code / 100) % 10 == 3) continue;
            if (kind != 1 && kind != 2 && (kind < 4 || kind > 7) && kind != 11) continue;
            in.walls[size_t(f)].push_back(
                {PlanElementTable(1, f, i), PlanElementTable(2, f, i), PlanElementTable(3, f, i), PlanElementTable(4, f, i)});
        }
    }
    return in;
}

void YaneSyukei() {
    YaneRun run(YaneRead());
    YaneCount(run);
    run.rows.appendTo(WorkListPath());
}

}  // namespace structure
