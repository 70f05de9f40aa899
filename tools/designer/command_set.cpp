// lumivane-designer set FORM NAME.PROPERTY=VALUE... [-o OUT] [--package NAME]...
#include "commands.hpp"
#include "design_form.hpp"
#include "output_target.hpp"
#include "package_host.hpp"
#include "property_edit.hpp"

namespace designer {

const CommandSyntax kSetSyntax{
    "set", "FORM NAME.PROPERTY=VALUE...",
    "assign properties in design mode; write the form back in its encoding, to OUT or in place",
    {{"-o", "--output", "OUT", "write the form to OUT (- for standard output) instead of FORM"}, kPackageOption},
    2, CommandSyntax::kMany,
    "Each value goes through the property's setter, as a property editor would give it: an\n"
    "integer, a name of the property's type (clRed, alClient, True), a set [a,b], text, the name of\n"
    "a component, or of a handler for an event. Only the properties that change are written: the\n"
    "rest of FORM, what this program cannot read included, stays as it was. OUT ends in .dfm, or\n"
    ".txt for a text form, .bin for a binary one.\n"};

int RunSet(const ParsedCommand& Args) {
    const std::string& formPath = Args.operands[0];
    std::vector<PropertyAssignment> assignments;
    // Starts at 1 because operand 0 is the form. Every assignment is parsed before a package is
    // loaded or the form is opened, so a malformed one stops the command early.
    for (std::size_t i = 1; i < Args.operands.size(); ++i) assignments.push_back(ParseAssignment(Args.operands[i]));

    // The host comes first: the form needs its classes while loading, and is destroyed before it.
    PackageHost host(Args.Values("--package"));
    DesignForm form(formPath);
    // The form's own encoding decides which extensions OUT may have, since WriteBack keeps that
    // encoding.
    bool binary = form.Encoding() == vcl::FormEncoding::Binary;
    OutputTarget out = Args.Has("--output")
                           ? OutputTarget(Args.Value("--output"), FormExtensions(binary), FormKind(binary))
                           : OutputTarget::InPlace(formPath);
    // A copy, not a reference, so that changes the assignments make to the form's events do not
    // reach the notes.
    DetachedEvents unbound = form.Events();  // as the file names them, before any assignment

    // Taken from the loaded form, not the file tree: what the loading itself altered or skipped is
    // the same in both snapshots, so it does not count as a change.
    vcl::FormObject before = form.Snapshot();
    std::vector<std::string> results;
    // Applied in the order given, so a later assignment to the same property acts on the earlier
    // one's result. If one raises, the write below is not reached and the form file stays as it
    // was.
    for (const PropertyAssignment& a : assignments) results.push_back(DescribeResult(a, ApplyAssignment(form, a)));
    out.Write(form.WriteBack(before, form.Snapshot()));

    ReportFormNotes(form, unbound);
    for (const std::string& line : results) out.Report() << line << "\n";
    return 0;
}

}  // namespace designer
