// A form file opened in design mode: the root is marked csDesigning before anything is read, so
// every component the file creates is designing (the paint cycle leaves Color alone, nothing runs
// as it would in the application). Event handlers are not bound (see DetachedEvents).
#pragma once

#include <memory>
#include <string>

#include <vcl/Classes.hpp>
#include <vcl/FormTree.hpp>

#include "detached_events.hpp"

namespace designer {

class DesignForm {
public:
    // Reads Path (either encoding) and loads it. Raises DesignerError(Path, reason) for a file
    // that cannot be read, a malformed file, an unknown class or property, or a value the reader
    // refuses.
    explicit DesignForm(std::string Path);
    ~DesignForm();
    DesignForm(const DesignForm&) = delete;
    DesignForm& operator=(const DesignForm&) = delete;

    const std::string& Path() const { return path_; }
    vcl::TComponent* Root() const { return root_.get(); }
    vcl::FormEncoding Encoding() const { return encoding_; }
    DetachedEvents& Events() { return events_; }
    const DetachedEvents& Events() const { return events_; }

    // The root itself (by its name) or a component it owns; null when there is none.
    vcl::TComponent* FindComponent(const std::string& Name) const;

    // The form as a file of that encoding, the detached handler names back in their places.
    std::string Serialize(vcl::FormEncoding Encoding) const;

private:
    std::string path_;
    vcl::FormEncoding encoding_ = vcl::FormEncoding::Text;
    std::unique_ptr<vcl::TComponent> root_;
    DetachedEvents events_;
};

// Registers the framework's own form classes (TForm, TPanel) so form files can name them.
void RegisterFrameworkClasses();

}  // namespace designer
