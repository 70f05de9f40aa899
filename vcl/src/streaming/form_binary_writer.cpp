// A tree written in the binary form encoding. Integers take the smallest width that holds them;
// a string takes its own kind unless that kind cannot hold it (a byte string longer than 255
// bytes becomes an LString, one with characters above 255 a WString).
#include <cstring>
#include <limits>

#include "streaming/form_binary_codes.hpp"
#include "streaming/form_names.hpp"
#include "streaming/form_unicode.hpp"
#include "vcl/FormTree.hpp"

namespace vcl {

namespace {

using namespace streaming;

// Appends to out_ in a single pass in the layout BinaryFormReader expects. Names and strings are
// checked just before they are written; a refusal throws, and the partial output goes away with
// the writer.
class BinaryFormWriter {
public:
    // Moves out_ to the caller, so a writer serves for one tree; WriteFormBinary makes a new one
    // per call.
    std::string Write(const FormObject& root) {
        out_ += kFormBinarySignature;
        WriteObject(root);
        return std::move(out_);
    }

private:
    [[noreturn]] static void Refuse(const std::string& where, const std::string& why) {
        throw EConvertError("Cannot write binary form: " + where + ": " + why);
    }

    void Byte(std::uint8_t b) { out_ += static_cast<char>(b); }
    // Low byte first, keeping just the lowest `bytes` bytes of v. A negative number cast to
    // unsigned survives this: -2 in one byte is FE, which the reader sign-extends back to -2.
    void Unsigned(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // n counts units of the string, not necessarily bytes. The test comes before the narrowing to
    // four bytes, which would otherwise drop the high bits.
    void Length(std::size_t n, const std::string& where) {
        if (n > std::numeric_limits<std::uint32_t>::max()) Refuse(where, "longer than 4 GiB");
        Unsigned(n, 4);
    }
    void ShortString(std::string_view s) {
        Byte(static_cast<std::uint8_t>(s.size()));  // callers checked: at most 255 bytes
        out_ += s;
    }
    // Callers compute valid because the rules differ: dotted or not, empty allowed or not,
    // keywords refused or not. What they share is the 255-byte cap in IsName, which ShortString
    // needs for its one length byte.
    void Name(std::string_view s, bool valid, const std::string& what) {
        if (!valid) Refuse(what + " '" + std::string(s.substr(0, 40)) + "'", "not a valid name");
        ShortString(s);
    }

    // Writes the type byte as well as the payload: 127 becomes 02 7F and 128 becomes 03 80 00. A
    // width read from a file is not remembered, so 5 stored there in 32 bits is written back in 8.
    void Integer(std::int64_t v) {
        if (v >= INT8_MIN && v <= INT8_MAX) { Byte(vaInt8); Unsigned(static_cast<std::uint64_t>(v), 1); }
        else if (v >= INT16_MIN && v <= INT16_MAX) { Byte(vaInt16); Unsigned(static_cast<std::uint64_t>(v), 2); }
        else if (v >= INT32_MIN && v <= INT32_MAX) { Byte(vaInt32); Unsigned(static_cast<std::uint64_t>(v), 4); }
        else { Byte(vaInt64); Unsigned(static_cast<std::uint64_t>(v), 8); }
    }

    void WriteObject(const FormObject& obj) {
        std::uint8_t flags = 0;
        if (obj.header == FormObjectHeader::Inherited) flags |= kFlagInherited;
        if (obj.header == FormObjectHeader::Inline) flags |= kFlagInline;
        if (obj.childPosition) flags |= kFlagChildPosition;
        // Without the bare prefix, a class name of 241 bytes would start with length byte F1 and
        // be read as an inherited object.
        if (flags != 0 || obj.className.size() >= kPrefixMark) Byte(kPrefixMark | flags);
        // Has to come straight after the prefix, where the reader looks once it sees the flag. A
        // set position makes flags nonzero, so the prefix is certain to be there.
        if (obj.childPosition) Integer(*obj.childPosition);
        Name(obj.className, IsName(obj.className, true), "class");
        // An empty object name is legal and goes out as a single zero length byte.
        Name(obj.name, obj.name.empty() || IsName(obj.name, false), "object");
        for (const FormProperty& p : obj.properties) WriteProperty(p);
        // Closes the properties, and the zero after the children closes those. Both are written
        // even for empty lists, so an object with neither ends in 00 00.
        Byte(0);
        for (const FormObject& child : obj.children) WriteObject(child);
        Byte(0);
    }

    void WriteProperty(const FormProperty& p) {
        Name(p.name, IsIdentifier(p.name), "property");
        WriteValue(p.value, p.name);
    }

    // The property name serves error messages only. A new alternative in FormValue needs its own
    // branch here: the chain has no final else, so an unhandled type would write nothing and leave
    // the property without a value.
    void WriteValue(const FormValue& value, const std::string& property) {
        const std::string where = "property '" + property + "'";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, FormNull>) {
                    Byte(vaNull);
                } else if constexpr (std::is_same_v<T, FormInteger>) {
                    Integer(v.value);
                } else if constexpr (std::is_same_v<T, FormExtended>) {
                    Byte(vaExtended);
                    char bytes[kExtendedBytes];
                    // Ten bytes, not sizeof: a long double is larger, and its padding must not
                    // reach the output.
                    std::memcpy(bytes, &v.value, kExtendedBytes);
                    out_.append(bytes, kExtendedBytes);
                } else if constexpr (std::is_same_v<T, FormSingle>) {
                    std::uint32_t bits;
                    // Copies the bit pattern into an integer so that Unsigned fixes the byte
                    // order, the reverse of what the reader does.
                    std::memcpy(&bits, &v.value, 4);
                    Byte(vaSingle);
                    Unsigned(bits, 4);
                } else if constexpr (std::is_same_v<T, FormCurrency>) {
                    Byte(vaCurrency);
                    Unsigned(static_cast<std::uint64_t>(v.scaled), 8);
                } else if constexpr (std::is_same_v<T, FormDate>) {
                    std::uint64_t bits;
                    std::memcpy(&bits, &v.value, 8);
                    Byte(vaDate);
                    Unsigned(bits, 8);
                } else if constexpr (std::is_same_v<T, FormString>) {
                    WriteString(v, where);
                } else if constexpr (std::is_same_v<T, FormIdent>) {
                    Byte(vaIdent);
                    Name(v.name, IsIdentifier(v.name), where + " identifier");
                } else if constexpr (std::is_same_v<T, FormBoolean>) {
                    Byte(v.value ? vaTrue : vaFalse);
                } else if constexpr (std::is_same_v<T, FormNil>) {
                    Byte(vaNil);
                } else if constexpr (std::is_same_v<T, FormSet>) {
                    Byte(vaSet);
                    // IsName refuses an empty member, whose zero length byte would otherwise close
                    // the set early.
                    for (const std::string& m : v.members) Name(m, IsName(m, false), where + " set member");
                    Byte(0);
                } else if constexpr (std::is_same_v<T, FormList>) {
                    Byte(vaList);
                    for (const FormValue& item : v.values) {
                        // vaNull closes a list, so a null cannot stand inside one.
                        if (item.Is<FormNull>()) Refuse(where, "a list cannot hold a null value");
                        // Nested lists pass the same property name down, so an error deep inside
                        // still names the property that holds it.
                        WriteValue(item, property);
                    }
                    Byte(vaNull);
                } else if constexpr (std::is_same_v<T, FormBinary>) {
                    Byte(vaBinary);
                    Length(v.bytes.size(), where);
                    out_ += v.bytes;
                } else if constexpr (std::is_same_v<T, FormCollection>) {
                    Byte(vaCollection);
                    for (const FormCollectionItem& item : v.items) {
                        // The order is left out when absent; the reader tells the cases apart by
                        // whether an integer type or the list mark comes first.
                        if (item.order) Integer(*item.order);
                        Byte(vaList);
                        for (const FormProperty& p : item.properties) WriteProperty(p);
                        Byte(0);
                    }
                    Byte(0);
                }
            },
            value.data);
    }

