/*
 * Turns one stored record into strokes on a canvas, for either of two plans. Each renderer copies
 * the record out of the table, offers it first to the kinds both plans share, and switches on its
 * own symbols only when those decline. A symbol is a list of deferred operations placed around the
 * record's point, and one runner executes the list in order through the run error reporter.
 * Nothing is written back to the table, and a kind that no switch knows draws nothing. The floor
 * and the step have to be set before a renderer is called.
 */
#include "structure/equipment/render.h"

#include "base/run_error.h"
#include "platform/canvas.h"
#include "shared/sk_primitives.h"
#include "structure/drawing_window/k_primitives.h"
#include "structure/shell/state.h"
#include "structure/storage/tables.h"

#include <array>
#include <functional>
#include <vector>

namespace structure {

namespace {

using Op = std::function<void()>;

// Each drawing operation runs as a step of the reporter: retry, ignore or leave.
void Run(const std::vector<Op>& ops) {
    // One trap serves the whole list, and a false step drops the operations still waiting, so a
    // symbol can stay partly drawn. List order is paint order: a later fill covers what came
    // before it.
    base::Trap trap;
    for (const Op& op : ops)
        if (!trap.step(op)) return;
}

// The origin of a symbol and the makers of its operations. The operations capture this object by
// pointer, so it must outlive the Run call that executes them; both renderers keep it as a local
// for that reason.
struct Ctx {
    platform::Canvas& cv;
    double X, Y;  // canvas units
    // Offsets in units to tenths.
    double tx(double dx) const { return (X + dx) * 10; }
    double ty(double dy) const { return (Y + dy) * 10; }
    // The centre is passed in tenths but the radius in canvas units: disc(8, 14) for a record at
    // (1000, 500) becomes a circle of radius 8 around (100, 50).
    Op disc(double r, int c) const {
        return [this, r, c] { CirFillK(cv, X * 10, Y * 10, r, c); };
    }
    Op ring(double r, int c) const {
        return [this, r, c] { CirDspK(cv, X * 10, Y * 10, r, c); };
    }
    Op line(double x1, double y1, double x2, double y2, int c) const {
        return [=, this] { shared::SkLine(cv, tx(x1), ty(y1), tx(x2), ty(y2), c); };
    }
    Op boxF(double x1, double y1, double x2, double y2, int c) const {
        return [=, this] { shared::SkBoxF(cv, tx(x1), ty(y1), tx(x2), ty(y2), c); };
    }
    Op box(double x1, double y1, double x2, double y2, int c) const {
        return [=, this] { shared::SkBox(cv, tx(x1), ty(y1), tx(x2), ty(y2), c); };
    }
    // A stroke path of the letters: points (a, b) in sixths of 10 units from (X-3, Y-6).
    Op path(std::vector<std::pair<int, int>> pts) const {
        // The points are captured by value because the argument is gone when the operation runs.
        // These strokes go straight to the canvas in units, without the step to tenths. Joining
        // each point to the one before, 12 points give 11 strokes; point (4, 6) lands at about
        // (X+3.67, Y+4).
        return [this, pts] {
            const double u = 10.0 / 6.0, ox = X - 3, oy = Y - 6;
            for (std::size_t i = 1; i < pts.size(); ++i)
                cv.Line(ox + pts[i - 1].first * u, oy + pts[i - 1].second * u, ox + pts[i].first * u,
                        oy + pts[i].second * u, platform::QBColor(0));
        };
    }
};


// The common kinds (12-20, arcs): true when drawn here.
bool CommonKinds(platform::Canvas& cv, const std::array<int, 6>& f, bool plumbing) {
    const int k = f[5];
    if (k > 999) {
        Run({[&] { ArcElmK(cv, f[1], f[2], f[3], f[4], k, 3); }});
        return true;
    }
    // The four fields are already two end points in tenths, so they go to the line routine
    // unconverted.
    auto seg = [&](int c) { Run({[&] { shared::SkLine(cv, f[1], f[2], f[3], f[4], c); }}); };
    switch (k) {
        case 12: seg(3); return true;
        case 13: Run({[&] { shared::SkDot(cv, f[1], f[2], f[3], f[4], 3); }}); return true;
        case 14: Run({[&] { shared::SkDashDot(cv, f[1], f[2], f[3], f[4], 3); }}); return true;
        case 16:
            Run({[&] {
                int16_t x = static_cast<int16_t>(f[1]), y = static_cast<int16_t>(f[2]);
                shared::MojiView view;
                view.zoomScale = ZoomScale;
                view.drawCell = true;
                shared::MojiDsp(cv, x, y, 0, f[4], 0, view);
            }});
            return true;
        case 17:
            // Field 3 holds ten times the direction plus the last digit of the value, field 4 the
            // digits above it: 1820 along x is stored as 20 and 182.
            Run({[&] {
                int16_t x = static_cast<int16_t>(f[1]), y = static_cast<int16_t>(f[2]);
                NumDspK(cv, x, y, f[3], f[4]);
            }});
            return true;
        case 18: seg(0); return true;
        case 19: seg(plumbing ? 2 : 4); return true;
        case 20: seg(plumbing ? 14 : 6); return true;
        // Kind 15 and the kinds below 12 go back to the caller, whose own switch decides.
        default: return false;
    }
}

std::array<int, 6> CurrentRecord() {
    std::array<int, 6> f{};
    // The step is used directly as the element index on the current floor.
    const int i = StructToolCode.step;
    for (int k = 1; k <= 5; ++k) f[k] = EquipmentTable(CurrentFloor, k, i);
    return f;
}

}  // namespace

void DenkiDraw(platform::Canvas& cv) {
    // Set before CommonKinds so that shared kinds are drawn in this mode too; it stays set on
    // return.
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const std::array<int, 6> f = CurrentRecord();
    // This has to come first: in shared kinds field 4 can be a coordinate or a character code, not
    // a wall side.
    if (CommonKinds(cv, f, false)) return;
    const Ctx c{cv, f[1] / 10.0, f[2] / 10.0};
    const int side = f[4];
    switch (f[5]) {
        case 1: {
            std::vector<Op> ops{c.disc(8, 14), c.ring(8, 0)};
            switch (side) {
                case 1:
                    ops.push_back(c.line(-8, 2, 8, 2, 0));
                    ops.push_back(c.line(-3, -6, -3, 2, 0));
                    ops.push_back(c.line(2, -6, 2, 2, 0));
                    break;
                case 2:
                    ops.push_back(c.line(-2, -8, -2, 8, 0));
                    ops.push_back(c.line(-2, -3, 6, -3, 0));
                    ops.push_back(c.line(-2, 2, 6, 2, 0));
                    break;
                case 3:
                    ops.push_back(c.line(-8, -2, 8, -2, 0));
                    ops.push_back(c.line(-3, -1, -3, 6, 0));
                    ops.push_back(c.line(2, -1, 2, 6, 0));
                    break;
                // Side 4 and any value outside 1 to 3 end here, so a record with side 0 still gets
                // a symbol.
                default:
                    ops.push_back(c.line(2, -8, 2, 8, 0));
                    ops.push_back(c.line(-6, -3, 2, -3, 0));
                    ops.push_back(c.line(-6, 2, 2, 2, 0));
                    break;
            }
            Run(ops);
            break;
        }
        case 2:
            Run({c.disc(8, 14), c.ring(8, 0),
                 c.path({{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}})});
            break;
        case 3:
        case 5: Run({c.disc(8, 14), c.ring(8, 0), c.boxF(-12, -3, 12, 3, 6), c.box(-12, -3, 12, 3, 0)}); break;
        case 4: {
            // The starting values are the box of side 4, which also serves unlisted sides. The box
            // lies opposite the facing side: for side 1, up, it spans 2 to 12 below the point. The
            // disc is drawn last, over the box's inner edge.
            double x1 = 2, y1 = -12, x2 = 12, y2 = 12;
            if (side == 1) x1 = -12, y1 = 2, x2 = 12, y2 = 12;
            else if (side == 2) x1 = -12, y1 = -12, x2 = -2, y2 = 12;
            else if (side == 3) x1 = -12, y1 = -12, x2 = 12, y2 = -2;
            Run({c.boxF(x1, y1, x2, y2, 6), c.box(x1, y1, x2, y2, 0), c.disc(8, 14), c.ring(8, 0)});
            break;
        }
        case 6: Run({c.disc(8, 14), c.ring(8, 0), c.disc(3, 6)}); break;
        case 7: Run({c.boxF(-8, -8, 8, 8, 6), c.box(-8, -8, 8, 8, 0), c.disc(3, 14)}); break;
        case 8:
            // The letter needs two paths because a path is one unbroken stroke.
            Run({c.disc(8, 14), c.ring(8, 0), c.path({{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}),
                 c.path({{0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}})});
            break;
        case 9: Run({c.boxF(-10, -6, 10, 6, 14), c.box(-10, -6, 10, 6, 0), c.line(-10, 6, 10, -6, 0)}); break;
        case 10:
            Run({c.line(-5, -5, -2, -2, 3), c.line(-5, 5, -2, 2, 3), c.line(5, -5, 2, -2, 3), c.line(5, 5, 2, 2, 3),
                 c.ring(5, 3)});
            break;
        case 11: Run({c.line(-4, 2, 2, -4, 3), c.line(-2, 4, 4, -2, 3), c.ring(2, 3)}); break;
        default: break;
    }
}

void HaisuiDraw(platform::Canvas& cv) {
    cv.SetDrawMode(platform::draw_mode::CopyPen);
    const std::array<int, 6> f = CurrentRecord();
    if (CommonKinds(cv, f, true)) return;
    const Ctx c{cv, f[1] / 10.0, f[2] / 10.0};
    // For the pipe kinds 6 to 9 fields 3 and 4 are the far end, and only the colour tells the
    // kinds apart.
    auto seg = [&](int colour) { Run({[&] { shared::SkLine(cv, f[1], f[2], f[3], f[4], colour); }}); };
    switch (f[5]) {
        case 1:
        case 10:
            Run({c.disc(6, 11), c.ring(6, 0), c.line(-10, -10, -4, -4, 0), c.line(-10, 10, -4, 4, 0),
                 c.line(10, -10, 4, -4, 0), c.line(10, 10, 4, 4, 0)});
            break;
        case 2:
        case 11: Run({c.disc(8, 11), c.ring(8, 0), c.line(-8, 4, 4, -8, 0), c.line(-4, 8, 8, -4, 0)}); break;
        case 3:
            Run({c.boxF(-8, -8, 8, 8, 11), c.box(-8, -8, 8, 8, 0), c.line(-4, -4, -4, 4, 0), c.line(4, -4, 4, 4, 0)});
            break;
        case 4:
        case 5: Run({c.boxF(-8, -8, 8, 8, 3), c.box(-8, -8, 8, 8, 0), c.disc(6, 11), c.ring(6, 0)}); break;
        case 6: seg(13); break;
        case 7: seg(12); break;
        case 8: seg(9); break;
        case 9: seg(14); break;
        default: break;
    }
}

}  // namespace structure
