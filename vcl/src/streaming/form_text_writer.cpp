// A tree written in the text form encoding, laid out as the framework's own files are: two
// spaces per level, long strings wrapped in 64-character fragments, 32 bytes of binary per line;
// an integer that was read in hex is written in hex again.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "streaming/form_names.hpp"
#include "streaming/form_numbers.hpp"
#include "streaming/form_unicode.hpp"
#include "vcl/FormTree.hpp"

namespace vcl {

namespace {

// Counts UTF-16 units of the string itself; indentation, quotes and the digits of escapes are not
// included.
constexpr std::size_t kStringLineLength = 64;
constexpr std::size_t kBinaryBytesPerLine = 32;

// Builds the text by appending to one buffer while walking the tree. Line breaks are written
// before a line and not after it, so each method ends right behind its last character and its
// caller decides what follows. Names and values with no readable text form throw, and the partial
// text is dropped with the writer.
class TextFormWriter {
public:
    std::string Write(const FormObject& root) {
        WriteObject(root, 0);
        out_ += '\n';
        // Moves the buffer out, so a writer serves for one tree.
        return std::move(out_);
    }

private:
    [[noreturn]] static void Refuse(std::string_view where, const std::string& why) {
        throw EConvertError("Cannot write form text: " + std::string(where) + ": " + why);
    }

    void NewLine(int level) {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(2 * level), ' ');
    }

    void WriteObject(const FormObject& obj, int level) {
        // Names are checked before they are written, because a bad one would produce text that
        // reads back as something else or not at all.
        if (!streaming::IsName(obj.className, true)) Refuse("class '" + obj.className + "'", "not a valid class name");
        if (!obj.name.empty() && !streaming::IsName(obj.name, false))
            Refuse("object '" + obj.name + "'", "not a valid object name");
        // The indent is written without a line break because the root has none before it; for a
        // child, the loop below adds the break first.
        out_.append(static_cast<std::size_t>(2 * level), ' ');
        out_ += obj.header == FormObjectHeader::Inherited ? "inherited "
                : obj.header == FormObjectHeader::Inline  ? "inline "
                                                          : "object ";
        // Without a name only the class is written, which the reader recognises by the missing
        // ':'.
        if (!obj.name.empty()) out_ += obj.name + ": ";
        out_ += obj.className;
        if (obj.childPosition) out_ += " [" + std::to_string(*obj.childPosition) + "]";
        // Properties must come before children, as the reader accepts no property after the first
        // child.
        for (const FormProperty& p : obj.properties) WriteProperty(p, level + 1);
        for (const FormObject& child : obj.children) {
            out_ += '\n';
            WriteObject(child, level + 1);
        }
        NewLine(level);
        out_ += "end";
    }

    void WriteProperty(const FormProperty& p, int level) {
        if (!streaming::IsIdentifier(p.name)) Refuse("property '" + p.name + "'", "not a valid property name");
        NewLine(level);
        out_ += p.name;
        out_ += " = ";
        WriteValue(p.value, level, p.name);
    }

    // In decimal, or as it was read: '$' and at least that many upper-case hex digits.
    void WriteInteger(const FormInteger& v) {
        // Zero digits marks a number that was decimal in the source.
        if (v.hexDigits == 0) {
            out_ += std::to_string(v.value);
            return;
        }
        // Room for the 16 digits of a 64-bit value and the terminating zero.
        char digits[17];
        // Negative values print as their two's complement: -1 becomes $FFFFFFFFFFFFFFFF, which the
        // lexer turns back into -1.
        std::snprintf(digits, sizeof digits, "%" PRIX64, static_cast<std::uint64_t>(v.value));
        const std::size_t length = std::strlen(digits);
        out_ += '$';
        // Restores leading zeros: 255 read from $00FF has a digit count of 4 and gets two zeros in
        // front of "FF". A count smaller than needed does not cut digits.
        if (length < v.hexDigits) out_.append(v.hexDigits - length, '0');
        out_ += digits;
    }

