/*
 * Holds the larger tools of the detail editor: hatching, text, dimensions, deletion, cut-out and
 * registered symbols. What they add goes through DetEnsureRoom and then DetAddOne or DetAddLine,
 * with room checked for a whole group where its size is known, so that it is stored completely or
 * not at all. Deleting sets an element's kind to 0 and leaves its slot in place, so other indexes
 * do not move. Symbols need two calls in order: DetPrepareSymbol puts the extents into PickState,
 * and DetPlaceSymbol reads them there.
 */
#include "design/detail/detail_tools.h"

#include "base/numbers.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "design/annotation/kigo_rules.h"
#include "design/detail/detail_display.h"
#include "design/detail/detail_input.h"
#include "design/face_editor/face_tools.h"
#include "design/project/design_model.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/msgbox.h"
#include "shared/arc_code.h"
#include "shared/routines.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace design {

namespace {

int16_t S(long long v) { return base::I16(v); }
int Sheet() { return CurrentFloor; }
int V(int value, int e) { return FaceDrawingTable(Sheet(), value, e); }
void SetKind(int e, int kind) { FaceDrawingTable(Sheet(), 5, e) = static_cast<int16_t>(kind); }
// Elements 1 .. count of the current sheet that the table holds.
int LastIndex() { return std::min<int>(FaceNext(Sheet()), FaceDrawingTable.UBound(3)); }

DetElem FromFace(const shared::FaceElem& e) { return {e[0], e[1], e[2], e[3], e[4]}; }

// Sorts each axis by itself, giving the upper left and lower right corner. Suited to ranges only;
// on a slanted line it could change the slope.
void Order(int& x1, int& y1, int& x2, int& y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
}

}  // namespace

// ---- Hatching ---------------------------------------------------------------------------

int DetHatchSpacing(double mm, int moduleMm) {
    if (moduleMm == 0) base::Raise(base::err::DivisionByZero);
    // One module is 960 tenths wide on the canvas. With a module of 1820 mm, a spacing of 100 mm
    // gives 1000 / 1820 * 96 = 52.7, rounded to 53 tenths.
    return base::CInt(mm * 10.0 / moduleMm * 96.0);
}

void DetHatchTool(int code, int x1, int y1, int x2, int y2, int spacing) {
    // Tools 9 to 12 become hatch kinds 0 to 3. All lines are computed before the first is stored,
    // so their number can be checked against the room.
    const auto lines = HatchLines(code - 9, FacePicks{x1, y1, x2, y2, 0, 0}, spacing);
    DetEnsureRoom(static_cast<int>(lines.size()));
    for (const shared::FaceElem& e : lines) DetAddLine(FromFace(e));
}

// ---- Text and dimensions ---------------------------------------------------------------------

void DetTextTool(int x, int y) {
    QString text;
    if (!TextAsked(text)) return;
    const auto chars = TextElements(x, y, text);
    DetEnsureRoom(static_cast<int>(chars.size()));
    for (const shared::FaceElem& e : chars) DetAddOne(FromFace(e));
}

void DetFigureStep(const QString& proposal, int orientation, int x, int y) {
    // DialogValue carries the proposal into the dialog and the answer back; the proposal is padded
    // or cut to five characters.
    shared::DialogValue = (proposal + QStringLiteral("     ")).left(5);
    shared::SunpoInput();
    const QString answer = shared::DialogValue;
    const double v = std::floor(base::Val(answer));
    // Written as a negation so that a value that is not a number is turned away along with zero
    // and negatives.
    if (!(v > 0)) return;
    // Keeps the last five digits: 123456 becomes 23456.
    const long long value = static_cast<long long>(std::fmod(v, 100000.0));
    // The figure is split so that both parts fit 16 bits. With orientation 2, 1820 is stored as 20
    // (orientation and last digit 0) and 182 (the other digits).
    DetAddOne({x, y, S(orientation * 10LL + value % 10), S(value / 10), 12});
}

