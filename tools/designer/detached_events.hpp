// Event handlers in the designer. A form file names handler methods of the application's form
// class; the designer has none of them, so it cannot bind them. Before loading, every event
// property is taken out of the tree and kept here by component; when the form is written back the
// handler names are put again where the writer would have put them (in the order of the class's
// published properties). Assigning an event in the designer changes only this record.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <vcl/Classes.hpp>
#include <vcl/FormTree.hpp>

namespace designer {

class DetachedEvents {
public:
    struct Binding {
        std::string component;  // as reports show it: the component's name (its class if unnamed)
        std::string event;      // the property's name as the class spells it
        std::string handler;    // the method name the file gives
    };

    // Removes the event properties of Tree and of every object in it, remembering them. The root
    // is taken as of RootClass (the class it is opened as); other objects whose class is not
    // registered keep theirs (their stand-ins keep every property as the file has it).
    void DetachFrom(vcl::FormObject& Tree, vcl::TClass RootClass);
    // Puts the remembered handler names into a tree written from the loaded form.
    void ReattachTo(vcl::FormObject& Tree) const;

    // What was detached, in file order.
    std::vector<Binding> List() const;

    // Sets (or, with an empty Handler, removes) the handler of an event of Component.
    void Assign(const vcl::TComponent* Root, const vcl::TComponent* Component, const vcl::TPropInfo* Event,
                const std::string& Handler);
    // The handler name bound to an event of Component, empty when none.
    std::string HandlerOf(const vcl::TComponent* Root, const vcl::TComponent* Component,
                          const vcl::TPropInfo* Event) const;

private:
    struct Entry {
        std::string display;
        const vcl::TPropInfo* prop;
        std::string handler;
    };
    using Key = std::string;  // a lower-case component name, or "#" and the object's path in the tree

    void Detach(vcl::FormObject& Obj, const Key& ObjKey, vcl::TClass Cls, bool IsRoot);
    void Reattach(vcl::FormObject& Obj, const Key& ObjKey, bool IsRoot) const;
    static Key KeyOf(const std::string& Name, const Key& Path, bool IsRoot);
    Key KeyOfComponent(const vcl::TComponent* Root, const vcl::TComponent* Component) const;

    std::vector<Key> order_;
    std::map<Key, std::vector<Entry>> entries_;
};

}  // namespace designer
