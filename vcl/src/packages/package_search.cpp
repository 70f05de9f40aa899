// Package search path.
#include "packages/package_search.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "packages/module_image.hpp"

namespace vcl::packages {

// Turns a package name into a readable file on disk. SearchPackageFile takes a path as it stands;
// for a bare name it tries the derived file name in each folder from PackageSearchFolders and
// returns the first that is readable. The folder list is rebuilt on every call, so a changed
// environment variable takes effect at the next search.
bool IsPackagePath(const std::string& Name) { return Name.find('/') != std::string::npos; }

std::string PackageFileName(const std::string& Name) { return "lib" + Name + ".so"; }

std::string RunTimeLibraryFolder() {
    // The installation is wherever this library was loaded from, so an installation moved as a
    // whole (or unpacked anywhere) finds its own packages; nothing is fixed when it is built.
    Dl_info info{};
    // Asks the dynamic linker which module holds this very function, so the function must stay in
    // the run-time library for the answer to be right.
    if (dladdr(reinterpret_cast<void*>(&RunTimeLibraryFolder), &info) == 0 || !info.dli_fname) return "";
    char resolved[PATH_MAX];
    std::string file = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
    auto slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash);
}

std::vector<std::string> PackageSearchFolders() {
    std::vector<std::string> folders;
    if (std::string exe = ExecutableFolder(); !exe.empty()) folders.push_back(exe);
    if (const char* path = std::getenv("LUMIVANE_PACKAGE_PATH")) {
        std::string list = path;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t colon = list.find(':', start);
            // The last folder has no colon after it and ends with the list. For "a::b" the passes
            // give "a", an empty piece that is skipped, and "b"; start then becomes 5, past the
            // length of 4, and the loop ends.
            if (colon == std::string::npos) colon = list.size();
            if (colon > start) folders.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    if (std::string library = RunTimeLibraryFolder(); !library.empty()) folders.push_back(library);
    return folders;
}

std::string SearchPackageFile(const std::string& Name) {
    if (IsPackagePath(Name)) return access(Name.c_str(), R_OK) == 0 ? Name : "";
    for (const std::string& folder : PackageSearchFolders()) {
        std::string file = folder + "/" + PackageFileName(Name);
        if (access(file.c_str(), R_OK) == 0) return file;
    }
    return "";
}

std::string JoinFolders(const std::vector<std::string>& Folders) {
    std::string text;
    for (std::size_t i = 0; i < Folders.size(); ++i) {
        // For three folders, i = 1 adds ", " and i = 2, the last, adds " and ".
        if (i) text += i + 1 == Folders.size() ? " and " : ", ";
        text += Folders[i];
    }
    return text;
}

}  // namespace vcl::packages
