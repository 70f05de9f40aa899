// lumivane-designer render FORM -o OUT.png [--package NAME]...
#include <vcl/Controls.hpp>

#include "commands.hpp"
#include "design_form.hpp"
#include "designer_error.hpp"
#include "form_picture.hpp"
#include "output_target.hpp"
#include "package_host.hpp"

namespace designer {

const CommandSyntax kRenderSyntax{
    "render", "FORM", "paint the form in design mode and save its picture as PNG (-o OUT.png)",
    {{"-o", "--output", "OUT", "the picture to write: a .png file, or - for standard output"}, kPackageOption},
    1, 1,
    "Objects of classes this program does not have are drawn as labelled outlines at their\n"
    "bounds; non-visual components as small labelled boxes at their place.\n"};

int RunRender(const ParsedCommand& Args) {
    // CommandSyntax cannot mark an option as required, so that is checked here, before any package
    // is loaded.
    if (!Args.Has("--output")) throw UsageError("no picture to write: give -o OUT.png (or -o - for standard output)");
    OutputTarget out(Args.Value("--output"), {".png"}, "a PNG picture");
    const std::string& formPath = Args.operands[0];

    // Declared before the form so that the packages' classes are known when the file is read, and
    // so that the form, destroyed in reverse order, goes before the host.
    PackageHost host(Args.Values("--package"));
    DesignForm form(formPath);
    // Painting and composing both take a windowed control. A root of another kind, such as a plain
    // component, ends the command here.
    auto* root = dynamic_cast<vcl::TWinControl*>(form.Root());
    if (!root) throw DesignerError(formPath, std::string(form.Root()->ClassName()) + " is not a windowed control");

    std::string png;
    // Painting runs component code, which may raise framework or standard exceptions; the two
    // types give their text differently, and both end up as an error that names the form.
    try {
        PaintForm(root);
        Surface picture = ComposeFormPicture(root, NonVisualMarks(root, form.FileTree()));
        png = EncodePng(picture.get());
    } catch (const vcl::Exception& e) {
        throw DesignerError(formPath, e.Message());
    } catch (const std::runtime_error& e) {
        throw DesignerError(formPath, e.what());
    }
    // The picture is complete in memory by now, so a failure while painting or encoding leaves no
    // partial output.
    out.Write(png);

    ReportFormNotes(form, form.Events());
    out.Report() << out.Name() << ": " << root->Width() << " x " << root->Height() << " picture of " << form.Path()
                 << "\n";
    return 0;
}

}  // namespace designer