void DetDimensionTool(int x1, int y1, int x2, int y2, int x3, int y3) {
    LineOrder(x1, y1, x2, y2);
    if (x1 != x2 && y1 != y2) return;  // slanted: nothing stored
    const bool vertical = x1 == x2;
    const int length = vertical ? S(static_cast<long long>(y2) - y1) : S(static_cast<long long>(x2) - x1);
    // Also ends the tool when both points coincide, as there is nothing to measure.
    if (length <= 0) return;
    // Dots, line, two extension lines and the figure: all of them or none.
    DetEnsureRoom(6);
    DetAddOne({x1, y1, 10, 0, 7284});
    DetAddOne({x2, y2, 10, 0, 7284});
    DetAddLine({x1, y1, x2, y2, 1});
    int ax = 0, ay = 0;
    if (vertical) {
        // Extension lines run from both ends to the third point, of which only the coordinate
        // across the dimension line counts.
        DetAddLine({x1, y1, x3, y1, 1});
        DetAddLine({x1, y2, x3, y2, 1});
        ax = x1;
        ay = base::CInt((static_cast<double>(y1) + y2) / 2.0);
    } else {
        DetAddLine({x1, y1, x1, y3, 1});
        DetAddLine({x2, y1, x2, y3, 1});
        ax = base::CInt((static_cast<double>(x1) + x2) / 2.0);
        ay = y1;
    }
    // The reverse of the canvas scale, cut to whole millimetres: 960 tenths at a module of 1820
    // give 960 / 48 * 910 / 10 = 1820. It is only a proposal; if the answer gives no positive
    // figure, the lines already stored stay.
    const double mm = std::trunc(length / 48.0 * (ModuleSize / 2.0) / 10.0);
    DetFigureStep(QString::number(static_cast<long long>(mm)), vertical ? 1 : 2, ax, ay);
}

void DetFigureTool(int x1, int y1, int x2, int y2) {
    // The longer axis decides; equal distances, including two identical points, count as upright
    // (1).
    const int orientation = std::abs(x2 - x1) > std::abs(y2 - y1) ? 2 : 1;
    DetFigureStep(QString(), orientation, x1, y1);
}

// ---- Deletion ------------------------------------------------------------------------------------

namespace {

// A click within 2 tenths of a vertical or horizontal segment.
bool NearStraight(int x1, int y1, int x2, int y2, int px, int py) {
    // The ends may come in either order. For a plumb segment at x = 100 from y = 0 to 50, a click
    // at (102, 52) still hits and one at (103, 20) misses.
    if (x1 == x2)
        return std::abs(x1 - px) <= 2 && (y1 <= py + 2 || y2 <= py + 2) && (y1 >= py - 2 || y2 >= py - 2);
    return std::abs(y1 - py) <= 2 && (x1 <= px + 2 || x2 <= px + 2) && (x1 >= px - 2 || x2 >= px - 2);
}

bool LineHit(int w1, int w2, int w3, int w4, int px, int py) {
    if (w1 == w3 || w2 == w4) return NearStraight(w1, w2, w3, w4, px, py);
    // An oblique line is hit near its own extent only, not anywhere on the
    // endless line through its ends.
    if (px < std::min(w1, w3) - 20 || px > std::max(w1, w3) + 20 || py < std::min(w2, w4) - 20 ||
        py > std::max(w2, w4) + 20)
        return false;
    const double dx = static_cast<double>(w3) - w1, dy = static_cast<double>(w4) - w2;
    // Measures along the axis in which the line runs less, dividing by the larger difference,
    // which cannot be 0 here. For (0,0)-(100,50) and a click at (40,22), the line lies at y = 20,
    // so the distance 2 is a hit.
    if (std::fabs(dx) < std::fabs(dy)) {
        const double xx = w1 + dx / std::fabs(dy) * std::fabs(static_cast<double>(py) - w2);
        return std::fabs(px - xx) < 4;
    }
    const double yy = w2 + dy / std::fabs(dx) * std::fabs(static_cast<double>(px) - w1);
    return std::fabs(py - yy) < 4;
}

// Undoes the packing of DetFigureStep: 14 is orientation 1 with last digit 4, 20 is orientation 2
// with last digit 0.
bool Orientation1(int w3) { return w3 / 10 == 1; }

}  // namespace

