/*
 * Keeps one opener per EditMode in a shared map; a returned pointer lasts until its entry is
 * erased.
 */
#include "design/symbols/symbol_opener.h"

#include <map>

namespace design::symbols {

namespace {
std::map<int, SymbolOpener>& Openers() {
    static std::map<int, SymbolOpener> openers;
    return openers;
}
}  // namespace

void SetSymbolOpener(int editMode, SymbolOpener opener) {
    // Without result and setResult an opener counts as empty, whatever else it holds.
    if (!opener.result && !opener.setResult) Openers().erase(editMode);
    else Openers()[editMode] = std::move(opener);
}

const SymbolOpener* SymbolOpenerOf(int editMode) {
    const auto it = Openers().find(editMode);
    return it == Openers().end() ? nullptr : &it->second;
}

}  // namespace design::symbols
