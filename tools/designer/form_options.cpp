// The options that the commands working on a form share.
#include "commands.hpp"
#include "designer_error.hpp"

namespace designer {

bool FormOptions::Take(const Arguments& Args, std::size_t& i) {
    if (Args[i] == "-o" || Args[i] == "--output") {
        if (++i == Args.size()) throw UsageError(Args[i - 1] + " needs a file");
        output = Args[i];
        return true;
    }
    if (Args[i] == "--package") {
        if (++i == Args.size()) throw UsageError("--package needs a name");
        packages.push_back(Args[i]);
        return true;
    }
    return false;
}

}  // namespace designer
