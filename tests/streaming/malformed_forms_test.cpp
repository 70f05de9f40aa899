// Malformed and hostile form files: each raises EParserError naming the line or the byte offset,
// within bounded memory and stack.
#include <gtest/gtest.h>

#include "form_test_support.hpp"
#include "vcl/FormTree.hpp"

namespace {

using namespace vcl;
using formtest::Bytes;
using formtest::ParserErrorOf;
using formtest::Short;

TEST(MalformedFormText, ErrorsNameTheLineAndWhatWasExpected) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Line 1: 'object' expected but end of file found"},
        {"thing A: TA\nend", "Line 1: 'object' expected but 'thing' found"},
        {"object A: TA\n  S = 'abc\nend\n", "Line 2: unterminated string"},
        {"object A: TA\n  X = 1\n", "Line 3: 'end' expected but end of file found"},
        {"object A: TA\n  L = (\n    1\n    2\nend\n", "Line 5: ')' expected but 'end' found"},
        {"object A: TA\n  B = {0G}\nend", "Line 2: hex digit expected but 'G' found"},
        {"object A: TA\n  B = {012}\nend", "Line 2: odd number of hex digits"},
        {"object A: TA\n  B = {01\nend", "Line 3: hex digit expected but 'n' found"},
        {"object A: TA\n  X =\nend", "Line 3: value expected but 'end' found"},
        {"object A: TA\n  X 1\nend", "Line 2: '=' expected but number 1 found"},
        {"object A: TA\n  S = [a b]\nend", "Line 2: ',' or ']' expected but 'b' found"},
        {"object A: TA\n  C = <\n    item\n      W = 1\n  >\nend", "Line 5: 'end' expected but '>' found"},
        {"object A: TA\n  C = <\n    W = 1\n  >\nend", "Line 3: 'item' or '>' expected but 'W' found"},
        {"object A: TA\nend\nextra", "Line 3: end of file expected but 'extra' found"},
        {"object A: TA\n  X = 99999999999999999999\nend", "Line 2: integer out of range"},
        {"object A: TA\n  X = $1FFFFFFFFFFFFFFFF\nend", "Line 2: integer out of range"},
        {"object A: TA\n  X = 1e99999\nend", "Line 2: number 1e99999 out of range"},
        {"object A: TA\n  X = 12abc\nend", "Line 2: invalid number '12abc'"},
        {"object A: TA\n  X = 'a' +\nend", "Line 3: string expected after '+'"},
        {"object A: TA\n  X = #55357'a'\nend", "Line 2: unpaired surrogate in string"},
        {"object A: TA\n  X = #1114112\nend", "Line 2: character code out of range"},
        {"object A: TA\n  X = @\nend", "Line 2: invalid '@'"},
        {"object A.B: TA\nend", "Line 1: object name expected but 'A.B' found"},
        {"object A: TA [x]\nend", "Line 1: integer expected but 'x' found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A text that parses without error yields "<no EParserError>", which matches no row, so
        // wrongly accepted input fails here as well.
        EXPECT_EQ(ParserErrorOf([&] { ParseFormText(c.text); }), c.message);
    }
}

// The brackets and objects are left unclosed, so a parser without a depth limit would recurse
// 10000 times before it met the end of the text.
TEST(MalformedFormText, NestingBombsStopAt64Levels) {
    const std::string lists = "object A: TA\n  L = " + std::string(10000, '(');
    EXPECT_EQ(ParserErrorOf([&] { ParseFormText(lists); }), "Line 2: nesting deeper than 64 levels");

    std::string objects;
    for (int i = 0; i < 10000; ++i) objects += "object A: TA\n";
    EXPECT_EQ(ParserErrorOf([&] { ParseFormText(objects); }), "Line 65: nesting deeper than 64 levels");

    // Only the phrase is searched for here, which leaves open how many levels a collection and its
    // item take together.
    std::string collections = "object A: TA\n  C = ";
    for (int i = 0; i < 10000; ++i) collections += "<item C = ";
    EXPECT_NE(ParserErrorOf([&] { ParseFormText(collections); }).find("nesting deeper than 64 levels"), std::string::npos);

    // 64 levels are fine: the root and 63 nested lists.
    const std::string deepest = "object A: TA\n  L = " + std::string(63, '(') + "1" + std::string(63, ')') + "\nend";
    EXPECT_NO_THROW(ParseFormText(deepest));
}

