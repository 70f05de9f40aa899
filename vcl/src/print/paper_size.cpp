#include "print/paper_size.hpp"

#include <clocale>
#include <cstdint>
#include <langinfo.h>
#include <locale.h>

namespace vcl::print {

PaperSize LocalePaper() {
    locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return kPaperA4;
    // glibc returns the paper's size in millimetres cast to a pointer.
    auto widthMm = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
    auto heightMm = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
    freelocale(loc);
    if (widthMm == 216 && heightMm == 279) return kPaperLetter;
    return kPaperA4;
}

}  // namespace vcl::print
