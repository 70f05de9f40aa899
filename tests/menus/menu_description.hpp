// A menu tree as one line, to compare trees in tests: items separated by " | ", sub-items in
// braces, and the item's state after its caption: (ShortCut text), [x] checked, [o] checked radio
// item, (r2) a radio item of group 2, [-] disabled, [h] hidden, [b] default (bold).
#pragma once

#include <string>

#include "vcl/Menus.hpp"

namespace menutest {

inline std::string Describe(const vcl::TMenuItem& parent) {
    std::string out;
    for (int i = 0; i < parent.Count(); ++i) {
        const vcl::TMenuItem& item = *parent.Items(i);
        if (i) out += " | ";
        out += item.Caption();
        if (item.ShortCut()) out += "(" + vcl::ShortCutToText(item.ShortCut()) + ")";
        if (item.RadioItem()) out += "(r" + std::to_string(item.GroupIndex()) + ")";
        if (item.Checked()) out += item.RadioItem() ? "[o]" : "[x]";
        if (!item.Enabled()) out += "[-]";
        if (!item.Visible()) out += "[h]";
        if (item.Default()) out += "[b]";
        if (item.Count()) out += "{" + Describe(item) + "}";
    }
    return out;
}

}  // namespace menutest
