/*
 * Turns the text encoding into tokens, one at a time, with a single token of look-ahead that the
 * caller inspects before asking for the next. Next skips blanks and picks a routine from the first
 * byte; that routine fills the shared token and moves the shared position. Strings are decoded as
 * they are scanned, while fractional numbers stay text because their type depends on a suffix. Hex
 * blocks bypass the tokens: the caller asks for one while '{' is current. Errors end the scan by
 * exception and carry a line number.
 */
#include "streaming/form_text_lexer.hpp"

#include <cstring>

#include "streaming/form_names.hpp"
#include "streaming/form_unicode.hpp"
#include "vcl/FormTree.hpp"
#include "vcl/System.hpp"

namespace vcl::streaming {

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything that is not a hex digit. That includes the 0 that Peek returns past the
// end, so digit loops stop there without a separate end test.
int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Printable characters are shown in quotes; blanks, control codes and bytes from 0x7F up would be
// unreadable, so they appear by number: a space is "character #32".
std::string DescribeByte(unsigned char c) {
    if (c > ' ' && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
    return "character #" + std::to_string(c);
}

}  // namespace

// The kind is tested first, so a quoted 'end' is a string and is not taken for the keyword.
bool TextToken::IsKeyword(std::string_view word) const {
    return kind == Name && SameText(text, word);
}

// Names and numbers are cut to 40 bytes to keep messages short. A string's content is left out
// altogether.
std::string TextToken::Describe() const {
    switch (kind) {
        case End: return "end of file";
        case Symbol: return std::string("'") + symbol + "'";
        case Name: return "'" + text.substr(0, 40) + "'";
        case Integer:
        case Float: return "number " + std::string(source.substr(0, 40));
        case String: return "string";
    }
    return "token";
}

TextLexer::TextLexer(std::string_view input) : input_(input) {
    if (input_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a UTF-8 byte order mark
    // The first token is read here, so Current is valid at once, and bad input can already throw
    // from the constructor.
    Next();
}

// The line is passed in because the two callers differ: the parser means the line where a token
// began, the lexer the line it has reached.
void TextLexer::Fail(int line, const std::string& message) const {
    throw EParserError("Line " + std::to_string(line) + ": " + message);
}

void TextLexer::Expected(const std::string& what) const {
    Fail(token_.line, what + " expected but " + token_.Describe() + " found");
}

void TextLexer::SkipSpace() {
    while (!AtEnd()) {
        const unsigned char c = Peek();
        if (c == '\n') {
            // Only the LF of a CR LF pair is counted, so such a line end adds one line, not two.
            ++line_;
        } else if (c == '\r') {
            if (Peek(1) != '\n') ++line_;  // a lone CR ends a line too
        } else if (c != ' ' && c != '\t' && c != '\f' && c != '\v') {
            break;
        }
        ++pos_;
    }
}

void TextLexer::Next() {
    SkipSpace();
    // Starting from a fresh token keeps an old suffix, digit count or text from leaking into the
    // next one. At the end of input it stays End, so further calls are harmless.
    token_ = TextToken{};
    // Recorded before scanning, so a string continued over several lines reports the line where it
    // starts.
    token_.line = line_;
    if (AtEnd()) return;
    const std::size_t start = pos_;
    const unsigned char c = Peek();
    if (IsNameStart(c)) {
        LexName();
    } else if (IsDigit(c) || c == '-' || c == '$') {
        LexNumber();
    } else if (c == '\'' || c == '#') {
        LexString();
    } else if (std::strchr("=:[](){}<>,+", c) != nullptr && c != 0) {
        token_.kind = TextToken::Symbol;
        token_.symbol = static_cast<char>(c);
        ++pos_;
    } else {
        Fail(line_, "invalid " + DescribeByte(c));
    }
    token_.source = input_.substr(start, pos_ - start);
}

void TextLexer::LexName() {
    const std::size_t start = pos_;
    // Each round takes one part of a dotted name, so "Unit1.TForm1" is one token. A dot counts
    // only when a name can start after it; otherwise it is left for the next token.
    do {
        if (pos_ != start) ++pos_;  // the '.' between parts
        ++pos_;
        while (IsNameChar(Peek())) ++pos_;
    } while (Peek() == '.' && IsNameStart(Peek(1)));
    if (pos_ - start > kMaxNameBytes) Fail(line_, "name longer than 255 bytes");
    token_.kind = TextToken::Name;
    token_.text.assign(input_.substr(start, pos_ - start));
}

void TextLexer::LexNumber() {
    const std::size_t start = pos_;
    // Moves to the end of the malformed word first, so the message quotes all of it: '12abc' and
    // not '12'.
    const auto invalid = [&] {
        while (IsNameChar(Peek()) || Peek() == '.') ++pos_;
        Fail(line_, "invalid number '" + std::string(input_.substr(start, pos_ - start)) + "'");
    };
    if (Peek() == '$') {
        ++pos_;
        std::uint64_t value = 0;
        int significant = 0;
        if (HexValue(Peek()) < 0) Fail(line_, "hex digits expected after '$'");
        for (int h; (h = HexValue(Peek())) >= 0; ++pos_) {
            // Leading zeros do not count toward the 16 digits that fill 64 bits, so
            // $00000000000000001 is accepted although it has 17.
            if (value != 0 || h != 0) ++significant;
            if (significant > 16) Fail(line_, "integer out of range");
            value = value << 4 | static_cast<unsigned>(h);
        }
        if (IsNameChar(Peek())) invalid();
        token_.kind = TextToken::Integer;
        token_.integer = static_cast<std::int64_t>(value);  // $FFFFFFFFFFFFFFFF is -1
        // Counts leading zeros too: $00FF gives the value 255 with 4 digits, which lets the writer
        // restore the same width.
        token_.hexDigits = static_cast<int>(pos_ - start - 1);
        return;
    }
    const bool negative = Peek() == '-';
    if (negative) {
        ++pos_;
        if (!IsDigit(Peek())) Fail(line_, "digit expected after '-'");
    }
    bool isFloat = false;
    while (IsDigit(Peek())) ++pos_;
    // The dot needs a digit after it. In "1." it is not consumed, and the check after the suffix
    // then rejects the number.
    if (Peek() == '.' && IsDigit(Peek(1))) {
        isFloat = true;
        ++pos_;
        while (IsDigit(Peek())) ++pos_;
    }
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
        isFloat = true;
        // Skips the 'e' and the sign or first digit after it; the condition above has made sure
        // that a digit is there.
        pos_ += 2;
        while (IsDigit(Peek())) ++pos_;
    }
    const std::string_view number = input_.substr(start, pos_ - start);
    // Setting bit 0x20 folds upper case to lower. A suffix counts only when no name character
    // follows, so "5c" is a currency value but "5cm" is an invalid number.
    const unsigned char suffix = static_cast<unsigned char>(Peek() | 0x20);
    if ((suffix == 's' || suffix == 'c' || suffix == 'd') && !IsNameChar(Peek(1))) {
        isFloat = true;
        token_.floatSuffix = static_cast<char>(suffix);
        ++pos_;
    }
    if (IsNameChar(Peek()) || Peek() == '.') invalid();
    if (isFloat) {
        token_.kind = TextToken::Float;
        token_.text.assign(number);
        return;
    }
    std::uint64_t magnitude = 0;
    // The negative range is one larger: -9223372036854775808 is accepted, its positive counterpart
    // is not.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    for (char d : number.substr(negative ? 1 : 0)) {
        const unsigned digit = static_cast<unsigned>(d - '0');
        // Tested before multiplying, so the magnitude cannot wrap. For a positive number ending in
        // 8, (9223372036854775807 - 8) / 10 is 922337203685477579, and a magnitude of
        // 922337203685477580 is refused; with a final 7 it passes.
        if (magnitude > (limit - digit) / 10) Fail(line_, "integer out of range");
        magnitude = magnitude * 10 + digit;
    }
    token_.kind = TextToken::Integer;
    // Negated while still unsigned, because a magnitude of 2^63 has no positive signed form.
    token_.integer = negative ? static_cast<std::int64_t>(0 - magnitude)
                              : static_cast<std::int64_t>(magnitude);
}

