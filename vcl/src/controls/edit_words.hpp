// What a double click in an edit selects, as the Win32 edit control does: the word at the point
// and the blanks after it. A word is a run of characters other than blanks (spaces and tabs).
// Offsets count bytes of UTF-8 text; blanks are single bytes, so a word's ends always fall between
// characters.
#pragma once

#include <algorithm>
#include <string>

namespace vcl::controls {

struct TextRange {
    int start = 0, end = 0;
};

inline bool Blank(char c) { return c == ' ' || c == '\t'; }

// The word at the character boundary `offset` (the one a click is nearest to): the word the
// boundary lies in or ends, with the blanks that follow it; in a run of blanks, that run.
inline TextRange WordAt(const std::string& s, int offset) {
    const int size = static_cast<int>(s.size());
    const auto at = [&](int i) { return s[static_cast<std::size_t>(i)]; };
    int seed = std::clamp(offset, 0, size);
    if ((seed == size || Blank(at(seed))) && seed > 0 && !Blank(at(seed - 1))) --seed;  // a word's end
    TextRange r{seed, seed};
    const bool blanks = seed < size && Blank(at(seed));
    while (r.start > 0 && Blank(at(r.start - 1)) == blanks) --r.start;
    while (r.end < size && Blank(at(r.end)) == blanks) ++r.end;
    if (!blanks)
        while (r.end < size && Blank(at(r.end))) ++r.end;
    return r;
}

}  // namespace vcl::controls