// A small binary form with a value of most kinds, to cut and damage.
std::string SampleBinary() {
    // The inherited root puts a prefix byte before its class name, and the child object K makes
    // some cuts fall inside a nested object. A new kind of value added here is covered by the
    // truncation test without further changes.
    return ObjectTextToBinary(
        "inherited F: TF [1]\n"
        "  S = 'abc'\n"
        "  W = #1047\n"
        "  L = ('x' 2 3.5)\n"
        "  B = {0102}\n"
        "  E = [a, b]\n"
        "  C = <item [1] N = 1 end>\n"
        "  object K: TK\n"
        "  end\n"
        "end\n");
}

// No proper prefix of a form is complete, because the root ends with a zero byte for its
// properties and another for its children. Even the longest cut, which drops just the last byte,
// must therefore fail.
TEST(MalformedFormBinary, EveryTruncationIsAnErrorWithItsOffset) {
    const std::string full = SampleBinary();
    // The uncut sample has to parse first; otherwise the cuts could fail for a reason unrelated to
    // their length.
    ASSERT_NO_THROW(ParseFormBinary(full));
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        const std::string message = ParserErrorOf([&] { ParseFormBinary(full.substr(0, n)); });
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix "Offset ".
        EXPECT_EQ(message.rfind("Offset ", 0), 0u) << message;
    }
    // The signature takes bytes 0 to 3, the class name 4 to 6, the object name 7 and 8, the
    // property name 9 and 10, and the value type 11. The reported offset 12 is thus the length
    // field, not the string's first byte at 16.
    EXPECT_EQ(ParserErrorOf([&] { ParseFormBinary("TPF0" + Short("TA") + Short("A") + Short("S") + Bytes({0x0C, 5, 0, 0, 0}) + "ab"); }),
              "Offset 12: string of 5 bytes runs past the end of the data (2 bytes remain)");
}

TEST(MalformedFormBinary, DamagedFields) {
    // With a one-letter property name the value type lands at 11 and its payload at 12, which
    // explains most offsets below.
    const std::string head = "TPF0" + Short("TA") + Short("A");  // offsets: property name at 9
    // The closing zeros end the property and child lists, leaving the damaged field as the sole
    // error; in the gigabyte rows they are the 2 bytes that remain. Lengths are little-endian, and
    // a wide string counts 16-bit units: 0x40000000 units make 2147483648 bytes. The lone
    // surrogate is 0xD800, 0xC3 lacks its continuation byte, and the unnormal extended has a
    // nonzero exponent but a clear top mantissa bit.
    const struct {
        const char* label;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"signature", "TPF1" + head.substr(4) + std::string(2, '\0'), "Offset 0: 'TPF0' signature expected"},
        {"value type", head + Short("V") + Bytes({0x7F}) + std::string(2, '\0'), "Offset 11: invalid value type 0x7F"},
        {"gigabyte string", head + Short("V") + Bytes({0x0C, 0xFF, 0xFF, 0xFF, 0xFF}) + std::string(2, '\0'),
         "Offset 12: string of 4294967295 bytes runs past the end of the data (2 bytes remain)"},
        {"gigabyte wide string", head + Short("V") + Bytes({0x12, 0, 0, 0, 0x40}) + std::string(2, '\0'),
         "Offset 12: wide string of 2147483648 bytes runs past the end of the data (2 bytes remain)"},
        {"gigabyte binary", head + Short("V") + Bytes({0x0A, 0, 0, 0, 0x80}) + std::string(2, '\0'),
         "Offset 12: binary value of 2147483648 bytes runs past the end of the data (2 bytes remain)"},
        {"lone surrogate", head + Short("V") + Bytes({0x12, 1, 0, 0, 0, 0x00, 0xD8, 0, 0}),
         "Offset 11: wide string holds an unpaired surrogate"},
        {"bad UTF-8", head + Short("V") + Bytes({0x14, 1, 0, 0, 0, 0xC3, 0, 0}),
         "Offset 11: UTF-8 string is not valid UTF-8"},
        {"property name", head + Short("two words") + Bytes({8, 0, 0}),
         "Offset 9: property name expected but 'two words' is not a valid name"},
        {"keyword as name", head + Short("end") + Bytes({8, 0, 0}),
         "Offset 9: property name expected but 'end' found"},
        {"unknown flags", "TPF0" + Bytes({0xF8}) + Short("TA") + Short("A") + std::string(2, '\0'),
         "Offset 4: unknown object flags 8"},
        {"collection item marker", head + Short("C") + Bytes({0x0E, 0x05, 0, 0, 0}),
         "Offset 12: list marker of a collection item expected"},
        {"unnormal extended", head + Short("E") + Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F, 0, 0}),
         "Offset 11: invalid extended value"},
        {"trailing bytes", head + std::string(3, '\0'), "Offset 11: end of data expected after the root object"},
    };
    for (const auto& c : cases) {
        // The label goes into the trace because the bytes are not printable.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ParserErrorOf([&] { ParseFormBinary(c.bytes); }), c.message);
    }
}

