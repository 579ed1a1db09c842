#pragma once
// How a chooser hands its choice back to the palette that opened it. Each
// palette that opens a chooser registers one opener under its EditMode; the
// chooser writes the result (and the turn, where the palette takes one) into
// the palette's labels and, on closing, switches the palette's
// registered-symbol option on when its result label is not empty.
#include <QtCore/QString>

#include <functional>

namespace design::symbols {

struct SymbolOpener {
    std::function<QString()> result;                 // caption of the result label
    std::function<void(const QString&)> setResult;   // writes the result label
    std::function<void(const QString&)> setTurn;     // writes the rotation label (empty: no turn)
    std::function<void()> switchOn;                  // the palette's registered-symbol option on
    std::function<bool()> standardLibrary;           // annotation palette: "標準記号" is chosen
};

// Registers (or with an empty opener removes) the opener of an EditMode.
void SetSymbolOpener(int editMode, SymbolOpener opener);
// The opener of an EditMode, nullptr for none.
const SymbolOpener* SymbolOpenerOf(int editMode);

}  // namespace design::symbols
