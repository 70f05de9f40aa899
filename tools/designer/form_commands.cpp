// What the commands working on form files share.
#include "commands.hpp"
#include "design_form.hpp"
#include "diagnostics.hpp"

namespace designer {

const OptionSyntax kPackageOption{nullptr, "--package", "NAME",
                                "load the component classes of this package (default: Lumivane)", true};

// Both lists live until the program ends, so the returned reference stays valid. ".dfm" is in
// both, so that ending does not tell text from binary.
const std::vector<std::string>& FormExtensions(bool Binary) {
    static const std::vector<std::string> text{".dfm", ".txt"}, binary{".dfm", ".bin"};
    return Binary ? binary : text;
}

std::string FormKind(bool Binary) { return Binary ? "a binary form file" : "a text form file"; }

// Notes come first, then one line per binding, such as "Button1.OnClick=Button1Click not bound in
// the designer".
void ReportFormNotes(const DesignForm& Form, const DetachedEvents& Events) {
    for (const std::string& note : Form.Notes()) Warn(Form.Path() + ": " + note);
    for (const DetachedEvents::Binding& b : Events.List())
        Warn(b.component + "." + b.event + "=" + b.handler + " not bound in the designer");
}

}  // namespace designer
