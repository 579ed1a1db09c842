/*
 * Edits the open line drawing in place through one shared list, whose used slots run from 1 to
 * DrawingLineNext - 1. Deleting sets an entry's colour to 0 and leaves its slot, so the other
 * entries keep their numbers. New lines enter through AppendLine, which the face cut and the
 * symbol placing also call, passing on its false when the list is full. The box edits compare
 * against a smaller and a larger corner, so their picks must be ordered first. PersReDsp rebuilds
 * the canvas from the list.
 */
#include "design/perspective/pers_edit.h"

#include "base/numbers.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace design::pers {

namespace {

// Returns a reference, so assigning to it changes the drawing itself. Fields 1 to 4 are x1, y1, x2
// and y2; field 5 is the colour.
int16_t& L(int field, int i) { return DrawingLineList(field, i); }

bool Live(int i) { return L(5, i) != 0 && L(4, i) != PositionMark; }

// DrawingLineNext is the next free slot, so an empty list gives 0 and the loops over it do not
// run.
int LastEntry() { return std::min<int>(DrawingLineNext - 1, DrawingLineList.UBound(2)); }

}  // namespace

int ToolPickStyle(int tool) {
    switch (tool) {
        case ToolLine:
        case ToolMove: return 1;
        case ToolRangeDelete:
        case ToolFaceCut: return 2;
        case ToolSymbol: return 5;
        // Point delete and symbol prepare have no case of their own and get 0.
        default: return 0;
    }
}

QString PersMsgText(int tool, int pickStep) {
    // Tools 1 and 4 leave this word out of their text, so their prompt is the same at either pick
    // step.
    const QString end = pickStep == 0 ? QStringLiteral("始点") : QStringLiteral("終点");
    QString text;
    switch (tool) {
        case 1: text = QStringLiteral("削除する線"); break;
        case 2: text = QStringLiteral("削除する領域の対角の") + end; break;
        case 3: text = QStringLiteral("切り取る領域の対角の") + end; break;
        case 4: text = QStringLiteral("選択した記号を入れる位置"); break;
        case 5: text = QStringLiteral("移動させる") + end; break;
        default: text = QStringLiteral("線の") + end; break;
    }
    return QStringLiteral("◎") + text + QStringLiteral("を指示して下さい｡");
}

QString ListFullText() { return QStringLiteral("◎この図面は 内容がいっぱいで書けません｡"); }

// The values are narrowed to 16 bits before the first write, and DrawingLineNext moves on once the
// whole entry is stored. The line is drawn from the narrowed values in frame units, a tenth of the
// stored ones; a null canvas stores without drawing.
bool AppendLine(int x1, int y1, int x2, int y2, int colour, platform::Canvas* canvas) {
    if (DrawingLineNext >= LineListCapacity || !DrawingLineList.InBounds(5, DrawingLineNext)) {
        platform::Beep();
        if (MDIHForm* main = MainForm()) main->SetPrompt(ListFullText());
        return false;
    }
    const int n = DrawingLineNext;
    const int16_t v[5] = {base::I16(static_cast<long long>(x1)), base::I16(static_cast<long long>(y1)),
                          base::I16(static_cast<long long>(x2)), base::I16(static_cast<long long>(y2)),
                          base::I16(static_cast<long long>(colour))};
    for (int k = 0; k < 5; ++k) L(k + 1, n) = v[k];
    DrawingLineNext = static_cast<int16_t>(n + 1);
    if (canvas) canvas->Line(v[0] / 10.0, v[1] / 10.0, v[2] / 10.0, v[3] / 10.0);
    return true;
}

void OrderLinePicks(TenthPoint& a, TenthPoint& b) {
    if (a.y == b.y) {
        if (a.x > b.x) std::swap(a.x, b.x);
    } else if (a.x == b.x) {
        if (a.y > b.y) std::swap(a.y, b.y);
    } else if (b.x < a.x) {
        // Whole points change places here, so the line keeps its slope: (300,100) and (100,200)
        // become (100,200) and (300,100). OrderBoxPicks sorts x and y separately and would give
        // (100,100) and (300,200), the same box but another line.
        std::swap(a, b);
    }
}

void OrderBoxPicks(TenthPoint& a, TenthPoint& b) {
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
}

