#pragma once
// Registered plan symbols in plan input: tool 50 prepares (reads the chosen
// symbol, turns it and publishes its footprint in PickState points 1 and 2),
// tool 39 places it at each click on the current floor, after a question.
// Both read the plan palette's symbol label (its first two characters are
// the symbol number) and rotation label afresh on every run.
namespace design::symbols {

// The message of a symbol without a usable element, and the boxes' title.
inline constexpr const char* EmptySymbolMessage = "内容が登録されていません｡";
inline constexpr const char* SymbolInputTitle = "登録記号入力";
inline constexpr const char* PlaceQuestion = "選んだ記号を入れますか？";

// Runs tool 50 or 39 (the sub-command of PickState).
void RegisteredSymbolInput();

}  // namespace design::symbols
