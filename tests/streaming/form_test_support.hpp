// Helpers shared by the form-file tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "vcl/FormTree.hpp"

namespace formtest {

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// A short string as the binary encoding writes it: length byte, then the bytes.
inline std::string Short(const std::string& s) { return static_cast<char>(s.size()) + s; }

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline std::string WithoutCR(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// The message of the EParserError that `parse` raises, or a note that it raised none.
inline std::string ParserErrorOf(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const vcl::EParserError& e) {
        return e.Message();
    }
    return "<no EParserError>";
}

// Object A: TA holding one property V.
inline vcl::FormObject OneProperty(vcl::FormValue v) {
    vcl::FormObject obj;
    obj.name = "A";
    obj.className = "TA";
    obj.properties.push_back({"V", std::move(v)});
    return obj;
}

}  // namespace formtest
