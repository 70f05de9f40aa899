/*
 * Moves handler names out of a form tree before loading and back into a tree written later,
 * holding them in between as entries grouped by key. Both tree walks derive keys alike, so an
 * entry finds its object again by name, or by position when the object is unnamed. Assign and
 * HandlerOf work on the same entries, starting from live components. The map sorts by key, so
 * order_ separately keeps the sequence in which keys first appeared, and List follows it.
 */
#include "detached_events.hpp"

#include <algorithm>
#include <cctype>

namespace designer {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Where a property stands among the class's published properties (the writer's order).
std::size_t PublishedIndex(vcl::TClass cls, const std::string& name) {
    const auto& list = cls->PropList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Lower(list[i]->Name) == Lower(name)) return i;
    // A name the class does not publish ranks behind all published ones.
    return list.size();
}

}  // namespace

DetachedEvents::Key DetachedEvents::KeyOf(const std::string& Name, const Key& Path, bool IsRoot) {
    // The root's fixed key keeps its entries reachable whatever name the tree gives it, and apart
    // from those of a child with the same name.
    if (IsRoot) return "^";
    // The third child of the root's first child, if unnamed, gets "#0.2".
    return Name.empty() ? "#" + Path : Lower(Name);
}

DetachedEvents::Key DetachedEvents::KeyOfComponent(const vcl::TComponent* Root,
                                                   const vcl::TComponent* Component) const {
    return Component == Root ? Key("^") : Lower(Component->Name());
}

void DetachedEvents::DetachFrom(vcl::FormObject& Tree, vcl::TClass RootClass) { Detach(Tree, "", RootClass, true); }

void DetachedEvents::Detach(vcl::FormObject& Obj, const Key& Path, vcl::TClass cls, bool IsRoot) {
    // Without a class the object's own properties stay, but its children are still walked.
    if (cls) {
        Key key = KeyOf(Obj.name, Path, IsRoot);
        std::string display = Obj.name.empty() ? Obj.className : Obj.name;
        auto& props = Obj.properties;
        for (auto it = props.begin(); it != props.end();) {
            const vcl::TPropInfo* p = vcl::GetPropInfo(cls, it->name);
            const vcl::FormIdent* handler = it->value.As<vcl::FormIdent>();
            if (p && p->PropType->Kind == vcl::TTypeKind::tkMethod && handler) {
                // This test must precede entries_[key], which creates the key; afterwards the
                // count would be 1 and order_ would miss it.
                if (!entries_.count(key)) order_.push_back(key);
                entries_[key].push_back({display, p, handler->name});
                it = props.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::size_t i = 0; i < Obj.children.size(); ++i)
        Detach(Obj.children[i], Path + (Path.empty() ? "" : ".") + std::to_string(i),
               vcl::GetClass(Obj.children[i].className), false);
}

void DetachedEvents::ReattachTo(vcl::FormObject& Tree) const { Reattach(Tree, "", true); }

void DetachedEvents::Reattach(vcl::FormObject& Obj, const Key& Path, bool IsRoot) const {
    auto found = entries_.find(KeyOf(Obj.name, Path, IsRoot));
    vcl::TClass cls = vcl::GetClass(Obj.className);
    if (found != entries_.end() && cls) {
        for (const Entry& e : found->second) {
            std::size_t index = PublishedIndex(cls, e.prop->Name);
            auto at = std::find_if(Obj.properties.begin(), Obj.properties.end(), [&](const vcl::FormProperty& p) {
                return PublishedIndex(cls, p.name) > index;
            });
            // The handler goes before the first property of higher rank: with Caption at 0,
            // OnClick at 3 and Width at 5, OnClick lands between the other two. The place is
            // searched anew for each entry because an insertion invalidates iterators.
            Obj.properties.insert(at, vcl::FormProperty{e.prop->Name, vcl::FormIdent{e.handler}});
        }
    }
    for (std::size_t i = 0; i < Obj.children.size(); ++i)
        Reattach(Obj.children[i], Path + (Path.empty() ? "" : ".") + std::to_string(i), false);
}

std::vector<DetachedEvents::Binding> DetachedEvents::List() const {
    std::vector<Binding> out;
    for (const Key& key : order_) {
        auto found = entries_.find(key);
        if (found == entries_.end()) continue;
        for (const Entry& e : found->second) out.push_back({e.display, e.prop->Name, e.handler});
    }
    return out;
}

void DetachedEvents::Assign(const vcl::TComponent* Root, const vcl::TComponent* Component,
                            const vcl::TPropInfo* Event, const std::string& Handler) {
    Key key = KeyOfComponent(Root, Component);
    auto& list = entries_[key];
    // entries_[key] has just created the key, so the map cannot tell whether it is new; order_
    // itself is searched.
    if (std::find(order_.begin(), order_.end(), key) == order_.end()) order_.push_back(key);
    auto same = [Event](const Entry& e) { return e.prop == Event; };
    // Dropping the old entry first leaves one handler per event, and a reassigned event moves to
    // the end of its component's list.
    list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
    if (!Handler.empty()) {
        std::string display = Component->Name().empty() ? std::string(Component->ClassName()) : std::string(Component->Name());
        list.push_back({display, Event, Handler});
    }
}

std::string DetachedEvents::HandlerOf(const vcl::TComponent* Root, const vcl::TComponent* Component,
                                      const vcl::TPropInfo* Event) const {
    auto found = entries_.find(KeyOfComponent(Root, Component));
    if (found == entries_.end()) return {};
    for (const Entry& e : found->second)
        if (e.prop == Event) return e.handler;
    return {};
}

}  // namespace designer
