// The binary form encoding read into a tree. Every length field is checked against the bytes that
// remain before anything is allocated for it.
#include <cstdio>
#include <cstring>
#include <limits>

#include "streaming/form_binary_codes.hpp"
#include "streaming/form_names.hpp"
#include "streaming/form_unicode.hpp"
#include "vcl/FormTree.hpp"

namespace vcl {

namespace {

using namespace streaming;

// Walks the input once with a cursor. Helpers check the bytes they need before moving pos_, and
// ReadObject and ReadValue recurse on top of them. The first failure throws, so a caller gets a
// whole tree or an exception.
class BinaryFormReader {
public:
    explicit BinaryFormReader(std::string_view data) : data_(data) {}

    // Passing bytesUsed permits data after the root object and reports where it begins. With null,
    // leftover bytes are an error.
    FormObject ReadRoot(std::size_t* bytesUsed) {
        if (data_.substr(0, kFormBinarySignature.size()) != kFormBinarySignature)
            Fail(0, "'TPF0' signature expected");
        pos_ = kFormBinarySignature.size();
        FormObject root = ReadObject(1);
        // Reached after the whole tree has parsed, so *bytesUsed stays untouched when parsing
        // throws.
        if (bytesUsed) *bytesUsed = pos_;
        else if (pos_ != data_.size()) Fail(pos_, "end of data expected after the root object");
        return root;
    }

private:
    // The noreturn mark matters to callers that end in Fail without a return, such as the default
    // case of ReadValue.
    [[noreturn]] static void Fail(std::size_t offset, const std::string& message) {
        throw EParserError("Offset " + std::to_string(offset) + ": " + message);
    }

    // The subtraction cannot wrap, because pos_ moves past bytes already known to exist and so
    // stays at or below data_.size().
    std::size_t Remaining() const { return data_.size() - pos_; }

    // Compares n with what is left instead of adding it to pos_, so a huge length from the input
    // cannot overflow the sum.
    void Need(std::uint64_t n, const char* what) const {
        if (Remaining() < n)
            Fail(pos_, std::string(what) + " of " + std::to_string(n) + " bytes expected but " +
                           std::to_string(Remaining()) + " remain");
    }

    // Bounds the recursion of ReadObject and ReadValue, and with it the stack. The root counts as
    // level 1, and level kFormMaxNesting itself is still accepted.
    void CheckDepth(int depth) const {
        if (depth > kFormMaxNesting)
            Fail(pos_, "nesting deeper than " + std::to_string(kFormMaxNesting) + " levels");
    }

