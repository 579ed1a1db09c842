#pragma once
// The plan file (".M1"), the roof plan file (".M2") and the CG-parts file
// (".CGK"): readers into the design model and writers from it.
#include "design/project/drawing_files.h"

#include <QtCore/QString>

namespace base {
class FileBatch;
}

namespace design {

// Reads the plan file into the plan tables, FloorAreaTable, ModuleSize and
// ProjectSettings. A file of fewer than two records counts as absent: the
// counters say empty, the tables get their full size and the settings stay. Elements beyond a table's room
// are dropped.
void PlanRead(const QString& path);
// Reads the roof plan file into RoofPlanData, RoofPlanNext and PszZoomScale;
// empties the face table.
void YaneRead(const QString& path);
// Reads the CG-parts file; any error ends the reading quietly with the parts read so far.
void CgRead(const QString& path);

// Extents of plan floor `floor` (plan and annotation elements).
DrawingExtent PlanFloorExtent(int floor);
// Writes the plan file for floors 1..floors with the given per-floor extents;
// the file ends with its last group (a longer old file is cut there). With a
// batch the file is only staged there, written when the batch commits.
void WritePlanFile(const QString& path, int floors, const DrawingExtents& ext, base::FileBatch* batch = nullptr);
// Writes the roof plan file; it ends with the roof-face group.
void WriteRoofPlanFile(const QString& path, base::FileBatch* batch = nullptr);
// Writes the CG-parts file (replaced whole; empty without parts).
void WriteCgPartsFile(const QString& path, base::FileBatch* batch = nullptr);
// The part code that carries fields 9 and 10 in one number.
float CgPartCode(float field9, float field10);
// The stored form of a part's file name (program-folder names become "\rest").
QString CgStoredName(const QString& name, int kind);

}  // namespace design
