/*
 * Turns the picks of one editor click into changes of the current face's element table: it appends
 * lines, boxes, arcs, hatching, text, dimensions and symbols, or deletes, shifts and cuts what is
 * there. An element is five 16-bit numbers, four of geometry and a kind, and the kind decides
 * whether the third and fourth are an end point or something else, such as a radius. New elements
 * pass through ElmAdd, which checks the room, stores, counts and draws; a full face throws
 * FaceFull and keeps what was appended before. Deleting only sets the kind to 0, so slots keep
 * their numbers and the loops skip the empty ones.
 */
#include "design/face_editor/face_tools.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "design/annotation/kigo_input.h"
#include "design/annotation/kigo_rules.h"
#include "design/drawing_window/zoom.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/face_editor/ritu_click.h"
#include "design/project/design_model.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/arc_code.h"
#include "shared/routines.h"
#include "shared/symbol_lib/symbol_lib.h"
#include "shared/three_point_arc/three_point_arc.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace design {

namespace {

using shared::FaceElem;
namespace fk = shared::face_kind;

// 16-bit sum or difference.
int16_t S(long long v) { return base::I16(v); }

// All five numbers are narrowed here, so a coordinate that does not fit 16 bits raises the error
// before the element reaches the table.
FaceElem E(long long x1, long long y1, long long x2, long long y2, int kind) {
    return FaceElem{S(x1), S(y1), S(x2), S(y2), S(kind)};
}

int Face() { return CurrentFloor; }
// This is the slot that the next append fills, not the number of the last element.
int Count() { return FaceNext(Face()); }
int V(int value, int e) { return FaceDrawingTable(Face(), value, e); }
// Kind 0 empties a slot. Nothing moves down, so the indexes of a running loop stay valid and the
// count does not shrink.
void SetKind(int e, int kind) { FaceDrawingTable(Face(), 5, e) = static_cast<int16_t>(kind); }

}  // namespace

// ---- Append steps -----------------------------------------------------------------

void EnsureFaceRoom() {
    // Throws before anything is written, which lets CutLine call it ahead of shortening a line.
    if (Count() < FaceCapacity) return;
    platform::Beep();
    platform::MsgBox(QString::fromUtf8(FaceFullMessage), platform::MsgButtons::OK, platform::MsgIcon::None, 1,
                     QString::fromUtf8(FaceFullTitle));
    throw FaceFull{};
}

// The room check comes before the first write, and the count rises only once all five rows are
// filled. The drawing comes last and is left out when there is no drawing window; the element is
// stored either way.
void ElmAdd(FaceElem e) {
    EnsureFaceRoom();
    const int face = Face();
    const int n = Count();
    FaceDrawingTable(face, 1, n) = e[0];
    FaceDrawingTable(face, 3, n) = e[2];
    FaceDrawingTable(face, 5, n) = e[4];
    FaceDrawingTable(face, 2, n) = e[1];
    FaceDrawingTable(face, 4, n) = e[3];
    FaceNext(face) = static_cast<int16_t>(n + 1);
    if (FormSakuz* form = SakuzWindow()) FaceElmDsp(form->canvas(), face, n);
}

// Both coordinates of the ends change places together, which keeps the slope: (300, 0)-(100, 50)
// becomes (100, 50)-(300, 0). It suits only kinds whose third and fourth numbers are a point; a
// circle would have its centre swapped with its radius. CutLine relies on the resulting x1 <= x2.
void ElmOrdAdd(FaceElem e) {
    if (e[0] > e[2]) {
        std::swap(e[0], e[2]);
        std::swap(e[1], e[3]);
    } else if (e[0] == e[2] && e[1] > e[3]) {
        std::swap(e[1], e[3]);
    }
    ElmAdd(e);
}