// Goes on after a hit, so overlapping elements under the click are deleted together. The caller
// has to redraw.
int DetPointDelete(int px, int py) {
    int deleted = 0;
    for (int i = 1; i <= LastIndex(); ++i) {
        const int k = V(5, i);
        if (k == 0) continue;
        const int w1 = V(1, i), w2 = V(2, i), w3 = V(3, i), w4 = V(4, i);
        bool hit = false, beep = false;
        if (k >= 1000) {
            if (!shared::IsArcKind(k)) continue;  // a full circle: never by a point
            const auto c = shared::ArcEndsOfElement(w1, w2, w3, w4, k);
            if (!(c.x1 <= px + 2 && c.x2 >= px - 2)) continue;
            if (c.x1 != c.x2 && c.y1 != c.y2) {
                // An arc is tested on the chord between its ends. With ends (0,0) and (100,50), a
                // click at x = 40 must lie less than 2 tenths from y = 20.
                const double t = static_cast<double>(c.y2 - c.y1) / std::abs(c.x2 - c.x1);
                const double yy = c.y1 + std::abs(px - c.x1) * t;
                hit = py - 2 < yy && yy < py + 2;
            } else {
                // Ends level or plumb: tested on the chord between them.
                hit = NearStraight(c.x1, c.y1, c.x2, c.y2, px, py);
            }
        } else if (k == 7 || k == 8 || k == 9) {
            continue;
        } else if (k == 6) {
            // Hit anywhere inside its box, not just on the edge; this relies on the first corner
            // being the upper left one.
            hit = w1 <= px + 2 && w3 >= px - 2 && w2 <= py + 2 && w4 >= py - 2;
        } else if (k == 11) {
            // The stored point is the lower left corner, so the box reaches 150 to the right and
            // 50 up.
            hit = w1 <= px && px <= w1 + 150 && w2 - 50 <= py && py <= w2;
        } else if (k == 12) {
            // The figure's box lies to the left of its point when upright and above it when level,
            // centred along the dimension line in both cases.
            if (Orientation1(w3))
                hit = w1 - 40 <= px && px <= w1 && w2 - 50 < py && py < w2 + 50;
            else
                hit = w1 - 50 < px && px < w1 + 50 && w2 - 40 <= py && py <= w2;
        } else {
            hit = LineHit(w1, w2, w3, w4, px, py);
            beep = true;
        }
        if (!hit) continue;
        SetKind(i, 0);
        ++deleted;
        if (beep) platform::Beep();
    }
    return deleted;
}

int DetRangeDelete(int x1, int y1, int x2, int y2) {
    // Ordered on both axes: a range picked from any corner selects alike.
    Order(x1, y1, x2, y2);
    int deleted = 0;
    auto in = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
    for (int i = 1; i <= LastIndex(); ++i) {
        const int k = V(5, i);
        if (k == 0) continue;
        const int w1 = V(1, i), w2 = V(2, i), w3 = V(3, i), w4 = V(4, i);
        // An element must lie inside completely; one crossing the edge stays. Round kinds count
        // with centre plus and minus radius, even for a short arc: centre x 100 with radius 30
        // needs a range covering 70 to 130.
        bool inside = false;
        if (k >= 1000)
            inside = w1 - w3 >= x1 && w1 + w3 <= x2 && w2 - w3 >= y1 && w2 + w3 <= y2;
        else if (k == 11)
            inside = w1 - 50 >= x1 && w1 + 50 <= x2 && w2 - 50 >= y1 && w2 + 50 <= y2;
        else if (k == 12 && Orientation1(w3))
            inside = w1 - 40 >= x1 && w1 <= x2 && w2 - 50 >= y1 && w2 + 50 <= y2;
        else if (k == 12)
            inside = w1 - 50 >= x1 && w1 + 50 <= x2 && w2 - 40 >= y1 && w2 <= y2;
        else
            inside = in(w1, x1, x2) && in(w3, x1, x2) && in(w2, y1, y2) && in(w4, y1, y2);
        if (!inside) continue;
        SetKind(i, 0);
        ++deleted;
        platform::Beep();
    }
    return deleted;
}

void DetCutOut(int x1, int y1, int x2, int y2) {
    CutOutPolicy policy;
    // Cutting can leave more pieces than there were lines. Room is therefore asked for one element
    // at a time, and a full sheet can end the cut part way through by DetailFull.
    policy.ensureRoom = [] { DetEnsureRoom(1); };
    policy.addLine = [](const shared::FaceElem& e) { DetAddLine(FromFace(e)); };
    policy.upright = {0, 2, 1, 1};
    policy.across = {1, 1, 0, 2};
    CutOut(FacePicks{x1, y1, x2, y2, 0, 0}, policy);
}

// ---- Registered symbols -----------------------------------------------------------------------------

