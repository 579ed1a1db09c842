// The structural program's plans of a house of the matrix, generated from
// the saved project as the main window generates them: the foundation plan
// (footings open under the doorways at floor level, its list of post stones
// equal to the plan's) and the column plan (a column at every plain and
// half column of the plan, its list equal to the plan's count).
#include "matrix/tests/house_matrix.h"

#include "base/run_error.h"
#include "base/sjis.h"
#include "base/testing/test_support.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "structure/columns/hasira.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/install.h"
#include "structure/drawing_window/palettes.h"
#include "structure/equipment/plans.h"
#include "shared/file_names.h"
#include "structure/foundation/kiso.h"
#include "structure/foundation/kiso_table.h"
#include "structure/output/kz_plot.h"
#include "structure/output/kz_sheet.h"
#include "structure/output/plot_bodies/plot_body.h"
#include "structure/roof_framing/koya.h"
#include "structure/shell/hooks.h"
#include "structure/shell/kozo_main.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"
#include "structure/sill/dodai.h"
#include "structure/takeoff/takeoff_windows.h"
#include "structure/storage/tables.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace matrix {

using namespace structure;

namespace {

std::string At(int floor, int e) {
    std::ostringstream s;
    s << "floor " << floor << " element " << e << " kind " << PlanElementTable(5, floor, e) << " ("
      << PlanElementTable(1, floor, e) << ',' << PlanElementTable(2, floor, e) << ")-(" << PlanElementTable(3, floor, e)
      << ',' << PlanElementTable(4, floor, e) << ") fields 6-8 " << PlanElementTable(6, floor, e) << ' '
      << PlanElementTable(7, floor, e) << ' ' << PlanElementTable(8, floor, e);
    return s.str();
}

// The quantities of the list file, one a line.
QStringList Listed() {
    QStringList out;
    for (const QByteArray& line : testing_support::ReadAll(QuantityListPath()).split('\n'))
        if (!line.trimmed().isEmpty()) out << base::FromSjis(line);
    return out;
}

// Whether the point lies on a strip footing, inside it by more than 10 units.
bool OnFooting(int x, int y) {
    for (int i = 1; i < FoundationLast(); ++i) {
        if (FoundationTable(5, i) != 1) continue;
        const int x1 = FoundationTable(1, i), y1 = FoundationTable(2, i), x2 = FoundationTable(3, i), y2 = FoundationTable(4, i);
        if (y1 == y2 && std::abs(y - y1) <= 10 && x > std::min(x1, x2) + 10 && x < std::max(x1, x2) - 10) return true;
        if (x1 == x2 && std::abs(x - x1) <= 10 && y > std::min(y1, y2) + 10 && y < std::max(y1, y2) - 10) return true;
    }
    return false;
}

// Whether the point lies on a side of a bath room's or a WC's rectangle on
// floor 1: the foundation generation rings those wet rooms with a strip
// footing on all four sides, under their doors too.
bool OnAWetRoomsRing(int x, int y) {
    const int n = RoomCount.InBounds(1) ? RoomCount(1) : 1;
    for (int r = 1; r < n; ++r) {
        const int type = RoomTable(5, 1, r);
        if ((type != 9 && type != 10) || RoomTable(8, 1, r) >= 1000) continue;
        const int x1 = std::min(RoomTable(1, 1, r), RoomTable(3, 1, r)), x2 = std::max(RoomTable(1, 1, r), RoomTable(3, 1, r));
        const int y1 = std::min(RoomTable(2, 1, r), RoomTable(4, 1, r)), y2 = std::max(RoomTable(2, 1, r), RoomTable(4, 1, r));
        const bool alongX = (std::abs(y - y1) <= 10 || std::abs(y - y2) <= 10) && x >= x1 - 10 && x <= x2 + 10;
        const bool alongY = (std::abs(x - x1) <= 10 || std::abs(x - x2) <= 10) && y >= y1 - 10 && y <= y2 + 10;
        if (alongX || alongY) return true;
    }
    return false;
}


// The roof data against the rooms: every point of every room (100 units in
// from its sides, a quarter module apart; not treads, ポーチ or ベランダ)
// lies inside a room of the floor above or has a rafter of its floor or a
// higher one within 180 units in plan (a rafter pitch is 240 at most); no
// purlin, rafter or strut of a floor lies inside a room of the floor above
// (30 units in).
void RoofDataRoofed(HouseRun& run, const House& h) {
    Finding& f = run.at(kRoomsRoofed, "roof data");
    const QString path = run.data + QString::fromLatin1(h.code) + QString::fromLatin1(names::ExtRoofData);
    if (!QFile::exists(path)) {
        f.notApplicable = "no roof data";
        return;
    }
    const auto elements = RoofDataElements(path);
    const int floors = std::min<int>(ProjectSettings(9), MaxFloors);
    const auto inRoom = [&](int floor, int r, double x, double y, double in) {
        const double x1 = RoomTable(1, floor, r), y1 = RoomTable(2, floor, r), x2 = RoomTable(3, floor, r), y2 = RoomTable(4, floor, r);
        if (RoomTable(8, floor, r) >= 10000) {
            const double x3 = RoomTable(6, floor, r), y3 = RoomTable(7, floor, r);
            const double area = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
            if (area == 0) return false;
            const auto side = [&](double ax, double ay, double bx, double by) {
                const double l = std::hypot(bx - ax, by - ay);
                return l == 0 ? 0.0 : ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / l * (area > 0 ? 1 : -1);
            };
            return side(x1, y1, x2, y2) >= in && side(x2, y2, x3, y3) >= in && side(x3, y3, x1, y1) >= in;
        }
        return x >= std::min(x1, x2) + in && x <= std::max(x1, x2) - in && y >= std::min(y1, y2) + in && y <= std::max(y1, y2) - in;
    };
    const auto rooms = [&](int floor) { return floor >= 1 && floor <= floors && RoomCount.InBounds(floor) ? int(RoomCount(floor)) : 1; };
    const auto inUpper = [&](int floor, double x, double y, double in) {
        for (int u = 1; u < rooms(floor + 1); ++u)
            if (std::abs(int(RoomTable(5, floor + 1, u))) <= 100 && RoomTable(5, floor + 1, u) != 0 && inRoom(floor + 1, u, x, y, in)) return true;
        return false;
    };
    bool anyRafter = false;
    for (const auto& e : elements) anyRafter = anyRafter || e[6] == 13;
    if (!anyRafter) {
        f.notApplicable = "no rafter in the roof data";
        return;
    }
    for (int floor = 1; floor <= floors; ++floor) {
        for (int r = 1; r < rooms(floor); ++r) {
            const int type = RoomTable(5, floor, r);
            if (type == 0 || std::abs(type) > 100 || type == 6 || type == 18) continue;
            double x1 = std::min(RoomTable(1, floor, r), RoomTable(3, floor, r)), x2 = std::max(RoomTable(1, floor, r), RoomTable(3, floor, r));
            double y1 = std::min(RoomTable(2, floor, r), RoomTable(4, floor, r)), y2 = std::max(RoomTable(2, floor, r), RoomTable(4, floor, r));
            if (RoomTable(8, floor, r) >= 10000) {
                x1 = std::min<double>(x1, RoomTable(6, floor, r)), x2 = std::max<double>(x2, RoomTable(6, floor, r));
                y1 = std::min<double>(y1, RoomTable(7, floor, r)), y2 = std::max<double>(y2, RoomTable(7, floor, r));
            }
            std::string bare;
            for (double y = y1 + 100; y <= y2 - 100 && bare.empty(); y += 240)
                for (double x = x1 + 100; x <= x2 - 100 && bare.empty(); x += 240) {
                    if (!inRoom(floor, r, x, y, 100)) continue;
                    ++f.checked;
                    if (inUpper(floor, x, y, -10)) continue;
                    double nearest = 1e9;
                    for (const auto& e : elements) {
                        if (e[6] != 13 || e[7] % 10 < floor) continue;
                        const double ax = e[0], ay = e[1], bx = e[3], by = e[4];
                        const double l2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
                        const double t = l2 == 0 ? 0 : std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / l2, 0.0, 1.0);
                        nearest = std::min(nearest, std::hypot(ax + t * (bx - ax) - x, ay + t * (by - ay) - y));
                    }
                    if (nearest > 180) {
                        std::ostringstream o;
                        o << "floor " << floor << " room " << r << " type " << type << " (" << std::lround(x1) << ',' << std::lround(y1)
                          << ")-(" << std::lround(x2) << ',' << std::lround(y2) << "): no rafter over (" << std::lround(x) << ','
                          << std::lround(y) << ") (the nearest " << std::lround(nearest) << " away)";
                        bare = o.str();
                    }
                }
            if (!bare.empty()) f.breaks.push_back(bare);
        }
    }
    for (const auto& e : elements) {
        const int kind = e[6], floor = e[7] % 10;
        if ((kind != 11 && kind != 13 && kind != 14) || floor < 1 || floor >= floors) continue;
        ++f.checked;
        const int steps = kind == 14 ? 0 : 10;
        for (int k = 0; k <= steps; ++k) {
            const double t = steps ? double(k) / steps : 0;
            const double x = e[0] + t * (e[3] - e[0]), y = kind == 14 ? e[1] : e[1] + t * (e[4] - e[1]);
            if (!inUpper(floor, x, y, 30)) continue;
            std::ostringstream o;
            o << "kind " << kind << " (" << e[0] << ',' << e[1] << ")-(" << e[3] << ',' << e[4] << ") floor " << floor
              << " inside a room of floor " << floor + 1 << " at (" << std::lround(x) << ',' << std::lround(y) << ')';
            f.breaks.push_back(o.str());
            break;
        }
    }
}