TEST(MalformedFormBinary, NestingBombsStopAt64Levels) {
    const std::string head = "TPF0" + Short("TA") + Short("A");
    // 0x01 opens a list, so each byte goes one level deeper and none closes.
    const std::string lists = head + Short("L") + std::string(10000, '\x01');
    EXPECT_NE(ParserErrorOf([&] { ParseFormBinary(lists); }).find("nesting deeper than 64 levels"), std::string::npos);

    std::string objects = "TPF0";
    // Each object is 6 bytes: 3 for the class name, 2 for the object name and a zero that ends its
    // properties. What follows is then read as its child, so the 65th object starts at 4 + 64 * 6
    // = 388.
    for (int i = 0; i < 10000; ++i) objects += Short("TA") + Short("A") + '\0';
    EXPECT_EQ(ParserErrorOf([&] { ParseFormBinary(objects); }),
              "Offset " + std::to_string(4 + 64 * 6) + ": nesting deeper than 64 levels");
}

// Here the announced bytes are really present, unlike in the gigabyte rows of DamagedFields, so
// the size limit alone can cause the error.
TEST(MalformedFormBinary, StringAndBinaryLimits) {
    const std::string head = "TPF0" + Short("TA") + Short("A") + Short("V");
    // Writes a length as four little-endian bytes. The shift binds tighter than the mask, so each
    // term picks one byte: 16 MiB + 1 is 0x01000001 and becomes 01 00 00 01.
    const auto length = [](std::size_t n) {
        return Bytes({static_cast<int>(n & 0xFF), static_cast<int>(n >> 8 & 0xFF),
                      static_cast<int>(n >> 16 & 0xFF), static_cast<int>(n >> 24 & 0xFF)});
    };
    const std::size_t overString = kFormMaxStringBytes + 1;
    EXPECT_EQ(ParserErrorOf([&] { ParseFormBinary(head + '\x0C' + length(overString) + std::string(overString, 'x') + std::string(2, '\0')); }),
              "Offset 12: string longer than 16 MiB");
    const std::size_t overBinary = kFormMaxBinaryBytes + 1;
    EXPECT_EQ(ParserErrorOf([&] { ParseFormBinary(head + '\x0A' + length(overBinary) + std::string(overBinary, 'x') + std::string(2, '\0')); }),
              "Offset 12: binary value longer than 64 MiB");
    // The text reader keeps the same limit. Each 'x' is one byte, so this string is a single byte
    // too long.
    EXPECT_EQ(ParserErrorOf([&] {
                  ParseFormText("object A: TA\n  S = '" + std::string(kFormMaxStringBytes + 1, 'x') + "'\nend");
              }),
              "Line 2: string longer than 16 MiB");
}

}  // namespace
