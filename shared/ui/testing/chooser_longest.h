#pragma once
// The longest texts the project choosers' cells are given by a project index
// entry: number, code (six single-byte capitals, digits or katakana; W and M
// are the widest), floors, structure, module and date.
#include "platform/testing/text_fit.h"
#include "platform/ui/controls.h"

#include <QtCore/QStringList>

namespace shared::testing {

// F is a chooser window with the cell arrays Label20 (number), Label2 (code),
// Label3 (floors), Label5 (module), Label6 (date) and, when `withStructure`,
// Label4 (structure).
template <class F>
void ChooserLongestTexts(const F& f, platform::testing::TextFitRules& r, bool withStructure) {
    for (size_t k = 0; k < f.Label2.size(); ++k) {
        r.longest.insert(f.Label20[k], {QStringLiteral("999")});
        r.longest.insert(f.Label2[k], {QStringLiteral("XXXXXX"), QStringLiteral("WWWWWW"), QStringLiteral("MMMMMM")});
        r.longest.insert(f.Label3[k], {QStringLiteral("5")});
        if constexpr (requires { f.Label4; })
            if (withStructure)
                r.longest.insert(f.Label4[k], {QStringLiteral("木造"), QStringLiteral("2×4"), QStringLiteral("鉄骨"),
                                               QStringLiteral("ＲＣ"), QStringLiteral("SRC"), QStringLiteral("組積")});
        r.longest.insert(f.Label5[k], {QStringLiteral("1820mm"), QStringLiteral("2010mm")});
        r.longest.insert(f.Label6[k], {QStringLiteral("2026/12/17")});
    }
}

}  // namespace shared::testing
