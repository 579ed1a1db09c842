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

}  // namespace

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
            if (f.size() >= 5 && f[0] == QLatin1String("6") && f[1] == u'"' + name + u'"') return f[4].toDouble();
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