// Orders the ends of a line without changing its course. A slanted line swaps both pairs at once,
// while a level or upright one needs only the coordinate that differs.
void LineOrder(int& x1, int& y1, int& x2, int& y2) {
    if (y1 == y2 && x1 > x2) {
        std::swap(x1, x2);
    } else if (x1 == x2 && y1 > y2) {
        std::swap(y1, y2);
    } else if (x1 != x2 && y1 != y2 && x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
}

// Swaps x and y independently, so (300, 50) and (100, 200) become (100, 50) and (300, 200). That
// is right for corners of a box but would turn a slanted line onto the other diagonal; use
// LineOrder for lines.
void BoxOrder(int& x1, int& y1, int& x2, int& y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
}

// ---- Lines, rectangles, circles, arcs ------------------------------------------------

void LineTool(int tool, FacePicks p) {
    LineOrder(p.x1, p.y1, p.x2, p.y2);
    // Tools 0 to 2 give kinds 1 to 3.
    ElmOrdAdd(E(p.x1, p.y1, p.x2, p.y2, tool + 1));
}

// Stores four separate lines instead of one box element, so each side can later be deleted alone
// or trimmed by CutOut. On a face with room for two, the first two sides stay.
void RectangleTool(FacePicks p) {
    BoxOrder(p.x1, p.y1, p.x2, p.y2);
    ElmOrdAdd(E(p.x1, p.y1, p.x2, p.y1, fk::Solid));
    ElmOrdAdd(E(p.x2, p.y1, p.x2, p.y2, fk::Solid));
    ElmOrdAdd(E(p.x1, p.y2, p.x2, p.y2, fk::Solid));
    ElmOrdAdd(E(p.x1, p.y1, p.x1, p.y2, fk::Solid));
}

// The third number is the radius, so the element goes through ElmAdd and not the ordering append.
void CircleTool(FacePicks p, int radius) { ElmAdd(E(p.x1, p.y1, radius, 0, fk::FullCircle)); }

void ArcTool(FacePicks p) {
    // An empty result means that no arc fits the three points; the click then beeps and adds
    // nothing.
    const auto arc = shared::EnkoSet(p.x1, p.y1, p.x2, p.y2, p.cx, p.cy, shared::FaceArcPolicy);
    if (!arc) {
        platform::Beep();
        return;
    }
    ElmAdd(E(arc->cx, arc->cy, arc->radius, arc->start, arc->kind));
}

// ---- Hatching, tiles, rafters ----------------------------------------------------------

int HatchSpacing(double mm, int moduleMm) {
    // The quotient below is floating point and would not fail by itself on a zero module, so the
    // error is raised here.
    if (moduleMm == 0) base::Raise(base::err::DivisionByZero);
    // 960 tenths stand for one module: 100 mm at a module of 910 gives 105.49, rounded to 105.
    return base::CInt(mm / moduleMm * 960.0);
}

// Builds the list without touching the face. Each pass places line i at i spacings from the start
// and clips it to the box; the loop has no bound of its own, and each pattern leaves it by its own
// test.
std::vector<FaceElem> HatchLines(int pattern, FacePicks p, int s) {
    std::vector<FaceElem> out;
    BoxOrder(p.x1, p.y1, p.x2, p.y2);
    // A spacing under one tenth would never reach the far side.
    if (s < 1) return out;
    const int x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2;
    const int h = S(static_cast<long long>(y2) - y1);
    for (long long i = 1;; ++i) {
        const long long step = s * i;
        if (pattern == 0) {
            const int y = S(y1 + step);
            // The last line must stay more than one spacing from the far side: a box from 0 to 400
            // with s = 100 gets lines at 100 and 200, as 300 already equals y2 - s.
            if (y >= S(static_cast<long long>(y2) - s)) break;
            out.push_back(E(x1, y, x2, y, fk::Solid));
        } else if (pattern == 1) {
            const int x = S(x1 + step);
            if (x >= S(static_cast<long long>(x2) - s)) break;
            out.push_back(E(x, y1, x, y2, fk::Solid));
        } else if (pattern == 2) {
            int ax = S(x1 + step), ay = y1;
            int bx = S(static_cast<long long>(ax) - h), by = y2;
            if (bx < x1) {
                bx = x1;
                by = S(y1 + (static_cast<long long>(ax) - x1));
            }
            if (ax > x2) {
                ay = S(by - (static_cast<long long>(x2) - bx));
                ax = x2;
            }
            if (bx >= x2) break;
            out.push_back(E(ax, ay, bx, by, fk::Solid));
        } else {
            int ax = S(x1 + step), ay = y2;
            int bx = S(static_cast<long long>(ax) - h), by = S(static_cast<long long>(y2) - h);
            if (bx < x1) {
                bx = x1;
                by = S(y2 - (static_cast<long long>(ax) - x1));
            }
            if (ax > x2) {
                ay = S(by + (static_cast<long long>(x2) - bx));
                ax = x2;
            }
            if (bx >= x2) break;
            out.push_back(E(ax, ay, bx, by, fk::Solid));
        }
    }
    return out;
}

void HatchTool(int tool, FacePicks p, int s) {
    // Tools 6 to 9 give patterns 0 to 3. The whole list is built before the first append, so an
    // overflow in it leaves the face unchanged. The diagonals come with their right end first and
    // are turned round by the ordering append.
    for (const FaceElem& e : HatchLines(tool - 6, p, s)) ElmOrdAdd(e);
}

void TileTool(FacePicks p) {
    BoxOrder(p.x1, p.y1, p.x2, p.y2);
    ElmOrdAdd(E(p.x1, p.y1, p.x2, p.y1, fk::Solid));
    ElmOrdAdd(E(p.x2, p.y1, p.x2, p.y2, fk::Solid));
    ElmOrdAdd(E(p.x1, p.y2, p.x2, p.y2, fk::Solid));
    ElmOrdAdd(E(p.x1, p.y1, p.x1, p.y2, fk::Solid));
    // The tile element spans the same box as the four border lines but is a fifth element of its
    // own, so the border can be removed without it.
    ElmOrdAdd(E(p.x1, p.y1, p.x2, p.y2, fk::Tiles));
}

void RafterTool(FacePicks p) {
    if (p.x1 > p.x2) std::swap(p.x1, p.x2);
    // The width of one rafter, 20, is taken off first, so that the last one ends on x2. From 0 to
    // 1000, w is 980, n is 6 and d is 163.33: seven rafters start at 0, 163, 327 and so on up to
    // 980.
    const int w = S(S(static_cast<long long>(p.x2) - p.x1) - 20LL);
    const int n = w < 5 ? 0 : base::CInt(w / 160.0);
    // A short span gives n = 0; the step is then 0 instead of a division by zero, and the loop
    // places a single rafter at x1.
    const double d = n > 0 ? static_cast<double>(w) / n : 0.0;
    for (int i = 1; i <= n + 1; ++i) {
        const int x = base::CInt((i - 1) * d + p.x1);
        ElmOrdAdd(E(x, p.y1 + 10LL, x + 20LL, p.y1 + 50LL, fk::Rect));
    }
}

// ---- Text and dimensions ------------------------------------------------------------------

std::vector<FaceElem> TextElements(int x, int y, const QString& text) {
    std::vector<FaceElem> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString ch = text.mid(i, 1);
        if (ch == QStringLiteral("　") || ch == QStringLiteral(" ")) continue;
        const int c = base::SjisCode(ch);
        // Codes of 0 or below count as full width along with those from 256 up; only 1 to 255
        // advance by the half step.
        const bool full = c <= 0 || c >= 256;
        out.push_back(E(x, y, 0, c, fk::Char));
        x = S(x + (full ? 150LL : 75LL));
    }
    return out;
}

