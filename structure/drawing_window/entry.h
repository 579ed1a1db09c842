#pragma once
// The text and dimension entries of the structural command processors:
// EntryText goes in (the callers empty it first) and comes back as the
// text of the box after OK, empty after 中止.
namespace structure {

// "文字入力": free text.
void MojinInK();
// "寸法入力": at most 5 digits; the fifth digit moves the focus to OK.
void SojinInK();

}  // namespace structure
