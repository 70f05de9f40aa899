// The parts of the form tree that are not plain member-wise comparison.
#include <cstring>

#include "streaming/form_names.hpp"
#include "streaming/form_numbers.hpp"
#include "vcl/FormTree.hpp"

namespace vcl {

// Kind() is the variant's index, so the two orders must agree.
static_assert(std::variant_size_v<FormValue::Data> == static_cast<std::size_t>(FormValueKind::Collection) + 1);
// The variant's size and its entries at Boolean and Collection are pinned here. Kinds in between
// are not checked one by one, so add or move an enumerator and its alternative together.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FormValueKind::Boolean), FormValue::Data>, FormBoolean>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(FormValueKind::Collection), FormValue::Data>, FormCollection>);

bool FormExtended::operator==(const FormExtended& o) const {
    return streaming::SameExtendedBits(value, o.value);
}
// Comparing bytes instead of using == makes a NaN equal to a copy of itself, and keeps 0.0 apart
// from -0.0.
bool FormSingle::operator==(const FormSingle& o) const {
    return std::memcmp(&value, &o.value, sizeof value) == 0;
}
// Bytewise as for FormSingle, so two dates match only when their stored bits do.
bool FormDate::operator==(const FormDate& o) const {
    return std::memcmp(&value, &o.value, sizeof value) == 0;
}

// With no default label, a compiler can warn when a new kind lacks a case. A value outside the
// enumeration falls through to "unknown".
const char* FormValueKindName(FormValueKind kind) {
    switch (kind) {
        case FormValueKind::Null: return "null";
        case FormValueKind::Integer: return "integer";
        case FormValueKind::Extended: return "extended";
        case FormValueKind::Single: return "single";
        case FormValueKind::Currency: return "currency";
        case FormValueKind::Date: return "date";
        case FormValueKind::String: return "string";
        case FormValueKind::Ident: return "identifier";
        case FormValueKind::Boolean: return "boolean";
        case FormValueKind::Nil: return "nil";
        case FormValueKind::Set: return "set";
        case FormValueKind::List: return "list";
        case FormValueKind::Binary: return "binary";
        case FormValueKind::Collection: return "collection";
    }
    return "unknown";
}

// Scans in order, so the first of several matching names wins. The result points into properties
// and is good only while that element stays in place.
const FormProperty* FormObject::FindProperty(std::string_view propertyName) const {
    for (const FormProperty& p : properties)
        if (streaming::SameText(p.name, propertyName)) return &p;
    return nullptr;
}

}  // namespace vcl
