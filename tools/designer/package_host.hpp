// The packages the designer hosts: loaded with LoadPackage (which loads what they require and
// runs their units' initialisation), registered (each unit's Register procedure, which puts its
// components on the palette), and unloaded in reverse order when the host goes.
#pragma once

#include <string>
#include <vector>

#include <vcl/Classes.hpp>
#include <vcl/SysUtils.hpp>

namespace designer {

// What to hand LoadPackage for a package the command line names: the name itself when
// LoadPackage's search finds it (or it is a path); failing that, the module built or installed
// beside the designer (the build tree's package/ folder, or the installation's lib/ folder).
// Raises DesignerError naming every folder searched when none holds it.
std::string ResolvePackage(const std::string& Name);

// The package the designer opens when none is named: the component's package Lumivane.
std::string DefaultPackage();

class PackageHost {
public:
    struct Package {
        std::string request;  // as the command line named it
        vcl::HMODULE module = nullptr;
        vcl::TPackageInfo info;
        // The classes its registration put on the palette, by page.
        std::vector<vcl::TPalettePage> registered;
    };

    // Loads and registers each package in turn (none named: DefaultPackage()). Raises
    // DesignerError(package, reason) when one cannot be loaded or its registration raised; what
    // was loaded before is unloaded again.
    explicit PackageHost(std::vector<std::string> Names);
    ~PackageHost();
    PackageHost(const PackageHost&) = delete;
    PackageHost& operator=(const PackageHost&) = delete;

    const std::vector<Package>& Packages() const { return packages_; }

private:
    void Unload() noexcept;
    std::vector<Package> packages_;
};

}  // namespace designer