void TextTool(FacePicks p) {
    QString text;
    if (!TextAsked(text)) return;
    for (const FaceElem& e : TextElements(p.x1, p.y1, text)) ElmAdd(e);
}

namespace {

// The figure step: proposes `proposed`, asks, stores the figure.
void FigureStep(const QString& proposed, int orientation, int ax, int ay) {
    // DialogValue carries the proposal into the box and the answer out of it. The proposal is
    // padded to exactly five characters, so an empty one becomes five blanks.
    shared::DialogValue = (proposed + QStringLiteral("     ")).left(5);
    shared::SunpoInput();
    const QString answer = shared::DialogValue;
    if (answer.isEmpty()) return;
    // Decimals are dropped, and a result of zero or less, such as from text without a leading
    // number, adds nothing.
    const double v = std::floor(base::Val(answer));
    if (v <= 0) return;
    // Five digits (the box holds five): the first four and the last one.
    const long long value = static_cast<long long>(v);
    // Split so that each part fits 16 bits: 12345 across (orientation 2) stores 25 as the third
    // number and 1234 as the fourth. FloorDiv10 gets the 2 back from the 25, which is how the
    // deletions know the direction.
    const long long high = value / 10, low = value % 10;
    ElmAdd(E(ax, ay, orientation * 10LL + low, high, fk::Figure));
}

}  // namespace

