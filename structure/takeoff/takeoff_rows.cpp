#include "structure/takeoff/takeoff_rows.h"

#include "base/numbers.h"
#include "base/record_file.h"
#include "base/run_error.h"
#include "base/sjis.h"
#include "shared/file_names.h"
#include "shared/project/project_index.h"
#include "structure/storage/drawing_files.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace structure {

QString TakeoffUnit(int code, bool lumpAsWhole) {
    static const char* const words[TakeoffUnitCount] = {
        "　", "ケ", "㎜", "尺", "㎝", "寸", "㏄", "ｍ", "㎎", "ｇ", "㎏", "杯", "箱", "ｔ", "ｍ",
        "㎡", "平米", "立米", "冊", "枚", "本", "組", "式", "箇所", "丈", "反", "坪", "畳坪", "個", "台"};
    if (code < 1 || code > TakeoffUnitCount) return {};
    if (code == 23 && lumpAsWhole) return QStringLiteral("一式");
    return QString::fromUtf8(words[code - 1]);
}

double FromSingle(float value) { return base::Val(base::CStr(value)); }

void TakeoffRowWriter::write() {
    if (row.rowClass == 0 || row.selection == 0) return;
    row.quantity = base::CutDecimals(row.quantity, 2);
    if (row.quantity <= 0) return;
    if (row.unit < 1 || row.unit > TakeoffUnitCount) row.unit = 1;
    out_.writeLine({row.kind, row.name, row.spec, row.size, row.quantity, TakeoffUnit(row.unit, lumpAsWhole_)});
    ++rows_;
}

void TakeoffRowWriter::appendTo(const QString& workListPath) {
    WorkListAppend(workListPath, out_.bytes());
    out_ = base::TextWriter();
}

QString WorkListPath() { return StructFilePath(QString::fromLatin1(names::ExtTakeoffList)); }
QString FinalListPath() { return StructFilePath(QString::fromLatin1(names::ExtTakeoffList2)); }

// The lists are the project's files: written, and read to be rewritten,
// under its data folder's index lock, as every save of a project's file is,
// so that a restore or a delete of the project never lands between the read
// and the write, nor is undone by them.
void WorkListCreate(const QString& path) {
    if (path.isEmpty()) base::Raise(base::err::BadFileName);
    shared::SaveProjectFile(path, QByteArray());
}

void WorkListAppend(const QString& path, const QByteArray& lines) {
    if (path.isEmpty()) base::Raise(base::err::BadFileName);
    shared::SaveProjectFiles(QFileInfo(path).absolutePath(), QString(), nullptr, [&](base::FileBatch& batch) {
        bool exists = false;
        const QByteArray before = base::ReadFileBytes(path, &exists);
        if (lines.isEmpty() && exists) return;
        batch.stage(path, before + lines);
    });
}

std::vector<ListRow> ReadListRows(const QByteArray& sjis, bool strict) {
    std::vector<ListRow> rows;
    base::TextReader reader = base::TextReader::FromBytes(sjis);
    ListRow r;
    while (reader.tryInputText(r.kind)) {
        QString* rest[5] = {&r.name, &r.spec, &r.size, &r.quantity, &r.unit};
        bool whole = true;
        for (QString* field : rest)
            if (!reader.tryInputText(*field)) {
                whole = false;
                break;
            }
        if (!whole) {
            if (strict) base::Raise(base::err::PastEndOfFile);
            break;
        }
        rows.push_back(r);
    }
    return rows;
}

QByteArray FinalListBytes(const QByteArray& workList) {
    const std::vector<ListRow> rows = ReadListRows(workList, true);
    // The kind as a 16-bit integer (a kind beyond 16 bits is an overflow).
    std::vector<int> kinds;
    kinds.reserve(rows.size());
    for (const ListRow& r : rows) kinds.push_back(base::CInt(base::Val(r.kind)));
    base::TextWriter out;
    for (int k = 0; k <= 9; ++k)
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (kinds[i] != k) continue;
            const ListRow& r = rows[i];
            out.print(base::WriteForm(k) + QLatin1Char(','));
            for (const QString* t : {&r.name, &r.spec, &r.size}) out.print(QLatin1Char('"') + *t + QLatin1String("\","));
            out.print(r.quantity + QLatin1String(",\"") + r.unit + QLatin1Char('"'));
            out.newLine();
        }
    return out.bytes();
}

void FinalListBuild() {
    const QString work = WorkListPath(), list = FinalListPath();
    if (work.isEmpty() || list.isEmpty()) base::Raise(base::err::BadFileName);
    // The final list and the work list's removal are one batch: a build cut
    // at any moment leaves the old final list with the work list, or (its
    // list of renames finished by the next look into the folder) the new
    // final list alone.
    shared::SaveProjectFiles(QFileInfo(list).absolutePath(), QString(), nullptr, [&](base::FileBatch& batch) {
        bool exists = false;
        const QByteArray bytes = base::ReadFileBytes(work, &exists);
        if (!exists) base::Raise(base::err::FileNotFound, work);
        batch.stage(list, FinalListBytes(bytes));
        batch.remove(work);
    });
}

}  // namespace structure