// pendingHigh belongs to LexString and survives between escapes and fragments. #55357#56832 is
// 0xD83D, 0xDE00: the first is held back, the second gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
// counted as one character.
void TextLexer::AddCharacter(char32_t cp, char32_t& pendingHigh) {
    // Characters beyond the 16-bit range arrive as two escapes, a surrogate pair, which a line
    // break with ' +' may separate.
    if (pendingHigh != 0) {
        if (!IsLowSurrogate(cp)) Fail(line_, "unpaired surrogate in string");
        cp = 0x10000 + ((pendingHigh - 0xD800) << 10) + (cp - 0xDC00);
        pendingHigh = 0;
    } else if (IsHighSurrogate(cp)) {
        pendingHigh = cp;
        return;
    } else if (IsLowSurrogate(cp)) {
        Fail(line_, "unpaired surrogate in string");
    }
    AppendUtf8(token_.text, cp);
    ++token_.characters;
    if (cp > 0xFF) token_.wide = true;
    // The limit is on UTF-8 bytes, not on characters.
    if (token_.text.size() > kFormMaxStringBytes) Fail(line_, "string longer than 16 MiB");
}

void TextLexer::LexString() {
    token_.kind = TextToken::String;
    char32_t pendingHigh = 0;
    for (;;) {
        const unsigned char c = Peek();
        if (c == '\'' && !AtEnd()) {
            ++pos_;
            for (;;) {
                if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail(line_, "unterminated string");
                if (Peek() == '\'') {
                    ++pos_;
                    // A second quote directly after the first stands for one quote character; a
                    // single one closes this part.
                    if (Peek() != '\'') break;
                    ++pos_;
                    AddCharacter('\'', pendingHigh);
                    continue;
                }
                // Quoted text is UTF-8; a byte that does not start a valid sequence is taken as
                // the character of that code, so files in a single-byte code page still load.
                std::size_t i = pos_;
                char32_t cp;
                if (NextUtf8(input_, i, cp)) {
                    pos_ = i;
                } else {
                    cp = Peek();
                    ++pos_;
                }
                AddCharacter(cp, pendingHigh);
            }
        } else if (c == '#' && !AtEnd()) {
            ++pos_;
            const bool hex = Peek() == '$';
            if (hex) ++pos_;
            char32_t code = 0;
            bool any = false;
            for (;;) {
                const int d = hex ? HexValue(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
                if (d < 0) break;
                code = code * (hex ? 16 : 10) + static_cast<char32_t>(d);
                // Checked after each digit, so the code is at most 0x10FFFF before the next
                // multiplication and cannot overflow 32 bits.
                if (code > 0x10FFFF) Fail(line_, "character code out of range");
                any = true;
                ++pos_;
            }
            if (!any) Fail(line_, "character code expected after '#'");
            AddCharacter(code, pendingHigh);
        } else {
            // The adjacent parts end here; ' +' joins the next fragment.
            const std::size_t savedPos = pos_;
            const int savedLine = line_;
            SkipSpace();
            if (Peek() == '+' && !AtEnd()) {
                ++pos_;
                SkipSpace();
                if ((Peek() == '\'' || Peek() == '#') && !AtEnd()) continue;
                Fail(line_, "string expected after '+'");
            }
            // No '+' followed, so the blanks are given back. Position and line must be restored
            // together, or Next would count the skipped line ends twice.
            pos_ = savedPos;
            line_ = savedLine;
            break;
        }
    }
    if (pendingHigh != 0) Fail(line_, "unpaired surrogate in string");
}

// The position is just behind the '{' on entry. Blanks and line breaks may stand between bytes but
// not between the two digits of one byte, so "{0A 1 2}" fails as an odd number of digits. "{}"
// gives an empty string.
std::string TextLexer::ReadHexBlock() {
    std::string bytes;
    for (;;) {
        SkipSpace();
        if (AtEnd()) Fail(line_, "'}' expected but end of file found");
        if (Peek() == '}') {
            ++pos_;
            break;
        }
        const int hi = HexValue(Peek());
        if (hi < 0) Fail(line_, "hex digit expected but " + DescribeByte(Peek()) + " found");
        ++pos_;
        const int lo = AtEnd() ? -1 : HexValue(Peek());
        if (lo < 0) {
            if (!AtEnd() && (Peek() == '}' || Peek() <= ' ')) Fail(line_, "odd number of hex digits");
            Fail(line_, "hex digit expected but " + (AtEnd() ? std::string("end of file") : DescribeByte(Peek())) + " found");
        }
        ++pos_;
        bytes += static_cast<char>(hi << 4 | lo);
        if (bytes.size() > kFormMaxBinaryBytes) Fail(line_, "binary value longer than 64 MiB");
    }
    // Replaces the '{' token, which stayed current while the digits were read.
    Next();
    return bytes;
}

}  // namespace vcl::streaming
