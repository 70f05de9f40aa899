// Linked only to VCL35: the component's package comes in through LoadPackage, found in the
// installation's library folder wherever the installation has been moved to.
#include <vcl/Classes.hpp>
#include <vcl/SysUtils.hpp>

#include <cstdio>

using namespace vcl;

int main() {
    try {
        HMODULE module = LoadPackage("Lumivane");
        TPackageInfo info = GetPackageInfo(module);
        std::printf("%s\n", info.FileName.c_str());
        UnloadPackage(module);
        return 0;
    } catch (const Exception& e) {
        std::printf("%s\n", e.Message().c_str());
        return 1;
    }
}
