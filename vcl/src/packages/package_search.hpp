// Where package modules are looked for on disk: the executable's folder, the folders of
// LUMIVANE_PACKAGE_PATH, then the folder VCL35's own module was loaded from (the installation's
// library folder, wherever the installation now is).
#pragma once

#include <string>
#include <vector>

namespace vcl::packages {

// Whether Name names a file (it holds a '/') rather than a package.
bool IsPackagePath(const std::string& Name);

// lib<Name>.so
std::string PackageFileName(const std::string& Name);

// The folder holding the file VCL35 was loaded from (symbolic links resolved); empty when the
// dynamic linker cannot say.
std::string RunTimeLibraryFolder();

// The folders searched, in order, as the environment gives them now.
std::vector<std::string> PackageSearchFolders();

// The first readable lib<Name>.so in those folders (Name itself for a path, when readable);
// empty when there is none.
std::string SearchPackageFile(const std::string& Name);

// "a, b and c", for messages.
std::string JoinFolders(const std::vector<std::string>& Folders);

}  // namespace vcl::packages
