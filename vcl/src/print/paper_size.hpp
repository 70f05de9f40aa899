// The paper a page defaults to when nothing better is known: the locale's paper (LC_PAPER), which is
// US Letter in the locales that use it and A4 everywhere else.
#pragma once

namespace vcl::print {

struct PaperSize {
    const char* media;       // the media name the spooler uses for it
    int widthHundredthsMm;
    int heightHundredthsMm;
};

inline constexpr PaperSize kPaperA4{"iso_a4_210x297mm", 21000, 29700};
inline constexpr PaperSize kPaperLetter{"na_letter_8.5x11in", 21590, 27940};

// Reads the environment's LC_PAPER without changing the process's locale.
PaperSize LocalePaper();

}  // namespace vcl::print
