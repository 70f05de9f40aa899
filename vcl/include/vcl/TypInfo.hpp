// TypInfo: run-time type information. Each class has a metaclass (TMetaClass) that names it,
// links it to its parent and lists the properties it publishes, in declaration order. The form
// files, the designer and the generic property access below all read and write properties
// through the same accessors the class itself uses, so a setter's validation applies everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "vcl/System.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

class TComponent;

enum class TTypeKind { tkInteger, tkEnumeration, tkSet, tkString, tkClass, tkMethod };
enum class TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };

struct TTypeInfo {
    TTypeKind Kind;
    const char* Name;
    TOrdType OrdType = TOrdType::otSLong;
    // Enumerations (bool is one, with the members False and True): the member names by ordinal.
    const char* const* EnumNames = nullptr;
    int EnumCount = 0;
    // Sets: the element type (an enumeration).
    const TTypeInfo* CompType = nullptr;
    // Integers that have named values in form files (colours, cursors).
    bool (*IntToIdent)(long long Value, AnsiString& Ident) = nullptr;
    bool (*IdentToInt)(const AnsiString& Ident, long long& Value) = nullptr;
    // Class references: the class the property holds.
    TClass (*PropClass)() = nullptr;
};

// Built-in type descriptions.
extern const TTypeInfo TypeInfoBoolean;
extern const TTypeInfo TypeInfoShortInt;   // signed 8-bit
extern const TTypeInfo TypeInfoByte;       // unsigned 8-bit
extern const TTypeInfo TypeInfoSmallInt;   // signed 16-bit
extern const TTypeInfo TypeInfoWord;       // unsigned 16-bit
extern const TTypeInfo TypeInfoInteger;    // signed 32-bit
extern const TTypeInfo TypeInfoCardinal;   // unsigned 32-bit
extern const TTypeInfo TypeInfoAnsiString;

// A published property. Exactly the accessors of its kind are set: ordinals (integers,
// enumerations, sets as a member mask, bool as 0/1) go through GetOrd/SetOrd, strings through
// GetStr/SetStr, class references through GetObj/SetObj, events through the method accessors.
struct TPropInfo {
    const char* Name = nullptr;
    const TTypeInfo* PropType = nullptr;

    long long (*GetOrd)(const TObject*) = nullptr;
    void (*SetOrd)(TObject*, long long) = nullptr;
    AnsiString (*GetStr)(const TObject*) = nullptr;
    void (*SetStr)(TObject*, const AnsiString&) = nullptr;
    TObject* (*GetObj)(const TObject*) = nullptr;
    void (*SetObj)(TObject*, TObject*) = nullptr;
    // Events: whether a handler is assigned, the method name it was bound by (empty when it was
    // bound in code), binding by name through the root's method table (false when the root has
    // no method of that name and signature), and clearing.
    bool (*IsMethodAssigned)(const TObject*) = nullptr;
    AnsiString (*GetMethodName)(const TObject*) = nullptr;
    bool (*SetMethodByName)(TObject*, TComponent* Root, const AnsiString& Name) = nullptr;
    void (*ClearMethod)(TObject*) = nullptr;

    // The stored default: the property is written to a form file only when its value differs.
    bool HasDefault = false;
    long long Default = 0;
    // Stored condition (null: always stored, subject to the default).
    bool (*Stored)(const TObject*) = nullptr;
};

// The metaclass: what the framework calls a class reference.
class TMetaClass {
public:
    TMetaClass(const char* AClassName, TClass (*AParent)(), const char* AUnitName,
               TComponent* (*ACreate)(TComponent*), std::vector<TPropInfo> APublished = {},
               std::vector<TPropInfo> ADeclared = {})
        : ClassName(AClassName), Parent(AParent), UnitName(AUnitName), Create(ACreate),
          Published(std::move(APublished)), Declared(std::move(ADeclared)) {}

    const char* ClassName;
    TClass (*Parent)();
    const char* UnitName;
    // Constructs an instance owned by Owner (the framework's virtual constructor); null for a
    // class that cannot be created by name.
    TComponent* (*Create)(TComponent* Owner);
    // The properties this class publishes, ancestors' not included.
    std::vector<TPropInfo> Published;
    // Properties this class declares without publishing; a descendant may publish them.
    std::vector<TPropInfo> Declared;