bool DetLoadSymbol(const QString& label, const QString& turnText, DetSymbol& out) {
    namespace sl = shared::symlib;
    out = DetSymbol{};
    // The first two characters of the list line hold the symbol's number; only 1 to 99 is
    // accepted.
    const int s = label.isEmpty() ? 0 : sl::ChoiceNumber(label.left(2));
    if (s < 1 || s > 99) return false;
    // The reader never creates the library; a missing one reads as empty.
    const sl::SymbolLibrary lib(sl::Lib::DetailSymbols, base::ProgramFolder());
    if (lib.recordCount() < 2) return false;
    for (const sl::Element& e : lib.elements(s)) {
        if (e[4] <= 0) continue;
        out.elems.push_back({float(e[0]), float(e[1]), float(e[2]), float(e[3]), float(e[4])});
    }
    auto& S = out.elems;
    // Element 0 is the symbol's frame and element 1 its insertion point; the drawing proper starts
    // at index 2.
    if (S.size() < 2) return false;
    const int f1x = base::CInt(S[0][0]), f1y = base::CInt(S[0][1]);
    const int f2x = base::CInt(S[0][2]), f2y = base::CInt(S[0][3]);
    // Sizes and insertion offsets are kept in canvas units, while the elements themselves stay in
    // tenths.
    out.w = base::CInt((f2x - f1x) / 10.0);
    out.h = base::CInt((f2y - f1y) / 10.0);
    out.ox = base::CInt((S[1][0] - f1x) / 10.0);
    out.oy = base::CInt((S[1][1] - f1y) / 10.0);
    for (size_t j = 0; j < S.size(); ++j) {
        auto& e = S[j];
        if (e[4] < 1) continue;
        e[0] -= f1x;
        e[1] -= f1y;
        // The second pair is a point only for line-like kinds and the frame. For round kinds,
        // characters and figures it holds a radius, angle or code, which a shift would spoil.
        if (j == 0 || (e[4] < 1000 && e[4] != 11 && e[4] != 12)) {
            e[2] -= f1x;
            e[3] -= f1y;
        }
    }
    int a = static_cast<int>(base::Val(turnText));
    if (a < 0 || a > 270) a = 0;
    out.turn = a;
    if (a <= 0) return true;
    const double rad = a * 0.017453277;
    // Rounding gives exactly 0, 1 or -1, so quarter turns bring no drift. At 90 degrees (10,0)
    // becomes (0,-10), which is a turn to the left on a canvas with y down.
    const float sn = static_cast<float>(base::CInt(std::sin(rad)));
    const float cs = static_cast<float>(base::CInt(std::cos(rad)));
    auto turn = [&](float& x, float& y) {
        const float nx = x * cs + y * sn, ny = y * cs - x * sn;
        x = nx;
        y = ny;
    };
    // Characters and figures keep their code and figure: only their point turns.
    auto pointOnly = [](float kind) { return kind >= 1000 || kind == 11 || kind == 12; };
    for (size_t j = 0; j < S.size(); ++j) {
        if (j == 1) continue;  // the insertion point keeps its place
        turn(S[j][0], S[j][1]);
        if (!pointOnly(S[j][4]) || j == 0) turn(S[j][2], S[j][3]);
    }
    auto& F = S[0];
    // After a turn the frame's corners are no longer upper left and lower right. They are sorted
    // again before the size is taken, so 120 by 80 becomes 80 by 120 at 90 degrees.
    if (F[0] > F[2]) std::swap(F[0], F[2]);
    if (F[1] > F[3]) std::swap(F[1], F[3]);
    out.w = base::CInt((F[2] - F[0]) / 10.0);
    out.h = base::CInt((F[3] - F[1]) / 10.0);
    // The turn was made about the old corner; this brings the turned frame's upper left corner
    // back to (0,0).
    const float bx = F[0], by = F[1];
    for (size_t j = 0; j < S.size(); ++j) {
        if (j == 1) continue;
        S[j][0] -= bx;
        S[j][1] -= by;
        if (!pointOnly(S[j][4]) || j == 0) {
            S[j][2] -= bx;
            S[j][3] -= by;
        }
        if (j >= 2 && !pointOnly(S[j][4])) {
            if (S[j][0] > S[j][2] || (S[j][0] == S[j][2] && S[j][1] > S[j][3])) {
                std::swap(S[j][0], S[j][2]);
                std::swap(S[j][1], S[j][3]);
            }
        }
    }
    return true;
}

