// Words in an edit, as the Win32 edit control has them: what a double click selects (the word at
// the point and the blanks after it) and where Ctrl+Left and Ctrl+Right go (word starts). A word
// is a run of characters other than blanks (spaces and tabs). Offsets count bytes of UTF-8 text;
// blanks are single bytes, so a word's ends always fall between characters.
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

// Where Ctrl+Right goes from offset: past the rest of the word there and the blanks after it, to
// the next word's start (or the end of the text).
inline int NextWordStart(const std::string& s, int offset) {
    const int size = static_cast<int>(s.size());
    int i = std::clamp(offset, 0, size);
    while (i < size && !Blank(s[static_cast<std::size_t>(i)])) ++i;
    while (i < size && Blank(s[static_cast<std::size_t>(i)])) ++i;
    return i;
}

// Where Ctrl+Left goes from offset: back over the blanks before it, to the start of the word
// before them (or of the one it is in).
inline int WordStartBefore(const std::string& s, int offset) {
    int i = std::clamp(offset, 0, static_cast<int>(s.size()));
    while (i > 0 && Blank(s[static_cast<std::size_t>(i - 1)])) --i;
    while (i > 0 && !Blank(s[static_cast<std::size_t>(i - 1)])) --i;
    return i;
}

}  // namespace vcl::controls
