// Where package modules are looked for on disk: the executable's folder, the folders of
// LUMIVANE_PACKAGE_PATH, then the installation's library folder.
#pragma once

#include <string>
#include <vector>

namespace vcl::packages {

// Whether Name names a file (it holds a '/') rather than a package.
bool IsPackagePath(const std::string& Name);

// lib<Name>.so
std::string PackageFileName(const std::string& Name);

// The folders searched, in order, as the environment gives them now.
std::vector<std::string> PackageSearchFolders();

// The first readable lib<Name>.so in those folders (Name itself for a path, when readable);
// empty when there is none.
std::string SearchPackageFile(const std::string& Name);

// "a, b and c", for messages.
std::string JoinFolders(const std::vector<std::string>& Folders);

}  // namespace vcl::packages
