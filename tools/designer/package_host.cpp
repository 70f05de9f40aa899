/*
 * Finds package modules, loads and registers them in the order given, and notes which palette
 * classes each registration added. Each package goes through resolve, load, record and register
 * before the next one starts, so a later package can count on the earlier ones. The list of loaded
 * packages is the only state: the constructor fills it, and Unload empties it from the back,
 * whether the host is destroyed or its construction fails.
 */
#include "package_host.hpp"

#include <algorithm>
#include <filesystem>

#include "designer_error.hpp"

namespace designer {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultPackage = "Lumivane";

// What the palette gained between two snapshots, page by page.
std::vector<vcl::TPalettePage> Added(const std::vector<vcl::TPalettePage>& before,
                                     const std::vector<vcl::TPalettePage>& after) {
    std::vector<vcl::TPalettePage> out;
    for (const vcl::TPalettePage& page : after) {
        // A page missing from the first snapshot counts as wholly new; on a page that was there,
        // classes are compared by metaclass pointer, not by name.
        auto old = std::find_if(before.begin(), before.end(), [&](const vcl::TPalettePage& p) { return p.Name == page.Name; });
        vcl::TPalettePage gained{page.Name, {}};
        for (vcl::TClass c : page.Classes)
            if (old == before.end() || std::find(old->Classes.begin(), old->Classes.end(), c) == old->Classes.end())
                gained.Classes.push_back(c);
        if (!gained.Classes.empty()) out.push_back(std::move(gained));
    }
    return out;
}

// "a, b and c", as the package loader lists the folders it searched.
std::string JoinFolders(const std::vector<std::string>& folders) {
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i) text += i + 1 == folders.size() ? " and " : ", ";
        text += folders[i];
    }
    return text;
}

}  // namespace

std::string ResolvePackage(const std::string& Name) {
    // A name with a slash is returned without a check that the file exists, so a wrong path shows
    // up only when the module is opened.
    if (Name.find('/') != std::string::npos || !vcl::FindPackageFile(Name).empty()) return Name;
    // Beyond LoadPackage's folders the designer looks beside itself: the build tree's package
    // folder, and the installation's library folder.
    std::vector<std::string> searched;
    for (const vcl::AnsiString& folder : vcl::GetPackageSearchPath()) searched.push_back(folder);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string file = "lib" + Name + ".so";  // as LoadPackage names a package's file
    if (!ec) {
        for (const fs::path& folder : {exe.parent_path() / ".." / ".." / "package",  // build tree
                                       exe.parent_path() / ".." / "lib"}) {         // installation
            fs::path candidate = folder / file;
            // The error_code overload answers false when the folder cannot be examined, so the
            // search goes on to the next one instead of throwing.
            if (fs::exists(candidate, ec)) return candidate.lexically_normal().string();
            std::string shown = fs::weakly_canonical(folder, ec).string();
            // On an error weakly_canonical returns an empty path; the message then shows the
            // folder tidied by text alone.
            if (ec) shown = folder.lexically_normal().string();
            if (std::find(searched.begin(), searched.end(), shown) == searched.end()) searched.push_back(shown);
        }
    }
    throw DesignerError(Name, file + " was not found in " + JoinFolders(searched));
}

std::string DefaultPackage() { return ResolvePackage(kDefaultPackage); }

PackageHost::PackageHost(std::vector<std::string> Names) {
    if (Names.empty()) Names.push_back(DefaultPackage());
    try {
        for (const std::string& name : Names) {
            Package p;
            p.request = name;
            try {
                p.module = vcl::LoadPackage(ResolvePackage(name));
            } catch (const vcl::Exception& e) {
                throw DesignerError(name, e.Message());
            }
            // Listed before it is registered, so that a registration that raises still leaves the
            // module where Unload finds it.
            packages_.push_back(p);
            Package& loaded = packages_.back();
            try {
                loaded.info = vcl::GetPackageInfo(loaded.module);
                // Taken after loading and just before registration, so classes from earlier
                // packages are not credited to this one.
                std::vector<vcl::TPalettePage> before = vcl::GetPalettePages();
                vcl::RegisterPackage(loaded.module);
                loaded.registered = Added(before, vcl::GetPalettePages());
            } catch (const vcl::Exception& e) {
                throw DesignerError(name, "registration failed: " + e.Message());
            }
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the modules
        // loaded so far are released here.
        Unload();
        throw;
    }
}

PackageHost::~PackageHost() { Unload(); }

void PackageHost::Unload() noexcept {
    for (auto it = packages_.rbegin(); it != packages_.rend(); ++it) {
        try {
            vcl::UnloadPackage(it->module);
        } catch (...) {
            // A finalisation that raised: the module is gone all the same.
        }
    }
    packages_.clear();
}

}  // namespace designer
