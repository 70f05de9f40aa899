// Assigning a property of a component in a design-mode form, from the command line's
// NAME.PROPERTY=VALUE. The value goes through the property's own setter (SetPropValue), so what a
// setter drops is dropped here too; the outcome says whether the property took the value.
#pragma once

#include <string>

#include "design_form.hpp"

namespace designer {

struct PropertyAssignment {
    std::string component;
    std::string property;
    std::string value;
    std::string text;  // the argument as given
};

// Splits NAME.PROPERTY=VALUE; UsageError when it has not that shape.
PropertyAssignment ParseAssignment(const std::string& Text);

enum class AssignOutcome {
    Taken,     // the property now holds the value
    Ignored,   // the setter dropped it: the property kept its previous value
    Adjusted,  // the property changed, but to another value than the one asked for
    Detached   // an event: the handler name is recorded, not bound
};

struct AssignResult {
    AssignOutcome outcome;
    std::string value;  // the property's value afterwards, as text
};

// Assigns through the setter. DesignerError(form's path, reason) for an unknown component or
// property, or a value of the wrong kind for the property.
AssignResult ApplyAssignment(DesignForm& Form, const PropertyAssignment& Assignment);

// The line the designer prints for the result, e.g.
// "OpenGL1.GLColorBits=300 ignored: the property keeps 32".
std::string DescribeResult(const PropertyAssignment& Assignment, const AssignResult& Result);

}  // namespace designer
