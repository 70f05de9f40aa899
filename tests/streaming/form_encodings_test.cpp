// The two encodings of a form file, value by value, and the layout rules of the text writer.
#include <gtest/gtest.h>

#include "form_test_support.hpp"
#include "vcl/FormTree.hpp"

namespace {

using namespace vcl;
using formtest::Bytes;
using formtest::OneProperty;
using formtest::Short;

// Holds a form's text and binary encodings to exact expected output, then reads that output back
// and compares the trees. Most value tests wrap one value as property V of an object A of class
// TA: OneProperty builds the tree, while TextOf and BinaryOf build the text and bytes around the
// value. The remaining tests cover object headers, child positions, string wrapping, syntax the
// text reader accepts but the writer does not produce, and the errors for what an encoding cannot
// carry. Strings in a tree are UTF-8, whatever form they take in a file.
std::string TextOf(const std::string& valueText) { return "object A: TA\n  V = " + valueText + "\nend\n"; }
// The class name comes before the object name, each with a one-byte length. The two zeros end the
// property list and the child list. The payload starts at offset 4 + 3 + 2 + 2 = 11, a sum that
// later tests use.
std::string BinaryOf(const std::string& valuePayload) {
    return "TPF0" + Short("TA") + Short("A") + Short("V") + valuePayload + std::string(2, '\0');
}

struct ValueCase {
    const char* label;
    FormValue value;
    std::string text;    // as the text writer writes it after "V = "
    // Numbers are little-endian and an integer takes the narrowest code that holds it: 5 is {2,
    // 5}, while 300, or 0x012C, needs two bytes and becomes {3, 0x2C, 1}.
    std::string binary;  // value type code and payload; empty: bytes not checked
};

// Every value kind: the writers produce exactly these encodings and the readers give the value back.
TEST(FormValueEncodings, EveryKindThroughBothEncodings) {
    // 32 bytes are what the text writer puts on one line of hex, so a value of exactly this length
    // fills one line and one byte more starts a second.
    std::string bytes32, hex32;
    for (int i = 0; i < 32; ++i) {
        bytes32 += static_cast<char>(i);
        char h[3];
        std::snprintf(h, sizeof h, "%02X", i);
        hex32 += h;
    }
    // Currency counts ten-thousandths: 123400 is 12.34. In the collection bytes, 0x0E opens it,
    // {2, 3} is the index 3 as an integer, 1 starts the item, {1, 'W', 2, 5} is its property and 0
    // ends it. The second item is {1, 0}, and a last 0 closes the collection.
    const ValueCase cases[] = {
        {"int8", FormInteger{5}, "5", Bytes({2, 5})},
        {"int8 min", FormInteger{-128}, "-128", Bytes({2, 0x80})},
        {"int16", FormInteger{300}, "300", Bytes({3, 0x2C, 1})},
        {"int32", FormInteger{70000}, "70000", Bytes({4, 0x70, 0x11, 1, 0})},
        {"int64", FormInteger{1LL << 40}, "1099511627776", Bytes({0x13, 0, 0, 0, 0, 0, 1, 0, 0})},
        {"int64 min", FormInteger{INT64_MIN}, "-9223372036854775808", Bytes({0x13, 0, 0, 0, 0, 0, 0, 0, 0x80})},
        {"extended", FormExtended{1.5L}, "1.500000000000000000", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F})},
        {"extended negative", FormExtended{-0.1L}, "-0.100000000000000000", ""},
        {"extended tiny", FormExtended{1e-30L}, "1e-30", ""},
        {"extended huge", FormExtended{1e300L}, "1e+300", ""},
        {"single", FormSingle{0.25f}, "0.25s", Bytes({0x0F, 0, 0, 0x80, 0x3E})},
        {"currency", FormCurrency{123400}, "12.34c", Bytes({0x10, 0x08, 0xE2, 0x01, 0, 0, 0, 0, 0})},
        {"currency tiny negative", FormCurrency{-1}, "-0.0001c", Bytes({0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"date", FormDate{45000.5}, "45000.5d", Bytes({0x11, 0, 0, 0, 0, 0x10, 0xF9, 0xE5, 0x40})},
        {"string", FormString{"it's"}, "'it'#39's'", Bytes({6, 4, 'i', 't', '\'', 's'})},
        {"empty string", FormString{""}, "''", Bytes({6, 0})},
        {"latin-1 string", FormString{"\xC3\xA9"}, "#233", Bytes({6, 1, 0xE9})},
        {"wide string", FormString{"\xD0\x97", FormStringKind::WString}, "#1047", Bytes({0x12, 1, 0, 0, 0, 0x17, 0x04})},
        {"identifier", FormIdent{"clBtnFace"}, "clBtnFace", "\x07" + Short("clBtnFace")},
        {"dotted identifier", FormIdent{"Form1.Action1"}, "Form1.Action1", "\x07" + Short("Form1.Action1")},
        {"true", FormBoolean{true}, "True", Bytes({9})},
        {"false", FormBoolean{false}, "False", Bytes({8})},
        {"nil", FormNil{}, "nil", Bytes({0x0D})},
        {"set", FormSet{{"fsBold", "fsItalic"}}, "[fsBold, fsItalic]", "\x0B" + Short("fsBold") + Short("fsItalic") + '\0'},
        {"empty set", FormSet{}, "[]", Bytes({0x0B, 0})},
        {"list", FormList{{FormInteger{1}, FormString{"a"}}}, "(\n    1\n    'a')", Bytes({1, 2, 1, 6, 1, 'a', 0})},
        {"empty list", FormList{}, "()", Bytes({1, 0})},
        {"nested list", FormList{{FormList{{FormInteger{1}}}}}, "(\n    (\n      1))", Bytes({1, 1, 2, 1, 0, 0})},
        {"binary", FormBinary{"\x01\x02"}, "{0102}", Bytes({0x0A, 2, 0, 0, 0, 1, 2})},
        {"binary one line", FormBinary{bytes32}, "{\n    " + hex32 + "}", Bytes({0x0A, 32, 0, 0, 0}) + bytes32},
        {"binary two lines", FormBinary{bytes32 + "\xFF"}, "{\n    " + hex32 + "\n    FF}", ""},
        {"collection",
         FormCollection{{FormCollectionItem{3, {{"W", FormInteger{5}}}}, FormCollectionItem{}}},
         "<\n    item [3]\n      W = 5\n    end\n    item\n    end>",
         Bytes({0x0E, 2, 3, 1, 1, 'W', 2, 5, 0, 1, 0, 0})},
        {"empty collection", FormCollection{}, "<>", Bytes({0x0E, 0})},
    };
    for (const ValueCase& c : cases) {
        // Names the failing case in the output, since the cases share the same assertions.
        SCOPED_TRACE(c.label);
        const FormObject tree = OneProperty(c.value);
        const std::string text = WriteFormText(tree);
        EXPECT_EQ(text, TextOf(c.text));
        EXPECT_EQ(ParseFormText(text), tree);
        const std::string binary = WriteFormBinary(tree);
        if (!c.binary.empty()) {
            EXPECT_EQ(binary, BinaryOf(c.binary));
        }
        EXPECT_EQ(ParseFormBinary(binary), tree);
        // Going straight from text must give the same bytes as writing the tree, so the text
        // reader has to choose the same value kinds as the table.
        EXPECT_EQ(ObjectTextToBinary(text), binary);
    }
}

TEST(FormValueEncodings, StringKindsTheTextDoesNotRecord) {
    // UTF8String and a short LString keep their kind through binary; text has one string syntax.
    const FormObject utf8 = OneProperty(FormString{"\xC3\xA9", FormStringKind::UTF8String});
    // Code 0x14 has a four-byte count of UTF-8 bytes, 2 here, and keeps them unconverted.
    EXPECT_EQ(WriteFormBinary(utf8), BinaryOf(Bytes({0x14, 2, 0, 0, 0, 0xC3, 0xA9})));
    EXPECT_EQ(ParseFormBinary(WriteFormBinary(utf8)), utf8);
    // The same text as for an ordinary string, so reading it back cannot restore the kind.
    EXPECT_EQ(WriteFormText(utf8), TextOf("#233"));

    const FormObject lstring = OneProperty(FormString{"ab", FormStringKind::LString});
    // The long form is kept although two characters would fit the one-byte count of code 6.
    EXPECT_EQ(WriteFormBinary(lstring), BinaryOf(Bytes({0x0C, 2, 0, 0, 0, 'a', 'b'})));
    EXPECT_EQ(ParseFormBinary(WriteFormBinary(lstring)), lstring);

    // A byte-string kind that cannot hold the text takes the kind that can.
    const FormObject cyrillic = OneProperty(FormString{"\xD0\x97", FormStringKind::String});
    // U+0417 has no Latin-1 byte, so the value goes out as UTF-16 under code 0x12, with a count of
    // one unit.
    EXPECT_EQ(WriteFormBinary(cyrillic), BinaryOf(Bytes({0x12, 1, 0, 0, 0, 0x17, 0x04})));
    const FormObject longByteString = OneProperty(FormString{std::string(300, 'x')});
    // Offset 11 is where the payload begins. 300 does not fit a one-byte count, so the code
    // becomes 0x0C with the count 0x012C in four bytes.
    EXPECT_EQ(WriteFormBinary(longByteString).substr(4 + 3 + 2 + 2, 5), Bytes({0x0C, 0x2C, 1, 0, 0}));
}

TEST(FormValueEncodings, NullIsBinaryOnly) {
    const FormObject tree = OneProperty(FormNull{});
    EXPECT_EQ(WriteFormBinary(tree), BinaryOf(Bytes({0})));
    EXPECT_EQ(ParseFormBinary(WriteFormBinary(tree)), tree);
    EXPECT_THROW(WriteFormText(tree), EConvertError);
    // A null is the single byte 0, the same byte that ends a list, so inside a list it would be
    // read as the end.
    EXPECT_THROW(WriteFormBinary(OneProperty(FormList{{FormNull{}}})), EConvertError);
}

TEST(FormValueEncodings, NumbersWithoutTextFormAreRefused) {
    EXPECT_THROW(WriteFormText(OneProperty(FormExtended{std::numeric_limits<long double>::infinity()})), EConvertError);
    EXPECT_THROW(WriteFormText(OneProperty(FormDate{std::numeric_limits<double>::quiet_NaN()})), EConvertError);
    EXPECT_THROW(WriteFormText(OneProperty(FormSingle{-std::numeric_limits<float>::infinity()})), EConvertError);
    // Binary holds them, and the tree compares them by their bits.
    const FormObject nan = OneProperty(FormExtended{std::numeric_limits<long double>::quiet_NaN()});
    // A NaN is unequal to itself under ==, so an ordinary comparison of the numbers would fail
    // here.
    EXPECT_EQ(ParseFormBinary(WriteFormBinary(nan)), nan);
}

TEST(FormValueEncodings, WritersRefuseNamesTheFormatCannotCarry) {
    EXPECT_THROW(WriteFormText(OneProperty(FormIdent{"two words"})), EConvertError);
    EXPECT_THROW(WriteFormBinary(OneProperty(FormIdent{""})), EConvertError);
    FormObject badProperty = OneProperty(FormInteger{1});
    // In text this name would read as the keyword that closes the object; the binary writer
    // refuses it as well.
    badProperty.properties[0].name = "end";
    EXPECT_THROW(WriteFormText(badProperty), EConvertError);
    EXPECT_THROW(WriteFormBinary(badProperty), EConvertError);
    FormObject longName = OneProperty(FormInteger{1});
    // One more than a one-byte length can count.
    longName.properties[0].name = std::string(256, 'N');
    EXPECT_THROW(WriteFormBinary(longName), EConvertError);
}

TEST(FormBinaryEncoding, FontStyleExample) {
    const std::string binary = ObjectTextToBinary("object Form1: TForm\n  Font.Style = [fsBold]\nend\n");
    // The dotted path is stored as one name of 10 characters, not as a nested object. In the set,
    // 0x0B is followed by length-prefixed names until a zero length ends it.
    EXPECT_EQ(binary, "TPF0" + Short("TForm") + Short("Form1") +
                          Bytes({0x0A}) + "Font.Style" + Bytes({0x0B, 0x06}) + "fsBold" + Bytes({0x00}) +
                          std::string(2, '\0'));
}

TEST(FormBinaryEncoding, HeadersAndChildPositions) {
    const std::string text =
        "inherited Frame1: TFrame1 [2]\n"
        "  object TNoName\n"
        "  end\n"
        "  inline Inner: TInner\n"
        "    Tag = 1\n"
        "  end\n"
        "  object Late: TLate [300]\n"
        "  end\n"
        "end\n";
    const FormObject tree = ParseFormText(text);
    EXPECT_EQ(tree.header, FormObjectHeader::Inherited);
    EXPECT_EQ(tree.childPosition, 2);
    // A header with no colon gives only the class; the object's name is then empty.
    EXPECT_EQ(tree.children.at(0).name, "");
    EXPECT_EQ(tree.children.at(0).className, "TNoName");
    EXPECT_EQ(tree.children.at(1).header, FormObjectHeader::Inline);
    EXPECT_EQ(WriteFormText(tree), text);

    const std::string binary = WriteFormBinary(tree);
    // An optional prefix byte comes before the class name: 0xF0 plus 1 for inherited, 2 for a
    // position and 4 for inline. Inherited with a position is thus 0xF3, and a plain object has no
    // prefix. The position is encoded like an integer value: {2, 2} for 2, {3, 0x2C, 1} for 300.
    // The zero after Frame1 ends the root's empty property list, and the very last one ends its
    // children.
    const std::string expected =
        "TPF0" + Bytes({0xF3, 2, 2}) + Short("TFrame1") + Short("Frame1") + '\0' +
        Short("TNoName") + Short("") + std::string(2, '\0') +
        Bytes({0xF4}) + Short("TInner") + Short("Inner") + Short("Tag") + Bytes({2, 1, 0, 0}) +
        Bytes({0xF2, 3, 0x2C, 1}) + Short("TLate") + Short("Late") + std::string(2, '\0') + '\0';
    EXPECT_EQ(binary, expected);
    EXPECT_EQ(ParseFormBinary(binary), tree);
}

TEST(FormBinaryEncoding, BytesUsedAllowsDataAfterTheObject) {
    const std::string one = ObjectTextToBinary("object A: TA\nend\n");
    std::size_t used = 0;
    // Passing the second argument makes trailing data acceptable and returns where the object
    // ended; without it, the same input is an error at that offset.
    EXPECT_EQ(ParseFormBinary(one + "more", &used).name, "A");
    EXPECT_EQ(used, one.size());
    EXPECT_EQ(formtest::ParserErrorOf([&] { ParseFormBinary(one + "more"); }),
              "Offset " + std::to_string(one.size()) + ": end of data expected after the root object");
}

TEST(FormTextEncoding, CharactersBeyondLatin1Survive) {
    const std::string text = "object A: TA\n  Caption = 'x'#1047#55357#56832\nend\n";  // x, Ze, an emoji
    const FormObject tree = ParseFormText(text);
    // 55357 and 56832 are the surrogates 0xD83D and 0xDE00, which the reader joins into one
    // character of four UTF-8 bytes.
    EXPECT_EQ(tree.properties.at(0).value,
              FormValue(FormString{"x\xD0\x97\xF0\x9F\x98\x80", FormStringKind::WString}));
    const std::string binary = ObjectTextToBinary(text);
    // The count is in UTF-16 units: x, 0x0417 and the two surrogates make 4 for three characters.
    EXPECT_NE(binary.find(Bytes({0x12, 4, 0, 0, 0, 'x', 0, 0x17, 0x04, 0x3D, 0xD8, 0x00, 0xDE})), std::string::npos);
    EXPECT_EQ(ObjectBinaryToText(binary), text);
}

TEST(FormTextEncoding, LongStringsWrapIn64CharacterFragments) {
    const std::string a64(64, 'a');
    // Exactly 64 characters still fit on the property's own line.
    EXPECT_EQ(WriteFormText(OneProperty(FormString{a64})), TextOf("'" + a64 + "'"));

    // 150 characters split as 64 + 64 + 22. A wrapped value starts on a new line, and ' +' joins
    // its fragments.
    const std::string s150 = std::string(64, 'a') + std::string(64, 'b') + std::string(22, 'c');
    const std::string wrapped = "\n    '" + std::string(64, 'a') + "' +\n    '" + std::string(64, 'b') +
                                "' +\n    '" + std::string(22, 'c') + "'";
    EXPECT_EQ(WriteFormText(OneProperty(FormString{s150})), TextOf(wrapped));
    EXPECT_EQ(ParseFormText(TextOf(wrapped)), OneProperty(FormString{s150}));

    // An escape counts as one character of the 64.
    const std::string mixed = std::string(63, 'a') + "\xC3\xA9" + std::string(10, 'b');
    EXPECT_EQ(WriteFormText(OneProperty(FormString{mixed})),
              TextOf("\n    '" + std::string(63, 'a') + "'#233 +\n    'bbbbbbbbbb'"));

    // The wrap may fall inside a surrogate pair; the reader joins the halves across ' +'.
    const std::string emoji = std::string(63, 'a') + "\xF0\x9F\x98\x80";
    const std::string split = "\n    '" + std::string(63, 'a') + "'#55357 +\n    #56832";
    EXPECT_EQ(WriteFormText(OneProperty(FormString{emoji, FormStringKind::WString})), TextOf(split));
    EXPECT_EQ(ParseFormText(TextOf(split)), OneProperty(FormString{emoji, FormStringKind::WString}));

    // Over 255 characters the text reader takes it for an LString, which binary spells 0x0C.
    const std::string s300(300, 'z');
    const FormObject tree = ParseFormText(WriteFormText(OneProperty(FormString{s300})));
    EXPECT_EQ(tree, OneProperty(FormString{s300, FormStringKind::LString}));
    EXPECT_EQ(static_cast<unsigned char>(WriteFormBinary(tree)[4 + 3 + 2 + 2]), 0x0C);
}

// An integer read in hex is written back as it was spelled (at least as many digits, upper case);
// one made by a program, or read from binary, in decimal. The spelling is no part of the value.
TEST(FormTextEncoding, HexIntegersAreWrittenBackInHex) {
    // The mask, in lower case, is -1 as a 64-bit integer, and $0a has a leading zero that must not
    // be lost.
    const std::string text =
        "object A: TA\n  Color = $00402010\n  Tag = 7\n  Mask = $ffffffffffffffff\n  Short = $0a\nend\n";
    const FormObject tree = ParseFormText(text);
    EXPECT_EQ(WriteFormText(tree), "object A: TA\n  Color = $00402010\n  Tag = 7\n  Mask = $FFFFFFFFFFFFFFFF\n"
                                   "  Short = $0A\nend\n");
    // The expected value was not read from hex, yet the two are equal, because comparison ignores
    // the spelling.
    EXPECT_EQ(tree.properties.at(0).value, FormValue(FormInteger{0x402010}));
    EXPECT_EQ(WriteFormText(OneProperty(FormInteger{0x402010})), TextOf("4202512"));
    // Binary holds only the number, so the trip through it leads back to decimal.
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)).find('$'), std::string::npos);
}

