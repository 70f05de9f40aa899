// TReader: a form-file tree into live components. Each object is created through the class
// registry, owned by the root, marked csLoading and csReading, and given its stored properties
// through their setters in file order. References to other components are resolved once the
// whole file is read; then every component created is told Loaded. If anything fails, what was
// created for the file is freed and the error names the object and the property.
#include <cctype>
#include <memory>
#include <utility>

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

class TReader {
public:
    explicit TReader(const TReadOptions& Options) : options_(Options) {}

    TComponent* ReadRoot(const FormObject& obj, TComponent* instance, TComponent* owner) {
        TComponent* root = instance;
        bool created = false;
        try {
            if (!root) {
                root = Create(obj, owner);
                created = true;
            }
            root_ = root;
            Begin(root);
            if (!obj.name.empty()) root->SetName(obj.name);
            ReadProperties(root, obj);
            for (const FormObject& child : obj.children) ReadChild(child, root);
            ResolveFixups();
            for (TComponent* c : loading_) {
                c->Loaded();
                c->EndLoading();
            }
        } catch (...) {
            // Children belong to the root: freeing it frees them. Loading into an existing
            // instance frees only what this file added.
            if (created) {
                delete root;
            } else {
                for (auto it = children_.rbegin(); it != children_.rend(); ++it) delete *it;
                if (root) root->EndLoading();
            }
            throw;
        }
        return root;
    }

private:
    struct Fixup {
        TObject* instance;
        const TPropInfo* prop;
        std::string name;
        std::string path;
        TComponent* component;  // whose property it is, and the property as the file gives it
        FormProperty property;
    };

    TComponent* Create(const FormObject& obj, TComponent* owner) const {
        TClass cls = GetClass(obj.className);
        if (!cls && options_.OnUnknownClass)
            if (TComponent* standIn = options_.OnUnknownClass(obj, owner)) return standIn;
        if (!cls) throw EReadError("Class " + obj.className + " not found");
        if (!cls->Create) throw EReadError("Cannot create an instance of " + obj.className);
        return cls->Create(owner);
    }

    void Begin(TComponent* c) {
        c->BeginLoading();
        loading_.push_back(c);
    }

    void ReadChild(const FormObject& obj, TComponent* parent) {
        // A stand-in that keeps the objects inside it has them already.
        if (auto* stored = dynamic_cast<const TStoredObject*>(parent); stored && stored->KeepsChildren()) return;
        TComponent* c = Create(obj, root_);
        children_.push_back(c);
        Begin(c);
        if (!obj.name.empty()) c->SetName(obj.name);
        c->SetParentComponent(parent);
        ReadProperties(c, obj);
        for (const FormObject& child : obj.children) ReadChild(child, c);
    }

    std::string PathOf(const TComponent* c, const std::string& prop) const {
        std::string who = c->Name().empty() ? std::string(c->ClassName()) : std::string(c->Name());
        return who + "." + prop;
    }

    [[noreturn]] void Invalid(const TComponent* c, const std::string& path, const TPropInfo& p, const FormValue& v) const {
        throw EReadError("Error reading " + PathOf(c, path) + ": invalid property value (" +
                         FormValueKindName(v.Kind()) + " for a property of type " + p.PropType->Name + ")");
    }

    // The value must fit the property's type: it is refused rather than stored cut to its width.
    void AssignOrd(TComponent* c, const std::string& path, TObject* target, const TPropInfo& p, long long v) const {
        if (AnsiString why = OrdRangeError(p.PropType, v); !why.empty())
            throw EReadError("Error reading " + PathOf(c, path) + ": " + why);
        p.SetOrd(target, v);
    }

    // A property name, or a dotted path through sub-objects (Font.Name: the Name of the object
    // the Font property holds), to the object it is set on and the property there.
    std::pair<TObject*, const TPropInfo*> Resolve(TComponent* c, const std::string& name) const {
        TObject* target = c;
        std::size_t start = 0;
        for (std::size_t dot; (dot = name.find('.', start)) != std::string::npos; start = dot + 1) {
            const TPropInfo* p = GetPropInfo(target, name.substr(start, dot - start));
            TObject* sub = p && IsSubObject(*p) ? p->GetObj(target) : nullptr;
            if (!sub) return {target, nullptr};
            target = sub;
        }
        return {target, GetPropInfo(target, name.substr(start))};
    }

    void ReadProperties(TComponent* c, const FormObject& obj) {
        if (dynamic_cast<const TStoredObject*>(c)) return;  // a stand-in keeps its properties itself
        for (const FormProperty& fp : obj.properties) {
            try {
                auto [target, p] = Resolve(c, fp.name);
                if (!p) throw EReadError("Error reading " + PathOf(c, fp.name) + ": property " + fp.name + " does not exist");
                Assign(c, fp.name, target, *p, fp.value);
            } catch (const Exception& e) {
                if (!options_.OnPropertyError || !options_.OnPropertyError(c, fp, e.Message())) throw;
            }
        }
    }

