#pragma once
// The project index as the structural program shows and resets it: the rows
// of its chooser (KozoIdxList), the reset of its drawing flags (KozoIdxPut)
// and the bulk deletion of a project's structural files.
#include "shared/project/records.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <array>

namespace structure {

inline constexpr int ChooserRows = 12;
// Flag columns: 平面図, 屋根伏, 基礎図, 土台伏, 柱伏, 小屋伏, 電気設, 給排水, 数量, その他.
inline constexpr int ChooserFlagColumns = 10;

struct KozoRowCells {
    QString number, code, floors, structure, module, date;
    std::array<QString, ChooserFlagColumns> flags;
};
// The cells of entry `number` (from 1): the code before its first blank, a
// floor count above 5 as 0, years up to 50 in the 2000s.
KozoRowCells KozoRowText(const shared::ProjectIndexEntry& entry, int number);

struct KozoPage {
    bool hasIndex = false;  // false: the rows keep what they showed
    int count = 0;
    std::array<KozoRowCells, ChooserRows> rows;
};
// The page of the index of `dataFolder` after `pageStart` entries, with the
// projects of the folder that it does not list after its own. A missing or
// empty index over a folder of no project gives no page; the index is left
// as it is.
KozoPage KozoIdxList(const QString& dataFolder, int pageStart);

// Clears drawing flags 12..19 of the project's entry (true when one changed).
bool KozoIdxPut(const QString& dataFolder, const QString& code);

// The files the bulk deletion removes: code + ".K1" .. ".K6" and ".S1".
QList<QString> StructFileExtensions();
// Resets the index flags and deletes the existing structural files of a
// valid code, as one batch under the index lock (a delete cut short is
// finished by the next listing); refused (false, nothing touched) for any
// other code.
bool DeleteStructFiles(const QString& dataFolder, const QString& code);

}  // namespace structure
