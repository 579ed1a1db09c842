/*
 * Turns the placed floors of the plan tables into work-file records for the DXF run. StdDxfBody
 * picks the floors, and FloorBody builds a frame for each one, then writes wall bands (wall style
 * 2 only), elements, annotation, room outlines and roof lines in that order. Table coordinates are
 * tenths of a canvas unit: they lose the extent origin first, are scaled by the frame, and get the
 * sheet's offset last, as the record is made. The writer's line kind lasts for one line only, so
 * code that wants another kind sets it before each segment.
 */
#include "design/dxfout/plan/plan_dxf.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "design/dxfout/std_dxf_run.h"
#include "design/output/face_plot.h"
#include "design/output/output_state.h"
#include "design/output/plan/plan_plot.h"
#include "design/output/sheet_layout.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "shared/roof_kinds/roof_corner_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace design::plan {

namespace wb = shared::wall_bands;

// A module is 96 canvas units wide. With a module of 910 and scale choice 2, f is about 0.948, so
// a module takes 91 tenths of a millimetre on the sheet; choice 4 halves that. A wall of 120 gives
// h = 120 * 96 / 910 / 2, about 6.33 units.
DxfFloorFrame DxfFloorFrameOf(int floor, int paper, int moduleSize, int wallMm) {
    DxfFloorFrame fr;
    const double p = PaperFactor(paper);
    const int mx = paper == 3 ? 10 : 6, my = paper == 3 ? 5 : 6;
    fr.scaleChoice = SheetLayoutTable(floor, 7);
    // Tested before the division below, which in floating point would yield an infinite scale
    // instead of an error.
    if (fr.scaleChoice == 0) throw base::RunError(11);
    fr.f = moduleSize / 2000.0 * 4.16667 * (2.0 / fr.scaleChoice) / 2;
    // Text shrinks only above choice 3: choice 4 gives 1.5, and a height of 275 becomes about 183.
    fr.TextFactor = fr.scaleChoice > 3 ? 1 + 0.5 * (fr.scaleChoice - 3) : 1;
    fr.x0 = base::CInt((SheetLayoutTable(floor, 1) - (mx + 130)) / p * 10);
    fr.y0 = base::CInt((355 - my - SheetLayoutTable(floor, 2)) / p * 10);
    fr.xmin = SheetLayoutTable(floor, 9);
    fr.ymin = SheetLayoutTable(floor, 11);
    // A zero module gives f = 0 without complaint above, but would make h infinite or undefined.
    if (moduleSize == 0) throw base::RunError(11);
    fr.h = double(wallMm) * 96 / moduleSize / 2;
    return fr;
}

wb::Policy DxfBandPolicy() {
    wb::Policy p;
    // Working values stay in double precision: kept in single precision, the
    // angle pi of a wall leaving a junction westwards exceeds the double pi,
    // the turned wedge of an L corner then misses its outer corner, and the
    // outer faces of both walls of the corner are lost.
    p.single = false;
    p.roundCapOffset = false;
    p.sideSlope = 0.015;
    return p;
}

// ---- Writers ----------------------------------------------------------------------

void PlanDxfWriter::PrintLine(double X1, double Y1, double X2, double Y2) {
    const shared::dxf::SheetSize s = out_.sheet();
    shared::dxf::WorkRecord r;
    r.kind = LineKind == 0 ? 1 : LineKind;
    // Sheet tenths become hundredths here, and the sheet's W and H move the origin; the fifth
    // value is unused by lines.
    r.v = {10 * X1 - s.W, 10 * Y1 - s.H, 10 * X2 - s.W, 10 * Y2 - s.H, 0};
    out_.record(r);
    LineKind = 1;
}

void PlanDxfWriter::EmitLine(double xa, double ya, double xb, double yb) {
    PrintLine(fr_.X(xa), fr_.Y(ya), fr_.X(xb), fr_.Y(yb));
}