    TClass ClassParent() const { return Parent ? Parent() : nullptr; }
    bool InheritsFrom(TClass AClass) const;
    // Every published property, ancestors' first, in declaration order.
    const std::vector<const TPropInfo*>& PropList() const;
    // A property declared (published or not) by this class or an ancestor, for re-publishing.
    const TPropInfo* FindDeclared(const char* Name) const;
    // FindDeclared for a descendant named Publisher that re-publishes Name: raises EPropertyError
    // naming both when neither this class nor an ancestor declares Name, so that a misspelt name
    // stops the descendant's class set-up instead of dereferencing null.
    const TPropInfo& Republish(const char* Publisher, const char* Name) const;

private:
    mutable std::vector<const TPropInfo*> propList_;
    mutable bool propListBuilt_ = false;
};

// Generic property access by name (names compare case-insensitively). Unknown names raise
// EPropertyError; a value of the wrong kind raises EPropertyError or EConvertError.
const TPropInfo* GetPropInfo(TClass AClass, const AnsiString& PropName);
const TPropInfo* GetPropInfo(const TObject* Instance, const AnsiString& PropName);
bool IsPublishedProp(const TObject* Instance, const AnsiString& PropName);
long long GetOrdProp(const TObject* Instance, const AnsiString& PropName);
void SetOrdProp(TObject* Instance, const AnsiString& PropName, long long Value);
AnsiString GetStrProp(const TObject* Instance, const AnsiString& PropName);
void SetStrProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value);
AnsiString GetEnumProp(const TObject* Instance, const AnsiString& PropName);
void SetEnumProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value);
AnsiString GetSetProp(const TObject* Instance, const AnsiString& PropName, bool Brackets = true);
void SetSetProp(TObject* Instance, const AnsiString& PropName, const AnsiString& Value);
// The property's value as text (an integer, a named value such as clBtnFace, an enumeration
// member, a set "[a,b]", a string, a component name, a handler name), and assignment from that
// text through the property's setter.
AnsiString GetPropValue(const TObject* Instance, const AnsiString& PropName);
void SetPropValue(TObject* Instance, const AnsiString& PropName, const AnsiString& Value);
// Whether a form file would store the property: its stored condition holds and its value differs
// from the stored default.
bool IsStoredProp(const TObject* Instance, const TPropInfo* Prop);
bool IsDefaultPropValue(const TObject* Instance, const TPropInfo* Prop);

// The values an ordinal type holds: an integer type's by its OrdType (a SmallInt -32768..32767),
// an enumeration's ordinals (0..EnumCount-1), a set's member masks (0..2^members-1).
struct TOrdRange {
    long long Min;
    long long Max;
};
TOrdRange GetOrdRange(const TTypeInfo* TypeInfo);
// Why Value does not fit the type, "99999999999 is out of range for a SmallInt (-32768..32767)";
// empty when it fits.
AnsiString OrdRangeError(const TTypeInfo* TypeInfo, long long Value);
// Assigns Value through the property's setter when it fits the property's type, else raises
// EPropertyError "Name: <why it does not fit>". Every generic assignment (SetOrdProp,
// SetPropValue, the form reader) goes through here, so no value is stored cut to the type's width;
// what the setter then does with a value that fits is the class's own business.
void SetOrdPropValue(TObject* Instance, const TPropInfo& Prop, long long Value);

AnsiString GetEnumName(const TTypeInfo* TypeInfo, int Value);
int GetEnumValue(const TTypeInfo* TypeInfo, const AnsiString& Name);  // -1 when unknown
AnsiString SetToString(const TTypeInfo* SetType, long long Mask, bool Brackets = true);
long long StringToSet(const TTypeInfo* SetType, const AnsiString& Value);

// ---------------------------------------------------------------------------------------------
// Building property tables. A class lists its properties inside its own StaticClass(), where its
// private fields and setters are accessible, e.g.
//     OrdProperty<&TOpenGL::FGLColorBits, &TOpenGL::SetGLColorBits>("GLColorBits",
//                                                                   &TypeInfoSmallInt, 32)
// Read and write accessors may each be a field or a member function.