std::array<int, 4> DetSymbolFootprint(const DetSymbol& s) {
    // Gives the distances left, right, up and down from the insertion point to the frame. Width
    // and height are already turned but ox and oy are not, hence a case for each turn. A 120 by 80
    // symbol with its point at (30,20), turned by 90, has w 80 and h 120 and gives 20, 60, 90, 30.
    switch (s.turn) {
        case 90: return {s.oy, s.w - s.oy, s.h - s.ox, s.ox};
        case 180: return {s.w - s.ox, s.ox, s.h - s.oy, s.oy};
        case 270: return {s.w - s.oy, s.oy, s.ox, s.h - s.ox};
        default: return {s.ox, s.w - s.ox, s.oy, s.h - s.oy};
    }
}

bool DetPrepareSymbol(const QString& label, const QString& turnText) {
    // Cleared first, so that a failed load does not leave the extents of an earlier symbol.
    PickState.x[1] = PickState.y[1] = PickState.x[2] = PickState.y[2] = 0;
    DetSymbol s;
    if (!DetLoadSymbol(label, turnText, s)) return false;
    const auto fp = DetSymbolFootprint(s);
    PickState.x[1] = static_cast<float>(fp[0]);
    PickState.x[2] = static_cast<float>(fp[1]);
    PickState.y[1] = static_cast<float>(fp[2]);
    PickState.y[2] = static_cast<float>(fp[3]);
    return true;
}

bool DetPlaceSymbol(const QString& label, const QString& turnText, bool replaceCopy, float cx, float cy) {
    DetSymbol s;
    if (!DetLoadSymbol(label, turnText, s)) return false;
    // These are the extents left by DetPrepareSymbol, which must have run for the same symbol and
    // turn.
    const double left = PickState.x[1], right = PickState.x[2], up = PickState.y[1], down = PickState.y[2];
    const int x1 = base::CInt((cx - left) * 10.0), y1 = base::CInt((cy - up) * 10.0);
    const int x2 = base::CInt((cx + right) * 10.0), y2 = base::CInt((cy + down) * 10.0);
    const double ux = cx - left, uy = cy - up;
    if (platform::MsgBox(QStringLiteral("選択した登録記号を入れますか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, 1, QStringLiteral("登録記号入力")) == platform::MsgResult::No)
        return false;
    // Everything the symbol adds is counted before anything is cut or stored.
    DetEnsureRoom(static_cast<int>(s.elems.size()) - 2);
    if (replaceCopy) DetCutOut(x1, y1, x2, y2);
    // Checked again because the cut-out may have used up room with its pieces. Frame and insertion
    // point are not stored, hence the 2 taken off.
    DetEnsureRoom(static_cast<int>(s.elems.size()) - 2);
    // The turn in milliradians, the unit of the stored arc angles: 90 degrees give 1571.
    const int d = base::CInt(s.turn / 90.0 * 1.570795 * 1000.0);
    for (size_t j = 2; j < s.elems.size(); ++j) {
        const auto& e = s.elems[j];
        const bool round = e[4] >= 1000;
        const bool pointOnly = round || e[4] == 11 || e[4] == 12;
        DetElem el;
        el.e1 = S(base::CInt(ux * 10.0 + e[0]));
        el.e2 = S(base::CInt(uy * 10.0 + e[1]));
        el.e3 = pointOnly ? S(base::CInt(e[2])) : S(base::CInt(ux * 10.0 + e[2]));
        el.e4 = pointOnly ? S(base::CInt(e[3])) : S(base::CInt(uy * 10.0 + e[3]));
        el.e5 = S(base::CInt(e[4]));
        if (!round) {
            if (pointOnly) DetAddOne(el); else DetAddLine(el);
            continue;
        }
        if (s.turn > 0) {
            // Both angles move by the turn and are brought back into one full circle. Start 5500
            // and end 6000 turned by 90 degrees become 7071 and 7571, then 788 and 1288; the end
            // is cut to tens and stored as kind 1005 + 1280 = 2285.
            int st = el.e4 + d, en = el.e5 - 1005 + d;
            if (st > 6283 || en > 6283) {
                st -= 6283;
                en -= 6283;
            }
            if (st < 0) st += 6283;
            if (en < 0) en += 6283;
            el.e4 = S(st);
            el.e5 = S(1005 + 10LL * (en / 10));
        }
        DetAddOne(el);
    }
    // Lines that were cut are still on the canvas; without a cut the append step has already drawn
    // everything new.
    if (replaceCopy) DetReDsp();
    return true;
}

}  // namespace design
