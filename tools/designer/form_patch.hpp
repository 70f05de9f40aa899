// Writing a form back without rewriting it. The designer loads a file into components, changes
// them, and writes them again; but the file holds more than the components give back (properties
// of classes this program lacks, defaults written out, its own order). So the loaded form is
// written twice, before and after the change, and only the difference is carried over into the
// tree the file was read into: a property whose value changed is replaced where it stands, one
// that appeared is put among its neighbours in the writer's order, one the writer stopped
// writing (back to its default) is removed. Objects are matched by name.
#pragma once

#include <vcl/FormTree.hpp>

namespace designer {

// Carries the changes from Before to After (two writings of the same components) into File.
// Raises std::runtime_error when a changed object has no counterpart in File.
void CarryChanges(const vcl::FormObject& Before, const vcl::FormObject& After, vcl::FormObject& File);

}  // namespace designer
