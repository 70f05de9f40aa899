// Tokens of the text form encoding. Quoted parts, #n escapes and ` +` continuations are joined
// here into one string token; `{ hex }` is read on the parser's request, as its content is not
// made of tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vcl::streaming {

struct TextToken {
    enum Kind { End, Symbol, Name, Integer, Float, String };
    Kind kind = End;
    int line = 1;
    std::string_view source;  // the token as written (a string's first part only)
    char symbol = 0;          // Symbol
    std::string text;         // Name: the name; Float: the number without suffix; String: UTF-8
    std::int64_t integer = 0; // Integer
    int hexDigits = 0;        // Integer: the digits after '$', or 0 for a decimal one
    char floatSuffix = 0;     // Float: 0 (extended), 's', 'c' or 'd'
    bool wide = false;        // String: a character above 255
    std::size_t characters = 0;  // String: number of characters

    bool IsSymbol(char c) const { return kind == Symbol && symbol == c; }
    bool IsKeyword(std::string_view word) const;
    // For messages: 'end', ')', string, number 12, end of file.
    std::string Describe() const;
};

class TextLexer {
public:
    explicit TextLexer(std::string_view input);

    const TextToken& Current() const { return token_; }
    void Next();
    // The current token is '{': reads the hex digits up to '}' and moves to the token after it.
    std::string ReadHexBlock();

    [[noreturn]] void Fail(int line, const std::string& message) const;
    [[noreturn]] void Expected(const std::string& what) const;

private:
    void SkipSpace();
    void LexName();
    void LexNumber();
    void LexString();
    void AddCharacter(char32_t cp, char32_t& pendingHigh);
    bool AtEnd() const { return pos_ >= input_.size(); }
    unsigned char Peek(std::size_t ahead = 0) const {
        return pos_ + ahead < input_.size() ? static_cast<unsigned char>(input_[pos_ + ahead]) : 0;
    }

    std::string_view input_;
    std::size_t pos_ = 0;
    int line_ = 1;
    TextToken token_;
};

}  // namespace vcl::streaming
