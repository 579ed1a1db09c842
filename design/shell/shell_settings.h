#pragma once
// Fixed settings of the main window.

namespace design {

// The maker's home page, opened by the help menu's home-page entry.
inline constexpr const char* HomePageUrl = "https://www.example.com/";

// The help file of the design program (its page is in the program folder's help folder).
inline constexpr const char* HelpFile = "TALVEN.chm";

}  // namespace design