namespace detail {

template <class M> struct MemberClass;
template <class C, class T> struct MemberClass<T C::*> { using type = C; };
template <class C, class R> struct MemberClass<R (C::*)() const> { using type = C; };
template <class C, class R, class A> struct MemberClass<R (C::*)(A)> { using type = C; };

template <auto Acc, class C>
decltype(auto) ReadAccessor(const C* obj) {
    if constexpr (std::is_member_object_pointer_v<decltype(Acc)>) return (obj->*Acc);
    else return (obj->*Acc)();
}

template <auto Acc, class C, class V>
void WriteAccessor(C* obj, V&& value) {
    if constexpr (std::is_member_object_pointer_v<decltype(Acc)>) obj->*Acc = std::forward<V>(value);
    else (obj->*Acc)(std::forward<V>(value));
}

template <class T> struct IsSet : std::false_type {};
template <class T, int lo, int hi> struct IsSet<Set<T, lo, hi>> : std::true_type {};

template <class T>
long long ToOrd(const T& v) {
    if constexpr (IsSet<T>::value) return static_cast<long long>(v.ToMask());
    else return static_cast<long long>(v);
}

[[noreturn]] void ThrowFieldRange(long long v);

// The value for a field of type T. Values reach here checked against the property's type
// information; a field narrower than that type is a fault of the property table, refused rather
// than stored cut.
template <class T>
T FromOrd(long long v) {
    if constexpr (IsSet<T>::value) {
        const T s = T::FromMask(static_cast<std::uint64_t>(v));
        if (static_cast<long long>(s.ToMask()) != v) ThrowFieldRange(v);
        return s;
    } else if constexpr (std::is_same_v<T, bool>) {
        return v != 0;
    } else if constexpr (std::is_enum_v<T>) {
        if (!std::in_range<std::underlying_type_t<T>>(v)) ThrowFieldRange(v);
        return static_cast<T>(v);
    } else {
        if (!std::in_range<T>(v)) ThrowFieldRange(v);
        return static_cast<T>(v);
    }
}

template <class T> struct SetterArg { using type = T; };
template <class C, class A> struct SetterArg<void (C::*)(A)> { using type = std::decay_t<A>; };

}  // namespace detail

template <auto Read, auto Write>
TPropInfo OrdProperty(const char* Name, const TTypeInfo* Type, long long Default, bool HasDefault = true,
                      bool (*Stored)(const TObject*) = nullptr) {
    using C = typename detail::MemberClass<decltype(Read)>::type;
    using V = std::decay_t<decltype(detail::ReadAccessor<Read>(static_cast<const C*>(nullptr)))>;
    TPropInfo p;
    p.Name = Name;
    p.PropType = Type;
    p.GetOrd = [](const TObject* o) { return detail::ToOrd(detail::ReadAccessor<Read>(static_cast<const C*>(o))); };
    p.SetOrd = [](TObject* o, long long v) { detail::WriteAccessor<Write>(static_cast<C*>(o), detail::FromOrd<V>(v)); };
    p.HasDefault = HasDefault;
    p.Default = Default;
    p.Stored = Stored;
    return p;
}

template <auto Read, auto Write>
TPropInfo StrProperty(const char* Name, bool (*Stored)(const TObject*) = nullptr) {
    using C = typename detail::MemberClass<decltype(Read)>::type;
    TPropInfo p;
    p.Name = Name;
    p.PropType = &TypeInfoAnsiString;
    p.GetStr = [](const TObject* o) { return AnsiString(detail::ReadAccessor<Read>(static_cast<const C*>(o))); };
    p.SetStr = [](TObject* o, const AnsiString& v) { detail::WriteAccessor<Write>(static_cast<C*>(o), v); };
    p.Stored = Stored;
    return p;
}

// A reference to another component (PopupMenu = PopupMenu1); nil is the default.
template <auto Read, auto Write, class Target>
TPropInfo ObjProperty(const char* Name, const TTypeInfo* Type) {
    using C = typename detail::MemberClass<decltype(Read)>::type;
    TPropInfo p;
    p.Name = Name;
    p.PropType = Type;
    p.GetObj = [](const TObject* o) -> TObject* { return detail::ReadAccessor<Read>(static_cast<const C*>(o)); };
    p.SetObj = [](TObject* o, TObject* v) { detail::WriteAccessor<Write>(static_cast<C*>(o), dynamic_cast<Target*>(v)); };
    return p;
}

}  // namespace vcl
#pragma GCC visibility pop
