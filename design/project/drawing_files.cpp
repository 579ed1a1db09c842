/*
 * Reads and writes the generated-drawing files, moving entries between fixed-size records and the
 * in-memory face and line tables. Record 1 is a header; each later record holds 25 entries of five
 * 16-bit values, and an entry whose fifth value is not positive counts as empty. MenRead and
 * LineRead keep entries at their file positions, while the writers use FillBlock to close the gaps
 * left by deleted elements. MenWrite takes its extents ready-made, as MenExtent computes them,
 * whereas LineWrite works out its own. The writers depend on the tables and their next-free
 * counters being filled beforehand.
 */
#include "design/project/drawing_files.h"

#include "base/bytes.h"
#include "base/record_file.h"
#include "base/sjis.h"
#include "design/project/design_model.h"

#include <algorithm>

namespace design {

namespace {

// A partial record at the end is not counted: 600 bytes give two records of 256. A result below 2
// means nothing follows the header.
int WholeRecords(const base::RecordFile& f) { return static_cast<int>(f.byteSize() / RecordBytes); }

void EnsureFaceNext4() {
    // A counter table that already covers more faces, such as the five of a plan detail, keeps its
    // shape, and counters past face 4 keep their values.
    if (FaceNext.LBound() > 1 || FaceNext.UBound() < 4) ShapeFaceNext(4);
    for (int f = 1; f <= 4; ++f) FaceNext(f) = 1;
}

int16_t FaceValue(int face, int value, int element) {
    return FaceDrawingTable.InBounds(face, value, element) ? FaceDrawingTable(face, value, element) : int16_t{0};
}

// Writes a provisional header (word 0 = 1) into a file shorter than one record.
void ProvisionalHeader(base::RecordFile& file) {
    // The writers later read record 1 back and change only some of its words, so it has to exist;
    // a header already there is left alone and keeps its other words.
    if (file.byteSize() < RecordBytes) {
        QByteArray h(RecordBytes, '\0');
        base::PutI16(h, 0, 1);
        file.setRecord(1, h);
    }
}

// Fills one block of 25 entries from a list of positions. `live(p)` tells an
// element in use, `more(p)` whether positions after p may still hold one.
template <typename Live, typename More, typename Copy>
LineBlockRecord FillBlock(int b, int& skip, Live live, More more, Copy copy) {
    LineBlockRecord rec;
    int e = 1;
    while (e <= 25) {
        // `skip` counts the deleted elements passed so far and carries over between blocks. With
        // element 3 deleted, slot 3 of block 1 takes element 4, slot 25 takes element 26, and
        // block 2 starts at 25 + 1 + 1 = 27.
        const int p = (b - 1) * 25 + e + skip;
        if (live(p)) {
            copy(p, rec.entry[e - 1]);
            ++e;
        } else if (more(p)) {
            ++skip;
        } else {
            break;  // remaining entries stay zero
        }
    }
    return rec;
}

}  // namespace

void ExtentBuilder::add(int x, int y) {
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

DrawingExtent ExtentBuilder::result() const {
    DrawingExtent e;
    // The start values double as the mark of an axis that received no point; such an axis stays 0,
    // 0 instead of becoming a reversed range.
    if (minX_ != 30000 && maxX_ != -30000) {
        e.minX = static_cast<int16_t>(minX_);
        e.maxX = static_cast<int16_t>(maxX_);
    }
    if (minY_ != 30000 && maxY_ != -30000) {
        e.minY = static_cast<int16_t>(minY_);
        e.maxY = static_cast<int16_t>(maxY_);
    }
    return e;
}

void MenClear() {
    ShapeFaceTable(4, 2);
    ShapeRoofTables(2, 2);
    EnsureFaceNext4();
}

// FaceDrawingTable must already have its bounds, since entries outside them are dropped. The roof
// tables and counters 1 to 4 are reset even when the file turns out to be absent.
bool MenRead(const QString& path, bool fifthFace) {
    ShapeRoofTables(2, 2);
    EnsureFaceNext4();
    bool stored = false;
    const base::RecordFile file(path);
    const int n = WholeRecords(file);
    if (n < 2) return false;  // absent: left alone
    const QByteArray h = file.record(1);
    int end[6] = {0};
    // Each end word is the absolute number of the face's last record, with the header as record 1;
    // 0 means the face is not stored.
    for (int f = 1; f <= 4; ++f) end[f] = base::GetI16(h, 2 * f);
    // The plan detail's fifth sheet ends at word 7; files of older saves left it 0.
    if (fifthFace) end[5] = base::GetI16(h, 12);
    const int lastFace = fifthFace && end[5] != 0 ? 5 : 4;
    DrawingParams(1, 1) = base::GetI16(h, 10);
    DrawingParams(1, 2) = base::GetI16(h, 14);

    auto takeRecord = [&](int face, int r, const LineBlockRecord& rec, int& count) {
        for (int e = 1; e <= 25; ++e) {
            // Taken by value because the character conversion below changes it in place.
            auto v = rec.entry[e - 1];
            if (v[4] <= 0) continue;
            // Entries dropped for lack of room are counted too, so the face's counter can pass the
            // table's upper bound; users must check InBounds, as MenExtent does.
            ++count;
            if (v[4] == 11) base::JisToSjis(v[3]);
            const int pos = 25 * (r - 1) + e;
            if (!FaceDrawingTable.InBounds(face, 5, pos)) continue;  // beyond the face's room: dropped
            for (int k = 0; k < 5; ++k) FaceDrawingTable(face, k + 1, pos) = v[k];
        }
    };

    int p = 1;
    bool face4Complete = false;
    for (int f = 1; f <= lastFace; ++f) {
        int r = 1, c = 0;
        while (true) {
            // Guards against a file that ends before the record its header promises; what was read
            // up to there stays in the table.
            if (n < p + r || end[f] == 0) break;
            takeRecord(f, r, LineBlockRecord::unpack(file.record(p + r)), c);
            // `p` is the last record before this face. With p = 1 and an end word of 3 the face
            // owns records 2 and 3, so r = 2 is its last. Only reaching such an end makes the
            // drawing count as stored.
            if (r >= end[f] - p) {
                stored = true;
                if (f == 4) face4Complete = true;
                break;
            }
            ++r;
        }
        // The cap keeps the counter within 16 bits: 32766 + 1 is the largest value an int16_t
        // holds.
        if (FaceNext.InBounds(f)) FaceNext(f) = static_cast<int16_t>(std::min(c, 32766) + 1);
        p += r;
    }
    // In a file of an older save the fifth face follows face 4 without an end
    // mark. Its records are full ones followed by one with a free last entry,
    // so that record ends it.
    if (fifthFace && lastFace == 4 && face4Complete && FaceNext.InBounds(5)) {
        int c = 0;
        for (int r = 1; p + r <= n; ++r) {
            const LineBlockRecord rec = LineBlockRecord::unpack(file.record(p + r));
            takeRecord(5, r, rec, c);
            if (rec.entry[24][4] <= 0) break;
        }
        FaceNext(5) = static_cast<int16_t>(std::min(c, 32766) + 1);
    }
    return stored;
}

bool LineRead(const QString& path) {
    ShapeFaceTable(4, 2);
    EnsureFaceNext4();
    ShapeLineList(LineListCapacity);
    const base::RecordFile file(path);
    const int n = WholeRecords(file);
    if (n < 2) return false;
    // A count past the file's end is cut to the records the file holds.
    const int count = std::min<int>(base::GetI16(file.record(1), 0), n - 1);
    int next = 1;
    for (int k = 1; k <= count; ++k) {
        const LineBlockRecord rec = LineBlockRecord::unpack(file.record(k + 1));
        for (int e = 1; e <= 25; ++e) {
            const auto& v = rec.entry[e - 1];
            if (v[4] <= 0) continue;
            const int pos = 25 * (k - 1) + e;
            if (pos > LineListCapacity) continue;
            for (int j = 0; j < 5; ++j) DrawingLineList(j + 1, pos) = v[j];
            // Lines keep their places: the next free one follows the highest,
            // so an empty entry before it loses nothing at the next save.
            next = std::max(next, pos + 1);
        }
    }
    DrawingLineNext = static_cast<int16_t>(next);
    return true;
}

SitePlanData ReadSitePlanFile(const QString& path) {
    SitePlanData d;
    const base::RecordFile file(path);
    const int n = WholeRecords(file);
    if (n < 2) return d;
    d.exists = true;
    const QByteArray h = file.record(1);
    for (int w = 0; w < 16; ++w) d.params[w] = base::GetI16(h, 2 * w);
    // Records are handed over unfiltered, empty entries included, and their number follows from
    // the file length alone. The shared tables are not touched.
    for (int r = 2; r <= n; ++r) d.records.append(LineBlockRecord::unpack(file.record(r)));
    return d;
}

int FaceCountOfKind(int saveKind) { return saveKind == 11 ? 5 : saveKind == 12 ? 1 : 4; }

void MenExtent(int faces, DrawingExtents& ext) {
    // The second limit keeps the index inside ext, which has slots 0 to 10. Slots past `faces`
    // keep their old contents.
    for (int f = 1; f <= faces && f <= 10; ++f) {
        ExtentBuilder b;
        const int last = FaceNext.InBounds(f) ? FaceNext(f) - 1 : 0;
        for (int i = 1; i <= last && FaceDrawingTable.InBounds(f, 5, i); ++i) {
            const int kind = FaceDrawingTable(f, 5, i);
            // Kinds above 1000 do not widen the extent, although MenWrite still stores them.
            if (kind < 1 || kind > 1000) continue;
            b.add(FaceDrawingTable(f, 1, i), FaceDrawingTable(f, 2, i));
            // For kinds 11 and 12 values 3 and 4 are not a second point, so only the first pair
            // counts.
            if (kind != 11 && kind != 12) b.add(FaceDrawingTable(f, 3, i), FaceDrawingTable(f, 4, i));
        }
        ext[f] = b.result();
    }
}

void MenWrite(const QString& path, int faces, const DrawingExtents& ext, std::array<int16_t, 11>& recordEnd,
              base::FileBatch* batch) {
    base::RecordFile file(path);
    ProvisionalHeader(file);
    int r = 1;
    for (int f = 1; f <= faces; ++f) {
        // FaceNext holds the next free index, so the last used one is one less; a face without a
        // counter is written as empty.
        const int count = FaceNext.InBounds(f) ? FaceNext(f) - 1 : 0;
        // Only elements inside the counted range are written.
        auto live = [&](int p) { return p <= count && FaceValue(f, 5, p) > 0; };
        auto more = [&](int p) { return p < count; };
        auto copy = [&](int p, std::array<int16_t, 5>& out) {
            for (int k = 0; k < 5; ++k) out[k] = FaceValue(f, k + 1, p);
        };
        int skip = 0, b = 1;
        while (true) {
            const LineBlockRecord rec = FillBlock(b, skip, live, more, copy);
            file.setRecord(r + b, rec.pack());
            // `skip` grows while blocks are filled, so the test is repeated after each one. With
            // 52 elements, 3 of them deleted in the first block, 49 / 25 + 1 gives 2 records; 50
            // live ones give 3, the last empty. An empty face still takes one record, so a stored
            // end word is at least 2.
            if (b < (count - skip) / 25 + 1) {
                ++b;
                continue;
            }
            break;
        }
        r += b;
        recordEnd[f] = static_cast<int16_t>(r);
    }
    // Read back, not built anew, so that header words not set below survive the save.
    QByteArray h = file.record(1);
    base::PutI16(h, 0, 1);
    for (int f = 1; f <= 4; ++f) base::PutI16(h, 2 * f, f <= faces ? recordEnd[f] : int16_t{0});
    base::PutI16(h, 10, DrawingParams.InBounds(1, 1) ? DrawingParams(1, 1) : int16_t{0});
    // Word 7 ends the fifth sheet of the plan detail, so that its readers find it.
    base::PutI16(h, 12, faces >= 5 ? recordEnd[5] : int16_t{0});
    base::PutI16(h, 14, DrawingParams.InBounds(1, 2) ? DrawingParams(1, 2) : int16_t{0});
    for (int f = 1; f <= 5; ++f) {
        if (f == 5 && faces < 5) break;  // entry 7 belongs to the plan detail only
        // Faces 2 to 4 that this drawing does not have get zeros, which clears extents left by an
        // earlier save.
        const DrawingExtent e = f <= faces ? ext[f] : DrawingExtent{};
        // Each face has four extent words at a stride of five: face 1 uses words 10 to 13, face 2
        // words 15 to 18, counted from 0.
        const int w = 10 + 5 * (f - 1);
        base::PutI16(h, 2 * w, e.minX);
        base::PutI16(h, 2 * (w + 1), e.maxX);
        base::PutI16(h, 2 * (w + 2), e.minY);
        base::PutI16(h, 2 * (w + 3), e.maxY);
    }
    file.setRecord(1, h);
    if (batch)
        file.commit(*batch);
    else
        file.commit();
}

namespace {
int16_t LineValue(int value, int line) {
    return DrawingLineList.InBounds(value, line) ? DrawingLineList(value, line) : int16_t{0};
}
}  // namespace

void LineWrite(const QString& path, DrawingExtents& ext, base::FileBatch* batch) {
    const int next = DrawingLineNext;
    ExtentBuilder eb;
    for (int i = 1; i < next && DrawingLineList.InBounds(5, i); ++i) {
        // Only lines whose fifth value is exactly 1 shape the extent; the others are still written
        // below.
        if (DrawingLineList(5, i) != 1) continue;
        eb.add(DrawingLineList(1, i), DrawingLineList(2, i));
        eb.add(DrawingLineList(3, i), DrawingLineList(4, i));
    }
    ext[1] = eb.result();

    base::RecordFile file(path);
    ProvisionalHeader(file);
    auto live = [&](int p) { return p < next && p <= LineListCapacity && LineValue(5, p) > 0; };
    auto more = [&](int p) { return p < next; };
    auto copy = [&](int p, std::array<int16_t, 5>& out) {
        for (int k = 0; k < 5; ++k) out[k] = LineValue(k + 1, p);
    };
    int skip = 0, b = 1;
    while (true) {
        const LineBlockRecord rec = FillBlock(b, skip, live, more, copy);
        file.setRecord(b + 1, rec.pack());
        // `next` is one past the last line, so the final record may be empty: 24 lines give 25 /
        // 25 + 1 = 2 records.
        if (b < (next - skip) / 25 + 1) {
            ++b;
            continue;
        }
        break;
    }
    QByteArray h = file.record(1);
    // LineRead stops after this many records, so records remaining from a longer earlier save are
    // not read.
    base::PutI16(h, 0, static_cast<int16_t>(b));
    base::PutI16(h, 10, ext[1].minX);
    base::PutI16(h, 12, ext[1].maxX);
    base::PutI16(h, 14, ext[1].minY);
    base::PutI16(h, 16, ext[1].maxY);
    file.setRecord(1, h);
    if (batch)
        file.commit(*batch);
    else
        file.commit();
}

void SikiWrite(const QString& path, const std::array<int16_t, 16>& header, base::FileBatch* batch) {
    const int next = DrawingLineNext;
    base::RecordFile file(path);
    ProvisionalHeader(file);
    auto live = [&](int p) { return p < next && LineValue(5, p) > 0; };
    auto more = [&](int p) { return p < next; };
    auto copy = [&](int p, std::array<int16_t, 5>& out) {
        for (int k = 0; k < 5; ++k) out[k] = LineValue(k + 1, p);
    };
    // Fixed before deleted lines are skipped, so closing the gaps can leave empty records at the
    // end: with next = 61 and 20 lines deleted, three records are written and the third is empty.
    const int blocks = next / 25 + 1;
    int skip = 0;
    for (int b = 1; b <= blocks; ++b) file.setRecord(b + 1, FillBlock(b, skip, live, more, copy).pack());
    QByteArray h = file.record(1);
    for (int w = 0; w < 16; ++w) base::PutI16(h, 2 * w, header[w]);
    file.setRecord(1, h);
    // The site plan has no record count: the file ends with its last line record.
    file.truncateAfter(blocks + 1);
    if (batch) {
        file.commit(*batch);
        return;
    }
    file.commit();
    // Done after the commit, so a failed write that throws leaves the plan counters as they were.
    EmptyPlanCounters();
}

}  // namespace design
