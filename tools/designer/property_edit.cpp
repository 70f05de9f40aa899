/*
 * Turns a NAME.PROPERTY=VALUE argument into a property change on a form's component and reports
 * what became of it. ParseAssignment only splits the text; ApplyAssignment finds the component and
 * property, then branches by kind: events are recorded by name, references are resolved to
 * components, and other values are checked before they reach the setter. For references and plain
 * values the property is read before and after, since a setter may drop or alter what it is given,
 * and DescribeResult words that outcome.
 */
#include "property_edit.hpp"

#include <cctype>
#include <optional>

#include "designer_error.hpp"
#include "placeholder.hpp"

namespace designer {
namespace {

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsIdent(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// The ordinal the text stands for, read the way SetPropValue reads it; nothing when it names none.
std::optional<long long> RequestedOrdinal(const vcl::TPropInfo& p, const std::string& text) {
    std::string v = Trim(text);
    switch (p.PropType->Kind) {
    case vcl::TTypeKind::tkInteger: {
        long long n = 0;
        // Names come before digits, so a type with named values accepts either form.
        if (p.PropType->IdentToInt && p.PropType->IdentToInt(v, n)) return n;
        try {
            std::size_t used = 0;
            // For "$1F" the digits use 2 characters and the increment counts the "$", making 3,
            // the whole length. Text left over, as in "12x" (2 of 3), fails the test below and
            // names no value.
            if (!v.empty() && v[0] == '$') n = std::stoll(v.substr(1), &used, 16), ++used;
            else n = std::stoll(v, &used, 10);
            if (used == v.size()) return n;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }
    case vcl::TTypeKind::tkEnumeration: {
        int e = vcl::GetEnumValue(p.PropType, v);
        return e < 0 ? std::nullopt : std::optional<long long>(e);
    }
    case vcl::TTypeKind::tkSet:
        try {
            return vcl::StringToSet(p.PropType, v);
        } catch (const vcl::Exception&) {
            // A set that cannot be read becomes "nothing", which lets ApplyAssignment answer with
            // the list of accepted names instead of the framework's message.
            return std::nullopt;
        }
    default: return std::nullopt;
    }
}

// Whether the property now holds what the assignment asked for.
bool Holds(const vcl::TComponent* c, const vcl::TPropInfo& p, const std::string& value) {
    // Strings are compared untrimmed, because spaces are part of the value; the ordinal kinds
    // ignore spaces around theirs.
    if (p.PropType->Kind == vcl::TTypeKind::tkString) return p.GetStr(c) == value;
    std::optional<long long> want = RequestedOrdinal(p, value);
    return want && p.GetOrd && p.GetOrd(c) == *want;
}

// A value as the result line shows it: an empty reference is nil, an empty string ''.
std::string Shown(const vcl::TPropInfo& p, const std::string& text) {
    if (!text.empty()) return text;
    return p.PropType->Kind == vcl::TTypeKind::tkClass ? "nil" : "''";
}

std::string EnumList(const vcl::TTypeInfo* type) {
    std::string out;
    for (int i = 0; i < type->EnumCount; ++i) out += (i ? ", " : "") + std::string(type->EnumNames[i]);
    return out;
}

// What a property of that type takes from the command line, for the message that refuses a value.
std::string Accepted(const vcl::TTypeInfo* type) {
    switch (type->Kind) {
    case vcl::TTypeKind::tkInteger: {
        std::string number = "an integer (decimal, or hexadecimal after $)";
        vcl::AnsiString example;
        // The example is the type's own name for 0. A type that has no names, or none for 0, is
        // described as taking a number only.
        if (!type->IntToIdent || !type->IntToIdent(0, example)) return number;
        std::string prefix = example.substr(0, 2);  // cl, cr: the names share their first letters
        std::string kind = std::string(type->Name) == "TColor"    ? "a colour name"
                           : std::string(type->Name) == "TCursor" ? "a cursor name"
                                                                  : std::string("a name of ") + type->Name;
        return number + " or " + kind + " (" + prefix + "Xxx, such as " + std::string(example) + ")";
    }
    case vcl::TTypeKind::tkEnumeration: return "one of " + EnumList(type);
    case vcl::TTypeKind::tkSet: return "a set [a,b,...] of " + EnumList(type->CompType);
    default: return "text";
    }
}

std::string NameOf(const vcl::TComponent* c) {
    return c->Name().empty() ? std::string(c->ClassName()) : std::string(c->Name());
}

}  // namespace

PropertyAssignment ParseAssignment(const std::string& Text) {
    std::size_t eq = Text.find('=');
    std::size_t dot = Text.find('.');
    // The first dot and the first "=" decide, so "A.B=c.d=e" gives component A, property B and
    // value "c.d=e". A dot found only in the value, as in "A=1.5", is refused, while an empty
    // value, as in "A.B=", passes.
    if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq)
        throw UsageError("'" + Text + "' is not NAME.PROPERTY=VALUE");
    return {Text.substr(0, dot), Text.substr(dot + 1, eq - dot - 1), Text.substr(eq + 1), Text};
}

AssignResult ApplyAssignment(DesignForm& Form, const PropertyAssignment& A) {
    vcl::TComponent* c = Form.FindComponent(A.component);
    if (!c) throw DesignerError(Form.Path(), "no component named " + A.component);
    if (dynamic_cast<const vcl::TStoredObject*>(c))
        throw DesignerError(Form.Path(), NameOf(c) + " is a " + FileClassName(c) +
                                             ", a class this program does not have: its properties are kept as the "
                                             "file has them and cannot be set");
    const vcl::TPropInfo* p = vcl::GetPropInfo(c, A.property);
    if (!p) {
        // The root of an application's form class is opened as the form it derives from.
        std::string cls = c->ClassName();
        if (c == Form.Root() && Form.FileTree().className != cls)
            cls = Form.FileTree().className + " (opened as a " + cls + ")";
        throw DesignerError(Form.Path(), NameOf(c) + ": " + cls + " has no property " + A.property);
    }
    std::string path = NameOf(c) + "." + p->Name;

    switch (p->PropType->Kind) {
    case vcl::TTypeKind::tkMethod: {
        // Recorded by name only: the designer binds no handlers.
        std::string handler = Trim(A.value);
        if (!handler.empty() && !IsIdent(handler))
            throw DesignerError(Form.Path(), path + ": '" + handler + "' is not a method name");
        // An empty handler is passed on as well; DescribeResult reports that case as a removal.
        Form.Events().Assign(Form.Root(), c, p, handler);
        return {AssignOutcome::Detached, handler};
    }
    case vcl::TTypeKind::tkClass: {
        std::string target = Trim(A.value);
        vcl::TComponent* t = nullptr;
        // Empty text and "nil" in any letter case both clear the reference, leaving the target
        // null.
        if (!target.empty() && Lower(target) != "nil") {
            t = Form.FindComponent(target);
            if (!t) throw DesignerError(Form.Path(), path + ": no component named " + target);
        }
        vcl::AnsiString before = vcl::GetPropValue(c, p->Name);
        p->SetObj(c, t);
        vcl::AnsiString after = vcl::GetPropValue(c, p->Name);
        bool holds = p->GetObj(c) == t;
        // Whether it holds is decided first: assigning the component already referenced counts as
        // Taken, although the text did not change.
        return {holds ? AssignOutcome::Taken : after == before ? AssignOutcome::Ignored : AssignOutcome::Adjusted,
                Shown(*p, after)};
    }
    default: break;
    }

    // A value outside the property's type is refused, never stored cut to the type's width.
    std::optional<long long> asked = RequestedOrdinal(*p, A.value);
    // Only a value that was understood has a range to check. Text that was not understood is
    // refused next, except for a string property, which never yields an ordinal.
    if (asked)
        if (vcl::AnsiString why = vcl::OrdRangeError(p->PropType, *asked); !why.empty())
            throw DesignerError(Form.Path(), path + ": " + why);
    if (!asked && p->PropType->Kind != vcl::TTypeKind::tkString)
        throw DesignerError(Form.Path(), path + ": '" + Trim(A.value) + "' is not a value " + p->Name + " takes: give " +
                                             Accepted(p->PropType));

    try {
        vcl::AnsiString before = vcl::GetPropValue(c, p->Name);
        vcl::SetPropValue(c, p->Name, A.value);
        vcl::AnsiString after = vcl::GetPropValue(c, p->Name);
        // With 32 stored, asking for 32 is Taken even though nothing changed. Asking for 300 is
        // Ignored if 32 is read back, and Adjusted if the setter settles on 64.
        if (Holds(c, *p, A.value)) return {AssignOutcome::Taken, Shown(*p, after)};
        return {after == before ? AssignOutcome::Ignored : AssignOutcome::Adjusted, Shown(*p, after)};
    } catch (const vcl::Exception& e) {
        throw DesignerError(Form.Path(), path + ": " + e.Message());
    }
}

std::string DescribeResult(const PropertyAssignment& A, const AssignResult& R) {
    std::string asked = A.component + "." + A.property + "=" + A.value;
    switch (R.outcome) {
    // Taken prints the value read back from the property, so its spelling can differ from what was
    // typed; the other outcomes quote the request.
    case AssignOutcome::Taken: return A.component + "." + A.property + "=" + R.value;
    case AssignOutcome::Ignored: return asked + " ignored: the property keeps " + R.value;
    case AssignOutcome::Adjusted: return asked + " stored as " + R.value;
    case AssignOutcome::Detached:
        return R.value.empty() ? asked + " (handler removed)" : asked + " (handler name recorded, not bound in the designer)";
    }
    return asked;
}

}  // namespace designer
