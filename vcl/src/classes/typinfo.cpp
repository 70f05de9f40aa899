// Run-time type information: the metaclass's property lists and generic access by name.
#include "vcl/TypInfo.hpp"

#include <cctype>
#include <climits>
#include <cstring>

#include "vcl/Classes.hpp"

namespace vcl {
namespace {

// The loop stops at the first difference or at either end, and the texts match only if both ended
// together: "Cap" against "Caption" stops with "tion" left over and fails. The unsigned char casts
// keep bytes above 127 from reaching tolower as negative values, which it does not accept.
bool SameText(const char* a, const char* b) {
    while (*a && *b && std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) { ++a; ++b; }
    return !*a && !*b;
}

const char* const kBoolNames[] = {"False", "True"};

[[noreturn]] void UnknownProperty(const TObject* Instance, const AnsiString& PropName) {
    throw EPropertyError("Property " + PropName + " does not exist in " + Instance->ClassName());
}

// Turns a failed lookup into an EPropertyError, so the accessors below can use the result without
// a null test. The reference is to the metaclass's own TPropInfo, not to a copy.
const TPropInfo& Need(const TObject* Instance, const AnsiString& PropName) {
    const TPropInfo* p = GetPropInfo(Instance, PropName);
    if (!p) UnknownProperty(Instance, PropName);
    return *p;
}

bool IsOrdinal(const TPropInfo& p) { return p.GetOrd != nullptr; }

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

// Boolean is an enumeration, so it is read and written by name and its range comes out as 0..1.
// The 2 must equal the length of kBoolNames, since GetEnumName and GetEnumValue index up to it.
const TTypeInfo TypeInfoBoolean{TTypeKind::tkEnumeration, "Boolean", TOrdType::otUByte, kBoolNames, 2};
const TTypeInfo TypeInfoShortInt{TTypeKind::tkInteger, "ShortInt", TOrdType::otSByte};
const TTypeInfo TypeInfoByte{TTypeKind::tkInteger, "Byte", TOrdType::otUByte};
const TTypeInfo TypeInfoSmallInt{TTypeKind::tkInteger, "SmallInt", TOrdType::otSWord};
const TTypeInfo TypeInfoWord{TTypeKind::tkInteger, "Word", TOrdType::otUWord};
const TTypeInfo TypeInfoInteger{TTypeKind::tkInteger, "Integer", TOrdType::otSLong};
const TTypeInfo TypeInfoCardinal{TTypeKind::tkInteger, "Cardinal", TOrdType::otULong};
const TTypeInfo TypeInfoAnsiString{TTypeKind::tkString, "AnsiString"};

bool TMetaClass::InheritsFrom(TClass AClass) const {
    // The walk starts at the class itself, so a class counts as inheriting from itself; a null
    // AClass matches nothing.
    for (TClass c = this; c; c = c->ClassParent())
        if (c == AClass) return true;
    return false;
}

// Built on the first call and kept: the ancestors' properties first, then this class's own. The
// list holds pointers into Published, so Published must not change once the list exists.
const std::vector<const TPropInfo*>& TMetaClass::PropList() const {
    if (!propListBuilt_) {
        if (TClass parent = ClassParent()) propList_ = parent->PropList();
        for (const TPropInfo& p : Published) propList_.push_back(&p);
        propListBuilt_ = true;
    }
    return propList_;
}

// Searches from this class towards the root, so the nearest declaration wins over an ancestor's of
// the same name; within one class Declared is searched before Published.
const TPropInfo* TMetaClass::FindDeclared(const char* Name) const {
    for (TClass c = this; c; c = c->ClassParent()) {
        for (const TPropInfo& p : c->Declared)
            if (SameText(p.Name, Name)) return &p;
        for (const TPropInfo& p : c->Published)
            if (SameText(p.Name, Name)) return &p;
    }
    return nullptr;
}

// Unlike GetPropInfo, this also finds properties that are declared but not published. A name found
// nowhere up the chain throws; Publisher serves only that message.
const TPropInfo& TMetaClass::Republish(const char* Publisher, const char* Name) const {
    if (const TPropInfo* p = FindDeclared(Name)) return *p;
    throw EPropertyError(AnsiString(Publisher) + " cannot publish " + Name + ": neither " + ClassName +
                         " nor an ancestor declares it");
}

const TPropInfo* GetPropInfo(TClass AClass, const AnsiString& PropName) {
    if (!AClass) return nullptr;
    for (const TPropInfo* p : AClass->PropList())
        if (SameText(p->Name, PropName.c_str())) return p;
    return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* Instance, const AnsiString& PropName) {
    return Instance ? GetPropInfo(Instance->ClassType(), PropName) : nullptr;
}

bool IsPublishedProp(const TObject* Instance, const AnsiString& PropName) {
    return GetPropInfo(Instance, PropName) != nullptr;
}

long long GetOrdProp(const TObject* Instance, const AnsiString& PropName) {
    const TPropInfo& p = Need(Instance, PropName);
    if (!IsOrdinal(p)) throw EPropertyError("Property " + PropName + " is not an ordinal property");
    return p.GetOrd(Instance);
}

void SetOrdProp(TObject* Instance, const AnsiString& PropName, long long Value) {
    const TPropInfo& p = Need(Instance, PropName);
    if (!p.SetOrd) throw EPropertyError("Property " + PropName + " is not an ordinal property");
    SetOrdPropValue(Instance, p, Value);
}

// The limits are inclusive. Named enumerations take them from their element count, sets from their
// possible masks and integers from OrdType. An enumeration without names falls back to OrdType as
// well, and kinds that are not ordinal are unlimited.
TOrdRange GetOrdRange(const TTypeInfo* TypeInfo) {
    constexpr TOrdRange kAny{LLONG_MIN, LLONG_MAX};
    if (!TypeInfo) return kAny;
    switch (TypeInfo->Kind) {
    case TTypeKind::tkEnumeration:
        if (TypeInfo->EnumNames && TypeInfo->EnumCount > 0) return {0, TypeInfo->EnumCount - 1};
        break;
    case TTypeKind::tkSet: {
        const TTypeInfo* e = TypeInfo->CompType;
        if (!e || !e->EnumNames || e->EnumCount <= 0) return kAny;
        // A set over 3 elements gets 0..7, from (1 << 3) - 1. From 63 elements on, that sum would
        // leave the signed 64-bit range on its way, so the limit is given outright.
        if (e->EnumCount >= 63) return {0, LLONG_MAX};
        return {0, (1LL << e->EnumCount) - 1};
    }
    case TTypeKind::tkInteger: break;
    default: return kAny;
    }
    switch (TypeInfo->OrdType) {
    case TOrdType::otSByte: return {-128, 127};
    case TOrdType::otUByte: return {0, 255};
    case TOrdType::otSWord: return {-32768, 32767};
    case TOrdType::otUWord: return {0, 65535};
    case TOrdType::otSLong: return {-2147483648LL, 2147483647LL};
    case TOrdType::otULong: return {0, 4294967295LL};
    }
    return kAny;
}

// An empty result means that the value fits. Otherwise it is the reason: 300 for a Byte gives "300
// is out of range for a Byte (0..255)".
AnsiString OrdRangeError(const TTypeInfo* TypeInfo, long long Value) {
    const TOrdRange r = GetOrdRange(TypeInfo);
    if (Value >= r.Min && Value <= r.Max) return {};
    const bool vowel = std::strchr("AEIOUaeiou", TypeInfo->Name[0]) != nullptr;
    return AnsiString::IntToStr(Value) + " is out of range for " + (vowel ? "an " : "a ") + TypeInfo->Name + " (" + AnsiString::IntToStr(r.Min) +
           ".." + AnsiString::IntToStr(r.Max) + ")";
}

// The check comes before the setter runs, so a value refused here never reaches the object.
// SetOrdProp and the ordinal branches of SetPropValue all write through this function.
void SetOrdPropValue(TObject* Instance, const TPropInfo& Prop, long long Value) {
    if (AnsiString why = OrdRangeError(Prop.PropType, Value); !why.empty())
        throw EPropertyError(AnsiString(Prop.Name) + ": " + why);
    Prop.SetOrd(Instance, Value);
}

namespace detail {
void ThrowFieldRange(long long v) {
    throw EPropertyError(AnsiString::IntToStr(v) + " does not fit the field the property stores it in");
}
}  // namespace detail

AnsiString GetStrProp(const TObject* Instance, const AnsiString& PropName) {
    const TPropInfo& p = Need(Instance, PropName);
    if (!p.GetStr) throw EPropertyError("Property " + PropName + " is not a string property");
    return p.GetStr(Instance);
}

void SetStrProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value) {
    const TPropInfo& p = Need(Instance, PropName);
    if (!p.SetStr) throw EPropertyError("Property " + PropName + " is not a string property");
    p.SetStr(Instance, Value);
}

// A value outside the names, or a type without names, comes back as digits instead of failing: 7
// for Boolean gives "7".
AnsiString GetEnumName(const TTypeInfo* TypeInfo, int Value) {
    if (TypeInfo && TypeInfo->EnumNames && Value >= 0 && Value < TypeInfo->EnumCount)
        return TypeInfo->EnumNames[Value];
    return AnsiString::IntToStr(Value);
}

// Returns -1 for no match; callers must test for a negative result before using it as a value or a
// bit number.
int GetEnumValue(const TTypeInfo* TypeInfo, const AnsiString& Name) {
    if (!TypeInfo || !TypeInfo->EnumNames) return -1;
    for (int i = 0; i < TypeInfo->EnumCount; ++i)
        if (SameText(TypeInfo->EnumNames[i], Name.c_str())) return i;
    return -1;
}

AnsiString GetEnumProp(const TObject* Instance, const AnsiString& PropName) {
    const TPropInfo& p = Need(Instance, PropName);
    return GetEnumName(p.PropType, static_cast<int>(GetOrdProp(Instance, PropName)));
}

void SetEnumProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value) {
    const TPropInfo& p = Need(Instance, PropName);
    int v = GetEnumValue(p.PropType, Value);
    if (v < 0) throw EPropertyError("Invalid property element: " + Value);
    SetOrdProp(Instance, PropName, v);
}