    // The property name is carried along only for error messages; values inside a list report the
    // property that holds the list.
    void WriteValue(const FormValue& value, int level, std::string_view property) {
        const auto where = [&] { return "property '" + std::string(property) + "'"; };
        // Runs before the number is formatted, since a word such as "inf" would be read back as an
        // identifier.
        const auto finite = [&](auto v) {
            if (!std::isfinite(v)) Refuse(where(), "an infinite or NaN number has no text form");
        };
        // One branch for each value type. A new type needs its own branch here, because an
        // unmatched one would write nothing after the '=' and raise no error.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, FormNull>) {
                    Refuse(where(), "a null value has no text form");
                } else if constexpr (std::is_same_v<T, FormInteger>) {
                    WriteInteger(v);
                } else if constexpr (std::is_same_v<T, FormExtended>) {
                    finite(v.value);
                    out_ += streaming::FormatExtended(v.value);
                } else if constexpr (std::is_same_v<T, FormSingle>) {
                    finite(v.value);
                    // The suffix keeps the type: without it the reader would make the number an
                    // extended one, or an integer if it has no fraction or exponent.
                    out_ += streaming::FormatSingle(v.value) + "s";
                } else if constexpr (std::is_same_v<T, FormCurrency>) {
                    out_ += streaming::FormatCurrency(v.scaled) + "c";
                } else if constexpr (std::is_same_v<T, FormDate>) {
                    finite(v.value);
                    out_ += streaming::FormatDouble(v.value) + "d";
                } else if constexpr (std::is_same_v<T, FormString>) {
                    // Escapes are written per UTF-16 unit, so the text is converted first;
                    // malformed UTF-8 is refused and not repaired.
                    const auto units = streaming::Utf8ToUtf16(v.text);
                    if (!units) Refuse(where(), "string is not UTF-8");
                    WriteString(*units, level);
                } else if constexpr (std::is_same_v<T, FormIdent>) {
                    if (!streaming::IsIdentifier(v.name)) Refuse(where(), "'" + v.name + "' is not a valid identifier");
                    out_ += v.name;
                } else if constexpr (std::is_same_v<T, FormBoolean>) {
                    out_ += v.value ? "True" : "False";
                } else if constexpr (std::is_same_v<T, FormNil>) {
                    out_ += "nil";
                } else if constexpr (std::is_same_v<T, FormSet>) {
                    out_ += '[';
                    for (std::size_t i = 0; i < v.members.size(); ++i) {
                        if (!streaming::IsName(v.members[i], false))
                            Refuse(where(), "'" + v.members[i] + "' is not a valid set member");
                        if (i) out_ += ", ";
                        out_ += v.members[i];
                    }
                    out_ += ']';
                } else if constexpr (std::is_same_v<T, FormList>) {
                    out_ += '(';
                    // One value per line with no separators, the ')' directly behind the last; an
                    // empty list is "()".
                    for (const FormValue& item : v.values) {
                        NewLine(level + 1);
                        WriteValue(item, level + 1, property);
                    }
                    out_ += ')';
                } else if constexpr (std::is_same_v<T, FormBinary>) {
                    WriteBinary(v.bytes, level);
                } else if constexpr (std::is_same_v<T, FormCollection>) {
                    out_ += '<';
                    for (const FormCollectionItem& item : v.items) {
                        NewLine(level + 1);
                        out_ += "item";
                        if (item.order) out_ += " [" + std::to_string(*item.order) + "]";
                        // Two levels deeper than the collection's property, since 'item' and its
                        // 'end' take the level between.
                        for (const FormProperty& p : item.properties) WriteProperty(p, level + 2);
                        NewLine(level + 1);
                        out_ += "end";
                    }
                    out_ += '>';
                }
            },
            value.data);
    }

    // Runs of printable ASCII go in quotes, every other character (and the quote) as #n of its
    // UTF-16 unit. A string longer than a line starts on a line of its own; each line holds 64
    // characters, an escape counting as one, and all but the last end in ' +'.
    void WriteString(const std::u16string& units, int level) {
        // The loop below writes nothing for an empty string, which would leave the property
        // without a value.
        if (units.empty()) {
            out_ += "''";
            return;
        }
        // The quote is excluded here, so it goes out as #39 and is not doubled.
        const auto plain = [](char16_t u) { return u >= ' ' && u < 0x7F && u != '\''; };
        const std::size_t length = units.size();
        // Exactly 64 units still fit behind the '='; from 65 on the string moves to its own lines.
        if (length > kStringLineLength) NewLine(level + 1);
        std::size_t i = 0, lineStart = 0;
        while (i < length) {
            bool lineFull;
            if (plain(units[i])) {
                out_ += '\'';
                // The first unit is known to be plain and the line is not full at this point, so
                // one unit can be taken before testing. The run ends at an escape, at the end or
                // at 64 units: 100 letters give fragments of 64 and 36.
                do {
                    out_ += static_cast<char>(units[i++]);
                } while (i < length && plain(units[i]) && i - lineStart < kStringLineLength);
                out_ += '\'';
            } else {
                // One escape per unit: U+00E9 is #233, and U+1F600 is #55357#56832. A wrap may
                // fall between those two, as the lexer pairs them across ' +'.
                out_ += '#';
                out_ += std::to_string(static_cast<unsigned>(units[i++]));
            }
            lineFull = i - lineStart >= kStringLineLength;
            // The test for remaining units prevents a dangling ' +', which the lexer rejects: 128
            // units give two full lines with a single ' +' between them.
            if (lineFull && i < length) {
                out_ += " +";
                NewLine(level + 1);
                lineStart = i;
            }
        }
    }

    void WriteBinary(const std::string& bytes, int level) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // Up to 31 bytes stay on the property's line. From 32 on even the first byte starts a new
        // line, so 40 bytes take lines of 32 and 8.
        const bool multiLine = bytes.size() >= kBinaryBytesPerLine;
        out_ += '{';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (multiLine && i % kBinaryBytesPerLine == 0) NewLine(level + 1);
            // Made unsigned first, since a byte from 0x80 up could otherwise be negative and index
            // outside the table.
            const auto b = static_cast<unsigned char>(bytes[i]);
            out_ += kHex[b >> 4];
            out_ += kHex[b & 15];
        }
        out_ += '}';
    }

    std::string out_;
};

}  // namespace

std::string WriteFormText(const FormObject& root) { return TextFormWriter().Write(root); }

}  // namespace vcl