// The first two picks are the measured line and the current click tells how far the extension
// lines reach. The parts are appended one at a time, the figure last, so cancelling the figure box
// leaves the lines in place.
void DimensionTool(FacePicks p) {
    int x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2;
    LineOrder(x1, y1, x2, y2);
    const int x3 = p.cx, y3 = p.cy;
    const bool vertical = x1 == x2;
    const int length = vertical ? S(static_cast<long long>(y2) - y1) : S(static_cast<long long>(x2) - x1);
    // Two picks on one point count as vertical with length 0 and are refused here, before anything
    // is appended.
    if (length <= 0) {
        platform::Beep();
        return;
    }
    const int r = DrawingKind == 9 ? 10 : 20;
    ElmAdd(E(x1, y1, r, 0, fk::FullCircle));
    ElmAdd(E(x2, y2, r, 0, fk::FullCircle));
    ElmOrdAdd(E(x1, y1, x2, y2, fk::Solid));
    int ax = 0, ay = 0;
    if (!vertical) {
        // The extension lines run from each end to the level of the current click, and the figure
        // is anchored at the middle of the measured line.
        ElmOrdAdd(E(x1, y1, x1, y3, fk::Solid));
        ElmOrdAdd(E(x2, y1, x2, y3, fk::Solid));
        ax = base::CInt((static_cast<double>(x1) + x2) / 2.0);
        ay = y1;
    } else {
        ElmOrdAdd(E(x1, y1, x3, y1, fk::Solid));
        ElmOrdAdd(E(x1, y2, x3, y2, fk::Solid));
        ax = x1;
        ay = base::CInt((static_cast<double>(y1) + y2) / 2.0);
    }
    // A length of 1440 at a module of 910 gives 1365.
    const int value = DimensionValue(length, ModuleSize);
    // A value the five-place box cannot hold is not proposed cut short.
    const QString digits = QString::number(value);
    FigureStep(digits.size() <= 5 ? digits : QString(), vertical ? 1 : 2, ax, ay);
}

void FigureTool(FacePicks p) {
    // The direction between the two picks sets the figure's: mostly sideways gives 2, otherwise 1,
    // which also takes a tie.
    const int orientation = std::abs(p.x2 - p.x1) > std::abs(p.y2 - p.y1) ? 2 : 1;
    FigureStep(QString(), orientation, p.x1, p.y1);
}

// ---- Deletion and the window move ----------------------------------------------------------

namespace {

bool IsLineKind(int k) { return (k >= 1 && k <= 5) || k == 10 || (k >= 13 && k <= 999); }

int FloorDiv10(int v) { return static_cast<int>(std::floor(v / 10.0)); }

}  // namespace

