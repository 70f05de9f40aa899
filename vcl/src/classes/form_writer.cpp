// TWriter: a component and the components it owns as a form-file tree, property by property
// from the type information, then in either encoding.
#include <algorithm>

#include "util/atomic_file.hpp"
#include "vcl/Classes.hpp"
#include "vcl/Controls.hpp"
#include "vcl/FormTree.hpp"
#include "util/bounded_read.hpp"

namespace vcl {
namespace {

// A property holding an object of its owner's (a font) rather than a reference to a component.
bool IsSubObject(const TPropInfo& p) {
    return p.PropType->Kind == TTypeKind::tkClass && p.PropType->PropClass &&
           !p.PropType->PropClass()->InheritsFrom(TComponent::StaticClass());
}

FormValue StringValue(const AnsiString& s) {
    bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    FormStringKind kind = !ascii ? FormStringKind::UTF8String
                                 : s.size() > 255 ? FormStringKind::LString : FormStringKind::String;
    return FormString{std::string(s), kind};
}

// A reference to a component: its name when the root owns it, Owner.Name otherwise.
std::string ReferenceName(const TComponent* target, const TComponent* root) {
    if (!target) return {};
    if (target->Owner() == root || target == root || !target->Owner()) return target->Name();
    return std::string(target->Owner()->Name()) + "." + std::string(target->Name());
}

class TWriter {
public:
    explicit TWriter(TComponent* root) : root_(root) {}

    FormObject WriteObject(TComponent* c) {
        // A stand-in for a class this program does not have gives back what the file said.
        if (auto* stored = dynamic_cast<const TStoredObject*>(c)) {
            FormObject obj = stored->StoredObject();
            obj.name = c->Name();
            if (!stored->KeepsChildren())
                for (TComponent* child : Children(c)) obj.children.push_back(WriteObject(child));
            return obj;
        }
        FormObject obj;
        obj.name = c->Name();
        obj.className = c->ClassName();
        WriteProperties(c, obj);
        for (TComponent* child : Children(c)) obj.children.push_back(WriteObject(child));
        return obj;
    }

private:
    // The stored properties of c, each named after prefix; an object a property holds (a font)
    // writes its own properties under its name and a dot: Font.Name.
    void WriteProperties(TObject* c, FormObject& obj, const std::string& prefix = {}) {
        for (const TPropInfo* p : c->ClassType()->PropList()) {
            if (!IsStoredProp(c, p)) continue;
            if (IsSubObject(*p)) {
                if (TObject* sub = p->GetObj(c)) WriteProperties(sub, obj, prefix + p->Name + ".");
                continue;
            }
            FormValue v;
            if (!ValueOf(c, *p, v)) continue;
            obj.properties.push_back({prefix + p->Name, std::move(v)});
        }
    }

    bool ValueOf(const TObject* c, const TPropInfo& p, FormValue& out) {
        switch (p.PropType->Kind) {
        case TTypeKind::tkInteger: {
            long long v = p.GetOrd(c);
            AnsiString ident;
            if (p.PropType->IntToIdent && p.PropType->IntToIdent(v, ident)) out = FormIdent{ident};
            else out = FormInteger{v};
            return true;
        }
        case TTypeKind::tkEnumeration: {
            long long v = p.GetOrd(c);
            if (p.PropType == &TypeInfoBoolean) out = FormBoolean{v != 0};
            else out = FormIdent{GetEnumName(p.PropType, static_cast<int>(v))};
            return true;
        }
        case TTypeKind::tkSet: {
            FormSet s;
            unsigned long long mask = static_cast<unsigned long long>(p.GetOrd(c));
            const TTypeInfo* e = p.PropType->CompType;
            for (int i = 0; i < 64 && mask >> i; ++i)
                if (mask >> i & 1) s.members.push_back(GetEnumName(e, i));
            out = std::move(s);
            return true;
        }
        case TTypeKind::tkString: out = StringValue(p.GetStr(c)); return true;
        case TTypeKind::tkClass: {
            auto* target = dynamic_cast<TComponent*>(p.GetObj(c));
            if (!target) return false;
            out = FormIdent{ReferenceName(target, root_)};
            return true;
        }
        case TTypeKind::tkMethod: {
            // Only a handler the root knows by name can be written; one bound in code cannot.
            AnsiString name = p.GetMethodName(c);
            if (name.empty() || !root_->HasMethod(name)) return false;
            out = FormIdent{name};
            return true;
        }
        }
        return false;
    }

    // The objects written inside c: for a windowed control the controls it parents, for the root
    // also what it owns without a parent, in creation order; then what c itself lists (a menu's
    // items). Always components the root owns.
    std::vector<TComponent*> Children(TComponent* c) {
        std::vector<TComponent*> out;
        for (int i = 0; i < root_->ComponentCount(); ++i) {
            TComponent* k = root_->Components(i);
            if (auto* control = dynamic_cast<TControl*>(k)) {
                TComponent* parent = control->Parent();
                if (parent == c || (c == root_ && !parent)) out.push_back(k);
            } else if (c == root_ && !k->HasParent()) {
                out.push_back(k);
            }
        }
        c->GetChildren([&](TComponent* k) { if (k->Owner() == root_) out.push_back(k); }, root_);
        return out;
    }

    TComponent* root_;
};

}  // namespace

FormObject WriteComponentTree(TComponent* Root) { return TWriter(Root).WriteObject(Root); }

std::string WriteComponentToString(TComponent* Root, TFormFileEncoding Encoding) {
    FormObject tree = WriteComponentTree(Root);
    return Encoding == ffBinary ? WriteFormBinary(tree) : WriteFormText(tree);
}

void WriteComponentFile(const AnsiString& FileName, TComponent* Root, TFormFileEncoding Encoding) {
    std::string data = WriteComponentToString(Root, Encoding);
    // Replaced whole or not at all: a full disk leaves the form file that was there.
    util::WriteFileAtomically(FileName, data.data(), data.size());
}

void TStream::WriteComponent(TComponent* Instance) {
    std::string data = WriteComponentToString(Instance, ffBinary);
    WriteBuffer(data.data(), static_cast<long>(data.size()));
}

void ObjectTextToBinary(TStream& Input, TStream& Output) {
    std::string out = ObjectTextToBinary(util::ReadBoundedStream(Input, kFormMaxFileBytes, "form file"));
    Output.WriteBuffer(out.data(), static_cast<long>(out.size()));
}

void ObjectBinaryToText(TStream& Input, TStream& Output) {
    std::string out = ObjectBinaryToText(util::ReadBoundedStream(Input, kFormMaxFileBytes, "form file"));
    Output.WriteBuffer(out.data(), static_cast<long>(out.size()));
}

TFormFileEncoding DetectFormFileEncoding(const std::string& Data) {
    return DetectFormEncoding(Data) == FormEncoding::Binary ? ffBinary : ffText;
}

}  // namespace vcl
