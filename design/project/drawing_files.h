#pragma once
// Generated-drawing files: face drawings (".M3", ".M4", ".M9", ".HS", ".RS"),
// line drawings (".M5", ".M6", ".M7", ".M0") and the site plan (".M8"), all
// of 256-byte LineBlockRecord records after a header record; and the extents
// that drawing headers and the index update share.
#include "design/project/records.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <array>
#include <cstdint>

namespace base {
class FileBatch;
}  // namespace base

namespace design {

// Minimum x, maximum x, minimum y, maximum y; an axis without points is 0, 0.
struct DrawingExtent {
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool nonDegenerate() const { return maxX - minX != 0 && maxY - minY != 0; }
};
// Indexed 1..10 (index 0 unused): per floor, per face, or index 1 for lines.
using DrawingExtents = std::array<DrawingExtent, 11>;

// Collects points into an extent.
class ExtentBuilder {
public:
    void add(int x, int y);
    DrawingExtent result() const;

private:
    int minX_ = 30000, maxX_ = -30000, minY_ = 30000, maxY_ = -30000;
};

// ---- Readers (never create, change or delete a file) ----

// Reads a face drawing into FaceDrawingTable (shaped by the caller), FaceNext
// and DrawingParams (1,1), (1,2); empties the roof tables. Returns whether a
// stored drawing exists. With `fifthFace` (plan detail) the face after face 4
// is read into face 5.
bool MenRead(const QString& path, bool fifthFace = false);
// Reads a line drawing into DrawingLineList (5 x 5000); returns whether stored.
bool LineRead(const QString& path);
// Empties the face table and the roof tables (a drawing to be made anew).
void MenClear();

// The stored site plan: the 16 header parameter words and the line records.
struct SitePlanData {
    bool exists = false;
    std::array<int16_t, 16> params{};
    QList<LineBlockRecord> records;
};
SitePlanData ReadSitePlanFile(const QString& path);

// ---- Writers (commit atomically; RunError on failure) ----

// Face count of a face drawing by save kind: 5 plan detail, 1 section detail, else 4.
int FaceCountOfKind(int saveKind);
// Extents of faces 1..faces of FaceDrawingTable into ext[1..faces].
void MenExtent(int faces, DrawingExtents& ext);
// Writes FaceDrawingTable faces 1..faces; fills recordEnd[1..faces].
// With a batch, each writer stages its file in it instead (written when the
// batch commits).
void MenWrite(const QString& path, int faces, const DrawingExtents& ext, std::array<int16_t, 11>& recordEnd,
              base::FileBatch* batch = nullptr);
// Writes DrawingLineList; fills ext[1].
void LineWrite(const QString& path, DrawingExtents& ext, base::FileBatch* batch = nullptr);
// Writes the site plan: the records of DrawingLineList and header words 0 to
// 15 (the rest of record 1 is kept); then empties the plan counters (staged
// in a batch, the caller empties them once the batch has committed).
void SikiWrite(const QString& path, const std::array<int16_t, 16>& header, base::FileBatch* batch = nullptr);
// The header words the site plan's save preparation leaves for the saver.
inline std::array<int16_t, 16> SiteSaveHeader{};

}  // namespace design
