// A form file opened in design mode: the root is marked csDesigning before anything is read, so
// every component the file creates is designing (the paint cycle leaves Color alone, nothing runs
// as it would in the application). Event handlers are not bound (see DetachedEvents).
//
// Real forms name classes this program does not have. The root is the application's own form
// class: when the registry does not know it, the form is opened as a TForm. Any other object of
// an unknown class gets a stand-in (placeholder.hpp), and a stored property that a class here
// does not have, or whose value it refuses, is skipped. Nothing of that is lost: the file is
// written back from the tree it was read into, with only what the designer changed carried over
// (form_patch.hpp), in the file's encoding and line ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <vcl/Classes.hpp>
#include <vcl/FormTree.hpp>

#include "detached_events.hpp"

namespace designer {

class DesignForm {
public:
    // Reads Path (either encoding) and loads it. Raises DesignerError(Path, reason) for a file
    // that cannot be read, a malformed file, or a root that is not a component.
    explicit DesignForm(std::string Path);
    ~DesignForm();
    DesignForm(const DesignForm&) = delete;
    DesignForm& operator=(const DesignForm&) = delete;

    const std::string& Path() const { return path_; }
    vcl::TComponent* Root() const { return root_.get(); }
    vcl::FormEncoding Encoding() const { return encoding_; }
    DetachedEvents& Events() { return events_; }
    const DetachedEvents& Events() const { return events_; }
    // The tree as the file holds it.
    const vcl::FormObject& FileTree() const { return file_; }

    // What was not taken as the file has it, one line each: the root opened as a TForm, the
    // stand-ins, the properties skipped ("Main: kept as in the file, not read: OldCreateOrder").
    const std::vector<std::string>& Notes() const { return notes_; }

    // The root itself (by its name) or a component it owns; null when there is none.
    vcl::TComponent* FindComponent(const std::string& Name) const;

    // The loaded form as the writer gives it, with the detached handler names in their places.
    vcl::FormObject Snapshot() const;

    // The file's bytes with the changes between two snapshots carried over, in the file's
    // encoding (and, for text, its line ends).
    std::string WriteBack(const vcl::FormObject& Before, const vcl::FormObject& After) const;

private:
    std::string path_;
    vcl::FormEncoding encoding_ = vcl::FormEncoding::Text;
    bool crlf_ = false;
    vcl::FormObject file_;
    std::unique_ptr<vcl::TComponent> root_;
    DetachedEvents events_;
    std::vector<std::string> notes_;
};

// Registers the framework's own form classes (TForm, TPanel) so form files can name them.
void RegisterFrameworkClasses();

}  // namespace designer