int PointDelete(TenthPoint c) {
    int deleted = 0;
    for (int i = 1; i <= LastEntry(); ++i) {
        if (L(5, i) != 1) continue;
        const int x1 = L(1, i), y1 = L(2, i), x2 = L(3, i), y2 = L(4, i);
        // Drops entries whose two ends both lie more than 9 tenths past c on the same side. A
        // level line at y = 100 is therefore already out of reach for a pick at y = 112, although
        // the distance test below allows nearly 20.
        if ((x1 > c.x + 9 && x2 > c.x + 9) || (x1 < c.x - 9 && x2 < c.x - 9)) continue;
        if ((y1 > c.y + 9 && y2 > c.y + 9) || (y1 < c.y - 9 && y2 < c.y - 9)) continue;
        bool hit;
        // Must be tested before the slopes, as a zero length would make the last branch divide by
        // zero.
        if (x1 == x2 && y1 == y2) {
            // A zero-length entry is a point.
            hit = std::abs(c.x - x1) < 20 && std::abs(c.y - y1) < 20;
        } else if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
            const double s = static_cast<double>(x2 - x1) / std::abs(y2 - y1);
            hit = std::fabs(x1 + s * std::abs(c.y - y1) - c.x) < 20;
        } else {
            // The distance is measured along y for flat lines and along x for steep ones, which
            // keeps the slope within 1. For (100,100)-(300,200) and a pick at (200,155), s is 0.5,
            // the line is at y = 150 there, and the gap of 5 is a hit.
            const double s = static_cast<double>(y2 - y1) / std::abs(x2 - x1);
            hit = std::fabs(y1 + s * std::abs(c.x - x1) - c.y) < 20;
        }
        if (!hit) continue;
        platform::Beep();
        L(5, i) = 0;
        ++deleted;
    }
    return deleted;
}

int RangeDelete(TenthPoint a, TenthPoint b) {
    int deleted = 0;
    for (int i = 1; i <= LastEntry(); ++i) {
        if (L(5, i) != 1) continue;
        const int x1 = L(1, i), y1 = L(2, i), x2 = L(3, i), y2 = L(4, i);
        // Both ends must lie in the box, edges included. a must be the smaller corner; with
        // swapped corners nothing matches.
        if (a.x <= x1 && x1 <= b.x && a.x <= x2 && x2 <= b.x && a.y <= y1 && y1 <= b.y && a.y <= y2 && y2 <= b.y) {
            platform::Beep();
            L(5, i) = 0;
            ++deleted;
        }
    }
    return deleted;
}

bool MoveDrawing(TenthPoint d, platform::Canvas* canvas) {
    if (canvas) {
        canvas->Cls();
        canvas->SetDrawMode(platform::draw_mode::CopyPen);
    }
    // The extent of all live lines is checked before the first one moves, so a refused move leaves
    // the list as it was. The canvas is already cleared by then, which is why the refusal redraws
    // it. The limit of 25000 also keeps the moved values within int16_t.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    for (int i = 1; i <= LastEntry(); ++i) {
        if (!Live(i)) continue;
        const int xs[2] = {L(1, i), L(3, i)}, ys[2] = {L(2, i), L(4, i)};
        for (int k = 0; k < 2; ++k) {
            if (!any) {
                minX = maxX = xs[k];
                minY = maxY = ys[k];
                any = true;
            }
            minX = std::min(minX, xs[k]);
            maxX = std::max(maxX, xs[k]);
            minY = std::min(minY, ys[k]);
            maxY = std::max(maxY, ys[k]);
        }
    }
    if (any) {
        for (int v : {minX + d.x, maxX + d.x, minY + d.y, maxY + d.y})
            if (std::abs(v) > 25000) {
                if (canvas) PersReDsp(*canvas);
                return false;
            }
    }
    for (int i = 1; i <= LastEntry(); ++i) {
        if (!Live(i)) continue;
        if (d.x != 0) {
            L(1, i) = static_cast<int16_t>(L(1, i) + d.x);
            L(3, i) = static_cast<int16_t>(L(3, i) + d.x);
        }
        if (d.y != 0) {
            L(2, i) = static_cast<int16_t>(L(2, i) + d.y);
            L(4, i) = static_cast<int16_t>(L(4, i) + d.y);
        }
        if (canvas) canvas->Line(L(1, i) / 10.0, L(2, i) / 10.0, L(3, i) / 10.0, L(4, i) / 10.0);
    }
    // Positions move apart from the lines: field 4 must keep its mark, so just x1 and y1 change.
    // They do not count in the extent check; one that leaves the window is deleted instead, as
    // when 10750 moved by 100 passes 10800.
    for (int i = 1; i <= LastEntry(); ++i) {
        if (L(5, i) == 0 || L(4, i) != PositionMark) continue;
        const long long x = static_cast<long long>(L(1, i)) + d.x, y = static_cast<long long>(L(2, i)) + d.y;
        if (x < -100 || x > 10800 || y < -80 || y > 7100) {
            L(5, i) = 0;
        } else {
            L(1, i) = static_cast<int16_t>(x);
            L(2, i) = static_cast<int16_t>(y);
        }
    }
    return true;
}