// Without an element type all 64 bits are looked at and written as numbers, so a mask of 5 gives
// 0,2. With one, bits at or above its EnumCount are left out.
AnsiString SetToString(const TTypeInfo* SetType, long long Mask, bool Brackets) {
    std::string out;
    const TTypeInfo* e = SetType ? SetType->CompType : nullptr;
    int count = e ? e->EnumCount : 64;
    for (int i = 0; i < count && i < 64; ++i) {
        if (!(static_cast<unsigned long long>(Mask) >> i & 1)) continue;
        if (!out.empty()) out += ',';
        out += GetEnumName(e, i);
    }
    return Brackets ? AnsiString("[" + out + "]") : AnsiString(out);
}

// Brackets are optional and empty entries are skipped, so "", "[]" and "[,]" all give 0. For a set
// over Boolean, "[False, True]" sets bits 0 and 1 and gives 3. One unknown name throws and no mask
// is returned.
long long StringToSet(const TTypeInfo* SetType, const AnsiString& Value) {
    std::string s = Trim(Value);
    if (!s.empty() && s.front() == '[') s.erase(0, 1);
    if (!s.empty() && s.back() == ']') s.pop_back();
    long long mask = 0;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t comma = s.find(',', start);
        std::string name = Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) {
            int v = GetEnumValue(SetType ? SetType->CompType : nullptr, name);
            if (v < 0) throw EPropertyError("Invalid property element: " + name);
            mask |= 1LL << v;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return mask;
}