void PlanDxfWriter::PrintArc(double cx, double cy, double r, int a1, int a2, bool symbol) {
    // An arc through angle zero gets a full turn added to its end, so the end is not below the
    // start: 2700 to 900 is written as 270 to 450 degrees.
    if (a1 > a2) a2 += 3600;
    const double X = fr_.X(cx), Y = fr_.Y(cy), R = r * fr_.f;
    const shared::dxf::SheetSize s = out_.sheet();
    shared::dxf::WorkRecord rec;
    // Only the exact pair 0 and 3600 makes a circle record. Partial arcs ignore the symbol flag,
    // and neither form reads or resets LineKind.
    if (a1 == 0 && a2 == 3600) {
        rec.kind = symbol ? 9 : 4;
        rec.v = {10 * X - s.W, 10 * Y - s.H, 10 * R, 0, 0};
    } else {
        rec.kind = 5;
        rec.v = {10 * X - s.W, 10 * Y - s.H, 10 * R, a1 / 10.0, a2 / 10.0};
    }
    out_.record(rec);
}

void PlanDxfWriter::FillQuad(PtF a, PtF b, PtF c, PtF d) {
    const auto edge = [&](PtF p, PtF q) { EmitLine(p.x, p.y, q.x, q.y); };
    edge(a, b);
    edge(b, c);
    edge(c, d);
    edge(d, a);
    const double m1x = (double(b.x) + c.x) / 2, m1y = (double(b.y) + c.y) / 2;
    const double m2x = (double(a.x) + d.x) / 2, m2y = (double(a.y) + d.y) / 2;
    const double sx = (b.x - m1x) / 5, sy = (b.y - m1y) / 5;
    EmitLine(m1x, m1y, m2x, m2y);
    for (int i = 1; i <= 5; ++i) {
        EmitLine(m1x + i * sx, m1y + i * sy, m2x + i * sx, m2y + i * sy);
        EmitLine(m1x - i * sx, m1y - i * sy, m2x - i * sx, m2y - i * sy);
    }
}

// A LineType operation draws nothing; it sets the kind for the Line and Chain operations after it,
// until the next LineType. Arcs and fills do not take that kind.
void PlanDxfWriter::Emit(const PlanOps& ops) {
    for (const PlanOp& op : ops) {
        switch (op.kind) {
        case OpKind::Line: {
            const int16_t k = pendingKind_;
            LineKind = k;
            if (op.tenth) {
                // Through PlanCoord tenths, kept in single precision.
                const float t[4] = {op.pts[0].x * 10, op.pts[0].y * 10, op.pts[1].x * 10, op.pts[1].y * 10};
                EmitLineTenths(t[0], t[1], t[2], t[3]);
            } else {
                EmitLine(op.pts[0].x, op.pts[0].y, op.pts[1].x, op.pts[1].y);
            }
            break;
        }
        case OpKind::Chain:
            for (size_t i = 1; i < op.pts.size(); ++i) {
                // Set again for every segment, since writing one puts LineKind back to solid;
                // otherwise only the first segment of a dotted chain would be dotted.
                LineKind = pendingKind_;
                EmitLine(op.pts[i - 1].x, op.pts[i - 1].y, op.pts[i].x, op.pts[i].y);
            }
            break;
        case OpKind::Arc: PrintArc(op.pts[0].x, op.pts[0].y, op.r, op.a1, op.a2); break;
        case OpKind::Fill: FillQuad(op.pts[0], op.pts[1], op.pts[2], op.pts[3]); break;
        case OpKind::LineType:
            switch (op.lt) {
            case plan::LineKind::Solid: pendingKind_ = 1; break;
            case plan::LineKind::Dot: case plan::LineKind::Dot25: pendingKind_ = 2; break;
            case plan::LineKind::Dash: pendingKind_ = 3; break;
            }
            break;
        }
    }
    // Keeps a kind left set by one element from reaching the next element's operations.
    pendingKind_ = 1;
}

// ---- Annotation ------------------------------------------------------------------