    // Leaves pos_ in place. The loops that wait for a closing byte call it on every pass, so
    // truncated data ends in an error and not in an endless loop.
    std::uint8_t PeekByte(const char* what) const {
        if (Remaining() == 0) Fail(pos_, std::string(what) + " expected but the data ends");
        return static_cast<std::uint8_t>(data_[pos_]);
    }
    std::uint8_t ReadByte(const char* what) {
        const std::uint8_t b = PeekByte(what);
        ++pos_;
        return b;
    }
    // Low byte first: the bytes 34 12 give 0x1234. The inner cast to uint8_t is needed where char
    // is signed, otherwise a byte of 0x80 or more would sign-extend into the higher bits.
    std::uint64_t ReadUnsigned(int bytes, const char* what) {
        Need(static_cast<std::uint64_t>(bytes), what);
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(data_[pos_ + i])) << (8 * i);
        pos_ += static_cast<std::size_t>(bytes);
        return v;
    }
    // The result is a view into the input, so callers copy what they keep.
    std::string_view ReadBytes(std::uint64_t n, const char* what) {
        Need(n, what);
        const std::string_view s = data_.substr(pos_, static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return s;
    }
    std::string ReadShortString(const char* what) {
        const std::size_t n = ReadByte(what);
        return std::string(ReadBytes(n, what));
    }
    // A short string that must be a name: dotted for class and property names and identifiers.
    std::string ReadName(const char* what, bool dotted, bool mayBeEmpty = false) {
        // Taken before the length byte, so the error points at the start of the string and not
        // past it.
        const std::size_t at = pos_;
        std::string s = ReadShortString(what);
        if (!(mayBeEmpty && s.empty()) && !IsName(s, dotted))
            Fail(at, std::string(what) + " expected but '" + s.substr(0, 40) + "' is not a valid name");
        return s;
    }

    // Adds the keyword test to ReadName: `Font.Name` passes, while `End` in any letter case is
    // refused.
    std::string ReadIdentifier(const char* what) {
        const std::size_t at = pos_;
        std::string s = ReadName(what, true);
        if (IsObjectKeyword(s)) Fail(at, std::string(what) + " expected but '" + s + "' found");
        return s;
    }

    bool IsIntegerType(std::uint8_t t) const {
        return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64;
    }
    // Expects the type byte to be consumed already and to satisfy IsIntegerType, since the default
    // branch treats whatever remains as 64-bit. The cast to the signed type of the same width
    // restores the sign: byte FF under vaInt8 becomes -1, not 255.
    std::int64_t ReadIntegerPayload(std::uint8_t type) {
        switch (type) {
            case vaInt8: return static_cast<std::int8_t>(ReadUnsigned(1, "8-bit integer"));
            case vaInt16: return static_cast<std::int16_t>(ReadUnsigned(2, "16-bit integer"));
            case vaInt32: return static_cast<std::int32_t>(ReadUnsigned(4, "32-bit integer"));
            default: return static_cast<std::int64_t>(ReadUnsigned(8, "64-bit integer"));
        }
    }
    // Takes an integer of any stored width and checks the value, not the width: 5 stored as
    // vaInt64 is accepted.
    std::int32_t ReadIndex(const char* what) {
        const std::size_t at = pos_;
        const std::uint8_t t = ReadByte(what);
        if (!IsIntegerType(t)) Fail(at, std::string(what) + " expected (an integer) but value type " + std::to_string(t) + " found");
        const std::int64_t v = ReadIntegerPayload(t);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Fail(at, std::string(what) + " out of range");
        return static_cast<std::int32_t>(v);
    }

    static std::string Mebibytes(std::size_t n) { return std::to_string(n >> 20) + " MiB"; }

    // Reads a count of units, not bytes. The product is formed in 64 bits, so a 32-bit count times
    // 2 cannot wrap. After this returns, the caller may allocate for n units, as the input is
    // known to contain them.
    std::uint32_t ReadLength(std::uint64_t unitBytes, std::size_t limitBytes, const char* what) {
        const std::size_t at = pos_;
        const std::uint32_t n = static_cast<std::uint32_t>(ReadUnsigned(4, "length"));
        if (n * unitBytes > Remaining())
            Fail(at, std::string(what) + " of " + std::to_string(n * unitBytes) +
                         " bytes runs past the end of the data (" + std::to_string(Remaining()) +
                         " bytes remain)");
        // For wide strings this compares units with a byte limit. That refuses nothing valid,
        // since a UTF-16 unit yields at least one byte of UTF-8; the exact check follows the
        // conversion.
        if (n > limitBytes) Fail(at, std::string(what) + " longer than " + Mebibytes(limitBytes));
        return n;
    }

    // Layout: optional prefix, class name, object name, properties up to a zero byte, children up
    // to a zero byte. The zero is unambiguous because property and class names may not be empty
    // and a prefix is at least F0.
    FormObject ReadObject(int depth) {
        CheckDepth(depth);
        FormObject obj;
        const std::size_t at = pos_;
        const std::uint8_t first = PeekByte("object");
        // The low four bits carry the flags. F2 02 03 means a child position of 3, with the class
        // name after it.
        if ((first & 0xF0) == kPrefixMark) {
            ++pos_;
            const std::uint8_t flags = first & 0x0F;
            if (flags & ~(kFlagInherited | kFlagChildPosition | kFlagInline))
                Fail(at, "unknown object flags " + std::to_string(flags));
            // Both header flags at once have one spelling in text: inherited.
            if (flags & kFlagInherited) obj.header = FormObjectHeader::Inherited;
            else if (flags & kFlagInline) obj.header = FormObjectHeader::Inline;
            if (flags & kFlagChildPosition) obj.childPosition = ReadIndex("child position");
        }
        obj.className = ReadName("class name", true);
        // Unlike the class name, this may be empty, but it may not contain a dot.
        obj.name = ReadName("object name", false, true);
        while (PeekByte("property or end of properties") != 0) {
            FormProperty p;
            p.name = ReadIdentifier("property name");
            p.value = ReadValue(depth);
            obj.properties.push_back(std::move(p));
        }
        // PeekByte left the closing zero unread, so it is skipped here before the children begin.
        ++pos_;
        while (PeekByte("child object or end of children") != 0)
            obj.children.push_back(ReadObject(depth + 1));
        ++pos_;
        return obj;
    }

    // Reads a type byte and its payload. The depth passed in is that of the enclosing object, list
    // or collection; at keeps the offset of the type byte, which errors about the value as a whole
    // report.
    FormValue ReadValue(int depth) {
        const std::size_t at = pos_;
        const std::uint8_t type = ReadByte("value");
        switch (type) {
            case vaNull: return FormNull{};
            case vaInt8:
            case vaInt16:
            case vaInt32:
            case vaInt64: return FormInteger{ReadIntegerPayload(type)};
            case vaExtended: {
                const std::string_view b = ReadBytes(kExtendedBytes, "extended");
                // Only encodings the x87 itself produces: the integer bit set exactly when the
                // exponent is not zero.
                const unsigned exponent = (static_cast<std::uint8_t>(b[9]) & 0x7F) << 8 | static_cast<std::uint8_t>(b[8]);
                // 1.0 has exponent 0x3FFF and the top bit of b[7] set, so it passes; zero has both
                // clear and passes too. The 0x7F mask above keeps the sign bit out of the
                // exponent.
                const bool integerBit = static_cast<std::uint8_t>(b[7]) & 0x80;
                if (integerBit != (exponent != 0)) Fail(at, "invalid extended value");
                long double v = 0;
                // Copies the ten value bytes in their stored order; the rest of a long double is
                // padding.
                std::memcpy(&v, b.data(), kExtendedBytes);
                return FormExtended{v};
            }
            case vaSingle: {
                // Going through an integer lets ReadUnsigned settle the byte order, and memcpy
                // then keeps the bit pattern without a numeric conversion.
                const std::uint32_t bits = static_cast<std::uint32_t>(ReadUnsigned(4, "single"));
                float f;
                std::memcpy(&f, &bits, 4);
                return FormSingle{f};
            }
            case vaDate: {
                const std::uint64_t bits = ReadUnsigned(8, "date");
                double d;
                std::memcpy(&d, &bits, 8);
                return FormDate{d};
            }
            // Stays an integer count of 1/10 000, so no rounding occurs: 12.5 is stored as 125000.
            case vaCurrency: return FormCurrency{static_cast<std::int64_t>(ReadUnsigned(8, "currency"))};
            case vaString: return ReadByteString(ReadByte("string length"), FormStringKind::String, at);
            case vaLString:
                return ReadByteString(ReadLength(1, kFormMaxStringBytes, "string"), FormStringKind::LString, at);
            case vaWString: {
                const std::uint32_t n = ReadLength(2, kFormMaxStringBytes, "wide string");
                std::u16string units(n, u'\0');
                for (std::uint32_t i = 0; i < n; ++i) units[i] = static_cast<char16_t>(ReadUnsigned(2, "wide string"));
                auto text = Utf16ToUtf8(units);
                if (!text) Fail(at, "wide string holds an unpaired surrogate");
                // The unit count passed ReadLength, but one unit can grow to three UTF-8 bytes, as
                // U+20AC does, so the converted size needs its own check.
                if (text->size() > kFormMaxStringBytes) Fail(at, "string longer than " + Mebibytes(kFormMaxStringBytes));
                return FormString{std::move(*text), FormStringKind::WString};
            }
            case vaUTF8String: {
                // Stored bytes and resulting text have the same size here, so the limit in
                // ReadLength is enough.
                const std::uint32_t n = ReadLength(1, kFormMaxStringBytes, "UTF-8 string");
                std::string text(ReadBytes(n, "UTF-8 string"));
                if (!IsValidUtf8(text)) Fail(at, "UTF-8 string is not valid UTF-8");
                return FormString{std::move(text), FormStringKind::UTF8String};
            }
            case vaIdent: return FormIdent{ReadIdentifier("identifier")};
            case vaFalse: return FormBoolean{false};
            case vaTrue: return FormBoolean{true};
            case vaNil: return FormNil{};
            case vaBinary: {
                const std::uint32_t n = ReadLength(1, kFormMaxBinaryBytes, "binary value");
                return FormBinary{std::string(ReadBytes(n, "binary value"))};
            }
            // A zero where a member's length byte would stand closes the set, so an empty set is
            // just the type byte and a zero. Duplicate members are kept as read.
            case vaSet: {
                FormSet set;
                while (PeekByte("set member") != 0) set.members.push_back(ReadName("set member", false));
                ++pos_;
                return set;
            }
            case vaList: {
                // Checked before descending: a list in a property of the root object is level 2,
                // and a list inside that one level 3.
                CheckDepth(depth + 1);
                FormList list;
                while (PeekByte("list value or end of list") != vaNull) list.values.push_back(ReadValue(depth + 1));
                ++pos_;
                return list;
            }
            // An item is an optional integer, a vaList mark, properties and a zero; another zero
            // ends the collection. 0E 02 05 01 00 00 is a collection of one item with order 5 and
            // no properties.
            case vaCollection: {
                CheckDepth(depth + 1);
                FormCollection collection;
                while (PeekByte("collection item or end of collection") != 0) {
                    FormCollectionItem item;
                    // The list mark is not an integer type, so one peeked byte tells whether an
                    // order precedes it.
                    if (IsIntegerType(PeekByte("collection item"))) item.order = ReadIndex("item index");
                    const std::size_t markAt = pos_;
                    if (ReadByte("collection item") != vaList) Fail(markAt, "list marker of a collection item expected");
                    while (PeekByte("property or end of item") != 0) {
                        FormProperty p;
                        p.name = ReadIdentifier("property name");
                        p.value = ReadValue(depth + 1);
                        item.properties.push_back(std::move(p));
                    }
                    ++pos_;
                    collection.items.push_back(std::move(item));
                }
                ++pos_;
                return collection;
            }
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", type);
                Fail(at, std::string("invalid value type ") + hex);
            }
        }
    }

    // The bytes are Latin-1, and those from 0x80 up take two bytes in UTF-8 (E9 becomes C3 A9).
    // The converted size is therefore worked out and checked before the conversion. The caller
    // passes at, because pos_ is already past the type and length.
    FormValue ReadByteString(std::size_t n, FormStringKind kind, std::size_t at) {
        const std::string_view bytes = ReadBytes(n, "string");
        if (Latin1Utf8Size(bytes) > kFormMaxStringBytes) Fail(at, "string longer than " + Mebibytes(kFormMaxStringBytes));
        return FormString{Latin1ToUtf8(bytes), kind};
    }

    // Not a copy: the caller's bytes must outlive the reader.
    std::string_view data_;
    // Offset of the next unread byte.
    std::size_t pos_ = 0;
};

}  // namespace

FormObject ParseFormBinary(std::string_view bytes, std::size_t* bytesUsed) {
    return BinaryFormReader(bytes).ReadRoot(bytesUsed);
}

}  // namespace vcl
