/*
 * Indexes the file's objects by name, then walks the two writings in step and, where a pair's own
 * properties differ, edits the property list of the file's object. The walk adds and removes no
 * objects, which keeps the index's pointers into the children vectors valid throughout. Names are
 * compared without regard to case.
 */
#include "form_patch.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <string>

namespace designer {
namespace {

using vcl::FormObject;
using vcl::FormProperty;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// Every named object of the file by its lower-case name.
void IndexNamed(FormObject& obj, std::map<std::string, FormObject*>& index) {
    for (FormObject& child : obj.children) {
        // When a name occurs twice, emplace keeps the first object met. The root is not entered;
        // Carry reaches it directly.
        if (!child.name.empty()) index.emplace(Lower(child.name), &child);
        IndexNamed(child, index);
    }
}

std::vector<FormProperty>::iterator Find(std::vector<FormProperty>& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const FormProperty& p) { return SameName(p.name, name); });
}

const FormProperty* Find(const std::vector<FormProperty>& list, const std::string& name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const FormProperty& p) { return SameName(p.name, name); });
    return it == list.end() ? nullptr : &*it;
}

// Where a property new to the file goes: after the nearest one before it in the writer's order
// that the file has, else before the nearest one after it, else at the end.
std::vector<FormProperty>::iterator InsertionPoint(std::vector<FormProperty>& file,
                                                  const std::vector<FormProperty>& written, std::size_t at) {
    // Counts down from at - 1 to 0, and does nothing when at is 0. If Left, Top, Width, Height are
    // written, Width is new and the file has just Height and Left, then at is 2: Top is missing,
    // Left is found, and Width goes right after Left.
    for (std::size_t i = at; i-- > 0;)
        if (auto it = Find(file, written[i].name); it != file.end()) return it + 1;
    for (std::size_t i = at + 1; i < written.size(); ++i)
        if (auto it = Find(file, written[i].name); it != file.end()) return it;
    return file.end();
}

void CarryProperties(const FormObject& before, const FormObject& after, FormObject& file) {
    for (std::size_t i = 0; i < after.properties.size(); ++i) {
        const FormProperty& now = after.properties[i];
        const FormProperty* was = Find(before.properties, now.name);
        // An unchanged value leaves the file as it is, even where the file lacks the property or
        // places it differently.
        if (was && was->value == now.value) continue;
        if (auto it = Find(file.properties, now.name); it != file.properties.end())
            it->value = now.value;
        else
            file.properties.insert(InsertionPoint(file.properties, after.properties, i), now);
    }
    // A property that vanished between the writings may be absent from the file too; then there is
    // nothing to erase.
    for (const FormProperty& was : before.properties)
        if (!Find(after.properties, was.name))
            if (auto it = Find(file.properties, was.name); it != file.properties.end()) file.properties.erase(it);
}

bool Differs(const FormObject& before, const FormObject& after) { return before.properties != after.properties; }

void Carry(const FormObject& before, const FormObject& after, FormObject& fileRoot,
           const std::map<std::string, FormObject*>& index, bool isRoot) {
    // The counterpart is looked up just for a changed object, so an unnamed or unmatched one
    // raises no error while it stays the same.
    if (Differs(before, after)) {
        FormObject* target = &fileRoot;
        if (!isRoot) {
            auto found = after.name.empty() ? index.end() : index.find(Lower(after.name));
            if (found == index.end())
                throw std::runtime_error("the changed object " + (after.name.empty() ? after.className : after.name) +
                                         " has no counterpart in the file");
            target = found->second;
        }
        CarryProperties(before, after, *target);
    }
    // The same components written twice: the children pair up in order.
    std::size_t n = std::min(before.children.size(), after.children.size());
    // Children beyond the shorter list are passed over.
    for (std::size_t i = 0; i < n; ++i) Carry(before.children[i], after.children[i], fileRoot, index, false);
}

}  // namespace

// File is edited during the walk, so changes carried before an exception remain in it.
void CarryChanges(const FormObject& Before, const FormObject& After, FormObject& File) {
    std::map<std::string, FormObject*> index;
    IndexNamed(File, index);
    Carry(Before, After, File, index, true);
}

}  // namespace designer
