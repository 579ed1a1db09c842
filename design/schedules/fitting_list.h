#pragma once
// The fitting list: every opening of every floor of the plan in memory with
// its kind, class, registered name, sizes in mm and accessories; the texts of
// the size columns in the three units; the fitting-list file and the CSV of
// the list.
#include <QtCore/QString>

#include <array>
#include <variant>
#include <vector>

namespace design::schedules {

struct FittingRow {
    int floor = 0;
    int no = 0;
    QString kind, cls, name;
    int width = 0, height = 0, inner = 0;  // mm
    QString accessories;
};

// Registered fitting names 1..99 (entry 0 unused) of the fitting library at
// `path`; all empty for a missing file or one of 10 records or fewer. The file
// is only read.
using FittingNames = std::array<QString, 100>;
FittingNames ReadFittingNames(const QString& path);

// The kind text of an opening (fields 5 and 6), "" when it is no fitting.
QString FittingKindText(int field5, int field6);
// Width in mm of an opening from its end points (field values) and the module.
int FittingWidth(int x1, int y1, int x2, int y2, int moduleSize);
// The accessory text of an accessory code ("" for an empty code or "00000").
QString AccessoryText(const QString& code);

// Every fitting of floors 1..ProjectSettings(9) of PlanElementTable, in list order.
std::vector<FittingRow> ScanFittings(const FittingNames& names);

// The size text of v mm in unit mode 0 (mm), 1 (尺) or 2 (ｍ); `atLoad` gives
// the load's "#,###" mask in place of the toggle's "##,####".
QString SizeText(double v, int unitMode, bool atLoad = false);
// The size written to the CSV in unit mode 0..2.
float CsvSize(double v, int unitMode);
QString UnitWord(int unitMode);
// The caption of the unit button in unit mode 0..2 (the next unit).
QString UnitButtonCaption(int unitMode);

// The fitting-list file text (one Write line per row).
QByteArray FittingListFile(const std::vector<FittingRow>& rows);

// One grid data row as the CSV reads it: the shown texts and the sizes in mm.
struct GridRow {
    QString floor, no, kind, cls, name, accessories;
    std::array<double, 3> sizes{};
};
// A CSV or schedule line: texts quoted, numbers in their shortest form with a
// zero before the point of a fraction (0.91), CP932 with CR LF.
using CsvValue = std::variant<QString, int, float, double>;
void WriteCsvLine(QString& out, const std::vector<CsvValue>& values);
QByteArray CsvBytes(const QString& text);

QByteArray FittingCsv(const std::vector<GridRow>& rows, int unitMode);
// The room-area CSV from the bytes of the room-area schedule file; an empty
// result when the schedule is missing (`exists` false).
QByteArray RoomAreaCsv(const QByteArray& scheduleBytes, bool exists);

}  // namespace design::schedules