// The roof's area worked from the roof plan (".M2", read from its bytes)
// and the rooms alone, in m²: each floor's faces (the lines of one face
// number chained into a ring) sampled on a 40-unit grid; a point inside a
// room of the floor above is no roof of that floor, and where faces of one
// floor overlap the highest of them there is the roof. Each sample counts
// its plan area over the cosine of its face's slope. Faces that close no
// ring are counted in `open`.
double RoofAreaByHand(const QString& m2, int module, int floors, int* open) {
    const QByteArray data = testing_support::ReadAll(m2);
    const auto word = [&](qsizetype at) { return int(int16_t(uint8_t(data[at]) | (uint8_t(data[at + 1]) << 8))); };
    if (data.size() < 512) return 0;
    const int last = word(2);
    struct Face {
        int floor = 0;
        std::vector<std::array<int, 6>> lines;
        std::vector<std::array<double, 3>> ring;
        double a = 0, b = 0, c = 0, d = 0;  // plane a x + b y + c z = d
    };
    std::map<int, Face> faces;
    for (int r = 1; r < std::max(2, last) && (r + 1) * 256 <= data.size(); ++r)
        for (int e = 0; e < 14; ++e) {
            const qsizetype at = r * 256 + e * 18;
            if (word(at + 12) <= 0) continue;
            Face& f = faces[word(at + 12) / 100];
            f.floor = word(at + 14) % 10;
            f.lines.push_back({word(at), word(at + 2), word(at + 4), word(at + 6), word(at + 8), word(at + 10)});
        }
    std::vector<Face> rings;
    for (auto& [n, f] : faces) {
        std::vector<std::array<int, 6>> rest(f.lines.begin() + 1, f.lines.end());
        std::vector<std::array<int, 3>> pts{{f.lines[0][3], f.lines[0][4], f.lines[0][5]}, {f.lines[0][0], f.lines[0][1], f.lines[0][2]}};
        bool closed = false;
        while (!closed) {
            bool found = false;
            for (size_t i = 0; i < rest.size() && !found; ++i) {
                const std::array<int, 3> a{rest[i][0], rest[i][1], rest[i][2]}, b{rest[i][3], rest[i][4], rest[i][5]};
                std::array<int, 3> next;
                if (b == pts.back()) next = a;
                else if (a == pts.back()) next = b;
                else continue;
                rest.erase(rest.begin() + long(i));
                found = true;
                if (next == pts.front()) closed = true;
                else pts.push_back(next);
            }
            if (!found) break;
        }
        if (!closed || pts.size() < 3) {
            ++*open;
            continue;
        }
        for (const auto& p : pts) f.ring.push_back({double(p[0]), double(p[1]), double(p[2])});
        // The plane through the ring's first point, the farthest from it and
        // the one spanning the largest triangle with them.
        size_t i1 = 0, i2 = 0;
        double far = 0, area = 0;
        for (size_t k = 1; k < f.ring.size(); ++k)
            if (const double dd = std::hypot(f.ring[k][0] - f.ring[0][0], f.ring[k][1] - f.ring[0][1]); dd > far) far = dd, i1 = k;
        for (size_t k = 1; k < f.ring.size(); ++k) {
            const double cr = std::abs((f.ring[i1][0] - f.ring[0][0]) * (f.ring[k][1] - f.ring[0][1]) -
                                       (f.ring[i1][1] - f.ring[0][1]) * (f.ring[k][0] - f.ring[0][0]));
            if (cr > area) area = cr, i2 = k;
        }
        if (area <= 0) continue;
        const auto& p0 = f.ring[0];
        const auto& p1 = f.ring[i1];
        const auto& p2 = f.ring[i2];
        const double ux = p1[0] - p0[0], uy = p1[1] - p0[1], uz = p1[2] - p0[2];
        const double vx = p2[0] - p0[0], vy = p2[1] - p0[1], vz = p2[2] - p0[2];
        f.a = uy * vz - uz * vy, f.b = uz * vx - ux * vz, f.c = ux * vy - uy * vx;
        f.d = f.a * p0[0] + f.b * p0[1] + f.c * p0[2];
        if (f.c == 0) continue;
        rings.push_back(f);
    }
    const auto inside = [](const std::vector<std::array<double, 3>>& ring, double x, double y) {
        bool odd = false;
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
            if ((ring[i][1] > y) != (ring[j][1] > y) &&
                x < ring[i][0] + (y - ring[i][1]) * (ring[j][0] - ring[i][0]) / (ring[j][1] - ring[i][1]))
                odd = !odd;
        return odd;
    };
    // Whether walls of a floor stand round the point: a wall of it crosses
    // the lines from the point to the north, east, south and west.
    const auto walledIn = [&](int floor, double x, double y) {
        if (floor > floors || !PlanElementCount.InBounds(floor)) return false;
        std::array<bool, 4> hit{};
        for (int e = 1; e < PlanElementCount(floor); ++e) {
            const int code = PlanElementTable(5, floor, e);
            if (code % 100 != 1 || (code / 100) % 10 == 3) continue;
            const double ax = PlanElementTable(1, floor, e), ay = PlanElementTable(2, floor, e);
            const double bx = PlanElementTable(3, floor, e), by = PlanElementTable(4, floor, e);
            if ((ay > y) != (by > y)) {
                const double cx = ax + (y - ay) * (bx - ax) / (by - ay);
                hit[cx > x ? 1 : 3] = true;
            }
            if ((ax > x) != (bx > x)) {
                const double cy = ay + (x - ax) * (by - ay) / (bx - ax);
                hit[cy > y ? 2 : 0] = true;
            }
        }
        return hit[0] && hit[1] && hit[2] && hit[3];
    };
    const auto inBox = [](int floor, int r, double x, double y) {
        const double x1 = RoomTable(1, floor, r), y1 = RoomTable(2, floor, r), x2 = RoomTable(3, floor, r), y2 = RoomTable(4, floor, r);
        return x > std::min(x1, x2) && x < std::max(x1, x2) && y > std::min(y1, y2) && y < std::max(y1, y2);
    };
    // The storey above a floor's roof: the rooms of the floor above (a
    // ベランダ's floor too), and a stair of the roof's own floor where the
    // walls of the floor above stand round it (its stairwell rises into
    // that storey).
    const auto underRoom = [&](int floor, double x, double y) {
        if (floor + 1 > floors || !RoomCount.InBounds(floor + 1)) return false;
        for (int r = 1; r < RoomCount(floor); ++r)
            if (RoomTable(5, floor, r) == 12 && RoomTable(8, floor, r) < 10000 && inBox(floor, r, x, y) && walledIn(floor + 1, x, y)) return true;
        for (int r = 1; r < RoomCount(floor + 1); ++r) {
            const int type = RoomTable(5, floor + 1, r);
            if (type == 0 || std::abs(type) > 100 || type == 6) continue;
            const double x1 = RoomTable(1, floor + 1, r), y1 = RoomTable(2, floor + 1, r);
            const double x2 = RoomTable(3, floor + 1, r), y2 = RoomTable(4, floor + 1, r);
            if (RoomTable(8, floor + 1, r) >= 10000) {
                const std::vector<std::array<double, 3>> t{{x1, y1, 0}, {x2, y2, 0}, {double(RoomTable(6, floor + 1, r)), double(RoomTable(7, floor + 1, r)), 0}};
                if (inside(t, x, y)) return true;
            } else if (x > std::min(x1, x2) && x < std::max(x1, x2) && y > std::min(y1, y2) && y < std::max(y1, y2)) {
                return true;
            }
        }
        return false;
    };
    const double step = 40, cell = std::pow(step * module / 960.0 / 1000.0, 2);
    double sum = 0;
    for (int floor = 1; floor <= 5; ++floor) {
        double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
        for (const Face& f : rings)
            if (f.floor == floor)
                for (const auto& p : f.ring) x1 = std::min(x1, p[0]), x2 = std::max(x2, p[0]), y1 = std::min(y1, p[1]), y2 = std::max(y2, p[1]);
        if (x1 > x2) continue;
        for (double y = y1 + step / 2; y < y2; y += step)
            for (double x = x1 + step / 2; x < x2; x += step) {
                const Face* top = nullptr;
                double topZ = 0;
                for (const Face& f : rings) {
                    if (f.floor != floor || !inside(f.ring, x, y)) continue;
                    const double z = (f.d - f.a * x - f.b * y) / f.c;  // a height code: the smaller, the higher
                    if (!top || z < topZ) top = &f, topZ = z;
                }
                if (!top || underRoom(floor, x, y)) continue;
                sum += cell * std::sqrt(top->a * top->a + top->b * top->b + top->c * top->c) / std::fabs(top->c);
            }
    }
    return sum;
}

}  // namespace