// The loop does not stop at the first hit, so one click removes every element it finds within
// reach. The reach depends on the kind, since only some kinds store two end points.
void PointDelete(int px, int py) {
    // The count can point one past the last slot when the face is full, so the table's own bound
    // limits the loop.
    const int count = std::min<int>(Count(), FaceDrawingTable.UBound(3));
    for (int i = 1; i <= count; ++i) {
        const int k = V(5, i);
        if (k == 0) continue;
        const int x1 = V(1, i), y1 = V(2, i), x2 = V(3, i), y2 = V(4, i);
        bool hit = false, beep = false;
        if (IsLineKind(k)) {
            beep = true;
            if (x1 == x2) {
                hit = std::abs(x1 - px) <= 10 && std::min(y1, y2) <= py + 10 && std::max(y1, y2) >= py - 10;
            } else if (y1 == y2) {
                hit = std::abs(y1 - py) <= 10 && std::min(x1, x2) <= px + 10 && std::max(x1, x2) >= px - 10;
            } else {
                const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
                // The position on a slanted line is worked out along its longer direction, which
                // keeps the divisor from being zero. For (0, 0)-(100, 400) and a click at y = 200,
                // xs is 50, and a click less than 20 from it in x hits.
                if (std::fabs(dx) < std::fabs(dy)) {
                    const double xs = x1 + std::fabs(static_cast<double>(py) - y1) * dx / std::fabs(dy);
                    hit = std::fabs(xs - px) < 20;
                } else {
                    const double ys = y1 + std::fabs(static_cast<double>(px) - x1) * dy / std::fabs(dx);
                    hit = std::fabs(ys - py) < 20;
                }
            }
        } else if (k == fk::Rect) {
            hit = x1 <= px + 15 && x2 >= px - 15 && y1 <= py + 15 && y2 >= py - 15;
        } else if (k == fk::Char) {
            // A character's anchor is its lower left corner, and its cell is 150 wide and high.
            hit = x1 <= px && px <= x1 + 150 && y1 - 150 <= py && py <= y1;
        } else if (k == fk::Figure) {
            beep = true;
            // Orientation 1 reads along y: its area lies left of the anchor and spreads 200 to
            // both sides in y. Other figures spread in x and lie above the anchor.
            if (FloorDiv10(x2) != 1)
                hit = x1 - 200 < px && px < x1 + 200 && y1 - 160 <= py && py <= y1;
            else
                hit = x1 - 160 <= px && px <= x1 && y1 - 200 < py && py < y1 + 200;
        } else if (k >= 1001 && k % 10 == 5) {
            // The arc is tested by the chord between its ends, with a slack of 15. The chord
            // formula needs ends that differ in x and y; otherwise the plain span of the ends is
            // used.
            const auto c = shared::ArcEndsOfElement(x1, y1, x2, y2, k);
            if (c.x1 <= px + 10 && c.x2 >= px - 10) {
                if (c.x1 != c.x2 && c.y1 != c.y2) {
                    const float yc = static_cast<float>(c.y1) + std::fabs(static_cast<float>(px - c.x1)) *
                                                                    static_cast<float>(c.y2 - c.y1) /
                                                                    std::fabs(static_cast<float>(c.x2 - c.x1));
                    hit = py - 15 < yc && yc < py + 15;
                } else {
                    hit = c.y1 <= py + 10 && c.y2 >= py - 10;
                    beep = true;
                }
            }
        }
        if (!hit) continue;
        SetKind(i, 0);
        if (beep) platform::Beep();
    }
}

// Removes only what lies wholly in the box, using the extent that each kind takes up on the
// drawing and not just its stored numbers.
void RangeDelete(FacePicks p) {
    BoxOrder(p.x1, p.y1, p.x2, p.y2);
    const int bx1 = p.x1, by1 = p.y1, bx2 = p.x2, by2 = p.y2;
    const int count = std::min<int>(Count(), FaceDrawingTable.UBound(3));
    for (int i = 1; i <= count; ++i) {
        const int k = V(5, i);
        if (k == 0) continue;
        const int x1 = V(1, i), y1 = V(2, i), x2 = V(3, i), y2 = V(4, i);
        bool inside = false;
        if (k >= 1001) {
            // The third number is the radius here, so arcs too are judged by their full circle:
            // centre (500, 500) with radius 100 needs a box covering 400 to 600 both ways.
            inside = x1 - x2 >= bx1 && x1 + x2 <= bx2 && y1 - x2 >= by1 && y1 + x2 <= by2;
        } else if (k == fk::Char) {
            inside = x1 - 150 >= bx1 && x1 + 150 <= bx2 && y1 - 150 >= by1 && y1 + 150 <= by2;
        } else if (k == fk::Figure && FloorDiv10(x2) == 1) {
            inside = x1 - 160 >= bx1 && x1 <= bx2 && y1 - 200 >= by1 && y1 + 200 <= by2;
        } else if (k == fk::Figure) {
            inside = x1 - 200 >= bx1 && x1 + 200 <= bx2 && y1 - 160 >= by1 && y1 <= by2;
        } else {
            auto in = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
            inside = in(x1, bx1, bx2) && in(x2, bx1, bx2) && in(y1, by1, by2) && in(y2, by1, by2);
        }
        if (!inside) continue;
        SetKind(i, 0);
        platform::Beep();
    }
}

