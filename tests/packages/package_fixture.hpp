// Shared set-up of the package tests: the small test modules of modules/test_module.cpp, which
// the build makes as targets of their own; a private temporary folder per test program; the package search path
// pointed at the build tree's package folder and the modules' folder; the unit log those modules
// write; and a recorder of the loader's unit reports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <vcl/SysUtils.hpp>

namespace package_tests {

// Folder holding lib<Name>.so for every test module.
const std::string& TestModuleFolder();
std::string TestModulePath(const std::string& Name);
// A temporary folder of this test program's own, removed when it exits.
const std::string& ScratchFolder();

// Whether the dynamic linker has File mapped now.
bool IsMapped(const std::string& File);

std::string ReadFile(const std::string& Path);

class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The "+Unit" / "-Unit" lines the test modules logged since SetUp, one per line.
    std::string UnitLog() const;
    void ClearUnitLog() const;
    // The loader's reports since SetUp, "+Package.Unit" or "-Package.Unit" each.
    std::vector<std::string> reports;
    std::vector<vcl::HMODULE> loadedBefore;

private:
    std::string logPath_;
};

}  // namespace package_tests
