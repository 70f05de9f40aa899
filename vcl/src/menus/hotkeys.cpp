// The '&' marks of captions: "&File" shows as "File" with the F underlined, and F chooses it.
#include <cctype>

#include "vcl/Menus.hpp"

namespace vcl {

char GetHotkey(const AnsiString& Caption) {
    for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] == '&') {
            ++i;  // a literal ampersand
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(Caption[i + 1])));
    }
    return 0;
}

AnsiString StripHotkey(const AnsiString& Caption) {
    std::string out;
    for (std::size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;  // "&&" keeps one
        else if (Caption[i] == '&') continue;
        out += Caption[i];
    }
    return out;
}

}  // namespace vcl