AnsiString GetSetProp(const TObject* Instance, const AnsiString& PropName, bool Brackets) {
    const TPropInfo& p = Need(Instance, PropName);
    return SetToString(p.PropType, GetOrdProp(Instance, PropName), Brackets);
}

void SetSetProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value) {
    const TPropInfo& p = Need(Instance, PropName);
    SetOrdProp(Instance, PropName, StringToSet(p.PropType, Value));
}

AnsiString GetPropValue(const TObject* Instance, const AnsiString& PropName) {
    const TPropInfo& p = Need(Instance, PropName);
    switch (p.PropType->Kind) {
    case TTypeKind::tkInteger: {
        long long v = p.GetOrd(Instance);
        AnsiString ident;
        // IntToIdent may offer an identifier for the value; when it declines, the digits are used.
        if (p.PropType->IntToIdent && p.PropType->IntToIdent(v, ident)) return ident;
        return AnsiString::IntToStr(v);
    }
    case TTypeKind::tkEnumeration: return GetEnumName(p.PropType, static_cast<int>(p.GetOrd(Instance)));
    case TTypeKind::tkSet: return SetToString(p.PropType, p.GetOrd(Instance));
    case TTypeKind::tkString: return p.GetStr(Instance);
    case TTypeKind::tkClass: {
        TObject* o = p.GetObj(Instance);
        // An object is shown by its component name. dynamic_cast yields null both for a null
        // reference and for an object that is not a TComponent, so both give an empty text.
        auto* c = dynamic_cast<TComponent*>(o);
        return c ? c->Name() : AnsiString();
    }
    case TTypeKind::tkMethod: return p.GetMethodName(Instance);
    }
    return {};
}