void PlanDxfWriter::Annotation(const std::array<int16_t, 6>& f) {
    // Field 5 selects the figure, and fields 3 and 4 change meaning with it: a second point for
    // lines and rectangles, but a radius, direction, character code or number for the others. Thus
    // x2 and y2 below are meaningful only for the two-point figures.
    const int kind = f[5];
    if (kind == 0) return;
    const double x1 = static_cast<float>(f[1] - fr_.xmin), y1 = static_cast<float>(f[2] - fr_.ymin);
    const double x2 = static_cast<float>(f[3] - fr_.xmin), y2 = static_cast<float>(f[4] - fr_.ymin);
    if (kind >= 1000) {
        int a1 = 0, a2 = 3600;
        // A last digit of 4 means a full circle. Otherwise field 4 and kind - 1005 are the end
        // angles in thousandths of a radian, turned into tenths of a degree: a kind of 2575 leaves
        // 1570, which gives 900, or 90 degrees.
        if (kind % 10 != 4) {
            a1 = base::CInt(180 / Pi * f[4] / 100);
            a2 = base::CInt(180 / Pi * (kind - 1005) / 100);
        }
        PrintArc(x1 / 10, y1 / 10, f[3] / 10.0, a1, a2, f[3] == 20);
        return;
    }
    const auto line = [&](int16_t k) {
        LineKind = k;
        EmitLineTenths(x1, y1, x2, y2);
    };
    switch (kind) {
    case 1: case 4: case 5: case 6: case 7: case 11: case 12: case 13: case 16: return line(8);
    case 2: return line(2);
    case 3: return line(3);
    // A rectangle given by two opposite corners; the modulo closes it back to the first.
    case 14: {
        const double px[4] = {x1, x2, x2, x1}, py[4] = {y1, y1, y2, y2};
        for (int i = 0; i < 4; ++i) {
            LineKind = 8;
            EmitLineTenths(px[i], py[i], px[(i + 1) % 4], py[(i + 1) % 4]);
        }
        return;
    }
    case 8: {
        const double x = x1 / 10, y = y1 / 10;
        std::array<std::array<double, 2>, 4> p;
        // Field 4 chooses where the tip of the 8-unit triangle points: 2 to larger x, 3 to larger
        // y, 4 to smaller x, and other values to smaller y, which is up on the sheet. The first
        // corner is repeated as the fourth so that three segments close the outline.
        switch (f[4]) {
        case 2: p = {{{x - 4, y - 4}, {x + 4, y}, {x - 4, y + 4}, {x - 4, y - 4}}}; break;
        case 3: p = {{{x - 4, y - 4}, {x + 4, y - 4}, {x, y + 4}, {x - 4, y - 4}}}; break;
        case 4: p = {{{x - 4, y}, {x + 4, y - 4}, {x + 4, y + 4}, {x - 4, y}}}; break;
        default: p = {{{x - 4, y + 4}, {x, y - 4}, {x + 4, y + 4}, {x - 4, y + 4}}}; break;
        }
        for (int i = 0; i < 3; ++i) {
            LineKind = 8;
            EmitLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
        }
        return;
    }
    case 9: {
        // Field 3 counts character cells of 16 units from the anchor, so cell 2 starts 33 units to
        // its right.
        const double cx = x1 / 10 + f[3] * 16.0 + 1, cy = y1 / 10 - 1;
        const QString ch = base::FromSjisCode(f[4]);
        out_.charText(fr_.X(cx), fr_.Y(cy), 275 / fr_.TextFactor, ch);
        return;
    }
    case 10: {
        const int Xi = base::I16(base::CInt(x1 / 10)), Yi = base::I16(base::CInt(y1 / 10));
        // Composed in 32 bits: a figure above 32767 is written as it is.
        const long long V = 10LL * f[4] + f[3] % 10;
        const QString T = base::Str(V);
        // One character of T is left out of the width. With n = 4 and a text factor of 1, w is 28
        // tenths, and the start is moved back by that much along the writing direction.
        const int n = static_cast<int>(T.size()) - 1;
        const int w = base::CInt(n / 2.0 * 14 / fr_.TextFactor);
        const double h = 275 / fr_.TextFactor;
        if (f[3] / 10 == 1)
            out_.uprightText(Xi * fr_.f + fr_.x0 - 5, fr_.y0 - Yi * fr_.f - w, 90, h, T);
        else
            out_.uprightText(Xi * fr_.f + fr_.x0 - w, fr_.y0 - Yi * fr_.f + 5, 0, h, T);
        return;
    }
    default: return;
    }
}