// Removes what lies inside the box and keeps the parts outside. The loop reads DrawingLineNext
// afresh each time, so pieces appended during the cut are visited too.
bool FaceCut(TenthPoint a, TenthPoint b, platform::Canvas* canvas) {
    for (int i = 1; i < DrawingLineNext && DrawingLineList.InBounds(5, i); ++i) {
        const int colour = L(5, i);
        if (colour == 0 || L(4, i) == PositionMark) continue;
        // Colour 2 entries are not cut: they go as a whole when their first point is in the box,
        // and otherwise stay.
        if (colour == 2) {
            if (a.x <= L(1, i) && L(1, i) <= b.x && a.y <= L(2, i) && L(2, i) <= b.y) L(5, i) = 0;
            continue;
        }
        // Each entry is looked at from its left (upper) end, however it was stored.
        if (L(1, i) > L(3, i) || (L(1, i) == L(3, i) && L(2, i) > L(4, i))) {
            std::swap(L(1, i), L(3, i));
            std::swap(L(2, i), L(4, i));
        }
        const int x1 = L(1, i), y1 = L(2, i), x2 = L(3, i), y2 = L(4, i);
        const int ymin = std::min(y1, y2), ymax = std::max(y1, y2);
        // Allows 10 tenths of slack at the left and right edges, none at the top and bottom.
        if (a.x - 10 <= x1 && x2 <= b.x + 10 && a.y <= ymin && ymax <= b.y) {
            L(5, i) = 0;
            continue;
        }
        if (x1 > b.x || x2 < a.x || ymax < a.y || ymin > b.y) continue;
        struct Cand {
            double x, y;
            // True where the candidate's y must still be checked against the box. Crossings with
            // the top and bottom edges of a slanted line already have the box's own y; x is
            // checked for all.
            bool boxY;
        };
        std::vector<Cand> cands;
        if (x1 == x2) {
            cands = {{double(x1), double(a.y), true}, {double(x1), double(b.y), true}};
        } else if (y1 == y2) {
            cands = {{double(b.x), double(y1), true}, {double(a.x), double(y1), true}};
        } else {
            const double m = static_cast<double>(y2 - y1) / (x2 - x1);
            const double bb = y1 - m * x1, c = x1 - y1 / m;
            // For (0,0)-(400,200) and the box (100,0)-(300,400), m is 0.5 and the left and right
            // edges give (100,50) and (300,150). The top gives x = 0 and the bottom x = 800, both
            // outside the box. The entry becomes (0,0)-(100,50), and (300,150)-(400,200) is
            // appended.
            cands = {{double(a.x), m * a.x + bb, true},
                     {a.y / m + c, double(a.y), false},
                     {double(b.x), m * b.x + bb, true},
                     {b.y / m + c, double(b.y), false}};
        }
        std::vector<TenthPoint> pts;
        for (const Cand& p : cands) {
            if (!(x1 <= p.x && p.x <= x2 && ymin <= p.y && p.y <= ymax && a.x <= p.x && p.x <= b.x)) continue;
            if (p.boxY && !(a.y <= p.y && p.y <= b.y)) continue;
            const TenthPoint r{base::CInt(p.x), base::CInt(p.y)};
            // A line through a corner of the box meets two edges at one point, which must not
            // count as two crossings.
            if (std::any_of(pts.begin(), pts.end(), [&](const TenthPoint& q) { return q.x == r.x && q.y == r.y; }))
                continue;
            if (pts.size() < 10) pts.push_back(r);
        }
        if (pts.empty()) continue;
        // With one crossing, the end inside the box moves to it. For (150,100)-(400,100) and the
        // box (100,50)-(300,200), the start becomes (300,100).
        if (pts.size() == 1) {
            const bool startInside = a.x <= x1 && x1 <= b.x && a.y <= y1 && y1 <= b.y;
            L(startInside ? 1 : 3, i) = static_cast<int16_t>(pts[0].x);
            L(startInside ? 2 : 4, i) = static_cast<int16_t>(pts[0].y);
            continue;
        }
        TenthPoint p1 = pts[0], p2 = pts[1];
        // Puts the crossings in the same order as the entry's ends, so p1 is the one nearer the
        // start.
        if (p2.x < p1.x || (p2.x == p1.x && p2.y < p1.y)) std::swap(p1, p2);
        // The line starts at the box edge, so nothing is left before it and the entry keeps just
        // the part beyond p2.
        if (std::abs(x1 - p1.x) < 10 && std::abs(y1 - p1.y) < 10) {
            L(1, i) = static_cast<int16_t>(p2.x);
            L(2, i) = static_cast<int16_t>(p2.y);
            continue;
        }
        // The entry keeps the part before the box. x2 and y2 are copies taken earlier, so the far
        // end is still known for the appended part. If the list is full, the cuts made so far
        // remain.
        L(3, i) = static_cast<int16_t>(p1.x);
        L(4, i) = static_cast<int16_t>(p1.y);
        if (!(std::abs(x2 - x1) <= 14 && std::abs(y2 - y1) <= 14))
            if (!AppendLine(p2.x, p2.y, x2, y2, colour, canvas)) return false;
    }
    return true;
}