bool WindowMove(const FaceBox& b, int py) {
    // The shift takes the box's y1 edge to the click: an edge at 1000 and a click at 1300 move the
    // windows by 300.
    const int dy = S(static_cast<long long>(py) - b.y1);
    // The limits are tested on the box before any window is moved, so a refused move changes
    // nothing. A zero shift also returns false, but without a beep.
    if (static_cast<long long>(b.y2) + dy >= 10470 || static_cast<long long>(b.y1) + dy <= -3450) {
        platform::Beep();
        return false;
    }
    if (dy == 0) return false;
    const int count = std::min<int>(Count(), FaceDrawingTable.UBound(3));
    const int face = Face();
    for (int i = 1; i <= count; ++i) {
        if (V(5, i) != fk::Opening) continue;
        const int x1 = V(1, i), y1 = V(2, i), x2 = V(3, i), y2 = V(4, i);
        // Only openings wholly inside the box move; one that crosses its edge stays.
        if (x1 >= b.x1 && x2 <= b.x2 && y1 >= b.y1 && y2 <= b.y2) {
            FaceDrawingTable(face, 2, i) = S(static_cast<long long>(y1) + dy);
            FaceDrawingTable(face, 4, i) = S(static_cast<long long>(y2) + dy);
        }
    }
    return true;
}

// ---- Face cut-out ---------------------------------------------------------------------------

namespace {

// Collects at most two different border points of a line. A line through a corner meets two sides
// in the same point, which is counted in dup and not kept twice.
struct CrossPts {
    int n = 0;
    int dup = 0;
    int x[2]{}, y[2]{};
    void take(double cx, double cy) {
        for (int k = 0; k < n; ++k)
            if (cx == x[k] && cy == y[k]) {
                ++dup;
                return;
            }
        if (n >= 2) return;
        x[n] = base::CInt(cx);
        y[n] = base::CInt(cy);
        ++n;
    }
};

// Trims one line against the box. It expects x1 <= x2 as ElmOrdAdd stores it, while y may run
// either way, hence ylo and yhi. The line ends up deleted, unchanged, shortened at one end, or
// split into two.
void CutLine(int i, int bx1, int by1, int bx2, int by2, const CutOutPolicy& policy) {
    const int face = Face();
    const int k = V(5, i);
    const int x1 = V(1, i), y1 = V(2, i), x2 = V(3, i), y2 = V(4, i);
    const int ylo = std::min(y1, y2), yhi = std::max(y1, y2);
    // 1. Wholly inside.
    if (x1 >= bx1 && x2 <= bx2 && ylo >= by1 && yhi <= by2) {
        SetKind(i, 0);
        return;
    }
    // 2. Apart.
    if (x1 > bx2 || x2 < bx1 || yhi < by1 || ylo > by2) return;
    // 3. Crossings with the border.
    CrossPts cp;
    const double xlo = std::min(x1, x2), xhi = std::max(x1, x2);
    auto onLine = [&](double cx, double cy) { return xlo <= cx && cx <= xhi && ylo <= cy && cy <= yhi; };
    auto onSide = [&](double cx, double cy) { return by1 <= cy && cy <= by2 && bx1 <= cx && cx <= bx2; };
    auto onTopBottom = [&](double cx) { return bx1 <= cx && cx <= bx2; };
    if (x1 == x2) {
        for (double cy : {static_cast<double>(by1), static_cast<double>(by2)})
            if (onLine(x1, cy) && onSide(x1, cy)) cp.take(x1, cy);
    } else if (y1 == y2) {
        for (double cx : {static_cast<double>(bx2), static_cast<double>(bx1)})
            if (onLine(cx, y1) && onSide(cx, y1)) cp.take(cx, y1);
    } else {
        // Level and upright lines are handled above, so m is neither zero nor infinite and both
        // divisions hold. For (0, 0)-(400, 200) and a box from (100, 0) to (300, 200), m is 0.5,
        // c1y is 50 and c3y is 150, which leaves the crossings (100, 50) and (300, 150).
        const double m = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1);
        const double b = y1 - m * x1;
        const double bi = x1 - y1 / m;
        const double c1y = m * bx1 + b, c2x = by1 / m + bi, c3y = m * bx2 + b, c4x = by2 / m + bi;
        if (onLine(bx1, c1y) && onSide(bx1, c1y)) cp.take(bx1, c1y);
        if (onLine(c2x, by1) && onTopBottom(c2x)) cp.take(c2x, by1);
        if (onLine(bx2, c3y) && onSide(bx2, c3y)) cp.take(bx2, c3y);
        if (onLine(c4x, by2) && onTopBottom(c4x)) cp.take(c4x, by2);
    }
    // 4. By the points found.
    if (cp.n == 0 || (cp.n == 1 && cp.dup > 0)) return;
    if (cp.n == 1) {
        // With one crossing one end lies in the box, and that end is pulled back to the border. vx
        // is the table row of its x, 1 or 3, and the row after it holds y.
        const bool pInside = bx1 <= x1 && x1 <= bx2 && by1 <= y1 && y1 <= by2;
        const int vx = pInside ? 1 : 3;
        FaceDrawingTable(face, vx, i) = static_cast<int16_t>(cp.x[0]);
        FaceDrawingTable(face, vx + 1, i) = static_cast<int16_t>(cp.y[0]);
        return;
    }
    int c1 = 0, c2 = 1;
    // Puts the crossing nearer to (x1, y1) first, matching the stored order of the ends; the
    // crossings were found in the order of the sides.
    if (cp.x[1] < cp.x[0] || (cp.x[1] == cp.x[0] && cp.y[1] < cp.y[0])) std::swap(c1, c2);
    // When the line starts within 10 of the first crossing, no near piece is worth keeping, so the
    // line simply begins at the second crossing and no new element is needed.
    if (std::abs(x1 - cp.x[c1]) < 10 && std::abs(y1 - cp.y[c1]) < 10) {
        FaceDrawingTable(face, 1, i) = static_cast<int16_t>(cp.x[c2]);
        FaceDrawingTable(face, 2, i) = static_cast<int16_t>(cp.y[c2]);
        return;
    }
    // Cut in two: the outer piece needs a free element. On a full face the
    // line stays whole (the capacity message ends the click).
    const FaceElem piece = E(cp.x[c2], cp.y[c2], x2, y2, k);
    // The far piece is secured, or at least its room, before the original is shortened; otherwise
    // a full face would lose the far part of the line.
    if (policy.storePiece) {
        if (!policy.storePiece(piece)) throw FaceFull{};
    } else if (policy.ensureRoom) {
        policy.ensureRoom();
    } else {
        EnsureFaceRoom();
    }
    FaceDrawingTable(face, 3, i) = static_cast<int16_t>(cp.x[c1]);
    FaceDrawingTable(face, 4, i) = static_cast<int16_t>(cp.y[c1]);
    if (policy.storePiece) return;
    if (policy.addLine)
        policy.addLine(piece);
    else
        ElmOrdAdd(piece);
}

}  // namespace

