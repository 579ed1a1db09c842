/*
 * Turns the shared project index into the texts of the structural chooser, and resets the
 * structural flags 12 to 19 of a project, alone or together with the removal of its files.
 * KozoIdxList reads the whole listing on each call and has KozoRowText format only the entries of
 * the wanted page, so no state is kept between pages.
 */
#include "structure/storage/kozo_index.h"

#include "base/paths.h"
#include "base/project_code.h"
#include "base/sjis.h"
#include "shared/project/project_index.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace structure {

KozoRowCells KozoRowText(const shared::ProjectIndexEntry& entry, int number) {
    KozoRowCells c;
    c.number = QString::number(number);
    const QString stored = entry.paddedCodeText();
    const qsizetype blank = stored.indexOf(QLatin1Char(' '));
    c.code = blank < 0 ? stored : stored.left(blank);
    c.floors = QString::number(entry.floorCount > 5 ? 0 : entry.floorCount);
    c.structure = shared::StructureName(entry.structureCode);
    // The chooser cuts these two letters off again to get the number back, so the unit must stay
    // two characters long.
    c.module = QString::number(entry.module) + QStringLiteral("mm");
    c.date = shared::IndexDateText(entry.savedDate, 51);
    const QString star = QStringLiteral("★");
    // Flag numbers in column order: column 2, for example, shows flag 12.
    const int single[8] = {1, 2, 12, 13, 14, 15, 16, 17};
    for (int k = 0; k < 8; ++k) c.flags[k] = entry.flag(single[k]) ? star : QString();
    c.flags[8] = entry.flag(18) || entry.flag(19) ? star : QString();
    // The last column gathers the flags without a column of their own, 3 to 11 and 20 to 23; one
    // set flag is enough for the star.
    bool other = false;
    for (int p = 3; p <= 11; ++p) other = other || entry.flag(p);
    for (int p = 20; p <= 23; ++p) other = other || entry.flag(p);
    c.flags[9] = other ? star : QString();
    return c;
}

KozoPage KozoIdxList(const QString& dataFolder, int pageStart) {
    KozoPage page;
    const shared::IndexListing listing = shared::ReadProjectIndex(dataFolder);
    // No index and no project found in the folder: the rows keep what they showed.
    if (listing.recordCount == 0 && listing.entries.isEmpty()) return page;
    page.hasIndex = true;
    page.count = static_cast<int>(listing.entries.size());
    for (int r = 0; r < ChooserRows; ++r) {
        // Numbers count from 1 across pages: with pageStart 12, row 0 shows project 13, which is
        // entries[12].
        const int n = pageStart + r + 1;
        if (n >= 1 && n <= page.count) page.rows[r] = KozoRowText(listing.entries[n - 1], n);
    }
    return page;
}

bool KozoIdxPut(const QString& dataFolder, const QString& code) {
    return shared::ClearIndexFlags(dataFolder, code, 12, 19);
}

QList<QString> StructFileExtensions() {
    QList<QString> ext;
    for (int n = 1; n <= 6; ++n) ext << QStringLiteral(".K%1").arg(n);
    ext << QStringLiteral(".S1");
    return ext;
}

bool DeleteStructFiles(const QString& dataFolder, const QString& code) {
    // The cleared flags and the removals are one batch under the index lock.
    return shared::DeleteDrawingFiles(dataFolder, code, 12, 19, StructFileExtensions());
}

}  // namespace structure
