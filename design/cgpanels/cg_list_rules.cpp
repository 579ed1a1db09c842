/*
 * Holds the rules behind the CG part list: what a page of five parts shows, and how edits,
 * deletion and moves are written back. All of it works on CgPartTable and CgPartNames, where field
 * 9 is the part's kind and decides what the other fields mean. CgPageOf lays the fields out as
 * text by kind, and CgApplyChange takes the edited texts back into the same fields, so the two
 * switches must be changed together.
 */
#include "design/cgpanels/cg_list_rules.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/project/design_model.h"
#include "design/state.h"

#include <cmath>

namespace design {

namespace {

// Takes floor, part, field, while the table itself is indexed field, floor, part.
float F(int floor, int part, int field) { return CgPartTable(field, floor, part); }
void Set(int floor, int part, int field, double v) { CgPartTable(field, floor, part) = static_cast<float>(v); }
QString T(float v) { return base::CStr(v); }

// Text that raises a run-time error or gives a non-finite value counts as 0, so a bad box writes 0
// instead of stopping the change.
double Number(const QString& text) {
    try {
        const double v = base::Val(text);
        return std::isfinite(v) ? v : 0;
    } catch (const base::RunError&) {
        return 0;
    }
}

}  // namespace

QString CgKindName(int kind) {
    static const char* const names[9] = {"", "垂直", "水平", "垂直透明", "水平透明", "柱縦", "柱横", "3DDXF", "水平三角"};
    return kind >= 1 && kind <= 8 ? QString::fromUtf8(names[kind]) : QString();
}

// Rounds the stored float; anything outside 16 bits, NaN included, gives 0, which the list treats
// as no part.
int CgPartKind(int floor, int part) {
    const double k = std::nearbyint(static_cast<double>(F(floor, part, 9)));
    return k >= -32768 && k <= 32767 ? static_cast<int>(k) : 0;
}

int CgDxfTurnCode(float field5) {
    // Rounding comes before the truncating division: 29999.6 becomes 30000 and gives 3, where
    // truncating at once would give 2. The range check keeps the conversion to an integer defined.
    const double r = std::nearbyint(static_cast<double>(field5));
    if (!std::isfinite(r) || std::fabs(r) > 2e9) return 0;
    return static_cast<int>(static_cast<long long>(r) / 10000);
}

CgListPage CgPageOf(int floor, int offset) {
    CgListPage page;
    const int count = CgPartCount(floor);
    for (int i = 1; i <= 5; ++i) {
        const int n = offset + i;
        if (n > count) break;
        const int k = CgPartKind(floor, n);
        // A deleted part leaves its row blank rather than pulling later parts up, so a row's place
        // still tells its part number.
        if (k < 1 || k > 8) continue;
        CgListRow& r = page.rows[static_cast<size_t>(i - 1)];
        r.part = n;
        r.kind = k;
        auto& v = r.values;
        auto f = [&](int field) { return T(F(floor, n, field)); };
        // The first four values are normally the plan points and the next two a third point, used
        // by kind 8 only. The last five stand in the order of the boxes of CgApplyChange, and
        // blanks are boxes that kind ignores.
        switch (k) {
        case 1: case 3:
            v = {f(1), f(2), f(3), f(4), {}, {}, f(5), f(7), f(6), f(8), f(10)};
            break;
        case 2: case 4: case 6:
            v = {f(1), f(2), f(3), f(4), {}, {}, {}, f(7), {}, f(8), f(10)};
            break;
        case 5:
            v = {T((F(floor, n, 1) + F(floor, n, 3)) / 2), f(2), {}, {}, {}, {}, f(5), f(7), {}, {}, f(10)};
            break;
        case 7:
            v = {f(1), f(2), f(3), f(4), {}, {}, {}, f(10), {}, {}, {}};
            break;
        default:
            v = {f(1), f(2), f(3), f(4), f(7), f(8), {}, f(5), {}, f(6), {}};
            break;
        }
        const QString name = CgPartNames(floor, n);
        if (k == 5 || k == 6) {
            r.colourBox = true;
            r.colour = static_cast<int>(Number(name));
        } else if (k == 7) {
            // The last four characters are taken as the extension: "chair.dxf" becomes
            // "chair.bmp", and a shorter name leaves just ".bmp".
            r.picture = name.left(std::max<qsizetype>(0, name.size() - 4)) + QStringLiteral(".bmp");
            const int code = CgDxfTurnCode(F(floor, n, 5));
            r.turn = code == 1 ? 27000 : code == 2 ? 18000 : code == 3 ? 9000 : 0;
        } else {
            r.picture = name;
        }
    }
    // With 10 parts, offset 5 is the last page (5 + 5 < 10 fails); an eleventh part would give a
    // next one.
    page.next = offset + 5 < count;
    page.first = page.previous = offset > 0;
    return page;
}

QString CgColourText(int colour) { return base::Str(colour); }

void CgApplyChange(int floor, int part, int kind, const std::array<QString, 5>& boxes, const QString& file,
                   int moduleSize) {
    const double h1 = Number(boxes[0]), l1 = Number(boxes[1]), h2 = Number(boxes[2]), l2 = Number(boxes[3]),
                 w = Number(boxes[4]);
    switch (kind) {
    case 1: case 3:
        Set(floor, part, 5, h1), Set(floor, part, 7, l1), Set(floor, part, 6, h2), Set(floor, part, 8, l2);
        Set(floor, part, 10, w);
        CgPartNames(floor, part) = file;
        break;
    case 2: case 4:
        Set(floor, part, 7, l1), Set(floor, part, 8, l2), Set(floor, part, 10, w);
        CgPartNames(floor, part) = file;
        break;
    case 5: {
        Set(floor, part, 5, h1), Set(floor, part, 7, l1);
        // Fields 6 and 8 repeat 5 and 7, so those must be stored first.
        Set(floor, part, 6, F(floor, part, 5)), Set(floor, part, 8, F(floor, part, 7));
        Set(floor, part, 10, w);
        CgPartNames(floor, part) = file;
        if (moduleSize != 0) {
            // Half the width in plan units, rounded half up: 120 at module 1820 gives 31.65, so
            // 32. Around a middle of 1000 the part then runs from 968 to 1032. The middle is read
            // before field 1 changes.
            const double half = std::floor(w * 96 / moduleSize * 10 / 2 + 0.5);
            const float mid = (F(floor, part, 3) + F(floor, part, 1)) / 2;
            Set(floor, part, 1, mid - half);
            Set(floor, part, 3, mid + half);
        }
        break;
    }
    case 6:
        Set(floor, part, 7, l1), Set(floor, part, 8, l2), Set(floor, part, 10, w);
        // Derived from the new fields 10, 7 and 8, hence set after them: 100 with 2000 and 2400
        // gives 2100 and 2500.
        Set(floor, part, 5, F(floor, part, 10) + F(floor, part, 7));
        Set(floor, part, 6, F(floor, part, 10) + F(floor, part, 8));
        CgPartNames(floor, part) = file;
        break;
    case 7:
        Set(floor, part, 10, l1);
        break;
    case 8:
        Set(floor, part, 5, l1), Set(floor, part, 6, l2);
        CgPartNames(floor, part) = file;
        break;
    default:
        break;
    }
}

// Only the kind is cleared; the row stays, so the numbers of later parts do not shift.
void CgDeletePart(int floor, int part) { CgPartTable(9, floor, part) = 0; }

// Buttons 0 to 3 move towards -y, -x, +x and +y. A distance of 910 at module 1820 is 48 canvas
// units, stored as 480. Zero, negative or NaN distances change nothing.
void CgMovePart(int floor, int part, int button, double mm, int moduleSize) {
    if (!(mm > 0) || moduleSize == 0) return;
    const double d = mm * 96 / moduleSize * 10;
    const double dx = button == 1 ? -d : button == 2 ? d : 0;
    const double dy = button == 0 ? -d : button == 3 ? d : 0;
    auto add = [&](int field, double off) { Set(floor, part, field, static_cast<double>(F(floor, part, field)) + off); };
    add(1, dx), add(3, dx), add(2, dy), add(4, dy);
    // Fields 7 and 8 are a plan point for kind 8 alone; shifting them for other kinds would alter
    // values that are not positions in the plan.
    if (F(floor, part, 9) == 8) add(7, dx), add(8, dy);
}

}  // namespace design
