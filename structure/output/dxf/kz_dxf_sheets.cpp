/*
 * Turns the framing element tables into line, circle and text records of a work file and runs the
 * conversion pass over the layout rows. KzDxfPass loads a table into the context, lets the file's
 * header offer a module, fixes the row's scale and origin with DxRowSetup and calls the sheet's
 * loop, or hands the context to an installed converter. The loops take coordinates relative to the
 * row's minimum, divide tenths by 10 and draw through the Dx operations, which apply X and Y.
 * DxRowSetup has to follow the choice of module, because it works the module into rowStep.
 */
#include "structure/output/dxf/kz_dxf_sheets.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "structure/output/dxf/kz_dxf_file.h"
#include "structure/output/kz_sheet.h"
#include "structure/shell/state.h"

#include <cmath>
#include <cstdlib>

namespace structure {

// Floors are held to 1..5 because the pass maps floor f to rows f + 2 and f + 7: a sixth floor
// would land on row 8, the first roof row.
KzDxfContext::KzDxfContext(int paper_, int16_t module_, int floors_, const QString& folder_, const QString& code_)
    : work(KzHalfSheet(paper_)), paper(paper_), paperFactor(KzPaperFactor(paper_)), module(module_),
      floors(std::clamp(floors_, 1, 5)), folder(folder_), code(code_) {}

QString KzDxfContext::filePath(const QString& ext) const { return base::JoinPath(folder, code + ext); }

void KzDxfContext::takeModule(int16_t headerModule, bool always) {
    // The pass starts its variable at 0, so a file that yields no module fails this range test and
    // leaves the run's module alone.
    if (headerModule < 1800 || headerModule > 2010) return;
    if (always || module == 0) module = headerModule;
}

void KzDxfContext::DxRowSetup(int r) {
    row = r;
    scaleCode = SheetLayoutTable(r, 7);
    // A floating division by 0 would give an infinite step instead of an error, so the zero scale
    // code is raised here by hand.
    if (scaleCode == 0) base::Raise(base::err::DivisionByZero);
    // Sheet units per drawing unit. Module 2000 with scale code 2 gives 1 * 4.16667 * 1 / 2 =
    // 2.083335, and scale code 4 halves that. A module taken later has no effect until the next
    // row setup.
    rowStep = module / 2000.0 * 4.16667 * (2.0 / scaleCode) / 2;
    const int mx = paper == 3 ? 10 : 6, my = paper == 3 ? 5 : 6;
    originX = base::I16(static_cast<long long>(SheetLayoutTable(r, 1)) - (mx + 130)) / paperFactor * 10;
    // The layout's second coordinate is subtracted because it runs against the sheet's y; Y()
    // turns v round for the same reason.
    originY = base::I16(static_cast<long long>(355 - my) - SheetLayoutTable(r, 2)) / paperFactor * 10;
    rowMinX = SheetLayoutTable(r, 9);
    rowMinY = SheetLayoutTable(r, 11);
}

void KzDxfContext::DxSegment(double xa, double ya, double xb, double yb) { work.line(X(xa), Y(ya), X(xb), Y(yb)); }

// a and b are half sizes: 5 and 2 give a box 10 wide and 4 high. The sides run head to tail and
// close at the first corner.
void KzDxfContext::DxBox(double cx, double cy, double a, double b) {
    DxSegment(cx - a, cy - b, cx + a, cy - b);
    DxSegment(cx + a, cy - b, cx + a, cy + b);
    DxSegment(cx + a, cy + b, cx - a, cy + b);
    DxSegment(cx - a, cy + b, cx - a, cy - b);
}

// The radius is in drawing units and scales with the row, unlike the text heights, which do not
// pass through rowStep.
void KzDxfContext::DxCircleAt(double cx, double cy, double r) { work.circle(X(cx), Y(cy), r * rowStep); }

// PrintForm ends a number with a blank, which is cut off here: 150 becomes " 150", four characters
// with the sign place in front.
QString DxLabelText(long long number) { return base::PrintForm(static_cast<double>(number)).chopped(1); }

void KzDxfContext::DxNumberLabel(double px, double py, int direction, long long number) {
    const QString text = DxLabelText(number);
    const double k = textDiv();
    // The sign place is not counted: " 150" at k = 1 gives (4 - 1) / 2 * 14 = 21. The shift is
    // applied after X and Y, so it is in sheet units and does not grow with rowStep.
    const int half = base::I16(base::CInt((text.size() - 1) / 2.0 * (14 / k)));
    double x = X(px), y = Y(py), angle = 0;
    if (direction == 1) {
        x -= 5;
        y -= half;
        angle = 90;
    } else {
        y += 5;
        x -= half;
    }
    work.uprightText(x, y, angle, 275 / k, text);
}

void KzDxfContext::DxCharAt(double x, double y, int index, int16_t code) {
    // A string is placed character by character, 16 drawing units apart: x = 500 with index 2
    // gives u = 50 + 32 + 1 = 83.
    const double u = x / 10 + index * 16.0 + 1, v = y / 10 - 1;
    QString ch = base::FromSjisCode(code);
    if (ch.isEmpty()) return;
    // A lone double quote would open a quoted field of the work file.
    ch.replace(u'"', QStringLiteral("＂"));
    work.charText(X(u), Y(v), 275 / textDiv(), ch);
}

// ---- Sill and floor framing --------------------------------------------------------------

namespace {

struct Ends {
    float x1, y1, x2, y2;
};

// Whole-number differences of up to 16777216 are exact in a float, so the later tests of x1
// against x2 and y1 against y2 find exactly the vertical and horizontal members.
Ends Relative(const KzDxfContext& ctx, const KzElements& t, int floor, int e) {
    return {static_cast<float>(t.at(floor, e, 1) - ctx.rowMinX), static_cast<float>(t.at(floor, e, 2) - ctx.rowMinY),
            static_cast<float>(t.at(floor, e, 3) - ctx.rowMinX), static_cast<float>(t.at(floor, e, 4) - ctx.rowMinY)};
}

void Segment(KzDxfContext& ctx, const Ends& p, int kind) {
    // Kind 0 leaves LineKind as the writer holds it, so the line type is then not chosen here.
    if (kind) ctx.work.LineKind = static_cast<int16_t>(kind);
    ctx.DxSegment(p.x1 / 10.0, p.y1 / 10.0, p.x2 / 10.0, p.y2 / 10.0);
}

void EndMark(KzDxfContext& ctx, double qx, double qy, const Ends& p) {
    // A horizontal member gets a vertical tick of 100 tenths each way; it is split off because the
    // general case divides by dy.
    if (p.y1 == p.y2) return ctx.DxSegment(qx / 10, (qy - 100) / 10, qx / 10, (qy + 100) / 10);
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1;
    // The tick stands at right angles to the member with a half length of 100. For dx = 300 and dy
    // = 400, d is 80 and the y offset 80 * 300 / 400 = 60, and 80 and 60 make 100.
    const double d = std::sqrt(100.0 * 100.0 * dy * dy / (dx * dx + dy * dy));
    ctx.DxSegment((qx - d) / 10, (qy + d * dx / dy) / 10, (qx + d) / 10, (qy - d * dx / dy) / 10);
}

void SillOutline(KzDxfContext& ctx, const Ends& p, int marks) {
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1;
    // Members shorter than one drawing unit both ways are dropped, which also keeps L from being 0
    // in the divisions below.
    if (std::abs(dx) < 10 && std::abs(dy) < 10) return;
    const double L = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / L, uy = dy / L, nx = -dy / L, ny = dx / L;
    const double p1x = p.x1 / 10.0, p1y = p.y1 / 10.0, p2x = p.x2 / 10.0, p2y = p.y2 / 10.0;
    // The outline lies 3 units to either side and runs 3 units past both ends: a member from (0,
    // 0) to (1000, 0) in tenths gives corners (-3, -3), (103, -3), (103, 3) and (-3, 3).
    const double a1x = p1x - 3 * ux - 3 * nx, a1y = p1y - 3 * uy - 3 * ny;
    const double b1x = p2x + 3 * ux - 3 * nx, b1y = p2y + 3 * uy - 3 * ny;
    const double a2x = p1x - 3 * ux + 3 * nx, a2y = p1y - 3 * uy + 3 * ny;
    const double b2x = p2x + 3 * ux + 3 * nx, b2y = p2y + 3 * uy + 3 * ny;
    ctx.DxSegment(a1x, a1y, b1x, b1y);
    ctx.DxSegment(b1x, b1y, b2x, b2y);
    ctx.DxSegment(b2x, b2y, a2x, a2y);
    ctx.DxSegment(a2x, a2y, a1x, a1y);
    // The hundreds digit of marks asks for a tick at the first end and the tens digit for one at
    // the second: 110 draws both, 10 the second alone.
    if ((marks % 1000) / 100 == 1) EndMark(ctx, p.x1, p.y1, p);
    if ((marks % 100) / 10 == 1) EndMark(ctx, p.x2, p.y2, p);
}

// Kind 12 of the sill and roof sheets: a dimension figure.
void SizeLabel(KzDxfContext& ctx, const Ends& p, int16_t v3, int16_t v4) {
    // v3 carries the direction in its tens and the figure's last digit in its units; v4 carries
    // the rest. v3 = 15 and v4 = 182 give direction 1 and the figure 1825.
    ctx.DxNumberLabel(p.x1 / 10.0, p.y1 / 10.0, v3 / 10, static_cast<long long>(v4) * 10 + v3 % 10);
}

}  // namespace

void DxSillSheet(KzDxfContext& ctx) {
    const KzElements& t = ctx.sill;
    // next holds the next free index, so the last element is one below it and a value of 1 means
    // an empty table.
    for (int e = 1; e <= t.next[0] - 1; ++e) {
        ++KzDxfRowsTried;
        const int kind = t.at(0, e, 5);
        if (kind == 0) continue;
        const Ends p = Relative(ctx, t, 0, e);
        switch (kind) {
        case 1: SillOutline(ctx, p, t.at(0, e, 6)); break;
        case 2: case 3: case 11: Segment(ctx, p, 3); break;
        case 4: case 5: case 10: Segment(ctx, p, 2); break;
        case 9: case 16: case 17: case 18: Segment(ctx, p, 0); break;
        // For kinds 12, 13 and 14, entries 3 and 4 hold label data instead of a second point, so
        // p.x2 and p.y2 have no meaning there.
        case 12: SizeLabel(ctx, p, t.at(0, e, 3), t.at(0, e, 4)); break;
        case 13: case 14: ctx.DxCharAt(p.x1, p.y1, t.at(0, e, 3), t.at(0, e, 4)); break;
        default: break;
        }
    }
}

// ---- Columns ---------------------------------------------------------------------------------

void DxColumnSheet(KzDxfContext& ctx) {
    const int f = ctx.currentFloor;
    const KzElements& t = ctx.columns;
    for (int i = 1; i <= t.next[f] - 1; ++i) {
        ++KzDxfRowsTried;
        const int kind = t.at(f, i, 3);
        if (kind < 1) continue;
        const double x = t.at(f, i, 1) - ctx.rowMinX, y = t.at(f, i, 2) - ctx.rowMinY;
        const double cx = x / 10, cy = y / 10;
        // The hundreds of the kind add a frame round the column: 107 gets the circle here and then
        // the 10 by 4 box of units 7, without a mark.
        if (kind >= 200) ctx.DxBox(cx, cy, 8, 8);
        else if (kind >= 100) ctx.DxCircleAt(cx, cy, 10);
        if (kind == 13) {
            ctx.DxCharAt(x, y, t.at(f, i, 4), t.at(f, i, 5));
            continue;
        }
        const int units = kind % 100;
        if (units == 7) {
            ctx.DxBox(cx, cy, 5, 2);
            continue;
        }
        if (units == 8) {
            ctx.DxBox(cx, cy, 2, 5);
            continue;
        }
        ctx.DxBox(cx, cy, 5, 5);
        ctx.work.charText(ctx.X(cx - 3), ctx.Y(cy + 4), 185, KzColumnMark(units));
    }
}

// Draws the columns as small boxes beneath another framing drawing, without marks and without the
// outer box of kinds from 200 up. It uses currentFloor and the row setup of the sheet being drawn.
void DxFloorColumns(KzDxfContext& ctx) {
    const int f = ctx.currentFloor;
    const KzElements& t = ctx.columns;
    for (int i = 1; i <= t.next[f] - 1; ++i) {
        ++KzDxfRowsTried;
        const int kind = t.at(f, i, 3);
        if (kind < 1) continue;
        const double cx = (t.at(f, i, 1) - ctx.rowMinX) / 10.0, cy = (t.at(f, i, 2) - ctx.rowMinY) / 10.0;
        if (kind >= 100 && kind <= 199) ctx.DxCircleAt(cx, cy, 10);
        if (kind == 13) continue;
        if (kind == 7) ctx.DxBox(cx, cy, 3, 2);
        else if (kind == 8) ctx.DxBox(cx, cy, 2, 3);
        else ctx.DxBox(cx, cy, 3, 3);
    }
}

// ---- Roof framing ----------------------------------------------------------------------------

namespace {

constexpr int BeamDepths[11] = {0, 105, 120, 150, 180, 210, 240, 270, 300, 330, 360};

// The depth label of kinds 1, 2 (rule A) and 6 (rule B); none for 0 and for
// a value below 0, which names no entry of the list.
void DepthLabel(KzDxfContext& ctx, const Ends& p, int depth, bool ruleB) {
    if (depth <= 0) return;
    // Values 1 to 10 are places in the list and larger ones are the depth itself: 3 prints 150,
    // and 450 prints 450.
    const long long number = depth > 10 ? depth : BeamDepths[depth];
    // Dividing the sum by 20 gives the midpoint in drawing units. Rule B moves the label 11 or 13
    // units to the side where OffsetLine runs, clear of its 5 units.
    if (p.y1 == p.y2)
        return ctx.DxNumberLabel((p.x1 + p.x2) / 20.0, p.y1 / 10.0 + (ruleB ? 11 : -2), 0, number);
    if (p.x1 == p.x2)
        return ctx.DxNumberLabel(p.x1 / 10.0 + (ruleB ? 13 : -2), (p.y1 + p.y2) / 20.0, 1, number);
    ctx.DxNumberLabel((p.x1 + p.x2) / 20.0, (p.y1 + p.y2) / 20.0, 0, number);
}

void Tenths(KzDxfContext& ctx, double xa, double ya, double xb, double yb) {
    ctx.DxSegment(xa / 10, ya / 10, xb / 10, yb / 10);
}

void DoubleMember(KzDxfContext& ctx, const Ends& p, int depth) {
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1;
    // A member too short to have a direction loses its label as well as its two lines.
    if (std::abs(dx) < 10 && std::abs(dy) < 10) return;
    const double L = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / L, ny = dx / L;
    const double p1x = p.x1 / 10.0, p1y = p.y1 / 10.0, p2x = p.x2 / 10.0, p2y = p.y2 / 10.0;
    ctx.DxSegment(p1x - 3 * nx, p1y - 3 * ny, p2x - 3 * nx, p2y - 3 * ny);
    ctx.DxSegment(p2x + 3 * nx, p2y + 3 * ny, p1x + 3 * nx, p1y + 3 * ny);
    DepthLabel(ctx, p, depth, false);
}

void Triangle(KzDxfContext& ctx, const Ends& p, int16_t v7) {
    // The ten-thousands digit of v7 picks the end from which the peak is measured.
    const bool atEnd = v7 / 10000 == 1;
    const double bx = atEnd ? p.x2 : p.x1, by = atEnd ? p.y2 : p.y1;
    double qx, qy;
    if (p.x1 == p.x2) {
        qx = atEnd ? bx - 150 : bx + 150;
        qy = atEnd ? by - 300 : by + 300;
    } else {
        const double s = atEnd ? -300 : 300;
        const double m = (static_cast<double>(p.y2) - p.y1) / (static_cast<double>(p.x2) - p.x1);
        // c is positive, so the 300 tenths along the slope count towards larger x from the first
        // end and back from the second; the peak lies over the member when x1 is the smaller. From
        // (0, 0) to (1000, 0) it falls at (300, 150), or at (700, 150) when measured from the
        // second end.
        const double c = 1 / std::sqrt(1 + m * m);
        qx = bx + s * c + 150 * c * -m;
        qy = by + s * c * m + 150 * c;
    }
    Tenths(ctx, p.x1, p.y1, qx, qy);
    Tenths(ctx, p.x2, p.y2, qx, qy);
}

void OffsetLine(KzDxfContext& ctx, const Ends& p) {
    double ax, ay, bx, by;
    if (p.x1 == p.x2) {
        ax = p.x1 + 50, ay = p.y1 + 150, bx = p.x1 + 50, by = p.y2 - 150;
    } else {
        const double m = (static_cast<double>(p.y2) - p.y1) / (static_cast<double>(p.x2) - p.x1);
        const double c = 1 / std::sqrt(1 + m * m);
        // The line leaves the member's ends and runs 50 tenths beside it, starting and stopping
        // 150 short: from (0, 0) to (1000, 0) it passes through (150, 50) and (850, 50).
        ax = p.x1 + 150 * c + 50 * c * -m, ay = p.y1 + 150 * c * m + 50 * c;
        bx = p.x2 - 150 * c + 50 * c * -m, by = p.y2 - 150 * c * m + 50 * c;
    }
    Tenths(ctx, p.x1, p.y1, ax, ay);
    Tenths(ctx, ax, ay, bx, by);
    Tenths(ctx, bx, by, p.x2, p.y2);
}

}  // namespace

void DxRoofSheet(KzDxfContext& ctx) {
    const int f = ctx.currentFloor;
    const KzElements& t = ctx.roof;
    // The count is the next free index: its own slot holds no member.
    for (int m = 1; m <= t.next[f] - 1; ++m) {
        ++KzDxfRowsTried;
        const int kind = t.at(f, m, 5);
        if (kind < 1) continue;
        const Ends p = Relative(ctx, t, f, m);
        const int depth = t.at(f, m, 6);
        switch (kind) {
        case 1: DoubleMember(ctx, p, depth); break;
        case 2:
            Segment(ctx, p, 0);
            Triangle(ctx, p, t.at(f, m, 7));
            DepthLabel(ctx, p, depth, false);
            break;
        case 3: case 11: Segment(ctx, p, 3); break;
        case 4: case 5: case 10: Segment(ctx, p, 2); break;
        case 6:
            Segment(ctx, p, 0);
            OffsetLine(ctx, p);
            DepthLabel(ctx, p, depth, true);
            break;
        case 8: ctx.DxCircleAt(p.x1 / 10.0, p.y1 / 10.0, 6); break;
        case 9: case 15: case 16: case 17: Segment(ctx, p, 0); break;
        case 12: SizeLabel(ctx, p, t.at(f, m, 3), t.at(f, m, 4)); break;
        case 13: case 14: ctx.DxCharAt(p.x1, p.y1, t.at(f, m, 3), t.at(f, m, 4)); break;
        default: break;
        }
    }
}

// ---- The pass --------------------------------------------------------------------------------

KzDxfConverterSet& KzDxfConverters() {
    // Built on the first call and shared by the whole program, so converters set once serve every
    // later pass.
    static KzDxfConverterSet set;
    return set;
}

bool KzDxfPass(KzDxfContext& ctx, base::Trap& trap) {
    const auto placed = [](int r) { return SheetLayoutTable(r, 6) == 1; };
    const auto anyPlaced = [&](int from, int to) {
        for (int r = from; r <= to; ++r)
            if (placed(r)) return true;
        return false;
    };
    // The module has to be offered right after the load, before a DxRowSetup uses it. It is taken
    // only while the run has none, so in the sill step the column file's module comes before the
    // sill file's.
    const auto loadColumns = [&] {
        int16_t m = 0;
        ctx.columns = KzColLoad(ctx.filePath(QStringLiteral(".K3")), ctx.floors, m);
        ctx.leftOut.note(3, ctx.columns);
        ctx.takeModule(m, false);
    };
    // The order matters for the scale: the foundation's header replaces the run's module, and the
    // drawings after it use the result. A step whose rows are not placed returns before it loads a
    // file.
    const std::function<void()> steps[] = {
        [&] {
            if (!placed(1)) return;
            int16_t m = 0;
            ctx.foundation = KzKisoLoad(ctx.filePath(QStringLiteral(".K1")), m);
            ctx.leftOut.note(1, ctx.foundation);
            ctx.takeModule(m, true);
            ctx.fileRequest = 8;
            // The request number is kept in the context and in the shared state alike, and both
            // are set before the converter runs.
            StructFileRequest = 8;
            if (KzDxfConverters().kiso) KzDxfConverters().kiso(ctx);
            ctx.foundation.clear();
        },
        [&] {
            if (!placed(2)) return;
            loadColumns();
            for (int f = 2; f <= 5; ++f) ctx.columns.next[f] = 1;  // only the columns of floor 1
            int16_t m = 0;
            ctx.sill = KzSillLoad(ctx.filePath(QStringLiteral(".K2")), m);
            ctx.leftOut.note(2, ctx.sill);
            ctx.takeModule(m, false);
            ctx.currentFloor = 1;
            ctx.DxRowSetup(2);
            DxSillSheet(ctx);
            DxFloorColumns(ctx);
            ctx.sill.clear();
            ctx.columns.clear();
        },
        [&] {
            if (!anyPlaced(3, 7)) return;
            loadColumns();
            for (int f = 1; f <= ctx.floors; ++f) {
                ctx.currentFloor = f;
                // Floor f of the column drawings has row f + 2, so floor 3 is row 5; the roof
                // drawings use f + 7.
                if (!placed(f + 2)) continue;
                ctx.DxRowSetup(f + 2);
                DxColumnSheet(ctx);
            }
            ctx.columns.clear();
        },
        [&] {
            if (!anyPlaced(8, 12)) return;
            loadColumns();
            int16_t m = 0;
            ctx.roof = KzRoofLoad(ctx.filePath(QStringLiteral(".K4")), ctx.floors, m);
            ctx.leftOut.note(4, ctx.roof);
            ctx.takeModule(m, false);
            for (int f = 1; f <= ctx.floors; ++f) {
                ctx.currentFloor = f;
                if (!placed(f + 7)) continue;
                ctx.DxRowSetup(f + 7);
                DxRoofSheet(ctx);
                DxFloorColumns(ctx);
            }
            ctx.columns.clear();
            ctx.roof.clear();
        },
        [&] {
            if (!anyPlaced(13, 17)) return;
            ctx.equipment = KzSetubiLoad(ctx.filePath(QStringLiteral(".K5")), ctx.floors);
            ctx.leftOut.note(5, ctx.equipment);
            ctx.fileRequest = 9;
            StructFileRequest = 9;
            if (KzDxfConverters().setubi) KzDxfConverters().setubi(ctx, 9);
            ctx.equipment.clear();
        },
        [&] {
            if (!anyPlaced(18, 22)) return;
            ctx.equipment = KzSetubiLoad(ctx.filePath(QStringLiteral(".K6")), ctx.floors);
            ctx.leftOut.note(6, ctx.equipment);
            ctx.fileRequest = 10;
            StructFileRequest = 10;
            if (KzDxfConverters().setubi) KzDxfConverters().setubi(ctx, 10);
            ctx.equipment.clear();
        },
    };
    for (const auto& s : steps) {
        // A failed step ends the pass only if the trap was left; otherwise the next drawing is
        // still tried.
        if (!trap.step(s) && trap.left()) return false;
    }
    return true;
}

}  // namespace structure