SymbolShape ReadPersSymbol(int n) {
    SymbolShape shape;
    if (n < 1 || n > 60) return shape;
    using namespace shared::symlib;
    const SymbolLibrary lib(Lib::ElevationSymbols);
    if (lib.recordCount() < 2) return shape;
    // Each symbol takes two records in a row of 25 slots each: symbol 1 has records 5 and 6,
    // symbol 60 has 123 and 124. Slots whose fifth value is below 1 are passed over.
    for (int r : {2 * (n - 1) + 5, 2 * (n - 1) + 6})
        for (int j = 1; j <= 25; ++j) {
            const Element e = lib.slot(r, j);
            if (e[4] >= 1) shape.elements.push_back({e[0], e[1], e[2], e[3], e[4]});
        }
    if (shape.elements.empty()) return shape;
    // A copy is needed, because the loop below shifts the frame element itself to (0,0) while the
    // others still need its old corner.
    const auto f = shape.elements.front();
    shape.width = base::CInt((f[2] - f[0]) / 10.0);
    shape.height = base::CInt((f[3] - f[1]) / 10.0);
    for (auto& e : shape.elements) {
        const int kind = e[4];
        const int16_t fx = f[0], fy = f[1];
        e[0] = base::I16(static_cast<long long>(e[0]) - fx);
        e[1] = base::I16(static_cast<long long>(e[1]) - fy);
        // From kind 1000 up, the third and fourth values stay as read and are not shifted as a
        // second point.
        if (kind < 1000) {
            e[2] = base::I16(static_cast<long long>(e[2]) - fx);
            e[3] = base::I16(static_cast<long long>(e[3]) - fy);
        }
    }
    return shape;
}

int SymbolNumberOf(const QString& label) { return shared::symlib::ChoiceNumber(label); }

bool PlaceSymbol(const SymbolShape& shape, TenthPoint o, platform::Canvas* canvas) {
    // Starts at 1 to leave the frame out. When the list fills up, the lines already placed stay in
    // it.
    for (std::size_t k = 1; k < shape.elements.size(); ++k) {
        const auto& e = shape.elements[k];
        if (e[4] != 1) continue;
        if (!AppendLine(e[0] + o.x, e[1] + o.y, e[2] + o.x, e[3] + o.y, 1, canvas)) return false;
    }
    return true;
}

void PersReDsp(platform::Canvas& c) {
    c.Cls();
    c.SetDrawMode(platform::draw_mode::CopyPen);
    const int last = std::min<int>(DrawingLineNext, DrawingLineList.UBound(2));
    for (int i = 1; i <= last; ++i) {
        if (!DrawingLineList.InBounds(5, i) || !Live(i)) continue;
        // Rounds to whole units, where AppendLine and MoveDrawing draw with tenths. Every live
        // entry is drawn in colour 0 here, whatever colour it is stored with.
        const int x1 = base::CInt(L(1, i) / 10.0), y1 = base::CInt(L(2, i) / 10.0);
        const int x2 = base::CInt(L(3, i) / 10.0), y2 = base::CInt(L(4, i) / 10.0);
        c.Line(x1, y1, x2, y2, platform::QBColor(0));
        c.PSet(x2, y2, platform::QBColor(0));
    }
}

}  // namespace design::pers