TEST(FormTextEncoding, CrlfAndCaseInsensitiveKeywords) {
    const std::string lf = "object A: TA\n  B = True\n  C = nil\n  D = <\n    item\n    end>\nend\n";
    std::string crlf;
    // Each line feed gains a carriage return; the other characters pass unchanged.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(ParseFormText(crlf), ParseFormText(lf));
    // Line breaks inside the collection and after the final end are optional too.
    EXPECT_EQ(ParseFormText("OBJECT A: TA\r\n  B = TRUE\r\n  C = NIL\r\n  D = <ITEM END>\r\nEnd"), ParseFormText(lf));
    // Lines are counted the same with either line end.
    EXPECT_EQ(formtest::ParserErrorOf([] { ParseFormText("object A: TA\r\n  X = 1\r\n  Y = )\r\nend"); }),
              "Line 3: value expected but ')' found");
}

TEST(FormTextEncoding, SyntaxVariantsOfValues) {
    // Spellings the reader accepts beyond those the writer produces. Currency is rounded to four
    // decimals, so -1.23456c is -12346 and not -12345. Quoted and # pieces join with or without
    // '+': #$41'b'#99 is A, b, c. Bytes in quotes are taken as UTF-8 when they are valid,
    // otherwise as Latin-1.
    const struct {
        const char* text;
        FormValue value;
    } cases[] = {
        {"$FF", FormInteger{255}},
        {"$FFFFFFFFFFFFFFFF", FormInteger{-1}},
        {"1.5E2", FormExtended{150.0L}},
        {"2.5S", FormSingle{2.5f}},
        {"1d", FormDate{1.0}},
        {"-1.23456c", FormCurrency{-12346}},
        {"#$41'b'#99", FormString{"Abc"}},
        {"'a' + 'b' +\n 'c'", FormString{"abc"}},
        {"'a''b'", FormString{"a'b"}},
        {"'\xD0\x97'", FormString{"\xD0\x97", FormStringKind::WString}},  // UTF-8 in quotes
        {"'\xE9'", FormString{"\xC3\xA9"}},  // a byte that is not UTF-8: Latin-1
        {"[ a ,b]", FormSet{{"a", "b"}}},
        {"{ 0a0B\n 0c }", FormBinary{"\x0A\x0B\x0C"}},
        {"<item [-1] end>", FormCollection{{FormCollectionItem{-1, {}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The prefix is a UTF-8 byte order mark, which the reader skips. With the whole object on
        // one line, a value must also end correctly before a space and the closing keyword.
        EXPECT_EQ(ParseFormText(std::string("\xEF\xBB\xBF") + "object A: TA V = " + c.text + " end"),
                  OneProperty(c.value));
    }
}

}  // namespace