    // Assigns v to property p of target (c itself, or an object inside it that path leads to).
    void Assign(TComponent* c, const std::string& path, TObject* target, const TPropInfo& p, const FormValue& v) {
        switch (p.PropType->Kind) {
        case TTypeKind::tkInteger:
            if (auto* i = v.As<FormInteger>()) return AssignOrd(c, path, target, p, i->value);
            if (auto* id = v.As<FormIdent>()) {
                long long n;
                if (p.PropType->IdentToInt && p.PropType->IdentToInt(id->name, n)) return AssignOrd(c, path, target, p, n);
            }
            Invalid(c, path, p, v);
        case TTypeKind::tkEnumeration:
            if (auto* b = v.As<FormBoolean>(); b && p.PropType == &TypeInfoBoolean) return AssignOrd(c, path, target, p, b->value);
            if (auto* id = v.As<FormIdent>()) {
                int e = GetEnumValue(p.PropType, id->name);
                if (e >= 0) return AssignOrd(c, path, target, p, e);
            }
            Invalid(c, path, p, v);
        case TTypeKind::tkSet:
            if (auto* s = v.As<FormSet>()) {
                long long mask = 0;
                for (const std::string& m : s->members) {
                    int e = GetEnumValue(p.PropType->CompType, m);
                    if (e < 0 || e > 63) Invalid(c, path, p, v);
                    mask |= 1LL << e;
                }
                return AssignOrd(c, path, target, p, mask);
            }
            Invalid(c, path, p, v);
        case TTypeKind::tkString:
            if (auto* s = v.As<FormString>()) return p.SetStr(target, s->text);
            Invalid(c, path, p, v);
        case TTypeKind::tkClass:
            if (IsSubObject(p)) Invalid(c, path, p, v);  // set through its own properties
            if (v.Is<FormNil>()) return p.SetObj(target, nullptr);
            if (auto* id = v.As<FormIdent>()) {
                fixups_.push_back({target, &p, id->name, PathOf(c, path), c, FormProperty{path, v}});
                return;
            }
            Invalid(c, path, p, v);
        case TTypeKind::tkMethod:
            if (auto* id = v.As<FormIdent>()) {
                if (!p.SetMethodByName(target, root_, id->name))
                    throw EReadError("Error reading " + PathOf(c, path) + ": method " + id->name + " not found in " +
                                     root_->ClassName());
                return;
            }
            Invalid(c, path, p, v);
        }
    }

    void ResolveFixups() {
        for (const Fixup& f : fixups_) {
            TComponent* target = nullptr;
            std::size_t dot = f.name.find('.');
            if (dot == std::string::npos) {
                target = SameText(f.name, root_->Name()) ? root_ : root_->FindComponent(f.name);
            } else if (SameText(f.name.substr(0, dot), root_->Name())) {
                target = root_->FindComponent(f.name.substr(dot + 1));
            }
            if (!target) {
                AnsiString message = "Error reading " + f.path + ": component " + f.name + " not found";
                if (options_.OnPropertyError && options_.OnPropertyError(f.component, f.property, message)) continue;
                throw EReadError(message);
            }
            f.prop->SetObj(f.instance, target);
        }
    }

    static bool SameText(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    const TReadOptions& options_;
    TComponent* root_ = nullptr;
    std::vector<TComponent*> loading_;
    std::vector<TComponent*> children_;
    std::vector<Fixup> fixups_;
};

}  // namespace

TComponent* ReadComponentTree(const FormObject& Tree, TComponent* Instance, TComponent* Owner) {
    return ReadComponentTree(Tree, Instance, Owner, TReadOptions{});
}

TComponent* ReadComponentTree(const FormObject& Tree, TComponent* Instance, TComponent* Owner,
                              const TReadOptions& Options) {
    return TReader(Options).ReadRoot(Tree, Instance, Owner);
}

TComponent* ReadComponentFromString(const std::string& Data, TComponent* Instance, TComponent* Owner) {
    FormObject tree = DetectFormEncoding(Data) == FormEncoding::Binary ? ParseFormBinary(Data) : ParseFormText(Data);
    return ReadComponentTree(tree, Instance, Owner);
}

TComponent* ReadComponentFile(const AnsiString& FileName, TComponent* Instance, TComponent* Owner) {
    return ReadComponentFromString(util::ReadBoundedFile(FileName, kFormMaxFileBytes, "form file"), Instance, Owner);
}

TComponent* TStream::ReadComponent(TComponent* Instance) {
    std::string data = util::ReadBoundedStream(*this, kFormMaxFileBytes, "form file");
    std::size_t used = 0;
    FormObject tree = ParseFormBinary(data, &used);
    Seek(static_cast<std::int64_t>(used) - static_cast<std::int64_t>(data.size()), soCurrent);
    return ReadComponentTree(tree, Instance, nullptr);
}

}  // namespace vcl