void SetPropValue(TObject* Instance, const AnsiString& PropName, const AnsiString& Value) {
    const TPropInfo& p = Need(Instance, PropName);
    std::string v = Trim(Value);
    switch (p.PropType->Kind) {
    case TTypeKind::tkInteger: {
        long long n = 0;
        if (p.PropType->IdentToInt && p.PropType->IdentToInt(v, n)) { SetOrdPropValue(Instance, p, n); return; }
        // The try covers the parsing alone: stoll's exceptions for empty, malformed or too large
        // numbers and the one thrown below all become EConvertError. A number that parses but does
        // not fit the type is refused after it, by SetOrdPropValue, and stays an EPropertyError.
        try {
            // Decimal, or hexadecimal after a '$' as form files write it.
            bool hex = !v.empty() && v[0] == '$';
            std::string digits = hex ? v.substr(1) : v;
            std::size_t used = 0;
            n = std::stoll(digits, &used, hex ? 16 : 10);
            // stoll stops at the first character it cannot use, so "12x" gives 12 with 2 of 3
            // characters used and is refused here. "$1F" is read as 1F in base 16 and gives 31.
            if (used != digits.size()) throw std::invalid_argument(v);
        } catch (const std::exception&) {
            throw EConvertError("'" + v + "' is not a valid integer value for " + PropName);
        }
        SetOrdPropValue(Instance, p, n);
        return;
    }
    case TTypeKind::tkEnumeration: {
        int e = GetEnumValue(p.PropType, v);
        if (e < 0) throw EConvertError("'" + v + "' is not a valid value for " + PropName);
        SetOrdPropValue(Instance, p, e);
        return;
    }
    case TTypeKind::tkSet: SetOrdPropValue(Instance, p, StringToSet(p.PropType, v)); return;
    // Strings take Value and not the trimmed v, so blanks at either end are kept.
    case TTypeKind::tkString: p.SetStr(Instance, Value); return;
    case TTypeKind::tkClass:
    case TTypeKind::tkMethod:
        throw EPropertyError("Property " + PropName + " cannot be set from text");
    }
}

// An ordinal without a declared default never counts as being at its default, so
// IsDefaultPropValue is false even when it holds 0. The other kinds treat their empty state as the
// default: empty text, a null object, no method assigned.
bool IsDefaultPropValue(const TObject* Instance, const TPropInfo* Prop) {
    switch (Prop->PropType->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet: return Prop->HasDefault && Prop->GetOrd(Instance) == Prop->Default;
    case TTypeKind::tkString: return Prop->GetStr(Instance).empty();
    case TTypeKind::tkClass: return Prop->GetObj(Instance) == nullptr;
    case TTypeKind::tkMethod: return !Prop->IsMethodAssigned(Instance);
    }
    return false;
}

// Stored can only veto: false settles the answer, while true still leaves out a value that equals
// the default.
bool IsStoredProp(const TObject* Instance, const TPropInfo* Prop) {
    if (Prop->Stored && !Prop->Stored(Instance)) return false;
    return !IsDefaultPropValue(Instance, Prop);
}

}  // namespace vcl
