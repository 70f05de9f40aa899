// The published-property list of a standard control: each name in the order the class publishes
// it, taken from the control's own properties or else from what an ancestor declares.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "vcl/TypInfo.hpp"

namespace vcl::controls {

inline std::vector<TPropInfo> PublishedList(TClass Ancestor, std::vector<TPropInfo> Own,
                                            std::initializer_list<const char*> Names) {
    std::vector<TPropInfo> out;
    for (const char* name : Names) {
        const TPropInfo* found = nullptr;
        for (const TPropInfo& p : Own)
            if (std::strcmp(p.Name, name) == 0) found = &p;
        if (!found) found = Ancestor->FindDeclared(name);
        if (found) out.push_back(*found);
    }
    return out;
}

}  // namespace vcl::controls