// Lines are trimmed at the border, while other kinds are either removed whole or left alone.
void CutOut(FacePicks p, const CutOutPolicy& policy) {
    BoxOrder(p.x1, p.y1, p.x2, p.y2);
    const int bx1 = p.x1, by1 = p.y1, bx2 = p.x2, by2 = p.y2;
    // The count is read again on each pass because CutLine may append pieces. Such a piece starts
    // on the border: of a level line from 0 to 400 cut by a box from 100 to 300, the piece 300 to
    // 400 finds only its own start as a crossing and stays.
    for (int i = 1; i <= Count() && i <= FaceDrawingTable.UBound(3); ++i) {
        const int k = V(5, i);
        if (k == 0) continue;
        const int x1 = V(1, i), y1 = V(2, i), x2 = V(3, i), y2 = V(4, i);
        bool remove = false;
        if (IsLineKind(k)) {
            CutLine(i, bx1, by1, bx2, by2, policy);
            continue;
        }
        if (k == fk::Rect || k == fk::Tiles) {
            remove = x1 >= bx1 && x2 <= bx2 && y1 >= by1 && y2 <= by2;
        } else if (k == 8 || k == 9) {
            // These two kinds stay even when the box encloses them.
            remove = false;
        } else if (k == fk::Char) {
            remove = x1 >= bx1 && x1 + 150 <= bx2 && y1 - 150 >= by1 && y1 <= by2;
        } else if (k == fk::Figure) {
            // The margins come from the policy. With the defaults an upright figure at x = 500
            // needs a box reaching from 500 or less to at least 507.
            const CutOutPolicy::Margins& m = FloorDiv10(x2) == 1 ? policy.upright : policy.across;
            remove = x1 - m.left >= bx1 && x1 + m.right <= bx2 && y1 - m.up >= by1 && y1 + m.down <= by2;
        } else if (k >= 1001 && k % 10 != 5) {
            const int r = x2;
            remove = x1 - r >= bx1 && x1 + r <= bx2 && y1 - r >= by1 && y1 + r <= by2;
        } else if (k >= 1001) {
            // An arc is judged by its two ends, not by its full circle as in RangeDelete.
            const auto c = shared::ArcEndsOfElement(x1, y1, x2, y2, k);
            remove = c.x1 >= bx1 && c.x2 <= bx2 && by1 <= c.y1 && c.y1 <= by2 && by1 <= c.y2 && c.y2 <= by2;
        }
        if (remove) SetKind(i, 0);
    }
}

