// The one kind of failure the designer reports: what it concerns (a file, a package, an argument)
// and why. main prints it as the single line "lumivane-designer: <subject>: <reason>".
#pragma once

#include <stdexcept>
#include <string>

namespace designer {

class DesignerError : public std::runtime_error {
public:
    DesignerError(std::string subject, const std::string& reason)
        : std::runtime_error(reason), subject_(std::move(subject)) {}
    const std::string& Subject() const { return subject_; }

private:
    std::string subject_;
};

// A command line that names no valid command or misses an argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace designer