// ---- The body ---------------------------------------------------------------------

namespace {

// Widened before taking the magnitude, because that of -32768 does not fit in 16 bits; I16 then
// receives the true value.
int16_t Abs16(int16_t v) { return base::I16(std::llabs(static_cast<long long>(v))); }
int16_t Sub16(int a, int b) { return base::I16(static_cast<long long>(a) - b); }

// RoomNext is one past the last used row. Rows and fields count from 1, so index 0 of each record
// stays zero.
std::vector<RoomRec> FloorRooms(int f) {
    std::vector<RoomRec> rooms;
    const int n = RoomNext(f);
    for (int r = 1; r <= n - 1; ++r) {
        RoomRec rec{};
        for (int k = 1; k <= 8; ++k) rec[k] = RoomTable(k, f, r);
        rooms.push_back(rec);
    }
    return rooms;
}

// Keeps two sets of coordinates: f holds the table's absolute values, which the wall-band kernel
// works on, while x1 to y2 are relative to the extent origin, for drawing.
PlanElem ElemOf(int f, int e, const DxfFloorFrame& fr) {
    PlanElem el;
    for (int k = 1; k <= 9; ++k) el.f[k] = OutputPlanTable(k, f, e);
    el.x1 = static_cast<float>(el.f[1] - fr.xmin);
    el.y1 = static_cast<float>(el.f[2] - fr.ymin);
    el.x2 = static_cast<float>(el.f[3] - fr.xmin);
    el.y2 = static_cast<float>(el.f[4] - fr.ymin);
    return el;
}

// An element whose ends coincide where its figure needs a direction has
// nothing to draw. Columns take their place from their first point only: a
// plain or half column is drawn from the wall thickness (the plan input stores
// it without a size), and a sized column of no size writes its figure shrunk
// to a point, as the paper plot draws it.
bool Degenerate(const PlanElem& e) {
    const int k = e.kind();
    const bool column = k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17);
    if (column) return false;
    return e.x1 == e.x2 && e.y1 == e.y2;
}

