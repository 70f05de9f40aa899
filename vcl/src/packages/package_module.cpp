// Package modules: search, mapping and reading.
#include "packages/package_module.hpp"

#include "packages/module_memory.hpp"
#include "packages/package_file.hpp"
#include "packages/package_registry.hpp"
#include "packages/package_search.hpp"
#include "vcl/SysUtils.hpp"

namespace vcl::packages {

// Turns a package request into an OpenedPackage: a mapped module together with its parsed record
// and resource table. OpenPackage looks among the modules already in the process when the request
// is a bare name, then searches the disk, checks the file, maps it and detaches it from the file.
// Both routes end in ReadPackageModule, which takes over the module handle and reads the exported
// record and resources. Failures found here leave as EPackageError through ThrowPackageError, so a
// caller never receives a half-read package.
std::string PackageErrorMessage(const std::string& Label, const std::string& File, const std::string& Reason) {
    std::string message = "Package '" + Label + "'";
    // A request by path has the same text as label and file, so the file is not repeated. Label
    // Foo with file /p/libFoo.so gives "Package 'Foo' (/p/libFoo.so): ...".
    if (!File.empty() && File != Label) message += " (" + File + ")";
    return message + ": " + Reason;
}

void ThrowPackageError(const std::string& Label, const std::string& File, const std::string& Reason) {
    throw EPackageError(PackageErrorMessage(Label, File, Reason));
}

OpenedPackage ReadPackageModule(ModuleHandle Module, const std::string& File, const std::string& Label) {
    ModuleSymbol symbol = FindOwnSymbol(Module.Get(), kPackageInfoSymbol);
    if (!symbol.Address)
        ThrowPackageError(Label, File, std::string("the module exports no package information (") +
                                           kPackageInfoSymbol + ")");
    std::string error;
    std::optional<PackageRecord> record = ParsePackageRecord(symbol.Address, symbol.Size, error);
    if (!record) ThrowPackageError(Label, File, "malformed package information: " + error);
    OpenedPackage opened;
    if (!ReadResourceTable(Module.Get(), opened.Resources, error)) ThrowPackageError(Label, File, error);
    // Moved only now because the symbol lookup and ReadResourceTable above still use Module. The
    // resource records keep pointers into the module's memory, so they must stay together with
    // this handle.
    opened.Module = std::move(Module);
    opened.FileName = File;
    opened.Record = std::move(*record);
    return opened;
}

std::optional<OpenedPackage> OpenMappedPackage(const std::string& Name) {
    for (const std::string& file : MappedModuleFiles()) {
        ModuleHandle module = OpenMappedModule(file);
        if (!module) continue;
        ModuleSymbol symbol = FindOwnSymbol(module.Get(), kPackageInfoSymbol);
        if (!symbol.Address) continue;
        std::string error;
        std::optional<PackageRecord> record = ParsePackageRecord(symbol.Address, symbol.Size, error);
        // A module with a malformed record is passed over, but once the name matches, a malformed
        // resource directory raises instead of moving on to the next module.
        if (record && SameName(record->Name, Name)) return ReadPackageModule(std::move(module), file, Name);
    }
    return std::nullopt;
}

OpenedPackage OpenPackage(const std::string& Request, bool Now) {
    bool isPath = IsPackagePath(Request);
    if (!isPath)
        if (std::optional<OpenedPackage> mapped = OpenMappedPackage(Request)) return std::move(*mapped);
    std::string file = SearchPackageFile(Request);
    if (file.empty()) {
        if (isPath) ThrowPackageError(Request, "", "the file does not exist or cannot be read");
        ThrowPackageError(Request, "", PackageFileName(Request) + " was not found in " +
                                           JoinFolders(PackageSearchFolders()));
    }
    CheckPackageFile(Request, file);
    std::string error;
    ModuleHandle module = OpenModule(file, Now, error);
    if (!module) ThrowPackageError(Request, file, "the module cannot be mapped: " + error);
    // What the linker mapped for it now lives in memory of its own: the file may change under it.
    if (!DetachModuleFromFile(module.Get(), error)) {
        module.Abandon();
        ThrowPackageError(Request, file, error);
    }
    OpenedPackage opened = ReadPackageModule(std::move(module), file, Request);
    // A path states no package name to compare with, so only a bare name is held to the name in
    // the record.
    if (!isPath && !SameName(opened.Record.Name, Request))
        ThrowPackageError(Request, file, "the module holds the package '" + opened.Record.Name + "'");
    return opened;
}

}  // namespace vcl::packages
