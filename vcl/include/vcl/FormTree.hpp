// FormTree: one form file as a tree of plain values, and its two encodings.
//
// The tree knows nothing of component classes: an object node carries its header, names and the
// properties exactly as the file lists them; binding them to live components is the job of the
// reader and writer of the classes unit. A value keeps every distinction the binary encoding makes
// (except an integer's width, which the binary writer picks afresh), so binary -> tree -> binary is
// exact, and text -> tree -> text reproduces the tree.
//
// Text of strings is held as UTF-8 together with the kind of string the file used:
//   String, LString  - byte strings in the binary encoding; each byte is taken as the character of
//                      the same code (Latin-1), so every byte survives;
//   WString          - UTF-16 in the binary encoding;
//   UTF8String       - UTF-8 in the binary encoding.
// The text encoding does not record the kind; the text reader picks WString when a character lies
// above 255, else String up to 255 characters and LString beyond.
//
// Errors: a malformed file raises EParserError naming the line (text) or byte offset (binary) and
// what was expected. A tree that one encoding cannot express (a NaN in text, a name longer than 255
// bytes in binary, ...) makes the writer raise EConvertError naming the property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "vcl/System.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

struct FormValue;
struct FormProperty;

enum class FormStringKind : std::uint8_t { String, LString, WString, UTF8String };

struct FormNull {
    bool operator==(const FormNull&) const = default;
};
struct FormInteger {
    std::int64_t value = 0;
    // How a text form file spelled it: 0 in decimal, else '$' and this many hex digits, which the
    // text writer keeps (a colour read as $00402010 is written back so). Not part of the value:
    // integers compare by value alone.
    std::uint8_t hexDigits = 0;
    bool operator==(const FormInteger& o) const { return value == o.value; }
};
// Floating values compare by their bits, so a NaN equals itself and -0 differs from +0: the tree
// says what the file holds, not what the number means.
struct FormExtended {
    long double value = 0;
    bool operator==(const FormExtended& o) const;
};
struct FormSingle {
    float value = 0;
    bool operator==(const FormSingle& o) const;
};
struct FormCurrency {
    std::int64_t scaled = 0;  // the amount times 10 000
    bool operator==(const FormCurrency&) const = default;
};
struct FormDate {
    double value = 0;  // days since 1899-12-30, time of day as the fraction
    bool operator==(const FormDate& o) const;
};
struct FormString {
    std::string text;  // UTF-8
    FormStringKind kind = FormStringKind::String;
    bool operator==(const FormString&) const = default;
};
struct FormIdent {
    std::string name;  // enumeration member, constant, component reference or handler name
    bool operator==(const FormIdent&) const = default;
};
struct FormBoolean {
    bool value = false;
    bool operator==(const FormBoolean&) const = default;
};
struct FormNil {
    bool operator==(const FormNil&) const = default;
};
struct FormSet {
    std::vector<std::string> members;
    bool operator==(const FormSet&) const = default;
};
struct FormList {
    std::vector<FormValue> values;
    bool operator==(const FormList& o) const;
};
struct FormBinary {
    std::string bytes;
    bool operator==(const FormBinary&) const = default;
};
struct FormCollectionItem {
    std::optional<std::int32_t> order;  // the item's index modifier, `item [n]`
    std::vector<FormProperty> properties;
    bool operator==(const FormCollectionItem& o) const;
};
struct FormCollection {
    std::vector<FormCollectionItem> items;
    bool operator==(const FormCollection& o) const;
};

// The kind of a value; the order is that of the alternatives of FormValue::Data.
enum class FormValueKind : std::uint8_t {
    Null, Integer, Extended, Single, Currency, Date, String, Ident, Boolean, Nil, Set, List,
    Binary, Collection
};
const char* FormValueKindName(FormValueKind kind);

struct FormValue {
    using Data = std::variant<FormNull, FormInteger, FormExtended, FormSingle, FormCurrency,
                              FormDate, FormString, FormIdent, FormBoolean, FormNil, FormSet,
                              FormList, FormBinary, FormCollection>;
    Data data;

    FormValue() = default;
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, FormValue> &&
                 std::is_constructible_v<Data, T>)
    FormValue(T&& alternative) : data(std::forward<T>(alternative)) {}

    FormValueKind Kind() const { return static_cast<FormValueKind>(data.index()); }
    template <class T> bool Is() const { return std::holds_alternative<T>(data); }
    template <class T> const T* As() const { return std::get_if<T>(&data); }
    template <class T> T* As() { return std::get_if<T>(&data); }

    bool operator==(const FormValue&) const = default;
};

struct FormProperty {
    std::string name;  // dotted for owned sub-objects: "Font.Name"
    FormValue value;
    bool operator==(const FormProperty&) const = default;
};

enum class FormObjectHeader : std::uint8_t {
    Object,     // object Name: TClass
    Inherited,  // inherited Name: TClass   (the object comes from an ancestor form)
    Inline      // inline Name: TClass      (an embedded frame)
};

struct FormObject {
    FormObjectHeader header = FormObjectHeader::Object;
    std::string name;  // may be empty
    std::string className;
    std::optional<std::int32_t> childPosition;  // `[n]` after the class name
    std::vector<FormProperty> properties;       // in file order
    std::vector<FormObject> children;           // in file order

    // The first property of that name (names compare without regard to ASCII case), or null.
    const FormProperty* FindProperty(std::string_view propertyName) const;

    bool operator==(const FormObject&) const = default;
};

inline bool FormList::operator==(const FormList& o) const { return values == o.values; }
inline bool FormCollectionItem::operator==(const FormCollectionItem& o) const {
    return order == o.order && properties == o.properties;
}
inline bool FormCollection::operator==(const FormCollection& o) const { return items == o.items; }

// Bounds that protect the readers from hostile input. A file beyond them raises EParserError.
inline constexpr int kFormMaxNesting = 64;                            // objects, lists, collections
inline constexpr std::size_t kFormMaxStringBytes = 16u << 20;         // one string, as UTF-8
inline constexpr std::size_t kFormMaxBinaryBytes = 64u << 20;         // one binary value
// A whole form file: room for the largest binary value written out as text (two hex digits a
// byte, 32 bytes a line). Reading a file checks this before the first byte is read.
inline constexpr std::size_t kFormMaxFileBytes = 256u << 20;

// --- The tree and the two encodings ---------------------------------------------------------
FormObject ParseFormText(std::string_view text);
std::string WriteFormText(const FormObject& root);  // LF line ends, 2-space indentation

// Reads one object after the 'TPF0' signature. With bytesUsed null, bytes after the root object
// are an error; otherwise their start is stored there (a stream may hold more than one object).
FormObject ParseFormBinary(std::string_view bytes, std::size_t* bytesUsed = nullptr);
std::string WriteFormBinary(const FormObject& root);

// --- Conversion -----------------------------------------------------------------------------
std::string ObjectTextToBinary(std::string_view text);
std::string ObjectBinaryToText(std::string_view bytes);

inline constexpr std::string_view kFormBinarySignature = "TPF0";
enum class FormEncoding { Text, Binary };
// Binary when the buffer starts with the signature, else text.
FormEncoding DetectFormEncoding(std::string_view data);

}  // namespace vcl
#pragma GCC visibility pop