void FloorBody(shared::dxf::WorkWriter& out, int f, int wallStyle, int roofFlag, bool everyPair, base::Trap& trap) {
    const auto step = [&](const std::function<void()>& body) { RenderStep(trap, body); };
    DxfFloorFrame fr;
    bool ready = false;
    step([&] {
        fr = DxfFloorFrameOf(f, PlotCommandSet.paper, ModuleSize, ProjectSettings(8));
        ready = true;
    });
    // The flag is set last in its step, so a floor whose frame could not be built writes nothing.
    if (!ready) return;
    PlanDxfWriter w(out, fr);
    PlanGeom g;
    g.t = fr.h;
    g.wallStyle = static_cast<int16_t>(wallStyle);
    g.scaleChoice = fr.scaleChoice;
    g.moduleSize = ModuleSize;
    g.dxf = true;
    step([&] { g.rooms = FloorRooms(f); });
    int n = 0;
    // If this step fails, n stays 0 and the element loops below do not run.
    step([&] { n = PlanElementNext(1, f) - 1; });
    step([&] { g.openings = shared::FloorOpenings(OutputPlanTable, f, n); });
    const wb::Policy policy = DxfBandPolicy();
    wb::BandFloor bands;
    // The kernel returns absolute table coordinates, so the extent origin comes off here.
    const auto tenths = [&](const wb::Seg& s) {
        w.EmitLineTenths(s.x1 - fr.xmin, s.y1 - fr.ymin, s.x2 - fr.xmin, s.y2 - fr.ymin);
    };
    // The walls near a reinforced-concrete column's box, in table order (the
    // walls the cuts would not pass over), once the bands are filled.
    wb::WallIndex wallIndex;
    // Returns the walls a column is clipped against. The band list is filled for wall style 2
    // only, so in the other styles there are no walls in it to clip by.
    const auto nearWalls = [&](int x0, int y0, int x1, int y1, int16_t h) {
        if (everyPair) {
            PlanDxfRowsTried += static_cast<long long>(bands.walls.size());
            return bands.walls;
        }
        std::vector<int> ids;
        wallIndex.Near(x0, y0, x1, y1, h, ids);
        std::vector<wb::Wall> near;
        near.reserve(ids.size());
        for (int k : ids) near.push_back(bands.walls[size_t(k)]);
        PlanDxfRowsTried += static_cast<long long>(near.size());
        return near;
    };
    if (wallStyle == 2) {
        step([&] {
            // g.openings is filed by the openings' boxes, so a wall is cut
            // against the openings near it only.
            const double band = 10 * g.t;
            // Half the wall thickness in table tenths: h = 6.33 gives 63.3.
            std::vector<shared::PlanSeg> near;
            for (int e = 1; e <= n; ++e) {
                ++PlanDxfRowsTried;
                const int kind = OutputPlanTable(5, f, e) % 100;
                if (kind == 1) {
                    // A wall is outlined piece by piece between the openings that sit in it.
                    const PlanElem el = ElemOf(f, e, fr);
                    const shared::PlanSeg wall{el.f[1], el.f[2], el.f[3], el.f[4]};
                    if (!everyPair) g.openings.Near(wall, band, near);
                    const std::vector<shared::PlanSeg>& cutting = everyPair ? g.openings.all() : near;
                    PlanDxfRowsTried += static_cast<long long>(cutting.size());
                    // The pieces keep the element number of their wall, so several bands may carry
                    // the same number.
                    for (const shared::PlanSeg& p : shared::WallPieces(wall, cutting, band))
                        bands.walls.push_back({p.x1, p.y1, p.x2, p.y2, static_cast<int16_t>(e)});
                } else if (kind == 16 || kind == 17) {
                    const PlanElem el = ElemOf(f, e, fr);
                    const ColumnSize z = HasiraSize(el, ModuleSize);
                    // Columns must be in the band list before OutlineWalls runs, since it works on
                    // walls and columns together.
                    bands.columns.push_back(wb::ColumnOf(static_cast<int16_t>(kind), el.f[1], el.f[2], z.hx, z.hy));
                }
            }
        });
        step([&] { wb::OutlineWalls(bands, fr.h, policy, tenths); });
        // The index refers to walls by their position in bands.walls, so that list must not change
        // after this point.
        wallIndex = wb::WallIndex::Of(bands.walls);
    }
    for (int e = 1; e <= n; ++e) {
        step([&] {
            ++PlanDxfRowsTried;
            if (OutputPlanTable(5, f, e) == 0) return;
            const PlanElem el = ElemOf(f, e, fr);
            if (Degenerate(el)) return;
            const int kind = el.kind();
            if (kind == 16 || kind == 17) {
                const ColumnSize z = HasiraSize(el, ModuleSize);
                const int16_t h = base::CInt(10 * fr.h);
                if (kind == 16) {
                    const wb::Column c = wb::ColumnOf(16, el.f[1], el.f[2], z.hx, z.hy);
                    const std::vector<wb::Wall> near = nearWalls(std::min(c.x1, c.x2), std::min(c.y1, c.y2),
                                                                 std::max(c.x1, c.x2), std::max(c.y1, c.y2), h);
                    for (const wb::Seg& s : wb::RcRectPieces(c, near, h, policy)) tenths(s);
                } else {
                    const int16_t R = base::CInt(10 * z.hx);
                    // As the arcs' own cuts: a corner within the radius lies in the circle's box.
                    const int ra = std::abs(int(R)) + 1;
                    const std::vector<wb::Wall> near =
                        nearWalls(el.f[1] - ra, el.f[2] - ra, el.f[1] + ra, el.f[2] + ra, h);
                    for (const auto& [s, en] : wb::RcCircleArcs(el.f[1], el.f[2], R, near, h, policy)) {
                        // Canvas y runs down and sheet y runs up, so each angle is mirrored, and
                        // the start and end change places. An arc from 0 to pi / 2 becomes 2700 to
                        // 3600; a whole turn becomes 0 to 3600, which PrintArc writes as a circle.
                        const int a1 = base::CInt((2 * policy.pi - en) * (180 / policy.pi) * 10);
                        const int a2 = base::CInt((2 * policy.pi - s) * (180 / policy.pi) * 10);
                        // An arc that rounds to no length is dropped.
                        if (a1 == a2) continue;
                        w.PrintArc(el.x1 / 10.0, el.y1 / 10.0, z.hx, a1, a2);
                    }
                }
                // Ends this element's step only; reinforced-concrete columns do not go through
                // ElementOps.
                return;
            }
            PlanOps ops;
            ElementOps(el, g, ops);
            w.Emit(ops);
        });
    }
    // The annotation elements.
    int symbols = 0;
    step([&] { symbols = SymbolElementNext(1, f) - 1; });
    for (int e = 1; e <= symbols; ++e)
        step([&] {
            ++PlanDxfRowsTried;
            std::array<int16_t, 6> v{};
            for (int k = 1; k <= 5; ++k) v[k] = SymbolElementTable(k, f, e);
            w.Annotation(v);
        });
    // The outline entries of the room table: closed outlines of four corners.
    int rooms = 0;
    step([&] { rooms = RoomNext(f) - 1; });
    for (int e = 1; e <= rooms; ++e)
        step([&] {
            ++PlanDxfRowsTried;
            int16_t r[9];
            for (int k = 1; k <= 8; ++k) r[k] = RoomTable(k, f, e);
            // Only rows whose field 5 exceeds 100 in magnitude are outlines; the others are
            // skipped.
            if (Abs16(r[5]) <= 100) return;
            // The first x is stored plainly; the other x values and every y carry an offset of
            // 10000 and may be negative. A stored -10480 reads as 480, before the extent origin is
            // taken off.
            const auto x = [&](int16_t v, bool offset) { return double(Sub16(offset ? Abs16(v) - 10000 : v, fr.xmin)); };
            const auto y = [&](int16_t v) { return double(Sub16(Abs16(v) - 10000, fr.ymin)); };
            const double px[4] = {x(r[1], false), x(r[3], true), x(r[5], true), x(r[7], true)};
            const double py[4] = {y(r[2]), y(r[4]), y(r[6]), y(r[8])};
            for (int i = 0; i < 4; ++i) w.EmitLineTenths(px[i], py[i], px[(i + 1) % 4], py[(i + 1) % 4]);
        });
    if (roofFlag == 0) return;
    // The roof as it stands: where two lean-tos turn a corner of the storey
    // above on a hip, the lines turned there as the screen shows them.
    std::vector<shared::RoofLineFields> roofs;
    step([&] {
        const int n = RoofPlanNext.InBounds(1, 1, 1) ? RoofPlanNext(1, 1, 1) - 1 : 0;
        // Checks the last row once before reading, so a count larger than the table raises an
        // error instead of reading past its end.
        if (n > 0 && !RoofPlanData.lines.InBounds(1, 10, n)) throw base::RunError(9);
        if (n <= 0) return;
        const auto& L = RoofPlanData.lines;
        roofs = shared::RoofLinesAsTheyStand(n, std::size_t(std::max(0, L.UBound(3) - n)),
                                             [&L](int k, int e) { return L(1, k, e); });
    });
    for (const shared::RoofLineFields& v : roofs)
        step([&] {
            ++PlanDxfRowsTried;
            // Field 6 at zero marks an empty row, and the last digit of field 7 is the floor: 12
            // belongs to floor 2. The whole roof table is read for every floor and filtered here.
            if (v[6] == 0 || v[7] % 10 != f) return;
            w.LineKind = 2;
            w.EmitLineTenths(v[0] - fr.xmin, v[1] - fr.ymin, v[3] - fr.xmin, v[4] - fr.ymin);
        });
}

}  // namespace

// The floor count is capped at MaxFloors, and only slots whose layout field 6 is 1 are drawn. One
// trap is shared by all floors.
void StdDxfBody(shared::dxf::WorkWriter& out, int wallStyle, int roofFlag, bool everyPair) {
    base::Trap trap;
    const int floors = std::min<int>(ProjectSettings(9), MaxFloors);
    for (int f = 1; f <= floors; ++f)
        if (SheetLayoutTable(f, 6) == 1) FloorBody(out, f, wallStyle, roofFlag, everyPair, trap);
}

}  // namespace design::plan
