// lumivane-designer set FORM NAME.PROPERTY=VALUE... [-o OUT] [--package NAME]...
#include <iostream>

#include "commands.hpp"
#include "design_form.hpp"
#include "designer_error.hpp"
#include "files.hpp"
#include "package_host.hpp"
#include "property_edit.hpp"

namespace designer {

void ReportUnboundHandlers(const DetachedEvents& Events) {
    for (const DetachedEvents::Binding& b : Events.List())
        std::cout << b.component << "." << b.event << "=" << b.handler << " not bound in the designer\n";
}

int RunSet(const Arguments& Args) {
    std::string formPath;
    FormOptions options;
    std::vector<PropertyAssignment> assignments;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (options.Take(Args, i)) {
            continue;
        } else if (formPath.empty()) {
            formPath = Args[i];
        } else {
            assignments.push_back(ParseAssignment(Args[i]));
        }
    }
    if (formPath.empty()) throw UsageError("set needs a FORM");
    if (assignments.empty()) throw UsageError("set needs at least one NAME.PROPERTY=VALUE");

    PackageHost host(options.packages);
    DesignForm form(formPath);
    DetachedEvents unbound = form.Events();  // as the file names them, before any assignment

    std::vector<std::string> results;
    for (const PropertyAssignment& a : assignments) results.push_back(DescribeResult(a, ApplyAssignment(form, a)));
    std::string bytes = form.Serialize(form.Encoding());
    ReplaceFile(options.output.empty() ? formPath : options.output, bytes);

    ReportUnboundHandlers(unbound);
    for (const std::string& line : results) std::cout << line << "\n";
    return 0;
}

}  // namespace designer