    // UTF8String keeps its kind. The two byte-string kinds try Latin-1 first and fall through to
    // the wide form when that fails.
    void WriteString(const FormString& s, const std::string& where) {
        if (s.kind == FormStringKind::UTF8String) {
            if (!IsValidUtf8(s.text)) Refuse(where, "string is not UTF-8");
            Byte(vaUTF8String);
            Length(s.text.size(), where);
            out_ += s.text;
            return;
        }
        if (s.kind != FormStringKind::WString) {
            // No result is not yet an error: the text may merely hold a character such as U+20AC.
            // The UTF-16 conversion below decides whether it is valid at all.
            if (const auto bytes = Utf8ToLatin1(s.text)) {
                // The size is that of the Latin-1 bytes: 200 letters é take 400 bytes as UTF-8 but
                // 200 here, and still fit a short string. An LString stays one even when short.
                if (s.kind == FormStringKind::String && bytes->size() <= 255) {
                    Byte(vaString);
                    ShortString(*bytes);
                } else {
                    Byte(vaLString);
                    Length(bytes->size(), where);
                    out_ += *bytes;
                }
                return;
            }
        }
        const auto units = Utf8ToUtf16(s.text);
        if (!units) Refuse(where, "string is not UTF-8");
        Byte(vaWString);
        // Counts UTF-16 units, as the reader expects: two units are announced as 2 and followed by
        // four bytes.
        Length(units->size(), where);
        for (char16_t u : *units) Unsigned(u, 2);
    }

    std::string out_;
};

}  // namespace

std::string WriteFormBinary(const FormObject& root) { return BinaryFormWriter().Write(root); }

}  // namespace vcl
