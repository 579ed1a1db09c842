/*
 * Maps rows of the texture dialog's lists to entries of one texture table, and prepares the
 * fitting names and outlines shown with them. The table ranges do not overlap: interior 13-92,
 * entrance 93-111, exterior 112-135 and 170-172, inner walls 136-151, floors 152-169. The name
 * lists, the fitting lists and the bounds in ListEntry depend on each other, so a row added to one
 * needs the others changed too.
 */
#include "cg3d/settings/texture_lists.h"

#include "base/numbers.h"
#include "shared/symbol_lib/symbol_lib.h"

#include <algorithm>

namespace cg3d {

QStringList ExteriorKindNames() {
    return {QStringLiteral("引違戸２枚"), QStringLiteral("引違戸３枚"), QStringLiteral("引違戸４枚"),
            QStringLiteral("ドア"),       QStringLiteral("両開ドア"),   QStringLiteral("フィックス"),
            QStringLiteral("折戸"),       QStringLiteral("片引戸"),     QStringLiteral("ｼｬｯﾀｰ")};
}

QStringList InnerWallRoomNames() {
    return {QStringLiteral("押入"), QStringLiteral("和室"), QStringLiteral("洋室"),   QStringLiteral("台所"),
            QStringLiteral("玄関"), QStringLiteral("広縁"), QStringLiteral("洗面"),   QStringLiteral("浴室"),
            QStringLiteral("ＷＣ"), QStringLiteral("床の間"), QStringLiteral("廊下"), QStringLiteral("仏間"),
            QStringLiteral("吹抜"), QStringLiteral("板の間"), QStringLiteral("店補"), QStringLiteral("事務所")};
}

QStringList FloorRoomNames() {
    return {QStringLiteral("押入"), QStringLiteral("和室"),   QStringLiteral("洋室"),   QStringLiteral("台所"),
            QStringLiteral("玄関"), QStringLiteral("広縁"),   QStringLiteral("洗面"),   QStringLiteral("浴室"),
            QStringLiteral("ＷＣ"), QStringLiteral("床の間"), QStringLiteral("廊下"),   QStringLiteral("仏間"),
            QStringLiteral("吹抜"), QStringLiteral("板の間"), QStringLiteral("店舗"),   QStringLiteral("ﾍﾞﾗﾝﾀﾞ"),
            QStringLiteral("事務所"), QStringLiteral("その他")};
}

// The bounds equal the list lengths less one. Floor position 17, the last of 18 names, gives 169;
// position 18 gives -1, as does ExteriorList, whose rows have three entries each.
int ListEntry(int list, int p) {
    if (p < 0) return -1;
    switch (list) {
    case EntranceList: return p <= 18 ? p + 93 : -1;
    case InteriorList: return p <= 79 ? p + 13 : -1;
    case InnerWallList: return p <= 15 ? p + 136 : -1;
    case FloorList: return p <= 17 ? p + 152 : -1;
    default: return -1;
    }
}

// Position 7 gives 133, 134 and 135. The next entry, 136, already belongs to the inner walls,
// which is why position 8 has its own case.
std::array<int, 3> ExteriorEntries(int p) {
    if (p < 0 || p > 8) return {-1, -1, -1};
    if (p == 8) return {170, 171, 172};
    return {112 + 3 * p, 113 + 3 * p, 114 + 3 * p};
}

FittingItems ReadFittingItems(const shared::symlib::SymbolLibrary& lib) {
    FittingItems items;
    if (lib.recordCount() < 11) return items;
    for (int n = 1; n <= 99; ++n) {
        const QString name = lib.shortName(n);
        // Entrance numbering restarts, so fitting 81 is shown as 1 and stands at position 0.
        if (n <= 80) items.interior << shared::symlib::ChoiceText(n, name, false);
        else items.entrance << shared::symlib::ChoiceText(n - 80, name, false);
    }
    return items;
}

FittingOutlineT FittingOutline(const shared::symlib::SymbolLibrary& lib, int n) {
    FittingOutlineT out;
    if (lib.hasBlock(n))
        for (const auto& e : lib.elements(n)) {
            if (out.elements.size() >= 150) break;
            out.elements.push_back({e[0], e[1], e[2], e[3]});
        }
    // The placeholder keeps front() valid for a fitting without elements; s is then 0.
    if (out.elements.empty()) out.elements.push_back({0, 0, 0, 0});
    // The frame is copied because the loop below shifts the first element as well. A frame of 100,
    // 50, 1000, 2050 gives w = 90, h = 200 and s = 200.
    const auto frame = out.elements.front();
    const int x0 = frame[0], y0 = frame[1];
    const int w = base::CInt((frame[2] - x0) / 10.0), h = base::CInt((frame[3] - y0) / 10.0);
    out.s = std::max(w, h);
    for (auto& e : out.elements) {
        e[0] -= x0;
        e[2] -= x0;
        e[1] -= y0;
        e[3] -= y0;
    }
    return out;
}

}  // namespace cg3d