std::vector<std::array<int16_t, 9>> RoofDataElements(const QString& path) {
    std::vector<std::array<int16_t, 9>> out;
    const QByteArray data = testing_support::ReadAll(path);
    for (qsizetype r = 256; r + 256 <= data.size(); r += 256)
        for (int e = 0; e < 14; ++e) {
            std::array<int16_t, 9> v{};
            for (int k = 0; k < 9; ++k) {
                const qsizetype at = r + (e * 9 + k) * 2;
                v[size_t(k)] = int16_t(uint8_t(data[at]) | (uint8_t(data[at + 1]) << 8));
            }
            if (v[6] >= 1) out.push_back(v);
        }
    return out;
}

void RunStructure(const House& h, HouseRun& run) {
    QList<int> errors;
    Hooks() = StructHooks{};
    base::SetReporter([&](int n) {
        errors.append(n);
        return base::TrapAnswer::Leave;
    });
    platform::ScriptedMsgBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // Every structural file made afresh from the plan as saved: the
    // drawings, the roof data and the take-off stored beside the project (a
    // hand-entered house's, an older program's) are taken away first.
    for (const char* ext : {names::ExtStructure1, names::ExtStructure2, names::ExtStructure3, names::ExtStructure4,
                            names::ExtStructure5, names::ExtStructure6, names::ExtRoofData, names::ExtTakeoffList,
                            names::ExtTakeoffList2})
        QFile::remove(run.data + QString::fromLatin1(h.code) + QString::fromLatin1(ext));
    std::unique_ptr<MDIKForm> main(KozoMain({run.data + QString::fromLatin1(h.code)}));
    Finding& footings = run.at(kFootingsOpen, "foundation plan");
    if (!main) {
        footings.breaks.push_back("the structural program did not start");
        base::SetReporter({});
        return;
    }
    InstallDrawingWindow();
    InstallFoundationPlan();
    InstallSillPlan();
    InstallColumnPlan();
    InstallRoofFramingPlan();
    InstallEquipmentPlans();
    InstallTakeoff();
    int floors = 0;  // the floors the plan has
    int plottedFloors = 2;  // the floors the plot reads, the project's own count as the program plots it
    const auto saveAndEnd = [&] {
        boxes.answer(platform::MsgResult::OK);
        main->Fmenu12_Click();
    };

    // The foundation plan: no strip footing across a doorway at floor level
    // on floor 1 (hinged, single sliding and folding doors whose sill is the
    // floor). A door on a side of a bath room or a WC is not a doorway the
    // footings open under: those rooms' ring of footings runs under it.
    // Generated, not read: a foundation plan stored beside the project (a
    // hand-entered house's, or one saved before) is taken away first, and
    // the plan must come out of the generation.
    QFile::remove(run.data + QString::fromLatin1(h.code) + QString::fromLatin1(names::ExtStructure1));
    main->StartKind(1);
    if (StructDrawState != 1) footings.breaks.push_back("the foundation plan did not open");
    else if (StructFileRequest != 0) footings.breaks.push_back("the foundation plan was read from a stored file, not generated");
    for (int f = 1; f <= std::min<int>(ProjectSettings(9), MaxFloors); ++f)
        if (PlanElementCount.InBounds(f) && PlanElementCount(f) > 1) floors = f;
    plottedFloors = std::clamp<int>(ProjectSettings(9), 1, 5);
    for (int e = 1; e < PlanElementCount(1); ++e) {
        const int code = PlanElementTable(5, 1, e), kind = code % 100;
        if ((code / 100) % 10 == 3 || (kind != 4 && kind != 5 && kind != 11)) continue;
        if (std::abs(PlanElementTable(8, 1, e)) - std::abs(PlanElementTable(7, 1, e)) > 0) continue;  // a sill above the floor
        const int mx = (PlanElementTable(1, 1, e) + PlanElementTable(3, 1, e)) / 2;
        const int my = (PlanElementTable(2, 1, e) + PlanElementTable(4, 1, e)) / 2;
        if (OnAWetRoomsRing(mx, my)) continue;
        ++footings.checked;
        if (OnFooting(mx, my)) footings.breaks.push_back(At(1, e) + ": a strip footing runs across the doorway");
    }
    // Its list: the post stones listed are the post stones drawn.
    Finding& stones = run.at(kTakeoffCounts, "foundation list");
    int drawnStones = 0;
    double drawnFooting = 0;  // metres
    for (int i = 1; i < FoundationLast(); ++i) {
        drawnStones += FoundationTable(5, i) == 4;
        if (FoundationTable(5, i) == 1)
            drawnFooting += std::hypot(FoundationTable(3, i) - FoundationTable(1, i), FoundationTable(4, i) - FoundationTable(2, i)) *
                            ModuleSize / 960.0 / 1000.0;
    }
    main->Emenu1_Click();
    const QStringList foundationList = Listed();
    ++stones.checked;
    if (foundationList.size() < 7 || foundationList[6].section(u',', 1, 1).toInt() != drawnStones)
        stones.breaks.push_back("post stones listed " + foundationList.value(6).toStdString() + ", drawn " +
                                std::to_string(drawnStones));
    saveAndEnd();

    // The column plan: a present column at every plain or half column of the
    // plan; its list counts every present column.
    Finding& plan = run.at(kColumnsShown, "column plan");
    Finding& list = run.at(kTakeoffCounts, "column list");
    main->StartKind(3);
    if (StructDrawState != 3) plan.breaks.push_back("the column plan did not open");
    int present = 0;
    // Per floor the box the plan's plain and half columns span (min x, max
    // x, min y, max y).
    std::array<std::array<int, 4>, 6> postBox;
    postBox.fill({32767, -32768, 32767, -32768});
    for (int f = 1; f <= std::min<int>(ProjectSettings(9), MaxFloors); ++f) {
        if (!PlanElementCount.InBounds(f) || !ColumnCount.InBounds(f)) break;
        for (int r = 1; r < ColumnCount(f); ++r) present += ColumnTable(f, 3, r) > 0;
        for (int e = 1; e < PlanElementCount(f); ++e) {
            const int kind = PlanElementTable(5, f, e) % 100;
            if (kind != 3 && kind != 9 && kind != 10) continue;
            if (f < int(postBox.size())) {
                auto& b = postBox[size_t(f)];
                const int x = PlanElementTable(1, f, e), y = PlanElementTable(2, f, e);
                b = {std::min(b[0], x), std::max(b[1], x), std::min(b[2], y), std::max(b[3], y)};
            }
            ++plan.checked;
            bool found = false;
            for (int r = 1; r < ColumnCount(f); ++r)
                found = found || (ColumnTable(f, 1, r) == PlanElementTable(1, f, e) &&
                                  ColumnTable(f, 2, r) == PlanElementTable(2, f, e) && ColumnTable(f, 3, r) > 0);
            if (!found) plan.breaks.push_back(At(f, e) + ": no column on the column plan");
        }
    }
    StructToolCode.code = 18;  // the list
    HasiraCmd();
    int listed = 0;
    for (const QString& row : Listed()) listed += row.section(u',', 1, 1).toInt();
    ++list.checked;
    if (listed != present)
        list.breaks.push_back("columns listed " + std::to_string(listed) + ", present " + std::to_string(present));
    saveAndEnd();

    // The take-off after the sill and roof framing plans are generated and
    // saved too: its footing length and post stones are the foundation
    // plan's, its columns the column plan's.
    for (const int kind : {2, 4}) {
        main->StartKind(kind);
        if (StructFileRequest != 0)
            run.at(kTakeoffCounts, "take-off").breaks.push_back(std::string(kind == 2 ? "the sill plan" : "the roof framing plan") +
                                                                " was read from a stored file, not generated");
        saveAndEnd();
    }
    Finding& takeoff = run.at(kTakeoffCounts, "take-off");
    dialogs.onShow([](QDialog& d) { static_cast<ForkYGsu&>(d).Command1->click(); });  // the defaults
    dialogs.onShow([](QDialog& d) { d.reject(); });
    main->Fmenu21_Click();
    const QStringList rows = base::FromSjis(testing_support::ReadAll(run.data + QString::fromLatin1(h.code) + QStringLiteral(".S2")))
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const auto row = [&](const QString& name) -> std::optional<double> {
        for (const QString& r : rows) {
            const QStringList f = r.split(u',');
            if (f.size() >= 5 && (f[0] == QLatin1String("6") || f[0] == QLatin1String("7")) && f[1] == u'"' + name + u'"')
                return f[4].toDouble();
        }
        return std::nullopt;
    };
    if (rows.isEmpty()) {
        takeoff.breaks.push_back("no take-off list written");
    } else {
        ++takeoff.checked;
        const double listed = row(QStringLiteral("布基礎")).value_or(0);
        if (std::fabs(listed - drawnFooting) > 0.1 + 1e-9) {
            std::ostringstream s;
            s << "布基礎 listed " << listed << " m, the foundation plan's strip footings " << drawnFooting << " m";
            takeoff.breaks.push_back(s.str());
        }
        ++takeoff.checked;
        const double stonesListed = row(QStringLiteral("束石")).value_or(0);
        if (int(std::lround(stonesListed)) != drawnStones)
            takeoff.breaks.push_back("束石 listed " + std::to_string(stonesListed) + ", drawn " + std::to_string(drawnStones));
    }

    RoofDataRoofed(run, h);
    // The roof data's roof area and the take-off's 屋根面積 against the
    // roof's area worked from the roof plan and the rooms (within 0.5 m²
    // and 1 %: the sampling and the 0.1 m² of the stored area).
    {
        Finding& area = run.at(kTakeoffCounts, "roof data area");
        const QString k7 = run.data + QString::fromLatin1(h.code) + QString::fromLatin1(names::ExtRoofData);
        const QByteArray head = testing_support::ReadAll(k7).left(256);
        int open = 0;
        const double byHand = RoofAreaByHand(run.data + QString::fromLatin1(h.code) + QString::fromLatin1(names::ExtRoofPlan), ModuleSize,
                                             std::min<int>(ProjectSettings(9), MaxFloors), &open);
        if (head.size() < 256 || byHand <= 0) {
            area.notApplicable = "no roof";
        } else {
            const double stored = int16_t(uint8_t(head[18]) | (uint8_t(head[19]) << 8)) / 10.0;
            const double tol = std::max(0.5, byHand * 0.01);
            ++area.checked;
            if (open > 0) area.breaks.push_back(std::to_string(open) + " roof face(s) of the roof plan close no ring");
            if (std::fabs(stored - byHand) > tol) {
                std::ostringstream o;
                o << "the roof data's roof area " << stored << " m², worked from the roof plan and the rooms " << std::lround(byHand * 100) / 100.0 << " m²";
                area.breaks.push_back(o.str());
            }
            if (const auto listed = row(QStringLiteral("屋根面積"))) {
                ++takeoff.checked;
                if (std::fabs(*listed - byHand) > tol) {
                    std::ostringstream o;
                    o << "屋根面積 listed " << *listed << " m², worked from the roof plan and the rooms " << std::lround(byHand * 100) / 100.0 << " m²";
                    takeoff.breaks.push_back(o.str());
                }
            }
        }
    }
    CompareRoofData(h, run, run.data + QString::fromLatin1(h.code) + QStringLiteral(".S2"));
    run.noneIn(kFootingsOpen, "foundation plan", "no floor-level door on floor 1");
    run.noneIn(kColumnsShown, "column plan", "no plain or half column");
    if (!errors.isEmpty()) footings.breaks.push_back("run-time error reported: " + std::to_string(errors.front()));
    PaletteClose();
    SakuzClose();
    main.reset();
    Hooks() = StructHooks{};

    // The structural sheets: each saved drawing placed alone on A3 at 1/100
    // (its box's top left 150 mm in and 40 mm down) and plotted in HP-GL;
    // what the plot draws (read by the plot files' own extent reader) lies
    // inside the drawing's box, but for the 2.5 mm a band or a column's
    // square stands out of it.
    Finding& sheets = run.at(kPlotInFrame, "structural sheets");
    Finding& drawn = run.at(kSheetsDrawn, "structural sheets");
    InstallPlotBodies();
    base::Trap trap;
    if (!KzScanDrawings(run.data, QString::fromLatin1(h.code), 1820, trap)) {
        sheets.breaks.push_back("the saved drawings were not scanned");
    } else {
        // The foundation and sill plans and every floor's column plan and
        // roof framing are saved: each is a sheet to place. The column plan
        // is generated from the plan's own plain and half columns alone, and
        // the sheet scan takes a drawing only when its box has a width and a
        // depth: a floor entered without such columns, or with a single one
        // (a porch post) or all of them in one line, has no column sheet, so
        // none is asked of it.
        std::vector<int> wanted{1, 2};
        for (int f = 1; f <= std::min<int>(floors, 5); ++f) {
            const auto& b = postBox[size_t(f)];
            if (b[0] <= b[1] && KzFrameSize(b[1] - b[0], 1820) != 0 && KzFrameSize(b[3] - b[2], 1820) != 0)
                wanted.push_back(2 + f);
            wanted.push_back(7 + f);
        }
        for (const int slot : wanted)
            if (SheetLayoutTable(slot, 8) != 1) drawn.breaks.push_back(KzSlotName(slot).toStdString() + ": not among the sheets");
        const QString gl = run.data + QStringLiteral("PLOTOUT.GL");
        for (int slot = 1; slot <= KzSlots; ++slot) {
            if (SheetLayoutTable(slot, 8) != 1) continue;
            for (int r = 1; r <= KzSlots; ++r) SheetLayoutTable(r, 6) = 0;
            SheetLayoutTable(slot, 1) = 150;
            SheetLayoutTable(slot, 2) = 40;
            SheetLayoutTable(slot, 3) = 1;
            SheetLayoutTable(slot, 7) = 2;  // 1/100
            SheetLayoutTable(slot, 6) = 1;
            shared::plot::PlotSettings ps;
            ps.paper = 3;
            ps.commandSet = 2;
            KzPlotContext ctx(ps, run.data, QString::fromLatin1(h.code), 1820, plottedFloors);
            const std::string name = KzSlotName(slot).toStdString();
            if (!KzPlotPass(ctx, gl, trap)) {
                sheets.breaks.push_back(name + ": not plotted");
                continue;
            }
            // A3's sheet starts 140 mm in and 5 mm down.
            const KzFrame frame = KzPlacedFrame(slot, 3);
            const int x0 = (150 - 140) * 10, y0 = (355 - 5 - 40) * 10, x1 = x0 + frame.w * 10, y1 = y0 - frame.h * 10;
            const QStringList v = RunScript(QStringLiteral("structure/output/tests/plot_extents.py"), {gl}).join(u' ').trimmed().split(u' ');
            if (v.size() != 5) {
                sheets.breaks.push_back(name + ": the plot's extent not read");
                if (std::find(wanted.begin(), wanted.end(), slot) != wanted.end()) {
                    ++drawn.checked;
                    drawn.breaks.push_back(name + ": plots nothing (no extent)");
                }
                continue;
            }
            sheets.checked += v[4].toInt();
            if (std::find(wanted.begin(), wanted.end(), slot) != wanted.end()) {
                ++drawn.checked;
                if (v[4].toInt() == 0) drawn.breaks.push_back(name + ": plots nothing");
            }
            const double minX = v[0].toDouble(), maxX = v[1].toDouble(), minY = v[2].toDouble(), maxY = v[3].toDouble();
            const double mm = 25;
            if (minX < x0 - mm || maxX > x1 + mm || minY < y1 - mm || maxY > y0 + mm) {
                std::ostringstream o;
                o << name << ": plotted x " << minX << ".." << maxX << " y " << minY << ".." << maxY << ", its box x " << x0
                  << ".." << x1 << " y " << y1 << ".." << y0;
                sheets.breaks.push_back(o.str());
            }
        }
    }
    Hooks() = StructHooks{};
    base::SetReporter({});
}

}  // namespace matrix
