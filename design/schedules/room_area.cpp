#include "design/schedules/room_area.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "design/project/design_model.h"
#include "design/project/zumen_load.h"
#include "design/schedules/fitting_list.h"
#include "design/state.h"

#include <cmath>
#include <cstdlib>

namespace design::schedules {

namespace {

const char* const RoomNames[21] = {"押入", "和室",     "洋室",   "台所", "玄関",   "ポーチ", "広縁",
                                   "洗面所", "浴室",   "ＷＣ",   "床の間", "階段室", "廊下", "仏間",
                                   "吹抜", "板の間",   "店舗",   "ベランダ", "出窓", "事務所", "その他"};

}  // namespace

QString RoomLineName(int type, int code, const QString& part) {
    QString name = type >= 1 && type <= 21 ? QString::fromUtf8(RoomNames[type - 1]) : QString();
    if (code != 0) {
        const int letter = code / 10, digit = code % 10;
        name += QStringLiteral("（");
        name += letter == 0 ? QChar(u'/') : QChar(char16_t(64 + letter));
        name += digit == 0 ? QChar(u'/') : QChar(char16_t(48 + digit));
        name += QStringLiteral("）");
    }
    return name + part;
}

double PlanMetres(double d, int moduleSize) { return (d / 480.0) * (moduleSize / 2000.0); }

double PorchTotal(int floors, int moduleSize) {
    double total = 0;
    for (int f = 1; f <= floors; ++f)
        for (int r = 1; r <= RoomNext(f) - 1; ++r) {
            if (RoomTable(5, f, r) != 6) continue;
            const double w = PlanMetres(std::abs(RoomTable(3, f, r) - RoomTable(1, f, r)), moduleSize);
            const double h = PlanMetres(std::abs(RoomTable(4, f, r) - RoomTable(2, f, r)), moduleSize);
            total += std::floor(w * h * 10) / 10;
        }
    return total;
}

void AreaLineWrite(std::vector<RoomAreaLine>& lines, RoomAreaLine line) {
    if (line.single) {
        const float a = float(line.area);
        line.area = std::floor(a * 100.0f) / 100.0f;
    } else {
        line.area = std::floor(line.area * 100) / 100;
    }
    if (line.area <= 0) return;
    lines.push_back(line);
}

QByteArray ScheduleFile(const std::vector<RoomAreaLine>& lines) {
    QString w;
    for (const RoomAreaLine& l : lines) {
        if (l.single)
            WriteCsvLine(w, {l.kind, l.name, l.floor, QString(), float(l.area), QStringLiteral("㎡")});
        else
            WriteCsvLine(w, {l.kind, l.name, l.floor, QString(), l.area, QStringLiteral("㎡")});
    }
    return CsvBytes(w);
}

void RoomAreaSet() {
    int floors = ProjectSettings(9);
    if (floors < 1 || floors > 5) floors = 3;
    std::vector<RoomAreaLine> lines;
    RoomAreaLine porch;
    porch.kind = 1;
    porch.name = QStringLiteral("ポーチ土間");
    porch.floor = 1;
    porch.area = PorchTotal(floors, ModuleSize);
    porch.single = false;
    AreaLineWrite(lines, porch);
    base::WriteFileAtomic(ProjectFilePath(QStringLiteral(".S4")), ScheduleFile(lines));
}

}  // namespace design::schedules