// ---- Registered symbols ------------------------------------------------------------------------

namespace {

// The symbol of the label as read from "ZEDARER.tlk", relative to its
// origin; empty when there is none to place (fewer than the frame and one
// element).
std::vector<FaceElem> ReadSymbol(const QString& label) {
    namespace sl = shared::symlib;
    // The number is taken from the first two characters of the label; outside 1 to 60 there is no
    // symbol.
    const int n = sl::ChoiceNumber(label.left(2));
    if (n < 1 || n > 60) return {};
    const sl::SymbolLibrary lib(sl::Lib::ElevationSymbols, base::ProgramFolder());
    if (lib.recordCount() < 2) return {};
    std::vector<FaceElem> buf;
    for (const sl::Element& el : lib.elements(n)) {
        // The limit of 50 includes the frame, which is the first element.
        if (buf.size() >= 50) break;
        FaceElem e{el[0], el[1], el[2], el[3], el[4]};
        // Kind 0 would mark the element as empty on the face, so it becomes a solid line.
        if (e[4] == 0) e[4] = fk::Solid;
        buf.push_back(e);
    }
    if (buf.empty()) return {};
    // The origin is copied before the loop, because the loop's first pass sets the frame's own
    // corner to zero.
    const int x0 = buf[0][0], y0 = buf[0][1];
    for (FaceElem& e : buf) {
        e[0] = S(static_cast<long long>(e[0]) - x0);
        e[1] = S(static_cast<long long>(e[1]) - y0);
        // From 1000 up the third and fourth numbers are not a point, so shifting them would spoil
        // the radius.
        if (e[4] < 1000) {
            e[2] = S(static_cast<long long>(e[2]) - x0);
            e[3] = S(static_cast<long long>(e[3]) - y0);
        }
    }
    if (buf.size() < 2) return {};
    return buf;
}

}  // namespace

SymbolFrame PrepareSymbol(const QString& label) {
    const std::vector<FaceElem> sym = ReadSymbol(label);
    SymbolFrame f;
    if (sym.size() < 2) return f;
    // The frame is stored in tenths and reported in canvas units: 1500 becomes 150. An unreadable
    // symbol leaves ok false and the sizes 0.
    f.width = base::CInt((sym[0][2] - sym[0][0]) / 10.0);
    f.height = base::CInt((sym[0][3] - sym[0][1]) / 10.0);
    f.ok = true;
    return f;
}

bool PlaceSymbol(const QString& label, float clickX, float clickY, float height) {
    const std::vector<FaceElem> sym = ReadSymbol(label);
    if (sym.size() < 2) return false;
    const int dx = base::CInt(static_cast<double>(clickX) * 10.0);
    // The height is taken off the click, so the click marks the bottom of the symbol: at y = 200
    // with height 50 the origin is put at 1500 tenths.
    const int dy = base::CInt((static_cast<double>(clickY) - height) * 10.0);
    if (platform::MsgBox(QStringLiteral("選択した登録記号を入れますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, 1, QStringLiteral("登録記号入力")) != platform::MsgResult::Yes)
        return false;
    // Element 0 is the frame and is not drawn on the face.
    for (size_t j = 1; j < sym.size(); ++j) {
        const FaceElem& e = sym[j];
        if (e[4] >= 1001)
            ElmAdd(E(static_cast<long long>(e[0]) + dx, static_cast<long long>(e[1]) + dy, e[2], e[3], e[4]));
        else
            ElmOrdAdd(E(static_cast<long long>(e[0]) + dx, static_cast<long long>(e[1]) + dy,
                        static_cast<long long>(e[2]) + dx, static_cast<long long>(e[3]) + dy, e[4]));
    }
    return true;
}

}  // namespace design
